// The drawing view: fit, zoom and pan numbers, what the background and the contents draw,
// and pixels of a rendered page.
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QFontMetrics>

#include "app/commands/CommandIds.h"
#include "app/tools/ViewTools.h"
#include "app/view/QtDC.h"
#include "app/view/Simulation.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"
#include "geometry/MachineSegment.h"
#include "platform/RecordingDC.h"
#include "tests/app/AppTestUtil.h"
#include "tests/app/DialogTable.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
using Op = CRecordingDC::Op;

// Builds a curve from the given points and tool number. The closure check and the bounding box run
// only after the points are set. The caller takes ownership and pushes the curve into a document
// list, then calls UpdateScreenPts on the document.
std::unique_ptr<CCurve> NewCurve(const std::vector<CPoint>& pts, int nTool)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->Pts() = pts;
    pCurve->m_nTool = nTool;
    pCurve->CheckClosed();
    pCurve->CalcBoundingBox();
    return pCurve;
}

// Each test gets a fresh document and view that are shown at 1080 x 720 and fitted. m_scope is
// declared first, so it is built before the document and the view and destroyed after them.
class ViewTest : public ::testing::Test
{
protected:
    // A display size of 1500 x 1000 is what the tests treat as a table of 60000 x 40000 units.
    // Language 0 gives the "第NN页" page label.
    void SetUp() override
    {
        g_Settings.m_nDispSizeX = 1500;
        g_Settings.m_nDispSizeY = 1000;
        g_Settings.m_nLanguage = 0;
        g_ClrSet.SetDefaults();
        m_view.SetDocument(&m_doc);
        ShowAt(1080, 720);
    }

    // The view writes its new client size into g_Settings only once the resize has been handled.
    // So this pumps events until both numbers match, before any test reads the scale or the
    // scroll.
    void ShowAt(int w, int h)
    {
        m_view.resize(w, h);
        m_view.show();
        PumpUntil([&] { return g_Settings.m_nClientW == w && g_Settings.m_nClientH == h; });
    }

    // Returns the strings of the TextOut calls in the order the view drew them.
    std::vector<std::string> Texts(const CRecordingDC& dc) const
    {
        std::vector<std::string> a;
        for (const auto& call : dc.CallsOf(Op::TextOut))
            a.push_back(call.strText);
        return a;
    }

    CSettingsScope m_scope;
    CTAVIDoc m_doc;
    CTAVIView m_view;
};

// At 1080 x 720, 960 / 60000 = 0.016 and 600 / 40000 = 0.015, so the height decides.
TEST_F(ViewTest, FitTakesTheSmallerScaleAndResetsThePan)
{
    // (1080 − 120) / 60000 against (720 − 120) / 40000.
    EXPECT_DOUBLE_EQ(g_Settings.m_dScale, 600.0 / 40000.0);
    EXPECT_EQ(g_Settings.m_nClientW, 1080);
    EXPECT_EQ(g_Settings.m_nClientH, 720);
    // The scroll is set away from zero, so the refit below has to reset it.
    g_Settings.m_nScrollX = 33;
    g_Settings.m_nScrollY = -7;
    ShowAt(600, 720);
    // The width leaves 40 pixels right of the table for its frame and the last ruler label.
    EXPECT_DOUBLE_EQ(g_Settings.m_dScale, 480.0 / 60000.0);
    EXPECT_EQ(g_Settings.m_nScrollX, 0);
    EXPECT_EQ(g_Settings.m_nScrollY, 0);
}

TEST_F(ViewTest, FitWithoutRoomOrWithoutTableKeepsTheLastValidScale)
{
    // Regression: a tiny window or a table of size 0 gave a scale of zero or below.
    const double dValid = g_Settings.m_dScale;
    // 70 − 120 is negative, so no scale is taken, but the client height is still recorded.
    ShowAt(70, 100);
    EXPECT_EQ(g_Settings.m_dScale, dValid);
    EXPECT_EQ(g_Settings.m_nClientH, 100);
    ShowAt(1080, 720);
    // A zero and a negative width are each tried, and the width is set back to 1500 so the next
    // pass starts from a fitting table.
    for (int nSize : {0, -20})
    {
        SCOPED_TRACE(nSize);
        g_Settings.m_nDispSizeX = nSize;
        m_view.FitTable();
        EXPECT_EQ(g_Settings.m_dScale, dValid);
        g_Settings.m_nDispSizeX = 1500;
    }
    // Without any valid scale before, the smallest zoom stands in.
    g_Settings.m_dScale = 0.0;
    g_Settings.m_nDispSizeY = 0;
    m_view.FitTable();
    EXPECT_EQ(g_Settings.m_dScale, CTAVIView::kMinScale);
}

