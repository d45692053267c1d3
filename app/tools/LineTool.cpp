/*
 * Takes the start through the shared point input, then the end; an end from FREE up adds the line,
 * and a FREE end first passes through the line dialog.
 */
#include "app/tools/LineTool.h"

#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"

void CLineTool::OnLButtonDown(const CPoint& pt, UINT)
{
    if (!m_input.IsPending())
    {
        if (m_input.InputFirstPoint(m_ctx, pt.x, pt.y) >= CPointInput::FREE)
            m_input.m_bFirstPoint = 1;
        return;
    }
    CTAVIDoc& doc = m_ctx.Doc();
    const int r = m_input.InputSecondPoint(m_ctx, pt.x, pt.y);
    // A result below FREE gives no end: the figure is dropped and the view redrawn, with no
    // snapshot.
    if (r < CPointInput::FREE)
    {
        EndFigure();
        m_ctx.Redraw();
        return;
    }
    const CPoint& first = m_input.m_ptFirst;
    // For a FREE end, the raw screen point gives the dialog its values; the confirmed values
    // rebuild the end from the start, and a failed rebuild is reported as out of range.
    if (r == CPointInput::FREE)
    {
        m_input.m_ptSecond = ScreenToWorld(pt.x, pt.y);
        CLineProps props = LinePropsBetween(first, m_input.m_ptSecond);
        EndFigure();
        if (m_ctx.Prompts().AskLineProps(props))
        {
            if (LineEndFromProps(first, props, m_input.m_ptSecond))
                doc.AddDrawnCurve(MakeDrawnLine(first, m_input.m_ptSecond));
            else
                CTAVIDoc::ReportFigureOutOfRange();
        }
    }
    else
    {
        // For results above FREE, InputSecondPoint has already set m_ptSecond.
        doc.AddDrawnCurve(MakeDrawnLine(first, m_input.m_ptSecond));
    }
    EndFigure();
    // Also after a cancelled dialog, as the line tool always has.
    SnapshotAndRedraw();
}
