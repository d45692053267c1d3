/*
 * Checks CreateOutlineV2, which builds a milled frame path around a rectangular piece from the
 * global g_FrameV2 parameters and the cutter diameter in g_Settings, at 40 units to the
 * millimetre. Each test sets those globals, makes a piece with MakeRectPiece, calls
 * CreateOutlineV2 and reads the curves it adds: index 0 is the frame, index 1 the piece's own
 * curve, and indices 2 and 3 the two boxes when they are made. Frame points run counter-clockwise
 * from the top-left corner down the left side, through the slots, then round the right corners. A
 * failure returns -1, posts a single message and leaves the piece with only its own curve and its
 * original box.
 */
#include <climits>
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
using FrameV2Test = FrameTest;

// Assigned to parameters to check that a NaN makes the build fail with a message rather than
// produce coordinates.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Message texts are compared whole; the slot text is also what every non-finite or out-of-range
// value below produces.
const char* const kSlotsZh = "外框太小，无法加入所有卡槽,创建外框失败";
const char* const kCornersZh = "外框倒角半径设置过大,创建外框失败";
// In English this one text is given whether the slots or the corners are at fault.
const char* const kFailedEn = "Failed  to create outline";

// 200 x 100 mm. With the defaults and a 3 mm cutter (ri = 60) the frame path spans
// x 1540..13260, y 2740..9260; the centre line is y 6000.
std::unique_ptr<CPiece> MakeDefaultPiece()
{
    // The left margin works out to 4000 − 1540 = 2460 units (2400 plus ri) and the others to 1260
    // (1200 plus ri), which gives the spans above.
    return MakeRectPiece(4000, 4000, 12000, 8000);
}

// Centre lines of the slots in path order, from their flat bottoms at x = xd.
std::vector<int> SlotCentres(const CPointArray& pts, int xd)
{
    std::vector<int> centres;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    {
        // Only a flat slot bottom puts two consecutive points at x = xd; an arc bottom only comes
        // near it, so the test that uses this turns bSlotArcBottom off.
        if (pts[i].x == xd && pts[i + 1].x == xd)
        {
            // The midpoint of the bottom's two ends, e.g. 10140 and 9860 give 10000.
            centres.push_back((pts[i].y + pts[i + 1].y) / 2);
            // Skips the second end so that one bottom is not counted twice.
            ++i;
        }
    }
    return centres;
}

TEST_F(FrameV2Test, DefaultFrameHasACentreSlotAndRoundedRightCorners)
{
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV2(), 0);
    EXPECT_TRUE(m_messages.Texts().empty());
    ASSERT_EQ(pPiece->m_arrCurves.size(), 4u) << "frame, the piece's curve, two boxes";
    const CCurve& frame = *pPiece->m_arrCurves[0];
    const CPointArray& pts = frame.Pts();
    // Slot: 16 + 32 + 16 points (Rs = 400, nf = 15, nb = 31); corners 16 points (n = 15).
    ASSERT_EQ(pts.size(), 1 + 64 + 1 + 16 + 16 + 1u);
    // The path starts at the top-left corner and runs down the left edge into the slot.
    EXPECT_EQ(pts[0], CPoint(1540, 9260));
    // Upper mouth fillet, centre (1940, 6540), ends on the upper wall yTop = 6140.
    EXPECT_EQ(pts[1], CPoint(1540, 6540));
    EXPECT_EQ(pts[16].y, 6140);
    // Bottom half circle, radius 140 round (2360, 6000): deepest near x = xd = 2500.
    EXPECT_EQ(pts[17], CPoint(2360, 6140));
    EXPECT_EQ(pts[48], CPoint(2360, 5860));
    // The arc bottom is a polygon with rounded points, so its largest x may fall one unit short of
    // 2500.
    int nDeepest = 0;
    for (std::size_t i = 17; i <= 48; ++i)
        nDeepest = std::max(nDeepest, pts[i].x);
    EXPECT_LE(nDeepest, 2500);
    EXPECT_GE(nDeepest, 2499);
    // Lower mouth fillet, centre (1940, 5460), from the lower wall to the edge.
    EXPECT_EQ(pts[49], CPoint(1940, 5860));
    EXPECT_EQ(pts[64], CPoint(1540, 5460));
    EXPECT_EQ(pts[65], CPoint(1540, 2740));
    // Bottom-right arc round (12860, 3140), top-right arc round (12860, 8860).
    EXPECT_EQ(pts[66], CPoint(12860, 2740));
    EXPECT_EQ(pts[82], CPoint(13260, 8860));
    EXPECT_EQ(pts.back(), pts.front());
    // A positive doubled signed area means the path turns counter-clockwise with y pointing up.
    EXPECT_GT(SignedArea2(pts), 0);

    EXPECT_EQ(frame.m_bOutline, TRUE);
    EXPECT_EQ(frame.m_bClosed, TRUE);
    EXPECT_EQ(frame.m_nTool, TOOL_MILL3);
    EXPECT_EQ(frame.m_nComp, COMP_NONE);
    // The frame path lies the cutter radius beyond the margins; the piece box is left to
    // the caller.
    EXPECT_EQ(BoxOf(frame), (PieceBox{1540, 13260, 2740, 9260}));
    // A successful build leaves the piece's own box at the piece; CreateOutlineV3 instead moves it
    // to the frame.
    EXPECT_EQ(BoxOf(*pPiece), (PieceBox{4000, 12000, 4000, 8000}));
}

