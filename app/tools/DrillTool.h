// CDrillTool adds drill holes (edit mode 9): each click adds one, on a vertex within 20
// pixels or where the user clicked. The page's pieces are dissolved first.
#pragma once

#include "app/tools/ViewTool.h"

class CDrillTool : public CViewTool
{
public:
    enum class State
    {
        Ready, // every click adds a hole
    };

    using CViewTool::CViewTool;

    State GetState() const { return State::Ready; }

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;
};
