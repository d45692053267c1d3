/*
 * Checks cutter compensation on CCurve: outside and inside paths of squares and a star, how far
 * the path moves for each g_Settings.m_nDirllerDimension, and that a hole which gets no inside
 * path ends with an empty one. It also checks that Reverse and CompensateFromCleanedCopy keep the
 * chosen side while the drawn points stay as they were. Finally it checks that the path-only
 * clean-up passes change CompPts exactly as their point counterparts change Pts. Curves come from
 * the CurveTest helpers MakeCurve and MakeClosedCurve, and every result is read back through
 * CompPts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CurveTestUtil.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
using CurveCompensationTest = CurveTest;

// Returns five points with the start repeated at the end, so the curve is closed. bClockwise only
// changes the order of the corners: nSize 1000 and false give
// (0,0),(1000,0),(1000,1000),(0,1000),(0,0).
std::vector<CPoint> Square(int nSize, bool bClockwise)
{
    if (bClockwise)
        return {{0, 0}, {0, nSize}, {nSize, nSize}, {nSize, 0}, {0, 0}};
    return {{0, 0}, {nSize, 0}, {nSize, nSize}, {0, nSize}, {0, 0}};
}

// The clean-up the compensation commands make (on a copy of the points), then the outside
// compensation.
std::unique_ptr<CCurve> CompensateOutside(const std::vector<CPoint>& pts)
{
    auto pCurve = MakeClosedCurve(pts);
    pCurve->m_nComp = COMP_OUTSIDE;
    pCurve->TidyEnds();
    pCurve->Simplify();
    pCurve->Simplify();
    pCurve->Simplify();
    // Runs on the curve itself, so the Simplify passes above rewrite its own points too, unlike
    // CompensateFromCleanedCopy, which leaves them as drawn.
    pCurve->CalcOutsideCompensation();
    return pCurve;
}

TEST_F(CurveCompensationTest, OutsideSquareDefaultCutter)
{
    // Both windings give the same corners pushed out by 60 units. The path starts at the first
    // point and follows the winding the square was drawn in.
    EXPECT_THAT(CompensateOutside(Square(1000, false))->CompPts(),
                ElementsAre(CPoint(-60, -60), CPoint(1060, -60), CPoint(1060, 1060),
                            CPoint(-60, 1060), CPoint(-60, -60)));
    EXPECT_THAT(CompensateOutside(Square(1000, true))->CompPts(),
                ElementsAre(CPoint(-60, -60), CPoint(-60, 1060), CPoint(1060, 1060),
                            CPoint(1060, -60), CPoint(-60, -60)));
}

TEST_F(CurveCompensationTest, OutsideStepsFollowCutterDiameter)
{
    struct Case
    {
        int nDiameter;
        int nOffset; // units the corners move out
    };
    // 160: one 0.8 mm step (32 units); 170: 0.5 mm, then 0.35 mm (14 units); 200: two
    // 0.5 mm steps.
    const Case cases[] = {{160, 32}, {170, 34}, {200, 40}, {300, 60}, {400, 80}};
    // Each offset in the table is the diameter divided by 5, e.g. 170 → 34 units.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nDiameter);
        g_Settings.m_nDirllerDimension = c.nDiameter;
        const int o = c.nOffset;
        EXPECT_THAT(CompensateOutside(Square(1000, false))->CompPts(),
                    ElementsAre(CPoint(-o, -o), CPoint(1000 + o, -o), CPoint(1000 + o, 1000 + o),
                                CPoint(-o, 1000 + o), CPoint(-o, -o)));
    }
}

TEST_F(CurveCompensationTest, OutsideRefreshesTheBox)
{
    auto pCurve = MakeCurve(Square(1000, false), TOOL_MILL3);
    pCurve->CheckClosed();
    pCurve->CalcOutsideCompensation();
    // The box stays that of the points (1000 wide), not that of the path, which reaches from −60
    // to 1060.
    EXPECT_EQ(pCurve->m_nMaxX, 1000);
    EXPECT_EQ(pCurve->m_nWidth, 1000);
}

TEST_F(CurveCompensationTest, CollinearVertexMovesAlongItsNormal)
{
    // The point midway along the bottom edge survives the clean-up and moves straight down by 60,
    // like the edge it lies on.
    auto pCurve = CompensateOutside({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
    EXPECT_THAT(pCurve->CompPts(),
                ElementsAre(CPoint(-60, -60), CPoint(500, -60), CPoint(1060, -60),
                            CPoint(1060, 1060), CPoint(-60, 1060), CPoint(-60, -60)));
}

TEST_F(CurveCompensationTest, OutsideOfOpenCurveIsTheCleanedPoints)
{
    auto pCurve = MakeCurve({{0, 0}, {1000, 0}, {1000, 1000}});
    // An open curve is not offset; its path is its own three points.
    pCurve->CalcOutsideCompensation();
    EXPECT_THAT(pCurve->CompPts(), ElementsAre(CPoint(0, 0), CPoint(1000, 0), CPoint(1000, 1000)));
}

TEST_F(CurveCompensationTest, InsideSquare)
{
    for (bool bClockwise : {false, true})
    {
        SCOPED_TRACE(bClockwise);
        // A 200-unit square inset by 60 on every side leaves an 80-unit square from 60 to 140.
        auto pCurve = MakeClosedCurve(Square(200, bClockwise));
        pCurve->m_nComp = COMP_INSIDE;
        pCurve->CalcInsideCompensation();
        const std::vector<CPoint> expected =
            bClockwise ? std::vector<CPoint>{{60, 60}, {60, 140}, {140, 140}, {140, 60}, {60, 60}}
                       : std::vector<CPoint>{{60, 60}, {140, 60}, {140, 140}, {60, 140}, {60, 60}};
        EXPECT_THAT(pCurve->CompPts(), ElementsAreArray(expected));
    }
}

// Regression: a hole that gets no inside path kept whatever path it had before (from a
// larger shape or the other mode), and that path was milled.
TEST_F(CurveCompensationTest, InsideWithoutPathEmptiesThePath)
{
    struct Case
    {
        const char* name;
        std::vector<CPoint> pts;
        bool bClosed;
    };
    const Case cases[] = {
        {"narrower than the cutter", Square(100, false), true},
        {"just under one diameter wide", {{0, 0}, {119, 0}, {119, 500}, {0, 500}, {0, 0}}, true},
        {"open", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeClosedCurve(c.pts);
        // The open case must stay open here, so its empty result comes from being open, not from
        // its size.
        ASSERT_EQ(pCurve->m_bClosed != 0, c.bClosed);
        // Plants a path far outside every shape, so an empty result proves the call cleared the
        // path rather than never having set it.
        pCurve->EditCompPts() = {{-5000, -5000}, {5000, -5000}, {0, 5000}, {-5000, -5000}};
        pCurve->m_nComp = COMP_INSIDE;
        pCurve->CalcInsideCompensation();
        EXPECT_TRUE(pCurve->CompPts().empty());
    }

    // Exactly one diameter (120 units) still gets its path.
    auto pEdge = MakeClosedCurve({{0, 0}, {120, 0}, {120, 500}, {0, 500}, {0, 0}});
    // Width 120 is twice the 60-unit offset, so the two sides just meet and a five-point path is
    // still made; at 119 none is.
    pEdge->CalcInsideCompensation();
    EXPECT_EQ(pEdge->CompPts().size(), 5u);
}

TEST_F(CurveCompensationTest, ReverseKeepsTheSide)
{
    for (int nComp : {COMP_OUTSIDE, COMP_INSIDE})
    {
        SCOPED_TRACE(nComp);
        auto pCurve = MakeClosedCurve(Square(1000, false));
        pCurve->m_nComp = nComp;
        if (nComp == COMP_OUTSIDE)
            pCurve->CalcOutsideCompensation();
        else
            pCurve->CalcInsideCompensation();
        // Reversing keeps the path on the same side. It now runs through the corners the other way
        // from the same start, and the curve reports itself clockwise.
        pCurve->Reverse();
        const int o = nComp == COMP_OUTSIDE ? -60 : 60;
        EXPECT_THAT(pCurve->CompPts(),
                    ElementsAre(CPoint(o, o), CPoint(o, 1000 - o), CPoint(1000 - o, 1000 - o),
                                CPoint(1000 - o, o), CPoint(o, o)));
        EXPECT_TRUE(pCurve->m_bClockwise);
    }
}

// The path comes from a cleaned copy: a first edge of 3 units, which the clean-up drops,
// stays in the points, and the path is the plain square's. Reverse recomputes the path the
// same way.
TEST_F(CurveCompensationTest, PathFromACleanedCopyLeavesThePointsAsDrawn)
{
    const std::vector<CPoint> drawn = {{0, 0}, {3, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
    const std::vector<CPoint> reversed(drawn.rbegin(), drawn.rend());
    for (int nComp : {COMP_OUTSIDE, COMP_INSIDE})
    {
        SCOPED_TRACE(nComp);
        auto pCurve = MakeClosedCurve(drawn);
        pCurve->CompensateFromCleanedCopy(nComp);
        EXPECT_EQ(pCurve->m_nComp, nComp);
        // The 3-unit first edge is still there, so only the path reflects the clean-up.
        EXPECT_EQ(pCurve->Pts(), drawn);
        const int o = nComp == COMP_OUTSIDE ? -60 : 60;
        EXPECT_THAT(pCurve->CompPts(),
                    ElementsAre(CPoint(o, o), CPoint(1000 - o, o), CPoint(1000 - o, 1000 - o),
                                CPoint(o, 1000 - o), CPoint(o, o)));
        pCurve->Reverse();
        EXPECT_EQ(pCurve->Pts(), reversed);
        EXPECT_THAT(pCurve->CompPts(),
                    ElementsAre(CPoint(o, o), CPoint(o, 1000 - o), CPoint(1000 - o, 1000 - o),
                                CPoint(1000 - o, o), CPoint(o, o)));
        EXPECT_TRUE(pCurve->m_bClockwise);
    }
    // Switched off, the path goes.
    auto pCurve = MakeClosedCurve(drawn);
    pCurve->CompensateFromCleanedCopy(COMP_OUTSIDE);
    // Switching to COMP_NONE clears the path that the call before made.
    pCurve->CompensateFromCleanedCopy(COMP_NONE);
    EXPECT_EQ(pCurve->m_nComp, COMP_NONE);
    EXPECT_TRUE(pCurve->CompPts().empty());
}

TEST_F(CurveCompensationTest, OffsetCompPath)
{
    auto pCurve = MakeClosedCurve(Square(1000, false));
    pCurve->EditCompPts() = pCurve->Pts();
    // An offset of 1.0 moves each corner 40 units outward on this counterclockwise square.
    pCurve->OffsetCompPath(1.0);
    EXPECT_THAT(pCurve->CompPts(),
                ElementsAre(CPoint(-40, -40), CPoint(1040, -40), CPoint(1040, 1040),
                            CPoint(-40, 1040), CPoint(-40, -40)));

    // Clockwise curves are offset to the left, which is outward too.
    auto pCw = MakeClosedCurve(Square(1000, true));
    // The orientation must be known before offsetting, because the side the path moves to depends
    // on it.
    pCw->CalcOrientation();
    pCw->EditCompPts() = pCw->Pts();
    pCw->OffsetCompPath(1.0);
    EXPECT_EQ(pCw->CompPts().front(), CPoint(-40, -40));

    auto pOpen = MakeCurve({{0, 0}, {1000, 0}, {1000, 1000}});
    pOpen->EditCompPts() = pOpen->Pts();
    pOpen->OffsetCompPath(1.0);
    // An open path is left unchanged.
    EXPECT_EQ(pOpen->CompPts(), pOpen->Pts());
}

TEST_F(CurveCompensationTest, RemoveNearPointsComp)
{
    auto pCurve = MakeCurve({});
    pCurve->EditCompPts() = {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {25, 0}};
    // Points 3 or 5 units from the last kept point are dropped, and one 10 units away is kept. The
    // final point stays in both lists: (25, 0) is kept although it is only 5 from (20, 0).
    pCurve->RemoveNearPointsComp();
    EXPECT_THAT(pCurve->CompPts(),
                ElementsAre(CPoint(0, 0), CPoint(10, 0), CPoint(20, 0), CPoint(25, 0)));

    pCurve->EditCompPts() = {{0, 0}, {3, 0}, {6, 0}};
    pCurve->RemoveNearPointsComp();
    EXPECT_THAT(pCurve->CompPts(), ElementsAre(CPoint(0, 0), CPoint(6, 0)));
}

TEST_F(CurveCompensationTest, CompPassesMatchThePointPasses)
{
    const std::vector<CPoint> pts = {{0, 0},      {10, 0},   {20, 0},   {25, 0},
                                     {1000, 0},   {1000, 5}, {990, 10}, {1010, 10},
                                     {1000, 800}, {0, 800},  {0, 0}};
    auto pA = MakeCurve(pts);
    auto pB = MakeCurve({});
    // pA holds the list as points and pB holds it as its path only, so each pair of passes must
    // change the two lists alike.
    pB->EditCompPts() = pts;
    pA->Simplify();
    pB->SimplifyComp();
    EXPECT_EQ(pB->CompPts(), pA->Pts());
    pA->RemoveSelfIntersections();
    pB->RemoveSelfIntersectionsComp();
    EXPECT_EQ(pB->CompPts(), pA->Pts());
    // pB's points stay empty, which shows the path passes never touch the points.
    EXPECT_TRUE(pB->Pts().empty());
}

// A star with sharp concave corners: the outside path must stay outside the points and
// must not carry the loops that the mitres make at the inner corners.
TEST_F(CurveCompensationTest, OutsideOfStarStaysOutside)
{
    std::vector<CPoint> pts;
    const int nTips = 12;
    // Alternates 24 vertices, 15° apart, between radius 4000 (tips, even k) and 1200 (inner
    // corners, odd k), truncated to whole units.
    for (int k = 0; k < 2 * nTips; ++k)
    {
        const double a = k * 3.14159265358979 / nTips;
        const double r = (k % 2) ? 1200.0 : 4000.0;
        pts.push_back(CPoint(static_cast<int>(std::cos(a) * r), static_cast<int>(std::sin(a) * r)));
    }
    pts.push_back(pts.front());
    auto pCurve = CompensateOutside(pts);
    // Requires at least one path point per input point before each path point is checked.
    ASSERT_GE(pCurve->CompPts().size(), pts.size());
    EXPECT_EQ(pCurve->CompPts().front(), pCurve->CompPts().back());
    // Every path point must lie outside the drawn star as PointInPolygon judges it; a loop left at
    // an inner corner would put points inside.
    for (const CPoint& q : pCurve->CompPts())
        EXPECT_FALSE(pCurve->PointInPolygon(q.x, q.y)) << q;
}
} // namespace
