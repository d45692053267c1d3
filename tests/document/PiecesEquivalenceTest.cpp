// Building pieces and the spacing check pick the pairs worth testing by their boxes; these
// tests hold them to the plain versions that test every pair, on random pages.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "geometry/PieceInterference.h"
#include "support/PlainNesting.h"

namespace
{
class PiecesEquivalenceTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        m_nDistance = g_Settings.m_nPieceDistance;
        g_Settings.m_nPieceDistance = 14;
    }
    void TearDown() override
    {
        g_Settings.m_nPieceDistance = m_nDistance;
        DocTest::TearDown();
    }

private:
    int m_nDistance = 0;
};

void RefBuildPieces(CTAVIDoc& doc)
{
    CCurveList& curves = doc.PageCurves();
    const std::size_t n = curves.size();
    std::vector<char> abCandidate(n, 0);
    for (std::size_t i = 0; i < n; ++i)
    {
        curves[i]->CalcBoundingBox();
        curves[i]->AutoClose();
        curves[i]->SetOutlineFlag();
        abCandidate[i] = curves[i]->m_bOutline ? 1 : 0;
    }
    // Every pair, decided on the candidates as they stand: a candidate that lies in another
    // one that does not lie in it back is no outer contour.
    std::vector<char> abCleared(n, 0);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i)
        {
            if (i != j && abCandidate[i] && abCandidate[j] && PlainInnerTo(*curves[j], *curves[i]))
                abCleared[j] = 1;
        }
    std::vector<char> abTakes; // for the curves left loose: whether they were candidates
    CCurveList loose;
    for (std::size_t i = 0; i < n; ++i)
    {
        curves[i]->CalcBoundingBox();
        if (abCleared[i])
            curves[i]->m_bOutline = FALSE;
        if (!curves[i]->m_bOutline)
        {
            abTakes.push_back(abCandidate[i]);
            loose.push_back(std::move(curves[i]));
            continue;
        }
        auto pPiece = std::make_unique<CPiece>();
        pPiece->m_nMinX = curves[i]->m_nMinX;
        pPiece->m_nMaxX = curves[i]->m_nMaxX;
        pPiece->m_nMinY = curves[i]->m_nMinY;
        pPiece->m_nMaxY = curves[i]->m_nMaxY;
        pPiece->m_arrCurves.push_back(std::move(curves[i]));
        doc.PagePieces().push_back(std::move(pPiece));
    }
    curves.clear();
    // A former candidate goes to the first piece whose outer contour it lies in; any other
    // curve, or one that lies in none, to the first piece that contains a vertex or midpoint.
    CPieceList& pieces = doc.PagePieces();
    for (std::size_t i = 0; i < loose.size(); ++i)
    {
        CCurve* pCurve = loose[i].get();
        CPiece* pOwner = nullptr;
        for (std::size_t k = 0; k < pieces.size() && !pOwner && abTakes[i]; ++k)
        {
            if (PlainLiesIn(*pCurve, *pieces[k]->GetFirstCurve()))
                pOwner = pieces[k].get();
        }
        for (std::size_t k = 0; k < pieces.size() && !pOwner; ++k)
        {
            if (pieces[k]->ContainsCurve(pCurve))
                pOwner = pieces[k].get();
        }
        if (pOwner)
            pOwner->m_arrCurves.push_back(std::move(loose[i]));
        else
            curves.push_back(std::move(loose[i]));
    }
}

void RefCheckPieceSpacing(CTAVIDoc& doc)
{
    CPieceList& pieces = doc.PagePieces();
    for (auto& pPiece : pieces)
        pPiece->m_bTooClose = FALSE;
    const long long d = static_cast<long long>(g_Settings.m_nPieceDistance) * 40;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
        {
            CPiece* pI = pieces[i].get();
            CPiece* pJ = pieces[j].get();
            pI->RecalcBoundingBox();
            pJ->RecalcBoundingBox();
            if (pI->m_nMinX < pJ->m_nMaxX + d && pJ->m_nMinX < pI->m_nMaxX + d &&
                pI->m_nMinY < pJ->m_nMaxY + d && pJ->m_nMinY < pI->m_nMaxY + d &&
                PiecesInterfere(pI, pJ) < 1)
            {
                pI->m_bTooClose = TRUE;
                pJ->m_bTooClose = TRUE;
            }
        }
}

