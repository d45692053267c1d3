// The steps the compensation commands share: taking a curve's compensation away, and the
// clean-up of its points before a compensated path is worked out from them.
#pragma once

#include "geometry/Curve.h"

inline void ClearCompensation(CCurve& curve)
{
    curve.m_nComp = COMP_NONE;
    curve.ClearCompPts();
    curve.ClearScrCompPts();
}

// Tiny end segments and loops, then three smoothing passes: the offset needs clean corners.
inline void CleanUpForCompensation(CCurve& curve)
{
    curve.TidyEnds();
    curve.Simplify();
    curve.Simplify();
    curve.Simplify();
}

// The curves compensation is for: the milling depths.
inline bool IsMillingCurve(const CCurve& curve)
{
    return curve.m_nTool >= TOOL_MILL3 && curve.m_nTool <= TOOL_MILL6;
}

// An outer contour is cut outside its line and a closed inner cut inside, so that the
// template keeps its drawn size.
inline int CompensationOfRole(const CCurve& curve)
{
    return curve.m_bOutline ? COMP_OUTSIDE : COMP_INSIDE;
}

// Gives the curve its compensated path on the side nComp names, from its points as they are.
inline void CompensateOnSide(CCurve& curve, int nComp)
{
    curve.m_nComp = nComp;
    if (nComp == COMP_OUTSIDE)
    {
        curve.CalcOutsideCompensation();
    }
    else
    {
        curve.CalcBoundingBox();
        curve.CalcInsideCompensation();
    }
    curve.UpdateScreenPts();
}
