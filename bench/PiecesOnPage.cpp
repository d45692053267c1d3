// Building the pieces of a page and its spacing check. Both must grow about linearly with
// the number of contours or pieces on a page where each has a few neighbours, and building
// also where contours are nested many deep; a page of many copies of one contour, each near
// all the others, costs about what as many distinct contours cost. The plain every-pair
// versions run beside them at the smaller sizes for comparison.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/NestedContour.h"
#include "document/TAVIDoc.h"
#include "geometry/PieceInterference.h"
#include "geometry/Settings.h"

namespace
{
// A closed polygon of n corners round (cx, cy), radius r with a slight wave.
std::unique_ptr<CCurve> Ring(int cx, int cy, double r, int n, int nTool)
{
    auto pCurve = std::make_unique<CCurve>();
    for (int k = 0; k < n; ++k)
    {
        const double a = 6.283185307 * k / n;
        const double rr = r * (1.0 + 0.06 * std::sin(5 * a));
        pCurve->Pts().push_back(CPoint(cx + static_cast<int>(std::cos(a) * rr),
                                       cy + static_cast<int>(std::sin(a) * rr)));
    }
    pCurve->Pts().push_back(pCurve->Pts().front());
    pCurve->m_nTool = nTool;
    pCurve->CalcBoundingBox();
    return pCurve;
}

// nContours closed contours on a square grid: every outer contour (40 corners) holds an
// inner contour (24 corners) and two drill holes, as a page of cut templates does. With
// bTwice every contour is drawn a second time, backwards, as imports often give them.
void FillPage(CTAVIDoc& doc, int nContours, bool bTwice = false)
{
    doc.DeleteContents();
    const int nOuter = nContours / 2;
    const int nSide = static_cast<int>(std::ceil(std::sqrt(nOuter)));
    auto add = [&](std::unique_ptr<CCurve> pCurve)
    {
        if (bTwice)
        {
            auto pCopy = std::make_unique<CCurve>();
            pCopy->Copy(pCurve.get());
            pCopy->Reverse();
            doc.PageCurves().push_back(std::move(pCopy));
        }
        doc.PageCurves().push_back(std::move(pCurve));
    };
    for (int i = 0; i < nOuter; ++i)
    {
        const int cx = (i % nSide) * 5000, cy = (i / nSide) * 5000;
        add(Ring(cx, cy, 800, 24, TOOL_MILL4)); // inner first
        auto pHole = std::make_unique<CCurve>();
        pHole->Pts().push_back(CPoint(cx + 1200, cy));
        pHole->m_nTool = TOOL_DRILL;
        doc.PageCurves().push_back(std::move(pHole));
        add(Ring(cx, cy, 2000, 40, TOOL_MILL3));
        auto pHole2 = std::make_unique<CCurve>();
        pHole2->Pts().push_back(CPoint(cx, cy - 1200));
        pHole2->m_nTool = TOOL_DRILL;
        doc.PageCurves().push_back(std::move(pHole2));
    }
}

// The building steps as plainly as they can be written: every pair of candidates, and every
// piece for every curve.
void BuildPiecesPlain(CTAVIDoc& doc)
{
    doc.PrepareCurves();
    CCurveList& curves = doc.PageCurves();
    const std::size_t n = curves.size();
    std::vector<std::unique_ptr<CContourRegion>> regions;
    for (const auto& pCurve : curves)
        regions.push_back(std::make_unique<CContourRegion>(pCurve->Pts()));
    auto liesIn = [&](std::size_t inner, std::size_t outer)
    { return regions[outer]->Holds(curves[inner]->Pts()); };
    std::vector<char> abCleared(n, 0);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < n; ++i)
        {
            if (i != j && curves[i]->m_bOutline && curves[j]->m_bOutline && liesIn(j, i) &&
                !liesIn(i, j))
                abCleared[j] = 1;
        }
    for (std::size_t j = 0; j < n; ++j)
        if (abCleared[j])
            curves[j]->m_bOutline = FALSE;
    doc.MakePiecesFromContours();
    CPieceList& pieces = doc.PagePieces();
    std::vector<std::unique_ptr<CContourRegion>> outlines;
    for (const auto& pPiece : pieces)
        outlines.push_back(std::make_unique<CContourRegion>(pPiece->GetFirstCurve()->Pts()));
    CCurveList keep;
    for (auto& pCurve : curves)
    {
        pCurve->CalcBoundingBox();
        CPiece* pOwner = nullptr;
        for (std::size_t k = 0; k < pieces.size() && !pOwner; ++k)
        {
            if (pCurve->IsOutlineCandidate() && outlines[k]->Holds(pCurve->Pts()))
                pOwner = pieces[k].get();
        }
        for (std::size_t k = 0; k < pieces.size() && !pOwner; ++k)
        {
            if (pieces[k]->ContainsCurve(pCurve.get()))
                pOwner = pieces[k].get();
        }
        if (pOwner)
            pOwner->m_arrCurves.push_back(std::move(pCurve));
        else
            keep.push_back(std::move(pCurve));
    }
    curves = std::move(keep);
}

