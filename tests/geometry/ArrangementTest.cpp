/*
 * Tests CArrangement, which takes point chains through AddChain and, after Build, gives an outer
 * face as a cyclic list of vertex indices plus a list of bounded faces. Each arrangement case
 * reduces the outer face to its corners and compares them with a list walked by hand, then counts
 * the bounded faces. CChainBoxTree is checked against a brute-force test on random chains: every
 * reported pair of segments must have bounding boxes within a margin, each such pair must be
 * reported, and no pair may be reported twice.
 */
#include <algorithm>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "geometry/Arrangement.h"
#include "geometry/ChainBoxTree.h"
#include "platform/Types.h"

namespace
{
// Corners of the square of side s whose lowest-left corner is (x, y), with no repeated closing
// point; e.g. Square(0, 0, 10) gives (0,0), (10,0), (10,10), (0,10).
std::vector<SGridPt> Square(int x, int y, int s)
{
    return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
}

// The outer face's corners, as points, without the vertices on straight runs.
std::vector<SGridPt> OuterCorners(const CArrangement& a)
{
    std::vector<SGridPt> pts;
    for (int v : a.OuterFace().anVertex)
        pts.push_back({static_cast<int>(a.VertexX(v)), static_cast<int>(a.VertexY(v))});
    std::vector<SGridPt> out;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        // Each point is judged with its two cyclic neighbours, so the first and last points wrap
        // around the list.
        const SGridPt& p = pts[(i + pts.size() - 1) % pts.size()];
        const SGridPt& q = pts[i];
        const SGridPt& r = pts[(i + 1) % pts.size()];
        const long long cross = static_cast<long long>(q.x - p.x) * (r.y - q.y) -
                                static_cast<long long>(q.y - p.y) * (r.x - q.x);
        const long long dot = static_cast<long long>(q.x - p.x) * (r.x - q.x) +
                              static_cast<long long>(q.y - p.y) * (r.y - q.y);
        // A point is dropped only when the walk goes straight on through it (cross 0, dot > 0);
        // e.g. (0,0), (5,0), (10,0) gives cross 0 and dot 25, so (5,0) goes. A spike tip reverses
        // the walk (dot < 0), and a repeated point gives dot 0, so both are kept.
        if (cross != 0 || dot <= 0)
            out.push_back(q);
    }
    return out;
}

TEST(ArrangementTest, OuterFaceOfCrossingSquaresIsTheirUnion)
{
    // Every test adds all chains first and calls Build before reading any face.
    CArrangement a;
    a.AddChain(Square(0, 0, 10));
    a.AddChain(Square(5, 5, 10));
    a.Build();
    // Walked clockwise from the lowest-leftmost point.
    const std::vector<SGridPt> expected = {{0, 0},   {0, 10}, {5, 10}, {5, 15},
                                           {15, 15}, {15, 5}, {10, 5}, {10, 0}};
    // The crossings (5,10) and (10,5) become vertices of the outer face, while the inner corners
    // (10,10) and (5,5) lie inside the union and are absent.
    EXPECT_EQ(OuterCorners(a), expected);
    // The two lunes and the middle.
    EXPECT_EQ(a.BoundedFaces().size(), 3u);
}

TEST(ArrangementTest, SharedEdgesAndTouchingPointsAreExact)
{
    // Each case gives the input chains, the expected corner walk of the outer face and the
    // expected number of bounded faces.
    struct Case
    {
        const char* name;
        std::vector<std::vector<SGridPt>> chains;
        std::vector<SGridPt> corners;
        size_t nBounded;
    };
    // Where two shapes meet at a single point, (10,10) in the second case and (10,5) in the
    // fourth, that point appears twice in the walk, once for each side the outer face passes it
    // on.
    const Case cases[] = {
        {"squares sharing part of an edge",
         {Square(0, 0, 10), Square(10, 4, 10)},
         {{0, 0}, {0, 10}, {10, 10}, {10, 14}, {20, 14}, {20, 4}, {10, 4}, {10, 0}},
         2},
        {"squares touching at a corner",
         {Square(0, 0, 10), Square(10, 10, 10)},
         {{0, 0}, {0, 10}, {10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 0}},
         2},
        // A chain that runs straight back on itself encloses nothing: the outer face goes
        // round both sides of it.
        {"a spike", {{{0, 0}, {30, 0}}}, {{0, 0}, {30, 0}}, 0},
        {"a corner of one on the edge of the other",
         {Square(0, 0, 10), {{10, 5}, {20, 0}, {20, 10}}},
         {{0, 0}, {0, 10}, {10, 10}, {10, 5}, {20, 10}, {20, 0}, {10, 5}, {10, 0}},
         2},
    };
    for (const Case& c : cases)
    {
        // Labels any failure below with the case name.
        SCOPED_TRACE(c.name);
        CArrangement a;
        for (const auto& chain : c.chains)
            a.AddChain(chain);
        a.Build();
        EXPECT_EQ(OuterCorners(a), c.corners);
        EXPECT_EQ(a.BoundedFaces().size(), c.nBounded);
    }
}

