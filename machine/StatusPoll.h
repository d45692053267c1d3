// The status-poll worker: probes the machine by reading its parameter block until it
// answers, then polls its state and reads its position and job progress every cycle,
// publishing what it learns in the values below. Its owner starts it and joins it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "machine/Protocol.h"
#include "platform/Types.h"

// The last status report; each value is whole, a set of them is consistent only when
// taken with GetMachineStatusReport.
extern std::atomic<std::int32_t> g_nMachPosX;
extern std::atomic<std::int32_t> g_nMachPosY;
extern std::atomic<std::int32_t> g_nMachPosZ;
extern std::atomic<std::int32_t> g_nJobDone;
extern std::atomic<std::int32_t> g_nJobTotal;
// Consecutive failed polls.
extern std::atomic<std::int32_t> g_nPollFails;

StatusReport GetMachineStatusReport();

// The waits of one cycle, in milliseconds.
struct PollTimings
{
    int nDisabledWaitMs = 10; // polling switched off
    int nProbeWaitMs = 500;   // after a parameter read while not connected
    int nLostWaitMs = 1000;   // after the Ethernet link was dropped
    int nPollGapMs = 200;     // between the poll and the status read
    int nCycleEndMs = 10;     // at the end of a connected cycle
};

class CStatusPoll
{
public:
    CStatusPoll();
    // Stops and joins the worker when it still runs.
    ~CStatusPoll();

    CStatusPoll(const CStatusPoll&) = delete;
    CStatusPoll& operator=(const CStatusPoll&) = delete;

    // Starts the worker; false when it already runs.
    bool Start();
    // Wakes the worker from any wait, lets it finish the transfer under way and joins it.
    void Stop();
    bool IsRunning() const;

    // Test seam: shorter waits, set before Start.
    void SetTimingsForTest(const PollTimings& timings);

private:
    void StatusPollThreadProc();
    void PollCycle();
    // Waits nMs, or less when a stop was asked for; false when the loop must end.
    bool Wait(int nMs);
    bool ShouldEnd() const;

    PollTimings m_timings;
    std::thread m_thread;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
    std::mutex m_mtxWake;
    std::condition_variable m_cvWake;
};

// The program's poller, started by the main frame and stopped at exit.
extern CStatusPoll g_StatusPoll;
