// Feeds arbitrary polylines to the tool-radius compensation and the slot outline. Points sit
// on a coarse grid, so that collinear runs, touching corners, reversals and repeated points
// come often. Whatever the curve, the compensated path keeps the radius less one unit, no two
// of its segments cross, and it lies on the side it was asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "geometry/Curve.h"
#include "geometry/OffsetOutline.h"
#include "geometry/PathCheck.h"
#include "geometry/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize < 4)
        return 0;
    const int nMode = pData[0] % 3;
    const int nStep = 1 + pData[1] % 64;
    g_Settings.m_nDirllerDimension = 100 + (pData[2] % 8) * 50;
    g_Settings.m_bSlotRoundEnds = pData[3] % 2;
    CPointArray pts;
    for (std::size_t i = 4; i + 1 < nSize && pts.size() < 80; i += 2)
        pts.push_back(CPoint((pData[i] % 64) * nStep, (pData[i + 1] % 64) * nStep));
    if (pts.size() < 2)
        return 0;
    const double r = g_Settings.m_nDirllerDimension * 0.5 / 100.0 * 40.0;

    if (nMode == 2)
    {
        CCurve curve;
        curve.Pts() = pts;
        curve.OutlineOpenPath(r);
        const CPointArray& out = curve.Pts();
        if (out.size() < 2 || PathCrossesItself(out))
            std::abort();
        return 0;
    }

    pts.push_back(pts.front());
    CCurve curve;
    curve.Pts() = pts;
    curve.m_nTool = TOOL_MILL3;
    curve.CheckClosed();
    curve.CalcBoundingBox();
    if (nMode == 0)
        curve.CalcOutsideCompensation();
    else
        curve.CalcInsideCompensation();
    const CPointArray& path = curve.CompPts();
    // A curve of one point has no outside; an inside may be empty.
    if (path.size() < 4)
        return 0;
    if (!(path.front() == path.back()) || PathCrossesItself(path) ||
        !PathKeepsClearance(path, pts, r - 1.0))
        std::abort();
    if (nMode == 0 ? WindingNumber(path, pts.front()) == 0 : WindingNumber(pts, path.front()) == 0)
        std::abort();
    return 0;
}
