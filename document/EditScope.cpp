/*
 * Deep-copies everything an edit can touch when a CEditScope is built, and puts it back from the
 * destructor unless Commit or Dismiss ran first. Commit takes the undo snapshot before it marks
 * itself committed, so a snapshot that throws still ends in the restore. The restore moves the
 * copies back and trims the global undo list to the length it had, under noexcept.
 */
#include "document/EditScope.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "document/TAVIDoc.h"
#include "document/Undo.h"

namespace
{
// A new member of CCurve or CPiece has to be copied below, or a failed edit would lose it.
static_assert(sizeof(CCurve) == 104, "copy the new CCurve member in CloneCurve");
static_assert(sizeof(CPiece) == 64, "copy the new CPiece member in ClonePiece");

// The copy goes member by member through the accessors, so the clone owns fresh arrays and the
// source is left untouched.
std::unique_ptr<CCurve> CloneCurve(const CCurve& src)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->Pts() = src.Pts();
    // The arrays created on demand are copied only when the source has them.
    if (!src.ScrPts().empty())
        pCurve->EditScrPts() = src.ScrPts();
    if (!src.CompPts().empty())
        pCurve->EditCompPts() = src.CompPts();
    if (!src.ScrCompPts().empty())
        pCurve->EditScrCompPts() = src.ScrCompPts();
    // Breaks are added back one at a time through AddBreak.
    for (const int nBreak : src.Breaks())
        pCurve->AddBreak(nBreak);
    pCurve->m_nComp = src.m_nComp;
    pCurve->m_bSelected = src.m_bSelected;
    pCurve->m_bClosed = src.m_bClosed;
    pCurve->m_bOutline = src.m_bOutline;
    pCurve->m_bClockwise = src.m_bClockwise;
    pCurve->m_nTool = src.m_nTool;
    pCurve->m_nSrcIndex = src.m_nSrcIndex;
    pCurve->m_nPen = src.m_nPen;
    // The cached box and size are copied, not recomputed, so a restored curve matches its state
    // before the edit exactly.
    pCurve->m_nMinX = src.m_nMinX;
    pCurve->m_nMaxX = src.m_nMaxX;
    pCurve->m_nMinY = src.m_nMinY;
    pCurve->m_nMaxY = src.m_nMaxY;
    pCurve->m_nWidth = src.m_nWidth;
    pCurve->m_nHeight = src.m_nHeight;
    pCurve->m_dLength = src.m_dLength;
    return pCurve;
}

CCurveList CloneCurves(const CCurveList& curves)
{
    CCurveList copy;
    copy.reserve(curves.size());
    for (const auto& pCurve : curves)
        copy.push_back(CloneCurve(*pCurve));
    return copy;
}

std::unique_ptr<CPiece> ClonePiece(const CPiece& src)
{
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_nState = src.m_nState;
    pPiece->m_nOrder = src.m_nOrder;
    pPiece->m_bTooClose = src.m_bTooClose;
    // The curves are cloned as well, so a restored piece shares no curve with what the edit
    // changed or freed.
    pPiece->m_arrCurves = CloneCurves(src.m_arrCurves);
    pPiece->m_nMinX = src.m_nMinX;
    pPiece->m_nMaxX = src.m_nMaxX;
    pPiece->m_nMinY = src.m_nMinY;
    pPiece->m_nMaxY = src.m_nMaxY;
    return pPiece;
}

CPieceList ClonePieces(const CPieceList& pieces)
{
    CPieceList copy;
    copy.reserve(pieces.size());
    for (const auto& pPiece : pieces)
        copy.push_back(ClonePiece(*pPiece));
    return copy;
}
} // namespace

// Everything an edit may change, copied deep.
struct CEditScope::CBackup
{
    std::array<CCurveList, PAGE_COUNT> arrCurves;
    std::array<CPieceList, PAGE_COUNT> arrPieces;
    CPieceList arrListPieces;
    CCurveList arrSeqCurves;
    int nSeqPage = 0;
    int nCurPage = 0;
    int nMode = 0;
    int nMinX = 0;
    int nMaxX = 0;
    int nMinY = 0;
    int nMaxY = 0;
    BOOL bModified = FALSE;
    // The length of g_arrUndo at construction; Restore trims the list back to it.
    std::size_t nUndoCount = 0;
    int nUndoPos = 0;
};

