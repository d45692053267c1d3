#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "SimLinkFixture.h"
#include "machine/MyCommu.h"
#include "machine/MyEth.h"
#include "platform/MessageBox.h"

namespace
{
using Fault = CControllerSim::Fault;
using Clock = std::chrono::steady_clock;

// A loopback port that nothing listens on: a machine that is switched off.
std::uint16_t ClosedLoopbackPort()
{
    CControllerSim probe;
    EXPECT_TRUE(probe.Start());
    const std::uint16_t nPort = probe.Port();
    probe.Stop();
    return nPort;
}

long ElapsedMs(Clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}
} // namespace

using MyEthTest = SimLinkTest;

TEST_F(MyEthTest, CommandStoresStateByteAndKeepsTheConnection)
{
    m_sim.SetState(MS_PAUSED);
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
    EXPECT_EQ(g_nMachineState, MS_PAUSED);

    BYTE abyLen[1] = {kStatusReportSize};
    BYTE abyReply[kStatusReportSize];
    m_sim.SetPosition(-5, 70000, 12);
    ASSERT_EQ(g_MyEth.Transact(CMD_READ_STATUS, 1, abyLen, kStatusReportSize, abyReply), 0);
    const StatusReport report = DecodeStatusReport(abyReply);
    EXPECT_EQ(report.nPosX, -5);
    EXPECT_EQ(report.nPosY, 70000);
    EXPECT_EQ(report.nPosZ, 12);

    const auto commands = m_sim.Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].byCmd, CMD_POLL);
    EXPECT_TRUE(commands[0].abyPayload.empty());
    EXPECT_EQ(commands[1].byCmd, CMD_READ_STATUS);
    EXPECT_EQ(commands[1].abyPayload, std::vector<BYTE>{kStatusReportSize});
    EXPECT_EQ(m_sim.Connections(), 1);
}

// Replies of the wrong length that arrive at once fail at once and change nothing.
TEST_F(MyEthTest, WrongLengthRepliesFailAndLeaveTheStateByte)
{
    struct Case
    {
        const char* pszName;
        Fault eFault;
        bool bBareCommand;
        int nExpected;
    } aCases[] = {
        {"two bytes to a bare command", Fault::LongReply, true, -2},
        {"21 bytes to a status read", Fault::LongReply, false, -1},
        {"connection dropped, bare command", Fault::Drop, true, -2},
        {"connection dropped, status read", Fault::Drop, false, -1},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        g_nMachineState = 99;
        m_sim.SetFault(c.eFault, CControllerSim::kAnyCommand, 0, 1);
        BYTE abyReply[kStatusReportSize + 4];
        std::fill(std::begin(abyReply), std::end(abyReply), BYTE{0xA5});
        const BYTE abyLen[1] = {kStatusReportSize};
        const int nResult = c.bBareCommand ? g_MyEth.SendCmd(CMD_POLL)
                                           : g_MyEth.Transact(CMD_READ_STATUS, 1, abyLen,
                                                              kStatusReportSize, abyReply);
        EXPECT_EQ(nResult, c.nExpected);
        EXPECT_EQ(g_nMachineState, 99);
        for (BYTE by : abyReply)
            ASSERT_EQ(by, 0xA5) << "the caller's buffer was written";
        // A dropped connection is not noticed by the link; start the next case afresh.
        g_MyEth.Disconnect();
    }
}

// Regression: a reply longer than the caller's buffer must not be copied into it.
TEST_F(MyEthTest, LongerReplyNeverOverrunsTheCallersBuffer)
{
    const BYTE abyLen[1] = {62}; // the simulator answers with the 62 bytes asked for
    BYTE abyReply[8 + 54];
    std::fill(std::begin(abyReply), std::end(abyReply), BYTE{0x5A});
    EXPECT_EQ(g_MyEth.Transact(CMD_READ_PARAMS, 1, abyLen, 8, abyReply), -1);
    for (BYTE by : abyReply)
        ASSERT_EQ(by, 0x5A);
}

