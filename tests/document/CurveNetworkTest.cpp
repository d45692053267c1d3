#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "document/CurveNetwork.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
using Points = std::vector<CPoint>;

class CurveNetworkTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        m_nBreakAngle = g_Settings.m_nBreakAngle;
        m_nCutter = g_Settings.m_nDirllerDimension;
        g_Settings.m_nDirllerDimension = 300;
    }
    void TearDown() override
    {
        g_Settings.m_nBreakAngle = m_nBreakAngle;
        g_Settings.m_nDirllerDimension = m_nCutter;
        DocTest::TearDown();
    }

    CCurve& Add(const Points& pts, BOOL bSelected = TRUE, int nTool = TOOL_MILL3)
    {
        auto pCurve = NewCurve(pts, nTool);
        pCurve->m_bSelected = bSelected;
        m_doc.PageCurves().push_back(std::move(pCurve));
        return *m_doc.PageCurves().back();
    }

    std::vector<Points> PagePoints() const
    {
        std::vector<Points> v;
        for (const auto& pCurve : m_doc.PageCurves())
            v.push_back(pCurve->Pts());
        return v;
    }

    void ExpectWorkListsEmpty() const
    {
        EXPECT_THAT(m_net.m_arrSrcCurves, IsEmpty());
        EXPECT_THAT(m_net.m_arrCrossCurves, IsEmpty());
        EXPECT_THAT(m_net.m_arrMarkedCurves, IsEmpty());
        EXPECT_THAT(m_net.m_arrSplitCurves, IsEmpty());
    }

    // The newest snapshot holds the document exactly as it is now.
    void ExpectSnapshotOfNow() const
    {
        ASSERT_FALSE(g_arrUndo.empty());
        EXPECT_EQ(g_arrUndo.back(), m_doc.SaveToBytes());
        EXPECT_EQ(g_nUndoPos, static_cast<int>(g_arrUndo.size()) - 1);
    }

    CTAVIDoc m_doc;
    CCurveNetwork m_net;

private:
    int m_nBreakAngle = 0;
    int m_nCutter = 0;
};

// ---- Break at intersections ------------------------------------------------------------

struct BreakCase
{
    const char* szName;
    std::vector<std::pair<Points, BOOL>> curves; // points, selected
    std::vector<Points> expected;                // the page afterwards, in order
    bool bCut = false;                           // a curve was cut: one undo snapshot
};

