#include "document/FrameFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "document/FramePieceCheck.h"
#include "document/NestedContour.h"
#include "geometry/FrameParams.h"
#include "geometry/FramePath.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
constexpr double kPi = CFramePath::kPi;
// How far a scan for a setting that fits goes from the value set, in millimetres.
constexpr double kScanReach = 300.0;

struct SPieceBox
{
    int nMinX = 0;
    int nMaxX = 0;
    int nMinY = 0;
    int nMaxY = 0;
};

// The box CPiece::RecalcBoundingBox gives a piece of these curves: a curve without points
// counts as the point (0, 0).
SPieceBox PieceBoxOf(const std::vector<const CCurve*>& curves)
{
    SPieceBox box;
    for (std::size_t i = 0; i < curves.size(); ++i)
    {
        SPieceBox b;
        const CPointArray& pts = curves[i]->Pts();
        if (!pts.empty())
        {
            const SGridBox g = BoxOfPoints(pts);
            b = {static_cast<int>(g.nMinX), static_cast<int>(g.nMaxX), static_cast<int>(g.nMinY),
                 static_cast<int>(g.nMaxY)};
        }
        if (i == 0)
        {
            box = b;
            continue;
        }
        box.nMinX = std::min(box.nMinX, b.nMinX);
        box.nMaxX = std::max(box.nMaxX, b.nMaxX);
        box.nMinY = std::min(box.nMinY, b.nMinY);
        box.nMaxY = std::max(box.nMaxY, b.nMaxY);
    }
    return box;
}

// The variant's builders on the piece, whose box is current; their result.
int RunBuilders(CPiece& piece, EFrameVariant nVariant)
{
    switch (nVariant)
    {
    case EFrameVariant::V1:
    {
        // Boxes placed around a frame that was refused would be milled into the template
        // after the user was told the frame failed.
        const int nResult = piece.CreateOutlineV1();
        if (nResult == 0)
            piece.AddLocatingBoxesV1();
        return nResult;
    }
    case EFrameVariant::V2:
        return piece.CreateOutlineV2();
    case EFrameVariant::V3:
        return piece.CreateOutlineV3();
    }
    return -1;
}

// The builders read only the piece's box, so a piece without curves gives the same frame.
STrialFrame BuildOnBox(const SPieceBox& box, EFrameVariant nVariant)
{
    STrialFrame trial;
    CPiece piece;
    piece.m_nMinX = box.nMinX;
    piece.m_nMaxX = box.nMaxX;
    piece.m_nMinY = box.nMinY;
    piece.m_nMaxY = box.nMaxY;
    trial.nResult = RunBuilders(piece, nVariant);
    if (trial.nResult != 0)
        return trial;
    trial.pFrame = std::move(piece.m_arrCurves.front());
    for (std::size_t i = 1; i < piece.m_arrCurves.size(); ++i)
        trial.boxes.push_back(std::move(piece.m_arrCurves[i]));
    return trial;
}

// Settings changed to try a frame come back, however the trial ends.
class CFrameParamsGuard
{
public:
    CFrameParamsGuard() = default;
    ~CFrameParamsGuard()
    {
        g_FrameV1 = m_v1;
        g_FrameV2 = m_v2;
        g_FrameV3 = m_v3;
    }
    CFrameParamsGuard(const CFrameParamsGuard&) = delete;
    CFrameParamsGuard& operator=(const CFrameParamsGuard&) = delete;

private:
    FrameParamsV1 m_v1 = g_FrameV1;
    FrameParamsV2 m_v2 = g_FrameV2;
    FrameParamsV3 m_v3 = g_FrameV3;
};

double& Margin(EFrameVariant nVariant, int nSide)
{
    auto pick = [nSide](auto& p) -> double&
    {
        switch (nSide)
        {
        case FRAME_SIDE_LEFT:
            return p.dMarginLeft;
        case FRAME_SIDE_BOTTOM:
            return p.dMarginBottom;
        case FRAME_SIDE_RIGHT:
            return p.dMarginRight;
        default:
            return p.dMarginTop;
        }
    };
    switch (nVariant)
    {
    case EFrameVariant::V1:
        return pick(g_FrameV1);
    case EFrameVariant::V2:
        return pick(g_FrameV2);
    default:
        return pick(g_FrameV3);
    }
}

