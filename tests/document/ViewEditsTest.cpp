// The document operations behind the view's commands on selected pieces and curves: copies,
// mirror images, rotation, deleting all pieces, compensation, orientation, extending and
// shortening, and moving a closed curve's start.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
// Each test gets a fresh fixture document, adds pieces or loose curves to its current page, calls
// one CTAVIDoc operation and checks the resulting points, bounds, states and selection flags.
// Coordinates are in units of 1/40 mm, so 10 mm is 400 units. Square and Rect give closed
// five-point outlines whose last point repeats the first, running counter-clockwise when y points
// up. Pieces come from the fixture's AddPiece, which always pairs the outline with a drill point
// at its centre, so copies and mirrors can be checked on a second curve too.
std::vector<CPoint> Square(int x, int y, int size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

// Takes two opposite corners rather than a size, so that wide, flat outlines can be built; vertex
// 2 is always the corner opposite vertex 0, which AddPiece relies on.
std::vector<CPoint> Rect(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// The raw pointers the helpers return stay valid while the page list owns the objects, because
// pushing onto a vector of unique_ptr moves the owners, not the pointees.
class ViewEditsTest : public DocTest
{
protected:
    // A piece of one closed curve and, inside it, a drill hole.
    CPiece* AddPiece(const std::vector<CPoint>& contour, int nState = PIECE_NORMAL)
    {
        std::vector<std::unique_ptr<CCurve>> curves;
        curves.push_back(NewCurve(contour));
        // Halfway between vertices 0 and 2, which are opposite corners for Square and Rect;
        // Rect(1000, 0, 9000, 2000) gives (5000, 1000), the drill point that the copy test expects
        // to move by 8400.
        const CPoint c((contour[0].x + contour[2].x) / 2, (contour[0].y + contour[2].y) / 2);
        curves.push_back(NewCurve({c}, TOOL_DRILL));
        auto pPiece = NewPiece(std::move(curves));
        // Set after NewPiece, so the test gets the state it asked for whatever NewPiece starts
        // with.
        pPiece->m_nState = nState;
        m_doc.PagePieces().push_back(std::move(pPiece));
        return m_doc.PagePieces().back().get();
    }

    CCurve* AddCurve(const std::vector<CPoint>& pts, BOOL bSelected, int nTool = TOOL_MILL3)
    {
        auto pCurve = NewCurve(pts, nTool);
        pCurve->m_bSelected = bSelected;
        m_doc.PageCurves().push_back(std::move(pCurve));
        return m_doc.PageCurves().back().get();
    }

    // at() throws on a curve index the piece does not have, so a missing curve fails the test
    // rather than reading past the list; the points are returned as a copy.
    static std::vector<CPoint> PointsOf(const CPiece& piece, std::size_t nCurve = 0)
    {
        return piece.m_arrCurves.at(nCurve)->Pts();
    }

    CTAVIDoc m_doc;
};

TEST_F(ViewEditsTest, CopiesLandTenMillimetresRightAndBecomeTheSelection)
{
    // 200 mm wide: the copy starts 210 mm to the right.
    CPiece* pWide = AddPiece(Rect(1000, 0, 9000, 2000), PIECE_SELECTED);
    CPiece* pOther = AddPiece(Square(0, 5000, 1000));
    CPiece* pSmall = AddPiece(Square(20000, 0, 1000), PIECE_SELECTED);
    m_doc.CopySelectedPieces();

    CPieceList& pieces = m_doc.PagePieces();
    // The copies are appended after every existing piece, in the order of their sources, so the
    // three originals keep indexes 0 to 2.
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0].get(), pWide);
    EXPECT_EQ(pieces[1].get(), pOther);
    EXPECT_EQ(pieces[2].get(), pSmall);
    const CPiece& copyWide = *pieces[3];
    const CPiece& copySmall = *pieces[4];
    // The shift is the piece's own width plus 400 units (10 mm): the wide piece is 8000 wide, so
    // 8000 + 400 = 8400; the small one is 1000 wide, so 1000 + 400 = 1400.
    EXPECT_EQ(copyWide.m_nMinX, 1000 + 8400);
    EXPECT_EQ(copyWide.m_nMaxX, 9000 + 8400);
    EXPECT_EQ(copyWide.m_nMinY, 0);
    EXPECT_EQ(copySmall.m_nMinX, 20000 + 1400);
    // The copies are the selection now; the sources and the rest are not.
    EXPECT_EQ(pWide->m_nState, PIECE_NORMAL);
    EXPECT_EQ(pSmall->m_nState, PIECE_NORMAL);
    EXPECT_EQ(pOther->m_nState, PIECE_NORMAL);
    EXPECT_EQ(copyWide.m_nState, PIECE_SELECTED);
    EXPECT_EQ(copySmall.m_nState, PIECE_SELECTED);
    // Deep copies of every curve, drill hole included, moved with the piece.
    ASSERT_EQ(copyWide.m_arrCurves.size(), 2u);
    EXPECT_NE(copyWide.m_arrCurves[0].get(), pWide->m_arrCurves[0].get());
    EXPECT_THAT(copyWide.m_arrCurves[1]->Pts(), ElementsAre(CPoint(5000 + 8400, 1000)));
    EXPECT_THAT(PointsOf(*pWide), ElementsAreArray(Rect(1000, 0, 9000, 2000)));
    // The copy's screen points are built as well: one for each of the five outline points.
    EXPECT_EQ(copyWide.m_arrCurves[0]->ScrPts().size(), 5u);
}

