// The job of a page edited after its compensation was set: a closed milled contour whose
// compensation lies on the side opposite to the role the job's grouping gives it is asked
// about once, and the answer decides whether it is compensated again, cut as set, or the job
// is stopped.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/DocNotify.h"
#include "document/DocTestUtil.h"
#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "geometry/Curve.h"
#include "geometry/GeomUtil.h"
#include "geometry/MachineSegment.h"
#include "geometry/Settings.h"
#include "machine/JobPrepare.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "support/FrameSettingsScope.h"
#include "support/MachineSettingsScope.h"
#include "support/ViewSettingsScope.h"

namespace
{
const std::string kOneZh = "1 条闭合铣切轮廓的刀补方向与其作用相反(设置刀补后页面已修改)。\n"
                           "是: 按作用重新设置刀补(外轮廓外刀补,内切线内刀补)\n"
                           "否: 按现有刀补加工\n"
                           "取消: 停止加工";
const std::string kOneEn = "1 closed milled contour is compensated on the side opposite to its "
                           "role (the page changed after the compensation was set).\n"
                           "Yes: compensate it again on its role's side (outer contours "
                           "outside, inner cuts inside)\n"
                           "No: cut it as set\n"
                           "Cancel: stop";
const std::string kThreeZh = "3 条闭合铣切轮廓的刀补方向与其作用相反(设置刀补后页面已修改)。\n"
                             "是: 按作用重新设置刀补(外轮廓外刀补,内切线内刀补)\n"
                             "否: 按现有刀补加工\n"
                             "取消: 停止加工";
const std::string kThreeEn = "3 closed milled contours are compensated on the side opposite to "
                             "their role (the page changed after the compensation was set).\n"
                             "Yes: compensate them again on their role's side (outer contours "
                             "outside, inner cuts inside)\n"
                             "No: cut them as set\n"
                             "Cancel: stop";

// The cutter radius of the fixture's 3 mm cutter, in units.
constexpr double kRadius = 60.0;
// Steps per unit at 160 steps per mm.
constexpr double kStepsPerUnit = 4.0;

// An axis-aligned rectangle of units.
struct SBox
{
    int x0, y0, x1, y1;
};

// The closed outline of the box from its lower left corner, counter-clockwise.
std::vector<CPoint> Outline(const SBox& b)
{
    return {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}, {b.x0, b.y0}};
}

// A frame 200 × 150 mm and the window in it, 50 mm square.
constexpr SBox kFrame{4000, 4000, 12000, 10000};
constexpr SBox kWindow{6000, 6000, 8000, 8000};
// A 5 mm square: too small to be an outer contour.
constexpr SBox kSmall{6500, 6500, 6700, 6700};
// A second window in the frame, and a square beside it.
constexpr SBox kSecondWindow{9000, 6000, 11000, 8000};
constexpr SBox kBeside{24000, 4000, 28000, 8000};

void AddCurve(CTAVIDoc& doc, int nTool, const std::vector<CPoint>& pts)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->Pts() = pts;
    pCurve->m_nTool = nTool;
    pCurve->CheckClosed();
    pCurve->CalcBoundingBox();
    pCurve->UpdateScreenPts();
    doc.PageCurves().push_back(std::move(pCurve));
}

// "设置刀补" with both checks on.
void SetToolCompensation(CTAVIDoc& doc)
{
    EnterPieceSelection(doc);
    doc.ApplyToolCompensation(TRUE, TRUE);
}

// The page curve that starts at pt, or null.
CCurve* CurveFrom(CTAVIDoc& doc, CPoint pt)
{
    for (auto& pCurve : doc.PageCurves())
    {
        if (!pCurve->Pts().empty() && pCurve->Pts().front() == pt)
            return pCurve.get();
    }
    return nullptr;
}

// Deletes the loose curve that starts at pt, as the user does in curve selection.
void DeleteCurveFrom(CTAVIDoc& doc, CPoint pt)
{
    EnterCurveSelection(doc);
    CCurve* pCurve = CurveFrom(doc, pt);
    ASSERT_NE(pCurve, nullptr);
    pCurve->m_bSelected = TRUE;
    doc.DeleteSelectedCurves();
}

