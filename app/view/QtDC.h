// CQtDC is the drawing surface of the program over a raster image: GDI-like pens, brushes,
// XOR and copy modes and text on a QPainter without antialiasing.
#pragma once

#include <array>
#include <vector>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPoint>

#include "platform/DC.h"

class QImage;

// 0x00BBGGRR to a colour.
inline QColor ToQColor(COLORREF clr)
{
    return QColor(GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

class CQtDC : public CDC
{
public:
    // Paints on the image until destroyed; the image must outlive the surface.
    explicit CQtDC(QImage& image);
    ~CQtDC() override;

    CQtDC(const CQtDC&) = delete;
    CQtDC& operator=(const CQtDC&) = delete;

    CPen SelectObject(const CPen& pen) override;
    CBrush SelectObject(const CBrush& brush) override;
    CFont SelectObject(const CFont& font) override;
    int SetROP2(int nMode) override;
    int SetBkMode(int nMode) override;
    COLORREF SetTextColor(COLORREF clr) override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(const CPoint* pPts, int nCount) override;
    void Polygon(const CPoint* pPts, int nCount) override;
    void Rectangle(int l, int t, int r, int b) override;
    void Ellipse(int l, int t, int r, int b) override;
    void FillSolidRect(const CRect& rc, COLORREF clr) override;
    void TextOut(int x, int y, std::string_view text) override;
    using CDC::LineTo;
    using CDC::MoveTo;

    // The font drawn for an empty face: the surface's default.
    static QFont DefaultFont();

private:
    // Brings the painter's pen, brush and mode in line with the selection, at most once
    // per change, from small caches so that repeated selections allocate nothing.
    void Apply();
    const QPen& QPenFor(const CPen& pen);
    const QBrush& QBrushFor(const CBrush& brush);
    // Box corners in any order to the rectangle GDI fills, right and bottom exclusive.
    static bool NormalBox(int l, int t, int r, int b, QRect& rc);
    const QPoint* ToQPoints(const CPoint* pPts, int nCount);
    // Writes the box [l, r) × [t, b) as a one-pixel frame around its inside, clipped to the
    // image, bypassing the painter; only for the 32-bit image formats (m_pBits set).
    void FillFramedBox(int l, int t, int r, int b, COLORREF clrFrame, COLORREF clrInside);
    // One-pixel lines written straight into the image: axis-parallel dotted or dashed ones
    // in copy mode, and inverted (XOR) ones of any style and slant near the image; from the
    // first point (drawn) to the last (left out), the dashes counted from the first point
    // wherever the image clips the line. False for any other line, which the painter draws.
    // (The painter starts the dashes anew where it clips a line, so the grid's dots would
    // move with the pan; and it hands inverted dashed lines to other threads, which costs a
    // preview step more than drawing it.)
    bool DirectLine(int x0, int y0, int x1, int y1);

    QPainter m_painter;
    // The image's pixels, rows m_nStride pixels apart, when they can be written directly.
    quint32* m_pBits = nullptr;
    qsizetype m_nStride = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CPen m_pen{PS_SOLID, 0, RGB(0, 0, 0)};
    CBrush m_brush{RGB(255, 255, 255)};
    CFont m_font;
    int m_nRop = R2_COPYPEN;
    int m_nBkMode = OPAQUE;
    COLORREF m_clrText = RGB(0, 0, 0);
    CPoint m_ptCurrent;
    bool m_bDirty = true;
    // What the painter holds now; a selection that comes back before the next drawing
    // costs the painter nothing.
    bool m_bApplied = false;
    CPen m_penApplied;
    CBrush m_brushApplied;
    int m_nRopApplied = R2_COPYPEN;

    struct PenEntry
    {
        CPen key;
        QPen pen;
    };
    struct BrushEntry
    {
        CBrush key;
        QBrush brush;
    };
    static constexpr std::size_t kCacheSize = 16;
    std::array<PenEntry, kCacheSize> m_aPens;
    std::array<BrushEntry, kCacheSize> m_aBrushes;
    std::size_t m_nPens = 0;
    std::size_t m_nBrushes = 0;
    std::size_t m_nNextPen = 0;
    std::size_t m_nNextBrush = 0;
    std::vector<QPoint> m_aQPoints;
};
