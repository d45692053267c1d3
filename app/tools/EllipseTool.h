// CEllipseTool draws ellipses (edit mode 8): the first click places the centre, the second,
// at least 10 pixels away in both directions, opens the dialog with the two semi-axes it
// gives.
#pragma once

#include "app/tools/DrawTool.h"

class CEllipseTool : public CDrawTool
{
public:
    using CDrawTool::CDrawTool;

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;

protected:
    COverlay Preview(const CPoint& ptCursor) const override;
};
