// The drawing view's commands on the selected curves and pieces of the current page: the
// entries of the two right-button menus and of the 工具 menu, their keys, and the control
// panel's seven tool buttons. Each runs one document operation and shows the page; an edit
// the program keeps in the undo list is one undo step, and a command that finds nothing to
// work on changes nothing.
#pragma once

class CMainFrame;

// Registers the commands below with the frame's router. Their keys reach them in every edit
// mode; the commands that act only in some modes check the mode themselves.
void RegisterViewCommands(CMainFrame& frame);

// Pieces and frames (ViewPieceCommands.cpp).
enum class FrameVariant
{
    V1,
    V2,
    V3,
};
// In piece selection around the selected pieces, in curve selection around the selected
// curves (then piece selection follows for V1 and V2), after the variant's dialog.
void OnAddFrame(CMainFrame& frame, FrameVariant variant);
// The selected pieces in piece selection, else the selected curves after the copy dialog.
void OnCopy(CMainFrame& frame);
void OnMirror(CMainFrame& frame);
void OnMirrorCopy(CMainFrame& frame);
void OnRotate(CMainFrame& frame, double dDegrees, bool bClockwise);
// The angle typed into the input dialog.
void OnRotateByInput(CMainFrame& frame, bool bClockwise);
void OnPiecesToList(CMainFrame& frame);
void OnAllPiecesToList(CMainFrame& frame);
void OnDeletePieces(CMainFrame& frame);
void OnDeleteAllPieces(CMainFrame& frame);

// Curves (ViewCurveCommands.cpp).
// nTool 1 to 6: the selected curves take the tool and are deselected.
void OnToTool(CMainFrame& frame, int nTool);
// The first selected curve becomes a row of drill holes at the typed spacing.
void OnToDrillRow(CMainFrame& frame);
// The slot dialog, and the selected open curves become slots of its width less the cutter's;
// false when the dialog was cancelled or no curve is selected.
bool MakeSlot(CMainFrame& frame);
// The same for the mill-path optimisation: narrow slots without round ends.
bool MakeSlotForOptimize(CMainFrame& frame);
void OnMakeSlot(CMainFrame& frame);
void OnSlotAndOptimize(CMainFrame& frame);
void OnMergeCurves(CMainFrame& frame);
void OnReverseCurves(CMainFrame& frame);
void OnDeleteCurves(CMainFrame& frame);
void OnExtendCurve(CMainFrame& frame);
void OnForceClose(CMainFrame& frame);
void OnAutoOuterContour(CMainFrame& frame);
// The first selected closed curve starts at its vertex near the point where the curve menu
// was opened, or, from the key, near the cursor.
void OnSetStartPoint(CMainFrame& frame);
// nComp COMP_INSIDE or COMP_OUTSIDE.
void OnCompensate(CMainFrame& frame, int nComp);
void OnCancelCompensation(CMainFrame& frame);
void OnOrientAll(CMainFrame& frame, bool bClockwise);

// The curve network (NetworkCommands.cpp).
void OnBreakAtIntersections(CMainFrame& frame);
void OnBreakAlongCurve(CMainFrame& frame);
void OnBreakAtAngle(CMainFrame& frame);
void OnOptimizeMillPath(CMainFrame& frame);
