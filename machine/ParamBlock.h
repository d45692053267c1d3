// The machine's 62-byte parameter block: its fields, the little-endian encoding used on
// the wire and in .mv3 files, and the exchange with the working values of the settings.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/Types.h"

constexpr int kParamBlockSize = 62;

struct ParamBlock
{
    double dXPulsePerMm = 0.0;
    double dYPulsePerMm = 0.0;
    double dZPulsePerMm = 0.0;
    DWORD dwMachineIP = 0; // first octet in the lowest byte
    WORD wXTravel = 0;
    WORD wYTravel = 0;
    WORD wXOutPerM = 0;
    WORD wYOutPerM = 0;
    WORD wZIdlePos = 0;
    std::array<WORD, 4> wMillDepth{};
    WORD wDrillDepth = 0;
    BYTE byPenOffX = 0;
    BYTE byPenOffY = 0;
    BYTE byKnifeOffX = 0;
    BYTE byKnifeOffY = 0;
    BYTE byPerpCorr = 0;
    BYTE byDrawSpeed = 0;
    BYTE byMillSpeed = 0;
    BYTE byCutSpeed = 0;
    BYTE byIdleSpeed = 0;
    BYTE byPenPressure = 0;
    BYTE byKnifePressure = 0;
    BYTE byAutoAirPump = 0;
    BYTE byMotorDelay = 0;
    BYTE byAccLen = 0;
};

using ParamBytes = std::array<BYTE, kParamBlockSize>;

// Field by field; decoding and encoding again gives the same bytes, doubles included.
ParamBytes EncodeParamBlock(const ParamBlock& block);
ParamBlock DecodeParamBlock(const BYTE* p);

// The block as last read from the machine, packed for sending or loaded from a file.
// Another thread may change it: copy it with GetParamBlock / SetParamBlock.
extern ParamBlock g_ParamBlock;
ParamBlock GetParamBlock();
void SetParamBlock(const ParamBlock& block);

// Reads the block from the machine, keeps it and unpacks it; 0 or -1 (nothing changed).
int ReadMachineParams();
// Packs the working values and writes the block to the machine; 0 or -1.
int SendMachineParams();

// Block to working values. Kept as read, but scales that would break a job (zero,
// negative or not finite) and an unusable address leave their working values as they were.
void UnpackMachineParams();
// Working values to block, keeping the low 16 or 8 bits of each.
void PackMachineParams();

// A .mv3 file holds the 62 bytes of the block and nothing else.
bool SaveMachineParamFile(const std::string& strPath, std::string* pstrError = nullptr);
// Reads the first 62 bytes into the block and unpacks it; a shorter file is refused and
// changes nothing.
bool LoadMachineParamFile(const std::string& strPath, std::string* pstrError = nullptr);
