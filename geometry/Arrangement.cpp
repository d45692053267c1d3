/*
 * Builds a planar arrangement from closed chains of grid points so that its faces can be walked.
 * AddChain appends chains whose points are numbered in order, and Build then runs in stages. It
 * finds meeting segment pairs through a box tree, records intersections as events at exact
 * rational parameters, and merges equal places into vertices with a union-find. It splits segments
 * into pieces at their interior stops, drops duplicate overlapping pieces, and sorts the
 * half-edges at each meeting vertex counter-clockwise. NextHalfEdge, WalkFace, OuterFace and
 * BoundedFaces read only these tables, so every chain must be added before Build is called.
 */
#include "geometry/Arrangement.h"

#include <algorithm>

#include "geometry/ChainBoxTree.h"

namespace
{
// Twice the signed area of a, b, c: positive for a left turn. Coordinates below 2^30 keep it
// within 62 bits.
std::int64_t Orient(const SGridPt& a, const SGridPt& b, const SGridPt& c)
{
    // Example: a=(0,0), b=(1,0), c=(0,1) gives 1*1 - 0*0 = 1, a left turn; a c on line ab gives 0.
    return (static_cast<std::int64_t>(b.x) - a.x) * (static_cast<std::int64_t>(c.y) - a.y) -
           (static_cast<std::int64_t>(b.y) - a.y) * (static_cast<std::int64_t>(c.x) - a.x);
}

// Whether t1 = n1 / d1 lies before t2 = n2 / d2 (both denominators positive).
bool ParamLess(std::int64_t n1, std::int64_t d1, std::int64_t n2, std::int64_t d2)
{
    // Cross-multiplying in 128 bits compares fractions without dividing or overflowing; 1/3 before
    // 1/2 because 1*2 < 1*3.
    return static_cast<__int128>(n1) * d2 < static_cast<__int128>(n2) * d1;
}

// Also equal without reducing: 2/4 and 1/2 give 2*2 == 1*4.
bool ParamEqual(std::int64_t n1, std::int64_t d1, std::int64_t n2, std::int64_t d2)
{
    return static_cast<__int128>(n1) * d2 == static_cast<__int128>(n2) * d1;
}

// Counter-clockwise order of directions, starting along +x.
int HalfOf(std::int64_t dx, std::int64_t dy)
{
    // Half 0 holds angles in [0, pi), i.e. +x and anything pointing up; half 1 holds the rest,
    // including (-1,0), downward directions and the zero vector.
    return (dy > 0 || (dy == 0 && dx > 0)) ? 0 : 1;
}
} // namespace

// Point k's segment runs from k to Next(k), so segment numbers are the numbers of their start
// points; with fewer than two points nothing is added and the current count is returned.
int CArrangement::AddChain(const std::vector<SGridPt>& pts)
{
    const int nFirst = GetPointCount();
    const int nLast = nFirst + static_cast<int>(pts.size());
    if (pts.size() < 2)
        return nFirst;
    m_pts.insert(m_pts.end(), pts.begin(), pts.end());
    m_anNext.reserve(static_cast<std::size_t>(nLast));
    m_anPrev.reserve(static_cast<std::size_t>(nLast));
    for (int k = nFirst; k < nLast; ++k)
    {
        // The last point links back to the chain's first and the first point's Prev to the last,
        // closing the chain.
        m_anNext.push_back(k + 1 < nLast ? k + 1 : nFirst);
        m_anPrev.push_back(k > nFirst ? k - 1 : nLast - 1);
    }
    return nFirst;
}

// ParamLess and ParamEqual assume a positive denominator, so a negative one flips the sign of both
// parts; 3/-4 is stored as -3/4.
void CArrangement::AddEvent(int nSeg, std::int64_t nNum, std::int64_t nDen, int nVertex)
{
    if (nDen < 0)
    {
        nNum = -nNum;
        nDen = -nDen;
    }
    m_events.push_back({nNum, nDen, nSeg, nVertex});
}

