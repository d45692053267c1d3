// The first plot import in a fresh process, as a user meets it after starting the program:
// every iteration starts this program again as a child that imports the file into a new
// document (with the shipped stroke fonts, as the program loads them for every plot) and
// ends. The time is the child's whole life as the parent sees it, from spawn to exit;
// "import_ms" is the import alone, timed inside the child. A general plot converter
// reading the same file is timed the same way for comparison when it is installed.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "ChildProcess.h"
#include "PlotFiles.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
constexpr const char* kImportOnce = "--import-once";

// The child: one import, its time and curve count on stdout, then a normal exit that
// frees the document and the undo list.
int ImportOnce(const char* pszPath)
{
    const auto tStart = std::chrono::steady_clock::now();
    CMessageBoxRecorder messages;
    g_Settings.m_strFontEnPath = TAVI_RESOURCES_DIR "fon_en.bin";
    g_Settings.m_strFontHzPath = TAVI_RESOURCES_DIR "fon_hz.bin";
    CTAVIDoc doc;
    if (!doc.ImportPlt(pszPath))
        return 1;
    const auto tEnd = std::chrono::steady_clock::now();
    std::printf("%.3f %zu\n", std::chrono::duration<double, std::milli>(tEnd - tStart).count(),
                doc.PageCurves().size());
    return 0;
}

void RunFreshImport(benchmark::State& state, bench::PlotKind kind)
{
    const std::size_t nBytes = static_cast<std::size_t>(state.range(0));
    const std::string& strPath = bench::PlotFile(kind, nBytes);
    const std::string strSelf = bench::SelfPath();
    double dImportMs = 0.0;
    double nCurves = 0;
    for (auto _ : state)
    {
        const bench::ChildResult run = bench::RunChild({strSelf, kImportOnce, strPath}, true);
        double dMs = 0.0;
        unsigned long nCount = 0;
        if (!run.bOk || std::sscanf(run.strOutput.c_str(), "%lf %lu", &dMs, &nCount) != 2)
        {
            state.SkipWithError("the child import failed");
            break;
        }
        state.SetIterationTime(run.dWallMs / 1000.0);
        dImportMs += dMs;
        nCurves = static_cast<double>(nCount);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
    state.SetComplexityN(state.range(0));
    state.counters["import_ms"] = benchmark::Counter(dImportMs, benchmark::Counter::kAvgIterations);
    state.counters["curves"] = nCurves;
}

void BM_PlotImportFreshProcess(benchmark::State& state)
{
    RunFreshImport(state, bench::PlotKind::OnePdPerLine);
}
BENCHMARK(BM_PlotImportFreshProcess)
    ->Arg(2000000)
    ->Arg(4000000)
    ->Arg(8000000)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// BM_PlotImport's file, strokes of 20 points: the reader's best case.
void BM_PlotImportFreshProcessLongRuns(benchmark::State& state)
{
    RunFreshImport(state, bench::PlotKind::LongRuns);
}
BENCHMARK(BM_PlotImportFreshProcessLongRuns)
    ->Arg(8000000)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The general converter, when installed, on the same files: reading and interpreting the
// plot, with its output thrown away.
void RunConverter(benchmark::State& state, bench::PlotKind kind)
{
    const std::string strConverter = bench::FindInPath("hp2xx");
    if (strConverter.empty())
    {
        state.SkipWithError("hp2xx is not installed (comparison only)");
        return;
    }
    const std::size_t nBytes = static_cast<std::size_t>(state.range(0));
    const std::string& strPath = bench::PlotFile(kind, nBytes);
    for (auto _ : state)
    {
        const bench::ChildResult run =
            bench::RunChild({strConverter, "-m", "hpgl", "-f", "/dev/null", strPath}, false);
        if (!run.bOk)
        {
            state.SkipWithError("hp2xx failed");
            break;
        }
        state.SetIterationTime(run.dWallMs / 1000.0);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
}

void BM_Hp2xxSameFile(benchmark::State& state)
{
    RunConverter(state, bench::PlotKind::OnePdPerLine);
}
BENCHMARK(BM_Hp2xxSameFile)
    ->Arg(8000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_Hp2xxSameFileLongRuns(benchmark::State& state)
{
    RunConverter(state, bench::PlotKind::LongRuns);
}
BENCHMARK(BM_Hp2xxSameFileLongRuns)
    ->Arg(8000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kImportOnce) == 0)
        return ImportOnce(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
