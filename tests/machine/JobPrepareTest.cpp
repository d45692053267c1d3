#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "MotionTestUtil.h"
#include "SimLinkFixture.h"
#include "document/DocNotify.h"
#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "geometry/Curve.h"
#include "geometry/FrameParams.h"
#include "geometry/MachineSegment.h"
#include "geometry/Settings.h"
#include "machine/JobPrepare.h"
#include "machine/JobUpload.h"
#include "machine/ParamBlock.h"
#include "platform/MessageBox.h"
#include "support/FrameSettingsScope.h"
#include "support/MachineSettingsScope.h"

namespace
{
const std::string kNoData = "Error:No data！";
const std::string kBadScalesZh = "机器参数无效，无法生成加工数据!";
const std::string kBadScalesEn = "Invalid machine parameters: cannot prepare the job!";

// The main window as the job preparation sees it.
class CNotifyLog : public CDocNotify
{
public:
    void RefreshMode() override { m_aCalls.push_back("RefreshMode"); }
    void UpdateAllViews() override { m_aCalls.push_back("UpdateAllViews"); }
    void TitleChanged() override {}
    void AddToRecentFileList(const std::string&) override {}
    bool PromptSavePath(const std::string&, std::string&) override { return false; }

    std::vector<std::string> m_aCalls;
};

std::unique_ptr<CCurve> MakeCurve(int nTool, const std::vector<CPoint>& pts)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->Pts() = pts;
    pCurve->m_nTool = nTool;
    pCurve->CheckClosed();
    pCurve->CalcBoundingBox();
    return pCurve;
}

// A closed square of side s units with its lower left corner at (x, y).
std::vector<CPoint> Square(int x, int y, int s)
{
    return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}};
}

class JobPrepareTest : public ::testing::Test
{
protected:
    JobPrepareTest() { m_doc.SetNotify(&m_notify); }
    ~JobPrepareTest() override
    {
        g_arrUndo.clear();
        g_nUndoPos = 0;
    }

    void Add(int nTool, const std::vector<CPoint>& pts)
    {
        m_doc.PageCurves().push_back(MakeCurve(nTool, pts));
    }
    void AddOut(int nTool, const std::vector<CPoint>& pts)
    {
        m_doc.m_arrOutCurves.push_back(MakeCurve(nTool, pts));
    }

    CMachineSettingsScope m_scope;
    CFrameSettingsScope m_frames;
    CMessageBoxRecorder m_messages;
    CNotifyLog m_notify;
    CTAVIDoc m_doc;
};

// The parameter block and every machine working value as they were, back when the scope
// ends, however the test ends.
class CParamBlockScope
{
public:
    CParamBlockScope() = default;
    ~CParamBlockScope()
    {
        SetParamBlock(m_block);
        SetMachineWorkingValues(m_values);
    }
    CParamBlockScope(const CParamBlockScope&) = delete;
    CParamBlockScope& operator=(const CParamBlockScope&) = delete;

private:
    ParamBlock m_block = GetParamBlock();
    ParamValues m_values = GetMachineWorkingValues();
};

struct PlanCase
{
    const char* pszName;
    std::vector<std::pair<int, std::vector<CPoint>>> curves;
    BOOL bForMachine;
    int nBaseX;
    int nBaseY;
    std::vector<PlannedRec> expected;
};
} // namespace