// Times building the pieces of the page fill makes afresh for each run; the page must give
// nPieces pieces and leave no curve loose.
template <bool bPlain, class Fill>
void TimeBuild(benchmark::State& state, Fill fill, std::size_t nPieces)
{
    CTAVIDoc doc;
    for (auto _ : state)
    {
        state.PauseTiming();
        fill(doc);
        state.ResumeTiming();
        if constexpr (bPlain)
            BuildPiecesPlain(doc);
        else
            doc.BuildPieces();
        benchmark::DoNotOptimize(doc.PagePieces().data());
    }
    if (doc.PagePieces().size() != nPieces || !doc.PageCurves().empty())
        state.SkipWithError("unexpected pieces");
    state.counters["pieces"] = static_cast<double>(doc.PagePieces().size());
    state.SetComplexityN(state.range(0));
}

template <bool bPlain> void BM_BuildPieces(benchmark::State& state)
{
    const int nContours = static_cast<int>(state.range(0));
    TimeBuild<bPlain>(
        state, [&](CTAVIDoc& doc) { FillPage(doc, nContours); },
        static_cast<std::size_t>(nContours / 2));
}

// The same page with every contour drawn twice: each outline and its copy bound one region,
// so both stay outer contours and every template gives two pieces.
template <bool bPlain> void BM_BuildPiecesTwice(benchmark::State& state)
{
    const int nContours = static_cast<int>(state.range(0));
    TimeBuild<bPlain>(
        state, [&](CTAVIDoc& doc) { FillPage(doc, nContours, true); },
        static_cast<std::size_t>(nContours / 2 * 2));
}

// nContours closed contours nested nDepth deep: nests of concentric 40-corner rings on a
// grid, each nest one piece. A depth of 0 puts every contour in one nest.
void FillNestedPage(CTAVIDoc& doc, int nContours, int nDepth)
{
    doc.DeleteContents();
    const int nPerNest = nDepth > 0 ? nDepth : nContours;
    const int nNests = (nContours + nPerNest - 1) / nPerNest;
    const int nSide = static_cast<int>(std::ceil(std::sqrt(nNests)));
    const int nStep = 60; // between neighbouring rings of a nest
    const int nPitch = 2 * (800 + nPerNest * nStep) + 2000;
    for (int i = 0; i < nContours; ++i)
    {
        const int nNest = i / nPerNest;
        const int cx = (nNest % nSide) * nPitch, cy = (nNest / nSide) * nPitch;
        // Inner rings first, as a drawing often lists them.
        doc.PageCurves().push_back(Ring(cx, cy, 800 + (i % nPerNest) * nStep, 40, TOOL_MILL3));
    }
}

template <bool bPlain> void BM_BuildNestedPieces(benchmark::State& state)
{
    const int nContours = static_cast<int>(state.range(0));
    const int nDepth = static_cast<int>(state.range(1));
    const int nPerNest = nDepth > 0 ? nDepth : nContours;
    TimeBuild<bPlain>(
        state, [&](CTAVIDoc& doc) { FillNestedPage(doc, nContours, nDepth); },
        static_cast<std::size_t>((nContours + nPerNest - 1) / nPerNest));
}

// nPieces pieces of a 60-corner outline and an inner curve on a grid; every third row sits
// closer than the piece distance to the next, so a third of the pairs go through the full
// vertex test.
void FillPieces(CTAVIDoc& doc, int nPieces)
{
    doc.DeleteContents();
    const int nSide = static_cast<int>(std::ceil(std::sqrt(nPieces)));
    for (int i = 0; i < nPieces; ++i)
    {
        const int row = i / nSide;
        const int cx = (i % nSide) * 4700;
        const int cy = row * 4700 - (row / 3) * 400;
        auto pPiece = std::make_unique<CPiece>();
        pPiece->m_arrCurves.push_back(Ring(cx, cy, 2000, 60, TOOL_MILL3));
        pPiece->m_arrCurves.push_back(Ring(cx, cy, 700, 20, TOOL_MILL5));
        pPiece->RecalcBoundingBox();
        doc.PagePieces().push_back(std::move(pPiece));
    }
}

void CheckPieceSpacingPlain(CTAVIDoc& doc)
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

int TooCloseCount(const CTAVIDoc& doc)
{
    int nTooClose = 0;
    for (const auto& pPiece : doc.PagePieces())
        nTooClose += pPiece->m_bTooClose ? 1 : 0;
    return nTooClose;
}

template <bool bPlain> void BM_CheckPieceSpacing(benchmark::State& state)
{
    g_Settings.m_nPieceDistance = 14;
    CTAVIDoc doc;
    FillPieces(doc, static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        if constexpr (bPlain)
            CheckPieceSpacingPlain(doc);
        else
            doc.CheckPieceSpacing();
    }
    state.counters["too_close"] = TooCloseCount(doc);
    state.SetComplexityN(state.range(0));
}

