/*
 * Win32-style time calls built on std::chrono's steady clock: the counter counts nanoseconds, so
 * its frequency is a fixed 10^9 per second, and the tick count reads that same clock in
 * milliseconds.
 */
#include "platform/Timing.h"

#include <chrono>
#include <thread>

void Sleep(DWORD dwMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

std::int64_t QueryPerformanceCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t QueryPerformanceFrequency()
{
    return 1'000'000'000;
}

std::uint64_t GetTickCount64()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}
