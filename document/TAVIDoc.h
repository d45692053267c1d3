// CTAVIDoc is the project being edited: five pages of loose curves and placed pieces, the
// pieces not yet placed, the edit mode, and the project's file name, title and modified state.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/DocNotify.h"
#include "geometry/Curve.h"
#include "geometry/Piece.h"
#include "platform/Types.h"

class CArchive;

constexpr int PAGE_COUNT = 5;

// What the mouse does in the view (m_nMode).
enum EditMode : int
{
    MODE_NONE = 0,
    MODE_SEL_CURVE = 1,
    MODE_SEL_PIECE = 2,
    MODE_PIECE_ORDER = 3,
    MODE_CURVE_ORDER = 4,
    MODE_LINE = 5,
    MODE_POLYLINE = 6,
    MODE_RECT = 7,
    MODE_ELLIPSE = 8,
    MODE_DRILL = 9,
    MODE_TEXT = 10,
    MODE_SLOT = 11,
    MODE_MEASURE = 12,
};

using CCurveList = std::vector<std::unique_ptr<CCurve>>;
using CPieceList = std::vector<std::unique_ptr<CPiece>>;

// The number shown in the title of the next new project; counts up for the whole run.
extern int g_nNewDocNumber;

class CTAVIDoc
{
public:
    // The largest project file that is read.
    static constexpr std::size_t kMaxProjectBytes = std::size_t{512} << 20;

    // An empty project on page 0 in curve selection, stored as the first undo snapshot.
    CTAVIDoc();
    ~CTAVIDoc();

    CTAVIDoc(const CTAVIDoc&) = delete;
    CTAVIDoc& operator=(const CTAVIDoc&) = delete;

    // The main window; without one the notifications go nowhere and Save As is cancelled.
    void SetNotify(CDocNotify* pNotify) { m_pNotify = pNotify; }

    // Lifecycle (TAVIDoc.cpp).
    // Deletes every page's pieces and loose curves, the unplaced pieces and the curves
    // waiting for their order.
    void DeleteContents();
    // A new, empty project titled with the next project number; page and mode stay.
    BOOL OnNewDocument();
    // Asks whether to save a modified project. FALSE only when the user chose to save and
    // the project was not saved, so the caller must not discard it.
    BOOL SaveModified();

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& strTitle);
    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path and the title shown for it.
    void SetPathName(const std::string& strPathName);

    // Project file (TAVIDocFile.cpp).
    // Writes the project record, or reads one and replaces the pages and the unplaced
    // pieces with it. A failed read throws CArchiveException and changes nothing.
    void Serialize(CArchive& ar);
    // The bytes of the project file; nSizeHint is the likely size, when known.
    std::string SaveToBytes(std::size_t nSizeHint = 0) const;
    // Empties the project and reads the file: FALSE (with a message) when it cannot be read.
    BOOL OnOpenDocument(const std::string& strPath);
    // Writes the file atomically: FALSE (with a message) when it could not be written.
    BOOL OnSaveDocument(const std::string& strPath);
    // Opens a project as the Open command does; after a failed read the document starts
    // again as a new project.
    BOOL OpenDocumentFile(const std::string& strPath);
    // Save: to the project's path, asking for one when it has none.
    BOOL DoFileSave();
    // Save As with an empty path: asks for a path first. FALSE when cancelled or failed.
    BOOL DoSave(const std::string& strPath, BOOL bReplace = TRUE);

    // Undo snapshots (TAVIDocUndo.cpp).
    void SaveUndoSnapshot();
    void RestoreUndoSnapshot(BOOL bUndo);
    void OnEditUndo();
    void OnEditRedo();

    // Page-wide operations on the current page (TAVIDoc.cpp).
    void UpdateScreenPts();
    void ClearPageCurves();
    void CalcPageBBox();
    void MoveToXZero();
    void MoveToYZero();
    void ScalePage(double sx, double sy);
    CCurve* GetFirstSelectedCurve() const;
    int CountSelectedCurves() const;
    int HasSelectedPiece() const;

    // Curve-order mode (TAVIDoc.cpp). Moves the selected loose curves, deselected and in
    // page order, into m_arrSeqCurves after returning any left there; FALSE when the page
    // has no selected curve. The caller takes the snapshot and sets the mode.
    BOOL StartCurveOrder();
    // The first waiting curve that CCurve::HitTest accepts goes to the end of its page's
    // list; FALSE when none was hit.
    BOOL PickSeqCurveAt(int x, int y);
    // Every waiting curve goes back to the end of its page's list, in waiting order.
    void ReturnSeqCurves();

    CCurveList& PageCurves() { return m_arrCurves[static_cast<std::size_t>(m_nCurPage)]; }
    CPieceList& PagePieces() { return m_arrPieces[static_cast<std::size_t>(m_nCurPage)]; }
    const CCurveList& PageCurves() const
    {
        return m_arrCurves[static_cast<std::size_t>(m_nCurPage)];
    }
    const CPieceList& PagePieces() const
    {
        return m_arrPieces[static_cast<std::size_t>(m_nCurPage)];
    }

    int m_nCurPage = 0;
    int m_nMode = MODE_SEL_CURVE;
    // Box of the current page's loose curves as CalcPageBBox last left it.
    int m_nMinX = 0;
    int m_nMaxX = 0;
    int m_nMinY = 0;
    int m_nMaxY = 0;
    CPieceList m_arrListPieces;                     // not placed on any page
    std::array<CPieceList, PAGE_COUNT> m_arrPieces; // per page, in cutting order
    std::array<CCurveList, PAGE_COUNT> m_arrCurves; // loose curves per page, in cutting order
    CCurveList m_arrOutCurves;                      // copies made for a machine job
    CCurveList m_arrTmpCurves;                      // scratch list of the curve merge
    // Curves taken out of page m_nSeqPage in curve-order mode, still to be ordered. They
    // stay part of that page: a save writes them after its loose curves.
    CCurveList m_arrSeqCurves;
    int m_nSeqPage = 0;

private:
    CDocNotify& Notify() const;
    void WriteRecord(CArchive& ar) const;

    CDocNotify* m_pNotify = nullptr;
    BOOL m_bModified = FALSE;
    std::string m_strTitle;
    std::string m_strPathName;
};
