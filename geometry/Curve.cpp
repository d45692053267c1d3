/*
 * Stores a drawn curve as integer world points, with its box, closed and outline flags, tool and
 * compensation mode. An optional block, made on first use and freed once empty, holds compensated
 * points, their screen copy and break indices. Shape tests read m_aPts, and several read the box
 * fields, so CalcBoundingBox must run after the points change. UpdateScreenPts rebuilds the screen
 * copies. Serialize writes a fixed record, and SerializedBytes predicts its size.
 */
#include "geometry/Curve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/GeomUtil.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CCurve, CObject, 1)

std::string g_strTag = "TKSN";

namespace
{
// Containment in a GDI polygon region (alternate fill): sampled at the pixel's own
// coordinates, with left and top edges inside and right and bottom edges outside, as for
// a rectangle region.
bool QuadRegionContains(const CPoint (&v)[4], int x, int y)
{
    // Even-odd test counting edge crossings to the right of the point. An edge counts when its
    // ends lie on opposite sides of the row, and a vertex on the row belongs to the upper side
    // only, so each crossing counts once.
    bool bIn = false;
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        if ((v[i].y > y) != (v[j].y > y))
        {
            const double xc = v[j].x + static_cast<double>(y - v[j].y) *
                                           static_cast<double>(v[i].x - v[j].x) /
                                           static_cast<double>(v[i].y - v[j].y);
            if (x < xc)
                bIn = !bIn;
        }
    }
    return bIn;
}
} // namespace

double SegmentAngle(const CPoint& a, const CPoint& b)
{
    // Widened before subtracting so that differences of far-apart ints cannot overflow.
    return std::atan2(static_cast<double>(static_cast<long long>(b.y) - a.y),
                      static_cast<double>(static_cast<long long>(b.x) - a.x));
}

double PointDistance(const CPoint& a, const CPoint& b)
{
    return DistanceInt(a.x, a.y, b.x, b.y);
}

double NormalizeAngle(double a)
{
    // Each pass shifts by one full turn, so angles up to two turns outside the range come back.
    for (int i = 0; i < 2; ++i)
    {
        if (a > 3.1415926535)
            a -= 6.283185307;
        else if (a <= -3.1415926535)
            a += 6.283185307;
    }
    return a;
}

const CPointArray CCurve::s_aNoPts;
const std::vector<int> CCurve::s_anNoBreaks;

CCurve::CCurve() = default;

CCurve::~CCurve() = default;

CPointArray& CCurve::EditScrPts()
{
    if (!m_pScrPts)
        m_pScrPts = std::make_unique<CPointArray>();
    return *m_pScrPts;
}

CCurve::CExtra& CCurve::Extra()
{
    // Created on first use; DropEmptyExtra releases it once compensated points, their screen copy
    // and breaks are all empty.
    if (!m_pExtra)
        m_pExtra = std::make_unique<CExtra>();
    return *m_pExtra;
}

CPointArray& CCurve::EditCompPts()
{
    return Extra().aCompPts;
}

CPointArray& CCurve::EditScrCompPts()
{
    return Extra().aScrCompPts;
}

void CCurve::ClearCompPts()
{
    if (!m_pExtra)
        return;
    // Swapping with an empty array releases its storage, which clear would keep.
    CPointArray().swap(m_pExtra->aCompPts);
    DropEmptyExtra();
}

void CCurve::ClearScrCompPts()
{
    if (!m_pExtra)
        return;
    CPointArray().swap(m_pExtra->aScrCompPts);
    DropEmptyExtra();
}

void CCurve::DropEmptyExtra()
{
    if (m_pExtra && m_pExtra->aCompPts.empty() && m_pExtra->aScrCompPts.empty() &&
        m_pExtra->anBreak.empty())
        m_pExtra.reset();
}

void CCurve::Copy(const CCurve* pSrc)
{
    if (pSrc == this)
        return;
    CopyShape(pSrc);
    UpdateScreenPts();
}

