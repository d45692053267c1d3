// What an edit-mode tool of the drawing view sees of the program: the document and the hit
// tests on its current page, the overlay it shows over the scene while a gesture runs, the
// repaint, the pan, the context menus, and the dialogs that ask for numbers. The view gives
// the real ones; tests give a recording fake, so a tool runs without a window.
#pragma once

#include <vector>

#include "document/DrawnCurves.h"
#include "platform/DC.h"
#include "platform/Types.h"

class CCurve;
class CPageHits;
class CPiece;
class CTAVIDoc;

// Mouse flags of a mouse message.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;

// Keys the view handles.
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_DELETE = 0x2E;

// Rubber bands and previews invert what lies under them: white combined by exclusive or
// turns every colour into its opposite, so the band shows on the black table, on the grid
// and on every curve colour alike, and drawing it again restores the pixels.
constexpr CPen kInvertingDotPen{PS_DOT, 0, RGB(255, 255, 255)};

// One thing a tool shows over the scene. Points are client pixels.
struct COverlayShape
{
    enum Kind : int
    {
        LINE,    // a to b
        RECT,    // the outline with corners a and b, as four lines from a
        ELLIPSE, // in the box with corners a and b, not filled
        PIECE,   // pPiece as it draws itself (a floating piece: its outline, inverted)
        CURVE,   // pCurve drawn in nDrawMode from its screen copy
    };
    int nKind = LINE;
    CPoint a;
    CPoint b;
    CPen pen = kInvertingDotPen;
    int nRop = R2_XORPEN;
    CPiece* pPiece = nullptr;
    CCurve* pCurve = nullptr;
    int nDrawMode = 0;

    static COverlayShape Line(const CPoint& a, const CPoint& b, const CPen& pen = kInvertingDotPen)
    {
        COverlayShape s;
        s.nKind = LINE;
        s.a = a;
        s.b = b;
        s.pen = pen;
        return s;
    }
    static COverlayShape Rect(const CPoint& a, const CPoint& b, const CPen& pen = kInvertingDotPen)
    {
        COverlayShape s = Line(a, b, pen);
        s.nKind = RECT;
        return s;
    }
    static COverlayShape Ellipse(const CPoint& a, const CPoint& b, const CPen& pen)
    {
        COverlayShape s = Line(a, b, pen);
        s.nKind = ELLIPSE;
        return s;
    }
    static COverlayShape Piece(CPiece* pPiece)
    {
        COverlayShape s;
        s.nKind = PIECE;
        s.pPiece = pPiece;
        return s;
    }
    static COverlayShape Curve(CCurve* pCurve, int nDrawMode)
    {
        COverlayShape s;
        s.nKind = CURVE;
        s.pCurve = pCurve;
        s.nDrawMode = nDrawMode;
        s.nRop = R2_COPYPEN;
        return s;
    }
};
using COverlay = std::vector<COverlayShape>;

// The dialogs of the drawing tools. Each shows the values it is given and, confirmed,
// returns true with the values the user typed; cancelled, false with the values untouched.
class IToolPrompts
{
public:
    virtual ~IToolPrompts() = default;

    // The reference position on a segment; a new dialog each time, so it opens with the
    // defaults that ref holds.
    virtual bool AskRefPos(CRefPos& ref) = 0;
    virtual bool AskLineProps(CLineProps& props) = 0;
    // Width and height in mm.
    virtual bool AskRectSize(double& dWidth, double& dHeight) = 0;
    // The two semi-axes in mm.
    virtual bool AskEllipseAxes(double& dA, double& dB) = 0;
    // Edits the text tool's values in g_TextProp.
    virtual bool AskText() = 0;
    // Shows the length and angle of the segment p0 → p1 (units).
    virtual void ShowSegmentInfo(const CPoint& p0, const CPoint& p1) = 0;
};

class IToolContext
{
public:
    virtual ~IToolContext() = default;

    virtual CTAVIDoc& Doc() = 0;
    // The hit tests on the document's current page.
    virtual CPageHits& Hits() = 0;
    virtual IToolPrompts& Prompts() = 0;
    // Replaces what the tool shows over the scene; an empty overlay shows the scene alone.
    // The scene itself is not drawn again.
    virtual void SetOverlay(COverlay overlay) = 0;
    // The page changed: the whole scene is drawn again.
    virtual void Redraw() = 0;
    // Only what is selected (or how curves are ordered) changed, no curve's points: the
    // scene is drawn again, the hit boxes of the page's curves are kept.
    virtual void RedrawSelection() = 0;
    // Moves the pan offsets by (dx, dy) pixels and shows the page there.
    virtual void ScrollBy(int dx, int dy) = 0;
    // Opens the first popup of a menu resource at a client point; it sends its commands
    // through the command routing.
    virtual void TrackPopup(int nMenuId, const CPoint& ptClient) = 0;
    // Runs a command through the command routing, as its menu entry would.
    virtual void RunCommand(int nId) = 0;
};
