// The interference test skips edge and vertex pairs by their boxes and uses a grid for large
// outlines; these tests hold it to the plain version that compares every edge with every
// edge and every vertex with every edge.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>

#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/BoxGrid.h"
#include "geometry/GeomUtil.h"
#include "geometry/Piece.h"
#include "geometry/PieceInterference.h"
#include "geometry/RingCycle.h"

namespace
{
class PieceInterferenceEquivalenceTest : public CurveTest
{
protected:
    void SetUp() override
    {
        CurveTest::SetUp();
        m_nSaved = g_Settings.m_nPieceDistance;
    }
    void TearDown() override
    {
        g_Settings.m_nPieceDistance = m_nSaved;
        CurveTest::TearDown();
    }

private:
    int m_nSaved = 0;
};

BOOL RefOutlinesIntersect(const CPiece* a, const CPiece* b)
{
    const CPointArray& pa = a->GetFirstCurve()->Pts();
    const CPointArray& pb = b->GetFirstCurve()->Pts();
    for (std::size_t i = 0; i + 1 < pa.size(); ++i)
        for (std::size_t j = 0; j + 1 < pb.size(); ++j)
            if (SegmentsIntersect(pa[i].x, pa[i].y, pa[i + 1].x, pa[i + 1].y, pb[j].x, pb[j].y,
                                  pb[j + 1].x, pb[j + 1].y))
                return TRUE;
    return FALSE;
}

int RefPiecesInterfere(const CPiece* a, const CPiece* b)
{
    if (RefOutlinesIntersect(a, b))
        return -1;
    const CCurve* pA = a->GetFirstCurve();
    const CCurve* pB = b->GetFirstCurve();
    const long long d = static_cast<long long>(g_Settings.m_nPieceDistance) * 40;
    if (pA->m_nMinX >= pB->m_nMaxX + d || pB->m_nMinX >= pA->m_nMaxX + d ||
        pA->m_nMinY >= pB->m_nMaxY + d || pB->m_nMinY >= pA->m_nMaxY + d)
        return 1;
    for (const CPoint& p : pA->Pts())
        if (!PointOutlineClearance(pB, p.x, p.y))
            return 0;
    for (const CPoint& p : pB->Pts())
        if (!PointOutlineClearance(pA, p.x, p.y))
            return 0;
    return 1;
}

// A star-shaped outline of n points round (cx, cy): radii vary, some steps are tiny, some
// outlines are left open.
std::unique_ptr<CPiece> RandomPiece(std::mt19937& rng, long long cx, long long cy, int r, int n)
{
    std::uniform_real_distribution<double> jitter(0.35, 1.0);
    std::uniform_int_distribution<int> pct(0, 99);
    auto pCurve = std::make_unique<CCurve>();
    CPointArray& pts = pCurve->Pts();
    const double a0 = jitter(rng) * 6.283185307;
    for (int k = 0; k < n; ++k)
    {
        if (k > 0 && pct(rng) < 10)
        {
            // A step under 5 units in x and y.
            const CPoint& p = pts.back();
            pts.push_back(CPoint(p.x + pct(rng) % 9 - 4, p.y + pct(rng) % 9 - 4));
            continue;
        }
        const double a = a0 + 6.283185307 * k / n;
        const double rr = r * jitter(rng);
        pts.push_back(CPoint(static_cast<int>(cx + std::cos(a) * rr),
                             static_cast<int>(cy + std::sin(a) * rr)));
    }
    if (pct(rng) < 85)
        pts.push_back(pts.front());
    pCurve->m_nTool = TOOL_MILL3;
    pCurve->CheckClosed();
    pCurve->CalcBoundingBox();
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves.push_back(std::move(pCurve));
    pPiece->RecalcBoundingBox();
    // Now and then a stale stored box, as after a move without a box update.
    if (pct(rng) < 5)
        pPiece->GetFirstCurve()->m_nMaxX -= 300;
    return pPiece;
}

TEST_F(PieceInterferenceEquivalenceTest, MatchesThePlainTestOnRandomPairs)
{
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> pct(0, 99);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int anDistance[] = {14, 1, 0, 50};
    int anSeen[3] = {0, 0, 0};
    int nLarge = 0;
    for (int iter = 0; iter < 1000; ++iter)
    {
        g_Settings.m_nPieceDistance = anDistance[iter % 4];
        const int d = g_Settings.m_nPieceDistance * 40;
        const bool bLarge = pct(rng) < 6;
        const int nA = bLarge ? 150 + pct(rng) * 3 : 3 + pct(rng) % 40;
        const int nB = bLarge ? 150 + pct(rng) * 3 : 3 + pct(rng) % 40;
        const int rA = 200 + static_cast<int>(unit(rng) * 8000);
        const int rB = 200 + static_cast<int>(unit(rng) * 8000);
        // Far from the origin now and then, where the products need more than 64 bits.
        const long long base = pct(rng) < 5 ? 2000000000LL : 0;
        // Centres from overlapping to a little beyond the distance.
        const double gap = unit(rng) * (rA + rB + 2.0 * d + 100);
        const double dir = unit(rng) * 6.283185307;
        auto pA = RandomPiece(rng, base, -base, rA, nA);
        auto pB = RandomPiece(rng, base + static_cast<long long>(std::cos(dir) * gap),
                              -base + static_cast<long long>(std::sin(dir) * gap), rB, nB);
        SCOPED_TRACE("iteration " + std::to_string(iter));
        ASSERT_EQ(OutlinesIntersect(pA.get(), pB.get()), RefOutlinesIntersect(pA.get(), pB.get()));
        const int r = RefPiecesInterfere(pA.get(), pB.get());
        ASSERT_EQ(PiecesInterfere(pA.get(), pB.get()), r);
        ASSERT_EQ(PiecesInterfere(pB.get(), pA.get()), RefPiecesInterfere(pB.get(), pA.get()));
        ++anSeen[r + 1];
        if (bLarge && r != 1)
            ++nLarge;
    }
    // Every outcome occurs often, also for outlines large enough for the grid.
    EXPECT_GT(anSeen[0], 80);
    EXPECT_GT(anSeen[1], 80);
    EXPECT_GT(anSeen[2], 80);
    EXPECT_GT(nLarge, 20);
}

TEST_F(PieceInterferenceEquivalenceTest, MatchesThePlainTestNearTheDistance)
{
    // Pairs of large outlines that nearly touch: most vertices are near the other outline,
    // so the grid answers nearly every question, and the answer hinges on single units.
    g_Settings.m_nPieceDistance = 14;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> shift(-40, 40);
    int anSeen[3] = {0, 0, 0};
    for (int iter = 0; iter < 16; ++iter)
    {
        SCOPED_TRACE("iteration " + std::to_string(iter));
        auto pA = std::make_unique<CPiece>();
        auto pB = std::make_unique<CPiece>();
        auto pCa = std::make_unique<CCurve>();
        auto pCb = std::make_unique<CCurve>();
        // Every fourth pair is apart by more than the distance plus the jitter.
        const int nGap = (iter % 4 == 0) ? 960 : 860;
        // Two combs facing each other across a gap of about 560 units.
        for (int k = 0; k <= 400; ++k)
        {
            pCa->Pts().push_back(CPoint(k * 50, (k % 2) * 300 + shift(rng)));
            pCb->Pts().push_back(CPoint(k * 50 + 25, nGap + (k % 2) * 300 + shift(rng)));
        }
        // Most times one tooth of B reaches down between or into A's teeth: a few edge
        // pairs cross, or none.
        if (iter % 4 != 0)
            pCb->Pts()[static_cast<std::size_t>(37 * iter % 400)].y -= 800 + 80 * (iter % 5);
        pCa->Pts().push_back(CPoint(20000, -3000));
        pCa->Pts().push_back(CPoint(0, -3000));
        pCa->Pts().push_back(pCa->Pts().front());
        pCb->Pts().push_back(CPoint(20025, 4000));
        pCb->Pts().push_back(CPoint(25, 4000));
        pCb->Pts().push_back(pCb->Pts().front());
        pCa->CalcBoundingBox();
        pCb->CalcBoundingBox();
        pA->m_arrCurves.push_back(std::move(pCa));
        pB->m_arrCurves.push_back(std::move(pCb));
        const int r = RefPiecesInterfere(pA.get(), pB.get());
        ASSERT_EQ(PiecesInterfere(pA.get(), pB.get()), r);
        ASSERT_EQ(PiecesInterfere(pB.get(), pA.get()), RefPiecesInterfere(pB.get(), pA.get()));
        ++anSeen[r + 1];
    }
    EXPECT_GT(anSeen[0], 3);
    EXPECT_GT(anSeen[1], 1);
    EXPECT_GT(anSeen[2], 1);
}
// A copy of the piece's first curve: started at another point (often amid tiny edges, where
// the first point is measured on its own), now and then backwards or with a point doubled.
std::unique_ptr<CPiece> CopyOfOutline(std::mt19937& rng, const CPiece& piece)
{
    std::uniform_int_distribution<int> pct(0, 99);
    std::vector<CPoint> pts = piece.GetFirstCurve()->Pts();
    const bool bRing = pts.size() > 1 && pts.front() == pts.back();
    if (bRing)
        pts.pop_back();
    const std::size_t n = pts.size();
    std::size_t nStart = static_cast<std::size_t>(pct(rng)) % n;
    auto tiny = [&](std::size_t i, std::size_t j)
    { return std::abs(pts[i].x - pts[j].x) < 5 && std::abs(pts[i].y - pts[j].y) < 5; };
    const bool bAmidTinyEdges = pct(rng) < 50;
    for (std::size_t k = 0; k < n && bAmidTinyEdges; ++k)
    {
        if (tiny((k + n - 1) % n, k) && tiny(k, (k + 1) % n))
        {
            nStart = k;
            break;
        }
    }
    std::rotate(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(nStart), pts.end());
    if (pct(rng) < 30)
        std::reverse(pts.begin(), pts.end());
    if (pct(rng) < 20)
    {
        const std::size_t k = static_cast<std::size_t>(pct(rng)) % pts.size();
        pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(k), pts[k]);
    }
    if (bRing)
        pts.push_back(pts.front());
    auto pCopy = std::make_unique<CPiece>();
    pCopy->m_arrCurves.push_back(MakeClosedCurve(pts));
    pCopy->RecalcBoundingBox();
    return pCopy;
}

