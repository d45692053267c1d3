// CToleranceContour is a closed contour prepared for finding the points of a segment or a
// curve that lie farther than a tolerance from its edges, inside it (winding number nonzero)
// or outside it. Points within the tolerance count as on the edge, on neither side.
#pragma once

#include <functional>
#include <optional>

#include "geometry/ChainBoxTree.h"
#include "geometry/Curve.h"
#include "geometry/GeomUtil.h"

class CToleranceContour
{
public:
    // The contour runs through pts and back to the first point; nTolerance in units.
    CToleranceContour(const CPointArray& pts, int nTolerance);

    // Empty (minimum above maximum) for a contour without points.
    const SChainBox& Box() const { return m_box; }
    const CPointArray& Pts() const { return m_pts; }

    // The winding number of the contour around (x, y); meaningful for a point off its edges.
    int WindingAt(double x, double y) const;

    // Whether (x, y) lies within the tolerance of an edge.
    bool IsNear(double x, double y) const;
    // Whether (x, y) lies farther than the tolerance from every edge, on the side asked for.
    bool IsBeyond(double x, double y, bool bInside) const;

    // A point of the segment p → q that lies farther than the tolerance from every edge, on the
    // side asked for; none when the whole segment keeps to the other side or the edge's band.
    // Where the segment comes within the tolerance of an edge is a union of intervals of its
    // parameter (a line meets the band around one edge in one interval); between them the
    // segment keeps its side, so one point of each gap decides.
    std::optional<DPoint> PointBeyond(const CPoint& p, const CPoint& q, bool bInside) const;
    // A stretch of a segment that keeps farther than the tolerance from every edge, and so
    // lies on one side of them all along: its ends, a point inside it and the winding number.
    struct SFarStretch
    {
        DPoint from;
        DPoint at;
        DPoint to;
        int nWinding = 0;
    };
    // Calls visit with each far stretch of the segment p → q, in order along it; stops when
    // visit returns false, and then returns false.
    bool ForEachFarStretch(const CPoint& p, const CPoint& q,
                           const std::function<bool(const SFarStretch&)>& visit) const;

    // The first vertex, or else a point of a segment, of the curve that lies farther than the
    // tolerance outside the contour; none when the whole curve lies in it or near its edges.
    std::optional<DPoint> FirstPointOutside(const CPointArray& pts) const;

private:
    CPointArray m_pts; // closed: the last point is the first
    int m_nTolerance;
    SChainBox m_box;
    CChainBoxTree<CPoint> m_edges;
};