// The ring through the points of ring (whose last point repeats its first), started at its
// point k and backwards when bBack.
std::vector<CPoint> CopyOfRing(std::vector<CPoint> ring, std::size_t k, bool bBack)
{
    ring.pop_back();
    std::rotate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(k % ring.size()),
                ring.end());
    if (bBack)
        std::reverse(ring.begin(), ring.end());
    ring.push_back(ring.front());
    return ring;
}

// A copy of a ring as imports give them: started at another point, now and then backwards,
// with a point doubled, or a unit off.
std::vector<CPoint> RandomCopyOfRing(std::mt19937& rng, const std::vector<CPoint>& ring)
{
    std::uniform_int_distribution<int> pct(0, 99);
    std::vector<CPoint> pts = CopyOfRing(ring, static_cast<std::size_t>(pct(rng)), pct(rng) < 50);
    const int nVariant = pct(rng);
    if (nVariant < 15)
    {
        const std::size_t k = static_cast<std::size_t>(pct(rng)) % pts.size();
        pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(k), pts[k]);
    }
    else if (nVariant < 25)
    {
        const int dx = nVariant % 2, dy = 1 - dx;
        for (CPoint& pt : pts)
            pt = CPoint(pt.x + dx, pt.y + dy);
    }
    return pts;
}

// A star-shaped polygon of n corners round (cx, cy), closed or left a little open.
std::vector<CPoint> Star(std::mt19937& rng, long long cx, long long cy, double r, int n, int nGap)
{
    std::uniform_real_distribution<double> jitter(0.5, 1.0);
    std::vector<CPoint> pts;
    for (int k = 0; k < n; ++k)
    {
        const double a = 6.283185307 * k / n;
        const double rr = r * jitter(rng);
        pts.push_back(CPoint(static_cast<int>(cx + std::cos(a) * rr),
                             static_cast<int>(cy + std::sin(a) * rr)));
    }
    pts.push_back(CPoint(pts.front().x + nGap, pts.front().y));
    return pts;
}

