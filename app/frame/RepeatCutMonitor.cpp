#include "app/frame/RepeatCutMonitor.h"

#include <chrono>

#include "app/frame/FrameEventPort.h"
#include "app/frame/FrameEvents.h"
#include "geometry/Settings.h"
#include "machine/Protocol.h"

std::thread* g_pRepeatThread = nullptr;

CRepeatCutMonitor::CRepeatCutMonitor(CFrameEventPort& port) : m_port(port), m_worker(port) {}

bool CRepeatCutMonitor::Start()
{
    if (m_worker.IsRunning())
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_bStop = false;
    }
    return m_worker.Start([this] { Watch(); });
}

void CRepeatCutMonitor::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_cvWake.notify_all();
    m_worker.Join();
}

bool CRepeatCutMonitor::Wait(int nMs)
{
    std::unique_lock lock(m_mutex);
    // The exit flag is set without a notice to this monitor; the frame's stop follows it and
    // wakes the wait.
    m_cvWake.wait_for(lock, std::chrono::milliseconds(nMs), [this] { return m_bStop; });
    return !m_bStop && !g_Settings.m_bExiting;
}

void CRepeatCutMonitor::Watch()
{
    bool bGoOn = Wait(m_timings.nCheckMs);
    while (bGoOn && g_Settings.m_bRepeatCut)
    {
        if (!Wait(m_timings.nCheckMs))
            break;
        if (g_nMachineState == MS_READY)
        {
            // Ready between the upload and the start of work is not the end of a job: the
            // state must hold.
            if (!Wait(m_timings.nConfirmMs))
                break;
            if (g_nMachineState == MS_READY && g_Settings.m_bRepeatCut)
                m_port.SendMessage(WM_REPEAT_CUT);
        }
        bGoOn = Wait(m_timings.nCheckMs);
    }
    m_port.SendMessage(WM_REPEAT_MONITOR_END);
}
