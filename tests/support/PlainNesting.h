// Plain, exact versions of the questions the nesting of contours asks, for tests to hold the
// program's answers to: whether a curve lies in a contour, written as directly as it can be
// (every edge for every point, no index, no shortcut).
//
// A curve lies in a contour when every vertex, and the midpoint of every piece of its
// segments between the points where they meet the contour's edge, lies inside the contour or
// within 4 units of its edge. Points are kept as exact fractions.
#pragma once

#include <algorithm>
#include <vector>

#include "geometry/Curve.h"
#include "geometry/WideInt.h"

constexpr int kPlainTolerance = 4;

// The point (x / w, y / w), w > 0.
struct SPlainPoint
{
    CWideInt x, y, w;
};

inline SPlainPoint PlainPoint(const CPoint& p)
{
    return {CWideInt(p.x), CWideInt(p.y), CWideInt(1)};
}

// The contour's edges, the last back to the first point.
inline std::vector<std::pair<CPoint, CPoint>> PlainEdges(const CPointArray& v)
{
    std::vector<std::pair<CPoint, CPoint>> e;
    for (std::size_t i = 0; i < v.size(); ++i)
        e.push_back({v[i], v[(i + 1) % v.size()]});
    return e;
}

// The nearest point of the edge is a's projection clamped to the edge; its distance compared
// over the common denominator w · |b − a|².
inline bool PlainNearEdge(const SPlainPoint& p, const CPoint& a, const CPoint& b)
{
    // Beyond the edge's box widened by the tolerance is not near.
    const long long d = kPlainTolerance;
    if (p.x < CWideInt(std::min<long long>(a.x, b.x) - d) * p.w ||
        CWideInt(std::max<long long>(a.x, b.x) + d) * p.w < p.x ||
        p.y < CWideInt(std::min<long long>(a.y, b.y) - d) * p.w ||
        CWideInt(std::max<long long>(a.y, b.y) + d) * p.w < p.y)
        return false;
    const CWideInt dx = CWideInt(b.x) - a.x, dy = CWideInt(b.y) - a.y;
    const CWideInt ax = p.x - CWideInt(a.x) * p.w, ay = p.y - CWideInt(a.y) * p.w;
    const CWideInt len2 = dx * dx + dy * dy;
    CWideInt t = ax * dx + ay * dy; // the projection, times w
    if (t.Sign() < 0 || len2.Sign() == 0)
        t = 0;
    else if (len2 * p.w < t)
        t = len2 * p.w;
    const CWideInt ex = ax * len2 - t * dx, ey = ay * len2 - t * dy;
    const CWideInt den = p.w * len2;
    if (len2.Sign() == 0)
        return ax * ax + ay * ay <= CWideInt(kPlainTolerance * kPlainTolerance) * p.w * p.w;
    return ex * ex + ey * ey <= CWideInt(kPlainTolerance * kPlainTolerance) * den * den;
}

// Nonzero winding number, counted along the ray upwards from the point.
inline bool PlainInside(const SPlainPoint& p, const CPointArray& v)
{
    int n = 0;
    for (const auto& [a, b] : PlainEdges(v))
    {
        const CWideInt ax = CWideInt(a.x) * p.w, bx = CWideInt(b.x) * p.w;
        // The edge's side of the point's vertical, cross-checked with its height above it.
        const CWideInt side = (CWideInt(b.x) - a.x) * (p.y - CWideInt(a.y) * p.w) -
                              (p.x - ax) * (CWideInt(b.y) - a.y);
        if (ax <= p.x && p.x < bx && side.Sign() < 0)
            ++n;
        else if (bx <= p.x && p.x < ax && side.Sign() > 0)
            --n;
    }
    return n != 0;
}

inline bool PlainInOrNear(const SPlainPoint& p, const CPointArray& v)
{
    for (const auto& [a, b] : PlainEdges(v))
    {
        if (PlainNearEdge(p, a, b))
            return true;
    }
    return PlainInside(p, v);
}

