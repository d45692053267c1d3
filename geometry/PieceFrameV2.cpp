// The V2 outer frame of CPiece: clamp slots in the left side, optionally rounded right
// corners and two boxes near the left side, the frame grown by the cutter radius.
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

const char* const kFailedEn = "Failed  to create outline";

// Used for invalid values, frames too short for the slots, too many points and paths that do not
// fit; only a corner radius too wide for the frame goes to FailCorners.
void FailSlots()
{
    CFramePath::ShowFailure("外框太小，无法加入所有卡槽,创建外框失败", kFailedEn);
}

void FailCorners()
{
    CFramePath::ShowFailure("外框倒角半径设置过大,创建外框失败", kFailedEn);
}

// A quarter arc's length divided by 20, at least 3: radius 200 gives trunc(157.08 / 20) = 7.
int CornerSteps(int nRadius)
{
    return std::max(TruncToInt(nRadius * kPi * 0.25 / 20), 3);
}

// The slot shape in path units, the same for every slot of the frame.
struct SlotShape
{
    // Lf is the x of the frame's left edge, where every slot mouth sits; ri is the truncated
    // cutter radius by which the slot's sides are pulled in.
    double Lf = 0;
    double ri = 0;
    double h = 0;  // half width
    double Dp = 0; // depth from the frame path's edge
    double Rs = 0; // mouth fillet radius, 0 for a sharp mouth
    int nf = 3;
    int nb = 3;
    bool bArcBottom = false;
};

// Walks one slot downward, as the path walks the left side: the upper fillet from (Lf, yTop + Rs)
// to (Lf + Rs, yTop), then the bottom at Lf + Dp, then the lower fillet from (Lf + Rs, yBot) to
// (Lf, yBot - Rs); yc = 500, h = 60 and ri = 10 put the sides at 550 and 450.
void AddSlot(CFramePath& path, const SlotShape& s, double yc)
{
    const double yTop = std::trunc(yc + s.h - s.ri);
    const double yBot = std::trunc(yc - s.h + s.ri);
    const double xd = s.Lf + s.Dp;
    if (s.Rs == 0)
        path.Add(s.Lf, yTop);
    else
    {
        const double ox = s.Lf + s.Rs, oy = yTop + s.Rs;
        for (int i = 0; i <= s.nf; ++i)
        {
            const double a = i * kPi / s.nf * 0.5;
            path.Add(ox - s.Rs * std::cos(a), oy - s.Rs * std::sin(a));
        }
    }
    if (!s.bArcBottom)
    {
        path.Add(xd, yTop);
        path.Add(xd, yBot);
    }
    else
    {
        // The half circle has radius h - ri and is centred that far short of xd, so its middle
        // point reaches xd; its height is the integer midpoint of yTop and yBot.
        const double rho = s.h - s.ri;
        const double ox = xd - s.h + s.ri;
        const double oy =
            static_cast<double>((static_cast<long long>(yTop) + static_cast<long long>(yBot)) / 2);
        for (int i = 0; i <= s.nb; ++i)
        {
            const double a = i * kPi / s.nb;
            path.Add(ox + rho * std::sin(a), oy + rho * std::cos(a));
        }
    }
    if (s.Rs == 0)
        path.Add(s.Lf, yBot);
    else
    {
        const double ox = s.Lf + s.Rs, oy = yBot - s.Rs;
        for (int i = 0; i <= s.nf; ++i)
        {
            const double a = i * kPi / s.nf * 0.5;
            path.Add(ox - s.Rs * std::sin(a), oy + s.Rs * std::cos(a));
        }
    }
}
} // namespace

