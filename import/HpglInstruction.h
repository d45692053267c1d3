// The records a plot read produces: moves, pen-down point runs, page advances, line-type
// changes and pen selections, in plotter units.
#pragma once

#include <span>

#include "platform/Types.h"

enum HpglInstrType : UINT
{
    HI_POINTS = 20,   // x, y pairs drawn with the pen down; the start point is not repeated
    HI_MOVE = 21,     // one x, y pair; always followed by the HI_POINTS that draws from it
    HI_PAGE = 22,     // no parameters
    HI_LINETYPE = 23, // 1 patterned, 0 solid; none after IN or DF
    HI_PEN = 24,      // the pen number, 0 when none was given
};

// One record as the list hands it out: its type and its parameters, which stay valid
// until the list changes.
struct HpglInstruction
{
    UINT nType = 0; // HpglInstrType
    std::span<const int> arrParams;
};
