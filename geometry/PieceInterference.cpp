#include "geometry/PieceInterference.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/BoxGrid.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"

// The straight reading of the test compares every edge and every vertex of one outline with
// every edge of the other. Here a box test first discards what cannot matter (an edge can
// only cross edges whose box it meets; a vertex can only be too close to an edge whose box,
// widened by the distance and two units for rounding, holds it), and a grid finds the
// neighbours when both outlines are large. The answer does not change, only the work.

namespace
{
// Above this many edge pairs a grid over one side pays for itself.
constexpr std::size_t kDirectPairs = 4096;

long long PieceDistanceUnits()
{
    // Settings come from a file: the product must not overflow an int.
    return static_cast<long long>(g_Settings.m_nPieceDistance) * 40;
}

// Whether the piece has an outline that the tests can read.
bool HasOutline(const CPiece* p)
{
    return p && !p->m_arrCurves.empty() && p->m_arrCurves.front() &&
           !p->m_arrCurves.front()->Pts().empty();
}

bool IsTinyEdge(const CPoint& p, const CPoint& q)
{
    return std::llabs(static_cast<long long>(q.x) - p.x) < 5 &&
           std::llabs(static_cast<long long>(q.y) - p.y) < 5;
}

SGridBox PointBox(const CPoint& p)
{
    return {p.x, p.y, p.x, p.y};
}

SGridBox EdgeBox(const CPoint& p, const CPoint& q)
{
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

BOOL EdgesCross(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1)
{
    return SegmentsIntersect(a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y);
}

// Any stored edge of a crossing any stored edge of b. A proper crossing lies inside both
// edges' boxes, so edges whose boxes are apart are never handed to the crossing test.
bool AnyEdgesCross(const CPointArray& a, const CPointArray& b)
{
    if (a.size() < 2 || b.size() < 2)
        return false;
    const SGridBox boxA = BoxOfPoints(a);
    const SGridBox boxB = BoxOfPoints(b);
    if (!boxA.Overlaps(boxB))
        return false;

    std::vector<int> anA, anB;
    std::vector<SGridBox> edgesB;
    for (std::size_t i = 0; i + 1 < a.size(); ++i)
    {
        if (EdgeBox(a[i], a[i + 1]).Overlaps(boxB))
            anA.push_back(static_cast<int>(i));
    }
    for (std::size_t j = 0; j + 1 < b.size(); ++j)
    {
        const SGridBox e = EdgeBox(b[j], b[j + 1]);
        if (e.Overlaps(boxA))
        {
            anB.push_back(static_cast<int>(j));
            edgesB.push_back(e);
        }
    }
    if (anA.empty() || anB.empty())
        return false;

    if (anA.size() * anB.size() <= kDirectPairs)
    {
        for (int i : anA)
        {
            const SGridBox e = EdgeBox(a[i], a[i + 1]);
            for (std::size_t k = 0; k < anB.size(); ++k)
            {
                const int j = anB[k];
                if (e.Overlaps(edgesB[k]) && EdgesCross(a[i], a[i + 1], b[j], b[j + 1]))
                    return true;
            }
        }
        return false;
    }
    const CBoxGrid grid(std::move(edgesB));
    std::vector<int> anNear;
    for (int i : anA)
    {
        grid.Query(EdgeBox(a[i], a[i + 1]), anNear);
        for (int k : anNear)
        {
            const int j = anB[static_cast<std::size_t>(k)];
            if (EdgesCross(a[i], a[i + 1], b[j], b[j + 1]))
                return true;
        }
    }
    return false;
}

// Whether some vertex of a fails PointOutlineClearance against the outline b.
bool AnyVertexTooClose(const CPointArray& a, const CPointArray& b)
{
    if (a.empty() || b.empty())
        return false;
    const long long nD = PieceDistanceUnits();
    const double d = static_cast<double>(nD);
    // Every failing test puts the vertex closer than d to the edge's box; two more units
    // cover the rounding of the perpendicular distance.
    const long long r = std::max(nD, 0LL) + 2;
    const SGridBox reach = BoxOfPoints(b).Inflated(r);

    std::vector<CPoint> near;
    for (const CPoint& p : a)
    {
        if (reach.Overlaps(PointBox(p)))
            near.push_back(p);
    }
    if (near.empty())
        return false;

    const CPoint& b0 = b.front();
    std::vector<int> anEdge;
    std::vector<SGridBox> edgeBoxes;
    const std::size_t n = b.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const CPoint& q = b[i + 1 == n ? 0 : i + 1];
        if (IsTinyEdge(b[i], q))
            continue;
        anEdge.push_back(static_cast<int>(i));
        edgeBoxes.push_back(EdgeBox(b[i], q).Inflated(r));
    }
    auto edgeFails = [&](int i, const CPoint& p)
    {
        const std::size_t k = static_cast<std::size_t>(i);
        const CPoint& q = b[k + 1 == n ? 0 : k + 1];
        return !PointSegmentClearance(b[k].x, b[k].y, q.x, q.y, p.x, p.y);
    };

    if (near.size() * anEdge.size() <= kDirectPairs)
    {
        for (const CPoint& p : near)
        {
            if (DistanceInt(b0.x, b0.y, p.x, p.y) < d)
                return true;
            const SGridBox pb = PointBox(p);
            for (std::size_t k = 0; k < anEdge.size(); ++k)
            {
                if (edgeBoxes[k].Overlaps(pb) && edgeFails(anEdge[k], p))
                    return true;
            }
        }
        return false;
    }
    const CBoxGrid grid(std::move(edgeBoxes));
    std::vector<int> anNear;
    for (const CPoint& p : near)
    {
        if (DistanceInt(b0.x, b0.y, p.x, p.y) < d)
            return true;
        grid.Query(PointBox(p), anNear);
        for (int k : anNear)
        {
            if (edgeFails(anEdge[static_cast<std::size_t>(k)], p))
                return true;
        }
    }
    return false;
}
} // namespace

