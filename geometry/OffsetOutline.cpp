#include "geometry/OffsetOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/Arrangement.h"
#include "geometry/ChainBoxTree.h"
#include "geometry/GeomUtil.h"
#include "geometry/PathCheck.h"

namespace
{
// Grid points per unit: the offset points are placed within 0.045 units of their exact place.
constexpr double kGrid = 16.0;
// A point whose unit square a segment passes through lies within 1.42 units of it.
constexpr int kSnapReach = 24;

struct SVec
{
    double x = 0.0;
    double y = 0.0;
};

// The integer grid the arrangement works on, laid over the curve with room for the offset.
class CGridFrame
{
public:
    bool Init(const std::vector<CPoint>& pts, double dReach)
    {
        long long nMinX = pts[0].x, nMaxX = pts[0].x, nMinY = pts[0].y, nMaxY = pts[0].y;
        for (const CPoint& p : pts)
        {
            nMinX = std::min<long long>(nMinX, p.x);
            nMaxX = std::max<long long>(nMaxX, p.x);
            nMinY = std::min<long long>(nMinY, p.y);
            nMaxY = std::max<long long>(nMaxY, p.y);
        }
        if (!(dReach >= 0.0) || dReach > 1e6)
            return false;
        const long long nPad = static_cast<long long>(std::ceil(dReach)) + 4;
        m_nOx = nMinX - nPad;
        m_nOy = nMinY - nPad;
        const long long nLimit = CArrangement::kMaxCoord / static_cast<long long>(kGrid);
        return nMaxX + nPad - m_nOx < nLimit && nMaxY + nPad - m_nOy < nLimit;
    }

    // The frame leaves room around every offset point, so the values are positive and this
    // is RoundHalfUp to the nearest grid point, without the branches for negative values.
    SGridPt ToGrid(double x, double y) const
    {
        return {static_cast<int>((x - static_cast<double>(m_nOx)) * kGrid + 0.5),
                static_cast<int>((y - static_cast<double>(m_nOy)) * kGrid + 0.5)};
    }
    double UnitX(double gx) const { return gx / kGrid + static_cast<double>(m_nOx); }
    double UnitY(double gy) const { return gy / kGrid + static_cast<double>(m_nOy); }

private:
    long long m_nOx = 0;
    long long m_nOy = 0;
};

// A chain of offset points with the vertex of the line each one was made for.
struct SRawChain
{
    std::vector<SGridPt> pts;
    std::vector<int> anTag;

    void Add(const CGridFrame& f, double x, double y, int nTag)
    {
        const SGridPt p = f.ToGrid(x, y);
        if (!pts.empty() && pts.back() == p)
            return;
        pts.push_back(p);
        anTag.push_back(nTag);
    }