// A page of contours (some nested, some overlapping, a few far out where the box test is not
// trusted), open curves, drill points, and now and then pieces built earlier.
void MakeRandomPage(CTAVIDoc& doc, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pct(0, 99);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    struct SPlace
    {
        double x, y, r;
        CPoint first;       // the corner at angle 0, the one furthest right on the x axis
        std::size_t nCurve; // its place in the page's list
    };
    std::vector<SPlace> contours;
    const int n = 40 + pct(rng);
    for (int k = 0; k < n; ++k)
    {
        const int kind = pct(rng);
        // Every sixth page lies far out, where the box test is not trusted.
        const bool bFar = seed % 6 == 0 || pct(rng) < 3;
        const double far = bFar ? 300000000.0 : 0.0;
        if (kind < 8 && !contours.empty())
        {
            // A thin wedge whose first three points lie just inside another contour's
            // right-most corner and which sticks out far beyond it: the two boxes overlap
            // by some 40 units only.
            const CPoint v = contours[static_cast<std::size_t>(pct(rng)) % contours.size()].first;
            doc.PageCurves().push_back(NewCurve({{v.x - 30, v.y},
                                                 {v.x - 40, v.y + 5},
                                                 {v.x - 40, v.y - 5},
                                                 {v.x + 2000, v.y - 155},
                                                 {v.x + 2000, v.y + 150},
                                                 {v.x - 30, v.y}},
                                                2 + pct(rng) % 5));
        }
        else if (kind < 16 && !contours.empty())
        {
            // A contour along another's edges: the rectangle of its box, the same contour, the
            // same from another of its points, backwards, or moved by a few units. They share
            // the box and lie in each other, or the rectangle holds the contour.
            const SPlace& o = contours[static_cast<std::size_t>(pct(rng)) % contours.size()];
            std::vector<CPoint> pts = doc.PageCurves()[o.nCurve]->Pts();
            const int nVariant = pct(rng) % 5;
            if (nVariant == 3)
                std::reverse(pts.begin(), pts.end());
            if (nVariant == 4)
            {
                const int dx = pct(rng) % 11 - 5, dy = pct(rng) % 11 - 5;
                for (CPoint& pt : pts)
                    pt = CPoint(pt.x + dx, pt.y + dy);
            }
            if (nVariant == 0)
            {
                int x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
                for (const CPoint& pt : pts)
                {
                    x0 = std::min(x0, pt.x);
                    y0 = std::min(y0, pt.y);
                    x1 = std::max(x1, pt.x);
                    y1 = std::max(y1, pt.y);
                }
                pts = {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                if (pct(rng) < 50)
                {
                    // With the same box bevelled at a corner: the two hold each other's first
                    // points and the full one encloses more.
                    const int b = std::min(x1 - x0, y1 - y0) / 4;
                    doc.PageCurves().push_back(NewCurve(
                        {{x0, y0}, {x1, y0}, {x1, y1 - b}, {x1 - b, y1}, {x0, y1}, {x0, y0}},
                        2 + pct(rng) % 5));
                }
            }
            else if (nVariant == 2 && pts.size() > 3 && pts.front() == pts.back())
            {
                pts.pop_back();
                std::rotate(pts.begin(), pts.begin() + 1 + pct(rng) % (pts.size() - 1), pts.end());
                pts.push_back(pts.front());
            }
            doc.PageCurves().push_back(NewCurve(pts, 2 + pct(rng) % 5));
        }
        else if (kind < 22)
        {
            // An L with a square in its notch touching both inner sides, now and then a
            // rectangle sharing the square's right edge, each turned a quarter some times and
            // started anywhere: pieces that touch from outside.
            const long long x0 = static_cast<long long>(unit(rng) * 60000 + far);
            const long long y0 = static_cast<long long>(unit(rng) * 60000);
            const int nTurns = pct(rng) % 4;
            int nLabel = k;
            auto place = [&](std::vector<CPoint> pts)
            {
                for (CPoint& pt : pts)
                {
                    for (int t = 0; t < nTurns; ++t)
                        pt = CPoint(-pt.y, pt.x);
                    pt = CPoint(static_cast<int>(pt.x + x0), static_cast<int>(pt.y + y0));
                }
                pts.pop_back();
                std::rotate(pts.begin(), pts.begin() + pct(rng) % pts.size(), pts.end());
                if (pct(rng) < 50)
                    std::reverse(pts.begin(), pts.end());
                pts.push_back(pts.front());
                doc.PageCurves().push_back(NewCurve(pts, 3 + pct(rng) % 4));
                doc.PageCurves().back()->m_nSrcIndex = nLabel;
                nLabel += 1000;
            };
            place({{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}, {0, 0}});
            place({{2000, 2000}, {3200, 2000}, {3200, 3200}, {2000, 3200}, {2000, 2000}});
            if (pct(rng) < 50)
                place({{3200, 2000}, {3800, 2000}, {3800, 3200}, {3200, 3200}, {3200, 2000}});
            continue;
        }
        else if (kind < 45)
        {
            SPlace p{unit(rng) * 60000, unit(rng) * 60000, 300 + unit(rng) * 6000, {}, 0};
            if (!contours.empty() && pct(rng) < 45)
            {
                const SPlace& o = contours[static_cast<std::size_t>(pct(rng)) % contours.size()];
                p = {o.x + (unit(rng) - 0.5) * o.r,
                     o.y + (unit(rng) - 0.5) * o.r,
                     o.r * (0.2 + 0.7 * unit(rng)),
                     {},
                     0};
            }
            const int nGap = pct(rng) < 10 ? 30 : 0;
            auto pts = pct(rng) < 40
                           ? Star(rng, static_cast<long long>(p.x + far),
                                  static_cast<long long>(p.y), p.r, 4, nGap)
                           : Star(rng, static_cast<long long>(p.x + far),
                                  static_cast<long long>(p.y), p.r, 5 + pct(rng) % 30, nGap);
            p.first = pts.front();
            p.nCurve = doc.PageCurves().size();
            contours.push_back(p);
            doc.PageCurves().push_back(NewCurve(pts, pct(rng) < 85 ? 2 + pct(rng) % 5 : TOOL_PEN));
        }
        else if (kind < 75)
        {
            std::vector<CPoint> pts;
            const int m = 2 + pct(rng) % 8;
            double x = unit(rng) * 60000 + far, y = unit(rng) * 60000;
            for (int i = 0; i < m; ++i)
            {
                pts.push_back(CPoint(static_cast<int>(x), static_cast<int>(y)));
                x += (unit(rng) - 0.5) * 4000;
                y += (unit(rng) - 0.5) * 4000;
            }
            doc.PageCurves().push_back(NewCurve(pts, 1 + pct(rng) % 6));
        }
        else
        {
            doc.PageCurves().push_back(NewCurve({CPoint(static_cast<int>(unit(rng) * 60000 + far),
                                                        static_cast<int>(unit(rng) * 60000))},
                                                TOOL_DRILL));
        }
        doc.PageCurves().back()->m_nSrcIndex = k;
    }
    if (seed % 5 == 1)
    {
        // A contour reaching far out, the box test not trusted for it, holding near and far
        // curves; first, in the middle or last in the list.
        auto pGiant = NewCurve({{-1000, -1000},
                                {300030000, -1000},
                                {300030000, 20000},
                                {-1000, 20000},
                                {-1000, -1000}},
                               TOOL_MILL5);
        pGiant->m_nSrcIndex = n;
        CCurveList& curves = doc.PageCurves();
        const std::size_t nAt = (seed / 5 % 3) * curves.size() / 2;
        curves.insert(curves.begin() + static_cast<std::ptrdiff_t>(nAt), std::move(pGiant));
    }
    if (pct(rng) < 25)
    {
        std::vector<std::unique_ptr<CCurve>> v;
        v.push_back(NewCurve(Star(rng, 30000, 30000, 9000, 12, 0), TOOL_MILL4));
        doc.PagePieces().push_back(NewPiece(std::move(v)));
    }
    if (pct(rng) < 60)
    {
        // Copies of rings on the page, each put anywhere in the list.
        CCurveList& curves = doc.PageCurves();
        const int nCopies = 1 + pct(rng) % 16;
        for (int c = 0; c < nCopies; ++c)
        {
            const CCurve& source = *curves[static_cast<std::size_t>(pct(rng)) % curves.size()];
            const std::vector<CPoint>& pts = source.Pts();
            if (pts.size() < 4 || pts.front() != pts.back())
                continue;
            auto pCopy = NewCurve(RandomCopyOfRing(rng, pts), source.m_nTool);
            pCopy->m_nSrcIndex = 10000 + c;
            const std::size_t nAt = static_cast<std::size_t>(pct(rng)) % (curves.size() + 1);
            curves.insert(curves.begin() + static_cast<std::ptrdiff_t>(nAt), std::move(pCopy));
        }
    }
}

std::vector<std::vector<int>> Structure(const CTAVIDoc& doc)
{
    std::vector<std::vector<int>> s;
    s.emplace_back();
    for (const auto& pCurve : doc.PageCurves())
        s.back().push_back(pCurve->m_nSrcIndex);
    for (const auto& pPiece : doc.PagePieces())
    {
        s.emplace_back();
        for (const auto& pCurve : pPiece->m_arrCurves)
            s.back().push_back(pCurve->m_nSrcIndex);
    }
    return s;
}

std::vector<int> TooClose(const CTAVIDoc& doc)
{
    std::vector<int> v;
    for (const auto& pPiece : doc.PagePieces())
        v.push_back(pPiece->m_bTooClose);
    return v;
}

TEST_F(PiecesEquivalenceTest, BuildingMatchesThePlainBuildOnRandomPages)
{
    std::size_t nPieces = 0, nInner = 0;
    for (unsigned seed = 1; seed <= 100; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CTAVIDoc fast, plain;
        MakeRandomPage(fast, seed);
        MakeRandomPage(plain, seed);
        fast.BuildPieces();
        RefBuildPieces(plain);
        ASSERT_EQ(Structure(fast), Structure(plain));
        // Flags, tools, points and boxes of every curve and piece.
        ASSERT_EQ(fast.SaveToBytes(), plain.SaveToBytes());
        nPieces += fast.PagePieces().size();
        for (const auto& pPiece : fast.PagePieces())
            nInner += pPiece->m_arrCurves.size() - 1;
    }
    // The pages are not trivial: many pieces, many curves inside them.
    EXPECT_GT(nPieces, 1000u);
    EXPECT_GT(nInner, 1000u);
}

TEST_F(PiecesEquivalenceTest, SpacingMatchesThePlainCheckOnRandomPages)
{
    std::size_t nFlagged = 0, nTotal = 0;
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        g_Settings.m_nPieceDistance = (seed % 5 == 0) ? 0 : 14;
        CTAVIDoc fast, plain;
        for (CTAVIDoc* pDoc : {&fast, &plain})
        {
            // Pieces on a jittered grid, neighbours around the distance apart; some with an
            // inner curve sticking out, some with a stale box.
            std::mt19937 rng(seed);
            std::uniform_int_distribution<int> pct(0, 99);
            const int nSide = 4 + static_cast<int>(seed % 8);
            for (int gx = 0; gx < nSide; ++gx)
                for (int gy = 0; gy < nSide; ++gy)
                {
                    const long long cx = gx * 2450 + pct(rng) * 4 - (seed % 3 == 0 ? 40000 : 0);
                    const long long cy = gy * 2450 + pct(rng) * 4;
                    std::vector<std::unique_ptr<CCurve>> v;
                    v.push_back(NewCurve(Star(rng, cx, cy, 1100, 6 + pct(rng) % 20, 0)));
                    if (pct(rng) < 10)
                        v.push_back(NewCurve({{static_cast<int>(cx), static_cast<int>(cy)},
                                              {static_cast<int>(cx + 2500), static_cast<int>(cy)}},
                                             TOOL_PEN));
                    auto pPiece = NewPiece(std::move(v));
                    if (pct(rng) < 5)
                        pPiece->m_nMaxX -= 5000;
                    pDoc->PagePieces().push_back(std::move(pPiece));
                }
            // Every other page has copies of some outlines put anywhere in the list, some with
            // an inner curve of their own.
            CPieceList& pieces = pDoc->PagePieces();
            const int nCopies = seed % 2 == 0 ? 2 + pct(rng) % 12 : 0;
            for (int c = 0; c < nCopies; ++c)
            {
                const CPiece& source = *pieces[static_cast<std::size_t>(pct(rng)) % pieces.size()];
                const CCurve& outline = *source.GetFirstCurve();
                std::vector<std::unique_ptr<CCurve>> v;
                v.push_back(NewCurve(RandomCopyOfRing(rng, outline.Pts())));
                if (pct(rng) < 20)
                    v.push_back(NewCurve(
                        {outline.Pts()[0], {outline.m_nMaxX + 300, outline.m_nMaxY}}, TOOL_PEN));
                const std::size_t nAt = static_cast<std::size_t>(pct(rng)) % (pieces.size() + 1);
                pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(nAt),
                              NewPiece(std::move(v)));
            }
        }
        fast.CheckPieceSpacing();
        RefCheckPieceSpacing(plain);
        ASSERT_EQ(TooClose(fast), TooClose(plain));
        // The boxes.
        ASSERT_EQ(fast.SaveToBytes(), plain.SaveToBytes());
        for (const auto& pPiece : fast.PagePieces())
            nFlagged += pPiece->m_bTooClose ? 1 : 0;
        nTotal += fast.PagePieces().size();
    }
    EXPECT_GT(nFlagged, nTotal / 5);
    EXPECT_LT(nFlagged, nTotal * 4 / 5);
}

