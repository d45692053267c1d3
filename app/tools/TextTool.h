// CTextTool adds stroked text (edit mode 10): the first click places the text's start, the
// second gives its direction; the text dialog then takes the text, size and exact values.
#pragma once

#include "app/tools/DrawTool.h"

class CTextTool : public CDrawTool
{
public:
    using CDrawTool::CDrawTool;

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;
};
