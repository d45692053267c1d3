// Drawing of one curve in its four modes and of its compensated path.
#include <climits>
#include <cmath>

#include "geometry/ClrSet.h"
#include "geometry/Curve.h"
#include "geometry/GeomUtil.h"
#include "platform/DC.h"

namespace
{
// Added to and taken from the first segment's angle, it sets the start arrow's two back corners at
// right angles to that segment.
constexpr double kHalfPi = 1.57079632675;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Screen points may sit at the int limits; the markers around them must not overflow.
int SatAdd(int v, int d)
{
    // Widening to long long keeps the sum exact before it is clamped; v = INT_MAX and d = 4 gives
    // INT_MAX instead of wrapping to a negative value.
    const long long r = static_cast<long long>(v) + d;
    return r > INT_MAX ? INT_MAX : (r < INT_MIN ? INT_MIN : static_cast<int>(r));
}

// Tools 1 to 7 take the colours SP1 to SP7; any other number, such as 0 or 8, gets clrOther, which
// is white for normal drawing and black as the fill of a selected curve.
COLORREF ToolColorOr(int nTool, COLORREF clrOther)
{
    switch (nTool)
    {
    case 1:
        return g_ClrSet.m_clrSP1;
    case 2:
        return g_ClrSet.m_clrSP2;
    case 3:
        return g_ClrSet.m_clrSP3;
    case 4:
        return g_ClrSet.m_clrSP4;
    case 5:
        return g_ClrSet.m_clrSP5;
    case 6:
        return g_ClrSet.m_clrSP6;
    case 7:
        return g_ClrSet.m_clrSP7;
    default:
        return clrOther;
    }
}

// The screen copies are rebuilt only when they cannot belong to the current points;
// after a zoom or an edit that keeps the counts the caller refreshes them.
void EnsureScreenPts(CCurve& curve)
{
    // Only a size mismatch triggers a rebuild, and the compensated copy counts only while
    // compensation is on, so an uncompensated curve is not rebuilt because of an empty compensated
    // copy.
    if (curve.ScrPts().size() != curve.Pts().size() ||
        (curve.m_nComp != COMP_NONE && curve.ScrCompPts().size() != curve.CompPts().size()))
        curve.UpdateScreenPts();
}

// Move to the first point, then one line through all of them.
void DrawScreenPolyline(CDC* pDC, const CPointArray& pts)
{
    if (pts.empty())
        return;
    pDC->MoveTo(pts.front());
    // A single point gets only the move, so nothing visible is drawn for it.
    if (pts.size() >= 2)
        pDC->Polyline(pts.data(), static_cast<int>(pts.size()));
}

// A circle of radius 4 pixels around the point, with the current pen and brush.
void DrawDrillMarker(CDC* pDC, const CPoint& pt)
{
    // The box spans 4 pixels on each side of the point, 8 pixels across.
    pDC->Ellipse(SatAdd(pt.x, -4), SatAdd(pt.y, 4), SatAdd(pt.x, 4), SatAdd(pt.y, -4));
}
} // namespace

void CCurve::Draw(CDC* pDC, int nMode)
{
    // For a null DC or a curve without points nothing is drawn, not even the compensated path.
    if (!pDC || Pts().empty())
        return;
    switch (nMode)
    {
    case kDrawHighlight:
        // A highlighted drill hole is drawn the way a selected one is, since one point has no line
        // to colour.
        if (m_nTool == TOOL_DRILL)
            DrawDrill(pDC);
        else
            DrawHighlight(pDC);
        break;
    case kDrawError:
        DrawError(pDC);
        break;
    case kDrawSelected:
        DrawSelected(pDC);
        break;
    default:
        DrawNormal(pDC);
        break;
    }
    // This runs after every mode, so the dashed path lies on top of the curve.
    DrawCompensation(pDC);
}

void CCurve::DrawNormal(CDC* pDC)
{
    EnsureScreenPts(*this);
    // The returned old pen is kept and selected back at the end, so the DC leaves with the pen it
    // came with.
    const CPen oldPen = pDC->SelectObject(CPen(PS_SOLID, 0, ToolColorOr(m_nTool, kWhite)));
    if (m_nTool != TOOL_DRILL)
    {
        DrawScreenPolyline(pDC, ScrPts());
    }
    else if (!ScrPts().empty())
    {
        // A drill hole in normal mode is a circle filled with SP7, outlined by the tool-colour pen
        // above.
        const CBrush oldBrush = pDC->SelectObject(CBrush(g_ClrSet.m_clrSP7));
        DrawDrillMarker(pDC, ScrPts().front());
        pDC->SelectObject(oldBrush);
    }
    pDC->SelectObject(oldPen);
}

