// CCutSimulation is the worker of the on-screen cutting simulation: it walks a copy of the
// prepared job in 2-unit steps and hands each step to the main frame to draw (WM_SIM_STEP),
// waiting after each for the delay the speed panel sets, until the job has been walked, a
// stop is asked for or the program exits; then it reports its end (WM_SIM_END).
#pragma once

#include <thread>
#include <vector>

#include "app/frame/FrameWorker.h"
#include "geometry/MachineSegment.h"

class CFrameEventPort;

class CCutSimulation
{
public:
    // Delay after each step at the start of every simulation, and its limits, microseconds.
    static constexpr int kStartDelayUs = 100;
    static constexpr int kMaxDelayUs = 1000;

    explicit CCutSimulation(CFrameEventPort& port);

    // Starts walking the job now in g_arrSegments (copied, so that nothing the window does
    // meanwhile can pull the list from under the walk). The step values and the delay start
    // afresh. False while a walk has not ended.
    bool Start();
    // The walk runs and has not reported its end yet.
    bool IsRunning() const;
    // The worker's thread while there is one.
    std::thread* Thread() { return m_worker.Thread(); }

    // The walk ends at its next check.
    static void RequestStop();
    // On the user-interface thread: asks the walk to end and waits for it; its last
    // messages are handled meanwhile, its end included.
    void StopAndWait();
    // On the user-interface thread: joins a walk that has reported its end.
    void Join() { m_worker.Join(); }

    // The speed panel's arithmetic: half the delay (0 below 1), and twice it (a delay below 2
    // counting as 10) up to kMaxDelayUs.
    static int FasterDelay(int nDelayUs);
    static int SlowerDelay(int nDelayUs);

private:
    void Walk(std::vector<MachineSegment> job, double dXPulsePerMm, double dYPulsePerMm);

    CFrameEventPort& m_port;
    CFrameWorker m_worker;
};