    // Drops the end points that repeat the first one, so the chain closes on itself.
    void Close()
    {
        while (pts.size() > 1 && pts.back() == pts.front())
        {
            pts.pop_back();
            anTag.pop_back();
        }
    }
};

__int128 Cross(const CPoint& a, const CPoint& b, const CPoint& c)
{
    const __int128 ux = static_cast<long long>(b.x) - a.x;
    const __int128 uy = static_cast<long long>(b.y) - a.y;
    const __int128 vx = static_cast<long long>(c.x) - b.x;
    const __int128 vy = static_cast<long long>(c.y) - b.y;
    return ux * vy - uy * vx;
}

__int128 Dot(const CPoint& a, const CPoint& b, const CPoint& c)
{
    const __int128 ux = static_cast<long long>(b.x) - a.x;
    const __int128 uy = static_cast<long long>(b.y) - a.y;
    const __int128 vx = static_cast<long long>(c.x) - b.x;
    const __int128 vy = static_cast<long long>(c.y) - b.y;
    return ux * vx + uy * vy;
}

SVec UnitDir(const CPoint& a, const CPoint& b)
{
    const double dx = static_cast<double>(static_cast<long long>(b.x) - a.x);
    const double dy = static_cast<double>(static_cast<long long>(b.y) - a.y);
    const double len = std::hypot(dx, dy);
    return {dx / len, dy / len};
}

// The vertices of a closed polyline without repeats: no two neighbours equal, the closing
// point dropped. Each keeps the index it had.
void DistinctCycle(const std::vector<CPoint>& pts, std::vector<CPoint>& v,
                   std::vector<int>& anIndex)
{
    for (std::size_t k = 0; k < pts.size(); ++k)
    {
        if (!v.empty() && v.back() == pts[k])
            continue;
        v.push_back(pts[k]);
        anIndex.push_back(static_cast<int>(k));
    }
    while (v.size() > 1 && v.back() == v.front())
    {
        v.pop_back();
        anIndex.pop_back();
    }
}

// Twice the signed area, exact.
__int128 DoubleArea(const std::vector<CPoint>& v)
{
    __int128 a = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
    {
        const CPoint& p = v[i];
        const CPoint& q = v[(i + 1) % v.size()];
        a += static_cast<__int128>(p.x) * q.y - static_cast<__int128>(q.x) * p.y;
    }
    return a;
}

// Whether no two segments of the closed polygon meet except neighbours at their shared
// vertex (a neighbour running straight back, a spike, is allowed).
bool IsSimpleCycle(const std::vector<CPoint>& v)
{
    const std::size_t n = v.size();
    if (n < 3)
        return false;
    std::vector<CPoint> line(v);
    line.push_back(v.front());
    const CChainBoxTree<CPoint> tree(line.data(), line.size());
    return tree.ForEachPair(0,
                            [&](std::size_t i, std::size_t j)
                            {
                                if (j == i + 1 || (i == 0 && j == n - 1))
                                    return true;
                                return !SegmentsTouch(line[i], line[i + 1], line[j], line[j + 1]);
                            });
}

// One side of the closed polygon v at distance d: the offset of every edge, mitred where the
// polygon turns away from that side (squared off past the limit), and through the vertex
// where it turns towards it, so that the chain stays closed and bounds the cells of the
// region within d of the line. nSide 1 is the right, -1 the left of the running direction;
// bReverse runs the polygon backwards.
void AppendClosedSide(const std::vector<CPoint>& v, const std::vector<int>& anTag, double d,
                      int nSide, bool bReverse, const CGridFrame& f, SRawChain& chain)
{
    const std::size_t n = v.size();
    auto at = [&](std::size_t i) -> const CPoint& { return v[bReverse ? n - 1 - i : i]; };
    auto tagAt = [&](std::size_t i) { return anTag[bReverse ? n - 1 - i : i]; };
    // Edge i runs from point i to the next one: its direction, normal on this side, length.
    struct SEdge
    {
        SVec t, nv;
        double len;
    };
    auto edge = [&](std::size_t i)
    {
        const CPoint& a = at(i);
        const CPoint& b = at(i + 1 < n ? i + 1 : 0);
        const double dx = static_cast<double>(static_cast<long long>(b.x) - a.x);
        const double dy = static_cast<double>(static_cast<long long>(b.y) - a.y);
        SEdge e;
        e.len = std::sqrt(dx * dx + dy * dy);
        const double inv = 1.0 / e.len;
        e.t = {dx * inv, dy * inv};
        e.nv = {nSide * e.t.y, -nSide * e.t.x};
        return e;
    };
    chain.pts.reserve(chain.pts.size() + n + n / 2);
    chain.anTag.reserve(chain.anTag.size() + n + n / 2);
    const double L = COffsetOutline::kMitreLimit;
    SEdge prev = edge(n - 1);
    for (std::size_t i = 0; i < n; ++i)
    {
        const SEdge cur = edge(i);
        const CPoint& V = at(i);
        const int nTag = tagAt(i);
        // The turn's sign from the unit directions, exact from the integers when it is small.
        const double dSin = prev.t.x * cur.t.y - prev.t.y * cur.t.x;
        double dTurn = dSin;
        if (std::fabs(dTurn) < 1e-9)
        {
            const __int128 c = Cross(at(i > 0 ? i - 1 : n - 1), V, at(i + 1 < n ? i + 1 : 0));
            dTurn = c > 0 ? 1.0 : (c < 0 ? -1.0 : 0.0);
        }
        const int cross = dTurn > 0.0 ? 1 : (dTurn < 0.0 ? -1 : 0);
        const SVec& n1 = prev.nv;
        const SVec& n2 = cur.nv;
        const double c = n1.x * n2.x + n1.y * n2.y;
        if (cross == 0 && c > 0.0)
        {
            chain.Add(f, V.x + d * n1.x, V.y + d * n1.y, nTag);
        }
        else if ((nSide > 0 && cross > 0) || (nSide < 0 && cross < 0) || cross == 0)
        {
            // Turning away from this side, or straight back: a mitre.
            if (c >= 2.0 / (L * L) - 1.0)
            {
                const double k = d / (1.0 + c);
                chain.Add(f, V.x + (n1.x + n2.x) * k, V.y + (n1.y + n2.y) * k, nTag);
            }
            else
            {
                // Cut square to the bisector at L distances from the vertex.
                const SVec& t1 = prev.t;
                const SVec& t2 = cur.t;
                SVec b{t1.x - t2.x, t1.y - t2.y};
                const double bl = std::sqrt(b.x * b.x + b.y * b.y);
                b = {b.x / bl, b.y / bl};
                const double s1 = d * (L - (n1.x * b.x + n1.y * b.y)) / (t1.x * b.x + t1.y * b.y);
                const double s2 = d * (L - (n2.x * b.x + n2.y * b.y)) / (t2.x * b.x + t2.y * b.y);
                chain.Add(f, V.x + d * n1.x + s1 * t1.x, V.y + d * n1.y + s1 * t1.y, nTag);
                chain.Add(f, V.x + d * n2.x + s2 * t2.x, V.y + d * n2.y + s2 * t2.y, nTag);
            }
        }
        else
        {
            // Turning towards this side: the two offsets cross at the mitre point when both
            // edges are long enough; then the corner of each cell lies inside the other
            // and the detour through the vertex could only add a loop to cut away.
            const double sn = std::fabs(dSin);
            const double dNeed = c > -0.5 ? d * std::max(sn, sn / (1.0 + c)) + 1.0 : -1.0;
            if (dNeed > 0.0 && prev.len >= dNeed && cur.len >= dNeed)
            {
                const double k = d / (1.0 + c);
                chain.Add(f, V.x + (n1.x + n2.x) * k, V.y + (n1.y + n2.y) * k, nTag);
            }
            else
            {
                chain.Add(f, V.x + d * n1.x, V.y + d * n1.y, nTag);
                chain.Add(f, V.x, V.y, nTag);
                chain.Add(f, V.x + d * n2.x, V.y + d * n2.y, nTag);
            }
        }
        prev = cur;
    }
}

// Whether a segment passes through the unit square of the grid point h, the square of points
// that RoundHalfUp takes to h; tMid is then where along the segment it does.
bool SegmentHitsPixel(const CPoint& h, double ax, double ay, double bx, double by, double& tMid)
{
    double lo = 0.0, hi = 1.0;
    bool bLoClosed = true, bHiClosed = true;
    auto clip = [&](double a0, double da, double c)
    {
        const double l = c - 0.5, u = c + 0.5;
        if (da == 0.0)
        {
            if (!(l <= a0 && a0 < u))
                hi = -1.0;
            return;
        }
        // The parameters where the coordinate is l (inside) and u (outside).
        const double tl = (l - a0) / da;
        const double tu = (u - a0) / da;
        double vLo, vHi;
        bool cLo, cHi;
        if (da > 0)
        {
            vLo = tl;
            cLo = true;
            vHi = tu;
            cHi = false;
        }
        else
        {
            vLo = tu;
            cLo = false;
            vHi = tl;
            cHi = true;
        }
        if (vLo > lo || (vLo == lo && !cLo))
        {
            bLoClosed = vLo > lo ? cLo : (bLoClosed && cLo);
            lo = vLo;
        }
        if (vHi < hi || (vHi == hi && !cHi))
        {
            bHiClosed = vHi < hi ? cHi : (bHiClosed && cHi);
            hi = vHi;
        }
    };
    clip(ax, bx - ax, h.x);
    clip(ay, by - ay, h.y);
    if (lo < hi || (lo == hi && bLoClosed && bHiClosed))
    {
        tMid = 0.5 * (lo + hi);
        return true;
    }
    return false;
}

// Converts a face of the arrangement to whole units, running forward or backward and starting
// at the point made for the lowest tag (the first vertex of the line). Every point goes to the
// centre of its unit square, and a segment that passes through the square of another point of
// the face is led through that centre too, so that no two segments of the result cross. Such
// a point lies within 1.5 units of the segment: on its chain segment, a neighbour of that, or
// a segment the arrangement noted within reach of it.
std::vector<CPoint> FaceToPath(const CArrangement& arr, const CGridFrame& f,
                               const std::vector<int>& anTag, const CArrangement::SFace& face,
                               bool bReverse)
{
    const std::size_t k = face.anVertex.size();
    std::vector<int> anV(k), anSeg(k);
    for (std::size_t m = 0; m < k; ++m)
    {
        anV[m] = face.anVertex[bReverse ? k - 1 - m : m];
        // Walked backwards, edge m runs from vertex m to m + 1 along the face's edge before.
        anSeg[m] = face.anSeg[bReverse ? (2 * k - 2 - m) % k : m];
    }
    std::vector<double> bx(k), by(k);
    std::vector<CPoint> hot(k);
    std::size_t nStart = 0;
    int nBestTag = std::numeric_limits<int>::max();
    for (std::size_t m = 0; m < k; ++m)
    {
        bx[m] = f.UnitX(arr.VertexX(anV[m]));
        by[m] = f.UnitY(arr.VertexY(anV[m]));
        hot[m] = CPoint(RoundHalfUp(bx[m]), RoundHalfUp(by[m]));
        const int c = arr.ChainPointOf(anV[m]);
        if (c >= 0 && anTag[static_cast<std::size_t>(c)] < nBestTag)
        {
            nBestTag = anTag[static_cast<std::size_t>(c)];
            nStart = m;
        }
    }

    struct SExtra
    {
        std::size_t nEdge;
        double t;
        CPoint pt;
    };
    std::vector<SExtra> extras;
    auto tryPixel = [&](std::size_t e, std::size_t w)
    {
        const std::size_t e1 = e + 1 < k ? e + 1 : 0;
        if (w == e || w == e1 || hot[w] == hot[e] || hot[w] == hot[e1])
            return;
        // The square of w lies within 0.71 of its centre, which lies within 0.71 of w: a
        // segment farther than 1.5 from w misses it.
        const double ux = bx[e1] - bx[e], uy = by[e1] - by[e];
        const double px = bx[w] - bx[e], py = by[w] - by[e];
        const double len2 = ux * ux + uy * uy;
        const double c = ux * py - uy * px;
        if (c * c > 2.25 * len2)
            return;
        // Nor can w lie 1.5 before its start or past its end.
        const double dot = ux * px + uy * py;
        const double past = dot - len2;
        if ((dot < 0.0 && dot * dot > 2.25 * len2) || (past > 0.0 && past * past > 2.25 * len2))
            return;
        double t;
        if (SegmentHitsPixel(hot[w], bx[e], by[e], bx[e1], by[e1], t))
            extras.push_back({e, t, hot[w]});
    };
    // The neighbouring points of the face: a sharp spike brings them near.
    for (std::size_t e = 0; e < k && k > 3; ++e)
    {
        tryPixel(e, e > 0 ? e - 1 : k - 1);
        tryPixel(e, e + 2 < k ? e + 2 : e + 2 - k);
    }
    // Other points near an edge lie on its chain segment, a neighbour of that, or a segment
    // the arrangement noted within reach; only edges with such partners need the search.
    const std::size_t nSegs = static_cast<std::size_t>(arr.GetPointCount());
    std::vector<char> abWanted(nSegs, 0);
    bool bAny = false;
    for (std::size_t e = 0; e < k; ++e)
    {
        arr.ForEachPartner(anSeg[e],
                           [&](int q)
                           {
                               abWanted[static_cast<std::size_t>(q)] = 1;
                               bAny = true;
                           });
    }
    if (bAny)
    {
        for (std::size_t e = 0; e < k; ++e)
        {
            bool bHas = false;
            arr.ForEachPartner(anSeg[e], [&](int) { bHas = true; });
            if (bHas)
            {
                const int s = anSeg[e];
                abWanted[static_cast<std::size_t>(s)] = 1;
                abWanted[static_cast<std::size_t>(arr.PrevPoint(s))] = 1;
                abWanted[static_cast<std::size_t>(arr.NextPoint(s))] = 1;
            }
        }
        std::vector<int> anFirst(nSegs + 1, 0);
        for (std::size_t m = 0; m < k; ++m)
            arr.ForEachSegmentAt(anV[m],
                                 [&](int s)
                                 {
                                     if (abWanted[static_cast<std::size_t>(s)])
                                         ++anFirst[static_cast<std::size_t>(s) + 1];
                                 });
        for (std::size_t s = 0; s < nSegs; ++s)
            anFirst[s + 1] += anFirst[s];
        std::vector<int> anOn(static_cast<std::size_t>(anFirst[nSegs]));
        std::vector<int> anFill(anFirst.begin(), anFirst.end() - 1);
        for (std::size_t m = 0; m < k; ++m)
            arr.ForEachSegmentAt(
                anV[m],
                [&](int s)
                {
                    if (abWanted[static_cast<std::size_t>(s)])
                        anOn[static_cast<std::size_t>(anFill[static_cast<std::size_t>(s)]++)] =
                            static_cast<int>(m);
                });
        auto trySegment = [&](std::size_t e, int s)
        {
            for (int q = anFirst[static_cast<std::size_t>(s)];
                 q < anFirst[static_cast<std::size_t>(s) + 1]; ++q)
                tryPixel(e, static_cast<std::size_t>(anOn[static_cast<std::size_t>(q)]));
        };
        for (std::size_t e = 0; e < k; ++e)
        {
            const int s = anSeg[e];
            bool bHas = false;
            arr.ForEachPartner(s,
                               [&](int q)
                               {
                                   bHas = true;
                                   trySegment(e, q);
                               });
            if (bHas)
            {
                trySegment(e, s);
                trySegment(e, arr.PrevPoint(s));
                trySegment(e, arr.NextPoint(s));
            }
        }
    }
    std::sort(extras.begin(), extras.end(),
              [](const SExtra& a, const SExtra& b)
              { return a.nEdge != b.nEdge ? a.nEdge < b.nEdge : a.t < b.t; });

    std::vector<CPoint> out;
    out.reserve(k + extras.size() + 1);
    auto push = [&out](const CPoint& p)
    {
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    };
    std::vector<std::size_t> anFirstExtra(k + 1, 0);
    for (std::size_t e = 0, x = 0; e <= k; ++e)
    {
        while (x < extras.size() && extras[x].nEdge < e)
            ++x;
        anFirstExtra[e] = x;
    }
    for (std::size_t m = 0; m < k; ++m)
    {
        const std::size_t e = (nStart + m) % k;
        push(hot[e]);
        for (std::size_t x = anFirstExtra[e]; x < anFirstExtra[e + 1]; ++x)
            push(extras[x].pt);
    }
    push(hot[nStart]);
    if (out.size() == 1)
        out.push_back(out.front());
    return out;
}

// Adds a raw chain to the arrangement and keeps the tags in the arrangement's numbering.
void AddRawChain(CArrangement& arr, SRawChain& chain, std::vector<int>& anTag)
{
    chain.Close();
    if (chain.pts.size() < 2)
        return;
    arr.AddChain(chain.pts);
    anTag.insert(anTag.end(), chain.anTag.begin(), chain.anTag.end());
}

// The offsets at d of a closed cycle, built into the arrangement: of a simple cycle the one
// side asked for (run reversed when bReverse), of a cycle that meets itself both sides,
// since it has no one outer side and both bound the region.
void BuildClosedOffsets(CArrangement& arr, std::vector<int>& anTag, const std::vector<CPoint>& v,
                        const std::vector<int>& anIndex, double d, const CGridFrame& f,
                        bool bSimple, int nSide, bool bReverse)
{
    if (bSimple)
    {
        SRawChain chain;
        AppendClosedSide(v, anIndex, d, nSide, bReverse, f, chain);
        AddRawChain(arr, chain, anTag);
    }
    else
    {
        for (int nEachSide : {1, -1})
        {
            SRawChain chain;
            AppendClosedSide(v, anIndex, d, nEachSide, false, f, chain);
            AddRawChain(arr, chain, anTag);
        }
    }
    arr.Build(kSnapReach);
}

// The distance from a point to the nearest segment of the polyline, if below dLimit.
bool NearerThan(const CChainBoxTree<CPoint>& tree, const std::vector<CPoint>& line, double x,
                double y, double dLimit)
{
    const SChainBox q{TruncToInt(std::floor(x)), TruncToInt(std::floor(y)),
                      TruncToInt(std::ceil(x)), TruncToInt(std::ceil(y))};
    const double dLimitSq = dLimit * dLimit;
    return !tree.ForEachNear(q, static_cast<long long>(std::ceil(dLimit)) + 1,
                             [&](std::size_t i)
                             {
                                 const double ax = line[i].x, ay = line[i].y;
                                 const double ux = line[i + 1].x - ax, uy = line[i + 1].y - ay;
                                 const double len2 = ux * ux + uy * uy;
                                 double t =
                                     len2 > 0.0 ? ((x - ax) * ux + (y - ay) * uy) / len2 : 0.0;
                                 t = std::clamp(t, 0.0, 1.0);
                                 const double dx = x - (ax + t * ux), dy = y - (ay + t * uy);
                                 return dx * dx + dy * dy >= dLimitSq;
                             });
}

// Winding number of the closed polyline around a point that does not lie on it.
int WindingAround(const std::vector<CPoint>& line, double x, double y)
{
    int wn = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
    {
        const double ax = line[i].x, ay = line[i].y, bx = line[i + 1].x, by = line[i + 1].y;
        const double s = (bx - ax) * (y - ay) - (x - ax) * (by - ay);
        if (ay <= y)
        {
            if (by > y && s > 0)
                ++wn;
        }
        else if (by <= y && s < 0)
        {
            --wn;
        }
    }
    return wn;
}
} // namespace

