/*
 * Each click clears the piece selection, dissolves the pieces, adds the hole, then snapshots and
 * redraws.
 */
#include "app/tools/DrillTool.h"

#include "document/TAVIDoc.h"

void CDrillTool::OnLButtonDown(const CPoint& pt, UINT)
{
    CTAVIDoc& doc = m_ctx.Doc();
    doc.ClearPieceSelection();
    doc.DissolvePieces();
    doc.AddDrillAt(pt.x, pt.y);
    SnapshotAndRedraw();
}
