// The machine commands of the main window against the controller simulator on 127.0.0.1:
// their enabled states, start and resume, the start procedure with its prompt, origin query,
// preparation and upload, pause, stop, set start and go home, the failures the user is told
// of once, repeat cutting with its monitor, and an exit that does not wait on the workers.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <QElapsedTimer>
#include <QTest>

#include "app/commands/CommandIds.h"
#include "machine/JobPrepare.h"
#include "machine/JobUpload.h"
#include "machine/MyCommu.h"
#include "machine/PollBracket.h"
#include "tests/app/JobTestUtil.h"

namespace
{
using namespace std::chrono_literals;
using Fault = CControllerSim::Fault;

const char* const kPrompt = "按下确定按钮后机器即将动作，是否继续？";

class MachineCommandsTest : public MachineFrameTest
{
protected:
    // Short waits for the repeat-cut monitor; the confirmation still has to hold.
    void FastMonitor()
    {
        RepeatCutTimings timings;
        timings.nCheckMs = 2;
        timings.nConfirmMs = 150;
        m_pMachine->Monitor().SetTimingsForTest(timings);
    }
    // The job on the machine has ended and the poll has seen it.
    void FinishJobOnMachine()
    {
        m_sim.FinishJob();
        g_nMachineState = MS_READY;
    }
    int Headers() const { return CountOf(CMD_JOB_HEADER); }
};

TEST_F(MachineCommandsTest, TheMachineStateDecidesWhichCommandsAreEnabled)
{
    struct Case
    {
        BYTE nState;
        bool bStartHomeSetStart;
        bool bPause;
        bool bStop;
        bool bSettingsAndSimulation;
    } cases[] = {
        {MS_DISCONNECTED, false, false, false, true}, {MS_INIT, false, false, false, true},
        {MS_READY, true, false, false, true},         {MS_WORKING, false, true, true, false},
        {MS_PAUSED, true, false, true, false},        {MS_RAM_ERROR, false, false, false, true},
    };
    CCommandRouter& router = Frame().Router();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.nState));
        SetMachine(c.nState == MS_DISCONNECTED ? 0 : 1, c.nState);
        for (int nId : {ID_START, ID_SET_START, ID_GO_HOME})
            EXPECT_EQ(router.QueryState(nId).m_bEnabled, c.bStartHomeSetStart) << nId;
        EXPECT_EQ(router.QueryState(ID_PAUSE).m_bEnabled, c.bPause);
        EXPECT_EQ(router.QueryState(ID_STOP).m_bEnabled, c.bStop);
        EXPECT_EQ(router.QueryState(ID_MACHINE_SETTINGS).m_bEnabled, c.bSettingsAndSimulation);
        EXPECT_EQ(router.QueryState(ID_SIMULATE).m_bEnabled, c.bSettingsAndSimulation);
        // The panel's buttons follow.
        for (int nId : {ID_START, ID_PAUSE, ID_STOP, ID_SET_START, ID_GO_HOME, ID_SIMULATE})
            EXPECT_EQ(m_pPanel->Control(nId)->isEnabled(), router.QueryState(nId).m_bEnabled)
                << nId;
    }
}

TEST_F(MachineCommandsTest, StartResumesAPausedMachineWithTheRunCommandAlone)
{
    m_sim.SetState(MS_PAUSED);
    SetMachine(1, MS_PAUSED);
    FillPage();
    const std::size_t nCurves = Doc().PageCurves().size();
    QTest::mouseClick(m_pPanel->Control(ID_START), Qt::LeftButton);
    EXPECT_EQ(Codes(), std::vector<int>{CMD_RUN});
    EXPECT_EQ(m_sim.State(), MS_WORKING);
    EXPECT_EQ(g_nMachineState, MS_WORKING);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(g_arrSegments.empty());
    EXPECT_EQ(Doc().PageCurves().size(), nCurves);
    EXPECT_TRUE(g_Settings.m_bPollEnable);
}

TEST_F(MachineCommandsTest, StartOnAMachineThatIsNotReadySaysSo)
{
    // Ready but not connected (the state byte of a reply, no parameter read yet), and the
    // states in which the button is disabled anyway.
    const std::pair<BYTE, BYTE> aMachines[] = {{0, MS_READY}, {1, MS_INIT}, {0, MS_DISCONNECTED}};
    for (const auto& [bConnected, nState] : aMachines)
    {
        SCOPED_TRACE(static_cast<int>(nState));
        m_messages.Clear();
        SetMachine(bConnected, nState);
        m_pMachine->OnStart();
        EXPECT_EQ(Messages(), std::vector<std::string>{"System nor ready!"});
    }
    EXPECT_EQ(m_sim.CommandCount(), 0u);
}

