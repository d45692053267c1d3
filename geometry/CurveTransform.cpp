// Transforms and shaping of CCurve: rigid moves, reversal, start choice, the clean-up
// passes, chamfers, lengthening and shortening, and rounding of rectangles.
//
// The clean-up passes compact the array in one sweep (a write index trailing the read
// index) and give exactly what removing points one at a time in place would give.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "geometry/Curve.h"
#include "geometry/GeomUtil.h"

namespace
{
int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// SegmentAngle(a0, a1) == SegmentAngle(b0, b1) as doubles, with atan2 only where integers
// cannot tell. Equal difference vectors give equal angles; a zero vector has the angle 0 of
// atan2(0, 0), which only the direction +x shares; opposite directions lie π apart; two
// directions more than 1e-9 radians apart give results much further apart than atan2's
// rounding; the axes give atan2's exact constants. What is left, the same direction off
// the axes and directions within a hair of each other, goes to atan2 itself, since its
// rounding may treat two multiples of one vector differently.
bool SameSegmentAngle(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1)
{
    const long long ux = static_cast<long long>(a1.x) - a0.x;
    const long long uy = static_cast<long long>(a1.y) - a0.y;
    const long long vx = static_cast<long long>(b1.x) - b0.x;
    const long long vy = static_cast<long long>(b1.y) - b0.y;
    if (ux == vx && uy == vy)
        return true;
    const bool bZeroU = ux == 0 && uy == 0;
    if (bZeroU || (vx == 0 && vy == 0))
    {
        const long long x = bZeroU ? vx : ux;
        const long long y = bZeroU ? vy : uy;
        return y == 0 && x > 0;
    }
    const __int128 cross = static_cast<__int128>(ux) * vy - static_cast<__int128>(uy) * vx;
    if (cross == 0)
    {
        if (static_cast<__int128>(ux) * vx + static_cast<__int128>(uy) * vy < 0)
            return false;
        if (ux == 0 || uy == 0)
            return true;
    }
    else
    {
        // The squared sine of the angle between them against (1e-9)^2.
        const double c = static_cast<double>(cross);
        const double nu = static_cast<double>(ux) * ux + static_cast<double>(uy) * uy;
        const double nv = static_cast<double>(vx) * vx + static_cast<double>(vy) * vy;
        if (c * c > 1e-18 * nu * nv)
            return false;
    }
    return SegmentAngle(a0, a1) == SegmentAngle(b0, b1);
}

CPoint MirrorPoint(const CPoint& pt, int axis)
{
    return CPoint(ClampToInt(2LL * axis - pt.x), pt.y);
}

// The square of PointDistance, formed exactly as it forms it: its root is the distance.
double DistanceSq(const CPoint& a, const CPoint& b)
{
    const double dx = static_cast<double>(static_cast<long long>(a.x) - b.x);
    const double dy = static_cast<double>(static_cast<long long>(a.y) - b.y);
    return dx * dx + dy * dy;
}

CPoint RotatePoint(const CPoint& pt, int cx, int cy, double a)
{
    const double r = DistanceInt(cx, cy, pt.x, pt.y);
    const double b = SegmentAngle(CPoint(cx, cy), pt) - a;
    return CPoint(TruncToInt(cx + r * std::cos(b)), TruncToInt(cy + r * std::sin(b)));
}

CPoint SlantPoint(const CPoint& pt, double a, int w)
{
    int dy;
    if (a >= 0)
        dy = RoundHalfUp(std::tan(a) * pt.x);
    else
        dy = RoundHalfUp(std::fabs(std::tan(a)) *
                         static_cast<double>(static_cast<long long>(w) - pt.x));
    return CPoint(pt.x, ClampToInt(static_cast<long long>(pt.y) + dy));
}

// pt + (cos a, sin a) × nMm × 40, multiplied in this order.
CPoint AddAlong(const CPoint& pt, double a, int nMm)
{
    return CPoint(TruncToInt(pt.x + std::cos(a) * nMm * 40),
                  TruncToInt(pt.y + std::sin(a) * nMm * 40));
}

// pt − (cos a, sin a) × nMm × 40.
CPoint SubAlong(const CPoint& pt, double a, int nMm)
{
    return CPoint(TruncToInt(pt.x - std::cos(a) * nMm * 40),
                  TruncToInt(pt.y - std::sin(a) * nMm * 40));
}
} // namespace

