/*
 * Checks the controller protocol helpers. Command packets are built as a length byte, a command
 * code and the payload. Status reports and start points are decoded from little-endian 32-bit
 * fields as signed values. A rule decides which IPv4 addresses the link may be pointed at.
 */
#include <gtest/gtest.h>

#include "machine/Protocol.h"

TEST(Protocol, PacketCarriesLengthCodeAndPayload)
{
    BYTE abyPacket[kMaxPacket];
    const BYTE abyLen[1] = {kStatusReportSize};
    // The first byte counts the whole packet, itself and the code included, so one payload byte
    // gives 3.
    ASSERT_EQ(BuildCmdPacket(CMD_READ_STATUS, abyLen, 1, abyPacket), 3);
    EXPECT_EQ(abyPacket[0], 3);
    EXPECT_EQ(abyPacket[1], CMD_READ_STATUS);
    EXPECT_EQ(abyPacket[2], kStatusReportSize);

    // A null payload is accepted when its length is 0.
    EXPECT_EQ(BuildCmdPacket(CMD_POLL, nullptr, 0, abyPacket), 2);
    EXPECT_EQ(abyPacket[0], 2);

    BYTE abyPayload[63] = {};
    EXPECT_EQ(BuildCmdPacket(CMD_WRITE_PARAMS, abyPayload, 62, abyPacket), 64);
    EXPECT_EQ(abyPacket[0], 64);
    // 62 payload bytes make 64 with the length and code. 63 would make 65, and that packet is
    // refused with -1, as the next line's null payload with a nonzero length is.
    EXPECT_EQ(BuildCmdPacket(CMD_WRITE_PARAMS, abyPayload, 63, abyPacket), -1);
    EXPECT_EQ(BuildCmdPacket(CMD_WRITE_PARAMS, nullptr, 4, abyPacket), -1);
}

TEST(Protocol, StatusReportAndStartPointDecodeSignedLittleEndian)
{
    BYTE aby[kStatusReportSize] = {};
    // Negative values are stored as their two's complement, so decoding must give them back
    // signed.
    PutLE32(aby, static_cast<std::uint32_t>(-1600));
    PutLE32(aby + 4, 123456);
    PutLE32(aby + 8, static_cast<std::uint32_t>(-7));
    PutLE32(aby + 12, 50000);
    PutLE32(aby + 16, 50001);
    const StatusReport report = DecodeStatusReport(aby);
    EXPECT_EQ(report.nPosX, -1600);
    EXPECT_EQ(report.nPosY, 123456);
    EXPECT_EQ(report.nPosZ, -7);
    EXPECT_EQ(report.nDone, 50000);
    EXPECT_EQ(report.nTotal, 50001);

    // The start point reads the first two fields of the same buffer as X and Y.
    const StartPoint start = DecodeStartPoint(aby);
    EXPECT_EQ(start.nX, -1600);
    EXPECT_EQ(start.nY, 123456);
}

TEST(Protocol, UsableMachineAddresses)
{
    // The table accepts loopback, link-local, private and other addresses with a first octet up to
    // 223. It refuses a first octet of 0 or of 224 and above.
    struct Case
    {
        BYTE a, b, c, d;
        bool bUsable;
    } aCases[] = {
        {192, 168, 1, 100, true}, {10, 0, 0, 5, true},   {127, 0, 0, 1, true},
        {169, 254, 3, 4, true},   {1, 2, 3, 4, true},    {223, 255, 255, 255, true},
        {0, 0, 0, 0, false},      {0, 1, 2, 3, false},   {224, 0, 0, 1, false},
        {239, 1, 1, 1, false},    {240, 0, 0, 1, false}, {255, 255, 255, 255, false},
    };
    for (const Case& c : aCases)
    {
        // The first octet goes in the lowest byte. d is widened first so an octet of 128 or more
        // is not shifted into an int's sign bit.
        const DWORD dwIP = c.a | (c.b << 8) | (c.c << 16) | (static_cast<DWORD>(c.d) << 24);
        SCOPED_TRACE(std::to_string(c.a) + "." + std::to_string(c.b) + "." + std::to_string(c.c) +
                     "." + std::to_string(c.d));
        EXPECT_EQ(IsUsableMachineIP(dwIP), c.bUsable);
    }
}
