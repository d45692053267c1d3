// Drawing of curves and pieces, checked on a recording surface. The view is 1:1 with a
// client height of 600, so a unit point (x, y) lies at pixel (x + 80, 550 − y).
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/ClrSet.h"
#include "geometry/Piece.h"
#include "platform/RecordingDC.h"
#include "tests/geometry/CurveTestUtil.h"

namespace
{
using Op = CRecordingDC::Op;

// Turns unit (x, y) into its expected pixel, e.g. (100, 0) → (180, 550). The y axis is flipped, so
// a larger y goes up the screen.
CPoint Scr(int x, int y)
{
    return CPoint(x + 80, 550 - y);
}

// Distinct colours, so a wrong choice shows.
class CurveDrawTest : public CurveTest
{
protected:
    // Gives each colour slot its own value, so a test can tell which slot a routine picked. The
    // base SetUp runs first.
    void SetUp() override
    {
        CurveTest::SetUp();
        // Keeps the whole global colour set, so TearDown can put it back and other tests see the
        // usual colours.
        m_saved = g_ClrSet;
        g_ClrSet.m_clrSP1 = 0x000011;
        g_ClrSet.m_clrSP2 = 0x000022;
        g_ClrSet.m_clrSP3 = 0x000033;
        g_ClrSet.m_clrSP4 = 0x000044;
        g_ClrSet.m_clrSP5 = 0x000055;
        g_ClrSet.m_clrSP6 = 0x000066;
        g_ClrSet.m_clrSP7 = 0x000077;
        g_ClrSet.m_clrSel = 0x00AA00;
        g_ClrSet.m_clrErr = 0xEE0000;
    }
    void TearDown() override
    {
        // Restores the colours before the base TearDown, the reverse of the order in SetUp.
        g_ClrSet = m_saved;
        CurveTest::TearDown();
    }