// ---- Where on the frame a conflict lies ---------------------------------------------------

enum ECorner
{
    CORNER_LT,
    CORNER_LB,
    CORNER_RB,
    CORNER_RT,
};

struct SCornerShape
{
    bool bRound = false;
    double dRadius = 0; // units
    int nSteps = 1;     // of the quarter arc
};

// What the frame is made of, as far as naming a place on it needs.
struct SFrameShape
{
    double L = 0, R = 0, B = 0, T = 0;  // the frame's box
    SCornerShape corners[4];            // by ECorner
    int nFeatureSide = FRAME_SIDE_NONE; // the side with the notches or slots
    double dFeatureDepth = 0;           // how far they reach in from it
};

SFrameShape ShapeOf(EFrameVariant nVariant, const CCurve& frame)
{
    SFrameShape s;
    const SGridBox b = BoxOfPoints(frame.Pts());
    s.L = static_cast<double>(b.nMinX);
    s.R = static_cast<double>(b.nMaxX);
    s.B = static_cast<double>(b.nMinY);
    s.T = static_cast<double>(b.nMaxY);
    const double r = g_Settings.m_nDirllerDimension * 0.2;
    switch (nVariant)
    {
    case EFrameVariant::V1:
    {
        const FrameParamsV1& p = g_FrameV1;
        const int nSide = p.nNotchSide >= FRAME_SIDE_LEFT && p.nNotchSide <= FRAME_SIDE_TOP
                              ? p.nNotchSide
                              : FRAME_SIDE_NONE;
        const double Rc = p.dCornerRadius * 40;
        const int n = std::clamp(TruncToInt(p.dCornerRadius * kPi), 1, 100);
        // The corners at the ends of the notched side are sharp.
        s.corners[CORNER_LT] = {p.bRoundLT && nSide != FRAME_SIDE_LEFT && nSide != FRAME_SIDE_TOP,
                                Rc, n};
        s.corners[CORNER_LB] = {
            p.bRoundLB && nSide != FRAME_SIDE_LEFT && nSide != FRAME_SIDE_BOTTOM, Rc, n};
        s.corners[CORNER_RB] = {
            p.bRoundRB && nSide != FRAME_SIDE_BOTTOM && nSide != FRAME_SIDE_RIGHT, Rc, n};
        s.corners[CORNER_RT] = {p.bRoundRT && nSide != FRAME_SIDE_RIGHT && nSide != FRAME_SIDE_TOP,
                                Rc, n};
        s.nFeatureSide = nSide;
        const double dHalf = std::fabs(std::trunc(p.dNotchWidth * 40 - 2 * r) / 2);
        s.dFeatureDepth = std::max(0.0, std::trunc(p.dNotchDepth * 40 - r)) + dHalf;
        break;
    }
    case EFrameVariant::V2:
    {
        const FrameParamsV2& p = g_FrameV2;
        auto corner = [](double dRadius)
        {
            const int nUnits = TruncToInt(dRadius * 40);
            return SCornerShape{dRadius != 0, static_cast<double>(nUnits),
                                std::max(TruncToInt(nUnits * kPi * 0.25 / 20), 3)};
        };
        s.corners[CORNER_RB] = corner(p.dRadiusRB);
        s.corners[CORNER_RT] = corner(p.dRadiusRT);
        s.nFeatureSide = FRAME_SIDE_LEFT;
        // A slot narrower than the cutter turns its round bottom inside out, past the depth.
        const double dBottom = std::fabs(TruncToInt(p.dSlotWidth * 40) / 2 - TruncToInt(r));
        s.dFeatureDepth = std::max(0.0, std::trunc(p.dSlotDepth * 40)) + dBottom;
        break;
    }
    case EFrameVariant::V3:
    {
        const FrameParamsV3& p = g_FrameV3;
        const double Rc = p.dCornerRadius * 40;
        const int n = std::clamp(TruncToInt(p.dCornerRadius * kPi), 1, 100);
        s.corners[CORNER_RT] = {p.bRoundRT != 0, Rc, n};
        s.corners[CORNER_RB] = {p.bRoundRB != 0, Rc, n};
        for (const SlotEntry& e : p.aSlots)
        {
            if (e.bUsed)
            {
                s.nFeatureSide = FRAME_SIDE_LEFT;
                s.dFeatureDepth =
                    std::max(s.dFeatureDepth, e.dDepth * 40 + std::fabs(e.dWidth * 20 - r));
            }
        }
        break;
    }
    }
    return s;
}