void CCurve::Move(int dx, int dy)
{
    for (CPoint& pt : Pts())
    {
        pt.x = WrapAdd(pt.x, dx);
        pt.y = WrapAdd(pt.y, dy);
    }
    m_nMinX = WrapAdd(m_nMinX, dx);
    m_nMaxX = WrapAdd(m_nMaxX, dx);
    m_nMinY = WrapAdd(m_nMinY, dy);
    m_nMaxY = WrapAdd(m_nMaxY, dy);
    m_nComp = COMP_NONE;
}

void CCurve::Scale(double sx, double sy)
{
    for (CPoint& pt : Pts())
        pt = CPoint(TruncToInt(pt.x * sx), TruncToInt(pt.y * sy));
    // A scaled path would no longer lie one cutter radius from the line.
    m_nComp = COMP_NONE;
}

// Mirror, rotation and slant take the compensated path along, so that a path that is
// milled always belongs to the points it was computed for.
void CCurve::MirrorX(int axis)
{
    for (CPoint& pt : Pts())
        pt = MirrorPoint(pt, axis);
    if (!CompPts().empty())
    {
        for (CPoint& pt : EditCompPts())
            pt = MirrorPoint(pt, axis);
    }
}

void CCurve::Rotate(int cx, int cy, double a)
{
    for (CPoint& pt : Pts())
        pt = RotatePoint(pt, cx, cy, a);
    if (!CompPts().empty())
    {
        for (CPoint& pt : EditCompPts())
            pt = RotatePoint(pt, cx, cy, a);
    }
}

void CCurve::Slant(double a, int w)
{
    for (CPoint& pt : Pts())
        pt = SlantPoint(pt, a, w);
    if (!CompPts().empty())
    {
        for (CPoint& pt : EditCompPts())
            pt = SlantPoint(pt, a, w);
    }
}

void CCurve::Reverse()
{
    std::reverse(Pts().begin(), Pts().end());
    // The path the compensation commands would give the reversed curve.
    if (m_nComp != COMP_NONE)
        CompensateFromCleanedCopy(m_nComp);
}

void CCurve::SetStartAtScreenPoint(int x, int y)
{
    CPointArray& pts = Pts();
    const size_t n = pts.size();
    size_t nFound = 0;
    for (size_t i = 1; i < n; ++i)
    {
        const CPoint s = WorldToScreen(pts[i].x, pts[i].y);
        if (DistanceInt(x, y, s.x, s.y) < 6.0)
        {
            nFound = i;
            break;
        }
    }
    if (nFound == 0)
        return;
    CPointArray out;
    out.reserve(n);
    out.insert(out.end(), pts.begin() + nFound, pts.end());
    out.insert(out.end(), pts.begin() + 1, pts.begin() + nFound + 1);
    pts.swap(out);
}

void CCurve::TidyEnds()
{
    CPointArray& pts = Pts();
    if (pts.size() < 2)
        return;
    if (PointDistance(pts[0], pts[1]) < 5.0)
        pts.erase(pts.begin() + 1);
    const size_t n = pts.size();
    if (n < 5)
        return;
    const CPoint s = pts[0];
    for (size_t j = n - 2; j >= n - 4; --j)
    {
        if (PointDistance(pts[j], s) < 5.0)
        {
            pts.resize(j);
            pts.push_back(s);
            return;
        }
    }
}

void CCurve::RemoveCollinear()
{
    CPointArray& pts = Pts();
    if (pts.size() < 2)
        return;
    if (pts.size() == 2)
    {
        if (pts[0] == pts[1])
            pts.pop_back();
        return;
    }
    // A dropped point leaves its predecessor in place, so the comparison is always with
    // the last point kept and the next point read.
    const size_t n = pts.size();
    size_t w = 1;
    for (size_t r = 1; r + 1 < n; ++r)
    {
        if (!SameSegmentAngle(pts[r], pts[r + 1], pts[w - 1], pts[r]))
            pts[w++] = pts[r];
    }
    pts[w++] = pts[n - 1];
    pts.resize(w);
    if (pts.size() == 2 && pts[0] == pts[1])
        pts.pop_back();
}

