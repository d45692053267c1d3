#include <climits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/BoxGrid.h"
#include "geometry/Piece.h"
#include "geometry/PieceInterference.h"

namespace
{
// Keeps the piece distance at its default of 14 mm (560 units) unless a test changes it.
class PieceInterferenceTest : public CurveTest
{
protected:
    void SetUp() override
    {
        CurveTest::SetUp();
        m_nSaved = g_Settings.m_nPieceDistance;
        g_Settings.m_nPieceDistance = 14;
    }
    void TearDown() override
    {
        g_Settings.m_nPieceDistance = m_nSaved;
        CurveTest::TearDown();
    }

private:
    int m_nSaved = 0;
};

std::vector<CPoint> Rect(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

std::unique_ptr<CPiece> PieceOf(const std::vector<CPoint>& pts)
{
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves.push_back(MakeClosedCurve(pts));
    pPiece->RecalcBoundingBox();
    return pPiece;
}

struct SSegmentCase
{
    const char* szName;
    double x1, y1, x2, y2;
    int x, y;
    BOOL bClear;
};

TEST_F(PieceInterferenceTest, PointSegmentClearanceCases)
{
    const SSegmentCase cases[] = {
        {"horizontal, exactly d away", 0, 0, 10000, 0, 5000, 560, TRUE},
        {"horizontal, d - 1 away", 0, 0, 10000, 0, 5000, -559, FALSE},
        {"vertical, exactly d away", 0, 0, 0, 10000, -560, 5000, TRUE},
        {"vertical, beside the span is clear", 0, 0, 0, 10000, 100, 10600, TRUE},
        // 3-4-5 slope: |4x - 3y| / 5 is the distance.
        {"general, exactly d away", 0, 0, 3000, 4000, 1948, 1664, TRUE},
        {"general, 559.8 away", 0, 0, 3000, 4000, 1950, 1667, FALSE},
        {"general, foot beyond the end", 0, 0, 3000, 4000, 3500, 4700, TRUE},
        {"near an end point", 0, 0, 3000, 4000, 3300, 4300, FALSE},
        // Steeper than 600:1 counts as vertical at the first end point's x: the true
        // distance would be 559.0.
        {"601:1 measured as vertical", 0, 0, 2, 1202, 560, 600, TRUE},
        {"601:1 too close", 0, 0, 2, 1202, -559, 600, FALSE},
        {"exactly 600:1 is a general segment", 0, 0, 2, 1200, 560, 600, FALSE},
        {"flatter than 1:600 measured as horizontal", 0, 0, 1202, 2, 600, 560, TRUE},
        {"the segment is truncated first", 0.9, 0.9, 10000.7, 0.2, 5000, 560, TRUE},
        {"truncated toward zero", -0.9, -0.9, 10000.7, -0.2, 5000, -560, TRUE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(PointSegmentClearance(c.x1, c.y1, c.x2, c.y2, c.x, c.y), c.bClear);
    }
}

TEST_F(PieceInterferenceTest, PointSegmentClearanceFollowsThePieceDistance)
{
    g_Settings.m_nPieceDistance = 1;
    EXPECT_TRUE(PointSegmentClearance(0, 0, 10000, 0, 5000, 40));
    EXPECT_FALSE(PointSegmentClearance(0, 0, 10000, 0, 5000, 39));
    // A distance that does not fit an int still compares without overflow.
    g_Settings.m_nPieceDistance = INT_MAX;
    EXPECT_FALSE(PointSegmentClearance(0, 0, 10000, 0, 5000, 2000000000));
    g_Settings.m_nPieceDistance = 0;
    EXPECT_TRUE(PointSegmentClearance(0, 0, 10000, 0, 5000, 0));
}

TEST_F(PieceInterferenceTest, PointSegmentClearanceAtTheCoordinateLimits)
{
    // The diagonal passes (0, -1500); its products do not fit 64 bits.
    EXPECT_FALSE(PointSegmentClearance(INT_MIN, INT_MIN, INT_MAX, INT_MAX - 3000, 0, -1500));
    EXPECT_TRUE(PointSegmentClearance(INT_MIN, INT_MIN, INT_MAX, INT_MAX - 3000, 0, 100));
    EXPECT_TRUE(PointSegmentClearance(INT_MIN, INT_MIN, INT_MAX, INT_MAX - 3000, INT_MAX, INT_MIN));
}

TEST_F(PieceInterferenceTest, PointOutlineClearanceIncludesTheClosingEdge)
{
    // An open outline: the edge from (0, 4000) back to (0, 0) still counts.
    auto pOutline = MakeCurve({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}});
    EXPECT_FALSE(PointOutlineClearance(pOutline.get(), -300, 2000));
    EXPECT_TRUE(PointOutlineClearance(pOutline.get(), -560, 2000));
    EXPECT_TRUE(PointOutlineClearance(pOutline.get(), 2000, 2000));
}

TEST_F(PieceInterferenceTest, PointOutlineClearanceIgnoresTinyEdges)
{
    g_Settings.m_nPieceDistance = 1; // 40 units
    // A notch of two edges under 5 units in x and y: its tip (2004, 4004) is the end point
    // of no edge that is tested.
    auto pOutline = MakeClosedCurve({{0, 0},
                                     {4000, 0},
                                     {4000, 4000},
                                     {2008, 4000},
                                     {2004, 4004},
                                     {2000, 4000},
                                     {0, 4000},
                                     {0, 0}});
    EXPECT_TRUE(PointOutlineClearance(pOutline.get(), 2004, 4043));
    // The end points of the neighbouring edges are still tested.
    EXPECT_FALSE(PointOutlineClearance(pOutline.get(), 2008, 4039));
}

TEST_F(PieceInterferenceTest, PointOutlineClearanceTestsTheFirstPointFirst)
{
    // A one-point outline has only tiny edges: only its point is measured.
    auto pOutline = MakeCurve({{100, 100}});
    EXPECT_FALSE(PointOutlineClearance(pOutline.get(), 100, 659));
    EXPECT_TRUE(PointOutlineClearance(pOutline.get(), 100, 660));
}

TEST_F(PieceInterferenceTest, PiecesInterfereCases)
{
    const auto square = Rect(0, 0, 4000, 4000);
    struct SCase
    {
        const char* szName;
        std::vector<CPoint> other;
        int nResult;
    } cases[] = {
        {"far apart", Rect(10000, 0, 14000, 4000), 1},
        {"exactly d apart", Rect(4560, 0, 8560, 4000), 1},
        {"d - 1 apart", Rect(4559, 0, 8559, 4000), 0},
        {"touching edges do not cross", Rect(4000, 0, 8000, 4000), 0},
        {"overlapping", Rect(3000, 1000, 7000, 3000), -1},
        {"inside, farther than d from the edges", Rect(1000, 1000, 3000, 3000), 1},
        {"inside, too close to an edge", Rect(1000, 1000, 3500, 3000), 0},
        {"diagonal neighbour within the box reach", Rect(4390, 4390, 8000, 8000), 0},
        {"diagonal neighbour just clear", Rect(4396, 4396, 8000, 8000), 1},
    };
    auto pA = PieceOf(square);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        auto pB = PieceOf(c.other);
        EXPECT_EQ(PiecesInterfere(pA.get(), pB.get()), c.nResult);
        EXPECT_EQ(PiecesInterfere(pB.get(), pA.get()), c.nResult);
    }
}

TEST_F(PieceInterferenceTest, CrossingOutlinesWinOverDistantVertices)
{
    // A plus sign: every vertex of each bar lies far from the other bar's edges.
    auto pA = PieceOf(Rect(0, 4000, 20000, 4100));
    auto pB = PieceOf(Rect(10000, 0, 10100, 20000));
    EXPECT_TRUE(OutlinesIntersect(pA.get(), pB.get()));
    EXPECT_EQ(PiecesInterfere(pA.get(), pB.get()), -1);
}

TEST_F(PieceInterferenceTest, TheBoxTestUsesTheStoredBoxes)
{
    // The stored box of A says it ends d left of B, although its points reach into B's
    // neighbourhood: the pieces count as clear without any point test.
    auto pA = PieceOf(Rect(0, 0, 4000, 4000));
    auto pB = PieceOf(Rect(4100, 0, 8000, 4000));
    pA->GetFirstCurve()->m_nMaxX = 3540;
    EXPECT_EQ(PiecesInterfere(pA.get(), pB.get()), 1);
    pA->GetFirstCurve()->m_nMaxX = 3541;
    EXPECT_EQ(PiecesInterfere(pA.get(), pB.get()), 0);
}

TEST_F(PieceInterferenceTest, OnlyTheFirstCurveCounts)
{
    auto pA = PieceOf(Rect(0, 0, 4000, 4000));
    // An inner curve of A reaching out over B is ignored.
    pA->m_arrCurves.push_back(MakeClosedCurve(Rect(3000, 1000, 9000, 2000)));
    auto pB = PieceOf(Rect(6000, 0, 10000, 4000));
    EXPECT_FALSE(OutlinesIntersect(pA.get(), pB.get()));
    EXPECT_EQ(PiecesInterfere(pA.get(), pB.get()), 1);
}

TEST_F(PieceInterferenceTest, TheClosingEdgeOfAnOpenOutlineNeverCrosses)
{
    // A's outline is open along its left side, which B's bar crosses: no crossing is seen,
    // and B's vertices keep the distance from every edge, the closing one included.
    auto pA = std::make_unique<CPiece>();
    pA->m_arrCurves.push_back(MakeCurve({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}));
    pA->RecalcBoundingBox();
    auto pB = PieceOf(Rect(-2000, 1000, 1000, 1100));
    EXPECT_FALSE(OutlinesIntersect(pA.get(), pB.get()));
    EXPECT_EQ(PiecesInterfere(pA.get(), pB.get()), 1);
    // A bar ending 300 units inside the open side comes too close to the closing edge.
    auto pC = PieceOf(Rect(-2000, 1000, 300, 1100));
    EXPECT_EQ(PiecesInterfere(pA.get(), pC.get()), 0);
}

TEST_F(PieceInterferenceTest, EmptyPiecesAreClearOfEverything)
{
    // Regression: a piece without curves or an outline without points was read out of range.
    auto pA = PieceOf(Rect(0, 0, 4000, 4000));
    auto pNoCurves = std::make_unique<CPiece>();
    auto pNoPoints = std::make_unique<CPiece>();
    pNoPoints->m_arrCurves.push_back(MakeCurve({}));
    for (const CPiece* pEmpty : {pNoCurves.get(), pNoPoints.get()})
    {
        EXPECT_EQ(PiecesInterfere(pA.get(), pEmpty), 1);
        EXPECT_EQ(PiecesInterfere(pEmpty, pA.get()), 1);
        EXPECT_EQ(PiecesInterfere(pEmpty, pEmpty), 1);
        EXPECT_FALSE(OutlinesIntersect(pA.get(), pEmpty));
        EXPECT_FALSE(OutlinesIntersect(pEmpty, pA.get()));
    }
    EXPECT_TRUE(PointOutlineClearance(pNoPoints->GetFirstCurve(), 0, 0));
}

TEST(BoxGridTest, QueriesMatchAPlainScan)
{
    // Small, large, flat, empty and far-away boxes mixed, so that cells, the list of large
    // boxes and the plain scan of wide queries all answer.
    std::vector<SGridBox> boxes;
    unsigned seed = 12345;
    auto next = [&seed](int n)
    {
        seed = seed * 1103515245u + 12345u;
        return static_cast<long long>((seed >> 8) % static_cast<unsigned>(n));
    };
    for (int i = 0; i < 600; ++i)
    {
        const long long x = next(100000) - 50000, y = next(100000) - 50000;
        const long long w = (i % 17 == 0) ? next(80000) : next(3000);
        const long long h = (i % 13 == 0) ? 0 : next(3000);
        boxes.push_back(i % 50 == 0 ? SGridBox{1, 1, 0, 0} : SGridBox{x, y, x + w, y + h});
    }
    boxes.push_back({-(1LL << 40), -5, 1LL << 40, 5});
    const CBoxGrid grid(boxes);
    std::vector<int> out;
    for (int q = 0; q < 400; ++q)
    {
        const long long x = next(120000) - 60000, y = next(120000) - 60000;
        const long long s = (q % 10 == 0) ? next(200000) : next(4000);
        const SGridBox query{x, y, x + s, y + next(4000)};
        grid.Query(query, out);
        std::vector<int> expected;
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            if (boxes[i].Overlaps(query))
                expected.push_back(static_cast<int>(i));
        }
        ASSERT_EQ(out, expected) << "query " << q;
    }
}
} // namespace
