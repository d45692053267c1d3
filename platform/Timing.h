// Time sources of the engine: millisecond sleeps and a high-resolution counter for
// microsecond busy-waits.
#pragma once

#include <cstdint>

#include "platform/Types.h"

void Sleep(DWORD dwMilliseconds);

// Ticks of a monotonic counter and the ticks per second (as a performance counter).
std::int64_t QueryPerformanceCounter();
std::int64_t QueryPerformanceFrequency();

// Milliseconds of a monotonic clock, for time-outs.
std::uint64_t GetTickCount64();
