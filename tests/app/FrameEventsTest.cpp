// The frame's private messages from worker threads: a sender waits until the user-interface
// thread has handled its message; at exit a waiting sender is let go without a deadlock and
// later messages do nothing. The status poll runs from the window's creation to its end.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/commands/CommandIds.h"
#include "app/frame/FrameWorker.h"
#include "machine/MyEth.h"
#include "machine/StatusPoll.h"
#include "tests/app/FrameTestUtil.h"
#include "tools/sim/ControllerSim.h"

namespace
{
using namespace std::chrono_literals;

// Waits until done() holds or nMs passed, without running the event loop; returns done().
bool WaitWithoutEvents(const std::function<bool()>& done, int nMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    return done();
}

// Runs a send on a worker thread and tells when it returned and what it said.
class CSender
{
public:
    CSender(CFrameEventPort& port, unsigned nMsg, int wParam)
        : m_thread(
              [this, &port, nMsg, wParam]
              {
                  m_bResult = port.SendMessage(nMsg, wParam);
                  m_bReturned = true;
              })
    {
    }
    ~CSender() { Join(); }
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool Returned() const { return m_bReturned; }
    bool Result() const { return m_bResult; }
    std::thread::id Id() const { return m_thread.get_id(); }

private:
    std::atomic<bool> m_bReturned{false};
    std::atomic<bool> m_bResult{false};
    std::thread m_thread;
};

// Counts the handler calls of one message and the thread they ran on.
class CEventLog
{
public:
    void Attach(CMainFrame& frame, unsigned nMsg)
    {
        frame.SetEventHandler(nMsg,
                              [this]
                              {
                                  ++m_nCalls;
                                  m_threadId = std::this_thread::get_id();
                              });
    }
    std::atomic<int> m_nCalls{0};
    std::thread::id m_threadId;
};

using FrameEventsTest = FrameTest;

TEST_F(FrameEventsTest, AWorkerWaitsUntilTheWindowHandledItsMessage)
{
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 4000)));
    Doc().m_nMode = MODE_SEL_CURVE;

    CSender sender(Frame().EventPort(), WM_SELECT_MODE, 2);
    // Nothing happens while the user-interface thread is busy elsewhere: the worker is
    // blocked on its message, however long its thread took to start.
    ASSERT_TRUE(WaitWithoutEvents([&] { return Frame().EventPort().IsWaiting(sender.Id()); }));
    EXPECT_FALSE(sender.Returned());
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);

    ASSERT_TRUE(PumpUntil([&] { return sender.Returned(); }));
    EXPECT_TRUE(sender.Result());
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    EXPECT_EQ(Doc().PagePieces().size(), 1u);
    EXPECT_TRUE(Frame().TopBar().GetCheck(ID_SEL_PIECE));
}

TEST_F(FrameEventsTest, EveryMessageReachesItsHandlerOnTheUserInterfaceThread)
{
    const unsigned aMessages[] = {WM_SIM_END, WM_SIM_STEP, WM_REPEAT_CUT, WM_REPEAT_MONITOR_END};
    for (const unsigned nMsg : aMessages)
    {
        SCOPED_TRACE(nMsg);
        CEventLog log;
        log.Attach(Frame(), nMsg);
        CSender sender(Frame().EventPort(), nMsg, 0);
        ASSERT_TRUE(PumpUntil([&] { return sender.Returned(); }));
        EXPECT_TRUE(sender.Result());
        EXPECT_EQ(log.m_nCalls, 1);
        EXPECT_EQ(log.m_threadId, std::this_thread::get_id());
        Frame().SetEventHandler(nMsg, nullptr);
    }
    // On the user-interface thread a message is handled at once, as the document's refresh.
    Doc().m_nMode = MODE_SLOT;
    Doc().GetNotify().RefreshMode();
    EXPECT_EQ(Doc().m_nMode, MODE_NONE);
    EXPECT_TRUE(Frame().EventPort().SendMessage(WM_SELECT_MODE, 1));
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
}

TEST_F(FrameEventsTest, ExitLetsAWaitingWorkerGoWithoutHandlingItsMessage)
{
    CEventLog log;
    log.Attach(Frame(), WM_REPEAT_CUT);
    CSender sender(Frame().EventPort(), WM_REPEAT_CUT, 0);
    // Blocked on its message, however long the thread took to start; the event loop does not
    // run, so nothing but the exit can let it go.
    ASSERT_TRUE(WaitWithoutEvents([&] { return Frame().EventPort().IsWaiting(sender.Id()); }));
    EXPECT_FALSE(sender.Returned());

    // Exit without giving the event loop a chance: the worker must not block the join.
    Frame().StopWorkers();
    const bool bLetGo = WaitWithoutEvents([&] { return sender.Returned(); }, 5000);
    if (!bLetGo)
        QCoreApplication::processEvents(); // still held: free it so that the join ends
    sender.Join();
    EXPECT_TRUE(bLetGo) << "the exit did not let the waiting worker go";
    EXPECT_FALSE(sender.Result());
    EXPECT_TRUE(g_Settings.m_bExiting);
    // The message queued before exit is not handled later either.
    FlushDeletes();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.m_nCalls, 0);
    // Nothing gets through any more, on any thread.
    EXPECT_FALSE(Frame().EventPort().SendMessage(WM_REPEAT_CUT));
    CSender late(Frame().EventPort(), WM_REPEAT_CUT, 0);
    late.Join();
    EXPECT_FALSE(late.Result());
    EXPECT_EQ(log.m_nCalls, 0);
}