TEST_F(MachineCommandsTest, ConfirmedStartUploadsTheJobPreparedFromTheMachinesOrigin)
{
    for (const int nLanguage : {LANG_CHINESE, LANG_ENGLISH})
    {
        SCOPED_TRACE(nLanguage);
        g_Settings.m_nLanguage = nLanguage;
        Doc().DeleteContents();
        FillPage();
        m_sim.SetState(MS_READY);
        m_sim.SetStartPoint(1200, 3400);
        m_sim.ClearLog();
        m_messages.Clear();
        SetMachine(1, MS_READY);
        m_messages.QueueAnswer(IDOK);
        ASSERT_TRUE(Run(ID_START));

        const auto calls = m_messages.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].strText,
                  nLanguage == LANG_CHINESE ? kPrompt : "Machine will move if you press OK");
        EXPECT_EQ(calls[0].strCaption, nLanguage == LANG_CHINESE ? "注意" : "Note");
        EXPECT_EQ(calls[0].nType & MB_TYPEMASK, MB_OKCANCEL);

        // The origin query, the five headers, the block and the run command.
        const auto commands = m_sim.Commands();
        ASSERT_EQ(commands.size(), 7u);
        EXPECT_EQ(commands[0].byCmd, CMD_READ_START);
        EXPECT_EQ(commands[0].abyPayload, std::vector<BYTE>{kStartPointSize});
        EXPECT_EQ(commands[6].byCmd, CMD_RUN);
        EXPECT_EQ(m_sim.JobBytes(), PreparedJobBytes());
        EXPECT_EQ(m_sim.State(), MS_WORKING);

        // The same page prepared with the same origin gives the same job.
        const std::vector<BYTE> sent = m_sim.JobBytes();
        ASSERT_EQ(PrepareMachineData(Doc(), 1200, 3400, TRUE), JOB_READY);
        EXPECT_EQ(PreparedJobBytes(), sent);
        // A job preparation leaves curve selection with the pieces dissolved.
        EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
        EXPECT_TRUE(Frame().TopBar().GetCheck(ID_SEL_CURVE));
        EXPECT_TRUE(g_Settings.m_bPollEnable);
    }
}

TEST_F(MachineCommandsTest, CancellingThePromptKeepsThePreparedJobAndSendsNothingMore)
{
    FillPage();
    m_sim.SetStartPoint(800, 0);
    m_messages.QueueAnswer(IDCANCEL);
    ASSERT_TRUE(Run(ID_START));
    EXPECT_EQ(Messages(), std::vector<std::string>{kPrompt});
    EXPECT_EQ(Codes(), std::vector<int>{CMD_READ_START});
    EXPECT_EQ(m_sim.ChunkCount(), 0);
    ASSERT_FALSE(g_arrSegments.empty());
    const std::vector<BYTE> kept = PreparedJobBytes();
    ASSERT_EQ(PrepareMachineData(Doc(), 800, 0, TRUE), JOB_READY);
    EXPECT_EQ(PreparedJobBytes(), kept);
}

// The preparation asks about a contour compensated against its role before the start's
// prompt. Yes and No go on to the prompt and the upload, with the window compensated as
// answered; Cancel ends the start as a declined prompt would: nothing sent, nothing more said.
TEST_F(MachineCommandsTest, TheCompensationQuestionComesBeforeThePromptAndCancelSendsNothing)
{
    struct Case
    {
        const char* pszName;
        int nAnswer;
        bool bSent;
        int nComp;
    };
    const Case cases[] = {
        {"yes", IDYES, true, COMP_OUTSIDE},
        {"no", IDNO, true, COMP_INSIDE},
        {"cancel", IDCANCEL, false, COMP_INSIDE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Doc().DeleteContents();
        FillPageWithAnUnframedWindow();
        m_sim.SetState(MS_READY);
        m_sim.SetStartPoint(1200, 3400);
        m_sim.ClearLog();
        m_messages.Clear();
        SetMachine(1, MS_READY);
        m_messages.QueueAnswer(c.nAnswer);
        if (c.bSent)
            m_messages.QueueAnswer(IDOK);
        int nResult = -2;
        {
            CPollBracket bracket;
            nResult = m_pMachine->StartCutting(FALSE);
        }
        EXPECT_EQ(nResult, 0);
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->m_nComp, c.nComp);
        if (!c.bSent)
        {
            EXPECT_EQ(Messages(), std::vector<std::string>{kAgainstRoleQuestion});
            EXPECT_EQ(Codes(), std::vector<int>{CMD_READ_START});
            EXPECT_EQ(m_sim.ChunkCount(), 0);
            EXPECT_TRUE(g_arrSegments.empty());
            EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
            EXPECT_TRUE(Doc().PagePieces().empty());
            continue;
        }
        EXPECT_EQ(Messages(), (std::vector<std::string>{kAgainstRoleQuestion, kPrompt}));
        EXPECT_EQ(CountOf(CMD_RUN), 1);
        EXPECT_EQ(m_sim.JobBytes(), PreparedJobBytes());
        m_sim.FinishJob();
    }
}

