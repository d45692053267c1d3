/*
 * Tests the document's curve edits on the current page: picking by click and by box, merging ends,
 * closing, reversing, moving, deleting, tool changes, shifted copies, duplicate removal, drill
 * rows and slot outlines. Each test builds curves with Add, runs one CTAVIDoc edit, then compares
 * the page's point lists, selection flags and tools with worked results. The cases agree on 40
 * page units to the millimetre: 12000 units span 300 mm, and an 8 mm slot has 160 units on each
 * side. The fixture puts back the two global settings that some tests change.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "geometry/GeomUtil.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
using Points = std::vector<CPoint>;

// Keeps the drill spacing and slot round-end settings from before each test and restores them
// after, since tests write them on the global settings.
class CurveEditTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        m_nDrillSpacing = g_Settings.m_nDrillSpacing;
        m_bSlotRoundEnds = g_Settings.m_bSlotRoundEnds;
    }
    void TearDown() override
    {
        g_Settings.m_nDrillSpacing = m_nDrillSpacing;
        g_Settings.m_bSlotRoundEnds = m_bSlotRoundEnds;
        DocTest::TearDown();
    }

    // Appends a curve built by NewCurve with the given tool and selection flag, and returns the
    // curve as stored on the page.
    CCurve& Add(const Points& pts, int nTool = TOOL_MILL3, BOOL bSelected = FALSE)
    {
        auto pCurve = NewCurve(pts, nTool);
        pCurve->m_bSelected = bSelected;
        m_doc.PageCurves().push_back(std::move(pCurve));
        return *m_doc.PageCurves().back();
    }

    // The point lists of the page's curves in page order, for whole-page comparisons.
    std::vector<Points> PagePoints() const
    {
        std::vector<Points> v;
        for (const auto& pCurve : m_doc.PageCurves())
            v.push_back(pCurve->Pts());
        return v;
    }

    std::vector<BOOL> Selection() const
    {
        std::vector<BOOL> v;
        for (const auto& pCurve : m_doc.PageCurves())
            v.push_back(pCurve->m_bSelected);
        return v;
    }

    // In the 1:1 view of the fixture.
    static CPoint Pixel(int x, int y) { return WorldToScreen(x, y); }

    CTAVIDoc m_doc;

private:
    int m_nDrillSpacing = 0;
    BOOL m_bSlotRoundEnds = FALSE;
};

TEST_F(CurveEditTest, ClickPicksPenBeforeMillingAndNeverADrillPoint)
{
    // All three curves pass through (50, 0): a milling line, a drill point and a pen line.
    Add({{0, 0}, {100, 0}}, TOOL_MILL3);
    Add({{50, 0}}, TOOL_DRILL);
    Add({{0, 0}, {100, 0}}, TOOL_PEN);
    const CPoint px = Pixel(50, 0);

    // The first click picks the pen line, even though it comes last on the page.
    m_doc.SelectCurveAt(px.x, px.y);
    EXPECT_THAT(Selection(), ElementsAre(FALSE, FALSE, TRUE));
    // A second click on the same spot toggles the pen line off rather than moving on to the
    // milling line.
    m_doc.SelectCurveAt(px.x, px.y);
    EXPECT_THAT(Selection(), ElementsAre(FALSE, FALSE, FALSE));

    // Without the pen line the milling line is next; the drill point never is.
    m_doc.PageCurves().pop_back();
    // With the pen line gone, the milling line is picked; the drill point stays unselected
    // throughout.
    m_doc.SelectCurveAt(px.x, px.y);
    EXPECT_THAT(Selection(), ElementsAre(TRUE, FALSE));
    m_doc.PageCurves().erase(m_doc.PageCurves().begin());
    // Only the drill point is left, so the click selects nothing.
    m_doc.SelectCurveAt(px.x, px.y);
    EXPECT_THAT(Selection(), ElementsAre(FALSE));

    // A miss deselects nothing.
    m_doc.SelectAllCurves();
    const CPoint far = Pixel(400, 400);
    m_doc.SelectCurveAt(far.x, far.y);
    EXPECT_THAT(Selection(), ElementsAre(TRUE));
    m_doc.ClearCurveSelection();
    EXPECT_THAT(Selection(), ElementsAre(FALSE));
}

TEST_F(CurveEditTest, BoxSelectsInsideAndWithCrossingAlsoAcross)
{
    // The box covers world x 100..200, y 100..200.
    const CPoint tl = Pixel(100, 200);
    const CPoint br = Pixel(200, 100);
    const CRect rc(tl.x, tl.y, br.x, br.y);
    struct Case
    {
        const char* szName;
        Points pts;
        bool bInside;
        bool bCrossing;
    };
    // Each row gives a curve and whether the plain box and the crossing box select it; the outline
    // runs round the box without touching it, so neither mode picks it.
    const std::vector<Case> cases = {
        {"drill point inside", {{150, 150}}, true, true},
        {"line inside", {{120, 120}, {180, 180}}, true, true},
        {"long line across the middle", {{0, 150}, {400, 150}}, false, true},
        {"outline around the box", {{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}}, false, false},
        {"far away", {{500, 500}, {600, 600}}, false, false},
        // Segments shorter than 5 units are not tested against the edges.
        {"short segment across an edge", {{50, 50}, {150, 98}, {150, 102}}, false, false},
    };
    for (const Case& c : cases)
        Add(c.pts, c.pts.size() == 1 ? TOOL_DRILL : TOOL_PEN);
    for (BOOL bCrossing : {FALSE, TRUE})
    {
        SCOPED_TRACE(bCrossing ? "crossing" : "inside only");
        m_doc.ClearCurveSelection();
        m_doc.SelectCurvesInRect(rc, bCrossing);
        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            SCOPED_TRACE(cases[i].szName);
            EXPECT_EQ(m_doc.PageCurves()[i]->m_bSelected == TRUE,
                      bCrossing ? cases[i].bCrossing : cases[i].bInside);
        }
    }

    // A box only ever adds to the selection.
    m_doc.SelectAllCurves();
    m_doc.SelectCurvesInRect(rc, FALSE);
    EXPECT_EQ(m_doc.CountSelectedCurves(), static_cast<int>(cases.size()));
}

// One merge scenario: every curve is added selected, and expected is the whole page afterwards.
struct MergeCase
{
    const char* szName;
    // Each pair is one curve's points and its tool.
    std::vector<std::pair<Points, int>> curves; // all selected
    std::vector<Points> expected;
};

TEST_F(CurveEditTest, MergeJoinsEndsCloserThan20Units)
{
    // Ends under 20 units apart join at their integer midpoint: 100 and 110 meet at 105, and -101
    // and -110 give -211 / 2, truncated to -105. A curve is reversed where needed, so start to
    // start gives 200, 95, 0. Ends exactly 20 apart stay apart, and so do curves of different
    // tools.
    const std::vector<MergeCase> cases = {
        {"end to start",
         {{{{0, 0}, {100, 0}}, TOOL_MILL3}, {{{110, 0}, {200, 0}}, TOOL_MILL3}},
         {{{0, 0}, {105, 0}, {200, 0}}}},
        {"end to end",
         {{{{0, 0}, {100, 0}}, TOOL_MILL3}, {{{200, 0}, {110, 0}}, TOOL_MILL3}},
         {{{0, 0}, {105, 0}, {200, 0}}}},
        {"start to start",
         {{{{100, 0}, {200, 0}}, TOOL_MILL3}, {{{90, 0}, {0, 0}}, TOOL_MILL3}},
         {{{200, 0}, {95, 0}, {0, 0}}}},
        {"start to end",
         {{{{100, 0}, {200, 0}}, TOOL_MILL3}, {{{0, 0}, {90, 0}}, TOOL_MILL3}},
         {{{200, 0}, {95, 0}, {0, 0}}}},
        {"midpoint truncates toward zero",
         {{{{0, 0}, {-101, 0}}, TOOL_PEN}, {{{-110, 0}, {-200, 0}}, TOOL_PEN}},
         {{{0, 0}, {-105, 0}, {-200, 0}}}},
        {"exactly 20 apart",
         {{{{0, 0}, {100, 0}}, TOOL_MILL3}, {{{120, 0}, {200, 0}}, TOOL_MILL3}},
         {{{0, 0}, {100, 0}}, {{120, 0}, {200, 0}}}},
        {"different tools",
         {{{{0, 0}, {100, 0}}, TOOL_MILL3}, {{{110, 0}, {200, 0}}, TOOL_MILL4}},
         {{{0, 0}, {100, 0}}, {{110, 0}, {200, 0}}}},
        {"closed curve is never extended",
         {{{{0, 0}, {100, 0}, {100, 100}, {0, 0}}, TOOL_MILL3}, {{{5, 0}, {-100, 0}}, TOOL_MILL3}},
         {{{0, 0}, {100, 0}, {100, 100}, {0, 0}}, {{5, 0}, {-100, 0}}}},
        {"chain in any order grows at both ends",
         {{{{100, 0}, {200, 0}}, TOOL_PEN},
          {{{300, 0}, {400, 0}}, TOOL_PEN},
          {{{0, 0}, {100, 0}}, TOOL_PEN},
          {{{200, 0}, {300, 0}}, TOOL_PEN}},
         {{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}}},
        {"three-way chain stops once closed",
         {{{{0, 0}, {100, 0}}, TOOL_PEN},
          {{{100, 0}, {100, 100}}, TOOL_PEN},
          {{{100, 100}, {0, 0}}, TOOL_PEN},
          {{{0, 0}, {-50, 0}}, TOOL_PEN}},
         {{{0, 0}, {100, 0}, {100, 100}, {0, 0}}, {{0, 0}, {-50, 0}}}},
    };
    for (const MergeCase& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.ClearPageCurves();
        for (const auto& [pts, nTool] : c.curves)
            Add(pts, nTool, TRUE);
        // After every merge the scratch list m_arrTmpCurves is empty, and each resulting curve
        // stays selected.
        m_doc.MergeSelectedCurves();
        EXPECT_THAT(PagePoints(), ElementsAreArray(c.expected));
        EXPECT_THAT(m_doc.m_arrTmpCurves, IsEmpty());
        EXPECT_EQ(m_doc.CountSelectedCurves(), static_cast<int>(c.expected.size()));
    }
}

TEST_F(CurveEditTest, MergeMovesEverySelectedCurveBehindTheOthers)
{
    // Unselected curves keep their order at the front. The selected ones follow: the joined 0..200
    // line first, then the lone 500..600 line.
    Add({{0, 0}, {1, 1}}, TOOL_PEN, FALSE);
    Add({{0, 0}, {100, 0}}, TOOL_MILL3, TRUE);
    Add({{5, 5}, {6, 6}}, TOOL_PEN, FALSE);
    Add({{500, 0}, {600, 0}}, TOOL_MILL3, TRUE);
    Add({{110, 0}, {200, 0}}, TOOL_MILL3, TRUE);
    m_doc.MergeSelectedCurves();
    EXPECT_THAT(PagePoints(),
                ElementsAre(Points{{0, 0}, {1, 1}}, Points{{5, 5}, {6, 6}},
                            Points{{0, 0}, {105, 0}, {200, 0}}, Points{{500, 0}, {600, 0}}));
}

TEST_F(CurveEditTest, CloseReverseMoveDeleteWorkOnTheSelectionOnly)
{
    // Closing appends the first point to each selected curve of three or more points; the
    // two-point line stays open and the unselected curve is untouched.
    Add({{0, 0}, {100, 0}, {100, 100}}, TOOL_MILL3, TRUE);
    Add({{0, 0}, {50, 0}}, TOOL_MILL3, TRUE); // two points: not closed
    Add({{0, 0}, {10, 10}, {20, 0}}, TOOL_MILL3, FALSE);
    m_doc.CloseSelectedCurves();
    EXPECT_THAT(PagePoints(),
                ElementsAre(Points{{0, 0}, {100, 0}, {100, 100}, {0, 0}}, Points{{0, 0}, {50, 0}},
                            Points{{0, 0}, {10, 10}, {20, 0}}));
    EXPECT_TRUE(m_doc.PageCurves()[0]->m_bClosed);
    // The screen points follow the new point list: four after closing.
    EXPECT_EQ(m_doc.PageCurves()[0]->ScrPts().size(), 4u);
    // A closed curve gets its first point once more all the same.
    m_doc.CloseSelectedCurves();
    EXPECT_EQ(m_doc.PageCurves()[0]->Pts().size(), 5u);

    m_doc.ClearPageCurves();
    Add({{0, 0}, {2, 0}, {100, 0}, {100, 100}}, TOOL_MILL3, TRUE);
    Add({{0, 0}, {10, 10}, {20, 0}}, TOOL_MILL3, FALSE);
    // Only the selected first curve is reversed, and it ends with three points, not four; the
    // unselected one keeps its direction.
    m_doc.ReverseSelectedCurves();
    // The point 2 units from the start goes first.
    EXPECT_THAT(PagePoints(), ElementsAre(Points{{100, 100}, {100, 0}, {0, 0}},
                                          Points{{0, 0}, {10, 10}, {20, 0}}));

    // A compensation is set so the move can be seen to clear it.
    m_doc.PageCurves()[0]->m_nComp = COMP_OUTSIDE;
    // Moving 40 on x and -400 on y takes (100, 100) to (140, -300). It also resets the
    // compensation to none, sets the box minimum to 40 and rebuilds the screen points.
    m_doc.MoveSelectedX(40);
    m_doc.MoveSelectedY(-400);
    EXPECT_THAT(PagePoints(), ElementsAre(Points{{140, -300}, {140, -400}, {40, -400}},
                                          Points{{0, 0}, {10, 10}, {20, 0}}));
    EXPECT_EQ(m_doc.PageCurves()[0]->m_nComp, COMP_NONE);
    EXPECT_EQ(m_doc.PageCurves()[0]->m_nMinX, 40);
    EXPECT_EQ(m_doc.PageCurves()[0]->ScrPts()[0], Pixel(140, -300));

    // Deleting leaves only the unselected curve.
    m_doc.DeleteSelectedCurves();
    EXPECT_THAT(PagePoints(), ElementsAre(Points{{0, 0}, {10, 10}, {20, 0}}));
}

TEST_F(CurveEditTest, ToolChangesKeepDrillPoints)
{
    Add({{0, 0}, {1, 0}}, TOOL_PEN, TRUE);
    Add({{5, 5}}, TOOL_DRILL, TRUE);
    Add({{0, 0}, {1, 0}}, TOOL_MILL4, FALSE);
    Add({{0, 0}, {1, 0}}, TOOL_MILL4, TRUE);
    // Only selected curves change, and a selected drill point keeps TOOL_DRILL.
    m_doc.SetToolOfSelected(TOOL_MILL3);
    std::vector<int> tools;
    for (const auto& pCurve : m_doc.PageCurves())
        tools.push_back(pCurve->m_nTool);
    EXPECT_THAT(tools, ElementsAre(TOOL_MILL3, TOOL_DRILL, TOOL_MILL4, TOOL_MILL3));

    // Replacing a tool does not look at the selection.
    m_doc.ReplaceTool(TOOL_MILL3, TOOL_KNIFE);
    tools.clear();
    for (const auto& pCurve : m_doc.PageCurves())
        tools.push_back(pCurve->m_nTool);
    EXPECT_THAT(tools, ElementsAre(TOOL_KNIFE, TOOL_DRILL, TOOL_MILL4, TOOL_KNIFE));
}

TEST_F(CurveEditTest, CopiesAreShiftedAlongTheChosenDirection)
{
    struct Case
    {
        int nDirection;
        double dMm;
        CPoint shift;
    };
    // The page's curves span 300 mm × 400 mm: the diagonal goes 60 % along x, 80 % along y.
    for (const Case& c : {Case{0, 50.0, {2000, 0}}, Case{1, 12.34, {0, 493}},
                          Case{2, 50.0, {1200, 1600}}, Case{2, 100.0, {2400, 3200}}})
    {
        // Direction 0 shifts along x, 1 along y and 2 along the diagonal. For example, 12.34 mm is
        // 493.6 units, kept as 493, and 50 mm on the diagonal is 2000 units, split 0.6 and 0.8
        // into 1200 and 1600.
        SCOPED_TRACE(testing::Message() << "direction " << c.nDirection << ", " << c.dMm);
        m_doc.ClearPageCurves();
        // The pen line spans 12000 by 16000 units, so the page's box gives the diagonal its 3 : 4
        // ratio.
        Add({{0, 0}, {12000, 16000}}, TOOL_PEN, FALSE);
        Add({{100, 100}, {200, 100}}, TOOL_MILL3, TRUE);
        // The copy is appended after the page's curves, unselected, with the source's tool and
        // screen points; the source stays selected.
        m_doc.CopySelectedCurves(c.nDirection, c.dMm);
        ASSERT_EQ(m_doc.PageCurves().size(), 3u);
        const CCurve& copy = *m_doc.PageCurves()[2];
        EXPECT_EQ(copy.Pts(),
                  (Points{{100 + c.shift.x, 100 + c.shift.y}, {200 + c.shift.x, 100 + c.shift.y}}));
        EXPECT_FALSE(copy.m_bSelected);
        EXPECT_EQ(copy.m_nTool, TOOL_MILL3);
        EXPECT_EQ(copy.ScrPts().size(), 2u);
        EXPECT_TRUE(m_doc.PageCurves()[1]->m_bSelected);
    }

    m_doc.ClearCurveSelection();
    // With nothing selected, no copy is made.
    m_doc.CopySelectedCurves(0, 50.0);
    EXPECT_EQ(m_doc.PageCurves().size(), 3u);
}

TEST_F(CurveEditTest, RemoveDuplicatesKeepsTheFirstOfSelectedCurvesWithTheSameBoxAndCount)
{
    // Duplicates are judged among selected curves by bounding box and point count alone.
    const Points line = {{0, 0}, {50, 20}, {100, 100}};
    Add(line, TOOL_MILL3, TRUE);
    Add(line, TOOL_MILL3, TRUE);
    Add(line, TOOL_MILL3, FALSE);                          // not selected: stays
    Add(line, TOOL_MILL3, TRUE);                           // third copy: goes
    Add({{0, 0}, {100, 100}}, TOOL_MILL3, TRUE);           // fewer points: stays
    Add({{100, 100}, {10, 80}, {0, 0}}, TOOL_MILL4, TRUE); // same box and count: goes
    // Neither reversed order, another middle point nor another tool saves the MILL4 curve: it
    // shares the 0..100 box and three points with the first. The survivors keep their selection
    // flags.
    m_doc.RemoveDuplicateCurves();
    EXPECT_THAT(PagePoints(), ElementsAre(line, line, Points{{0, 0}, {100, 100}}));
    EXPECT_THAT(Selection(), ElementsAre(TRUE, FALSE, TRUE));
}

TEST_F(CurveEditTest, DrillRowPlacesHolesEverySpacingAlongThePath)
{
    struct Case
    {
        const char* szName;
        Points pts;
        Points holes;
    };
    g_Settings.m_nDrillSpacing = 80; // 8 mm
    const std::vector<Case> cases = {
        {"straight 20 mm", {{0, 0}, {800, 0}}, {{0, 0}, {320, 0}, {640, 0}}},
        // The last point gets no hole of its own, even on a multiple of the spacing; a
        // vertex on one gets its hole when the path goes on.
        {"ends on a multiple", {{0, 0}, {0, 640}}, {{0, 0}, {0, 320}}},
        {"vertex on a multiple", {{0, 0}, {320, 0}, {320, 100}}, {{0, 0}, {320, 0}}},
        {"L of two 5 mm legs", {{0, 0}, {200, 0}, {200, 200}}, {{0, 0}, {200, 120}}},
        {"single point", {{7, 7}}, {{7, 7}}},
    };
    // At 320 units a hole, the straight row gets holes at 0, 320 and 640, and 960 is past the end
    // at 800. In the L, the second hole is 320 units along the path, 200 on the first leg and 120
    // up the second, so it lands at (200, 120).
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.ClearPageCurves();
        Add({{1, 1}, {2, 2}}, TOOL_PEN, FALSE);
        // The first selected curve is replaced by drill points appended after the page's other
        // curves; the pen curves before and after it stay as they were.
        Add(c.pts, TOOL_MILL3, TRUE);
        Add({{9, 9}, {8, 8}}, TOOL_PEN, TRUE); // only the first selected curve is used
        EXPECT_TRUE(m_doc.CurveToDrillRow());
        std::vector<Points> expected = {{{1, 1}, {2, 2}}, {{9, 9}, {8, 8}}};
        for (const CPoint& pt : c.holes)
            expected.push_back({pt});
        EXPECT_THAT(PagePoints(), ElementsAreArray(expected));
        for (std::size_t i = 2; i < m_doc.PageCurves().size(); ++i)
            EXPECT_EQ(m_doc.PageCurves()[i]->m_nTool, TOOL_DRILL);
    }
}

TEST_F(CurveEditTest, DrillRowTruncationErrorCarriesOnAndTheRowEnds)
{
    // Steps of 45° truncate every hole towards the previous one.
    g_Settings.m_nDrillSpacing = 1; // 4 units
    // A step of 4 units at 45° is 2.83 per axis, truncated to 2, so the first hole after the start
    // lands at (2, 2). The next is measured from there, so the lost 0.83 is never made up. From
    // (98, 98) only 2.83 units remain, less than a step, so the row ends at 50 holes, with none on
    // the end point.
    Add({{0, 0}, {100, 100}}, TOOL_MILL3, TRUE);
    ASSERT_TRUE(m_doc.CurveToDrillRow());
    ASSERT_EQ(m_doc.PageCurves().size(), 50u);
    for (std::size_t i = 0; i < m_doc.PageCurves().size(); ++i)
        EXPECT_EQ(m_doc.PageCurves()[i]->Pts().front(),
                  CPoint(2 * static_cast<int>(i), 2 * static_cast<int>(i)));
}

TEST_F(CurveEditTest, DrillRowRefusesANonPositiveSpacingAndAbsurdHoleCounts)
{
    // A regression: a spacing of 0 or less used to loop without end.
    struct Case
    {
        int nSpacing;
        Points pts;
    };
    for (const Case& c : {Case{0, {{0, 0}, {800, 0}}}, Case{-5, {{0, 0}, {800, 0}}},
                          Case{1, {{-2000000000, 0}, {2000000000, 0}}}})
    {
        SCOPED_TRACE(c.nSpacing);
        m_doc.ClearPageCurves();
        g_Settings.m_nDrillSpacing = c.nSpacing;
        Add(c.pts, TOOL_MILL3, TRUE);
        // A refusal leaves the curve and its selection as they were.
        EXPECT_FALSE(m_doc.CurveToDrillRow());
        EXPECT_THAT(PagePoints(), ElementsAre(c.pts));
        EXPECT_TRUE(m_doc.PageCurves()[0]->m_bSelected);
    }
    // With no selected curve, nothing is made and false is returned, even at a valid spacing.
    m_doc.ClearCurveSelection();
    g_Settings.m_nDrillSpacing = 80;
    EXPECT_FALSE(m_doc.CurveToDrillRow());
    EXPECT_EQ(m_doc.PageCurves().size(), 1u);
}

TEST_F(CurveEditTest, SlotOutlinesSelectedOpenCurvesOnly)
{
    g_Settings.m_bSlotRoundEnds = FALSE;
    const Points closed = {{0, 0}, {100, 0}, {100, 100}, {0, 0}};
    Add({{0, 0}, {1000, 0}}, TOOL_PEN, TRUE);
    Add(closed, TOOL_MILL5, TRUE);
    Add({{0, 500}, {1000, 500}}, TOOL_PEN, FALSE);
    // The first argument is the slot width in mm, so 8 mm gives a 1000 by 320 unit outline.
    m_doc.MakeSlot(8.0, FALSE);

    // Half the width, 160 units, on either side.
    const CCurve& slot = *m_doc.PageCurves()[0];
    EXPECT_EQ(slot.m_nTool, TOOL_MILL3);
    // The outline is four corners in any order, closed by repeating whichever corner comes first.
    EXPECT_THAT(slot.Pts(),
                testing::UnorderedElementsAre(CPoint(0, 160), CPoint(1000, 160), CPoint(1000, -160),
                                              CPoint(0, -160), slot.Pts().front()));
    EXPECT_EQ(slot.Pts().front(), slot.Pts().back());
    EXPECT_EQ(m_doc.PageCurves()[1]->Pts(), closed);
    EXPECT_EQ(m_doc.PageCurves()[1]->m_nTool, TOOL_MILL5);
    EXPECT_EQ(m_doc.PageCurves()[2]->Pts(), (Points{{0, 500}, {1000, 500}}));
    EXPECT_EQ(m_doc.PageCurves()[2]->m_nTool, TOOL_PEN);

    // The clean-up variant still ends in a closed SP3 outline.
    g_Settings.m_bSlotRoundEnds = TRUE;
    Add({{0, 2000}, {1000, 2000}, {1000, 3000}}, TOOL_PEN, TRUE);
    // The L-shaped open curve gets an outline of more than eight points, closed, as the last curve
    // on the page.
    m_doc.MakeSlot(8.0, TRUE);
    const CCurve& clean = *m_doc.PageCurves().back();
    EXPECT_EQ(clean.m_nTool, TOOL_MILL3);
    EXPECT_GT(clean.Pts().size(), 8u);
    EXPECT_EQ(clean.Pts().front(), clean.Pts().back());
}
} // namespace