    // The points a recording shows as drawn lines: each polyline's points, in order.
    static std::vector<std::vector<CPoint>> Polylines(const CRecordingDC& dc)
    {
        // Other calls, such as rectangles and polygons, are skipped, so a test counts only lines.
        std::vector<std::vector<CPoint>> aOut;
        for (const auto& call : dc.CallsOf(Op::Polyline))
            aOut.push_back(call.pts);
        return aOut;
    }

private:
    CClrSet m_saved;
};

TEST_F(CurveDrawTest, SelectedCurveShowsSquaresOffTheStartAndAnArrowAlongTheFirstSegment)
{
    // Five points: the start (0, 0) and four more, each of which gets a square.
    auto pCurve = MakeCurve({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}, TOOL_KNIFE);
    CRecordingDC dc;
    pCurve->Draw(&dc, CCurve::kDrawSelected);

    const auto aRects = dc.CallsOf(Op::Rectangle);
    ASSERT_EQ(aRects.size(), 4u);
    for (std::size_t i = 0; i < aRects.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Squares skip the start, so square i sits on point i + 1. Each is a 6 px box around its
        // point, filled with SP2 and outlined in the selection colour.
        const CPoint c = Scr(pCurve->Pts()[i + 1].x, pCurve->Pts()[i + 1].y);
        EXPECT_EQ(aRects[i].pts[0], CPoint(c.x - 3, c.y - 3));
        EXPECT_EQ(aRects[i].pts[1], CPoint(c.x + 3, c.y + 3));
        EXPECT_EQ(aRects[i].brush, CBrush(g_ClrSet.m_clrSP2));
        EXPECT_EQ(aRects[i].pen, CPen(PS_SOLID, 0, g_ClrSet.m_clrSel));
    }
    const auto aPolylines = Polylines(dc);
    ASSERT_EQ(aPolylines.size(), 1u);
    // The line itself is the curve's cached screen copy of its points.
    EXPECT_EQ(aPolylines[0], pCurve->ScrPts());

    // First segment to the right: tip 18 px right of the start, base 16 px wide across it.
    const auto aArrows = dc.CallsOf(Op::Polygon);
    ASSERT_EQ(aArrows.size(), 1u);
    const CPoint s = Scr(0, 0);
    EXPECT_EQ(aArrows[0].pts,
              (std::vector<CPoint>{{s.x + 18, s.y}, {s.x, s.y + 8}, {s.x, s.y - 8}}));
    EXPECT_EQ(aArrows[0].brush, CBrush(g_ClrSet.m_clrSP2));
}

TEST_F(CurveDrawTest, ArrowCornersTruncateTowardZero)
{
    // Up and to the right in units is up and to the right on the screen: a = −45°.
    auto pCurve = MakeCurve({{0, 0}, {100, 100}}, TOOL_PEN);
    CRecordingDC dc;
    pCurve->DrawSelected(&dc);
    const auto aArrows = dc.CallsOf(Op::Polygon);
    // The arrow is 18 px long with a 16 px base. Along this diagonal its corners have fractional
    // parts, and these are cut off rather than rounded: 80 + 5.66 → 85 and 550 − 5.66 → 544.
    ASSERT_EQ(aArrows.size(), 1u);
    // 80 + 12.73 → 92, 550 − 12.73 → 537; base corners 80 ± 5.66, 550 ± 5.66.
    EXPECT_EQ(aArrows[0].pts, (std::vector<CPoint>{{92, 537}, {85, 555}, {74, 544}}));
}

TEST_F(CurveDrawTest, DrillHoleInEveryMode)
{
    struct Case
    {
        int nMode;
        CPen pen;
        CBrush brush;
    };
    // Every mode fills with the drill colour SP7 except the error mode, which uses a hollow brush.
    // The pen is SP7 only in the normal mode.
    const COLORREF sp7 = g_ClrSet.m_clrSP7;
    const Case aCases[] = {
        {CCurve::kDrawNormal, CPen(PS_SOLID, 0, sp7), CBrush(sp7)},
        {CCurve::kDrawHighlight, CPen(PS_SOLID, 0, g_ClrSet.m_clrSel), CBrush(sp7)},
        {CCurve::kDrawError, CPen(PS_SOLID, 0, g_ClrSet.m_clrErr), CBrush::Hollow()},
        {CCurve::kDrawSelected, CPen(PS_SOLID, 0, g_ClrSet.m_clrSel), CBrush(sp7)},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nMode);
        auto pDrill = MakeCurve({{200, 100}}, TOOL_DRILL);
        CRecordingDC dc;
        pDrill->Draw(&dc, c.nMode);
        // A hole is drawn as one ellipse and nothing else.
        ASSERT_EQ(dc.Calls().size(), 1u);
        const auto& call = dc.Calls()[0];
        EXPECT_EQ(call.op, Op::Ellipse);
        const CPoint p = Scr(200, 100);
        // An 8 px circle around the hole's pixel, given as left-bottom then right-top on the
        // screen: (200, 100) maps to (280, 450), so the corners are (276, 454) and (284, 446).
        EXPECT_EQ(call.pts, (std::vector<CPoint>{{p.x - 4, p.y + 4}, {p.x + 4, p.y - 4}}));
        EXPECT_EQ(call.pen, c.pen);
        EXPECT_EQ(call.brush, c.brush);
    }
}

TEST_F(CurveDrawTest, ShortCurvesByMode)
{
    // A one-segment pen curve highlighted is a line in the selection colour.
    auto pLine = MakeCurve({{0, 0}, {50, 0}}, TOOL_PEN);
    CRecordingDC dcLine;
    // Highlight mode draws even a one-segment curve, in the selection colour.
    pLine->Draw(&dcLine, CCurve::kDrawHighlight);
    ASSERT_EQ(Polylines(dcLine).size(), 1u);
    EXPECT_EQ(dcLine.CallsOf(Op::Polyline)[0].pen, CPen(PS_SOLID, 0, g_ClrSet.m_clrSel));

    // A one-point knife curve: nothing when highlighted or selected, a bare move otherwise.
    for (int nMode : {0, 1, 2, 3, 7})
    {
        SCOPED_TRACE(nMode);
        auto pDot = MakeCurve({{10, 10}}, TOOL_KNIFE);
        CRecordingDC dc;
        pDot->Draw(&dc, nMode);
        // Every other tested mode, 7 included, leaves just one MoveTo to the point.
        if (nMode == CCurve::kDrawHighlight || nMode == CCurve::kDrawSelected)
        {
            EXPECT_TRUE(dc.Calls().empty());
        }
        else
        {
            ASSERT_EQ(dc.Calls().size(), 1u);
            EXPECT_EQ(dc.Calls()[0].op, Op::MoveTo);
        }
    }

    // A curve without points draws nothing at all.
    auto pEmpty = MakeCurve({}, TOOL_MILL3);
    pEmpty->m_nComp = COMP_OUTSIDE;
    // A compensated path alone does not make the curve drawable: with no points, not even the path
    // is drawn.
    pEmpty->EditCompPts() = {{0, 0}, {10, 0}};
    CRecordingDC dcEmpty;
    pEmpty->Draw(&dcEmpty, CCurve::kDrawNormal);
    EXPECT_TRUE(dcEmpty.Calls().empty());
}

