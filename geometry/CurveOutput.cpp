// Conversion of a curve into motion records of the machine job: drawing units to motor
// steps, with the offsets of the head that works the tool.
#include <cmath>

#include "geometry/Curve.h"
#include "geometry/MachineSegment.h"
#include "geometry/Settings.h"

namespace
{
// A pen curve up to 40 mm long is drawn at the short-curve speeds.
constexpr double kLongPenCurve = 1600.0;

// Fixed head positions relative to the machine origin, in whole millimetres.
constexpr int kPenHeadY = 70;
constexpr int kKnifeHeadY = 100;
constexpr int kSpindleHeadX = 35;

// The machine values of one curve's conversion, read once so that a parameter read on the
// poll thread cannot change them halfway through the curve.
struct StepScale
{
    double dXPulse = g_Settings.m_dXPulsePerMm;
    double dYPulse = g_Settings.m_dYPulsePerMm;
    int nXOut = g_Settings.m_nXOutPerM;
    int nYOut = g_Settings.m_nYOutPerM;
};

// Offsets are whole steps; they stay doubles so that a wild machine value ends as a
// clamped, flagged position instead of an out-of-range integer conversion.
struct StepOffset
{
    double dX = 0.0;
    double dY = 0.0;
};

double WholeMm(int nSetting, int nHead)
{
    return static_cast<double>(static_cast<long long>(nSetting) + nHead);
}

// Holder offsets in 0.1 mm, head position in whole millimetres.
StepOffset HeadOffset(const StepScale& sc, int nHolderX, int nHolderY, int nHeadY, int nBaseX,
                      int nBaseY)
{
    const double dMmX = nHolderX * 0.1 + WholeMm(g_Settings.m_nCncStartX, 0);
    const double dMmY = nHolderY * 0.1 + WholeMm(g_Settings.m_nCncStartY, nHeadY);
    return {std::trunc(dMmX * sc.dXPulse + nBaseX), std::trunc(dMmY * sc.dYPulse + nBaseY)};
}

// The spindle head carries no holder offset.
StepOffset SpindleOffset(const StepScale& sc, int nBaseX, int nBaseY)
{
    return {std::trunc(WholeMm(g_Settings.m_nCncStartX, kSpindleHeadX) * sc.dXPulse + nBaseX),
            std::trunc(g_Settings.m_nCncStartY * sc.dYPulse + nBaseY)};
}

// The scale correction applies to the drawing only, not to the offsets.
MachineSegment MakeRecord(const StepScale& sc, const CPoint& pt, const StepOffset& off, char cType)
{
    MachineSegment seg;
    seg.nX = StepFromReal(pt.x * 250.0 / sc.nXOut * sc.dXPulse + off.dX, g_bJobOverflowX);
    seg.nY = StepFromReal(pt.y * 250.0 / sc.nYOut * sc.dYPulse + off.dY, g_bJobOverflowY);
    seg.cType = cType;
    return seg;
}

// The first point is the move to the start of the curve; the others are worked.
void AppendPath(const StepScale& sc, const CPointArray& pts, const StepOffset& off, char cWork)
{
    for (size_t i = 0; i < pts.size(); ++i)
        g_arrSegments.push_back(
            MakeRecord(sc, pts[i], off, i == 0 ? static_cast<char>(SEG_MOVE) : cWork));
}
} // namespace

void CCurve::OutputPen(int nBaseX, int nBaseY, BOOL bForMachine) const
{
    const StepScale sc;
    const StepOffset off = bForMachine
                               ? HeadOffset(sc, g_Settings.m_nPenOffX, g_Settings.m_nPenOffY,
                                            kPenHeadY, nBaseX, nBaseY)
                               : StepOffset{};
    AppendPath(sc, Pts(), off, kLongPenCurve >= m_dLength ? SEG_PEN_SHORT : SEG_PEN);
}

void CCurve::OutputKnife(int nBaseX, int nBaseY, BOOL bForMachine) const
{
    const StepScale sc;
    const StepOffset off = bForMachine
                               ? HeadOffset(sc, g_Settings.m_nKnifeOffX, g_Settings.m_nKnifeOffY,
                                            kKnifeHeadY, nBaseX, nBaseY)
                               : StepOffset{};
    AppendPath(sc, Pts(), off, SEG_KNIFE);
}

void CCurve::OutputDrill(int nBaseX, int nBaseY, BOOL bForMachine) const
{
    // Only a one-point curve is a hole.
    if (Pts().size() != 1)
        return;
    const StepScale sc;
    const StepOffset off = bForMachine ? SpindleOffset(sc, nBaseX, nBaseY) : StepOffset{};
    g_arrSegments.push_back(MakeRecord(sc, Pts().front(), off, SEG_MOVE));
    g_arrSegments.push_back(MakeRecord(sc, Pts().front(), off, SEG_DRILL));
}

void CCurve::OutputMill(int nBaseX, int nBaseY, BOOL bForMachine) const
{
    // A curve marked for compensation is milled along its compensated path or not at all.
    const CPointArray& pts = m_nComp != COMP_NONE ? CompPts() : Pts();
    const StepScale sc;
    const StepOffset off = bForMachine ? SpindleOffset(sc, nBaseX, nBaseY) : StepOffset{};
    AppendPath(sc, pts, off, static_cast<char>('0' + m_nTool));
}
