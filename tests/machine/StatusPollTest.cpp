#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "FakeUsb.h"
#include "SimLinkFixture.h"
#include "machine/JobUpload.h"
#include "machine/MyCommu.h"
#include "machine/MyUSB.h"
#include "machine/ParamBlock.h"
#include "machine/PollBracket.h"

namespace
{
using Fault = CControllerSim::Fault;
using Clock = std::chrono::steady_clock;

PollTimings FastTimings()
{
    PollTimings t;
    t.nDisabledWaitMs = 2;
    t.nProbeWaitMs = 20;
    t.nLostWaitMs = 30;
    t.nPollGapMs = 5;
    t.nCycleEndMs = 2;
    return t;
}

bool WaitUntil(const std::function<bool()>& pred, int nMs = 5000)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(nMs);
    while (Clock::now() < deadline)
    {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

std::vector<JobRecord> LineJob(int n)
{
    std::vector<JobRecord> job;
    for (int i = 0; i < n; ++i)
        job.push_back(MakeJobRecord(i, 2 * i, 3, 1, '0'));
    return job;
}
} // namespace

class StatusPollTest : public SimLinkTest
{
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        m_poll.SetTimingsForTest(FastTimings());
    }
    void TearDown() override
    {
        m_poll.Stop();
        EXPECT_FALSE(m_poll.IsRunning());
        SimLinkTest::TearDown();
    }

    void StartConnected()
    {
        ASSERT_TRUE(m_poll.Start());
        ASSERT_TRUE(WaitUntil([] { return g_bMachineConnected == 1; }));
        ASSERT_TRUE(WaitUntil([this] { return Polls() >= 2; }));
    }

    int Polls() const
    {
        int n = 0;
        for (const auto& cmd : m_sim.Commands())
            n += cmd.byCmd == CMD_POLL;
        return n;
    }

    CStatusPoll m_poll;
};

TEST_F(StatusPollTest, ProbesThenFollowsStateAndProgress)
{
    auto params = CControllerSim::DefaultParamBytes();
    params[61] = 99; // acceleration length
    m_sim.SetParamBytes(params);
    m_sim.SetProgressStep(400);
    StartConnected();
    EXPECT_EQ(g_Settings.m_nAccLen, 99);
    EXPECT_EQ(g_nMachineState, MS_READY);

    {
        CPollBracket bracket;
        ASSERT_EQ(SendMachineData(LineJob(4000)), 0);
    }
    EXPECT_TRUE(WaitUntil([] { return g_nMachineState == MS_WORKING; }));
    EXPECT_TRUE(WaitUntil([] { return g_nJobDone > 0 && g_nJobTotal == 4000; }));
    EXPECT_TRUE(WaitUntil([] { return g_nJobDone == 4000 && g_nMachineState == MS_READY; }));
    const StatusReport report = GetMachineStatusReport();
    EXPECT_EQ(report.nPosX, 3999);
    EXPECT_EQ(report.nPosY, 7998);
}

TEST_F(StatusPollTest, MachineThatDoesNotAnswerIsOnlyProbed)
{
    m_sim.SetFault(Fault::LongReply, CMD_READ_PARAMS);
    ASSERT_TRUE(m_poll.Start());
    ASSERT_TRUE(m_sim.WaitForCommands(4, std::chrono::seconds(5)));
    m_poll.Stop();
    EXPECT_EQ(g_bMachineConnected, 0);
    for (const auto& cmd : m_sim.Commands())
    {
        EXPECT_EQ(cmd.byCmd, CMD_READ_PARAMS);
        EXPECT_EQ(cmd.abyPayload, std::vector<BYTE>{62});
    }
}

TEST_F(StatusPollTest, DroppedMachineIsMarkedLostAndReconnected)
{
    StartConnected();
    const int nConnections = m_sim.Connections();
    m_sim.SetRefuseConnections(true);
    ASSERT_TRUE(WaitUntil([] { return g_nMachineState == MS_DISCONNECTED; }));
    EXPECT_EQ(g_bMachineConnected, 0);
    EXPECT_EQ(g_nPollFails, 0);

    const int nWhileLost = m_sim.Connections();
    EXPECT_GT(nWhileLost, nConnections); // the link was dropped and tried again
    m_sim.SetRefuseConnections(false);
    ASSERT_TRUE(WaitUntil([] { return g_bMachineConnected == 1; }));
    ASSERT_TRUE(WaitUntil([] { return g_nMachineState == MS_READY; }));
    EXPECT_GT(m_sim.Connections(), nWhileLost);
}