// A window compensated inside its frame, then the frame deleted: the window is a piece's
// outer contour now, still compensated inside.
void BuildWindowWithoutItsFrame(CTAVIDoc& doc)
{
    AddCurve(doc, TOOL_MILL3, Outline(kFrame));
    AddCurve(doc, TOOL_MILL3, Outline(kWindow));
    SetToolCompensation(doc);
    DeleteCurveFrom(doc, {kFrame.x0, kFrame.y0});
}

// Two windows of a frame compensated inside, the frame deleted, and a knife cut beside them:
// both windows are outer contours now, still compensated inside.
void BuildTwoWindowsWithoutTheirFrame(CTAVIDoc& doc)
{
    AddCurve(doc, TOOL_MILL3, Outline(kFrame));
    AddCurve(doc, TOOL_MILL3, Outline(kWindow));
    AddCurve(doc, TOOL_MILL4, Outline(kSecondWindow));
    AddCurve(doc, TOOL_KNIFE, {{14000, 4000}, {18000, 4000}});
    SetToolCompensation(doc);
    DeleteCurveFrom(doc, {kFrame.x0, kFrame.y0});
}

// Selects the loose curves that start at the points, and only them.
void SelectCurvesFrom(CTAVIDoc& doc, std::initializer_list<CPoint> starts)
{
    EnterCurveSelection(doc);
    doc.ClearCurveSelection();
    for (const CPoint& pt : starts)
    {
        CCurve* pCurve = CurveFrom(doc, pt);
        ASSERT_NE(pCurve, nullptr);
        pCurve->m_bSelected = TRUE;
    }
}

// How far a point (units) lies outside the box, and how far inside it from its nearest edge
// (0 for a point outside).
double OutsideBy(const SBox& b, double x, double y)
{
    const double dx = std::max({b.x0 - x, 0.0, x - b.x1});
    const double dy = std::max({b.y0 - y, 0.0, y - b.y1});
    return std::sqrt(dx * dx + dy * dy);
}

double InsideBy(const SBox& b, double x, double y)
{
    return std::max(0.0, std::min({x - b.x0, b.x1 - x, y - b.y0, b.y1 - y}));
}

enum class Side
{
    Outside,
    Inside,
};

// Every point of the path (units) runs a cutter radius beside the box's outline on that side.
void ExpectPathBeside(const std::vector<CPoint>& path, const SBox& b, Side nSide, double dScale)
{
    ASSERT_FALSE(path.empty());
    for (const CPoint& pt : path)
    {
        const double x = pt.x / dScale;
        const double y = pt.y / dScale;
        SCOPED_TRACE(testing::Message() << '(' << x << ',' << y << ')');
        if (nSide == Side::Outside)
        {
            // Along an edge at the radius; at a corner on the arc or its mitre.
            EXPECT_GE(OutsideBy(b, x, y), kRadius - 2);
            const double dCheb = std::max({b.x0 - x, x - b.x1, b.y0 - y, y - b.y1});
            EXPECT_LE(dCheb, kRadius + 2);
        }
        else
        {
            EXPECT_NEAR(InsideBy(b, x, y), kRadius, 2.0);
        }
    }
}

// The points of the job's records milled with the tool.
std::vector<CPoint> MilledPoints(int nTool)
{
    std::vector<CPoint> pts;
    for (const MachineSegment& seg : g_arrSegments)
    {
        if (seg.cType == static_cast<char>('0' + nTool))
            pts.push_back({seg.nX, seg.nY});
    }
    return pts;
}

class CompensationRoleJobTest : public ::testing::Test
{
protected:
    CompensationRoleJobTest() { m_doc.SetNotify(&m_notify); }