TEST_F(CurveDrawTest, NormalColourByToolWithWhiteOutsideTheRange)
{
    for (int nTool : {1, 2, 3, 4, 5, 6, 0, 8})
    {
        SCOPED_TRACE(nTool);
        auto pCurve = MakeCurve({{0, 0}, {10, 0}}, nTool);
        CRecordingDC dc;
        pCurve->Draw(&dc, CCurve::kDrawNormal);
        // Tools 1 to 6 use their ToolColor; 0 and 8 lie outside 1–7 and fall back to white.
        const COLORREF expected = nTool >= 1 && nTool <= 7 ? g_ClrSet.ToolColor(nTool) : 0xFFFFFF;
        ASSERT_EQ(Polylines(dc).size(), 1u);
        EXPECT_EQ(dc.CallsOf(Op::Polyline)[0].pen, CPen(PS_SOLID, 0, expected));
    }
}

TEST_F(CurveDrawTest, CompensatedPathIsDashedForMillingToolsOnly)
{
    for (int nTool : {1, 2, 3, 6})
    {
        for (int nMode : {0, 1, 2, 3})
        {
            SCOPED_TRACE(testing::Message() << "tool " << nTool << " mode " << nMode);
            // The path differs from the points, so a dashed line can only come from the path.
            auto pCurve = MakeClosedCurve({{0, 0}, {400, 0}, {400, 400}, {0, 0}}, nTool);
            pCurve->m_nComp = COMP_OUTSIDE;
            pCurve->EditCompPts() = {{-10, -10}, {420, -10}, {420, 420}, {-10, -10}};
            CRecordingDC dc;
            pCurve->Draw(&dc, nMode);
            std::vector<CPoint> expected;
            for (const CPoint& pt : pCurve->CompPts())
                expected.push_back(Scr(pt.x, pt.y));
            int nDashed = 0;
            for (const auto& call : dc.CallsOf(Op::Polyline))
            {
                if (call.pen.nStyle != PS_DASH)
                    continue;
                ++nDashed;
                EXPECT_EQ(call.pts, expected);
                EXPECT_EQ(call.pen.clr, g_ClrSet.m_clrSel);
            }
            // Tools 3 and 6 show exactly one dashed line in all four modes: the path, in the
            // selection colour. Tools 1 and 2 show none.
            EXPECT_EQ(nDashed, nTool >= 3 ? 1 : 0);
        }
    }
}

TEST_F(CurveDrawTest, EveryRoutineSelectsBackWhatItFound)
{
    const CPen pen(PS_DOT, 3, 0x123456);
    const CBrush brush(0x654321);
    for (int nTool : {1, 3, 7})
    {
        for (int nMode : {0, 1, 2, 3})
        {
            SCOPED_TRACE(testing::Message() << "tool " << nTool << " mode " << nMode);
            // Tool 7 gets a single point; the others get an open three-point curve with an inside
            // path.
            auto pCurve = MakeCurve(nTool == 7 ? std::vector<CPoint>{{5, 5}}
                                               : std::vector<CPoint>{{0, 0}, {9, 0}, {9, 9}},
                                    nTool);
            pCurve->m_nComp = COMP_INSIDE;
            pCurve->EditCompPts() = {{1, 1}, {8, 1}};
            CRecordingDC dc;
            // The pen and brush put in place before Draw must be the current ones after it,
            // whatever Draw selected in between.
            dc.SelectObject(pen);
            dc.SelectObject(brush);
            pCurve->Draw(&dc, nMode);
            // Ensures something was drawn, so the restore check below is not trivially met.
            EXPECT_FALSE(dc.Calls().empty());
            EXPECT_EQ(dc.CurrentPen(), pen);
            EXPECT_EQ(dc.CurrentBrush(), brush);
        }
    }
}

