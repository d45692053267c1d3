// Registration of the view commands, and what they share.
#include "app/commands/ViewCommands.h"

#include "app/commands/CommandIds.h"
#include "app/commands/CommandRouter.h"
#include "app/commands/ViewCommandSteps.h"
#include "app/frame/MainFrame.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

void ShowViewMessage(const char* pszChinese, const char* pszEnglish)
{
    // ChooseText picks between the two texts by the current language setting, which is read at the
    // moment of the call.
    AfxMessageBox(ChooseText(g_Settings.m_nLanguage, pszChinese, pszEnglish));
}

void ShowPage(CMainFrame& frame)
{
    // Screen copies are rebuilt first, so the redraw paints the document's current coordinates
    // rather than stale ones.
    frame.GetDoc()->UpdateScreenPts();
    frame.MainView()->Redraw();
}

void KeepWithoutUndo(CMainFrame& frame)
{
    // The change is marked without an undo step, so closing the project asks to save even though
    // it cannot be undone.
    frame.GetDoc()->SetModifiedFlag(TRUE);
    ShowPage(frame);
}

void RegisterViewCommands(CMainFrame& frame)
{
    CCommandRouter& router = frame.Router();
    CMainFrame* p = &frame;
    // The helper wraps a plain handler into a router lambda that copies the frame pointer and the
    // function pointer. The router is captured by reference only for use during registration.
    const auto add = [&router, p](int nId, void (*fn)(CMainFrame&))
    { router.Register(nId, [p, fn] { fn(*p); }); };

    // Pieces and frames.
    router.Register(ID_ADD_FRAME_V1, [p] { OnAddFrame(*p, FrameVariant::V1); });
    router.Register(ID_ADD_FRAME_V2, [p] { OnAddFrame(*p, FrameVariant::V2); });
    router.Register(ID_ADD_FRAME_V3, [p] { OnAddFrame(*p, FrameVariant::V3); });
    add(ID_COPY, OnCopy);
    add(ID_PIECE_MIRROR, OnMirror);
    add(ID_PIECE_MIRROR_COPY, OnMirrorCopy);
    router.Register(ID_PIECE_ROTATE_1_CCW, [p] { OnRotate(*p, 1, false); });
    router.Register(ID_PIECE_ROTATE_1_CW, [p] { OnRotate(*p, 1, true); });
    router.Register(ID_PIECE_ROTATE_90_CCW, [p] { OnRotate(*p, 90, false); });
    router.Register(ID_PIECE_ROTATE_90_CW, [p] { OnRotate(*p, 90, true); });
    router.Register(ID_PIECE_ROTATE_CCW_BY, [p] { OnRotateByInput(*p, false); });
    router.Register(ID_PIECE_ROTATE_CW_BY, [p] { OnRotateByInput(*p, true); });
    add(ID_PIECES_TO_LIST, OnPiecesToList);
    add(ID_ALL_PIECES_TO_LIST, OnAllPiecesToList);
    add(ID_DELETE_PIECES, OnDeletePieces);
    add(ID_DELETE_ALL_PIECES, OnDeleteAllPieces);

    // Curves.
    for (int nTool = TOOL_PEN; nTool <= TOOL_MILL6; ++nTool)
        router.Register(ID_TOOL_SP1 + nTool - TOOL_PEN, [p, nTool] { OnToTool(*p, nTool); });
    // The seventh tool button does not assign a tool. It turns the first selected curve into a
    // drill row.
    add(ID_TOOL_SP7, OnToDrillRow);
    add(ID_MAKE_SLOT, OnMakeSlot);
    add(ID_SLOT_AND_OPTIMIZE, OnSlotAndOptimize);
    add(ID_MERGE_CURVES, OnMergeCurves);
    add(ID_REVERSE_CURVES, OnReverseCurves);
    add(ID_DELETE_CURVES, OnDeleteCurves);
    add(ID_EXTEND_CURVE, OnExtendCurve);
    add(ID_FORCE_CLOSE, OnForceClose);
    add(ID_AUTO_OUTLINE, OnAutoOuterContour);
    add(ID_SET_START_POINT, OnSetStartPoint);
    add(ID_COMP_NONE, OnCancelCompensation);
    // Both compensation directions share one handler and differ only in the COMP constant they
    // pass.
    router.Register(ID_COMP_OUTSIDE, [p] { OnCompensate(*p, COMP_OUTSIDE); });
    router.Register(ID_COMP_INSIDE, [p] { OnCompensate(*p, COMP_INSIDE); });
    router.Register(ID_ALL_CLOCKWISE, [p] { OnOrientAll(*p, true); });
    router.Register(ID_ALL_COUNTERCLOCKWISE, [p] { OnOrientAll(*p, false); });

    // The curve network.
    add(ID_BREAK_AT_CROSSINGS, OnBreakAtIntersections);
    add(ID_BREAK_ALONG_CURVE, OnBreakAlongCurve);
    add(ID_BREAK_AT_ANGLE, OnBreakAtAngle);
    add(ID_OPTIMIZE_MILL_PATH, OnOptimizeMillPath);

    // The mode entries ask the frame, as the mode-switch message does.
    router.Register(ID_VIEW_CURVE_MODE, [p] { p->OnSelectModeMsg(MODE_SEL_CURVE); });
    router.Register(ID_VIEW_PIECE_MODE, [p] { p->OnSelectModeMsg(MODE_SEL_PIECE); });
}