void CCurve::DrawHighlight(CDC* pDC)
{
    EnsureScreenPts(*this);
    // With fewer than two screen points there is no line, so neither pen nor brush is selected.
    if (ScrPts().size() < 2)
        return;
    const CPen oldPen = pDC->SelectObject(CPen(PS_SOLID, 0, g_ClrSet.m_clrSel));
    const CBrush oldBrush = pDC->SelectObject(CBrush::Hollow());
    DrawScreenPolyline(pDC, ScrPts());
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CCurve::DrawError(CDC* pDC)
{
    EnsureScreenPts(*this);
    const CPen oldPen = pDC->SelectObject(CPen(PS_SOLID, 0, g_ClrSet.m_clrErr));
    // The hollow brush leaves an error drill marker as an outline only.
    const CBrush oldBrush = pDC->SelectObject(CBrush::Hollow());
    if (m_nTool != TOOL_DRILL)
        DrawScreenPolyline(pDC, ScrPts());
    else if (!ScrPts().empty())
        DrawDrillMarker(pDC, ScrPts().front());
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CCurve::DrawSelected(CDC* pDC)
{
    if (m_nTool == TOOL_DRILL)
    {
        DrawDrill(pDC);
        return;
    }
    EnsureScreenPts(*this);
    const CPointArray& pts = ScrPts();
    if (pts.size() < 2)
        return;
    // The tool colour fills the vertex squares and the start arrow; the selection colour outlines
    // them.
    const CBrush oldBrush = pDC->SelectObject(CBrush(ToolColorOr(m_nTool, kBlack)));
    const CPen oldPen = pDC->SelectObject(CPen(PS_SOLID, 0, g_ClrSet.m_clrSel));
    DrawScreenPolyline(pDC, pts);
    // Squares start at index 1, because the first point carries the arrow.
    for (std::size_t i = 1; i < pts.size(); ++i)
        pDC->Rectangle(SatAdd(pts[i].x, -3), SatAdd(pts[i].y, -3), SatAdd(pts[i].x, 3),
                       SatAdd(pts[i].y, 3));

    // The start arrow stands on the first point and points along the first segment.
    const CPoint& p0 = pts[0];
    const CPoint& p1 = pts[1];
    // Example: p0 (0,0) and p1 (10,0) give a = 0, so the tip is at (18,0) and the back corners,
    // after truncation, at (0,8) and (0,−8).
    const double a = std::atan2(static_cast<double>(p1.y) - p0.y, static_cast<double>(p1.x) - p0.x);
    const CPoint arrow[3] = {
        CPoint(TruncToInt(p0.x + 18 * std::cos(a)), TruncToInt(p0.y + 18 * std::sin(a))),
        CPoint(TruncToInt(p0.x + 8 * std::cos(a + kHalfPi)),
               TruncToInt(p0.y + 8 * std::sin(a + kHalfPi))),
        CPoint(TruncToInt(p0.x + 8 * std::cos(a - kHalfPi)),
               TruncToInt(p0.y + 8 * std::sin(a - kHalfPi))),
    };
    pDC->Polygon(arrow, 3);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CCurve::DrawDrill(CDC* pDC)
{
    // If the screen copy still lacks exactly one point after a rebuild, the curve is not a
    // one-point hole and nothing is drawn.
    if (ScrPts().size() != 1)
        UpdateScreenPts();
    if (ScrPts().size() != 1)
        return;
    const CPen oldPen = pDC->SelectObject(CPen(PS_SOLID, 0, g_ClrSet.m_clrSel));
    const CBrush oldBrush = pDC->SelectObject(CBrush(g_ClrSet.m_clrSP7));
    // The marker position comes from the stored point through WorldToScreen, not from the screen
    // copy.
    const CPoint& pt = Pts().front();
    DrawDrillMarker(pDC, WorldToScreen(pt.x, pt.y));
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CCurve::DrawCompensation(CDC* pDC)
{
    // Only milling tools SP3 to SP6 show a compensated path; pen, knife and drill curves show none
    // even when m_nComp is set.
    if (m_nComp == COMP_NONE || m_nTool < TOOL_MILL3 || m_nTool > TOOL_MILL6)
        return;
    EnsureScreenPts(*this);
    // An empty screen copy, as after an inside compensation that found no region, draws nothing.
    if (ScrCompPts().empty())
        return;
    const CPen oldPen = pDC->SelectObject(CPen(PS_DASH, 0, g_ClrSet.m_clrSel));
    DrawScreenPolyline(pDC, ScrCompPts());
    pDC->SelectObject(oldPen);
}
