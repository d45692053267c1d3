// The motion planning of the machine job: passes that derive deltas, directions, over-cut,
// merged short segments, lengths, corner classes, speeds, acceleration steps and
// look-ahead for the records of g_arrSegments, each in place over the whole list.
#pragma once

#include <cstddef>
#include <cstdint>

// Each pass does nothing on an empty list and reads the machine values of g_Settings when
// it is called. Values that the job preparation refuses (see MachineScalesUsable) give
// meaningless but defined results, never undefined behaviour.
void CalcMotionAngles();
void ApplyOverCut();
void CalcMotionLengths();
void MergeShortSegments();
void ClassifyCorners();
void AssignSpeeds();
void SmoothSegmentSpeed();
void CalcMotionSteps();
void CalcLookAhead();
void SmoothLookAhead();

// Every pass above in the order the machine expects its job to be prepared.
void RunMotionPlanning();
// The same, with the planning taking the list nStride records at a time instead of its
// own choice (tests cut the list everywhere with small values).
void RunMotionPlanning(std::size_t nStride);

// The job's largest positions in steps, for the travel check.
extern std::int32_t g_nJobMaxX;
extern std::int32_t g_nJobMaxY;

// The largest nX and nY of the list into g_nJobMaxX and g_nJobMaxY, starting from the
// first record's values, so negative positions count too; an empty list leaves them.
void CalcMotionMaxXY();
