// A job from the window to the machine and back, against the controller simulator on
// 127.0.0.1 with the status poll running: a plot file imported, pieces built and framed,
// the job started from the panel (the machine receives exactly the records the preparation
// made), its state and progress on the panel, pause, resume and stop, a second cycle of
// repeat cutting, a machine that drops out and comes back, and the simulation of the same
// page, walked to its end and then ended by a mode change.
#include <algorithm>

#include <QRegularExpression>
#include <QTest>

#include "app/commands/CommandIds.h"
#include "machine/SimSteps.h"
#include "tests/app/DialogTestUtil.h"
#include "tests/app/JobTestUtil.h"
#include "tests/support/TempDir.h"

namespace
{
// Two closed milled outlines far enough apart for a frame each, one with a knife cut and one
// with a drill hole inside.
const char* const kPlot = "IN;SP3;PU8000,8000;PD12000,8000,12000,11000,8000,11000,8000,8000;"
                          "SP2;PU9000,9000;PD11000,9000;"
                          "SP3;PU32000,8000;PD35000,8000,35000,12000,32000,12000,32000,8000;"
                          "SP7;PU33500,10000;PD33500,10000;PU;";

class JobEndToEndTest : public MachineFrameTest
{
protected:
    void SetUp() override
    {
        MachineFrameTest::SetUp();
        // The frame dialog keeps its values in a file of its own.
        m_strOlpv1Path = g_Settings.m_strOlpv1Path;
        g_Settings.m_strOlpv1Path = m_dir.File("temp.olpv1");
        SetMachine(0, MS_DISCONNECTED);
        PollTimings timings;
        timings.nProbeWaitMs = 30;
        timings.nLostWaitMs = 30;
        timings.nPollGapMs = 15;
        timings.nCycleEndMs = 5;
        g_StatusPoll.SetTimingsForTest(timings);
        RepeatCutTimings repeat;
        repeat.nCheckMs = 5;
        repeat.nConfirmMs = 200;
        m_pMachine->Monitor().SetTimingsForTest(repeat);
        Frame().SetEventHandler(
            WM_SIM_STEP,
            [this]
            {
                m_aSteps.push_back({g_nSimIndex, g_nSimX0, g_nSimY0, g_nSimX1, g_nSimY1});
                m_pSimulation->OnSimStep();
            });
    }

    void TearDown() override
    {
        MachineFrameTest::TearDown();
        g_Settings.m_strOlpv1Path = m_strOlpv1Path;
    }

    // Waits until the panel, on its own timer, shows a state text matching the pattern.
    bool PanelShows(const QString& strPattern, int nMs = 10000)
    {
        const QRegularExpression re(QStringLiteral("^") + strPattern + QStringLiteral("$"));
        return PumpUntil([&] { return re.match(StateText()).hasMatch(); }, nMs);
    }
    // Clicks a panel button once the window has enabled it.
    bool Click(int nId)
    {
        QWidget* pButton = m_pPanel->Control(nId);
        if (!PumpUntil([&] { return pButton->isEnabled(); }))
            return false;
        QTest::mouseClick(pButton, Qt::LeftButton);
        return true;
    }
    // Starts from the panel and answers the prompt with OK.
    bool StartJob()
    {
        m_messages.QueueAnswer(IDOK);
        const int nRuns = CountOf(CMD_RUN);
        return Click(ID_START) && CountOf(CMD_RUN) == nRuns + 1;
    }
    std::vector<BYTE> HeaderPayload() const
    {
        BYTE aby[4];
        PutLE32(aby, static_cast<std::uint32_t>(g_arrSegments.size()));
        return {aby, aby + 4};
    }

