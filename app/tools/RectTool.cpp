/*
 * Draws a rectangle from the shared first point. The second click checks the screen distance, then
 * places the opposite corner by a snap or, for a free corner, through the size dialog.
 */
#include "app/tools/RectTool.h"

#include <cstdlib>

#include "document/TAVIDoc.h"
#include "geometry/ClrSet.h"
#include "geometry/GeomUtil.h"

namespace
{
// The second corner must lie this far from the first on the screen in both directions.
constexpr long long kMinPixels = 10;

bool FarEnough(const CPoint& a, const CPoint& b)
{
    return std::llabs(static_cast<long long>(b.x) - a.x) >= kMinPixels &&
           std::llabs(static_cast<long long>(b.y) - a.y) >= kMinPixels;
}
} // namespace

// An XOR outline from the first corner's screen point to the cursor, drawn with a solid pen in the
// colour m_clrSP1.
COverlay CRectTool::Preview(const CPoint& ptCursor) const
{
    return {
        COverlayShape::Rect(m_input.m_ptFirstScr, ptCursor, CPen(PS_SOLID, 0, g_ClrSet.m_clrSP1))};
}

void CRectTool::OnLButtonDown(const CPoint& pt, UINT)
{
    if (!m_input.IsPending())
    {
        if (m_input.InputFirstPoint(m_ctx, pt.x, pt.y) >= CPointInput::FREE)
            m_input.m_bFirstPoint = 1;
        return;
    }
    CTAVIDoc& doc = m_ctx.Doc();
    const CPoint first = m_input.m_ptFirst;
    // The figure ends on every second click, so a corner that is too close drops the pending point
    // without drawing anything.
    EndFigure();
    // With the first corner at (100,100), a click at (109,150) is too close, while (110,110) is
    // far enough.
    if (FarEnough(m_input.m_ptFirstScr, pt))
    {
        bool bMade = false;
        const int r = m_input.InputSecondPoint(m_ctx, pt.x, pt.y);
        if (r == CPointInput::ON_SEGMENT || r == CPointInput::ON_VERTEX)
        {
            doc.AddDrawnCurve(MakeDrawnRect(first, m_input.m_ptSecond));
            bMade = true;
        }
        else if (r == CPointInput::FREE)
        {
            const CPoint second = ScreenToWorld(pt.x, pt.y);
            // A free corner in line with the first gives no rectangle and opens no dialog.
            if (second.x != first.x && second.y != first.y)
            {
                // The dialog opens with the drawn size, units divided by 40: 400 units across
                // gives 10.0.
                double dWidth = std::llabs(static_cast<long long>(second.x) - first.x) / 40.0;
                double dHeight = std::llabs(static_cast<long long>(second.y) - first.y) / 40.0;
                if (m_ctx.Prompts().AskRectSize(dWidth, dHeight))
                {
                    if (RectCornerFromSize(first, second, dWidth, dHeight, m_input.m_ptSecond))
                    {
                        doc.AddDrawnCurve(MakeDrawnRect(first, m_input.m_ptSecond));
                        bMade = true;
                    }
                    else
                    {
                        CTAVIDoc::ReportFigureOutOfRange();
                    }
                }
            }
        }
        // The rectangle takes no undo step, but the project has changed.
        if (bMade)
            doc.SetModifiedFlag(TRUE);
    }
    m_ctx.Redraw();
}
