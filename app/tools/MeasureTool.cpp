#include "app/tools/MeasureTool.h"

#include "document/PageHits.h"

void CMeasureTool::OnLButtonDown(const CPoint& pt, UINT)
{
    CCurve& segment = m_input.m_scratchCurve;
    if (m_ctx.Hits().HitSegment(pt.x, pt.y, &segment))
    {
        // The segment shows in the interference colour while its values are shown.
        m_ctx.SetOverlay({COverlayShape::Curve(&segment, CCurve::kDrawError)});
        m_ctx.Prompts().ShowSegmentInfo(segment.Pts().front(), segment.Pts().back());
        m_ctx.SetOverlay({});
    }
    m_ctx.RedrawSelection();
}
