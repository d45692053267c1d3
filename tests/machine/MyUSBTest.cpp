/*
 * Checks CMyUSB against a CFakeUsb that records each call, write and read, so the tests compare
 * exact call sequences, endpoints, packet bytes and time-outs. UsbRig hands the fake to CMyUSB but
 * keeps a raw pointer to it, then clears the startup calls so that expectations begin at the first
 * command. Each packet starts with a length byte that counts itself, the command and the payload.
 * Each transfer opens the device, claims interface 0, then releases and closes it, so m_nOpen ends
 * at zero. Failures return negative codes and leave g_nMachineState and the reply buffers
 * unchanged.
 */
#include <gtest/gtest.h>

#include "FakeUsb.h"
#include "machine/MyUSB.h"

namespace
{
using Bytes = std::vector<unsigned char>;

struct UsbRig
{
    explicit UsbRig(bool bPlugged = true)
    {
        auto pFake = std::make_unique<CFakeUsb>();
        // The raw pointer stays valid after the move because usb owns the fake and is declared
        // after it, so usb is destroyed first.
        fake = pFake.get();
        if (bPlugged)
            fake->Plug(kUsbVendorId, kUsbProductId);
        usb = std::make_unique<CMyUSB>(std::move(pFake));
        // Without this clear, the constructor's init and scan calls would appear at the front of
        // every expected call list.
        fake->m_aCalls.clear();
    }
    CFakeUsb* fake = nullptr;
    std::unique_ptr<CMyUSB> usb;
};
} // namespace

TEST(MyUSB, StartsLibusbAndScansOnce)
{
    auto pFake = std::make_unique<CFakeUsb>();
    CFakeUsb* fake = pFake.get();
    CMyUSB usb(std::move(pFake));
    // Startup scans exactly once; the later tests show that further scans happen only when a
    // device is opened.
    EXPECT_EQ(fake->m_aCalls, (std::vector<std::string>{"init", "find_busses", "find_devices"}));
}

TEST(MyUSB, BareCommandOpensAroundWriteAndRead)
{
    UsbRig rig;
    g_nMachineState = 0;
    rig.fake->QueueRead({MS_READY});
    EXPECT_EQ(rig.usb->SendCmd(CMD_POLL), 0);
    EXPECT_EQ(g_nMachineState, MS_READY);

    // The first scan found one device, so no rescan before the opens.
    const std::vector<std::string> aOnce = {"open", "claim 0", "write", "release 0", "close"};
    std::vector<std::string> aExpected = aOnce;
    // The write and the read each get their own open, claim, release and close, not one shared
    // session.
    aExpected.insert(aExpected.end(), {"open", "claim 0", "read", "release 0", "close"});
    EXPECT_EQ(rig.fake->m_aCalls, aExpected);
    ASSERT_EQ(rig.fake->m_aWrites.size(), 1u);
    EXPECT_EQ(rig.fake->m_aWrites[0].nEp, kUsbEpCmdOut);
    // The packet for a bare command is 2 bytes: the length byte 2, then the command.
    EXPECT_EQ(rig.fake->m_aWrites[0].abyData, (Bytes{2, CMD_POLL}));
    EXPECT_EQ(rig.fake->m_aWrites[0].nTimeoutMs, 50);
    ASSERT_EQ(rig.fake->m_aReads.size(), 1u);
    EXPECT_EQ(rig.fake->m_aReads[0].nEp, kUsbEpReplyIn);
    EXPECT_EQ(rig.fake->m_aReads[0].nSize, 64);
    EXPECT_EQ(rig.fake->m_aReads[0].nTimeoutMs, 1000);
    EXPECT_EQ(rig.fake->m_nOpen, 0);
}

