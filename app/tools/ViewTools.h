// CViewTools holds one tool per edit mode of the drawing view and hands each mouse and key
// message to the tool of the document's current mode. It also keeps what the modes share:
// the pending first point of the drawing tools, the right-button rules (cancel a pending
// point, put a carried piece back, or open the mode's context menu) and the point where the
// curve menu was opened.
#pragma once

#include <memory>

#include "app/tools/CurveOrderTool.h"
#include "app/tools/CurveSelectTool.h"
#include "app/tools/DrillTool.h"
#include "app/tools/EllipseTool.h"
#include "app/tools/LineTool.h"
#include "app/tools/MeasureTool.h"
#include "app/tools/PieceOrderTool.h"
#include "app/tools/PieceSelectTool.h"
#include "app/tools/PointInput.h"
#include "app/tools/PolylineTool.h"
#include "app/tools/RectTool.h"
#include "app/tools/TextTool.h"
#include "app/tools/ViewTool.h"

class CViewTools
{
public:
    explicit CViewTools(IToolContext& ctx);
    ~CViewTools();

    CViewTools(const CViewTools&) = delete;
    CViewTools& operator=(const CViewTools&) = delete;

    // The tool of the document's mode. When the mode changed since the last message, the
    // previous tool ends its gesture first.
    CViewTool& Current();
    // Notices a change of mode without a message (the view calls it before it repaints).
    void Sync();

    void OnLButtonDown(const CPoint& pt, UINT nFlags) { Current().OnLButtonDown(pt, nFlags); }
    void OnLButtonUp(const CPoint& pt, UINT nFlags) { Current().OnLButtonUp(pt, nFlags); }
    void OnLButtonDblClk(const CPoint& pt, UINT nFlags) { Current().OnLButtonDblClk(pt, nFlags); }
    void OnMouseMove(const CPoint& pt, UINT nFlags) { Current().OnMouseMove(pt, nFlags); }
    void OnKeyUp(UINT nChar, UINT nFlags) { Current().OnKeyUp(nChar, nFlags); }
    void OnViewMoved();
    // The right button went up at pt after going down at ptPress.
    void OnRButtonRelease(const CPoint& pt, const CPoint& ptPress);

    // The line and polyline commands drop a pending first point.
    void ClearFirstPoint();
    // The piece-order command starts the order from the first place.
    void RestartPieceOrder() { m_pieceOrder.Restart(); }
    // The curve menu was opened since the last call: its right-press point, and the mark
    // cleared (the set-start-point command uses it).
    bool TakeLineMenuPoint(CPoint& pt);
    // The curve menu closed and its command, if any, ran: a later set-start-point key uses
    // the cursor, not the old right-press point.
    void ForgetLineMenuPoint() { m_bLineMenuOpen = false; }

    CPointInput& PointInput() { return m_input; }
    CCurveSelectTool& CurveSelect() { return m_curveSelect; }
    CPieceSelectTool& PieceSelect() { return m_pieceSelect; }
    CPieceOrderTool& PieceOrder() { return m_pieceOrder; }
    CCurveOrderTool& CurveOrder() { return m_curveOrder; }

private:
    CViewTool& ToolOf(int nMode);

    IToolContext& m_ctx;
    CPointInput m_input;
    CViewTool m_none;
    CCurveSelectTool m_curveSelect;
    CPieceSelectTool m_pieceSelect;
    CPieceOrderTool m_pieceOrder;
    CCurveOrderTool m_curveOrder;
    CLineTool m_line;
    CPolylineTool m_polyline;
    CRectTool m_rect;
    CEllipseTool m_ellipse;
    CDrillTool m_drill;
    CTextTool m_text;
    CMeasureTool m_measure;
    int m_nActiveMode = -1;
    bool m_bLineMenuOpen = false;
    CPoint m_ptLineMenu;
};
