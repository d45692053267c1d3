/*
 * Places stroked text in two clicks, writing its start and angle into g_TextProp before the text
 * dialog edits them.
 */
#include "app/tools/TextTool.h"

#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "geometry/TextProp.h"
#include "platform/MessageBox.h"

void CTextTool::OnLButtonDown(const CPoint& pt, UINT)
{
    if (!m_input.IsPending())
    {
        // The start is taken as clicked: no vertex snap, no dialog.
        m_input.m_ptFirst = ScreenToWorld(pt.x, pt.y);
        // Taken back from units, so the preview starts where the point was stored.
        m_input.m_ptFirstScr = m_input.m_ptLast =
            WorldToScreen(m_input.m_ptFirst.x, m_input.m_ptFirst.y);
        m_input.m_bFirstPoint = 1;
        return;
    }
    EndFigure();
    const CPoint first = m_input.m_ptFirst;
    g_TextProp.m_dX = first.x / 40.0;
    g_TextProp.m_dY = first.y / 40.0;
    g_TextProp.m_dAngle = TextAngleBetween(first, ScreenToWorld(pt.x, pt.y));
    // If cancelled, nothing is added; if confirmed with empty text, a message shows instead.
    if (m_ctx.Prompts().AskText())
    {
        if (g_TextProp.m_strText.empty())
        {
            AfxMessageBox(
                ChooseText(g_Settings.m_nLanguage, "请输入文字内容", "Input text content"));
        }
        else
        {
            CTAVIDoc& doc = m_ctx.Doc();
            doc.AddText();
            // Only an added text takes an undo step.
            doc.SaveUndoSnapshot();
        }
    }
    m_ctx.Redraw();
}
