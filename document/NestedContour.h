// The test that decides whether an outer-contour candidate lies inside another contour, and
// so stops being an outer contour: building the pieces and framing a piece both use it.
//
// It decides by the geometry alone, never by the order of the list, so that regrouping a
// page keeps its pieces:
// - a contour holds another when the other's box lies within its box and the other's first
//   three points lie inside it or on its edge (a frame with no margin runs along the outline);
// - where two contours hold each other (their boxes are the same), the one that encloses the
//   larger area is the container, and between equal areas the one whose points come first;
//   only for identical contours does the caller's order decide.
#pragma once

#include <vector>

#include "geometry/BoxGrid.h"
#include "geometry/Curve.h"

// What the test needs of a contour, worked out once.
struct SContourShape
{
    const CCurve* pCurve = nullptr;
    SGridBox box;        // of its points; empty for a curve without points
    __int128 nArea2 = 0; // twice the area it encloses, without sign
};

SContourShape ShapeOf(const CCurve* pCurve);

// Whether container holds curve: curve's box within container's, and its first three points
// inside container or on its edge. A curve with fewer points is never held.
bool HoldsContour(const SContourShape& container, const SContourShape& curve);

// Whether container takes curve's outer-contour flag: it holds curve, and where curve holds
// it back, it encloses more, or as much with points that come first. bContainerFirst says
// which comes first in the list, for identical contours.
bool TakesOuterContour(const SContourShape& container, const SContourShape& curve,
                       bool bContainerFirst);

// Clears the outer-contour flag of every candidate that another candidate takes it from.
// Each is judged against all of them as they stand, so no decision depends on another; cand
// is in list order, which decides only between identical contours.
void ResolveOuterContours(const std::vector<CCurve*>& cand);
