/*
 * Registers the clear-list command only when the frame's list view is a CPieceListView; otherwise
 * no handler is added.
 */
#include "app/commands/ListCommands.h"

#include "app/commands/CommandIds.h"
#include "app/frame/MainFrame.h"
#include "app/view/PieceListView.h"

void RegisterListCommands(CMainFrame& frame)
{
    auto* pStrip = qobject_cast<CPieceListView*>(frame.ListView());
    if (!pStrip)
        return;
    frame.Router().Register(ID_CLEAR_LIST, [pStrip] { pStrip->OnClearList(); });
}