// The screen position is the fitted position minus the scroll: 605 − 105 = 500 and 207 − (−93) =
// 300.
TEST_F(ViewTest, ZoomAboutTheCursor)
{
    // 0.015 at (500, 300): the unit point (28000, 24666) comes back to (605, 207).
    m_view.ZoomIn(500, 300);
    EXPECT_DOUBLE_EQ(g_Settings.m_dScale, 0.015 * 1.25);
    EXPECT_EQ(g_Settings.m_nScrollX, 105);
    EXPECT_EQ(g_Settings.m_nScrollY, -93);

    struct Case
    {
        int x;
        int y;
        bool bIn;
    };
    // The steps build on each other: each zoom starts from the scale and the scroll the step
    // before left.
    for (const Case& c :
         {Case{500, 300, true}, Case{10, 700, false}, Case{1000, 20, true}, Case{333, 444, false}})
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.bIn ? " in" : " out"));
        // A point input started at a world point must keep its screen copy in step with each zoom.
        m_view.Tools().PointInput().m_ptFirst = CPoint(12000, 8000);
        const CPoint w = ScreenToWorld(c.x, c.y);
        if (c.bIn)
            m_view.ZoomIn(c.x, c.y);
        else
            m_view.ZoomOut(c.x, c.y);
        const CPoint p = WorldToScreen(w.x, w.y);
        // One pixel of slack covers the rounding of world units to pixels.
        EXPECT_LE(std::abs(p.x - c.x), 1);
        EXPECT_LE(std::abs(p.y - c.y), 1);
        EXPECT_EQ(m_view.Tools().PointInput().m_ptFirstScr, WorldToScreen(12000, 8000));
    }
}

TEST_F(ViewTest, ZoomStopsAtItsLimits)
{
    // 3.5 × 1.25 = 4.375 is clamped to the upper limit 4.0.
    g_Settings.m_dScale = 3.5;
    m_view.ZoomIn(400, 300);
    EXPECT_EQ(g_Settings.m_dScale, 4.0);
    const CPoint w = ScreenToWorld(410, 310);
    // A zoom at the limit leaves the scale as it is, but the point under the cursor must still
    // stay put.
    m_view.ZoomIn(410, 310);
    EXPECT_EQ(g_Settings.m_dScale, 4.0);
    const CPoint p = WorldToScreen(w.x, w.y);
    EXPECT_LE(std::abs(p.x - 410), 1);
    EXPECT_LE(std::abs(p.y - 310), 1);

    // One step out from 0.003 lands on the lower limit 0.0025, and a further step stays there.
    g_Settings.m_dScale = 0.003;
    m_view.ZoomOut(400, 300);
    EXPECT_EQ(g_Settings.m_dScale, 0.0025);
    m_view.ZoomOut(400, 300);
    EXPECT_EQ(g_Settings.m_dScale, 0.0025);
}

