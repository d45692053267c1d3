#include "machine/SimSteps.h"

#include <cmath>

#include "geometry/GeomUtil.h"

CSimStepper::CSimStepper(std::span<const MachineSegment> job, double dXPulsePerMm,
                         double dYPulsePerMm)
    : m_job(job), m_dXPulsePerMm(dXPulsePerMm), m_dYPulsePerMm(dYPulsePerMm)
{
}

void CSimStepper::PointAt(long long k, std::int32_t& x, std::int32_t& y) const
{
    const double d = kStepUnits * static_cast<double>(k);
    x = TruncToInt(m_ax + d * m_dCos);
    y = TruncToInt(m_ay + d * m_dSin);
}

bool CSimStepper::BeginMotion()
{
    for (; m_nRecord + 1 < m_job.size(); ++m_nRecord)
    {
        const MachineSegment& a = m_job[m_nRecord];
        const MachineSegment& b = m_job[m_nRecord + 1];
        if (b.cType == SEG_MOVE)
            continue;
        // A job for the simulation has no offsets: this is the drawing's own position, up to
        // the truncation to steps.
        m_ax = a.nX * 40.0 / m_dXPulsePerMm;
        m_ay = a.nY * 40.0 / m_dYPulsePerMm;
        m_bx = b.nX * 40.0 / m_dXPulsePerMm;
        m_by = b.nY * 40.0 / m_dYPulsePerMm;
        const double dx = m_bx - m_ax;
        const double dy = m_by - m_ay;
        const double dAngle = std::atan2(dy, dx);
        m_dCos = std::cos(dAngle);
        m_dSin = std::sin(dAngle);
        const double dSteps = std::sqrt(dx * dx + dy * dy) * (1.0 / kStepUnits);
        // A motion too long to count is not one a drawing can hold; it is shown in one step.
        m_nSteps = std::isfinite(dSteps) && dSteps < 9.0e15 ? static_cast<long long>(dSteps) : 0;
        m_k = 0;
        m_nAtX = TruncToInt(m_ax);
        m_nAtY = TruncToInt(m_ay);
        m_bInMotion = true;
        return true;
    }
    return false;
}

bool CSimStepper::Next(SimStep& step)
{
    if (!m_bInMotion && !BeginMotion())
        return false;
    step.nIndex = static_cast<std::int32_t>(m_nRecord);
    step.nX0 = m_nAtX;
    step.nY0 = m_nAtY;
    if (m_nSteps <= 1 || m_k == m_nSteps)
    {
        // One step for a short motion, and the last one of a long motion: to the end point.
        step.nX1 = TruncToInt(m_bx);
        step.nY1 = TruncToInt(m_by);
        m_bInMotion = false;
        ++m_nRecord;
        return true;
    }
    ++m_k;
    PointAt(m_k, step.nX1, step.nY1);
    m_nAtX = step.nX1;
    m_nAtY = step.nY1;
    return true;
}
