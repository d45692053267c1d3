// CLineTool draws straight lines (edit mode 5): the first click places the start, the second
// the end; a free end opens the line dialog with the offset, length and angle to confirm or
// type.
#pragma once

#include "app/tools/DrawTool.h"

class CLineTool : public CDrawTool
{
public:
    using CDrawTool::CDrawTool;

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;
};
