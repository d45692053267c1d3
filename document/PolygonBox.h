// When a point-in-polygon test can be decided by the polygon's point box alone.
//
// CCurve::PointInPolygon counts signed crossings of the ray to the right of the point. A
// point right of, above or below every vertex crosses no edge; a point left of every vertex
// crosses each edge in its row, which sums to zero on a closed chain (last point = first
// point). With coordinates within ±2^23 units the products of the test stay below 2^48, so
// its rounding cannot flip the sign of a crossing and the count is exact. Curves outside that
// range or open ones must always be tested.
#pragma once

#include "geometry/BoxGrid.h"
#include "geometry/Curve.h"

constexpr long long kSafeCoord = 1LL << 23;

inline bool IsInSafeRange(const SGridBox& b)
{
    return b.nMinX >= -kSafeCoord && b.nMaxX <= kSafeCoord && b.nMinY >= -kSafeCoord &&
           b.nMaxY <= kSafeCoord;
}

// A polygon whose inside lies within its point box, exactly as PointInPolygon decides it.
inline bool IsBoxedPolygon(const CPointArray& pts)
{
    return pts.size() >= 2 && pts.front() == pts.back() && IsInSafeRange(BoxOfPoints(pts));
}
