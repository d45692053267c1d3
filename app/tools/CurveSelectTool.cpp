#include "app/tools/CurveSelectTool.h"

#include <algorithm>
#include <cstdlib>

#include "document/PageHits.h"
#include "document/TAVIDoc.h"

namespace
{
// A box at most this many pixels wide and high is a click.
constexpr int kClickBox = 10;
// Keyboard moves in units: 1 mm with Ctrl, 10 mm with Shift.
constexpr int kCtrlMove = 40;
constexpr int kShiftMove = 400;
} // namespace

void CCurveSelectTool::OnLButtonDown(const CPoint& pt, UINT)
{
    m_ptPress = pt;
    m_state = State::Pressed;
}

void CCurveSelectTool::OnMouseMove(const CPoint& pt, UINT)
{
    if (m_state == State::Pressed)
        m_ctx.SetOverlay({COverlayShape::Rect(m_ptPress, pt)});
}

void CCurveSelectTool::OnLButtonUp(const CPoint& pt, UINT nFlags)
{
    CTAVIDoc& doc = m_ctx.Doc();
    const CRect rc(std::min(m_ptPress.x, pt.x), std::min(m_ptPress.y, pt.y),
                   std::max(m_ptPress.x, pt.x), std::max(m_ptPress.y, pt.y));
    if (!(nFlags & (MK_CONTROL | MK_SHIFT)))
        doc.ClearCurveSelection();
    if (rc.Width() <= kClickBox && rc.Height() <= kClickBox)
        doc.SelectCurveAt(pt.x, pt.y, m_ctx.Hits());
    else // dragged to the right, curves crossing the box count too
        doc.SelectCurvesInRect(rc, m_ptPress.x < pt.x ? TRUE : FALSE);
    m_state = State::Idle;
    m_ctx.SetOverlay({});
    m_ctx.RedrawSelection();
}

void CCurveSelectTool::OnKeyUp(UINT nChar, UINT nFlags)
{
    if (nChar == VK_DELETE || !(nFlags & (MK_CONTROL | MK_SHIFT)))
    {
        CViewTool::OnKeyUp(nChar, nFlags);
        return;
    }
    const int d = (nFlags & MK_CONTROL) ? kCtrlMove : kShiftMove;
    CTAVIDoc& doc = m_ctx.Doc();
    switch (nChar)
    {
    case VK_LEFT:
        doc.MoveSelectedX(-d);
        break;
    case VK_UP:
        doc.MoveSelectedY(d);
        break;
    case VK_RIGHT:
        doc.MoveSelectedX(d);
        break;
    case VK_DOWN:
        doc.MoveSelectedY(-d);
        break;
    default:
        return;
    }
    // Key moves take no undo step; the project is still changed, and closing must ask.
    doc.SetModifiedFlag(TRUE);
    m_ctx.Redraw();
}

void CCurveSelectTool::OnDeactivate()
{
    m_state = State::Idle;
    CViewTool::OnDeactivate();
}