// The repeat cycle prepares the page again without asking: the Yes of the confirmed start is
// kept on the page.
TEST_F(MachineCommandsTest, ARepeatCycleDoesNotAskAgainAfterYes)
{
    FastMonitor();
    FillPageWithAnUnframedWindow();
    m_sim.SetProgressStep(0);
    g_Settings.m_bRepeatCut = TRUE;
    m_messages.QueueAnswer(IDYES);
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    ASSERT_NE(g_pRepeatThread, nullptr);
    const std::vector<BYTE> job = m_sim.JobBytes();
    EXPECT_EQ(Messages(), (std::vector<std::string>{kAgainstRoleQuestion, kPrompt}));

    FinishJobOnMachine();
    ASSERT_TRUE(PumpUntil([&] { return CountOf(CMD_RUN) == 2; }));
    EXPECT_EQ(m_sim.JobBytes(), job);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kAgainstRoleQuestion, kPrompt}));
    g_Settings.m_bRepeatCut = FALSE;
    ASSERT_TRUE(PumpUntil([] { return g_pRepeatThread == nullptr; }));
}

// A stop at the question of a start with repeat cutting on ends repeat cutting, told in one
// message, and sends nothing; the simulation's stop leaves repeat cutting alone, since the
// simulation neither starts nor stops a cut.
TEST_F(MachineCommandsTest, AStopAtTheQuestionOfAStartEndsRepeatCutting)
{
    struct Case
    {
        const char* pszName;
        int nLanguage;
        int nId;
        const char* pszStopped; // null: repeat cutting stays on, nothing more is said
    };
    const Case cases[] = {
        {"start", LANG_CHINESE, ID_START, "反复切割已停止。"},
        {"start, English", LANG_ENGLISH, ID_START, "Repeat cutting has been stopped."},
        {"simulation", LANG_CHINESE, ID_SIMULATE, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        g_Settings.m_nLanguage = c.nLanguage;
        Doc().DeleteContents();
        FillPageWithAnUnframedWindow();
        m_sim.ClearLog();
        m_messages.Clear();
        SetMachine(1, MS_READY);
        g_Settings.m_bRepeatCut = TRUE;
        m_messages.QueueAnswer(IDCANCEL);
        ASSERT_TRUE(Run(c.nId));

        const auto calls = m_messages.Calls();
        ASSERT_EQ(calls.size(), c.pszStopped ? 2u : 1u);
        EXPECT_EQ(calls[0].nType, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
        if (c.pszStopped)
        {
            EXPECT_EQ(calls[1].strText, c.pszStopped);
        }
        EXPECT_EQ(g_Settings.m_bRepeatCut, c.pszStopped == nullptr);
        EXPECT_EQ(g_pRepeatThread, nullptr);
        EXPECT_EQ(m_sim.ChunkCount(), 0);
        EXPECT_EQ(CountOf(CMD_RUN), 0);
        EXPECT_FALSE(m_pSimulation->Simulation().IsRunning());
    }
}

// The bug this pins: a stop at the question of a repeat cycle sent nothing, but the next
// cycle asked again, and so on until repeat cutting was switched off. The stop ends repeat
// cutting; the monitor ends at its next look and asks nothing more.
TEST_F(MachineCommandsTest, AStopAtTheQuestionOfARepeatCycleEndsIt)
{
    FastMonitor();
    FillPageWithAnUnframedWindow();
    m_sim.SetProgressStep(0);
    g_Settings.m_bRepeatCut = TRUE;
    m_messages.QueueAnswer(IDYES);
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    ASSERT_NE(g_pRepeatThread, nullptr);

    // While the job runs the window, an outer contour, is compensated inside again.
    Window()->m_bSelected = TRUE;
    Doc().CompensateSelectedCurves(COMP_INSIDE);
    m_messages.QueueAnswer(IDCANCEL);
    FinishJobOnMachine();
    ASSERT_TRUE(PumpUntil([] { return g_pRepeatThread == nullptr; }));
    ASSERT_TRUE(PumpUntil([&] { return !m_pMachine->Monitor().IsRunning(); }));
    EXPECT_FALSE(g_Settings.m_bRepeatCut);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kAgainstRoleQuestion, kPrompt,
                                                    kAgainstRoleQuestion, "反复切割已停止。"}));
    EXPECT_EQ(ReadsOf(CMD_READ_START), 2);
    EXPECT_EQ(Headers(), 5);
    EXPECT_EQ(CountOf(CMD_RUN), 1);
    EXPECT_TRUE(g_Settings.m_bPollEnable);
}

