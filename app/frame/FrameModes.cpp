// The frame's mode refresh and the calls the view and the control panel make on the frame.
#include <cstdio>

#include "app/commands/CommandIds.h"
#include "app/commands/ModeCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainStatusBar.h"
#include "app/panel/MyTopDlgBar.h"
#include "app/view/TAVIView.h"
#include "document/EditScope.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
// Icon resources of the sequence and draw-tool buttons.
constexpr int kIconSequence = 176;
constexpr int kIconSequenceCurves = 177;
constexpr int kIconSequencePieces = 178;
constexpr int kIconDrawTool = 180;
constexpr int kKeep = -1; // the button keeps what it shows

// What the mode buttons show in each edit mode; -1 keeps a check or icon as it is.
struct CModeButtons
{
    int nSelCurve;
    int nSelPiece;
    int nMeasure;
    int nSequenceIcon;
    int nDrawToolIcon;
};

CModeButtons ButtonsFor(int nMode)
{
    switch (nMode)
    {
    case MODE_NONE:
        return {0, 0, 0, kIconSequence, kIconDrawTool};
    case MODE_SEL_CURVE:
        return {1, 0, 0, kIconSequence, kIconDrawTool};
    case MODE_SEL_PIECE:
        return {0, 1, 0, kIconSequence, kIconDrawTool};
    case MODE_PIECE_ORDER:
        return {0, 0, 0, kIconSequencePieces, kIconDrawTool};
    case MODE_CURVE_ORDER:
        return {0, 0, 0, kIconSequenceCurves, kIconDrawTool};
    case MODE_LINE:
    case MODE_POLYLINE:
    case MODE_RECT:
    case MODE_ELLIPSE:
    case MODE_DRILL:
    case MODE_TEXT:
        // The draw-tool button keeps the icon of the tool chosen.
        return {0, 0, 0, kIconSequence, kKeep};
    case MODE_MEASURE:
        return {0, 0, 1, kKeep, kIconDrawTool};
    default:
        // The slot tool, and any value no mode has.
        return {0, 0, kKeep, kIconSequence, kIconDrawTool};
    }
}
} // namespace

void CMainFrame::UpdateModeButtons()
{
    CTAVIDoc& doc = *m_pDoc;
    const int nMode = doc.m_nMode;
    // Entering any mode ends a running simulation.
    if (nMode != MODE_NONE)
        g_Settings.m_bSimStop = TRUE;
    // Leaving curve order gives the curves not yet picked back to their page.
    if (nMode != MODE_CURVE_ORDER)
        doc.ReturnSeqCurves();
    // The slot tool has no behaviour in the view: it ends at once.
    if (nMode == MODE_SLOT || nMode < MODE_NONE || nMode > MODE_MEASURE)
        doc.m_nMode = MODE_NONE;

    const CModeButtons buttons = ButtonsFor(nMode);
    CMyTopDlgBar& bar = *m_pTopBar;
    bar.SetCheck(ID_SEL_CURVE, buttons.nSelCurve == 1);
    bar.SetCheck(ID_SEL_PIECE, buttons.nSelPiece == 1);
    if (buttons.nMeasure != kKeep)
        bar.SetCheck(ID_MEASURE, buttons.nMeasure == 1);
    if (buttons.nSequenceIcon != kKeep)
        bar.SetIconId(ID_SEQUENCE_MENU, buttons.nSequenceIcon);
    if (buttons.nDrawToolIcon != kKeep)
        bar.SetIconId(ID_DRAW_TOOL_MENU, buttons.nDrawToolIcon);
}

void CMainFrame::OnSelectModeMsg(int nMode)
{
    if (nMode == MODE_SEL_CURVE)
        OnSelCurveMode(*this);
    else if (nMode == MODE_SEL_PIECE)
        OnSelPieceMode(*this);
}

void CMainFrame::ReplaceToolOnPage(int nFrom, int nTo)
{
    CTAVIDoc& doc = *m_pDoc;
    CEditScope edit(doc);
    doc.m_nMode = MODE_SEL_CURVE;
    UpdateModeButtons();
    doc.ClearPieceSelection();
    doc.DissolvePieces();
    doc.ReplaceTool(nFrom, nTo);
    edit.Commit();
    update();
}

void CMainFrame::ShowCursorPos(int x, int y)
{
    char szText[64];
    // Integer division truncates toward zero, as the pane shows whole millimetres.
    std::snprintf(szText, sizeof szText,
                  ChooseText(g_Settings.m_nLanguage, "坐标:(%dmm,%dmm)", "Pos:(%dmm,%dmm)").c_str(),
                  x / 40, y / 40);
    m_pStatusBar->SetPaneText(ID_INDICATOR_POS, QString::fromUtf8(szText));
}
