// The two panes of the main window besides the drawing view: the machine control panel
// docked on the left and the piece-list strip above the drawing view, each made by one
// factory function.
#pragma once

class CMainFrame;
class QWidget;

// The machine control panel, the first target of the command routing once it handles
// commands (it registers them in the frame's router, owner Panel).
QWidget* CreateControlPanel(CMainFrame& frame, QWidget* pParent);

// The strip that shows the pieces not yet placed, 96 pixels high.
QWidget* CreatePieceListStrip(CMainFrame& frame, QWidget* pParent);
