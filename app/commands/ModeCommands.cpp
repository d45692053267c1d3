/*
 * Implements the mode and tool commands by changing the document's m_nMode and the piece or curve
 * state that goes with it. Each handler then refreshes the frame's mode buttons and redraws the
 * view. The draw tools come from one table, which drives both their registration and their lookup.
 * RegisterModeCommands binds every command id to a lambda holding a raw frame pointer, so the
 * router must not outlive the frame.
 */
#include "app/commands/ModeCommands.h"

#include <QWidget>

#include "app/commands/CommandActions.h"
#include "app/commands/CommandIds.h"
#include "app/frame/MainFrame.h"
#include "app/panel/MyTopDlgBar.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
// A drawing tool of the draw-tool menu: its mode and the icon the button then shows.
struct CDrawTool
{
    // The command id that OnDrawTool matches against and that registration binds.
    int nCommandId;
    int nMode;
    // The icon handed to TopBar().SetIconId for the draw-tool menu button.
    int nIconId;
    bool bClearsFirstPoint; // the line tools drop a pending first point
};

// Adding a tool needs only a row here, since registration and OnDrawTool both walk this table. For
// example, ID_ADD_SLOT sets MODE_SLOT and shows icon 229.
constexpr CDrawTool kDrawTools[] = {
    {ID_DRAW_LINE, MODE_LINE, 181, true},   {ID_DRAW_POLYLINE, MODE_POLYLINE, 182, true},
    {ID_DRAW_RECT, MODE_RECT, 183, false},  {ID_DRAW_ELLIPSE, MODE_ELLIPSE, 184, false},
    {ID_ADD_DRILL, MODE_DRILL, 185, false}, {ID_ADD_TEXT, MODE_TEXT, 186, false},
    {ID_ADD_SLOT, MODE_SLOT, 229, false},
};

void Redraw(CMainFrame& frame)
{
    frame.MainView()->Redraw();
}

// Pops a menu resource up at the lower-left corner of a tool-bar button.
void PopupBelowButton(CMainFrame& frame, int nMenuId, int nButtonId)
{
    const QWidget* pButton = frame.TopBar().Button(nButtonId);
    // The button's bottom-left corner is in its own widget coordinates. It is mapped to global
    // screen coordinates so the menu opens just below the button.
    const QPoint pt = pButton->mapToGlobal(pButton->rect().bottomLeft());
    frame.Actions().TrackPopup(nMenuId, pt);
}
} // namespace

void OnSelCurveMode(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    doc.m_nMode = MODE_SEL_CURVE;
    // Entering curve selection clears the piece selection and dissolves the pieces, so no piece
    // structure remains while curves are edited.
    doc.ClearPieceSelection();
    doc.DissolvePieces();
    frame.UpdateModeButtons();
    Redraw(frame);
}

void OnSelPieceMode(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    doc.m_nMode = MODE_SEL_PIECE;
    doc.ClearCurveSelection();
    // Pieces are rebuilt from the curves each time piece mode is entered, and their spacing is
    // checked against the fresh set.
    doc.BuildPieces();
    doc.CheckPieceSpacing();
    frame.UpdateModeButtons();
    Redraw(frame);
}

void OnMeasureMode(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    doc.ClearPieceSelection();
    doc.DissolvePieces();
    doc.m_nMode = MODE_MEASURE;
    frame.UpdateModeButtons();
    Redraw(frame);
}

void OnDrawTool(CMainFrame& frame, int nCommandId)
{
    // An id that matches no row does nothing: the loop ends without changing the mode or
    // redrawing.
    for (const CDrawTool& tool : kDrawTools)
    {
        if (tool.nCommandId != nCommandId)
            continue;
        CTAVIDoc& doc = *frame.GetDoc();
        doc.ClearPieceSelection();
        doc.DissolvePieces();
        doc.m_nMode = tool.nMode;
        if (tool.bClearsFirstPoint)
            frame.MainView()->ClearFirstPoint();
        frame.UpdateModeButtons();
        // After the refresh, so that the button shows the tool chosen (the slot tool too,
        // although its mode has ended).
        frame.TopBar().SetIconId(ID_DRAW_TOOL_MENU, tool.nIconId);
        Redraw(frame);
        return;
    }
}