TEST_F(ViewEditsTest, MirrorFlipsAboutTheRightEdge)
{
    CPiece* pPiece = AddPiece({{100, 0}, {300, 0}, {300, 50}, {100, 0}}, PIECE_SELECTED);
    CPiece* pOther = AddPiece(Square(1000, 0, 100));
    m_doc.MirrorSelectedPieces();
    // The right edge x = 300 stays fixed and every x becomes 600 - x: 100 goes to 500 and 300
    // stays 300, so the bounds become 300 to 500 while y is unchanged.
    EXPECT_EQ(pPiece->m_nMinX, 300);
    EXPECT_EQ(pPiece->m_nMaxX, 500);
    EXPECT_THAT(PointsOf(*pPiece),
                ElementsAre(CPoint(500, 0), CPoint(300, 0), CPoint(300, 50), CPoint(500, 0)));
    EXPECT_EQ(pPiece->m_nState, PIECE_SELECTED);
    EXPECT_THAT(PointsOf(*pOther), ElementsAreArray(Square(1000, 0, 100)));
}

TEST_F(ViewEditsTest, AMirroredCopyStartsTenMillimetresRightOfItsSource)
{
    CPiece* pPiece = AddPiece({{0, 0}, {4000, 0}, {4000, 1000}, {0, 0}}, PIECE_SELECTED);
    m_doc.MirrorCopySelectedPieces();
    ASSERT_EQ(m_doc.PagePieces().size(), 2u);
    const CPiece& image = *m_doc.PagePieces()[1];
    // Flipped about the source's right edge (8000 - x gives 4000 to 8000), then moved 400 units
    // right: 4400 to 8400, with vertex 0 at (8400, 0).
    EXPECT_EQ(image.m_nMinX, 4400);
    EXPECT_EQ(image.m_nMaxX, 8400);
    EXPECT_THAT(PointsOf(image),
                ElementsAre(CPoint(8400, 0), CPoint(4400, 0), CPoint(4400, 1000), CPoint(8400, 0)));
    EXPECT_EQ(image.m_nState, PIECE_SELECTED);
    EXPECT_EQ(pPiece->m_nState, PIECE_NORMAL);
    EXPECT_THAT(PointsOf(*pPiece),
                ElementsAre(CPoint(0, 0), CPoint(4000, 0), CPoint(4000, 1000), CPoint(0, 0)));
}

