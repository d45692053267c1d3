// CRepeatCutMonitor is the repeat-cut worker: while repeat cutting is on it watches the
// machine state, and each time the machine has been ready for two seconds it has the main
// frame run the start procedure again (WM_REPEAT_CUT, handled on the user-interface thread
// while the monitor waits). It ends when repeat cutting is switched off, when it is stopped
// or when the program exits, and reports its end (WM_REPEAT_MONITOR_END).
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/frame/FrameWorker.h"

class CFrameEventPort;

// The running monitor, null when none runs; set and cleared on the user-interface thread.
extern std::thread* g_pRepeatThread;

// The monitor's waits, milliseconds.
struct RepeatCutTimings
{
    int nCheckMs = 10;     // between two looks at the state
    int nConfirmMs = 2000; // ready this long before the job starts again
};

class CRepeatCutMonitor
{
public:
    explicit CRepeatCutMonitor(CFrameEventPort& port);

    // Starts watching; false while a monitor has not ended.
    bool Start();
    bool IsRunning() const { return m_worker.IsRunning(); }
    std::thread* Thread() { return m_worker.Thread(); }
    // On the user-interface thread: wakes the monitor from any wait, lets it end and joins
    // it (its end report is handled meanwhile, unless the program is exiting).
    void Stop();

    // Test seam: shorter waits, set before Start.
    void SetTimingsForTest(const RepeatCutTimings& timings) { m_timings = timings; }

private:
    void Watch();
    // Waits nMs or until stopped; false when the monitor must end.
    bool Wait(int nMs);

    CFrameEventPort& m_port;
    CFrameWorker m_worker;
    RepeatCutTimings m_timings;
    std::mutex m_mutex;
    std::condition_variable m_cvWake;
    bool m_bStop = false;
};