TEST_F(MyEthTest, ReplySplitOverTwoSegmentsIsAccepted)
{
    m_sim.SetPosition(1, 2, 3);
    m_sim.SetFault(Fault::SplitReply, CMD_READ_STATUS);
    const BYTE abyLen[1] = {kStatusReportSize};
    BYTE abyReply[kStatusReportSize];
    ASSERT_EQ(g_MyEth.Transact(CMD_READ_STATUS, 1, abyLen, kStatusReportSize, abyReply), 0);
    const StatusReport report = DecodeStatusReport(abyReply);
    EXPECT_EQ(report.nPosX, 1);
    EXPECT_EQ(report.nPosY, 2);
    EXPECT_EQ(report.nPosZ, 3);
}

// Regression: a stray byte that arrives after a complete reply must not be taken as the
// first byte of the next reply.
TEST_F(MyEthTest, StaleBytesAreDiscardedBeforeTheNextPacket)
{
    m_sim.SetState(MS_READY);
    m_sim.SetPosition(100, 200, 300);
    m_sim.SetFault(Fault::TrailingByte, CMD_POLL, 0, 1);
    ASSERT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the stray byte arrives

    const BYTE abyLen[1] = {kStatusReportSize};
    BYTE abyReply[kStatusReportSize];
    ASSERT_EQ(g_MyEth.Transact(CMD_READ_STATUS, 1, abyLen, kStatusReportSize, abyReply), 0);
    EXPECT_EQ(DecodeStatusReport(abyReply).nPosX, 100);
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
    EXPECT_EQ(g_nMachineState, MS_READY);
}

// The only test here that waits for the real time-out.
TEST_F(MyEthTest, ReplyMissingAfterTheTimeoutFails)
{
    m_sim.SetFault(Fault::ShortReply, CMD_READ_STATUS, 0, 1);
    const BYTE abyLen[1] = {kStatusReportSize};
    BYTE abyReply[kStatusReportSize];
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(g_MyEth.Transact(CMD_READ_STATUS, 1, abyLen, kStatusReportSize, abyReply), -1);
    const long nMs = ElapsedMs(start);
    EXPECT_GE(nMs, 950);
    EXPECT_LT(nMs, 3000);

    // The 19 bytes that came are stale now; the next transfer gets its own reply.
    g_nMachineState = 0;
    m_sim.SetState(MS_READY);
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
    EXPECT_EQ(g_nMachineState, MS_READY);
}

// A reply that came after the time-out used to be glued onto the next request's reply and
// returned as its answer: a status read then showed the late state byte followed by the
// first 19 bytes of the real report (Z = 62,220 mm). The late connection is dropped now.
TEST_F(MyEthTest, ALateReplyIsNeverTakenForTheNextAnswer)
{
    m_sim.SetState(MS_READY);
    m_sim.SetPosition(1000, 2000, 3000);
    m_sim.SetFault(Fault::LateReply, CMD_POLL, 0, 1);
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), -2);
    EXPECT_GE(ElapsedMs(start), 950);
    EXPECT_FALSE(g_MyEth.IsConnected());

    const BYTE abyLen[1] = {kStatusReportSize};
    BYTE abyReply[kStatusReportSize];
    ASSERT_EQ(g_MyEth.Transact(CMD_READ_STATUS, 1, abyLen, kStatusReportSize, abyReply), 0);
    const StatusReport report = DecodeStatusReport(abyReply);
    EXPECT_EQ(report.nPosX, 1000);
    EXPECT_EQ(report.nPosY, 2000);
    EXPECT_EQ(report.nPosZ, 3000);
    EXPECT_EQ(m_sim.Connections(), 2);
}

// A reply of the wrong length leaves the connection out of step: it is dropped too.
TEST_F(MyEthTest, AWrongLengthReplyDropsTheConnection)
{
    m_sim.SetFault(Fault::LongReply, CMD_POLL, 0, 1);
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), -2);
    EXPECT_FALSE(g_MyEth.IsConnected());
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
    EXPECT_TRUE(g_MyEth.IsConnected());
    EXPECT_EQ(m_sim.Connections(), 2);
}

