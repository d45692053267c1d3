// What the view's mouse gestures do to the document: the hit tests behind clicks and snaps,
// piece selection, pick-up, drop with slide-back and cancel, the cut order set by clicks, the
// unplaced pieces, and the geometry of the drawing tools.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "document/DrawnCurves.h"
#include "document/PageHits.h"
#include "geometry/GeomUtil.h"

using ::testing::ElementsAre;

namespace
{
// Builds a closed rectangle outline as five points, the last repeating the first, running (x0,y0),
// (x1,y0), (x1,y1), (x0,y1) and back to the start.
std::vector<CPoint> Rect(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// Each test gets a fresh document and a piece distance of 14, so the slide-back and spacing
// numbers below (560 units of clearance) hold whatever the saved settings were.
class MouseOperationsTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // The global is saved before it is overwritten so TearDown can restore it and later tests
        // see it unchanged.
        m_nDistance = g_Settings.m_nPieceDistance;
        g_Settings.m_nPieceDistance = 14;
    }
    void TearDown() override
    {
        g_Settings.m_nPieceDistance = m_nDistance;
        DocTest::TearDown();
    }

    // The returned pointer stays owned by the page's list of unique_ptrs; it stays valid while
    // that piece stays in the list, even if the list grows.
    CPiece* AddPiece(int x0, int y0, int x1, int y1, int nLabel)
    {
        std::vector<std::unique_ptr<CCurve>> v;
        // The label is the contour's tool less one, which copies keep.
        v.push_back(NewCurve(Rect(x0, y0, x1, y1), TOOL_PEN + nLabel));
        // Each added piece holds one contour, so the label read back by Label comes from that
        // single curve.
        m_doc.PagePieces().push_back(NewPiece(std::move(v)));
        return m_doc.PagePieces().back().get();
    }
    // Reports the labels in page-list order, which is how the tests check reordering, removal and
    // put-back position.
    std::vector<int> Labels() const
    {
        std::vector<int> v;
        for (const auto& pPiece : m_doc.PagePieces())
            v.push_back(Label(*pPiece));
        return v;
    }
    // Reverses the encoding in AddPiece: a piece added with label 3 has tool TOOL_PEN + 3 and
    // reads back as 3.
    static int Label(const CPiece& piece) { return piece.GetFirstCurve()->m_nTool - TOOL_PEN; }
    // Picks the piece up and moves it by (dx, dy) as a drag would.
    std::unique_ptr<CPiece> PickAndMove(CPiece* pPiece, int dx, int dy)
    {
        // The backup copy from PickUpPiece is handed to the caller, who passes it on to
        // DropFloatingPiece or CancelPickUp as the tests below do.
        auto pBackup = m_doc.PickUpPiece(pPiece);
        m_doc.DragFloatingPiece(pPiece, dx, dy);
        return pBackup;
    }

    CTAVIDoc m_doc;

private:
    int m_nDistance = 0;
};

// ---- Hit tests ------------------------------------------------------------------------

// The straight readings of the hit tests: every curve or piece in turn.
CCurve* PickCurveByScan(CTAVIDoc& doc, int x, int y)
{
    // The outer loop over tools makes tool rank beat list order: a pen curve later in the list is
    // found before a milling curve earlier in it, and tools outside TOOL_PEN..TOOL_MILL6 are never
    // returned.
    for (int nTool = TOOL_PEN; nTool <= TOOL_MILL6; ++nTool)
    {
        for (auto& p : doc.PageCurves())
        {
            if (p->m_nTool == nTool && p->HitTest(x, y))
                return p.get();
        }
    }
    return nullptr;
}

// Returns the first vertex, in list and point order, whose screen position lies strictly within 12
// pixels of the click.
bool VertexByScan(CTAVIDoc& doc, int x, int y, CPoint& pt)
{
    for (auto& p : doc.PageCurves())
        for (const CPoint& v : p->Pts())
        {
            // Vertices are stored in world units; they are compared in pixels so the snap radius
            // stays the same at any zoom.
            const CPoint s = WorldToScreen(v.x, v.y);
            if (DistanceInt(s.x, s.y, x, y) < 12.0)
            {
                pt = v;
                return true;
            }
        }
    return false;
}