void CCurve::CopyShape(const CCurve* pSrc)
{
    if (pSrc == this)
        return;
    // Copies flags, tool, compensation mode, box and points only: breaks, length, width, height
    // and the clockwise flag keep this curve's values.
    m_bOutline = pSrc->m_bOutline;
    m_bClosed = pSrc->m_bClosed;
    m_bSelected = pSrc->m_bSelected;
    m_nTool = pSrc->m_nTool;
    m_nComp = pSrc->m_nComp;
    m_nMinX = pSrc->m_nMinX;
    m_nMaxX = pSrc->m_nMaxX;
    m_nMinY = pSrc->m_nMinY;
    m_nMaxY = pSrc->m_nMaxY;
    m_aPts = pSrc->m_aPts;
    // An empty source drops this curve's compensated points, and possibly the extra block, rather
    // than storing an empty copy.
    if (pSrc->CompPts().empty())
        ClearCompPts();
    else
        EditCompPts() = pSrc->CompPts();
}

namespace
{
// Compensation, closed flag, tool and the box follow the tag in the record.
constexpr int kFieldsAfterTag = 7;

void PutLE32(char* p, std::int32_t n)
{
    const auto u = static_cast<std::uint32_t>(n);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// A stored string: its length prefix and its bytes.
std::size_t StringBytes(std::size_t n)
{
    // The length prefix takes 1, 3 or 7 bytes: a 300-byte string takes 303 bytes.
    return (n < 0xFF ? 1 : n < 0xFFFE ? 3 : 7) + n;
}

// Only a tag that fits the one-byte length prefix is adopted; a longer one is ignored. A
// wide tag is converted only when it may fit, and a file that repeats one wide tag on
// every curve converts it once.
void AdoptTag(CStoredString& tag)
{
    if (tag.MinCodePageBytes() >= 255)
        return;
    if (!tag.bWide)
    {
        g_strTag = std::move(tag.strBytes);
        return;
    }
    thread_local std::string s_strLastWide;
    thread_local std::string s_strLastConverted;
    if (tag.strBytes != s_strLastWide)
    {
        s_strLastConverted = tag.ToCodePage();
        s_strLastWide = std::move(tag.strBytes);
    }
    // The converted text is checked again, since only its real length decides whether it fits.
    if (s_strLastConverted.size() < 255)
        g_strTag = s_strLastConverted;
}
} // namespace

void CCurve::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << static_cast<std::int32_t>(m_bOutline) << g_strTag;
        // The seven fields after the tag go out as one block: a snapshot writes this record
        // for every curve of the project.
        const std::int32_t anFields[kFieldsAfterTag] = {m_nComp, m_bClosed, m_nTool, m_nMaxX,
                                                        m_nMaxY, m_nMinX,   m_nMinY};
        char buf[4 * kFieldsAfterTag];
        for (int i = 0; i < kFieldsAfterTag; ++i)
            PutLE32(buf + 4 * i, anFields[i]);
        // These are 28 bytes, little-endian, in the order comp, closed, tool, max x, max y, min x,
        // min y; the read below takes them in the same order.
        ar.Write(buf, sizeof buf);
        ar.WritePoints(m_aPts);
        return;
    }
    std::int32_t nOutline = 0, nComp = 0, nClosed = 0, nTool = 0;
    std::int32_t nMaxX = 0, nMaxY = 0, nMinX = 0, nMinY = 0;
    CStoredString tag;
    CPointArray pts;
    ar >> nOutline >> tag >> nComp >> nClosed >> nTool >> nMaxX >> nMaxY >> nMinX >> nMinY;
    ar.ReadPoints(pts);
    // Nothing changes unless the whole record was read.
    m_bOutline = nOutline;
    AdoptTag(tag);
    m_bClosed = nClosed;
    m_nTool = nTool;
    m_nMaxX = nMaxX;
    m_nMaxY = nMaxY;
    m_nMinX = nMinX;
    m_nMinY = nMinY;
    m_aPts.swap(pts);
    // A loaded curve carries no compensation: its path is not stored.
    if (nComp != COMP_NONE)
        ar.NoteNotAsStored();
    m_nComp = COMP_NONE;
}

