#include "geometry/Arrangement.h"

#include <algorithm>

#include "geometry/ChainBoxTree.h"

namespace
{
// Twice the signed area of a, b, c: positive for a left turn. Coordinates below 2^30 keep it
// within 62 bits.
std::int64_t Orient(const SGridPt& a, const SGridPt& b, const SGridPt& c)
{
    return (static_cast<std::int64_t>(b.x) - a.x) * (static_cast<std::int64_t>(c.y) - a.y) -
           (static_cast<std::int64_t>(b.y) - a.y) * (static_cast<std::int64_t>(c.x) - a.x);
}

// Whether t1 = n1 / d1 lies before t2 = n2 / d2 (both denominators positive).
bool ParamLess(std::int64_t n1, std::int64_t d1, std::int64_t n2, std::int64_t d2)
{
    return static_cast<__int128>(n1) * d2 < static_cast<__int128>(n2) * d1;
}

bool ParamEqual(std::int64_t n1, std::int64_t d1, std::int64_t n2, std::int64_t d2)
{
    return static_cast<__int128>(n1) * d2 == static_cast<__int128>(n2) * d1;
}

// Counter-clockwise order of directions, starting along +x.
int HalfOf(std::int64_t dx, std::int64_t dy)
{
    return (dy > 0 || (dy == 0 && dx > 0)) ? 0 : 1;
}
} // namespace

int CArrangement::AddChain(const std::vector<SGridPt>& pts)
{
    const int nFirst = static_cast<int>(m_pts.size());
    for (const SGridPt& p : pts)
    {
        if (static_cast<int>(m_pts.size()) > nFirst && m_pts.back() == p)
            continue;
        m_pts.push_back(p);
    }
    while (static_cast<int>(m_pts.size()) - nFirst > 1 && m_pts.back() == m_pts[nFirst])
        m_pts.pop_back();
    const int nLast = static_cast<int>(m_pts.size());
    if (nLast - nFirst < 2)
    {
        // A single point has no segment.
        m_pts.resize(static_cast<std::size_t>(nFirst));
        return nFirst;
    }
    for (int k = nFirst; k < nLast; ++k)
        m_anNext.push_back(k + 1 < nLast ? k + 1 : nFirst);
    return nFirst;
}

