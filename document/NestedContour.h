// The one rule by which a curve lies in a contour. Building the pieces, a frame taking its
// piece and the side a contour is compensated on all follow from it, so regrouping a page at
// any step gives every contour the same role.
//
// A curve lies in a contour when every vertex of the curve, and the midpoint of every piece
// of its segments between the points where they meet the contour's edge, lies inside the
// contour or within kContourTolerance of its edge. Touching counts as inside: an outline on a
// frame edge at margin 0, a piece in a notch of another is not inside it. The tolerance keeps
// a contour touching an edge inside after an import's rounding has moved a point a few
// units. Decided exactly on the integer coordinates.
//
// No order decides: two contours that lie in each other bound the same region and neither is
// the other's inner cut.
#pragma once

#include <vector>

#include "geometry/BoxGrid.h"
#include "geometry/ChainBoxTree.h"
#include "geometry/Curve.h"

// 0.1 mm.
constexpr int kContourTolerance = 4;

// A closed contour, prepared for asking which curves lie in it.
class CContourRegion
{
public:
    // The contour runs through pts and back to the first point.
    explicit CContourRegion(const CPointArray& pts);

    // Empty for a contour without points.
    const SGridBox& Box() const { return m_box; }

    // Whether a curve with these points lies in the contour; a curve without points lies in
    // nothing. The segments run between consecutive points only.
    bool Holds(const CPointArray& pts) const;

private:
    // Where a point lies: outside beyond the tolerance, outside or on the edge within it, or
    // inside by the winding number (which may also count a point on the edge).
    enum class EPlace
    {
        Away,
        Near,
        Inside,
    };
    template <class T> EPlace PlaceOf(const T& x, const T& y, const T& w) const;
    template <class T> int Winding(const T& x, const T& y, const T& w) const;
    // bInside: the winding number counts p inside.
    bool SegmentHeld(const CPoint& p, const CPoint& q, bool bInside) const;
    void BuildBands();

    CPointArray m_pts; // closed: the last point is the first
    SGridBox m_box;
    CChainBoxTree<CPoint> m_edges;
    // The edges by horizontal band: a ray along a row meets only those of its band. Band k
    // covers y from m_box.nMinY + k m_nBandHeight; its edges are m_anBandEdges[m_anBandStart[k]
    // .. m_anBandStart[k + 1]). Empty where the bands would cost more than the tree.
    long long m_nBandHeight = 0;
    std::vector<int> m_anBandStart;
    std::vector<int> m_anBandEdges;
};

// Whether a curve with box inner can lie in a contour with box outer.
bool BoxMayLieIn(const SGridBox& inner, const SGridBox& outer);

// Clears the outer-contour flag of every candidate that lies in another candidate which does
// not lie in it back. Each is judged against all of them as they stand, so no decision
// depends on another or on the order of cand. Copies of one ring (RingCycle either way round)
// are judged once for all of them.
void ResolveOuterContours(const std::vector<CCurve*>& cand);