std::size_t CCurve::SerializedBytes() const
{
    const std::size_t n = m_aPts.size();
    // The outline flag takes 4 bytes, then the prefixed tag, 28 bytes of fields, a 2- or 6-byte
    // count and 8 bytes per point. A 4-byte tag and 10 points give 4 + 5 + 28 + 2 + 80 = 119.
    return 4 + StringBytes(g_strTag.size()) + 4 * kFieldsAfterTag + (n < 0xFFFF ? 2 : 6) + 8 * n;
}

void CCurve::CalcBoundingBox()
{
    const CPointArray& pts = m_aPts;
    if (pts.empty())
    {
        m_nMinX = m_nMaxX = m_nMinY = m_nMaxY = 0;
        m_nWidth = m_nHeight = 0;
        return;
    }
    m_nMinX = m_nMaxX = pts[0].x;
    m_nMinY = m_nMaxY = pts[0].y;
    for (const CPoint& pt : pts)
    {
        m_nMinX = std::min(m_nMinX, pt.x);
        m_nMaxX = std::max(m_nMaxX, pt.x);
        m_nMinY = std::min(m_nMinY, pt.y);
        m_nMaxY = std::max(m_nMaxY, pt.y);
    }
    // Coordinates far apart would overflow the plain difference.
    m_nWidth = TruncToInt(static_cast<double>(static_cast<long long>(m_nMaxX) - m_nMinX));
    m_nHeight = TruncToInt(static_cast<double>(static_cast<long long>(m_nMaxY) - m_nMinY));
}

void CCurve::CheckClosed()
{
    const CPointArray& pts = m_aPts;
    // Needs more than two points, the last repeating the first; A, B, A already qualifies.
    m_bClosed = (pts.size() > 2 && pts.front() == pts.back()) ? TRUE : FALSE;
}

void CCurve::AutoClose()
{
    // Starts open; each step below that closes it leaves the last point equal to the first.
    m_bClosed = FALSE;
    CalcBoundingBox();
    if (m_nWidth < 40 && m_nHeight < 40)
        return;
    CPointArray& pts = m_aPts;
    const size_t n = pts.size();
    if (n <= 2)
        return;
    const CPoint s = pts.front();
    const CPoint e = pts.back();
    if (e == s)
    {
        m_bClosed = TRUE;
        return;
    }
    // An end within 40 units of the start gets the start appended; that point lies inside the box
    // just computed, so the box stays valid.
    if (PointDistance(e, s) < 40.0)
    {
        pts.push_back(s);
        m_bClosed = TRUE;
        return;
    }
    if (n < 5)
        return;
    // Tries the second-to-last point for an overshoot. For start (0,0), last (100,0) and
    // second-to-last (30,0), the last point becomes (0,0).
    const CPoint p = pts[n - 2];
    if (p == s)
    {
        pts.pop_back();
        m_bClosed = TRUE;
        return;
    }
    if (PointDistance(p, s) < 40.0)
    {
        pts.back() = s;
        m_bClosed = TRUE;
    }
}

void CCurve::CalcLength()
{
    m_dLength = 0.0;
    CPointArray& pts = m_aPts;
    if (pts.size() < 2)
        return;
    // Consecutive duplicates go first; the sum then runs over what is left, in order.
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        m_dLength += PointDistance(pts[i], pts[i + 1]);
}

void CCurve::SetOutlineFlag()
{
    m_bOutline = IsOutlineCandidate();
}

BOOL CCurve::IsOutlineCandidate() const
{
    const long long w = static_cast<long long>(m_nMaxX) - m_nMinX;
    const long long h = static_cast<long long>(m_nMaxY) - m_nMinY;
    // Uses the box fields, so CalcBoundingBox must have run. Tool numbers 0 and 1 never qualify,
    // and four points are the fewest for a closed triangle.
    return m_bClosed && w >= 100 && h >= 100 && (w >= 800 || h >= 800) &&
                   static_cast<unsigned>(m_nTool) >= 2u && m_aPts.size() >= 4
               ? TRUE
               : FALSE;
}