TEST_F(ViewTest, PanFollowsTheMouseAndAResizeRefits)
{
    const CPoint before = WorldToScreen(4000, 4000);
    m_view.m_ptLast = CPoint(100, 100);
    // The mouse moves by (+30, −10) from m_ptLast. The scroll takes the opposite sign, so the
    // drawing follows the mouse.
    m_view.PanBy(130, 90);
    EXPECT_EQ(g_Settings.m_nScrollX, -30);
    EXPECT_EQ(g_Settings.m_nScrollY, 10);
    // m_ptLast moves to the new position, so the next move is measured from here.
    EXPECT_EQ(m_view.m_ptLast, CPoint(130, 90));
    EXPECT_EQ(WorldToScreen(4000, 4000), CPoint(before.x + 30, before.y - 10));

    m_view.ZoomIn(200, 200);
    // A resize refits and drops the earlier zoom and pan. (1000 − 120) / 60000 ≈ 0.0147 is above
    // (700 − 120) / 40000 = 0.0145.
    ShowAt(1000, 700);
    EXPECT_EQ(g_Settings.m_nScrollX, 0);
    EXPECT_EQ(g_Settings.m_nScrollY, 0);
    EXPECT_DOUBLE_EQ(g_Settings.m_dScale, 580.0 / 40000.0);
}

TEST_F(ViewTest, GridStepFollowsTheZoom)
{
    struct Case
    {
        double dScale;
        const char* pszSecondLabel;
    };
    // The ruler step changes at scales 0.01, 0.04 and 0.16: 100, 50, 25 and then 5 mm. Each case
    // sits just below or at a threshold.
    for (const Case& c : {Case{0.0099, "100"}, Case{0.01, "050"}, Case{0.0399, "050"},
                          Case{0.04, "025"}, Case{0.1599, "025"}, Case{0.16, "005"}})
    {
        SCOPED_TRACE(c.dScale);
        g_Settings.m_dScale = c.dScale;
        CRecordingDC dc;
        m_view.DrawBackground(&dc);
        const auto aTexts = Texts(dc);
        ASSERT_GE(aTexts.size(), 3u);
        // The page label comes first. Page index 0 shows as 01.
        EXPECT_EQ(aTexts[0], "第01页");
        EXPECT_EQ(aTexts[1], "000");
        EXPECT_EQ(aTexts[2], c.pszSecondLabel);
    }
}

TEST_F(ViewTest, DefaultTableWithTheHundredMillimetreGrid)
{
    // (600 − 120) / 60000 = 0.008 against (400 − 120) / 40000 = 0.007, so the 100 mm grid applies.
    ShowAt(600, 400); // scale 0.007
    ASSERT_LT(g_Settings.m_dScale, 0.01);
    CRecordingDC dc;
    m_view.DrawBackground(&dc);

    const auto aTexts = Texts(dc);
    // After the page label, the 1000 mm side is labelled every 100 mm (11 labels). The 1500 mm
    // side is labelled every 200 mm (8 labels), although its lines come every 100 mm.
    const std::vector<std::string> aExpected = {
        "第01页", "000",  "100", "200", "300", "400", "500", "600",  "700",  "800",
        "900",    "1000", "000", "200", "400", "600", "800", "1000", "1200", "1400"};
    EXPECT_EQ(aTexts, aExpected);

    // Whole window black with a green border, then the frame 20 pixels around the table.
    const auto aRects = dc.CallsOf(Op::Rectangle);
    ASSERT_EQ(aRects.size(), 2u);
    EXPECT_EQ(aRects[0].pts, (std::vector<CPoint>{{0, 0}, {600, 400}}));
    const CPoint a = WorldToScreen(0, 0);
    const CPoint b = WorldToScreen(60000, 40000);
    // a is the bottom-left corner of the table and b is its top-right, since screen y grows
    // downwards. The frame reaches 20 pixels beyond each.
    EXPECT_EQ(aRects[1].pts, (std::vector<CPoint>{{a.x - 20, a.y + 20}, {b.x + 20, b.y - 20}}));
    EXPECT_EQ(aRects[1].brush, CBrush(RGB(0, 0, 0)));
    EXPECT_EQ(aRects[1].pen, CPen(PS_SOLID, 1, RGB(0, 255, 0)));

    // 11 rows and 16 columns, all on whole 100 mm: all solid.
    const auto aLines = dc.CallsOf(Op::LineTo);
    // 11 rows (0 to 1000 mm) plus 16 columns (0 to 1500 mm) give 27 lines.
    EXPECT_EQ(aLines.size(), 27u);
    for (const auto& line : aLines)
        EXPECT_EQ(line.pen, CPen(PS_SOLID, 1, RGB(40, 70, 50)));
    // After the grid, the recording DC must be back on its default pen.
    EXPECT_EQ(dc.CurrentPen(), CPen()); // selected back
}

