/*
 * Builds the control panel and the piece-list strip, each with the given parent, returned as plain
 * widgets.
 */
#include "app/frame/Placeholders.h"

#include "app/panel/MyDlgBar.h"
#include "app/view/PieceListView.h"

QWidget* CreateControlPanel(CMainFrame& frame, QWidget* pParent)
{
    return new CMyDlgBar(frame, pParent);
}

QWidget* CreatePieceListStrip(CMainFrame& frame, QWidget* pParent)
{
    return new CPieceListView(frame, pParent);
}
