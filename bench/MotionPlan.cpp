// Preparing a page's machine records: every curve converted to steps, then all planning
// passes. Run at 1,000 to 20,000 curves (about 30,000 to 600,000 records) to show that the
// time grows linearly, also where the list no longer fits the cache; the over-cut and the
// merges must not shift the list.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "geometry/Curve.h"
#include "geometry/MachineSegment.h"
#include "geometry/Settings.h"
#include "machine/MotionPlan.h"

namespace
{
// A page of nCurves curves on a grid over the table, each 30 points: knife outlines with
// right-angle corners and runs of 0.3 mm steps (merged), pen polylines with gentle bends,
// and milled outlines.
std::vector<std::unique_ptr<CCurve>> MakePage(int nCurves)
{
    std::vector<std::unique_ptr<CCurve>> apCurves;
    for (int c = 0; c < nCurves; ++c)
    {
        auto pCurve = std::make_unique<CCurve>();
        const int x0 = (c % 50) * 900;
        const int y0 = (c / 50) * 800 % 34000;
        const int nKind = c % 4;
        pCurve->m_nTool = nKind == 3 ? TOOL_PEN : nKind == 2 ? TOOL_MILL4 : TOOL_KNIFE;
        CPointArray& pts = pCurve->Pts();
        int x = x0, y = y0;
        pts.push_back(CPoint(x, y));
        for (int i = 1; i < 30; ++i)
        {
            const int nPhase = i % 10;
            if (nKind == 3)
            {
                x += 25;
                y += (i % 6 < 3) ? 3 : -3;
            }
            else if (nPhase < 6)
                x += 12; // 0.3 mm steps
            else if (nPhase == 6)
                y += 200; // corner
            else if (nPhase == 7)
                x -= 150;
            else
                y -= 90;
            pts.push_back(CPoint(x, y));
        }
        pCurve->CalcLength();
        apCurves.push_back(std::move(pCurve));
    }
    return apCurves;
}

void OutputPage(const std::vector<std::unique_ptr<CCurve>>& apCurves)
{
    ClearMotionList();
    for (const auto& pCurve : apCurves)
    {
        if (pCurve->m_nTool == TOOL_PEN)
            pCurve->OutputPen(0, 0, TRUE);
        else if (pCurve->m_nTool == TOOL_KNIFE)
            pCurve->OutputKnife(0, 0, TRUE);
        else
            pCurve->OutputMill(0, 0, TRUE);
    }
    int nParkX = 0;
    for (const MachineSegment& seg : g_arrSegments)
        nParkX = std::max(nParkX, seg.nX);
    MachineSegment park;
    park.nX = nParkX;
    park.cType = SEG_MOVE;
    g_arrSegments.push_back(park);
}

void BM_PlanPage(benchmark::State& state)
{
    const auto apCurves = MakePage(static_cast<int>(state.range(0)));
    std::size_t nIn = 0;
    for (auto _ : state)
    {
        OutputPage(apCurves);
        nIn = g_arrSegments.size();
        RunMotionPlanning();
        benchmark::DoNotOptimize(g_arrSegments.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["records_in"] = static_cast<double>(nIn);
    state.counters["records_out"] = static_cast<double>(g_arrSegments.size());
}

// The passes alone, on a list converted once.
void BM_PlanningPasses(benchmark::State& state)
{
    const auto apCurves = MakePage(static_cast<int>(state.range(0)));
    OutputPage(apCurves);
    const std::vector<MachineSegment> aJob = g_arrSegments;
    for (auto _ : state)
    {
        state.PauseTiming();
        g_arrSegments = aJob;
        state.ResumeTiming();
        RunMotionPlanning();
        benchmark::DoNotOptimize(g_arrSegments.data());
    }
    state.SetComplexityN(state.range(0));
}
} // namespace

BENCHMARK(BM_PlanPage)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PlanningPasses)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