    // The questions a job of the page asks, each answered nAnswer; the job is ready or, when
    // the user stopped it, cancelled.
    std::size_t Questions(CTAVIDoc& doc, int nAnswer, BOOL bForMachine = FALSE)
    {
        m_messages.Clear();
        m_messages.QueueAnswer(nAnswer);
        const int nResult = PrepareMachineData(doc, 0, 0, bForMachine);
        const auto calls = m_messages.Calls();
        for (const auto& call : calls)
            EXPECT_EQ(call.nType, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION))
                << call.strText;
        EXPECT_EQ(nResult, nAnswer == IDCANCEL && !calls.empty() ? JOB_CANCELLED : JOB_READY);
        return calls.size();
    }

    CMachineSettingsScope m_machine;
    CFrameSettingsScope m_frames;
    CViewSettingsScope m_view;
    CMessageBoxRecorder m_messages;
    CNotifyRecorder m_notify;
    CTAVIDoc m_doc;
};
} // namespace

// The user's page: a window compensated inside its frame, then the frame deleted. The job
// asks once; Yes cuts the window outside its line (the piece keeps its drawn size) and keeps
// that on the page, No cuts it inside as set, Cancel stops with the page as after any
// preparation and no job.
TEST_F(CompensationRoleJobTest, AWindowWhoseFrameWasDeletedIsAskedAboutOnce)
{
    struct Case
    {
        const char* pszName;
        int nLanguage;
        BOOL bForMachine;
        int nAnswer;
        int nResult;
        int nComp;
        const std::string& strText;
    };
    const Case cases[] = {
        {"yes", LANG_CHINESE, FALSE, IDYES, JOB_READY, COMP_OUTSIDE, kOneZh},
        {"no", LANG_ENGLISH, FALSE, IDNO, JOB_READY, COMP_INSIDE, kOneEn},
        {"cancel, simulation", LANG_CHINESE, FALSE, IDCANCEL, JOB_CANCELLED, COMP_INSIDE, kOneZh},
        {"cancel, machine job", LANG_ENGLISH, TRUE, IDCANCEL, JOB_CANCELLED, COMP_INSIDE, kOneEn},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        g_Settings.m_nLanguage = c.nLanguage;
        CTAVIDoc doc;
        doc.SetNotify(&m_notify);
        BuildWindowWithoutItsFrame(doc);
        m_messages.Clear();
        m_notify.m_aCalls.clear();
        g_arrSegments.assign(2, MachineSegment{}); // an earlier job

        m_messages.QueueAnswer(c.nAnswer);
        EXPECT_EQ(PrepareMachineData(doc, 0, 0, c.bForMachine), c.nResult);

        const auto calls = m_messages.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].strText, c.strText);
        EXPECT_EQ(calls[0].nType, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
        // Whatever the answer, the document ends as after any preparation.
        EXPECT_EQ(doc.m_nMode, MODE_SEL_CURVE);
        EXPECT_TRUE(doc.PagePieces().empty());
        EXPECT_EQ(m_notify.m_aCalls, (std::vector<std::string>{"RefreshMode", "UpdateAllViews"}));
        CCurve* pWindow = CurveFrom(doc, {kWindow.x0, kWindow.y0});
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->m_nComp, c.nComp);
        EXPECT_EQ(pWindow->Pts(), Outline(kWindow));

        if (c.nResult == JOB_CANCELLED)
        {
            EXPECT_TRUE(g_arrSegments.empty());
            continue;
        }
        const Side nSide = c.nComp == COMP_OUTSIDE ? Side::Outside : Side::Inside;
        {
            SCOPED_TRACE("the page's compensated path");
            ExpectPathBeside(pWindow->CompPts(), kWindow, nSide, 1.0);
        }
        {
            SCOPED_TRACE("the job's records");
            ExpectPathBeside(MilledPoints(TOOL_MILL3), kWindow, nSide, kStepsPerUnit);
        }
        if (c.nAnswer != IDYES)
            continue;
        // The view shows the new path.
        std::vector<CPoint> scr;
        for (const CPoint& pt : pWindow->CompPts())
            scr.push_back(WorldToScreen(pt.x, pt.y));
        EXPECT_EQ(pWindow->ScrCompPts(), scr);
        // The page keeps the answer: the next job does not ask and cuts the same.
        const std::vector<MachineSegment> job = g_arrSegments;
        m_messages.Clear();
        EXPECT_EQ(PrepareMachineData(doc, 0, 0, FALSE), JOB_READY);
        EXPECT_TRUE(m_messages.Texts().empty());
        EXPECT_EQ(g_arrSegments, job);
    }
}

