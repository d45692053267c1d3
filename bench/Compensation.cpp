// Tool-radius compensation of one large closed curve, outside and inside: the time must
// grow about linearly with the number of points. Clipper's offset of the same ring is timed
// beside it when Clipper is installed, as the reference users would reach for.
#include <cmath>

#include <benchmark/benchmark.h>

#include "geometry/Curve.h"
#include "geometry/Settings.h"

#ifdef TAVI_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace
{
// A closed wavy ring of n vertices about 60 units apart, with concave corners where the
// outside offset makes loops and short steps for the clean-up passes to remove.
std::unique_ptr<CCurve> MakeRing(int n)
{
    auto pCurve = std::make_unique<CCurve>();
    const double r0 = 60.0 * n / 6.283185307;
    pCurve->Pts().reserve(n + 1);
    for (int k = 0; k < n; ++k)
    {
        // Every 16th vertex lies 8 units after its predecessor: a near point.
        const double a = (k % 16 == 7 ? k - 1 + 8.0 / 60.0 : k) * 6.283185307 / n;
        const double r = r0 + ((k % 4 == 1) ? 150.0 : 0.0);
        pCurve->Pts().push_back(
            CPoint(static_cast<int>(std::cos(a) * r), static_cast<int>(std::sin(a) * r)));
    }
    pCurve->Pts().push_back(pCurve->Pts().front());
    pCurve->m_nTool = TOOL_MILL3;
    pCurve->CheckClosed();
    pCurve->CalcBoundingBox();
    return pCurve;
}

// A frame-like outline of n vertices: a square wave along the bottom of a long rectangle,
// 400 units per tooth, which the 0.5 mm steps offset exactly; their path is kept.
std::unique_ptr<CCurve> MakeTeeth(int n)
{
    auto pCurve = std::make_unique<CCurve>();
    const int nTeeth = std::max(1, (n - 4) / 4);
    for (int t = 0; t < nTeeth; ++t)
    {
        pCurve->Pts().push_back(CPoint(400 * t, 0));
        pCurve->Pts().push_back(CPoint(400 * t + 200, 0));
        pCurve->Pts().push_back(CPoint(400 * t + 200, -300));
        pCurve->Pts().push_back(CPoint(400 * t + 400, -300));
    }
    pCurve->Pts().push_back(CPoint(400 * nTeeth, 0));
    pCurve->Pts().push_back(CPoint(400 * nTeeth, 2000));
    pCurve->Pts().push_back(CPoint(0, 2000));
    pCurve->Pts().push_back(CPoint(0, 0));
    pCurve->m_nTool = TOOL_MILL3;
    pCurve->CheckClosed();
    pCurve->CalcBoundingBox();
    return pCurve;
}

void BM_OutsideCompensation(benchmark::State& state)
{
    g_Settings.m_nDirllerDimension = 300;
    auto pCurve = MakeRing(static_cast<int>(state.range(0)));
    pCurve->m_nComp = COMP_OUTSIDE;
    for (auto _ : state)
    {
        pCurve->CalcOutsideCompensation();
        benchmark::DoNotOptimize(pCurve->CompPts().data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["comp_points"] = static_cast<double>(pCurve->CompPts().size());
}

// The stepwise path with the check that keeps it.
void BM_OutsideCompensationKept(benchmark::State& state)
{
    g_Settings.m_nDirllerDimension = 300;
    auto pCurve = MakeTeeth(static_cast<int>(state.range(0)));
    pCurve->m_nComp = COMP_OUTSIDE;
    for (auto _ : state)
    {
        pCurve->CalcOutsideCompensation();
        benchmark::DoNotOptimize(pCurve->CompPts().data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["comp_points"] = static_cast<double>(pCurve->CompPts().size());
}

void BM_InsideCompensation(benchmark::State& state)
{
    g_Settings.m_nDirllerDimension = 300;
    auto pCurve = MakeRing(static_cast<int>(state.range(0)));
    pCurve->m_nComp = COMP_INSIDE;
    for (auto _ : state)
    {
        pCurve->CalcInsideCompensation();
        benchmark::DoNotOptimize(pCurve->CompPts().data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["comp_points"] = static_cast<double>(pCurve->CompPts().size());
}

// The clean-up the compensation commands run on the points first: TidyEnds and three
// Simplify passes, as every caller does before compensating.
void BM_TidyAndSimplify(benchmark::State& state)
{
    auto pRing = MakeRing(static_cast<int>(state.range(0)));
    CCurve work;
    for (auto _ : state)
    {
        state.PauseTiming();
        work.Pts() = pRing->Pts();
        state.ResumeTiming();
        work.TidyEnds();
        work.Simplify();
        work.Simplify();
        work.Simplify();
        benchmark::DoNotOptimize(work.Pts().data());
    }
    state.SetComplexityN(state.range(0));
}

// The make-slot command's second clean-up, after the outline: self-intersections, then
// three Simplify passes.
void BM_SlotCleanUp(benchmark::State& state)
{
    auto pRing = MakeRing(static_cast<int>(state.range(0)));
    CCurve work;
    for (auto _ : state)
    {
        state.PauseTiming();
        work.Pts() = pRing->Pts();
        state.ResumeTiming();
        work.RemoveSelfIntersections();
        work.Simplify();
        work.Simplify();
        work.Simplify();
        benchmark::DoNotOptimize(work.Pts().data());
    }
    state.SetComplexityN(state.range(0));
}

// The plot import's clean-up of every curve it makes.
void BM_RemoveCollinear(benchmark::State& state)
{
    auto pRing = MakeRing(static_cast<int>(state.range(0)));
    CCurve work;
    for (auto _ : state)
    {
        state.PauseTiming();
        work.Pts() = pRing->Pts();
        state.ResumeTiming();
        work.RemoveCollinear();
        benchmark::DoNotOptimize(work.Pts().data());
    }
    state.SetComplexityN(state.range(0));
}

#ifdef TAVI_HAVE_CLIPPER
// Clipper's mitred offset of the same ring, its outer boundary taken.
void BM_ClipperOffset(benchmark::State& state)
{
    auto pRing = MakeRing(static_cast<int>(state.range(0)));
    ClipperLib::Path in;
    for (size_t i = 0; i + 1 < pRing->Pts().size(); ++i)
        in.push_back(ClipperLib::IntPoint(pRing->Pts()[i].x, pRing->Pts()[i].y));
    size_t nPoints = 0;
    for (auto _ : state)
    {
        ClipperLib::ClipperOffset offset(2.0);
        offset.AddPath(in, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        offset.Execute(solution, 60.0);
        nPoints = solution.empty() ? 0 : solution[0].size();
        benchmark::DoNotOptimize(solution.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["comp_points"] = static_cast<double>(nPoints);
}
#endif
} // namespace

BENCHMARK(BM_OutsideCompensation)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_OutsideCompensationKept)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_InsideCompensation)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_TidyAndSimplify)
    ->RangeMultiplier(10)
    ->Range(10000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SlotCleanUp)
    ->RangeMultiplier(10)
    ->Range(10000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_RemoveCollinear)
    ->RangeMultiplier(10)
    ->Range(10000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
#ifdef TAVI_HAVE_CLIPPER
BENCHMARK(BM_ClipperOffset)
    ->RangeMultiplier(10)
    ->Range(10000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
#endif