TEST_F(FrameV2Test, BoxesLieAboveAndBelowTheCentreLine)
{
    // With square box ends each box is a closed five-point rectangle.
    g_FrameV2.bBoxArcEnds = 0;
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV2(), 0);
    ASSERT_EQ(pPiece->m_arrCurves.size(), 4u);
    const CPointArray& k1 = pPiece->m_arrCurves[2]->Pts();
    const CPointArray& k2 = pPiece->m_arrCurves[3]->Pts();
    // Each box is 360 by 840 units and lies 6460 from the centre line: 12460 − 6000 = 6000 −
    // (−460).
    EXPECT_THAT(k1, ElementsAre(CPoint(2800, 12460), CPoint(3160, 12460), CPoint(3160, 13300),
                                CPoint(2800, 13300), CPoint(2800, 12460)));
    EXPECT_THAT(k2, ElementsAre(CPoint(2800, -460), CPoint(2800, -1300), CPoint(3160, -1300),
                                CPoint(3160, -460), CPoint(2800, -460)));
    // Both boxes turn counter-clockwise, although their corners are listed in a different order.
    EXPECT_GT(SignedArea2(k1), 0);
    EXPECT_GT(SignedArea2(k2), 0);
    for (std::size_t i : {2u, 3u})
    {
        EXPECT_EQ(pPiece->m_arrCurves[i]->m_bOutline, TRUE);
        EXPECT_EQ(pPiece->m_arrCurves[i]->m_nTool, TOOL_MILL3);
    }

    g_FrameV2.bBoxArcEnds = 1;
    auto pRound = MakeDefaultPiece();
    ASSERT_EQ(pRound->CreateOutlineV2(), 0);
    // Arc ends add points, so the first box has more than a rectangle's five.
    EXPECT_GT(pRound->m_arrCurves[2]->Pts().size(), 5u);
}

TEST_F(FrameV2Test, BoxesNeedBothDistances)
{
    // Unary plus turns each captureless lambda into a plain function pointer, so the braced list
    // has a single element type.
    for (auto set :
         {+[](FrameParamsV2& p) { p.dBoxDx = 0; }, +[](FrameParamsV2& p) { p.dBoxDy = 0; }})
    {
        // Resets all the parameters, so each case differs from the defaults by one distance only.
        g_FrameV2 = FrameParamsV2();
        set(g_FrameV2);
        auto pPiece = MakeDefaultPiece();
        ASSERT_EQ(pPiece->CreateOutlineV2(), 0);
        // Only the frame and the piece's curve remain: a zero on either distance drops both boxes.
        EXPECT_EQ(pPiece->m_arrCurves.size(), 2u);
    }
}