TEST_F(CurveNetworkTest, BreakAtIntersectionsNetworks)
{
    const std::vector<BreakCase> cases = {
        // The crossing lies at (-11.6, -2.4): both lines get (-11, -2), truncated toward zero.
        {"two crossing lines",
         {{{{0, 5000}, {100, 5000}}, FALSE},
          {{{-1030, -340}, {1000, 333}}, TRUE},
          {{{-1030, 1000}, {1003, -1001}}, TRUE}},
         {{{0, 5000}, {100, 5000}},
          {{-1030, -340}, {-11, -2}},
          {{-11, -2}, {1000, 333}},
          {{-1030, 1000}, {-11, -2}},
          {{-11, -2}, {1003, -1001}}},
         true},
        {"crossings ordered by distance, not by curve",
         {{{{0, 0}, {1000, 0}}, TRUE},
          {{{700, -100}, {700, 100}}, TRUE},
          {{{200, -100}, {200, 100}}, TRUE},
          {{{500, -100}, {500, 100}}, TRUE}},
         {{{0, 0}, {200, 0}},
          {{200, 0}, {500, 0}},
          {{500, 0}, {700, 0}},
          {{700, 0}, {1000, 0}},
          {{700, -100}, {700, 0}},
          {{700, 0}, {700, 100}},
          {{200, -100}, {200, 0}},
          {{200, 0}, {200, 100}},
          {{500, -100}, {500, 0}},
          {{500, 0}, {500, 100}}},
         true},
        // Two lines through one point of the segment: the crossings are not merged.
        {"crossings at the same place stay apart",
         {{{{0, 0}, {1000, 0}}, TRUE},
          {{{400, -100}, {600, 100}}, TRUE},
          {{{600, -100}, {400, 100}}, TRUE}},
         {{{0, 0}, {500, 0}},
          {{500, 0}, {500, 0}},
          {{500, 0}, {1000, 0}},
          {{400, -100}, {500, 0}},
          {{500, 0}, {500, 0}},
          {{500, 0}, {600, 100}},
          {{600, -100}, {500, 0}},
          {{500, 0}, {500, 0}},
          {{500, 0}, {400, 100}}},
         true},
        {"a T-junction is no crossing",
         {{{{0, 0}, {1000, 0}}, TRUE}, {{{500, 0}, {500, 800}}, TRUE}},
         {{{0, 0}, {1000, 0}}, {{500, 0}, {500, 800}}}},
        {"collinear overlap is no crossing",
         {{{{0, 0}, {1000, 0}}, TRUE}, {{{500, 0}, {1500, 0}}, TRUE}},
         {{{0, 0}, {1000, 0}}, {{500, 0}, {1500, 0}}}},
        // A curve's crossings with itself are never looked for.
        {"a curve crossing itself stays whole",
         {{{{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}, TRUE}},
         {{{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}}},
        {"short and unselected curves keep their places",
         {{{{0, 0}, {39, 0}}, TRUE},
          {{{0, -100}, {1000, 100}}, TRUE},
          {{{500, -500}, {500, 500}}, FALSE},
          {{{300, 0}, {300, 0}, {300, 39}}, TRUE}},
         {{{0, 0}, {39, 0}},
          {{500, -500}, {500, 500}},
          {{300, 0}, {300, 39}},
          {{0, -100}, {1000, 100}}}},
        {"a polyline crossed on two segments",
         {{{{0, 0}, {1000, 0}, {1000, 1000}}, TRUE}, {{{500, -100}, {1100, 500}}, TRUE}},
         {{{0, 0}, {600, 0}},
          {{600, 0}, {1000, 0}, {1000, 400}},
          {{1000, 400}, {1000, 1000}},
          {{500, -100}, {600, 0}},
          {{600, 0}, {1000, 400}},
          {{1000, 400}, {1100, 500}}},
         true},
    };
    for (const BreakCase& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.ClearPageCurves();
        for (const auto& [pts, bSelected] : c.curves)
            Add(pts, bSelected);
        const std::size_t nSnapshots = g_arrUndo.size();
        EXPECT_EQ(m_net.BreakAtIntersections(m_doc), c.bCut ? TRUE : FALSE);
        EXPECT_THAT(PagePoints(), ElementsAreArray(c.expected));
        ExpectWorkListsEmpty();
        // A break that cut something is one undo step; one that cut nothing takes none.
        EXPECT_EQ(g_arrUndo.size(), nSnapshots + (c.bCut ? 1 : 0));
        if (c.bCut)
            ExpectSnapshotOfNow();
    }
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

// Without a snapshot of its own, undo after a break also undid the command before it, and
// redo could not bring the break back.
TEST_F(CurveNetworkTest, BreakAtIntersectionsIsOneUndoStep)
{
    m_doc.SaveUndoSnapshot();
    Add({{0, 5000}, {100, 5000}}, FALSE);
    m_doc.SaveUndoSnapshot(); // the command before the break
    Add({{0, 0}, {1000, 1000}}, TRUE);
    Add({{0, 1000}, {1000, 0}}, TRUE);
    m_doc.SaveUndoSnapshot();
    const std::vector<Points> before = PagePoints();

    ASSERT_TRUE(m_net.BreakAtIntersections(m_doc));
    const std::vector<Points> broken = PagePoints();
    ASSERT_EQ(broken.size(), 5u);

    m_doc.RestoreUndoSnapshot(TRUE);
    EXPECT_EQ(PagePoints(), before);
    m_doc.RestoreUndoSnapshot(FALSE);
    EXPECT_EQ(PagePoints(), broken);
}

TEST_F(CurveNetworkTest, BreakAtIntersectionsPartsAreSelectedOpenUncompensatedAndBoxed)
{
    CCurve& a = Add({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, TRUE, TOOL_MILL5);
    a.m_bOutline = TRUE;
    a.m_nComp = COMP_OUTSIDE;
    a.EditCompPts() = {{-10, -10}, {1010, -10}, {1010, 1010}, {-10, 1010}, {-10, -10}};
    Add({{500, -500}, {500, 500}}, TRUE, TOOL_KNIFE);
    Add({{5000, 0}, {6000, 0}}, TRUE, TOOL_PEN);
    a.Pts().push_back({0, 0}); // a duplicate point, dropped by the length check

    m_net.BreakAtIntersections(m_doc);

    const CCurveList& page = m_doc.PageCurves();
    ASSERT_EQ(page.size(), 5u);
    EXPECT_THAT(PagePoints(),
                ElementsAre(Points{{0, 0}, {500, 0}},
                            Points{{500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}},
                            Points{{500, -500}, {500, 0}}, Points{{500, 0}, {500, 500}},
                            Points{{5000, 0}, {6000, 0}}));
    const int anTools[] = {TOOL_MILL5, TOOL_MILL5, TOOL_KNIFE, TOOL_KNIFE, TOOL_PEN};
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        SCOPED_TRACE(i);
        const CCurve& c = *page[i];
        EXPECT_EQ(c.m_nTool, anTools[i]);
        EXPECT_TRUE(c.m_bSelected);
        EXPECT_FALSE(c.m_bClosed);
        EXPECT_FALSE(c.m_bOutline);
        EXPECT_EQ(c.m_nComp, COMP_NONE);
        EXPECT_THAT(c.CompPts(), IsEmpty());
    }
    // Boxes are brought up to date for the new curves.
    EXPECT_EQ(page[1]->m_nMinX, 0);
    EXPECT_EQ(page[1]->m_nMaxX, 1000);
    EXPECT_EQ(page[1]->m_nMinY, 0);
    EXPECT_EQ(page[1]->m_nMaxY, 1000);
    EXPECT_EQ(page[4]->m_nMinX, 5000);
}

// One segment meets at most 2000 crossings; the first 2000 found (in curve order) survive,
// are sorted by distance, and the message is shown in Chinese whatever the language.
TEST_F(CurveNetworkTest, SegmentCrossingCapKeepsTheFirstFoundAndWarnsOnce)
{
    g_Settings.m_nLanguage = LANG_ENGLISH;
    Add({{0, 0}, {100000, 0}});
    // Vertical lines from right to left: the last one found is the nearest to the start.
    for (int j = 0; j < 2001; ++j)
    {
        const int x = 90000 - 40 * j;
        Add({{x, -100}, {x, 100}});
    }
    m_net.BreakAtIntersections(m_doc);

    EXPECT_THAT(m_messages.Texts(), ElementsAre("超出交点个数限制"));
    const CCurveList& page = m_doc.PageCurves();
    // 2001 parts of the long line, then two parts of each vertical line.
    ASSERT_EQ(page.size(), 2001u + 2u * 2001u);
    EXPECT_EQ(page[0]->Pts().front(), CPoint(0, 0));
    // The crossing at x = 10000 (the 2001st found) was dropped.
    EXPECT_EQ(page[0]->Pts().back(), CPoint(10040, 0));
    EXPECT_EQ(page[1]->Pts().front(), CPoint(10040, 0));
    EXPECT_EQ(page[2000]->Pts().back(), CPoint(100000, 0));
    // The dropped crossing is not cut into the vertical line either way round: that line
    // has its own single crossing.
    EXPECT_EQ(page[2001 + 2 * 2000]->Pts(), (Points{{10000, -100}, {10000, 0}}));
}

// A curve may carry more than 2000 break points in all when no single segment reaches the
// cap: its break list grows and every crossing is cut.
TEST_F(CurveNetworkTest, CurveWithMoreThan2000BreaksIsCutAtEveryCrossing)
{
    Add({{0, 0}, {40000, 0}, {80000, 0}, {120000, 0}});
    for (int j = 0; j < 3000; ++j)
        Add({{20 + 40 * j, -100}, {20 + 40 * j, 100}});
    m_net.BreakAtIntersections(m_doc);

    EXPECT_THAT(m_messages.Texts(), IsEmpty());
    const CCurveList& page = m_doc.PageCurves();
    ASSERT_EQ(page.size(), 3001u + 6000u);
    EXPECT_EQ(page[0]->Pts(), (Points{{0, 0}, {20, 0}}));
    EXPECT_EQ(page[1000]->Pts(), (Points{{39980, 0}, {40000, 0}, {40020, 0}}));
    EXPECT_EQ(page[3000]->Pts(), (Points{{119980, 0}, {120000, 0}}));
}

// ---- Break along a reference curve ----------------------------------------------------

TEST_F(CurveNetworkTest, BreakAlongCurveRefusesWithoutExactlyOneSelectedCurve)
{
    struct Case
    {
        const char* szName;
        int nLanguage;
        std::vector<BOOL> selection; // one curve per entry
        const char* szMessage;
    };
    const std::vector<Case> cases = {
        {"empty page", LANG_CHINESE, {}, "没有选择参考线"},
        {"empty page, English", LANG_ENGLISH, {}, "Please select ref line"},
        {"nothing selected", LANG_CHINESE, {FALSE, FALSE}, "没有选择参考线"},
        {"two selected", LANG_CHINESE, {TRUE, FALSE, TRUE}, "选择曲线数不能超过1条"},
        {"three selected, English", LANG_ENGLISH, {TRUE, TRUE, TRUE}, "More than 1 curve selected"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.ClearPageCurves();
        m_messages.Clear();
        g_Settings.m_nLanguage = c.nLanguage;
        int y = 0;
        for (BOOL bSelected : c.selection)
        {
            Add({{0, y}, {1000, y + 500}}, bSelected);
            y += 100;
        }
        const std::vector<Points> before = PagePoints();
        EXPECT_FALSE(m_net.BreakAlongCurve(m_doc));
        EXPECT_THAT(m_messages.Texts(), ElementsAre(c.szMessage));
        EXPECT_EQ(PagePoints(), before);
        ExpectWorkListsEmpty();
    }
    EXPECT_THAT(g_arrUndo, IsEmpty());
}

struct AlongCase
{
    const char* szName;
    Points ref;
    std::vector<Points> others;   // the page's other curves, in order, before the reference
    std::vector<Points> expected; // the page afterwards, reference last
};

TEST_F(CurveNetworkTest, BreakAlongCurveNetworks)
{
    const Points zigzag = {{0, -100}, {100, 100}, {200, -100}, {300, 100}};
    const std::vector<AlongCase> cases = {
        // Three crossings with one reference segment: one cut per pass, each tail at the end.
        {"one reference segment crossing a curve three times",
         {{-50, 0}, {400, 0}},
         {zigzag, {{0, 500}, {300, 500}}},
         {{{0, -100}, {50, 0}},
          {{0, 500}, {300, 500}},
          {{50, 0}, {100, 100}, {150, 0}},
          {{150, 0}, {200, -100}, {250, 0}},
          {{250, 0}, {300, 100}},
          {{-50, 0}, {400, 0}}}},
        {"a reference of three segments crossing a curve once each",
         {{0, 300}, {500, -300}, {1000, 300}, {1500, -300}},
         {{{-100, 0}, {1600, 0}}},
         {{{-100, 0}, {250, 0}},
          {{250, 0}, {750, 0}},
          {{750, 0}, {1250, 0}},
          {{1250, 0}, {1600, 0}},
          {{0, 300}, {500, -300}, {1000, 300}, {1500, -300}}}},
        // The part beyond the reference is under 10 units: it goes with the crossing segment.
        {"short tail disappears",
         {{0, -500}, {0, 500}},
         {{{-300, 0}, {-200, 0}, {5, 0}}},
         {{{-300, 0}, {-200, 0}}, {{0, -500}, {0, 500}}}},
        {"segments under 10 units are never cut",
         {{0, -500}, {0, 500}},
         {{{-300, 0}, {-4, 0}, {5, 0}, {300, 0}}},
         {{{-300, 0}, {-4, 0}, {5, 0}, {300, 0}}, {{0, -500}, {0, 500}}}},
        {"a T-junction is no crossing",
         {{0, -500}, {0, 500}},
         {{{0, 0}, {300, 0}}, {{-300, 100}, {0, 100}}},
         {{{0, 0}, {300, 0}}, {{-300, 100}, {0, 100}}, {{0, -500}, {0, 500}}}},
        {"collinear overlap is no crossing",
         {{0, -500}, {0, 500}},
         {{{0, 0}, {0, 1000}}},
         {{{0, 0}, {0, 1000}}, {{0, -500}, {0, 500}}}},
        // The crossing at (3000, 0.3) truncates to (3000, 0), below the reference; at this
        // shallow angle the tail's first segment still crosses the reference 288 units on,
        // yet it is the same crossing and is not cut again (else every pass would chop off
        // another piece).
        {"a shallow crossing is cut once",
         {{0, 0}, {10000, 1}},
         {{{0, -3}, {10000, 8}}},
         {{{0, -3}, {3000, 0}}, {{3000, 0}, {10000, 8}}, {{0, 0}, {10000, 1}}}},
        {"a shallow crossing just past a vertex is cut once",
         {{0, 0}, {10000, 1}},
         {{{-500, -3}, {3000, 0}, {10000, 8}}},
         {{{-500, -3}, {3000, 0}, {3287, 0}}, {{3287, 0}, {10000, 8}}, {{0, 0}, {10000, 1}}}},
        // X = (-11.6, -2.4) is truncated toward zero.
        {"crossing point truncated toward zero",
         {{-1030, -340}, {1000, 333}},
         {{{-1030, 1000}, {1003, -1001}}},
         {{{-1030, 1000}, {-11, -2}}, {{-11, -2}, {1003, -1001}}, {{-1030, -340}, {1000, 333}}}},
    };
    for (const AlongCase& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.ClearPageCurves();
        g_arrUndo.clear();
        g_nUndoPos = 0;
        for (const Points& pts : c.others)
            Add(pts, FALSE);
        Add(c.ref, TRUE);
        EXPECT_TRUE(m_net.BreakAlongCurve(m_doc));
        EXPECT_THAT(PagePoints(), ElementsAreArray(c.expected));
        // The reference stays selected, the tails are not.
        for (const auto& pCurve : m_doc.PageCurves())
            EXPECT_EQ(pCurve->m_bSelected, pCurve.get() == m_doc.PageCurves().back().get());
        ExpectWorkListsEmpty();
        // One snapshot, taken with the reference back on the page.
        EXPECT_EQ(g_arrUndo.size(), 1u);
        ExpectSnapshotOfNow();
    }
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

// The snapshot holds the reference, so undo and redo never lose it.
TEST_F(CurveNetworkTest, BreakAlongCurveUndoAndRedoKeepTheReference)
{
    Add({{-100, 0}, {100, 0}}, FALSE);
    m_doc.SaveUndoSnapshot();
    Add({{0, -500}, {0, 500}}, TRUE);
    m_doc.SaveUndoSnapshot();
    ASSERT_TRUE(m_net.BreakAlongCurve(m_doc));
    EXPECT_EQ(m_doc.PageCurves().size(), 3u);

    m_doc.OnEditUndo();
    EXPECT_THAT(PagePoints(),
                ElementsAre(Points{{-100, 0}, {100, 0}}, Points{{0, -500}, {0, 500}}));
    m_doc.OnEditRedo();
    EXPECT_THAT(PagePoints(), ElementsAre(Points{{-100, 0}, {0, 0}}, Points{{0, 0}, {100, 0}},
                                          Points{{0, -500}, {0, 500}}));
}

TEST_F(CurveNetworkTest, BreakAlongCurveDropsTheCompensationOfCutCurvesOnly)
{
    CCurve& cut = Add({{-500, 0}, {500, 0}, {500, 100}}, FALSE, TOOL_MILL4);
    cut.m_nComp = COMP_OUTSIDE;
    cut.EditCompPts() = {{-500, -10}, {510, -10}, {510, 100}};
    CCurve& kept = Add({{1000, 0}, {2000, 0}}, FALSE, TOOL_MILL4);
    kept.m_nComp = COMP_INSIDE;
    kept.EditCompPts() = {{1000, 10}, {2000, 10}};
    Add({{0, -500}, {0, 500}}, TRUE);

    ASSERT_TRUE(m_net.BreakAlongCurve(m_doc));
    const CCurveList& page = m_doc.PageCurves();
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(page[0]->m_nComp, COMP_NONE);
    EXPECT_THAT(page[0]->CompPts(), IsEmpty());
    EXPECT_EQ(page[0]->m_nMaxX, 0);
    EXPECT_EQ(page[1]->m_nComp, COMP_INSIDE);
    EXPECT_EQ(page[2]->m_nComp, COMP_NONE);
    EXPECT_EQ(page[2]->m_nTool, TOOL_MILL4);
    EXPECT_EQ(page[2]->Pts(), (Points{{0, 0}, {500, 0}, {500, 100}}));
    EXPECT_EQ(page[2]->m_nMinX, 0);
    EXPECT_EQ(page[2]->m_nMaxY, 100);
}

// ---- Break at angle --------------------------------------------------------------------

TEST_F(CurveNetworkTest, BreakAtAngleRectangleGivesFourSides)
{
    Add({{0, 0}, {0, 0}}, FALSE);
    CCurve& rect = Add({{0, 0}, {1000, 0}, {1000, 600}, {0, 600}, {0, 0}}, TRUE, TOOL_MILL4);
    rect.m_bOutline = TRUE;
    rect.m_nComp = COMP_OUTSIDE;
    rect.EditCompPts() = {{-10, -10}, {1010, -10}, {1010, 610}, {-10, 610}, {-10, -10}};
    Add({{5000, 0}, {6000, 0}}, TRUE);

    EXPECT_TRUE(m_net.BreakAtAngleWithInput(m_doc, 15.9));
    EXPECT_EQ(g_Settings.m_nBreakAngle, 15);
    EXPECT_THAT(PagePoints(),
                ElementsAre(Points{{0, 0}, {0, 0}}, Points{{0, 0}, {1000, 0}},
                            Points{{5000, 0}, {6000, 0}}, Points{{1000, 0}, {1000, 600}},
                            Points{{1000, 600}, {0, 600}}, Points{{0, 600}, {0, 0}}));
    const CCurveList& page = m_doc.PageCurves();
    for (std::size_t i : {1u, 3u, 4u, 5u})
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(page[i]->m_bClosed);
        EXPECT_TRUE(page[i]->m_bSelected);
        EXPECT_TRUE(page[i]->m_bOutline);
        EXPECT_EQ(page[i]->m_nTool, TOOL_MILL4);
        EXPECT_EQ(page[i]->m_nComp, COMP_NONE);
        EXPECT_THAT(page[i]->CompPts(), IsEmpty());
    }
    EXPECT_EQ(page[3]->m_nMinX, 1000);
    EXPECT_EQ(page[3]->m_nMaxY, 600);
    EXPECT_EQ(page[1]->m_nMaxX, 1000);
    EXPECT_EQ(page[1]->m_nMaxY, 0);
    EXPECT_EQ(g_arrUndo.size(), 1u);
    ExpectSnapshotOfNow();
}

TEST_F(CurveNetworkTest, BreakAtAngleFollowsTheSetting)
{
    // Turns of 10, 30, -60 and 100 degrees at vertices 1 to 4.
    Points pts = {{0, 0}};
    double a = 0.0;
    CPoint p(0, 0);
    for (double turn : {0.0, 10.0, 30.0, -60.0, 100.0})
    {
        a += turn * 3.1415926535 / 180.0;
        p = CPoint(p.x + static_cast<int>(std::lround(std::cos(a) * 10000)),
                   p.y + static_cast<int>(std::lround(std::sin(a) * 10000)));
        pts.push_back(p);
    }
    struct Case
    {
        double dAngle;
        std::vector<std::size_t> breaks; // vertex indices
    };
    const std::vector<Case> cases = {
        {0.0, {1, 2, 3, 4}}, {-5.0, {1, 2, 3, 4}}, {9.0, {1, 2, 3, 4}}, {11.0, {2, 3, 4}},
        {29.0, {2, 3, 4}},   {31.0, {3, 4}},       {59.0, {3, 4}},      {61.0, {4}},
        {99.0, {4}},         {101.0, {}},          {180.0, {}},         {400.0, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dAngle);
        m_doc.ClearPageCurves();
        g_arrUndo.clear();
        g_nUndoPos = 0;
        Add(pts);
        EXPECT_EQ(m_net.BreakAtAngleWithInput(m_doc, c.dAngle) == TRUE, !c.breaks.empty());
        std::vector<Points> expected;
        std::size_t nFrom = 0;
        for (std::size_t b : c.breaks)
        {
            expected.emplace_back(pts.begin() + static_cast<std::ptrdiff_t>(nFrom),
                                  pts.begin() + static_cast<std::ptrdiff_t>(b) + 1);
            nFrom = b;
        }
        expected.emplace_back(pts.begin() + static_cast<std::ptrdiff_t>(nFrom), pts.end());
        EXPECT_EQ(PagePoints(), expected);
        EXPECT_EQ(g_arrUndo.size(), c.breaks.empty() ? 0u : 1u);
    }
}

TEST_F(CurveNetworkTest, BreakAtAngleStopsAt299BreakPoints)
{
    Points pts;
    for (int i = 0; i < 402; ++i)
        pts.push_back(CPoint(100 * i, (i % 2) * 100));
    Add({{-500, 0}, {-400, 0}}, FALSE);
    Add(pts);
    EXPECT_TRUE(m_net.BreakAtAngle(m_doc));
    const CCurveList& page = m_doc.PageCurves();
    ASSERT_EQ(page.size(), 301u);
    EXPECT_EQ(page[1]->Pts(), (Points{{0, 0}, {100, 100}}));
    EXPECT_EQ(page[2]->Pts(), (Points{{100, 100}, {200, 0}}));
    EXPECT_EQ(page.back()->Pts().size(), 402u - 299u);
    EXPECT_EQ(page.back()->Pts().front(), CPoint(29900, 100));
    EXPECT_EQ(page.back()->Pts().back(), CPoint(40100, 100));
}

TEST_F(CurveNetworkTest, BreakAtAngleClosesAndTidiesItsParts)
{
    // One corner sharper than 100 degrees, at vertex 4: the first part returns to within 40
    // units of its start and is closed; the last part's first segment is under 5 units and
    // loses its second point.
    Add({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {30, 10}, {33, 12}, {2000, 1000}});
    g_Settings.m_nBreakAngle = 100;
    EXPECT_TRUE(m_net.BreakAtAngle(m_doc));
    EXPECT_THAT(PagePoints(),
                ElementsAre(Points{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {30, 10}, {0, 0}},
                            Points{{30, 10}, {2000, 1000}}));
    EXPECT_TRUE(m_doc.PageCurves()[0]->m_bClosed);
    EXPECT_FALSE(m_doc.PageCurves()[1]->m_bClosed);
}

TEST_F(CurveNetworkTest, BreakAtAngleWithoutCandidateChangesNothing)
{
    Add({{0, 0}, {1000, 0}}, FALSE);
    EXPECT_FALSE(m_net.BreakAtAngle(m_doc)); // nothing selected
    Add({{0, 0}, {1000, 0}}, TRUE);          // no inner vertex
    EXPECT_FALSE(m_net.BreakAtAngle(m_doc));
    EXPECT_THAT(g_arrUndo, IsEmpty());
    EXPECT_EQ(m_doc.PageCurves().size(), 2u);
}

TEST_F(CurveNetworkTest, BreakAnglePromptFollowsLanguage)
{
    EXPECT_EQ(CCurveNetwork::BreakAnglePrompt(), "曲线打断角度(1~90度):");
    g_Settings.m_nLanguage = LANG_ENGLISH;
    EXPECT_EQ(CCurveNetwork::BreakAnglePrompt(), "Break Angle(1~90deg):");
}

// ---- Optimise mill path ----------------------------------------------------------------

Points Square(int x, int y, int nSide)
{
    return {{x, y}, {x + nSide, y}, {x + nSide, y + nSide}, {x, y + nSide}, {x, y}};
}

TEST_F(CurveNetworkTest, OptimizeTwoOverlappingSquaresGivesOneRelievedContour)
{
    Add({{0, -9000}, {100, -9000}}, FALSE);
    Add(Square(0, 0, 4000));
    Add(Square(2000, 2000, 4000));
    m_net.OptimizeMillPath(m_doc);

    const CCurveList& page = m_doc.PageCurves();
    ASSERT_EQ(page.size(), 2u);
    const CCurve& c = *page[1];
    EXPECT_TRUE(c.m_bSelected);
    EXPECT_TRUE(c.m_bClosed);
    EXPECT_EQ(c.m_nTool, TOOL_MILL3);
    // The outline of the union, from the first part joined to the part ending where it
    // starts, with its eight corners (the start corner too) cut back by 408 units (D = 260
    // times a right angle).
    EXPECT_EQ(c.Pts(), (Points{{4000, 1591},
                               {4000, 408},
                               {3591, 0},
                               {408, 0},
                               {0, 408},
                               {0, 3591},
                               {408, 4000},
                               {1591, 4000},
                               {2000, 4408},
                               {2000, 5591},
                               {2408, 6000},
                               {5591, 6000},
                               {6000, 5591},
                               {6000, 2408},
                               {5591, 2000},
                               {4408, 2000},
                               {4000, 1591}}));
    ExpectWorkListsEmpty();
    EXPECT_EQ(g_arrUndo.size(), 1u);
    ExpectSnapshotOfNow();
}
TEST_F(CurveNetworkTest, OptimizeSingleContourComesBackRelievedAtTheEnd)
{
    Add(Square(0, 0, 4000));
    Add({{0, -9000}, {100, -9000}}, FALSE);
    m_net.OptimizeMillPath(m_doc);
    EXPECT_THAT(PagePoints(), ElementsAre(Points{{0, -9000}, {100, -9000}}, Points{{408, 0},
                                                                                   {3591, 0},
                                                                                   {4000, 408},
                                                                                   {4000, 3591},
                                                                                   {3591, 4000},
                                                                                   {408, 4000},
                                                                                   {0, 3591},
                                                                                   {0, 408},
                                                                                   {408, 0}}));
    EXPECT_TRUE(m_doc.PageCurves()[1]->m_bSelected);
    EXPECT_EQ(g_arrUndo.size(), 1u);
    ExpectSnapshotOfNow();
}

TEST_F(CurveNetworkTest, OptimizeLeavesUnusableCurvesDeselectedInPlace)
{
    Add({{0, 0}, {1599, 0}});                                 // too short
    Add({{0, 1000}, {3000, 1000}, {3000, 3000}, {0, 3000}});  // stays open
    Add({{0, 5000}, {3000, 5000}, {3000, 7000}, {30, 5000}}); // closed by AutoClose
    m_net.OptimizeMillPath(m_doc);
    const CCurveList& page = m_doc.PageCurves();
    ASSERT_EQ(page.size(), 3u);
    EXPECT_FALSE(page[0]->m_bSelected);
    EXPECT_FALSE(page[1]->m_bSelected);
    EXPECT_EQ(page[1]->Pts().size(), 4u);
    // The closed one was replaced by its relieved contour.
    EXPECT_TRUE(page[2]->m_bSelected);
    EXPECT_TRUE(page[2]->m_bClosed);
    EXPECT_EQ(page[2]->Pts().front(), page[2]->Pts().back());
    EXPECT_EQ(g_arrUndo.size(), 1u);
}

TEST_F(CurveNetworkTest, OptimizeNetworks)
{
    struct Case
    {
        const char* szName;
        std::vector<Points> selected;
        int nContours;
        // A point that must lie inside every contour left, and one that must not.
        CPoint ptInside, ptOutside;
    };
    const std::vector<Case> cases = {
        {"a contour inside another goes",
         {Square(0, 0, 4000), Square(1000, 1000, 2000)},
         1,
         {500, 500},
         {5000, 5000}},
        {"apart contours stay apart",
         {Square(0, 0, 4000), Square(5000, 0, 4000)},
         2,
         {2000, 2000},
         {4500, 2000}},
        // Outlines that share an edge only touch: nothing crosses, nothing is fused.
        {"touching along an edge",
         {Square(0, 0, 4000), Square(4000, 0, 4000)},
         2,
         {2000, 2000},
         {9000, 2000}},
        // The union of four bars is a frame: the outline of its hole is dropped because it
        // lies inside the outer outline.
        {"the hole of a frame of bars",
         {{{-500, 0}, {6500, 0}, {6500, 1000}, {-500, 1000}, {-500, 0}},
          {{0, -500}, {1000, -500}, {1000, 6500}, {0, 6500}, {0, -500}},
          {{-500, 5000}, {6500, 5000}, {6500, 6000}, {-500, 6000}, {-500, 5000}},
          {{5000, -500}, {6000, -500}, {6000, 6500}, {5000, 6500}, {5000, -500}}},
         1,
         {3000, 3000},
         {7000, 3000}},
        // Two equal outlines judge each other's parts inner: nothing is left.
        {"two equal outlines", {Square(0, 0, 4000), Square(0, 0, 4000)}, 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.ClearPageCurves();
        g_arrUndo.clear();
        g_nUndoPos = 0;
        for (const Points& pts : c.selected)
            Add(pts);
        m_net.OptimizeMillPath(m_doc);
        const CCurveList& page = m_doc.PageCurves();
        ASSERT_EQ(page.size(), static_cast<std::size_t>(c.nContours));
        for (const auto& pCurve : page)
        {
            EXPECT_TRUE(pCurve->m_bClosed);
            EXPECT_TRUE(pCurve->m_bSelected);
            EXPECT_EQ(pCurve->Pts().front(), pCurve->Pts().back());
            EXPECT_FALSE(pCurve->PointInPolygon(c.ptOutside.x, c.ptOutside.y));
        }
        if (c.nContours == 1)
        {
            EXPECT_TRUE(page[0]->PointInPolygon(c.ptInside.x, c.ptInside.y));
        }
        ExpectWorkListsEmpty();
        EXPECT_EQ(g_arrUndo.size(), 1u);
        ExpectSnapshotOfNow();
    }
}

TEST_F(CurveNetworkTest, IsCurveInsideNeedsAClosedOuterAndEveryVertex)
{
    auto pOuter = NewCurve(Square(0, 0, 1000));
    auto pOpen = NewCurve({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    auto pEmpty = std::make_unique<CCurve>();
    auto pIn = NewCurve({{100, 100}, {900, 900}, {100, 900}});
    auto pOut = NewCurve({{100, 100}, {900, 900}, {1100, 900}});
    EXPECT_TRUE(CCurveNetwork::IsCurveInside(pOuter.get(), pIn.get()));
    EXPECT_FALSE(CCurveNetwork::IsCurveInside(pOuter.get(), pOut.get()));
    EXPECT_TRUE(CCurveNetwork::IsCurveInside(pOuter.get(), pEmpty.get()));
    EXPECT_FALSE(CCurveNetwork::IsCurveInside(pOpen.get(), pIn.get()));
    EXPECT_FALSE(CCurveNetwork::IsCurveInside(pOpen.get(), pEmpty.get()));
}

// The steps on their own, as the commands chain them.
TEST_F(CurveNetworkTest, StepsFillTheWorkListsInOrder)
{
    m_net.m_arrCrossCurves.push_back(NewCurve({{0, 0}, {1000, 0}}));
    m_net.m_arrCrossCurves.push_back(NewCurve({{700, -100}, {700, 100}}));
    m_net.m_arrCrossCurves.push_back(NewCurve({{300, -100}, {300, 100}}));
    CCurve marked;
    m_net.AddSegmentIntersections(0, 0, 0, 1000, 0, &marked);
    EXPECT_EQ(marked.Pts(), (Points{{300, 0}, {700, 0}, {1000, 0}}));
    EXPECT_EQ(marked.Breaks(), (std::vector<int>{0, 1}));
    // The skipped curve is the segment's own.
    CCurve other;
    m_net.AddSegmentIntersections(2, 300, -100, 300, 100, &other);
    EXPECT_EQ(other.Pts(), (Points{{300, 0}, {300, 100}}));
    EXPECT_EQ(other.Breaks(), (std::vector<int>{0}));
    // A segment reaching far beyond the indexed curves finds the same crossings.
    CCurve far;
    m_net.AddSegmentIntersections(0, -1.0e9, 50, 1.0e9, 50, &far);
    EXPECT_EQ(far.Pts(), (Points{{300, 50}, {700, 50}, {1000000000, 50}}));

    for (const auto& pCurve : m_net.m_arrCrossCurves)
    {
        auto pSrc = std::make_unique<CCurve>();
        pSrc->Copy(pCurve.get());
        m_net.m_arrSrcCurves.push_back(std::move(pSrc));
    }
    m_net.InsertIntersections();
    ASSERT_EQ(m_net.m_arrMarkedCurves.size(), 3u);
    EXPECT_EQ(m_net.m_arrMarkedCurves[0]->Pts(), (Points{{0, 0}, {300, 0}, {700, 0}, {1000, 0}}));
    EXPECT_EQ(m_net.m_arrMarkedCurves[0]->BreakCount(), 2);
    m_net.SplitAtBreakPoints();
    ASSERT_EQ(m_net.m_arrSplitCurves.size(), 7u);
    std::vector<int> anSrc;
    for (const auto& pPart : m_net.m_arrSplitCurves)
        anSrc.push_back(pPart->m_nSrcIndex);
    EXPECT_EQ(anSrc, (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
    m_net.ClearWorkLists();
    ExpectWorkListsEmpty();
}
} // namespace
