/*
 * Checks how a curve turns its centre line into a slot outline and how it relieves inside corners
 * for a round cutter. Each case builds a curve with MakeCurve and compares the exact resulting
 * points. The fixture sets the cutter diameter to 300 and round slot ends on before each test, and
 * restores both afterwards. OutlineOpenPath takes the half width: the outline runs forward along
 * the left side, back along the right side, and repeats its first point to close.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CurveTestUtil.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
using CurveSlotTest = CurveTest;

// With straight ends, the two offset sides are joined by plain end lines. In "left turn" the inner
// corner becomes the crossing (900, 100) of the offset lines. The outer corner gets an extra point
// (1070, -70) on the bisector, since 100 / √2 ≈ 70.7 is truncated to 70.
TEST_F(CurveSlotTest, OutlineOpenPathStraightEnds)
{
    // Overrides the fixture's TRUE for this test only; TearDown puts the previous value back.
    g_Settings.m_bSlotRoundEnds = FALSE;
    struct Case
    {
        const char* name;
        double d;
        std::vector<CPoint> in, out;
    };
    const Case cases[] = {
        {"left turn",
         100,
         {{0, 0}, {1000, 0}, {1000, 1000}},
         {{0, 100},
          {900, 100},
          {900, 1000},
          {1100, 1000},
          {1100, 0},
          {1070, -70},
          {1000, -100},
          {0, -100},
          {0, 100}}},
        {"right turn",
         100,
         {{0, 0}, {1000, 0}, {1000, -1000}},
         {{0, 100},
          {1000, 100},
          {1070, 70},
          {1100, 0},
          {1100, -1000},
          {900, -1000},
          {900, -100},
          {0, -100},
          {0, 100}}},
        {"collinear vertex adds nothing",
         100,
         {{0, 0}, {500, 0}, {1000, 0}},
         {{0, 100}, {1000, 100}, {1000, -100}, {0, -100}, {0, 100}}},
        {"single segment",
         160,
         {{0, 0}, {1000, 0}},
         {{0, 160}, {1000, 160}, {1000, -160}, {0, -160}, {0, 160}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve(c.in);
        // The argument is the half width: 160 puts the sides at y = ±160, not ±80.
        pCurve->OutlineOpenPath(c.d);
        EXPECT_THAT(pCurve->Pts(), ElementsAreArray(c.out));
    }
}

TEST_F(CurveSlotTest, OutlineOpenPathRoundEnds)
{
    auto pCurve = MakeCurve({{0, 0}, {1000, 0}});
    pCurve->OutlineOpenPath(160);
    const CPointArray& pts = pCurve->Pts();
    // 29 points: the two points of each side (4), twelve cap points at each end (24), and the
    // closing repeat of the first point.
    ASSERT_EQ(pts.size(), 29u); // 12 cap points at each end
    EXPECT_EQ(pts[0], CPoint(0, 160));
    EXPECT_EQ(pts[1], CPoint(1000, 160));
    EXPECT_EQ(pts[14], CPoint(1000, -160));
    EXPECT_EQ(pts[15], CPoint(0, -160));
    EXPECT_EQ(pts[28], CPoint(0, 160));
    // The end cap runs from the left side around the front; the start cap around the back.
    for (int i = 2; i <= 13; ++i)
    {
        SCOPED_TRACE(i);
        // y must fall from point to point, so the end cap turns clockwise from (1000, 160) down
        // toward (1000, -160).
        EXPECT_GT(pts[i].x, 1000);
        EXPECT_LT(pts[i].y, pts[i - 1].y);
    }
    for (int i = 16; i <= 27; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_LT(pts[i].x, 0);
        EXPECT_GT(pts[i].y, pts[i - 1].y);
    }
    // Cap points lie on the circle of the half width.
    EXPECT_NEAR(std::hypot(pts[7].x - 1000, pts[7].y), 160.0, 1.5);

    // Half a width of 20 units gives k = 1: the ends stay straight.
    auto pNarrow = MakeCurve({{0, 0}, {1000, 0}});
    pNarrow->OutlineOpenPath(20);
    EXPECT_THAT(pNarrow->Pts(), ElementsAre(CPoint(0, 20), CPoint(1000, 20), CPoint(1000, -20),
                                            CPoint(0, -20), CPoint(0, 20)));

    // A single point has no direction to offset along, so the curve comes back unchanged.
    auto pOne = MakeCurve({{5, 5}});
    pOne->OutlineOpenPath(100);
    EXPECT_THAT(pOne->Pts(), ElementsAre(CPoint(5, 5)));
}

// The corner is replaced by two points on its legs so a cutter of diameter m_nDirllerDimension
// reaches into it. The right-angle corner (2000, 0) gives (1591, 0) and (2000, 408), about 409
// units back on each leg; a 600 cutter moves them about 503 back.
TEST_F(CurveSlotTest, CornerRelief)
{
    struct Case
    {
        const char* name;
        int nDiameter;
        std::vector<CPoint> in, out;
    };
    // The unchanged cases show where relief is skipped: a 45 degree turn, a 500-unit leg with a
    // 300 cutter, a cut-back longer than its segment, and a two-point curve.
    const Case cases[] = {
        {"right angle, 3 mm cutter",
         300,
         {{0, 0}, {2000, 0}, {2000, 2000}},
         {{0, 0}, {1591, 0}, {2000, 408}, {2000, 2000}}},
        {"45 degrees stays",
         300,
         {{0, 0}, {2000, 0}, {3414, 1414}},
         {{0, 0}, {2000, 0}, {3414, 1414}}},
        {"segment under 2D stays",
         300,
         {{0, 0}, {500, 0}, {500, 2000}},
         {{0, 0}, {500, 0}, {500, 2000}}},
        {"larger cutter cuts further back",
         600,
         {{0, 0}, {2000, 0}, {2000, 2000}},
         {{0, 0}, {1497, 0}, {2000, 502}, {2000, 2000}}},
        // Regression: a 150-degree turn cuts back 680 units, past the start of a 600-unit
        // segment.
        {"cut-back longer than a segment stays",
         300,
         {{0, 0}, {600, 0}, {80, 300}},
         {{0, 0}, {600, 0}, {80, 300}}},
        {"start corner of a closed curve",
         300,
         {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}, {0, 0}},
         {{408, 0},
          {1591, 0},
          {2000, 408},
          {2000, 1591},
          {1591, 2000},
          {408, 2000},
          {0, 1591},
          {0, 408},
          {408, 0}}},
        {"two points", 300, {{0, 0}, {2000, 0}}, {{0, 0}, {2000, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Settings.m_nDirllerDimension = c.nDiameter;
        auto pCurve = MakeCurve(c.in);
        // On a closed curve the start corner (0, 0) is relieved too: the first and last points
        // both become (408, 0), and (0, 408) comes just before the last.
        pCurve->CornerRelief();
        EXPECT_THAT(pCurve->Pts(), ElementsAreArray(c.out));
    }
}
} // namespace
