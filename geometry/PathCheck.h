// Checks of a milling path against the line it was made from: how far the cutter centre keeps
// from the line, whether the path crosses itself and which side of it a point lies on. The
// compensation and slot code use them to decide whether a path is safe to cut.
#pragma once

#include <vector>

#include "platform/Types.h"

// Whether every segment of path keeps at least dMin from every segment of line. Both are
// polylines; a closed one repeats its first point at the end.
bool PathKeepsClearance(const std::vector<CPoint>& path, const std::vector<CPoint>& line,
                        double dMin);
// The same, leaving out the segments of path marked in abSkip (one flag per segment).
bool PathKeepsClearance(const std::vector<CPoint>& path, const std::vector<CPoint>& line,
                        double dMin, const std::vector<char>& abSkip);

// The smallest distance between a segment of path and a segment of line (0 when they touch);
// a large value when either has no segment.
double PathClearance(const std::vector<CPoint>& path, const std::vector<CPoint>& line);

// Whether two segments of the polyline cross properly: at a point inside both, not where
// they only touch or run along each other.
bool PathCrossesItself(const std::vector<CPoint>& path);

// The winding number of the closed polyline around pt (0: outside); pt must not lie on it.
int WindingNumber(const std::vector<CPoint>& closedPath, const CPoint& pt);

// Whether the segments a0-a1 and b0-b1 share a point, exactly.
bool SegmentsTouch(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1);

// Squared distance from the point (x, y) to the segment a-b.
double PointSegmentDistanceSq(double x, double y, const CPoint& a, const CPoint& b);

// Squared distance between the segments a0-a1 and b0-b1 (0 when they touch or cross).
double SegmentDistanceSq(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1);
