// What the view commands share: their messages, showing the page after an edit, and the
// two ways an edit is kept (one undo step, or none).
#pragma once

#include <type_traits>

#include "document/EditScope.h"
#include "document/TAVIDoc.h"

class CMainFrame;

// A plain message, in English when the language setting asks for it.
void ShowViewMessage(const char* pszChinese, const char* pszEnglish);

// The page changed: screen copies rebuilt, the view repainted.
void ShowPage(CMainFrame& frame);

// An edit the program keeps out of the undo list: the project is marked changed (closing it
// asks to save), then the page is shown.
void KeepWithoutUndo(CMainFrame& frame);

// Runs fnEdit as one undo step, shown when done. An fnEdit that returns false found
// nothing to do and changed nothing: no step is taken. Should fnEdit throw, the document
// is put back as it was.
template <class F> bool RunEdit(CTAVIDoc& doc, F&& fnEdit)
{
    CEditScope edit(doc);
    if constexpr (std::is_void_v<std::invoke_result_t<F>>)
    {
        fnEdit();
    }
    else
    {
        if (!fnEdit())
        {
            edit.Dismiss();
            return false;
        }
    }
    edit.Commit();
    return true;
}

// Runs fnEdit as an edit the program keeps out of the undo list: no step is taken, the
// project is marked changed (closing it asks to save) and the page is shown. Should fnEdit
// throw, the document is put back as it was.
template <class F> void RunEditWithoutUndo(CTAVIDoc& doc, F&& fnEdit)
{
    CEditScope edit(doc, CEditScope::Undo::None);
    fnEdit();
    doc.SetModifiedFlag(TRUE);
    edit.Commit();
}