void CCurve::SimplifyPass(CPointArray& pts)
{
    // pts[0, w) is final for this pass; pts[r, n) is still to be read. The in-place
    // pass examines index w with n − r points ahead of it.
    const size_t n = pts.size();
    size_t w = 1;
    size_t r = 1;
    while (n - r >= 2)
    {
        const CPoint p0 = pts[r];
        const CPoint p1 = pts[r + 1];
        // Squares first: a square of 1600 or more already rules the pair out, and most
        // points never need a root.
        const double d1Sq = DistanceSq(p0, p1);
        if (n - r >= 4)
        {
            const CPoint p2 = pts[r + 2];
            const double d2Sq = DistanceSq(p1, p2);
            if (d1Sq < 1600.0 && d2Sq < 1600.0 && std::sqrt(d1Sq) + std::sqrt(d2Sq) < 40.0)
            {
                pts[w++] = p1;
                r += 3;
            }
            else
            {
                pts[w++] = p0;
                r += 1;
            }
        }
        else if (d1Sq < 400.0)
        {
            pts[w++] = CPoint(static_cast<int>((static_cast<long long>(p0.x) + p1.x) / 2),
                              static_cast<int>((static_cast<long long>(p0.y) + p1.y) / 2));
            r += 2;
        }
        else
        {
            pts[w++] = p0;
            r += 1;
        }
    }
    while (r < n)
        pts[w++] = pts[r++];
    pts.resize(w);
}

bool CCurve::SimplifyArray(CPointArray& pts)
{
    if (pts.empty())
        return true;
    size_t nPass = 0;
    do
    {
        const size_t nBefore = pts.size();
        SimplifyPass(pts);
        ++nPass;
        // Every change removes points; a pass that removed none would repeat itself.
        if (pts.size() == nBefore)
            return true;
    } while (nPass < pts.size());
    return false;
}

void CCurve::Simplify()
{
    SimplifyArray(Pts());
}

void CCurve::RemoveSelfIntersectionsArray(CPointArray& pts)
{
    const size_t n = pts.size();
    if (n < 4)
        return;
    // pts[w − 1] is P (possibly a crossing point written by the step before); Q, R and S
    // are read ahead. A cut replaces Q and R by the crossing and resumes at S.
    size_t w = 1;
    size_t r = 1;
    while (r + 2 < n)
    {
        const CPoint p = pts[w - 1];
        const CPoint q = pts[r];
        const CPoint rr = pts[r + 1];
        const CPoint s = pts[r + 2];
        // Segments whose boxes are apart cannot cross: most steps end here.
        if (std::max(p.x, q.x) < std::min(rr.x, s.x) || std::max(rr.x, s.x) < std::min(p.x, q.x) ||
            std::max(p.y, q.y) < std::min(rr.y, s.y) || std::max(rr.y, s.y) < std::min(p.y, q.y))
        {
            pts[w++] = q;
            r += 1;
            continue;
        }
        // 128 bits: differences of far-apart int coordinates overflow a 64-bit product.
        const __int128 lhs = static_cast<__int128>(static_cast<long long>(q.x) - p.x) *
                             (static_cast<long long>(s.y) - rr.y);
        const __int128 rhs = static_cast<__int128>(static_cast<long long>(s.x) - rr.x) *
                             (static_cast<long long>(q.y) - p.y);
        if (lhs != rhs && SegmentsIntersect(p, q, rr, s))
        {
            const DPoint x = LineIntersection(p.x, p.y, q.x, q.y, rr.x, rr.y, s.x, s.y);
            pts[w++] = CPoint(TruncToInt(x.x), TruncToInt(x.y));
            r += 2;
        }
        else
        {
            pts[w++] = q;
            r += 1;
        }
    }
    while (r < n)
        pts[w++] = pts[r++];
    pts.resize(w);
}

void CCurve::RemoveSelfIntersections()
{
    RemoveSelfIntersectionsArray(Pts());
}

void CCurve::ChamferCorners(double d)
{
    CPointArray& pts = Pts();
    const size_t n = pts.size();
    if (n < 3)
        return;
    // The corner under test may be the second point of a chamfer made just before.
    CPointArray out;
    out.reserve(n + n / 2);
    out.push_back(pts[0]);
    CPoint cur = pts[1];
    size_t r = 2;
    while (r < n)
    {
        const CPoint p0 = out.back();
        const CPoint p2 = pts[r];
        const double a1 = SegmentAngle(p0, cur);
        const double a2 = SegmentAngle(cur, p2);
        if (PointDistance(p0, cur) > 400.0 && PointDistance(cur, p2) > 400.0 && a1 != a2)
        {
            out.push_back(
                CPoint(TruncToInt(cur.x - std::cos(a1) * d), TruncToInt(cur.y - std::sin(a1) * d)));
            cur =
                CPoint(TruncToInt(cur.x + std::cos(a2) * d), TruncToInt(cur.y + std::sin(a2) * d));
        }
        else
        {
            out.push_back(cur);
            cur = p2;
            ++r;
        }
    }
    out.push_back(cur);
    pts.swap(out);
}

