#include "machine/StatusPoll.h"

#include "geometry/Settings.h"
#include "machine/MyCommu.h"
#include "machine/MyEth.h"
#include "machine/ParamBlock.h"

std::atomic<std::int32_t> g_nMachPosX{0};
std::atomic<std::int32_t> g_nMachPosY{0};
std::atomic<std::int32_t> g_nMachPosZ{0};
std::atomic<std::int32_t> g_nJobDone{0};
std::atomic<std::int32_t> g_nJobTotal{0};
std::atomic<std::int32_t> g_nPollFails{0};

CStatusPoll g_StatusPoll;

namespace
{
std::mutex g_mtxStatus;

void PublishStatusReport(const StatusReport& report)
{
    std::lock_guard lock(g_mtxStatus);
    g_nMachPosX = report.nPosX;
    g_nMachPosY = report.nPosY;
    g_nMachPosZ = report.nPosZ;
    g_nJobDone = report.nDone;
    g_nJobTotal = report.nTotal;
}

// Runs under the session lock. On the third failed cycle in a row the machine is marked
// lost; true when the Ethernet link was dropped and the thread is to wait before it goes on.
bool CountFailedPoll()
{
    if (++g_nPollFails < 3)
        return false;
    g_nPollFails = 0;
    g_bMachineConnected = 0;
    g_nMachineState = MS_DISCONNECTED;
    if (g_Settings.UsesUsb())
        return false;
    g_MyEth.Disconnect();
    return true;
}
} // namespace

StatusReport GetMachineStatusReport()
{
    std::lock_guard lock(g_mtxStatus);
    StatusReport report;
    report.nPosX = g_nMachPosX;
    report.nPosY = g_nMachPosY;
    report.nPosZ = g_nMachPosZ;
    report.nDone = g_nJobDone;
    report.nTotal = g_nJobTotal;
    return report;
}

CStatusPoll::CStatusPoll() = default;

CStatusPoll::~CStatusPoll()
{
    Stop();
}

bool CStatusPoll::Start()
{
    if (m_bRunning)
        return false;
    if (m_thread.joinable())
        m_thread.join(); // ended on the exit flag and not joined yet
    m_bStop = false;
    m_bRunning = true;
    m_thread = std::thread([this] { StatusPollThreadProc(); });
    return true;
}

void CStatusPoll::Stop()
{
    {
        std::lock_guard lock(m_mtxWake);
        m_bStop = true;
    }
    m_cvWake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_bStop = false;
}

bool CStatusPoll::IsRunning() const
{
    return m_bRunning;
}

void CStatusPoll::SetTimingsForTest(const PollTimings& timings)
{
    m_timings = timings;
}

bool CStatusPoll::ShouldEnd() const
{
    return m_bStop || g_Settings.m_bExiting;
}

bool CStatusPoll::Wait(int nMs)
{
    std::unique_lock lock(m_mtxWake);
    m_cvWake.wait_for(lock, std::chrono::milliseconds(nMs), [this] { return m_bStop.load(); });
    return !m_bStop;
}

void CStatusPoll::StatusPollThreadProc()
{
    while (!ShouldEnd())
        PollCycle();
    m_bRunning = false;
}

// Every transfer runs under the session lock, and only while polling is enabled, so a
// user command sequence that holds the lock is never interleaved with a poll.
void CStatusPoll::PollCycle()
{
    if (!g_Settings.m_bPollEnable)
    {
        Wait(m_timings.nDisabledWaitMs);
        return;
    }

    if (g_bMachineConnected == 0)
    {
        {
            const auto session = g_MyCommu.TryLockSession();
            if (!session.owns_lock() || !g_Settings.m_bPollEnable)
            {
                Wait(m_timings.nDisabledWaitMs);
                return;
            }
            ReadMachineParams();
        }
        Wait(m_timings.nProbeWaitMs);
        return;
    }

    // A cycle fails when its poll or its status read fails, and counts once. A machine that
    // answers the poll but whose status read is then lost (a link that floods after every
    // answer) delivers nothing, and is lost after the usual count too. A status read left
    // out because a user command holds the link neither fails nor completes the cycle.
    bool bFailed = false;
    bool bDropped = false;
    {
        const auto session = g_MyCommu.TryLockSession();
        if (!session.owns_lock() || !g_Settings.m_bPollEnable)
        {
            Wait(m_timings.nDisabledWaitMs);
            return;
        }
        if (g_MyCommu.SendCmd(CMD_POLL) != 0)
        {
            bFailed = true;
            bDropped = CountFailedPoll();
        }
    }
    if (bDropped && !Wait(m_timings.nLostWaitMs))
        return;
    if (!Wait(m_timings.nPollGapMs))
        return;

    bDropped = false;
    {
        const auto session = g_MyCommu.TryLockSession();
        if (session.owns_lock() && g_Settings.m_bPollEnable)
        {
            const BYTE abyLen[1] = {kStatusReportSize};
            BYTE abyReply[kStatusReportSize];
            if (g_MyCommu.Transact(CMD_READ_STATUS, 1, abyLen, kStatusReportSize, abyReply) == 0)
            {
                PublishStatusReport(DecodeStatusReport(abyReply));
                if (!bFailed)
                    g_nPollFails = 0;
            }
            else if (!bFailed)
                bDropped = CountFailedPoll();
        }
    }
    if (bDropped && !Wait(m_timings.nLostWaitMs))
        return;
    Wait(m_timings.nCycleEndMs);
}
