// CFrameEventPort carries the frame's private messages to the user-interface thread. A
// message sent on that thread is handled at once; one sent from a worker is queued, and the
// worker waits until the user-interface thread has handled it. Once the program exits (the
// exit flag) or the port is closed, sending does nothing, and closing releases every worker
// still waiting, so that the user-interface thread can join the workers without deadlock.
// While the user-interface thread waits for one worker to end, it hands that worker's
// waiting message to its handler at once (DeliverPendingFrom), so a worker that is ending is
// never left waiting for the thread that waits for it.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include <QObject>

#include "app/frame/FrameEvents.h"

class CFrameEventPort
{
public:
    // Lives on the user-interface thread, the thread that constructs it.
    explicit CFrameEventPort(IFrameEvents& target);
    ~CFrameEventPort();

    CFrameEventPort(const CFrameEventPort&) = delete;
    CFrameEventPort& operator=(const CFrameEventPort&) = delete;

    // True once the message was handled; false when it was refused or the port closed
    // before the user-interface thread got to it.
    bool SendMessage(unsigned nMsg, int wParam = 0);
    // Refuses every later message and releases the waiting senders.
    void Close();
    bool IsClosed() const;

    // On the user-interface thread: handles now the message the thread idSender waits on, if
    // any (after exit it is let go instead). Returns whether there was one.
    bool DeliverPendingFrom(std::thread::id idSender);
    // The thread idSender waits for one of its messages to be handled.
    bool IsWaiting(std::thread::id idSender) const;

private:
    struct CPending;

    bool OnUiThread() const;
    // Hands a queued message to its handler once, whoever gets to it first.
    void Run(const std::shared_ptr<CPending>& pPending);

    IFrameEvents& m_target;
    QObject m_context; // queued calls run in its thread and die with it
    mutable std::mutex m_mutex;
    bool m_bClosed = false;
    std::set<std::shared_ptr<CPending>> m_aPending;
};
