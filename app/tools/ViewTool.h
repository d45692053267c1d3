// CViewTool is the handler of one edit mode of the drawing view: the view hands it the mouse
// and key messages while the document is in its mode. This base does what every mode shares:
// the arrow keys pan the view and Delete runs the command that deletes the selected curves;
// the other messages do nothing.
#pragma once

#include "app/tools/ToolContext.h"

class CViewTool
{
public:
    explicit CViewTool(IToolContext& ctx) : m_ctx(ctx) {}
    virtual ~CViewTool() = default;

    CViewTool(const CViewTool&) = delete;
    CViewTool& operator=(const CViewTool&) = delete;

    // Points are client pixels; nFlags holds MK_CONTROL and MK_SHIFT as the message had them.
    virtual void OnLButtonDown(const CPoint& pt, UINT nFlags);
    virtual void OnLButtonUp(const CPoint& pt, UINT nFlags);
    virtual void OnLButtonDblClk(const CPoint& pt, UINT nFlags);
    virtual void OnMouseMove(const CPoint& pt, UINT nFlags);
    // A key released: VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN or VK_DELETE.
    virtual void OnKeyUp(UINT nChar, UINT nFlags);
    // The view was zoomed or panned; what the tool shows follows.
    virtual void OnViewMoved() {}
    // Another mode took over: the tool ends its gesture and shows nothing more.
    virtual void OnDeactivate();

protected:
    // Keeps the edit in the document and shows it: an undo snapshot, then the repaint.
    void SnapshotAndRedraw();

    IToolContext& m_ctx;
};
