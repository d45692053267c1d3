/*
 * Turns the entities of a DXF store into curves of integer points: each coordinate is multiplied
 * by the unit factor and truncated, while lines, points and polylines keep their vertices and
 * circles become regular polygons. DxfDrawingToCurves walks the entities in file order and hands
 * each the points still left of kMaxDxfImportPoints. Faulty entities are counted and left out, and
 * the first entity over budget drops every curve gathered.
 */
#include "import/DxfConvert.h"

#include <cmath>

namespace
{
// trunc(v × U) when it fits 32 bits.
bool ToUnits(double v, int nUnit, int& n)
{
    const double d = v * nUnit;
    // Written so that NaN fails too, as every comparison with it is false; the open lower bound
    // still admits -2147483648.5, which truncates to the smallest int.
    if (!(d > -2147483649.0 && d < 2147483648.0))
        return false;
    n = static_cast<int>(d);
    return true;
}

bool ToPoint(const DxfPoint& pt, int nUnit, CPoint& out)
{
    return ToUnits(pt.x, nUnit, out.x) && ToUnits(pt.y, nUnit, out.y);
}

DxfEntityResult CirclePoints(const DxfEntity& e, int nUnit, std::size_t nBudget,
                             std::vector<CPoint>& aPoints)
{
    const double cx = e.aPoints[0].x, cy = e.aPoints[0].y, r = e.dRadius;
    // One point per 40 units of circumference: r = 1 with nUnit = 40 gives dN = 2π ≈ 6.28, so n =
    // 6, raised to 8.
    const double dN = r * 6.283185307 * nUnit / 40.0;
    if (!std::isfinite(dN) || dN > kMaxDxfCirclePoints)
        return DXF_SKIPPED;
    int n = static_cast<int>(dN);
    if (n < 8)
        n = 8;
    // One more point than n for the closing copy of the first.
    if (static_cast<std::size_t>(n) + 1 > nBudget)
        return DXF_OVER_BUDGET;
    aPoints.resize(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i)
    {
        // Angle steps of 2π/n, so the n points are spaced evenly around the circle.
        const double a = 2 * i * 3.1415926535 / n;
        if (!ToUnits(cx + r * std::cos(a), nUnit, aPoints[i].x) ||
            !ToUnits(cy + r * std::sin(a), nUnit, aPoints[i].y))
            return DXF_SKIPPED;
    }
    // The closing point is the first one exactly, so the curve is really closed.
    aPoints[n] = aPoints[0];
    return DXF_CURVE;
}
} // namespace

DxfEntityResult DxfEntityToCurve(const CDxfStore& store, const DxfEntity& e, int nUnit,
                                 DxfCurve& curve, std::size_t nPointBudget)
{
    if (e.bDeleted)
        return DXF_IGNORED;
    const DxfLayer* pLayer = store.FindLayer(e.strLayer);
    // An entity with its own colour on a layer that is off stays hidden; one that takes its
    // colour from the layer or block is converted all the same.
    if (pLayer && e.nColor != DXF_COLOR_BYBLOCK && e.nColor != DXF_COLOR_BYLAYER &&
        pLayer->nColor < 0)
        return DXF_IGNORED;

    curve.aPoints.clear();
    switch (e.nKind)
    {
    case DXF_LINE:
    case DXF_POINT:
    case DXF_POLYLINE:
        if (e.aPoints.empty())
            return DXF_IGNORED;
        if (e.bBadNumber)
            return DXF_SKIPPED;
        if (e.aPoints.size() > nPointBudget)
            return DXF_OVER_BUDGET;
        curve.nTool = e.nKind == DXF_POINT ? 7 : 1;
        curve.aPoints.resize(e.aPoints.size());
        for (std::size_t i = 0; i < e.aPoints.size(); ++i)
        {
            if (!ToPoint(e.aPoints[i], nUnit, curve.aPoints[i]))
                return DXF_SKIPPED;
        }
        return DXF_CURVE;
    case DXF_CIRCLE:
        if (e.aPoints.empty())
            return DXF_IGNORED;
        if (e.bBadNumber)
            return DXF_SKIPPED;
        curve.nTool = 3;
        return CirclePoints(e, nUnit, nPointBudget, curve.aPoints);
    default:
        return DXF_IGNORED;
    }
}

DxfConversion DxfDrawingToCurves(const CDxfStore& store, int nUnit)
{
    DxfConversion result;
    result.aCurves.reserve(store.m_aEntities.size());
    std::size_t nPoints = 0;
    for (const DxfEntity& e : store.m_aEntities)
    {
        DxfCurve curve;
        // Each accepted curve keeps within its budget, so this difference never falls below zero.
        switch (DxfEntityToCurve(store, e, nUnit, curve, kMaxDxfImportPoints - nPoints))
        {
        case DXF_CURVE:
            nPoints += curve.aPoints.size();
            result.aCurves.push_back(std::move(curve));
            break;
        case DXF_SKIPPED:
            ++result.nSkipped;
            break;
        case DXF_OVER_BUDGET:
            // Keeps the count of skipped entities but returns none of the curves.
            return DxfConversion{{}, result.nSkipped, true};
        case DXF_IGNORED:
            break;
        }
    }
    return result;
}
