// CDialogPrompts asks the drawing tools' questions with the program's dialogs, shown modally
// through the main window's dialog service.
#pragma once

#include "app/tools/ToolContext.h"

class CDialogPrompts : public IToolPrompts
{
public:
    bool AskRefPos(CRefPos& ref) override;
    bool AskLineProps(CLineProps& props) override;
    bool AskRectSize(double& dWidth, double& dHeight) override;
    bool AskEllipseAxes(double& dA, double& dB) override;
    bool AskText() override;
    void ShowSegmentInfo(const CPoint& p0, const CPoint& p1) override;
};
