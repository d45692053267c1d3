// The test that decides whether an outer-contour candidate lies inside another contour, and
// so stops being an outer contour: building the pieces and framing a piece both use it.
#pragma once

#include <cstddef>

#include "geometry/Curve.h"

// Whether the first three points of pCurve all lie inside pPolygon. A curve with fewer
// points is never found inside.
inline bool FirstThreeInside(const CCurve* pPolygon, const CCurve* pCurve)
{
    const CPointArray& pts = pCurve->Pts();
    if (pts.size() < 3)
        return false;
    for (std::size_t k = 0; k < 3; ++k)
    {
        if (!pPolygon->PointInPolygon(pts[k].x, pts[k].y))
            return false;
    }
    return true;
}
