/*
 * Answers the drawing tools' questions by copying the caller's values into a dialog's fields,
 * showing it modally through Confirmed, and copying the fields back only when the user presses OK.
 * Each Ask method returns false and leaves its arguments untouched when the dialog is cancelled or
 * no main window exists. AskText passes nothing in or out itself. ShowSegmentInfo copies the two
 * points' coordinates in and ignores how the dialog was closed.
 */
#include "app/view/DialogPrompts.h"

#include "app/dialogs/DlgPropEclipse.h"
#include "app/dialogs/DlgPropLineAdd.h"
#include "app/dialogs/DlgPropRect.h"
#include "app/dialogs/DlgPropTextAdd.h"
#include "app/dialogs/DlgRefPos.h"
#include "app/dialogs/DlgSegInfo.h"
#include "app/frame/DialogService.h"
#include "app/frame/MainFrame.h"
#include "platform/MessageBox.h"

namespace
{
// Shows the dialog modally over the main window; without one it counts as cancelled.
bool Confirmed(QDialog& dlg)
{
    // The null check short-circuits before DoModal, so without a main frame no dialog appears and
    // the answer is false.
    return g_pMainFrame && g_pMainFrame->Dialogs().DoModal(dlg) == IDOK;
}
} // namespace

bool CDialogPrompts::AskRefPos(CRefPos& ref)
{
    CDlgRefPos dlg(g_pMainFrame);
    dlg.m_nMode = ref.nMode;
    dlg.m_nNumerator = ref.nNumerator;
    dlg.m_nDenominator = ref.nDenominator;
    dlg.m_dFromStart = ref.dFromStart;
    dlg.m_dFromEnd = ref.dFromEnd;
    if (!Confirmed(dlg))
        return false;
    ref.nMode = dlg.m_nMode;
    ref.nNumerator = dlg.m_nNumerator;
    ref.nDenominator = dlg.m_nDenominator;
    ref.dFromStart = dlg.m_dFromStart;
    ref.dFromEnd = dlg.m_dFromEnd;
    return true;
}

bool CDialogPrompts::AskLineProps(CLineProps& props)
{
    CDlgPropLineAdd dlg(g_pMainFrame);
    dlg.m_nMode = props.nMode;
    dlg.m_dX = props.dX;
    dlg.m_dY = props.dY;
    dlg.m_dLength = props.dLength;
    dlg.m_dAngle = props.dAngle;
    if (!Confirmed(dlg))
        return false;
    props.nMode = dlg.m_nMode;
    props.dX = dlg.m_dX;
    props.dY = dlg.m_dY;
    props.dLength = dlg.m_dLength;
    props.dAngle = dlg.m_dAngle;
    return true;
}

bool CDialogPrompts::AskRectSize(double& dWidth, double& dHeight)
{
    CDlgPropRect dlg(g_pMainFrame);
    dlg.m_dWidth = dWidth;
    dlg.m_dHeight = dHeight;
    if (!Confirmed(dlg))
        return false;
    dWidth = dlg.m_dWidth;
    dHeight = dlg.m_dHeight;
    return true;
}

bool CDialogPrompts::AskEllipseAxes(double& dA, double& dB)
{
    // The axes dA and dB go into the dialog's X and Y radius fields in that order, and come back
    // the same way.
    CDlgPropEclipse dlg(g_pMainFrame);
    dlg.m_dRadiusX = dA;
    dlg.m_dRadiusY = dB;
    if (!Confirmed(dlg))
        return false;
    dA = dlg.m_dRadiusX;
    dB = dlg.m_dRadiusY;
    return true;
}

bool CDialogPrompts::AskText()
{
    // The dialog opens on g_TextProp and stores back into it.
    CDlgPropTextAdd dlg(g_pMainFrame);
    return Confirmed(dlg);
}

void CDialogPrompts::ShowSegmentInfo(const CPoint& p0, const CPoint& p1)
{
    CDlgSegInfo dlg(g_pMainFrame);
    dlg.m_nStartX = p0.x;
    dlg.m_nStartY = p0.y;
    dlg.m_nEndX = p1.x;
    dlg.m_nEndY = p1.y;
    Confirmed(dlg);
}
