// CDC is the drawing surface that curves, pieces and the view draw on: a current pen,
// brush and font, a raster operation and text state, and GDI-like drawing calls. The
// application implements it over a raster image; tests implement it as a recorder.
#pragma once

#include <string>
#include <string_view>

#include "platform/Types.h"

// Pen styles.
enum : int
{
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_NULL = 5,
};

// Raster operations of lines and fills.
enum : int
{
    R2_XORPEN = 7,
    R2_COPYPEN = 13,
};

// Background modes of text.
enum : int
{
    TRANSPARENT = 1,
    OPAQUE = 2,
};

// A pen as a value: selecting one costs no allocation. Width 0 is one pixel.
struct CPen
{
    int nStyle = PS_SOLID;
    int nWidth = 0;
    COLORREF clr = 0;

    constexpr CPen() = default;
    constexpr CPen(int style, int width, COLORREF color) : nStyle(style), nWidth(width), clr(color)
    {
    }
    constexpr bool operator==(const CPen&) const = default;
};

// A solid or hollow (non-filling) brush.
struct CBrush
{
    bool bHollow = false;
    COLORREF clr = RGB(255, 255, 255);

    constexpr CBrush() = default;
    constexpr explicit CBrush(COLORREF color) : clr(color) {}
    static constexpr CBrush Hollow()
    {
        CBrush b;
        b.bHollow = true;
        return b;
    }
    constexpr bool operator==(const CBrush&) const = default;
};

// A font by face name and size in tenths of a point; an empty face is the surface's
// default font.
struct CFont
{
    std::string strFace;
    int nPointSize10 = 0;

    bool IsDefault() const { return strFace.empty(); }
    bool operator==(const CFont&) const = default;
};

class CDC
{
public:
    virtual ~CDC() = default;

    // Each selection returns what was selected before, for the caller to select back.
    virtual CPen SelectObject(const CPen& pen) = 0;
    virtual CBrush SelectObject(const CBrush& brush) = 0;
    virtual CFont SelectObject(const CFont& font) = 0;
    virtual int SetROP2(int nMode) = 0;
    virtual int SetBkMode(int nMode) = 0;
    virtual COLORREF SetTextColor(COLORREF clr) = 0;

    // Lines with the current pen. As in GDI, LineTo leaves the end pixel out and moves the
    // current position there.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(const CPoint* pPts, int nCount) = 0;
    // Outlined with the pen and filled with the brush. Rectangle and ellipse take a bounding
    // box in any corner order, right and bottom exclusive.
    virtual void Polygon(const CPoint* pPts, int nCount) = 0;
    virtual void Rectangle(int l, int t, int r, int b) = 0;
    virtual void Ellipse(int l, int t, int r, int b) = 0;
    // Fills without the pen and regardless of the raster operation.
    virtual void FillSolidRect(const CRect& rc, COLORREF clr) = 0;
    // UTF-8 text with its top-left corner at (x, y), in the text colour of the current font.
    virtual void TextOut(int x, int y, std::string_view text) = 0;

    void MoveTo(const CPoint& pt) { MoveTo(pt.x, pt.y); }
    void LineTo(const CPoint& pt) { LineTo(pt.x, pt.y); }
};
