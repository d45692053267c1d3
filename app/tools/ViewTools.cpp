/*
 * Routes view messages to one tool per edit mode, chosen by the document's m_nMode. The mode is
 * tracked in m_nActiveMode, so a mode change deactivates the old tool before the new one gets a
 * message. The right button decides by mode, by a floating piece and by the press-to-release
 * distance.
 */
#include "app/tools/ViewTools.h"

#include <cstdlib>

#include "app/commands/CommandIds.h"
#include "document/TAVIDoc.h"

namespace
{
// A right-button release within this of the press (both directions) is a click.
constexpr long long kRightClick = 5;
} // namespace

// m_input is declared before the tools, so it is built before they take a reference to it.
CViewTools::CViewTools(IToolContext& ctx)
    : m_ctx(ctx), m_none(ctx), m_curveSelect(ctx), m_pieceSelect(ctx), m_pieceOrder(ctx),
      m_curveOrder(ctx), m_line(ctx, m_input), m_polyline(ctx, m_input), m_rect(ctx, m_input),
      m_ellipse(ctx, m_input), m_drill(ctx), m_text(ctx, m_input), m_measure(ctx, m_input)
{
}

CViewTools::~CViewTools() = default;

CViewTool& CViewTools::ToolOf(int nMode)
{
    switch (nMode)
    {
    case MODE_SEL_CURVE:
        return m_curveSelect;
    case MODE_SEL_PIECE:
        return m_pieceSelect;
    case MODE_PIECE_ORDER:
        return m_pieceOrder;
    case MODE_CURVE_ORDER:
        return m_curveOrder;
    case MODE_LINE:
        return m_line;
    case MODE_POLYLINE:
        return m_polyline;
    case MODE_RECT:
        return m_rect;
    case MODE_ELLIPSE:
        return m_ellipse;
    case MODE_DRILL:
        return m_drill;
    case MODE_TEXT:
        return m_text;
    case MODE_MEASURE:
        return m_measure;
    default:
        // Unknown modes get the base tool, which only pans and deletes curves.
        return m_none;
    }
}

void CViewTools::Sync()
{
    const int nMode = m_ctx.Doc().m_nMode;
    if (nMode == m_nActiveMode)
        return;
    // The start value -1 means no tool was active, so the first sync deactivates nothing.
    if (m_nActiveMode >= 0)
        ToolOf(m_nActiveMode).OnDeactivate();
    m_nActiveMode = nMode;
}

CViewTool& CViewTools::Current()
{
    Sync();
    return ToolOf(m_nActiveMode);
}

void CViewTools::OnViewMoved()
{
    // The first point follows in every mode, since it stays pending across tool changes.
    m_input.FollowView();
    Current().OnViewMoved();
}

void CViewTools::ClearFirstPoint()
{
    m_input.Cancel();
}

bool CViewTools::TakeLineMenuPoint(CPoint& pt)
{
    if (!m_bLineMenuOpen)
        return false;
    // The mark is one-shot: a second call returns false.
    m_bLineMenuOpen = false;
    pt = m_ptLineMenu;
    return true;
}

void CViewTools::OnRButtonRelease(const CPoint& pt, const CPoint& ptPress)
{
    CTAVIDoc& doc = m_ctx.Doc();
    Sync();
    const long long ax = std::llabs(static_cast<long long>(pt.x) - ptPress.x);
    const long long ay = std::llabs(static_cast<long long>(pt.y) - ptPress.y);
    const int nMode = doc.m_nMode;
    // In the drawing modes the right button never cancels a pick-up or opens a menu.
    if (nMode >= MODE_LINE && nMode <= MODE_DRILL)
    {
        // A right click drops the pending first point.
        if (ax < kRightClick && ay < kRightClick && m_input.IsPending())
        {
            m_input.Cancel();
            m_ctx.SetOverlay({});
        }
        return;
    }
    // A floating piece goes back whatever the distance.
    if (doc.GetFloatingPiece())
    {
        m_pieceSelect.CancelPickUp();
        return;
    }
    // A longer way between press and release was a pan.
    if (ax > kRightClick || ay > kRightClick)
        return;
    // Reached only within 5 pixels both ways: a move of (5,3) opens the menu, while (6,0) was a
    // pan.
    switch (nMode)
    {
    case MODE_NONE:
        m_ctx.TrackPopup(IDR_MENU_TOOLS, pt);
        break;
    case MODE_SEL_CURVE:
        m_bLineMenuOpen = true;
        // The press point is kept for the set-start-point command; the menu itself opens at the
        // release point.
        m_ptLineMenu = ptPress;
        m_ctx.TrackPopup(RMENU_LINE, pt);
        break;
    case MODE_SEL_PIECE:
        m_ctx.TrackPopup(RMENU_PIECE, pt);
        break;
    default:
        break;
    }
}
