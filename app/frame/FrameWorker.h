// CFrameWorker is one worker thread of the main frame that reports to it through the frame's
// private messages. The user-interface thread waits for it to end without deadlock: while
// waiting it handles the message the worker is blocked on, so a worker that sends one last
// message on its way out is never left waiting for the thread that joins it.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CFrameEventPort;

class CFrameWorker
{
public:
    explicit CFrameWorker(CFrameEventPort& port);
    // Joins a worker still there.
    ~CFrameWorker();

    CFrameWorker(const CFrameWorker&) = delete;
    CFrameWorker& operator=(const CFrameWorker&) = delete;

    // Runs fnBody on a new thread; a worker that has ended but was not joined yet is joined
    // first. False (and nothing started) while the last one still runs.
    bool Start(std::function<void()> fnBody);
    // The body has been started and has not returned yet.
    bool IsRunning() const;
    // The thread object while a worker was started and not joined, else null.
    std::thread* Thread();

    // On the user-interface thread: waits until the body has returned, handling meanwhile the
    // messages it waits on, and joins it. Whatever makes the body return must already have
    // been asked for. Does nothing when no worker is there.
    void Join();

private:
    CFrameEventPort& m_port;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cvEnded;
    bool m_bRunning = false;
};