// One two-point curve is reused for every consecutive pair of points, so a segment counts as hit
// exactly when a curve hit test on that segment alone succeeds; the first hit in list order wins.
bool SegmentByScan(CTAVIDoc& doc, int x, int y, CPoint& p0, CPoint& p1)
{
    CCurve segment;
    for (auto& p : doc.PageCurves())
    {
        const CPointArray& pts = p->Pts();
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        {
            segment.Pts() = {pts[i], pts[i + 1]};
            if (segment.HitTest(x, y))
            {
                p0 = pts[i];
                p1 = pts[i + 1];
                return true;
            }
        }
    }
    return false;
}

// The first piece in list order that reports a hit wins, so on overlaps the earlier piece is
// returned.
CPiece* PieceByScan(CTAVIDoc& doc, int x, int y)
{
    for (auto& p : doc.PagePieces())
        if (p->HitTest(x, y))
            return p.get();
    return nullptr;
}

// A page of short random polylines of every tool, crowded enough that curves overlap.
void FillRandomPage(CTAVIDoc& doc, std::mt19937& rng, int nCurves, int nSize)
{
    // x runs over [0, nSize] and y over two thirds of that, so the page is wider than tall; each
    // polyline has 1 to 7 points with steps of up to 900 units on each axis.
    std::uniform_int_distribution<int> pos(0, nSize), step(-900, 900), count(1, 7),
        tool(TOOL_PEN, TOOL_DRILL);
    for (int i = 0; i < nCurves; ++i)
    {
        std::vector<CPoint> pts;
        CPoint p(pos(rng), pos(rng) * 2 / 3);
        const int n = count(rng);
        for (int k = 0; k < n; ++k)
        {
            pts.push_back(p);
            p = CPoint(p.x + step(rng), p.y + step(rng));
        }
        // Some long lines across the page, which span many cells of an index.
        if (i % 50 == 0)
            pts.push_back(CPoint(nSize - p.x, nSize * 2 / 3 - p.y));
        doc.PageCurves().push_back(NewCurve(pts, tool(rng)));
    }
    // One piece per 15 curves: 4 pieces for 60 curves, 46 for 700.
    for (int i = 0; i < nCurves / 15; ++i)
    {
        const int x = pos(rng), y = pos(rng) * 2 / 3;
        std::vector<std::unique_ptr<CCurve>> v;
        // This call gives no tool, so the contour takes NewCurve's default.
        v.push_back(NewCurve({{x, y}, {x + 3000, y + 400}, {x + 2500, y + 2800}, {x, y}}));
        doc.PagePieces().push_back(NewPiece(std::move(v)));
    }
}

// Compares each CPageHits query with the plain scans above at random pixels over several random
// zooms and scrolls; the fixed seed makes every run draw the same page and clicks.
TEST_F(MouseOperationsTest, HitsMatchATestOfEveryCurveInListOrder)
{
    std::mt19937 rng(7);
    for (const int nCurves : {60, 700})
    {
        SCOPED_TRACE(nCurves);
        m_doc.DeleteContents();
        // The page grows with the curve count (3600 units for 60 curves, 42000 for 700), keeping
        // the crowding about the same.
        FillRandomPage(m_doc, rng, nCurves, nCurves * 60);
        // The hit object is built once and then queried after each change of scale and scroll, so
        // it must follow the view settings on its own.
        CPageHits hits(m_doc);
        std::uniform_real_distribution<double> scale(0.3, 1.5);
        // Pixels from -20 to 1100 reach a little past the page on both sides, so misses are tested
        // as well as hits.
        std::uniform_int_distribution<int> scroll(-300, 300), pixel(-20, 1100);
        int nFound[4] = {};
        for (int nView = 0; nView < 4; ++nView)
        {
            // The scale makes the whole page about 900 times the random factor in pixels wide: for
            // 60 curves and a factor of 1.0, 0.25 pixels per unit turns 3600 units into 900
            // pixels.
            g_Settings.m_dScale = scale(rng) * 900.0 / (nCurves * 60);
            g_Settings.m_nScrollX = scroll(rng);
            g_Settings.m_nScrollY = scroll(rng);
            g_Settings.m_nClientH = 800;
            for (int k = 0; k < 400; ++k)
            {
                const int x = pixel(rng), y = pixel(rng) * 3 / 4;
                EXPECT_EQ(hits.PickCurve(x, y), PickCurveByScan(m_doc, x, y));
                CPoint v, vRef;
                const bool bVertex = hits.HitVertex(x, y, v);
                // ASSERT rather than EXPECT: once the two disagree on whether there is a vertex,
                // comparing the points would only add noise.
                ASSERT_EQ(bVertex, VertexByScan(m_doc, x, y, vRef));
                if (bVertex)
                {
                    EXPECT_EQ(v, vRef);
                }
                CCurve out;
                CPoint p0, p1;
                const bool bSegment = hits.HitSegment(x, y, &out);
                ASSERT_EQ(bSegment, SegmentByScan(m_doc, x, y, p0, p1));
                if (bSegment)
                {
                    EXPECT_THAT(out.Pts(), ElementsAre(p0, p1));
                    // HitSegment also fills the screen points of the segment it returns, not only
                    // its world points.
                    EXPECT_EQ(out.ScrPts().size(), 2u);
                }
                EXPECT_EQ(hits.HitPiece(x, y), PieceByScan(m_doc, x, y));
                nFound[0] += hits.PickCurve(x, y) != nullptr;
                nFound[1] += bVertex;
                nFound[2] += bSegment;
                nFound[3] += hits.HitPiece(x, y) != nullptr;
            }
        }
        // The pixels did find things, so the comparison means something.
        for (int n : nFound)
            EXPECT_GT(n, 10);
    }
}

