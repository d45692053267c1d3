/*
 * The first click takes the centre through the shared point input, the second a corner of the box;
 * the semi-axes go to the dialog in millimetres, and a confirmed ellipse becomes a drawn curve
 * with an undo snapshot. The preview mirrors the cursor through the centre.
 */
#include "app/tools/EllipseTool.h"

#include <climits>
#include <cstdlib>

#include "document/TAVIDoc.h"
#include "geometry/ClrSet.h"
#include "geometry/GeomUtil.h"

namespace
{
constexpr long long kMinPixels = 10;

// The mirrored corner 2c − p can leave the int range for points far out; it is clamped instead of
// wrapping.
int SatInt(long long v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}
} // namespace

COverlay CEllipseTool::Preview(const CPoint& ptCursor) const
{
    // Centred on the first point, with the cursor at a corner of its box.
    const CPoint& c = m_input.m_ptFirstScr;
    // Centre (100, 50) and cursor (130, 70) give the opposite corner (70, 30), a 60 by 40 box
    // around the centre.
    const CPoint opposite(SatInt(2LL * c.x - ptCursor.x), SatInt(2LL * c.y - ptCursor.y));
    return {COverlayShape::Ellipse(opposite, ptCursor, CPen(PS_SOLID, 0, g_ClrSet.m_clrSP1))};
}

void CEllipseTool::OnLButtonDown(const CPoint& pt, UINT)
{
    if (!m_input.IsPending())
    {
        // Only results from FREE up mark the first point as pending; a lower one leaves the tool
        // waiting for a first click.
        if (m_input.InputFirstPoint(m_ctx, pt.x, pt.y) >= CPointInput::FREE)
            m_input.m_bFirstPoint = 1;
        return;
    }
    // Copied before EndFigure, which cancels the pending input they are read from.
    const CPoint centre = m_input.m_ptFirst;
    const CPoint centreScr = m_input.m_ptFirstScr;
    EndFigure();
    // Both offsets must reach 10 pixels; a shorter pair ends the figure with nothing added. The
    // differences are taken in long long so that far points cannot overflow.
    if (std::llabs(static_cast<long long>(pt.x) - centreScr.x) >= kMinPixels &&
        std::llabs(static_cast<long long>(pt.y) - centreScr.y) >= kMinPixels)
    {
        // The second point is never snapped.
        m_input.m_ptSecond = ScreenToWorld(pt.x, pt.y);
        // World units divided by 40, the units per millimetre of the selection tool's key moves:
        // 200 units off in x gives 5.0.
        double dA = std::llabs(static_cast<long long>(m_input.m_ptSecond.x) - centre.x) / 40.0;
        double dB = std::llabs(static_cast<long long>(m_input.m_ptSecond.y) - centre.y) / 40.0;
        // The dialog may change both values; only a confirmed dialog goes on.
        if (m_ctx.Prompts().AskEllipseAxes(dA, dB))
        {
            if (auto pEllipse = MakeDrawnEllipse(centre, dA, dB))
            {
                CTAVIDoc& doc = m_ctx.Doc();
                doc.AddDrawnCurve(std::move(pEllipse));
                doc.SaveUndoSnapshot();
            }
            else
            {
                CTAVIDoc::ReportFigureOutOfRange();
            }
        }
    }
    // Runs on every path, so the ended preview disappears even when nothing was added.
    m_ctx.Redraw();
}