void CCurve::ExtendEnds(int nStartMm, int nEndMm)
{
    CPointArray& pts = Pts();
    if (pts.size() < 2)
        return;
    const long long nStartLen = std::llabs(static_cast<long long>(nStartMm) * 40);
    const long long nEndLen = std::llabs(static_cast<long long>(nEndMm) * 40);
    // Shortening the start of a two-point curve would leave a single point and no end
    // segment to work on.
    if (pts.size() == 2 && nStartMm < 0 &&
        static_cast<double>(nStartLen) >= PointDistance(pts[0], pts[1]))
        return;

    const double aStart = SegmentAngle(pts[0], pts[1]);
    if (nStartMm > 0)
        pts[0] = SubAlong(pts[0], aStart, nStartMm);
    else if (nStartMm < 0)
    {
        if (static_cast<double>(nStartLen) >= PointDistance(pts[0], pts[1]))
            pts.erase(pts.begin());
        else
            pts[0] = SubAlong(pts[0], aStart, nStartMm);
    }

    const size_t n = pts.size();
    const CPoint a = pts[n - 2];
    const CPoint e = pts[n - 1];
    const double aEnd = SegmentAngle(a, e);
    if (nEndMm > 0)
        pts[n - 1] = AddAlong(e, aEnd, nEndMm);
    else if (nEndMm < 0)
    {
        // Past the end segment the end point goes, but never the last segment with it: a
        // curve keeps two points.
        if (static_cast<double>(nEndLen) >= PointDistance(a, e))
        {
            if (n > 2)
                pts.pop_back();
        }
        else
            pts[n - 1] = AddAlong(e, aEnd, nEndMm);
    }
}

void CCurve::MakeEndExtension(int nMm, CCurve* pOut) const
{
    const CPointArray& pts = Pts();
    if (pts.size() < 2)
        return;
    const CPoint a = pts[pts.size() - 2];
    const CPoint e = pts.back();
    const double ang = SegmentAngle(a, e);
    pOut->Pts().clear();
    pOut->Pts().push_back(e);
    pOut->Pts().push_back(AddAlong(e, ang, nMm));
    pOut->m_bSelected = FALSE;
    pOut->m_nTool = TOOL_MILL3;
}

void CCurve::RectangleToRound()
{
    if (!IsAxisRectangle())
        return;
    CalcBoundingBox();
    const int cx = static_cast<int>((static_cast<long long>(m_nMaxX) + m_nMinX) / 2);
    const int cy = static_cast<int>((static_cast<long long>(m_nMaxY) + m_nMinY) / 2);
    const int w = m_nWidth;
    const int h = m_nHeight;
    const int r = std::min(w, h) / 2;
    const int n = TruncToInt(r * 6.283185307 / 30.0);
    // Too small for a single chord: the rectangle stays as it is.
    if (n <= 0)
        return;
    const int half = n / 2;
    auto theta = [n](int k) { return k * 6.283185307 / n; };

    CPointArray out;
    out.reserve(n + 3);
    if (w == h)
    {
        for (int k = 0; k <= n; ++k)
            out.push_back(CPoint(TruncToInt(std::cos(theta(k)) * r + cx),
                                 TruncToInt(std::sin(theta(k)) * r + cy)));
    }
    else if (w < h)
    {
        const int yT = m_nMaxY - r;
        const int yB = m_nMinY + r;
        for (int k = 0; k <= half; ++k)
            out.push_back(CPoint(TruncToInt(std::cos(theta(k)) * r + cx),
                                 TruncToInt(std::sin(theta(k)) * r + yT)));
        for (int k = half; k <= n; ++k)
            out.push_back(CPoint(TruncToInt(std::cos(theta(k)) * r + cx),
                                 TruncToInt(std::sin(theta(k)) * r + yB)));
        out.push_back(out.front());
    }
    else
    {
        const int xR = m_nMaxX - r;
        const int xL = m_nMinX + r;
        for (int k = 0; k <= half; ++k)
            out.push_back(CPoint(TruncToInt(std::sin(theta(k)) * r + xR),
                                 TruncToInt(std::cos(theta(k)) * r + cy)));
        for (int k = half; k <= n; ++k)
            out.push_back(CPoint(TruncToInt(std::sin(theta(k)) * r + xL),
                                 TruncToInt(std::cos(theta(k)) * r + cy)));
        out.push_back(out.front());
    }
    Pts().swap(out);
}