CPoint CCurve::OffsetCornerPoint(const CPoint pts[3], double d, BOOL bRight)
{
    const CPoint& p0 = pts[0];
    const CPoint& p1 = pts[1];
    const CPoint& p2 = pts[2];
    // Each segment's line moves by d along its right normal (sin a, -cos a) or its left one, and
    // the corner is where the moved lines meet. For (0,0), (10,0), (10,10) and d = 1 to the right,
    // y = -1 and x = 11 meet near (11, -1).
    const double a1 = SegmentAngle(p0, p1);
    const double a2 = SegmentAngle(p1, p2);
    if (bRight)
        return CornerFromShifts(p0, p1, p2, std::sin(a1) * d, -std::cos(a1) * d, std::sin(a2) * d,
                                -std::cos(a2) * d);
    return CornerFromShifts(p0, p1, p2, -std::sin(a1) * d, std::cos(a1) * d, -std::sin(a2) * d,
                            std::cos(a2) * d);
}

CPoint CCurve::CornerFromShifts(const CPoint& p0, const CPoint& p1, const CPoint& p2, double s1x,
                                double s1y, double s2x, double s2y)
{
    // Parallel directions (no turn or a full reversal) have no mitre: the slopes of the
    // two offset lines may differ in the last bit and put the intersection anywhere.
    const long long ux = static_cast<long long>(p1.x) - p0.x;
    const long long uy = static_cast<long long>(p1.y) - p0.y;
    const long long vx = static_cast<long long>(p2.x) - p1.x;
    const long long vy = static_cast<long long>(p2.y) - p1.y;
    // Differences reach 2^32, so their products need more than 64 bits.
    const __int128 cross = static_cast<__int128>(ux) * vy - static_cast<__int128>(uy) * vx;
    if (cross == 0)
    {
        // A zero-length incoming segment has no normal of its own; the outgoing one leads.
        if (ux == 0 && uy == 0)
            return CPoint(TruncToInt(p1.x + s2x), TruncToInt(p1.y + s2y));
        return CPoint(TruncToInt(p1.x + s1x), TruncToInt(p1.y + s1y));
    }

    const DPoint x = LineIntersection(p0.x + s1x, p0.y + s1y, p1.x + s1x, p1.y + s1y, p1.x + s2x,
                                      p1.y + s2y, p2.x + s2x, p2.y + s2y);
    return CPoint(TruncToInt(x.x), TruncToInt(x.y));
}

void CCurve::CalcOrientation()
{
    m_bClockwise = FALSE;
    const CPointArray& pts = m_aPts;
    // A closed flag left on fewer than 3 points describes no polygon.
    if (!m_bClosed || pts.size() < 3)
        return;
    // When the last point repeats the first, pts[size - 2] is the point before pts[0]. A point 10
    // units right of this start corner lying inside means the interior lies right of the direction
    // of travel.
    const CPoint corner[3] = {pts[pts.size() - 2], pts[0], pts[1]};
    const CPoint x = OffsetCornerPoint(corner, 10.0, TRUE);
    if (PointInPolygon(x.x, x.y))
        m_bClockwise = TRUE;
}

