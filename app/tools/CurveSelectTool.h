// CCurveSelectTool is curve selection (edit mode 1): a click toggles the curve under it, a
// box dragged left to right selects the curves inside or crossing it and one dragged right
// to left those inside; Ctrl or Shift keeps the selection there was. Ctrl and Shift with the
// arrow keys move the selected curves by 1 and 10 mm.
#pragma once

#include "app/tools/ViewTool.h"

class CCurveSelectTool : public CViewTool
{
public:
    enum class State
    {
        Idle,
        Pressed, // the left button is down: the box follows the mouse
    };

    using CViewTool::CViewTool;

    State GetState() const { return m_state; }

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;
    void OnLButtonUp(const CPoint& pt, UINT nFlags) override;
    void OnMouseMove(const CPoint& pt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nFlags) override;
    void OnDeactivate() override;

private:
    State m_state = State::Idle;
    CPoint m_ptPress;
};
