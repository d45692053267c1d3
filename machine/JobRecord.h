// The 12-byte upload form of one machine segment and the upload buffer the job is packed
// into; encoded field by field in little-endian.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Types.h"

constexpr int kJobRecordSize = 12;
// The upload buffer holds this many records; a longer job is not sent.
constexpr int kMaxJobRecords = 50000;

struct JobRecord
{
    std::int32_t nX = 0; // steps
    std::int32_t nY = 0; // steps
    BYTE bySpeed = 0;    // low byte of the segment's speed level
    BYTE byLook = 0;     // low byte of the segment's look-ahead count
    BYTE byType = 0;     // the segment type character
    BYTE byReserved = 0;

    bool operator==(const JobRecord&) const = default;
};

// Keeps only the low bytes of speed and look-ahead, as the machine expects.
JobRecord MakeJobRecord(std::int32_t nX, std::int32_t nY, int nSpeed, int nLook, char cType);

// Writes the 12 bytes of one record; the reserved byte always goes out as 0.
void EncodeJobRecord(const JobRecord& rec, BYTE* pOut);
JobRecord DecodeJobRecord(const BYTE* p);

// The upload buffer: records follow each other without gaps.
extern std::array<BYTE, static_cast<std::size_t>(kMaxJobRecords) * kJobRecordSize> g_aJobRecords;