TEST_F(MouseOperationsTest, HitsNoticeCurvesAddedOrRemovedWithoutBeingTold)
{
    // In the default 1:1 view one unit is one pixel and y grows upward, so world y 200 lands on
    // pixel row 350.
    m_doc.PageCurves().push_back(NewCurve({{0, 0}, {100, 0}}, TOOL_PEN));
    CPageHits hits(m_doc);
    // (0, 0) is pixel (80, 550) in the 1:1 view.
    EXPECT_NE(hits.PickCurve(120, 550), nullptr);
    EXPECT_EQ(hits.PickCurve(120, 350), nullptr);
    m_doc.PageCurves().push_back(NewCurve({{0, 200}, {100, 200}}, TOOL_KNIFE));
    // Adding a curve is noticed without Invalidate; the second curve is found at its row 350.
    EXPECT_EQ(hits.PickCurve(120, 350), m_doc.PageCurves()[1].get());
    m_doc.PageCurves().erase(m_doc.PageCurves().begin());
    // Removing the first curve is noticed too: its pixel now finds nothing.
    EXPECT_EQ(hits.PickCurve(120, 550), nullptr);
    // A curve moved in place is found once the hits are told.
    m_doc.PageCurves()[0]->Move(0, 200);
    hits.Invalidate();
    EXPECT_EQ(hits.PickCurve(120, 150), m_doc.PageCurves()[0].get());
}

// Two identical lines with the milling line first in the list check that tool rank, not list
// order, decides the pick.
TEST_F(MouseOperationsTest, PenLinesArePickedBeforeMillingLinesAndDrillsNever)
{
    m_doc.PageCurves().push_back(NewCurve({{0, 0}, {100, 0}}, TOOL_MILL3));
    m_doc.PageCurves().push_back(NewCurve({{0, 0}, {100, 0}}, TOOL_PEN));
    m_doc.PageCurves().push_back(NewCurve({{50, 100}}, TOOL_DRILL));
    CPageHits hits(m_doc);
    // Pixel (120, 550) is world (40, 0), on both lines, and the pen line is returned.
    EXPECT_EQ(hits.PickCurve(120, 550), m_doc.PageCurves()[1].get());
    // The drill at world (50, 100) is pixel (130, 450); a pick there finds nothing, yet the vertex
    // snap one pixel away still finds it.
    EXPECT_EQ(hits.PickCurve(130, 450), nullptr);
    CPoint pt;
    ASSERT_TRUE(hits.HitVertex(131, 451, pt));
    EXPECT_EQ(pt, CPoint(50, 100));
}

// ---- Piece selection -------------------------------------------------------------------

