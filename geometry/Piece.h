// CPiece is one cut piece: the curves that are cut together, with its state on the page,
// its cut-order number and its bounding box.
#pragma once

#include <memory>
#include <vector>

#include "geometry/Curve.h"
#include "platform/Object.h"
#include "platform/Types.h"

// Display and interaction state of a piece (m_nState).
enum PieceState : int
{
    PIECE_NORMAL = 0,
    PIECE_SELECTED = 1,
    PIECE_FLOATING = 2, // picked up by the mouse; only the outer contour is drawn, in XOR
};

class CDC;

class CPiece : public CObject
{
    DECLARE_SERIAL(CPiece)

public:
    CPiece();
    ~CPiece() override;

    CPiece(const CPiece&) = delete;
    CPiece& operator=(const CPiece&) = delete;

    // Record: state, order, too-close flag, the curves, then the box.
    void Serialize(CArchive& ar) override;

    // Copies state, box and too-close flag and appends a deep copy of every source curve;
    // the order number is not copied. Meant for freshly constructed pieces.
    void CopyFrom(const CPiece* pSrc);

    // The operations below that need the first curve throw std::out_of_range on an
    // empty piece.
    CCurve* GetFirstCurve() const;
    BOOL PtInFirstCurve(int x, int y) const;
    // Whether a vertex or a segment midpoint of the curve lies inside the first curve.
    BOOL ContainsCurve(const CCurve* pCurve) const;
    // Marks the first closed milling or knife curve as the outer contour.
    void FindOutline();
    void RecalcBoundingBox();
    void Offset(int dx, int dy);
    // Moves the piece right and down so that its box minimum is not negative.
    void NormalizePosition();
    // Flips every curve about the right edge of the box; the box is left to the caller.
    void Mirror();
    // Turns every curve about the box centre; the box becomes the first curve's box.
    void Rotate(double a);
    void UpdateScreenPts();
    // Whether the client pixel lies inside the outer contour as drawn.
    BOOL HitTest(int x, int y);

    // Outer frames: 0 built, -1 not built (a message was shown and nothing changed).
    // AddLocatingBoxesV1 always returns 0.
    int CreateOutlineV1();
    int AddLocatingBoxesV1();
    int CreateOutlineV2();
    int CreateOutlineV3();

    // Drawing (PieceDraw.cpp). Draw chooses the curves' mode by the piece's state and
    // always leaves the raster operation at copy; a null surface draws nothing.
    void Draw(CDC* pDC);
    // The first curve and the number index + 1 in cell index of the 70-pixel strip, with
    // the pen, brush and font the caller selected.
    void DrawThumbnail(int nIndex, CDC* pDC);

    int m_nState = PIECE_NORMAL;
    int m_nOrder = 0;
    BOOL m_bTooClose = FALSE;
    // Owned. Element 0 is the outer frame once one was added, else normally the contour.
    std::vector<std::unique_ptr<CCurve>> m_arrCurves;
    int m_nMinX = 0;
    int m_nMaxX = 0;
    int m_nMinY = 0;
    int m_nMaxY = 0;
};