// Tests segment i (i to Next(i)) against segment j and records, as events, each place where they
// meet along either one; crossings get new vertex numbers after the chain points.
void CArrangement::Intersect(int i, int j)
{
    const int ib = Next(i);
    const int jb = Next(j);
    const SGridPt& a = m_pts[static_cast<std::size_t>(i)];
    const SGridPt& b = m_pts[static_cast<std::size_t>(ib)];
    const SGridPt& c = m_pts[static_cast<std::size_t>(j)];
    const SGridPt& d = m_pts[static_cast<std::size_t>(jb)];
    const std::int64_t o1 = Orient(a, b, c);
    const std::int64_t o2 = Orient(a, b, d);
    // Neighbours in a chain meet at their shared point; only running back along each other
    // (a reversal) adds anything.
    if ((ib == j && o2 != 0) || (jb == i && o1 != 0))
        return;
    // Both ends of cd strictly on the same side of line ab: the segments cannot meet.
    if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0))
        return;
    const std::int64_t o3 = Orient(c, d, a);
    const std::int64_t o4 = Orient(c, d, b);
    if ((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0))
        return;

    // Where a point known to lie on the line of segment s falls along it, if inside.
    auto onSegment = [this](int s, const SGridPt& p, int nVertex) -> bool
    {
        const SGridPt& s0 = m_pts[static_cast<std::size_t>(s)];
        const SGridPt& s1 = m_pts[static_cast<std::size_t>(Next(s))];
        const std::int64_t ux = static_cast<std::int64_t>(s1.x) - s0.x;
        const std::int64_t uy = static_cast<std::int64_t>(s1.y) - s0.y;
        const std::int64_t num = (static_cast<std::int64_t>(p.x) - s0.x) * ux +
                                 (static_cast<std::int64_t>(p.y) - s0.y) * uy;
        const std::int64_t den = ux * ux + uy * uy;
        if (num < 0 || num > den)
            return false;
        AddEvent(s, num, den, nVertex);
        return true;
    };

    // All four points lie on one line; the end point events record both the overlap and where each
    // segment ends inside the other.
    if (o1 == 0 && o2 == 0)
    {
        // Collinear: each end point lying on the other segment splits it there.
        bool bAny = false;
        bAny |= onSegment(i, c, j);
        bAny |= onSegment(i, d, jb);
        bAny |= onSegment(j, a, i);
        bAny |= onSegment(j, b, ib);
        if (bAny)
        {
            m_abOverlap[static_cast<std::size_t>(i)] = 1;
            m_abOverlap[static_cast<std::size_t>(j)] = 1;
        }
        return;
    }
    // A proper crossing: every end point lies strictly off the other line.
    if (o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0)
    {
        // Crossing vertices are numbered from GetPointCount() on, in order of m_crossings, which
        // CrossingX and CrossingY rely on.
        const int nVertex = GetPointCount() + static_cast<int>(m_crossings.size());
        // Orient(c,d,.) changes linearly from o3 at a to o4 at b, so it is zero at t = o3/(o3 -
        // o4); e.g. o3=2, o4=-6 gives t=1/4 along a to b.
        std::int64_t num = o3, den = o3 - o4;
        if (den < 0)
        {
            num = -num;
            den = -den;
        }
        m_crossings.push_back({i, num, den});
        // The same crossing on segment j sits at o1/(o1 - o2) by the same reasoning; AddEvent
        // fixes both signs.
        AddEvent(i, o3, o3 - o4, nVertex);
        AddEvent(j, o1, o1 - o2, nVertex);
        return;
    }
    // Touching: an end point of one segment lies on the other.
    if (o1 == 0)
        onSegment(i, c, j);
    if (o2 == 0)
        onSegment(i, d, jb);
    if (o3 == 0)
        onSegment(j, a, i);
    if (o4 == 0)
        onSegment(j, b, ib);
}