// No holds for the page through the repeat cycles, each of which prepares and sends the job
// as before; a page changed by an edit, or left by the page command, is asked about again.
TEST_F(MachineCommandsTest, ARepeatCycleAsksAfterNoOnlyOnceThePageChanged)
{
    FastMonitor();
    FillPageWithAnUnframedWindow();
    m_sim.SetProgressStep(0);
    g_Settings.m_bRepeatCut = TRUE;
    m_messages.QueueAnswer(IDNO);
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    ASSERT_NE(g_pRepeatThread, nullptr);
    const std::vector<BYTE> job = m_sim.JobBytes();
    std::vector<std::string> expected{kAgainstRoleQuestion, kPrompt};
    // The jobs move the page's curves between lists, never copy them.
    CCurve* pWindow = Window();
    ASSERT_NE(pWindow, nullptr);

    struct Cycle
    {
        const char* pszName;
        std::function<void()> change; // null: the page as it was
    };
    const Cycle cycles[] = {
        {"the same page", nullptr},
        {"the same page again", nullptr},
        {"the window moved and compensated inside again",
         [&]
         {
             pWindow->m_bSelected = TRUE;
             Doc().MoveSelectedX(40);
             Doc().CompensateSelectedCurves(COMP_INSIDE);
         }},
        {"the moved window again", nullptr},
        {"to another page and back",
         [&]
         {
             ASSERT_TRUE(Run(ID_PAGE2));
             ASSERT_TRUE(Run(ID_PAGE1));
         }},
        {"after the page command", nullptr},
    };
    int nRuns = 1;
    for (const Cycle& cycle : cycles)
    {
        SCOPED_TRACE(cycle.pszName);
        if (cycle.change)
        {
            cycle.change();
            m_messages.QueueAnswer(IDNO);
            expected.push_back(kAgainstRoleQuestion);
        }
        FinishJobOnMachine();
        ++nRuns;
        ASSERT_TRUE(PumpUntil([&] { return CountOf(CMD_RUN) == nRuns; }));
        EXPECT_EQ(Messages(), expected);
        EXPECT_EQ(ReadsOf(CMD_READ_START), nRuns);
        EXPECT_EQ(Headers(), 5 * nRuns);
        if (nRuns <= 3)
        {
            EXPECT_EQ(m_sim.JobBytes(), job);
        }
        EXPECT_EQ(pWindow->m_nComp, COMP_INSIDE);
    }
    g_Settings.m_bRepeatCut = FALSE;
    ASSERT_TRUE(PumpUntil([] { return g_pRepeatThread == nullptr; }));
}

// A repeat start that reaches the window while a simulation's preparation asks its question
// waits: the page is grouped for the simulation's job, which would take the repeat's job list
// as its own.
TEST_F(MachineCommandsTest, ARepeatStartWaitsWhileASimulationAsksAboutCompensation)
{
    FillPageWithAnUnframedWindow();
    g_Settings.m_bRepeatCut = TRUE;
    // The repeat message is handled while the question is open, as the question's own event
    // loop would.
    MessageBoxHook recorder;
    recorder = SetMessageBoxHook(
        [&](const std::string& text, UINT nType, const std::string& caption)
        {
            m_pMachine->OnRepeatCut();
            return recorder(text, nType, caption);
        });
    m_messages.QueueAnswer(IDCANCEL);
    Run(ID_SIMULATE);
    SetMessageBoxHook(recorder);
    EXPECT_EQ(Messages(), std::vector<std::string>{kAgainstRoleQuestion});
    EXPECT_EQ(m_sim.CommandCount(), 0u);
    EXPECT_FALSE(m_pSimulation->Simulation().IsRunning());
}