// Whole pages through every step: the records the machine would receive, worked out by hand
// from the conversion, over-cut, corner, speed and look-ahead rules (160 steps per mm, so one
// unit is 4 steps; over-cut 96 steps; acceleration length 75 steps).
TEST_F(JobPrepareTest, SmallPagesGiveTheExpectedRecords)
{
    const std::vector<PlanCase> cases = {
        {"knife line, machine job: origin, holder and head offsets, over-cut at both ends",
         {{TOOL_KNIFE, {{0, 0}, {400, 0}}}},
         TRUE,
         1000,
         2000,
         {{'M', 1704, 18800, 0, 1, 1, 0, 0, 0},
          {'2', 3496, 18800, 1792, 448, 23, 0, 100, 0},
          // The park move is placed before the over-cut lengthens the line.
          {'M', 3400, 0, 18800, 4700, 250, 0, 0, 0}}},
        {"knife line, simulation: no offsets, the origin is ignored",
         {{TOOL_KNIFE, {{0, 0}, {400, 0}}}},
         FALSE,
         1000,
         2000,
         {{'M', -96, 0, 0, 1, 1, 0, 0, 0},
          {'2', 1696, 0, 1792, 448, 23, 0, 100, 0},
          {'M', 1600, 0, 96, 24, 1, 0, 0, 0}}},
        {"closed knife square: three corner over-cuts, early start and late end at the fourth",
         {{TOOL_KNIFE, Square(0, 0, 400)}},
         FALSE,
         0,
         0,
         {{'M', -96, 0, 0, 1, 1, 0, 0, 0},
          {'2', 1696, 0, 1792, 448, 23, 0, 100, 0},
          {'2', 1600, -96, 96, 24, 1, 2, 7, 0},
          {'2', 1600, 1696, 1792, 448, 23, 2, 7, 0},
          // Short leads between two sharp corners are soft; the peak speed is flattened.
          {'2', 1696, 1600, 96, 24, 1, 1, 7, 0},
          {'2', -96, 1600, 1792, 448, 23, 2, 7, 0},
          {'2', 0, 1696, 96, 24, 1, 1, 7, 0},
          {'2', 0, -96, 1792, 448, 23, 2, 7, 0},
          {'M', 1600, 0, 1600, 400, 21, 0, 0, 0}}},
        {"straight pen polyline: look-ahead sums the following steps up to the speed",
         {{TOOL_PEN,
           {{0, 0},
            {400, 0},
            {800, 0},
            {1200, 0},
            {1600, 0},
            {2000, 0},
            {2400, 0},
            {2800, 0},
            {3200, 0}}}},
         FALSE,
         0,
         0,
         {{'M', 0, 0, 0, 1, 1, 0, 0, 0},
          {'0', 1600, 0, 1600, 400, 21, 0, 100, 100},
          {'0', 3200, 0, 1600, 400, 21, 0, 100, 100},
          {'0', 4800, 0, 1600, 400, 21, 0, 100, 100},
          {'0', 6400, 0, 1600, 400, 21, 0, 100, 84},
          {'0', 8000, 0, 1600, 400, 21, 0, 100, 63},
          {'0', 9600, 0, 1600, 400, 21, 0, 100, 42},
          {'0', 11200, 0, 1600, 400, 21, 0, 100, 21},
          {'0', 12800, 0, 1600, 400, 21, 0, 100, 0},
          {'M', 12800, 0, 0, 1, 1, 0, 0, 0}}},
        {"short pen polyline with a 10 degree bend: look-ahead capped at 3, then flattened",
         {{TOOL_PEN, {{0, 0}, {400, 0}, {795, 0}, {1190, 70}, {1585, 140}}}},
         FALSE,
         0,
         0,
         {{'M', 0, 0, 0, 1, 1, 0, 0, 0},
          {'1', 1600, 0, 1600, 400, 21, 0, 5, 5},
          {'1', 3180, 0, 1580, 395, 21, 0, 5, 3},
          {'1', 4760, 280, 1580, 395, 21, 1, 4, 3},
          {'1', 6340, 560, 1580, 395, 21, 0, 5, 0},
          {'M', 6340, 0, 560, 140, 7, 0, 0, 0}}},
        {"a drill hole; one-unit pen and knife curves and a two-point drill curve give nothing",
         {{TOOL_PEN, {{0, 0}, {1, 0}}},
          {TOOL_KNIFE, {{0, 0}, {0, 1}}},
          {TOOL_DRILL, {{800, 800}, {1200, 800}}},
          {TOOL_DRILL, {{400, 400}}}},
         FALSE,
         0,
         0,
         {{'M', 1600, 1600, 0, 1, 1, 0, 0, 0},
          {'7', 1600, 1600, 0, 1, 1, 2, 0, 0},
          {'M', 1600, 0, 1600, 400, 21, 0, 0, 0}}},
        {"every curve skipped: the park move alone is the job",
         {{TOOL_PEN, {{0, 0}, {1, 0}}}},
         TRUE,
         0,
         0,
         {{'M', 0, 0, 0, 1, 1, 0, 0, 0}}},
    };
    for (const PlanCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_doc.ClearPageCurves();
        for (const auto& [nTool, pts] : c.curves)
            Add(nTool, pts);
        m_messages.Clear();
        EXPECT_EQ(PrepareMachineData(m_doc, c.nBaseX, c.nBaseY, c.bForMachine), JOB_READY);
        EXPECT_EQ(Planned(), c.expected);
        EXPECT_TRUE(m_messages.Texts().empty());
    }
}