// Contours against their role both ways, counted in one question: two windows whose frame
// was deleted, and a compensated piece that a frame drawn afterwards turned into an inner
// cut. Yes gives each its role's side; the new frame, never compensated, stays so.
TEST_F(CompensationRoleJobTest, EveryContourAgainstItsRoleIsCountedAndCompensatedAgain)
{
    constexpr SBox kBigFrame{2000, 2000, 20000, 12000};
    constexpr SBox kPiece = kBeside;
    constexpr SBox kLateFrame{22000, 2000, 30000, 10000};
    for (const int nLanguage : {LANG_CHINESE, LANG_ENGLISH})
    {
        SCOPED_TRACE(nLanguage);
        g_Settings.m_nLanguage = nLanguage;
        CTAVIDoc doc;
        AddCurve(doc, TOOL_MILL3, Outline(kBigFrame));
        AddCurve(doc, TOOL_MILL4, Outline(kWindow));
        AddCurve(doc, TOOL_MILL3, Outline(kSecondWindow));
        AddCurve(doc, TOOL_MILL5, Outline(kPiece));
        SetToolCompensation(doc);
        DeleteCurveFrom(doc, {kBigFrame.x0, kBigFrame.y0});
        AddCurve(doc, TOOL_MILL3, Outline(kLateFrame));
        m_messages.Clear();

        m_messages.QueueAnswer(IDYES);
        ASSERT_EQ(PrepareMachineData(doc, 0, 0, FALSE), JOB_READY);
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{nLanguage == LANG_CHINESE ? kThreeZh : kThreeEn});
        struct Expect
        {
            SBox box;
            int nComp;
        };
        const Expect expected[] = {
            {kWindow, COMP_OUTSIDE},
            {kSecondWindow, COMP_OUTSIDE},
            {kPiece, COMP_INSIDE},
            {kLateFrame, COMP_NONE},
        };
        for (const Expect& e : expected)
        {
            SCOPED_TRACE(testing::Message() << "curve from " << e.box.x0 << ',' << e.box.y0);
            const CCurve* pCurve = CurveFrom(doc, {e.box.x0, e.box.y0});
            ASSERT_NE(pCurve, nullptr);
            EXPECT_EQ(pCurve->m_nComp, e.nComp);
            if (e.nComp != COMP_NONE)
                ExpectPathBeside(pCurve->CompPts(), e.box,
                                 e.nComp == COMP_OUTSIDE ? Side::Outside : Side::Inside, 1.0);
        }
    }
}

// The answer changes the compensation only: points that the clean-up before a compensation
// would move stay where the grouping found them.
TEST_F(CompensationRoleJobTest, CompensatingAgainLeavesThePointsAlone)
{
    // A contour compensated inside, with a first edge of 3 units that the clean-up drops;
    // nothing frames it, so it is an outer contour.
    std::vector<CPoint> pts = Outline(kWindow);
    pts.insert(pts.begin() + 1, CPoint(kWindow.x0 + 3, kWindow.y0));
    AddCurve(m_doc, TOOL_MILL3, pts);
    CCurve& curve = *m_doc.PageCurves().front();
    curve.m_nComp = COMP_INSIDE;
    curve.CalcInsideCompensation();

    m_messages.QueueAnswer(IDYES);
    ASSERT_EQ(PrepareMachineData(m_doc, 0, 0, FALSE), JOB_READY);
    ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{kOneZh});
    EXPECT_EQ(curve.m_nComp, COMP_OUTSIDE);
    EXPECT_EQ(curve.Pts(), pts);
    ExpectPathBeside(curve.CompPts(), kWindow, Side::Outside, 1.0);
}

