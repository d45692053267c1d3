#include "app/commands/DialogCommands.h"

#include "app/commands/CommandIds.h"
#include "app/commands/ModeCommands.h"
#include "app/dialogs/DlgAddDrillTable.h"
#include "app/dialogs/DlgParaMac.h"
#include "app/dialogs/DlgParaSoft.h"
#include "app/dialogs/DlgPlatformProp.h"
#include "app/dialogs/DlgPropAddOft.h"
#include "app/dialogs/SettingsNotices.h"
#include "app/frame/DialogService.h"
#include "app/frame/MainFrame.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "platform/MessageBox.h"

namespace
{
// What the figure commands do before they add their curves: no edit mode, the mode buttons
// refreshed, and the page's pieces dissolved so the new curves join the loose ones.
void PrepareFigure(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    doc.m_nMode = MODE_NONE;
    frame.UpdateModeButtons();
    doc.ClearPieceSelection();
    doc.DissolvePieces();
}

// Screen copies for the curves just added, then the picture.
void ShowFigure(CMainFrame& frame)
{
    frame.GetDoc()->UpdateScreenPts();
    frame.MainView()->Redraw();
}
} // namespace

void OnSoftwareSettings(CMainFrame& frame)
{
    CDlgParaSoft dlg(&frame);
    if (frame.Dialogs().DoModal(dlg) != IDOK)
        return;
    CTAVIDoc& doc = *frame.GetDoc();
    // A new least distance may mark or clear interfering pieces.
    if (doc.m_nMode == MODE_SEL_PIECE)
        doc.CheckPieceSpacing();
    frame.MainView()->Redraw();
    emit CSettingsNotices::Of(frame).ToolColorsChanged();
}

void OnMachineSettings(CMainFrame& frame)
{
    // The dialog keeps the status poll off the link while it is open.
    CDlgParaMac dlg(frame.Dialogs(), &frame);
    frame.Dialogs().DoModal(dlg);
}

void OnAddDrillArray(CMainFrame& frame)
{
    CDlgAddDrillTable dlg(&frame);
    if (frame.Dialogs().DoModal(dlg) != IDOK)
        return;
    // A refused array leaves the mode and the pieces alone.
    if (!CTAVIDoc::DrillArrayFits(dlg.m_nArrangement, dlg.m_nStartX, dlg.m_nStartY, dlg.m_nColumns,
                                  dlg.m_nPoints, dlg.m_nColPitch, dlg.m_nRowPitch))
    {
        CTAVIDoc::ReportFigureOutOfRange();
        return;
    }
    PrepareFigure(frame);
    frame.GetDoc()->AddDrillArray(dlg.m_nArrangement, dlg.m_nStartX, dlg.m_nStartY, dlg.m_nColumns,
                                  dlg.m_nPoints, dlg.m_nColPitch, dlg.m_nRowPitch);
    ShowFigure(frame);
}

void OnKnifePenTest(CMainFrame& frame)
{
    PrepareFigure(frame);
    frame.GetDoc()->AddKnifePenTest();
    ShowFigure(frame);
}

void OnMillPenTest(CMainFrame& frame)
{
    PrepareFigure(frame);
    frame.GetDoc()->AddMillPenTest();
    ShowFigure(frame);
}

void OnSerpentine(CMainFrame& frame)
{
    CDlgPlatformProp dlg(&frame);
    if (frame.Dialogs().DoModal(dlg) != IDOK)
        return;
    // The dialog keeps the three lengths below 2^31.
    const int nLengthX = static_cast<int>(dlg.m_nLengthX);
    const int nLengthY = static_cast<int>(dlg.m_nLengthY);
    const int nPitch = static_cast<int>(dlg.m_nPitch);
    // A refused line leaves the mode and the pieces alone.
    if (!CTAVIDoc::SerpentineFits(nLengthX, nLengthY, nPitch, dlg.m_nDirection == 1))
    {
        CTAVIDoc::ReportFigureOutOfRange();
        return;
    }
    PrepareFigure(frame);
    if (dlg.m_nDirection == 1)
        frame.GetDoc()->AddSerpentineV(nLengthX, nLengthY, nPitch);
    else
        frame.GetDoc()->AddSerpentineH(nLengthX, nLengthY, nPitch);
    ShowFigure(frame);
}

void OnSetToolComp(CMainFrame& frame)
{
    CDlgPropAddOft dlg(&frame);
    if (frame.Dialogs().DoModal(dlg) != IDOK)
        return;
    OnSelPieceMode(frame);
    frame.GetDoc()->ApplyToolCompensation(dlg.m_bOuterOnFrames, dlg.m_bInnerOnCuts);
    frame.MainView()->Redraw();
}

void RegisterDialogCommands(CMainFrame& frame)
{
    CCommandRouter& router = frame.Router();
    CMainFrame* pFrame = &frame;
    router.Register(ID_SOFTWARE_SETTINGS, [pFrame] { OnSoftwareSettings(*pFrame); });
    router.Register(ID_MACHINE_SETTINGS, [pFrame] { OnMachineSettings(*pFrame); });
    router.Register(ID_DRILL_ARRAY, [pFrame] { OnAddDrillArray(*pFrame); });
    router.Register(ID_KNIFE_PEN_TEST, [pFrame] { OnKnifePenTest(*pFrame); });
    router.Register(ID_MILL_PEN_TEST, [pFrame] { OnMillPenTest(*pFrame); });
    router.Register(ID_SERPENTINE, [pFrame] { OnSerpentine(*pFrame); });
    router.Register(ID_SET_TOOL_COMP, [pFrame] { OnSetToolComp(*pFrame); });
}