TEST(ArrangementTest, LoopOfAChainIsCutAwayFromTheOuterFace)
{
    // A square whose bottom edge makes a small loop outwards and back across itself.
    CArrangement a;
    // The segment from (30,-10) to (25,5) crosses the bottom edge at about (26.7, 0); it is the
    // only crossing in this chain.
    a.AddChain({{0, 0}, {40, 0}, {30, -10}, {25, 5}, {100, 0}, {100, 100}, {0, 100}});
    a.Build();
    const std::vector<int> face = a.OuterFace().anVertex;
    // The crossing point of the loop is a vertex of the outer face, and the loop's far
    // corner at (30, -10) is not cut away since it bulges out.
    bool bCrossing = false, bTip = false;
    for (int v : face)
    {
        // A negative ChainPointOf marks a vertex that is not one of the input points, which here
        // can only be the crossing on the bottom edge.
        bCrossing |= a.ChainPointOf(v) < 0;
        bTip |= a.VertexX(v) == 30 && a.VertexY(v) == -10;
    }
    EXPECT_TRUE(bCrossing);
    EXPECT_TRUE(bTip);
}

TEST(ChainBoxTreeTest, PairsMatchEveryPairOfBoxes)
{
    // The fixed seed makes all 400 random cases the same on every run.
    std::mt19937 rng(8);
    for (int iter = 0; iter < 400; ++iter)
    {
        std::vector<CPoint> p, q;
        CPoint c(0, 0);
        for (int i = static_cast<int>(rng() % 80) + 2; i > 0; --i)
        {
            // Three steps in four move at most 40 units per axis and the rest at most 900, so the
            // chains mix dense clusters with long jumps.
            const int s = rng() % 4 ? 40 : 900;
            c = CPoint(c.x + static_cast<int>(rng() % (2 * s + 1)) - s,
                       c.y + static_cast<int>(rng() % (2 * s + 1)) - s);
            p.push_back(c);
        }
        // The second chain is independent points in [-750, 749] on each axis, so its segments are
        // long and scattered.
        for (int i = static_cast<int>(rng() % 30) + 2; i > 0; --i)
            q.push_back(
                CPoint(static_cast<int>(rng() % 1500) - 750, static_cast<int>(rng() % 1500) - 750));
        // The margin is zero in about two cases out of three, otherwise 0 to 79.
        const long long m = rng() % 3 ? 0 : rng() % 80;
        // Two segments are near when their bounding boxes overlap once the first box grows by m on
        // every side; boxes that only touch count as near.
        auto near = [m](const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1)
        {
            return std::min(a0.x, a1.x) - m <= std::max(b0.x, b1.x) &&
                   std::min(b0.x, b1.x) <= std::max(a0.x, a1.x) + m &&
                   std::min(a0.y, a1.y) - m <= std::max(b0.y, b1.y) &&
                   std::min(b0.y, b1.y) <= std::max(a0.y, a1.y) + m;
        };
        std::set<std::pair<size_t, size_t>> got, want;
        CChainBoxTree<CPoint> tp(p.data(), p.size()), tq(q.data(), q.size());
        tp.ForEachPair(m,
                       [&](size_t i, size_t j)
                       {
                           // A false insert means ForEachPair reported the same pair twice.
                           EXPECT_TRUE(got.insert({i, j}).second);
                           return true;
                       });
        // Segment i runs from p[i] to p[i + 1]. Pairs are unordered with i < j, and neighbours
        // with j = i + 1, which share a point and so are always near, are expected too.
        for (size_t i = 0; i + 1 < p.size(); ++i)
            for (size_t j = i + 1; j + 1 < p.size(); ++j)
                if (near(p[i], p[i + 1], p[j], p[j + 1]))
                    want.insert({i, j});
        ASSERT_EQ(got, want);
        got.clear();
        want.clear();
        tp.ForEachPairWith(tq, m,
                           [&](size_t i, size_t j)
                           {
                               EXPECT_TRUE(got.insert({i, j}).second);
                               return true;
                           });
        // Between the two trees the pairs are ordered, with i indexing p and j indexing q, and
        // every combination is checked.
        for (size_t i = 0; i + 1 < p.size(); ++i)
            for (size_t j = 0; j + 1 < q.size(); ++j)
                if (near(p[i], p[i + 1], q[j], q[j + 1]))
                    want.insert({i, j});
        ASSERT_EQ(got, want);
    }
}
} // namespace