TEST_F(MachineCommandsTest, AFailedOriginQueryIsToldAndTheJobListIsLeftAlone)
{
    FillPage();
    g_arrSegments.assign(3, MachineSegment{});
    Doc().m_nMode = MODE_SEL_PIECE;
    m_sim.SetFault(Fault::LongReply, CMD_READ_START);
    {
        CPollBracket bracket;
        EXPECT_EQ(m_pMachine->StartCutting(FALSE), -1);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{"Command error,please retry"});
    EXPECT_EQ(g_arrSegments.size(), 3u);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    EXPECT_EQ(Codes(), std::vector<int>{CMD_READ_START});
}

TEST_F(MachineCommandsTest, AFailedPreparationHasSaidItsOwnMessage)
{
    // An empty page: "Error:No data！" from the preparation, nothing else.
    {
        CPollBracket bracket;
        EXPECT_EQ(m_pMachine->StartCutting(FALSE), -1);
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error:No data！"});
    EXPECT_EQ(Codes(), std::vector<int>{CMD_READ_START});
}

// A pen zigzag of so many points that its job does not fit the upload buffer.
void FillPageBeyondTheUploadBuffer(CTAVIDoc& doc)
{
    std::vector<CPoint> pts;
    for (int i = 0; i < 51000; ++i)
        pts.push_back({4000 + (i % 2) * 200, 4000 + i / 4});
    doc.PageCurves().push_back(MakeCurve(pts, TOOL_PEN));
}

// Each failure of the upload is told exactly once, says what went wrong, and ends repeat
// cutting: starting the job again would fail again.
TEST_F(MachineCommandsTest, AFailedUploadIsToldOnceAndEndsRepeatCutting)
{
    struct Case
    {
        const char* name;
        Fault eFault;
        int nCmd;
        bool bBigPage;
        const char* pszText;
        bool bRunSent;
    } cases[] = {
        {"header not acknowledged", Fault::LongReply, CMD_JOB_HEADER, false, "发送命令失败", false},
        {"block cut off", Fault::Drop, CControllerSim::kChunk, false,
         "发送加工数据失败，加工未开始。", false},
        {"job too large", Fault::None, 0, true, "加工数据超过50000条，无法发送到机器。", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Doc().DeleteContents();
        if (c.bBigPage)
            FillPageBeyondTheUploadBuffer(Doc());
        else
            FillPage();
        m_sim.ClearLog();
        m_sim.ClearFault();
        if (c.eFault != Fault::None)
            m_sim.SetFault(c.eFault, c.nCmd);
        m_messages.Clear();
        g_Settings.m_bRepeatCut = TRUE;
        SetMachine(1, MS_READY);
        m_messages.QueueAnswer(IDOK);
        ASSERT_TRUE(Run(ID_START));
        if (c.bBigPage)
        {
            EXPECT_GT(g_arrSegments.size(), static_cast<std::size_t>(kMaxJobRecords));
        }
        EXPECT_EQ(Messages(), (std::vector<std::string>{kPrompt, std::string(c.pszText) +
                                                                     "\n反复切割已停止。"}));
        EXPECT_FALSE(g_Settings.m_bRepeatCut);
        EXPECT_EQ(g_pRepeatThread, nullptr);
        EXPECT_EQ(CountOf(CMD_RUN), 0);
        EXPECT_TRUE(g_Settings.m_bPollEnable);
    }
    // Without repeat cutting only the failure is told.
    m_messages.Clear();
    m_sim.ClearFault();
    m_sim.SetFault(Fault::LongReply, CMD_JOB_HEADER);
    Doc().DeleteContents();
    FillPage();
    m_messages.QueueAnswer(IDOK);
    SetMachine(1, MS_READY);
    g_Settings.m_nLanguage = LANG_ENGLISH;
    ASSERT_TRUE(Run(ID_START));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Machine will move if you press OK",
                                                    "Send command failed"}));
}

