#include "document/NestedContour.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "geometry/RingCycle.h"
#include "geometry/WideInt.h"

namespace
{
// A parameter along a segment, n / d with d > 0.
struct SFraction
{
    __int128 n;
    __int128 d;
};

bool Before(const SFraction& a, const SFraction& b)
{
    return CWideInt(a.n) * b.d < CWideInt(b.n) * a.d;
}

bool SameFraction(const SFraction& a, const SFraction& b)
{
    return CWideInt(a.n) * b.d == CWideInt(b.n) * a.d;
}

int SignOf(__int128 v)
{
    return (v > 0) - (v < 0);
}

int SignOf(const CWideInt& v)
{
    return v.Sign();
}

int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// A box a unit wider on each side than the point (x / w, y / w); its lowest y is one below
// the point's y rounded down. Here w is 1 (a vertex) or 2 (a segment's midpoint).
SChainBox BoxAround(__int128 x, __int128 y, __int128 w)
{
    const long long nx = static_cast<long long>(x), ny = static_cast<long long>(y);
    if (w == 1)
        return {ClampToInt(nx - 1), ClampToInt(ny - 1), ClampToInt(nx + 1), ClampToInt(ny + 1)};
    // Halves: the shift rounds down.
    return {ClampToInt((nx >> 1) - 1), ClampToInt((ny >> 1) - 1), ClampToInt(((nx + 1) >> 1) + 1),
            ClampToInt(((ny + 1) >> 1) + 1)};
}

// v / w rounded down, for a quotient within the int range or near it: an estimate, then made
// exact.
long long FloorOf(const CWideInt& v, const CWideInt& w)
{
    const long double e = std::floor(v.ToLongDouble() / w.ToLongDouble());
    long long n = static_cast<long long>(std::clamp<long double>(e, -(1LL << 40), 1LL << 40));
    while (v < CWideInt(n) * w)
        --n;
    while (CWideInt(n + 1) * w <= v)
        ++n;
    return n;
}

SChainBox BoxAround(const CWideInt& x, const CWideInt& y, const CWideInt& w)
{
    const long long nx = FloorOf(x, w), ny = FloorOf(y, w);
    return {ClampToInt(nx - 1), ClampToInt(ny - 1), ClampToInt(nx + 2), ClampToInt(ny + 2)};
}

// The point's y rounded down.
long long RowOf(__int128 y, __int128 w)
{
    const long long ny = static_cast<long long>(y);
    return w == 1 ? ny : ny >> 1;
}

long long RowOf(const CWideInt& y, const CWideInt& w)
{
    return FloorOf(y, w);
}

// Whether the point (x / w, y / w) lies within the tolerance of the segment u → v.
bool NearSegment(const CWideInt& x, const CWideInt& y, const CWideInt& w, const CPoint& u,
                 const CPoint& v)
{
    const long long dx = static_cast<long long>(v.x) - u.x;
    const long long dy = static_cast<long long>(v.y) - u.y;
    const CWideInt px = x - CWideInt(u.x) * w;
    const CWideInt py = y - CWideInt(u.y) * w;
    const CWideInt reach = CWideInt(kContourTolerance * kContourTolerance) * w * w;
    const CWideInt along = px * CWideInt(dx) + py * CWideInt(dy);
    if (along.Sign() <= 0)
        return px * px + py * py <= reach;
    const CWideInt len2 = CWideInt(static_cast<__int128>(dx) * dx + static_cast<__int128>(dy) * dy);
    if (len2 * w <= along)
    {
        const CWideInt qx = x - CWideInt(v.x) * w;
        const CWideInt qy = y - CWideInt(v.y) * w;
        return qx * qx + qy * qy <= reach;
    }
    const CWideInt across = px * CWideInt(dy) - py * CWideInt(dx);
    return across * across <= reach * len2;
}

// The same for a vertex (w = 1) or a segment's midpoint (w = 2), in 128 bits: the offsets
// stay below 2^35 and the products below 2^70; a distance across the line beyond 2^62 is
// far beyond the tolerance.
bool NearSegment(__int128 x, __int128 y, __int128 w, const CPoint& u, const CPoint& v)
{
    const __int128 dx = static_cast<__int128>(v.x) - u.x;
    const __int128 dy = static_cast<__int128>(v.y) - u.y;
    const __int128 px = x - u.x * w;
    const __int128 py = y - u.y * w;
    const __int128 reach = kContourTolerance * kContourTolerance * w * w;
    const __int128 along = px * dx + py * dy;
    if (along <= 0)
        return px * px + py * py <= reach;
    const __int128 len2 = dx * dx + dy * dy;
    if (len2 * w <= along)
    {
        const __int128 qx = x - v.x * w;
        const __int128 qy = y - v.y * w;
        return qx * qx + qy * qy <= reach;
    }
    const __int128 across = px * dy - py * dx;
    constexpr __int128 kFar = static_cast<__int128>(1) << 62;
    if (across >= kFar || across <= -kFar)
        return false;
    return across * across <= reach * len2;
}

// The winding number's step for the edge u → v and the ray from (x / w, y / w) to the right.
template <class T>
int Crossing(const T& x, const T& y, const T& w, const CPoint& u, const CPoint& v)
{
    const T uy = T(u.y) * w;
    const T vy = T(v.y) * w;
    auto side = [&]
    {
        return SignOf(T(static_cast<long long>(v.x) - u.x) * (y - uy) -
                      (x - T(u.x) * w) * T(static_cast<long long>(v.y) - u.y));
    };
    if (uy <= y)
    {
        if (y < vy && side() > 0)
            return 1;
    }
    else if (vy <= y && side() < 0)
    {
        return -1;
    }
    return 0;
}

// Where the segment p → p + r meets the edge u → v strictly between its ends, as parameters
// along p → p + r; true when they meet at all, at the segment's ends included.
bool AddMeetings(const CPoint& p, long long rx, long long ry, const CPoint& u, const CPoint& v,
                 std::vector<SFraction>& out)
{
    const long long sx = static_cast<long long>(v.x) - u.x;
    const long long sy = static_cast<long long>(v.y) - u.y;
    const long long wx = static_cast<long long>(u.x) - p.x;
    const long long wy = static_cast<long long>(u.y) - p.y;
    __int128 den = static_cast<__int128>(rx) * sy - static_cast<__int128>(ry) * sx;
    __int128 along = static_cast<__int128>(wx) * ry - static_cast<__int128>(wy) * rx;
    if (den == 0)
    {
        // Parallel: only a collinear edge meets it, over the span between its ends.
        if (along != 0)
            return false;
        const __int128 rr = static_cast<__int128>(rx) * rx + static_cast<__int128>(ry) * ry;
        __int128 aEnds[2];
        int k = 0;
        for (const CPoint& e : {u, v})
        {
            const __int128 t = static_cast<__int128>(static_cast<long long>(e.x) - p.x) * rx +
                               static_cast<__int128>(static_cast<long long>(e.y) - p.y) * ry;
            if (t > 0 && t < rr)
                out.push_back({t, rr});
            aEnds[k++] = t;
        }
        return std::max(aEnds[0], aEnds[1]) >= 0 && std::min(aEnds[0], aEnds[1]) <= rr;
    }
    __int128 t = static_cast<__int128>(wx) * sy - static_cast<__int128>(wy) * sx;
    if (den < 0)
    {
        den = -den;
        t = -t;
        along = -along;
    }
    if (t < 0 || t > den || along < 0 || along > den)
        return false;
    if (t > 0 && t < den)
        out.push_back({t, den});
    return true;
}
} // namespace

