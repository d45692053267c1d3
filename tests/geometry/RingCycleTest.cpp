/*
 * Tests RingCycle, which turns a closed point list into a value that is equal for every copy of
 * the same cycle, whatever its start point or doubled neighbours and, when asked, its direction.
 * NumberRingClasses numbers items by class in order of first appearance; FirstMembers gives each
 * class's first index.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/RingCycle.h"

namespace
{
// The ring through pts and back to the first point.
std::vector<CPoint> Ring(std::vector<CPoint> pts)
{
    // pts is a copy; it needs at least one point.
    pts.push_back(pts.front());
    return pts;
}

TEST(RingCycleTest, CopiesOfOneRingShareTheirCycle)
{
    // A ring that visits (0, 0) twice, so that a start point alone does not fix the cycle.
    const std::vector<CPoint> loop = {{0, 0}, {500, 0}, {500, 500}, {0, 0}, {-500, 0}, {-500, 300}};
    std::vector<CPoint> reversed = loop;
    std::reverse(reversed.begin(), reversed.end());
    std::vector<CPoint> doubled = loop;
    // The point at index 2 is repeated next to itself; moved shifts (−500, 0) to (−499, 0).
    doubled.insert(doubled.begin() + 2, doubled[2]);
    std::vector<CPoint> moved = loop;
    moved[4].x += 1;
    struct SCase
    {
        const char* pszName;
        std::vector<CPoint> pts;
        bool bOneWay;    // the same cycle as the ring itself, one way round
        bool bEitherWay; // the same either way round
    };
    std::vector<SCase> cases;
    for (std::size_t k = 0; k < loop.size(); ++k)
    {
        std::vector<CPoint> v = loop;
        std::rotate(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
        cases.push_back({"started at another point", Ring(v), true, true});
        // One step per pass gives all six start points going backwards.
        std::rotate(reversed.begin(), reversed.begin() + 1, reversed.end());
        cases.push_back({"backwards", Ring(reversed), false, true});
    }
    cases.push_back({"a point doubled", Ring(doubled), true, true});
    // Closing twice ends on (0, 0), (0, 0), a repeat across the closing point.
    cases.push_back({"the first point doubled across the end", Ring(Ring(loop)), true, true});
    cases.push_back({"a point one unit off", Ring(moved), false, false});
    std::vector<CPoint> twice = loop;
    twice.insert(twice.end(), loop.begin(), loop.end());
    cases.push_back({"run round twice", Ring(twice), false, false});
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(RingCycle(c.pts, false) == RingCycle(Ring(loop), false), c.bOneWay);
        EXPECT_EQ(RingCycle(c.pts, true) == RingCycle(Ring(loop), true), c.bEitherWay);
    }
}

TEST(RingCycleTest, OnlyRingsHaveACycle)
{
    EXPECT_TRUE(RingCycle({}, true).empty());
    EXPECT_TRUE(RingCycle({{0, 0}, {500, 0}, {500, 500}, {0, 1}}, true).empty());
    // The closing repeat is dropped, leaving three; the list ending at (0, 1) is open and gives
    // none.
    EXPECT_EQ(RingCycle({{0, 0}, {500, 0}, {500, 500}, {0, 0}}, true).size(), 3u);
}

TEST(RingCycleTest, ClassesOfCopiesAreNumberedByTheirFirstMembers)
{
    const std::vector<CPoint> a = Ring({{0, 0}, {500, 0}, {500, 500}});
    const std::vector<CPoint> aBack = Ring({{500, 500}, {500, 0}, {0, 0}});
    const std::vector<CPoint> aElsewhere = Ring({{500, 0}, {500, 500}, {0, 0}});
    const std::vector<CPoint> aOpen = {{0, 0}, {500, 0}, {500, 500}};
    const std::vector<CPoint> b = Ring({{0, 0}, {500, 0}, {500, 501}});
    const std::vector<SRingItem> items = {
        {&aOpen, {}},  {&a, {}},     {&b, {}},          {&aBack, {}},
        {nullptr, {}}, {&aOpen, {}}, {&aElsewhere, {}}, {&a, {CPoint(1, 0)}},
    };
    // The second aOpen gets 5, not 0, and the last a, with a non-empty second field, gets 6. One
    // way, aBack stands alone; either way it joins class 1 and the later numbers close up.
    EXPECT_EQ(NumberRingClasses(items, false), (std::vector<int>{0, 1, 2, 3, 4, 5, 1, 6}));
    const std::vector<int> anEitherWay = NumberRingClasses(items, true);
    EXPECT_EQ(anEitherWay, (std::vector<int>{0, 1, 2, 1, 3, 4, 1, 5}));
    EXPECT_EQ(FirstMembers(anEitherWay), (std::vector<std::size_t>{0, 1, 2, 4, 5, 7}));
}
} // namespace