TEST_F(FrameEventsTest, RegisteredWorkersStopAfterTheExitFlagIsSet)
{
    std::atomic<bool> bStop{false};
    std::thread worker(
        [&]
        {
            // Sends messages until told to stop, as the simulation does.
            while (!bStop && !g_Settings.m_bExiting)
                SendFrameMessage(WM_SIM_STEP);
        });
    Frame().AddWorker(
        [&]
        {
            EXPECT_TRUE(g_Settings.m_bExiting);
            bStop = true;
            worker.join();
        });
    CEventLog log;
    log.Attach(Frame(), WM_SIM_STEP);
    ASSERT_TRUE(PumpUntil([&] { return log.m_nCalls >= 3; }));
    Frame().StopWorkers();
    EXPECT_FALSE(worker.joinable());
    Frame().StopWorkers(); // a second exit does nothing
}

// The user-interface thread joins a worker that sends messages on its way out without
// running the event loop: the messages it waits on are handled there and then, in order,
// and nothing is handled twice when the loop runs later.
TEST_F(FrameEventsTest, JoiningAWorkerHandlesTheMessagesItWaitsOn)
{
    std::vector<unsigned> aHandled;
    for (const unsigned nMsg : {WM_SIM_STEP, WM_SIM_END})
        Frame().SetEventHandler(nMsg, [&aHandled, nMsg] { aHandled.push_back(nMsg); });
    std::atomic<bool> bStop{false};
    std::atomic<int> nSteps{0};
    CFrameWorker worker(Frame().EventPort());
    ASSERT_TRUE(worker.Start(
        [&]
        {
            while (!bStop)
            {
                Frame().EventPort().SendMessage(WM_SIM_STEP);
                ++nSteps;
            }
            Frame().EventPort().SendMessage(WM_SIM_END);
        }));
    EXPECT_FALSE(worker.Start([] {})); // one at a time
    // Blocked on its first step, however long the thread took to start; the event loop does
    // not run meanwhile, so nothing hands the step over but the join below.
    const std::thread::id idWorker = worker.Thread()->get_id();
    EXPECT_TRUE(WaitWithoutEvents([&] { return Frame().EventPort().IsWaiting(idWorker); }));
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_EQ(nSteps, 0);
    bStop = true;
    worker.Join();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.Thread(), nullptr);
    EXPECT_EQ(aHandled, (std::vector<unsigned>{WM_SIM_STEP, WM_SIM_END}));
    QCoreApplication::processEvents();
    EXPECT_EQ(aHandled.size(), 2u);

    // After exit the worker is let go instead.
    bStop = false;
    ASSERT_TRUE(worker.Start(
        [&]
        {
            while (!bStop && !g_Settings.m_bExiting)
                Frame().EventPort().SendMessage(WM_SIM_STEP);
            Frame().EventPort().SendMessage(WM_SIM_END);
        }));
    const std::thread::id idSecond = worker.Thread()->get_id();
    EXPECT_TRUE(WaitWithoutEvents([&] { return Frame().EventPort().IsWaiting(idSecond); }));
    Frame().StopWorkers();
    worker.Join();
    EXPECT_EQ(aHandled.size(), 2u);
    for (const unsigned nMsg : {WM_SIM_STEP, WM_SIM_END})
        Frame().SetEventHandler(nMsg, nullptr);
}

TEST(FrameLifetime, ThePollThreadRunsFromCreationToTheEnd)
{
    CSettingsScope scope;
    CControllerSim sim;
    sim.SetState(MS_READY);
    ASSERT_TRUE(sim.Start());
    g_MyEth.SetPortForTest(sim.Port());
    g_Settings.m_dwMachineIP = 0x0100007Fu; // 127.0.0.1
    g_Settings.m_nConnectVia = LINK_ETHERNET;
    g_bMachineConnected = 0;
    CSplashWnd::EnableSplash(FALSE);
    CMainFrame::SetStartPollThread(true);
    {
        CTAVIDoc doc;
        CMainFrame frame(&doc);
        EXPECT_TRUE(g_StatusPoll.IsRunning());
        EXPECT_TRUE(g_Settings.m_bPollEnable);
        EXPECT_TRUE(PumpUntil([] { return g_bMachineConnected == 1; }, 10000));
        EXPECT_TRUE(PumpUntil([] { return g_nMachineState == MS_READY; }, 10000));
    }
    EXPECT_FALSE(g_StatusPoll.IsRunning());
    CMainFrame::SetStartPollThread(false);
    g_MyEth.Disconnect();
    g_MyEth.SetPortForTest(kMachinePort);
    sim.Stop();
    g_bMachineConnected = 0;
    g_nMachineState = MS_DISCONNECTED;
}
} // namespace
