// Walks over long lists of curves ask for the curves they will reach next, and for their
// points, ahead of time: every curve and its point array sit in heap blocks of their own,
// whose addresses the processor cannot guess, so a walk over a page of tens of thousands of
// curves would otherwise wait on memory at every one of them.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "geometry/Curve.h"

// Call at index i of a walk: the curve 8 ahead and the points 4 ahead are requested, the
// points once the curve that holds their address has arrived.
inline void PrefetchCurveAhead(const std::vector<std::unique_ptr<CCurve>>& curves, std::size_t i)
{
    constexpr std::size_t kAhead = 8;
    if (i + kAhead < curves.size())
        __builtin_prefetch(curves[i + kAhead].get());
    if (i + kAhead / 2 < curves.size())
        __builtin_prefetch(curves[i + kAhead / 2]->Pts().data());
}
