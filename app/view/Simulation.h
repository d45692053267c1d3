// The state of the on-screen cutting simulation that the view draws from.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// The running simulation, null when none runs; set and cleared on the user-interface
// thread only. While it is set the view draws the job path.
extern std::thread* g_pSimThread;
// The record the simulation has reached.
extern std::atomic<std::int32_t> g_nSimIndex;
// The current step in drawing units, from (x0, y0) to (x1, y1).
extern std::atomic<std::int32_t> g_nSimX0;
extern std::atomic<std::int32_t> g_nSimY0;
extern std::atomic<std::int32_t> g_nSimX1;
extern std::atomic<std::int32_t> g_nSimY1;
// The pause after each step in microseconds: 100 at the start of every simulation, 0 to
// 1000; the speed panel changes it while the simulation reads it.
extern std::atomic<std::int32_t> g_nSimDelayUs;