TEST_F(ViewTest, QuarterGridIsDottedBetweenTheHundreds)
{
    // 0.05 is between 0.04 and 0.16, so the step is 25 mm and every fourth line falls on a whole
    // 100 mm.
    g_Settings.m_dScale = 0.05; // 25 mm
    CRecordingDC dc;
    m_view.DrawBackground(&dc);
    // The rows come first, from the bottom: 0, 25, 50, 75, 100 mm, ...
    std::vector<int> aStyles;
    for (const auto& line : dc.CallsOf(Op::LineTo))
        aStyles.push_back(line.pen.nStyle);
    ASSERT_GE(aStyles.size(), 9u);
    EXPECT_EQ(std::vector<int>(aStyles.begin(), aStyles.begin() + 9),
              (std::vector<int>{PS_SOLID, PS_DOT, PS_DOT, PS_DOT, PS_SOLID, PS_DOT, PS_DOT, PS_DOT,
                                PS_SOLID}));
}

TEST_F(ViewTest, PageLabelByLanguage)
{
    // Page index 2 is shown as 03.
    m_doc.m_nCurPage = 2;
    for (int nLanguage : {0, 1, 2})
    {
        SCOPED_TRACE(nLanguage);
        g_Settings.m_nLanguage = nLanguage;
        CRecordingDC dc;
        m_view.DrawBackground(&dc);
        const auto label = dc.CallsOf(Op::TextOut).at(0);
        // Language 0 gives the Chinese label, and languages 1 and 2 both give the English one.
        EXPECT_EQ(label.strText, nLanguage == 0 ? "第03页" : "Page03");
        const CPoint t = WorldToScreen(0, 40000);
        // The label sits 38 pixels above the table's top-left corner.
        EXPECT_EQ(label.pts[0], CPoint(t.x, t.y - 38));
        EXPECT_EQ(label.clrText, RGB(0, 255, 0));
        EXPECT_EQ(label.nBkMode, TRANSPARENT);
    }
}

TEST_F(ViewTest, PieceOrderNumbersOnlyInPieceOrderMode)
{
    // Three boxes 4000 wide, starting at x = 4000, 12000 and 20000 with order 0 to 2. Their odd
    // height puts the centre at y = 6000.5.
    for (int i = 0; i < 3; ++i)
    {
        auto pPiece = std::make_unique<CPiece>();
        const int x = 4000 + i * 8000;
        pPiece->m_arrCurves.push_back(NewCurve(
            {{x, 4000}, {x + 4000, 4000}, {x + 4000, 8001}, {x, 8001}, {x, 4000}}, TOOL_KNIFE));
        pPiece->RecalcBoundingBox();
        pPiece->m_nOrder = i;
        m_doc.PagePieces().push_back(std::move(pPiece));
    }
    m_doc.UpdateScreenPts();
    for (int nMode : {MODE_PIECE_ORDER, MODE_SEL_PIECE})
    {
        SCOPED_TRACE(nMode);
        m_doc.m_nMode = nMode;
        CRecordingDC dc;
        m_view.DrawContents(&dc);
        const auto aTexts = dc.CallsOf(Op::TextOut);
        // Outside piece order mode the pieces are drawn with no numbers at all.
        if (nMode != MODE_PIECE_ORDER)
        {
            EXPECT_TRUE(aTexts.empty());
            continue;
        }
        ASSERT_EQ(aTexts.size(), 3u);
        for (int i = 0; i < 3; ++i)
        {
            // Each number is the piece's m_nOrder plus one, padded to two digits. It sits at the
            // box centre, with 6000.5 landing on 6000.
            EXPECT_EQ(aTexts[i].strText, "0" + std::to_string(i + 1));
            EXPECT_EQ(aTexts[i].pts[0], WorldToScreen(6000 + i * 8000, 6000));
            EXPECT_EQ(aTexts[i].font.strFace, "Arial");
            EXPECT_EQ(aTexts[i].font.nPointSize10, 160);
            EXPECT_EQ(aTexts[i].clrText, RGB(255, 255, 50));
        }
        // The Arial font used for the numbers is selected back out afterwards.
        EXPECT_TRUE(dc.CurrentFont().IsDefault());
    }
}

