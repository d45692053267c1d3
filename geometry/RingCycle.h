// The cycle of points a ring runs through, written the same wherever the ring starts, and
// the sorting of rings into classes of copies by it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/Types.h"

// A ring is a point list whose last point repeats its first. Its cycle: its points without
// the repeated last one and without consecutive repeats (across the end too), started where
// the sequence is least (by x, then by y); with bEitherWay the lesser of that and the cycle
// of the reversed ring. Empty for a list that is no ring.
std::vector<CPoint> RingCycle(const std::vector<CPoint>& pts, bool bEitherWay);

// A curve to sort into classes: its points (none: a class of its own) and a tag that its
// copies must share too. The tag also sets rings apart cheaply, before any cycle is written
// out: it holds at least the corners of the ring's box, which copies share.
struct SRingItem
{
    const std::vector<CPoint>* pPts = nullptr;
    std::array<CPoint, 4> tag{};
};

// Numbers the items into classes of copies, rings with the same cycle and tag, in the order
// of their first members: the result gives each item's class. An item that is no ring is a
// class of its own. Only rings with one tag are compared point by point.
std::vector<int> NumberRingClasses(const std::vector<SRingItem>& items, bool bEitherWay);

// The first member of each class, ascending, from NumberRingClasses' result.
std::vector<std::size_t> FirstMembers(const std::vector<int>& anClass);