// The check is strict, so a distance of exactly the reach does not count.
bool CArrangement::Nearer(int i, int j, double dReachSq) const
{
    // Segments that do not meet are nearest at an end point of one of them.
    auto pointSq = [this](const SGridPt& p, int s)
    {
        const SGridPt& a = m_pts[static_cast<std::size_t>(s)];
        const SGridPt& b = m_pts[static_cast<std::size_t>(Next(s))];
        const double ux = static_cast<double>(b.x) - a.x, uy = static_cast<double>(b.y) - a.y;
        const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
        const double len2 = ux * ux + uy * uy;
        // A zero-length segment measures from its start point; otherwise the projection is clamped
        // to the segment.
        const double t = len2 > 0.0 ? std::clamp((px * ux + py * uy) / len2, 0.0, 1.0) : 0.0;
        const double dx = px - t * ux, dy = py - t * uy;
        return dx * dx + dy * dy;
    };
    return pointSq(m_pts[static_cast<std::size_t>(i)], j) < dReachSq ||
           pointSq(m_pts[static_cast<std::size_t>(Next(i))], j) < dReachSq ||
           pointSq(m_pts[static_cast<std::size_t>(j)], i) < dReachSq ||
           pointSq(m_pts[static_cast<std::size_t>(Next(j))], i) < dReachSq;
}

// Path halving: each step points a visited vertex at its grandparent, so later finds are shorter;
// the const method writes m_anParent.
int CArrangement::Find(int v) const
{
    while (m_anParent[static_cast<std::size_t>(v)] != v)
    {
        int& p = m_anParent[static_cast<std::size_t>(v)];
        p = m_anParent[static_cast<std::size_t>(p)];
        v = p;
    }
    return v;
}

void CArrangement::Unite(int a, int b)
{
    a = Find(a);
    b = Find(b);
    // The smaller number leads, so a vertex holding a chain point is named by the first one.
    if (a < b)
        m_anParent[static_cast<std::size_t>(b)] = a;
    else if (b < a)
        m_anParent[static_cast<std::size_t>(a)] = b;
}

