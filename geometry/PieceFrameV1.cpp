// The V1 outer frame of CPiece: a rectangle at the margins with optionally rounded corners,
// a row of notches on one side, and two locating boxes.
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

// Accepts only side values from FRAME_SIDE_LEFT through FRAME_SIDE_TOP by their numeric range;
// PlanNotches and AddLocatingBoxesV1 treat any other value as nothing to build and succeed without
// adding geometry.
bool IsFrameSide(int nSide)
{
    return nSide >= FRAME_SIDE_LEFT && nSide <= FRAME_SIDE_TOP;
}

// The frame edges as computed and as stored (truncated, kept as doubles for the formulas).
struct FrameEdges
{
    // L, Rt, T and B keep the fractional part of the scaled margins and feed the corners, notch
    // bottoms and notch spacing; CreateOutlineV1 sets and checks them before anything else reads
    // them.
    double L = 0, Rt = 0, T = 0, B = 0;
    // The truncated copies mark where notch mouths leave and rejoin the edge, and are filled only
    // after the corner-radius check passes.
    double iL = 0, iRt = 0, iT = 0, iB = 0;
};

// The notches as the cutter path runs: width, depth and fillet shrunk by the cutter.
struct NotchPlan
{
    // Stays FRAME_SIDE_NONE when PlanNotches finds no notch side, so AddNotches then matches no
    // side and the frame gets no notches.
    FrameSide nSide = FRAME_SIDE_NONE;
    int h = 0;  // half width
    int P = 0;  // depth
    int R = 0;  // mouth fillet radius
    // PlanNotches raises both step counts to at least 3; an arc notch has nf + 1 points per fillet
    // and ns + 1 on its bottom.
    int nf = 3; // fillet steps
    int ns = 3; // bottom steps
    bool bArc = false;
    double S = 0;           // spacing
    // Kept as a truncated double so its size can be checked before it becomes a long long.
    double k = 0;           // positions on each side of the centre
    // Indexes run from 0 to 2k, with index k at the centre; s and e pick the slice that is drawn.
    long long s = 0, e = 0; // positions used: s .. e - 1
    double dBase = 0;       // position 0
    double dStep = 0;       // from one position to the next along the path
};

// The depth is measured inward from the untruncated edge, added on the left and bottom and
// subtracted on the right and top, then truncated toward zero: L = -120.5 with P = 30 puts the
// bottom at trunc(-90.5) = -90.
double NotchBottom(const NotchPlan& n, const FrameEdges& f)
{
    switch (n.nSide)
    {
    case FRAME_SIDE_LEFT:
        return std::trunc(f.L + n.P);
    case FRAME_SIDE_BOTTOM:
        return std::trunc(f.B + n.P);
    case FRAME_SIDE_RIGHT:
        return std::trunc(f.Rt - n.P);
    default:
        return std::trunc(f.T - n.P);
    }
}

// The four points follow the direction the frame path walks that side (down the left, rightward
// along the bottom, up the right, leftward along the top), so the outline runs on without doubling
// back; the mouth sits on the truncated edge, the bottom on NotchBottom, and the notch is 2 * h
// wide.
void AddRectNotch(CFramePath& path, const NotchPlan& n, const FrameEdges& f, double c)
{
    const double d = NotchBottom(n, f);
    const double h = n.h;
    switch (n.nSide)
    {
    case FRAME_SIDE_LEFT:
        path.Add(f.iL, c + h);
        path.Add(d, c + h);
        path.Add(d, c - h);
        path.Add(f.iL, c - h);
        break;
    case FRAME_SIDE_BOTTOM:
        path.Add(c - h, f.iB);
        path.Add(c - h, d);
        path.Add(c + h, d);
        path.Add(c + h, f.iB);
        break;
    case FRAME_SIDE_RIGHT:
        path.Add(f.iRt, c - h);
        path.Add(d, c - h);
        path.Add(d, c + h);
        path.Add(f.iRt, c + h);
        break;
    default:
        path.Add(c + h, f.iT);
        path.Add(c + h, d);
        path.Add(c - h, d);
        path.Add(c - h, f.iT);
        break;
    }
}

