/*
 * Builds outgoing command packets, decodes the two fixed-size data replies, checks machine
 * addresses and defines the shared machine state and connection flag. The decoders read
 * little-endian words at fixed offsets with no length check, so each needs a buffer of at least
 * kStatusReportSize or kStartPointSize bytes.
 */
#include "machine/Protocol.h"

#include <cstring>

std::atomic<BYTE> g_nMachineState{MS_INIT};
std::atomic<BYTE> g_bMachineConnected{0};

int BuildCmdPacket(BYTE nCmd, const BYTE* pData, int nLen, BYTE* pOut)
{
    // On -1 nothing has been written to pOut.
    if (nLen < 0 || nLen > kMaxPayload || (nLen > 0 && !pData))
        return -1;
    // The first byte is the whole packet length, code included: a 3-byte payload gives 5.
    pOut[0] = static_cast<BYTE>(nLen + 2);
    pOut[1] = nCmd;
    if (nLen > 0)
        std::memcpy(pOut + 2, pData, static_cast<std::size_t>(nLen));
    return nLen + 2;
}

StatusReport DecodeStatusReport(const BYTE* p)
{
    StatusReport report;
    report.nPosX = static_cast<std::int32_t>(GetLE32(p));
    report.nPosY = static_cast<std::int32_t>(GetLE32(p + 4));
    report.nPosZ = static_cast<std::int32_t>(GetLE32(p + 8));
    report.nDone = static_cast<std::int32_t>(GetLE32(p + 12));
    report.nTotal = static_cast<std::int32_t>(GetLE32(p + 16));
    return report;
}

StartPoint DecodeStartPoint(const BYTE* p)
{
    StartPoint start;
    start.nX = static_cast<std::int32_t>(GetLE32(p));
    start.nY = static_cast<std::int32_t>(GetLE32(p + 4));
    return start;
}

bool IsUsableMachineIP(DWORD dwIP)
{
    const DWORD dwFirst = dwIP & 0xFF;
    return dwFirst >= kMinMachineIPFirstOctet && dwFirst <= kMaxMachineIPFirstOctet;
}
