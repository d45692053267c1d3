// CDrawTool is the common part of the drawing tools (line, polyline, rectangle, ellipse,
// text): the pending first point they share, and the preview that follows the mouse from it.
#pragma once

#include "app/tools/PointInput.h"
#include "app/tools/ViewTool.h"

class CDrawTool : public CViewTool
{
public:
    enum class State
    {
        Idle,         // no point placed
        FirstPending, // the first point is placed; the next click ends the figure
    };

    CDrawTool(IToolContext& ctx, CPointInput& input) : CViewTool(ctx), m_input(input) {}

    State GetState() const { return m_input.IsPending() ? State::FirstPending : State::Idle; }

    void OnMouseMove(const CPoint& pt, UINT nFlags) override;
    void OnViewMoved() override;

protected:
    // The preview from the first point's screen point to the cursor; nothing when no point
    // is pending.
    virtual COverlay Preview(const CPoint& ptCursor) const;
    void ShowPreview();
    // The second click ended the figure: nothing pending, nothing previewed.
    void EndFigure();

    CPointInput& m_input;
};