TEST_F(MachineCommandsTest, SetStartShowsWhetherTheMachineTookIt)
{
    struct Case
    {
        int nLanguage;
        bool bFail;
        const char* pszText;
    } cases[] = {{LANG_CHINESE, false, "设置起点成功"},
                 {LANG_ENGLISH, false, "New start OK"},
                 {LANG_CHINESE, true, "设置起点失败"},
                 {LANG_ENGLISH, true, "Failed"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszText);
        g_Settings.m_nLanguage = c.nLanguage;
        m_messages.Clear();
        m_sim.ClearFault();
        if (c.bFail)
            m_sim.SetFault(Fault::LongReply, CMD_SET_START);
        m_sim.SetPosition(c.bFail ? 0 : 4321, 765, 0);
        SetMachine(1, MS_READY);
        ASSERT_TRUE(Run(ID_SET_START));
        EXPECT_EQ(Messages(), std::vector<std::string>{c.pszText});
        EXPECT_TRUE(g_Settings.m_bPollEnable);
    }
    EXPECT_EQ(CountOf(CMD_SET_START), 4);
}

// Pause, stop and go home are single commands; one that did not get through is told once,
// after the bracket.
TEST_F(MachineCommandsTest, PauseStopAndGoHomeMoveTheMachine)
{
    m_sim.SetState(MS_WORKING);
    SetMachine(1, MS_WORKING);
    ASSERT_TRUE(Run(ID_PAUSE));
    EXPECT_EQ(m_sim.State(), MS_PAUSED);
    Refresh();
    ASSERT_TRUE(Run(ID_STOP));
    EXPECT_EQ(m_sim.State(), MS_READY);
    m_sim.SetPosition(5000, 6000, 0);
    Refresh();
    ASSERT_TRUE(Run(ID_GO_HOME));
    EXPECT_EQ(Codes(), (std::vector<int>{CMD_PAUSE, CMD_STOP, CMD_GO_HOME}));
    EXPECT_TRUE(Messages().empty());

    m_sim.SetFault(Fault::Drop, CMD_GO_HOME);
    ASSERT_TRUE(Run(ID_GO_HOME));
    EXPECT_EQ(Messages(), std::vector<std::string>{"与机器通讯失败，命令可能未执行。"});
    EXPECT_TRUE(g_Settings.m_bPollEnable);
}

// Regression: a pause or a stop that found the connection flooded by a controller that
// streams was dropped without being sent. It goes out on a fresh connection; one that
// cannot be sent at all says that the machine may still be moving.
TEST_F(MachineCommandsTest, PauseAndStopReachAMachineThatStreams)
{
    struct Case
    {
        int nId;
        int nCode;
        BYTE nStateAfter;
    };
    const Case aCases[] = {{ID_PAUSE, CMD_PAUSE, MS_PAUSED}, {ID_STOP, CMD_STOP, MS_READY}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nCode);
        g_MyEth.Disconnect();
        m_sim.ClearLog();
        m_sim.SetState(MS_WORKING);
        SetMachine(1, MS_WORKING);
        m_sim.SetFault(Fault::Stream); // every reply, on every connection
        ASSERT_EQ(g_MyCommu.SendCmd(CMD_POLL), 0);
        ASSERT_TRUE(WaitForStream(m_sim));
        ASSERT_TRUE(Run(c.nId));
        EXPECT_EQ(m_sim.State(), c.nStateAfter);
        EXPECT_EQ(Codes(), (std::vector<int>{CMD_POLL, c.nCode}));
        EXPECT_TRUE(Messages().empty());
        m_sim.ClearFault();
    }

    m_sim.Stop();
    const std::pair<int, const char*> aNotices[] = {
        {LANG_CHINESE, "停止命令未能发送，机器可能仍在运动！"},
        {LANG_ENGLISH, "The stop command could not be sent; the machine may still be moving!"}};
    for (const auto& [nLanguage, pszText] : aNotices)
    {
        for (const int nId : {ID_PAUSE, ID_STOP})
        {
            SCOPED_TRACE(nId);
            g_Settings.m_nLanguage = nLanguage;
            m_messages.Clear();
            SetMachine(1, MS_WORKING);
            ASSERT_TRUE(Run(nId));
            EXPECT_EQ(Messages(), std::vector<std::string>{pszText});
            EXPECT_TRUE(g_Settings.m_bPollEnable);
        }
    }
}

