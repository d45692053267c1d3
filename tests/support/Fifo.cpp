/*
 * Makes the named pipe and starts a watchdog thread that, after a three-second grace, keeps trying
 * a non-blocking open of the write side. That open succeeds only while a reader holds the pipe, so
 * success sets the released flag, and opening then closing the write side lets that reader return.
 * The destructor stops the thread before removing the pipe.
 */
#include "support/Fifo.h"

#include <chrono>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

CFifo::CFifo(std::string strPath) : m_strPath(std::move(strPath))
{
    if (::mkfifo(m_strPath.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed: " + m_strPath);
    m_watchdog = std::thread(
        [this]
        {
            using namespace std::chrono;
            const auto deadline = steady_clock::now() + seconds(3);
            while (!m_bStop)
            {
                if (steady_clock::now() < deadline)
                {
                    std::this_thread::sleep_for(milliseconds(10));
                    // Before the deadline the loop only polls m_bStop, so the destructor waits at
                    // most about 10 ms.
                    continue;
                }
                // Succeeds only while someone has the pipe open for reading.
                const int fd = ::open(m_strPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                {
                    m_bReleased = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(milliseconds(10));
            }
        });
}

CFifo::~CFifo()
{
    m_bStop = true;
    // The thread uses this object's members, so it must finish before they are destroyed.
    m_watchdog.join();
    ::unlink(m_strPath.c_str());
}