// Regression: a controller that kept sending held the link in the discard of stale bytes
// for as long as it sent (84 s in one run), and every command waited behind it. Such a
// connection is dropped now and the command fails without going out over it, well within
// the link's time-outs for connecting, sending and receiving.
TEST_F(MyEthTest, AControllerThatKeepsSendingFailsTheCommandInTime)
{
    m_sim.SetState(MS_READY);
    m_sim.SetFault(Fault::Stream, CMD_POLL, 0, 1);
    ASSERT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
    // Far more than any late reply could leave is waiting on the connection.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (m_sim.StreamedBytes() < 256 * 1024 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(m_sim.StreamedBytes(), 256u * 1024);

    const std::size_t nCommands = m_sim.CommandCount();
    const Clock::time_point start = Clock::now();
    const std::optional<int> result =
        CallWithin(std::chrono::milliseconds(3 * kLinkTimeoutMs + 2000),
                   [] { return g_MyEth.SendCmd(CMD_POLL); });
    ASSERT_TRUE(result.has_value()) << "still waiting after " << ElapsedMs(start) << " ms";
    EXPECT_EQ(*result, -1);
    EXPECT_FALSE(g_MyEth.IsConnected());
    EXPECT_EQ(m_sim.CommandCount(), nCommands);

    // The next command opens a connection of its own and gets its answer.
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
    EXPECT_EQ(g_nMachineState, MS_READY);
    EXPECT_EQ(m_sim.Connections(), 2);
}

// Regression: a jog stop that found the connection flooded was dropped without being sent,
// and the axis went on moving. A stop goes out again on a fresh connection, which a
// controller answers before it streams again; any other command is still dropped with the
// connection. A stop that finds no machine at all fails within the time-outs.
TEST_F(MyEthTest, AStopThatFindsTheConnectionFloodedGoesOutOnAFreshOne)
{
    struct Case
    {
        const char* pszName;
        int nStreamAfter; // the reply that starts the stream
        bool bStop;
    };
    const Case aCases[] = {
        {"stop, stream after the jog", CMD_JOG_X_POS, true},
        {"stop, stream after every reply", CControllerSim::kAnyCommand, true},
        {"any other command", CMD_JOG_X_POS, false},
    };
    m_sim.SetState(MS_READY);
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        g_MyEth.Disconnect();
        m_sim.ClearLog();
        m_sim.SetFault(Fault::Stream, c.nStreamAfter);
        ASSERT_EQ(g_MyEth.SendCmd(CMD_JOG_X_POS), 0);
        ASSERT_TRUE(WaitForStream(m_sim));

        const int nConnections = m_sim.Connections();
        const Clock::time_point start = Clock::now();
        const std::optional<int> result = CallWithin(
            std::chrono::milliseconds(3 * kLinkTimeoutMs + 2000), [&c]
            { return c.bStop ? g_MyEth.SendStop(CMD_JOG_STOP) : g_MyEth.SendCmd(CMD_JOG_STOP); });
        ASSERT_TRUE(result.has_value()) << "still waiting after " << ElapsedMs(start) << " ms";
        const auto commands = m_sim.Commands();
        if (c.bStop)
        {
            EXPECT_EQ(*result, 0);
            EXPECT_EQ(g_nMachineState, MS_READY);
            EXPECT_EQ(ReceivedCodes(), (std::vector<int>{CMD_JOG_X_POS, CMD_JOG_STOP}));
            EXPECT_EQ(commands.back().nConnection, nConnections + 1);
        }
        else
        {
            EXPECT_EQ(*result, -1);
            EXPECT_EQ(ReceivedCodes(), std::vector<int>{CMD_JOG_X_POS});
        }
    }

    // The stream, then the machine is gone: nothing can take the stop.
    g_MyEth.Disconnect();
    m_sim.SetFault(Fault::Stream, CMD_JOG_X_POS);
    ASSERT_EQ(g_MyEth.SendCmd(CMD_JOG_X_POS), 0);
    ASSERT_TRUE(WaitForStream(m_sim));
    m_sim.Stop();
    const Clock::time_point start = Clock::now();
    const std::optional<int> result =
        CallWithin(std::chrono::milliseconds(3 * kLinkTimeoutMs + 2000),
                   [] { return g_MyEth.SendStop(CMD_JOG_STOP); });
    ASSERT_TRUE(result.has_value()) << "still waiting after " << ElapsedMs(start) << " ms";
    EXPECT_EQ(*result, -1);
    EXPECT_FALSE(g_MyEth.IsConnected());
}

