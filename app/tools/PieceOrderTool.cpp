/*
 * Gives pieces their cutting places click by click, counting the next place in m_nNextOrder
 * against the page's piece count.
 */
#include "app/tools/PieceOrderTool.h"

#include "document/PageHits.h"
#include "document/TAVIDoc.h"

// With 3 pieces, clicks fill places 0 to 2 and a fourth click sets 4, so Complete needs 4 > 3.
CPieceOrderTool::State CPieceOrderTool::GetState() const
{
    return static_cast<std::size_t>(m_nNextOrder) > m_ctx.Doc().PagePieces().size()
               ? State::Complete
               : State::Ordering;
}

void CPieceOrderTool::OnLButtonDown(const CPoint& pt, UINT)
{
    CTAVIDoc& doc = m_ctx.Doc();
    doc.ClearPieceSelection();
    CPiece* pPiece = m_ctx.Hits().HitPiece(pt.x, pt.y);
    if (!pPiece)
        return;
    doc.TogglePieceSelection(pPiece, TRUE);
    const int n = static_cast<int>(doc.PagePieces().size());
    const int k = m_nNextOrder;
    if (k < n)
    {
        // The piece itself moves, wherever it stands now.
        doc.MovePieceToOrder(pPiece, k);
        m_nNextOrder = k + 1;
        m_ctx.RedrawSelection();
    }
    else if (k == n)
    {
        // Only this click takes an undo step; the moves before it took none.
        doc.SaveUndoSnapshot();
        m_nNextOrder = n + 1;
    }
    else
    {
        m_ctx.RedrawSelection();
    }
}
