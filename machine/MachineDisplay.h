// What the control panel shows of the machine (the state text with the job's progress, the
// axis positions, the stored depths) and the depth it stores from the Z position. Plain
// functions over the values the status poll publishes, so the texts are tested headless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "machine/ParamBlock.h"
#include "machine/Protocol.h"
#include "platform/Types.h"

// The state line: "未连接..." while not connected or in a state the machine never reports,
// else the state's text; while working, the done/total counts of the report.
std::string MachineStateText(BYTE bConnected, BYTE nState, const StatusReport& report,
                             int nLanguage);

// What the user is told once when a command to the machine failed (it may not have been
// carried out).
std::string CommandFailedText(int nLanguage);
// What the user is told once when a stop (jog stop, job stop, pause) could not be sent.
std::string StopNotSentText(int nLanguage);

// "X:12.50mm" from a position in steps; "X:--mm" while the scale cannot convert it.
std::string AxisPositionText(char cAxis, std::int32_t nSteps, double dStepsPerMm);

// A stored depth in 0.1 mm: "铣：刀深13.0mm" / "Mill:13.0mm" and "钻：孔深13.0mm" / "Drill:13.0mm".
std::string MillDepthText(int nDepth, int nLanguage);
std::string DrillDepthText(int nDepth, int nLanguage);

// The depth in 0.1 mm that a Z position of nPosZ steps stores into a depth field
// (truncated), or nothing when the field cannot hold it (below zero, beyond the field) or
// the scale cannot convert. The dialog's ranges do not apply: a height the user set up at
// the machine is taken as it is.
std::optional<int> DepthFromZPosition(ParamField nField, std::int32_t nPosZ, double dZPulsePerMm);

// What the user is told when the Z position cannot be stored as a depth.
std::string DepthRefusedText(int nLanguage);
