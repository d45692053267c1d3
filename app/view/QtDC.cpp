#include "app/view/QtDC.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <QFontMetrics>
#include <QImage>
#include <QString>

namespace
{
// Screen pixels at 96 per inch, as the sizes in points assume.
constexpr int kPixelsPerInch = 96;
constexpr int kDefaultFontPixels = 14;
// Coordinates handed to the painter stay well inside what its fixed-point rasteriser
// holds; a visible drawing never comes near.
constexpr int kMaxCoord = 1 << 22;

int Clamp(int v)
{
    return std::clamp(v, -kMaxCoord, kMaxCoord);
}

// A colour as a pixel of the 32-bit image formats.
quint32 PixelOf(COLORREF clr)
{
    return 0xFF000000u | (static_cast<quint32>(GetRValue(clr)) << 16) |
           (static_cast<quint32>(GetGValue(clr)) << 8) | GetBValue(clr);
}

QPen MakeQPen(const CPen& pen)
{
    if (pen.nStyle == PS_NULL)
        return QPen(Qt::NoPen);
    QPen qpen(ToQColor(pen.clr));
    if (pen.nWidth <= 1)
    {
        // One pixel: flat ends leave the last pixel out, as GDI lines do.
        qpen.setWidth(0);
        qpen.setCapStyle(Qt::FlatCap);
    }
    else
    {
        qpen.setWidth(pen.nWidth);
        qpen.setCapStyle(Qt::RoundCap);
        qpen.setJoinStyle(Qt::RoundJoin);
    }
    if (pen.nStyle == PS_DASH)
        qpen.setDashPattern({18, 6});
    else if (pen.nStyle == PS_DOT)
        qpen.setDashPattern({3, 3});
    return qpen;
}
} // namespace

CQtDC::CQtDC(QImage& image) : m_painter(&image)
{
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setFont(DefaultFont());
    // The painter has made the image its own; its pixels stay where they are while it
    // paints, so lines and boxes can be written past it.
    if (m_painter.isActive() &&
        (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32))
    {
        m_pBits = reinterpret_cast<quint32*>(image.bits());
        m_nStride = image.bytesPerLine() / 4;
        m_nWidth = image.width();
        m_nHeight = image.height();
    }
}

CQtDC::~CQtDC()
{
    m_painter.end();
}

QFont CQtDC::DefaultFont()
{
    QFont font;
    font.setPixelSize(kDefaultFontPixels);
    return font;
}

CPen CQtDC::SelectObject(const CPen& pen)
{
    m_bDirty = m_bDirty || !(pen == m_pen);
    return std::exchange(m_pen, pen);
}

CBrush CQtDC::SelectObject(const CBrush& brush)
{
    m_bDirty = m_bDirty || !(brush == m_brush);
    return std::exchange(m_brush, brush);
}

CFont CQtDC::SelectObject(const CFont& font)
{
    if (!(font == m_font))
    {
        if (font.IsDefault())
        {
            m_painter.setFont(DefaultFont());
        }
        else
        {
            QFont qfont(QString::fromStdString(font.strFace));
            // Tenths of a point to pixels, rounded as a point size is converted to a height.
            qfont.setPixelSize(std::max(1, (font.nPointSize10 * kPixelsPerInch + 360) / 720));
            m_painter.setFont(qfont);
        }
    }
    return std::exchange(m_font, font);
}

int CQtDC::SetROP2(int nMode)
{
    m_bDirty = m_bDirty || nMode != m_nRop;
    return std::exchange(m_nRop, nMode);
}

int CQtDC::SetBkMode(int nMode)
{
    return std::exchange(m_nBkMode, nMode);
}

COLORREF CQtDC::SetTextColor(COLORREF clr)
{
    return std::exchange(m_clrText, clr);
}

const QPen& CQtDC::QPenFor(const CPen& pen)
{
    for (std::size_t i = 0; i < m_nPens; ++i)
        if (m_aPens[i].key == pen)
            return m_aPens[i].pen;
    PenEntry& entry = m_aPens[m_nNextPen];
    m_nNextPen = (m_nNextPen + 1) % kCacheSize;
    m_nPens = std::min(m_nPens + 1, kCacheSize);
    entry.key = pen;
    entry.pen = MakeQPen(pen);
    return entry.pen;
}

const QBrush& CQtDC::QBrushFor(const CBrush& brush)
{
    for (std::size_t i = 0; i < m_nBrushes; ++i)
        if (m_aBrushes[i].key == brush)
            return m_aBrushes[i].brush;
    BrushEntry& entry = m_aBrushes[m_nNextBrush];
    m_nNextBrush = (m_nNextBrush + 1) % kCacheSize;
    m_nBrushes = std::min(m_nBrushes + 1, kCacheSize);
    entry.key = brush;
    entry.brush = brush.bHollow ? QBrush(Qt::NoBrush) : QBrush(ToQColor(brush.clr));
    return entry.brush;
}