TEST_F(MouseOperationsTest, ClickSelectionOfPieces)
{
    // Without Ctrl, a click on b clears a's selection before selecting b.
    CPiece* a = AddPiece(0, 0, 1000, 1000, 1);
    CPiece* b = AddPiece(2000, 0, 3000, 1000, 2);
    a->m_nState = PIECE_SELECTED;
    m_doc.TogglePieceSelection(b, FALSE);
    EXPECT_EQ(a->m_nState, PIECE_NORMAL);
    EXPECT_EQ(b->m_nState, PIECE_SELECTED);
    // Without Ctrl a click on the selected piece keeps it selected; with Ctrl it toggles.
    m_doc.TogglePieceSelection(b, FALSE);
    EXPECT_EQ(b->m_nState, PIECE_SELECTED);
    m_doc.TogglePieceSelection(a, TRUE);
    EXPECT_EQ(a->m_nState, PIECE_SELECTED);
    EXPECT_EQ(b->m_nState, PIECE_SELECTED);
    m_doc.TogglePieceSelection(b, TRUE);
    EXPECT_EQ(b->m_nState, PIECE_NORMAL);
    EXPECT_EQ(m_doc.GetSelectedPiece(), a);
}

TEST_F(MouseOperationsTest, BoxSelectionTakesPiecesInsideAndThoseWhoseContourCrosses)
{
    // The box is 0..2000 by 0..1000; its pieces cover every case: inside, crossing a side, apart,
    // and lying exactly on the box edges.
    AddPiece(100, 100, 900, 900, 1);     // inside
    AddPiece(1500, 100, 2500, 900, 2);   // crosses the right side
    AddPiece(5000, 5000, 6000, 6000, 3); // apart
    AddPiece(0, 0, 2000, 1000, 4);       // touches the box along its edges only
    // A piece whose only edge across the side is shorter than 5 units.
    std::vector<std::unique_ptr<CCurve>> v;
    v.push_back(
        NewCurve({{1998, 300}, {2002, 300}, {2002, 304}, {1998, 304}, {1998, 300}}, TOOL_PEN + 5));
    m_doc.PagePieces().push_back(NewPiece(std::move(v)));
    // Piece 3 is selected beforehand to show that a box selection drops earlier selections outside
    // the box.
    m_doc.PagePieces()[2]->m_nState = PIECE_SELECTED;

    m_doc.SelectPiecesInBox(0, 0, 2000, 1000);
    std::vector<int> selected;
    for (const auto& p : m_doc.PagePieces())
        if (p->m_nState == PIECE_SELECTED)
            selected.push_back(Label(*p));
    // Piece 4 touches the box only along its edges and piece 5 crosses by edges only 4 units long,
    // so neither is taken.
    EXPECT_THAT(selected, ElementsAre(1, 2));
}

// ---- Pick-up, drop, cancel --------------------------------------------------------------

TEST_F(MouseOperationsTest, APieceDroppedOnAnotherSlidesBackUntilItKeepsTheDistance)
{
    AddPiece(0, 0, 2000, 2000, 1);
    CPiece* p = AddPiece(5000, 500, 7000, 2500, 2);
    // Dropped 4000 units left, its left edge across the other's top edge.
    auto pBackup = PickAndMove(p, -4000, 0);
    EXPECT_EQ(m_doc.GetFloatingPiece(), p);
    // While it floats, the check reports -1 for this overlapping position.
    EXPECT_EQ(m_doc.CheckMovedPiece(), -1);

    EXPECT_EQ(m_doc.DropFloatingPiece(std::move(pBackup), FALSE), CTAVIDoc::DROP_PLACED);
    // 280 units a step while the outlines cross (to 2120), then 40 units a step until it is
    // 14 mm (560 units) clear of the other piece's right edge at 2000.
    const CPiece* pDropped = m_doc.PagePieces()[1].get();
    EXPECT_EQ(pDropped->m_nMinX, 2560);
    EXPECT_EQ(pDropped->m_nMinY, 500);
    EXPECT_EQ(pDropped->m_nState, PIECE_SELECTED);
    EXPECT_EQ(m_doc.GetFloatingPiece(), nullptr);
    EXPECT_FALSE(pDropped->m_bTooClose);
}