TEST_F(ViewTest, PenCurvesLieUnderTheCuttingCurvesAndSelectedOnesShowTheirMarks)
{
    // The knife curve is pushed before the pen curve. The draw order below must still put the pen
    // first.
    m_doc.PageCurves().push_back(NewCurve({{0, 0}, {4000, 0}}, TOOL_KNIFE));
    m_doc.PageCurves().push_back(NewCurve({{0, 400}, {4000, 400}}, TOOL_PEN));
    m_doc.PageCurves().push_back(NewCurve({{0, 800}, {4000, 800}, {4000, 1600}}, TOOL_MILL3));
    m_doc.PageCurves()[2]->m_bSelected = TRUE;
    m_doc.UpdateScreenPts();
    CRecordingDC dc;
    m_view.DrawContents(&dc);
    const auto aLines = dc.CallsOf(Op::Polyline);
    ASSERT_EQ(aLines.size(), 3u);
    // The pen curve comes first in SP1. The knife follows in SP2, the colour the knife also gets
    // in the curve order test. The selected MILL3 curve comes last in the selection colour,
    // whatever its tool.
    EXPECT_EQ(aLines[0].pen.clr, g_ClrSet.m_clrSP1);
    EXPECT_EQ(aLines[1].pen.clr, g_ClrSet.m_clrSP2);
    EXPECT_EQ(aLines[2].pen.clr, g_ClrSet.m_clrSel);
    // These rectangles and the polygon are the marks of the one selected curve.
    EXPECT_EQ(dc.CallsOf(Op::Rectangle).size(), 2u);
    EXPECT_EQ(dc.CallsOf(Op::Polygon).size(), 1u);
}

TEST_F(ViewTest, CurveOrderModeNumbersTheWaitingCurves)
{
    m_doc.PageCurves().push_back(NewCurve({{0, 0}, {4000, 0}}, TOOL_KNIFE));
    m_doc.m_arrSeqCurves.push_back(NewCurve({{0, 2000}, {4000, 2000}}, TOOL_KNIFE));
    m_doc.m_arrSeqCurves.push_back(NewCurve({{0, 4000}, {2000, 4000}}, TOOL_PEN));
    m_doc.m_nMode = MODE_CURVE_ORDER;
    m_doc.UpdateScreenPts();
    CRecordingDC dc;
    m_view.DrawContents(&dc);
    const auto aLines = dc.CallsOf(Op::Polyline);
    ASSERT_EQ(aLines.size(), 3u);
    // The curve already on the page keeps its tool colour. Both curves still waiting in
    // m_arrSeqCurves are drawn in the error colour.
    EXPECT_EQ(aLines[0].pen.clr, g_ClrSet.m_clrSP2);
    EXPECT_EQ(aLines[1].pen.clr, g_ClrSet.m_clrErr);
    EXPECT_EQ(aLines[2].pen.clr, g_ClrSet.m_clrErr);
    const auto aTexts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(aTexts.size(), 2u);
    // Only the waiting curves get numbers, each at the middle of its span: (2000, 2000) for the
    // first and (1000, 4000) for the second.
    EXPECT_EQ(aTexts[0].strText, "01");
    EXPECT_EQ(aTexts[0].pts[0], WorldToScreen(2000, 2000));
    EXPECT_EQ(aTexts[1].strText, "02");
    EXPECT_EQ(aTexts[1].pts[0], WorldToScreen(1000, 4000));
    EXPECT_TRUE(aTexts[1].font.IsDefault());
    EXPECT_EQ(aTexts[1].clrText, RGB(255, 255, 50));
}