enum class EZone
{
    Edge,    // a straight side of the frame (nWhere: the FrameSide)
    Corner,  // a rounded corner (nWhere: the ECorner)
    Feature, // the notches or clamp slots (nWhere: their FrameSide)
};

struct SPlace
{
    EZone nZone = EZone::Edge;
    int nWhere = FRAME_SIDE_LEFT;
};

// The part of the frame a conflict lies on: a point on its path, or a point of a curve it
// leaves outside.
SPlace Classify(const DPoint& x, const SFrameShape& s)
{
    const double tol = kContourTolerance;
    for (int c = 0; c < 4; ++c)
    {
        const SCornerShape& k = s.corners[c];
        if (!k.bRound || !(k.dRadius > 0))
            continue;
        const bool bLeft = c == CORNER_LT || c == CORNER_LB;
        const bool bTop = c == CORNER_LT || c == CORNER_RT;
        // Depths into the frame from the corner's two edges.
        const double ax = bLeft ? x.x - s.L : s.R - x.x;
        const double ay = bTop ? s.T - x.y : x.y - s.B;
        if (ax < -tol || ay < -tol || ax > k.dRadius + tol || ay > k.dRadius + tol)
            continue;
        // On the arc or beyond it, allowing for its chords.
        const double dSag = k.dRadius * (1 - std::cos(kPi / (4.0 * k.nSteps)));
        if (std::hypot(ax - k.dRadius, ay - k.dRadius) >= k.dRadius - dSag - 2 * tol)
            return {EZone::Corner, c};
    }
    auto depth = [&](int nSide)
    {
        switch (nSide)
        {
        case FRAME_SIDE_LEFT:
            return x.x - s.L;
        case FRAME_SIDE_BOTTOM:
            return x.y - s.B;
        case FRAME_SIDE_RIGHT:
            return s.R - x.x;
        default:
            return s.T - x.y;
        }
    };
    if (s.nFeatureSide != FRAME_SIDE_NONE)
    {
        const double d = depth(s.nFeatureSide);
        if (d >= -tol && d <= s.dFeatureDepth + tol)
            return {EZone::Feature, s.nFeatureSide};
    }
    int nBest = FRAME_SIDE_LEFT;
    for (int nSide = FRAME_SIDE_BOTTOM; nSide <= FRAME_SIDE_TOP; ++nSide)
    {
        if (depth(nSide) < depth(nBest))
            nBest = nSide;
    }
    return {EZone::Edge, nBest};
}

// ---- Scanning a setting -------------------------------------------------------------------

// The first value on the 0.1 mm grid beyond dCurrent in the direction nDir (+1 or −1), up to
// dLimit, for which fits holds: whole millimetres first, then the tenths before the first
// that fits. The value one step back toward dCurrent does not fit.
std::optional<double> ScanForFit(double dCurrent, int nDir, double dLimit,
                                 const std::function<bool(double)>& fits)
{
    if (!std::isfinite(dCurrent) || !std::isfinite(dLimit))
        return std::nullopt;
    constexpr double kSlack = 1e-6;
    const long long k0 = nDir > 0 ? static_cast<long long>(std::floor(dCurrent * 10 + kSlack)) + 1
                                  : static_cast<long long>(std::ceil(dCurrent * 10 - kSlack)) - 1;
    const long long kEnd = nDir > 0 ? static_cast<long long>(std::floor(dLimit * 10 + kSlack))
                                    : static_cast<long long>(std::ceil(dLimit * 10 - kSlack));
    if ((kEnd - k0) * nDir < 0)
        return std::nullopt;
    long long kFailed = k0 - nDir;
    for (long long k = k0;;)
    {
        if (fits(static_cast<double>(k) / 10.0))
        {
            for (long long f = kFailed + nDir; f != k; f += nDir)
            {
                if (fits(static_cast<double>(f) / 10.0))
                    return static_cast<double>(f) / 10.0;
            }
            return static_cast<double>(k) / 10.0;
        }
        kFailed = k;
        if (k == kEnd)
            return std::nullopt;
        k += 10 * nDir;
        if ((k - kEnd) * nDir > 0)
            k = kEnd;
    }
}

