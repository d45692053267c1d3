/*
 * Runs the cutting simulation on a CFrameWorker thread. Start copies the job and the pulse scales.
 * Walk then steps through the copy with CSimStepper and publishes each step in the g_nSim globals
 * before a blocking message to the frame. A stop goes through the settings flags, which are
 * checked before each step.
 */
#include "app/frame/CutSimulation.h"

#include <algorithm>
#include <mutex>

#include "app/frame/FrameEventPort.h"
#include "app/frame/FrameEvents.h"
#include "app/view/Simulation.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "machine/SimSteps.h"

namespace
{
bool StopAsked()
{
    return g_Settings.m_bExiting || g_Settings.m_bSimStop;
}
} // namespace

CCutSimulation::CCutSimulation(CFrameEventPort& port) : m_port(port), m_worker(port) {}

bool CCutSimulation::Start()
{
    if (m_worker.IsRunning())
        return false;
    // Joins a worker that has ended but was not yet joined, before a new thread takes its place.
    m_worker.Join();
    double dXPulsePerMm = 0;
    double dYPulsePerMm = 0;
    {
        // One set of scales for the whole walk, as the job was built with one.
        std::lock_guard lock(g_Settings.m_mtxMachine);
        dXPulsePerMm = g_Settings.m_dXPulsePerMm;
        dYPulsePerMm = g_Settings.m_dYPulsePerMm;
    }
    // The delay restarts here, so a speed set during the last simulation does not carry over.
    g_nSimDelayUs = kStartDelayUs;
    g_nSimIndex = 0;
    return m_worker.Start([this, job = g_arrSegments, dXPulsePerMm, dYPulsePerMm]() mutable
                          { Walk(std::move(job), dXPulsePerMm, dYPulsePerMm); });
}

bool CCutSimulation::IsRunning() const
{
    return m_worker.IsRunning();
}

void CCutSimulation::RequestStop()
{
    g_Settings.m_bSimStop = TRUE;
}

void CCutSimulation::StopAndWait()
{
    if (m_worker.IsRunning())
        RequestStop();
    m_worker.Join();
}

void CCutSimulation::Walk(std::vector<MachineSegment> job, double dXPulsePerMm, double dYPulsePerMm)
{
    CSimStepper stepper(job, dXPulsePerMm, dYPulsePerMm);
    SimStep step;
    while (!StopAsked() && stepper.Next(step))
    {
        g_nSimIndex = step.nIndex;
        g_nSimX0 = step.nX0;
        g_nSimY0 = step.nY0;
        g_nSimX1 = step.nX1;
        g_nSimY1 = step.nY1;
        // The view draws the step while this thread waits, so the values never change
        // under the drawing.
        m_port.SendMessage(WM_SIM_STEP);
        // The delay is read anew at each step, so a speed change takes effect on the next one; the
        // clamp keeps it between 0 and kMaxDelayUs.
        DelayMicroseconds(std::clamp(g_nSimDelayUs.load(), 0, kMaxDelayUs));
    }
    m_port.SendMessage(WM_SIM_END);
}

int CCutSimulation::FasterDelay(int nDelayUs)
{
    // For 7 the result is 3; for 1 the half is 0.5, which truncates to 0.
    const int nHalf = static_cast<int>(nDelayUs * 0.5);
    return nHalf < 1 ? 0 : nHalf;
}

int CCutSimulation::SlowerDelay(int nDelayUs)
{
    // A delay of 0 or 1 would stay almost nothing when doubled, so it restarts from 10: 0 becomes
    // 20.
    if (nDelayUs < 2)
        nDelayUs = 10;
    return std::min(nDelayUs * 2, kMaxDelayUs);
}
