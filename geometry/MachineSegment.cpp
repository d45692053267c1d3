/*
 * Holds the job's motion list and per-axis overflow flags, converts positions to 32-bit steps, and
 * checks that the machine scales allow building a job.
 */
#include "geometry/MachineSegment.h"

#include <climits>
#include <cmath>

#include "geometry/Settings.h"

std::vector<MachineSegment> g_arrSegments;
bool g_bJobOverflowX = false;
bool g_bJobOverflowY = false;

void ClearMotionList()
{
    g_arrSegments.clear();
    g_bJobOverflowX = false;
    g_bJobOverflowY = false;
}

std::int32_t StepFromReal(double v, bool& bOverflow)
{
    // Truncation keeps anything above −2^31 − 1 and below 2^31.
    if (v > -2147483649.0 && v < 2147483648.0)
        return static_cast<std::int32_t>(v);
    // The flag is only ever set, never cleared, so one flag can collect overflow over many calls.
    bOverflow = true;
    // NaN fails both range comparisons above, so it reaches here and becomes 0 instead of a
    // clamped end.
    if (std::isnan(v))
        return 0;
    return v < 0.0 ? INT_MIN : INT_MAX;
}

std::int32_t StepFromWide(long long v, bool& bOverflow)
{
    if (v >= INT_MIN && v <= INT_MAX)
        return static_cast<std::int32_t>(v);
    bOverflow = true;
    return v < 0 ? INT_MIN : INT_MAX;
}

bool MachineScalesUsable()
{
    const double dX = g_Settings.m_dXPulsePerMm;
    const double dY = g_Settings.m_dYPulsePerMm;
    return std::isfinite(dX) && dX > 0.0 && std::isfinite(dY) && dY > 0.0 &&
           g_Settings.m_nXOutPerM > 0 && g_Settings.m_nYOutPerM > 0 && g_Settings.m_nAccLen > 0;
}
