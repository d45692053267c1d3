// The on-screen cutting simulation in the main window: every step of the page's job reaches
// the view in order, the speed panel shows while it runs and changes its pace, and a mode
// change, the command again, the panel's exit, a job start and the program's exit end it
// without waiting on the worker.
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <QTranslator>

#include "app/commands/CommandIds.h"
#include "app/panel/ShadeButtonST.h"
#include "machine/JobPrepare.h"
#include "machine/SimSteps.h"
#include "tests/app/JobTestUtil.h"

namespace
{
// The parts of a widget painted while it lives.
class CPaintLog : public QObject
{
public:
    explicit CPaintLog(QWidget* pWidget) : m_pWidget(pWidget) { pWidget->installEventFilter(this); }
    ~CPaintLog() override { m_pWidget->removeEventFilter(this); }

    std::vector<QRegion> m_aRegions;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == m_pWidget && pEvent->type() == QEvent::Paint)
            m_aRegions.push_back(static_cast<QPaintEvent*>(pEvent)->region());
        return false;
    }

private:
    QWidget* m_pWidget;
};

long long Area(const QRegion& region)
{
    long long nArea = 0;
    for (const QRect& rc : region)
        nArea += static_cast<long long>(rc.width()) * rc.height();
    return nArea;
}

class SimulationTest : public MachineFrameTest
{
protected:
    void SetUp() override
    {
        MachineFrameTest::SetUp();
        // Every step the view is asked to draw, in order.
        Frame().SetEventHandler(
            WM_SIM_STEP,
            [this]
            {
                m_aSteps.push_back({g_nSimIndex, g_nSimX0, g_nSimY0, g_nSimX1, g_nSimY1});
                m_pSimulation->OnSimStep();
            });
    }

    // A page small enough to be walked in a moment: a 10 mm knife cut and a milled square.
    void FillSmallPage()
    {
        Doc().PageCurves().push_back(MakeCurve({{4000, 4000}, {4400, 4000}}, TOOL_KNIFE));
        Doc().PageCurves().push_back(MakeCurve(SquarePts(6000, 6000, 300), TOOL_MILL3));
    }

    // The steps of the job now in the segment list, as the walk makes them.
    static std::vector<SimStep> ExpectedSteps()
    {
        CSimStepper stepper(g_arrSegments, g_Settings.m_dXPulsePerMm, g_Settings.m_dYPulsePerMm);
        std::vector<SimStep> steps;
        SimStep step;
        while (stepper.Next(step))
            steps.push_back(step);
        return steps;
    }

    bool Running() const { return g_pSimThread != nullptr; }
    CDlgDemoCtrl& Panel() { return m_pSimulation->DemoDlg(); }
    void ClickPanel(int nId) { QTest::mouseClick(Panel().Button(nId), Qt::LeftButton); }

    std::vector<SimStep> m_aSteps;
};

TEST_F(SimulationTest, EveryStepOfThePageReachesTheViewAndThePanelGoesAtTheEnd)
{
    FillSmallPage();
    Doc().m_nMode = MODE_SEL_PIECE;
    EXPECT_FALSE(Panel().isVisible());
    ASSERT_TRUE(Run(ID_SIMULATE));
    EXPECT_TRUE(Running());
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(Panel().windowTitle(), "模拟切割");
    // The simulation shows the page in no mode.
    EXPECT_EQ(Doc().m_nMode, MODE_NONE);
    EXPECT_FALSE(Frame().TopBar().GetCheck(ID_SEL_CURVE));
    EXPECT_FALSE(Frame().TopBar().GetCheck(ID_SEL_PIECE));

    ASSERT_TRUE(PumpUntil([&] { return !Running(); }, 20000));
    const std::vector<SimStep> expected = ExpectedSteps();
    // At least 200 steps and the last one of the cut, 150 and the last one of each side.
    EXPECT_GE(expected.size(), 201u + 4 * 151u);
    EXPECT_EQ(m_aSteps, expected);
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(m_pSimulation->Simulation().IsRunning() &&
                 !PumpUntil([&] { return !m_pSimulation->Simulation().IsRunning(); }));
    // The view is painted again without the job path.
    const QImage scene = Frame().MainView()->SceneBuffer();
    EXPECT_FALSE(scene.isNull());
}

