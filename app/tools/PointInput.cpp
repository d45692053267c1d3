/*
 * Places a drawing tool's points by a fixed order of tests: a vertex snap first, then a segment
 * hit that asks for a reference position, otherwise the clicked point. The Result values tell the
 * caller which of these happened.
 */
#include "app/tools/PointInput.h"

#include "document/PageHits.h"
#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"

CPointInput::CPointInput()
{
    m_scratchCurve.m_bSelected = TRUE;
    m_scratchCurve.m_nTool = TOOL_PEN;
}

void CPointInput::FollowView()
{
    m_ptFirstScr = WorldToScreen(m_ptFirst.x, m_ptFirst.y);
}

int CPointInput::AskPointOnSegment(IToolContext& ctx, CPoint& pt)
{
    // The ends are read before the dialog, from the segment that HitSegment just wrote.
    const CPoint p0 = m_scratchCurve.Pts().front();
    const CPoint p1 = m_scratchCurve.Pts().back();
    // The segment shows in the interference colour while the dialog asks where on it.
    ctx.SetOverlay({COverlayShape::Curve(&m_scratchCurve, CCurve::kDrawError)});
    CRefPos ref;
    const bool bOk = ctx.Prompts().AskRefPos(ref);
    ctx.SetOverlay({});
    if (!bOk)
        return CANCELLED;
    // A confirmed position that does not fall on the segment is reported and counts as cancelled.
    if (!RefPointOnSegment(p0, p1, ref, pt))
    {
        CTAVIDoc::ReportFigureOutOfRange();
        return CANCELLED;
    }
    return ON_SEGMENT;
}

int CPointInput::InputFirstPoint(IToolContext& ctx, int x, int y)
{
    CPageHits& hits = ctx.Hits();
    int nResult = FREE;
    if (hits.HitVertex(x, y, m_ptFirst))
    {
        nResult = ON_VERTEX;
    }
    else if (!hits.HitSegment(x, y, &m_scratchCurve))
    {
        m_ptFirst = ScreenToWorld(x, y);
    }
    else
    {
        CPoint pt;
        nResult = AskPointOnSegment(ctx, pt);
        if (nResult == CANCELLED)
        {
            ctx.RedrawSelection();
            return CANCELLED;
        }
        m_ptFirst = pt;
    }
    // Taken back from units, so a snapped point shows at the vertex and not at the cursor.
    m_ptFirstScr = m_ptLast = WorldToScreen(m_ptFirst.x, m_ptFirst.y);
    return nResult;
}

int CPointInput::InputSecondPoint(IToolContext& ctx, int x, int y)
{
    CPageHits& hits = ctx.Hits();
    if (hits.HitVertex(x, y, m_ptSecond))
        return ON_VERTEX;
    // FREE and CANCELLED leave m_ptSecond as it was; the caller places a free point itself.
    if (!hits.HitSegment(x, y, &m_scratchCurve))
        return FREE;
    CPoint pt;
    const int nResult = AskPointOnSegment(ctx, pt);
    if (nResult == ON_SEGMENT)
        m_ptSecond = pt;
    return nResult;
}
