/*
 * Clicks pick curves through the document; the order counts as complete once its waiting list is
 * empty.
 */
#include "app/tools/CurveOrderTool.h"

#include "document/TAVIDoc.h"

CCurveOrderTool::State CCurveOrderTool::GetState() const
{
    return m_ctx.Doc().m_arrSeqCurves.empty() ? State::Complete : State::Waiting;
}

void CCurveOrderTool::OnLButtonDown(const CPoint& pt, UINT)
{
    m_ctx.Doc().PickSeqCurveAt(pt.x, pt.y);
    m_ctx.Redraw();
}