    CTempDir m_dir;
    std::string m_strOlpv1Path;
    std::vector<SimStep> m_aSteps;
};

TEST_F(JobEndToEndTest, APageGoesToTheMachineRunsRepeatsSurvivesADropAndIsSimulated)
{
    // The page: import, pieces, frames.
    WriteTestFile(m_dir.File("job.plt"), kPlot);
    m_pDialogs->m_aPaths.push_back(m_dir.File("job.plt"));
    ASSERT_TRUE(Run(ID_IMPORT_PLT));
    ASSERT_EQ(Doc().PageCurves().size(), 4u);
    ASSERT_TRUE(Run(ID_SEL_PIECE));
    ASSERT_EQ(Doc().PagePieces().size(), 2u);
    // Each piece selected on its own, as a click on it would, and framed with the dialog's
    // values (a frame holds all the pieces selected).
    m_pDialogs->m_fnModal = ScriptDialog([](CBoundDialog&) { return true; });
    for (int nFramed = 0; nFramed < 2; ++nFramed)
    {
        Doc().ClearPieceSelection();
        const auto it =
            std::find_if(Doc().PagePieces().begin(), Doc().PagePieces().end(),
                         [](const auto& pPiece) { return pPiece->m_arrCurves.size() < 3; });
        ASSERT_NE(it, Doc().PagePieces().end());
        (*it)->m_nState = PIECE_SELECTED;
        ASSERT_TRUE(Run(ID_ADD_FRAME_V1));
    }
    m_pDialogs->m_fnModal = nullptr;
    ASSERT_EQ(Doc().PagePieces().size(), 2u);
    for (const auto& pPiece : Doc().PagePieces())
        ASSERT_GE(pPiece->m_arrCurves.size(), 3u); // the frame, its boxes, the outline...

    // The machine comes up.
    m_sim.SetState(MS_READY);
    m_sim.SetStartPoint(800, 1600);
    m_sim.SetProgressStep(0);
    ASSERT_TRUE(g_StatusPoll.Start());
    ASSERT_TRUE(PanelShows("准备就绪"));

    // Start: the machine gets exactly the records the preparation made.
    ASSERT_TRUE(StartJob());
    EXPECT_EQ(Messages(), std::vector<std::string>{"按下确定按钮后机器即将动作，是否继续？"});
    ASSERT_GT(g_arrSegments.size(), 50u);
    EXPECT_EQ(m_sim.JobBytes(), PreparedJobBytes());
    EXPECT_EQ(CountOf(CMD_JOB_HEADER), 5);
    for (const auto& cmd : m_sim.Commands())
        EXPECT_TRUE(cmd.byCmd != CMD_JOB_HEADER || cmd.abyPayload == HeaderPayload());
    const std::vector<BYTE> job = m_sim.JobBytes();
    const QString strTotal = QString::number(g_arrSegments.size());

    // Working, with its progress.
    ASSERT_TRUE(PanelShows(QStringLiteral("工作中\\.\\.\\.0/") + strTotal));
    m_sim.SetProgressStep(1);
    ASSERT_TRUE(PanelShows(QStringLiteral("工作中\\.\\.\\.[1-9][0-9]*/") + strTotal));
    m_sim.SetProgressStep(0);

    // Pause, resume, stop.
    ASSERT_TRUE(Click(ID_PAUSE));
    EXPECT_EQ(m_sim.State(), MS_PAUSED);
    ASSERT_TRUE(PanelShows("暂停中.."));
    ASSERT_TRUE(Click(ID_START));
    EXPECT_EQ(m_sim.State(), MS_WORKING);
    ASSERT_TRUE(PanelShows(QStringLiteral("工作中\\.\\.\\.[0-9]+/") + strTotal));
    ASSERT_TRUE(Click(ID_STOP));
    EXPECT_EQ(m_sim.State(), MS_READY);
    ASSERT_TRUE(PanelShows("准备就绪"));
    EXPECT_EQ(Messages().size(), 1u);

    // Repeat cutting: the job ends, the machine stays ready, the page goes out again.
    g_Settings.m_bRepeatCut = TRUE;
    ASSERT_TRUE(StartJob());
    ASSERT_NE(g_pRepeatThread, nullptr);
    const int nRuns = CountOf(CMD_RUN);
    m_sim.FinishJob();
    ASSERT_TRUE(PumpUntil([&] { return CountOf(CMD_RUN) == nRuns + 1; }));
    // Prepared again from the page as it is now (the first preparation dissolved its pieces).
    EXPECT_EQ(m_sim.JobBytes(), PreparedJobBytes());
    EXPECT_EQ(ReadsOf(CMD_READ_START), 3);
    EXPECT_EQ(m_sim.State(), MS_WORKING);
    const std::vector<BYTE> repeated = m_sim.JobBytes();
    // The page has not changed since the first start: the same job, frames and all.
    EXPECT_EQ(repeated, job);
    EXPECT_EQ(Messages().size(), 2u); // one prompt per start by hand, none for the repeat
    g_Settings.m_bRepeatCut = FALSE;
    ASSERT_TRUE(PumpUntil([] { return g_pRepeatThread == nullptr; }));
    m_sim.FinishJob();
    ASSERT_TRUE(PanelShows("准备就绪"));

    // The machine drops out, and comes back.
    m_sim.SetRefuseConnections(true);
    ASSERT_TRUE(PanelShows("未连接..."));
    EXPECT_FALSE(Frame().Router().QueryState(ID_START).m_bEnabled);
    m_sim.SetRefuseConnections(false);
    ASSERT_TRUE(PanelShows("准备就绪"));
    m_sim.ClearLog();
    ASSERT_TRUE(StartJob());
    EXPECT_EQ(m_sim.JobBytes(), repeated);
    ASSERT_TRUE(PanelShows(QStringLiteral("工作中\\.\\.\\.0/") + strTotal));
    m_sim.FinishJob();
    ASSERT_TRUE(PanelShows("准备就绪"));

    // The simulation of the same page walks every record of its job...
    ASSERT_TRUE(Click(ID_SIMULATE));
    ASSERT_NE(g_pSimThread, nullptr);
    g_nSimDelayUs = 0;
    ASSERT_TRUE(PumpUntil([] { return g_pSimThread == nullptr; }, 60000));
    CSimStepper stepper(g_arrSegments, g_Settings.m_dXPulsePerMm, g_Settings.m_dYPulsePerMm);
    std::vector<SimStep> expected;
    for (SimStep step; stepper.Next(step);)
        expected.push_back(step);
    EXPECT_EQ(m_aSteps, expected);
    std::size_t nLastShown = 0; // the last record a motion runs to
    for (std::size_t i = 1; i < g_arrSegments.size(); ++i)
        nLastShown = g_arrSegments[i].cType != SEG_MOVE ? i : nLastShown;
    ASSERT_FALSE(m_aSteps.empty());
    EXPECT_EQ(static_cast<std::size_t>(m_aSteps.back().nIndex) + 1, nLastShown);

    // ... and a mode change ends it.
    m_aSteps.clear();
    ASSERT_TRUE(Click(ID_SIMULATE));
    g_nSimDelayUs = 500;
    ASSERT_TRUE(PumpUntil([&] { return m_aSteps.size() > 10; }));
    ASSERT_TRUE(Run(ID_SEL_PIECE));
    ASSERT_TRUE(PumpUntil([] { return g_pSimThread == nullptr; }));
    EXPECT_LT(m_aSteps.size(), expected.size());
    EXPECT_FALSE(m_pSimulation->DemoDlg().isVisible());
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    EXPECT_EQ(Messages().size(), 3u);
}
} // namespace