// The outline with its right-most corner drawn as a tip 3 units further right between edges
// too short to be measured.
void AddTip(CPiece& piece)
{
    CPointArray& pts = piece.GetFirstCurve()->Pts();
    if (pts.size() < 4 || pts.front() != pts.back())
        return;
    pts.pop_back();
    const auto it = std::max_element(pts.begin(), pts.end(),
                                     [](const CPoint& a, const CPoint& b) { return a.x < b.x; });
    const CPoint w = *it;
    *it = CPoint(w.x, w.y + 2);
    pts.insert(it, {CPoint(w.x, w.y - 2), CPoint(w.x + 3, w.y)});
    pts.push_back(pts.front());
    piece.RecalcBoundingBox();
}

// A piece whose one vertex lies 1.5 units within the distance d right of s, between edges
// too short to be measured, and whose other points lie further right: of an outline whose
// right-most tip is s, only s's own test finds it too close.
std::unique_ptr<CPiece> ProbeOf(const CPoint& s, int d)
{
    auto at = [&](double dx, int dy)
    { return CPoint(static_cast<int>(std::lround(s.x + dx)), s.y + dy); };
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves.push_back(
        MakeClosedCurve({at(d + 1500, 100), at(d + 1500, -100), at(d + 1, -2), at(d - 1.5, 0),
                         at(d + 1, 2), at(d + 1500, 100)}));
    pPiece->RecalcBoundingBox();
    return pPiece;
}

