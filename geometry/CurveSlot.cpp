// Slot outlines around open paths and corner relief of milling paths for CCurve.
#include <cmath>

#include "geometry/Curve.h"
#include "geometry/GeomUtil.h"
#include "geometry/OffsetOutline.h"
#include "geometry/PathCheck.h"
#include "geometry/Settings.h"

namespace
{
DPoint LeftOf(const CPoint& pt, double a, double d)
{
    return {pt.x - std::sin(a) * d, pt.y + std::cos(a) * d};
}

DPoint RightOf(const CPoint& pt, double a, double d)
{
    return {pt.x + std::sin(a) * d, pt.y - std::cos(a) * d};
}

CPoint Trunc(const DPoint& p)
{
    return CPoint(TruncToInt(p.x), TruncToInt(p.y));
}

// The corner V of U → V → W where the two offset lines meet.
CPoint MitrePoint(const DPoint& u1, const DPoint& v1, const DPoint& v2, const DPoint& w2)
{
    return Trunc(LineIntersection(u1.x, u1.y, v1.x, v1.y, v2.x, v2.y, w2.x, w2.y));
}

// Half a circle of k points around centre, from the left side of direction a around the
// front to its right side.
void AppendCap(CPointArray& out, const CPoint& centre, double a, double d, int k)
{
    for (int j = k; j >= 1; --j)
    {
        const double theta = j * 3.1415926535 / (k + 1) + (a - 1.57079632675);
        out.push_back(CPoint(TruncToInt(centre.x + std::cos(theta) * d),
                             TruncToInt(centre.y + std::sin(theta) * d)));
    }
}

// Whether x lies at a straight end e of a slot: on or beyond the line across the slot through
// e (t points out of the slot there), within the half width. Around such an end the outline
// comes as near the line as the end itself, which lies on it.
bool AtStraightEnd(const CPoint& x, const CPoint& e, double tx, double ty, double d)
{
    const double dx = static_cast<double>(static_cast<long long>(x.x) - e.x);
    const double dy = static_cast<double>(static_cast<long long>(x.y) - e.y);
    return dx * tx + dy * ty >= -1.5 && dx * dx + dy * dy <= (d + 1.5) * (d + 1.5);
}

// Whether a slot outline around line is safe to mill: no two of its segments cross, none
// meets the line, it goes around the line's longest segment, and every vertex keeps from the line
// the distance of the outline's own corners, d cos 45 degrees less a unit of rounding (the bisector
// corner of a turn is a chord of at most a quarter circle around the vertex, so a segment may come
// that near). A straight end runs across the line at its end point on purpose: points at one
// are left out.
bool SlotOutlineIsSafe(const CPointArray& outline, const CPointArray& line, double d,
                       bool bRoundEnds)
{
    const double dMin = d * 0.70710678118654752 - 1.0;
    if (dMin <= 0.0 || line.size() < 2)
        return true;
    if (outline.size() < 4 || !(outline.front() == outline.back()) || PathCrossesItself(outline))
        return false;
    const size_t n = line.size();
    const double a0 = SegmentAngle(line[0], line[1]);
    const double a1 = SegmentAngle(line[n - 2], line[n - 1]);
    auto onEnd = [&](const CPoint& x)
    {
        return !bRoundEnds && (AtStraightEnd(x, line[0], -std::cos(a0), -std::sin(a0), d) ||
                               AtStraightEnd(x, line[n - 1], std::cos(a1), std::sin(a1), d));
    };
    // Points as zero-length segments, so that the same pair search serves both tests.
    CPointArray vertices;
    vertices.reserve(2 * outline.size());
    std::vector<char> abSkip;
    for (const CPoint& p : outline)
    {
        vertices.push_back(p);
        vertices.push_back(p);
        abSkip.push_back(onEnd(p) ? 1 : 0);
        abSkip.push_back(1);
    }
    if (!PathKeepsClearance(vertices, line, dMin, abSkip))
        return false;
    // A segment may touch the line where the line ends at a straight end.
    auto atEndPoint = [&](size_t i)
    {
        return !bRoundEnds &&
               (SegmentDistanceSq(outline[i], outline[i + 1], line[0], line[0]) < 2.25 ||
                SegmentDistanceSq(outline[i], outline[i + 1], line[n - 1], line[n - 1]) < 2.25);
    };
    for (size_t i = 0; i + 1 < outline.size(); ++i)
        abSkip[i] = (onEnd(outline[i]) && onEnd(outline[i + 1])) || atEndPoint(i);
    abSkip.resize(outline.size() - 1);
    if (!PathKeepsClearance(outline, line, 0.5, abSkip))
        return false;
    // The middle of the longest segment lies inside, off a straight end.
    size_t nLong = 0;
    for (size_t i = 1; i + 1 < n; ++i)
    {
        if (PointDistance(line[i], line[i + 1]) > PointDistance(line[nLong], line[nLong + 1]))
            nLong = i;
    }
    const CPoint mid(TruncToInt((static_cast<double>(line[nLong].x) + line[nLong + 1].x) * 0.5),
                     TruncToInt((static_cast<double>(line[nLong].y) + line[nLong + 1].y) * 0.5));
    return WindingNumber(outline, mid) != 0;
}

// Whether corner V of U → V → W gets relief, and the two points that replace it.
bool ReliefPoints(const CPoint& u, const CPoint& v, const CPoint& w, double dD, CPoint& p,
                  CPoint& q)
{
    const double a1 = SegmentAngle(u, v);
    const double a2 = SegmentAngle(v, w);
    double t = a2 - a1;
    if (t >= 3.1415926535)
        t -= 6.283185307;
    if (t < -3.1415926535)
        t += 6.283185307;
    t = std::fabs(t);
    const double dIn = PointDistance(u, v);
    const double dOut = PointDistance(v, w);
    if (!(t > 0.8726646259722223 && 2 * dD <= dIn && 2 * dD <= dOut))
        return false;
    // A cut-back longer than a segment would reach past the neighbouring vertex.
    if (dD * t > dIn || dD * t > dOut)
        return false;
    p = CPoint(TruncToInt(v.x - std::cos(a1) * dD * t), TruncToInt(v.y - std::sin(a1) * dD * t));
    q = CPoint(TruncToInt(v.x + std::cos(a2) * dD * t), TruncToInt(v.y + std::sin(a2) * dD * t));
    return true;
}
} // namespace

