#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "SimLinkFixture.h"
#include "machine/JobUpload.h"
#include "platform/MessageBox.h"

namespace
{
using Fault = CControllerSim::Fault;

std::vector<JobRecord> MakeJob(int n)
{
    static const char acTypes[] = {'M', '0', '2', '3', '7'};
    std::vector<JobRecord> job;
    job.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        job.push_back(MakeJobRecord(i * 3 - 70000, -i * 5, i, i * 7, acTypes[i % 5]));
    return job;
}

// The record bytes written out by hand, independent of the encoder.
std::vector<BYTE> ExpectedBytes(const std::vector<JobRecord>& job)
{
    std::vector<BYTE> bytes;
    for (const JobRecord& rec : job)
    {
        for (std::int32_t v : {rec.nX, rec.nY})
            for (int k = 0; k < 4; ++k)
                bytes.push_back(static_cast<BYTE>(static_cast<std::uint32_t>(v) >> (8 * k)));
        bytes.insert(bytes.end(), {rec.bySpeed, rec.byLook, rec.byType, 0});
    }
    return bytes;
}

std::vector<BYTE> CountPayload(int n)
{
    BYTE aby[4];
    PutLE32(aby, static_cast<std::uint32_t>(n));
    return {aby, aby + 4};
}
} // namespace

using JobUploadTest = SimLinkTest;

TEST_F(JobUploadTest, FullJobReachesTheMachineByteForByte)
{
    const std::vector<JobRecord> job = MakeJob(kMaxJobRecords);
    m_sim.SetState(MS_READY);
    ASSERT_EQ(SendMachineData(job), 0);

    const auto commands = m_sim.Commands();
    ASSERT_EQ(commands.size(), 6u);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(commands[static_cast<std::size_t>(i)].byCmd, CMD_JOB_HEADER);
        EXPECT_EQ(commands[static_cast<std::size_t>(i)].abyPayload, CountPayload(kMaxJobRecords));
    }
    EXPECT_EQ(commands[5].byCmd, CMD_RUN);
    EXPECT_TRUE(commands[5].abyPayload.empty());
    EXPECT_EQ(m_sim.ChunkCount(), 429); // ceil(600000 / 1400)
    EXPECT_EQ(m_sim.JobBytes(), ExpectedBytes(job));
    EXPECT_EQ(m_sim.State(), MS_WORKING);
    EXPECT_EQ(g_nMachineState, MS_WORKING);
}

TEST_F(JobUploadTest, JobTooLargeForTheBufferSendsNothing)
{
    CMessageBoxRecorder messages;
    EXPECT_EQ(SendMachineData(MakeJob(kMaxJobRecords + 1)), UPLOAD_TOO_LARGE);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(m_sim.Connections(), 0);
    EXPECT_EQ(m_sim.CommandCount(), 0u);
}

TEST_F(JobUploadTest, OneRecordIsOneChunk)
{
    const std::vector<JobRecord> job = MakeJob(1);
    ASSERT_EQ(SendMachineData(job), 0);
    EXPECT_EQ(m_sim.ChunkCount(), 1);
    EXPECT_EQ(m_sim.JobBytes(), ExpectedBytes(job));
    const std::vector<BYTE> chunk = m_sim.ChunkBytes();
    EXPECT_TRUE(std::all_of(chunk.begin() + 12, chunk.end(), [](BYTE b) { return b == 0; }));
}

// Only the fifth header try counts, and the header always goes out five times. The upload
// shows nothing itself: its caller tells the user once, from the result.
TEST_F(JobUploadTest, OnlyTheFifthHeaderAnswerCounts)
{
    const std::vector<JobRecord> job = MakeJob(300);
    {
        SCOPED_TRACE("first four fail");
        CMessageBoxRecorder messages;
        m_sim.SetFault(Fault::LongReply, CMD_JOB_HEADER, 0, 4);
        EXPECT_EQ(SendMachineData(job), 0);
        EXPECT_EQ(m_sim.JobBytes(), ExpectedBytes(job));
        EXPECT_EQ(m_sim.CommandCount(), 6u);
        EXPECT_TRUE(messages.Texts().empty());
    }
    {
        SCOPED_TRACE("the fifth fails");
        m_sim.ClearLog();
        CMessageBoxRecorder messages;
        m_sim.SetFault(Fault::LongReply, CMD_JOB_HEADER, 4, 1);
        EXPECT_EQ(SendMachineData(job), UPLOAD_HEADER_FAILED);
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(m_sim.CommandCount(), 5u); // no run command
        EXPECT_EQ(m_sim.ChunkCount(), 0);
    }
}

// Each failure has its own text, in both languages; success has none.
TEST(UploadFailureTextTest, EachFailureSaysWhatWentWrong)
{
    struct Case
    {
        int nResult;
        const char* pszChinese;
        const char* pszEnglish;
    } aCases[] = {
        {UPLOAD_OK, "", ""},
        {UPLOAD_HEADER_FAILED, "发送命令失败", "Send command failed"},
        {UPLOAD_TOO_LARGE, "加工数据超过50000条，无法发送到机器。",
         "The job has more than 50000 records and cannot be sent to the machine."},
        {UPLOAD_BLOCK_FAILED, "发送加工数据失败，加工未开始。",
         "Sending the job to the machine failed; the job was not started."},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nResult);
        EXPECT_EQ(UploadFailureText(c.nResult, LANG_CHINESE), c.pszChinese);
        EXPECT_EQ(UploadFailureText(c.nResult, LANG_ENGLISH), c.pszEnglish);
    }
}