TEST_F(CurveDrawTest, ScreenCopiesAreRebuiltOnlyWhenTheirCountIsOff)
{
    auto pCurve = MakeCurve({{0, 0}, {10, 0}}, TOOL_PEN);
    // Builds the screen copy from the two points.
    pCurve->UpdateScreenPts();
    // Same count: the caller's job to refresh, so the old copy is drawn.
    pCurve->Pts()[1] = {20, 0};
    CRecordingDC dc;
    pCurve->Draw(&dc, CCurve::kDrawNormal);
    // The old screen copy is drawn, so the line still ends at (10, 0).
    EXPECT_EQ(Polylines(dc).back().back(), Scr(10, 0));
    // A point more: rebuilt before drawing.
    pCurve->Pts().push_back({20, 20});
    // The same dc records both draws, and back() picks this second line.
    pCurve->Draw(&dc, CCurve::kDrawNormal);
    EXPECT_EQ(Polylines(dc).back(), (std::vector<CPoint>{Scr(0, 0), Scr(20, 0), Scr(20, 20)}));
}

TEST_F(CurveDrawTest, DrillMarkerNearTheIntLimitDoesNotOverflow)
{
    // At scale 4, a point near ±2e9 lies far beyond the int range on screen. The marker's right
    // edge must be held at INT_MAX instead of wrapping.
    g_Settings.m_dScale = 4.0;
    auto pDrill = MakeCurve({{2000000000, -2000000000}}, TOOL_DRILL);
    CRecordingDC dc;
    pDrill->Draw(&dc, CCurve::kDrawSelected);
    ASSERT_EQ(dc.CallsOf(Op::Ellipse).size(), 1u);
    EXPECT_EQ(dc.CallsOf(Op::Ellipse)[0].pts[1].x, INT_MAX);
}

std::unique_ptr<CPiece> PieceOf(std::vector<std::unique_ptr<CCurve>> aCurves)
{
    // Takes ownership of the curves and recomputes the bounding box from them before the piece is
    // drawn.
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves = std::move(aCurves);
    pPiece->RecalcBoundingBox();
    return pPiece;
}

std::vector<std::unique_ptr<CCurve>> ContourAndHole()
{
    std::vector<std::unique_ptr<CCurve>> a;
    // A closed 1000 × 500 knife contour, an open pen line and a drill hole: drawn whole, they give
    // two polylines and one ellipse.
    a.push_back(MakeClosedCurve({{0, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 0}}, TOOL_KNIFE));
    a.push_back(MakeCurve({{100, 100}, {200, 100}}, TOOL_PEN));
    a.push_back(MakeCurve({{300, 300}}, TOOL_DRILL));
    return a;
}

TEST_F(CurveDrawTest, PieceColoursFollowItsState)
{
    struct Case
    {
        int nState;
        BOOL bTooClose;
        COLORREF clrLines; // of the two polylines
    };
    const Case aCases[] = {
        {PIECE_NORMAL, FALSE, 0}, // tool colours, checked below
        {PIECE_NORMAL, TRUE, g_ClrSet.m_clrErr},
        {PIECE_SELECTED, FALSE, g_ClrSet.m_clrSel},
        {PIECE_SELECTED, TRUE, g_ClrSet.m_clrSel},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.nState << " close " << c.bTooClose);
        auto pPiece = PieceOf(ContourAndHole());
        pPiece->m_nState = c.nState;
        pPiece->m_bTooClose = c.bTooClose;
        CRecordingDC dc;
        // Starts in XOR mode to check that the piece draws its lines in copy mode and leaves the
        // dc in copy mode.
        dc.SetROP2(R2_XORPEN);
        pPiece->Draw(&dc);
        const auto aLines = dc.CallsOf(Op::Polyline);
        ASSERT_EQ(aLines.size(), 2u);
        // With no override, the first line takes SP2 and the second SP1. The too-close flag turns
        // both to the error colour in the normal state, but the selected state overrides it.
        EXPECT_EQ(aLines[0].pen.clr, c.clrLines ? c.clrLines : g_ClrSet.m_clrSP2);
        EXPECT_EQ(aLines[1].pen.clr, c.clrLines ? c.clrLines : g_ClrSet.m_clrSP1);
        EXPECT_EQ(aLines[0].nRop, R2_COPYPEN);
        ASSERT_EQ(dc.CallsOf(Op::Ellipse).size(), 1u);
        EXPECT_EQ(dc.CurrentRop(), R2_COPYPEN);
    }
}

