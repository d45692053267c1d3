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

// Over USB every write opens the device afresh, so there is no older connection to give
// up: a stop is written once, like any command, and one whose write fails did not go out.
TEST_F(MyCommuTest, AStopOverUsbIsWrittenOnce)
{
    UsbSwap usb;
    g_Settings.m_nConnectVia = 5;
    usb.fake->QueueRead({MS_PAUSED});
    EXPECT_EQ(g_MyCommu.SendStop(CMD_PAUSE), 0);
    EXPECT_EQ(g_nMachineState, MS_PAUSED);
    usb.fake->m_aWriteResults.push_back(-110); // the write times out
    EXPECT_EQ(g_MyCommu.SendStop(CMD_JOG_STOP), -1);
    ASSERT_EQ(usb.fake->m_aWrites.size(), 2u);
    EXPECT_EQ(usb.fake->m_aWrites[1].abyData, (std::vector<unsigned char>{2, CMD_JOG_STOP}));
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

namespace
{
// A link that answers from a script and records the packets: the packet, the reply-length
// rules and the state byte come from the shared link code, whatever moves the bytes.
class CScriptedLink : public CLink
{
public:
    int SendBlock(const void*, int nLen) override { return nLen; }
    bool BeginUpload() override
    {
        ++m_nUploads;
        return m_bReachable;
    }
    void EndUpload() override { ++m_nUploadEnds; }

    std::vector<std::vector<BYTE>> m_aReplies;
    std::vector<std::vector<BYTE>> m_aPackets;
    bool m_bReachable = true;
    int m_nUploads = 0;
    int m_nUploadEnds = 0;

protected:
    int Exchange(const BYTE* pPacket, int nPacket, ReplyKind, int, BYTE* pReply) override
    {
        m_aPackets.emplace_back(pPacket, pPacket + nPacket);
        if (m_aReplies.empty())
            return -1;
        const std::vector<BYTE> reply = m_aReplies.front();
        m_aReplies.erase(m_aReplies.begin());
        std::copy(reply.begin(), reply.end(), pReply);
        return static_cast<int>(reply.size());
    }
};
} // namespace

TEST(Link, PacketsRepliesAndTheStateByteAreTheSameForEveryLink)
{
    CScriptedLink eth, usb;
    CMyCommu commu(eth, usb);
    ResetLinkGlobals();
    g_Settings.m_nConnectVia = 1;
    usb.m_aReplies = {{MS_PAUSED}, {MS_READY, 9}, {1, 2, 3, 4, 5, 6, 7, 8}, {MS_WORKING}, {1, 2}};
    EXPECT_EQ(commu.SendCmd(CMD_PAUSE), 0);
    EXPECT_EQ(g_nMachineState, MS_PAUSED);
    EXPECT_EQ(commu.SendCmd(CMD_POLL), -2); // two bytes
    EXPECT_EQ(g_nMachineState, MS_PAUSED);
    const BYTE abyLen[1] = {kStartPointSize};
    BYTE abyReply[kStartPointSize] = {};
    EXPECT_EQ(commu.Transact(CMD_READ_START, 1, abyLen, kStartPointSize, abyReply), 0);
    EXPECT_EQ(DecodeStartPoint(abyReply).nY, 0x08070605);
    const BYTE abyCount[4] = {3, 0, 0, 0};
    BYTE abyAck[1] = {};
    EXPECT_EQ(commu.Transact(CMD_JOB_HEADER, 4, abyCount, 1, abyAck), 0);
    EXPECT_EQ(g_nMachineState, MS_WORKING);
    EXPECT_EQ(commu.Transact(CMD_READ_START, 1, abyLen, kStartPointSize, abyReply), -1);
    EXPECT_EQ(commu.SendCmd(CMD_POLL), -1); // nothing went out
    EXPECT_EQ(usb.m_aPackets, (std::vector<std::vector<BYTE>>{{2, CMD_PAUSE},
                                                              {2, CMD_POLL},
                                                              {3, CMD_READ_START, 8},
                                                              {6, CMD_JOB_HEADER, 3, 0, 0, 0},
                                                              {3, CMD_READ_START, 8},
                                                              {2, CMD_POLL}}));
    EXPECT_TRUE(eth.m_aPackets.empty());
    ResetLinkGlobals();
}

// An upload stays on the link it began on, and one that cannot reach the machine sends
// nothing at all.
TEST(Link, AnUploadKeepsItsLinkAndSendsNothingWhenUnreachable)
{
    CScriptedLink eth, usb;
    CMyCommu commu(eth, usb);
    ResetLinkGlobals();
    eth.m_aReplies = {{MS_READY}, {MS_READY}};
    {
        CMyCommu::CUpload upload = commu.BeginUpload();
        g_Settings.m_nConnectVia = 1; // switched while the upload runs
        BYTE abyAck[1];
        const BYTE abyCount[4] = {};
        EXPECT_EQ(upload.Transact(CMD_JOB_HEADER, 4, abyCount, 1, abyAck), 0);
        EXPECT_EQ(upload.SendCmd(CMD_RUN), 0);
    }
    EXPECT_EQ(eth.m_aPackets.size(), 2u);
    EXPECT_TRUE(usb.m_aPackets.empty());
    EXPECT_EQ(eth.m_nUploadEnds, 1);

    usb.m_bReachable = false;
    usb.m_aReplies = {{MS_READY}};
    {
        CMyCommu::CUpload upload = commu.BeginUpload();
        EXPECT_EQ(upload.SendCmd(CMD_RUN), -1);
        EXPECT_EQ(upload.SendBlock("x", 1), -1);
    }
    EXPECT_TRUE(usb.m_aPackets.empty());
    EXPECT_EQ(usb.m_nUploadEnds, 1);
    ResetLinkGlobals();
}
