#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/OffsetOutline.h"
#include "geometry/PathCheck.h"

using ::testing::ElementsAre;

namespace
{
TEST(OffsetOutlineTest, OutsideOfASquareRunsTheWayTheSquareRuns)
{
    EXPECT_THAT(COffsetOutline::Outside({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 60),
                ElementsAre(CPoint(-60, -60), CPoint(1060, -60), CPoint(1060, 1060),
                            CPoint(-60, 1060), CPoint(-60, -60)));
    EXPECT_THAT(COffsetOutline::Outside({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}}, 60),
                ElementsAre(CPoint(-60, -60), CPoint(-60, 1060), CPoint(1060, 1060),
                            CPoint(1060, -60), CPoint(-60, -60)));
    // The start follows the curve's first point.
    EXPECT_EQ(
        COffsetOutline::Outside({{1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}, {1000, 1000}}, 60)
            .front(),
        CPoint(1060, 1060));
}

TEST(OffsetOutlineTest, SharpCornerIsSquaredOffAtTwoDistances)
{
    // Apex angle about 6 degrees: its mitre would reach 19 distances out.
    const CPoint apex(3000, 0);
    const std::vector<CPoint> path =
        COffsetOutline::Outside({{0, -150}, apex, {0, 150}, {0, -150}}, 60);
    // The cut lies across the bisector (the x axis) 120 units beyond the apex.
    int nMaxX = 0;
    for (const CPoint& q : path)
    {
        nMaxX = std::max(nMaxX, q.x);
        if (q.x > apex.x)
        {
            EXPECT_LT(std::abs(q.y), 60) << q;
        }
    }
    EXPECT_NEAR(nMaxX, apex.x + 120, 1);
    EXPECT_GE(PathClearance(path, {{0, -150}, apex, {0, 150}, {0, -150}}), 59.0);
}

TEST(OffsetOutlineTest, InsideIsTheRegionThatKeepsTheDistance)
{
    EXPECT_THAT(COffsetOutline::Inside({{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}}, 60),
                ElementsAre(CPoint(60, 60), CPoint(140, 60), CPoint(140, 140), CPoint(60, 140),
                            CPoint(60, 60)));
    // Narrower than two distances: no region.
    EXPECT_TRUE(
        COffsetOutline::Inside({{0, 0}, {1000, 0}, {1000, 119}, {0, 119}, {0, 0}}, 60).empty());
    // Exactly two distances wide: the region is a line, which is no path either.
    EXPECT_LE(COffsetOutline::Inside({{0, 0}, {1000, 0}, {1000, 120}, {0, 120}, {0, 0}}, 60).size(),
              3u);
}

TEST(OffsetOutlineTest, SlotAroundASegmentAndAHairpin)
{
    EXPECT_THAT(COffsetOutline::Slot({{0, 0}, {1000, 0}}, 160, 0),
                ElementsAre(CPoint(0, 160), CPoint(1000, 160), CPoint(1000, -160), CPoint(0, -160),
                            CPoint(0, 160)));
    // A hairpin whose legs are closer than the width: one outline around both legs.
    const std::vector<CPoint> line = {{0, 0}, {1000, 0}, {0, 100}};
    const std::vector<CPoint> outline = COffsetOutline::Slot(line, 100, 7);
    EXPECT_FALSE(PathCrossesItself(outline));
    EXPECT_GE(PathClearance(outline, line), 100 * std::sqrt(0.5) - 1.0);
    EXPECT_NE(WindingNumber(outline, CPoint(500, 20)), 0);
}

// Regression: a polyline of one repeated point gave an outline whose two ends crossed.
TEST(OffsetOutlineTest, SlotAroundOnePointIsACircle)
{
    const std::vector<CPoint> circle = COffsetOutline::Slot({{500, 500}, {500, 500}}, 100, 7);
    ASSERT_EQ(circle.size(), 17u); // 2 (7 + 1) points and the closing one
    EXPECT_EQ(circle.front(), CPoint(500, 600));
    EXPECT_EQ(circle[8], CPoint(500, 400));
    EXPECT_FALSE(PathCrossesItself(circle));
    for (const CPoint& q : circle)
        EXPECT_NEAR(std::hypot(q.x - 500, q.y - 500), 100.0, 1.5) << q;
    EXPECT_TRUE(COffsetOutline::Slot({{500, 500}, {500, 500}}, 100, 0).empty());
}

// Two edges of a notch two distances apart, at various slopes: the boundary parts on either
// side come within a unit of each other, and snapping must not make them cross.
TEST(OffsetOutlineTest, NarrowNotchesStaySimpleWhenSnapped)
{
    for (int nDeg = 0; nDeg < 90; nDeg += 7)
    {
        for (int nGap : {119, 120, 121})
        {
            SCOPED_TRACE(::testing::Message() << nDeg << " degrees, gap " << nGap);
            const double a = nDeg * 3.14159265358979 / 180.0;
            auto rot = [a](double x, double y)
            {
                return CPoint(
                    static_cast<int>(std::floor(x * std::cos(a) - y * std::sin(a) + 0.5)),
                    static_cast<int>(std::floor(x * std::sin(a) + y * std::cos(a) + 0.5)));
            };
            const std::vector<CPoint> line = {
                rot(0, 0),          rot(900, 0),  rot(900, 500),   rot(900 + nGap, 500),
                rot(900 + nGap, 0), rot(2000, 0), rot(2000, 1000), rot(0, 1000),
                rot(0, 0)};
            const std::vector<CPoint> path = COffsetOutline::Outside(line, 60);
            EXPECT_FALSE(PathCrossesItself(path));
            EXPECT_GE(PathClearance(path, line), 59.0);
            EXPECT_NE(WindingNumber(path, line[0]), 0);
        }
    }
}
} // namespace
