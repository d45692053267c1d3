// A named pipe for tests of the readers: a reader must refuse it at once. Should one block
// on it instead, the watchdog opens the write side after a few seconds so the reader sees
// the end of the data and the test fails instead of hanging.
#pragma once

#include <atomic>
#include <string>
#include <thread>

class CFifo
{
public:
    explicit CFifo(std::string strPath);
    ~CFifo();
    CFifo(const CFifo&) = delete;
    CFifo& operator=(const CFifo&) = delete;

    const std::string& Path() const { return m_strPath; }
    // True when a reader blocked on the pipe and had to be released by the watchdog.
    bool ReaderBlocked() const { return m_bReleased; }

private:
    std::string m_strPath;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bReleased{false};
    std::thread m_watchdog;
};