TEST_F(JobPrepareTest, EmptyPageIsNoDataForMachineAndSimulationInBothLanguages)
{
    for (int nLanguage : {LANG_CHINESE, LANG_ENGLISH})
        for (BOOL bForMachine : {TRUE, FALSE})
        {
            SCOPED_TRACE(nLanguage * 10 + bForMachine);
            g_Settings.m_nLanguage = nLanguage;
            m_messages.Clear();
            EXPECT_EQ(PrepareMachineData(m_doc, 0, 0, bForMachine), JOB_NO_DATA);
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{kNoData});
            // Not even the park move.
            EXPECT_TRUE(g_arrSegments.empty());
            EXPECT_TRUE(m_doc.m_arrOutCurves.empty());
        }
}

// The page is regrouped piece by piece and dissolved again: loose curves first, then each
// piece's curves; the page keeps its curves, closed where they nearly close, and the job
// works on copies.
TEST_F(JobPrepareTest, PageIsRegroupedAndTheJobWorksOnCopies)
{
    Add(TOOL_KNIFE, Square(0, 0, 1000));     // an outer contour: becomes a piece
    Add(TOOL_KNIFE, {{2000, 0}, {2400, 0}}); // outside it: stays loose
    Add(TOOL_KNIFE, {{3000, 0}, {3400, 0}, {3400, 400}, {3010, 0}}); // ends within 40: closed
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves.push_back(MakeCurve(TOOL_PEN, {{5000, 0}, {5400, 0}}));
    pPiece->RecalcBoundingBox();
    m_doc.PagePieces().push_back(std::move(pPiece));
    m_doc.m_nMode = MODE_PIECE_ORDER;
    m_doc.PageCurves()[1]->m_bSelected = TRUE;

    ASSERT_EQ(PrepareMachineData(m_doc, 0, 0, FALSE), JOB_READY);

    EXPECT_EQ(m_doc.m_nMode, MODE_SEL_CURVE);
    EXPECT_TRUE(m_doc.PagePieces().empty());
    EXPECT_EQ(m_notify.m_aCalls, (std::vector<std::string>{"RefreshMode", "UpdateAllViews"}));
    const CCurveList& page = m_doc.PageCurves();
    ASSERT_EQ(page.size(), 4u);
    // Loose curves in their order, then the pieces in theirs: the old piece before the new.
    EXPECT_EQ(page[0]->Pts().front(), CPoint(2000, 0));
    EXPECT_EQ(page[1]->Pts().front(), CPoint(3000, 0));
    EXPECT_EQ(page[2]->Pts().front(), CPoint(5000, 0));
    EXPECT_EQ(page[3]->Pts().front(), CPoint(0, 0));
    EXPECT_FALSE(page[0]->m_bSelected);
    EXPECT_TRUE(page[1]->m_bClosed);
    EXPECT_EQ(page[1]->Pts().back(), CPoint(3000, 0));

    const CCurveList& out = m_doc.m_arrOutCurves;
    ASSERT_EQ(out.size(), page.size());
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        EXPECT_NE(out[i].get(), page[i].get());
        EXPECT_EQ(out[i]->m_nTool, page[i]->m_nTool);
        EXPECT_EQ(out[i]->m_bClosed, page[i]->m_bClosed);
    }
    // The short pen line first, then the knife curves.
    std::vector<int> anStarts;
    for (std::size_t i = 0; i + 1 < g_arrSegments.size(); ++i)
        if (g_arrSegments[i].cType == SEG_MOVE)
            anStarts.push_back(g_arrSegments[i + 1].cType);
    EXPECT_EQ(anStarts, (std::vector<int>{'1', '2', '2', '2'}));
}