// nReach widens the pair search: pairs whose segments come within nReach become partners even when
// they do not meet.
void CArrangement::Build(int nReach)
{
    const int n = GetPointCount();
    m_abOverlap.assign(static_cast<std::size_t>(n), 0);

    // One polyline for the box tree: each chain closed by its first point again; the
    // segments from there to the next chain are not segments of the arrangement.
    std::vector<SGridPt> line;
    std::vector<int> anSegOf;
    line.reserve(static_cast<std::size_t>(n) + 16);
    anSegOf.reserve(static_cast<std::size_t>(n) + 16);
    // Example: chains 0..2 and 3..4 give line p0,p1,p2,p0,p3,p4,p3 with anSegOf 0,1,2,-1,3,4,-1,
    // so each tree segment maps to its chain segment or to -1 for the joins.
    for (int k = 0; k < n;)
    {
        const int nStart = k;
        do
        {
            line.push_back(m_pts[static_cast<std::size_t>(k)]);
            anSegOf.push_back(k);
            ++k;
        } while (k < n && Next(k - 1) == k);
        line.push_back(m_pts[static_cast<std::size_t>(nStart)]);
        anSegOf.push_back(-1);
    }
    std::vector<std::pair<int, int>> partners;
    {
        const CChainBoxTree<SGridPt> tree(line.data(), line.size());
        const double dReachSq = static_cast<double>(nReach) * nReach;
        tree.ForEachPair(
            nReach,
            [&](std::size_t p, std::size_t q)
            {
                const int i = anSegOf[p];
                const int j = anSegOf[q];
                // Segments joining one chain to the next belong to no chain and are skipped.
                if (i < 0 || j < 0)
                    return true;
                // Neighbours meet at their shared point, and only a reversal adds to that.
                const bool bNeighbours = Next(i) == j || Next(j) == i;
                // For neighbours, the far point is Next(j) when j follows i and j itself when i
                // follows j; a non-zero turn means they share only their joint.
                if (bNeighbours &&
                    Orient(m_pts[static_cast<std::size_t>(i)],
                           m_pts[static_cast<std::size_t>(Next(i))],
                           m_pts[static_cast<std::size_t>(Next(i) == j ? Next(j) : j)]) != 0)
                    return true;
                const std::size_t nBefore = m_events.size();
                // Only segments whose boxes touch can meet; the rest may still become partners
                // through Nearer.
                if (tree.SegmentBox(p).Near(tree.SegmentBox(q), 0))
                    Intersect(i, j);
                if (!bNeighbours &&
                    (m_events.size() > nBefore || (nReach > 0 && Nearer(i, j, dReachSq))))
                    partners.push_back({i, j});
                return true;
            });
    }
    // Compressed lists: counts go one slot up, prefix sums turn them into starts, and each pair is
    // written into both segments' ranges; partners of s lie in [m_anPartnerFirst[s],
    // m_anPartnerFirst[s+1]).
    m_anPartnerFirst.assign(static_cast<std::size_t>(n) + 1, 0);
    for (const auto& pr : partners)
    {
        ++m_anPartnerFirst[static_cast<std::size_t>(pr.first) + 1];
        ++m_anPartnerFirst[static_cast<std::size_t>(pr.second) + 1];
    }
    for (int s = 0; s < n; ++s)
        m_anPartnerFirst[static_cast<std::size_t>(s) + 1] +=
            m_anPartnerFirst[static_cast<std::size_t>(s)];
    m_anPartner.assign(2 * partners.size(), 0);
    {
        std::vector<int> anFill(m_anPartnerFirst.begin(), m_anPartnerFirst.end() - 1);
        for (const auto& pr : partners)
        {
            m_anPartner[static_cast<std::size_t>(anFill[static_cast<std::size_t>(pr.first)]++)] =
                pr.second;
            m_anPartner[static_cast<std::size_t>(anFill[static_cast<std::size_t>(pr.second)]++)] =
                pr.first;
        }
    }

    // Vertices are chain points 0..n-1 followed by crossings, each starting as its own set.
    const int nAll = n + static_cast<int>(m_crossings.size());
    m_anParent.resize(static_cast<std::size_t>(nAll));
    for (int v = 0; v < nAll; ++v)
        m_anParent[static_cast<std::size_t>(v)] = v;

    // Events by segment, then along it; equal places become one vertex.
    std::vector<int> anStart(static_cast<std::size_t>(n) + 1, 0);
    for (const SEvent& e : m_events)
        ++anStart[static_cast<std::size_t>(e.nSeg) + 1];
    for (int s = 0; s < n; ++s)
        anStart[static_cast<std::size_t>(s) + 1] += anStart[static_cast<std::size_t>(s)];
    std::vector<SEvent> sorted(m_events.size());
    {
        std::vector<int> anFill(anStart.begin(), anStart.end() - 1);
        for (const SEvent& e : m_events)
            sorted[static_cast<std::size_t>(anFill[static_cast<std::size_t>(e.nSeg)]++)] = e;
    }
    auto eventLess = [](const SEvent& a, const SEvent& b)
    { return ParamLess(a.nNum, a.nDen, b.nNum, b.nDen); };
    for (int s = 0; s < n; ++s)
    {
        auto b = sorted.begin() + anStart[static_cast<std::size_t>(s)];
        auto e = sorted.begin() + anStart[static_cast<std::size_t>(s) + 1];
        if (e - b > 1)
            std::sort(b, e, eventLess);
        for (auto it = b; it != e; ++it)
        {
            // An event at t=0 is the segment's start point and one at t=1 its end point; equal
            // consecutive parameters are one place, so all three cases merge vertices.
            if (it->nNum == 0)
                Unite(it->nVertex, s);
            else if (it->nNum == it->nDen)
                Unite(it->nVertex, Next(s));
            if (it != b && ParamEqual(it->nNum, it->nDen, (it - 1)->nNum, (it - 1)->nDen))
                Unite(it->nVertex, (it - 1)->nVertex);
        }
    }

    // The stops inside each segment, and its pieces between them.
    m_anStopFirst.assign(static_cast<std::size_t>(n) + 1, 0);
    m_anStopVertex.clear();
    m_anPieceBase.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int s = 0; s < n; ++s)
    {
        m_anStopFirst[static_cast<std::size_t>(s)] = static_cast<int>(m_anStopVertex.size());
        for (int k = anStart[static_cast<std::size_t>(s)];
             k < anStart[static_cast<std::size_t>(s) + 1]; ++k)
        {
            const SEvent& e = sorted[static_cast<std::size_t>(k)];
            // Events at the segment's ends are not stops, and repeats of one place give a single
            // stop.
            if (e.nNum == 0 || e.nNum == e.nDen)
                continue;
            if (k > anStart[static_cast<std::size_t>(s)] &&
                ParamEqual(e.nNum, e.nDen, sorted[static_cast<std::size_t>(k) - 1].nNum,
                           sorted[static_cast<std::size_t>(k) - 1].nDen))
                continue;
            m_anStopVertex.push_back(Find(e.nVertex));
        }
        const int nStops =
            static_cast<int>(m_anStopVertex.size()) - m_anStopFirst[static_cast<std::size_t>(s)];
        // A segment with k distinct interior stops has k+1 pieces; e.g. two stops give three
        // pieces numbered from m_anPieceBase[s].
        m_anPieceBase[static_cast<std::size_t>(s) + 1] =
            m_anPieceBase[static_cast<std::size_t>(s)] + nStops + 1;
    }
    m_anStopFirst[static_cast<std::size_t>(n)] = static_cast<int>(m_anStopVertex.size());
    const int nPieces = m_anPieceBase[static_cast<std::size_t>(n)];
    m_anSegOfPiece.resize(static_cast<std::size_t>(nPieces));
    for (int s = 0; s < n; ++s)
    {
        for (int p = m_anPieceBase[static_cast<std::size_t>(s)];
             p < m_anPieceBase[static_cast<std::size_t>(s) + 1]; ++p)
            m_anSegOfPiece[static_cast<std::size_t>(p)] = s;
    }

    // Segments that run along each other give the same piece twice; keep one.
    m_abPieceDead.assign(static_cast<std::size_t>(nPieces), 0);
    {
        std::vector<std::pair<std::pair<int, int>, int>> keys;
        for (int s = 0; s < n; ++s)
        {
            if (!m_abOverlap[static_cast<std::size_t>(s)])
                continue;
            for (int p = m_anPieceBase[static_cast<std::size_t>(s)];
                 p < m_anPieceBase[static_cast<std::size_t>(s) + 1]; ++p)
            {
                const int u = Origin(2 * p), v = Origin(2 * p + 1);
                keys.push_back({{std::min(u, v), std::max(u, v)}, p});
            }
        }
        std::sort(keys.begin(), keys.end());
        for (std::size_t k = 1; k < keys.size(); ++k)
        {
            if (keys[k].first == keys[k - 1].first)
                m_abPieceDead[static_cast<std::size_t>(keys[k].second)] = 1;
        }
    }

    // Vertices where segments meet list their half-edges counter-clockwise; every other
    // chain point has just the two of its chain.
    std::vector<char> abSpecial(static_cast<std::size_t>(nAll), 0);
    // A vertex is special when any event names it, i.e. when segments meet there.
    for (const SEvent& e : m_events)
        abSpecial[static_cast<std::size_t>(Find(e.nVertex))] = 1;
    std::vector<int> anCount(static_cast<std::size_t>(nAll) + 1, 0);
    std::vector<int> anSpecialPieces;
    for (int s = 0; s < n; ++s)
    {
        // A segment with no events and plain end points keeps its single piece out of the vertex
        // lists; NextHalfEdge walks such pieces along the chain.
        const bool bTouched =
            anStart[static_cast<std::size_t>(s) + 1] > anStart[static_cast<std::size_t>(s)] ||
            abSpecial[static_cast<std::size_t>(Find(s))] ||
            abSpecial[static_cast<std::size_t>(Find(Next(s)))];
        if (!bTouched)
            continue;
        for (int p = m_anPieceBase[static_cast<std::size_t>(s)];
             p < m_anPieceBase[static_cast<std::size_t>(s) + 1]; ++p)
        {
            if (m_abPieceDead[static_cast<std::size_t>(p)])
                continue;
            anSpecialPieces.push_back(p);
            for (int h : {2 * p, 2 * p + 1})
            {
                const int o = Origin(h);
                if (abSpecial[static_cast<std::size_t>(o)])
                    ++anCount[static_cast<std::size_t>(o) + 1];
            }
        }
    }
    for (int v = 0; v < nAll; ++v)
        anCount[static_cast<std::size_t>(v) + 1] += anCount[static_cast<std::size_t>(v)];
    m_anListFirst.assign(static_cast<std::size_t>(nAll), -1);
    m_anListEnd.assign(static_cast<std::size_t>(nAll), -1);
    // The same count, prefix and fill scheme as for partners gives each special vertex a range of
    // outgoing half-edges.
    m_anList.assign(static_cast<std::size_t>(anCount[static_cast<std::size_t>(nAll)]), 0);
    for (int v = 0; v < nAll; ++v)
    {
        if (abSpecial[static_cast<std::size_t>(v)])
        {
            m_anListFirst[static_cast<std::size_t>(v)] = anCount[static_cast<std::size_t>(v)];
            m_anListEnd[static_cast<std::size_t>(v)] = anCount[static_cast<std::size_t>(v)];
        }
    }
    for (int p : anSpecialPieces)
    {
        for (int h : {2 * p, 2 * p + 1})
        {
            const int o = Origin(h);
            if (abSpecial[static_cast<std::size_t>(o)])
                m_anList[static_cast<std::size_t>(m_anListEnd[static_cast<std::size_t>(o)]++)] = h;
        }
    }
    struct SDir
    {
        std::int64_t dx, dy;
        int nHalf;
        int h;
    };
    // Orders by half first, then by cross product within a half; every direction in one half spans
    // less than pi, so the cross product order is consistent there.
    auto ccwLess = [](const SDir& a, const SDir& b)
    {
        if (a.nHalf != b.nHalf)
            return a.nHalf < b.nHalf;
        return a.dx * b.dy - a.dy * b.dx > 0;
    };
    // m_anPosInList maps a half-edge to its index within its origin's list, used to turn at a
    // vertex in constant time.
    m_anPosInList.assign(2 * static_cast<std::size_t>(nPieces), -1);
    std::vector<SDir> dirs;
    for (int v = 0; v < nAll; ++v)
    {
        const int first = m_anListFirst[static_cast<std::size_t>(v)];
        if (first < 0)
            continue;
        const int last = m_anListEnd[static_cast<std::size_t>(v)];
        dirs.clear();
        for (int k = first; k < last; ++k)
        {
            SDir d;
            d.h = m_anList[static_cast<std::size_t>(k)];
            Direction(d.h, d.dx, d.dy);
            d.nHalf = HalfOf(d.dx, d.dy);
            // Insertion: the lists are short.
            std::size_t j = dirs.size();
            dirs.push_back(d);
            while (j > 0 && ccwLess(d, dirs[j - 1]))
            {
                dirs[j] = dirs[j - 1];
                --j;
            }
            dirs[j] = d;
        }
        for (std::size_t j = 0; j < dirs.size(); ++j)
        {
            m_anList[static_cast<std::size_t>(first) + j] = dirs[j].h;
            m_anPosInList[static_cast<std::size_t>(dirs[j].h)] = static_cast<int>(j);
        }
    }

    // The segments through each vertex with a list: those of its half-edges.
    m_anAtFirst.assign(static_cast<std::size_t>(nAll) + 1, 0);
    for (int v = 0; v < nAll; ++v)
    {
        const int first = m_anListFirst[static_cast<std::size_t>(v)];
        m_anAtFirst[static_cast<std::size_t>(v) + 1] =
            m_anAtFirst[static_cast<std::size_t>(v)] +
            (first < 0 ? 0 : m_anListEnd[static_cast<std::size_t>(v)] - first);
    }
    m_anAt.assign(static_cast<std::size_t>(m_anAtFirst[static_cast<std::size_t>(nAll)]), 0);
    for (int v = 0; v < nAll; ++v)
    {
        const int first = m_anListFirst[static_cast<std::size_t>(v)];
        if (first < 0)
            continue;
        int w = m_anAtFirst[static_cast<std::size_t>(v)];
        for (int k = first; k < m_anListEnd[static_cast<std::size_t>(v)]; ++k)
            m_anAt[static_cast<std::size_t>(w++)] =
                m_anSegOfPiece[static_cast<std::size_t>(m_anList[static_cast<std::size_t>(k)] / 2)];
    }
}

