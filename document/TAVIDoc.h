// CTAVIDoc is the project being edited: five pages of loose curves and placed pieces, the
// pieces not yet placed, the edit mode, and the project's file name, title and modified state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/DocNotify.h"
#include "geometry/Curve.h"
#include "geometry/Piece.h"
#include "platform/Types.h"

class CArchive;
class CDrawing;
class CDxfStore;
class CHpglFile;
class CPageHits;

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
    // The main window, or one that ignores every call when there is none; for the machine
    // job, which regroups the page from outside the document.
    CDocNotify& GetNotify() const { return Notify(); }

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
    // The bytes of the project file; nSizeHint is the likely size, when known (otherwise it
    // is worked out from the pages).
    std::string SaveToBytes(std::size_t nSizeHint = 0) const;
    // The size of the project record, exact for projects of fewer than 32 767 objects.
    std::size_t EstimateRecordBytes() const;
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
    // The list starts again with the project as it is now as its only snapshot, so that
    // undo never goes past it; the modified flag is left alone. New and Open call it.
    void StartUndoList();
    // The same with the snapshot given: the bytes a save of the project would write now.
    void StartUndoList(std::string strSnapshot);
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

    // Pieces on a page (TAVIDocPieces.cpp). All work on the current page and take no undo
    // snapshot (the command that calls them does). Building is PrepareCurves,
    // ResolveNestedContours, MakePiecesFromContours, FillPieces in that order (BuildPieces).
    void PrepareCurves();
    void ResolveNestedContours();
    void MakePiecesFromContours();
    void FillPieces();
    void AssignCurvesToPiece(CPiece* pPiece);
    // The four building steps in order.
    void BuildPieces();
    // Every piece's curves go back to the end of the loose curves; the pieces are deleted.
    void DissolvePieces();
    void AutoOuterContour();
    void NumberPieces();
    void ClearPieceSelection();
    void PutAllPiecesBack();
    void ReturnSelectedPieces();
    void DeleteSelectedPieces();
    void MergeSelectedPieces();
    void CheckPieceSpacing();
    // -1 the floating piece overlaps another, 0 too close, 1 clear; 0 without one.
    int CheckMovedPiece();

    // Pieces under the mouse (TAVIDocMouse.cpp): selecting, picking up, dragging and
    // dropping pieces, their cut order, and placing the unplaced pieces. None takes an undo
    // snapshot; the view takes it where the gesture ends.
    CPiece* GetFloatingPiece() const;
    // The first selected piece; every other piece of the page becomes normal, so that at
    // most one stays selected.
    CPiece* GetSelectedPiece();
    // A click on a piece: without bAdd the page's other pieces are deselected first (not
    // when the piece floats); a normal piece becomes selected, any other normal.
    void TogglePieceSelection(CPiece* pPiece, BOOL bAdd);
    // The page's selection becomes the pieces whose box lies strictly inside the box of
    // units, or one of whose outer-contour edges of 5 units or more crosses its sides.
    void SelectPiecesInBox(int nMinX, int nMinY, int nMaxX, int nMaxY);
    // Picks a piece of the page up: the selection is cleared and the piece floats. The
    // result is a copy of it where it lies now, for the drop and the cancel.
    std::unique_ptr<CPiece> PickUpPiece(CPiece* pPiece);
    // Moves the floating piece by (dx, dy), keeping its box at x and y 0 or more.
    void DragFloatingPiece(CPiece* pPiece, int dx, int dy);
    // How a drop ended.
    enum DropResult : int
    {
        DROP_NONE = 0,     // no piece floated
        DROP_PLACED = 1,   // selected where it stopped
        DROP_RETURNED = 2, // slid all the way back to where it was picked up, normal
        DROP_AS_IS = 3,    // it was too close already where it was picked up: normal there
    };
    // Drops the floating piece. pBackup is the copy PickUpPiece gave. Unless bStay (the user
    // holds Ctrl) the piece slides back toward its pick-up place, sideways first, until it
    // keeps the piece distance from the others; after 121 steps it is back where it was.
    int DropFloatingPiece(std::unique_ptr<CPiece> pBackup, BOOL bStay);
    // The floating pieces give way to the copy PickUpPiece gave, at the first one's place;
    // then the spacing is checked. Without a copy they are put down where they lie; without
    // a floating piece nothing happens.
    void CancelPickUp(std::unique_ptr<CPiece> pBackup);
    // Moves the piece to place nPos of the page's list (0 first) and numbers the pieces by
    // their places; FALSE when the piece is not on the page or nPos is not a place.
    BOOL MovePieceToOrder(const CPiece* pPiece, int nPos);
    // Unplaced piece nIndex goes to the end of the current page's pieces where it lies, and
    // the page's spacing is checked with it; FALSE when there is no such piece.
    BOOL PlaceListPiece(int nIndex);
    // Deletes every unplaced piece with its curves.
    void ClearListPieces();
    // A curve the drawing tools made goes to the end of the page's loose curves.
    void AddDrawnCurve(std::unique_ptr<CCurve> pCurve);
    // "图形尺寸超出范围!": a typed size that would leave the int range.
    static void ReportFigureOutOfRange();

    // Curve selection and editing (TAVIDocEdit.cpp). All work on the current page's loose
    // curves, never on curves inside pieces; none takes an undo snapshot.
    // Toggles the first curve under the client pixel, pen curves before knife and milling
    // curves; drill points are never picked.
    void SelectCurveAt(int x, int y);
    // The same, finding the curve through the page's hit boxes.
    void SelectCurveAt(int x, int y, CPageHits& hits);
    // Selects the curves inside the box (client pixels) and, with bCrossing, those crossing
    // one of its edges.
    void SelectCurvesInRect(CRect rc, BOOL bCrossing);
    void ClearCurveSelection();
    void SelectAllCurves();
    // Joins selected open curves of one tool whose ends lie within 20 units; every selected
    // curve ends up behind the unselected ones.
    void MergeSelectedCurves();
    void CloseSelectedCurves();
    void ReverseSelectedCurves();
    void DeleteSelectedCurves();
    void MoveSelectedX(int dx);
    void MoveSelectedY(int dy);
    // Drill points keep SP7.
    void SetToolOfSelected(BYTE tool);
    void ReplaceTool(int from, int to);
    // Adds copies of the selected curves shifted by dDistanceMm along X (0), Y (1) or the
    // diagonal of the page's box (2). The caller asks for direction and distance, and only
    // when a curve is selected.
    void CopySelectedCurves(int nDirection, double dDistanceMm);
    void RemoveDuplicateCurves();
    // Replaces the first selected curve by drill holes every m_nDrillSpacing along it.
    // FALSE, and nothing changed, without a selected curve, with a spacing of 0 or less or
    // when the row would need more than kMaxDrillRowHoles holes.
    BOOL CurveToDrillRow();
    static constexpr double kMaxDrillRowHoles = 1000000.0;
    // Turns every selected open curve into a closed SP3 slot outline of the width in mm.
    void MakeSlot(double width, BOOL bClean);

    // The view's commands on the selected curves (TAVIDocCurveEdits.cpp); none takes an undo
    // snapshot.
    // Every selected curve is deselected; those of SP3 to SP7 that close get the inside
    // (COMP_INSIDE) or outside (COMP_OUTSIDE) compensation, worked out from a cleaned copy of
    // their points; the points stay as drawn.
    void CompensateSelectedCurves(int nComp);
    // The selected curves lose their compensation and stay selected.
    void CancelCompensationOfSelected();
    // Every loose curve that closes, selected or not, runs clockwise (or counter-clockwise).
    void OrientAllCurves(BOOL bClockwise);
    // Every selected curve of two points or more is extended (positive whole mm) or shortened
    // (negative) at its start and its end, and deselected. With bMerge its end points move
    // (a curve keeps two points); without, each positive length adds a separate two-point
    // SP3 curve continuing that end, appended to the page.
    void ExtendSelectedCurves(int nStartMm, int nEndMm, BOOL bMerge);
    // What SetStartOfSelectedCurve did.
    enum StartPointResult : int
    {
        START_NO_CURVE = 0,   // no curve is selected
        START_NOT_CLOSED = 1, // the first selected curve is open
        START_UNCHANGED = 2,  // no vertex of it lies within 6 pixels of the point
        START_MOVED = 3,
    };
    // The first selected curve, when closed, starts at its first vertex within 6 pixels of
    // the client pixel (x, y).
    int SetStartOfSelectedCurve(int x, int y);

    // The view's commands on the selected pieces (TAVIDocPieceEdits.cpp); pieces without curves
    // are left alone and none takes an undo snapshot.
    // Every selected piece gets a copy 10 mm right of its box; the copies become the selection.
    void CopySelectedPieces();
    // Each selected piece flips about the right edge of its box.
    void MirrorSelectedPieces();
    // Every selected piece gets a mirror image starting 10 mm right of its box; the images
    // become the selection.
    void MirrorCopySelectedPieces();
    // Turns the first selected piece about its box centre (the page's other pieces are
    // deselected) and checks the spacing; 360 degrees or more count modulo 360. FALSE, with
    // nothing changed, for an angle that is not finite or without a selected piece.
    BOOL RotateSelectedPiece(double dDegrees, BOOL bClockwise);
    // Every piece of the page goes with its curves.
    void DeleteAllPieces();

    // Import (TAVIDocImport.cpp). The procedures take one undo snapshot when they succeed;
    // a failed one shows its message and leaves the page and the undo list alone.
    // Replaces the current page's loose curves by the plot file's curves.
    BOOL ImportPlt(const std::string& strPath);
    // The same in paper-cut mode: the page's pieces are dissolved and every curve ends on
    // the pen or the knife.
    BOOL ImportPltPaperCut(const std::string& strPath);
    // Adds the DXF file's curves to the current page; drawing is the store the main frame
    // keeps for it.
    BOOL LoadDxf(CDrawing& drawing, const std::string& strPath);
    // The combined import: a .dxf path (any letter case) goes to LoadDxf, any other to
    // ImportPlt.
    BOOL ImportFile(CDrawing& drawing, const std::string& strPath);
    // The steps of the procedures.
    void AddHpglCurves(const CHpglFile* pFile);
    // Adds nothing and returns FALSE when the drawing needs more points than one import
    // may hold; *pnSkipped (when given) counts the faulty entities left out.
    BOOL AddDxfCurves(const CDxfStore& store, int* pnSkipped = nullptr);
    void RemoveDegenerateCurves();
    void ToolFromPen();
    void PointsToDrills();
    // RemoveDegenerateCurves then ToolFromPen, in one walk over the page.
    void TidyImportedCurves();
    void PaperCutPostProcess();
    void RemoveShortCurves();

    // Frames and compensation on pieces (TAVIDocFrames.cpp). The caller shows the variant's
    // frame dialog first and calls in only when it closed with OK; the frame builders show
    // their own messages. A frame that would not hold the curves it is built around or the
    // boxes it adds is refused with a message, and nothing changes. A frame that is built
    // takes into its piece every loose curve and piece that lies in it. FALSE when nothing
    // changed.
    // The selected loose curves move into a new piece that gets the frame; nothing happens
    // without a selected curve.
    BOOL AddFrameV1();
    BOOL AddFrameV2();
    BOOL AddFrameV3();
    // The selected pieces are merged into the first one, which gets the frame.
    BOOL AddFrameV1ToPieces();
    BOOL AddFrameV2ToPieces();
    BOOL AddFrameV3ToPieces();
    // Sets or removes the compensation of the milling curves of the page's pieces, the page
    // grouped first as every job groups it; the paths come from cleaned copies and the points
    // stay as drawn, so no role changes. The pieces are left on the page, their spacing
    // checked.
    void ApplyToolCompensation(BOOL bOuterOnFrames, BOOL bInnerOnCuts);

    // Compensation against the role (TAVIDocCompensationRoles.cpp): the closed SP3 to SP6
    // curves of the page's pieces, in piece and curve order, whose compensation lies on the
    // side opposite to their role (an outer contour inside, an inner cut outside); and those
    // curves compensated again on their role's side, as the compensation command would, their
    // points left as they are.
    std::vector<CCurve*> FindCompensationAgainstRole();
    void ReapplyCompensationByRole(const std::vector<CCurve*>& curves);
    // The user's No to the job's question about them, cutting such curves as set: it holds
    // for the current page as it is when kept, and is held in memory only. Anything the job
    // and the roles are made of changes the page's print and ends it; so do reading a
    // project or an undo snapshot, a new project and the page command.
    void KeepCompensationAsSet();
    BOOL IsCompensationKeptAsSet() const;
    void ForgetCompensationAsSet() { m_keptAsSetPrint.reset(); }
    // A print of the current page: its number and every curve's tool, compensation, points
    // and compensated path, whatever the order of the curves, pieces and waiting curves.
    // Selections, flags and screen copies are left out.
    std::uint64_t PagePrint() const;

    // Generated figures and text (TAVIDocFigures.cpp). Each appends new loose curves to the
    // current page and takes no undo snapshot. Lengths and positions are in mm unless named
    // otherwise. A figure whose coordinates would leave the int range or that would need
    // more than kMaxFigurePoints points is refused with a message and adds nothing.
    static constexpr long long kMaxFigurePoints = 1000000;
    // A drill hole on the first vertex within 20 pixels of the client pixel, else there.
    void AddDrillAt(int x, int y);
    // nArrangement 0 staggers the odd columns by half a row pitch, 1 keeps them parallel.
    void AddDrillArray(int nArrangement, int nStartX, int nStartY, int nColumns, int nHoles,
                       int nColPitch, int nRowPitch);
    void AddKnifePenTest();
    void AddMillPenTest();
    // One SP3 line from the origin running along Y (V) or along X (H), stepping by pitch.
    void AddSerpentineV(int nLengthX, int nLengthY, int nPitch);
    void AddSerpentineH(int nLengthX, int nLengthY, int nPitch);
    // Whether AddDrillArray, or AddSerpentineV (bAlongY) or AddSerpentineH, would take the
    // figure rather than refuse it; one that adds nothing fits. The commands ask first, so
    // that a refused figure leaves the page as it was.
    static bool DrillArrayFits(int nArrangement, int nStartX, int nStartY, int nColumns, int nHoles,
                               int nColPitch, int nRowPitch);
    static bool SerpentineFits(int nLengthX, int nLengthY, int nPitch, bool bAlongY);
    // Strokes the text of g_TextProp with the stroke fonts; adds nothing when the reader
    // fails.
    void AddText();
    // The HP-GL that AddText has the reader stroke; control bytes of the text are dropped.
    static std::string MakeTextHpgl(double dX, double dY, double dAngle,
                                    const std::string& strText);
    // The reader's move and points records as curves, scaled by nSize + 1 about (cx, cy)
    // (units).
    void AddHpglText(const CHpglFile* pFile, double cx, double cy, int nSize);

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
    // Import: the plot import, with or without the paper-cut steps (TAVIDocImport.cpp).
    BOOL ImportPlotFile(const std::string& strPath, BOOL bPaperCut);

    CDocNotify* m_pNotify = nullptr;
    // The page print of the user's No to the question about compensation against the role.
    std::optional<std::uint64_t> m_keptAsSetPrint;
    BOOL m_bModified = FALSE;
    std::string m_strTitle;
    std::string m_strPathName;
};

// Import: TRUE when the path ends in ".dxf" in any letter case (TAVIDocImport.cpp).
BOOL IsDxfPath(const std::string& strPath);