TEST_F(ViewEditsTest, RotationTakesTypedAnglesAsTheCommandsDo)
{
    // What a rotation of the same piece gives, for each way of asking.
    const auto rotated = [](double dDegrees, BOOL bClockwise)
    {
        // A fresh document for each call, so every angle turns the same 4000 by 1000 rectangle
        // from scratch.
        CTAVIDoc doc;
        std::vector<std::unique_ptr<CCurve>> curves;
        curves.push_back(NewCurve(Rect(0, 0, 4000, 1000)));
        auto pPiece = NewPiece(std::move(curves));
        pPiece->m_nState = PIECE_SELECTED;
        doc.PagePieces().push_back(std::move(pPiece));
        EXPECT_TRUE(doc.RotateSelectedPiece(dDegrees, bClockwise));
        return doc.PagePieces()[0]->m_arrCurves[0]->Pts();
    };
    // Each rotation truncates, and the two ways of writing the same turn round differently:
    // the same turn lands within a unit.
    const auto near = [](const std::vector<CPoint>& a, const std::vector<CPoint>& b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            if (std::abs(a[i].x - b[i].x) > 1 || std::abs(a[i].y - b[i].y) > 1)
                return false;
        }
        return true;
    };
    // One full turn more gives exactly the same points, compared with no tolerance.
    EXPECT_EQ(rotated(405, TRUE), rotated(45, TRUE));
    EXPECT_TRUE(near(rotated(720, FALSE), rotated(0, FALSE)));
    // Minus 90 clockwise is the same turn as 90 counter-clockwise, equal only to within a unit.
    EXPECT_TRUE(near(rotated(-90, TRUE), rotated(90, FALSE)));
    // The two directions must not give the same points at 45 degrees.
    EXPECT_FALSE(near(rotated(45, TRUE), rotated(45, FALSE)));
    // 90 degrees clockwise about the centre (2000, 500): y up, so (0, 0) goes to the top.
    const std::vector<CPoint> quarter = rotated(90, TRUE);
    // Relative to the centre, (0, 0) is (-2000, -500); a clockwise quarter turn with y up maps (x,
    // y) to (y, -x), giving (-500, 2000), which is (1500, 2500) once the centre is added back.
    EXPECT_LE(std::abs(quarter[0].x - 1500), 1);
    EXPECT_LE(std::abs(quarter[0].y - 2500), 1);
}

TEST_F(ViewEditsTest, RotationTurnsOnlyTheFirstSelectedPiece)
{
    CPiece* pFirst = AddPiece(Rect(0, 0, 4000, 1000), PIECE_SELECTED);
    CPiece* pSecond = AddPiece(Rect(0, 20000, 4000, 21000), PIECE_SELECTED);
    // Left over from before: the spacing is checked again afterwards.
    pFirst->m_bTooClose = TRUE;
    pSecond->m_bTooClose = TRUE;
    EXPECT_TRUE(m_doc.RotateSelectedPiece(90, TRUE));
    // Width and height swap: 4000 by 1000 becomes 1000 by 4000, within a unit of truncation.
    EXPECT_NEAR(pFirst->m_nMaxX - pFirst->m_nMinX, 1000, 1);
    EXPECT_NEAR(pFirst->m_nMaxY - pFirst->m_nMinY, 4000, 1);
    EXPECT_EQ(pFirst->m_nState, PIECE_SELECTED);
    EXPECT_THAT(PointsOf(*pSecond), ElementsAreArray(Rect(0, 20000, 4000, 21000)));
    // The second selected piece is left as it was but is deselected.
    EXPECT_EQ(pSecond->m_nState, PIECE_NORMAL);
    EXPECT_FALSE(pFirst->m_bTooClose);
    EXPECT_FALSE(pSecond->m_bTooClose);
}

TEST_F(ViewEditsTest, RotationRefusesAnglesThatAreNoNumbers)
{
    CPiece* pFirst = AddPiece(Rect(0, 0, 4000, 1000), PIECE_SELECTED);
    CPiece* pSecond = AddPiece(Rect(0, 20000, 4000, 21000), PIECE_SELECTED);
    // Both directions are tried with each of NaN, positive infinity and negative infinity.
    for (double d :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE(d);
        EXPECT_FALSE(m_doc.RotateSelectedPiece(d, TRUE));
        EXPECT_FALSE(m_doc.RotateSelectedPiece(d, FALSE));
    }
    EXPECT_THAT(PointsOf(*pFirst), ElementsAreArray(Rect(0, 0, 4000, 1000)));
    // Nothing changed, the selection neither.
    EXPECT_EQ(pSecond->m_nState, PIECE_SELECTED);

    // With nothing selected there is nothing to turn, and the call reports failure as well.
    pFirst->m_nState = PIECE_NORMAL;
    pSecond->m_nState = PIECE_NORMAL;
    EXPECT_FALSE(m_doc.RotateSelectedPiece(90, TRUE));
}

TEST_F(ViewEditsTest, DeleteAllPiecesEmptiesTheCurrentPageOnly)
{
    AddPiece(Square(0, 0, 1000), PIECE_SELECTED);
    AddPiece(Square(3000, 0, 1000));
    AddCurve({{0, 0}, {100, 0}}, FALSE);
    // Pieces on another page and in the piece list must survive, as must the loose curve on the
    // current page.
    m_doc.m_arrPieces[2].push_back(std::make_unique<CPiece>());
    m_doc.m_arrListPieces.push_back(std::make_unique<CPiece>());
    m_doc.DeleteAllPieces();
    EXPECT_TRUE(m_doc.PagePieces().empty());
    EXPECT_EQ(m_doc.PageCurves().size(), 1u);
    EXPECT_EQ(m_doc.m_arrPieces[2].size(), 1u);
    EXPECT_EQ(m_doc.m_arrListPieces.size(), 1u);
}

