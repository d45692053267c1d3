// CSimStepper walks a machine job the way the on-screen cutting simulation shows it: every
// motion that is not a move, converted back to drawing units, in steps of 2 units (0.05 mm),
// the last step of a motion ending exactly on its end point. Moves are not shown.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/MachineSegment.h"

// One step of the simulation, in drawing units.
struct SimStep
{
    std::int32_t nIndex = 0; // the record the motion starts at; it runs to the next record
    std::int32_t nX0 = 0;
    std::int32_t nY0 = 0;
    std::int32_t nX1 = 0;
    std::int32_t nY1 = 0;

    bool operator==(const SimStep&) const = default;
};

class CSimStepper
{
public:
    // Length of one step in drawing units.
    static constexpr double kStepUnits = 2.0;

    // The job and the machine's steps per mm it was built with (positive and finite).
    CSimStepper(std::span<const MachineSegment> job, double dXPulsePerMm, double dYPulsePerMm);

    // The next step; false once the job has been walked.
    bool Next(SimStep& step);
    // The record the walk has reached.
    std::int32_t Index() const { return static_cast<std::int32_t>(m_nRecord); }

private:
    // Finds the next motion to show, from m_nRecord on; false at the end of the job.
    bool BeginMotion();
    // The point k steps along the motion under way, truncated to units.
    void PointAt(long long k, std::int32_t& x, std::int32_t& y) const;

    std::span<const MachineSegment> m_job;
    double m_dXPulsePerMm;
    double m_dYPulsePerMm;
    std::size_t m_nRecord = 0;
    bool m_bInMotion = false;
    // The motion under way: its ends, direction and number of whole steps.
    double m_ax = 0, m_ay = 0, m_bx = 0, m_by = 0;
    double m_dCos = 0, m_dSin = 0;
    long long m_nSteps = 0;
    long long m_k = 0; // the next step along it; m_nSteps is the last, to the end point
    std::int32_t m_nAtX = 0, m_nAtY = 0; // where the next step starts
};
