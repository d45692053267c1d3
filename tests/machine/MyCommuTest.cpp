#include <gtest/gtest.h>

#include "FakeUsb.h"
#include "SimLinkFixture.h"
#include "machine/MyCommu.h"
#include "machine/MyUSB.h"

namespace
{
// Puts a fake USB backend under the program's USB link for one test.
class UsbSwap
{
public:
    UsbSwap()
    {
        auto pFake = std::make_unique<CFakeUsb>();
        fake = pFake.get();
        fake->Plug(kUsbVendorId, kUsbProductId);
        m_pOld = g_MyUSB.ReplaceBackendForTest(std::move(pFake));
    }
    ~UsbSwap() { g_MyUSB.ReplaceBackendForTest(std::move(m_pOld)); }
    CFakeUsb* fake = nullptr;

private:
    std::unique_ptr<IUsbBackend> m_pOld;
};
} // namespace

using MyCommuTest = SimLinkTest;

TEST_F(MyCommuTest, LinkSettingZeroUsesEthernet)
{
    UsbSwap usb;
    m_sim.SetState(MS_PAUSED);
    EXPECT_EQ(g_MyCommu.SendCmd(CMD_VACUUM_ON), 0);
    EXPECT_EQ(g_nMachineState, MS_PAUSED);
    BYTE abyReply[kStartPointSize];
    const BYTE abyLen[1] = {kStartPointSize};
    m_sim.SetStartPoint(-40, 1600);
    ASSERT_EQ(g_MyCommu.Transact(CMD_READ_START, 1, abyLen, kStartPointSize, abyReply), 0);
    EXPECT_EQ(DecodeStartPoint(abyReply).nX, -40);
    EXPECT_EQ(DecodeStartPoint(abyReply).nY, 1600);
    EXPECT_EQ(m_sim.CommandCount(), 2u);
    EXPECT_TRUE(usb.fake->m_aWrites.empty());
}

TEST_F(MyCommuTest, AnyOtherLinkSettingUsesUsb)
{
    UsbSwap usb;
    g_Settings.m_nConnectVia = 5;
    usb.fake->QueueRead({MS_READY});
    EXPECT_EQ(g_MyCommu.SendCmd(CMD_VACUUM_ON), 0);
    usb.fake->QueueRead({1, 0, 0, 0, 2, 0, 0, 0});
    BYTE abyReply[kStartPointSize];
    const BYTE abyLen[1] = {kStartPointSize};
    ASSERT_EQ(g_MyCommu.Transact(CMD_READ_START, 1, abyLen, kStartPointSize, abyReply), 0);
    EXPECT_EQ(DecodeStartPoint(abyReply).nY, 2);

    // A short bulk write is a failure for the caller.
    usb.fake->m_aWriteResults.push_back(100);
    BYTE abyBlock[120] = {};
    EXPECT_EQ(g_MyCommu.SendBlock(abyBlock, 120), -1);
    EXPECT_EQ(g_MyCommu.SendBlock(abyBlock, 120), 120);

    EXPECT_EQ(usb.fake->m_aWrites.size(), 4u);
    EXPECT_EQ(m_sim.Connections(), 0);
}

TEST_F(MyCommuTest, BareCommandResultsPassThrough)
{
    m_sim.SetFault(CControllerSim::Fault::LongReply, CMD_POLL, 0, 1);
    EXPECT_EQ(g_MyCommu.SendCmd(CMD_POLL), -2);
    g_MyEth.Disconnect();
    g_Settings.m_dwMachineIP = 0;
    EXPECT_EQ(g_MyCommu.SendCmd(CMD_POLL), -1);
}
