// Tool-radius compensation of CCurve: the milling path beside the drawn line.
#include <cmath>
#include <vector>

#include "geometry/Curve.h"
#include "geometry/GeomUtil.h"
#include "geometry/OffsetOutline.h"
#include "geometry/PathCheck.h"
#include "geometry/Settings.h"

namespace
{
// The cutter radius in millimetres; the setting is the diameter in 0.01 mm.
double CutterRadiusMm()
{
    return g_Settings.m_nDirllerDimension * 0.5 / 100.0;
}

// How much nearer than the radius a path may come to its curve: one unit of rounding.
constexpr double kClearanceSlack = 1.0;

// Curves up to this many points get the stepwise path first and keep it when it is safe. A
// longer curve goes straight to the one-step boundary, which is safe by construction: the
// steps cost as much as the boundary, and computing both would double the time of the
// largest curves only to keep a path that differs from the boundary by a unit here and there.
constexpr std::size_t kStepwiseLimit = 50000;

} // namespace

CPointArray CCurve::OffsetClosedArray(const CPointArray& pts, double d, BOOL bRight)
{
    const size_t n = pts.size();
    // The shift of each segment, computed once: every corner reads two of them.
    std::vector<double> sx(n - 1), sy(n - 1);
    for (size_t k = 0; k + 1 < n; ++k)
    {
        // sincos gives the bits of sin and cos, in one call.
        double dSin, dCos;
        ::sincos(SegmentAngle(pts[k], pts[k + 1]), &dSin, &dCos);
        if (bRight)
        {
            sx[k] = dSin * d;
            sy[k] = -dCos * d;
        }
        else
        {
            sx[k] = -dSin * d;
            sy[k] = dCos * d;
        }
    }
    CPointArray out;
    out.reserve(n);
    // The start corner takes the last segment that leads into it; the path need not end on
    // its first point.
    CPoint q0;
    if (pts[n - 1] == pts[0])
    {
        q0 = CornerFromShifts(pts[n - 2], pts[0], pts[1], sx[n - 2], sy[n - 2], sx[0], sy[0]);
    }
    else
    {
        const CPoint start[3] = {pts[n - 2], pts[0], pts[1]};
        q0 = OffsetCornerPoint(start, d, bRight);
    }
    out.push_back(q0);
    for (size_t k = 1; k + 1 < n; ++k)
        out.push_back(
            CornerFromShifts(pts[k - 1], pts[k], pts[k + 1], sx[k - 1], sy[k - 1], sx[k], sy[k]));
    out.push_back(q0);
    return out;
}

void CCurve::OffsetCompPath(double dMm)
{
    if (!m_bClosed || CompPts().size() < 2)
        return;
    const double off = dMm * 40.0;
    const BOOL bRight = m_bClockwise == 0 ? TRUE : FALSE;
    EditCompPts() = OffsetClosedArray(CompPts(), off, bRight);
}

void CCurve::StepwiseOutsideCompensation(double r)
{
    CalcOrientation();
    EditCompPts() = Pts();
    while (r > 0.8)
    {
        RemoveSelfIntersectionsComp();
        // A pass that changes nothing would change nothing the next time either.
        if (!SimplifyArray(EditCompPts()) && !SimplifyArray(EditCompPts()))
            SimplifyArray(EditCompPts());
        OffsetCompPath(0.5);
        r -= 0.5;
    }
    RemoveNearPointsComp();
    OffsetCompPath(r);
    RemoveSelfIntersectionsComp();
}

bool CCurve::CompPathIsSafe(double dRadius, bool bOutside) const
{
    const CPointArray& path = CompPts();
    if (dRadius <= kClearanceSlack)
        return true;
    if (path.size() < 4 || !(path.front() == path.back()))
        return false;
    const CPointArray line = ClosedPoints(Pts());
    if (!PathKeepsClearance(path, line, dRadius - kClearanceSlack) || PathCrossesItself(path))
        return false;
    // The path keeps away from the curve, so the curve lies wholly on one side of it.
    if (bOutside)
        return WindingNumber(path, line.front()) != 0;
    return WindingNumber(line, path.front()) != 0;
}

