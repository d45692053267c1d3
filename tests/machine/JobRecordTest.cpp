/*
 * Checks that a job record encodes to twelve little-endian bytes, keeps only the low byte of speed
 * and look, sends zero as its reserved byte, and decodes back to the same record.
 */
#include <gtest/gtest.h>

#include "machine/JobRecord.h"

TEST(JobRecord, EncodesLittleEndianWithLowBytesAndZeroReserve)
{
    // 300 is 0x12C, so its low byte is 0x2C (44); 511 is 0x1FF, giving 0xFF (255); -2 encodes as
    // FE FF FF FF.
    JobRecord rec = MakeJobRecord(-2, 0x01020304, 300, 511, 'M');
    EXPECT_EQ(rec.bySpeed, 44); // only the low byte goes to the machine
    EXPECT_EQ(rec.byLook, 255);
    rec.byReserved = 0x77; // never sent
    BYTE aby[kJobRecordSize];
    EncodeJobRecord(rec, aby);
    const BYTE abyExpected[kJobRecordSize] = {0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03,
                                              0x02, 0x01, 0x2C, 0xFF, 'M',  0x00};
    EXPECT_TRUE(std::equal(std::begin(aby), std::end(aby), abyExpected));

    // Decoding yields a zero reserved byte, so the record must match it to compare equal.
    rec.byReserved = 0;
    EXPECT_EQ(DecodeJobRecord(aby), rec);
}

TEST(JobRecord, UploadBufferHoldsFiftyThousandRecords)
{
    // 600000 bytes is 50000 records of twelve bytes each.
    EXPECT_EQ(g_aJobRecords.size(), 600000u);
}