TEST_F(JobUploadTest, FailedBlockStopsSilentlyBeforeTheRunCommand)
{
    CMessageBoxRecorder messages;
    m_sim.SetFault(Fault::Drop, CControllerSim::kChunk, 2, 1);
    EXPECT_EQ(SendMachineData(MakeJob(1000)), UPLOAD_BLOCK_FAILED);
    EXPECT_EQ(m_sim.CommandCount(), 5u);
    EXPECT_TRUE(messages.Texts().empty());
}

// Connections that commands of an upload came on, in order.
std::vector<int> CommandConnections(const CControllerSim& sim)
{
    std::vector<int> an;
    for (const auto& cmd : sim.Commands())
        an.push_back(cmd.nConnection);
    return an;
}

// The controller closing the connection mid-upload used to make the link reconnect and
// send the rest on a new connection: headers split over two connections, or job bytes as
// the first bytes of a connection. Now the upload fails and sends nothing more, and the
// next one starts afresh.
TEST_F(JobUploadTest, ConnectionClosedMidUploadEndsTheUpload)
{
    const std::vector<JobRecord> job = MakeJob(1000); // 9 chunks
    struct Case
    {
        const char* name;
        Fault eFault;
        int nCmd;
        int nSkip;
        std::size_t nCommands; // headers that reached the machine
        int nChunks;
        int nResult;
    };
    const Case cases[] = {
        {"closed after the second header", Fault::CloseAfterReply, CMD_JOB_HEADER, 1, 2, 0,
         UPLOAD_HEADER_FAILED},
        {"closed after the fifth header", Fault::CloseAfterReply, CMD_JOB_HEADER, 4, 5, 0,
         UPLOAD_BLOCK_FAILED},
        {"closed instead of acknowledging chunk 4", Fault::Drop, CControllerSim::kChunk, 3, 5, 4,
         UPLOAD_BLOCK_FAILED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_MyEth.Disconnect();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_sim.ClearLog();
        const int nConnection = m_sim.Connections() + 1;
        CMessageBoxRecorder messages;
        m_sim.SetFault(c.eFault, c.nCmd, c.nSkip, 1);
        EXPECT_EQ(SendMachineData(job), c.nResult);
        EXPECT_TRUE(messages.Texts().empty());
        // Everything went over the one connection, and no run command followed.
        EXPECT_EQ(m_sim.Connections(), nConnection);
        EXPECT_EQ(CommandConnections(m_sim), std::vector<int>(c.nCommands, nConnection));
        EXPECT_EQ(m_sim.ChunkCount(), c.nChunks);

        // The next upload starts afresh on a new connection and goes through.
        m_sim.ClearFault();
        m_sim.ClearLog();
        ASSERT_EQ(SendMachineData(job), 0);
        EXPECT_EQ(CommandConnections(m_sim), std::vector<int>(6, nConnection + 1));
        EXPECT_EQ(m_sim.ChunkConnections(), std::vector<int>(9, nConnection + 1));
        EXPECT_EQ(m_sim.JobBytes(), ExpectedBytes(job));
    }
}

// A late header answer is a time-out like any other, but the upload keeps its connection:
// the connection is dropped only after the upload, so no late byte outlives it.
TEST_F(JobUploadTest, ALateAnswerDoesNotSplitTheUpload)
{
    const std::vector<JobRecord> job = MakeJob(200);
    m_sim.SetFault(Fault::LateReply, CMD_JOB_HEADER, 0, 1);
    ASSERT_EQ(SendMachineData(job), 0);
    EXPECT_EQ(m_sim.Connections(), 1);
    EXPECT_EQ(CommandConnections(m_sim), std::vector<int>(6, 1));
    EXPECT_EQ(m_sim.JobBytes(), ExpectedBytes(job));
    EXPECT_FALSE(g_MyEth.IsConnected());
    EXPECT_EQ(g_MyEth.SendCmd(CMD_POLL), 0);
    EXPECT_EQ(m_sim.Connections(), 2);
}

// An upload that cannot reach the machine fails at its start and sends nothing.
TEST_F(JobUploadTest, MachineThatCannotBeReachedIsTriedOnce)
{
    g_Settings.m_dwMachineIP = 0; // never connected to
    CMessageBoxRecorder messages;
    EXPECT_EQ(SendMachineData(MakeJob(10)), UPLOAD_HEADER_FAILED);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(m_sim.Connections(), 0);
}

// The upload holds the link session, so a running poller cannot slip a poll between the
// header, the block and the run command.
TEST_F(JobUploadTest, PollerStaysOutOfTheUpload)
{
    PollTimings fast;
    fast.nDisabledWaitMs = 1;
    fast.nProbeWaitMs = 1;
    fast.nPollGapMs = 1;
    fast.nCycleEndMs = 1;
    CStatusPoll poll;
    poll.SetTimingsForTest(fast);
    ASSERT_TRUE(poll.Start());
    for (int i = 0; i < 2000 && m_sim.CommandCount() < 10; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    ASSERT_EQ(SendMachineData(MakeJob(20000)), 0);
    poll.Stop();

    const auto commands = m_sim.Commands();
    auto first = std::find_if(commands.begin(), commands.end(),
                              [](const auto& c) { return c.byCmd == CMD_JOB_HEADER; });
    ASSERT_NE(first, commands.end());
    ASSERT_GE(commands.end() - first, 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(first[i].byCmd, CMD_JOB_HEADER);
    EXPECT_EQ(first[5].byCmd, CMD_RUN);
    EXPECT_TRUE(first[5].abyPayload.empty());
    EXPECT_EQ(m_sim.ChunkCount(), (20000 * 12 + 1399) / 1400);
}
