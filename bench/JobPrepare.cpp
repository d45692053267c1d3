// Preparing a whole page as a machine job: the regrouping into pieces and back, the copies,
// smoothing, conversion in tool order, planning and the checks, at about 6,000, 60,000 and
// 600,000 records to show that the time grows linearly; and the same pages prepared again
// and again with the user's No to the question about their outlines kept, and the page's
// print that this takes.
//
// A machine takes fewer than 65,520 records, so the only pages of 600,000 records that make
// a job are those whose planning merges most records away: pen lines drawn at plotter
// resolution. Every page here is built from the same tile and prepares to a ready job at
// every size (anything else is an error), so the sizes do the same work per record.
#include <chrono>
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "document/TAVIDoc.h"
#include "geometry/MachineSegment.h"
#include "machine/JobPrepare.h"
#include "platform/MessageBox.h"

namespace
{
constexpr int kTileSize = 1000;
constexpr int kTilesPerRow = 40;
constexpr int kPenLines = 20;
constexpr int kPenPoints = 300;

std::unique_ptr<CCurve> NewCurve(int nTool)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->m_nTool = nTool;
    return pCurve;
}

// One 25 mm tile, 6,090 points: a milled outline (it becomes a piece) around a knife
// zigzag with corners for the over-cut, a milled slot, and 20 pen lines of 300 points one
// unit apart, gently curved, which the planning merges.
void AddTile(CCurveList& page, int x0, int y0)
{
    auto pOutline = NewCurve(TOOL_MILL3);
    for (int k = 0; k < 29; ++k)
    {
        const double a = 6.283185307 * k / 29;
        pOutline->Pts().push_back(CPoint(x0 + 500 + static_cast<int>(480 * std::cos(a)),
                                         y0 + 500 + static_cast<int>(480 * std::sin(a))));
    }
    pOutline->Pts().push_back(pOutline->Pts().front());
    page.push_back(std::move(pOutline));

    auto pKnife = NewCurve(TOOL_KNIFE);
    for (int k = 0; k < 30; ++k)
        pKnife->Pts().push_back(CPoint(x0 + 260 + k * 16, y0 + (k % 4 < 2 ? 150 : 190)));
    page.push_back(std::move(pKnife));

    auto pSlot = NewCurve(TOOL_MILL4);
    for (int k = 0; k < 30; ++k)
        pSlot->Pts().push_back(CPoint(x0 + 200 + k * 20, y0 + 850 + (k % 2 == 0 ? 0 : 10)));
    page.push_back(std::move(pSlot));

    for (int nLine = 0; nLine < kPenLines; ++nLine)
    {
        auto pPen = NewCurve(TOOL_PEN);
        const int y = y0 + 220 + nLine * 30;
        for (int k = 0; k < kPenPoints; ++k)
            pPen->Pts().push_back(CPoint(
                x0 + 300 + k, y + static_cast<int>(6 * std::sin(k * (0.05 + nLine * 0.01)))));
        page.push_back(std::move(pPen));
    }
}

void FillPage(CTAVIDoc& doc, int nTiles)
{
    doc.ClearPageCurves();
    CCurveList& page = doc.PageCurves();
    for (int t = 0; t < nTiles; ++t)
        AddTile(page, (t % kTilesPerRow) * kTileSize, (t / kTilesPerRow) * kTileSize);
}

// Every tile's outline compensated inside, against its role as an outer contour.
void CompensateOutlinesInside(CTAVIDoc& doc)
{
    for (const auto& pCurve : doc.PageCurves())
    {
        if (pCurve->m_nTool != TOOL_MILL3)
            continue;
        pCurve->m_nComp = COMP_INSIDE;
        pCurve->CalcBoundingBox();
        pCurve->CalcInsideCompensation();
    }
}

// bNoKept: the outlines are compensated inside and the user answered No to the question
// about them once, before the timing; every timed job then compares the page's print with
// the one kept instead of asking, as each repeat cycle does.
void PrepareMachineDataBench(benchmark::State& state, bool bNoKept)
{
    const int nTiles = static_cast<int>(state.range(0));
    CMessageBoxRecorder messages;
    CTAVIDoc doc;
    int nResult = JOB_READY;
    std::size_t nRecordsIn = 0;
    double dSeconds = 0.0;
    if (bNoKept)
    {
        FillPage(doc, nTiles);
        CompensateOutlinesInside(doc);
        messages.QueueAnswer(IDNO);
        nResult = PrepareMachineData(doc, 0, 0, FALSE);
    }
    for (auto _ : state)
    {
        if (nResult != JOB_READY)
            break;
        state.PauseTiming();
        if (!bNoKept)
            FillPage(doc, nTiles);
        nRecordsIn = 1;
        for (const auto& pCurve : doc.PageCurves())
            nRecordsIn += pCurve->Pts().size();
        state.ResumeTiming();
        const auto tStart = std::chrono::steady_clock::now();
        nResult = PrepareMachineData(doc, 0, 0, FALSE);
        dSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        benchmark::DoNotOptimize(g_arrSegments.data());
    }
    if (nResult != JOB_READY)
        state.SkipWithError("the page did not prepare to a ready job");
    else if (messages.Texts().size() != (bNoKept ? 1u : 0u))
        state.SkipWithError(bNoKept ? "the kept No did not hold" : "the page was asked about");
    state.SetComplexityN(static_cast<std::int64_t>(nRecordsIn));
    state.counters["records_in"] = static_cast<double>(nRecordsIn);
    state.counters["records"] = static_cast<double>(g_arrSegments.size());
    if (state.iterations() > 0 && nRecordsIn > 0)
        state.counters["ns_per_record_in"] = dSeconds * 1e9 /
                                             static_cast<double>(state.iterations()) /
                                             static_cast<double>(nRecordsIn);
}
void BM_PrepareMachineData(benchmark::State& state)
{
    PrepareMachineDataBench(state, false);
}

void BM_PrepareMachineDataNoKept(benchmark::State& state)
{
    PrepareMachineDataBench(state, true);
}

// The print alone, as each job of a page with a kept No takes it.
void BM_PagePrint(benchmark::State& state)
{
    CTAVIDoc doc;
    FillPage(doc, static_cast<int>(state.range(0)));
    CompensateOutlinesInside(doc);
    std::size_t nPoints = 0;
    for (const auto& pCurve : doc.PageCurves())
        nPoints += pCurve->Pts().size() + pCurve->CompPts().size();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.PagePrint());
    state.SetComplexityN(static_cast<std::int64_t>(nPoints));
    state.counters["points"] = static_cast<double>(nPoints);
}
} // namespace

BENCHMARK(BM_PrepareMachineData)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PrepareMachineDataNoKept)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PagePrint)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