CContourRegion::CContourRegion(const CPointArray& pts)
    : m_pts(ClosedPoints(pts)), m_box(m_pts.empty() ? SGridBox{1, 1, 0, 0} : BoxOfPoints(m_pts)),
      m_edges(m_pts.data(), m_pts.size())
{
    BuildBands();
}

void CContourRegion::BuildBands()
{
    const std::size_t nEdges = m_edges.GetSegmentCount();
    if (nEdges == 0)
        return;
    // About one band per edge; fewer where tall edges would be listed in too many bands, so
    // that the bands hold a few entries per edge at most.
    const long long nHeight = m_box.nMaxY - m_box.nMinY + 1;
    long long nBands = static_cast<long long>(std::min<std::size_t>(nEdges, 4096));
    auto bandOf = [&](long long y) { return (y - m_box.nMinY) / m_nBandHeight; };
    for (;; nBands /= 2)
    {
        m_nBandHeight = (nHeight + nBands - 1) / nBands;
        long long nEntries = 0;
        for (std::size_t i = 0; i < nEdges; ++i)
        {
            const SChainBox& b = m_edges.SegmentBox(i);
            nEntries += bandOf(b.nMaxY) - bandOf(b.nMinY) + 1;
        }
        if (nEntries <= 4 * static_cast<long long>(nEdges) + 16 || nBands == 1)
            break;
    }
    const std::size_t nBandCount = static_cast<std::size_t>(bandOf(m_box.nMaxY) + 1);
    m_anBandStart.assign(nBandCount + 1, 0);
    for (std::size_t i = 0; i < nEdges; ++i)
    {
        const SChainBox& b = m_edges.SegmentBox(i);
        for (long long k = bandOf(b.nMinY); k <= bandOf(b.nMaxY); ++k)
            ++m_anBandStart[static_cast<std::size_t>(k) + 1];
    }
    for (std::size_t k = 0; k < nBandCount; ++k)
        m_anBandStart[k + 1] += m_anBandStart[k];
    m_anBandEdges.resize(static_cast<std::size_t>(m_anBandStart.back()));
    std::vector<int> anFill(m_anBandStart.begin(), m_anBandStart.end() - 1);
    for (std::size_t i = 0; i < nEdges; ++i)
    {
        const SChainBox& b = m_edges.SegmentBox(i);
        for (long long k = bandOf(b.nMinY); k <= bandOf(b.nMaxY); ++k)
            m_anBandEdges[static_cast<std::size_t>(anFill[static_cast<std::size_t>(k)]++)] =
                static_cast<int>(i);
    }
}