TEST_F(JobPrepareTest, SmoothingLeavesPenCurvesAlone)
{
    const std::vector<CPoint> pts = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {1000, 0}};
    AddOut(TOOL_PEN, pts);
    AddOut(TOOL_KNIFE, pts);
    AddOut(TOOL_MILL3, pts);
    SmoothOutputCurves(m_doc);
    EXPECT_EQ(m_doc.m_arrOutCurves[0]->Pts(), pts);
    EXPECT_LT(m_doc.m_arrOutCurves[1]->Pts().size(), pts.size());
    EXPECT_LT(m_doc.m_arrOutCurves[2]->Pts().size(), pts.size());
}

TEST_F(JobPrepareTest, SquarenessShearsEveryOutputCurveOverTheWidestBox)
{
    struct Case
    {
        int nPerpCorr;
        std::vector<CPoint> first;
        std::vector<CPoint> second;
    };
    const std::vector<Case> cases = {
        {100, {{0, 0}, {4000, 0}}, {{0, 100}, {2000, 100}}},
        // 1 degree: tan × x, rounded.
        {50, {{0, 0}, {4000, 70}}, {{0, 100}, {2000, 135}}},
        // −0.02 degrees: |tan| × (width − x), the width from the wider curve.
        {101, {{0, 1}, {4000, 0}}, {{0, 101}, {2000, 101}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nPerpCorr);
        m_doc.m_arrOutCurves.clear();
        AddOut(TOOL_PEN, {{0, 0}, {4000, 0}});
        AddOut(TOOL_MILL4, {{0, 100}, {2000, 100}});
        g_Settings.m_nPerpCorr = c.nPerpCorr;
        ApplySquareness(m_doc);
        EXPECT_EQ(m_doc.m_arrOutCurves[0]->Pts(), c.first);
        EXPECT_EQ(m_doc.m_arrOutCurves[1]->Pts(), c.second);
    }
}

// Each curve starts at its own x (id · 40 units), so the order of the moves names the order
// in which the curves are worked.
TEST_F(JobPrepareTest, CurvesAreWorkedInToolOrder)
{
    auto add = [this](int nId, int nTool, bool bClosed, bool bOutline)
    {
        const int x = nId * 40;
        if (nTool == TOOL_DRILL)
            AddOut(nTool, {{x, 0}});
        else if (bClosed)
            AddOut(nTool, Square(x, 0, 20));
        else
            AddOut(nTool, {{x, 0}, {x, 400}});
        m_doc.m_arrOutCurves.back()->m_bOutline = bOutline ? TRUE : FALSE;
    };
    add(1, TOOL_MILL4, true, false); // hole
    add(2, TOOL_MILL3, false, false);
    add(3, TOOL_MILL4, true, true);   // outer contour
    add(4, TOOL_MILL4, false, false); // slot
    add(5, TOOL_KNIFE, false, false);
    add(6, TOOL_PEN, false, false);
    add(7, TOOL_DRILL, false, false);
    add(8, TOOL_MILL6, false, false);
    add(9, TOOL_MILL5, true, false);
    add(10, TOOL_MILL3, true, true);

    auto order = []
    {
        std::vector<int> anIds;
        for (std::size_t i = 0; i + 1 < g_arrSegments.size(); ++i)
            if (g_arrSegments[i].cType == SEG_MOVE)
                anIds.push_back(g_arrSegments[i].nX / 160);
        return anIds;
    };
    for (BOOL bNoCloseFirst : {FALSE, TRUE})
    {
        SCOPED_TRACE(bNoCloseFirst);
        g_Settings.m_bNoCloseCurveFirst = bNoCloseFirst;
        ClearMotionList();
        BuildMachineSegments(m_doc, 0, 0, FALSE);
        const std::vector<int> anExpected = bNoCloseFirst
                                                ? std::vector<int>{6, 5, 7, 8, 9, 4, 1, 3, 2, 10}
                                                : std::vector<int>{6, 5, 7, 8, 9, 1, 4, 3, 2, 10};
        EXPECT_EQ(order(), anExpected);
        // The park move: the largest x, at y 0.
        EXPECT_EQ(g_arrSegments.back(), Seg('M', 10 * 160 + 80, 0));
    }
}

// Drill holes are output before the milling steps measure every curve, which drops
// repeated points: a drill curve of one point given twice is no hole, and has one point
// afterwards. Pen and knife curves are measured before their own output.
TEST_F(JobPrepareTest, DrillCurvesAreOutputBeforeTheyAreMeasured)
{
    AddOut(TOOL_DRILL, {{400, 400}, {400, 400}});
    AddOut(TOOL_DRILL, {{800, 800}});
    AddOut(TOOL_PEN, {{0, 0}, {0, 0}, {0, 1}});
    AddOut(TOOL_KNIFE, {{0, 0}, {0, 0}, {400, 0}});
    ClearMotionList();
    BuildMachineSegments(m_doc, 0, 0, FALSE);
    EXPECT_EQ(g_arrSegments.size(), 5u);
    EXPECT_EQ(g_arrSegments[0], Seg('M', 0, 0));
    EXPECT_EQ(g_arrSegments[1], Seg('2', 1600, 0));
    EXPECT_EQ(g_arrSegments[2], Seg('M', 3200, 3200));
    EXPECT_EQ(g_arrSegments[3], Seg('7', 3200, 3200));
    const CCurveList& out = m_doc.m_arrOutCurves;
    EXPECT_EQ(out[0]->Pts(), (CPointArray{{400, 400}}));
    EXPECT_EQ(out[2]->Pts().size(), 2u);
    EXPECT_DOUBLE_EQ(out[2]->m_dLength, 1.0);
    EXPECT_DOUBLE_EQ(out[3]->m_dLength, 400.0);
}

TEST_F(JobPrepareTest, ParkMoveNeverGoesLeftOfTheOrigin)
{
    AddOut(TOOL_PEN, {{-800, -400}, {-400, -400}});
    BuildMachineSegments(m_doc, 0, 0, FALSE);
    ASSERT_EQ(g_arrSegments.size(), 3u);
    EXPECT_EQ(g_arrSegments.back(), Seg('M', 0, 0));
}

// The largest positions against the travel (1200 × 900 mm at 160 steps per mm: 48000 ×
// 36000 units). A machine job at origin (−800, −12000) cancels the pen's offsets.
TEST_F(JobPrepareTest, TravelLimits)
{
    struct Case
    {
        const char* pszName;
        std::vector<CPoint> pts;
        BOOL bForMachine;
        int nLanguage;
        double dXPulse;
        double dYPulse;
        int nResult;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"x exactly at the travel", {{0, 0}, {48000, 0}}, FALSE, LANG_CHINESE, 160, 160, 0, {}},
        {"x exactly at the travel, machine",
         {{0, 0}, {48000, 0}},
         TRUE,
         LANG_CHINESE,
         160,
         160,
         0,
         {}},
        {"x beyond, simulation: no message",
         {{0, 0}, {48001, 0}},
         FALSE,
         LANG_CHINESE,
         160,
         160,
         5,
         {}},
        {"x beyond, machine",
         {{0, 0}, {48001, 0}},
         TRUE,
         LANG_CHINESE,
         160,
         160,
         5,
         {"加工数据X向超出机械幅面！"}},
        {"x beyond, machine, English",
         {{0, 0}, {48001, 0}},
         TRUE,
         LANG_ENGLISH,
         160,
         160,
         5,
         {"X Out of Size"}},
        {"y exactly at the travel", {{0, 0}, {0, 36000}}, TRUE, LANG_CHINESE, 160, 160, 0, {}},
        {"y beyond, simulation", {{0, 0}, {0, 36001}}, FALSE, LANG_CHINESE, 160, 160, 6, {}},
        {"y beyond, machine",
         {{0, 0}, {0, 36001}},
         TRUE,
         LANG_CHINESE,
         160,
         160,
         6,
         {"加工数据Y向超出机械幅面！"}},
        {"y beyond, machine, English",
         {{0, 0}, {0, 36001}},
         TRUE,
         LANG_ENGLISH,
         160,
         160,
         6,
         {"Y Out of Size"}},
        {"both beyond: x is reported",
         {{0, 0}, {48001, 36001}},
         TRUE,
         LANG_ENGLISH,
         160,
         160,
         5,
         {"X Out of Size"}},
        {"below zero is not refused",
         {{-40000, -40000}, {0, 0}},
         TRUE,
         LANG_CHINESE,
         160,
         160,
         0,
         {}},
        // Regression: positions beyond 32 bits are clamped; the clamped value lies within
        // this machine's (huge) travel, and must still not pass.
        {"x beyond 32 bits", {{0, 0}, {1000, 0}}, FALSE, LANG_CHINESE, 1e9, 160, 5, {}},
        {"x beyond 32 bits below zero", {{-1000, 0}, {0, 0}}, FALSE, LANG_CHINESE, 1e9, 160, 5, {}},
        {"y beyond 32 bits",
         {{0, 0}, {0, 1000}},
         TRUE,
         LANG_ENGLISH,
         160,
         1e9,
         6,
         {"Y Out of Size"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_doc.ClearPageCurves();
        Add(TOOL_PEN, c.pts);
        g_Settings.m_nLanguage = c.nLanguage;
        g_Settings.m_dXPulsePerMm = c.dXPulse;
        g_Settings.m_dYPulsePerMm = c.dYPulse;
        m_messages.Clear();
        const int nBaseX = c.bForMachine ? -800 : 0;
        const int nBaseY = c.bForMachine ? -12000 : 0;
        EXPECT_EQ(PrepareMachineData(m_doc, nBaseX, nBaseY, c.bForMachine), c.nResult);
        EXPECT_EQ(m_messages.Texts(), c.messages);
        // The job stays for the simulation, whatever the result.
        EXPECT_EQ(g_arrSegments.size(), 3u);
    }
}

TEST_F(JobPrepareTest, SegmentLimit)
{
    // A pen zigzag of n points gives n + 1 records; nothing merges or closes.
    auto page = [this](int nPoints)
    {
        std::vector<CPoint> pts = {{1000, 1000}};
        for (int i = 1; i < nPoints; ++i)
            pts.push_back(CPoint(i % 2 == 0 ? 100 : 0, 0));
        m_doc.ClearPageCurves();
        Add(TOOL_PEN, pts);
    };
    struct Case
    {
        int nPoints;
        BOOL bForMachine;
        int nResult;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {kMaxJobSegments - 2, TRUE, JOB_READY, {}},
        {kMaxJobSegments - 1, FALSE, JOB_TOO_MANY_SEGMENTS, {}},
        {kMaxJobSegments - 1, TRUE, JOB_TOO_MANY_SEGMENTS, {"Our of memory！"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nPoints * 10 + c.bForMachine);
        page(c.nPoints);
        m_messages.Clear();
        EXPECT_EQ(PrepareMachineData(m_doc, 0, 0, c.bForMachine), c.nResult);
        EXPECT_EQ(g_arrSegments.size(), static_cast<std::size_t>(c.nPoints + 1));
        EXPECT_EQ(m_messages.Texts(), c.messages);
    }
}

// Regression: machine values that divide by zero or are not finite would give meaningless
// step positions; the job is refused before the page is touched.
TEST_F(JobPrepareTest, UnusableMachineValuesRefuseTheJob)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"x steps per mm 0", [] { g_Settings.m_dXPulsePerMm = 0.0; }},
        {"x steps per mm negative", [] { g_Settings.m_dXPulsePerMm = -160.0; }},
        {"x steps per mm NaN",
         [] { g_Settings.m_dXPulsePerMm = std::numeric_limits<double>::quiet_NaN(); }},
        {"y steps per mm infinite",
         [] { g_Settings.m_dYPulsePerMm = std::numeric_limits<double>::infinity(); }},
        {"x output per metre 0", [] { g_Settings.m_nXOutPerM = 0; }},
        {"y output per metre negative", [] { g_Settings.m_nYOutPerM = -10000; }},
        {"acceleration length 0", [] { g_Settings.m_nAccLen = 0; }},
    };
    Add(TOOL_KNIFE, {{0, 0}, {400, 0}});
    m_doc.PagePieces().push_back(std::make_unique<CPiece>());
    m_doc.m_nMode = MODE_LINE;
    for (const auto& [pszName, spoil] : cases)
    {
        SCOPED_TRACE(pszName);
        const CMachineSettingsScope scope;
        spoil();
        for (BOOL bForMachine : {TRUE, FALSE})
        {
            m_messages.Clear();
            EXPECT_EQ(PrepareMachineData(m_doc, 0, 0, bForMachine), JOB_NO_DATA);
            EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{kBadScalesZh});
            EXPECT_TRUE(g_arrSegments.empty());
        }
    }
    EXPECT_EQ(m_doc.m_nMode, MODE_LINE);
    EXPECT_EQ(m_doc.PagePieces().size(), 1u);
    EXPECT_TRUE(m_notify.m_aCalls.empty());

    g_Settings.m_nAccLen = 0;
    g_Settings.m_nLanguage = LANG_ENGLISH;
    m_messages.Clear();
    EXPECT_EQ(PrepareMachineData(m_doc, 0, 0, TRUE), JOB_NO_DATA);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{kBadScalesEn});
}