TEST_F(MouseOperationsTest, TheSlideBackClearsTheSidewaysOffsetFirst)
{
    AddPiece(0, 0, 2000, 2000, 1);
    CPiece* p = AddPiece(6000, 600, 8000, 2600, 2);
    // 5000 left (the major axis) and 500 down.
    auto pBackup = PickAndMove(p, -5000, -500);
    EXPECT_EQ(m_doc.DropFloatingPiece(std::move(pBackup), FALSE), CTAVIDoc::DROP_PLACED);
    const CPiece* pDropped = m_doc.PagePieces()[1].get();
    // 500 is cleared in one 280 step and then zeroed (below 290) before x moves at all.
    EXPECT_EQ(pDropped->m_nMinY, 600);
    // After y is back at its start, x ends where it did in the previous test.
    EXPECT_EQ(pDropped->m_nMinX, 2560);
}

TEST_F(MouseOperationsTest, DropEndings)
{
    struct SCase
    {
        const char* szName;
        bool bTooCloseBefore;
        bool bStay;
        int nDistance;
        int nResult;
        int nMinX; // where the piece ends
        int nState;
    } cases[] = {
        {"held Ctrl stays overlapping", false, true, 14, CTAVIDoc::DROP_PLACED, 1000,
         PIECE_SELECTED},
        {"too close before stays, normal", true, false, 14, CTAVIDoc::DROP_AS_IS, 1000,
         PIECE_NORMAL},
        {"no way out goes home", false, false, 0, CTAVIDoc::DROP_RETURNED, 5000, PIECE_NORMAL},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.DeleteContents();
        g_Settings.m_nPieceDistance = c.nDistance;
        AddPiece(0, 0, 2000, 2000, 1);
        CPiece* p = AddPiece(5000, 500, 7000, 2500, 2);
        // The table holds bool; the piece flag is a BOOL, hence the explicit conversion.
        p->m_bTooClose = c.bTooCloseBefore ? TRUE : FALSE;
        auto pBackup = PickAndMove(p, -4000, 0);
        const std::size_t nUndo = g_arrUndo.size();
        EXPECT_EQ(m_doc.DropFloatingPiece(std::move(pBackup), c.bStay ? TRUE : FALSE), c.nResult);
        const CPiece* pDropped = m_doc.PagePieces()[1].get();
        EXPECT_EQ(pDropped->m_nMinX, c.nMinX);
        EXPECT_EQ(pDropped->m_nState, c.nState);
        EXPECT_EQ(Label(*pDropped), 2);
        // None of the three endings adds an undo entry.
        EXPECT_EQ(g_arrUndo.size(), nUndo);
    }
}

TEST_F(MouseOperationsTest, DraggingKeepsThePieceOnTheTable)
{
    CPiece* p = AddPiece(500, 800, 1500, 1800, 1);
    // The piece starts at x 500..1500, y 800..1800.
    auto pBackup = PickAndMove(p, -2000, -300);
    // The drag of -2000 on x is cut short at 0, keeping the 1000-unit width, while y takes the
    // full -300 to reach 500.
    EXPECT_EQ(p->m_nMinX, 0);
    EXPECT_EQ(p->m_nMinY, 500);
    EXPECT_EQ(p->m_nMaxX, 1000);
    // The curve's points move with the bounds, not only the cached extents.
    EXPECT_EQ(p->GetFirstCurve()->Pts().front(), CPoint(0, 500));
}

