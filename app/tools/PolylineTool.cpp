#include "app/tools/PolylineTool.h"

#include "document/PageHits.h"
#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"

void CPolylineTool::OnLButtonDown(const CPoint& pt, UINT)
{
    if (!m_input.IsPending())
    {
        if (m_input.InputFirstPoint(m_ctx, pt.x, pt.y) >= CPointInput::FREE)
            m_input.m_bFirstPoint = 1;
        return;
    }
    CTAVIDoc& doc = m_ctx.Doc();
    CPoint vertex;
    if (m_ctx.Hits().HitVertex(pt.x, pt.y, vertex))
    {
        doc.AddDrawnCurve(MakeDrawnLine(m_input.m_ptFirst, vertex));
        EndFigure();
    }
    else
    {
        m_input.m_ptSecond = ScreenToWorld(pt.x, pt.y);
        doc.AddDrawnCurve(MakeDrawnLine(m_input.m_ptFirst, m_input.m_ptSecond));
        // The preview goes on from the new point.
        m_input.m_ptFirst = m_input.m_ptSecond;
        m_input.m_ptFirstScr = m_input.m_ptLast =
            WorldToScreen(m_input.m_ptFirst.x, m_input.m_ptFirst.y);
        m_ctx.SetOverlay({});
    }
    // The new segment joins the selected curves drawn so far (the merge command).
    doc.MergeSelectedCurves();
    for (const auto& pCurve : doc.PageCurves())
    {
        if (pCurve->m_bSelected)
            pCurve->UpdateScreenPts();
    }
    // One undo step per click.
    SnapshotAndRedraw();
}