// A quarter fillet into the first wall, a half circle through the deepest point and a
// quarter fillet back out to the edge.
void AddArcNotch(CFramePath& path, const NotchPlan& n, const FrameEdges& f, double c)
{
    const double d = NotchBottom(n, f);
    const double h = n.h;
    const double R = n.R;
    // The three heights are truncated once, so the fillets and the half circle share the same
    // integer positions.
    const double cHi = std::trunc(c + h);
    const double cMid = std::trunc(c);
    const double cLo = std::trunc(c - h);
    // Emits nf + 1 points over a quarter turn, 0 to pi/2 inclusive; the caller supplies the point
    // formula, so each side can turn its own way.
    auto fillet = [&](double ox, double oy, auto point)
    {
        for (int i = 0; i <= n.nf; ++i)
        {
            const double a = i * kPi * 0.5 / n.nf;
            point(ox, oy, a);
        }
    };
    // Emits ns + 1 points over a half turn; the middle angle gives the deepest point, h from a
    // centre placed h short of NotchBottom.
    auto bottom = [&](double ox, double oy, auto point)
    {
        for (int i = 0; i <= n.ns; ++i)
        {
            const double a = i * kPi / n.ns;
            point(ox, oy, a);
        }
    };
    switch (n.nSide)
    {
    // On the left the first fillet runs from (iL, cHi + R) to (iL + R, cHi), the half circle from
    // (d - h, cMid + h) through (d, cMid) to (d - h, cMid - h), and the second fillet from (iL +
    // R, cLo) to (iL, cLo - R); PlanNotches keeps h + R within P, so apart from truncation the
    // straight walls between them never run backwards.
    case FRAME_SIDE_LEFT:
        fillet(f.iL + R, cHi + R,
               [&](double ox, double oy, double a)
               { path.Add(ox - R * std::cos(a), oy - R * std::sin(a)); });
        bottom(d - h, cMid,
               [&](double ox, double oy, double a)
               { path.Add(ox + h * std::sin(a), oy + h * std::cos(a)); });
        fillet(f.iL + R, cLo - R,
               [&](double ox, double oy, double a)
               { path.Add(ox - R * std::sin(a), oy + R * std::cos(a)); });
        break;
    case FRAME_SIDE_BOTTOM:
        fillet(cLo - R, f.iB + R,
               [&](double ox, double oy, double a)
               { path.Add(ox + R * std::sin(a), oy - R * std::cos(a)); });
        bottom(cMid, d - h,
               [&](double ox, double oy, double a)
               { path.Add(ox - h * std::cos(a), oy + h * std::sin(a)); });
        fillet(cHi + R, f.iB + R,
               [&](double ox, double oy, double a)
               { path.Add(ox - R * std::cos(a), oy - R * std::sin(a)); });
        break;
    case FRAME_SIDE_RIGHT:
        fillet(std::trunc(f.Rt - R), cLo - R,
               [&](double ox, double oy, double a)
               { path.Add(ox + R * std::cos(a), oy + R * std::sin(a)); });
        bottom(d + h, cMid,
               [&](double ox, double oy, double a)
               { path.Add(ox - h * std::sin(a), oy - h * std::cos(a)); });
        fillet(std::trunc(f.Rt - R), cHi + R,
               [&](double ox, double oy, double a)
               { path.Add(ox + R * std::sin(a), oy - R * std::cos(a)); });
        break;
    default:
        fillet(cHi + R, std::trunc(f.T - R),
               [&](double ox, double oy, double a)
               { path.Add(ox - R * std::sin(a), oy + R * std::cos(a)); });
        bottom(cMid, d + h,
               [&](double ox, double oy, double a)
               { path.Add(ox + h * std::cos(a), oy - h * std::sin(a)); });
        fillet(cLo - R, std::trunc(f.T - R),
               [&](double ox, double oy, double a)
               { path.Add(ox + R * std::cos(a), oy + R * std::sin(a)); });
        break;
    }
}

