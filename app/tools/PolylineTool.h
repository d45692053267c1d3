// CPolylineTool draws polylines (edit mode 6): after the first point every click adds a
// segment, joined at once with the selected curves drawn before it; a click on a vertex of
// a loose curve (the polyline's own start included) ends it there.
#pragma once

#include "app/tools/DrawTool.h"

class CPolylineTool : public CDrawTool
{
public:
    using CDrawTool::CDrawTool;

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;
};