void CCurve::CalcOutsideCompensation()
{
    const double r = CutterRadiusMm();
    if (!m_bClosed || Pts().size() <= kStepwiseLimit)
    {
        StepwiseOutsideCompensation(r);
        // The stepwise path stays wherever it keeps the cutter off the curve. A short segment
        // after a concave corner reverses in one step and the next step's mitre blows it up,
        // and three truncations can eat more than a unit of a slanted edge: such a path is
        // replaced by the boundary of everything within the radius, taken in one step.
        if (!m_bClosed || CompPathIsSafe(r * 40.0, true))
        {
            CalcBoundingBox();
            return;
        }
    }
    else
    {
        CalcOrientation();
    }
    CPointArray path = COffsetOutline::Outside(Pts(), r * 40.0);
    if (!path.empty())
        EditCompPts().swap(path);
    else if (Pts().size() > kStepwiseLimit)
        StepwiseOutsideCompensation(r); // a curve too large for the boundary keeps the steps
    CalcBoundingBox();
}

void CCurve::CalcInsideCompensation()
{
    const double r = CutterRadiusMm();
    // A path that was computed for other points must not stay behind to be milled.
    if (!m_bClosed || Pts().size() < 3)
    {
        ClearCompPts();
        return;
    }
    const double dDiameter = r * 4.0 * 20.0;
    if (dDiameter > static_cast<double>(static_cast<long long>(m_nMaxX) - m_nMinX) ||
        dDiameter > static_cast<double>(static_cast<long long>(m_nMaxY) - m_nMinY))
    {
        ClearCompPts();
        return;
    }
    CalcOrientation();
    EditCompPts() = OffsetClosedArray(Pts(), r * 40.0, m_bClockwise == 1 ? TRUE : FALSE);
    // One mitred step reverses every edge shorter than its corners' shift and crosses over
    // where the hole is narrower than the cutter. Such a path is replaced by the largest
    // region that keeps the radius, or by none when no region does.
    if (!CompPathIsSafe(r * 40.0, false))
    {
        CPointArray path = COffsetOutline::Inside(Pts(), r * 40.0);
        EditCompPts().swap(path);
    }
}

void CCurve::CompensateFromCleanedCopy(int nComp)
{
    m_nComp = nComp;
    if (nComp != COMP_OUTSIDE && nComp != COMP_INSIDE)
    {
        ClearCompPts();
        return;
    }
    CCurve copy;
    copy.m_aPts = m_aPts;
    copy.m_bClosed = m_bClosed;
    copy.m_bClockwise = m_bClockwise;
    copy.TidyEnds();
    copy.Simplify();
    copy.Simplify();
    copy.Simplify();
    if (nComp == COMP_OUTSIDE)
    {
        copy.CalcOutsideCompensation();
    }
    else
    {
        // The size test reads the box of the points the path is made from.
        copy.CalcBoundingBox();
        copy.CalcInsideCompensation();
    }
    // The orientation the path was made for, where the compensation worked it out.
    m_bClockwise = copy.m_bClockwise;
    if (copy.CompPts().empty())
        ClearCompPts();
    else
        EditCompPts().swap(copy.EditCompPts());
}

void CCurve::RemoveSelfIntersectionsComp()
{
    if (CompPts().empty())
        return;
    RemoveSelfIntersectionsArray(EditCompPts());
}

void CCurve::SimplifyComp()
{
    if (CompPts().empty())
        return;
    SimplifyArray(EditCompPts());
}

void CCurve::RemoveNearPointsComp()
{
    if (CompPts().size() < 3)
        return;
    CPointArray& pts = EditCompPts();
    const size_t n = pts.size();
    // Each point is compared with the last one kept, as removal in place would do.
    size_t w = 1;
    for (size_t r = 1; r + 1 < n; ++r)
    {
        // The root of a square of 100 or more is 10 or more.
        const double dx = static_cast<double>(static_cast<long long>(pts[w - 1].x) - pts[r].x);
        const double dy = static_cast<double>(static_cast<long long>(pts[w - 1].y) - pts[r].y);
        if (dx * dx + dy * dy >= 100.0)
            pts[w++] = pts[r];
    }
    pts[w++] = pts[n - 1];
    pts.resize(w);
}

CPointArray ClosedPoints(const CPointArray& pts)
{
    CPointArray line(pts);
    if (!line.empty() && !(line.front() == line.back()))
        line.push_back(line.front());
    return line;
}