// A ring of 12 uneven corners round (cx, cy).
std::vector<CPoint> Uneven(int cx, int cy, int r)
{
    static const int anPercent[] = {100, 80, 95, 70, 100, 60, 90, 85, 75, 100, 65, 90};
    std::vector<CPoint> pts;
    for (int k = 0; k < 12; ++k)
    {
        const double a = 6.283185307 * k / 12;
        const double rr = r * anPercent[k] / 100.0;
        pts.push_back(CPoint(cx + static_cast<int>(std::cos(a) * rr),
                             cy + static_cast<int>(std::sin(a) * rr)));
    }
    pts.push_back(pts.front());
    return pts;
}

std::vector<CPoint> Rect(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

std::vector<CPoint> Moved(std::vector<CPoint> pts, int dx, int dy)
{
    for (CPoint& pt : pts)
        pt = CPoint(pt.x + dx, pt.y + dy);
    return pts;
}

std::vector<CPoint> WithPointDoubled(std::vector<CPoint> pts, std::size_t k)
{
    pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(k), pts[k]);
    return pts;
}

std::string Flags(const CTAVIDoc& doc)
{
    std::string s;
    for (int b : TooClose(doc))
        s += b ? '1' : '0';
    return s;
}

TEST_F(PiecesEquivalenceTest, CopiesOfOneContourMatchThePlainBuild)
{
    // Copies of one ring lie in each other and in, or around, any other curve alike: each
    // class of copies is judged once. These pages hold the results to the plain build, in
    // both list orders, and the spacing of the pieces built to the plain check.
    const std::vector<CPoint> s = Uneven(10000, 10000, 3000);
    const std::vector<CPoint> inner = Uneven(10000, 10000, 1000);
    std::vector<std::vector<CPoint>> everyCopy;
    for (std::size_t k = 0; k < 12; ++k)
    {
        everyCopy.push_back(CopyOfRing(s, k, false));
        everyCopy.push_back(CopyOfRing(s, k, true));
    }
    struct SCurve
    {
        std::vector<CPoint> pts;
        int nTool;
    };
    struct SPage
    {
        const char* pszName;
        std::vector<SCurve> curves;
        std::size_t nPieces;
    };
    std::vector<SPage> pages;
    {
        // Inner curves come before, among and after the copies.
        SPage page{"copies from every start point both ways, holding curves, among others", {}, 26};
        page.curves.push_back({CopyOfRing(inner, 3, true), TOOL_MILL4});
        for (std::size_t n = 0; n < everyCopy.size(); ++n)
        {
            page.curves.push_back({everyCopy[n], TOOL_MILL3});
            if (n == 4)
                page.curves.push_back({{{10000, 10500}}, TOOL_DRILL});
            if (n == 11)
                page.curves.push_back({inner, TOOL_MILL4});
            if (n == 17)
                page.curves.push_back({Uneven(20000, 10000, 3000), TOOL_MILL3});
        }
        page.curves.push_back({{{9500, 9500}, {10500, 9800}}, TOOL_PEN});
        page.curves.push_back({CopyOfRing(Uneven(20000, 10000, 3000), 5, true), TOOL_MILL3});
        page.curves.push_back({CopyOfRing(inner, 7, false), TOOL_MILL5});
        pages.push_back(page);
    }
    {
        SPage page{"copies inside a larger contour, holding a contour", {}, 1};
        for (std::size_t n = 0; n < 8; ++n)
        {
            page.curves.push_back({everyCopy[3 * n], TOOL_MILL3});
            if (n == 3)
                page.curves.push_back({Rect(5000, 5000, 15000, 15000), TOOL_MILL5});
        }
        page.curves.push_back({CopyOfRing(inner, 2, true), TOOL_MILL4});
        page.curves.push_back({{{10000, 10500}}, TOOL_DRILL});
        pages.push_back(page);
    }
    {
        // A ring 4 units outside the frame's left edge lies in it, and its copies too; one
        // unit further out lies in none and stays an outer contour with its copies.
        const std::vector<CPoint> x = Rect(-4, 1000, 5000, 5000);
        const std::vector<CPoint> xOff = Moved(x, -1, 0);
        pages.push_back({"a ring one unit off is no copy",
                         {{CopyOfRing(x, 2, true), TOOL_MILL3},
                          {xOff, TOOL_MILL3},
                          {Rect(0, 0, 10000, 10000), TOOL_MILL3},
                          {x, TOOL_MILL3},
                          {CopyOfRing(xOff, 3, true), TOOL_MILL3},
                          {CopyOfRing(x, 1, false), TOOL_MILL3}},
                         3});
    }
    {
        const std::vector<CPoint> free = Uneven(30000, 10000, 3000);
        pages.push_back({"copies with a point doubled",
                         {{WithPointDoubled(everyCopy[5], 4), TOOL_MILL3},
                          {WithPointDoubled(free, 0), TOOL_MILL3},
                          {Rect(5000, 5000, 15000, 15000), TOOL_MILL5},
                          {WithPointDoubled(CopyOfRing(free, 4, true), 12), TOOL_MILL3},
                          {everyCopy[8], TOOL_MILL3},
                          {WithPointDoubled(everyCopy[9], 12), TOOL_MILL3},
                          {free, TOOL_MILL3},
                          {WithPointDoubled(inner, 7), TOOL_MILL4}},
                         4});
    }
    for (const SPage& page : pages)
    {
        for (bool bBackwards : {false, true})
        {
            SCOPED_TRACE(::testing::Message()
                         << page.pszName << (bBackwards ? ", list backwards" : ""));
            CTAVIDoc fast, plain;
            for (CTAVIDoc* pDoc : {&fast, &plain})
            {
                for (std::size_t n = 0; n < page.curves.size(); ++n)
                {
                    const SCurve& c = page.curves[bBackwards ? page.curves.size() - 1 - n : n];
                    pDoc->PageCurves().push_back(NewCurve(c.pts, c.nTool));
                    pDoc->PageCurves().back()->m_nSrcIndex = static_cast<int>(n);
                }
            }
            fast.BuildPieces();
            RefBuildPieces(plain);
            EXPECT_EQ(Structure(fast), Structure(plain));
            EXPECT_EQ(fast.SaveToBytes(), plain.SaveToBytes());
            EXPECT_EQ(plain.PagePieces().size(), page.nPieces);
            for (int nDistance : {14, 0})
            {
                g_Settings.m_nPieceDistance = nDistance;
                fast.CheckPieceSpacing();
                RefCheckPieceSpacing(plain);
                EXPECT_EQ(Flags(fast), Flags(plain)) << "distance " << nDistance;
            }
        }
    }
}