TEST_F(CurveDrawTest, FloatingPieceDrawsOnlyItsOutlineInverted)
{
    std::vector<std::unique_ptr<CCurve>> a;
    a.push_back(MakeCurve({{100, 100}, {200, 100}}, TOOL_PEN));
    for (auto& p : ContourAndHole())
        a.push_back(std::move(p));
    auto pPiece = PieceOf(std::move(a));
    // The pen line is first here, so the outline checked below is the closed contour at index 1,
    // not the first curve.
    pPiece->m_nState = PIECE_FLOATING;
    CRecordingDC dc;
    pPiece->Draw(&dc);
    ASSERT_EQ(dc.CallsOf(Op::Polyline).size(), 1u);
    const auto line = dc.CallsOf(Op::Polyline)[0];
    EXPECT_EQ(line.pts, pPiece->m_arrCurves[1]->ScrPts());
    // A floating piece is drawn in XOR in the selection colour, and the dc is back in copy mode
    // afterwards.
    EXPECT_EQ(line.nRop, R2_XORPEN);
    EXPECT_EQ(line.pen.clr, g_ClrSet.m_clrSel);
    EXPECT_EQ(dc.CurrentRop(), R2_COPYPEN);

    // Without an outer contour nothing is drawn; a state out of range draws nothing either.
    std::vector<std::unique_ptr<CCurve>> aOpen;
    aOpen.push_back(MakeCurve({{0, 0}, {10, 0}}, TOOL_KNIFE));
    auto pOpen = PieceOf(std::move(aOpen));
    pOpen->m_nState = PIECE_FLOATING;
    CRecordingDC dcOpen;
    pOpen->Draw(&dcOpen);
    pOpen->m_nState = 9;
    pOpen->Draw(&dcOpen);
    EXPECT_TRUE(dcOpen.Calls().empty());
    // A null dc must simply return.
    pOpen->Draw(nullptr);
}

TEST_F(CurveDrawTest, ThumbnailCells)
{
    auto pPiece = PieceOf(ContourAndHole());
    for (int nIndex : {0, 3})
    {
        SCOPED_TRACE(nIndex);
        CRecordingDC dc;
        pPiece->DrawThumbnail(nIndex, &dc);
        // Each cell is 70 px wide, so cell n starts at x = 70·n; its frame is inset 2 px on each
        // side.
        const int x0 = nIndex * 70;
        const auto aRects = dc.CallsOf(Op::Rectangle);
        ASSERT_EQ(aRects.size(), 1u);
        EXPECT_EQ(aRects[0].pts, (std::vector<CPoint>{{x0 + 2, 2}, {x0 + 68, 68}}));
        // The 1000 × 500 contour fills the width and sits on the bottom of the square.
        std::vector<CPoint> aPath;
        for (const auto& call : dc.Calls())
            if (call.op == Op::MoveTo || call.op == Op::LineTo)
                aPath.push_back(call.pts[0]);
        // The 1000 units fill the 60 px inner width from 5 to 65, so 500 units take 30 px, rising
        // from the bottom line at y 65 to 35.
        EXPECT_EQ(aPath,
                  (std::vector<CPoint>{
                      {x0 + 5, 65}, {x0 + 65, 65}, {x0 + 65, 35}, {x0 + 5, 35}, {x0 + 5, 65}}));
        const auto aTexts = dc.CallsOf(Op::TextOut);
        ASSERT_EQ(aTexts.size(), 1u);
        EXPECT_EQ(aTexts[0].strText, std::to_string(nIndex + 1));
        // The number is one more than the index and sits 8 px left of the cell's centre, at y 31.
        EXPECT_EQ(aTexts[0].pts[0], CPoint(x0 + 35 - 8, 31));
    }

    // A piece without extent keeps its frame and number and draws no wild coordinates.
    std::vector<std::unique_ptr<CCurve>> aDot;
    // Both points are equal, so the piece has zero extent in both directions.
    aDot.push_back(MakeCurve({{7, 7}, {7, 7}}, TOOL_PEN));
    auto pDot = PieceOf(std::move(aDot));
    CRecordingDC dc;
    pDot->DrawThumbnail(1, &dc);
    // With nothing to scale by, the point lands on the bottom-left of cell 1's inner area: (70 +
    // 5, 65).
    EXPECT_EQ(dc.CallsOf(Op::MoveTo)[0].pts[0], CPoint(75, 65));
}
} // namespace