// Stop 0 is the segment's start vertex and stop PieceCount(s) its end vertex; the others are the
// interior stops in order along the segment.
int CArrangement::StopVertex(int s, int nStop) const
{
    if (nStop == 0)
        return Find(s);
    if (nStop == PieceCount(s))
        return Find(Next(s));
    return m_anStopVertex[static_cast<std::size_t>(m_anStopFirst[static_cast<std::size_t>(s)] +
                                                   nStop - 1)];
}

// Half-edge 2p runs forward along piece p from stop j and 2p+1 backward from stop j+1; e.g. h=7 is
// piece 3 reversed, starting at its far stop.
int CArrangement::Origin(int h) const
{
    const int p = h / 2;
    const int s = m_anSegOfPiece[static_cast<std::size_t>(p)];
    const int j = p - m_anPieceBase[static_cast<std::size_t>(s)];
    return StopVertex(s, (h & 1) ? j + 1 : j);
}

// A piece lies along its whole segment, so the segment's vector, reversed for odd half-edges,
// gives the piece's direction.
void CArrangement::Direction(int h, std::int64_t& dx, std::int64_t& dy) const
{
    const int s = m_anSegOfPiece[static_cast<std::size_t>(h / 2)];
    const SGridPt& a = m_pts[static_cast<std::size_t>(s)];
    const SGridPt& b = m_pts[static_cast<std::size_t>(Next(s))];
    dx = static_cast<std::int64_t>(b.x) - a.x;
    dy = static_cast<std::int64_t>(b.y) - a.y;
    if (h & 1)
    {
        dx = -dx;
        dy = -dy;
    }
}