void CArrangement::AddEvent(int nSeg, std::int64_t nNum, std::int64_t nDen, int nVertex)
{
    if (nDen < 0)
    {
        nNum = -nNum;
        nDen = -nDen;
    }
    m_events.push_back({nNum, nDen, nSeg, nVertex});
}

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
    if ((o1 > 0 && o2 > 0) || (o1 < 0 && o2 < 0))
        return;
    const std::int64_t o3 = Orient(c, d, a);
    const std::int64_t o4 = Orient(c, d, b);
    if ((o3 > 0 && o4 > 0) || (o3 < 0 && o4 < 0))
        return;

    // Where a point known to lie on the line of segment s falls along it, if inside.
    auto onSegment = [this](int s, const SGridPt& p, int nVertex) -> bool {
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
    if (o1 != 0 && o2 != 0 && o3 != 0 && o4 != 0)
    {
        const int nVertex = m_nPoints + static_cast<int>(m_crossings.size());
        std::int64_t num = o3, den = o3 - o4;
        if (den < 0)
        {
            num = -num;
            den = -den;
        }
        m_crossings.push_back({i, num, den});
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

void CArrangement::Build()
{
    m_nPoints = static_cast<int>(m_pts.size());
    const int n = m_nPoints;
    m_abOverlap.assign(static_cast<std::size_t>(n), 0);

    // One polyline for the box tree: each chain closed by its first point again; the
    // segments from there to the next chain are not segments of the arrangement.
    std::vector<SGridPt> line;
    std::vector<int> anSegOf;
    line.reserve(static_cast<std::size_t>(n) + 16);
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
    const CChainBoxTree<SGridPt> tree(line.data(), line.size());
    tree.ForEachPair(0, [&](std::size_t p, std::size_t q) {
        const int i = anSegOf[p];
        const int j = anSegOf[q];
        if (i >= 0 && j >= 0)
            Intersect(i, j);
        return true;
    });

    const int nAll = n + static_cast<int>(m_crossings.size());
    m_anParent.resize(static_cast<std::size_t>(nAll));
    for (int v = 0; v < nAll; ++v)
        m_anParent[static_cast<std::size_t>(v)] = v;

    // Events by segment, then along it.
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
    auto eventLess = [](const SEvent& a, const SEvent& b) {
        return ParamLess(a.nNum, a.nDen, b.nNum, b.nDen);
    };
    for (int s = 0; s < n; ++s)
    {
        auto b = sorted.begin() + anStart[static_cast<std::size_t>(s)];
        auto e = sorted.begin() + anStart[static_cast<std::size_t>(s) + 1];
        if (e - b > 1)
            std::sort(b, e, eventLess);
        for (auto it = b; it != e; ++it)
        {
            if (it->nNum == 0)
                Unite(it->nVertex, s);
            else if (it->nNum == it->nDen)
                Unite(it->nVertex, Next(s));
            if (it != b && ParamEqual(it->nNum, it->nDen, (it - 1)->nNum, (it - 1)->nDen))
                Unite(it->nVertex, (it - 1)->nVertex);
        }
    }

    // Edges: each segment from its start through its events to its end.
    m_anFrom.clear();
    m_anTo.clear();
    m_anSeg.clear();
    m_anFrom.reserve(static_cast<std::size_t>(n) + sorted.size());
    m_anTo.reserve(m_anFrom.capacity());
    m_anSeg.reserve(m_anFrom.capacity());
    for (int s = 0; s < n; ++s)
    {
        int nCur = Find(s);
        for (int k = anStart[static_cast<std::size_t>(s)]; k < anStart[static_cast<std::size_t>(s) + 1];
             ++k)
        {
            const int r = Find(sorted[static_cast<std::size_t>(k)].nVertex);
            if (r != nCur)
            {
                m_anFrom.push_back(nCur);
                m_anTo.push_back(r);
                m_anSeg.push_back(s);
                nCur = r;
            }
        }
        const int nEnd = Find(Next(s));
        if (nEnd != nCur)
        {
            m_anFrom.push_back(nCur);
            m_anTo.push_back(nEnd);
            m_anSeg.push_back(s);
        }
    }

    // Segments that run along each other give the same edge twice; keep one.
    {
        std::vector<std::pair<std::pair<int, int>, int>> keys;
        for (std::size_t e = 0; e < m_anFrom.size(); ++e)
        {
            if (m_abOverlap[static_cast<std::size_t>(m_anSeg[e])])
                keys.push_back({{std::min(m_anFrom[e], m_anTo[e]), std::max(m_anFrom[e], m_anTo[e])},
                                static_cast<int>(e)});
        }
        if (!keys.empty())
        {
            std::sort(keys.begin(), keys.end());
            std::vector<char> abDead(m_anFrom.size(), 0);
            for (std::size_t k = 1; k < keys.size(); ++k)
            {
                if (keys[k].first == keys[k - 1].first)
                    abDead[static_cast<std::size_t>(keys[k].second)] = 1;
            }
            std::size_t w = 0;
            for (std::size_t e = 0; e < m_anFrom.size(); ++e)
            {
                if (abDead[e])
                    continue;
                m_anFrom[w] = m_anFrom[e];
                m_anTo[w] = m_anTo[e];
                m_anSeg[w] = m_anSeg[e];
                ++w;
            }
            m_anFrom.resize(w);
            m_anTo.resize(w);
            m_anSeg.resize(w);
        }
    }

    // Half-edges around each vertex, counter-clockwise.
    m_nVertices = nAll;
    const std::size_t nHalf = 2 * m_anFrom.size();
    m_anFirst.assign(static_cast<std::size_t>(nAll) + 1, 0);
    for (std::size_t e = 0; e < m_anFrom.size(); ++e)
    {
        ++m_anFirst[static_cast<std::size_t>(m_anFrom[e]) + 1];
        ++m_anFirst[static_cast<std::size_t>(m_anTo[e]) + 1];
    }
    for (int v = 0; v < nAll; ++v)
        m_anFirst[static_cast<std::size_t>(v) + 1] += m_anFirst[static_cast<std::size_t>(v)];
    m_anOut.assign(nHalf, 0);
    {
        std::vector<int> anFill(m_anFirst.begin(), m_anFirst.end() - 1);
        for (std::size_t e = 0; e < m_anFrom.size(); ++e)
        {
            m_anOut[static_cast<std::size_t>(anFill[static_cast<std::size_t>(m_anFrom[e])]++)] =
                static_cast<int>(2 * e);
            m_anOut[static_cast<std::size_t>(anFill[static_cast<std::size_t>(m_anTo[e])]++)] =
                static_cast<int>(2 * e + 1);
        }
    }
    auto dirOf = [this](int h, std::int64_t& dx, std::int64_t& dy) {
        const int s = m_anSeg[static_cast<std::size_t>(h / 2)];
        const SGridPt& a = m_pts[static_cast<std::size_t>(s)];
        const SGridPt& b = m_pts[static_cast<std::size_t>(Next(s))];
        dx = static_cast<std::int64_t>(b.x) - a.x;
        dy = static_cast<std::int64_t>(b.y) - a.y;
        if (h & 1)
        {
            dx = -dx;
            dy = -dy;
        }
    };
    auto ccwLess = [&](int h1, int h2) {
        std::int64_t x1, y1, x2, y2;
        dirOf(h1, x1, y1);
        dirOf(h2, x2, y2);
        const int a = HalfOf(x1, y1);
        const int b = HalfOf(x2, y2);
        if (a != b)
            return a < b;
        return x1 * y2 - y1 * x2 > 0;
    };
    m_anPos.assign(nHalf, 0);
    for (int v = 0; v < nAll; ++v)
    {
        auto b = m_anOut.begin() + m_anFirst[static_cast<std::size_t>(v)];
        auto e = m_anOut.begin() + m_anFirst[static_cast<std::size_t>(v) + 1];
        if (e - b > 2)
            std::sort(b, e, ccwLess);
        for (auto it = b; it != e; ++it)
            m_anPos[static_cast<std::size_t>(*it)] = static_cast<int>(it - b);
    }
}

int CArrangement::NextHalfEdge(int h) const
{
    // The face on the left continues with the first half-edge clockwise from the way back.
    const int twin = h ^ 1;
    const int e = twin / 2;
    const int v = (twin & 1) ? m_anTo[static_cast<std::size_t>(e)] : m_anFrom[static_cast<std::size_t>(e)];
    const int first = m_anFirst[static_cast<std::size_t>(v)];
    const int deg = m_anFirst[static_cast<std::size_t>(v) + 1] - first;
    const int p = m_anPos[static_cast<std::size_t>(twin)];
    return m_anOut[static_cast<std::size_t>(first + (p + deg - 1) % deg)];
}

CArrangement::SFace CArrangement::WalkFace(int h0, std::vector<char>* pVisited) const
{
    SFace face;
    int h = h0;
    const std::size_t nGuard = 2 * m_anFrom.size() + 1;
    do
    {
        if (pVisited)
            (*pVisited)[static_cast<std::size_t>(h)] = 1;
        const int e = h / 2;
        if (h & 1)
            face.bAllForward = false;
        face.anVertex.push_back((h & 1) ? m_anTo[static_cast<std::size_t>(e)]
                                        : m_anFrom[static_cast<std::size_t>(e)]);
        h = NextHalfEdge(h);
    } while (h != h0 && face.anVertex.size() <= nGuard);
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

CArrangement::SFace CArrangement::OuterFace() const
{
    if (m_anFrom.empty())
        return {};
    // The lowest-leftmost chain point lies on the outer face, which is to its left.
    int k0 = 0;
    for (int k = 1; k < m_nPoints; ++k)
    {
        const SGridPt& p = m_pts[static_cast<std::size_t>(k)];
        const SGridPt& q = m_pts[static_cast<std::size_t>(k0)];
        if (p.x < q.x || (p.x == q.x && p.y < q.y))
            k0 = k;
    }
    const int v = Find(k0);
    const int first = m_anFirst[static_cast<std::size_t>(v)];
    const int last = m_anFirst[static_cast<std::size_t>(v) + 1];
    if (first == last)
        return {};
    // Every way out points right or straight up; the most counter-clockwise one has the
    // outer face on its left.
    int hBest = m_anOut[static_cast<std::size_t>(first)];
    for (int k = first + 1; k < last; ++k)
    {
        const int h = m_anOut[static_cast<std::size_t>(k)];
        const int s1 = m_anSeg[static_cast<std::size_t>(hBest / 2)];
        const int s2 = m_anSeg[static_cast<std::size_t>(h / 2)];
        const SGridPt& a1 = m_pts[static_cast<std::size_t>(s1)];
        const SGridPt& b1 = m_pts[static_cast<std::size_t>(Next(s1))];
        const SGridPt& a2 = m_pts[static_cast<std::size_t>(s2)];
        const SGridPt& b2 = m_pts[static_cast<std::size_t>(Next(s2))];
        std::int64_t x1 = static_cast<std::int64_t>(b1.x) - a1.x, y1 = static_cast<std::int64_t>(b1.y) - a1.y;
        std::int64_t x2 = static_cast<std::int64_t>(b2.x) - a2.x, y2 = static_cast<std::int64_t>(b2.y) - a2.y;
        if (hBest & 1)
        {
            x1 = -x1;
            y1 = -y1;
        }
        if (h & 1)
        {
            x2 = -x2;
            y2 = -y2;
        }
        if (x1 * y2 - y1 * x2 > 0)
            hBest = h;
    }
    return WalkFace(hBest, nullptr);
}

std::vector<CArrangement::SFace> CArrangement::BoundedFaces() const
{
    std::vector<SFace> faces;
    std::vector<char> abVisited(2 * m_anFrom.size(), 0);
    for (std::size_t h = 0; h < abVisited.size(); ++h)
    {
        if (abVisited[h])
            continue;
        SFace f = WalkFace(static_cast<int>(h), &abVisited);
        if (f.dArea > 0.0)
            faces.push_back(std::move(f));
    }
    std::sort(faces.begin(), faces.end(),
              [](const SFace& a, const SFace& b) { return a.dArea > b.dArea; });
    return faces;
}

double CArrangement::VertexX(int v) const
{
    if (v < m_nPoints)
        return m_pts[static_cast<std::size_t>(v)].x;
    const SCrossing& c = m_crossings[static_cast<std::size_t>(v - m_nPoints)];
    const SGridPt& a = m_pts[static_cast<std::size_t>(c.nSeg)];
    const SGridPt& b = m_pts[static_cast<std::size_t>(Next(c.nSeg))];
    return static_cast<double>(a.x + static_cast<long double>(b.x - a.x) * c.nNum / c.nDen);
}

double CArrangement::VertexY(int v) const
{
    if (v < m_nPoints)
        return m_pts[static_cast<std::size_t>(v)].y;
    const SCrossing& c = m_crossings[static_cast<std::size_t>(v - m_nPoints)];
    const SGridPt& a = m_pts[static_cast<std::size_t>(c.nSeg)];
    const SGridPt& b = m_pts[static_cast<std::size_t>(Next(c.nSeg))];
    return static_cast<double>(a.y + static_cast<long double>(b.y - a.y) * c.nNum / c.nDen);
}
