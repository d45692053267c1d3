// The view's commands on the selected curves: tools, drill rows, slots, joining, reversing,
// deleting, extending, closing, outer contours, start points, compensation and orientation.
#include "app/commands/ViewCommands.h"

#include <QCursor>

#include "app/commands/ViewCommandSteps.h"
#include "app/dialogs/DlgGetInput.h"
#include "app/dialogs/DlgPropLineExpand.h"
#include "app/dialogs/DlgPropSlot.h"
#include "app/frame/DialogService.h"
#include "app/frame/MainFrame.h"
#include "app/tools/ViewTools.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
// Slots narrower than this (mm, after the cutter's width) are not made.
constexpr double kMinSlotWidth = 0.5;
// The optimising variant mills at least this (mm) between its slot outlines.
constexpr double kMinOptimizeSlotWidth = 0.2;

bool HasSelectedCurve(const CTAVIDoc& doc)
{
    return doc.GetFirstSelectedCurve() != nullptr;
}

// The slot dialog preset with the last width and ends; false when cancelled. The width is
// kept for next time.
bool AskSlot(CMainFrame& frame, CDlgPropSlot& dlg)
{
    dlg.m_dSlotWidth = g_Settings.m_dSlotWidth;
    dlg.m_bRoundEnds = g_Settings.m_bSlotRoundEnds;
    if (frame.Dialogs().DoModal(dlg) != IDOK)
        return false;
    g_Settings.m_dSlotWidth = dlg.m_dSlotWidth;
    return true;
}

// The slot width is the cutter's path apart: the cutter diameter (0.01 mm) comes off.
double SlotPathWidth(double dWidthMm)
{
    return dWidthMm - g_Settings.m_nDirllerDimension * 0.01;
}
} // namespace

void OnToTool(CMainFrame& frame, int nTool)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!HasSelectedCurve(doc))
        return;
    RunEdit(doc,
            [&]
            {
                doc.SetToolOfSelected(static_cast<BYTE>(nTool));
                doc.ClearCurveSelection();
            });
}

void OnToDrillRow(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!HasSelectedCurve(doc))
        return;
    CDlgGetInput dlg(&frame);
    dlg.m_strPrompt = "请输入孔距(mm):";
    // The setting is in 0.1 mm.
    dlg.m_dValue = g_Settings.m_nDrillSpacing / 10.0;
    if (frame.Dialogs().DoModal(dlg) != IDOK)
        return;
    // Below 0.1 mm the row would never get past its first hole.
    const int nSpacing = TruncToInt(dlg.m_dValue * 10);
    if (nSpacing <= 0)
    {
        ShowViewMessage("孔距至少为0.1mm!", "The hole spacing must be at least 0.1 mm!");
        return;
    }
    g_Settings.m_nDrillSpacing = nSpacing;
    if (!RunEdit(doc, [&] { return doc.CurveToDrillRow() != FALSE; }))
    {
        // The spacing is fine, so the curve would need more holes than a row may hold.
        if (!doc.GetFirstSelectedCurve()->Pts().empty())
            CTAVIDoc::ReportFigureOutOfRange();
    }
}

bool MakeSlot(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!HasSelectedCurve(doc))
        return false;
    CDlgPropSlot dlg(&frame);
    if (!AskSlot(frame, dlg))
        return false;
    g_Settings.m_bSlotRoundEnds = dlg.m_bRoundEnds;
    const double w = SlotPathWidth(dlg.m_dSlotWidth);
    // Too narrow for the cutter: nothing is made.
    if (w > kMinSlotWidth)
    {
        RunEdit(doc,
                [&]
                {
                    doc.RemoveDuplicateCurves();
                    doc.MakeSlot(w, TRUE);
                });
    }
    return true;
}

