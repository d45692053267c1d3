/*
 * Default handlers shared by every mode tool: mouse messages do nothing, and keys pan the view or
 * delete curves.
 */
#include "app/tools/ViewTool.h"

#include "app/commands/CommandIds.h"
#include "document/TAVIDoc.h"

namespace
{
// One arrow-key pan, in pixels.
constexpr int kKeyPan = 40;
} // namespace

void CViewTool::OnLButtonDown(const CPoint&, UINT) {}

void CViewTool::OnLButtonUp(const CPoint&, UINT) {}

void CViewTool::OnLButtonDblClk(const CPoint&, UINT) {}

void CViewTool::OnMouseMove(const CPoint&, UINT) {}

void CViewTool::OnKeyUp(UINT nChar, UINT nFlags)
{
    // Delete runs the curve delete whatever modifier is held.
    if (nChar == VK_DELETE)
    {
        m_ctx.RunCommand(ID_DELETE_CURVES);
        return;
    }
    // With Ctrl or Shift the arrows move curves, which only curve selection does.
    if (nFlags & (MK_CONTROL | MK_SHIFT))
        return;
    switch (nChar)
    {
    case VK_LEFT:
        // The pan offset moves against the arrow: Left adds 40 to x, Right subtracts 40.
        m_ctx.ScrollBy(kKeyPan, 0);
        break;
    case VK_UP:
        m_ctx.ScrollBy(0, kKeyPan);
        break;
    case VK_RIGHT:
        m_ctx.ScrollBy(-kKeyPan, 0);
        break;
    case VK_DOWN:
        m_ctx.ScrollBy(0, -kKeyPan);
        break;
    default:
        break;
    }
}

void CViewTool::OnDeactivate()
{
    // Shows the scene alone; overriding tools reset their own state and then call this.
    m_ctx.SetOverlay({});
}

void CViewTool::SnapshotAndRedraw()
{
    m_ctx.Doc().SaveUndoSnapshot();
    m_ctx.Redraw();
}