// ---- The words ----------------------------------------------------------------------------

struct SText
{
    std::string zh;
    std::string en;
};

SText operator+(const SText& a, const SText& b)
{
    return {a.zh + b.zh, a.en + b.en};
}

const SText kSides[] = {{"", ""}, {"左", "left"}, {"下", "bottom"}, {"右", "right"}, {"上", "top"}};
const SText kCorners[] = {
    {"左上", "top-left"}, {"左下", "bottom-left"}, {"右下", "bottom-right"}, {"右上", "top-right"}};

// The settings as the frame dialogs label them.
SText MarginLabel(EFrameVariant nVariant, int nSide)
{
    if (nVariant == EFrameVariant::V2)
    {
        const SText labels[] = {{},
                                {"外框左边距ol", "Left margin ol"},
                                {"外框下边距ob", "Bottom margin ob"},
                                {"外框右边距or", "Right margin or"},
                                {"外框上边距ot", "Top margin ot"}};
        return labels[nSide];
    }
    const SText labels[] = {{},
                            {"左边距离(mm)", "Left margin (mm)"},
                            {"下边距离(mm)", "Bottom margin (mm)"},
                            {"右边距离(mm)", "Right margin (mm)"},
                            {"上边距离(mm)", "Top margin (mm)"}};
    return labels[nSide];
}

SText RadiusLabel(EFrameVariant nVariant, int nCorner)
{
    if (nVariant != EFrameVariant::V2)
        return {"圆角半径(mm)", "Corner radius (mm)"};
    if (nCorner == CORNER_RT)
        return {"外框右上倒角半径rt(输入0则无倒角)", "Top right radius rt (0: no rounding)"};
    return {"外框右下角倒角半径rb(输入0则无倒角)", "Bottom right radius rb (0: no rounding)"};
}

const SText kV1BoxFromCentre{"与外框中心的距离(mm)", "Distance from the frame centre (mm)"};
const SText kV1BoxFromBorder{"与外框边界的距离(mm)", "Distance from the frame border (mm)"};
const SText kV2BoxDy{"与中心线的距离dy(输入0则无方框)",
                     "Box distance from the centre line dy (0: no boxes)"};
const SText kV2BoxDx{"与外框的距离dx(输入0则无方框)",
                     "Box distance from the frame dx (0: no boxes)"};

