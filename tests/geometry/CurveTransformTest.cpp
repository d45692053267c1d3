/*
 * Tests the point-wise transforms and clean-up passes of a curve: moving, scaling, rotating,
 * mirroring, slanting, picking a new start vertex, trimming and simplifying point lists,
 * chamfering, lengthening ends and rounding rectangles. Each test builds a curve, calls one method
 * and compares exact integer points. A recurring concern is the compensated path in CompPts. Move
 * and Scale set the mode to COMP_NONE and leave CompPts as they were. MirrorX, Rotate and Slant
 * apply the same map to CompPts, and MirrorX keeps COMP_OUTSIDE.
 */
#include <cmath>

#include <climits>
#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/GeomUtil.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
using CurveTransformTest = CurveTest;

// Closed square, counter-clockwise with y up: its fifth point repeats the first.
const std::vector<CPoint> kCcwSquare = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};

// MakeClosedCurve checks closure and computes the box with TOOL_MILL3 as tool; the mode is then
// set to COMP_OUTSIDE before CalcOutsideCompensation fills CompPts.
std::unique_ptr<CCurve> OutsideCompensated(const std::vector<CPoint>& pts)
{
    auto pCurve = MakeClosedCurve(pts);
    pCurve->m_nComp = COMP_OUTSIDE;
    pCurve->CalcOutsideCompensation();
    return pCurve;
}

// Move adds (10, -5) to each point and to the box, giving a box from (10, -5) to (1010, 995). It
// also ends compensation, but the old CompPts stay stored and unmoved.
TEST_F(CurveTransformTest, MoveShiftsPointsAndBoxAndEndsCompensation)
{
    auto pCurve = OutsideCompensated(kCcwSquare);
    const CPointArray comp = pCurve->CompPts();
    pCurve->Move(10, -5);
    EXPECT_EQ(pCurve->Pts().front(), CPoint(10, -5));
    EXPECT_EQ(pCurve->Pts().at(2), CPoint(1010, 995));
    EXPECT_EQ(pCurve->m_nMinX, 10);
    EXPECT_EQ(pCurve->m_nMaxX, 1010);
    EXPECT_EQ(pCurve->m_nMinY, -5);
    EXPECT_EQ(pCurve->m_nMaxY, 995);
    EXPECT_EQ(pCurve->m_nComp, COMP_NONE);
    EXPECT_EQ(pCurve->CompPts(), comp);
}

// INT_MAX + 1 must come out as INT_MIN, so Move has to add with wrap-around rather than signed
// overflow, which the language leaves undefined.
TEST_F(CurveTransformTest, MoveNearTheIntLimitWrapsInsteadOfOverflowing)
{
    // Coordinates saturated by a reader sit at the int limit; moving them must stay defined.
    auto pCurve = MakeClosedCurve({{INT_MAX, 0}, {INT_MAX, 10}, {INT_MAX - 10, 10}, {INT_MAX, 0}});
    pCurve->Move(1, 0);
    EXPECT_EQ(pCurve->Pts().front().x, INT_MIN);
}

// Scale truncates: 3 × 1.016 = 3.048 gives 3, and 7 × 1.016 = 7.112 gives 7. The points are
// replaced after compensation, so the mode is still COMP_OUTSIDE until Scale runs.
TEST_F(CurveTransformTest, ScaleTruncatesAndEndsCompensation)
{
    auto pCurve = OutsideCompensated(kCcwSquare);
    pCurve->Pts() = {{1000, -1000}, {3, 7}};
    pCurve->Scale(1.016, 1.016);
    EXPECT_THAT(pCurve->Pts(), ElementsAre(CPoint(1016, -1016), CPoint(3, 7)));
    // Regression: a scaled curve kept milling its old path, one cutter radius off no more.
    EXPECT_EQ(pCurve->m_nComp, COMP_NONE);
}