// Yes gives the path "设置刀补" gives the contour in its role: both are worked out from a
// cleaned copy of the points.
TEST_F(CompensationRoleJobTest, YesGivesThePathOfTheCompensationCommand)
{
    // A window with a bump of short segments on its bottom edge, which the clean-up smooths.
    const std::vector<CPoint> pts = {{6000, 6000}, {7000, 6000}, {7000, 5985},
                                     {7020, 5985}, {7020, 6000}, {8000, 6000},
                                     {8000, 8000}, {6000, 8000}, {6000, 6000}};
    // Compensated inside in a frame that was deleted since; nothing frames it now.
    AddCurve(m_doc, TOOL_MILL3, pts);
    CCurve& curve = *m_doc.PageCurves().front();
    curve.m_nComp = COMP_INSIDE;
    curve.CalcInsideCompensation();
    m_messages.QueueAnswer(IDYES);
    ASSERT_EQ(PrepareMachineData(m_doc, 0, 0, FALSE), JOB_READY);
    ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{kOneZh});

    CTAVIDoc compensated;
    AddCurve(compensated, TOOL_MILL3, pts);
    SetToolCompensation(compensated);
    ASSERT_EQ(compensated.PagePieces().size(), 1u);
    const CCurve& expected = *compensated.PagePieces()[0]->GetFirstCurve();
    EXPECT_EQ(expected.m_nComp, COMP_OUTSIDE);
    EXPECT_EQ(curve.m_nComp, COMP_OUTSIDE);
    EXPECT_EQ(curve.Pts(), pts);
    EXPECT_EQ(curve.CompPts(), expected.CompPts());
}

