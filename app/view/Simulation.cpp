/*
 * Defines the simulation's shared state: no thread at start, step fields zero, delay 100
 * microseconds.
 */
#include "app/view/Simulation.h"

std::thread* g_pSimThread = nullptr;
std::atomic<std::int32_t> g_nSimIndex{0};
std::atomic<std::int32_t> g_nSimX0{0};
std::atomic<std::int32_t> g_nSimY0{0};
std::atomic<std::int32_t> g_nSimX1{0};
std::atomic<std::int32_t> g_nSimY1{0};
std::atomic<std::int32_t> g_nSimDelayUs{100};