TEST_F(PiecesEquivalenceTest, ClosedCurvesThatAreNoRingsAreNoCopies)
{
    // A curve whose last point is not its first bounds the same region from any start, but
    // only its stored segments must lie in a contour: here the frame's notch cuts the bottom
    // edge, which the square from (0, 0) stores and the square from (4000, 0) leaves to the
    // closing edge.
    const std::vector<CPoint> fromOrigin = {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}};
    const std::vector<CPoint> fromCorner = {{4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}};
    const std::vector<CPoint> notched = {{-1000, -1000}, {1900, -1000}, {1900, 1000},
                                         {2100, 1000},   {2100, -1000}, {5000, -1000},
                                         {5000, 5000},   {-1000, 5000}, {-1000, -1000}};
    for (bool bCornerFirst : {false, true})
    {
        SCOPED_TRACE(bCornerFirst ? "from the corner first" : "from the origin first");
        CTAVIDoc doc;
        for (const auto& pts : {bCornerFirst ? fromCorner : fromOrigin,
                                bCornerFirst ? fromOrigin : fromCorner, notched})
        {
            doc.PageCurves().push_back(NewCurve(pts));
            doc.PageCurves().back()->m_bOutline = TRUE;
        }
        const CCurveList& curves = doc.PageCurves();
        std::vector<char> abInner(curves.size(), 0);
        for (std::size_t j = 0; j < curves.size(); ++j)
            for (std::size_t i = 0; i < curves.size(); ++i)
                abInner[j] |= i != j && PlainInnerTo(*curves[j], *curves[i]);
        doc.ResolveNestedContours();
        for (std::size_t j = 0; j < curves.size(); ++j)
            EXPECT_EQ(curves[j]->m_bOutline, abInner[j] ? FALSE : TRUE) << "curve " << j;
        EXPECT_EQ(curves[bCornerFirst ? 0 : 1]->m_bOutline, FALSE);
    }
}