struct SPlainBox
{
    long long x0, y0, x1, y1;

    bool Within(const SPlainBox& o) const
    {
        return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1;
    }
    SPlainBox Widened(long long d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    bool operator==(const SPlainBox&) const = default;
};

// The box of a curve with points.
inline SPlainBox PlainBox(const CCurve& curve)
{
    const CPoint& p0 = curve.Pts().front();
    SPlainBox b{p0.x, p0.y, p0.x, p0.y};
    for (const CPoint& pt : curve.Pts())
    {
        b.x0 = std::min<long long>(b.x0, pt.x);
        b.y0 = std::min<long long>(b.y0, pt.y);
        b.x1 = std::max<long long>(b.x1, pt.x);
        b.y1 = std::max<long long>(b.y1, pt.y);
    }
    return b;
}

// Whether curve lies in contour.
inline bool PlainLiesIn(const CCurve& curve, const CCurve& contour)
{
    const CPointArray& c = curve.Pts();
    const CPointArray& v = contour.Pts();
    if (c.empty() || v.empty())
        return false;
    // A vertex beyond the widened box is neither inside nor near: the answer without the
    // slow part.
    if (!PlainBox(curve).Within(PlainBox(contour).Widened(kPlainTolerance)))
        return false;
    for (const CPoint& pt : c)
    {
        if (!PlainInOrNear(PlainPoint(pt), v))
            return false;
    }
    for (std::size_t i = 0; i + 1 < c.size(); ++i)
    {
        const CPoint p = c[i], q = c[i + 1];
        if (p == q)
            continue;
        const CWideInt rx = CWideInt(q.x) - p.x, ry = CWideInt(q.y) - p.y;
        // Parameters t = n / d along p → q, 0 < t < 1, where an edge meets the segment.
        std::vector<std::pair<CWideInt, CWideInt>> cuts;
        for (const auto& [a, b] : PlainEdges(v))
        {
            const CWideInt sx = CWideInt(b.x) - a.x, sy = CWideInt(b.y) - a.y;
            const CWideInt wx = CWideInt(a.x) - p.x, wy = CWideInt(a.y) - p.y;
            CWideInt d = rx * sy - ry * sx;
            if (d.Sign() == 0)
            {
                if ((wx * ry - wy * rx).Sign() != 0)
                    continue;
                const CWideInt rr = rx * rx + ry * ry;
                for (const CPoint& e : {a, b})
                {
                    const CWideInt t = (CWideInt(e.x) - p.x) * rx + (CWideInt(e.y) - p.y) * ry;
                    if (t.Sign() > 0 && t < rr)
                        cuts.push_back({t, rr});
                }
                continue;
            }
            CWideInt t = wx * sy - wy * sx, u = wx * ry - wy * rx;
            if (d.Sign() < 0)
            {
                d = -d;
                t = -t;
                u = -u;
            }
            if (t.Sign() > 0 && t < d && u.Sign() >= 0 && u <= d)
                cuts.push_back({t, d});
        }
        std::sort(cuts.begin(), cuts.end(),
                  [](const auto& l, const auto& r)
                  { return l.first * r.second < r.first * l.second; });
        cuts.push_back({CWideInt(1), CWideInt(1)});
        std::pair<CWideInt, CWideInt> from{CWideInt(0), CWideInt(1)};
        for (const auto& to : cuts)
        {
            const CWideInt n = from.first * to.second + to.first * from.second;
            const CWideInt w = CWideInt(2) * from.second * to.second;
            if (!PlainInOrNear({CWideInt(p.x) * w + n * rx, CWideInt(p.y) * w + n * ry, w}, v))
                return false;
            from = to;
        }
    }
    return true;
}

// Whether a contour is an inner cut of another: it lies in the other, which does not lie in
// it back.
inline bool PlainInnerTo(const CCurve& curve, const CCurve& contour)
{
    return PlainLiesIn(curve, contour) && !PlainLiesIn(contour, curve);
}
