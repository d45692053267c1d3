// Undo and redo over whole-document snapshots.
#include <algorithm>

#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "platform/Archive.h"

std::vector<std::string> g_arrUndo;
int g_nUndoPos = 0;

void CTAVIDoc::SaveUndoSnapshot()
{
    // The oldest snapshots make room, but never the one of the state before this edit: it
    // is the one an undo of this edit goes back to.
    while (g_arrUndo.size() >= static_cast<std::size_t>(UNDO_MAX) && g_nUndoPos > 0)
    {
        g_arrUndo.erase(g_arrUndo.begin());
        --g_nUndoPos;
    }
    // A new edit discards the redo states.
    const std::size_t nKeep =
        std::min(g_arrUndo.size(), static_cast<std::size_t>(std::max(g_nUndoPos, -1) + 1));
    g_arrUndo.erase(g_arrUndo.begin() + static_cast<std::ptrdiff_t>(nKeep), g_arrUndo.end());

    // Sized from the pages, so that the snapshot is written once into a buffer of its size.
    g_arrUndo.push_back(SaveToBytes());
    g_nUndoPos = static_cast<int>(g_arrUndo.size()) - 1;
    SetModifiedFlag(TRUE);
}

void CTAVIDoc::StartUndoList()
{
    StartUndoList(SaveToBytes());
}

void CTAVIDoc::StartUndoList(std::string strSnapshot)
{
    // The snapshots of the project before must not reach this one: an undo would load
    // another project under this one's name, and a save would write it over this file.
    // The new list is made first, so that running out of memory leaves the old one.
    std::vector<std::string> arrUndo;
    arrUndo.push_back(std::move(strSnapshot));
    g_arrUndo.swap(arrUndo);
    g_nUndoPos = 0;
}

void CTAVIDoc::RestoreUndoSnapshot(BOOL bUndo)
{
    const int nCount = static_cast<int>(g_arrUndo.size());
    if (nCount <= 1)
        return;
    const int nOldPos = g_nUndoPos;
    if (!bUndo)
    {
        if (g_nUndoPos >= nCount - 1)
            return;
        ++g_nUndoPos;
    }
    else
    {
        if (g_nUndoPos < 1)
            return;
        g_nUndoPos = std::min(nCount - 1, g_nUndoPos) - 1;
    }
    if (g_nUndoPos < 0)
    {
        g_nUndoPos = nOldPos;
        return;
    }
    try
    {
        CArchive ar(g_arrUndo[static_cast<std::size_t>(g_nUndoPos)]);
        Serialize(ar);
    }
    catch (const CArchiveException&)
    {
        // A snapshot that does not read back leaves the document and the position as they were.
        g_nUndoPos = nOldPos;
    }
}

void CTAVIDoc::OnEditUndo()
{
    RestoreUndoSnapshot(TRUE);
    Notify().RefreshMode();
    Notify().UpdateAllViews();
}

void CTAVIDoc::OnEditRedo()
{
    RestoreUndoSnapshot(FALSE);
    Notify().RefreshMode();
    Notify().UpdateAllViews();
}
