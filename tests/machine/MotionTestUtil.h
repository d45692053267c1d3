// Shared helpers of the motion planning tests: building records and printing them.
#pragma once

#include <ostream>
#include <vector>

#include "geometry/MachineSegment.h"

// Sets only the position and type; every other field stays as a default-constructed MachineSegment
// leaves it.
inline MachineSegment Seg(char cType, int nX, int nY)
{
    MachineSegment seg;
    seg.nX = nX;
    seg.nY = nY;
    seg.cType = cType;
    return seg;
}

// Prints every field, including direction, turn and deltas, so a failed comparison shows the whole
// record.
inline std::ostream& operator<<(std::ostream& os, const MachineSegment& s)
{
    return os << s.cType << '(' << s.nX << ',' << s.nY << ") d(" << s.nDx << ',' << s.nDy
              << ") len " << s.nLen << '/' << s.nLen40 << " steps " << s.nSteps << " dir " << s.dDir
              << " turn " << s.dTurn << " look " << s.nLook << " speed " << s.nSpeed << " corner "
              << s.nCorner;
}

// The fields the machine receives or the planning decides on, for table comparisons.
struct PlannedRec
{
    char cType = 0;
    int nX = 0;
    int nY = 0;
    int nLen = 0;
    int nLen40 = 0;
    int nSteps = 0;
    int nCorner = 0;
    int nSpeed = 0;
    int nLook = 0;

    // Compares all nine fields, so a difference in any one planned value fails the record.
    bool operator==(const PlannedRec&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PlannedRec& r)
{
    return os << r.cType << '(' << r.nX << ',' << r.nY << ") len " << r.nLen << '/' << r.nLen40
              << " steps " << r.nSteps << " corner " << r.nCorner << " speed " << r.nSpeed
              << " look " << r.nLook;
}

// Copies the current global segment list in its order, one record per segment, and leaves that
// list unchanged.
inline std::vector<PlannedRec> Planned()
{
    std::vector<PlannedRec> a;
    for (const MachineSegment& s : g_arrSegments)
        a.push_back(
            {s.cType, s.nX, s.nY, s.nLen, s.nLen40, s.nSteps, s.nCorner, s.nSpeed, s.nLook});
    return a;
}