std::optional<CPoint> LoneFirstPoint(const CPointArray& pts)
{
    // A ring's edges are the same from any start point, its closing edge has no length, and
    // an edge of no length crosses nothing and is too short to be measured: only the first
    // point's own distance test can tell copies apart. An edge that ends there repeats it.
    // Reversed copies differ besides: a steep edge is measured at its first end's x, a flat
    // one at its first end's y.
    if (pts.empty())
        return std::nullopt;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const CPoint& p = pts[i];
        const CPoint& q = pts[i + 1 == n ? 0 : i + 1];
        if ((p == pts.front() || q == pts.front()) && !IsTinyEdge(p, q))
            return std::nullopt;
    }
    return pts.front();
}

int PiecesInterfere(const CPiece* a, const CPiece* b)
{
    // Nothing to measure: such a piece cannot crowd another.
    if (!HasOutline(a) || !HasOutline(b))
        return 1;
    if (OutlinesIntersect(a, b))
        return -1;
    const CCurve* pA = a->GetFirstCurve();
    const CCurve* pB = b->GetFirstCurve();
    const long long d = PieceDistanceUnits();
    if (pA->m_nMinX >= pB->m_nMaxX + d || pB->m_nMinX >= pA->m_nMaxX + d ||
        pA->m_nMinY >= pB->m_nMaxY + d || pB->m_nMinY >= pA->m_nMaxY + d)
        return 1;
    if (AnyVertexTooClose(pA->Pts(), pB->Pts()))
        return 0;
    if (AnyVertexTooClose(pB->Pts(), pA->Pts()))
        return 0;
    return 1;
}

BOOL OutlinesIntersect(const CPiece* a, const CPiece* b)
{
    if (!HasOutline(a) || !HasOutline(b))
        return FALSE;
    return AnyEdgesCross(a->GetFirstCurve()->Pts(), b->GetFirstCurve()->Pts()) ? TRUE : FALSE;
}

BOOL PointOutlineClearance(const CCurve* pOutline, int x, int y)
{
    const CPointArray& pts = pOutline->Pts();
    if (pts.empty())
        return TRUE;
    const double d = static_cast<double>(PieceDistanceUnits());
    if (DistanceInt(pts[0].x, pts[0].y, x, y) < d)
        return FALSE;
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        const CPoint& p = pts[i];
        const CPoint& q = pts[i + 1 == n ? 0 : i + 1];
        if (IsTinyEdge(p, q))
            continue;
        if (!PointSegmentClearance(p.x, p.y, q.x, q.y, x, y))
            return FALSE;
    }
    return TRUE;
}

BOOL PointSegmentClearance(double dx1, double dy1, double dx2, double dy2, int x, int y)
{
    const long long x1 = TruncToInt(dx1);
    const long long y1 = TruncToInt(dy1);
    const long long x2 = TruncToInt(dx2);
    const long long y2 = TruncToInt(dy2);
    const double d = static_cast<double>(PieceDistanceUnits());
    if (DistanceInt(static_cast<int>(x1), static_cast<int>(y1), x, y) < d ||
        DistanceInt(static_cast<int>(x2), static_cast<int>(y2), x, y) < d)
        return FALSE;

    if (x1 == x2 || std::fabs(static_cast<double>(y2 - y1) / static_cast<double>(x1 - x2)) > 600.0)
    {
        if (IsStrictlyBetween(y, static_cast<double>(y1), static_cast<double>(y2)))
            return std::fabs(static_cast<double>(x - x1)) >= d ? TRUE : FALSE;
        return TRUE;
    }
    if (y1 == y2 || std::fabs(static_cast<double>(x1 - x2) / static_cast<double>(y2 - y1)) > 600.0)
    {
        if (IsStrictlyBetween(x, static_cast<double>(x1), static_cast<double>(x2)))
            return std::fabs(static_cast<double>(y - y1)) >= d ? TRUE : FALSE;
        return TRUE;
    }

    // Products reach the square of a coordinate: formed exactly in 128 bits.
    using I128 = __int128;
    const long long ax = x2 - x1;
    const long long ay = y2 - y1;
    const I128 num = static_cast<I128>(x - x1) * ax + static_cast<I128>(y - y1) * ay;
    const I128 den = static_cast<I128>(ax) * ax + static_cast<I128>(ay) * ay;
    const double t = static_cast<double>(num) / static_cast<double>(den);
    const double fx = static_cast<double>(x1) + t * static_cast<double>(ax);
    if (!IsStrictlyBetween(fx, static_cast<double>(x1), static_cast<double>(x2)))
        return TRUE;
    const I128 k = static_cast<I128>(y1 - y2) * x1 + static_cast<I128>(x2 - x1) * y1;
    const I128 l = static_cast<I128>(ay) * x + static_cast<I128>(x1 - x2) * y + k;
    const double dist = std::fabs(static_cast<double>(l)) / std::sqrt(static_cast<double>(den));
    return dist >= d ? TRUE : FALSE;
}
