/*
 * Checks the path predicates: self-crossing counts only proper crossings, clearance is inclusive
 * and measured between segments, and the winding number's sign follows the path's direction.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "geometry/PathCheck.h"

namespace
{
TEST(PathCheckTest, CrossingIsProperOnly)
{
    struct Case
    {
        const char* name;
        std::vector<CPoint> path;
        bool bCrosses;
    };
    // Touching at a vertex, doubling back along a segment or ending on another segment all count
    // as no crossing.
    const Case cases[] = {
        {"figure eight", {{0, 0}, {100, 100}, {100, 0}, {0, 100}, {0, 0}}, true},
        {"square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, false},
        {"touching itself at a vertex",
         {{0, 0}, {50, 50}, {100, 0}, {100, 100}, {50, 50}, {0, 100}, {0, 0}},
         false},
        {"running back along itself", {{0, 0}, {100, 0}, {40, 0}, {40, 50}, {0, 0}}, false},
        {"a vertex on another segment", {{0, 0}, {100, 0}, {50, 0}, {50, 50}, {0, 0}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PathCrossesItself(c.path), c.bCrosses);
    }
}

TEST(PathCheckTest, ClearanceAndWinding)
{
    const std::vector<CPoint> line = {{0, 0}, {1000, 0}};
    // A path exactly 60 from the line passes at clearance 60 but fails at 60.5, so an equal
    // distance is enough.
    EXPECT_TRUE(PathKeepsClearance({{0, 60}, {1000, 60}}, line, 60.0));
    EXPECT_FALSE(PathKeepsClearance({{0, 60}, {1000, 60}}, line, 60.5));
    EXPECT_FALSE(PathKeepsClearance({{500, -500}, {500, 500}}, line, 1.0));
    // The skipped segment may come near; the others may not.
    EXPECT_TRUE(PathKeepsClearance({{0, 100}, {500, 0}, {1000, 100}}, line, 50.0, {0, 0}) == false);
    EXPECT_TRUE(PathKeepsClearance({{0, 100}, {500, 0}, {1000, 100}}, line, 50.0, {1, 1}));
    // The nearest point is the end (-30, 40), which is 50 from the origin by 3-4-5.
    EXPECT_DOUBLE_EQ(PathClearance({{-30, 40}, {-30, 400}}, line), 50.0);
    EXPECT_DOUBLE_EQ(SegmentDistanceSq({0, 0}, {10, 0}, {5, -5}, {5, 5}), 0.0);

    const std::vector<CPoint> ccw = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const std::vector<CPoint> cw = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
    EXPECT_EQ(WindingNumber(ccw, {50, 50}), 1);
    EXPECT_EQ(WindingNumber(cw, {50, 50}), -1);
    EXPECT_EQ(WindingNumber(ccw, {150, 50}), 0);
}
} // namespace
