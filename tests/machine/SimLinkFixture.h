// Test fixture: an in-process controller simulator on 127.0.0.1 with the Ethernet link
// pointed at it, and the shared link values reset before and after each test.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/Settings.h"
#include "machine/MyEth.h"
#include "machine/Protocol.h"
#include "machine/StatusPoll.h"
#include "tools/sim/ControllerSim.h"

// 127.0.0.1 with the first octet in the lowest byte.
constexpr DWORD kLoopbackIP = 0x0100007Fu;

inline void ResetMachineWorkingValues()
{
    CSettings& s = g_Settings;
    s.m_dXPulsePerMm = 160.0;
    s.m_dYPulsePerMm = 160.0;
    s.m_dZPulsePerMm = 2530.0;
    s.m_nAccLen = 75;
    s.m_nXTravel = 1200;
    s.m_nYTravel = 900;
    s.m_nPenOffX = 50;
    s.m_nPenOffY = 50;
    s.m_nKnifeOffX = 50;
    s.m_nKnifeOffY = 50;
    s.m_nXOutPerM = 10000;
    s.m_nYOutPerM = 10000;
    s.m_nDrawSpeed = 3;
    s.m_nMillSpeed = 5;
    s.m_nCutSpeed = 3;
    s.m_nIdleSpeed = 3;
    s.m_nPerpCorr = 100;
    s.m_nZIdlePos = 0;
    const int anDepth[4] = {130, 120, 110, 100};
    for (std::size_t i = 0; i < 4; ++i)
        s.m_anMillDepth[i] = anDepth[i];
    s.m_nDrillDepth = 130;
    s.m_nPenPressure = 30;
    s.m_nKnifePressure = 30;
    s.m_nMotorDelay = 10;
    s.m_bAutoAirPump = TRUE;
}

inline void ResetLinkGlobals()
{
    g_Settings.m_dwMachineIP = kLoopbackIP;
    g_Settings.m_nConnectVia = LINK_ETHERNET;
    g_Settings.m_bPollEnable = TRUE;
    g_Settings.m_bExiting = FALSE;
    g_Settings.m_nLanguage = LANG_CHINESE;
    g_nMachineState = MS_INIT;
    g_bMachineConnected = 0;
    g_nPollFails = 0;
    g_nMachPosX = g_nMachPosY = g_nMachPosZ = 0;
    g_nJobDone = g_nJobTotal = 0;
    ResetMachineWorkingValues();
}

// Open descriptors of this process, to show that the link leaves none behind.
inline int CountOpenFds()
{
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// Waits until the simulator's stream fault has sent nMore bytes beyond what it had sent
// when called: far more than any late reply could leave is then waiting on the connection.
inline bool WaitForStream(const CControllerSim& sim, std::size_t nMore = 64 * 1024)
{
    const std::size_t nFrom = sim.StreamedBytes();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sim.StreamedBytes() < nFrom + nMore && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return sim.StreamedBytes() >= nFrom + nMore;
}

class SimLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetLinkGlobals();
        ASSERT_TRUE(m_sim.Start());
        g_MyEth.SetPortForTest(m_sim.Port());
    }

    void TearDown() override
    {
        g_MyEth.SetPortForTest(kMachinePort);
        m_sim.Stop();
        ResetLinkGlobals();
    }

    // The codes the simulator received, in order.
    std::vector<int> ReceivedCodes() const
    {
        std::vector<int> codes;
        for (const auto& cmd : m_sim.Commands())
            codes.push_back(cmd.byCmd);
        return codes;
    }

    // Runs fn on a thread of its own and gives its result when it ends within limit. A call
    // still waiting then is released by stopping the simulator, which ends its connection,
    // and the answer is empty.
    template <class Fn> std::optional<int> CallWithin(std::chrono::milliseconds limit, Fn fn)
    {
        auto result = std::async(std::launch::async, fn);
        if (result.wait_for(limit) == std::future_status::ready)
            return result.get();
        m_sim.Stop();
        result.wait();
        return std::nullopt;
    }

    CControllerSim m_sim;
};