std::vector<CPoint> COffsetOutline::Outside(const std::vector<CPoint>& pts, double d)
{
    std::vector<CPoint> v;
    std::vector<int> anIndex;
    DistinctCycle(pts, v, anIndex);
    CGridFrame f;
    if (v.size() < 2 || !(d > 0.0) || !f.Init(v, d * (kMitreLimit + 1.0)))
        return {};
    const __int128 area = DoubleArea(v);
    CArrangement arr;
    std::vector<int> anTag;
    // Outside is to the right of a counter-clockwise polygon: run it that way.
    BuildClosedOffsets(arr, anTag, v, anIndex, d, f, area != 0 && IsSimpleCycle(v), 1, area < 0);
    const CArrangement::SFace face = arr.OuterFace();
    if (face.anVertex.size() < 3)
        return {};
    // The outer face is walked clockwise; a counter-clockwise curve gets its path reversed.
    return FaceToPath(arr, f, anTag, face, area >= 0);
}

std::vector<CPoint> COffsetOutline::Inside(const std::vector<CPoint>& pts, double d)
{
    std::vector<CPoint> v;
    std::vector<int> anIndex;
    DistinctCycle(pts, v, anIndex);
    CGridFrame f;
    if (v.size() < 3 || !(d > 0.0) || !f.Init(v, d * (kMitreLimit + 1.0)))
        return {};
    const __int128 area = DoubleArea(v);
    if (area == 0)
        return {};
    CArrangement arr;
    std::vector<int> anTag;
    // Inside is to the left of a counter-clockwise polygon.
    BuildClosedOffsets(arr, anTag, v, anIndex, d, f, IsSimpleCycle(v), -1, area < 0);

    std::vector<CPoint> line(v);
    line.push_back(v.front());
    const CChainBoxTree<CPoint> tree(line.data(), line.size());
    // The region keeping the distance is a face on the far side of the offsets, inside the
    // curve and at least d from it; the largest one is milled. Each candidate is checked as
    // a whole once snapped, since a probe point only samples it; a few such checks are
    // enough, as a face that passes the probe is all but always one.
    int nChecks = 0;
    for (const CArrangement::SFace& face : arr.BoundedFaces())
    {
        if (nChecks == 8)
            break;
        const std::vector<int>& fv = face.anVertex;
        if (fv.size() < 3)
            continue;
        std::size_t nLong = 0;
        double dLong = -1.0;
        for (std::size_t m = 0; m < fv.size(); ++m)
        {
            const int a = fv[m], b = fv[(m + 1) % fv.size()];
            const double l =
                std::hypot(arr.VertexX(b) - arr.VertexX(a), arr.VertexY(b) - arr.VertexY(a));
            if (l > dLong)
            {
                dLong = l;
                nLong = m;
            }
        }
        const int a = fv[nLong], b = fv[(nLong + 1) % fv.size()];
        const double ax = arr.VertexX(a), ay = arr.VertexY(a);
        const double ux = arr.VertexX(b) - ax, uy = arr.VertexY(b) - ay;
        // A hundredth of a grid step to the left of the middle of the longest edge.
        const double px = f.UnitX(ax + 0.5 * ux - 0.01 * uy / dLong);
        const double py = f.UnitY(ay + 0.5 * uy + 0.01 * ux / dLong);
        if (WindingAround(line, px, py) == 0 || NearerThan(tree, line, px, py, d - 0.1))
            continue;
        ++nChecks;
        std::vector<CPoint> path = FaceToPath(arr, f, anTag, face, area < 0);
        if (path.size() >= 4 && PathKeepsClearance(path, line, d - 1.0) && !PathCrossesItself(path))
            return path;
    }
    return {};
}

