// Tool-radius compensation of one large closed curve, outside and inside: the time must
// grow about linearly with the number of points. The plain benchmarks compensate the same
// curve again and again, on a warm heap; the "First" ones a new curve in a new process.
// Clipper's offset of the same ring is timed in turns with the first outside compensation
// when Clipper is installed, as the reference users would reach for.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "ChildProcess.h"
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

// The first compensation of a curve, as a user meets it: every iteration starts this program
// again as a child that makes a ring and compensates it once, on a heap that has never held
// the work buffers. The time is that compensation's alone, timed inside the child;
// "second_ms" is the compensation of a second new ring in the same child, a new curve on a
// heap that has grown to the work once.
//
// When Clipper is installed, its offset of the same ring runs the same way in turns with
// ours ("clipper_ms", "clipper_second_ms"; "ratio" and "second_ratio" ours over Clipper's),
// each in its own child, so that neither side finds the other's memory. Clipper's mitred
// joins with a limit of twice the distance are the job ours does, its outer boundary taken;
// its square joins cost the same and its round ones add points.
constexpr const char* kCompensateOnce = "--compensate-once";

double CompensateNewRing(const std::string& strSide, int nPoints)
{
    auto pCurve = MakeRing(nPoints);
#ifdef TAVI_HAVE_CLIPPER
    if (strSide == "clipper")
    {
        ClipperLib::Path in;
        for (std::size_t i = 0; i + 1 < pCurve->Pts().size(); ++i)
            in.push_back(ClipperLib::IntPoint(pCurve->Pts()[i].x, pCurve->Pts()[i].y));
        const auto tStart = std::chrono::steady_clock::now();
        ClipperLib::ClipperOffset offset(2.0);
        offset.AddPath(in, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        offset.Execute(solution, 60.0);
        benchmark::DoNotOptimize(solution.data());
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart)
            .count();
    }
#endif
    pCurve->m_nComp = strSide == "inside" ? COMP_INSIDE : COMP_OUTSIDE;
    const auto tStart = std::chrono::steady_clock::now();
    if (pCurve->m_nComp == COMP_OUTSIDE)
        pCurve->CalcOutsideCompensation();
    else
        pCurve->CalcInsideCompensation();
    benchmark::DoNotOptimize(pCurve->CompPts().data());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart)
        .count();
}

// The child: both times on stdout.
int CompensateOnce(const char* pszSide, const char* pszPoints)
{
    g_Settings.m_nDirllerDimension = 300;
    const int nPoints = std::atoi(pszPoints);
    if (nPoints < 16)
        return 1;
    const double dFirst = CompensateNewRing(pszSide, nPoints);
    const double dSecond = CompensateNewRing(pszSide, nPoints);
    std::printf("%.3f %.3f\n", dFirst, dSecond);
    return 0;
}

bool RunChildCompensation(const char* pszSide, const std::string& strPoints, double& dFirstMs,
                          double& dSecondMs)
{
    const bench::ChildResult run =
        bench::RunChild({bench::SelfPath(), kCompensateOnce, pszSide, strPoints}, true);
    return run.bOk && std::sscanf(run.strOutput.c_str(), "%lf %lf", &dFirstMs, &dSecondMs) == 2;
}

void RunFirstCompensation(benchmark::State& state, const char* pszSide, bool bBesideClipper)
{
    const std::string strPoints = std::to_string(state.range(0));
    double dFirst = 0.0, dSecond = 0.0, dClipperFirst = 0.0, dClipperSecond = 0.0;
    bool bClipperFirst = false;
    for (auto _ : state)
    {
        // With Clipper, the two sides take turns at going first.
        double dOursMs = 0.0, dOursSecondMs = 0.0, dClipperMs = 0.0, dClipperSecondMs = 0.0;
        const bool bOk = bench::RunInTurns(
            bClipperFirst,
            [&] { return RunChildCompensation(pszSide, strPoints, dOursMs, dOursSecondMs); },
            [&]
            {
                return !bBesideClipper ||
                       RunChildCompensation("clipper", strPoints, dClipperMs, dClipperSecondMs);
            });
        if (!bOk)
        {
            state.SkipWithError("a child compensation failed");
            break;
        }
        state.SetIterationTime(dOursMs / 1000.0);
        dFirst += dOursMs;
        dSecond += dOursSecondMs;
        dClipperFirst += dClipperMs;
        dClipperSecond += dClipperSecondMs;
    }
    state.counters["second_ms"] = benchmark::Counter(dSecond, benchmark::Counter::kAvgIterations);
    if (bBesideClipper)
    {
        state.counters["clipper_ms"] =
            benchmark::Counter(dClipperFirst, benchmark::Counter::kAvgIterations);
        state.counters["clipper_second_ms"] =
            benchmark::Counter(dClipperSecond, benchmark::Counter::kAvgIterations);
        state.counters["ratio"] = dClipperFirst > 0.0 ? dFirst / dClipperFirst : 0.0;
        state.counters["second_ratio"] = dClipperSecond > 0.0 ? dSecond / dClipperSecond : 0.0;
    }
}

void BM_OutsideCompensationFirst(benchmark::State& state)
{
#ifdef TAVI_HAVE_CLIPPER
    RunFirstCompensation(state, "outside", true);
#else
    RunFirstCompensation(state, "outside", false);
#endif
}

void BM_InsideCompensationFirst(benchmark::State& state)
{
    RunFirstCompensation(state, "inside", false);
}

// The clean-up the compensation commands run on a copy of the points first: TidyEnds and
// three Simplify passes.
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
BENCHMARK(BM_OutsideCompensationFirst)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsideCompensationFirst)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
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

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kCompensateOnce) == 0)
        return CompensateOnce(argv[2], argv[3]);
    return bench::RunBenchmarks(argc, argv);
}
