// CRectTool draws rectangles (edit mode 7): the first click places a corner, the second the
// opposite corner at least 10 pixels away in both directions; a free corner opens the size
// dialog, whose width and height keep the direction the rectangle was drawn in. A rectangle
// takes no undo step of its own.
#pragma once

#include "app/tools/DrawTool.h"

class CRectTool : public CDrawTool
{
public:
    using CDrawTool::CDrawTool;

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;

protected:
    COverlay Preview(const CPoint& ptCursor) const override;
};