// Regression: against a controller that closes the connection after every answer, a stop
// sent at once after a poll's answer went into the closing connection, met it closed with
// no reply byte and was not sent again: the machine went on working and the user was told
// of a failed command, not of a stop that did not go out. Whether the link sees the close
// before it sends depends on timing; either way the stop must reach the machine, once.
TEST_F(MyEthTest, AStopRightAfterAnAnswerReachesAControllerThatClosesAfterEachAnswer)
{
    m_sim.SetFault(Fault::CloseAfterReply);
    for (int nRound = 0; nRound < 20; ++nRound)
    {
        SCOPED_TRACE(nRound);
        g_MyEth.Disconnect(); // the poll opens a connection of its own
        m_sim.ClearLog();
        m_sim.SetState(MS_WORKING);
        ASSERT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
        EXPECT_EQ(g_MyEth.SendStop(CMD_STOP), 0);
        EXPECT_EQ(m_sim.State(), MS_READY);
        EXPECT_EQ(g_nMachineState, MS_READY);
        const auto commands = m_sim.Commands();
        ASSERT_EQ(ReceivedCodes(), (std::vector<int>{CMD_POLL, CMD_STOP}));
        EXPECT_EQ(commands[1].nConnection, commands[0].nConnection + 1);
    }

    // The same without the race: the controller closes instead of answering the stop. The
    // stop goes out once more, and one that meets the same again did not go out (the user
    // is told the machine may still be moving); any other command is not sent twice.
    struct Case
    {
        const char* pszName;
        bool bStop;
        int nDrops;
        int nExpected;
        std::size_t nStops; // received by the controller
    };
    const Case aCases[] = {
        {"stop, closed unanswered once", true, 1, 0, 2},
        {"stop, closed unanswered twice", true, 2, -1, 2},
        {"any other command", false, 1, -2, 1},
    };
    m_sim.ClearFault();
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        g_MyEth.Disconnect();
        m_sim.ClearLog();
        ASSERT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
        m_sim.SetFault(Fault::Drop, CMD_STOP, 0, c.nDrops);
        EXPECT_EQ(c.bStop ? g_MyEth.SendStop(CMD_STOP) : g_MyEth.SendCmd(CMD_STOP), c.nExpected);
        std::vector<int> expected(c.nStops + 1, CMD_STOP);
        expected[0] = CMD_POLL;
        EXPECT_EQ(ReceivedCodes(), expected);
    }
}