template <class T> int CContourRegion::Winding(const T& x, const T& y, const T& w) const
{
    int nWinding = 0;
    // An edge that crosses the row of the point spans the point's y rounded down: its band
    // lists it.
    const long long nRow = RowOf(y, w);
    if (nRow < m_box.nMinY || nRow > m_box.nMaxY)
        return 0;
    const std::size_t k = static_cast<std::size_t>((nRow - m_box.nMinY) / m_nBandHeight);
    for (int n = m_anBandStart[k]; n < m_anBandStart[k + 1]; ++n)
    {
        const std::size_t i = static_cast<std::size_t>(m_anBandEdges[static_cast<std::size_t>(n)]);
        nWinding += Crossing(x, y, w, m_pts[i], m_pts[i + 1]);
    }
    return nWinding;
}

template <class T>
CContourRegion::EPlace CContourRegion::PlaceOf(const T& x, const T& y, const T& w) const
{
    if (!m_anBandStart.empty() && Winding(x, y, w) != 0)
        return EPlace::Inside;
    const SChainBox around = BoxAround(x, y, w);
    bool bNear = false;
    m_edges.ForEachNear(around, kContourTolerance,
                        [&](std::size_t i)
                        {
                            bNear = NearSegment(x, y, w, m_pts[i], m_pts[i + 1]);
                            return !bNear;
                        });
    return bNear ? EPlace::Near : EPlace::Away;
}

bool CContourRegion::SegmentHeld(const CPoint& p, const CPoint& q, bool bInside) const
{
    if (p == q)
        return true;
    const long long rx = static_cast<long long>(q.x) - p.x;
    const long long ry = static_cast<long long>(q.y) - p.y;
    std::vector<SFraction> meetings;
    bool bMeets = false;
    const SChainBox span{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                         std::max(p.y, q.y)};
    m_edges.ForEachNear(span, 0,
                        [&](std::size_t i)
                        {
                            bMeets |= AddMeetings(p, rx, ry, m_pts[i], m_pts[i + 1], meetings);
                            return true;
                        });
    // A segment that meets no edge lies on one side of it: inside when its first point does,
    // which then lies on no edge.
    if (!bMeets && bInside)
        return true;
    if (meetings.empty())
    {
        // The midpoint, in halves.
        const __int128 two = 2;
        return PlaceOf<__int128>(static_cast<__int128>(p.x) + q.x, static_cast<__int128>(p.y) + q.y,
                                 two) != EPlace::Away;
    }
    std::sort(meetings.begin(), meetings.end(), Before);
    meetings.erase(std::unique(meetings.begin(), meetings.end(), SameFraction), meetings.end());
    meetings.push_back({1, 1});
    SFraction from{0, 1};
    for (const SFraction& to : meetings)
    {
        // The midpoint of the piece from → to, over the common denominator 2 d1 d2.
        const CWideInt n = CWideInt(from.n) * to.d + CWideInt(to.n) * from.d;
        const CWideInt w = CWideInt(2) * from.d * to.d;
        const CWideInt x = CWideInt(p.x) * w + n * CWideInt(rx);
        const CWideInt y = CWideInt(p.y) * w + n * CWideInt(ry);
        if (PlaceOf(x, y, w) == EPlace::Away)
            return false;
        from = to;
    }
    return true;
}