void CQtDC::Apply()
{
    if (!m_bDirty)
        return;
    if (!m_bApplied || !(m_pen == m_penApplied))
        m_painter.setPen(QPenFor(m_pen));
    if (!m_bApplied || !(m_brush == m_brushApplied))
        m_painter.setBrush(QBrushFor(m_brush));
    if (!m_bApplied || m_nRop != m_nRopApplied)
        m_painter.setCompositionMode(m_nRop == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                                         : QPainter::CompositionMode_SourceOver);
    m_penApplied = m_pen;
    m_brushApplied = m_brush;
    m_nRopApplied = m_nRop;
    m_bApplied = true;
    m_bDirty = false;
}

const QPoint* CQtDC::ToQPoints(const CPoint* pPts, int nCount)
{
    m_aQPoints.resize(static_cast<std::size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
        m_aQPoints[static_cast<std::size_t>(i)] = QPoint(Clamp(pPts[i].x), Clamp(pPts[i].y));
    return m_aQPoints.data();
}

void CQtDC::MoveTo(int x, int y)
{
    m_ptCurrent = CPoint(x, y);
}

void CQtDC::FillFramedBox(int l, int t, int r, int b, COLORREF clrFrame, COLORREF clrInside)
{
    const quint32 vFrame = PixelOf(clrFrame);
    const quint32 vInside = PixelOf(clrInside);
    const int x0 = std::max(l, 0), x1 = std::min(r, m_nWidth);
    const int y0 = std::max(t, 0), y1 = std::min(b, m_nHeight);
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int y = y0; y < y1; ++y)
    {
        quint32* pRow = m_pBits + y * m_nStride;
        if (y == t || y == b - 1)
        {
            std::fill(pRow + x0, pRow + x1, vFrame);
            continue;
        }
        // The frame's left and right pixels, and the inside between them.
        const int i0 = std::max(l + 1, x0), i1 = std::min(r - 1, x1);
        if (x0 == l)
            pRow[l] = vFrame;
        if (i0 < i1)
            std::fill(pRow + i0, pRow + i1, vInside);
        if (x1 == r)
            pRow[r - 1] = vFrame;
    }
}