// A stop goes out a second time only when the first did not reach the machine over the
// connection it found: not after any reply byte, not after the time-out (the machine may
// have the stop and only its answer be missing or late), not when the first try already
// had a fresh connection, and never mid-upload, where a new connection would cut the
// upload's. A stop that met the connection closed unanswered and was not tried again did
// not go out (-1); one that met the time-out went out without a good answer (-2).
TEST_F(MyEthTest, AStopIsNotSentTwiceWhereAFreshConnectionCannotHelp)
{
    enum class Before
    {
        Poll,       // the stop finds the poll's connection
        Disconnect, // the stop has to connect
        Upload,     // the stop goes out in an upload
    };
    struct Case
    {
        const char* pszName;
        Before eBefore;
        Fault eFault;
        int nExpected;
        int nNewConnections; // opened by the stop
        bool bTimesOut;      // the stop waits out the link's time-out
        bool bKeptForUpload; // out of step, the connection still serves the upload
    };
    // A stop's reply is its state byte alone, so a short one is no byte at all: the rows
    // without a reply byte stand for it too.
    const Case aCases[] = {
        {"two reply bytes", Before::Poll, Fault::LongReply, -2, 0, false, false},
        {"closed unanswered on the connection it opened", Before::Disconnect, Fault::Drop, -1, 1,
         false, false},
        {"closed unanswered mid-upload", Before::Upload, Fault::Drop, -1, 0, false, false},
        {"no reply", Before::Poll, Fault::Silent, -2, 0, true, false},
        // It cannot go out again, yet it did go out: not the -1 of a stop that did not.
        {"no reply mid-upload", Before::Upload, Fault::Silent, -2, 0, true, true},
        {"reply after the time-out", Before::Poll, Fault::LateReply, -2, 0, true, false},
    };
    m_sim.SetState(MS_WORKING);
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        g_MyEth.Disconnect();
        m_sim.ClearFault();
        std::optional<CMyCommu::CUpload> upload;
        if (c.eBefore == Before::Upload)
            upload.emplace(g_MyCommu.BeginUpload());
        // The answer shows that the simulator has taken the connection.
        if (c.eBefore != Before::Disconnect)
        {
            ASSERT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
        }
        m_sim.ClearLog();
        const int nConnections = m_sim.Connections();
        m_sim.SetFault(c.eFault, CMD_STOP, 0, 1);
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(g_MyEth.SendStop(CMD_STOP), c.nExpected);
        if (c.bTimesOut)
        {
            EXPECT_GE(ElapsedMs(start), kLinkTimeoutMs - 50);
        }
        EXPECT_EQ(ReceivedCodes(), std::vector<int>{CMD_STOP});
        EXPECT_EQ(m_sim.Connections(), nConnections + c.nNewConnections);
        // Seen at once, unlike the simulator's count: a connection opened for a second try
        // would still be open. An upload's own ends with the upload.
        EXPECT_EQ(g_MyEth.IsConnected(), c.bKeptForUpload);
        upload.reset();
        EXPECT_FALSE(g_MyEth.IsConnected());
    }
}

TEST_F(MyEthTest, BlockGoesOutInZeroPaddedChunksEachAcknowledged)
{
    // The simulator takes chunks only after a job header, as a machine does.
    BYTE abyCount[4];
    PutLE32(abyCount, 500);
    BYTE abyAck[1];
    ASSERT_EQ(g_MyEth.Transact(CMD_JOB_HEADER, 4, abyCount, 1, abyAck), 0);

    std::vector<BYTE> block(6000);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i * 7 + 1);
    g_nMachineState = 0;
    m_sim.SetState(MS_READY);
    EXPECT_EQ(g_MyEth.SendBlock(block.data(), 6000), 6000);
    EXPECT_EQ(g_nMachineState, MS_READY);

    EXPECT_EQ(m_sim.ChunkCount(), 5);
    const std::vector<BYTE> received = m_sim.ChunkBytes();
    ASSERT_EQ(received.size(), 5u * kEthChunkSize);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), received.begin()));
    EXPECT_TRUE(
        std::all_of(received.begin() + 6000, received.end(), [](BYTE b) { return b == 0; }));
    EXPECT_EQ(m_sim.JobBytes(), block);
}

TEST_F(MyEthTest, EmptyBlockSendsNothing)
{
    const BYTE abyByte[1] = {1};
    EXPECT_EQ(g_MyEth.SendBlock(abyByte, 0), 0);
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), 0); // the simulator reads it as a packet
    EXPECT_EQ(m_sim.ChunkCount(), 0);
    EXPECT_EQ(m_sim.CommandCount(), 1u);
}

TEST_F(MyEthTest, BadArgumentsSendNothing)
{
    BYTE abyData[64] = {};
    BYTE abyReply[64];
    EXPECT_EQ(g_MyEth.Transact(CMD_WRITE_PARAMS, 63, abyData, 1, abyReply), -1);
    EXPECT_EQ(g_MyEth.Transact(CMD_POLL, 0, nullptr, 0, abyReply), -1);
    EXPECT_EQ(g_MyEth.Transact(CMD_POLL, 0, nullptr, 63, abyReply), -1);
    EXPECT_EQ(g_MyEth.Transact(CMD_POLL, 1, nullptr, 1, abyReply), -1);
    EXPECT_EQ(g_MyEth.SendBlock(abyData, -1), -1);
    EXPECT_EQ(m_sim.CommandCount(), 0u);
}