// Returns the half-edge that follows h around its left face and sets nHead to the vertex where h
// ends.
int CArrangement::NextHalfEdge(int h, int& nHead) const
{
    // The face on the left continues with the first half-edge clockwise from the way back.
    const int twin = h ^ 1;
    const int v = Origin(twin);
    nHead = v;
    const int first = m_anListFirst[static_cast<std::size_t>(v)];
    if (first >= 0)
    {
        const int deg = m_anListEnd[static_cast<std::size_t>(v)] - first;
        const int p = m_anPosInList[static_cast<std::size_t>(twin)];
        // The list is counter-clockwise, so the entry before the twin is the first clockwise; e.g.
        // deg=4, p=0 gives index 3.
        return m_anList[static_cast<std::size_t>(first + (p + deg - 1) % deg)];
    }
    // A plain chain point: on along the chain, or back along it.
    const int s = m_anSegOfPiece[static_cast<std::size_t>(h / 2)];
    if (h & 1)
        return 2 * (m_anPieceBase[static_cast<std::size_t>(Prev(s)) + 1] - 1) + 1;
    return 2 * m_anPieceBase[static_cast<std::size_t>(Next(s))];
}

CArrangement::SFace CArrangement::WalkFace(int h0, std::vector<char>* pVisited, bool bArea) const
{
    SFace face;
    int h = h0;
    int v = Origin(h0);
    // The guard exceeds the number of half-edges, so a walk that never returns to h0 still stops.
    const std::size_t nGuard = m_anSegOfPiece.size() * 2 + 1;
    do
    {
        if (pVisited)
            (*pVisited)[static_cast<std::size_t>(h)] = 1;
        face.anVertex.push_back(v);
        face.anSeg.push_back(m_anSegOfPiece[static_cast<std::size_t>(h / 2)]);
        h = NextHalfEdge(h, v);
    } while (h != h0 && face.anVertex.size() <= nGuard);
    if (!bArea)
        return face;
    // Shoelace sum: positive for a counter-clockwise walk, which is how bounded faces come out
    // with the face on the left.
    double dArea = 0.0;
    const std::size_t k = face.anVertex.size();
    for (std::size_t i = 0; i < k; ++i)
    {
        const int a = face.anVertex[i];
        const int b = face.anVertex[(i + 1) % k];
        dArea += VertexX(a) * VertexY(b) - VertexX(b) * VertexY(a);
    }
    face.dArea = dArea * 0.5;
    return face;
}