// nContours closed 64-corner contours. With bCopies every one is the same contour in the same
// place, copy k started at another corner and every other copy backwards, as repeated
// imports of one template give them; otherwise distinct contours on a grid, every third row
// closer than the piece distance to the next, so that each has a few neighbours.
void FillCopiesPage(CTAVIDoc& doc, int nContours, bool bCopies)
{
    doc.DeleteContents();
    const int nSide = static_cast<int>(std::ceil(std::sqrt(nContours)));
    for (int i = 0; i < nContours; ++i)
    {
        const int row = i / nSide;
        const int cx = bCopies ? 0 : (i % nSide) * 4700;
        const int cy = bCopies ? 0 : row * 4700 - (row / 3) * 400;
        auto pCurve = Ring(cx, cy, 2000, 64, TOOL_MILL3);
        if (bCopies)
        {
            CPointArray& pts = pCurve->Pts();
            pts.pop_back();
            std::rotate(pts.begin(), pts.begin() + (i * 37) % 64, pts.end());
            if (i % 2 == 1)
                std::reverse(pts.begin(), pts.end());
            pts.push_back(pts.front());
        }
        doc.PageCurves().push_back(std::move(pCurve));
    }
}

// Building the pieces of either page: every contour stays an outer contour.
void BM_BuildCopiesOrDistinct(benchmark::State& state)
{
    const int nContours = static_cast<int>(state.range(0));
    const bool bCopies = state.range(1) != 0;
    TimeBuild<false>(
        state, [&](CTAVIDoc& doc) { FillCopiesPage(doc, nContours, bCopies); },
        static_cast<std::size_t>(nContours));
}

// The spacing check of the pieces built from either page: every copy is too close to the
// others.
void BM_SpacingCopiesOrDistinct(benchmark::State& state)
{
    g_Settings.m_nPieceDistance = 14;
    CTAVIDoc doc;
    FillCopiesPage(doc, static_cast<int>(state.range(0)), state.range(1) != 0);
    doc.BuildPieces();
    for (auto _ : state)
        doc.CheckPieceSpacing();
    state.counters["too_close"] = TooCloseCount(doc);
    state.SetComplexityN(state.range(0));
}

// One dragged piece dropped among the others.
void BM_CheckMovedPiece(benchmark::State& state)
{
    g_Settings.m_nPieceDistance = 14;
    CTAVIDoc doc;
    FillPieces(doc, static_cast<int>(state.range(0)));
    doc.PagePieces().back()->m_nState = PIECE_FLOATING;
    int r = 0;
    for (auto _ : state)
    {
        r = doc.CheckMovedPiece();
        benchmark::DoNotOptimize(r);
    }
    state.counters["result"] = r;
    state.SetComplexityN(state.range(0));
}
// The page sizes, and the smaller ones the plain versions run at.
void PageSizes(benchmark::internal::Benchmark* pBench)
{
    for (int n : {500, 1000, 2000, 4000, 8000})
        pBench->Arg(n);
}

void PlainPageSizes(benchmark::internal::Benchmark* pBench)
{
    for (int n : {500, 1000, 2000})
        pBench->Arg(n);
}
} // namespace

BENCHMARK(BM_BuildPieces<false>)
    ->Name("BM_BuildPieces")
    ->Apply(PageSizes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_BuildPieces<true>)
    ->Name("BM_BuildPiecesPlain")
    ->Apply(PlainPageSizes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_BuildPiecesTwice<false>)
    ->Name("BM_BuildPiecesTwice")
    ->Apply(PageSizes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_BuildPiecesTwice<true>)
    ->Name("BM_BuildPiecesTwicePlain")
    ->Apply(PlainPageSizes)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
// Nests 50 deep, and every contour in one nest.
BENCHMARK(BM_BuildNestedPieces<false>)
    ->Name("BM_BuildNestedPieces")
    ->ArgsProduct({{500, 1000, 2000, 4000, 8000}, {50}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_BuildNestedPieces<false>)
    ->Name("BM_BuildOneNest")
    ->ArgsProduct({{500, 1000, 2000, 4000, 8000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_BuildNestedPieces<true>)
    ->Name("BM_BuildOneNestPlain")
    ->ArgsProduct({{500, 1000, 2000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_CheckPieceSpacing<false>)
    ->Name("BM_CheckPieceSpacing")
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_CheckPieceSpacing<true>)
    ->Name("BM_CheckPieceSpacingPlain")
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_CheckMovedPiece)
    ->Arg(125)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
// Copies of one contour beside as many distinct contours, side by side.
BENCHMARK(BM_BuildCopiesOrDistinct)
    ->ArgNames({"contours", "copies"})
    ->ArgsProduct({{250, 2000, 16000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpacingCopiesOrDistinct)
    ->ArgNames({"pieces", "copies"})
    ->ArgsProduct({{250, 2000, 16000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
