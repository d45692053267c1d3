// CCurveOrderTool is the curve cutting order (edit mode 4): each click takes the first
// waiting curve under it back to the end of the page's list.
#pragma once

#include "app/tools/ViewTool.h"

class CCurveOrderTool : public CViewTool
{
public:
    enum class State
    {
        Waiting,  // curves wait to be clicked
        Complete, // none is left
    };

    using CViewTool::CViewTool;

    State GetState() const;

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;
};
