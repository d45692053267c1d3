// Plain, exact versions of the questions the nesting of contours asks, for tests to hold the
// program's answers to: whether a point lies inside a polygon or on its edge, a curve's box,
// and whether a contour lies in another.
#pragma once

#include <algorithm>

#include "geometry/Curve.h"

// Inside the polygon, or on one of its segments: the point and the segment's ends span no
// area and the point lies between the ends.
inline bool PlainInsideOrOn(const CCurve& polygon, const CPoint& pt)
{
    const CPointArray& v = polygon.Pts();
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
    {
        const __int128 ax = v[i].x, ay = v[i].y, bx = v[i + 1].x, by = v[i + 1].y;
        if ((bx - ax) * (pt.y - ay) == (pt.x - ax) * (by - ay) && (pt.x - ax) * (pt.x - bx) <= 0 &&
            (pt.y - ay) * (pt.y - by) <= 0)
            return true;
    }
    return polygon.PointInPolygon(pt.x, pt.y);
}

struct SPlainBox
{
    int x0, y0, x1, y1;

    bool Within(const SPlainBox& o) const
    {
        return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1;
    }
    bool operator==(const SPlainBox&) const = default;
};

// The box of a curve with points.
inline SPlainBox PlainBox(const CCurve& curve)
{
    const CPoint& p0 = curve.Pts().front();
    SPlainBox b{p0.x, p0.y, p0.x, p0.y};
    for (const CPoint& pt : curve.Pts())
    {
        b.x0 = std::min(b.x0, pt.x);
        b.y0 = std::min(b.y0, pt.y);
        b.x1 = std::max(b.x1, pt.x);
        b.y1 = std::max(b.y1, pt.y);
    }
    return b;
}

// Whether outer holds curve as an outer contour holds what lies in it: curve's box within
// outer's, and its first three points inside outer or on its edge.
inline bool PlainHolds(const CCurve& outer, const CCurve& curve)
{
    if (outer.Pts().empty() || curve.Pts().size() < 3 || !PlainBox(curve).Within(PlainBox(outer)))
        return false;
    return std::all_of(curve.Pts().begin(), curve.Pts().begin() + 3,
                       [&](const CPoint& pt) { return PlainInsideOrOn(outer, pt); });
}