TEST_F(ViewEditsTest, PiecesWithoutCurvesAreLeftAlone)
{
    // A selected piece with no curves: copy, mirror and mirrored copy add nothing, and rotation
    // reports failure.
    m_doc.PagePieces().push_back(std::make_unique<CPiece>());
    m_doc.PagePieces().back()->m_nState = PIECE_SELECTED;
    m_doc.CopySelectedPieces();
    m_doc.MirrorSelectedPieces();
    m_doc.MirrorCopySelectedPieces();
    EXPECT_FALSE(m_doc.RotateSelectedPiece(90, TRUE));
    EXPECT_EQ(m_doc.PagePieces().size(), 1u);
}

TEST_F(ViewEditsTest, CompensationOfTheSelectedCurves)
{
    for (int nComp : {COMP_INSIDE, COMP_OUTSIDE})
    {
        SCOPED_TRACE(nComp);
        m_doc.PageCurves().clear();
        CCurve* pSquare = AddCurve(Square(0, 0, 4000), TRUE);
        // Ends 1 mm apart: closed by the command.
        CCurve* pNearlyClosed =
            AddCurve({{10000, 0}, {14000, 0}, {14000, 4000}, {10000, 4000}, {10000, 30}}, TRUE);
        CCurve* pOpen = AddCurve({{0, 10000}, {4000, 10000}, {4000, 14000}}, TRUE);
        CCurve* pPen = AddCurve(Square(20000, 0, 4000), TRUE, TOOL_PEN);
        CCurve* pUnselected = AddCurve(Square(30000, 0, 4000), FALSE);
        m_doc.CompensateSelectedCurves(nComp);

        for (CCurve* pCurve : {pSquare, pNearlyClosed})
        {
            EXPECT_EQ(pCurve->m_nComp, nComp);
            ASSERT_FALSE(pCurve->CompPts().empty());
            EXPECT_FALSE(pCurve->ScrCompPts().empty());
            EXPECT_TRUE(pCurve->m_bClosed);
            // The path lies a cutter radius inside or outside the line.
            const CPoint first = pCurve->CompPts().front();
            const bool bInside = pCurve->PointInPolygon(first.x, first.y) != FALSE;
            EXPECT_EQ(bInside, nComp == COMP_INSIDE);
        }
        // Closing replaces the last point with the first: (10000, 30) becomes (10000, 0).
        EXPECT_EQ(pNearlyClosed->Pts().back(), CPoint(10000, 0));
        // The open curve, the pen curve and the unselected curve get no path.
        for (CCurve* pCurve : {pOpen, pPen, pUnselected})
        {
            EXPECT_EQ(pCurve->m_nComp, COMP_NONE);
            EXPECT_TRUE(pCurve->CompPts().empty());
        }
        // Every selected curve is deselected, whether it got a path or not.
        EXPECT_EQ(m_doc.CountSelectedCurves(), 0);
    }
}

// The path comes from a cleaned copy and the points stay as drawn: a first edge of 3 units,
// which the clean-up drops, stays, and the path is the plain square's.
TEST_F(ViewEditsTest, CompensatingSelectedCurvesLeavesThePointsAsDrawn)
{
    // The 3-unit first edge runs from (0, 0) to (3, 0).
    const std::vector<CPoint> drawn = {{0, 0}, {3, 0}, {4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}};
    for (int nComp : {COMP_INSIDE, COMP_OUTSIDE})
    {
        SCOPED_TRACE(nComp);
        m_doc.PageCurves().clear();
        CCurve* pDrawn = AddCurve(drawn, TRUE);
        CCurve* pPlain = AddCurve(Square(0, 0, 4000), TRUE);
        m_doc.CompensateSelectedCurves(nComp);
        EXPECT_EQ(pDrawn->Pts(), drawn);
        EXPECT_EQ(pDrawn->m_nComp, nComp);
        ASSERT_FALSE(pPlain->CompPts().empty());
        // The path equals the plain square's, so it was computed without the short edge even
        // though Pts() still holds it.
        EXPECT_EQ(pDrawn->CompPts(), pPlain->CompPts());
    }
}