// Called once per side, in the order the path walks the sides; only the planned side adds notches,
// at dBase + j * dStep for j from s to e - 1.
void AddNotches(CFramePath& path, const NotchPlan& n, const FrameEdges& f, FrameSide nSide)
{
    if (n.nSide != nSide)
        return;
    for (long long j = n.s; j < n.e; ++j)
    {
        const double c = n.dBase + static_cast<double>(j) * n.dStep;
        if (n.bArc)
            AddArcNotch(path, n, f, c);
        else
            AddRectNotch(path, n, f, c);
    }
}

// Fills the notch plan; false when the notch values cannot give a sensible path.
bool PlanNotches(const FrameParamsV1& p, const FrameEdges& f, double D, double r, double cx,
                 double cy, NotchPlan& n)
{
    // Having no notch side is a valid plan: the default NotchPlan stays as it is and the frame is
    // built without notches.
    if (!IsFrameSide(p.nNotchSide))
        return true;
    const double S = p.dNotchSpacing * 40;
    if (!CFramePath::IsLength(p.dNotchWidth * 40) || !CFramePath::IsLength(p.dNotchDepth * 40) ||
        !CFramePath::IsLength(p.dNotchRadius * 40) || !CFramePath::IsLength(D * 40) ||
        !std::isfinite(S) || S <= 0)
        return false;

    n.nSide = p.nNotchSide;
    // The width shrinks by the full D scaled by 40, while the depth and fillet shrink by r, which
    // CreateOutlineV1 sets to D * 20, half that amount; h is W / 2 in integer division.
    const int W = TruncToInt(p.dNotchWidth * 40 - D * 40);
    n.h = W / 2;
    n.P = TruncToInt(p.dNotchDepth * 40 - r);
    n.R = TruncToInt(p.dNotchRadius * 40 - r);
    // Keeps fillet plus half-width within the depth: h = 40, R = 50 and P = 60 bring R down to 20;
    // when h alone exceeds P, the next line takes R to 0.
    if (n.h + n.R > n.P)
        n.R = n.P - n.h;
    n.R = std::max(n.R, 0);
    // Fillets under 10 units fall back to the rectangular notch.
    n.bArc = p.bArcNotch && n.R >= 10;
    // Step counts grow with arc length divided by 20: R = 200 gives trunc(157.08 / 20) = 7, and W
    // = 100 likewise gives 7 bottom steps.
    n.nf = std::max(TruncToInt(n.R * kPi * 0.25 / 20), 3);
    n.ns = std::max(TruncToInt(W * kPi * 0.5 / 20), 3);
    n.S = S;

    const bool bVertical = n.nSide == FRAME_SIDE_LEFT || n.nSide == FRAME_SIDE_RIGHT;
    const double dSide = bVertical ? f.T - f.B : f.Rt - f.L;
    // As many spacings fit on each side of the centre as half the side allows: a side of 1000 with
    // S = 120 gives k = 4, nine positions reaching 480 either way.
    n.k = std::trunc(dSide / (2 * S));
    // Beyond this the position arithmetic below would overflow; such spacings are
    // far below anything a cutter can mill.
    if (!(std::fabs(n.k) <= 1.0e15))
        return false;
    const long long k = static_cast<long long>(n.k);
    const long long nCount = 2 * k + 1;
    const long long N = p.nNotchLimit;
    // A negative limit draws none, a limit of zero or at least the count draws all, and otherwise
    // a slice around the centre index is kept: k = 4 and N = 3 give s = 3 and e = 6, the three
    // positions about index 4.
    if (N < 0 || nCount <= 0)
        n.s = n.e = 0;
    else if (N == 0 || N >= nCount)
    {
        n.s = 0;
        n.e = nCount;
    }
    else
    {
        n.s = (2 * k - N + 2) / 2;
        n.e = 2 * k - n.s + 1;
    }

    const double kS = n.k * S;
    // Index 0 is the end where the path enters the side, so the step runs with the path and index
    // k lands on the centre: on the left with cy = 500, k = 4 and S = 120, dBase is 980 and index
    // 4 gives 500.
    switch (n.nSide)
    {
    case FRAME_SIDE_LEFT:
        n.dBase = std::trunc(std::trunc(cy) + kS);
        n.dStep = -S;
        break;
    case FRAME_SIDE_BOTTOM:
        n.dBase = std::trunc(cx - kS);
        n.dStep = S;
        break;
    case FRAME_SIDE_RIGHT:
        n.dBase = std::trunc(std::trunc(cy) - kS);
        n.dStep = S;
        break;
    default:
        n.dBase = std::trunc(std::trunc(cx) + kS);
        n.dStep = -S;
        break;
    }

    // Two fillets and a half circle per arc notch, or four points per rectangle, summed in doubles
    // and checked against CFramePath::kMaxPoints before any point is added.
    const double dPerNotch = n.bArc ? 2.0 * (n.nf + 1) + (n.ns + 1) : 4.0;
    return static_cast<double>(std::max(n.e - n.s, 0LL)) * dPerNotch <= CFramePath::kMaxPoints;
}