std::string Mm(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

SText Quoted(const SText& label)
{
    return {"“" + label.zh + "”", "\"" + label.en + "\""};
}

SText AtLeast(const SText& label, double v)
{
    return SText{"将", ""} + Quoted(label) + SText{"设为不小于" + Mm(v), " to at least " + Mm(v)};
}

SText AtMost(const SText& label, double v)
{
    return SText{"将", ""} + Quoted(label) + SText{"设为不大于" + Mm(v), " to at most " + Mm(v)};
}

// The cause, that the frame failed, and what to set.
std::string Compose(const SText& cause, const std::optional<SText>& fix, const SText& note = {})
{
    SText text = cause + SText{",创建外框失败", ": failed to create outline"};
    if (fix)
        text = text + SText{"。请", ". Set "} + *fix;
    text = text + note;
    return ChooseText(g_Settings.m_nLanguage, text.zh, text.en);
}

// ---- The refusal --------------------------------------------------------------------------

class CRefusal
{
public:
    CRefusal(EFrameVariant nVariant, const STrialFrame& trial, const SFrameSurroundings& around)
        : m_nVariant(nVariant), m_trial(trial), m_box(PieceBoxOf(around.own)), m_checker(around)
    {
    }

    std::string Text()
    {
        m_checker.SetFrame(*m_trial.pFrame);
        const std::vector<DPoint> at = m_checker.FrameConflicts();
        if (!at.empty())
            return FrameText(at);
        if (m_checker.BoxesConflict(m_trial.boxes))
            return BoxesText();
        return {};
    }

private:
    static int Rank(EZone nZone)
    {
        return nZone == EZone::Edge ? 0 : (nZone == EZone::Corner ? 1 : 2);
    }

    // Whether the frame built with the settings changed by change is built, and accept takes
    // the places of its conflicts.
    bool TryFrame(const std::function<void()>& change,
                  const std::function<bool(const std::vector<SPlace>&)>& accept)
    {
        CFrameParamsGuard guard;
        CFramePath::CQuiet quiet;
        change();
        const STrialFrame trial = BuildOnBox(m_box, m_nVariant);
        if (trial.nResult != 0)
            return false;
        m_checker.SetFrame(*trial.pFrame);
        const SFrameShape shape = ShapeOf(m_nVariant, *trial.pFrame);
        std::vector<SPlace> places;
        for (const DPoint& x : m_checker.FrameConflicts())
            places.push_back(Classify(x, shape));
        return accept(places);
    }

    // Whether the boxes built with the settings changed by change keep to the frame.
    bool TryBoxes(const std::function<void()>& change)
    {
        CFrameParamsGuard guard;
        CFramePath::CQuiet quiet;
        change();
        if (m_nVariant == EFrameVariant::V1)
        {
            // The boxes go by the frame's box alone.
            CPiece piece;
            piece.m_nMinX = m_trial.pFrame->m_nMinX;
            piece.m_nMaxX = m_trial.pFrame->m_nMaxX;
            piece.m_nMinY = m_trial.pFrame->m_nMinY;
            piece.m_nMaxY = m_trial.pFrame->m_nMaxY;
            piece.AddLocatingBoxesV1();
            return !m_checker.BoxesConflict(piece.m_arrCurves);
        }
        const STrialFrame trial = BuildOnBox(m_box, m_nVariant);
        return trial.nResult == 0 && !m_checker.BoxesConflict(trial.boxes);
    }

    std::string FrameText(const std::vector<DPoint>& at)
    {
        const SFrameShape shape = ShapeOf(m_nVariant, *m_trial.pFrame);
        SPlace cause = Classify(at.front(), shape);
        for (const DPoint& x : at)
        {
            const SPlace p = Classify(x, shape);
            if (Rank(p.nZone) < Rank(cause.nZone))
                cause = p;
        }
        if (cause.nZone == EZone::Corner)
            return CornerText(cause.nWhere);
        return SideText(cause);
    }

    // A straight side, or the notches or slots on it: the margin of that side.
    std::string SideText(const SPlace& cause)
    {
        const int nSide = cause.nWhere;
        SText text;
        if (cause.nZone == EZone::Edge)
            text = SText{"外框" + kSides[nSide].zh + "边会切入裁片",
                         "The frame's " + kSides[nSide].en + " edge would cut into the piece"};
        else if (m_nVariant == EFrameVariant::V1)
            text =
                SText{kSides[nSide].zh + "边的剪口会切入裁片",
                      "The notches on the " + kSides[nSide].en + " side would cut into the piece"};
        else
            text = SText{"左边的卡槽会切入裁片",
                         "The clamp slots on the left side would cut into the piece"};
        auto onSide = [nSide](const std::vector<SPlace>& places)
        {
            return std::none_of(places.begin(), places.end(),
                                [nSide](const SPlace& p)
                                { return p.nZone != EZone::Corner && p.nWhere == nSide; });
        };
        const double dCurrent = Margin(m_nVariant, nSide);
        const std::optional<double> found = ScanForFit(
            dCurrent, +1, std::max(dCurrent, 0.0) + kScanReach,
            [&](double v) { return TryFrame([&] { Margin(m_nVariant, nSide) = v; }, onSide); });
        if (!found)
            return Compose(text, std::nullopt);
        return Compose(text, AtLeast(MarginLabel(m_nVariant, nSide), *found));
    }

    // A rounded corner: the largest radius that fits, or the margins beside it that hold it.
    std::string CornerText(int nCorner)
    {
        const SText text = m_nVariant == EFrameVariant::V2
                               ? SText{"外框" + kCorners[nCorner].zh + "倒角会切入裁片",
                                       "The frame's rounded " + kCorners[nCorner].en +
                                           " corner would cut into the piece"}
                               : SText{"外框" + kCorners[nCorner].zh + "圆角会切入裁片",
                                       "The frame's rounded " + kCorners[nCorner].en +
                                           " corner would cut into the piece"};
        auto radius = [&]() -> double&
        {
            if (m_nVariant == EFrameVariant::V1)
                return g_FrameV1.dCornerRadius;
            if (m_nVariant == EFrameVariant::V3)
                return g_FrameV3.dCornerRadius;
            return nCorner == CORNER_RT ? g_FrameV2.dRadiusRT : g_FrameV2.dRadiusRB;
        };
        // V1 and V3 share one radius between their corners; the V3 dialog keeps it at 10 mm
        // or more.
        const bool bShared = m_nVariant != EFrameVariant::V2;
        const double dMinRadius = m_nVariant == EFrameVariant::V3 ? 10.0 : 0.0;
        auto cornerClear = [&](const std::vector<SPlace>& places)
        {
            return std::none_of(places.begin(), places.end(),
                                [&](const SPlace& p) {
                                    return p.nZone == EZone::Corner &&
                                           (bShared || p.nWhere == nCorner);
                                });
        };
        const double dRadius = radius();
        const std::optional<double> fitRadius =
            ScanForFit(dRadius, -1, std::max(dMinRadius, dRadius - kScanReach),
                       [&](double v) { return TryFrame([&] { radius() = v; }, cornerClear); });

        const bool bLeft = nCorner == CORNER_LT || nCorner == CORNER_LB;
        const bool bTop = nCorner == CORNER_LT || nCorner == CORNER_RT;
        const int nSideX = bLeft ? FRAME_SIDE_LEFT : FRAME_SIDE_RIGHT;
        const int nSideY = bTop ? FRAME_SIDE_TOP : FRAME_SIDE_BOTTOM;
        auto onlyThisCorner = [&](const std::vector<SPlace>& places)
        {
            return std::none_of(places.begin(), places.end(),
                                [&](const SPlace& p)
                                { return p.nZone == EZone::Corner && p.nWhere == nCorner; });
        };
        // Both margins at least the value scanned: from the smaller, so the step before the
        // value found is the frame as it was set or one already tried.
        const double dMarginX = Margin(m_nVariant, nSideX);
        const double dMarginY = Margin(m_nVariant, nSideY);
        const double dFrom = std::min(dMarginX, dMarginY);
        const std::optional<double> fitMargins =
            ScanForFit(dFrom, +1, std::max({dMarginX, dMarginY, 0.0}) + kScanReach,
                       [&](double v)
                       {
                           return TryFrame(
                               [&]
                               {
                                   Margin(m_nVariant, nSideX) = std::max(dMarginX, v);
                                   Margin(m_nVariant, nSideY) = std::max(dMarginY, v);
                               },
                               onlyThisCorner);
                       });

        const SText marginX = Quoted(MarginLabel(m_nVariant, nSideX));
        const SText marginY = Quoted(MarginLabel(m_nVariant, nSideY));
        auto margins = [&](double v)
        {
            return SText{"将", ""} + marginY + SText{"和", " and "} + marginX +
                   SText{"设为不小于" + Mm(v), " to at least " + Mm(v)};
        };
        if (fitRadius && fitMargins)
            return Compose(text, AtMost(RadiusLabel(m_nVariant, nCorner), *fitRadius) +
                                     SText{",或", ", or "} + margins(*fitMargins));
        if (fitRadius)
            return Compose(text, AtMost(RadiusLabel(m_nVariant, nCorner), *fitRadius));
        if (fitMargins)
            return Compose(text, margins(*fitMargins));
        return Compose(text, std::nullopt);
    }

    // The locating boxes: the largest distance from the centre line that fits, else the
    // largest from the border, else both; and how to leave them out.
    // The checker holds the frame as set: the box settings leave the frame alone.
    std::string BoxesText()
    {
        const bool bV1 = m_nVariant == EFrameVariant::V1;
        const int nSide = bV1 ? g_FrameV1.nBoxSide : FRAME_SIDE_LEFT;
        const SText text =
            bV1 ? SText{kSides[nSide].zh + "边的定位方框超出外框或会切入裁片",
                        "The locating boxes on the " + kSides[nSide].en +
                            " side would lie beyond the frame or cut into the piece"}
                : SText{"左边的方框超出外框或会切入裁片",
                        "The boxes by the left side would lie beyond the frame or cut into the "
                        "piece"};
        auto along = [&]() -> double& { return bV1 ? g_FrameV1.dBoxFromCentre : g_FrameV2.dBoxDy; };
        auto across = [&]() -> double&
        { return bV1 ? g_FrameV1.dBoxFromBorder : g_FrameV2.dBoxDx; };
        const SText alongLabel = bV1 ? kV1BoxFromCentre : kV2BoxDy;
        const SText acrossLabel = bV1 ? kV1BoxFromBorder : kV2BoxDx;
        // 0 leaves the V2 boxes out; the V1 boxes stand at any distance.
        const double dLowest = bV1 ? 0.0 : 0.1;
        // The V2 labels say themselves that 0 leaves the boxes out.
        const SText note = bV1 ? SText{"(定位方框位置选“0不添加”则不加定位方框)",
                                       " (Box side \"0-None\" adds no boxes)"}
                               : SText{};

        const double dAlong = along();
        const double dAcross = across();
        auto scanAlong = [&](const std::function<bool(double)>& fits)
        { return ScanForFit(dAlong, -1, std::max(dLowest, dAlong - 1000.0), fits); };
        auto scanAcross = [&](const std::function<bool(double)>& fits)
        { return ScanForFit(dAcross, -1, std::max(dLowest, dAcross - 1000.0), fits); };

        if (auto v = scanAlong([&](double a) { return TryBoxes([&] { along() = a; }); }))
            return Compose(text, AtMost(alongLabel, *v), note);
        if (auto v = scanAcross([&](double a) { return TryBoxes([&] { across() = a; }); }))
            return Compose(text, AtMost(acrossLabel, *v), note);
        auto acrossWith = [&](double a)
        {
            return scanAcross(
                [&](double c)
                {
                    return TryBoxes(
                        [&]
                        {
                            along() = a;
                            across() = c;
                        });
                });
        };
        if (auto a = scanAlong([&](double v) { return acrossWith(v).has_value(); }))
        {
            const std::optional<double> c = acrossWith(*a);
            return Compose(text,
                           AtMost(alongLabel, *a) + SText{",并", " and "} + AtMost(acrossLabel, *c),
                           note);
        }
        if (bV1)
            return Compose(text, std::nullopt, note);
        return Compose(text, SText{"将", ""} + Quoted(alongLabel) +
                                 SText{"设为0,不加方框", " to 0 to leave the boxes out"});
    }

    EFrameVariant m_nVariant;
    const STrialFrame& m_trial;
    SPieceBox m_box;
    CFramePieceCheck m_checker;
};
} // namespace

STrialFrame BuildTrialFrame(const std::vector<const CCurve*>& curves, EFrameVariant nVariant)
{
    return BuildOnBox(PieceBoxOf(curves), nVariant);
}

std::string FrameRefusal(EFrameVariant nVariant, const STrialFrame& trial,
                         const SFrameSurroundings& around)
{
    if (!trial.pFrame)
        return {};
    return CRefusal(nVariant, trial, around).Text();
}
