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

// The fields of the block in block order; also the names by which the machine settings
// dialog and the control panel refer to them.
enum ParamField : int
{
    PF_X_PULSE_PER_MM,
    PF_Y_PULSE_PER_MM,
    PF_Z_PULSE_PER_MM,
    PF_MACHINE_IP,
    PF_X_TRAVEL,
    PF_Y_TRAVEL,
    PF_X_OUT_PER_M,
    PF_Y_OUT_PER_M,
    PF_Z_IDLE_POS,
    PF_MILL_DEPTH_SP3,
    PF_MILL_DEPTH_SP4,
    PF_MILL_DEPTH_SP5,
    PF_MILL_DEPTH_SP6,
    PF_DRILL_DEPTH,
    PF_PEN_OFF_X,
    PF_PEN_OFF_Y,
    PF_KNIFE_OFF_X,
    PF_KNIFE_OFF_Y,
    PF_PERP_CORR,
    PF_DRAW_SPEED,
    PF_MILL_SPEED,
    PF_CUT_SPEED,
    PF_IDLE_SPEED,
    PF_PEN_PRESSURE,
    PF_KNIFE_PRESSURE,
    PF_AUTO_AIR_PUMP,
    PF_MOTOR_DELAY,
    PF_ACC_LEN,
    kParamFieldCount
};

// The values the machine settings dialog accepts for a field when the user types them.
// Inclusive; the address has no range.
struct CParamRange
{
    bool bLimited = false;
    double dMin = 0.0;
    double dMax = 0.0;
};
CParamRange ParamFieldRange(ParamField nField);

// The least steps per mm: no machine moves less than a step per mm (the dialog's least is
// 50). A random double lies between the two about 15 times in 4096, so a random reply with
// three scales passes about once in 20 million.
constexpr double kMinPulsePerMm = 1.0;
// The largest steps per mm: the longest travel a block can hold (65535 mm) must stay a
// 32-bit step count, as the machine counts its positions.
constexpr double kMaxPulsePerMm = 2147483647.0 / 65535.0;
// Whether the field can hold the value as it is: a scale from kMinPulsePerMm to
// kMaxPulsePerMm; a whole number from 0 to the largest its bytes hold, the address
// included (one the link cannot use is kept out of the working value by unpacking). A
// block read from the machine or a .mv3 file must fit, and so must a depth the control
// panel stores; the dialog's ranges are narrower.
bool ParamValueFitsField(ParamField nField, double dValue);
// The first field of the block whose value does not fit it, or -1.
int FirstParamNotFitting(const ParamBlock& block);

// The working values of g_Settings by field, as one consistent set.
using ParamValues = std::array<double, kParamFieldCount>;
ParamValues GetMachineWorkingValues();
// Stores every value into its working value as one set (integers truncated).
void SetMachineWorkingValues(const ParamValues& values);
// What unpacking the block makes of the values: every field as the block holds it, except
// those that would break a job (see UnpackMachineParams), which keep their value.
void UnpackParamBlock(const ParamBlock& block, ParamValues& values);
// The block of the values, keeping the low 16 or 8 bits of each integer.
ParamBlock PackParamValues(const ParamValues& values);

using ParamBytes = std::array<BYTE, kParamBlockSize>;

// Field by field; decoding and encoding again gives the same bytes, doubles included.
ParamBytes EncodeParamBlock(const ParamBlock& block);
ParamBlock DecodeParamBlock(const BYTE* p);

// The block as last read from the machine, packed for sending or loaded from a file.
// Another thread may change it: copy it with GetParamBlock / SetParamBlock.
extern ParamBlock g_ParamBlock;
ParamBlock GetParamBlock();
void SetParamBlock(const ParamBlock& block);

// Reads the block from the machine, keeps it and unpacks it, and marks the machine
// connected; 0, or -1 when the read failed or a value does not fit its field (nothing
// changed).
int ReadMachineParams();
// Packs the working values and writes the block to the machine; 0 or -1.
int SendMachineParams();

// Block to working values. Kept as read, but scales that do not fit their fields, a zero
// divisor and an address the link cannot use leave their working values as they were.
void UnpackMachineParams();
// Working values to block, keeping the low 16 or 8 bits of each.
void PackMachineParams();

// A .mv3 file holds the 62 bytes of the block and nothing else. Written atomically.
bool SaveMachineParamFile(const std::string& strPath, std::string* pstrError = nullptr);
bool SaveParamBlockFile(const std::string& strPath, const ParamBlock& block,
                        std::string* pstrError = nullptr);

enum class ParamFileResult
{
    Loaded,
    CannotRead, // missing, unreadable, not a plain file
    TooShort,   // fewer than 62 bytes
    DoesNotFit, // a value that does not fit its field
};
// Reads a .mv3 file's first 62 bytes. Only a whole block whose every value fits its field
// is taken, whatever the dialog's ranges: it is returned in *pBlock and nothing else
// changes.
ParamFileResult ReadMachineParamFile(const std::string& strPath, ParamBlock* pBlock,
                                     std::string* pstrError = nullptr);
// The same, and a block read becomes g_ParamBlock and is unpacked into the working values;
// anything else changes nothing.
ParamFileResult LoadMachineParamFile(const std::string& strPath, std::string* pstrError = nullptr);
