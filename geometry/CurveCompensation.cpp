// Tool-radius compensation of CCurve: the milling path beside the drawn line.
#include <cmath>

#include "geometry/Curve.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"

namespace
{
// The cutter radius in millimetres; the setting is the diameter in 0.01 mm.
double CutterRadiusMm()
{
    return g_Settings.m_nDirllerDimension * 0.5 / 100.0;
}
} // namespace

CPointArray CCurve::OffsetClosedArray(const CPointArray& pts, double d, BOOL bRight)
{
    const size_t n = pts.size();
    CPointArray out;
    out.reserve(n);
    // The start corner takes the last segment that leads into it.
    const CPoint start[3] = {pts[n - 2], pts[0], pts[1]};
    const CPoint q0 = OffsetCornerPoint(start, d, bRight);
    out.push_back(q0);
    for (size_t k = 1; k + 1 < n; ++k)
        out.push_back(OffsetCornerPoint(&pts[k - 1], d, bRight));
    out.push_back(q0);
    return out;
}

void CCurve::OffsetCompPath(double dMm)
{
    if (!m_bClosed || m_pCompPts->size() < 2)
        return;
    const double off = dMm * 40.0;
    const BOOL bRight = m_bClockwise == 0 ? TRUE : FALSE;
    *m_pCompPts = OffsetClosedArray(*m_pCompPts, off, bRight);
}

void CCurve::CalcOutsideCompensation()
{
    double r = CutterRadiusMm();
    CalcOrientation();
    *m_pCompPts = *m_pPts;
    while (r > 0.8)
    {
        RemoveSelfIntersectionsComp();
        SimplifyComp();
        SimplifyComp();
        SimplifyComp();
        OffsetCompPath(0.5);
        r -= 0.5;
    }
    RemoveNearPointsComp();
    OffsetCompPath(r);
    RemoveSelfIntersectionsComp();
    CalcBoundingBox();
}

void CCurve::CalcInsideCompensation()
{
    const double r = CutterRadiusMm();
    // A path that was computed for other points must not stay behind to be milled.
    if (!m_bClosed || m_pPts->size() < 3)
    {
        m_pCompPts->clear();
        return;
    }
    const double dDiameter = r * 4.0 * 20.0;
    if (dDiameter > static_cast<double>(static_cast<long long>(m_nMaxX) - m_nMinX) ||
        dDiameter > static_cast<double>(static_cast<long long>(m_nMaxY) - m_nMinY))
    {
        m_pCompPts->clear();
        return;
    }
    CalcOrientation();
    *m_pCompPts = OffsetClosedArray(*m_pPts, r * 40.0, m_bClockwise == 1 ? TRUE : FALSE);
}

void CCurve::RemoveSelfIntersectionsComp()
{
    RemoveSelfIntersectionsArray(*m_pCompPts);
}

void CCurve::SimplifyComp()
{
    SimplifyArray(*m_pCompPts);
}

void CCurve::RemoveNearPointsComp()
{
    CPointArray& pts = *m_pCompPts;
    const size_t n = pts.size();
    if (n < 3)
        return;
    // Each point is compared with the last one kept, as removal in place would do.
    size_t w = 1;
    for (size_t r = 1; r + 1 < n; ++r)
    {
        if (PointDistance(pts[w - 1], pts[r]) >= 10.0)
            pts[w++] = pts[r];
    }
    pts[w++] = pts[n - 1];
    pts.resize(w);
}
