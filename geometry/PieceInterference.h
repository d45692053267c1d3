// The piece interference test: whether the outer contours (first curves) of two pieces cross,
// come closer than the minimum piece distance, or are clear. The distance is the settings'
// piece distance in mm, times 40 units.
#pragma once

#include <optional>

#include "geometry/Curve.h"
#include "geometry/Piece.h"
#include "platform/Types.h"

// Copies of one ring run the same way round (RingCycle), their stored boxes current, give
// the same PiecesInterfere results against every piece, in either place, but for one thing:
// the first point of an outline is measured on its own where no measured edge ends there.
// This is that point, or none where the edges measure it.
std::optional<CPoint> LoneFirstPoint(const CPointArray& pts);

// -1 the outlines cross, 0 they come closer than the distance, 1 clear. A piece without
// curves, or whose first curve has no points, is clear of everything.
int PiecesInterfere(const CPiece* a, const CPiece* b);

// Whether an edge of a's first curve properly crosses an edge of b's first curve; only the
// stored edges count, not the closing one.
BOOL OutlinesIntersect(const CPiece* a, const CPiece* b);

// 1 when (x, y) keeps the distance from every edge of the outline, taken as a closed polygon;
// edges shorter than 5 units in both x and y are ignored. An outline without points gives 1.
BOOL PointOutlineClearance(const CCurve* pOutline, int x, int y);

// 1 when (x, y) keeps the distance from the segment, else 0. The segment is truncated to
// integers first; a segment steeper than 600:1 (flatter than 1:600) counts as vertical
// (horizontal) at its first end point.
BOOL PointSegmentClearance(double x1, double y1, double x2, double y2, int x, int y);