// Returns the walk of the unbounded face, without area, or an empty face when nothing was built.
CArrangement::SFace CArrangement::OuterFace() const
{
    const int n = GetPointCount();
    if (n == 0 || m_anSegOfPiece.empty())
        return {};
    // The lowest-leftmost chain point lies on the outer face, which is to its left.
    int k0 = 0;
    for (int k = 1; k < n; ++k)
    {
        const SGridPt& p = m_pts[static_cast<std::size_t>(k)];
        const SGridPt& q = m_pts[static_cast<std::size_t>(k0)];
        // Smallest x, then smallest y among equals; no other point lies left of it, or straight
        // below it.
        if (p.x < q.x || (p.x == q.x && p.y < q.y))
            k0 = k;
    }
    const int v = Find(k0);
    std::vector<int> anOut;
    if (m_anListFirst[static_cast<std::size_t>(v)] >= 0)
    {
        anOut.assign(m_anList.begin() + m_anListFirst[static_cast<std::size_t>(v)],
                     m_anList.begin() + m_anListEnd[static_cast<std::size_t>(v)]);
    }
    else
    {
        // A plain chain point leaves by its forward first piece and by the backward last piece of
        // the previous segment.
        anOut.push_back(2 * m_anPieceBase[static_cast<std::size_t>(k0)]);
        anOut.push_back(2 * (m_anPieceBase[static_cast<std::size_t>(Prev(k0)) + 1] - 1) + 1);
    }
    if (anOut.empty())
        return {};
    // Every way out points right or straight up; the most counter-clockwise one has the
    // outer face on its left.
    int hBest = anOut[0];
    // Directions from this point lie within a half-plane, so the cross product picks the most
    // counter-clockwise one, e.g. (0,1) over (1,0).
    for (std::size_t k = 1; k < anOut.size(); ++k)
    {
        std::int64_t x1, y1, x2, y2;
        Direction(hBest, x1, y1);
        Direction(anOut[k], x2, y2);
        if (x1 * y2 - y1 * x2 > 0)
            hBest = anOut[k];
    }
    return WalkFace(hBest, nullptr, false);
}

