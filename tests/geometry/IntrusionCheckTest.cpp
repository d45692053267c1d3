// Where a closed path comes into the curves it must keep out of: deeper than the tolerance
// inside a closed contour, decided between the stretches where the path runs within the
// tolerance of an edge; or across a curve, parts of it farther than the tolerance lying on
// both sides of the path, not counting a curve that only reaches the path.
#include <gtest/gtest.h>

#include "geometry/IntrusionCheck.h"
#include "geometry/ToleranceContour.h"

namespace
{
constexpr int kTol = 4;

CPointArray Square(int x, int y, int size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

// The path there and back: closed, with no side of its own, so that only how deep it comes
// into a contour counts.
CPointArray Retraced(CPointArray path)
{
    path.insert(path.end(), path.rbegin() + 1, path.rend());
    return path;
}

TEST(IntrusionCheckTest, APathComesIntoAContourOnlyDeeperThanTheTolerance)
{
    const CPointArray square = Square(0, 0, 1000);
    struct SCase
    {
        const char* pszName;
        CPointArray path;
        bool bIntrudes;
    };
    const SCase cases[] = {
        {"along an edge", {{-100, 0}, {1100, 0}}, false},
        {"4 units inside along an edge", {{-100, 4}, {1100, 4}}, false},
        {"5 units inside along an edge", {{-100, 5}, {1100, 5}}, true},
        {"outside, 1 unit off", {{-100, -1}, {1100, -1}}, false},
        {"round a corner just outside", {{-10, 500}, {-1, -1}, {500, -10}}, false},
        {"a notch 5 units deep",
         {{-100, 0}, {400, 0}, {400, 5}, {404, 5}, {404, 0}, {1100, 0}},
         true},
        // Walls that cross each other, as a notch narrower than the cutter gives.
        {"a notch whose walls cross, 200 units deep",
         {{-100, 0}, {510, 0}, {490, 200}, {510, 200}, {490, 0}, {1100, 0}},
         true},
        {"across a corner, cutting it off 3 units deep", {{-10, 7}, {7, -10}}, false},
        {"across a corner, cutting it off deep", {{-10, 30}, {30, -10}}, true},
        {"wholly inside", {{100, 100}, {200, 200}}, true},
        {"around it", Square(-10, -10, 1020), false},
        {"through it without a vertex inside", {{-500, 500}, {1500, 500}}, true},
    };
    CIntrusionCheck check(kTol);
    check.AddCurve(square, true);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(check.Intrudes(Retraced(c.path)), c.bIntrudes);
        // The same contour drawn the other way round and from another corner.
        CIntrusionCheck reversed(kTol);
        reversed.AddCurve({{1000, 1000}, {1000, 0}, {0, 0}, {0, 1000}, {1000, 1000}}, true);
        EXPECT_EQ(reversed.Intrudes(Retraced(c.path)), c.bIntrudes);
    }
}

TEST(IntrusionCheckTest, APathCrossesACurveWhoseFarPartsLieOnBothItsSides)
{
    // The path runs along y = 0 and closes below it.
    const CPointArray path = {{0, 0}, {1000, 0}, {1000, -1000}, {0, -1000}, {0, 0}};
    struct SCase
    {
        const char* pszName;
        CPointArray line;
        bool bClosed;
        bool bCrosses;
    };
    const SCase cases[] = {
        {"across", {{500, -100}, {500, 100}}, false, true},
        {"a polyline across", {{300, -100}, {500, -50}, {500, 100}, {700, 200}}, false, true},
        {"ending on the path", {{500, 100}, {500, 0}}, false, false},
        {"ending 3 units past the path", {{500, 100}, {500, -3}}, false, false},
        {"ending 5 units past the path", {{500, 100}, {500, -5}}, false, true},
        {"with a vertex 2 units past the path", {{400, 100}, {500, -2}, {600, 100}}, false, false},
        {"touching it at a vertex", {{400, 100}, {500, 0}, {600, 100}}, false, false},
        {"along it", {{200, 0}, {800, 0}}, false, false},
        {"beside it", {{0, 10}, {1000, 10}}, false, false},
        // Dense imported points put a vertex beside the path on each side of it.
        {"across with vertices 2 units either side",
         {{500, 100}, {500, 2}, {500, -2}, {500, -100}},
         false,
         true},
        {"across through a corner of the path", {{900, -100}, {1000, 0}, {1100, 100}}, false, true},
        {"round a corner of the path, touching it",
         {{900, 100}, {1000, 0}, {1100, 100}},
         false,
         false},
        // Thinner than twice the tolerance: no point of the path lies deep inside it.
        {"a thin contour across",
         {{497, -200}, {503, -200}, {503, 200}, {497, 200}, {497, -200}},
         true,
         true},
        {"a thin contour touching",
         {{497, 0}, {503, 0}, {503, 200}, {497, 200}, {497, 0}},
         true,
         false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CIntrusionCheck check(kTol);
        check.AddCurve(c.line, c.bClosed);
        EXPECT_EQ(check.Intrudes(path), c.bCrosses);
        // The path drawn the other way round.
        EXPECT_EQ(check.Intrudes(CPointArray(path.rbegin(), path.rend())), c.bCrosses);
    }
    // A curve of one point cannot be crossed.
    CIntrusionCheck point(kTol);
    point.AddCurve({{500, 0}}, false);
    EXPECT_FALSE(point.Intrudes(path));
}

TEST(IntrusionCheckTest, AContourAwayFromTheOriginHasItsOwnBox)
{
    // The box is what every query is first pruned by: it must not reach back to the origin.
    const CToleranceContour square(Square(5000, -7000, 100), kTol);
    EXPECT_EQ(square.Box().nMinX, 5000);
    EXPECT_EQ(square.Box().nMaxX, 5100);
    EXPECT_EQ(square.Box().nMinY, -7000);
    EXPECT_EQ(square.Box().nMaxY, -6900);
    EXPECT_GT(CToleranceContour({}, kTol).Box().nMinX, CToleranceContour({}, kTol).Box().nMaxX)
        << "no points, an empty box";
}

TEST(IntrusionCheckTest, PointsBeyondTheToleranceOnEitherSide)
{
    const CToleranceContour square(Square(0, 0, 1000), kTol);
    EXPECT_TRUE(square.IsBeyond(500, 500, true));
    EXPECT_FALSE(square.IsBeyond(500, 500, false));
    EXPECT_FALSE(square.IsBeyond(500, 3.5, true)) << "within the tolerance of the edge";
    EXPECT_TRUE(square.IsBeyond(500, 4.5, true));
    EXPECT_TRUE(square.IsBeyond(500, -4.5, false));
    EXPECT_FALSE(square.IsBeyond(-2.8, -2.8, false)) << "near the corner";
    EXPECT_TRUE(square.IsBeyond(-2.9, -2.9, false));
    // A curve that leaves the square by a hair is held; one that leaves it by more is not,
    // and the point found lies beyond the tolerance.
    EXPECT_FALSE(square.FirstPointOutside({{100, 100}, {1003, 500}, {100, 900}}).has_value());
    const auto at = square.FirstPointOutside({{100, 100}, {1010, 500}, {100, 900}});
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->x, 1010);
    // A notched contour: the segment between two held vertices crosses the notch.
    const CToleranceContour notched(
        {{0, 0}, {400, 0}, {400, 500}, {600, 500}, {600, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
        kTol);
    const auto mid = notched.FirstPointOutside({{100, 200}, {900, 200}});
    ASSERT_TRUE(mid.has_value()) << "only the segment between the vertices leaves it";
    EXPECT_GT(mid->x, 400 + kTol);
    EXPECT_LT(mid->x, 600 - kTol);
    // A box holds a vertex only deeper than the tolerance.
    EXPECT_TRUE(CIntrusionCheck::HasVertexInside(Square(0, 0, 100), {{50, 50}}, kTol));
    EXPECT_FALSE(CIntrusionCheck::HasVertexInside(Square(0, 0, 100), {{50, 3}}, kTol));
}
} // namespace
