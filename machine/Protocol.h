// The command protocol shared by both links: packet layout, command codes, the machine
// state byte, the data replies and their little-endian decoding.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Types.h"

constexpr std::uint16_t kMachinePort = 5133;
constexpr int kMaxPayload = 62;
constexpr int kMaxPacket = kMaxPayload + 2;
constexpr int kMaxReply = 62;
// Transfers wait this long for a connection, a send or a reply.
constexpr int kLinkTimeoutMs = 1000;

enum MachineState : BYTE
{
    MS_INIT = 0,
    MS_HOMING = 1,
    MS_READY = 4,
    MS_WORKING = 6,
    MS_PAUSED = 7,
    MS_RAM_ERROR = 10,
    MS_PROCESSING = 11,
    MS_DISCONNECTED = 255,
};

// Codes 32 to 34 mean one thing without payload and a data read with a one-byte payload.
enum MachineCmd : BYTE
{
    CMD_JOG_STOP = 0,
    CMD_JOG_X_NEG = 1,
    CMD_JOG_X_POS = 2,
    CMD_JOG_Y_NEG = 3,
    CMD_JOG_Y_POS = 4,
    CMD_JOG_Z_NEG = 5,
    CMD_JOG_Z_POS = 6,
    CMD_VACUUM_ON = 7,
    CMD_VACUUM_OFF = 8,
    CMD_MILL_MOTOR_ON = 9,
    CMD_MILL_MOTOR_OFF = 10,
    CMD_PEN_DOWN = 11,
    CMD_PEN_UP = 12,
    CMD_KNIFE_DOWN = 13,
    CMD_KNIFE_UP = 14,
    CMD_SET_START = 16,
    CMD_GO_HOME = 17,
    CMD_Z_DRILL_DOWN = 18,
    CMD_Z_DRILL_UP = 19,
    CMD_STOP = 32,
    CMD_READ_PARAMS = 32,
    CMD_RUN = 33,
    CMD_READ_STATUS = 33,
    CMD_PAUSE = 34,
    CMD_READ_START = 34,
    CMD_WRITE_PARAMS = 50,
    CMD_JOB_HEADER = 51,
    CMD_POLL = 58,
};

constexpr int kStatusReportSize = 20;
constexpr int kStartPointSize = 8;

// Reply to CMD_READ_STATUS: position in steps and the job's progress.
struct StatusReport
{
    std::int32_t nPosX = 0;
    std::int32_t nPosY = 0;
    std::int32_t nPosZ = 0;
    std::int32_t nDone = 0;
    std::int32_t nTotal = 0;
};

// Reply to CMD_READ_START: the job origin in steps.
struct StartPoint
{
    std::int32_t nX = 0;
    std::int32_t nY = 0;
};

// The machine state as last reported; 255 after the link was lost.
extern std::atomic<BYTE> g_nMachineState;
// 1 after a successful parameter read, 0 after three failed polls.
extern std::atomic<BYTE> g_bMachineConnected;

inline void PutLE16(BYTE* p, std::uint16_t v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

inline void PutLE32(BYTE* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

inline void PutLE64(BYTE* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

inline std::uint16_t GetLE16(const BYTE* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t GetLE32(const BYTE* p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

inline std::uint64_t GetLE64(const BYTE* p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Builds length, code and payload into pOut (room for kMaxPacket bytes); returns the
// packet length, or -1 when the payload does not fit.
int BuildCmdPacket(BYTE nCmd, const BYTE* pData, int nLen, BYTE* pOut);

StatusReport DecodeStatusReport(const BYTE* p);
StartPoint DecodeStartPoint(const BYTE* p);

// The first octets of an address the link may connect to: not 0.x.x.x, multicast, reserved
// or broadcast.
constexpr DWORD kMinMachineIPFirstOctet = 1;
constexpr DWORD kMaxMachineIPFirstOctet = 223;
// True when the first octet, in the lowest byte, is one of those.
bool IsUsableMachineIP(DWORD dwIP);