// Only closed SP3 to SP6 contours of pieces whose compensation lies on the wrong side are
// asked about: not a page whose roles match, nor curves without compensation, loose curves,
// open cuts or drill outlines.
TEST_F(CompensationRoleJobTest, NoQuestionWhereNothingIsCompensatedAgainstItsRole)
{
    struct Case
    {
        const char* pszName;
        std::function<void(CTAVIDoc&)> build;
    };
    const Case cases[] = {
        {"compensated and prepared at once",
         [](CTAVIDoc& doc)
         {
             AddCurve(doc, TOOL_MILL3, Outline(kFrame));
             AddCurve(doc, TOOL_MILL3, Outline(kWindow));
             SetToolCompensation(doc);
         }},
        {"compensation removed, then the frame deleted",
         [](CTAVIDoc& doc)
         {
             AddCurve(doc, TOOL_MILL3, Outline(kFrame));
             AddCurve(doc, TOOL_MILL3, Outline(kWindow));
             EnterPieceSelection(doc);
             doc.ApplyToolCompensation(FALSE, FALSE);
             DeleteCurveFrom(doc, {kFrame.x0, kFrame.y0});
         }},
        {"a loose square compensated outside",
         [](CTAVIDoc& doc)
         {
             AddCurve(doc, TOOL_MILL3, Outline(kSmall));
             doc.SelectAllCurves();
             doc.CompensateSelectedCurves(COMP_OUTSIDE);
         }},
        {"an open cut of a piece compensated outside",
         [](CTAVIDoc& doc)
         {
             AddCurve(doc, TOOL_MILL3, Outline(kFrame));
             AddCurve(doc, TOOL_MILL4, {{6000, 6000}, {8000, 6000}, {8000, 8000}});
             doc.PageCurves().back()->m_nComp = COMP_OUTSIDE;
         }},
        {"a drill outline of a piece compensated outside",
         [](CTAVIDoc& doc)
         {
             AddCurve(doc, TOOL_MILL3, Outline(kFrame));
             AddCurve(doc, TOOL_DRILL, Outline(kSmall));
             doc.PageCurves().back()->m_bSelected = TRUE;
             doc.CompensateSelectedCurves(COMP_OUTSIDE);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CTAVIDoc doc;
        c.build(doc);
        std::vector<int> anComp;
        for (const auto& pCurve : doc.PageCurves())
            anComp.push_back(pCurve->m_nComp);
        for (const auto& pPiece : doc.PagePieces())
            for (const auto& pCurve : pPiece->m_arrCurves)
                anComp.push_back(pCurve->m_nComp);
        std::sort(anComp.begin(), anComp.end());
        m_messages.Clear();

        EXPECT_EQ(PrepareMachineData(doc, 0, 0, FALSE), JOB_READY);
        EXPECT_TRUE(m_messages.Texts().empty());
        std::vector<int> anAfter;
        for (const auto& pCurve : doc.PageCurves())
            anAfter.push_back(pCurve->m_nComp);
        std::sort(anAfter.begin(), anAfter.end());
        EXPECT_EQ(anAfter, anComp);
    }
}

// No holds for the page as it was answered for: every later job of it, a simulation or a
// machine job, cuts the windows as set without asking, also after the jobs and the user have
// regrouped the page, reordered it or left curves waiting in curve order. Cancel remembers
// nothing.
TEST_F(CompensationRoleJobTest, NoHoldsForThePageUntilItChanges)
{
    BuildTwoWindowsWithoutTheirFrame(m_doc);
    EXPECT_EQ(Questions(m_doc, IDCANCEL), 1u);
    EXPECT_EQ(Questions(m_doc, IDCANCEL, TRUE), 1u);
    ASSERT_EQ(Questions(m_doc, IDNO), 1u);
    const std::vector<MachineSegment> job = g_arrSegments;

    struct Case
    {
        const char* pszName;
        std::function<void(CTAVIDoc&)> leave;
        BOOL bForMachine;
        bool bSameJob;
    };
    const Case cases[] = {
        {"a simulation again", [](CTAVIDoc&) {}, FALSE, true},
        {"a machine job", [](CTAVIDoc&) {}, TRUE, false},
        {"grouped into pieces", [](CTAVIDoc& doc) { EnterPieceSelection(doc); }, FALSE, true},
        {"the curves in reverse order",
         [](CTAVIDoc& doc)
         {
             EnterCurveSelection(doc);
             std::reverse(doc.PageCurves().begin(), doc.PageCurves().end());
         },
         TRUE, false},
        {"curves waiting in curve order",
         [](CTAVIDoc& doc)
         {
             SelectCurvesFrom(doc, {{kWindow.x0, kWindow.y0}, {14000, 4000}});
             doc.m_nMode = MODE_CURVE_ORDER;
             ASSERT_TRUE(doc.StartCurveOrder());
         },
         FALSE, false},
        {"selected and drawn",
         [](CTAVIDoc& doc)
         {
             doc.SelectAllCurves();
             doc.UpdateScreenPts();
         },
         FALSE, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        c.leave(m_doc);
        EXPECT_EQ(Questions(m_doc, IDYES, c.bForMachine), 0u);
        for (const SBox& b : {kWindow, kSecondWindow})
        {
            const CCurve* pWindow = CurveFrom(m_doc, {b.x0, b.y0});
            ASSERT_NE(pWindow, nullptr);
            EXPECT_EQ(pWindow->m_nComp, COMP_INSIDE);
        }
        if (c.bSameJob)
        {
            EXPECT_EQ(g_arrSegments, job);
        }
    }
}

// Anything the job and the roles are made of that changes after the No has the next job ask
// again, and a No then holds for the page as it is now. Reading the project or an undo
// snapshot forgets the No even when the page is compensated again just as it was.
TEST_F(CompensationRoleJobTest, NoIsAskedAgainOnceThePageChanges)
{
    const CPoint ptWindow(kWindow.x0, kWindow.y0);
    const CPoint ptSecond(kSecondWindow.x0, kSecondWindow.y0);
    const CPoint ptKnife(14000, 4000);
    // Both windows compensated inside once more, as "设置刀补" left them.
    const auto compensateAgain = [=](CTAVIDoc& doc)
    {
        SelectCurvesFrom(doc, {ptWindow, ptSecond});
        doc.CompensateSelectedCurves(COMP_INSIDE);
    };
    struct Case
    {
        const char* pszName;
        std::function<void(CTAVIDoc&)> change;
        bool bSamePrint; // the page prints as before: only the read tells the change
    };
    const Case cases[] = {
        {"a window moved, which takes its compensation away",
         [=](CTAVIDoc& doc)
         {
             SelectCurvesFrom(doc, {ptWindow});
             doc.MoveSelectedX(40);
         },
         false},
        {"the knife cut moved",
         [=](CTAVIDoc& doc)
         {
             SelectCurvesFrom(doc, {ptKnife});
             doc.MoveSelectedY(-1);
         },
         false},
        {"a window reversed",
         [=](CTAVIDoc& doc)
         {
             SelectCurvesFrom(doc, {ptSecond});
             doc.ReverseSelectedCurves();
         },
         false},
        {"a curve added",
         [](CTAVIDoc& doc) {
             AddCurve(doc, TOOL_PEN, {{14000, 9000}, {18000, 9000}});
         },
         false},
        {"a curve deleted",
         [=](CTAVIDoc& doc)
         {
             SelectCurvesFrom(doc, {ptKnife});
             doc.DeleteSelectedCurves();
         },
         false},
        {"a window's tool",
         [=](CTAVIDoc& doc)
         {
             SelectCurvesFrom(doc, {ptWindow});
             doc.SetToolOfSelected(TOOL_MILL5);
         },
         false},
        {"another contour compensated against its role",
         [](CTAVIDoc& doc)
         {
             AddCurve(doc, TOOL_MILL3, Outline(kBeside));
             SelectCurvesFrom(doc, {{kBeside.x0, kBeside.y0}});
             doc.CompensateSelectedCurves(COMP_INSIDE);
         },
         false},
        {"a window's compensation removed",
         [=](CTAVIDoc& doc)
         {
             SelectCurvesFrom(doc, {ptSecond});
             doc.CancelCompensationOfSelected();
         },
         false},
        {"a compensated path for another cutter",
         [=](CTAVIDoc& doc)
         {
             g_Settings.m_nDirllerDimension = 400;
             SelectCurvesFrom(doc, {ptWindow});
             doc.CompensateSelectedCurves(COMP_INSIDE);
             g_Settings.m_nDirllerDimension = 300;
         },
         false},
        {"another page with the same curves",
         [](CTAVIDoc& doc)
         {
             for (const auto& pCurve : doc.PageCurves())
             {
                 auto pCopy = std::make_unique<CCurve>();
                 pCopy->Copy(pCurve.get());
                 doc.m_arrCurves[1].push_back(std::move(pCopy));
             }
             doc.m_nCurPage = 1;
         },
         false},
        {"undo and redo",
         [=](CTAVIDoc& doc)
         {
             doc.StartUndoList();
             doc.SaveUndoSnapshot();
             doc.OnEditUndo();
             doc.OnEditRedo();
             compensateAgain(doc);
         },
         true},
        {"the project read",
         [=](CTAVIDoc& doc)
         {
             const std::string strBytes = doc.SaveToBytes();
             CArchive ar(strBytes);
             doc.Serialize(ar);
             compensateAgain(doc);
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CTAVIDoc doc;
        BuildTwoWindowsWithoutTheirFrame(doc);
        ASSERT_EQ(Questions(doc, IDNO), 1u);
        ASSERT_EQ(Questions(doc, IDNO, TRUE), 0u);
        const std::uint64_t nPrint = doc.PagePrint();

        c.change(doc);
        EXPECT_EQ(doc.PagePrint() == nPrint, c.bSamePrint);
        EXPECT_EQ(Questions(doc, IDNO, TRUE), 1u);
        EXPECT_EQ(Questions(doc, IDCANCEL), 0u);
    }
    g_arrUndo.clear();
    g_nUndoPos = 0;
}
