/*
 * Checks CreateOutlineV3, which builds a frame path around a rectangular piece from g_FrameV3:
 * margins, optionally rounded right corners sharing one radius, and a table of slot entries cut
 * into the left side. Each test sets the globals, builds a piece, calls CreateOutlineV3 and
 * inspects the frame curve at index 0. Unlike CreateOutlineV2, a successful build also sets the
 * piece's box to the frame's, and slot distances count from the frame's own centre line. A failure
 * returns -1, posts one message and leaves the piece with its own curve and box.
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
using FrameV3Test = FrameTest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Expected for a corner radius that is too large, and also for every non-finite or out-of-range
// value tested below.
const char* const kRadiusZh = "圆角半径设置过大,创建外框失败";

// 200 x 100 mm. With the default margins the frame spans x 2400..13200, y 2800..9200,
// centre line 6000; the 20 mm corners have 63 points each.
std::unique_ptr<CPiece> MakeDefaultPiece()
{
    // Margins of 1600 units on the left and 1200 elsewhere; at 40 units to the millimetre the 20
    // mm corners have a radius of 800.
    return MakeRectPiece(4000, 4000, 12000, 8000);
}

// A 4.8 mm slot, 16.8 mm deep, with a 10 mm mouth radius.
SlotEntry Slot(double dDist, int bArcBottom = 0, double dRadius = 10)
{
    SlotEntry e;
    // Marks the entry in use; the tests below show that a default entry yields no slot.
    e.bUsed = 1;
    e.bArcBottom = bArcBottom;
    e.dDist = dDist;
    // 4.8 mm is 192 units wide and 16.8 mm is 672 deep, so the bottom lies at x = 2400 + 672 =
    // 3072.
    e.dWidth = 4.8;
    e.dDepth = 16.8;
    e.dRadius = dRadius;
    return e;
}

// Centre lines of flat-bottomed slots in path order, from their bottoms at x = 3072.
std::vector<int> SlotCentres(const CPointArray& pts)
{
    std::vector<int> centres;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    {
        // Flat bottoms put two consecutive points at x = 3072; an arc bottom has only its middle
        // point there and is not counted.
        if (pts[i].x == 3072 && pts[i + 1].x == 3072)
        {
            centres.push_back((pts[i].y + pts[i + 1].y) / 2);
            ++i;
        }
    }
    return centres;
}

TEST_F(FrameV3Test, BuildsFrameAroundRectangularPiece)
{
    struct Case
    {
        const char* name;
        int bRoundRT, bRoundRB;
        std::size_t nPoints;
    };
    // A rounded corner adds 63 points and a sharp one 1; the other points are the top-left corner,
    // the bottom-left corner and the closing point.
    const Case cases[] = {
        {"both right corners rounded", 1, 1, 1 + 1 + 63 + 63 + 1},
        {"top-right rounded only", 1, 0, 1 + 1 + 1 + 63 + 1},
        {"no corner rounded", 0, 0, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_FrameV3.bRoundRT = c.bRoundRT;
        g_FrameV3.bRoundRB = c.bRoundRB;
        auto pPiece = MakeDefaultPiece();
        ASSERT_EQ(pPiece->CreateOutlineV3(), 0);
        EXPECT_TRUE(m_messages.Texts().empty());
        ASSERT_EQ(pPiece->m_arrCurves.size(), 2u);
        const CCurve& frame = *pPiece->m_arrCurves[0];
        const CPointArray& pts = frame.Pts();
        EXPECT_EQ(pts.size(), c.nPoints);
        // Counter-clockwise from the top-left corner straight down the left side.
        EXPECT_EQ(pts.front(), CPoint(2400, 9200));
        EXPECT_EQ(pts[1], CPoint(2400, 2800));
        EXPECT_EQ(pts.back(), pts.front());
        EXPECT_GT(SignedArea2(pts), 0);
        EXPECT_EQ(frame.m_bOutline, TRUE);
        EXPECT_EQ(frame.m_bClosed, TRUE);
        EXPECT_EQ(frame.m_nTool, TOOL_MILL3);
        EXPECT_EQ(frame.m_nComp, COMP_NONE);
        EXPECT_EQ(BoxOf(frame), (PieceBox{2400, 13200, 2800, 9200}));
        // After a build the piece's own box takes the frame's extent.
        EXPECT_EQ(BoxOf(*pPiece), (PieceBox{2400, 13200, 2800, 9200}));
    }
}

TEST_F(FrameV3Test, CornerArcsRunBetweenTheSides)
{
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV3(), 0);
    const CPointArray& pts = FramePts(*pPiece);
    ASSERT_EQ(pts.size(), 129u);
    // The bottom-right arc runs from (12400, 2800) to (13200, 3600), a radius of 800 units, or 20
    // mm.
    EXPECT_EQ(pts[2], CPoint(12400, 2800));
    EXPECT_EQ(pts[64], CPoint(13200, 3600));
    // The right side runs straight from 3600 to 8400 between the two arcs.
    EXPECT_EQ(pts[65], CPoint(13200, 8400));
    EXPECT_EQ(pts[127], CPoint(12400, 9200));
}

TEST_F(FrameV3Test, CornerRadiusMustFitTheFrame)
{
    struct Case
    {
        const char* name;
        double dRadius;
        int nResult;
    };
    // The frame is 6400 units (160 mm) high, so 80 mm is half of it; 80.01 mm is 3200.4 units and
    // fails.
    const Case cases[] = {
        {"just fits the 160 mm height", 80, 0},
        {"just too high", 80.01, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        g_FrameV3.dCornerRadius = c.dRadius;
        auto pPiece = MakeDefaultPiece();
        EXPECT_EQ(pPiece->CreateOutlineV3(), c.nResult);
        if (c.nResult == 0)
            continue;
        EXPECT_THAT(m_messages.Texts(), ElementsAre(kRadiusZh));
        EXPECT_EQ(pPiece->m_arrCurves.size(), 1u);
        EXPECT_EQ(BoxOf(*pPiece), (PieceBox{4000, 12000, 4000, 8000}));
    }

    m_messages.Clear();
    // English gives its own text; the radius of 80.01 left set by the loop still fails.
    g_Settings.m_nLanguage = LANG_ENGLISH;
    auto pPiece = MakeDefaultPiece();
    EXPECT_EQ(pPiece->CreateOutlineV3(), -1);
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Radius of arc is too long"));
}

TEST_F(FrameV3Test, SlotWallsAndFilletsAreCorrectedByTheCutter)
{
    // 3 mm cutter: hw = 36, Rf = 460, nf = 18, arc bottom nb = 2.
    g_FrameV3.aSlots[0] = Slot(0, 1);
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV3(), 0);
    const CPointArray& pts = FramePts(*pPiece);
    // Each fillet adds 19 points and the arc bottom 3.
    ASSERT_EQ(pts.size(), 129 + 19 + 3 + 19u);
    // Reversed: the upper fillet comes first, from the edge, and the lower one last.
    EXPECT_EQ(pts[1], CPoint(2400, 6495));
    // The upper fillet ends at x = 2400 + 460 on the upper wall at 6000 + 36, where 36 = 96 − 60
    // is the half width less the cutter radius.
    EXPECT_EQ(pts[19], CPoint(2860, 6036));
    // The arc bottom has radius 36 around (3036, 6000) and runs from the upper wall through the
    // deepest point to the lower wall.
    EXPECT_EQ(pts[20], CPoint(3036, 6036));
    EXPECT_EQ(pts[21].x, 3072) << "deepest point 16.8 mm in";
    EXPECT_EQ(pts[22], CPoint(3036, 5964));
    EXPECT_EQ(pts[41], CPoint(2400, 5504));
    EXPECT_EQ(pts[42], CPoint(2400, 2800));
}

TEST_F(FrameV3Test, SlotDistanceCountsFromTheFrameCentre)
{
    // A 50 mm top margin moves the frame's centre line to 6400; the piece's stays at 6000.
    g_FrameV3.dMarginTop = 50;
    g_FrameV3.aSlots[0] = Slot(0);
    auto pPiece = MakeDefaultPiece();
    ASSERT_EQ(pPiece->CreateOutlineV3(), 0);
    // The frame runs from 2800 to 10000, so slot distance 0 lands on its centre at 6400.
    EXPECT_THAT(SlotCentres(FramePts(*pPiece)), ElementsAre(6400));
}

TEST_F(FrameV3Test, SlotsBeyondTheFrameEdgesAreLeftOut)
{
    struct Case
    {
        const char* name;
        SlotEntry slot;
        bool bBuilt;
    };
    // Half the frame height is 3200 units (80 mm); 80.025 mm is 3201 units, one past the edge, so
    // the slot is dropped, except in the last case with a 100 mm mouth radius.
    const Case cases[] = {
        {"centre line on the bottom edge", Slot(-80), true},
        {"centre line just below the bottom edge", Slot(-80.025), false},
        {"centre line on the top edge", Slot(80), true},
        {"centre line just above the top edge", Slot(80.025), false},
        {"above the top edge, lower fillet centre below the centre line", Slot(80.025, 0, 100),
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_FrameV3.aSlots[0] = c.slot;
        auto pPiece = MakeDefaultPiece();
        ASSERT_EQ(pPiece->CreateOutlineV3(), 0);
        // More than the 129 points of the plain frame means the slot was cut.
        EXPECT_EQ(FramePts(*pPiece).size() > 129, c.bBuilt);
    }
}

TEST_F(FrameV3Test, SlotsFollowTheTableDownTheLeftSide)
{
    struct Case
    {
        const char* name;
        std::vector<SlotEntry> table;
        std::vector<int> centres; // in path order
    };
    // A default entry, which the build skips.
    SlotEntry free;
    const Case cases[] = {
        {"no slots", {}, {}},
        {"sorted table", {Slot(50), Slot(20), Slot(-20)}, {8000, 6800, 5200}},
        {"a free entry between two slots", {Slot(50), free, Slot(-20)}, {8000, 5200}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_FrameV3 = FrameParamsV3();
        // Copies the listed entries to the front of aSlots; the rest keep their defaults.
        std::copy(c.table.begin(), c.table.end(), g_FrameV3.aSlots.begin());
        auto pPiece = MakeDefaultPiece();
        ASSERT_EQ(pPiece->CreateOutlineV3(), 0);
        EXPECT_THAT(SlotCentres(FramePts(*pPiece)), ElementsAreArray(c.centres));
        // Each flat-bottomed slot adds 40 points, 19 per fillet and two at the bottom; 50 mm above
        // the centre is 6000 + 2000 = 8000.
        EXPECT_EQ(FramePts(*pPiece).size(), 129 + 40 * c.centres.size());
    }
}

TEST_F(FrameV3Test, UnbuildableValuesFailWithTheMessage)
{
    struct Case
    {
        const char* name;
        std::function<void(FrameParamsV3&)> set;
        int nDiameter;
    };
    // Each bad value, like the INT_MAX cutter diameter, fails with the radius message and leaves
    // the piece and its box as they were.
    const Case cases[] = {
        {"NaN margin", [](FrameParamsV3& p) { p.dMarginRight = kNaN; }, 300},
        {"NaN corner radius", [](FrameParamsV3& p) { p.dCornerRadius = kNaN; }, 300},
        {"NaN width of a slot in use",
         [](FrameParamsV3& p)
         {
             p.aSlots[0] = Slot(0);
             p.aSlots[0].dWidth = kNaN;
         },
         300},
        {"slot distance beyond any length", [](FrameParamsV3& p) { p.aSlots[0] = Slot(1e7); }, 300},
        {"margin beyond the coordinate range", [](FrameParamsV3& p) { p.dMarginLeft = 1e9; }, 300},
        {"huge cutter", [](FrameParamsV3&) {}, INT_MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        g_FrameV3 = FrameParamsV3();
        c.set(g_FrameV3);
        g_Settings.m_nDirllerDimension = c.nDiameter;
        auto pPiece = MakeDefaultPiece();
        EXPECT_EQ(pPiece->CreateOutlineV3(), -1);
        EXPECT_THAT(m_messages.Texts(), ElementsAre(kRadiusZh));
        EXPECT_EQ(pPiece->m_arrCurves.size(), 1u);
        EXPECT_EQ(BoxOf(*pPiece), (PieceBox{4000, 12000, 4000, 8000}));
    }
}

TEST_F(FrameV3Test, FreeEntriesAreNotLookedAt)
{
    // Entry 5 is not in use, so its NaN width is never read and the build succeeds.
    g_FrameV3.aSlots[5].dWidth = kNaN;
    auto pPiece = MakeDefaultPiece();
    EXPECT_EQ(pPiece->CreateOutlineV3(), 0);
}
} // namespace