// All copying happens here, before the edit runs. If a clone throws, construction fails, no
// destructor runs, and the document is still unchanged.
CEditScope::CEditScope(CTAVIDoc& doc, Undo undo)
    : m_doc(doc), m_undo(undo), m_pBackup(std::make_unique<CBackup>())
{
    CBackup& b = *m_pBackup;
    for (std::size_t p = 0; p < PAGE_COUNT; ++p)
    {
        b.arrCurves[p] = CloneCurves(doc.m_arrCurves[p]);
        b.arrPieces[p] = ClonePieces(doc.m_arrPieces[p]);
    }
    b.arrListPieces = ClonePieces(doc.m_arrListPieces);
    b.arrSeqCurves = CloneCurves(doc.m_arrSeqCurves);
    b.nSeqPage = doc.m_nSeqPage;
    b.nCurPage = doc.m_nCurPage;
    b.nMode = doc.m_nMode;
    b.nMinX = doc.m_nMinX;
    b.nMaxX = doc.m_nMaxX;
    b.nMinY = doc.m_nMinY;
    b.nMaxY = doc.m_nMaxY;
    // Saved so that a failed edit on an unmodified document does not leave it marked modified.
    b.bModified = doc.IsModified();
    b.nUndoCount = g_arrUndo.size();
    b.nUndoPos = g_nUndoPos;
}

CEditScope::~CEditScope()
{
    // Commit and Dismiss free the backup, so Restore, which dereferences it, runs only while the
    // scope is uncommitted.
    if (!m_bCommitted)
        Restore();
}

void CEditScope::Commit()
{
    if (m_bCommitted)
        return;
    // This comes before m_bCommitted is set. If the snapshot throws, the scope stays uncommitted
    // and the destructor restores.
    if (m_undo == Undo::Snapshot)
        m_doc.SaveUndoSnapshot();
    m_bCommitted = true;
    // From here on the edit is kept, even if the rebuild or the redraw below throws.
    m_pBackup.reset();
    m_doc.UpdateScreenPts();
    m_doc.GetNotify().UpdateAllViews();
}

void CEditScope::Dismiss()
{
    // Skips the snapshot, the screen rebuild and the redraw.
    m_bCommitted = true;
    m_pBackup.reset();
}

void CEditScope::Restore() noexcept
{
    CBackup& b = *m_pBackup;
    // Moving the copies back allocates nothing, so the restore itself cannot fail.
    for (std::size_t p = 0; p < PAGE_COUNT; ++p)
    {
        // Move assignment hands the backup's containers to the document and destroys the edited
        // ones.
        m_doc.m_arrCurves[p] = std::move(b.arrCurves[p]);
        m_doc.m_arrPieces[p] = std::move(b.arrPieces[p]);
    }
    m_doc.m_arrListPieces = std::move(b.arrListPieces);
    m_doc.m_arrSeqCurves = std::move(b.arrSeqCurves);
    m_doc.m_nSeqPage = b.nSeqPage;
    m_doc.m_nCurPage = b.nCurPage;
    m_doc.m_nMode = b.nMode;
    m_doc.m_nMinX = b.nMinX;
    m_doc.m_nMaxX = b.nMaxX;
    m_doc.m_nMinY = b.nMinY;
    m_doc.m_nMaxY = b.nMaxY;
    m_doc.SetModifiedFlag(b.bModified);
    // An edit takes no snapshot of its own; should one have been appended, it goes again.
    if (g_arrUndo.size() > b.nUndoCount)
        g_arrUndo.resize(b.nUndoCount);
    g_nUndoPos = b.nUndoPos;
    // Restore is noexcept and runs from the destructor, so an exception escaping the redraw would
    // terminate the program; it is caught here instead.
    try
    {
        m_doc.GetNotify().UpdateAllViews();
    }
    catch (...)
    {
        // The document is whole again; a view that cannot redraw now will on its next paint.
        std::fputs("redraw after a failed edit failed\n", stderr);
    }
}