TEST_F(FrameV2Test, SlotsSitAtCumulativeSpacings)
{
    struct Case
    {
        const char* name;
        std::function<void(FrameParamsV2&)> set;
        std::vector<int> centres; // top to bottom
    };
    // A 300 mm high piece: centre line 10000.
    const Case cases[] = {
        {"centre slot only", [](FrameParamsV2&) {}, {10000}},
        {"T1 cleared, T2 kept: counted as 0",
         [](FrameParamsV2& p) { p.dSlotT2 = 50; },
         {12000, 10000}},
        {"T2 cleared between T1 and T3",
         [](FrameParamsV2& p) { p.dSlotT1 = p.dSlotT3 = 50; },
         {14000, 12000, 10000}},
        {"all seven",
         [](FrameParamsV2& p)
         { p.dSlotT1 = p.dSlotT2 = p.dSlotT3 = p.dSlotB1 = p.dSlotB2 = p.dSlotB3 = 50; },
         {16000, 14000, 12000, 10000, 8000, 6000, 4000}},
        {"spacing truncated to units", [](FrameParamsV2& p) { p.dSlotB1 = 25.51; }, {10000, 8980}},
    };
    // Each spacing of 50 mm is 2000 units. A cleared spacing adds 0 to the running sum, so with T1
    // cleared T2 lands at 10000 + 0 + 2000. A cleared T2 makes no slot of its own between T1 at
    // 12000 and T3 at 14000. B1 = 25.51 mm is 1020.4 units, truncated to 1020, which puts the slot
    // at 8980.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_FrameV2 = FrameParamsV2();
        // A flat bottom lets SlotCentres find every slot at x = 2500.
        g_FrameV2.bSlotArcBottom = 0;
        c.set(g_FrameV2);
        auto pPiece = MakeRectPiece(4000, 4000, 12000, 16000);
        ASSERT_EQ(pPiece->CreateOutlineV2(), 0);
        // xd = Lf + Dp = 1540 + 960.
        const std::vector<int> centres = SlotCentres(FramePts(*pPiece), 2500);
        EXPECT_THAT(centres, ElementsAreArray(c.centres));
        // Path walls 140 units either side of the centre line: the milled slot is 10 mm.
        const CPointArray& pts = FramePts(*pPiece);
        // Index 17 is the first point after the 16 upper fillet points of the topmost slot, where
        // its flat bottom begins.
        EXPECT_EQ(pts[16 + 1], CPoint(2500, c.centres.front() + 140));
    }
}

TEST_F(FrameV2Test, SlotMouthsAreSharpWithoutRadius)
{
    // Without a mouth radius each fillet collapses to one point on the frame edge, giving 69
    // points instead of 99.
    g_FrameV2.dSlotRadius = 0;
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV2(), 0);
    const CPointArray& pts = FramePts(*pPiece);
    ASSERT_EQ(pts.size(), 1 + (1 + 32 + 1) + 1 + 16 + 16 + 1u);
    EXPECT_EQ(pts[1], CPoint(1540, 6140));
    // Point 2 starts the 32-point arc bottom directly after the sharp mouth.
    EXPECT_EQ(pts[2], CPoint(2360, 6140));
    EXPECT_EQ(pts[34], CPoint(1540, 5860));
}

TEST_F(FrameV2Test, RightCornersFollowTheirRadii)
{
    struct Case
    {
        const char* name;
        double dRT, dRB;
        std::size_t nPoints;
    };
    // Each sharp corner replaces a 16-point arc with a single point, so the path has 15 fewer
    // points per sharp corner.
    const Case cases[] = {
        {"both rounded", 10, 10, 99},
        {"sharp bottom-right, rounded top-right", 10, 0, 99 - 15},
        {"both sharp", 0, 0, 99 - 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_FrameV2.dRadiusRT = c.dRT;
        g_FrameV2.dRadiusRB = c.dRB;
        auto pPiece = MakeDefaultPiece();
        ASSERT_EQ(pPiece->CreateOutlineV2(), 0);
        const CPointArray& pts = FramePts(*pPiece);
        EXPECT_EQ(pts.size(), c.nPoints);
        // The left side is unaffected, so the bottom-left corner stays at index 65.
        EXPECT_EQ(pts[65], CPoint(1540, 2740));
        if (c.dRB == 0)
        {
            EXPECT_EQ(pts[66], CPoint(13260, 2740));
        }
        // When sharp, the top-right corner is the last point before the closing one; when rounded,
        // its arc fills the 16 points before the close, starting at (13260, 8860).
        if (c.dRT == 0)
            EXPECT_EQ(pts[pts.size() - 2], CPoint(13260, 9260));
        else
            EXPECT_EQ(pts[pts.size() - 17], CPoint(13260, 8860));
    }
}

TEST_F(FrameV2Test, SlotsAndCornersMustFit)
{
    struct Case
    {
        const char* name;
        std::function<void(FrameParamsV2&)> set;
        int nPieceHeight;
        const char* szMessage; // nullptr: builds
    };
    // Frame height = piece height + 2520; width 11720. T1 100 mm needs half the height to
    // be 4000 + 400 + 10 = 4410 units.
    const Case cases[] = {
        {"upper slots just fit", [](FrameParamsV2& p) { p.dSlotT1 = 100; }, 6300, nullptr},
        {"upper slots one unit short", [](FrameParamsV2& p) { p.dSlotT1 = 100; }, 6299, kSlotsZh},
        {"lower slots just fit", [](FrameParamsV2& p) { p.dSlotB1 = 100; }, 6300, nullptr},
        {"lower slots one unit short", [](FrameParamsV2& p) { p.dSlotB1 = 100; }, 6299, kSlotsZh},
        {"top-right radius just fits", [](FrameParamsV2& p) { p.dRadiusRT = 291.5; }, 4000,
         nullptr},
        {"top-right radius too large", [](FrameParamsV2& p) { p.dRadiusRT = 291.55; }, 4000,
         kCornersZh},
        {"bottom-right radius too large", [](FrameParamsV2& p) { p.dRadiusRB = 291.55; }, 4000,
         kCornersZh},
    };
    // A piece height of 6300 gives a frame 8820 high, half of it 4410, which is just enough; 6299
    // gives 8819 and fails. A piece height of 4000 gives a 6520 by 11720 frame, where 291.5 mm is
    // 11660 units and builds, while 291.55 mm is 11662 and fails.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        // Starts from the defaults, so only the case's one value differs.
        g_FrameV2 = FrameParamsV2();
        c.set(g_FrameV2);
        auto pPiece = MakeRectPiece(4000, 4000, 12000, 4000 + c.nPieceHeight);
        const PieceBox before = BoxOf(*pPiece);
        if (!c.szMessage)
        {
            EXPECT_EQ(pPiece->CreateOutlineV2(), 0);
            EXPECT_TRUE(m_messages.Texts().empty());
            continue;
        }
        EXPECT_EQ(pPiece->CreateOutlineV2(), -1);
        EXPECT_THAT(m_messages.Texts(), ElementsAre(c.szMessage));
        EXPECT_EQ(pPiece->m_arrCurves.size(), 1u) << "no frame and no boxes";
        // A failed build does not move the piece's box either.
        EXPECT_EQ(BoxOf(*pPiece), before);
    }
}