BOOL CCurve::PointInPolygon(int x, int y) const
{
    const CPointArray& pts = m_aPts;
    if (pts.size() < 2)
        return FALSE;
    // Winding number over consecutive stored points only; a closed curve supplies its closing edge
    // by repeating the first point at the end.
    int wn = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
    {
        const CPoint& p0 = pts[i];
        const CPoint& p1 = pts[i + 1];
        // Cross product of the edge and the vector to the point; the 0.025 scale keeps its sign,
        // positive when the point is left of the edge.
        const double s = static_cast<double>(static_cast<long long>(p1.x) - p0.x) * 0.025 *
                             static_cast<double>(static_cast<long long>(y) - p0.y) -
                         static_cast<double>(static_cast<long long>(x) - p0.x) * 0.025 *
                             static_cast<double>(static_cast<long long>(p1.y) - p0.y);
        // An upward edge passing the point on its left adds one; a downward edge passing it on its
        // right subtracts one.
        if (p0.y <= y)
        {
            if (p1.y > y && s > 0)
                ++wn;
        }
        else if (p1.y <= y && s < 0)
        {
            --wn;
        }
    }
    return wn != 0 ? TRUE : FALSE;
}

BOOL CCurve::HitTest(int x, int y) const
{
    const CPointArray& pts = m_aPts;
    if (pts.empty())
        return FALSE;
    // Hit testing runs in screen coordinates, so the 4-pixel margin does not depend on the world
    // scale.
    CPoint s0 = WorldToScreen(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
    {
        const CPoint s1 = WorldToScreen(pts[i].x, pts[i].y);
        const double a = std::atan2(static_cast<double>(static_cast<long long>(s1.y) - s0.y),
                                    static_cast<double>(static_cast<long long>(s1.x) - s0.x));
        // Each quad reaches 4 pixels beyond both ends and to both sides. A segment from (0,0) to
        // (10,0) gives (-4,4), (-4,-4), (14,-4), (14,4).
        const double c = 4.0 * std::cos(a);
        const double s = 4.0 * std::sin(a);
        const CPoint quad[4] = {
            CPoint(TruncToInt(s0.x - c - s), TruncToInt(s0.y - s + c)),
            CPoint(TruncToInt(s0.x - c + s), TruncToInt(s0.y - s - c)),
            CPoint(TruncToInt(s1.x + c + s), TruncToInt(s1.y + s - c)),
            CPoint(TruncToInt(s1.x + c - s), TruncToInt(s1.y + s + c)),
        };
        if (QuadRegionContains(quad, x, y))
            return TRUE;
        s0 = s1;
    }
    return FALSE;
}

BOOL CCurve::IsInScreenRect(CRect rc) const
{
    return (rc.PtInRect(WorldToScreen(m_nMinX, m_nMinY)) &&
            rc.PtInRect(WorldToScreen(m_nMaxX, m_nMaxY)))
               ? TRUE
               : FALSE;
}

BOOL CCurve::IsAxisRectangle() const
{
    const CPointArray& p = m_aPts;
    // Five points with the last repeating the first; the first side may be vertical or horizontal,
    // and zero-length sides pass.
    if (p.size() != 5 || p[4] != p[0])
        return FALSE;
    if (p[0].x == p[1].x && p[2].x == p[3].x && p[0].y == p[3].y && p[1].y == p[2].y)
        return TRUE;
    if (p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x)
        return TRUE;
    return FALSE;
}

void CCurve::UpdateScreenPts()
{
    CPointArray& scr = EditScrPts();
    scr.clear();
    scr.reserve(m_aPts.size());
    for (const CPoint& pt : m_aPts)
        scr.push_back(WorldToScreen(pt.x, pt.y));
    // Screen compensated points exist only while compensation is on and its points are present;
    // otherwise they are cleared, which may free the extra block.
    if (m_nComp != COMP_NONE && !CompPts().empty())
    {
        CPointArray& scrComp = EditScrCompPts();
        scrComp.clear();
        scrComp.reserve(CompPts().size());
        for (const CPoint& pt : CompPts())
            scrComp.push_back(WorldToScreen(pt.x, pt.y));
    }
    else
    {
        ClearScrCompPts();
    }
}

void CCurve::ClearBreaks()
{
    if (!m_pExtra)
        return;
    std::vector<int>().swap(m_pExtra->anBreak);
    DropEmptyExtra();
}

void CCurve::AddBreak(int nIndex)
{
    Extra().anBreak.push_back(nIndex);
}