void CCurve::OutlineOpenPath(double d)
{
    const CPointArray& pts = Pts();
    const size_t n = pts.size();
    if (n < 2)
        return;

    CPointArray left, right;
    left.reserve(n + 2);
    right.reserve(n + 2);
    const double a0 = SegmentAngle(pts[0], pts[1]);
    left.push_back(Trunc(LeftOf(pts[0], a0, d)));
    right.push_back(Trunc(RightOf(pts[0], a0, d)));

    for (size_t i = 2; i < n; ++i)
    {
        const CPoint& u = pts[i - 2];
        const CPoint& v = pts[i - 1];
        const CPoint& w = pts[i];
        const double a1 = SegmentAngle(u, v);
        const double a2 = SegmentAngle(v, w);
        const double t = NormalizeAngle(a2 - a1);
        if (t == 0)
            continue;
        const double a1p = a1 > 0 ? a1 : a1 + 6.283185307;
        const double a2p = a2 > 0 ? a2 : a2 + 6.283185307;
        double m = (a1p + a2p) * 0.5;
        if (a1p > a2p)
            m += 1.57079632675;
        else
            m -= 1.57079632675;
        m = NormalizeAngle(m);
        const CPoint bisector(TruncToInt(v.x + std::cos(m) * d), TruncToInt(v.y + std::sin(m) * d));
        if (t > 0)
        {
            left.push_back(
                MitrePoint(LeftOf(u, a1, d), LeftOf(v, a1, d), LeftOf(v, a2, d), LeftOf(w, a2, d)));
            right.push_back(Trunc(RightOf(v, a1, d)));
            right.push_back(bisector);
            right.push_back(Trunc(RightOf(v, a2, d)));
        }
        else
        {
            left.push_back(Trunc(LeftOf(v, a1, d)));
            left.push_back(bisector);
            left.push_back(Trunc(LeftOf(v, a2, d)));
            right.push_back(MitrePoint(RightOf(u, a1, d), RightOf(v, a1, d), RightOf(v, a2, d),
                                       RightOf(w, a2, d)));
        }
    }

    const double aEnd = SegmentAngle(pts[n - 2], pts[n - 1]);
    left.push_back(Trunc(LeftOf(pts[n - 1], aEnd, d)));
    right.push_back(Trunc(RightOf(pts[n - 1], aEnd, d)));

    const int k = TruncToInt(d * 3.1415926535 / 40.0);
    const bool bCaps = g_Settings.m_bSlotRoundEnds && k >= 2;
    CPointArray out;
    out.reserve(left.size() + right.size() + 1 + (bCaps ? 2 * static_cast<size_t>(k) : 0));
    out.insert(out.end(), left.begin(), left.end());
    if (bCaps)
        AppendCap(out, pts[n - 1], aEnd, d, k);
    out.insert(out.end(), right.rbegin(), right.rend());
    if (bCaps)
        AppendCap(out, pts[0], SegmentAngle(pts[1], pts[0]), d, k);
    out.push_back(left.front());
    // A turn sharper than its segments are long sends the inner mitre across the slot, and a
    // path that comes back near itself makes the two sides overlap: then the outline is the
    // boundary of everything within d of the path, with the same corners and ends.
    if (!SlotOutlineIsSafe(out, pts, d, bCaps))
    {
        CPointArray outline = COffsetOutline::Slot(pts, d, bCaps ? k : 0);
        if (!outline.empty())
            out.swap(outline);
    }
    Pts().swap(out);
}

void CCurve::CornerRelief()
{
    const double dD = g_Settings.m_nDirllerDimension * 0.5 * 40.0 * 0.01 + 200.0;
    CPointArray& pts = Pts();
    const size_t n = pts.size();
    if (n >= 3)
    {
        // The corner under test may be the second point of a relief made just before.
        CPointArray out;
        out.reserve(n + n / 2);
        out.push_back(pts[0]);
        CPoint cur = pts[1];
        size_t r = 2;
        while (r < n)
        {
            CPoint p, q;
            if (ReliefPoints(out.back(), cur, pts[r], dD, p, q))
            {
                out.push_back(p);
                cur = q;
            }
            else
            {
                out.push_back(cur);
                cur = pts[r++];
            }
        }
        out.push_back(cur);
        pts.swap(out);
    }

    const size_t m = pts.size();
    if (m >= 4 && pts.front() == pts.back())
    {
        CPoint p, q;
        if (ReliefPoints(pts[m - 2], pts[0], pts[1], dD, p, q))
        {
            CPointArray out;
            out.reserve(m + 1);
            out.push_back(q);
            out.insert(out.end(), pts.begin() + 1, pts.end() - 1);
            out.push_back(p);
            out.push_back(q);
            pts.swap(out);
        }
    }
}
