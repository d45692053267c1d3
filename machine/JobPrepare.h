// The machine job of the document's current page: the page regrouped, private copies of its
// curves smoothed and sheared, converted to motor steps in tool order, planned, and checked
// against the segment limit and the machine's travel.
#pragma once

#include "platform/Types.h"

class CTAVIDoc;

// Results of PrepareMachineData.
enum JobPrepareResult : int
{
    JOB_READY = 0,
    JOB_NO_DATA = 3, // also: the machine values cannot scale a job
    JOB_TOO_MANY_SEGMENTS = 4,
    JOB_BEYOND_X_TRAVEL = 5,
    JOB_BEYOND_Y_TRAVEL = 6,
    // The user stopped the job when asked about contours compensated on the wrong side; the
    // page is left as after any preparation and the job list empty.
    JOB_CANCELLED = 7,
};

// A job must have fewer records than this.
constexpr int kMaxJobSegments = 65520;

// Rebuilds g_arrSegments from the current page. nBaseX, nBaseY (the job origin in steps) and
// the head offsets apply only with bForMachine; the travel and segment-count messages are
// shown only then too. The document ends in curve selection with no pieces on the page. The
// job list and the output curves stay as they are after any result, so a simulation can
// still run a job beyond the travel. Closed milled contours of the grouped page whose
// compensation lies on the side opposite to their role are asked about once, for both kinds
// of job: compensated again, cut as set, or JOB_CANCELLED. Cutting them as set holds for
// every later job of the page until it changes (CTAVIDoc::KeepCompensationAsSet).
int PrepareMachineData(CTAVIDoc& doc, int nBaseX, int nBaseY, BOOL bForMachine);

// The steps of PrepareMachineData.
// Regroups the page piece by piece and copies its curves, closed where they nearly close,
// into m_arrOutCurves: GroupPageForJob, then FinishOutputCurves.
void PrepareOutputCurves(CTAVIDoc& doc);
// Empties m_arrOutCurves and groups the whole page into pieces from its geometry, in piece
// selection, so that the curves can be looked at in the roles the job gives them.
void GroupPageForJob(CTAVIDoc& doc);
// Back to curve selection with the pieces dissolved and the views told, then the copies.
void FinishOutputCurves(CTAVIDoc& doc);
// Simplifies every output curve except the pen's.
void SmoothOutputCurves(CTAVIDoc& doc);
// Shears the output curves to make up for axes that are not quite square.
void ApplySquareness(CTAVIDoc& doc);
// Appends the output curves' records in tool order (pen, knife, drill, milling from the
// shallowest depth), then the park move.
void BuildMachineSegments(CTAVIDoc& doc, int nBaseX, int nBaseY, BOOL bForMachine);
