/*
 * Checks the bookkeeping methods of a single CCurve against small hand-built point lists: closing,
 * bounding box, length, outline and orientation flags, point-in-polygon and screen hit tests,
 * rectangle detection, angle wrapping, corner offsets, copying, screen points and the break list.
 * Curves come from MakeCurve and the CurveTest fixture, which place world point (x, y) at pixel
 * (80 + x, 550 - y). Most tests are tables run under SCOPED_TRACE, each case on a fresh curve, so
 * no state passes between cases. Several tests first set a flag to the opposite of the expected
 * value, so the method under test must write it.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/GeomUtil.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
using CurveRecordTest = CurveTest;

// kCwSquare goes up, right and then down with y pointing up, so it turns clockwise; kCcwSquare
// runs the other way. Both repeat the start as their last point.
const std::vector<CPoint> kCwSquare = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {0, 0}};
const std::vector<CPoint> kCcwSquare = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};

TEST_F(CurveRecordTest, ConstructorDefaults)
{
    CCurve curve;
    EXPECT_TRUE(curve.Pts().empty() && curve.ScrPts().empty() && curve.CompPts().empty() &&
                curve.ScrCompPts().empty());
    EXPECT_EQ(curve.m_nTool, TOOL_PEN);
    EXPECT_EQ(curve.m_nComp, COMP_NONE);
    EXPECT_FALSE(curve.m_bSelected);
    EXPECT_FALSE(curve.m_bClosed);
    EXPECT_FALSE(curve.m_bOutline);
    EXPECT_EQ(curve.BreakCount(), 0);
}

TEST_F(CurveRecordTest, AutoClose)
{
    struct Case
    {
        const char* name;
        std::vector<CPoint> in;
        BOOL bClosed;
        std::vector<CPoint> out;
    };
    // Ends 39 apart close and ends 40 apart stay open. The 30 x 30 square's ends are only 30
    // apart, yet it stays open, so the gap alone does not decide.
    const Case cases[] = {
        {"ends 39 apart: closing point appended",
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 39}},
         TRUE,
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 39}, {0, 0}}},
        {"ends 40 apart with 4 points: stays open",
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 40}},
         FALSE,
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 40}}},
        {"30 x 30 square under 1 mm stays open",
         {{0, 0}, {30, 0}, {30, 30}, {0, 30}},
         FALSE,
         {{0, 0}, {30, 0}, {30, 30}, {0, 30}}},
        {"overshooting end: last point replaced by the start",
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 10}, {-50, 0}},
         TRUE,
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 10}, {0, 0}}},
        {"last-but-one on the start: last point dropped",
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {-500, 0}},
         TRUE,
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}},
        {"already closed", kCcwSquare, TRUE, kCcwSquare},
        {"two points", {{0, 0}, {1000, 0}}, FALSE, {{0, 0}, {1000, 0}}},
        {"no points", {}, FALSE, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve(c.in);
        // Setting the flag first means that the cases expecting FALSE show AutoClose clearing it.
        pCurve->m_bClosed = TRUE;
        pCurve->AutoClose();
        EXPECT_EQ(pCurve->m_bClosed, c.bClosed);
        EXPECT_THAT(pCurve->Pts(), ElementsAreArray(c.out));
    }
}

TEST_F(CurveRecordTest, CheckClosedAndBoundingBox)
{
    auto pCurve = MakeCurve({{5, -7}, {300, 20}, {-40, 90}, {5, -7}});
    pCurve->CheckClosed();
    EXPECT_TRUE(pCurve->m_bClosed);
    pCurve->CalcBoundingBox();
    EXPECT_EQ(pCurve->m_nMinX, -40);
    EXPECT_EQ(pCurve->m_nMaxX, 300);
    EXPECT_EQ(pCurve->m_nMinY, -7);
    EXPECT_EQ(pCurve->m_nMaxY, 90);
    // Width and height are max minus min: 300 - (-40) = 340 and 90 - (-7) = 97.
    EXPECT_EQ(pCurve->m_nWidth, 340);
    EXPECT_EQ(pCurve->m_nHeight, 97);

    auto pTwo = MakeCurve({{0, 0}, {0, 0}});
    pTwo->CheckClosed();
    EXPECT_FALSE(pTwo->m_bClosed) << "two equal points are not a closed curve";
}

TEST_F(CurveRecordTest, CalcLengthDropsConsecutiveDuplicates)
{
    auto pCurve = MakeCurve({{0, 0}, {0, 0}, {30, 40}, {30, 40}});
    pCurve->CalcLength();
    EXPECT_THAT(pCurve->Pts(), ElementsAre(CPoint(0, 0), CPoint(30, 40)));
    // Once the duplicates are gone, the single segment (0,0)-(30,40) is 50 long.
    EXPECT_DOUBLE_EQ(pCurve->m_dLength, 50.0);

    auto pOne = MakeCurve({{7, 7}});
    // Starting at 99 shows that a one-point curve has its length reset to 0 rather than left
    // alone.
    pOne->m_dLength = 99.0;
    pOne->CalcLength();
    EXPECT_EQ(pOne->m_dLength, 0.0);
}

TEST_F(CurveRecordTest, SetOutlineFlag)
{
    const std::vector<CPoint> sq900 = {{0, 0}, {900, 0}, {900, 900}, {0, 900}, {0, 0}};
    const std::vector<CPoint> sq700 = {{0, 0}, {700, 0}, {700, 700}, {0, 700}, {0, 0}};
    struct Case
    {
        const char* name;
        std::vector<CPoint> pts;
        int nTool;
        BOOL bOutline;
    };
    // The 900-unit square qualifies and the 700-unit one does not. Tool -1 qualifies, as its case
    // name says, because the tool is compared unsigned.
    const Case cases[] = {
        {"900-unit SP2 square", sq900, TOOL_KNIFE, TRUE},
        {"pen curves never qualify", sq900, TOOL_PEN, FALSE},
        {"700 units is under 20 mm", sq700, TOOL_KNIFE, FALSE},
        {"3 points", {{0, 0}, {900, 900}, {0, 0}}, TOOL_KNIFE, FALSE},
        {"open", {{0, 0}, {900, 0}, {900, 900}, {0, 900}}, TOOL_MILL3, FALSE},
        {"narrow strip under 2.5 mm",
         {{0, 0}, {900, 0}, {900, 90}, {0, 90}, {0, 0}},
         TOOL_MILL3,
         FALSE},
        {"tool compared unsigned", sq900, -1, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve(c.pts, c.nTool);
        // AutoClose runs first, so the flag sees the curve as closing leaves it; the open case's
        // ends are 900 apart and it stays open.
        pCurve->AutoClose();
        pCurve->SetOutlineFlag();
        EXPECT_EQ(pCurve->m_bOutline, c.bOutline);
    }
}

TEST_F(CurveRecordTest, CalcOrientation)
{
    auto pCw = MakeClosedCurve(kCwSquare);
    pCw->CalcOrientation();
    EXPECT_TRUE(pCw->m_bClockwise);

    auto pCcw = MakeClosedCurve(kCcwSquare);
    // Starting at TRUE shows that CalcOrientation clears the flag for a counterclockwise square.
    pCcw->m_bClockwise = TRUE;
    pCcw->CalcOrientation();
    EXPECT_FALSE(pCcw->m_bClockwise);

    // These points wind clockwise, but the curve is open, so the flag stays FALSE.
    auto pOpen = MakeCurve({{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}});
    pOpen->CalcOrientation();
    EXPECT_FALSE(pOpen->m_bClockwise);
}

// Regression: a closed flag left on a curve of fewer than 3 points read before the array.
TEST_F(CurveRecordTest, StaleClosedFlagOnTooFewPointsIsHarmless)
{
    for (const std::vector<CPoint>& pts :
         {std::vector<CPoint>{}, std::vector<CPoint>{{5, 5}}, std::vector<CPoint>{{0, 0}, {9, 9}}})
    {
        SCOPED_TRACE(pts.size());
        auto pCurve = MakeCurve(pts, TOOL_MILL3);
        pCurve->m_bClosed = TRUE;
        // A large bounding box is set so that methods reading it do not stop on an empty box.
        pCurve->m_nMinX = pCurve->m_nMinY = 0;
        pCurve->m_nMaxX = pCurve->m_nMaxY = 5000;
        pCurve->CalcOrientation();
        EXPECT_FALSE(pCurve->m_bClockwise);
        pCurve->CalcInsideCompensation();
        EXPECT_TRUE(pCurve->CompPts().empty());
        pCurve->CalcOutsideCompensation();
        pCurve->CornerRelief();
        pCurve->Reverse();
    }
}

TEST_F(CurveRecordTest, PointInPolygon)
{
    auto pCw = MakeCurve(kCwSquare);
    auto pCcw = MakeCurve(kCcwSquare);
    EXPECT_TRUE(pCw->PointInPolygon(500, 500));
    EXPECT_TRUE(pCcw->PointInPolygon(500, 500));
    EXPECT_FALSE(pCw->PointInPolygon(1500, 500));
    EXPECT_FALSE(pCcw->PointInPolygon(500, -1));
    // On an edge s is 0 and that edge does not count: the left edge lies inside (the right
    // edge counts), the right edge outside.
    EXPECT_TRUE(pCcw->PointInPolygon(0, 500));
    EXPECT_FALSE(pCcw->PointInPolygon(1000, 500));
    // No implied closing edge: left of the square, the missing left edge does not cancel
    // the right one.
    auto pOpen = MakeCurve({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    EXPECT_FALSE(pCcw->PointInPolygon(-500, 500));
    EXPECT_TRUE(pOpen->PointInPolygon(-500, 500));
    EXPECT_FALSE(MakeCurve({{0, 0}})->PointInPolygon(0, 0));
}

TEST_F(CurveRecordTest, HitTestWithinFourPixels)
{
    // With scale 1 and client height 600 the world origin is pixel (80, 550).
    auto pLine = MakeCurve({{0, 0}, {100, 0}});
    struct Case
    {
        int x, y;
        BOOL bHit;
    };
    // The line lies on pixels (80,550)-(180,550). A point 3 pixels above or below hits and 5
    // pixels misses. Past either end, 3 pixels still hits and 5 misses.
    const Case lineCases[] = {
        {130, 553, TRUE}, {130, 547, TRUE}, {130, 555, FALSE}, {130, 545, FALSE},
        {183, 550, TRUE}, {77, 550, TRUE},  {185, 550, FALSE}, {75, 550, FALSE},
    };
    for (const Case& c : lineCases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << ',' << c.y);
        EXPECT_EQ(pLine->HitTest(c.x, c.y), c.bHit);
    }

    // This segment lies on pixels (80,550)-(180,450), whose midpoint is (130,500).
    auto pDiagonal = MakeCurve({{0, 0}, {100, 100}});
    EXPECT_TRUE(pDiagonal->HitTest(132, 502));  // 2.8 pixels off the middle
    EXPECT_TRUE(pDiagonal->HitTest(128, 498));  // 2.8 pixels off on the other side
    EXPECT_FALSE(pDiagonal->HitTest(134, 504)); // 5.7 pixels off
    EXPECT_FALSE(pDiagonal->HitTest(126, 496));
    // A single point or an empty curve never hits, even on the point's own pixel.
    EXPECT_FALSE(MakeCurve({{0, 0}})->HitTest(80, 550));
    EXPECT_FALSE(MakeCurve({})->HitTest(80, 550));
}

TEST_F(CurveRecordTest, IsInScreenRectExcludesRightAndBottom)
{
    auto pCurve = MakeCurve({{0, 0}, {100, 100}});
    pCurve->CalcBoundingBox();
    // The box maps to (80, 550) and (180, 450).
    EXPECT_TRUE(pCurve->IsInScreenRect(CRect(80, 450, 181, 551)));
    // A right edge of 180 or a bottom of 550 fails, so the rectangle must reach one pixel past the
    // box on those sides; a left edge of 81 cuts off column 80.
    EXPECT_FALSE(pCurve->IsInScreenRect(CRect(80, 450, 180, 551)));
    EXPECT_FALSE(pCurve->IsInScreenRect(CRect(80, 450, 181, 550)));
    EXPECT_FALSE(pCurve->IsInScreenRect(CRect(81, 450, 181, 551)));
}

TEST_F(CurveRecordTest, IsAxisRectangle)
{
    struct Case
    {
        const char* name;
        std::vector<CPoint> pts;
        BOOL bRect;
    };
    // Only closed five-point outlines with axis-parallel edges pass, whichever way the first edge
    // runs.
    const Case cases[] = {
        {"first edge horizontal", {{0, 0}, {300, 0}, {300, 100}, {0, 100}, {0, 0}}, TRUE},
        {"first edge vertical", {{0, 0}, {0, 100}, {300, 100}, {300, 0}, {0, 0}}, TRUE},
        {"open, 4 points", {{0, 0}, {300, 0}, {300, 100}, {0, 100}}, FALSE},
        {"rotated square", {{0, 100}, {100, 0}, {200, 100}, {100, 200}, {0, 100}}, FALSE},
        {"6 points", {{0, 0}, {150, 0}, {300, 0}, {300, 100}, {0, 100}, {0, 0}}, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeCurve(c.pts)->IsAxisRectangle(), c.bRect);
    }
}

TEST_F(CurveRecordTest, NormalizeAngleUsesTenPlacePi)
{
    // Angles wrap into (-3.1415926535, 3.1415926535]: the lower end maps to the upper, and 10
    // needs two subtractions of 6.283185307.
    EXPECT_NEAR(NormalizeAngle(3 * M_PI / 2), -M_PI / 2, 1e-9);
    EXPECT_DOUBLE_EQ(NormalizeAngle(-3.1415926535), 3.1415926535);
    EXPECT_DOUBLE_EQ(NormalizeAngle(3.1415926535), 3.1415926535);
    EXPECT_DOUBLE_EQ(NormalizeAngle(10.0), 10.0 - 2 * 6.283185307);
    EXPECT_DOUBLE_EQ(NormalizeAngle(-0.5), -0.5);
}

TEST_F(CurveRecordTest, OffsetCornerPoint)
{
    struct Case
    {
        const char* name;
        CPoint pts[3];
        double d;
        BOOL bRight;
        CPoint out;
    };
    // The right side of a +x segment is -y. For a left turn, both offset lines meet at the outer
    // corner (1020, -20). With no turn or a full reversal, only the incoming normal is used. When
    // the incoming segment has zero length, the outgoing direction is +y, whose right normal is
    // +x, giving (20, 0).
    const Case cases[] = {
        {"left turn, right side", {{0, 0}, {1000, 0}, {1000, 1000}}, 20.0, TRUE, {1020, -20}},
        {"left turn, left side", {{0, 0}, {1000, 0}, {1000, 1000}}, 20.0, FALSE, {980, 20}},
        {"no turn: incoming normal", {{0, 0}, {500, 0}, {1000, 0}}, 60.0, TRUE, {500, -60}},
        {"full reversal: incoming normal", {{0, 0}, {1000, 0}, {0, 0}}, 60.0, TRUE, {1000, -60}},
        // Regression: the float slopes of these collinear segments differ, and the plain
        // intersection lands at (4096, 3797), far off the path.
        {"collinear with unequal float slopes",
         {{6649, 1421}, {5971, 2045}, {3937, 3917}},
         20.0,
         TRUE,
         {5984, 2059}},
        {"zero-length incoming segment takes the outgoing normal",
         {{0, 0}, {0, 0}, {0, 1000}},
         20.0,
         TRUE,
         {20, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CCurve::OffsetCornerPoint(c.pts, c.d, c.bRight), c.out);
    }
}

TEST_F(CurveRecordTest, CopyTakesEditingStateOnly)
{
    auto pSrc = MakeCurve(kCcwSquare, TOOL_MILL4);
    pSrc->AutoClose();
    pSrc->m_bOutline = TRUE;
    pSrc->m_bSelected = TRUE;
    pSrc->m_nComp = COMP_OUTSIDE;
    pSrc->CalcOutsideCompensation();
    pSrc->CalcLength();
    pSrc->CalcOrientation();
    pSrc->m_bClockwise = TRUE;
    pSrc->m_nPen = 3;
    pSrc->m_nSrcIndex = 4;
    pSrc->AddBreak(2);

    // The source set its length, orientation, pen, source index and a break, yet the copy has all
    // of these at zero; points, compensated points, flags, tool, mode and bounding-box extremes
    // carry over.
    CCurve copy;
    copy.Copy(pSrc.get());
    EXPECT_EQ(copy.Pts(), pSrc->Pts());
    EXPECT_EQ(copy.CompPts(), pSrc->CompPts());
    EXPECT_TRUE(copy.m_bOutline);
    EXPECT_TRUE(copy.m_bClosed);
    EXPECT_TRUE(copy.m_bSelected);
    EXPECT_EQ(copy.m_nTool, TOOL_MILL4);
    EXPECT_EQ(copy.m_nComp, COMP_OUTSIDE);
    EXPECT_EQ(copy.m_nMaxX, 1000);
    EXPECT_EQ(copy.m_nMinY, 0);
    EXPECT_EQ(copy.m_nWidth, 0);
    EXPECT_EQ(copy.m_nHeight, 0);
    EXPECT_EQ(copy.m_dLength, 0.0);
    EXPECT_FALSE(copy.m_bClockwise);
    EXPECT_EQ(copy.m_nPen, 0);
    EXPECT_EQ(copy.m_nSrcIndex, 0);
    EXPECT_EQ(copy.BreakCount(), 0);
    // The screen copies are rebuilt, the compensated one too while compensation is on.
    EXPECT_EQ(copy.ScrPts().front(), CPoint(80, 550));
    EXPECT_EQ(copy.ScrCompPts().size(), copy.CompPts().size());
}

TEST_F(CurveRecordTest, UpdateScreenPtsFollowsCompensationMode)
{
    auto pCurve = MakeCurve({{0, 0}, {100, 200}});
    // A compensated point is present while the mode is none, so only the main points are mapped;
    // once the mode is inside, (-10,-10) maps to (70,560).
    pCurve->EditCompPts() = {{-10, -10}};
    pCurve->UpdateScreenPts();
    EXPECT_THAT(pCurve->ScrPts(), ElementsAre(CPoint(80, 550), CPoint(180, 350)));
    EXPECT_TRUE(pCurve->ScrCompPts().empty());
    pCurve->m_nComp = COMP_INSIDE;
    pCurve->UpdateScreenPts();
    EXPECT_THAT(pCurve->ScrCompPts(), ElementsAre(CPoint(70, 560)));
}

// A curve crossed more than 2,000 times in all keeps every break: the cap applies to the
// crossings of one segment, not to the curve.
TEST_F(CurveRecordTest, BreakListGrowsPastTwoThousand)
{
    CCurve curve;
    // 5000 breaks, well past 2000, so a per-curve cap would show up as a short list.
    for (int i = 0; i < 5000; ++i)
        curve.AddBreak(i);
    EXPECT_EQ(curve.BreakCount(), 5000);
    ASSERT_EQ(curve.Breaks().size(), 5000u);
    EXPECT_EQ(curve.Breaks()[2000], 2000);
    EXPECT_EQ(curve.Breaks().back(), 4999);
    curve.ClearBreaks();
    EXPECT_EQ(curve.BreakCount(), 0);
    EXPECT_TRUE(curve.Breaks().empty());
    // An unused break list costs nothing beyond the empty vector.
    EXPECT_LT(sizeof(CCurve), 512u);
}
} // namespace
