/*
 * Selects and carries pieces as a state machine in m_state. A press and a release within 10 pixels
 * toggles the piece under it, and a longer release selects by box. A double-click picks a piece up
 * and keeps its backup; moves drag it and the next release drops it. Each handler first checks
 * that the document still has the piece floating.
 */
#include "app/tools/PieceSelectTool.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "app/commands/CommandIds.h"
#include "document/PageHits.h"
#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"

namespace
{
// A release closer than this to the press in both directions is a click.
constexpr int kClickDistance = 10;

// Clamps a 64-bit difference into int range, so a delta between extreme world points cannot wrap.
int SatInt(long long v)
{
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}
} // namespace

CPieceSelectTool::~CPieceSelectTool() = default;

bool CPieceSelectTool::IsCarrying() const
{
    return m_state == State::PickingUp || m_state == State::Carrying ||
           m_state == State::CarryingPressed;
}

void CPieceSelectTool::ForgetLostPiece()
{
    // Runs first in each handler, so a carry never outlives the document's floating piece; a
    // Pressed state is left as it is.
    if (m_pBackup && !m_ctx.Doc().GetFloatingPiece())
    {
        m_pBackup.reset();
        if (IsCarrying())
        {
            m_state = State::Idle;
            m_ctx.SetOverlay({});
        }
    }
}

void CPieceSelectTool::ShowFloatingPiece()
{
    if (CPiece* pFloating = m_ctx.Doc().GetFloatingPiece())
        m_ctx.SetOverlay({COverlayShape::Piece(pFloating)});
    else
        m_ctx.SetOverlay({});
}

void CPieceSelectTool::OnLButtonDown(const CPoint& pt, UINT)
{
    ForgetLostPiece();
    m_ptPress = pt;
    // In a carrying state the press only arms the drop, which the release then performs.
    m_state = IsCarrying() ? State::CarryingPressed : State::Pressed;
}

void CPieceSelectTool::OnMouseMove(const CPoint& pt, UINT)
{
    ForgetLostPiece();
    // A carried piece follows the mouse also while the button is down to drop it.
    if (IsCarrying())
        DragPiece(pt);
    else if (m_state == State::Pressed)
        m_ctx.SetOverlay({COverlayShape::Rect(m_ptPress, pt)});
}

void CPieceSelectTool::DragPiece(const CPoint& pt)
{
    CTAVIDoc& doc = m_ctx.Doc();
    CPiece* pFloating = doc.GetFloatingPiece();
    if (!pFloating)
        return;
    const CPoint w = ScreenToWorld(pt.x, pt.y);
    // Deltas are taken from the last grab point, which then moves, so each move shifts the piece
    // by just the mouse's step in units.
    const int dx = SatInt(static_cast<long long>(w.x) - m_ptGrab.x);
    const int dy = SatInt(static_cast<long long>(w.y) - m_ptGrab.y);
    m_ptGrab = w;
    doc.DragFloatingPiece(pFloating, dx, dy);
    m_ctx.SetOverlay({COverlayShape::Piece(pFloating)});
}

void CPieceSelectTool::OnLButtonUp(const CPoint& pt, UINT nFlags)
{
    ForgetLostPiece();
    if (m_state == State::PickingUp)
    {
        // The release that ends the double-click of the pick-up.
        m_state = State::Carrying;
        return;
    }
    // Tests the backup and the document's floating piece rather than the state, so the release
    // drops from Carrying and CarryingPressed alike.
    if (m_pBackup && m_ctx.Doc().GetFloatingPiece())
    {
        Drop(nFlags);
        return;
    }
    SelectByClickOrBox(pt, nFlags);
}

void CPieceSelectTool::Drop(UINT nFlags)
{
    m_state = State::Idle;
    m_ctx.SetOverlay({});
    // Ctrl passes TRUE; the backup is moved in, so m_pBackup is null afterwards.
    m_ctx.Doc().DropFloatingPiece(std::move(m_pBackup), (nFlags & MK_CONTROL) ? TRUE : FALSE);
    SnapshotAndRedraw();
}

void CPieceSelectTool::SelectByClickOrBox(const CPoint& pt, UINT nFlags)
{
    CTAVIDoc& doc = m_ctx.Doc();
    m_state = State::Idle;
    m_ctx.SetOverlay({});
    const bool bAdd = (nFlags & (MK_CONTROL | MK_SHIFT)) != 0;
    // Screen pixels: a press at (100,100) and a release at (109,95) is a click; a release at
    // (110,100) is a box.
    if (std::llabs(static_cast<long long>(pt.x) - m_ptPress.x) < kClickDistance &&
        std::llabs(static_cast<long long>(pt.y) - m_ptPress.y) < kClickDistance)
    {
        if (CPiece* pPiece = m_ctx.Hits().HitPiece(pt.x, pt.y))
        {
            doc.TogglePieceSelection(pPiece, bAdd ? TRUE : FALSE);
            m_ctx.RedrawSelection();
        }
        else if (!bAdd)
        {
            // A click on empty space clears the selection only without Ctrl or Shift.
            doc.ClearPieceSelection();
            m_ctx.RedrawSelection();
        }
        return;
    }
    // The same box in both directions: inside, or crossed by the outer contour.
    const CPoint a = ScreenToWorld(m_ptPress.x, m_ptPress.y);
    const CPoint b = ScreenToWorld(pt.x, pt.y);
    doc.SelectPiecesInBox(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                          std::max(a.y, b.y));
    m_ctx.RedrawSelection();
}

void CPieceSelectTool::OnLButtonDblClk(const CPoint& pt, UINT)
{
    ForgetLostPiece();
    CTAVIDoc& doc = m_ctx.Doc();
    doc.ClearPieceSelection();
    CPiece* pPiece = m_ctx.Hits().HitPiece(pt.x, pt.y);
    if (!pPiece)
        return;
    // The tool owns the returned backup until the drop or the cancel hands it back.
    m_pBackup = doc.PickUpPiece(pPiece);
    m_state = State::PickingUp;
    // The first drag delta is measured from this point.
    m_ptGrab = ScreenToWorld(pt.x, pt.y);
    // The scene without the piece, which now shows as its outline over it.
    m_ctx.SetOverlay({COverlayShape::Piece(pPiece)});
    m_ctx.Redraw();
}

void CPieceSelectTool::OnKeyUp(UINT nChar, UINT nFlags)
{
    if (nChar != VK_DELETE)
    {
        CViewTool::OnKeyUp(nChar, nFlags);
        return;
    }
    // Delete removes pieces here instead of the curves the base deletes; other keys still pan.
    m_ctx.RunCommand(ID_DELETE_PIECES);
}

void CPieceSelectTool::OnViewMoved()
{
    // Screen positions changed, so the overlay is rebuilt from the floating piece.
    if (IsCarrying())
        ShowFloatingPiece();
}

void CPieceSelectTool::OnDeactivate()
{
    // A piece still floating stays the document's; the right button can still put it back.
    ForgetLostPiece();
    // A box in progress is dropped; carrying states stay, so the piece can still be dropped or put
    // back.
    if (m_state == State::Pressed)
        m_state = State::Idle;
    CViewTool::OnDeactivate();
}

void CPieceSelectTool::CancelPickUp()
{
    m_state = State::Idle;
    m_ctx.SetOverlay({});
    // The backup goes back to the document, leaving m_pBackup null.
    m_ctx.Doc().CancelPickUp(std::move(m_pBackup));
    SnapshotAndRedraw();
}
