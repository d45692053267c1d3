// The drawing surface over a raster image: colours, GDI pixel rules and the XOR mode.
#include <gtest/gtest.h>

#include <QImage>

#include "app/view/QtDC.h"
#include "geometry/ClrSet.h"
#include "geometry/GeomUtil.h"
#include "geometry/Piece.h"
#include "geometry/Settings.h"
#include "tests/app/AppTestUtil.h"

namespace
{
QImage WhiteImage(int w = 64, int h = 48)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QRgb Px(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST(QtDC, ColourValuesAreBlueGreenRed)
{
    QImage image = WhiteImage();
    {
        CQtDC dc(image);
        dc.FillSolidRect(CRect(0, 0, 10, 10), CClrSet::kDefSP2); // 0xFF0000
        dc.FillSolidRect(CRect(10, 0, 20, 10), RGB(255, 128, 0));
    }
    EXPECT_EQ(Px(image, 5, 5), 0x0000FFu); // blue
    EXPECT_EQ(Px(image, 15, 5), 0xFF8000u);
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

    EXPECT_EQ(Px(image, 10, 30), 0xFF0000u);
    EXPECT_EQ(Px(image, 19, 39), 0xFF0000u);
    EXPECT_EQ(Px(image, 15, 35), 0x0000FFu);
    EXPECT_EQ(Px(image, 20, 35), 0xFFFFFFu);
    EXPECT_EQ(Px(image, 15, 40), 0xFFFFFFu);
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
    EXPECT_EQ(Px(image, 20, 20), 0xFFFFFFu);
    EXPECT_EQ(Px(image, 10, 20), 0x000000u);
}

TEST(QtDC, DrawingAFloatingPieceTwiceRestoresTheImage)
{
    CSettingsScope scope;
    g_Settings.m_dScale = 1.0;
    g_Settings.m_nScrollX = 0;
    g_Settings.m_nScrollY = 0;
    g_Settings.m_nClientH = 120;
    g_ClrSet.m_clrSel = CClrSet::kDefSel;
    auto pContour = std::make_unique<CCurve>();
    *pContour->m_pPts = {{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}};
    pContour->m_nTool = TOOL_KNIFE;
    CPiece piece;
    piece.m_arrCurves.push_back(std::move(pContour));
    piece.RecalcBoundingBox();
    piece.UpdateScreenPts();
    piece.m_nState = PIECE_FLOATING;

    QImage image = WhiteImage(160, 120);
    {
        CQtDC dc(image);
        dc.FillSolidRect(CRect(0, 0, 160, 120), RGB(0, 0, 0));
        dc.SelectObject(CPen(PS_SOLID, 0, RGB(0, 255, 0)));
        dc.MoveTo(0, 50);
        dc.LineTo(160, 50);
    }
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
    EXPECT_EQ(image, before);
}

TEST(QtDC, TextUsesTheTextColourAndTransparentMode)
{
    QImage image = WhiteImage(200, 40);
    image.fill(Qt::black);
    {
        CQtDC dc(image);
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
            if (px == 0x00FF00u)
                ++nGreen;
            else if (qRed(px) != 0 || qBlue(px) != 0)
                ++nOther;
        }
    EXPECT_GT(nGreen, 20);
    EXPECT_EQ(nOther, 0);
}
} // namespace