TEST_F(ViewTest, JobPathEndsAtTheSimulatedRecord)
{
    // g_arrSegments is global, so its contents are saved here and put back at the end.
    const std::vector<MachineSegment> saved = g_arrSegments;
    g_arrSegments.clear();
    const auto add = [](int x, int y, char cType)
    {
        MachineSegment seg;
        seg.nX = x;
        seg.nY = y;
        seg.cType = cType;
        g_arrSegments.push_back(seg);
    };
    // At 160 pulses per mm, 1600 pulses are 400 units.
    add(0, 0, SEG_MOVE);
    add(1600, 0, SEG_KNIFE);
    add(1600, 1600, SEG_MOVE);
    add(0, 1600, SEG_KNIFE);
    struct Case
    {
        int nIndex;
        std::size_t nLines;
    };
    // Index i draws the knife records up to record i + 1, and record 2 adds nothing because it is
    // a move. So indexes 0 and 1 give one line and 2 gives two. Index 9 lies past the end and
    // draws all records. Index −1 draws none.
    for (const Case& c : {Case{-1, 0}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{9, 2}})
    {
        SCOPED_TRACE(c.nIndex);
        g_nSimIndex = c.nIndex;
        CRecordingDC dc;
        m_view.DrawJobPath(&dc);
        const auto aLines = dc.CallsOf(Op::LineTo);
        ASSERT_EQ(aLines.size(), c.nLines);
        if (c.nLines > 0)
        {
            EXPECT_EQ(dc.CallsOf(Op::MoveTo)[0].pts[0], WorldToScreen(0, 0));
            EXPECT_EQ(aLines[0].pts[0], WorldToScreen(400, 0));
            // The finished path uses a 4 pixel pen in the selection colour.
            EXPECT_EQ(aLines[0].pen, CPen(PS_SOLID, 4, g_ClrSet.m_clrSel));
        }
    }
    // A move as record 1: nothing for index 0.
    g_arrSegments[1].cType = SEG_MOVE;
    g_nSimIndex = 0;
    CRecordingDC dc;
    m_view.DrawJobPath(&dc);
    EXPECT_TRUE(dc.CallsOf(Op::LineTo).empty());
    g_arrSegments = saved;
}

// Drops the alpha byte so the result compares as 0xRRGGBB. Colours in the settings are written
// with blue in the high byte, hence the swapped-looking pairs in the tests below.
QRgb Px(const QImage& image, const CPoint& pt)
{
    return image.pixel(pt.x, pt.y) & 0xFFFFFF;
}

TEST_F(ViewTest, RenderedPageShowsCurvesInTheirToolColours)
{
    // A closed knife triangle, a drill hole and a pen line that crosses the whole window
    // with both ends outside it.
    m_doc.PageCurves().push_back(
        NewCurve({{8000, 8000}, {30000, 8000}, {8000, 30000}, {8000, 8000}}, TOOL_KNIFE));
    // A curve of a single point with the drill tool.
    m_doc.PageCurves().push_back(NewCurve({{40000, 20000}}, TOOL_DRILL));
    // Both ends lie far outside the window, so the line is only seen where it crosses it.
    m_doc.PageCurves().push_back(NewCurve({{-100000, 36000}, {200000, 36000}}, TOOL_PEN));
    m_doc.UpdateScreenPts();
    m_view.Redraw();
    const QImage& image = m_view.BackBuffer();
    ASSERT_EQ(image.size(), QSize(1080, 720));

    // The knife's default colour 0xFF0000 is blue, at every vertex and along the edges.
    for (const CPoint& pt : m_doc.PageCurves()[0]->Pts())
    {
        SCOPED_TRACE(testing::Message() << pt.x << "," << pt.y);
        EXPECT_EQ(Px(image, WorldToScreen(pt.x, pt.y)), 0x0000FFu);
    }
    // The middle points of the two straight edges, 19000 being halfway between 8000 and 30000.
    EXPECT_EQ(Px(image, WorldToScreen(19000, 8000)), 0x0000FFu);
    EXPECT_EQ(Px(image, WorldToScreen(8000, 19000)), 0x0000FFu);
    // Inside the triangle the table stays black.
    EXPECT_EQ(Px(image, WorldToScreen(12000, 12000) + CPoint(1, 1)), 0x000000u);
    // The drill hole is a filled disc of 0x8080FF, which is (255, 128, 128).
    EXPECT_EQ(Px(image, WorldToScreen(40000, 20000)), 0xFF8080u);
    // A pixel two across and one down from the centre is still filled, so the disc is solid and
    // not a ring.
    EXPECT_EQ(Px(image, WorldToScreen(40000, 20000) + CPoint(2, 1)), 0xFF8080u);
    // The pen line is white across the window.
    const int y = WorldToScreen(0, 36000).y;
    EXPECT_EQ(Px(image, CPoint(5, y)), 0xFFFFFFu);
    EXPECT_EQ(Px(image, CPoint(1070, y)), 0xFFFFFFu);
    // Green border, black around the table.
    EXPECT_EQ(Px(image, CPoint(0, 0)), 0x00FF00u);
    // At this size the table's origin is at (80, 670) and the far corner at (980, 70). The frame
    // therefore ends near x 1000 and y 50, and (1070, 10) lies outside it.
    EXPECT_EQ(Px(image, CPoint(1070, 10)), 0x000000u);
}