void OnDrawToolMenu(CMainFrame& frame)
{
    PopupBelowButton(frame, IDM_DRAWTOOL, ID_DRAW_TOOL_MENU);
}

void OnSequenceMenu(CMainFrame& frame)
{
    PopupBelowButton(frame, IDR_MENU_SEQ, ID_SEQUENCE_MENU);
}

void OnSetPieceOrder(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    // The snapshot is taken before the pieces are rebuilt and numbered, so an undo returns to the
    // order as it was before.
    doc.SaveUndoSnapshot();
    doc.m_nMode = MODE_PIECE_ORDER;
    doc.BuildPieces();
    doc.NumberPieces();
    frame.MainView()->RestartPieceOrder();
    frame.UpdateModeButtons();
    Redraw(frame);
}

void OnSetCurveOrder(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    // Without a selected curve, the user is told and neither a snapshot nor a mode change happens.
    if (!doc.GetFirstSelectedCurve())
    {
        AfxMessageBox(ChooseText(g_Settings.m_nLanguage, "请先在选线模式下选择需要排序的曲线",
                                 "Please select curve to set sequence"));
        return;
    }
    doc.SaveUndoSnapshot();
    doc.m_nMode = MODE_CURVE_ORDER;
    doc.StartCurveOrder();
    frame.UpdateModeButtons();
    Redraw(frame);
}

void OnPage(CMainFrame& frame, int nPage)
{
    CTAVIDoc& doc = *frame.GetDoc();
    // No range check is made here. Registration only passes 0 to PAGE_COUNT-1, for example
    // ID_PAGE3 gives nPage 2.
    doc.m_nCurPage = nPage;
    // The job is another page's now.
    doc.ForgetCompensationAsSet();
    // Screen points are rebuilt for the new page before OnSelCurveMode dissolves its pieces and
    // redraws.
    doc.UpdateScreenPts();
    OnSelCurveMode(frame);
}

void OnSelectAll(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    // Select all works only in curve selection; in any other mode the command is silently ignored.
    if (doc.m_nMode != MODE_SEL_CURVE)
        return;
    doc.SelectAllCurves();
    Redraw(frame);
}

void OnZoomAll(CMainFrame& frame)
{
    frame.MainView()->ZoomAll();
}

void RegisterModeCommands(CMainFrame& frame)
{
    CCommandRouter& router = frame.Router();
    // Each lambda captures this raw pointer, so the registrations are valid only while the frame
    // lives.
    CMainFrame* pFrame = &frame;
    router.Register(ID_SEL_CURVE, [pFrame] { OnSelCurveMode(*pFrame); });
    router.Register(ID_SEL_PIECE, [pFrame] { OnSelPieceMode(*pFrame); });
    router.Register(ID_MEASURE, [pFrame] { OnMeasureMode(*pFrame); });
    for (const CDrawTool& tool : kDrawTools)
    {
        const int nId = tool.nCommandId;
        router.Register(nId, [pFrame, nId] { OnDrawTool(*pFrame, nId); });
    }
    router.Register(ID_DRAW_TOOL_MENU, [pFrame] { OnDrawToolMenu(*pFrame); });
    router.Register(ID_SEQUENCE_MENU, [pFrame] { OnSequenceMenu(*pFrame); });
    router.Register(ID_SET_PIECE_ORDER, [pFrame] { OnSetPieceOrder(*pFrame); });
    router.Register(ID_SET_CURVE_ORDER, [pFrame] { OnSetCurveOrder(*pFrame); });
    // The page ids are assumed to run consecutively from ID_PAGE1, one for each page.
    for (int nPage = 0; nPage < PAGE_COUNT; ++nPage)
        router.Register(ID_PAGE1 + nPage, [pFrame, nPage] { OnPage(*pFrame, nPage); });
    router.Register(ID_SELECT_ALL, [pFrame] { OnSelectAll(*pFrame); });
    router.Register(ID_ZOOM_ALL, [pFrame] { OnZoomAll(*pFrame); });
}
