/*
 * Runs one body on its own thread and joins it without deadlock. m_bRunning, guarded by m_mutex,
 * is set by Start and cleared by the thread when the body returns, which then notifies m_cvEnded.
 * Join delivers the port's pending messages from that thread between short waits until the flag
 * clears, and only then joins.
 */
#include "app/frame/FrameWorker.h"

#include <chrono>

#include "app/frame/FrameEventPort.h"

CFrameWorker::CFrameWorker(CFrameEventPort& port) : m_port(port) {}

CFrameWorker::~CFrameWorker()
{
    Join();
}

bool CFrameWorker::Start(std::function<void()> fnBody)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_bRunning)
            return false;
    }
    // Joins an ended thread that was not yet joined; this runs outside the lock because Join takes
    // m_mutex itself.
    Join();
    std::lock_guard lock(m_mutex);
    m_bRunning = true;
    m_thread = std::thread(
        [this, fnBody = std::move(fnBody)]
        {
            fnBody();
            {
                std::lock_guard lockEnd(m_mutex);
                m_bRunning = false;
            }
            m_cvEnded.notify_all();
        });
    return true;
}

bool CFrameWorker::IsRunning() const
{
    std::lock_guard lock(m_mutex);
    return m_bRunning;
}

std::thread* CFrameWorker::Thread()
{
    return m_thread.joinable() ? &m_thread : nullptr;
}

void CFrameWorker::Join()
{
    if (!m_thread.joinable())
        return;
    const std::thread::id id = m_thread.get_id();
    std::unique_lock lock(m_mutex);
    while (m_bRunning)
    {
        lock.unlock();
        // The message it may be blocked on is handled here: the event loop is not running
        // while this thread waits.
        m_port.DeliverPendingFrom(id);
        lock.lock();
        // The short bound brings the loop back to deliver messages sent meanwhile.
        m_cvEnded.wait_for(lock, std::chrono::milliseconds(1), [this] { return !m_bRunning; });
    }
    lock.unlock();
    m_thread.join();
}
