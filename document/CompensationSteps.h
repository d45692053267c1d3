// The steps the compensation commands share: taking a curve's compensation away, and giving
// it the compensation of its role or of the user's choice.
#pragma once

#include "geometry/Curve.h"

inline void ClearCompensation(CCurve& curve)
{
    curve.m_nComp = COMP_NONE;
    curve.ClearCompPts();
    curve.ClearScrCompPts();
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

// Gives the curve its compensated path on the side nComp names, and its screen copies. The
// path comes from a cleaned copy: the points stay as drawn, so the page groups as before.
inline void CompensateOnSide(CCurve& curve, int nComp)
{
    curve.CompensateFromCleanedCopy(nComp);
    curve.UpdateScreenPts();
}
