// CIntrusionCheck holds the curves that a milling path added around them must keep out of, and
// finds where a closed path does not: where it comes farther than the tolerance inside a
// closed contour, or crosses a curve, so that parts of the curve farther than the tolerance
// from the path lie on both of its sides. A curve that only touches the path, or reaches over
// it by no more than the tolerance (an end drawn a little long, a rounding), is not crossed.
// Curves without a segment cannot be crossed and are left out.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "geometry/ChainBoxTree.h"
#include "geometry/GeomUtil.h"
#include "geometry/ToleranceContour.h"

// A closed milling path prepared once for asking many curves whether it comes into them.
class CIntrusionPath
{
public:
    CIntrusionPath(const CPointArray& path, int nTolerance);

    const CPointArray& Pts() const { return m_pts; }
    const SChainBox& Box() const { return m_box; }
    const CChainBoxTree<CPoint>& Tree() const { return m_tree; }
    // The path's sides; made the first time a curve comes near it.
    const CToleranceContour& Sides() const;

private:
    CPointArray m_pts;
    int m_nTolerance;
    SChainBox m_box;
    CChainBoxTree<CPoint> m_tree;
    mutable std::unique_ptr<CToleranceContour> m_pSides;
};

class CIntrusionCheck
{
public:
    explicit CIntrusionCheck(int nTolerance) : m_nTolerance(nTolerance) {}

    // A closed curve is a contour (it runs back to its first point), an open one a line.
    void AddCurve(const CPointArray& pts, bool bClosed);

    // Calls found with a point of every place where the path intrudes, at most one for each
    // segment of the path and curve; stops when found returns false, and then returns false.
    bool ForEachIntrusion(const CIntrusionPath& path,
                          const std::function<bool(const DPoint&)>& found) const;
    bool ForEachIntrusion(const CPointArray& path,
                          const std::function<bool(const DPoint&)>& found) const
    {
        return ForEachIntrusion(CIntrusionPath(path, m_nTolerance), found);
    }

    bool Intrudes(const CIntrusionPath& path) const
    {
        return !ForEachIntrusion(path, [](const DPoint&) { return false; });
    }
    bool Intrudes(const CPointArray& path) const
    {
        return !ForEachIntrusion(path, [](const DPoint&) { return false; });
    }

    // Whether a vertex of pts lies farther than the tolerance inside the closed path; for
    // asking whether a curve lies in a small closed path such as a locating box.
    static bool HasVertexInside(const CPointArray& closedPath, const CPointArray& pts,
                                int nTolerance);

private:
    struct SLine
    {
        CPointArray pts;
        SChainBox box;
        CChainBoxTree<CPoint> tree;
        SLine(const CPointArray& p);
    };

    int m_nTolerance;
    std::vector<std::unique_ptr<CToleranceContour>> m_contours;
    std::vector<std::unique_ptr<SLine>> m_lines;
};
