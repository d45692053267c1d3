// The view's commands on the selected pieces: frames, copies, mirror images, rotation,
// returning pieces to the list and deleting them.
#include "app/commands/ViewCommands.h"

#include "app/commands/ViewCommandSteps.h"
#include "app/dialogs/DlgGetInput.h"
#include "app/dialogs/DlgOLPV1.h"
#include "app/dialogs/DlgOLPV2.h"
#include "app/dialogs/DlgOLPV3.h"
#include "app/dialogs/DlgPropLineCopy.h"
#include "app/frame/DialogService.h"
#include "app/frame/MainFrame.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
// The variant's dialog; true when it closed with OK and stored the frame's parameters.
bool AskFrameParams(CMainFrame& frame, FrameVariant variant)
{
    switch (variant)
    {
    case FrameVariant::V1:
    {
        CDlgOLPV1 dlg(frame.Dialogs(), &frame);
        return frame.Dialogs().DoModal(dlg) == IDOK;
    }
    case FrameVariant::V2:
    {
        CDlgOLPV2 dlg(frame.Dialogs(), &frame);
        return frame.Dialogs().DoModal(dlg) == IDOK;
    }
    case FrameVariant::V3:
    {
        CDlgOLPV3 dlg(&frame);
        return frame.Dialogs().DoModal(dlg) == IDOK;
    }
    }
    return false;
}

// False when the frame was refused (and said so): nothing changed.
bool FramePieces(CTAVIDoc& doc, FrameVariant variant)
{
    switch (variant)
    {
    case FrameVariant::V1:
        return doc.AddFrameV1ToPieces() != FALSE;
    case FrameVariant::V2:
        return doc.AddFrameV2ToPieces() != FALSE;
    case FrameVariant::V3:
        return doc.AddFrameV3ToPieces() != FALSE;
    }
    return false;
}

// False when the frame was refused (and said so): nothing changed.
bool FrameCurves(CTAVIDoc& doc, FrameVariant variant)
{
    switch (variant)
    {
    case FrameVariant::V1:
        return doc.AddFrameV1() != FALSE;
    case FrameVariant::V2:
        return doc.AddFrameV2() != FALSE;
    case FrameVariant::V3:
        return doc.AddFrameV3() != FALSE;
    }
    return false;
}
} // namespace

void OnAddFrame(CMainFrame& frame, FrameVariant variant)
{
    CTAVIDoc& doc = *frame.GetDoc();
    const int nMode = doc.m_nMode;
    if (nMode == MODE_SEL_PIECE)
    {
        if (!doc.HasSelectedPiece())
        {
            ShowViewMessage("没有选择裁片", "No Piece Selected");
            return;
        }
        if (!AskFrameParams(frame, variant))
            return;
        RunEdit(doc, [&] { return FramePieces(doc, variant); });
        return;
    }
    if (nMode != MODE_SEL_CURVE)
        return;
    if (doc.CountSelectedCurves() == 0)
    {
        ShowViewMessage("没有选择曲线", "No Curve Selected");
        return;
    }
    if (!AskFrameParams(frame, variant) || !RunEdit(doc, [&] { return FrameCurves(doc, variant); }))
        return;
    // The new piece is shown selectable at once; a V3 frame leaves the view in curve
    // selection (the mode message it sends names no mode).
    if (variant != FrameVariant::V3)
        frame.OnSelectModeMsg(MODE_SEL_PIECE);
}

void OnCopy(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (doc.m_nMode == MODE_SEL_PIECE)
    {
        if (doc.HasSelectedPiece())
            RunEdit(doc, [&] { doc.CopySelectedPieces(); });
        return;
    }
    if (!doc.GetFirstSelectedCurve())
        return;
    CDlgPropLineCopy dlg(&frame);
    if (frame.Dialogs().DoModal(dlg) != IDOK)
        return;
    RunEdit(doc,
            [&] { doc.CopySelectedCurves(static_cast<int>(dlg.m_nDirection), dlg.m_dDistance); });
}

void OnMirror(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (doc.HasSelectedPiece())
        RunEdit(doc, [&] { doc.MirrorSelectedPieces(); });
}

void OnMirrorCopy(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (doc.HasSelectedPiece())
        RunEdit(doc, [&] { doc.MirrorCopySelectedPieces(); });
}

void OnRotate(CMainFrame& frame, double dDegrees, bool bClockwise)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (doc.HasSelectedPiece())
        RunEdit(doc, [&] { return doc.RotateSelectedPiece(dDegrees, bClockwise) != FALSE; });
}

void OnRotateByInput(CMainFrame& frame, bool bClockwise)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!doc.HasSelectedPiece())
        return;
    CDlgGetInput dlg(&frame);
    dlg.m_strPrompt =
        bClockwise
            ? ChooseText(g_Settings.m_nLanguage, "顺时针旋转，输入角度:", "Rotate CW,Input Angle")
            : ChooseText(g_Settings.m_nLanguage, "逆时针旋转，输入角度:", "Rotate CCW,Input Angle");
    dlg.m_dValue = 45;
    if (frame.Dialogs().DoModal(dlg) != IDOK)
        return;
    OnRotate(frame, dlg.m_dValue, bClockwise);
}

void OnPiecesToList(CMainFrame& frame)
{
    // The strip shows the list again whenever the view repaints.
    CTAVIDoc& doc = *frame.GetDoc();
    if (doc.HasSelectedPiece())
        RunEdit(doc, [&] { doc.ReturnSelectedPieces(); });
}

void OnAllPiecesToList(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!doc.PagePieces().empty())
        RunEdit(doc, [&] { doc.PutAllPiecesBack(); });
}

void OnDeletePieces(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (doc.HasSelectedPiece())
        RunEdit(doc, [&] { doc.DeleteSelectedPieces(); });
}

void OnDeleteAllPieces(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (doc.PagePieces().empty())
        return;
    RunEditWithoutUndo(doc, [&] { doc.DeleteAllPieces(); });
}