TEST_F(FrameV2Test, EnglishFailuresShareOneText)
{
    // In English the slot failure and the corner failure below produce the same text.
    g_Settings.m_nLanguage = LANG_ENGLISH;
    g_FrameV2.dSlotT1 = 1000;
    auto pPiece = MakeDefaultPiece();
    EXPECT_EQ(pPiece->CreateOutlineV2(), -1);
    // Clears the slot spacing, so only the corner radius is at fault in the second call.
    g_FrameV2 = FrameParamsV2();
    g_FrameV2.dRadiusRB = 1000;
    EXPECT_EQ(pPiece->CreateOutlineV2(), -1);
    EXPECT_THAT(m_messages.Texts(), ElementsAre(kFailedEn, kFailedEn));
}

TEST_F(FrameV2Test, UnbuildableValuesFailWithTheMessage)
{
    struct Case
    {
        const char* name;
        std::function<void(FrameParamsV2&)> set;
        int nDiameter;
    };
    const Case cases[] = {
        {"NaN margin", [](FrameParamsV2& p) { p.dMarginLeft = kNaN; }, 300},
        {"infinite spacing",
         [](FrameParamsV2& p) { p.dSlotT1 = std::numeric_limits<double>::infinity(); }, 300},
        {"NaN slot width", [](FrameParamsV2& p) { p.dSlotWidth = kNaN; }, 300},
        {"NaN box size", [](FrameParamsV2& p) { p.dBoxH = kNaN; }, 300},
        {"margin beyond the coordinate range", [](FrameParamsV2& p) { p.dMarginTop = 1e9; }, 300},
        {"a fillet kilometres wide",
         [](FrameParamsV2& p)
         {
             p.dSlotRadius = 1e6;
             p.dMarginTop = p.dMarginBottom = 2e6;
         },
         300},
        {"box distance beyond any length", [](FrameParamsV2& p) { p.dBoxDy = 3e6; }, 300},
        {"huge cutter", [](FrameParamsV2&) {}, INT_MAX},
    };
    // Whichever value is bad, each case fails with the slot message and adds no curve.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        g_FrameV2 = FrameParamsV2();
        c.set(g_FrameV2);
        // A diameter of 300 is the 3 mm cutter; only the last case changes it.
        g_Settings.m_nDirllerDimension = c.nDiameter;
        auto pPiece = MakeRectPiece(4000, 4000, 12000, 8000);
        EXPECT_EQ(pPiece->CreateOutlineV2(), -1);
        EXPECT_THAT(m_messages.Texts(), ElementsAre(kSlotsZh));
        EXPECT_EQ(pPiece->m_arrCurves.size(), 1u);
    }
}

TEST_F(FrameV2Test, BoxValuesMatterOnlyWithBoxes)
{
    // A zero box distance means no boxes are made, so the NaN width is never used and the build
    // succeeds.
    g_FrameV2.dBoxDx = 0;
    g_FrameV2.dBoxW = kNaN;
    auto pPiece = MakeDefaultPiece();
    EXPECT_EQ(pPiece->CreateOutlineV2(), 0);
    EXPECT_EQ(pPiece->m_arrCurves.size(), 2u);
}
} // namespace
