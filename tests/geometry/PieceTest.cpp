/*
 * Exercises CPiece, which owns an ordered list of curves and a bounding box in m_nMinX to m_nMaxY.
 * Pieces are assembled with MakePiece and Curves from the fixture's curve factories, and each test
 * then checks one operation. Several operations leave the box as it was. Tests therefore call
 * RecalcBoundingBox before an operation that reads the box, and again before checking one that
 * moved the points.
 */
#include <memory>
#include <stdexcept>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/GeomUtil.h"
#include "geometry/Piece.h"

using ::testing::ElementsAre;

namespace
{
using PieceTest = CurveTest;

const std::vector<CPoint> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};

// The box is not computed here; tests that need it call RecalcBoundingBox.
std::unique_ptr<CPiece> MakePiece(std::vector<std::unique_ptr<CCurve>> curves)
{
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves = std::move(curves);
    return pPiece;
}

// Null defaults are dropped, so a piece gets one to three curves in argument order. The loop uses
// pointers to the parameters because move-only unique_ptrs cannot be moved out of an initializer
// list.
std::vector<std::unique_ptr<CCurve>> Curves(std::unique_ptr<CCurve> a,
                                            std::unique_ptr<CCurve> b = nullptr,
                                            std::unique_ptr<CCurve> c = nullptr)
{
    std::vector<std::unique_ptr<CCurve>> v;
    for (auto* p : {&a, &b, &c})
        if (*p)
            v.push_back(std::move(*p));
    return v;
}

