/*
 * Draws the preview as a line from the pending first point to the cursor and clears it when a
 * figure ends; subclasses override Preview.
 */
#include "app/tools/DrawTool.h"

COverlay CDrawTool::Preview(const CPoint& ptCursor) const
{
    return {COverlayShape::Line(m_input.m_ptFirstScr, ptCursor)};
}

void CDrawTool::ShowPreview()
{
    m_ctx.SetOverlay(m_input.IsPending() ? Preview(m_input.m_ptLast) : COverlay{});
}

void CDrawTool::OnMouseMove(const CPoint& pt, UINT)
{
    if (!m_input.IsPending())
        return;
    m_input.m_ptLast = pt;
    ShowPreview();
}

// After the view moves, the preview is rebuilt from the stored cursor point without waiting for a
// mouse move.
void CDrawTool::OnViewMoved()
{
    if (m_input.IsPending())
        ShowPreview();
}

void CDrawTool::EndFigure()
{
    m_input.Cancel();
    m_ctx.SetOverlay({});
}