TEST_F(MachineCommandsTest, RepeatCuttingStartsTheJobAgainOnceTheMachineHasBeenReady)
{
    FastMonitor();
    FillPage();
    m_sim.SetProgressStep(0);
    g_Settings.m_bRepeatCut = TRUE;
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    ASSERT_NE(g_pRepeatThread, nullptr);
    const std::thread::id idMonitor = g_pRepeatThread->get_id();
    EXPECT_EQ(Headers(), 5);
    const std::vector<BYTE> job = m_sim.JobBytes();

    // While the machine works nothing happens.
    QTest::qWait(300);
    EXPECT_EQ(Headers(), 5);

    // The job ends: after the confirmation the same page goes out again, without a prompt.
    FinishJobOnMachine();
    ASSERT_TRUE(PumpUntil([&] { return CountOf(CMD_RUN) == 2; }));
    EXPECT_EQ(Headers(), 10);
    EXPECT_EQ(ReadsOf(CMD_READ_START), 2);
    EXPECT_EQ(m_sim.JobBytes(), job);
    EXPECT_EQ(Messages(), std::vector<std::string>{kPrompt});

    // A second confirmed start while the monitor runs starts no second monitor.
    m_sim.FinishJob();
    SetMachine(1, MS_READY);
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    EXPECT_EQ(CountOf(CMD_RUN), 3);
    ASSERT_NE(g_pRepeatThread, nullptr);
    EXPECT_EQ(g_pRepeatThread->get_id(), idMonitor);

    // Switching repeat cutting off ends the monitor at its next look.
    g_Settings.m_bRepeatCut = FALSE;
    ASSERT_TRUE(PumpUntil([] { return g_pRepeatThread == nullptr; }));
    EXPECT_TRUE(PumpUntil([&] { return !m_pMachine->Monitor().IsRunning(); }));
}

TEST_F(MachineCommandsTest, AReadyThatDoesNotHoldStartsNothing)
{
    FastMonitor();
    m_pMachine->Monitor().SetTimingsForTest({2, 400});
    FillPage();
    m_sim.SetProgressStep(0);
    g_Settings.m_bRepeatCut = TRUE;
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    // The state reads ready for a moment after the upload, then working again.
    g_nMachineState = MS_READY;
    QTest::qWait(100);
    g_nMachineState = MS_WORKING;
    QTest::qWait(600);
    EXPECT_EQ(Headers(), 5);
    g_Settings.m_bRepeatCut = FALSE;
    ASSERT_TRUE(PumpUntil([] { return g_pRepeatThread == nullptr; }));
}

// The repeat message can reach the window late: a job started meanwhile by hand, or a start
// whose prompt is still open, must not be followed by another upload.
TEST_F(MachineCommandsTest, ARepeatStartWaitsForAMachineThatIsStillReady)
{
    FillPage();
    g_Settings.m_bRepeatCut = TRUE;
    SetMachine(1, MS_WORKING);
    m_pMachine->OnRepeatCut();
    SetMachine(0, MS_READY);
    m_pMachine->OnRepeatCut();
    EXPECT_EQ(m_sim.CommandCount(), 0u);
    SetMachine(1, MS_READY);
    m_pMachine->OnRepeatCut();
    EXPECT_EQ(Headers(), 5);
    // No prompt, and no monitor from a start without prompt.
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(g_pRepeatThread, nullptr);
}

TEST_F(MachineCommandsTest, ExitDoesNotWaitForTheMonitor)
{
    // A confirmation far longer than any exit may take.
    m_pMachine->Monitor().SetTimingsForTest({5, 60000});
    FillPage();
    m_sim.SetProgressStep(0);
    g_Settings.m_bRepeatCut = TRUE;
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    ASSERT_NE(g_pRepeatThread, nullptr);
    // The machine is ready: the monitor sits in its two-second confirmation.
    FinishJobOnMachine();
    // Either way the monitor is in one of its waits, most likely the confirmation.
    std::this_thread::sleep_for(100ms);
    QElapsedTimer timer;
    timer.start();
    Frame().StopWorkers();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(g_pRepeatThread, nullptr);
    EXPECT_EQ(m_pMachine->Monitor().Thread(), nullptr);
    EXPECT_EQ(Headers(), 5);
}

