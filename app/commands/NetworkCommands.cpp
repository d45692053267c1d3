// The curve-network commands: the view's network engine over the current page. The engine
// takes its own undo snapshots (break at intersections only when it cut something), so these
// run outside an edit scope and only show the page.
#include "app/commands/ViewCommands.h"

#include "app/commands/ViewCommandSteps.h"
#include "app/dialogs/DlgGetInput.h"
#include "app/frame/DialogService.h"
#include "app/frame/MainFrame.h"
#include "app/view/TAVIView.h"
#include "document/CurveNetwork.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

void OnBreakAtIntersections(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!doc.GetFirstSelectedCurve())
        return;
    if (frame.MainView()->Network().BreakAtIntersections(doc))
        ShowPage(frame);
    else
        KeepWithoutUndo(frame);
}

void OnBreakAlongCurve(CMainFrame& frame)
{
    // The engine says why when the selection is not one reference curve.
    if (frame.MainView()->Network().BreakAlongCurve(*frame.GetDoc()))
        ShowPage(frame);
}

void OnBreakAtAngle(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (doc.m_nMode != MODE_SEL_CURVE)
        return;
    CDlgGetInput dlg(&frame);
    dlg.m_strPrompt = CCurveNetwork::BreakAnglePrompt();
    dlg.m_dValue = g_Settings.m_nBreakAngle;
    if (frame.Dialogs().DoModal(dlg) != IDOK)
        return;
    if (frame.MainView()->Network().BreakAtAngleWithInput(doc, dlg.m_dValue))
        ShowPage(frame);
}

void OnOptimizeMillPath(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!doc.GetFirstSelectedCurve())
        return;
    frame.MainView()->Network().OptimizeMillPath(doc);
    ShowPage(frame);
}
