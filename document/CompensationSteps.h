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
