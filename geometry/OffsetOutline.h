// COffsetOutline builds loop-free offset paths: the outside and inside tool path of a closed
// curve and the outline of a slot around an open one. Each is the boundary of the region
// within the distance of the line (corners mitred, or rounded like the slot outline), taken
// from the exact arrangement of the offset segments, so that no loop or reversal of a single
// offset step survives. Points are snapped to whole units without letting the path cross
// itself; every point of the result keeps the distance less 0.76 units.
#pragma once

#include <vector>

#include "platform/Types.h"

class COffsetOutline
{
public:
    // Corners sharper than 60 degrees are squared off at this many distances from the vertex,
    // so that a spike does not send the cutter far out of the piece.
    static constexpr double kMitreLimit = 2.0;

    // The path around the closed polyline pts (first point repeated at the end) at distance
    // d units outside it, running the way the points run and starting near the corner of the
    // first point. Empty when the curve has no extent or spans more than about 1.6 km.
    static std::vector<CPoint> Outside(const std::vector<CPoint>& pts, double d);

    // The path inside the closed polyline at distance d: the largest region that keeps the
    // distance. Empty when no region does (the curve is too narrow for the cutter).
    static std::vector<CPoint> Inside(const std::vector<CPoint>& pts, double d);

    // The closed outline of a slot of half width d around the open polyline pts, clockwise
    // from the left side of the first point, with nCapPoints points on each semicircular
    // end (straight ends for fewer than 2). Turns get a corner through the point on the
    // bisector at distance d on the outer side, as the slot outline has.
    // A polyline of one repeated point gets the circle of its two round ends, or nothing
    // with straight ends.
    static std::vector<CPoint> Slot(const std::vector<CPoint>& pts, double d, int nCapPoints);
};