TEST_F(ViewTest, JobPathIsPaintedOnlyWhileTheSimulationRuns)
{
    const std::vector<MachineSegment> saved = g_arrSegments;
    // A move at the origin, then a knife cut to 16000 pulses.
    g_arrSegments.assign(2, MachineSegment());
    g_arrSegments[0].cType = SEG_MOVE;
    g_arrSegments[1] = g_arrSegments[0];
    g_arrSegments[1].nX = 16000; // 4000 units
    g_arrSegments[1].cType = SEG_KNIFE;
    g_nSimIndex = 0;
    // One pixel below the middle of the cut, still inside the 4 pixel wide path.
    const CPoint mid = WorldToScreen(2000, 0) + CPoint(0, 1);
    m_view.Redraw();
    EXPECT_NE(Px(m_view.BackBuffer(), mid), 0x00FFFFu);
    // A default-built std::thread runs nothing and is not joinable, so it can be destroyed without
    // a join. Only its address is handed to g_pSimThread.
    std::thread idle;
    g_pSimThread = &idle;
    m_view.Redraw();
    // The pointer is cleared before idle leaves scope.
    g_pSimThread = nullptr;
    EXPECT_EQ(Px(m_view.BackBuffer(), mid), 0x00FFFFu); // 0xFFFF00 is cyan
    g_arrSegments = saved;
}

TEST_F(ViewTest, MarkerLineIsDrawnOverTheShownPage)
{
    m_view.Redraw();
    g_nSimX0 = 4000;
    g_nSimY0 = 4000;
    g_nSimX1 = 8000;
    g_nSimY1 = 4000;
    // The marker is drawn straight into the back buffer on top of the page from the Redraw above.
    // The next Redraw paints it over again.
    m_view.DrawMarkerLine();
    EXPECT_EQ(Px(m_view.BackBuffer(), WorldToScreen(6000, 4000)), 0x00FFFFu);
    m_view.Redraw();
    EXPECT_NE(Px(m_view.BackBuffer(), WorldToScreen(6000, 4000)), 0x00FFFFu);
}

// Zoom all in the main window: whatever room the panel (in either language, on either side),
// the strip and the bars leave the view, the table with its frame, page label and rulers is
// drawn whole inside the view, and the table takes the room there is.
class ZoomAllTest : public ::testing::TestWithParam<int>
{
protected:
    // The splash is turned off and the machine marked as disconnected before each main window is
    // built.
    void SetUp() override
    {
        CSplashWnd::EnableSplash(FALSE);
        g_Settings.m_nDispSizeX = 1500;
        g_Settings.m_nDispSizeY = 1000;
        g_nMachineState = MS_DISCONNECTED;
    }
    void TearDown() override { FlushDeletes(); }

    CSettingsScope m_scope;
    CMessageBoxRecorder m_messages;
};