// A step shows only its own few pixels anew: the page is not drawn again while the walk
// goes on, so that a large page keeps the window responsive.
TEST_F(SimulationTest, AStepRepaintsOnlyItsOwnPixels)
{
    FillPage();
    CTAVIView& view = *Frame().MainView();
    ASSERT_TRUE(Run(ID_SIMULATE));
    g_nSimDelayUs = 1000;
    // The page with the job path, drawn once at the start, is on the screen by now.
    ASSERT_TRUE(PumpUntil([&] { return m_aSteps.size() >= 5; }));
    QCoreApplication::processEvents();
    const int nRenders = view.SceneRenders();
    const std::size_t nFrom = m_aSteps.size();
    std::vector<QRegion> aPainted;
    {
        CPaintLog paints(&view);
        ASSERT_TRUE(PumpUntil(
            [&] { return m_aSteps.size() >= nFrom + 300 && paints.m_aRegions.size() >= 3; }));
        aPainted = paints.m_aRegions;
    }
    EXPECT_EQ(view.SceneRenders(), nRenders);
    const long long nViewArea = static_cast<long long>(view.width()) * view.height();
    long long nLargest = 0;
    for (const QRegion& region : aPainted)
        nLargest = std::max(nLargest, Area(region));
    // Steps drawn together when the window was slow to paint still make a thin strip.
    EXPECT_LT(nLargest * 20, nViewArea);

    ASSERT_TRUE(Run(ID_SIMULATE));
    ASSERT_TRUE(PumpUntil([&] { return !Running(); }));
    // The end shows the page again, without the job path.
    EXPECT_GT(view.SceneRenders(), nRenders);
}

TEST_F(SimulationTest, AnyModeChangeEndsIt)
{
    FillPage();
    ASSERT_TRUE(Run(ID_SIMULATE));
    g_nSimDelayUs = 1000;
    ASSERT_TRUE(PumpUntil([&] { return m_aSteps.size() >= 20; }));
    ASSERT_TRUE(Run(ID_SEL_CURVE));
    ASSERT_TRUE(PumpUntil([&] { return !Running(); }));
    EXPECT_LT(m_aSteps.size(), ExpectedSteps().size());
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_TRUE(Frame().TopBar().GetCheck(ID_SEL_CURVE));
}

TEST_F(SimulationTest, TheCommandAgainThePanelsExitAndClosingThePanelEndIt)
{
    FillPage();
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"the command again", [&] { ASSERT_TRUE(Run(ID_SIMULATE)); }},
        {"the panel's exit", [&] { ClickPanel(CDlgDemoCtrl::IDC_EXIT); }},
        {"closing the panel", [&] { Panel().close(); }},
    };
    for (const auto& [pszWay, fnEnd] : ways)
    {
        SCOPED_TRACE(pszWay);
        m_aSteps.clear();
        ASSERT_TRUE(Run(ID_SIMULATE));
        g_nSimDelayUs = 1000;
        ASSERT_TRUE(PumpUntil([&] { return m_aSteps.size() >= 5; }));
        fnEnd();
        ASSERT_TRUE(PumpUntil([&] { return !Running(); }));
        EXPECT_FALSE(Panel().isVisible());
        EXPECT_EQ(Doc().m_nMode, MODE_NONE);
        EXPECT_LT(m_aSteps.size(), 1000u);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SimulationTest, ThePanelHalvesAndDoublesTheDelayWhileItRuns)
{
    struct Case
    {
        int nFrom;
        bool bFaster;
        std::vector<int> delays;
    } cases[] = {
        {100, true, {50, 25, 12, 6, 3, 1, 0, 0}},
        {0, false, {20, 40, 80, 160, 320, 640, 1000, 1000}},
        {1, false, {20}},
        {2, false, {4}},
        {1000, true, {500}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nFrom);
        int nDelay = c.nFrom;
        for (int nExpected : c.delays)
        {
            nDelay = c.bFaster ? CCutSimulation::FasterDelay(nDelay)
                               : CCutSimulation::SlowerDelay(nDelay);
            EXPECT_EQ(nDelay, nExpected);
        }
    }

    // The buttons act only while a simulation runs.
    g_nSimDelayUs = 100;
    ClickPanel(CDlgDemoCtrl::IDC_FASTER);
    EXPECT_EQ(g_nSimDelayUs, 100);
    FillPage();
    ASSERT_TRUE(Run(ID_SIMULATE));
    EXPECT_EQ(g_nSimDelayUs, 100); // every simulation starts at 100
    ClickPanel(CDlgDemoCtrl::IDC_FASTER);
    EXPECT_EQ(g_nSimDelayUs, 50);
    ClickPanel(CDlgDemoCtrl::IDC_SLOWER);
    ClickPanel(CDlgDemoCtrl::IDC_SLOWER);
    EXPECT_EQ(g_nSimDelayUs, 200);
    ASSERT_TRUE(Run(ID_SIMULATE));
    ASSERT_TRUE(PumpUntil([&] { return !Running(); }));
}