TEST_F(PieceTest, ContainsCurveTestsVerticesAndMidpoints)
{
    auto pPiece = MakePiece(Curves(MakeClosedCurve(kSquare)));
    struct Case
    {
        const char* name;
        std::vector<CPoint> pts;
        BOOL bExpected;
    };
    // The first segment has both ends outside, yet its midpoint (50, 50) is inside, so TRUE shows
    // that midpoints are tested.
    const Case cases[] = {
        {"only a segment midpoint inside", {{-50, 50}, {150, 50}}, TRUE},
        {"drill hole inside", {{40, 60}}, TRUE},
        {"drill hole outside", {{140, 60}}, FALSE},
        {"last point inside", {{300, 300}, {200, 300}, {50, 50}}, TRUE},
        {"all outside", {{200, 200}, {300, 200}, {300, 300}}, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve(c.pts, TOOL_DRILL);
        EXPECT_EQ(pPiece->ContainsCurve(pCurve.get()), c.bExpected);
    }
}

// The closed pen square comes first but is not taken; the mill curve is marked and the knife's
// preset flag is cleared. The box spans all curves: minimum x 0 and maximum y 100 come from the
// square, not the 10 to 90 outline.
TEST_F(PieceTest, FindOutlineMarksTheFirstClosedCuttingCurve)
{
    auto pPen = MakeCurve(kSquare, TOOL_PEN);
    auto pMill = MakeCurve({{10, 10}, {90, 10}, {90, 90}, {10, 10}}, TOOL_MILL3);
    auto pLater = MakeCurve({{20, 20}, {80, 20}, {80, 80}, {20, 20}}, TOOL_KNIFE);
    pPen->m_bOutline = TRUE;
    pLater->m_bOutline = TRUE;
    auto pPiece = MakePiece(Curves(std::move(pPen), std::move(pMill), std::move(pLater)));
    pPiece->FindOutline();
    EXPECT_FALSE(pPiece->m_arrCurves[0]->m_bOutline);
    EXPECT_TRUE(pPiece->m_arrCurves[1]->m_bOutline);
    EXPECT_FALSE(pPiece->m_arrCurves[2]->m_bOutline);
    EXPECT_EQ(pPiece->m_nMinX, 0);
    EXPECT_EQ(pPiece->m_nMaxY, 100);

    // Neither a drill curve nor an open milling curve is ever the contour.
    auto pNone = MakePiece(Curves(MakeCurve(kSquare, TOOL_DRILL),
                                  MakeCurve({{0, 0}, {100, 0}, {100, 100}}, TOOL_MILL6)));
    pNone->FindOutline();
    EXPECT_FALSE(pNone->m_arrCurves[0]->m_bOutline);
    EXPECT_FALSE(pNone->m_arrCurves[1]->m_bOutline);
}

TEST_F(PieceTest, RotateTurnsAboutTheTruncatedBoxCentreAndTakesTheFirstBox)
{
    const std::vector<CPoint> outer = {{0, 0}, {101, 0}, {101, 51}, {0, 51}, {0, 0}};
    const std::vector<CPoint> stray = {{10, 10}, {300, 10}};
    auto pPiece = MakePiece(Curves(MakeClosedCurve(outer), MakeCurve(stray)));
    pPiece->RecalcBoundingBox();
    ASSERT_EQ(pPiece->m_nMaxX, 300);
    pPiece->m_nMaxX = 101; // the box the caller left, not the union

    // Rotate turns about the truncated box centre ((0 + 101) / 2, (0 + 51) / 2) = (50, 25), the
    // same point the expected curves use.
    const double a = 30 * 3.1415926535 / 180;
    pPiece->Rotate(a);

    auto pExpected = MakeCurve(outer);
    pExpected->Rotate(50, 25, a);
    pExpected->CalcBoundingBox();
    auto pExpectedStray = MakeCurve(stray);
    pExpectedStray->Rotate(50, 25, a);
    EXPECT_EQ(pPiece->m_arrCurves[0]->Pts(), pExpected->Pts());
    EXPECT_EQ(pPiece->m_arrCurves[1]->Pts(), pExpectedStray->Pts());
    // The new box is the rotated first curve's alone, so the stray curve still reaches past it.
    EXPECT_EQ(pPiece->m_nMinX, pExpected->m_nMinX);
    EXPECT_EQ(pPiece->m_nMaxX, pExpected->m_nMaxX);
    EXPECT_EQ(pPiece->m_nMinY, pExpected->m_nMinY);
    EXPECT_EQ(pPiece->m_nMaxY, pExpected->m_nMaxY);
    EXPECT_LT(pPiece->m_nMaxX, pPiece->m_arrCurves[1]->m_nMaxX);
}

TEST_F(PieceTest, MirrorFlipsAboutTheRightEdge)
{
    auto pPiece = MakePiece(Curves(MakeClosedCurve({{100, 0}, {300, 0}, {300, 50}, {100, 0}})));
    pPiece->RecalcBoundingBox();
    // Each x becomes 2 × 300 − x about the right edge x = 300, so 100 goes to 500 and 300 stays.
    pPiece->Mirror();
    EXPECT_EQ(pPiece->m_nMinX, 100); // left to the caller
    pPiece->RecalcBoundingBox();
    EXPECT_EQ(pPiece->m_nMinX, 300);
    EXPECT_EQ(pPiece->m_nMaxX, 500);
}

TEST_F(PieceTest, OffsetAndNormalizePosition)
{
    auto pPiece = MakePiece(
        Curves(MakeClosedCurve({{-40, 10}, {60, 10}, {60, 90}, {-40, 10}}), MakeCurve({{0, 20}})));
    pPiece->RecalcBoundingBox();
    // The minimum x of −40 moves every point right by 40: (0, 20) goes to (40, 20) and (−40, 10)
    // to (0, 10); y is unchanged here.
    pPiece->NormalizePosition();
    EXPECT_THAT(pPiece->m_arrCurves[1]->Pts(), ElementsAre(CPoint(40, 20)));
    EXPECT_EQ(pPiece->m_arrCurves[0]->Pts().front(), CPoint(0, 10));
    EXPECT_EQ(pPiece->m_nMinX, 0);
    EXPECT_EQ(pPiece->m_nMinY, 10);
    EXPECT_EQ(pPiece->m_nMaxX, 60); // the caller recomputes the box

    // Offset moves the points and all four box edges: 0 + 5, 60 + 5, 10 − 7 and 90 − 7.
    pPiece->Offset(5, -7);
    EXPECT_THAT(pPiece->m_arrCurves[1]->Pts(), ElementsAre(CPoint(45, 13)));
    EXPECT_EQ(pPiece->m_nMinX, 5);
    EXPECT_EQ(pPiece->m_nMaxX, 65);
    EXPECT_EQ(pPiece->m_nMinY, 3);
    EXPECT_EQ(pPiece->m_nMaxY, 83);
}

TEST_F(PieceTest, HitTestUsesTheHalfOpenRuleOnScreenPoints)
{
    // With the 1:1 view, world (x, y) is pixel (x + 80, 550 - y).
    auto pPiece =
        MakePiece(Curves(MakeCurve({{0, 5}}, TOOL_DRILL), MakeCurve(kSquare, TOOL_MILL3)));
    struct Case
    {
        const char* name;
        int x, y;
        BOOL bExpected;
    };
    // Pixel row 450 is world y 100, the top edge, and hits; row 550 is y 0, the bottom edge, and
    // does not. Column 200 is x 120, outside.
    const Case cases[] = {
        {"centre", 130, 500, TRUE},
        {"outside", 200, 500, FALSE},
        {"on the top edge", 130, 450, TRUE},
        {"on the bottom edge", 130, 550, FALSE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pPiece->HitTest(c.x, c.y), c.bExpected);
    }
    // The outline found is the contour, not element 0.
    EXPECT_TRUE(pPiece->m_arrCurves[1]->m_bOutline);

    // Without an outline the first curve is tested; fewer than two points never hit.
    auto pDrill = MakePiece(Curves(MakeCurve({{50, 50}}, TOOL_DRILL)));
    EXPECT_FALSE(pDrill->HitTest(130, 500));

    // A piece without curves is never hit instead of reading past its list.
    CPiece empty;
    EXPECT_FALSE(empty.HitTest(130, 500));
}

TEST_F(PieceTest, CopyFromMakesIndependentCurves)
{
    auto pSrc = MakePiece(Curves(MakeClosedCurve(kSquare), MakeCurve({{5, 5}}, TOOL_DRILL)));
    pSrc->RecalcBoundingBox();
    pSrc->m_nState = PIECE_SELECTED;
    pSrc->m_nOrder = 7;
    pSrc->m_bTooClose = TRUE;

    CPiece copy;
    // CopyFrom takes the state, the too-close flag and the box but leaves the order at 0, and the
    // copy gets its own curves.
    copy.CopyFrom(pSrc.get());
    EXPECT_EQ(copy.m_nState, PIECE_SELECTED);
    EXPECT_EQ(copy.m_nOrder, 0);
    EXPECT_TRUE(copy.m_bTooClose);
    EXPECT_EQ(copy.m_nMaxX, 100);
    ASSERT_EQ(copy.m_arrCurves.size(), 2u);
    EXPECT_EQ(copy.m_arrCurves[0]->Pts(), kSquare);
    EXPECT_EQ(copy.m_arrCurves[1]->m_nTool, TOOL_DRILL);

    copy.m_arrCurves[0]->Move(10, 10);
    EXPECT_EQ(pSrc->m_arrCurves[0]->Pts(), kSquare);
}

TEST_F(PieceTest, EmptyPieceRefusesFirstCurveOperations)
{
    CPiece piece;
    // Each operation that needs a first curve throws out_of_range on an empty piece.
    EXPECT_THROW(piece.GetFirstCurve(), std::out_of_range);
    EXPECT_THROW(piece.RecalcBoundingBox(), std::out_of_range);
    EXPECT_THROW(piece.Rotate(1.0), std::out_of_range);
}
} // namespace
