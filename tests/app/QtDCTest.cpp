// The drawing surface over a raster image: colours, GDI pixel rules and the XOR mode.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/view/QtDC.h"
#include "geometry/ClrSet.h"
#include "geometry/GeomUtil.h"
#include "geometry/Piece.h"
#include "geometry/Settings.h"
#include "tests/app/AppTestUtil.h"

namespace
{
// A fresh white RGB32 image for each drawing, so any pixel a call did not touch reads 0xFFFFFF.
QImage WhiteImage(int w = 64, int h = 48)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QRgb Px(const QImage& image, int x, int y)
{
    // RGB32 pixels carry 0xFF in the alpha byte; masking it off leaves 0xRRGGBB, so checks compare
    // plain colours such as 0xFF8000.
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST(QtDC, ColourValuesAreBlueGreenRed)
{
    QImage image = WhiteImage();
    {
        CQtDC dc(image);
        dc.FillSolidRect(CRect(0, 0, 10, 10), CClrSet::kDefSP2); // 0xFF0000
        // A COLORREF keeps red in its low byte and the image pixel keeps it in its high byte, so
        // RGB(255, 128, 0) must read back as 0xFF8000, just as kDefSP2 comes out blue.
        dc.FillSolidRect(CRect(10, 0, 20, 10), RGB(255, 128, 0));
    }
    EXPECT_EQ(Px(image, 5, 5), 0x0000FFu); // blue
    EXPECT_EQ(Px(image, 15, 5), 0xFF8000u);
    // Both boxes end before x 20, so x 25 shows nothing spilled past their right edges.
    EXPECT_EQ(Px(image, 25, 5), 0xFFFFFFu);
}

TEST(QtDC, LinesAndBoxesFollowGdiPixelRules)
{
    QImage image = WhiteImage();
    {
        CQtDC dc(image);
        dc.SelectObject(CPen(PS_SOLID, 0, RGB(255, 0, 0)));
        dc.MoveTo(10, 5);
        dc.LineTo(20, 5); // the end pixel stays out
        dc.SelectObject(CBrush(RGB(0, 0, 255)));
        dc.Rectangle(10, 30, 20, 40); // right and bottom exclusive
    }
    EXPECT_EQ(Px(image, 10, 5), 0xFF0000u);
    EXPECT_EQ(Px(image, 19, 5), 0xFF0000u);
    EXPECT_EQ(Px(image, 20, 5), 0xFFFFFFu);

    // The default-width pen outlines the box: its top-left 10,30 and its last pixel 19,39 are in
    // pen colour, the inside in brush colour, and x 20 and y 40 stay white.
    EXPECT_EQ(Px(image, 10, 30), 0xFF0000u);
    EXPECT_EQ(Px(image, 19, 39), 0xFF0000u);
    EXPECT_EQ(Px(image, 15, 35), 0x0000FFu);
    EXPECT_EQ(Px(image, 20, 35), 0xFFFFFFu);
    EXPECT_EQ(Px(image, 15, 40), 0xFFFFFFu);
}

TEST(QtDC, FilledRectanglesAreAFrameAroundTheirInside)
{
    // Small filled boxes (the vertex marks) take a quicker way. Inside the image they match
    // the painter's outline and fill; where the image cuts a box off, the frame stays whole
    // up to the cut (the painter loses a corner there).
    for (const QPoint& at : {QPoint(10, 10), QPoint(-3, -4), QPoint(60, 44), QPoint(-8, 40)})
    {
        // Every size from 2 x 2 to 9 x 9 at each corner, including boxes partly left of or above
        // the image and ones running past its 64 x 48 edges.
        for (int w = 2; w <= 9; ++w)
        {
            for (int h = 2; h <= 9; ++h)
            {
                SCOPED_TRACE(testing::Message()
                             << at.x() << "," << at.y() << ": " << w << " x " << h);
                QImage quick = WhiteImage();
                {
                    CQtDC dc(quick);
                    dc.SelectObject(CPen(PS_SOLID, 0, RGB(255, 0, 0)));
                    dc.SelectObject(CBrush(RGB(0, 0, 255)));
                    // The corners come bottom-right first; the box must still cover x from at.x()
                    // to at.x() + w - 1.
                    dc.Rectangle(at.x() + w, at.y() + h, at.x(), at.y());
                }
                QImage expected = WhiteImage();
                // The expected box is built pixel by pixel: the outer ring in pen red, the rest in
                // brush blue, with pixels outside the image skipped.
                for (int y = at.y(); y < at.y() + h; ++y)
                {
                    for (int x = at.x(); x < at.x() + w; ++x)
                    {
                        const bool bFrame = x == at.x() || y == at.y() || x == at.x() + w - 1 ||
                                            y == at.y() + h - 1;
                        if (expected.rect().contains(x, y))
                            expected.setPixel(x, y, bFrame ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
                    }
                }
                EXPECT_EQ(quick, expected);
                // Only the unclipped box is also compared with QPainter, since the two agree only
                // there.
                if (at != QPoint(10, 10))
                    continue;
                QImage painter = WhiteImage();
                {
                    QPainter p(&painter);
                    QPen pen(QColor(255, 0, 0));
                    pen.setWidth(0);
                    pen.setCapStyle(Qt::FlatCap);
                    p.setPen(pen);
                    p.setBrush(QColor(0, 0, 255));
                    // A zero-width pen over QRect(x, y, w - 1, h - 1) covers w x h pixels: for 2 x
                    // 2 it is a 1 x 1 rectangle whose outline fills all four.
                    p.drawRect(QRect(at.x(), at.y(), w - 1, h - 1));
                }
                EXPECT_EQ(quick, painter);
            }
        }
    }
}

TEST(QtDC, DottedLinesCountTheirDotsFromTheFirstPoint)
{
    // Three pixels on, three off, from the first point (drawn) to the last (left out), also
    // where the image cuts the line off; dashes are 18 on, 6 off.
    struct SLine
    {
        // nStyle is the pen style; every line runs straight across or down, which the expected
        // path below relies on.
        int nStyle, x0, y0, x1, y1;
    } lines[] = {{PS_DOT, 3, 5, 60, 5},     {PS_DOT, 60, 7, 3, 7},      {PS_DOT, 5, 2, 5, 45},
                 {PS_DOT, 9, 45, 9, 1},     {PS_DOT, -17, 9, 40, 9},    {PS_DOT, 70, 11, -5, 11},
                 {PS_DOT, 12, -30, 12, 70}, {PS_DOT, 14, 90, 14, 20},   {PS_DOT, 22, 20, 22, 20},
                 {PS_DOT, 30, -5, 50, -5},  {PS_DASH, -40, 15, 60, 15}, {PS_DASH, 16, 47, 16, 0}};
    // Some lines start or end off the image, and 30,-5 to 50,-5 lies wholly above it, so that one
    // must leave the image white.
    for (const SLine& l : lines)
    {
        SCOPED_TRACE(testing::Message()
                     << l.nStyle << ": " << l.x0 << "," << l.y0 << " - " << l.x1 << "," << l.y1);
        QImage image = WhiteImage();
        {
            CQtDC dc(image);
            dc.SelectObject(CPen(l.nStyle, 0, RGB(40, 70, 50)));
            dc.MoveTo(l.x0, l.y0);
            dc.LineTo(l.x1, l.y1);
        }
        QImage expected = WhiteImage();
        // One period is nOn pixels on and the rest off: 3 of 6 for dots, 18 of 24 for dashes.
        const int nOn = l.nStyle == PS_DOT ? 3 : 18, nPeriod = l.nStyle == PS_DOT ? 6 : 24;
        // The line has n steps and i runs from 0 to n - 1, so the start is drawn and the end is
        // not; 22,20 to 22,20 has n 0 and draws nothing.
        const int n = std::max(std::abs(l.x1 - l.x0), std::abs(l.y1 - l.y0));
        for (int i = 0; i < n; ++i)
        {
            const int x = l.x0 + (l.x1 > l.x0 ? i : (l.x1 < l.x0 ? -i : 0));
            const int y = l.y0 + (l.y1 > l.y0 ? i : (l.y1 < l.y0 ? -i : 0));
            // The phase counts from the first point even off the image: for -17,9 to 40,9 the
            // pixel x 0 is i 17, 17 % 6 = 5, off, and x 1 at i 18 starts three on.
            if (i % nPeriod < nOn && expected.rect().contains(x, y))
                expected.setPixel(x, y, qRgb(40, 70, 50));
        }
        EXPECT_EQ(image, expected);
    }
}

TEST(QtDC, InvertedLinesInvertTheirPixelsAndComeOffAgain)
{
    QImage image = WhiteImage();
    {
        CQtDC dc(image);
        // The lower part gets a colour so that inversion is checked on a colour as well as on
        // white.
        dc.FillSolidRect(CRect(0, 20, 64, 48), RGB(40, 70, 50));
    }
    const QImage before = image;
    struct SLine
    {
        int nStyle, x0, y0, x1, y1;
    } lines[] = {{PS_DOT, 2, 10, 60, 40},
                 {PS_SOLID, 50, 45, 5, 3},
                 {PS_DOT, 30, 2, 30, 46},
                 {PS_SOLID, -20, 30, 90, 25}};
    for (const SLine& l : lines)
    {
        SCOPED_TRACE(testing::Message() << l.x0 << "," << l.y0 << " - " << l.x1 << "," << l.y1);
        {
            CQtDC dc(image);
            // R2_XORPEN with a white pen flips every bit of each pixel drawn, so the same line
            // drawn again must give the image back.
            dc.SetROP2(R2_XORPEN);
            dc.SelectObject(CPen(l.nStyle, 0, RGB(255, 255, 255)));
            dc.MoveTo(l.x0, l.y0);
            dc.LineTo(l.x1, l.y1);
        }
        // The first point inverted, the last left out.
        if (QRect(0, 0, 64, 48).contains(l.x0, l.y0))
        {
            // On the fill RGB(40, 70, 50), pixel 0x284632, the inverted pixel is 0xD7B9CD; on
            // white it is black.
            EXPECT_EQ(Px(image, l.x0, l.y0), ~Px(before, l.x0, l.y0) & 0xFFFFFFu);
        }
        if (QRect(0, 0, 64, 48).contains(l.x1, l.y1))
        {
            EXPECT_EQ(Px(image, l.x1, l.y1), Px(before, l.x1, l.y1));
        }
        {
            CQtDC dc(image);
            dc.SetROP2(R2_XORPEN);
            dc.SelectObject(CPen(l.nStyle, 0, RGB(255, 255, 255)));
            dc.MoveTo(l.x0, l.y0);
            dc.LineTo(l.x1, l.y1);
        }
        // The last line, -20,30 to 90,25, has both ends off the image, so only this round trip
        // checks it.
        EXPECT_EQ(image, before);
    }
}

TEST(QtDC, HollowBrushLeavesTheInside)
{
    QImage image = WhiteImage();
    {
        CQtDC dc(image);
        dc.SelectObject(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
        dc.SelectObject(CBrush::Hollow());
        dc.Ellipse(10, 30, 30, 10); // corners in any order
    }
    // The centre 20,20 stays white under the hollow brush; 10,20 lies on the outline's left side.
    EXPECT_EQ(Px(image, 20, 20), 0xFFFFFFu);
    EXPECT_EQ(Px(image, 10, 20), 0x000000u);
}

TEST(QtDC, DrawingAFloatingPieceTwiceRestoresTheImage)
{
    // Scale, scroll and client height are set before the piece's screen points are computed, so
    // WorldToScreen below and the drawing use the same mapping.
    CSettingsScope scope;
    g_Settings.m_dScale = 1.0;
    g_Settings.m_nScrollX = 0;
    g_Settings.m_nScrollY = 0;
    g_Settings.m_nClientH = 120;
    g_ClrSet.m_clrSel = CClrSet::kDefSel;
    auto pContour = std::make_unique<CCurve>();
    pContour->Pts() = {{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}};
    pContour->m_nTool = TOOL_KNIFE;
    CPiece piece;
    piece.m_arrCurves.push_back(std::move(pContour));
    piece.RecalcBoundingBox();
    // UpdateScreenPts reads the settings set above, so it must run after them.
    piece.UpdateScreenPts();
    piece.m_nState = PIECE_FLOATING;

    QImage image = WhiteImage(160, 120);
    {
        CQtDC dc(image);
        // A black ground with one green line gives the image two colours for the round trip.
        dc.FillSolidRect(CRect(0, 0, 160, 120), RGB(0, 0, 0));
        dc.SelectObject(CPen(PS_SOLID, 0, RGB(0, 255, 0)));
        dc.MoveTo(0, 50);
        dc.LineTo(160, 50);
    }
    // copy() gives a deep copy to compare with after the second draw.
    const QImage before = image.copy();
    {
        CQtDC dc(image);
        piece.Draw(&dc);
    }
    EXPECT_NE(image, before);
    // Inverted on black: the selection colour itself, on the contour's bottom edge.
    const CPoint corner = WorldToScreen(20, 0);
    EXPECT_EQ(Px(image, corner.x, corner.y), 0x00FFFFu);
    {
        CQtDC dc(image);
        piece.Draw(&dc);
    }
    // Equal again only because the floating piece is drawn by inversion, each pixel flipped back
    // by the second draw.
    EXPECT_EQ(image, before);
}

TEST(QtDC, TextUsesTheTextColourAndTransparentMode)
{
    QImage image = WhiteImage(200, 40);
    image.fill(Qt::black);
    {
        CQtDC dc(image);
        // TRANSPARENT leaves the black ground between strokes, so green text on black can only
        // blend to shades of pure green.
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 255, 0));
        dc.TextOut(2, 2, "第03页 Page03");
    }
    int nGreen = 0;
    int nOther = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb px = Px(image, x, y);
            // Full green counts as ink; blended edge pixels with only a green part are allowed,
            // while any red or blue part means another colour was painted.
            if (px == 0x00FF00u)
                ++nGreen;
            else if (qRed(px) != 0 || qBlue(px) != 0)
                ++nOther;
        }
    // More than 20 full-green pixels shows the mixed CJK and Latin text was drawn at all.
    EXPECT_GT(nGreen, 20);
    EXPECT_EQ(nOther, 0);
}
} // namespace