bool CQtDC::DirectLine(int x0, int y0, int x1, int y1)
{
    const bool bXor = m_nRop == R2_XORPEN;
    if (!m_pBits || (m_nRop != R2_COPYPEN && !bXor) || m_pen.nWidth > 1)
        return false;
    // Dash and gap lengths of the one-pixel pens, as MakeQPen gives them to the painter.
    int nOn = 1, nPeriod = 1;
    switch (m_pen.nStyle)
    {
    case PS_SOLID:
        // Solid lines of the scene stay the painter's; inverted ones (previews) are ours.
        if (!bXor)
            return false;
        break;
    case PS_DOT:
        nOn = 3;
        nPeriod = 6;
        break;
    case PS_DASH:
        nOn = 18;
        nPeriod = 24;
        break;
    default:
        return false;
    }
    const bool bStraight = x0 == x1 || y0 == y1;
    // A slanted line is ours only inverted (a preview) and near the image, where stepping
    // along it costs little.
    constexpr int kNearImage = 8192;
    if (!bStraight && (!bXor || std::abs(x0) > kNearImage || std::abs(x1) > kNearImage ||
                       std::abs(y0) > kNearImage || std::abs(y1) > kNearImage))
        return false;
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const long long nLength = std::max(std::llabs(dx), std::llabs(dy));
    const quint32 v = PixelOf(m_pen.clr);
    const auto plot = [&](long long x, long long y, long long i)
    {
        if (i % nPeriod >= nOn || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
            return;
        quint32& px = m_pBits[y * m_nStride + x];
        // Inverting keeps the pixel opaque.
        px = bXor ? (px ^ (v & 0xFFFFFFu)) : v;
    };
    if (!bStraight)
    {
        // From the first point (drawn) toward the last (left out), one pixel a step along
        // the longer axis.
        const long long ax = std::llabs(dx), ay = std::llabs(dy);
        const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
        long long x = x0, y = y0, err = ax - ay;
        for (long long i = 0; i < nLength; ++i)
        {
            plot(x, y, i);
            const long long e2 = 2 * err;
            if (e2 > -ay)
            {
                err -= ay;
                x += sx;
            }
            if (e2 < ax)
            {
                err += ax;
                y += sy;
            }
        }
        return true;
    }
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    // Only the steps that land in the image; the dashes keep their phase from the start.
    long long i0 = 0, i1 = nLength;
    const auto clip = [&](int p0, int s, int nSize)
    {
        if (s > 0)
        {
            i0 = std::max(i0, -static_cast<long long>(p0));
            i1 = std::min(i1, static_cast<long long>(nSize) - p0);
        }
        else if (s < 0)
        {
            i0 = std::max(i0, static_cast<long long>(p0) - (nSize - 1));
            i1 = std::min(i1, static_cast<long long>(p0) + 1);
        }
        else if (p0 < 0 || p0 >= nSize)
        {
            i1 = i0;
        }
    };
    clip(x0, sx, m_nWidth);
    clip(y0, sy, m_nHeight);
    for (long long i = i0; i < i1; ++i)
        plot(x0 + static_cast<long long>(sx) * i, y0 + static_cast<long long>(sy) * i, i);
    return true;
}

void CQtDC::LineTo(int x, int y)
{
    if (DirectLine(m_ptCurrent.x, m_ptCurrent.y, x, y))
    {
        m_ptCurrent = CPoint(x, y);
        return;
    }
    Apply();
    m_painter.drawLine(Clamp(m_ptCurrent.x), Clamp(m_ptCurrent.y), Clamp(x), Clamp(y));
    m_ptCurrent = CPoint(x, y);
}

void CQtDC::Polyline(const CPoint* pPts, int nCount)
{
    if (nCount < 2)
        return;
    Apply();
    m_painter.drawPolyline(ToQPoints(pPts, nCount), nCount);
}

void CQtDC::Polygon(const CPoint* pPts, int nCount)
{
    if (nCount < 2)
        return;
    Apply();
    m_painter.drawPolygon(ToQPoints(pPts, nCount), nCount, Qt::OddEvenFill);
}

bool CQtDC::NormalBox(int l, int t, int r, int b, QRect& rc)
{
    l = Clamp(l);
    t = Clamp(t);
    r = Clamp(r);
    b = Clamp(b);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    if (r - l < 2 || b - t < 2)
        return false;
    // A one-pixel outline runs on the first and the last pixel inside the box.
    rc = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    return true;
}

void CQtDC::Rectangle(int l, int t, int r, int b)
{
    QRect rc;
    if (!NormalBox(l, t, r, b, rc))
        return;
    if (m_nRop == R2_COPYPEN && m_pen.nStyle == PS_SOLID && m_pen.nWidth <= 1 && !m_brush.bHollow)
    {
        // A one-pixel frame around a filled inside, as two fills: what the painter's
        // outline and brush give, for a fraction of the cost (the vertex marks of selected
        // curves are many).
        const int l = rc.left(), t = rc.top(), r = rc.right() + 1, b = rc.bottom() + 1;
        if (m_pBits)
        {
            FillFramedBox(l, t, r, b, m_pen.clr, m_brush.clr);
            return;
        }
        if (m_bApplied && m_nRopApplied != R2_COPYPEN)
        {
            m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            m_nRopApplied = R2_COPYPEN;
        }
        m_painter.fillRect(rc, ToQColor(m_pen.clr));
        if (rc.width() > 2 && rc.height() > 2)
            m_painter.fillRect(rc.adjusted(1, 1, -1, -1), ToQColor(m_brush.clr));
        return;
    }
    Apply();
    // QRect's width is one less than its pixel span, which is the span the outline needs.
    m_painter.drawRect(QRect(rc.left(), rc.top(), rc.width() - 1, rc.height() - 1));
}

void CQtDC::Ellipse(int l, int t, int r, int b)
{
    QRect rc;
    if (!NormalBox(l, t, r, b, rc))
        return;
    Apply();
    m_painter.drawEllipse(QRect(rc.left(), rc.top(), rc.width() - 1, rc.height() - 1));
}

void CQtDC::FillSolidRect(const CRect& rc, COLORREF clr)
{
    const QPainter::CompositionMode mode = m_painter.compositionMode();
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect box(QPoint(Clamp(rc.left), Clamp(rc.top)),
                    QPoint(Clamp(rc.right) - 1, Clamp(rc.bottom) - 1));
    m_painter.fillRect(box, ToQColor(clr));
    m_painter.setCompositionMode(mode);
}

void CQtDC::TextOut(int x, int y, std::string_view text)
{
    const QString str = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics fm(m_painter.font());
    const QPainter::CompositionMode mode = m_painter.compositionMode();
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_nBkMode == OPAQUE)
        m_painter.fillRect(QRect(Clamp(x), Clamp(y), fm.horizontalAdvance(str), fm.height()),
                           Qt::white);
    const QPen pen = m_painter.pen();
    m_painter.setPen(ToQColor(m_clrText));
    m_painter.drawText(Clamp(x), Clamp(y) + fm.ascent(), str);
    m_painter.setPen(pen);
    m_painter.setCompositionMode(mode);
}