TEST_F(SimulationTest, AnEmptyPageSaysSoAndAPageBeyondTheTravelIsStillShown)
{
    ASSERT_TRUE(Run(ID_SIMULATE));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error:No data！"});
    EXPECT_FALSE(Running());
    EXPECT_FALSE(Panel().isVisible());

    m_messages.Clear();
    // 1250 mm: beyond the machine's 1200 mm.
    Doc().PageCurves().push_back(MakeCurve({{50000, 4000}, {50400, 4000}}, TOOL_KNIFE));
    ASSERT_TRUE(Run(ID_SIMULATE));
    EXPECT_TRUE(Running());
    ASSERT_TRUE(PumpUntil([&] { return !Running(); }));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m_aSteps, ExpectedSteps());
}

// Stopped at the preparation's question about a contour compensated against its role, the
// simulation does not start; the page is left in curve selection without pieces.
TEST_F(SimulationTest, StoppedAtTheCompensationQuestionItDoesNotStart)
{
    FillPageWithAnUnframedWindow();
    m_messages.QueueAnswer(IDCANCEL);
    ASSERT_TRUE(Run(ID_SIMULATE));
    const auto calls = m_messages.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].strText, kAgainstRoleQuestion);
    EXPECT_EQ(calls[0].nType, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_FALSE(Running());
    EXPECT_FALSE(m_pSimulation->Simulation().IsRunning());
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_TRUE(g_arrSegments.empty());
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_TRUE(Doc().PagePieces().empty());
    EXPECT_TRUE(Frame().TopBar().GetCheck(ID_SEL_CURVE));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_aSteps.empty());
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->m_nComp, COMP_INSIDE);
}

// The start procedure builds the job list again: a simulation walking it ends first and is
// waited for, its blocked step handled meanwhile, without the event loop running.
TEST_F(SimulationTest, AJobStartEndsARunningSimulationFirst)
{
    FillPage();
    ASSERT_TRUE(Run(ID_SIMULATE));
    // The worker now waits for its first step to be drawn; nothing pumps the events.
    ASSERT_TRUE(WaitWithoutEvents([&] { return WaitsOnWindow(g_pSimThread); }));
    ASSERT_TRUE(m_pSimulation->Simulation().IsRunning());
    m_sim.SetStartPoint(1600, 800);
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    EXPECT_FALSE(Running());
    EXPECT_FALSE(m_pSimulation->Simulation().IsRunning());
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_LE(m_aSteps.size(), 2u);
    // The machine got the job built from its origin.
    EXPECT_EQ(m_sim.JobBytes(), PreparedJobBytes());
    const std::vector<BYTE> sent = m_sim.JobBytes();
    ASSERT_EQ(PrepareMachineData(Doc(), 1600, 800, TRUE), JOB_READY);
    EXPECT_EQ(PreparedJobBytes(), sent);
    EXPECT_EQ(Messages(), std::vector<std::string>{"按下确定按钮后机器即将动作，是否继续？"});

    // The same from a repeat cycle.
    m_aSteps.clear();
    m_sim.FinishJob();
    SetMachine(1, MS_READY);
    ASSERT_TRUE(Run(ID_SIMULATE));
    ASSERT_TRUE(WaitWithoutEvents([&] { return WaitsOnWindow(g_pSimThread); }));
    g_Settings.m_bRepeatCut = TRUE;
    m_pMachine->OnRepeatCut();
    EXPECT_FALSE(Running());
    EXPECT_EQ(CountOf(CMD_RUN), 2);
    g_Settings.m_bRepeatCut = FALSE;
}

TEST_F(SimulationTest, ExitEndsItWithoutWaitingOnTheWorker)
{
    FillPage();
    ASSERT_TRUE(Run(ID_SIMULATE));
    g_nSimDelayUs = 1000;
    ASSERT_TRUE(PumpUntil([&] { return m_aSteps.size() >= 3; }));
    QElapsedTimer timer;
    timer.start();
    Frame().StopWorkers();
    // The rest of the walk would take more than ten seconds at this pace.
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_FALSE(Running());
    EXPECT_EQ(m_pSimulation->Simulation().Thread(), nullptr);
}

TEST_F(SimulationTest, ThePanelIsEnglishInLanguageOne)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString::fromUtf8(TAVI_TRANSLATION)));
    QCoreApplication::installTranslator(&translator);
    CDlgDemoCtrl dlg;
    EXPECT_EQ(dlg.objectName(), "DlgDemoCtrl");
    EXPECT_EQ(dlg.windowTitle(), "Simulation");
    EXPECT_EQ(dlg.Button(CDlgDemoCtrl::IDC_SLOWER)->text(), "Slower");
    EXPECT_EQ(dlg.Button(CDlgDemoCtrl::IDC_FASTER)->text(), "Faster");
    EXPECT_EQ(dlg.Button(CDlgDemoCtrl::IDC_EXIT)->text(), "Exit");
    QCoreApplication::removeTranslator(&translator);
}
} // namespace
