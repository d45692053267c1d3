// MachineSegment is one motion record of the machine job; g_arrSegments is the job list
// that the curve output fills and the motion planning completes.
#pragma once

#include <cstdint>
#include <vector>

// The kind of motion, sent to the machine as the record's type byte.
enum SegType : char
{
    SEG_MOVE = 'M',      // all tools up; every curve's output begins with one
    SEG_PEN = '0',       // pen on a curve longer than 40 mm
    SEG_PEN_SHORT = '1', // pen on a curve of at most 40 mm
    SEG_KNIFE = '2',
    SEG_MILL3 = '3', // '0' plus the milling tool number
    SEG_MILL4 = '4',
    SEG_MILL5 = '5',
    SEG_MILL6 = '6',
    SEG_DRILL = '7', // one record at the hole, after the move to the same point
};

// Each record names a target point; its motion runs from the previous record's point.
// A creator sets nX, nY and cType; the planning passes derive the rest.
struct MachineSegment
{
    std::int32_t nX = 0;     // steps
    std::int32_t nY = 0;     // steps
    std::int32_t nDx = 0;    // steps from the previous record
    std::int32_t nDy = 0;    // steps from the previous record
    std::int32_t nLen = 0;   // steps, the longer axis of the motion
    std::int32_t nLen40 = 0; // 1/40 mm, at least 1
    std::int32_t nSteps = 0; // acceleration lengths in the motion, at least 1
    double dDir = 0.0;       // radians
    double dTurn = 0.0;      // radians, in (−π, π]
    std::int32_t nLook = 0;
    std::int32_t nSpeed = 0;
    std::int32_t nCorner = 0; // 0 none, 1 soft, 2 sharp
    char cType = 0;           // a SegType

    bool operator==(const MachineSegment&) const = default;
};

// The one job list, rebuilt from scratch for every job start and every simulation.
extern std::vector<MachineSegment> g_arrSegments;

// Set when a position of the job did not fit 32 bits and was clamped: such a job lies
// beyond the machine's travel on that axis. ClearMotionList clears them.
extern bool g_bJobOverflowX;
extern bool g_bJobOverflowY;

void ClearMotionList();

// Truncates a position toward zero; one outside the int32 range (or NaN) saturates and
// sets bOverflow, so the wrap never reaches the machine.
std::int32_t StepFromReal(double v, bool& bOverflow);
std::int32_t StepFromWide(long long v, bool& bOverflow);

// The machine values that scale or divide job positions (steps per mm, output per metre,
// acceleration length) are positive and finite; a job must not be built otherwise.
bool MachineScalesUsable();