bool CContourRegion::Holds(const CPointArray& pts) const
{
    if (pts.empty() || m_pts.empty() || !BoxMayLieIn(BoxOfPoints(pts), m_box))
        return false;
    const __int128 one = 1;
    // Each vertex, then the segment that ends at it.
    bool bPreviousInside = false;
    for (std::size_t i = 0; i < pts.size(); ++i)
    {
        const EPlace nPlace = PlaceOf<__int128>(pts[i].x, pts[i].y, one);
        if (nPlace == EPlace::Away || (i > 0 && !SegmentHeld(pts[i - 1], pts[i], bPreviousInside)))
            return false;
        bPreviousInside = nPlace == EPlace::Inside;
    }
    return true;
}

bool BoxMayLieIn(const SGridBox& inner, const SGridBox& outer)
{
    if (inner.IsEmpty() || outer.IsEmpty())
        return false;
    const SGridBox reach = outer.Inflated(kContourTolerance);
    return inner.nMinX >= reach.nMinX && inner.nMaxX <= reach.nMaxX && inner.nMinY >= reach.nMinY &&
           inner.nMaxY <= reach.nMaxY;
}

namespace
{
// The candidates that may still lose their flag, by the cell of their box's centre. A box
// can only lie within another box when its centre does, and a candidate that lost its flag
// leaves, so deep nesting is not walked again by every contour around it.
class CCentreCells
{
public:
    CCentreCells(const std::vector<SGridBox>& boxes, long long nCell) : m_nCell(nCell)
    {
        std::vector<std::pair<std::pair<long long, long long>, int>> entries;
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            if (!boxes[i].IsEmpty())
                entries.push_back({CellOfCentre(boxes[i]), static_cast<int>(i)});
        }
        std::sort(entries.begin(), entries.end());
        for (const auto& [key, nIndex] : entries)
        {
            if (m_cells.empty() || m_cells.back().key != key)
                m_cells.push_back({key, {}});
            m_cells.back().anMembers.push_back(nIndex);
        }
    }

    // Calls take(i) for every candidate whose centre lies in a cell that box overlaps; one
    // for which it returns true leaves.
    template <class Take> void TakeFrom(const SGridBox& box, Take take)
    {
        const long long x0 = CellOf(box.nMinX), x1 = CellOf(box.nMaxX);
        const long long y0 = CellOf(box.nMinY), y1 = CellOf(box.nMaxY);
        const double dSpan =
            (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(y1) - y0 + 1);
        if (dSpan > static_cast<double>(m_cells.size()))
        {
            for (SCell& cell : m_cells)
            {
                if (cell.key.first >= x0 && cell.key.first <= x1 && cell.key.second >= y0 &&
                    cell.key.second <= y1)
                    TakeFromCell(cell, take);
            }
            return;
        }
        for (long long cx = x0; cx <= x1; ++cx)
        {
            auto it = std::lower_bound(m_cells.begin(), m_cells.end(), std::make_pair(cx, y0),
                                       [](const SCell& c, const std::pair<long long, long long>& k)
                                       { return c.key < k; });
            for (; it != m_cells.end() && it->key.first == cx && it->key.second <= y1; ++it)
                TakeFromCell(*it, take);
        }
    }

private:
    struct SCell
    {
        std::pair<long long, long long> key;
        std::vector<int> anMembers;
    };

    long long CellOf(long long v) const { return FloorDiv(v, m_nCell); }
    std::pair<long long, long long> CellOfCentre(const SGridBox& b) const
    {
        return {CellOf(b.nMinX + (b.nMaxX - b.nMinX) / 2),
                CellOf(b.nMinY + (b.nMaxY - b.nMinY) / 2)};
    }

    template <class Take> static void TakeFromCell(SCell& cell, Take& take)
    {
        std::vector<int>& v = cell.anMembers;
        for (std::size_t k = 0; k < v.size();)
        {
            if (take(v[k]))
            {
                v[k] = v.back();
                v.pop_back();
            }
            else
                ++k;
        }
    }