// Each half-edge of a live piece lies on exactly one face walk; walks with positive area are the
// bounded faces, returned largest first.
std::vector<CArrangement::SFace> CArrangement::BoundedFaces() const
{
    std::vector<SFace> faces;
    std::vector<char> abVisited(2 * m_anSegOfPiece.size(), 0);
    for (std::size_t h = 0; h < abVisited.size(); ++h)
    {
        if (abVisited[h] || m_abPieceDead[h / 2])
            continue;
        SFace f = WalkFace(static_cast<int>(h), &abVisited, true);
        // Clockwise walks, such as the outer face, have negative area, and walks enclosing nothing
        // have zero, so both are dropped.
        if (f.dArea > 0.0)
            faces.push_back(std::move(f));
    }
    std::sort(faces.begin(), faces.end(),
              [](const SFace& a, const SFace& b) { return a.dArea > b.dArea; });
    return faces;
}

// Valid only for crossing vertices; it interpolates along the stored segment at nNum/nDen in long
// double.
double CArrangement::CrossingX(int v) const
{
    const SCrossing& c = m_crossings[static_cast<std::size_t>(v - GetPointCount())];
    const SGridPt& a = m_pts[static_cast<std::size_t>(c.nSeg)];
    const SGridPt& b = m_pts[static_cast<std::size_t>(Next(c.nSeg))];
    return static_cast<double>(a.x + static_cast<long double>(b.x - a.x) * c.nNum / c.nDen);
}

double CArrangement::CrossingY(int v) const
{
    const SCrossing& c = m_crossings[static_cast<std::size_t>(v - GetPointCount())];
    const SGridPt& a = m_pts[static_cast<std::size_t>(c.nSeg)];
    const SGridPt& b = m_pts[static_cast<std::size_t>(Next(c.nSeg))];
    return static_cast<double>(a.y + static_cast<long double>(b.y - a.y) * c.nNum / c.nDen);
}