TEST_F(PieceInterferenceEquivalenceTest, CopiesOfOneClassInterfereAlike)
{
    // Copies of one outline, tested against random neighbours and against probes just within
    // the distance of their first points: any two of one class give the same answers in
    // either place.
    std::mt19937 rng(31);
    std::uniform_int_distribution<int> pct(0, 99);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int anDistance[] = {14, 0, 50};
    int anAlike[3] = {0, 0, 0};
    int nProbed = 0;
    for (int iter = 0; iter < 300; ++iter)
    {
        SCOPED_TRACE("iteration " + std::to_string(iter));
        g_Settings.m_nPieceDistance = anDistance[iter % 3];
        const int d = g_Settings.m_nPieceDistance * 40;
        auto pA = RandomPiece(rng, 0, 0, 300 + pct(rng) * 40, 3 + pct(rng) % 30);
        // The test reads the stored boxes, which the spacing check makes current first.
        pA->RecalcBoundingBox();
        if (pct(rng) < 50)
            AddTip(*pA);
        std::vector<std::unique_ptr<CPiece>> copies;
        for (int k = 0; k < 8; ++k)
            copies.push_back(CopyOfOutline(rng, *pA));
        copies.push_back(std::move(pA));
        // The classes of copies the spacing check would test once.
        std::vector<SRingItem> items;
        std::vector<std::unique_ptr<CPiece>> neighbours, probes;
        for (const auto& pCopy : copies)
        {
            const CPointArray& pts = pCopy->GetFirstCurve()->Pts();
            const SGridBox box = BoxOfPoints(pts);
            const std::optional<CPoint> lone = LoneFirstPoint(pts);
            items.push_back({&pts,
                             {CPoint(static_cast<int>(box.nMinX), static_cast<int>(box.nMinY)),
                              CPoint(static_cast<int>(box.nMaxX), static_cast<int>(box.nMaxY)),
                              CPoint(lone ? 1 : 0, 0), lone.value_or(CPoint())}});
            probes.push_back(ProbeOf(pts.front(), d));
        }
        const std::vector<int> anClass = NumberRingClasses(items, false);
        for (int k = 0; k < 6; ++k)
        {
            const double gap = unit(rng) * (5000 + 2.0 * d);
            const double dir = unit(rng) * 6.283185307;
            neighbours.push_back(RandomPiece(rng, static_cast<long long>(std::cos(dir) * gap),
                                             static_cast<long long>(std::sin(dir) * gap),
                                             200 + pct(rng) * 30, 3 + pct(rng) % 30));
        }
        std::vector<const CPiece*> others;
        for (const auto& pB : neighbours)
            others.push_back(pB.get());
        for (const auto& pProbe : probes)
            others.push_back(pProbe.get());
        for (const CPiece* pB : others)
        {
            for (std::size_t u = 0; u < copies.size(); ++u)
                for (std::size_t v = u + 1; v < copies.size(); ++v)
                {
                    if (anClass[u] != anClass[v])
                        continue;
                    const int r = PiecesInterfere(copies[u].get(), pB);
                    ASSERT_EQ(PiecesInterfere(copies[v].get(), pB), r);
                    ASSERT_EQ(PiecesInterfere(pB, copies[v].get()),
                              PiecesInterfere(pB, copies[u].get()));
                    ++anAlike[r + 1];
                }
        }
        // How often a probe sets apart copies started elsewhere.
        for (std::size_t u = 0; u < copies.size(); ++u)
            for (std::size_t v = 0; v < copies.size() && d > 0; ++v)
                nProbed += anClass[u] != anClass[v] &&
                           PiecesInterfere(copies[u].get(), probes[u].get()) !=
                               PiecesInterfere(copies[v].get(), probes[u].get());
    }
    // All outcomes occur often, and probes tell copies apart that are no class.
    EXPECT_GT(anAlike[0], 100);
    EXPECT_GT(anAlike[1], 100);
    EXPECT_GT(anAlike[2], 100);
    EXPECT_GT(nProbed, 20);
}