// Regression: Disconnect must close the socket, so polling a lost machine leaks nothing.
TEST_F(MyEthTest, DisconnectClosesTheSocketAndTheNextTransferReconnects)
{
    const int nFdsBefore = CountOpenFds();
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
        EXPECT_TRUE(g_MyEth.IsConnected());
        EXPECT_EQ(g_MyEth.Disconnect(), 0);
        EXPECT_FALSE(g_MyEth.IsConnected());
    }
    // The simulator in this process closes its end when it sees ours closed.
    for (int i = 0; i < 1000 && CountOpenFds() != nFdsBefore; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(CountOpenFds(), nFdsBefore);
    EXPECT_EQ(m_sim.Connections(), 20);
}

// Regression: a connection the machine had closed stayed in use, so every later transfer
// failed and a probing workstation never reached the machine again.
TEST_F(MyEthTest, ConnectionClosedByTheMachineIsOpenedAgain)
{
    m_sim.SetState(MS_READY);
    ASSERT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);

    // Closed while idle: the next transfer notices before sending.
    m_sim.SetRefuseConnections(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_sim.SetRefuseConnections(false);
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
    EXPECT_EQ(m_sim.Connections(), 2);

    // Closed instead of answering: that transfer fails, the next one connects again.
    m_sim.SetFault(Fault::Drop, CMD_POLL, 0, 1);
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), -2);
    EXPECT_FALSE(g_MyEth.IsConnected());
    const BYTE abyLen[1] = {62};
    BYTE abyReply[62];
    EXPECT_EQ(g_MyEth.Transact(CMD_READ_PARAMS, 1, abyLen, 62, abyReply), 0);
    EXPECT_EQ(m_sim.Connections(), 3);
}

TEST_F(MyEthTest, MachineSwitchedOffFailsSilentlyWithoutLeavingASocket)
{
    CMessageBoxRecorder messages;
    g_MyEth.SetPortForTest(ClosedLoopbackPort());
    const int nFdsBefore = CountOpenFds();
    BYTE abyReply[62];
    const BYTE abyLen[1] = {62};
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(g_MyEth.Transact(CMD_READ_PARAMS, 1, abyLen, 62, abyReply), -1);
        EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), -1);
    }
    EXPECT_FALSE(g_MyEth.IsConnected());
    EXPECT_EQ(CountOpenFds(), nFdsBefore);
    EXPECT_TRUE(messages.Texts().empty());
}

// Regression: connecting to 0.0.0.0 reaches this computer itself; such an address is
// treated as a machine that does not answer.
TEST_F(MyEthTest, UnusableAddressIsNotConnectedTo)
{
    for (DWORD dwIP : {0x00000000u, 0xFFFFFFFFu, 0x010000E0u})
    {
        SCOPED_TRACE(dwIP);
        g_Settings.m_dwMachineIP = dwIP;
        EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), -1);
    }
    EXPECT_EQ(m_sim.Connections(), 0);
}

// Each transfer runs whole under the link's lock, Disconnect included, so two threads
// and a racing Disconnect never mix their bytes.
TEST_F(MyEthTest, ConcurrentTransfersNeverInterleave)
{
    m_sim.SetState(MS_READY);
    m_sim.SetPosition(11, 22, 33);
    std::atomic<int> nFailures{0};
    std::atomic<bool> bDone{false};
    std::thread poller(
        [&]
        {
            for (int i = 0; i < 200; ++i)
                if (g_MyEth.SendCmd(CMD_POLL) != 0 || g_nMachineState != MS_READY)
                    ++nFailures;
        });
    std::thread reader(
        [&]
        {
            const BYTE abyLen[1] = {kStatusReportSize};
            BYTE abyReply[kStatusReportSize];
            for (int i = 0; i < 200; ++i)
                if (g_MyEth.Transact(CMD_READ_STATUS, 1, abyLen, kStatusReportSize, abyReply) !=
                        0 ||
                    DecodeStatusReport(abyReply).nPosZ != 33)
                    ++nFailures;
        });
    std::thread dropper(
        [&]
        {
            while (!bDone)
            {
                g_MyEth.Disconnect();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    poller.join();
    reader.join();
    bDone = true;
    dropper.join();
    EXPECT_EQ(nFailures, 0);
}