TEST_F(MachineCommandsTest, ExitLetsGoOfAMonitorWaitingForTheWindow)
{
    FastMonitor();
    FillPage();
    m_sim.SetProgressStep(0);
    g_Settings.m_bRepeatCut = TRUE;
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    FinishJobOnMachine();
    // The window does not get to the repeat message before it exits.
    ASSERT_TRUE(WaitWithoutEvents([&] { return WaitsOnWindow(g_pRepeatThread); }));
    QElapsedTimer timer;
    timer.start();
    Frame().StopWorkers();
    EXPECT_LT(timer.elapsed(), 5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(Headers(), 5);
    EXPECT_EQ(m_pMachine->Monitor().Thread(), nullptr);
}
// In a repeat cycle a failed origin query is told each time and the cycle goes on; a failed
// upload is told once and ends repeat cutting, so nothing is tried again.
TEST_F(MachineCommandsTest, InARepeatCycleAFailedOriginIsToldEachTimeAndAFailedUploadEndsIt)
{
    FastMonitor();
    FillPage();
    m_sim.SetProgressStep(0);
    g_Settings.m_bRepeatCut = TRUE;
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    ASSERT_NE(g_pRepeatThread, nullptr);

    m_sim.SetFault(Fault::LongReply, CMD_READ_START);
    FinishJobOnMachine();
    ASSERT_TRUE(PumpUntil([&] { return Messages().size() >= 3; }));
    for (std::size_t i = 1; i < Messages().size(); ++i)
        EXPECT_EQ(Messages()[i], "Command error,please retry");
    EXPECT_NE(g_pRepeatThread, nullptr);
    EXPECT_TRUE(g_Settings.m_bRepeatCut);
    EXPECT_EQ(Headers(), 5);

    m_sim.ClearFault();
    m_sim.SetFault(Fault::LongReply, CMD_JOB_HEADER);
    const std::size_t nBefore = Messages().size();
    ASSERT_TRUE(PumpUntil([] { return g_pRepeatThread == nullptr; }));
    const std::vector<std::string> messages = Messages();
    ASSERT_GT(messages.size(), nBefore);
    EXPECT_EQ(messages.back(), "发送命令失败\n反复切割已停止。");
    EXPECT_EQ(std::count(messages.begin(), messages.end(), messages.back()), 1);
    EXPECT_FALSE(g_Settings.m_bRepeatCut);
    EXPECT_EQ(Headers(), 10);
    EXPECT_EQ(CountOf(CMD_RUN), 1);
    EXPECT_TRUE(g_Settings.m_bPollEnable);
    EXPECT_TRUE(PumpUntil([&] { return !m_pMachine->Monitor().IsRunning(); }));
}

// The upload runs on the user-interface thread, so an exit asked for while it waits on a
// machine that has stopped answering comes once it has given up, after the link's
// time-outs; the monitor waiting on the window is let go and nothing is left running.
TEST_F(MachineCommandsTest, AnExitAskedForDuringABlockedUploadOfARepeatCycleEndsSoon)
{
    FastMonitor();
    FillPage();
    m_sim.SetProgressStep(0);
    g_Settings.m_bRepeatCut = TRUE;
    m_messages.QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START));
    ASSERT_NE(g_pRepeatThread, nullptr);
    const int nChunks = m_sim.ChunkCount();

    m_sim.SetFault(Fault::Silent, CMD_JOB_HEADER);
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> bAsked{false};
    std::atomic<bool> bExited{false};
    Clock::time_point tAsked;
    // The exit is asked for from outside as soon as the machine has the repeat's header.
    std::thread asker(
        [&]
        {
            if (!WaitWithoutEvents([&] { return CountOf(CMD_JOB_HEADER) > 5; }))
                return;
            tAsked = Clock::now();
            bAsked = true;
            QMetaObject::invokeMethod(
                &Frame(),
                [&]
                {
                    Frame().StopWorkers();
                    bExited = true;
                },
                Qt::QueuedConnection);
        });
    FinishJobOnMachine();
    const bool bDone = PumpUntil([&] { return bExited.load(); });
    asker.join();
    ASSERT_TRUE(bAsked);
    ASSERT_TRUE(bDone);
    // Five header tries each give up after the link's time-out at the latest.
    EXPECT_LT(Clock::now() - tAsked, std::chrono::milliseconds(6 * 2 * kLinkTimeoutMs));
    EXPECT_EQ(g_pRepeatThread, nullptr);
    EXPECT_EQ(m_pMachine->Monitor().Thread(), nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kPrompt, "发送命令失败\n反复切割已停止。"}));
    EXPECT_EQ(CountOf(CMD_RUN), 1);
    EXPECT_EQ(m_sim.ChunkCount(), nChunks);
}
} // namespace
