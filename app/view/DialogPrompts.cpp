#include "app/view/DialogPrompts.h"

// The dialogs come with their own work; until then every question is cancelled.
bool CDialogPrompts::AskRefPos(CRefPos&)
{
    return false;
}

bool CDialogPrompts::AskLineProps(CLineProps&)
{
    return false;
}

bool CDialogPrompts::AskRectSize(double&, double&)
{
    return false;
}

bool CDialogPrompts::AskEllipseAxes(double&, double&)
{
    return false;
}

bool CDialogPrompts::AskText()
{
    return false;
}

void CDialogPrompts::ShowSegmentInfo(const CPoint&, const CPoint&) {}
