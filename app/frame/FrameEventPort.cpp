/*
 * Implements the blocking message port with one shared CPending record per queued message, kept in
 * m_aPending while its sender waits. The queued call and DeliverPendingFrom race to claim a record
 * under its own mutex, and only the first runs the handler. Close marks every record released
 * instead. The sender wakes on bDone or bReleased and removes its own record.
 */
#include "app/frame/FrameEventPort.h"

#include <algorithm>
#include <condition_variable>

#include <QThread>

#include "geometry/Settings.h"

struct CFrameEventPort::CPending
{
    unsigned nMsg = 0;
    int wParam = 0;
    // Lets DeliverPendingFrom and IsWaiting find the messages of one worker.
    std::thread::id idSender;
    std::mutex mutex;
    std::condition_variable cv;
    bool bTaken = false; // handed to its handler or let go: nobody runs it again
    // The handler ran, so the sender returns true.
    bool bDone = false;
    // The sender may stop waiting without the handler having run.
    bool bReleased = false;
};

CFrameEventPort::CFrameEventPort(IFrameEvents& target) : m_target(target) {}

CFrameEventPort::~CFrameEventPort()
{
    Close();
}

bool CFrameEventPort::OnUiThread() const
{
    return QThread::currentThread() == m_context.thread();
}

bool CFrameEventPort::SendMessage(unsigned nMsg, int wParam)
{
    if (g_Settings.m_bExiting)
        return false;
    if (OnUiThread())
    {
        // On the user-interface thread the handler runs directly, so a closed port and exit are
        // the only refusals.
        if (IsClosed())
            return false;
        DispatchFrameMessage(m_target, nMsg, wParam);
        return true;
    }

    auto pPending = std::make_shared<CPending>();
    pPending->nMsg = nMsg;
    pPending->wParam = wParam;
    pPending->idSender = std::this_thread::get_id();
    {
        std::lock_guard lock(m_mutex);
        if (m_bClosed)
            return false;
        // The record is registered before the call is queued, so Close and DeliverPendingFrom can
        // see it for as long as the sender waits.
        m_aPending.insert(pPending);
    }
    QMetaObject::invokeMethod(
        &m_context, [this, pPending] { Run(pPending); }, Qt::QueuedConnection);

    bool bDone = false;
    {
        std::unique_lock lock(pPending->mutex);
        pPending->cv.wait(lock, [&] { return pPending->bDone || pPending->bReleased; });
        bDone = pPending->bDone;
    }
    std::lock_guard lock(m_mutex);
    // The sender removes its record itself, whether it was done or released.
    m_aPending.erase(pPending);
    return bDone;
}

void CFrameEventPort::Close()
{
    std::lock_guard lock(m_mutex);
    m_bClosed = true;
    // Records are only marked here; each sender removes its own after it wakes.
    for (const auto& pPending : m_aPending)
    {
        {
            std::lock_guard lockPending(pPending->mutex);
            pPending->bReleased = true;
        }
        pPending->cv.notify_all();
    }
}

void CFrameEventPort::Run(const std::shared_ptr<CPending>& pPending)
{
    bool bRun = false;
    {
        std::lock_guard lock(pPending->mutex);
        // Whichever of the queued call and DeliverPendingFrom comes second returns here without
        // running the handler.
        if (pPending->bTaken)
            return;
        pPending->bTaken = true;
        // Once exiting nothing is handled any more; the sender is let go.
        bRun = !pPending->bReleased && !g_Settings.m_bExiting;
        // A record Close already released is not run; one refused because of exit is released here
        // so its sender wakes.
        pPending->bReleased = !bRun;
    }
    if (bRun)
        DispatchFrameMessage(m_target, pPending->nMsg, pPending->wParam);
    {
        std::lock_guard lock(pPending->mutex);
        pPending->bDone = bRun;
    }
    pPending->cv.notify_all();
}

bool CFrameEventPort::DeliverPendingFrom(std::thread::id idSender)
{
    std::shared_ptr<CPending> pFound;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& pPending : m_aPending)
        {
            if (pPending->idSender == idSender)
            {
                pFound = pPending;
                break;
            }
        }
    }
    if (!pFound)
        return false;
    // Run is called after m_mutex is let go, as a handler that sends or closes takes that mutex
    // again.
    Run(pFound);
    return true;
}

bool CFrameEventPort::IsWaiting(std::thread::id idSender) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_aPending.begin(), m_aPending.end(),
                       [idSender](const auto& pPending) { return pPending->idSender == idSender; });
}

bool CFrameEventPort::IsClosed() const
{
    std::lock_guard lock(m_mutex);
    return m_bClosed;
}