TEST_F(ViewEditsTest, CancellingCompensationKeepsTheSelection)
{
    CCurve* pSelected = AddCurve(Square(0, 0, 4000), TRUE);
    CCurve* pOther = AddCurve(Square(10000, 0, 4000), TRUE);
    // Compensating deselects both curves, so the test selects one of them again to see that
    // cancelling touches only the selected curve.
    m_doc.CompensateSelectedCurves(COMP_OUTSIDE);
    pSelected->m_bSelected = TRUE;
    m_doc.CancelCompensationOfSelected();
    EXPECT_EQ(pSelected->m_nComp, COMP_NONE);
    EXPECT_TRUE(pSelected->CompPts().empty());
    EXPECT_TRUE(pSelected->ScrCompPts().empty());
    EXPECT_TRUE(pSelected->m_bSelected);
    EXPECT_EQ(pOther->m_nComp, COMP_OUTSIDE);
    EXPECT_FALSE(pOther->CompPts().empty());
}

TEST_F(ViewEditsTest, OrientationOfEveryClosedCurve)
{
    // Counter-clockwise with y up.
    const std::vector<CPoint> ccw = Square(0, 0, 4000);
    // The same square in reverse order runs clockwise with y up.
    std::vector<CPoint> cw(ccw.rbegin(), ccw.rend());
    CCurve* pCcw = AddCurve(ccw, FALSE);
    CCurve* pCw = AddCurve(cw, TRUE);
    // The ends are 20 units apart; orienting closes this curve as well.
    CCurve* pNearlyClosed = AddCurve({{10000, 0}, {14000, 0}, {14000, 4000}, {10000, 20}}, FALSE);
    const std::vector<CPoint> open = {{0, 10000}, {4000, 10000}, {4000, 14000}};
    CCurve* pOpen = AddCurve(open, FALSE);

    m_doc.OrientAllCurves(TRUE);
    EXPECT_THAT(pCcw->Pts(), ElementsAreArray(cw));
    EXPECT_THAT(pCw->Pts(), ElementsAreArray(cw));
    EXPECT_TRUE(pNearlyClosed->m_bClosed);
    EXPECT_TRUE(pNearlyClosed->m_bClockwise);
    // Open curves keep their direction in both passes.
    EXPECT_THAT(pOpen->Pts(), ElementsAreArray(open));

    m_doc.OrientAllCurves(FALSE);
    EXPECT_THAT(pCcw->Pts(), ElementsAreArray(ccw));
    EXPECT_THAT(pCw->Pts(), ElementsAreArray(ccw));
    EXPECT_FALSE(pNearlyClosed->m_bClockwise);
    EXPECT_THAT(pOpen->Pts(), ElementsAreArray(open));
    // Selection has nothing to do with it.
    EXPECT_TRUE(pCw->m_bSelected);
}

