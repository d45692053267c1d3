/*
 * Tests of CPiece::CreateOutlineV1, which builds a frame around a rectangular piece, and of
 * AddLocatingBoxesV1, which adds two locating boxes beside it. Each test sets fields of the global
 * g_FrameV1 block, which the FrameTest fixture resets to defaults and later restores. It then
 * builds a piece from MakeRectPiece, runs a builder and checks the resulting curves. On success
 * the frame becomes curve 0, the piece's own rectangle stays at 1, and the boxes become 2 and 3.
 * On failure the tests expect -1, one recorded message, and the piece and parameter block left as
 * they were.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FrameTestUtil.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
using FrameV1Test = FrameTest;

// Fed into parameters to check that non-finite values are rejected rather than built.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The message expected under the fixture's LANG_CHINESE setting. It is the same text for every
// unbuildable V1 frame, not only for radius failures.
const char* const kRadiusZh = "圆角半径设置过大,创建外框失败";

// 200 x 100 mm; with the default 30 mm margins the frame spans x 2800..13200, y 2800..9200.
std::unique_ptr<CPiece> MakeDefaultPiece()
{
    // Units are 40 per mm here (200 mm = 8000 units), so a 30 mm margin is 1200 units: 4000 - 1200
    // = 2800 and 12000 + 1200 = 13200.
    return MakeRectPiece(4000, 4000, 12000, 8000);
}

// Centres of the notches in path order, read from their bottom points, which lie on the
// bottom line d (x = d on the left and right sides, y = d on the bottom and top sides).
std::vector<int> NotchCentres(const CPointArray& pts, bool bVertical, int d)
{
    // Only segments with both ends on line d count, which is the flat bottom of a rectangular
    // notch. The callers that use this set bArcNotch to 0.
    std::vector<int> centres;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    {
        const int a = bVertical ? pts[i].x : pts[i].y;
        const int b = bVertical ? pts[i + 1].x : pts[i + 1].y;
        if (a == d && b == d)
        {
            const int u = bVertical ? pts[i].y : pts[i].x;
            const int v = bVertical ? pts[i + 1].y : pts[i + 1].x;
            // The midpoint is taken with integer division, which is exact for the even coordinates
            // in these cases.
            centres.push_back((u + v) / 2);
            // Skips the bottom's end point so it cannot start a second pair on the same line.
            ++i;
        }
    }
    return centres;
}

// Point counts break down by corner: a sharp corner adds 1 point, a 30 mm rounded one 95, and a 40
// mm one 101, because its steps are capped at 100. With the left corners sharp, the path starts at
// the top-left corner (2800, 9200). When the top-left corner is rounded, it starts at that arc's
// end on the left edge, 9200 - 1200 = 8000.
TEST_F(FrameV1Test, BuildsFrameAroundRectangularPiece)
{
    struct Case
    {
        const char* name;
        std::function<void(FrameParamsV1&)> set;
        std::size_t nPoints;
        CPoint start;
    };
    // Each rounded corner of 30 mm has 95 points, a sharp one 1; the default notch (one arc
    // notch at the centre of a 100 mm side) has 34.
    const Case cases[] = {
        {"defaults: right corners rounded",
         [](FrameParamsV1&) {},
         1 + 1 + 95 + 95 + 1,
         {2800, 9200}},
        {"all corners rounded",
         [](FrameParamsV1& p) { p.bRoundLT = p.bRoundLB = 1; },
         1 + 95 * 4,
         {2800, 8000}},
        {"radius 40 mm: steps limited to 100",
         [](FrameParamsV1& p) { p.dCornerRadius = 40; },
         1 + 1 + 101 + 101 + 1,
         {2800, 9200}},
        {"radius 0: a rounded corner is two equal points",
         [](FrameParamsV1& p) { p.dCornerRadius = 0; },
         1 + 1 + 2 + 2 + 1,
         {2800, 9200}},
        {"no corner rounded",
         [](FrameParamsV1& p) { p.bRoundRT = p.bRoundRB = 0; },
         5,
         {2800, 9200}},
        {"left notches keep the left corners sharp",
         [](FrameParamsV1& p)
         {
             p.bRoundLT = p.bRoundLB = 1;
             p.nNotchSide = FRAME_SIDE_LEFT;
         },
         1 + 34 + 1 + 95 + 95 + 1,
         {2800, 9200}},
        {"top notches keep the top corners sharp",
         [](FrameParamsV1& p)
         {
             p.bRoundLT = p.bRoundLB = 1;
             p.nNotchSide = FRAME_SIDE_TOP;
         },
         1 + 95 + 95 + 1 + 34 + 1,
         {2800, 9200}},
        {"bottom notches keep the bottom corners sharp",
         [](FrameParamsV1& p)
         {
             p.bRoundLT = p.bRoundLB = 1;
             p.nNotchSide = FRAME_SIDE_BOTTOM;
         },
         1 + 1 + 34 + 1 + 95 + 95,
         {2800, 8000}},
        {"a side selector out of range adds nothing",
         [](FrameParamsV1& p) { p.nNotchSide = static_cast<FrameSide>(7); },
         1 + 1 + 95 + 95 + 1,
         {2800, 9200}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh block, because set() changes only some fields and the
        // previous case changed others.
        g_FrameV1 = FrameParamsV1();
        c.set(g_FrameV1);
        auto pPiece = MakeDefaultPiece();
        // ASSERT rather than EXPECT, because the checks below index the curves the call creates.
        ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
        EXPECT_TRUE(m_messages.Texts().empty());
        // Two curves: the new frame at index 0 and the piece's original rectangle after it.
        ASSERT_EQ(pPiece->m_arrCurves.size(), 2u);
        const CCurve& frame = *pPiece->m_arrCurves[0];
        const CPointArray& pts = frame.Pts();
        EXPECT_EQ(pts.size(), c.nPoints);
        EXPECT_EQ(pts.front(), c.start);
        EXPECT_EQ(pts.back(), pts.front());
        // A positive twice-area means the default path runs counter-clockwise.
        EXPECT_GT(SignedArea2(pts), 0) << "runs counter-clockwise";
        EXPECT_EQ(frame.m_bOutline, TRUE);
        EXPECT_EQ(frame.m_bClosed, TRUE);
        EXPECT_EQ(frame.m_bSelected, FALSE);
        EXPECT_EQ(frame.m_nTool, TOOL_MILL3);
        EXPECT_EQ(frame.m_nComp, COMP_NONE);
        EXPECT_EQ(BoxOf(frame), (PieceBox{2800, 13200, 2800, 9200}));
        // The piece's own box must grow to the frame's box, not stay at the rectangle's
        // 4000..12000 range.
        EXPECT_EQ(BoxOf(*pPiece), (PieceBox{2800, 13200, 2800, 9200}));
        // Clears this case's messages so the next case's empty check sees only its own.
        m_messages.Clear();
    }
}

TEST_F(FrameV1Test, CornerArcsRunBetweenTheSides)
{
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
    const CPointArray& pts = FramePts(*pPiece);
    // (L, T), (L, B), then the bottom-right arc from the bottom edge and the top-right arc
    // from the right edge.
    EXPECT_EQ(pts[1], CPoint(2800, 2800));
    // The bottom-right arc starts 1200 units (the 30 mm radius) before the right edge.
    EXPECT_EQ(pts[2], CPoint(12000, 2800));
    // Index 97 is the first point after the 95-point bottom-right arc (indices 2..96), so it
    // begins the top-right arc 1200 below the top.
    EXPECT_EQ(pts[2 + 95], CPoint(13200, 8000));
    EXPECT_EQ(pts[2 + 94].x, 13200);
    // Index 191 ends the top-right arc on the top edge; index 192 then closes the path on the
    // start point.
    EXPECT_EQ(pts[2 + 95 + 94].y, 9200);
}

TEST_F(FrameV1Test, CornerRadiusMustFitTheFrame)
{
    struct Case
    {
        const char* name;
        // In these cases, twice the radius in units must not exceed the frame's height or width.
        // For example, 80 mm gives 2 × 3200 = 6400, which fits exactly, while 80.01 mm gives
        // 6400.8, which does not. The 40000 piece height makes the width of 10400 the limit, so
        // 130 mm (5200 units) just fits.
        int nPieceHeight;
        double dRadius;
        int nResult;
    };
    // The frame is 10400 units wide and (height + 2400) high.
    const Case cases[] = {
        {"30 mm on a 100 mm piece", 4000, 30, 0}, {"81 mm: 2 x 3240 > 6400", 4000, 81, -1},
        {"just fits the height", 4000, 80, 0},    {"just too high", 4000, 80.01, -1},
        {"just fits the width", 40000, 130, 0},   {"just too wide", 40000, 130.01, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // g_FrameV1 is not reset between cases; only dCornerRadius changes, so clearing messages
        // is all the isolation needed.
        m_messages.Clear();
        g_FrameV1.dCornerRadius = c.dRadius;
        auto pPiece = MakeRectPiece(4000, 4000, 12000, 4000 + c.nPieceHeight);
        const PieceBox before = BoxOf(*pPiece);
        EXPECT_EQ(pPiece->CreateOutlineV1(), c.nResult);
        // Success is checked by the return value alone. The message and no-change checks apply
        // only to failures.
        if (c.nResult == 0)
            continue;
        EXPECT_THAT(m_messages.Texts(), ElementsAre(kRadiusZh));
        EXPECT_EQ(pPiece->m_arrCurves.size(), 1u);
        // A failed build must not touch the piece's box, nor append a partial frame.
        EXPECT_EQ(BoxOf(*pPiece), before);
    }
}

TEST_F(FrameV1Test, FailureMessageFollowsLanguage)
{
    // The language is read when the message is shown, so switching to English changes the text.
    g_Settings.m_nLanguage = LANG_ENGLISH;
    g_FrameV1.dCornerRadius = 81;
    auto pPiece = MakeDefaultPiece();
    EXPECT_EQ(pPiece->CreateOutlineV1(), -1);
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Radius of arc is too long"));
}

TEST_F(FrameV1Test, NotchPositionsFollowSpacingAndLimit)
{
    struct Case
    {
        const char* name;
        FrameSide nSide;
        double dSpacing;
        int nLimit;
        std::vector<int> centres; // in path order
    };
    // Frame height 1000 mm (40000 units), width 10400 units; piece centre (8000, 22800).
    const Case cases[] = {
        {"limit 3 keeps the middle three", FRAME_SIDE_LEFT, 250, 3, {32800, 22800, 12800}},
        {"limit 4 keeps three too", FRAME_SIDE_LEFT, 250, 4, {32800, 22800, 12800}},
        {"limit 1 keeps the centre one", FRAME_SIDE_LEFT, 250, 1, {22800}},
        {"limit 2 keeps the centre one", FRAME_SIDE_LEFT, 250, 2, {22800}},
        {"limit 0 keeps all five", FRAME_SIDE_LEFT, 250, 0, {42800, 32800, 22800, 12800, 2800}},
        {"limit 5 keeps all five", FRAME_SIDE_LEFT, 250, 5, {42800, 32800, 22800, 12800, 2800}},
        {"limit 6 keeps all five", FRAME_SIDE_LEFT, 250, 6, {42800, 32800, 22800, 12800, 2800}},
        {"a negative limit keeps none", FRAME_SIDE_LEFT, 250, -1, {}},
        {"right side runs upward", FRAME_SIDE_RIGHT, 250, 0, {2800, 12800, 22800, 32800, 42800}},
        {"bottom side runs rightward", FRAME_SIDE_BOTTOM, 50, 0, {4000, 6000, 8000, 10000, 12000}},
        {"top side runs leftward", FRAME_SIDE_TOP, 50, 0, {12000, 10000, 8000, 6000, 4000}},
        {"spacing wider than the side: one notch", FRAME_SIDE_TOP, 500, 0, {8000}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_FrameV1 = FrameParamsV1();
        // Rectangular notches add exactly 4 points each. With both right corners sharp, the frame
        // has 5 points plus 4 per notch, which the size check below relies on.
        g_FrameV1.bArcNotch = 0;
        g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 0;
        g_FrameV1.nNotchSide = c.nSide;
        g_FrameV1.dNotchSpacing = c.dSpacing;
        g_FrameV1.nNotchLimit = c.nLimit;
        auto pPiece = MakeRectPiece(4000, 4000, 12000, 41600);
        ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
        // Depth 612 units from the frame edges 2800, 2800, 13200 and 42800.
        const bool bVertical = c.nSide == FRAME_SIDE_LEFT || c.nSide == FRAME_SIDE_RIGHT;
        // The notch bottom line lies 612 units inside the notched edge, for example 2800 + 612 on
        // the left and 42800 - 612 on the top.
        const int d = c.nSide == FRAME_SIDE_LEFT     ? 3412
                      : c.nSide == FRAME_SIDE_BOTTOM ? 3412
                      : c.nSide == FRAME_SIDE_RIGHT  ? 12588
                                                     : 42188;
        EXPECT_THAT(NotchCentres(FramePts(*pPiece), bVertical, d), ElementsAreArray(c.centres));
        EXPECT_EQ(FramePts(*pPiece).size(), 5 + 4 * c.centres.size());
    }
}

TEST_F(FrameV1Test, NotchShapeIsCorrectedByTheCutter)
{
    // Defaults with a 3 mm cutter: W' = 72, h = 36, P' = 612, R' = 340, nf = 13, ns = 5.
    g_FrameV1.nNotchSide = FRAME_SIDE_LEFT;
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
    const CPointArray& pts = FramePts(*pPiece);
    ASSERT_EQ(pts.size(), 1 + 34 + 1 + 95 + 95 + 1u);
    // First fillet: centre (3140, 6376), from the edge to the upper wall.
    EXPECT_EQ(pts[1], CPoint(2800, 6376));
    // Index 14 ends the first fillet's 13 steps (14 points) on the upper wall, 36 (h) above the
    // centre.
    EXPECT_EQ(pts[14].y, 6036);
    // Half circle: centre (3376, 6000), radius 36.
    EXPECT_EQ(pts[15], CPoint(3376, 6036));
    // The half circle has 5 steps, so points 15..20; it ends at the same x on the lower wall. Its
    // centre lies 612 - 36 in from the edge, so its far side reaches 3412, the notch depth.
    EXPECT_EQ(pts[20].x, 3376);
    // Second fillet: centre (3140, 5624), from the lower wall to the edge.
    EXPECT_EQ(pts[21], CPoint(3140, 5964));
    // The second fillet mirrors the first over indices 21..34, giving 14 + 6 + 14 = 34 notch
    // points.
    EXPECT_EQ(pts[34], CPoint(2800, 5624));
}

TEST_F(FrameV1Test, ArcNotchNeedsAFilletOfTenUnits)
{
    struct Case
    {
        const char* name;
        int bArcNotch;
        double dRadius;
        std::size_t nNotchPoints;
    };
    // Each arc notch is two fillets of nf + 1 points plus a 6-point half circle; a rectangle is 4
    // points. R' below 10 units switches to the rectangle, and R' above P' - h is cut down to it.
    const Case cases[] = {
        {"R' = 10 gives arcs (nf = 3)", 1, 1.75, 2 * 4 + 6},
        {"R' = 9 falls back to a rectangle", 1, 1.74, 4},
        {"arc notches switched off", 0, 10, 4},
        {"R' clamped to P' - h = 576 (nf = 22)", 1, 100, 2 * 23 + 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_FrameV1.nNotchSide = FRAME_SIDE_LEFT;
        g_FrameV1.bArcNotch = c.bArcNotch;
        g_FrameV1.dNotchRadius = c.dRadius;
        auto pPiece = MakeDefaultPiece();
        ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
        // 193 is the default frame without notches: two sharp left corners, two rounded right ones
        // and the closing point.
        EXPECT_EQ(FramePts(*pPiece).size(), 193 + c.nNotchPoints);
    }
}

TEST_F(FrameV1Test, ArcNotchHasTheSameDepthOnEverySide)
{
    // A 5 mm notch gives W' = 80 and an even bottom step count (6), so the bottom holds its
    // deepest point; it must lie 612 units inside the frame edge on every side.
    for (FrameSide nSide : {FRAME_SIDE_LEFT, FRAME_SIDE_BOTTOM, FRAME_SIDE_RIGHT, FRAME_SIDE_TOP})
    {
        SCOPED_TRACE(nSide);
        g_FrameV1.nNotchSide = nSide;
        g_FrameV1.dNotchWidth = 5.0;
        auto pPiece = MakeDefaultPiece();
        ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
        // Only points in the half of the frame near the notched side are scanned. Each is measured
        // inward from that side's edge, so the maximum is the notch depth.
        int nDepth = 0;
        for (const CPoint& pt : FramePts(*pPiece))
        {
            switch (nSide)
            {
            case FRAME_SIDE_LEFT:
                if (pt.x < 6000)
                    nDepth = std::max(nDepth, pt.x - 2800);
                break;
            case FRAME_SIDE_BOTTOM:
                if (pt.y < 6000)
                    nDepth = std::max(nDepth, pt.y - 2800);
                break;
            case FRAME_SIDE_RIGHT:
                if (pt.x > 10000)
                    nDepth = std::max(nDepth, 13200 - pt.x);
                break;
            default:
                if (pt.y > 6000)
                    nDepth = std::max(nDepth, 9200 - pt.y);
                break;
            }
        }
        EXPECT_EQ(nDepth, 612);
    }
}

TEST_F(FrameV1Test, UnbuildableValuesFailWithTheMessage)
{
    struct Case
    {
        const char* name;
        std::function<void(FrameParamsV1&)> set;
        int nDiameter;
        int nPieceX; // left edge of a 200 mm wide piece
    };
    // Each case must fail as a whole. The 300 diameter is the value the passing cases use, INT_MAX
    // tests an oversized cutter, and the last case puts the piece near the top of the int range.
    const Case cases[] = {
        {"notch spacing 0", [](FrameParamsV1& p) { p.dNotchSpacing = 0; }, 300, 4000},
        {"negative notch spacing", [](FrameParamsV1& p) { p.dNotchSpacing = -250; }, 300, 4000},
        {"NaN notch spacing", [](FrameParamsV1& p) { p.dNotchSpacing = kNaN; }, 300, 4000},
        {"infinite notch spacing",
         [](FrameParamsV1& p) { p.dNotchSpacing = std::numeric_limits<double>::infinity(); }, 300,
         4000},
        {"NaN notch width", [](FrameParamsV1& p) { p.dNotchWidth = kNaN; }, 300, 4000},
        {"NaN notch radius", [](FrameParamsV1& p) { p.dNotchRadius = kNaN; }, 300, 4000},
        {"millions of notches",
         [](FrameParamsV1& p)
         {
             p.dNotchSpacing = 1e-4;
             p.nNotchLimit = 0;
         },
         300, 4000},
        {"a fillet kilometres wide",
         [](FrameParamsV1& p)
         {
             p.dNotchRadius = 1e6;
             p.dNotchDepth = 2e6;
         },
         300, 4000},
        {"NaN margin", [](FrameParamsV1& p) { p.dMarginTop = kNaN; }, 300, 4000},
        {"margin beyond the coordinate range", [](FrameParamsV1& p) { p.dMarginLeft = 1e9; }, 300,
         4000},
        {"NaN corner radius", [](FrameParamsV1& p) { p.dCornerRadius = kNaN; }, 300, 4000},
        {"huge cutter", [](FrameParamsV1&) {}, INT_MAX, 4000},
        {"piece at the end of the coordinate range", [](FrameParamsV1&) {}, 300, INT_MAX - 10000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        g_FrameV1 = FrameParamsV1();
        g_FrameV1.nNotchSide = FRAME_SIDE_LEFT;
        c.set(g_FrameV1);
        // Snapshot taken after the case's changes, to prove the builder writes nothing back into
        // the block.
        const std::string strParams = g_FrameV1.ToBytes();
        // Set on every case, because the huge-cutter case would otherwise leave INT_MAX in place
        // for the cases after it.
        g_Settings.m_nDirllerDimension = c.nDiameter;
        auto pPiece = MakeRectPiece(c.nPieceX, 4000, c.nPieceX + 8000, 8000);
        const PieceBox before = BoxOf(*pPiece);
        EXPECT_EQ(pPiece->CreateOutlineV1(), -1);
        EXPECT_THAT(m_messages.Texts(), ElementsAre(kRadiusZh));
        EXPECT_EQ(pPiece->m_arrCurves.size(), 1u);
        EXPECT_EQ(BoxOf(*pPiece), before);
        EXPECT_EQ(g_FrameV1.ToBytes(), strParams) << "block left alone";
    }
}

TEST_F(FrameV1Test, NotchValuesMatterOnlyWithANotchedSide)
{
    // With the default side selector no notches are built (see the default 193-point frame), so
    // invalid notch values here must not cause a failure.
    g_FrameV1.dNotchSpacing = 0;
    g_FrameV1.dNotchWidth = kNaN;
    auto pPiece = MakeDefaultPiece();
    EXPECT_EQ(pPiece->CreateOutlineV1(), 0);
}

TEST_F(FrameV1Test, TinySpacingWithALimitStillBuilds)
{
    // The limit keeps three notches around the centre however many positions there are.
    g_FrameV1.nNotchSide = FRAME_SIDE_LEFT;
    g_FrameV1.bArcNotch = 0;
    g_FrameV1.dNotchSpacing = 1e-4;
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
    // 193 frame points plus 3 rectangular notches of 4 points. This contrasts with the failing
    // case where spacing 1e-4 is paired with a limit of 0.
    EXPECT_EQ(FramePts(*pPiece).size(), 193 + 3 * 4u);
}

TEST_F(FrameV1Test, RoundedStartCornerClosesOnTheStartPoint)
{
    // Regression: with this radius the top-left arc's last point truncates one unit away
    // from the start point, which left the closed frame open.
    g_FrameV1.bRoundLT = 1;
    g_FrameV1.dCornerRadius = 30.000000001;
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
    const CPointArray& pts = FramePts(*pPiece);
    // The start is the top-left arc's end on the left edge, truncated to 7999. The closing point
    // must repeat it exactly, not the ideal 8000.
    EXPECT_EQ(pts.front(), CPoint(2800, 7999));
    EXPECT_EQ(pts.back(), pts.front());
}

TEST_F(FrameV1Test, ClockwiseReversesTheFrameOnly)
{
    g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;
    // Rectangular boxes keep the comparison of box curves simple; only the frame's direction is
    // under test.
    g_FrameV1.bBoxArcEnds = 0;
    auto pPlain = MakeDefaultPiece();
    ASSERT_EQ(pPlain->CreateOutlineV1(), 0);
    ASSERT_EQ(pPlain->AddLocatingBoxesV1(), 0);

    g_FrameV1.bClockwise = 1;
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
    ASSERT_EQ(pPiece->AddLocatingBoxesV1(), 0);
    ASSERT_EQ(pPiece->m_arrCurves.size(), 4u);
    CPointArray reversed = FramePts(*pPlain);
    std::reverse(reversed.begin(), reversed.end());
    // The clockwise frame is the exact point-for-point reverse of the default one, so the start
    // and closing point stay the same.
    EXPECT_EQ(FramePts(*pPiece), reversed);
    EXPECT_LT(SignedArea2(FramePts(*pPiece)), 0);
    // The locating boxes do not follow bClockwise.
    for (std::size_t i : {2u, 3u})
        EXPECT_EQ(pPiece->m_arrCurves[i]->Pts(), pPlain->m_arrCurves[i]->Pts());
}

TEST_F(FrameV1Test, LocatingBoxesSitSymmetricallyOnTheirSide)
{
    struct Case
    {
        FrameSide nSide;
        std::vector<CPoint> box1, box2;
    };
    // Frame box x 2800..13200, y 2800..9200, centre (8000, 6000); r = 60, A = 1400, Q = 600,
    // F = 1080, G = 12500: the inner edges lie G + r = 12560 from the centre line.
    const Case cases[] = {
        {FRAME_SIDE_LEFT,
         {{3940, 18560}, {4420, 18560}, {4420, 19840}, {3940, 19840}, {3940, 18560}},
         {{3940, -6560}, {4420, -6560}, {4420, -7840}, {3940, -7840}, {3940, -6560}}},
        {FRAME_SIDE_BOTTOM,
         {{20560, 3940}, {21840, 3940}, {21840, 4420}, {20560, 4420}, {20560, 3940}},
         {{-4560, 3940}, {-5840, 3940}, {-5840, 4420}, {-4560, 4420}, {-4560, 3940}}},
        {FRAME_SIDE_RIGHT,
         {{12060, 18560}, {11580, 18560}, {11580, 19840}, {12060, 19840}, {12060, 18560}},
         {{12060, -6560}, {11580, -6560}, {11580, -7840}, {12060, -7840}, {12060, -6560}}},
        {FRAME_SIDE_TOP,
         {{20560, 8060}, {21840, 8060}, {21840, 7580}, {20560, 7580}, {20560, 8060}},
         {{-4560, 8060}, {-5840, 8060}, {-5840, 7580}, {-4560, 7580}, {-4560, 8060}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nSide);
        g_FrameV1.nBoxSide = c.nSide;
        g_FrameV1.bBoxArcEnds = 0;
        auto pPiece = MakeDefaultPiece();
        ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
        // The frame is built first, but the expected box positions depend only on the frame box
        // and the block values.
        EXPECT_EQ(pPiece->AddLocatingBoxesV1(), 0);
        ASSERT_EQ(pPiece->m_arrCurves.size(), 4u);
        EXPECT_EQ(pPiece->m_arrCurves[2]->Pts(), c.box1);
        EXPECT_EQ(pPiece->m_arrCurves[3]->Pts(), c.box2);
        for (std::size_t i : {2u, 3u})
        {
            const CCurve& box = *pPiece->m_arrCurves[i];
            EXPECT_EQ(box.m_bOutline, TRUE);
            EXPECT_EQ(box.m_bClosed, TRUE);
            EXPECT_EQ(box.m_nTool, TOOL_MILL3);
            EXPECT_EQ(box.m_nComp, COMP_NONE);
        }
    }
}

TEST_F(FrameV1Test, LocatingBoxEndsAreRoundedUnlessTooSmall)
{
    struct Case
    {
        const char* name;
        double dAcross;
        bool bRounded;
    };
    const Case cases[] = {
        {"default box becomes an obround", 15.0, true},
        {"4 units across stays a rectangle", 3.1, false},
        {"no width at all stays a rectangle", 3.0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;
        g_FrameV1.dBoxAcross = c.dAcross;
        auto pPiece = MakeDefaultPiece();
        ASSERT_EQ(pPiece->CreateOutlineV1(), 0);
        ASSERT_EQ(pPiece->AddLocatingBoxesV1(), 0);
        ASSERT_EQ(pPiece->m_arrCurves.size(), 4u);
        for (std::size_t i : {2u, 3u})
        {
            const CPointArray& pts = pPiece->m_arrCurves[i]->Pts();
            // Rounded ends add arc points, so more than the 5 points of a closed rectangle means
            // the ends were rounded.
            EXPECT_EQ(pts.size() > 5, c.bRounded);
            EXPECT_EQ(pts.back(), pts.front());
        }
    }
}

TEST_F(FrameV1Test, LocatingBoxesNeedASide)
{
    // 0, 5 and -1 are not sides. The call succeeds and adds nothing, even without a frame built
    // first.
    for (int nSide : {0, 5, -1})
    {
        SCOPED_TRACE(nSide);
        g_FrameV1.nBoxSide = static_cast<FrameSide>(nSide);
        auto pPiece = MakeDefaultPiece();
        EXPECT_EQ(pPiece->AddLocatingBoxesV1(), 0);
        EXPECT_EQ(pPiece->m_arrCurves.size(), 1u);
    }
}

TEST_F(FrameV1Test, UnbuildableLocatingBoxesAreLeftOut)
{
    g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;
    g_FrameV1.dBoxAlong = kNaN;
    auto pPiece = MakeDefaultPiece();
    // Unlike CreateOutlineV1, a box that cannot be built is skipped silently: the result stays 0
    // and no curve is added.
    EXPECT_EQ(pPiece->AddLocatingBoxesV1(), 0);
    EXPECT_EQ(pPiece->m_arrCurves.size(), 1u);

    // 9.6e7 units from the centre line: far, but inside the coordinate range.
    g_FrameV1.dBoxAlong = 35;
    // 2.4e6 mm at 40 units per mm is 9.6e7 units. The same piece is reused, so the two new boxes
    // make 3 curves, as no frame was built.
    g_FrameV1.dBoxFromCentre = 2.4e6;
    EXPECT_EQ(pPiece->AddLocatingBoxesV1(), 0);
    EXPECT_EQ(pPiece->m_arrCurves.size(), 3u);

    // The same distance from a piece far up puts the upper box beyond the range.
    auto pFar = MakeRectPiece(0, 950000000, 8000, 950004000);
    EXPECT_EQ(pFar->AddLocatingBoxesV1(), 0);
    // The upper box would lie near 950002000 + 9.6e7 units and is rejected. The lower box, though
    // it fits, is not added on its own either.
    EXPECT_EQ(pFar->m_arrCurves.size(), 1u);
}
} // namespace