// A prepared page uploaded to the simulator arrives byte for byte.
class JobPrepareUploadTest : public SimLinkTest
{
protected:
    ~JobPrepareUploadTest() override
    {
        g_arrUndo.clear();
        g_nUndoPos = 0;
    }
    CMachineSettingsScope m_scope;
    CMessageBoxRecorder m_messages;
    CTAVIDoc m_doc;
};

TEST_F(JobPrepareUploadTest, PreparedPageReachesTheMachine)
{
    m_doc.PageCurves().push_back(MakeCurve(TOOL_KNIFE, {{0, 0}, {400, 0}}));
    ASSERT_EQ(PrepareMachineData(m_doc, 1000, 2000, TRUE), JOB_READY);
    m_sim.SetState(MS_READY);
    ASSERT_EQ(SendMachineData(), 0);

    // x, y little-endian, speed, look-ahead, type, 0.
    const std::vector<BYTE> expected = {
        0xA8, 0x06, 0, 0, 0x70, 0x49, 0, 0, 0,   0, 'M', 0, // (1704, 18800)
        0xA8, 0x0D, 0, 0, 0x70, 0x49, 0, 0, 100, 0, '2', 0, // (3496, 18800)
        0x48, 0x0D, 0, 0, 0,    0,    0, 0, 0,   0, 'M', 0, // (3400, 0)
    };
    EXPECT_EQ(m_sim.JobBytes(), expected);
    const auto commands = m_sim.Commands();
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[0].abyPayload, (std::vector<BYTE>{3, 0, 0, 0}));
    EXPECT_EQ(commands[5].byCmd, CMD_RUN);
    EXPECT_TRUE(m_messages.Texts().empty());
    // The job stays for another upload.
    EXPECT_EQ(g_arrSegments.size(), 3u);
}

