// The main frame's mode, drawing-tool, order and page commands, and select all and zoom
// all. Each works on the frame's document and view and ends with a redraw.
#pragma once

class CMainFrame;

// Registers the commands below with the frame's router.
void RegisterModeCommands(CMainFrame& frame);

// Curve selection (1260): the page's pieces are dissolved.
void OnSelCurveMode(CMainFrame& frame);
// Piece selection (1261): the page's closed outer contours become pieces.
void OnSelPieceMode(CMainFrame& frame);
void OnMeasureMode(CMainFrame& frame);
// The drawing tools 1263 to 1269 of the draw-tool menu.
void OnDrawTool(CMainFrame& frame, int nCommandId);
// The draw-tool (1047) and cut-sequence (1262) menus, below their tool-bar buttons.
void OnDrawToolMenu(CMainFrame& frame);
void OnSequenceMenu(CMainFrame& frame);
void OnSetPieceOrder(CMainFrame& frame);
void OnSetCurveOrder(CMainFrame& frame);
// nPage 0 to 4.
void OnPage(CMainFrame& frame, int nPage);
void OnSelectAll(CMainFrame& frame);
void OnZoomAll(CMainFrame& frame);
