// Preparing a whole page as a machine job: the regrouping into pieces and back, the copies,
// smoothing, conversion in tool order, planning and the checks. Run at 1,000 and 2,000
// curves (about 30,000 and 60,000 records) to show that the time grows about linearly.
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "document/TAVIDoc.h"
#include "geometry/MachineSegment.h"
#include "geometry/Settings.h"
#include "machine/JobPrepare.h"

namespace
{
constexpr int kColumns = 50;
constexpr int kCellW = 900;
constexpr int kCellH = 850;
constexpr int kPoints = 30;

// One curve of kPoints points per cell of a grid over the table, points at least 40 units
// apart so that smoothing keeps them, with bends too gentle for a knife corner over-cut: closed SP3
// outlines (each becomes a piece), knife waves, pen waves and open SP4 slots.
void FillPage(CTAVIDoc& doc, int nCurves)
{
    doc.ClearPageCurves();
    CCurveList& page = doc.PageCurves();
    page.reserve(static_cast<std::size_t>(nCurves));
    for (int c = 0; c < nCurves; ++c)
    {
        auto pCurve = std::make_unique<CCurve>();
        const int x0 = (c % kColumns) * kCellW;
        const int y0 = (c / kColumns) * kCellH;
        const int nKind = c % 4;
        CPointArray& pts = *pCurve->m_pPts;
        if (nKind == 0)
        {
            pCurve->m_nTool = TOOL_MILL3;
            for (int k = 0; k < kPoints - 1; ++k)
            {
                const double a = 6.283185307 * k / (kPoints - 1);
                pts.push_back(CPoint(x0 + 440 + static_cast<int>(430 * std::cos(a)),
                                     y0 + 420 + static_cast<int>(405 * std::sin(a))));
            }
            pts.push_back(pts.front());
        }
        else
        {
            pCurve->m_nTool = nKind == 1 ? TOOL_KNIFE : nKind == 2 ? TOOL_PEN : TOOL_MILL4;
            for (int k = 0; k < kPoints; ++k)
                pts.push_back(CPoint(x0 + 10 + k * 30, y0 + 400 + (k % 2 == 0 ? 0 : 10)));
        }
        page.push_back(std::move(pCurve));
    }
}

void BM_PrepareMachineData(benchmark::State& state)
{
    const int nCurves = static_cast<int>(state.range(0));
    CTAVIDoc doc;
    int nResult = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        FillPage(doc, nCurves);
        state.ResumeTiming();
        nResult = PrepareMachineData(doc, 0, 0, FALSE);
        benchmark::DoNotOptimize(g_arrSegments.data());
    }
    if (nResult != JOB_READY)
        state.SkipWithError("the page did not prepare");
    state.SetComplexityN(state.range(0));
    state.counters["records"] = static_cast<double>(g_arrSegments.size());
}
} // namespace

BENCHMARK(BM_PrepareMachineData)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
