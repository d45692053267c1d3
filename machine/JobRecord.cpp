/*
 * Packs machine segments into the 12-byte upload records and reads them back: MakeJobRecord
 * narrows a segment's values, EncodeJobRecord writes one record at a buffer position such as a
 * slot of g_aJobRecords, and DecodeJobRecord reads that layout back, reserved byte included.
 */
#include "machine/JobRecord.h"

#include "machine/Protocol.h"

std::array<BYTE, static_cast<std::size_t>(kMaxJobRecords) * kJobRecordSize> g_aJobRecords{};

JobRecord MakeJobRecord(std::int32_t nX, std::int32_t nY, int nSpeed, int nLook, char cType)
{
    JobRecord rec;
    rec.nX = nX;
    rec.nY = nY;
    // Only the low byte survives: a speed of 300 becomes 300 & 0xFF = 44.
    rec.bySpeed = static_cast<BYTE>(nSpeed & 0xFF);
    rec.byLook = static_cast<BYTE>(nLook & 0xFF);
    rec.byType = static_cast<BYTE>(cType);
    return rec;
}

void EncodeJobRecord(const JobRecord& rec, BYTE* pOut)
{
    PutLE32(pOut, static_cast<std::uint32_t>(rec.nX));
    PutLE32(pOut + 4, static_cast<std::uint32_t>(rec.nY));
    pOut[8] = rec.bySpeed;
    pOut[9] = rec.byLook;
    pOut[10] = rec.byType;
    pOut[11] = 0;
}

JobRecord DecodeJobRecord(const BYTE* p)
{
    JobRecord rec;
    rec.nX = static_cast<std::int32_t>(GetLE32(p));
    rec.nY = static_cast<std::int32_t>(GetLE32(p + 4));
    rec.bySpeed = p[8];
    rec.byLook = p[9];
    rec.byType = p[10];
    rec.byReserved = p[11];
    return rec;
}