// Each refusal in this file reports this one message pair, whatever its cause.
void FailRadius()
{
    CFramePath::ShowFailure("圆角半径设置过大,创建外框失败", "Radius of arc is too long");
}
} // namespace

// Returns 0 on success, or -1 after a message; on success the piece's extents become the frame's
// edges and the frame goes first in m_arrCurves. Every check comes before those writes, so a
// refusal leaves the piece as it was.
int CPiece::CreateOutlineV1()
{
    const FrameParamsV1& p = g_FrameV1;
    FrameEdges f;
    f.L = m_nMinX - p.dMarginLeft * 40;
    f.Rt = m_nMaxX + p.dMarginRight * 40;
    f.T = m_nMaxY + p.dMarginTop * 40;
    f.B = m_nMinY - p.dMarginBottom * 40;
    const double Rc = p.dCornerRadius * 40;
    // r = D * 20 is half of D scaled by 40, the cutter radius in path units.
    const double D = g_Settings.m_nDirllerDimension * 0.01;
    const double r = D * 20;

    // Values that are not numbers or would throw the frame out of the coordinate range are
    // refused like a radius that does not fit.
    if (!CFramePath::IsLength(p.dMarginLeft * 40) || !CFramePath::IsLength(p.dMarginRight * 40) ||
        !CFramePath::IsLength(p.dMarginTop * 40) || !CFramePath::IsLength(p.dMarginBottom * 40) ||
        !CFramePath::IsLength(Rc) || !CFramePath::IsLength(r) || !CFramePath::IsCoord(f.L) ||
        !CFramePath::IsCoord(f.Rt) || !CFramePath::IsCoord(f.T) || !CFramePath::IsCoord(f.B))
    {
        FailRadius();
        return -1;
    }
    // Two corner radii must fit across both width and height: in a 400 by 300 frame a radius of
    // 160 needs 320 and is refused.
    if (2 * Rc > f.Rt - f.L || 2 * Rc > f.T - f.B)
    {
        FailRadius();
        return -1;
    }
    f.iL = std::trunc(f.L);
    f.iRt = std::trunc(f.Rt);
    f.iT = std::trunc(f.T);
    f.iB = std::trunc(f.B);

    // Taken in doubles so min + max cannot overflow and the half unit is kept; the notch code
    // truncates it where needed.
    const double cx = m_nMinX + (static_cast<double>(m_nMaxX) - m_nMinX) * 0.5;
    const double cy = m_nMinY + (static_cast<double>(m_nMaxY) - m_nMinY) * 0.5;
    NotchPlan notch;
    if (!PlanNotches(p, f, D, r, cx, cy, notch))
    {
        FailRadius();
        return -1;
    }

    // The corners at both ends of the notched side stay sharp.
    const FrameSide nSide = notch.nSide;
    const bool bRoundLT = p.bRoundLT && nSide != FRAME_SIDE_LEFT && nSide != FRAME_SIDE_TOP;
    const bool bRoundLB = p.bRoundLB && nSide != FRAME_SIDE_LEFT && nSide != FRAME_SIDE_BOTTOM;
    const bool bRoundRB = p.bRoundRB && nSide != FRAME_SIDE_BOTTOM && nSide != FRAME_SIDE_RIGHT;
    const bool bRoundRT = p.bRoundRT && nSide != FRAME_SIDE_RIGHT && nSide != FRAME_SIDE_TOP;
    // The step count comes from the unscaled radius times pi, clamped to 1..100: a radius of 5
    // gives 15 steps and 16 points.
    const int n = std::clamp(TruncToInt(p.dCornerRadius * kPi), 1, 100);
    auto corner = [&](double ox, double oy, auto point)
    {
        for (int i = 0; i <= n; ++i)
        {
            const double a = i * kPi / n * 0.5;
            point(ox, oy, a);
        }
    };

    CFramePath path;
    // With a rounded top-left corner the path starts where that corner's arc ends, (L, T - Rc), so
    // the final arc after the top side lands back on it.
    if (bRoundLT)
        path.Add(f.L, f.T - Rc);
    else
        path.Add(f.L, f.T);
    AddNotches(path, notch, f, FRAME_SIDE_LEFT);
    // The lower-left arc runs from (L, B + Rc) to (L + Rc, B), carrying the downward walk of the
    // left side into the bottom.
    if (bRoundLB)
        corner(f.L + Rc, f.B + Rc,
               [&](double ox, double oy, double a)
               { path.Add(ox - Rc * std::cos(a), oy - Rc * std::sin(a)); });
    else
        path.Add(f.L, f.B);
    AddNotches(path, notch, f, FRAME_SIDE_BOTTOM);
    if (bRoundRB)
        corner(f.Rt - Rc, f.B + Rc,
               [&](double ox, double oy, double a)
               { path.Add(ox + Rc * std::sin(a), oy - Rc * std::cos(a)); });
    else
        path.Add(f.Rt, f.B);
    AddNotches(path, notch, f, FRAME_SIDE_RIGHT);
    if (bRoundRT)
        corner(f.Rt - Rc, f.T - Rc,
               [&](double ox, double oy, double a)
               { path.Add(ox + Rc * std::cos(a), oy + Rc * std::sin(a)); });
    else
        path.Add(f.Rt, f.T);
    AddNotches(path, notch, f, FRAME_SIDE_TOP);
    if (bRoundLT)
        corner(f.L + Rc, f.T - Rc,
               [&](double ox, double oy, double a)
               { path.Add(ox - Rc * std::sin(a), oy + Rc * std::cos(a)); });
    else
        path.Add(f.L, f.T);
    // The arc's last point can truncate one unit away from the start.
    path.CloseOnStart();
    if (!path.Fits())
    {
        FailRadius();
        return -1;
    }

    // AddLocatingBoxesV1 places its boxes against whatever extents these members hold when it
    // runs.
    m_nMinX = TruncToInt(f.L);
    m_nMaxX = TruncToInt(f.Rt);
    m_nMinY = TruncToInt(f.B);
    m_nMaxY = TruncToInt(f.T);
    auto pFrame = path.TakeCurve();
    CFramePath::SetBox(*pFrame, m_nMinX, m_nMaxX, m_nMinY, m_nMaxY);
    // The interference tests read front() as the piece's outline.
    m_arrCurves.insert(m_arrCurves.begin(), std::move(pFrame));
    // The points run counter-clockwise with y growing upward (top-left, down, right, up, back), so
    // reversing gives a clockwise frame.
    if (p.bClockwise)
        m_arrCurves.front()->Reverse();
    return 0;
}