TEST_F(PiecesEquivalenceTest, CopiesMatchThePlainSpacing)
{
    // Pieces whose outlines are copies are tested once per pair of classes in each order a
    // pair of pieces takes; only copies the interference test cannot tell apart are one
    // class. Each page is held to the plain check and to the flags it must give.
    // A steep edge is measured at its first end's x: (560, 500) keeps the distance from the
    // edge (0, 0) - (1, 1000) but not from the same edge reversed.
    const std::vector<CPoint> steep = {{0, 0}, {1, 1000}, {-2000, 1000}, {-2000, 0}, {0, 0}};
    const std::vector<CPoint> steepBack = CopyOfRing(steep, 0, true);
    const std::vector<CPoint> nearSteep = {{560, 500}, {2000, 400}, {2000, 600}, {560, 500}};
    // The tip (0, 0) lies between edges too short to be measured: only as the first point is
    // it measured, and (559, 0), between short edges too, is too close to it alone.
    const std::vector<CPoint> spike = {{0, 0},         {-3, 2},     {-3, 1000}, {-2000, 1000},
                                       {-2000, -1000}, {-3, -1000}, {-3, -2},   {0, 0}};
    const std::vector<CPoint> nearSpike = {{2000, -100}, {2000, 100}, {561, 2},
                                           {559, 0},     {561, -2},   {2000, -100}};
    // Edges whose crossing, just below the top of crossA's upright edge, the slope arithmetic
    // finds only with crossB first.
    const std::vector<CPoint> crossA = {{0, 0}, {0, 284955382}, {-80902940, -874653426}, {0, 0}};
    const std::vector<CPoint> crossB = {
        {-80902940, -874653426}, {3, 284955425}, {3, -874653426}, {-80902940, -874653426}};
    // Squares stored without their closing point: only one stores the edge the bar crosses.
    const std::vector<CPoint> openFromOrigin = {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}};
    const std::vector<CPoint> openFromCorner = {{4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}};
    const std::vector<CPoint> bar = Rect(-500, 1900, 500, 2100);
    const std::vector<CPoint> square = Rect(0, 0, 4000, 4000);
    const std::vector<CPoint> rightBar = Rect(3500, 1900, 4500, 2100);
    struct SPage
    {
        const char* pszName;
        int nDistance;
        std::vector<std::vector<CPoint>> outlines;
        const char* pszFlags;
    };
    const SPage pages[] = {
        {"steep edge, the reversed copy first", 14, {steepBack, steep, nearSteep}, "111"},
        {"steep edge, the reversed copy second", 14, {steep, steepBack, nearSteep}, "111"},
        {"steep edge, two copies one way",
         14,
         {steep, nearSteep, CopyOfRing(steep, 2, false)},
         "101"},
        {"steep edge one way", 14, {steep, nearSteep}, "00"},
        {"steep edge the other way", 14, {steepBack, nearSteep}, "11"},
        {"a copy started at the tip between short edges second",
         14,
         {CopyOfRing(spike, 2, false), spike, nearSpike},
         "111"},
        {"a copy started at the tip between short edges first",
         14,
         {spike, CopyOfRing(spike, 2, false), nearSpike},
         "111"},
        {"two copies started on long edges",
         14,
         {CopyOfRing(spike, 2, false), nearSpike, CopyOfRing(spike, 4, false)},
         "101"},
        {"crossing found in one order", 0, {crossB, crossA}, "11"},
        {"crossing missed in the other order", 0, {crossA, crossB}, "00"},
        {"crossing with copies on both sides",
         0,
         {crossA, crossB, CopyOfRing(crossA, 1, false)},
         "011"},
        {"open squares, the one storing the crossed edge second",
         0,
         {openFromOrigin, openFromCorner, bar},
         "011"},
        {"open squares, the one storing the crossed edge first",
         0,
         {openFromCorner, openFromOrigin, bar},
         "101"},
        {"copies alone at distance 0",
         0,
         {square, CopyOfRing(square, 1, true), CopyOfRing(square, 2, false)},
         "000"},
        {"copies alone at 14 mm",
         14,
         {square, CopyOfRing(square, 1, true), CopyOfRing(square, 2, false)},
         "111"},
        {"copies around a crossing bar at distance 0",
         0,
         {square, rightBar, CopyOfRing(square, 2, true), CopyOfRing(square, 3, false)},
         "1111"},
    };
    for (const SPage& page : pages)
    {
        SCOPED_TRACE(page.pszName);
        g_Settings.m_nPieceDistance = page.nDistance;
        CTAVIDoc fast, plain;
        for (CTAVIDoc* pDoc : {&fast, &plain})
        {
            for (const auto& pts : page.outlines)
            {
                std::vector<std::unique_ptr<CCurve>> v;
                v.push_back(NewCurve(pts));
                pDoc->PagePieces().push_back(NewPiece(std::move(v)));
            }
        }
        fast.CheckPieceSpacing();
        RefCheckPieceSpacing(plain);
        EXPECT_EQ(Flags(plain), page.pszFlags);
        EXPECT_EQ(Flags(fast), Flags(plain));
    }
}
} // namespace