TEST_F(MouseOperationsTest, CancelPutsTheCopyBackInPlace)
{
    AddPiece(0, 0, 1000, 1000, 1);
    CPiece* p = AddPiece(3000, 0, 4000, 1000, 2);
    AddPiece(6000, 0, 7000, 1000, 3);
    p->m_nState = PIECE_SELECTED;
    auto pBackup = PickAndMove(p, -2500, 0);
    // The copy goes back at the piece's old list index and position, unselected though it was
    // selected before pick-up.
    m_doc.CancelPickUp(std::move(pBackup));
    EXPECT_THAT(Labels(), ElementsAre(1, 2, 3));
    const CPiece* pBack = m_doc.PagePieces()[1].get();
    EXPECT_EQ(pBack->m_nMinX, 3000);
    EXPECT_EQ(pBack->m_nState, PIECE_NORMAL);
    EXPECT_EQ(m_doc.GetFloatingPiece(), nullptr);
    // Nothing floats: nothing to cancel.
    auto pSpare = std::make_unique<CPiece>();
    pSpare->CopyFrom(pBack);
    // With nothing floating, the spare copy is not added: the page keeps three pieces.
    m_doc.CancelPickUp(std::move(pSpare));
    EXPECT_EQ(m_doc.PagePieces().size(), 3u);
    // A piece that floats without a copy (read from a project saved meanwhile) is put down.
    m_doc.PagePieces()[2]->m_nState = PIECE_FLOATING;
    m_doc.CancelPickUp(nullptr);
    EXPECT_EQ(m_doc.PagePieces().size(), 3u);
    EXPECT_EQ(m_doc.PagePieces()[2]->m_nState, PIECE_NORMAL);
}

// ---- Cut order and the unplaced pieces --------------------------------------------------

TEST_F(MouseOperationsTest, OrderClicksFindThePieceItselfNotItsOldNumber)
{
    AddPiece(0, 0, 100, 100, 1);
    AddPiece(200, 0, 300, 100, 2);
    AddPiece(400, 0, 500, 100, 3);
    // NumberPieces gives each piece an order number before the clicks.
    m_doc.NumberPieces();
    // Clicking P3, P1, P2 in turn gives that order.
    CPiece* p1 = m_doc.PagePieces()[0].get();
    CPiece* p2 = m_doc.PagePieces()[1].get();
    CPiece* p3 = m_doc.PagePieces()[2].get();
    EXPECT_TRUE(m_doc.MovePieceToOrder(p3, 0));
    EXPECT_TRUE(m_doc.MovePieceToOrder(p1, 1));
    EXPECT_TRUE(m_doc.MovePieceToOrder(p2, 2));
    EXPECT_THAT(Labels(), ElementsAre(3, 1, 2));
    EXPECT_EQ(p3->m_nOrder, 0);
    EXPECT_EQ(p2->m_nOrder, 2);
    // A stale number does not mislead it.
    p2->m_nOrder = 0;
    EXPECT_TRUE(m_doc.MovePieceToOrder(p2, 0));
    EXPECT_THAT(Labels(), ElementsAre(2, 3, 1));
    // With three pieces, order 3 is out of range and is refused.
    EXPECT_FALSE(m_doc.MovePieceToOrder(p2, 3));
    CPiece stranger;
    // A piece not in the page list is refused.
    EXPECT_FALSE(m_doc.MovePieceToOrder(&stranger, 0));
}

TEST_F(MouseOperationsTest, PlacingAndClearingTheUnplacedPieces)
{
    for (int i = 1; i <= 3; ++i)
    {
        AddPiece(i * 1000, 0, i * 1000 + 500, 500, i);
    }
    // Every piece leaves the page for the unplaced list, in page order.
    m_doc.PutAllPiecesBack();
    // The page number is changed before placing the pieces.
    m_doc.m_nCurPage = 2;
    // With three unplaced pieces, indexes 3 and -1 are both out of range.
    EXPECT_FALSE(m_doc.PlaceListPiece(3));
    EXPECT_FALSE(m_doc.PlaceListPiece(-1));
    EXPECT_TRUE(m_doc.PlaceListPiece(1));
    EXPECT_THAT(Labels(), ElementsAre(2));
    // The placed piece keeps the x it had before it was put back.
    EXPECT_EQ(m_doc.PagePieces()[0]->m_nMinX, 2000);
    ASSERT_EQ(m_doc.m_arrListPieces.size(), 2u);
    EXPECT_EQ(Label(*m_doc.m_arrListPieces[1]), 3);
    // Clearing the list leaves the piece already placed on the page.
    m_doc.ClearListPieces();
    EXPECT_TRUE(m_doc.m_arrListPieces.empty());
    EXPECT_EQ(m_doc.PagePieces().size(), 1u);
}