TEST_F(JobPrepareUploadTest, JobBeyondTheUploadBufferSendsNothing)
{
    g_arrSegments.assign(static_cast<std::size_t>(kMaxJobRecords) + 1, Seg('M', 0, 0));
    EXPECT_EQ(SendMachineData(), UPLOAD_TOO_LARGE);
    EXPECT_EQ(m_sim.Connections(), 0);
    EXPECT_EQ(g_arrSegments.size(), static_cast<std::size_t>(kMaxJobRecords) + 1);
}

// The output read the steps per mm once per curve while the poll thread could be unpacking
// a new parameter block, so one job could mix two machines' scales. The machine values are
// now read as one set under the lock the poll thread writes them with.
TEST_F(JobPrepareTest, AJobNeverMixesTwoParameterBlocks)
{
    for (int i = 0; i < 40; ++i)
        Add(TOOL_PEN, {{0, i * 40}, {4000, i * 40}});
    const CParamBlockScope params;
    PackMachineParams();
    ParamBlock slow = GetParamBlock();
    slow.dXPulsePerMm = 160.0;
    ParamBlock fast = slow;
    fast.dXPulsePerMm = 320.0;
    std::atomic<bool> bStop{false};
    std::thread poller(
        [&]
        {
            for (int i = 0; !bStop; ++i)
            {
                SetParamBlock(i % 2 ? fast : slow);
                UnpackMachineParams();
            }
        });
    int nMixed = 0;
    for (int nJob = 0; nJob < 60; ++nJob)
    {
        EXPECT_EQ(PrepareMachineData(m_doc, 0, 0, FALSE), JOB_READY);
        std::set<std::int32_t> ends;
        for (const MachineSegment& seg : g_arrSegments)
        {
            if (seg.nX != 0)
                ends.insert(seg.nX);
        }
        nMixed += ends.size() != 1;
    }
    bStop = true;
    poller.join();
    EXPECT_EQ(nMixed, 0);
}