// A positive angle turns clockwise with y up: (100, 0) by about π/2 lands on (0, -100). About
// (100, 100), the point (200, 100) lands on (100, 0). The angles are only close to π/2 and π, and
// 100 × sin comes out just under 100, so the exact expected points show that Rotate rounds rather
// than truncates.
TEST_F(CurveTransformTest, Rotate)
{
    struct Case
    {
        const char* name;
        CPoint centre;
        double a;
        CPoint in, out;
    };
    const Case cases[] = {
        {"quarter turn clockwise", {0, 0}, 1.57079632675, {100, 0}, {0, -100}},
        {"half turn", {0, 0}, 3.1415926535, {100, 0}, {-100, 0}},
        {"about another centre", {100, 100}, 1.57079632675, {200, 100}, {100, 0}},
        {"negative turns counter-clockwise", {0, 0}, -1.57079632675, {100, 0}, {0, 100}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve({c.in});
        pCurve->Rotate(c.centre.x, c.centre.y, c.a);
        EXPECT_EQ(pCurve->Pts().front(), c.out);
    }
}

// Regression: mirror, rotation and slant moved the points and left the compensated path
// where it was, so the job milled a path beside nothing.
TEST_F(CurveTransformTest, PointMapsCarryTheCompensatedPath)
{
    // MirrorX(500) maps x to 1000 - x in both lists. Pts[1] (1000, 0) becomes (0, 0), and the
    // first compensated point (-60, -60), 60 outside the corner, becomes (1060, -60).
    auto pRef = OutsideCompensated(kCcwSquare);
    const CPointArray comp = pRef->CompPts();

    auto pMirror = OutsideCompensated(kCcwSquare);
    pMirror->MirrorX(500);
    EXPECT_EQ(pMirror->Pts().at(1), CPoint(0, 0));
    EXPECT_EQ(pMirror->CompPts().at(0), CPoint(1060, -60));
    EXPECT_EQ(pMirror->m_nComp, COMP_OUTSIDE);

    auto pRotate = OutsideCompensated(kCcwSquare);
    pRotate->Rotate(100, -50, 0.3);
    // Each compensated point must equal what Rotate gives a one-point curve at that point, so
    // CompPts get the same rounding as Pts.
    ASSERT_EQ(pRotate->CompPts().size(), comp.size());
    for (size_t i = 0; i < comp.size(); ++i)
    {
        auto pOne = MakeCurve({comp[i]});
        pOne->Rotate(100, -50, 0.3);
        EXPECT_EQ(pRotate->CompPts().at(i), pOne->Pts().front());
    }
    // Makes sure the rotation really moved the path, so the loop above cannot pass on an unchanged
    // list.
    EXPECT_NE(pRotate->CompPts().front(), comp.front());

    auto pSlant = OutsideCompensated(kCcwSquare);
    const double a = 0.01;
    // For a positive angle, Slant adds tan(a) × x, rounded half up, to y and leaves x alone, in
    // Pts and CompPts alike. The second argument plays no part in the expected values here: (1000,
    // 0) goes to (1000, round(10.0003)) = (1000, 10).
    pSlant->Slant(a, 2000);
    EXPECT_EQ(pSlant->CompPts().at(1),
              CPoint(comp[1].x, comp[1].y + RoundHalfUp(std::tan(a) * comp[1].x)));
    EXPECT_EQ(pSlant->Pts().at(1), CPoint(1000, RoundHalfUp(std::tan(a) * 1000)));
}

TEST_F(CurveTransformTest, MirrorFlipsOrientation)
{
    auto pCurve = MakeClosedCurve(kCcwSquare);
    // Negating x reverses the winding, so CalcOrientation then reports clockwise while the point
    // order stays.
    pCurve->MirrorX(0);
    EXPECT_THAT(pCurve->Pts(), ElementsAre(CPoint(0, 0), CPoint(-1000, 0), CPoint(-1000, 1000),
                                           CPoint(0, 1000), CPoint(0, 0)));
    pCurve->CalcOrientation();
    EXPECT_TRUE(pCurve->m_bClockwise);
}

TEST_F(CurveTransformTest, Slant)
{
    // Minus 5 × 0.02 degrees in radians, about -0.001745.
    const double aNeg = (100 - 95) * 0.02 * 3.1415926535 / 180 * -1;
    auto pNeg = MakeCurve({{0, 0}, {1000, 0}, {500, 10}});
    // For a negative angle the shear is measured from x = 1000, the second argument: y gains |tan
    // a| × (1000 - x). So (0, 0) rises by 1.745 to 2, (1000, 0) stays, and (500, 10) gains 0.87,
    // which rounds to 1.
    pNeg->Slant(aNeg, 1000);
    EXPECT_THAT(pNeg->Pts(),
                ElementsAre(CPoint(0, RoundHalfUp(1000 * std::fabs(std::tan(aNeg)))),
                            CPoint(1000, 0),
                            CPoint(500, 10 + RoundHalfUp(500 * std::fabs(std::tan(aNeg))))));
    EXPECT_EQ(pNeg->Pts().at(0).y, 2);

    auto pPos = MakeCurve({{0, 0}, {1000, 0}});
    // An angle of 0.1 degree: (1000, 0) gains 1.745, rounded to 2, while (0, 0) stays.
    pPos->Slant(0.0017453292519, 1000);
    EXPECT_THAT(pPos->Pts(), ElementsAre(CPoint(0, 0), CPoint(1000, 2)));
}

TEST_F(CurveTransformTest, SetStartAtScreenPoint)
{
    // Vertex 3 (0, 1000) is pixel (80, -450).
    auto pCurve = MakeCurve(kCcwSquare);
    // A click 3 and 4 pixels off vertex 3 picks it. The closed curve is rotated to start at (0,
    // 1000) and closed again there, and the old duplicate end point is dropped.
    pCurve->SetStartAtScreenPoint(83, -446);
    EXPECT_THAT(pCurve->Pts(), ElementsAre(CPoint(0, 1000), CPoint(0, 0), CPoint(1000, 0),
                                           CPoint(1000, 1000), CPoint(0, 1000)));

    auto pNearStart = MakeCurve(kCcwSquare);
    // A click beside the current start vertex, drawn near pixel (80, 550), leaves the order as it
    // was.
    pNearStart->SetStartAtScreenPoint(82, 551);
    EXPECT_EQ(pNearStart->Pts(), kCcwSquare);

    auto pTooFar = MakeCurve(kCcwSquare);
    // Six pixels to the side is too far, so nothing changes.
    pTooFar->SetStartAtScreenPoint(86, -450);
    EXPECT_EQ(pTooFar->Pts(), kCcwSquare);
}

TEST_F(CurveTransformTest, TidyEnds)
{
    struct Case
    {
        const char* name;
        std::vector<CPoint> in, out;
    };
    // An end that comes back within a few units of the start, like (3, 0), is replaced by the
    // start and the rest is cut off. A 4-unit first segment is dropped. The other cases show which
    // points are searched: neither the last point (1, 1) nor the point (2, 2), four before the
    // end, counts.
    const Case cases[] = {
        {"end loop onto the start closed",
         {{0, 0}, {1000, 0}, {1000, 1000}, {3, 0}, {-500, 500}, {-800, 0}},
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}}},
        {"tiny first segment dropped", {{0, 0}, {4, 0}, {1000, 0}}, {{0, 0}, {1000, 0}}},
        {"last point itself is not tested",
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {200, 200}, {1, 1}},
         {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {200, 200}, {1, 1}}},
        {"last-but-four is not tested",
         {{0, 0}, {1000, 0}, {2, 2}, {0, 1000}, {200, 200}, {300, 300}, {400, 400}},
         {{0, 0}, {1000, 0}, {2, 2}, {0, 1000}, {200, 200}, {300, 300}, {400, 400}}},
        {"one point", {{1, 1}}, {{1, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve(c.in);
        pCurve->TidyEnds();
        EXPECT_THAT(pCurve->Pts(), ElementsAreArray(c.out));
    }
}

TEST_F(CurveTransformTest, RemoveCollinear)
{
    struct Case
    {
        const char* name;
        std::vector<CPoint> in, out;
    };
    // A middle point goes only when the directions before and after are exactly equal, and a
    // reversal counts as a turn. For duplicates the outcome depends on the following segment, as
    // the +x and +y cases show. (3, 1) goes because (0,0)→(3,1) and (3,1)→(6,2) agree; (6, 2)
    // stays because (10, 3) changes the slope.
    const Case cases[] = {
        {"straight run", {{0, 0}, {10, 0}, {20, 0}, {20, 50}}, {{0, 0}, {20, 0}, {20, 50}}},
        {"duplicate before a +x segment", {{0, 0}, {0, 0}, {10, 0}}, {{0, 0}, {10, 0}}},
        {"duplicate before a +y segment stays",
         {{0, 0}, {0, 0}, {0, 10}},
         {{0, 0}, {0, 0}, {0, 10}}},
        {"two equal points", {{5, 5}, {5, 5}}, {{5, 5}}},
        {"three equal points", {{5, 5}, {5, 5}, {5, 5}}, {{5, 5}}},
        {"reversal is a change of direction", {{0, 0}, {10, 0}, {0, 0}}, {{0, 0}, {10, 0}, {0, 0}}},
        {"angles compared exactly", {{0, 0}, {3, 1}, {6, 2}, {10, 3}}, {{0, 0}, {6, 2}, {10, 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve(c.in);
        pCurve->RemoveCollinear();
        EXPECT_THAT(pCurve->Pts(), ElementsAreArray(c.out));
    }
}

TEST_F(CurveTransformTest, Simplify)
{
    struct Case
    {
        const char* name;
        std::vector<CPoint> in, out;
    };
    // Three short segments in a row collapse onto their middle point. A short last segment is
    // replaced by the midpoint of its ends, and later passes merge what earlier ones left.
    // Midpoints halve toward zero: (-500 - 511) / 2 = -505 and (0 - 3) / 2 = -1.
    const Case cases[] = {
        {"run of three collapses onto its middle",
         {{0, 0}, {10, 0}, {20, 0}, {25, 0}, {1000, 0}},
         {{0, 0}, {20, 0}, {1000, 0}}},
        {"short last segment merges at its midpoint",
         {{0, 0}, {500, 0}, {510, 0}},
         {{0, 0}, {505, 0}}},
        {"midpoint halves toward zero", {{0, 0}, {-500, 0}, {-511, -3}}, {{0, 0}, {-505, -1}}},
        {"later passes keep collapsing",
         {{0, 0},
          {1000, 0},
          {1010, 0},
          {1020, 0},
          {1030, 0},
          {1040, 0},
          {1050, 0},
          {1060, 0},
          {1070, 0},
          {3000, 0},
          {5000, 0}},
         {{0, 0}, {1010, 0}, {1060, 0}, {3000, 0}, {5000, 0}}},
        {"long segments stay", kCcwSquare, kCcwSquare},
        {"one point", {{3, 3}}, {{3, 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve(c.in);
        pCurve->Simplify();
        EXPECT_THAT(pCurve->Pts(), ElementsAreArray(c.out));
    }
    // An empty curve must not fault.
    MakeCurve({})->Simplify();
}

TEST_F(CurveTransformTest, RemoveSelfIntersections)
{
    struct Case
    {
        const char* name;
        std::vector<CPoint> in, out;
    };
    // Two segments two apart that cross cut off the small loop at their crossing (90, 0). A shared
    // endpoint is not a crossing. Segments farther apart in the list, like those meeting at (50,
    // 0) in the third case, are left alone.
    const Case cases[] = {
        {"small loop cut off",
         {{0, 0}, {100, 0}, {90, 10}, {90, -10}, {0, -10}},
         {{0, 0}, {90, 0}, {90, -10}, {0, -10}}},
        {"touching segments are no crossing",
         {{0, 0}, {100, 0}, {90, 10}, {100, 0}, {200, 0}},
         {{0, 0}, {100, 0}, {90, 10}, {100, 0}, {200, 0}}},
        {"longer loops stay",
         {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, -50}, {0, -50}},
         {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, -50}, {0, -50}}},
        {"three points", {{0, 0}, {100, 0}, {90, 10}}, {{0, 0}, {100, 0}, {90, 10}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve(c.in);
        pCurve->RemoveSelfIntersections();
        EXPECT_THAT(pCurve->Pts(), ElementsAreArray(c.out));
    }
}

TEST_F(CurveTransformTest, ChamferCorners)
{
    struct Case
    {
        const char* name;
        std::vector<CPoint> in, out;
    };
    // Each chamfered corner is cut 120 back along both legs: (1000, 0) gives (880, 0) and (1000,
    // 120). Corners are taken in order on the already shortened list, so in the fourth case the
    // next leg, from (1000, 120) to (1000, 500), is 380 units and that corner stays. A closed
    // curve's start vertex is not chamfered.
    const Case cases[] = {
        {"right angle",
         {{0, 0}, {1000, 0}, {1000, 1000}},
         {{0, 0}, {880, 0}, {1000, 120}, {1000, 1000}}},
        {"first segment only 400 units",
         {{0, 0}, {400, 0}, {400, 1000}},
         {{0, 0}, {400, 0}, {400, 1000}}},
        {"straight vertex", {{0, 0}, {1000, 0}, {2000, 0}}, {{0, 0}, {1000, 0}, {2000, 0}}},
        {"the next corner sees the shortened segment",
         {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}},
         {{0, 0}, {880, 0}, {1000, 120}, {1000, 500}, {0, 500}}},
        {"start vertex of a closed curve stays",
         kCcwSquare,
         {{0, 0}, {880, 0}, {1000, 120}, {1000, 880}, {880, 1000}, {120, 1000}, {0, 880}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve(c.in);
        pCurve->ChamferCorners(120);
        EXPECT_THAT(pCurve->Pts(), ElementsAreArray(c.out));
    }
}

TEST_F(CurveTransformTest, ExtendEnds)
{
    struct Case
    {
        const char* name;
        int nStart, nEnd;
        std::vector<CPoint> in, out;
    };
    // Each step moves an end 40 units along its segment. Here 10 lengthens the start by 400 to
    // (-400, 0), and -5 pulls the end in by 200 to (800, 0). On the (3, 4) diagonal, 5 steps add
    // (120, 160). A start shortened past its segment drops that point. With -30 at the start and 5
    // at the end, a two-point curve comes back unchanged.
    const Case cases[] = {
        {"lengthen start, shorten end", 10, -5, {{0, 0}, {1000, 0}}, {{-400, 0}, {800, 0}}},
        {"shorten start past its segment",
         -30,
         0,
         {{0, 0}, {1000, 0}, {2000, 0}},
         {{1000, 0}, {2000, 0}}},
        {"shorten end past its segment",
         0,
         -30,
         {{0, 0}, {1000, 0}, {2000, 0}},
         {{0, 0}, {1000, 0}}},
        {"diagonal end", 0, 5, {{0, 0}, {300, 400}}, {{0, 0}, {420, 560}}},
        {"shorten start within its segment", -10, 0, {{0, 0}, {0, 1000}}, {{0, 400}, {0, 1000}}},
        // Regression: the end step read the last-but-one point of a one-point curve.
        {"two points shortened away at the start",
         -30,
         5,
         {{0, 0}, {1000, 0}},
         {{0, 0}, {1000, 0}}},
        {"one point", 10, 10, {{5, 5}}, {{5, 5}}},
        // A curve keeps its last segment: shortening it away leaves the end where it is.
        {"two points shortened away at the end", 0, -30, {{0, 0}, {1000, 0}}, {{0, 0}, {1000, 0}}},
        {"both ends shortened away",
         -30,
         -30,
         {{0, 0}, {1000, 0}, {2000, 0}},
         {{1000, 0}, {2000, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto pCurve = MakeCurve(c.in);
        pCurve->ExtendEnds(c.nStart, c.nEnd);
        EXPECT_THAT(pCurve->Pts(), ElementsAreArray(c.out));
    }
}

// The given curve's points are replaced by a segment from the end (1000, 0) onward by 10 × 40 =
// 400 units. It gets TOOL_MILL3 and is deselected, while the source curve stays as it was.
TEST_F(CurveTransformTest, MakeEndExtension)
{
    auto pCurve = MakeCurve({{0, 0}, {1000, 0}});
    CCurve out;
    out.m_bSelected = TRUE;
    out.Pts() = {{1, 1}, {2, 2}, {3, 3}};
    pCurve->MakeEndExtension(10, &out);
    EXPECT_THAT(out.Pts(), ElementsAre(CPoint(1000, 0), CPoint(1400, 0)));
    EXPECT_EQ(out.m_nTool, TOOL_MILL3);
    EXPECT_FALSE(out.m_bSelected);
    EXPECT_THAT(pCurve->Pts(), ElementsAre(CPoint(0, 0), CPoint(1000, 0)));
}

TEST_F(CurveTransformTest, RectangleToRound)
{
    // The 600 square becomes a round path through (600, 300) and (0, 300), both 300 from the
    // centre (300, 300). It closes within one unit of its start rather than exactly on it.
    auto pSquare = MakeCurve({{0, 0}, {600, 0}, {600, 600}, {0, 600}, {0, 0}});
    pSquare->RectangleToRound();
    ASSERT_EQ(pSquare->Pts().size(), 63u);
    EXPECT_EQ(pSquare->Pts().front(), CPoint(600, 300));
    EXPECT_EQ(pSquare->Pts().at(31), CPoint(0, 300)); // k = n / 2 is the leftmost point
    const CPoint last = pSquare->Pts().back();
    EXPECT_LE(std::abs(last.x - 600) + std::abs(last.y - 300), 1);

    // Tall: n = 20, half = 10; upper half-circle about y = 500, lower about y = 100.
    auto pTall = MakeCurve({{0, 0}, {0, 600}, {200, 600}, {200, 0}, {0, 0}});
    pTall->RectangleToRound();
    ASSERT_EQ(pTall->Pts().size(), 23u);
    EXPECT_EQ(pTall->Pts().at(0), CPoint(200, 500));
    // Half of the upper half-circle's ten chords take it from (200, 500) to its top (100, 600).
    // Index 11 starts the lower half-circle at (0, 100).
    EXPECT_EQ(pTall->Pts().at(5), CPoint(100, 600));
    EXPECT_EQ(pTall->Pts().at(11), CPoint(0, 100));
    EXPECT_EQ(pTall->Pts().back(), CPoint(200, 500));

    // Wide: starts at the top of the right end and runs clockwise.
    auto pWide = MakeCurve({{0, 0}, {600, 0}, {600, 200}, {0, 200}, {0, 0}});
    pWide->RectangleToRound();
    ASSERT_EQ(pWide->Pts().size(), 23u);
    EXPECT_EQ(pWide->Pts().at(0), CPoint(500, 200));
    // Index 5 is the rightmost point, midway round the right end's half-circle about (500, 100) on
    // its clockwise way down.
    EXPECT_EQ(pWide->Pts().at(5), CPoint(600, 100));
    EXPECT_EQ(pWide->Pts().back(), CPoint(500, 200));

    // Without a repeated first point the curve is not closed, so it is not taken for a rectangle.
    const std::vector<CPoint> notRect = {{0, 0}, {600, 0}, {600, 600}, {0, 600}};
    auto pOther = MakeCurve(notRect);
    pOther->RectangleToRound();
    EXPECT_EQ(pOther->Pts(), notRect);
}

// Regression: a rectangle whose half short side is 4 units or less has no chord (n = 0)
// and divided by zero.
TEST_F(CurveTransformTest, RectangleTooSmallToRoundStays)
{
    // Short sides of 8 and 9 units leave no chord, so each point list comes back as it was.
    for (const std::vector<CPoint>& pts :
         {std::vector<CPoint>{{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}},
          std::vector<CPoint>{{0, 0}, {9, 0}, {9, 600}, {0, 600}, {0, 0}},
          std::vector<CPoint>{{0, 0}, {600, 0}, {600, 9}, {0, 9}, {0, 0}}})
    {
        auto pCurve = MakeCurve(pts);
        pCurve->RectangleToRound();
        EXPECT_EQ(pCurve->Pts(), pts);
    }
    auto pSmallest = MakeCurve({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    pSmallest->RectangleToRound();
    EXPECT_EQ(pSmallest->Pts().size(), 2u); // n = 1: a single chord there and back
}

TEST_F(CurveTransformTest, ReverseWithoutCompensation)
{
    auto pCurve = MakeCurve({{0, 0}, {1, 2}, {3, 4}});
    pCurve->EditCompPts() = {{9, 9}};
    // With no compensation mode set, Reverse flips the points and leaves the stored compensated
    // points as they are.
    pCurve->Reverse();
    EXPECT_THAT(pCurve->Pts(), ElementsAre(CPoint(3, 4), CPoint(1, 2), CPoint(0, 0)));
    EXPECT_THAT(pCurve->CompPts(), ElementsAre(CPoint(9, 9)));
}
} // namespace