// The spacing used to be checked before the piece came onto the page: a piece that had
// been too close where it was put back stayed marked while it stood alone, and one placed
// beside another was not marked at all.
TEST_F(MouseOperationsTest, APlacedPieceIsCheckedWhereItLands)
{
    struct Case
    {
        const char* pszName;
        // With the page piece at 1400, the gap to the placed piece's right edge at 1000 is 400
        // units, under the 560 kept by the fixture.
        int nPageX;           // the page piece's left edge; < 0 for none
        BOOL bStaleTooClose;  // the unplaced piece's flag from its old page
        BOOL bExpectTooClose; // both pieces' flags afterwards
    };
    const Case cases[] = {
        {"alone, marked on its old page", -1, TRUE, FALSE},
        {"far from the other piece", 20000, TRUE, FALSE},
        {"beside the other piece", 1400, FALSE, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_doc.PagePieces().clear();
        m_doc.m_arrListPieces.clear();
        AddPiece(0, 0, 1000, 1000, 1)->m_bTooClose = c.bStaleTooClose;
        m_doc.PutAllPiecesBack();
        if (c.nPageX >= 0)
            AddPiece(c.nPageX, 0, c.nPageX + 1000, 1000, 2);
        // Spacing is checked before placing, so any flag set afterwards comes from the placement
        // itself.
        m_doc.CheckPieceSpacing();

        ASSERT_TRUE(m_doc.PlaceListPiece(0));
        for (const auto& pPiece : m_doc.PagePieces())
            EXPECT_EQ(pPiece->m_bTooClose, c.bExpectTooClose) << Label(*pPiece);
    }
}

// ---- Drawing tools ------------------------------------------------------------------------

TEST_F(MouseOperationsTest, ReferencePointsOnASegment)
{
    // The segment is about 447.2 units long, so 5 mm (200 units) is a fraction of about 0.447 of
    // it.
    const CPoint p0(0, 0), p1(400, 200);
    struct SCase
    {
        const char* szName;
        CRefPos ref;
        CPoint pt;
    } cases[] = {
        {"defaults: the midpoint", CRefPos{}, {200, 100}},
        {"a third", {CRefPos::DIVISION, 1, 3, 10, 10}, {133, 66}},
        {"denominator 0 counts as 1", {CRefPos::DIVISION, 1, 0, 10, 10}, {400, 200}},
        {"5 mm from the start", {CRefPos::FROM_START, 1, 2, 5, 10}, {178, 89}},
        {"past the end", {CRefPos::FROM_START, 1, 2, 20, 10}, {715, 357}},
        {"5 mm from the end", {CRefPos::FROM_END, 1, 2, 10, 5}, {221, 110}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        CPoint pt;
        ASSERT_TRUE(RefPointOnSegment(p0, p1, c.ref, pt));
        EXPECT_EQ(pt, c.pt);
    }
    CPoint pt;
    // A distance too large to give an integer point, and NaN, are both rejected.
    EXPECT_FALSE(RefPointOnSegment(p0, p1, {CRefPos::FROM_START, 1, 2, 1e12, 10}, pt));
    EXPECT_FALSE(RefPointOnSegment(p0, p1, {CRefPos::FROM_START, 1, 2, NAN, 10}, pt));
}

TEST_F(MouseOperationsTest, LineDialogValues)
{
    // The unit differences -400 and 299 divided by 40 give -10 mm and 7.475 mm; the angle is
    // measured from the positive x axis.
    const CLineProps props = LinePropsBetween(CPoint(100, 100), CPoint(-300, 399));
    EXPECT_DOUBLE_EQ(props.dX, -10.0);
    EXPECT_DOUBLE_EQ(props.dY, 7.475);
    EXPECT_DOUBLE_EQ(props.dLength, 12.48); // 12.4840... cut, not rounded
    EXPECT_DOUBLE_EQ(props.dAngle, 143.22); // 143.2249...

    CPoint end;
    CLineProps polar;
    polar.nMode = CLineProps::BY_POLAR;
    polar.dLength = 10;
    polar.dAngle = 90;
    ASSERT_TRUE(LineEndFromProps(CPoint(0, 0), polar, end));
    // 10 mm is 400 units, and 90 degrees points up along y.
    EXPECT_EQ(end, CPoint(0, 400));
    CLineProps delta;
    delta.dX = -2.5;
    delta.dY = 1.01;
    ASSERT_TRUE(LineEndFromProps(CPoint(1000, 1000), delta, end));
    // -2.5 mm is -100 units and 1.01 mm is 40.4 units, cut to 40.
    EXPECT_EQ(end, CPoint(900, 1040));
    delta.dX = 1e9;
    // 1e9 mm does not fit in integer coordinates, so no end point is produced.
    EXPECT_FALSE(LineEndFromProps(CPoint(0, 0), delta, end));
}

TEST_F(MouseOperationsTest, RectangleSizeKeepsTheDragDirection)
{
    CPoint corner;
    // The 10 by 5 mm size is 400 by 200 units, laid off from the first point toward the mouse: the
    // mouse is left of and below, so the corner is (600, 800).
    ASSERT_TRUE(RectCornerFromSize(CPoint(1000, 1000), CPoint(200, 300), 10, 5, corner));
    EXPECT_EQ(corner, CPoint(600, 800));
    ASSERT_TRUE(RectCornerFromSize(CPoint(1000, 1000), CPoint(2000, 3000), 10, 5, corner));
    EXPECT_EQ(corner, CPoint(1400, 1200));
    EXPECT_FALSE(RectCornerFromSize(CPoint(0, 0), CPoint(1, 1), 1e300, 5, corner));

    const auto pRect = MakeDrawnRect(CPoint(0, 0), CPoint(400, -200));
    // The outline runs along y from the start first, then across, then back, and repeats its first
    // point.
    EXPECT_THAT(pRect->Pts(), ElementsAre(CPoint(0, 0), CPoint(0, -200), CPoint(400, -200),
                                          CPoint(400, 0), CPoint(0, 0)));
    EXPECT_TRUE(pRect->m_bClosed);
    EXPECT_TRUE(pRect->m_bSelected);
    EXPECT_FALSE(pRect->m_bOutline);
    EXPECT_EQ(pRect->m_nTool, TOOL_PEN);
    // The bounds are filled in on creation, including a negative minimum y.
    EXPECT_EQ(pRect->m_nMinY, -200);
    EXPECT_EQ(pRect->m_nMaxX, 400);
}

TEST_F(MouseOperationsTest, EllipsePointsDependOnTheFirstSemiAxisOnly)
{
    struct SCase
    {
        double a, b;
        std::size_t nPoints;
    } cases[] = {{5, 5, 21}, {5, 80, 21}, {100, 3, 158}, {100, 100, 158}, {12.8, 1, 21}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.a);
        const auto pCurve = MakeDrawnEllipse(CPoint(1000, 2000), c.a, c.b);
        ASSERT_NE(pCurve, nullptr);
        const CPointArray& pts = pCurve->Pts();
        EXPECT_EQ(pts.size(), c.nPoints);
        // a is in mm, so the first point lies a times 40 units right of the centre.
        EXPECT_EQ(pts.front(), CPoint(1000 + static_cast<int>(c.a * 40), 2000));
        EXPECT_EQ(pts.back(), pts.front());
        EXPECT_TRUE(pCurve->m_bClosed);
        // Counter-clockwise: the second point lies above the first.
        EXPECT_GT(pts[1].y, pts[0].y);
    }
    // Semi-axes too large for integer coordinates, on either axis, and NaN give no curve.
    EXPECT_EQ(MakeDrawnEllipse(CPoint(0, 0), 1e7, 5), nullptr);
    EXPECT_EQ(MakeDrawnEllipse(CPoint(0, 0), 5, 1e9), nullptr);
    EXPECT_EQ(MakeDrawnEllipse(CPoint(0, 0), NAN, 5), nullptr);
}

TEST_F(MouseOperationsTest, TextDirection)
{
    // Angles are in degrees measured from the positive x axis.
    EXPECT_DOUBLE_EQ(TextAngleBetween(CPoint(0, 0), CPoint(0, 1000)), 90.0);
    // 45.06 degrees shows as 45.0.
    EXPECT_DOUBLE_EQ(TextAngleBetween(CPoint(0, 0), CPoint(10000, 10021)), 45.0);
    // atan2 gives -179.43 here; cutting toward zero to one decimal gives -179.4, as it turns 45.06
    // into 45.0.
    EXPECT_DOUBLE_EQ(TextAngleBetween(CPoint(0, 0), CPoint(-100, -1)), -179.4);
}
} // namespace