TEST(MyUSB, BareCommandFailures)
{
    struct Case
    {
        const char* pszName;
        int nWriteResult;
        Bytes abyReply; // empty: the read times out
        int nExpected;
    } aCases[] = {
        {"short write", 1, {MS_READY}, -1},
        {"write error", -5, {MS_READY}, -1},
        {"two-byte reply", 2, {MS_READY, MS_READY}, -2},
        {"read time-out", 2, {}, -2},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        UsbRig rig;
        rig.fake->m_aWriteResults.push_back(c.nWriteResult);
        if (!c.abyReply.empty())
            rig.fake->QueueRead(c.abyReply);
        // The value 99 is not a state byte, so any failing case that still stores a state shows up
        // here.
        g_nMachineState = 99;
        EXPECT_EQ(rig.usb->SendCmd(CMD_POLL), c.nExpected);
        EXPECT_EQ(g_nMachineState, 99);
        EXPECT_EQ(rig.fake->m_nOpen, 0);
    }
}

TEST(MyUSB, TransactWritesThePacketAndReadsExactlyTheReply)
{
    UsbRig rig;
    Bytes abyStatus(kStatusReportSize);
    for (std::size_t i = 0; i < abyStatus.size(); ++i)
        abyStatus[i] = static_cast<unsigned char>(i + 1);
    rig.fake->QueueRead(abyStatus);
    const BYTE abyLen[1] = {kStatusReportSize};
    BYTE abyReply[kStatusReportSize] = {};
    g_nMachineState = 42;
    ASSERT_EQ(rig.usb->Transact(CMD_READ_STATUS, 1, abyLen, kStatusReportSize, abyReply), 0);
    EXPECT_TRUE(std::equal(abyStatus.begin(), abyStatus.end(), abyReply));
    EXPECT_EQ(g_nMachineState, 42); // only a one-byte reply is a state byte
    // A 1-byte payload makes a 3-byte packet, with length byte 3.
    EXPECT_EQ(rig.fake->m_aWrites[0].abyData, (Bytes{3, CMD_READ_STATUS, kStatusReportSize}));
    EXPECT_EQ(rig.fake->m_aReads[0].nSize, kStatusReportSize);

    rig.fake->QueueRead({MS_PAUSED});
    BYTE abyParams[62] = {};
    BYTE abyAck[1];
    ASSERT_EQ(rig.usb->Transact(CMD_WRITE_PARAMS, 62, abyParams, 1, abyAck), 0);
    EXPECT_EQ(g_nMachineState, MS_PAUSED);
    EXPECT_EQ(rig.fake->m_aWrites[1].abyData.size(), 64u);
    // A 62-byte payload plus the length and command bytes gives 64, the length the packet carries.
    EXPECT_EQ(rig.fake->m_aWrites[1].abyData[0], 64);
}

TEST(MyUSB, TransactReplyTimeoutFailsAndLeavesTheBuffer)
{
    UsbRig rig; // no reply queued: the read reports a time-out
    const BYTE abyLen[1] = {kStartPointSize};
    BYTE abyReply[kStartPointSize];
    // Filling the buffer with 0xA5 exposes any byte written into it before the failure is
    // reported.
    std::fill(std::begin(abyReply), std::end(abyReply), BYTE{0xA5});
    EXPECT_EQ(rig.usb->Transact(CMD_READ_START, 1, abyLen, kStartPointSize, abyReply), -1);
    EXPECT_EQ(rig.fake->m_aReads.at(0).nTimeoutMs, 1000);
    for (BYTE by : abyReply)
        EXPECT_EQ(by, 0xA5);

    // A reply one byte short is a failure, just like a time-out.
    rig.fake->QueueRead(Bytes(kStartPointSize - 1, 1));
    EXPECT_EQ(rig.usb->Transact(CMD_READ_START, 1, abyLen, kStartPointSize, abyReply), -1);
}

TEST(MyUSB, NoMatchingDeviceFailsWithoutWriting)
{
    UsbRig rig(false);
    // The vendor matches but the product does not, so no device is selected.
    rig.fake->Plug(kUsbVendorId, 0x0301); // another product of the same maker
    BYTE abyBlock[12] = {};
    EXPECT_EQ(rig.usb->SendCmd(CMD_POLL), -1);
    EXPECT_EQ(rig.usb->SendBlock(abyBlock, 12), -1);
    EXPECT_TRUE(rig.fake->m_aWrites.empty());
    EXPECT_EQ(rig.fake->m_nOpen, 0);
}

