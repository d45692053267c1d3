// CPointInput places the points of the drawing tools: on a vertex of a loose curve within 12
// pixels, at a reference position on a segment under the mouse (asked for in a dialog), or
// where the user clicked. It also holds the pending first point, which all drawing tools
// share: a first point placed with one tool stays pending when another tool is chosen, and
// that tool's next click is its second click.
#pragma once

#include "app/tools/ToolContext.h"
#include "geometry/Curve.h"

class CPointInput
{
public:
    // How a point was placed.
    enum Result : int
    {
        CANCELLED = -1, // the reference dialog was cancelled
        FREE = 0,       // where the user clicked (for a second point: nothing set)
        ON_SEGMENT = 1, // at a reference position on a segment
        ON_VERTEX = 2,  // on a vertex
    };

    CPointInput();

    // Places m_ptFirst; for every result but CANCELLED the first point's screen point and
    // the last preview position become its place on the screen.
    int InputFirstPoint(IToolContext& ctx, int x, int y);
    // Places m_ptSecond on a vertex or a segment; FREE sets nothing.
    int InputSecondPoint(IToolContext& ctx, int x, int y);

    bool IsPending() const { return m_bFirstPoint != 0; }
    // The pending first point is dropped.
    void Cancel() { m_bFirstPoint = 0; }
    // The view was zoomed or panned: the first point's screen point follows.
    void FollowView();

    int m_bFirstPoint = 0;
    CPoint m_ptFirst;    // units
    CPoint m_ptSecond;   // units
    CPoint m_ptFirstScr; // client pixels
    CPoint m_ptLast;     // client pixels: the cursor as the preview last showed it
    // Receives the segment found under the mouse.
    CCurve m_scratchCurve;

private:
    // Asks for a reference position on the segment in m_scratchCurve, showing the segment
    // meanwhile; CANCELLED or ON_SEGMENT with the point in pt.
    int AskPointOnSegment(IToolContext& ctx, CPoint& pt);
};