TEST_F(PieceInterferenceEquivalenceTest, InterleavedCombsCrossAtOnePlaceOrNone)
{
    // Spikes of A point up between spikes of B pointing down: every edge of each lies in
    // the other's box, so the crossing test goes through the grid, and one spike of B
    // shifted sideways decides whether any pair crosses at all.
    g_Settings.m_nPieceDistance = 14;
    int anSeen[2] = {0, 0};
    for (int iter = 0; iter < 20; ++iter)
    {
        SCOPED_TRACE("iteration " + std::to_string(iter));
        const int nTooth = 7 * iter % 120;
        const int nShift = 12 * (iter % 6); // 0 .. 60 units; a spike tip is 10 wide
        std::vector<CPoint> a, b;
        for (int k = 0; k < 120; ++k)
        {
            a.insert(a.end(), {{100 * k, 0}, {100 * k + 10, 1000}, {100 * k + 20, 0}});
            const int s = (k == nTooth) ? -nShift : 0;
            b.insert(b.end(),
                     {{100 * k + 40, 1100}, {100 * k + 50 + s, 100}, {100 * k + 60, 1100}});
        }
        a.insert(a.end(), {{12000, -500}, {0, -500}, {0, 0}});
        b.insert(b.end(), {{12000, 1600}, {40, 1600}, {40, 1100}});
        auto pA = std::make_unique<CPiece>();
        auto pB = std::make_unique<CPiece>();
        pA->m_arrCurves.push_back(MakeClosedCurve(a));
        pB->m_arrCurves.push_back(MakeClosedCurve(b));
        const BOOL bCross = RefOutlinesIntersect(pA.get(), pB.get());
        ASSERT_EQ(OutlinesIntersect(pA.get(), pB.get()), bCross);
        ASSERT_EQ(OutlinesIntersect(pB.get(), pA.get()), RefOutlinesIntersect(pB.get(), pA.get()));
        ++anSeen[bCross ? 1 : 0];
    }
    EXPECT_GT(anSeen[0], 3);
    EXPECT_GT(anSeen[1], 3);
}
} // namespace