TEST(MyUSB, FirstMatchingDeviceInListOrderIsOpened)
{
    auto pFake = std::make_unique<CFakeUsb>();
    CFakeUsb* fake = pFake.get();
    fake->Plug(0x1234, 0x0302);
    fake->Plug(kUsbVendorId, kUsbProductId);
    fake->Plug(kUsbVendorId, kUsbProductId);
    CMyUSB usb(std::move(pFake));
    fake->QueueRead({MS_READY});
    EXPECT_EQ(usb.SendCmd(CMD_POLL), 0);
    ASSERT_NE(fake->m_pOpened, nullptr);
    // The entry after the list head is the first device whose vendor and product both match; the
    // later duplicate is not chosen.
    EXPECT_EQ(fake->m_pOpened, fake->GetBusses()->devices->next);
}

TEST(MyUSB, JobBlockIsOneBulkWriteToItsEndpoint)
{
    UsbRig rig;
    std::vector<BYTE> block(600000);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<BYTE>(i);
    // 600000 bytes go out as one write with its full length returned, not split into packets.
    EXPECT_EQ(rig.usb->SendBlock(block.data(), 600000), 600000);
    ASSERT_EQ(rig.fake->m_aWrites.size(), 1u);
    EXPECT_EQ(rig.fake->m_aWrites[0].nEp, kUsbEpBlockOut);
    EXPECT_EQ(rig.fake->m_aWrites[0].nTimeoutMs, 1000);
    EXPECT_EQ(rig.fake->m_aWrites[0].abyData, block);
    EXPECT_TRUE(rig.fake->m_aReads.empty()); // no acknowledgement on USB
    EXPECT_EQ(rig.fake->m_nOpen, 0);
}

TEST(MyUSB, FailedClaimClosesTheDevice)
{
    UsbRig rig;
    // Once the claim fails, the device must still be closed and nothing may be written.
    rig.fake->m_bClaimFails = true;
    EXPECT_EQ(rig.usb->SendCmd(CMD_POLL), -1);
    EXPECT_EQ(rig.fake->m_nOpen, 0);
    EXPECT_TRUE(rig.fake->m_aWrites.empty());
}

// Regression: after one scan that found exactly one change the buses were never scanned
// again, so a controller that was unplugged and plugged back stayed lost.
TEST(MyUSB, ControllerPluggedBackInIsFoundAgain)
{
    UsbRig rig;
    rig.fake->QueueRead({MS_READY});
    ASSERT_EQ(rig.usb->SendCmd(CMD_POLL), 0);

    rig.fake->UnplugAll();
    rig.fake->Plug(kUsbVendorId, kUsbProductId);
    rig.fake->m_aCalls.clear();
    rig.fake->QueueRead({MS_PAUSED});
    EXPECT_EQ(rig.usb->SendCmd(CMD_POLL), 0);
    EXPECT_EQ(g_nMachineState, MS_PAUSED);
    // Each of the two opens rescans here, whereas a scan finding the single device is not
    // repeated, as the bare-command test shows.
    EXPECT_EQ(std::count(rig.fake->m_aCalls.begin(), rig.fake->m_aCalls.end(), "find_devices"),
              2); // once per open: the replug scan reported two changes
    EXPECT_EQ(rig.fake->m_nOpen, 0);
}

TEST(MyUSB, DevicePluggedInAfterStartIsFoundByTheRescan)
{
    UsbRig rig(false);
    // With no device present the command fails, and the next command scans again.
    EXPECT_EQ(rig.usb->SendCmd(CMD_POLL), -1);
    rig.fake->Plug(kUsbVendorId, kUsbProductId);
    rig.fake->QueueRead({MS_READY});
    EXPECT_EQ(rig.usb->SendCmd(CMD_POLL), 0);
}
