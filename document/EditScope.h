// CEditScope makes one user edit all-or-nothing. The edit changes the document between the
// scope's construction and Commit; Commit takes the edit's one undo snapshot, rebuilds the
// screen copies and has the views redrawn. Leaving the scope without Commit (a refused value,
// an exception) puts the pages, the piece lists, the edit mode and the undo list back as they
// were.
//
//     CEditScope edit(doc);
//     doc.MirrorSelectedPieces();
//     edit.Commit();
//
// The edit itself takes no snapshot; the scope does. Pointers to curves or pieces taken
// before a failed edit no longer point into the document afterwards: the document holds
// copies of what it held.
#pragma once

#include <memory>

class CTAVIDoc;

class CEditScope
{
public:
    enum class Undo
    {
        Snapshot, // the usual edit: one undo snapshot on Commit
        None,     // the edits the program keeps out of the undo list
    };

    explicit CEditScope(CTAVIDoc& doc, Undo undo = Undo::Snapshot);
    // Restores the document unless Commit ran; never throws.
    ~CEditScope();

    CEditScope(const CEditScope&) = delete;
    CEditScope& operator=(const CEditScope&) = delete;

    // Keeps the edit: snapshot (unless Undo::None), screen copies, redraw. When the snapshot
    // cannot be taken the exception leaves the scope uncommitted, so the edit is undone.
    void Commit();
    // The edit found nothing to do and changed nothing: the scope ends as the document is,
    // without a snapshot, a repaint or copies put back.
    void Dismiss();
    bool IsCommitted() const { return m_bCommitted; }

private:
    struct CBackup;

    void Restore() noexcept;

    CTAVIDoc& m_doc;
    Undo m_undo;
    bool m_bCommitted = false;
    std::unique_ptr<CBackup> m_pBackup;
};
