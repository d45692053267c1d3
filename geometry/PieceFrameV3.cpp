// The V3 outer frame of CPiece: a rectangle at the margins whose left side carries the
// freely placed clamp slots of the slot table; the right corners can be rounded.
#include "geometry/Piece.h"

#include <algorithm>
#include <cmath>

#include "geometry/FrameParams.h"
#include "geometry/FramePath.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"

namespace
{
constexpr double kPi = CFramePath::kPi;

void FailRadius()
{
    CFramePath::ShowFailure("圆角半径设置过大,创建外框失败", "Radius of arc is too long");
}

bool IsBuildable(const SlotEntry& e)
{
    return CFramePath::IsLength(e.dDist * 40) && CFramePath::IsLength(e.dWidth * 40) &&
           CFramePath::IsLength(e.dDepth * 40) && CFramePath::IsLength(e.dRadius * 40);
}

// One slot, walked upward: lower fillet, bottom, upper fillet.
void AddSlot(CFramePath& path, const SlotEntry& e, double L, double B, double T, double cy,
             double r)
{
    const double Rf = e.dRadius * 40 + r;
    const int nf = std::clamp(TruncToInt(Rf * kPi * 0.5 / 40), 1, 100);
    const double yc = e.dDist * 40 + cy;
    const double hw = e.dWidth * 20 - r;
    const double yl = yc - hw;
    const double yu = yc + hw;
    const double xd = L + e.dDepth * 40;
    if ((yl - Rf < cy && yc < B) || (yl - Rf > cy && yc > T))
        return;

    double ox = L + Rf, oy = yl - Rf;
    for (int i = 0; i <= nf; ++i)
    {
        const double a = i * kPi * 0.5 / nf;
        path.Add(ox - Rf * std::cos(a), oy + Rf * std::sin(a));
    }
    if (!e.bArcBottom)
    {
        path.Add(xd, yl);
        path.Add(xd, yu);
    }
    else
    {
        const int nb = std::clamp(TruncToInt(hw * kPi / 40), 2, 100);
        ox = xd - hw;
        oy = yc;
        for (int i = 0; i <= nb; ++i)
        {
            const double a = i * kPi / nb;
            path.Add(ox + hw * std::sin(a), oy - hw * std::cos(a));
        }
    }
    ox = L + Rf;
    oy = yu + Rf;
    for (int i = 0; i <= nf; ++i)
    {
        const double a = i * kPi * 0.5 / nf;
        path.Add(ox - Rf * std::sin(a), oy - Rf * std::cos(a));
    }
}
} // namespace

int CPiece::CreateOutlineV3()
{
    const FrameParamsV3& p = g_FrameV3;
    const double L = m_nMinX - p.dMarginLeft * 40;
    const double Rr = m_nMaxX + p.dMarginRight * 40;
    const double T = m_nMaxY + p.dMarginTop * 40;
    const double B = m_nMinY - p.dMarginBottom * 40;
    const double cy = (B + T) * 0.5;
    const double Rc = p.dCornerRadius * 40;
    const double r = g_Settings.m_nDirllerDimension * 0.2;

    // Values that are not numbers or would throw the frame out of the coordinate range are
    // refused like a radius that does not fit.
    bool bValid =
        CFramePath::IsLength(p.dMarginLeft * 40) && CFramePath::IsLength(p.dMarginRight * 40) &&
        CFramePath::IsLength(p.dMarginTop * 40) && CFramePath::IsLength(p.dMarginBottom * 40) &&
        CFramePath::IsLength(Rc) && CFramePath::IsLength(r) && CFramePath::IsCoord(L) &&
        CFramePath::IsCoord(Rr) && CFramePath::IsCoord(T) && CFramePath::IsCoord(B);
    for (const SlotEntry& e : p.aSlots)
        if (e.bUsed && !IsBuildable(e))
            bValid = false;
    if (!bValid || 2 * Rc > Rr - L || 2 * Rc > T - B)
    {
        FailRadius();
        return -1;
    }

    const int n = std::clamp(TruncToInt(p.dCornerRadius * kPi), 1, 100);
    CFramePath path;
    path.Add(L, T);
    if (p.bRoundRT)
    {
        const double ox = Rr - Rc, oy = T - Rc;
        for (int i = 0; i <= n; ++i)
        {
            const double a = i * kPi / n * 0.5;
            path.Add(ox + Rc * std::sin(a), oy + Rc * std::cos(a));
        }
    }
    else
        path.Add(Rr, T);
    if (p.bRoundRB)
    {
        const double ox = Rr - Rc, oy = B + Rc;
        for (int i = 0; i <= n; ++i)
        {
            const double a = i * kPi / n * 0.5;
            path.Add(ox + Rc * std::cos(a), oy - Rc * std::sin(a));
        }
    }
    else
        path.Add(Rr, B);
    path.Add(L, B);
    // The table stands sorted by distance, largest first: walked backwards the slots come
    // from the bottom up, following the path up the left edge.
    for (auto it = p.aSlots.rbegin(); it != p.aSlots.rend(); ++it)
        if (it->bUsed)
            AddSlot(path, *it, L, B, T, cy, r);
    path.Add(L, T);
    if (!path.Fits())
    {
        FailRadius();
        return -1;
    }

    m_nMinX = TruncToInt(L);
    m_nMaxX = TruncToInt(Rr);
    m_nMinY = TruncToInt(B);
    m_nMaxY = TruncToInt(T);
    auto pFrame = path.TakeCurve();
    CFramePath::SetBox(*pFrame, m_nMinX, m_nMaxX, m_nMinY, m_nMaxY);
    m_arrCurves.insert(m_arrCurves.begin(), std::move(pFrame));
    m_arrCurves.front()->Reverse();
    return 0;
}