// Grows the frame by the cutter radius beyond the margins and cuts slots into its left side,
// returning 0, or -1 after a message. The piece's own extents are not changed; the grown edges go
// only into the frame curve's box, and nothing enters m_arrCurves until every check has passed.
int CPiece::CreateOutlineV2()
{
    const FrameParamsV2& p = g_FrameV2;
    const double r = g_Settings.m_nDirllerDimension * 0.2;
    const double dL = m_nMinX - p.dMarginLeft * 40 - r;
    const double dR = m_nMaxX + p.dMarginRight * 40 + r;
    const double dT = m_nMaxY + p.dMarginTop * 40 + r;
    const double dB = m_nMinY - p.dMarginBottom * 40 - r;
    // Boxes are built, and their sizes checked, only when both offsets are nonzero.
    const bool bBoxes = p.dBoxDx != 0 && p.dBoxDy != 0;

    // Values that are not numbers or would throw the frame out of the coordinate range are
    // refused with the first of the frame's messages.
    for (double v : {r, p.dMarginLeft * 40, p.dMarginRight * 40, p.dMarginTop * 40,
                     p.dMarginBottom * 40, p.dRadiusRT * 40, p.dRadiusRB * 40, p.dSlotRadius * 40,
                     p.dSlotDepth * 40, p.dSlotWidth * 40, p.dSlotT1 * 40, p.dSlotT2 * 40,
                     p.dSlotT3 * 40, p.dSlotB1 * 40, p.dSlotB2 * 40, p.dSlotB3 * 40})
    {
        if (!CFramePath::IsLength(v))
        {
            FailSlots();
            return -1;
        }
    }
    if (!CFramePath::IsCoord(dL) || !CFramePath::IsCoord(dR) || !CFramePath::IsCoord(dT) ||
        !CFramePath::IsCoord(dB) ||
        (bBoxes && (!CFramePath::IsLength(p.dBoxDx * 40) || !CFramePath::IsLength(p.dBoxDy * 40) ||
                    !CFramePath::IsLength(p.dBoxW * 40) || !CFramePath::IsLength(p.dBoxH * 40))))
    {
        FailSlots();
        return -1;
    }

    const int ri = TruncToInt(r);
    const int Lf = TruncToInt(dL);
    const int Rf = TruncToInt(dR);
    const int Tf = TruncToInt(dT);
    const int Bf = TruncToInt(dB);
    // Summed in 64-bit integers so min + max cannot overflow; the halving truncates toward zero.
    const int cy = static_cast<int>((static_cast<long long>(m_nMinY) + m_nMaxY) / 2);
    const int RTu = TruncToInt(p.dRadiusRT * 40);
    const int RBu = TruncToInt(p.dRadiusRB * 40);
    const int T1u = TruncToInt(p.dSlotT1 * 40);
    const int T2u = TruncToInt(p.dSlotT2 * 40);
    const int T3u = TruncToInt(p.dSlotT3 * 40);
    const int B1u = TruncToInt(p.dSlotB1 * 40);
    const int B2u = TruncToInt(p.dSlotB2 * 40);
    const int B3u = TruncToInt(p.dSlotB3 * 40);
    const int W = TruncToInt(p.dSlotWidth * 40);
    const int Dp = TruncToInt(p.dSlotDepth * 40);
    const int Rs = TruncToInt(p.dSlotRadius * 40);
    const int h = W / 2;

    // Each stack of slot offsets from the centre, plus the fillet, must fit in half the height: Tf
    // - Bf = 2000 gives 1000, so T1u + T2u + T3u + Rs + dSlotRadius above 1000 is refused.
    const double half = static_cast<double>(static_cast<long long>(Tf) - Bf) / 2;
    // The slot radius enters once more as its millimetre value.
    if (half < static_cast<long long>(T3u) + Rs + T2u + T1u + p.dSlotRadius ||
        half < static_cast<long long>(B3u) + Rs + B2u + B1u + p.dSlotRadius)
    {
        FailSlots();
        return -1;
    }
    const double dWidth = static_cast<double>(static_cast<long long>(Rf) - Lf);
    // Each right corner's radius plus the cutter radius must fit within the frame's width.
    if (ri + p.dRadiusRT * 40 > dWidth || ri + p.dRadiusRB * 40 > dWidth)
    {
        FailCorners();
        return -1;
    }

    SlotShape slot;
    slot.Lf = Lf;
    slot.ri = ri;
    slot.h = h;
    slot.Dp = Dp;
    slot.Rs = Rs;
    slot.nf = std::max(TruncToInt(Rs * kPi * 0.25 / 20), 3);
    // The bottom step count is trunc(W * pi / 40): W = 100 gives 7.
    slot.nb = std::max(TruncToInt(W * kPi * 0.25 / 10), 3);
    slot.bArcBottom = p.bSlotArcBottom != 0;
    const int nRT = CornerSteps(RTu);
    const int nRB = CornerSteps(RBu);
    // A slot costs two points for sharp mouths or nf + 1 per fillet, plus nb + 1 or two for its
    // bottom; seven slots and both corners together must stay within CFramePath::kMaxPoints.
    const double dSlotPoints =
        (Rs == 0 ? 2.0 : 2.0 * (slot.nf + 1)) + (slot.bArcBottom ? slot.nb + 1.0 : 2.0);
    if (7 * dSlotPoints + (nRT + 1.0) + (nRB + 1.0) > CFramePath::kMaxPoints)
    {
        FailSlots();
        return -1;
    }

    CFramePath path;
    // The path starts at the top-left and walks down the left side, so slots are added from
    // highest to lowest, and the centre slot is always cut.
    path.Add(Lf, Tf);
    const double y = cy;
    // Offsets accumulate outward from the centre, and a zero skips only its own slot: T1u = 200,
    // T2u = 0 and T3u = 150 cut slots at cy + 200 and cy + 350.
    if (p.dSlotT3 != 0)
        AddSlot(path, slot, y + T1u + T2u + T3u);
    if (p.dSlotT2 != 0)
        AddSlot(path, slot, y + T1u + T2u);
    if (p.dSlotT1 != 0)
        AddSlot(path, slot, y + T1u);
    AddSlot(path, slot, y);
    if (p.dSlotB1 != 0)
        AddSlot(path, slot, y - B1u);
    if (p.dSlotB2 != 0)
        AddSlot(path, slot, y - B1u - B2u);
    if (p.dSlotB3 != 0)
        AddSlot(path, slot, y - B1u - B2u - B3u);
    path.Add(Lf, Bf);
    // The lower-right arc runs from (Rf - RBu, Bf) to (Rf, Bf + RBu) and the upper-right one from
    // (Rf, Tf - RTu) to (Rf - RTu, Tf), keeping the counter-clockwise walk.
    if (p.dRadiusRB == 0)
        path.Add(Rf, Bf);
    else
    {
        const double ox = static_cast<double>(Rf) - RBu;
        const double oy = static_cast<double>(RBu) + Bf;
        for (int i = 0; i <= nRB; ++i)
        {
            const double a = i * kPi / nRB * 0.5;
            path.Add(ox + RBu * std::sin(a), oy - RBu * std::cos(a));
        }
    }
    if (p.dRadiusRT == 0)
        path.Add(Rf, Tf);
    else
    {
        const double ox = static_cast<double>(Rf) - RTu;
        const double oy = static_cast<double>(Tf) - RTu;
        for (int i = 0; i <= nRT; ++i)
        {
            const double a = i * kPi / nRT * 0.5;
            path.Add(ox + RTu * std::cos(a), oy + RTu * std::sin(a));
        }
    }
    path.Add(Lf, Tf);

    // Boxes above and below the centre line, both running counter-clockwise.
    CFramePath k1, k2;
    if (bBoxes)
    {
        // Both boxes share one x range, starting dBoxDx in from Lf and inset by ri; k1 starts
        // dBoxDy above cy and k2 the same distance below it.
        const double X0 = p.dBoxDx * 40 + Lf;
        const double x1 = std::trunc(ri + X0);
        const double x2 = std::trunc(p.dBoxW * 40 + X0 - ri);
        const double Y0 = p.dBoxDy * 40 + cy;
        const double y1 = std::trunc(ri + Y0);
        const double y2 = std::trunc(p.dBoxH * 40 + Y0 - ri);
        k1.Add(x1, y1);
        k1.Add(x2, y1);
        k1.Add(x2, y2);
        k1.Add(x1, y2);
        k1.Add(x1, y1);
        const double Y0m = cy - p.dBoxDy * 40;
        const double y1m = std::trunc(Y0m - ri);
        const double y2m = std::trunc(Y0m - p.dBoxH * 40 + ri);
        k2.Add(x1, y1m);
        k2.Add(x1, y2m);
        k2.Add(x2, y2m);
        k2.Add(x2, y1m);
        k2.Add(x1, y1m);
    }
    // All three paths are checked before any curve is taken, so a failure leaves m_arrCurves
    // untouched.
    if (!path.Fits() || !k1.Fits() || !k2.Fits())
    {
        FailSlots();
        return -1;
    }

    auto pFrame = path.TakeCurve();
    CFramePath::SetBox(*pFrame, Lf, Rf, Bf, Tf);
    // The frame goes in front of the existing curves; the boxes are appended after them.
    m_arrCurves.insert(m_arrCurves.begin(), std::move(pFrame));
    if (bBoxes)
    {
        for (CFramePath* pBoxPath : {&k1, &k2})
        {
            auto pBox = pBoxPath->TakeCurve();
            if (p.bBoxArcEnds)
                pBox->RectangleToRound();
            pBox->CalcBoundingBox();
            m_arrCurves.push_back(std::move(pBox));
        }
    }
    return 0;
}