std::vector<CPoint> COffsetOutline::Slot(const std::vector<CPoint>& pts, double d, int nCapPoints)
{
    std::vector<CPoint> w;
    for (const CPoint& p : pts)
    {
        if (w.empty() || !(w.back() == p))
            w.push_back(p);
    }
    if (w.size() == 1 && nCapPoints >= 2 && d > 0.0 && d < 1e6)
    {
        // A slot around a single point: its two round ends make a circle, clockwise from
        // the left side of direction +x.
        std::vector<CPoint> circle;
        for (int j = 0; j <= 2 * nCapPoints + 1; ++j)
        {
            const double th = 1.57079632675 - j * 3.1415926535 / (nCapPoints + 1);
            circle.push_back(CPoint(TruncToInt(w[0].x + std::cos(th) * d),
                                    TruncToInt(w[0].y + std::sin(th) * d)));
        }
        circle.push_back(circle.front());
        return circle;
    }
    CGridFrame f;
    if (w.size() < 2 || !(d > 0.0) || !f.Init(w, d + 2.0))
        return {};
    const std::size_t n = w.size();
    std::vector<SVec> t(n - 1), left(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        t[i] = UnitDir(w[i], w[i + 1]);
        left[i] = {-t[i].y, t[i].x};
    }
    // One side, forward along the path: nSide 1 the left, -1 the right.
    auto side = [&](int nSide, SRawChain& chain)
    {
        auto off = [&](const CPoint& p, std::size_t e) {
            return SVec{p.x + nSide * d * left[e].x, p.y + nSide * d * left[e].y};
        };
        SVec q = off(w[0], 0);
        chain.Add(f, q.x, q.y, 0);
        for (std::size_t i = 1; i + 1 < n; ++i)
        {
            const __int128 cross = Cross(w[i - 1], w[i], w[i + 1]);
            const __int128 dot = Dot(w[i - 1], w[i], w[i + 1]);
            const int nTag = static_cast<int>(i);
            if (cross == 0 && dot > 0)
                continue;
            const SVec p1 = off(w[i], i - 1);
            const SVec p2 = off(w[i], i);
            if ((nSide > 0 && cross > 0) || (nSide < 0 && cross < 0))
            {
                // The inner side of the turn: through the vertex, the crossing of the two
                // offsets remains.
                chain.Add(f, p1.x, p1.y, nTag);
                chain.Add(f, w[i].x, w[i].y, nTag);
                chain.Add(f, p2.x, p2.y, nTag);
                continue;
            }
            // The outer side: the bisector point between the two offset points.
            SVec m{p1.x + p2.x - 2.0 * w[i].x, p1.y + p2.y - 2.0 * w[i].y};
            double ml = std::hypot(m.x, m.y);
            if (ml < 1e-9 * d)
            {
                m = t[i - 1]; // straight back: the bisector points ahead
                ml = 1.0;
            }
            chain.Add(f, p1.x, p1.y, nTag);
            chain.Add(f, w[i].x + d * m.x / ml, w[i].y + d * m.y / ml, nTag);
            chain.Add(f, p2.x, p2.y, nTag);
        }
        q = off(w[n - 1], n - 2);
        chain.Add(f, q.x, q.y, static_cast<int>(n - 1));
    };
    auto cap = [&](const CPoint& c, double a, int nTag, SRawChain& chain)
    {
        for (int j = nCapPoints; j >= 1; --j)
        {
            const double th = j * 3.1415926535 / (nCapPoints + 1) + (a - 1.57079632675);
            chain.Add(f, c.x + std::cos(th) * d, c.y + std::sin(th) * d, nTag);
        }
    };
    SRawChain leftSide, rightSide, all;
    side(1, leftSide);
    side(-1, rightSide);
    all = leftSide;
    if (nCapPoints >= 2)
        cap(w[n - 1], std::atan2(t[n - 2].y, t[n - 2].x), static_cast<int>(n - 1), all);
    for (std::size_t r = rightSide.pts.size(); r-- > 0;)
    {
        all.pts.push_back(rightSide.pts[r]);
        all.anTag.push_back(rightSide.anTag[r] + static_cast<int>(n));
    }
    if (nCapPoints >= 2)
        cap(w[0], std::atan2(-t[0].y, -t[0].x), static_cast<int>(2 * n), all);
    CArrangement arr;
    std::vector<int> anTag;
    AddRawChain(arr, all, anTag);
    arr.Build(kSnapReach);
    const CArrangement::SFace face = arr.OuterFace();
    if (face.anVertex.size() < 3)
        return {};
    // The outer face is walked clockwise, as the outline runs.
    return FaceToPath(arr, f, anTag, face, false);
}