int CPiece::AddLocatingBoxesV1()
{
    const FrameParamsV1& p = g_FrameV1;
    // Returns 0 on every path: an unset side, refused values or boxes that do not fit simply add
    // nothing.
    if (!IsFrameSide(p.nBoxSide))
        return 0;
    const double r = g_Settings.m_nDirllerDimension * 0.01 * 20;
    // Summed in 64-bit integers so the sum cannot overflow; the division truncates toward zero, so
    // min -5 and max 0 give -2.
    const double cx = static_cast<double>((static_cast<long long>(m_nMinX) + m_nMaxX) / 2);
    const double cy = static_cast<double>((static_cast<long long>(m_nMinY) + m_nMaxY) / 2);
    const double A = p.dBoxAlong * 40;
    const double Q = p.dBoxAcross * 40;
    const double F = p.dBoxFromBorder * 40;
    const double G = p.dBoxFromCentre * 40;
    // Boxes that cannot be built are left out; nothing else is reported for them.
    if (!CFramePath::IsLength(r) || !CFramePath::IsLength(A) || !CFramePath::IsLength(Q) ||
        !CFramePath::IsLength(F) || !CFramePath::IsLength(G))
        return 0;
    const double minX = m_nMinX, maxX = m_nMaxX, minY = m_nMinY, maxY = m_nMaxY;

    struct Box
    {
        double x1, y1, x2, y2;
    };
    Box b1{}, b2{};
    // b1 lies G beyond the centre on the positive side and b2 mirrors it on the negative side;
    // each stands F in from the chosen extent and is inset by r all round: on the left with minX =
    // 0, F = 100, Q = 200 and r = 10, x runs from 110 to 290, and the cutter's edge covers 100 to
    // 300.
    switch (p.nBoxSide)
    {
    case FRAME_SIDE_LEFT:
        b1.x1 = std::trunc(F + minX + r);
        b1.y1 = std::trunc(G + cy + r);
        b1.x2 = std::trunc(Q + b1.x1 - 2 * r);
        b1.y2 = std::trunc(A + b1.y1 - 2 * r);
        b2.x1 = std::trunc(F + minX + r);
        b2.y1 = std::trunc(cy - G - r);
        b2.x2 = std::trunc(b2.x1 + Q - 2 * r);
        b2.y2 = std::trunc(b2.y1 - A + 2 * r);
        break;
    case FRAME_SIDE_BOTTOM:
        b1.x1 = std::trunc(G + cx + r);
        b1.y1 = std::trunc(F + minY + r);
        b1.x2 = std::trunc(A + b1.x1 - 2 * r);
        b1.y2 = std::trunc(Q + b1.y1 - 2 * r);
        b2.x1 = std::trunc(cx - G - r);
        b2.y1 = std::trunc(F + minY + r);
        b2.x2 = std::trunc(b2.x1 - A + 2 * r);
        b2.y2 = std::trunc(Q + b2.y1 - 2 * r);
        break;
    case FRAME_SIDE_RIGHT:
        b1.x1 = std::trunc(maxX - F - r);
        b1.y1 = std::trunc(G + cy + r);
        b1.x2 = std::trunc(b1.x1 - Q + 2 * r);
        b1.y2 = std::trunc(A + b1.y1 - 2 * r);
        b2.x1 = std::trunc(maxX - F - r);
        b2.y1 = std::trunc(cy - G - r);
        b2.x2 = std::trunc(b2.x1 - Q + 2 * r);
        b2.y2 = std::trunc(b2.y1 - A + 2 * r);
        break;
    default:
        b1.x1 = std::trunc(G + cx + r);
        b1.y1 = std::trunc(maxY - F - r);
        b1.x2 = std::trunc(A + b1.x1 - 2 * r);
        b1.y2 = std::trunc(b1.y1 - Q + 2 * r);
        b2.x1 = std::trunc(cx - G - r);
        b2.y1 = std::trunc(maxY - F - r);
        b2.x2 = std::trunc(b2.x1 - A + 2 * r);
        b2.y2 = std::trunc(b2.y1 - Q + 2 * r);
        break;
    }

    // Both boxes are built and checked before either is taken, so either both are added or neither
    // is.
    CFramePath paths[2];
    for (int i = 0; i < 2; ++i)
    {
        const Box& b = i == 0 ? b1 : b2;
        paths[i].Add(b.x1, b.y1);
        paths[i].Add(b.x2, b.y1);
        paths[i].Add(b.x2, b.y2);
        paths[i].Add(b.x1, b.y2);
        paths[i].Add(b.x1, b.y1);
        if (!paths[i].Fits())
            return 0;
    }
    for (CFramePath& path : paths)
    {
        auto pBox = path.TakeCurve();
        if (p.bBoxArcEnds)
            pBox->RectangleToRound();
        // Computed after the optional rounding, so it matches the curve as stored.
        pBox->CalcBoundingBox();
        // The boxes go after the frame, which stays first.
        m_arrCurves.push_back(std::move(pBox));
    }
    return 0;
}