TEST_P(ZoomAllTest, ShowsTheWholeTableWithItsMarginAtEveryWindowSize)
{
    // The language is set for the whole run, so the panel's width follows it.
    CLanguageScope language(GetParam());
    CTAVIDoc doc;
    CMainFrame frame(&doc);
    // The frame is destroyed before doc, so the notify target is cleared at the end of the test.
    doc.SetNotify(&frame);
    frame.show();
    frame.OnInitialUpdate();
    CTAVIView* pView = frame.MainView();
    // The labels are measured with the DC's default font to get their extent on screen.
    const QFontMetrics fm(CQtDC::DefaultFont());
    for (const Qt::DockWidgetArea area : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea})
    {
        // The panel is moved only when it is not already on that side.
        if (frame.dockWidgetArea(frame.ControlPanelDock()) != area)
            frame.addDockWidget(area, frame.ControlPanelDock());
        // The sizes include a short screen at 1024 x 600 and a narrow, tall one at 640 x 1000.
        for (const QSize& size : {QSize(1024, 768), QSize(1024, 600), QSize(1280, 1024),
                                  QSize(1920, 1080), QSize(640, 1000)})
        {
            SCOPED_TRACE(testing::Message() << (area == Qt::LeftDockWidgetArea ? "left " : "right ")
                                            << size.width() << "x" << size.height());
            ResizeAndSettle(frame, size);
            // Moved away first, so that zoom all has something to put back.
            pView->ZoomIn(10, 10);
            ASSERT_TRUE(frame.Router().Execute(ID_ZOOM_ALL));
            const int W = pView->width();
            const int H = pView->height();
            EXPECT_EQ(g_Settings.m_nClientW, W);
            EXPECT_EQ(g_Settings.m_nClientH, H);

            // Inside the view's own one-pixel border.
            const QRect rcInside(1, 1, W - 2, H - 2);
            CRecordingDC dc;
            pView->DrawBackground(&dc);
            const auto aRects = dc.CallsOf(Op::Rectangle);
            ASSERT_EQ(aRects.size(), 2u);
            // The frame 20 pixels around the table; its far side is the 1500 mm edge.
            const std::vector<CPoint>& frameBox = aRects[1].pts;
            // pts[0] is the bottom-left corner and pts[1] the top-right. QRect corners are
            // inclusive, so the far right and bottom edges step back by one.
            const QRect rcFrame(QPoint(frameBox[0].x, frameBox[1].y),
                                QPoint(frameBox[1].x - 1, frameBox[0].y - 1));
            EXPECT_TRUE(rcInside.contains(rcFrame))
                << "frame " << rcFrame.left() << "," << rcFrame.top() << " to " << rcFrame.right()
                << "," << rcFrame.bottom() << " in " << W << "x" << H;
            const CPoint ptFar = WorldToScreen(60000, 40000);
            // The frame's right edge must stay left of the view's own border column.
            EXPECT_LT(ptFar.x + 20, W - 1);
            for (const auto& call : dc.CallsOf(Op::TextOut))
            {
                const QString str = QString::fromStdString(call.strText);
                // The TextOut point is taken as the text's top-left corner, with the width from
                // the advance and the height from the font.
                const QRect rcText(call.pts[0].x, call.pts[0].y, fm.horizontalAdvance(str),
                                   fm.height());
                EXPECT_TRUE(rcInside.contains(rcText))
                    << "\"" << call.strText << "\" at " << rcText.left() << "," << rcText.top()
                    << " to " << rcText.right() << "," << rcText.bottom() << " in " << W << "x"
                    << H;
            }
            // The table fills the room left by the rulers in one direction.
            const CPoint ptOrigin = WorldToScreen(0, 0);
            // The fit gives the table the view size less 120 pixels in its tighter direction. One
            // of the two spans must reach that, less one pixel for rounding.
            EXPECT_TRUE(ptFar.x - ptOrigin.x >= W - 121 || ptOrigin.y - ptFar.y >= H - 121)
                << ptFar.x - ptOrigin.x << " of " << W << ", " << ptOrigin.y - ptFar.y << " of "
                << H;
        }
    }
    doc.SetNotify(nullptr);
}

// Runs the suite once in Chinese and once in English, with the language in each test name.
INSTANTIATE_TEST_SUITE_P(Languages, ZoomAllTest, ::testing::Values(LANG_CHINESE, LANG_ENGLISH),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == LANG_CHINESE ? "Chinese" : "English"; });
} // namespace