// A framed piece's old outline used to stay an outer contour until a later job regrouped
// the page: the first job after framing milled the frame before the outline, every later
// job of the same page the outline first. The frame encloses the outline from the moment
// it is made, so every job cuts the outline as an inner cut, before the frame.
TEST_F(JobPrepareTest, AFramedPageGivesTheSameJobEveryTime)
{
    struct Case
    {
        const char* pszName;
        bool bAroundPieces;
        BOOL (CTAVIDoc::*pfnFrame)();
    };
    const Case cases[] = {
        {"V1 with locating boxes around a piece", true, &CTAVIDoc::AddFrameV1ToPieces},
        {"V2 around a piece", true, &CTAVIDoc::AddFrameV2ToPieces},
        {"V3 around a piece", true, &CTAVIDoc::AddFrameV3ToPieces},
        {"V1 with locating boxes around curves", false, &CTAVIDoc::AddFrameV1},
        {"V3 around curves", false, &CTAVIDoc::AddFrameV3},
    };
    // The fixture puts the other frame values at their defaults and restores them all. The
    // boxes near the centre line, in the frame's band.
    g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;
    g_FrameV1.dBoxFromCentre = 20;
    g_FrameV1.dBoxFromBorder = 5;
    g_FrameV2.dBoxDy = 30;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CTAVIDoc doc;
        doc.PageCurves().push_back(MakeCurve(TOOL_MILL3, Square(20000, 4000, 8000)));
        doc.PageCurves().push_back(MakeCurve(TOOL_MILL4, Square(22000, 6000, 2000)));
        // Entering piece selection makes the outer square an outer contour.
        doc.BuildPieces();
        ASSERT_EQ(doc.PagePieces().size(), 1u);
        if (c.bAroundPieces)
        {
            doc.PagePieces()[0]->m_nState = PIECE_SELECTED;
        }
        else
        {
            doc.DissolvePieces();
            doc.SelectAllCurves();
        }
        (doc.*c.pfnFrame)();
        ASSERT_EQ(doc.PagePieces().size(), 1u);

        ASSERT_EQ(PrepareMachineData(doc, 0, 0, FALSE), JOB_READY);
        const std::vector<MachineSegment> first = g_arrSegments;
        ASSERT_EQ(PrepareMachineData(doc, 0, 0, FALSE), JOB_READY);
        EXPECT_EQ(g_arrSegments, first);

        // The old outline starts at its lower left corner, the frame elsewhere: the first
        // milling move of SP3 goes to the outline.
        const CPoint outline(20000 * 4, 4000 * 4);
        auto it = std::find_if(first.begin(), first.end(),
                               [](const MachineSegment& s) { return s.cType == '3'; });
        ASSERT_NE(it, first.end());
        ASSERT_NE(it, first.begin());
        EXPECT_EQ(CPoint((it - 1)->nX, (it - 1)->nY), outline);
    }
}