    long long m_nCell;
    std::vector<SCell> m_cells;
};

// Which candidates lie in another candidate that does not lie in them back.
std::vector<char> FindInnerContours(const std::vector<CCurve*>& cand,
                                    const std::vector<SGridBox>& boxes)
{
    const std::size_t m = cand.size();
    std::vector<char> abTaken(m, 0);
    if (m < 2)
        return abTaken;
    const long long nCell = TypicalCellSize(boxes);
    if (nCell == 0)
        return abTaken;
    CCentreCells cells(boxes, nCell);
    std::vector<std::unique_ptr<CContourRegion>> regions(m);
    auto region = [&](std::size_t i) -> const CContourRegion&
    {
        if (!regions[i])
            regions[i] = std::make_unique<CContourRegion>(cand[i]->Pts());
        return *regions[i];
    };
    auto liesIn = [&](std::size_t inner, std::size_t outer)
    { return BoxMayLieIn(boxes[inner], boxes[outer]) && region(outer).Holds(cand[inner]->Pts()); };

    // The largest boxes first: an outermost contour takes the flags of everything nested in
    // it at once.
    std::vector<std::size_t> anOrder(m);
    for (std::size_t i = 0; i < m; ++i)
        anOrder[i] = i;
    auto area = [&](std::size_t i)
    {
        const SGridBox& b = boxes[i];
        return b.IsEmpty() ? -1.0
                           : (static_cast<double>(b.nMaxX) - b.nMinX) *
                                 (static_cast<double>(b.nMaxY) - b.nMinY);
    };
    std::stable_sort(anOrder.begin(), anOrder.end(),
                     [&](std::size_t a, std::size_t b) { return area(a) > area(b); });

    // Pairs found to lie in each other, so that the second of them does not test them again:
    // contours drawn twice are common.
    std::unordered_set<std::uint64_t> mutual;
    auto pairKey = [](std::size_t a, std::size_t b)
    { return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b); };
    for (std::size_t a : anOrder)
    {
        if (boxes[a].IsEmpty())
            continue;
        cells.TakeFrom(boxes[a].Inflated(kContourTolerance),
                       [&](int nb)
                       {
                           const std::size_t b = static_cast<std::size_t>(nb);
                           if (b == a || mutual.count(pairKey(a, b)) || !liesIn(b, a))
                               return false;
                           if (liesIn(a, b))
                           {
                               mutual.insert(pairKey(a, b));
                               return false;
                           }
                           abTaken[b] = 1;
                           return true;
                       });
    }
    return abTaken;
}
} // namespace

void ResolveOuterContours(const std::vector<CCurve*>& cand)
{
    // Copies of one ring, from any start point, either way round, with or without repeated
    // points, are one class. The region of a ring asks only whether its winding number is
    // zero and measures its edges without their direction (an edge of no length neither
    // winds nor reaches beyond its end); Holds tests every vertex and every segment of a ring
    // with the place of the segment's first point, which a segment meeting no edge shares
    // with its last. So copies lie in each other and lie in, or hold, any other curve alike:
    // the first of each class is judged for all of them.
    std::vector<SGridBox> boxes;
    std::vector<SRingItem> rings(cand.size());
    for (std::size_t i = 0; i < cand.size(); ++i)
    {
        const CPointArray& pts = cand[i]->Pts();
        boxes.push_back(pts.empty() ? SGridBox{1, 1, 0, 0} : BoxOfPoints(pts));
        rings[i].pPts = &pts;
        rings[i].tag = {CPoint(static_cast<int>(boxes[i].nMinX), static_cast<int>(boxes[i].nMinY)),
                        CPoint(static_cast<int>(boxes[i].nMaxX), static_cast<int>(boxes[i].nMaxY))};
    }
    const std::vector<int> anClass = NumberRingClasses(rings, true);
    std::vector<CCurve*> firsts;
    std::vector<SGridBox> firstBoxes;
    for (std::size_t i : FirstMembers(anClass))
    {
        firsts.push_back(cand[i]);
        firstBoxes.push_back(boxes[i]);
    }
    const std::vector<char> abTaken = FindInnerContours(firsts, firstBoxes);
    for (std::size_t i = 0; i < cand.size(); ++i)
    {
        if (abTaken[static_cast<std::size_t>(anClass[i])])
            cand[i]->m_bOutline = FALSE;
    }
}