bool MakeSlotForOptimize(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!HasSelectedCurve(doc))
        return false;
    CDlgPropSlot dlg(&frame);
    if (!AskSlot(frame, dlg))
        return false;
    double w = SlotPathWidth(dlg.m_dSlotWidth);
    // Narrow slots are milled as thin outlines without round ends.
    if (w < kMinOptimizeSlotWidth)
    {
        w = kMinOptimizeSlotWidth;
        g_Settings.m_bSlotRoundEnds = FALSE;
    }
    else
    {
        g_Settings.m_bSlotRoundEnds = dlg.m_bRoundEnds;
    }
    RunEdit(doc,
            [&]
            {
                doc.RemoveDuplicateCurves();
                doc.MakeSlot(w, FALSE);
            });
    return true;
}

void OnMakeSlot(CMainFrame& frame)
{
    if (frame.GetDoc()->m_nMode == MODE_SEL_CURVE)
        MakeSlot(frame);
}

void OnSlotAndOptimize(CMainFrame& frame)
{
    if (frame.GetDoc()->m_nMode != MODE_SEL_CURVE)
        return;
    if (MakeSlotForOptimize(frame))
        OnOptimizeMillPath(frame);
}

void OnMergeCurves(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (HasSelectedCurve(doc))
        RunEdit(doc, [&] { doc.MergeSelectedCurves(); });
}

void OnReverseCurves(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (HasSelectedCurve(doc))
        RunEdit(doc, [&] { doc.ReverseSelectedCurves(); });
}

void OnDeleteCurves(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (HasSelectedCurve(doc))
        RunEdit(doc, [&] { doc.DeleteSelectedCurves(); });
}

void OnExtendCurve(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!HasSelectedCurve(doc))
        return;
    CDlgPropLineExpand dlg(&frame);
    dlg.m_nExtendStart = g_Settings.m_nExtendStart;
    dlg.m_nExtendEnd = g_Settings.m_nExtendEnd;
    dlg.m_bMerge = g_Settings.m_bExtendMerge;
    if (frame.Dialogs().DoModal(dlg) != IDOK)
        return;
    g_Settings.m_nExtendStart = dlg.m_nExtendStart;
    g_Settings.m_nExtendEnd = dlg.m_nExtendEnd;
    g_Settings.m_bExtendMerge = dlg.m_bMerge;
    RunEdit(doc,
            [&] { doc.ExtendSelectedCurves(dlg.m_nExtendStart, dlg.m_nExtendEnd, dlg.m_bMerge); });
}

void OnForceClose(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (HasSelectedCurve(doc))
        RunEdit(doc, [&] { doc.CloseSelectedCurves(); });
}

void OnAutoOuterContour(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!doc.PageCurves().empty())
        RunEdit(doc, [&] { doc.AutoOuterContour(); });
}

void OnSetStartPoint(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    CTAVIView& view = *frame.MainView();
    // From the curve menu: where the right button went down; from the key: the cursor.
    CPoint pt;
    if (!view.Tools().TakeLineMenuPoint(pt))
    {
        const QPoint cursor = view.mapFromGlobal(QCursor::pos());
        pt = CPoint(cursor.x(), cursor.y());
    }
    CCurve* pCurve = doc.GetFirstSelectedCurve();
    if (!pCurve)
        return;
    pCurve->CheckClosed();
    if (!pCurve->m_bClosed)
    {
        ShowViewMessage("操作失败：\n请选择封闭曲线", "Please selete polygon");
        return;
    }
    RunEdit(doc, [&] { return doc.SetStartOfSelectedCurve(pt.x, pt.y) == CTAVIDoc::START_MOVED; });
}

void OnCompensate(CMainFrame& frame, int nComp)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!HasSelectedCurve(doc))
        return;
    RunEditWithoutUndo(doc, [&] { doc.CompensateSelectedCurves(nComp); });
}

void OnCancelCompensation(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (!HasSelectedCurve(doc))
        return;
    RunEditWithoutUndo(doc, [&] { doc.CancelCompensationOfSelected(); });
}

void OnOrientAll(CMainFrame& frame, bool bClockwise)
{
    CTAVIDoc& doc = *frame.GetDoc();
    if (doc.PageCurves().empty())
        return;
    RunEditWithoutUndo(doc, [&] { doc.OrientAllCurves(bClockwise); });
}