TEST_F(StatusPollTest, TwoFailedPollsDoNotLoseTheMachine)
{
    StartConnected();
    std::atomic<bool> bLost{false};
    std::atomic<bool> bWatch{true};
    std::thread watcher(
        [&]
        {
            while (bWatch)
            {
                if (g_nMachineState == MS_DISCONNECTED || g_bMachineConnected == 0)
                    bLost = true;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    const int nPolls = Polls();
    m_sim.SetFault(Fault::LongReply, CMD_POLL, 0, 2);
    EXPECT_TRUE(WaitUntil([&] { return Polls() >= nPolls + 5; }));
    bWatch = false;
    watcher.join();
    EXPECT_FALSE(bLost);
    EXPECT_EQ(g_nPollFails, 0);
    // Each wrong-length reply drops the connection; the next poll connects again.
    EXPECT_EQ(m_sim.Connections(), 3);
}

// Regression: against a controller that streams, each poll went out on a fresh connection
// and was answered, and the status read after it met the stream and was dropped. The count
// of failed polls never rose, and the panel showed ready with frozen positions for ever. A
// cycle whose status read failed is a failed poll.
TEST_F(StatusPollTest, PollsAnsweredButStatusReadsDroppedLoseTheMachine)
{
    PollTimings timings = FastTimings();
    timings.nPollGapMs = 200;   // the stream has begun by the status read, as at the machine
    timings.nLostWaitMs = 1000; // the loss shows until the next probe
    m_poll.SetTimingsForTest(timings);
    StartConnected();
    m_sim.SetFault(Fault::Stream); // every reply, on every connection
    const int nPolls = Polls();
    ASSERT_TRUE(WaitUntil(
        [] { return g_bMachineConnected == 0 && g_nMachineState == MS_DISCONNECTED; }, 10000));
    EXPECT_GT(Polls(), nPolls); // the polls themselves were answered
    EXPECT_EQ(g_nPollFails, 0);
    EXPECT_FALSE(g_MyEth.IsConnected()); // dropped, as after three failed polls
}

TEST_F(StatusPollTest, PollingDisabledLeavesTheLinkAlone)
{
    StartConnected();
    g_Settings.m_bPollEnable = FALSE;
    std::this_thread::sleep_for(std::chrono::milliseconds(30)); // a cycle under way ends
    const std::size_t nCommands = m_sim.CommandCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(m_sim.CommandCount(), nCommands);
    g_Settings.m_bPollEnable = TRUE;
    EXPECT_TRUE(WaitUntil([&] { return m_sim.CommandCount() > nCommands; }));
}

// A user command sequence inside the bracket is never split by a poll.
TEST_F(StatusPollTest, BracketKeepsPollsOutOfASequence)
{
    StartConnected();
    for (int nRound = 0; nRound < 5; ++nRound)
    {
        std::size_t nFirst = 0;
        {
            CPollBracket bracket;
            EXPECT_FALSE(g_Settings.m_bPollEnable);
            nFirst = m_sim.CommandCount();
            EXPECT_EQ(g_MyCommu.SendCmd(CMD_PEN_DOWN), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            EXPECT_EQ(g_MyCommu.SendCmd(CMD_PEN_UP), 0);
        }
        EXPECT_TRUE(g_Settings.m_bPollEnable);
        const auto commands = m_sim.Commands();
        ASSERT_GE(commands.size(), nFirst + 2);
        EXPECT_EQ(commands[nFirst].byCmd, CMD_PEN_DOWN);
        EXPECT_EQ(commands[nFirst + 1].byCmd, CMD_PEN_UP);
    }
}

// Regression: with the poll thread caught in a controller's endless stream, a click on the
// vacuum-pump switch froze the window for seconds. A command in the polling bracket waits
// at most for the poll's transfer under way and then makes its own; a connection that
// floods is given up after a few kilobytes, never read for as long as the stream lasts.
// What is measured is the bytes read, so load on the machine cannot hide a loop that
// reads on.
TEST_F(StatusPollTest, AControllerThatKeepsSendingNeverHoldsACommandBeyondTheTimeouts)
{
    StartConnected();
    m_sim.SetFault(Fault::Stream); // every reply, on every connection
    ASSERT_TRUE(WaitUntil([this] { return m_sim.StreamedBytes() >= 256 * 1024; }, 10000));
    g_MyEth.TakeMostStaleBytesForTest();
    constexpr std::size_t kWaiting = 128 * 1024;
    for (int nRound = 0; nRound < 3; ++nRound)
    {
        SCOPED_TRACE(nRound);
        const Clock::time_point start = Clock::now();
        const std::optional<int> result =
            CallWithin(std::chrono::milliseconds(2 * 3 * kLinkTimeoutMs + 2000),
                       [this]
                       {
                           CPollBracket bracket;
                           // A command answered, over the connection found or, when that one
                           // was flooding, over a fresh one; the stream follows on it.
                           bool bAnswered = false;
                           for (int nTry = 0; nTry < 5 && !bAnswered; ++nTry)
                               bAnswered = g_MyCommu.SendCmd(CMD_PEN_UP) == 0;
                           if (!bAnswered)
                               return 1;
                           if (!WaitForStream(m_sim, kWaiting))
                               return 2;
                           return g_MyCommu.SendCmd(CMD_VACUUM_ON);
                       });
        ASSERT_TRUE(result.has_value())
            << "still waiting after " << (Clock::now() - start) / std::chrono::milliseconds(1)
            << " ms";
        ASSERT_NE(*result, 1) << "no command was answered";
        ASSERT_NE(*result, 2) << "the stream did not flow";
        // Far more was waiting than the link reads before it gives the connection up.
        EXPECT_EQ(*result, -1);
        EXPECT_LE(g_MyEth.TakeMostStaleBytesForTest(), 8u * 1024);
        EXPECT_TRUE(g_Settings.m_bPollEnable);
    }
}

TEST_F(StatusPollTest, BracketRestoresPollingAfterAFailedCommand)
{
    m_sim.Stop();
    {
        CPollBracket outer;
        {
            CPollBracket inner; // the session lock may be taken again on the same thread
            EXPECT_NE(g_MyCommu.SendCmd(CMD_GO_HOME), 0);
        }
    }
    EXPECT_TRUE(g_Settings.m_bPollEnable);
}

TEST_F(StatusPollTest, StopEndsEveryWaitPromptly)
{
    CStatusPoll poll; // the real waits: half a second between probes
    m_sim.SetFault(Fault::LongReply, CMD_READ_PARAMS);
    ASSERT_TRUE(poll.Start());
    ASSERT_TRUE(m_sim.WaitForCommands(1, std::chrono::seconds(5)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // inside the wait now
    const Clock::time_point start = Clock::now();
    poll.Stop();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_FALSE(poll.IsRunning());
}

TEST_F(StatusPollTest, ExitFlagEndsTheThreadAtTheEndOfItsCycle)
{
    StartConnected();
    g_Settings.m_bExiting = TRUE;
    EXPECT_TRUE(WaitUntil([this] { return !m_poll.IsRunning(); }, 2000));
    const std::size_t nCommands = m_sim.CommandCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(m_sim.CommandCount(), nCommands);
    g_Settings.m_bExiting = FALSE;
    EXPECT_TRUE(m_poll.Start()); // the main frame may start it again
}

// On USB three failed polls mark the machine lost too, but nothing is dropped and the
// thread goes straight back to probing.
TEST_F(StatusPollTest, LostOnUsbWithoutTheEthernetWait)
{
    auto pFake = std::make_unique<CFakeUsb>();
    CFakeUsb* fake = pFake.get();
    fake->Plug(kUsbVendorId, kUsbProductId);
    const auto params = CControllerSim::DefaultParamBytes();
    fake->QueueRead(std::vector<unsigned char>(params.begin(), params.end()));
    // One good poll, whose status read times out like every read after it: the loss comes
    // with the third poll.
    fake->QueueRead({MS_READY});
    auto pOld = g_MyUSB.ReplaceBackendForTest(std::move(pFake));
    g_Settings.m_nConnectVia = 5;

    PollTimings timings = FastTimings();
    timings.nLostWaitMs = 60000; // would hold the test if it were waited for
    CStatusPoll poll;
    poll.SetTimingsForTest(timings);
    ASSERT_TRUE(poll.Start());
    EXPECT_TRUE(WaitUntil([] { return g_nMachineState == MS_DISCONNECTED; }));
    EXPECT_EQ(g_bMachineConnected, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Clock::time_point start = Clock::now();
    poll.Stop();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));

    // The loss came with the third poll, and the thread probed again: parameter reads of 62
    // bytes followed.
    int nPollsBeforeLoss = 0;
    int nProbesAfterLoss = 0;
    for (const auto& write : fake->m_aWrites)
    {
        if (write.abyData == std::vector<unsigned char>{2, CMD_POLL} && nProbesAfterLoss == 0)
            ++nPollsBeforeLoss;
        else if (write.abyData == std::vector<unsigned char>{3, CMD_READ_PARAMS, 62} &&
                 nPollsBeforeLoss > 0)
            ++nProbesAfterLoss;
    }
    EXPECT_EQ(nPollsBeforeLoss, 3);
    EXPECT_GE(nProbesAfterLoss, 2);
    EXPECT_FALSE(g_MyEth.IsConnected());
    EXPECT_EQ(m_sim.Connections(), 0);
    g_MyUSB.ReplaceBackendForTest(std::move(pOld));
}