TEST_F(ViewEditsTest, ExtendingJoinedMovesTheEndsAndKeepsTwoPoints)
{
    struct Case
    {
        const char* name;
        int nStart, nEnd;
        std::vector<CPoint> in, out;
    };
    const Case cases[] = {
        {"longer start, shorter end", 10, -5, {{0, 0}, {1000, 0}}, {{-400, 0}, {800, 0}}},
        {"the end segment shortened away",
         0,
         -30,
         {{0, 0}, {1000, 0}, {2000, 0}},
         {{0, 0}, {1000, 0}}},
        {"the last segment kept", 0, -30, {{0, 0}, {1000, 0}}, {{0, 0}, {1000, 0}}},
        {"both ends shortened away",
         -30,
         -30,
         {{0, 0}, {1000, 0}, {2000, 0}},
         {{1000, 0}, {2000, 0}}},
        {"a drill hole has no direction", 10, 10, {{5, 5}}, {{5, 5}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_doc.PageCurves().clear();
        CCurve* pCurve = AddCurve(c.in, TRUE);
        // An unselected curve that must come through unchanged; the count check below shows that
        // joined extension adds no curves.
        CCurve* pOther = AddCurve({{0, 5000}, {1000, 5000}}, FALSE);
        m_doc.ExtendSelectedCurves(c.nStart, c.nEnd, TRUE);
        EXPECT_THAT(pCurve->Pts(), ElementsAreArray(c.out));
        EXPECT_FALSE(pCurve->m_bSelected);
        EXPECT_THAT(pOther->Pts(), ElementsAre(CPoint(0, 5000), CPoint(1000, 5000)));
        EXPECT_EQ(m_doc.PageCurves().size(), 2u);
    }
}

TEST_F(ViewEditsTest, ExtendingApartAddsMillingCurvesAtTheEnds)
{
    CCurve* pCurve = AddCurve({{0, 0}, {1000, 0}, {1000, 1000}}, TRUE, TOOL_KNIFE);
    CCurve* pDot = AddCurve({{5, 5}}, TRUE, TOOL_DRILL);
    // Extending apart leaves the selected curve's points as they are and appends new curves
    // instead.
    m_doc.ExtendSelectedCurves(10, 5, FALSE);
    CCurveList& curves = m_doc.PageCurves();
    // Two originals plus one new curve at each end of the knife curve; the drill point adds
    // nothing.
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_THAT(pCurve->Pts(), ElementsAre(CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000)));
    EXPECT_FALSE(pCurve->m_bSelected);
    EXPECT_FALSE(pDot->m_bSelected);
    // The start's piece runs into the curve's start, the end's piece on from its end.
    EXPECT_THAT(curves[2]->Pts(), ElementsAre(CPoint(-400, 0), CPoint(0, 0)));
    // The end piece continues the last segment's direction: from (1000, 1000) up 200 units (5 mm)
    // to (1000, 1200).
    EXPECT_THAT(curves[3]->Pts(), ElementsAre(CPoint(1000, 1000), CPoint(1000, 1200)));
    for (std::size_t i : {2u, 3u})
    {
        // Each added piece is a TOOL_MILL3 curve, whatever tool the extended curve has.
        EXPECT_EQ(curves[i]->m_nTool, TOOL_MILL3);
        EXPECT_FALSE(curves[i]->m_bSelected);
        EXPECT_EQ(curves[i]->ScrPts().size(), 2u);
    }

    // Shortening adds nothing when the pieces are apart.
    pCurve->m_bSelected = TRUE;
    // A negative length with the pieces apart neither adds a curve nor shortens the original.
    m_doc.ExtendSelectedCurves(-5, 0, FALSE);
    EXPECT_EQ(curves.size(), 4u);
    EXPECT_THAT(pCurve->Pts(), ElementsAre(CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000)));
}

TEST_F(ViewEditsTest, StartPointMovesToTheVertexNearThePoint)
{
    // In this view world (x, y) is pixel (x + 80, 550 - y); vertex 3 (0, 1000) is (80, -450).
    const std::vector<CPoint> square = Square(0, 0, 1000);
    // With no curve on the page, the call reports that there is no curve.
    EXPECT_EQ(m_doc.SetStartOfSelectedCurve(83, -446), CTAVIDoc::START_NO_CURVE);
    AddCurve(square, FALSE);
    // Only this second, selected copy of the square may change; the first one is unselected.
    CCurve* pCurve = AddCurve(square, TRUE);
    EXPECT_EQ(m_doc.SetStartOfSelectedCurve(83, -446), CTAVIDoc::START_MOVED);
    // The point (83, -446) is 3 and 4 pixels from vertex 3 at (80, -450); the outline is rotated
    // to start there and still ends on its start.
    EXPECT_THAT(pCurve->Pts(), ElementsAre(CPoint(0, 1000), CPoint(0, 0), CPoint(1000, 0),
                                           CPoint(1000, 1000), CPoint(0, 1000)));
    EXPECT_THAT(m_doc.PageCurves()[0]->Pts(), ElementsAreArray(square));

    // Near no vertex, or only near the start: nothing moves.
    pCurve->Pts() = square;
    // Pixel (500, 100) is world (420, 450), which is near no vertex.
    EXPECT_EQ(m_doc.SetStartOfSelectedCurve(500, 100), CTAVIDoc::START_UNCHANGED);
    // Pixel (81, 549) is world (1, 1), next to the start (0, 0), which is already the start.
    EXPECT_EQ(m_doc.SetStartOfSelectedCurve(81, 549), CTAVIDoc::START_UNCHANGED);
    EXPECT_THAT(pCurve->Pts(), ElementsAreArray(square));

    pCurve->Pts() = {{0, 0}, {1000, 0}, {1000, 1000}};
    // Pixel (1080, -450) is exactly on vertex (1000, 1000), but an open curve has no start to
    // move.
    EXPECT_EQ(m_doc.SetStartOfSelectedCurve(1080, -450), CTAVIDoc::START_NOT_CLOSED);
}
} // namespace
