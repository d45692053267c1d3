// The first plot import in a fresh process, as a user meets it after starting the program:
// every iteration starts this program again as a child that imports the file into a new
// document (with the shipped stroke fonts, as the program loads them for every plot) and
// ends. The time is the child's whole life as the parent sees it, from spawn to exit;
// "import_ms" is the import alone, timed inside the child; "cold_ms" is the first run on
// the file, before the timed ones. When the general plot converter hp2xx is installed, it
// reads the same file in its cheapest mode in turns with the import, timed the same way:
// "hp2xx_ms" and "hp2xx_cold_ms" are its times and "ratio" the import's time over its.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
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

// The converter's cheapest way through these files. Every output mode reads and interprets
// the whole plot before it draws anything; they differ in what they make of it. The raster
// modes are the quickest on short strokes, but at their usual resolution drawing long lines
// costs five times the reading; text modes such as "fig" (the polylines, as ours keeps
// them) stay near the reading on both kinds. A one-bit bitmap of one dot per inch leaves
// almost nothing to draw or write: the quickest on both files, 5 to 20 per cent ahead of
// "fig".
constexpr const char* kConverterMode = "pbm";
constexpr const char* kConverterDpi = "1";

bool RunOurs(const std::string& strPath, double& dWallMs, double& dImportMs, unsigned long& nCurves)
{
    const bench::ChildResult run = bench::RunChild({bench::SelfPath(), kImportOnce, strPath}, true);
    if (!run.bOk || std::sscanf(run.strOutput.c_str(), "%lf %lu", &dImportMs, &nCurves) != 2)
        return false;
    dWallMs = run.dWallMs;
    return true;
}

bool RunConverter(const std::string& strConverter, const std::string& strPath, double& dWallMs)
{
    const bench::ChildResult run = bench::RunChild(
        {strConverter, "-q", "-m", kConverterMode, "-d", kConverterDpi, "-f", "/dev/null", strPath},
        false);
    dWallMs = run.dWallMs;
    return run.bOk;
}

// The first run of each side on a file, before the timed ones: once per file and process,
// reported by every repetition.
struct SColdRuns
{
    bool bDone = false;
    double dOurs = 0.0;
    double dConverter = 0.0;
};

void RunFreshImport(benchmark::State& state, bench::PlotKind kind)
{
    const std::size_t nBytes = static_cast<std::size_t>(state.range(0));
    const std::string& strPath = bench::PlotFile(kind, nBytes);
    const std::string strConverter = bench::FindInPath("hp2xx");
    static std::map<std::string, SColdRuns> s_cold;
    SColdRuns& cold = s_cold[strPath];
    double dImportMs = 0.0, dOursMs = 0.0, dConverterMs = 0.0;
    unsigned long nCurves = 0;
    if (!cold.bDone)
    {
        cold.bDone = true;
        if (!RunOurs(strPath, cold.dOurs, dImportMs, nCurves) ||
            (!strConverter.empty() && !RunConverter(strConverter, strPath, cold.dConverter)))
        {
            state.SkipWithError("the first run failed");
            return;
        }
        dImportMs = 0.0;
    }
    bool bConverterFirst = false;
    for (auto _ : state)
    {
        // The two sides take turns at going first, so that neither always follows the other.
        double dWall = 0.0, dImport = 0.0, dConverter = 0.0;
        const bool bOk = bench::RunInTurns(
            bConverterFirst, [&] { return RunOurs(strPath, dWall, dImport, nCurves); },
            [&]
            { return strConverter.empty() || RunConverter(strConverter, strPath, dConverter); });
        if (!bOk)
        {
            state.SkipWithError("a child failed");
            break;
        }
        state.SetIterationTime(dWall / 1000.0);
        dOursMs += dWall;
        dImportMs += dImport;
        dConverterMs += dConverter;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
    state.SetComplexityN(state.range(0));
    state.counters["import_ms"] = benchmark::Counter(dImportMs, benchmark::Counter::kAvgIterations);
    state.counters["curves"] = static_cast<double>(nCurves);
    state.counters["cold_ms"] = cold.dOurs;
    if (!strConverter.empty())
    {
        state.counters["hp2xx_ms"] =
            benchmark::Counter(dConverterMs, benchmark::Counter::kAvgIterations);
        state.counters["hp2xx_cold_ms"] = cold.dConverter;
        state.counters["ratio"] = dConverterMs > 0.0 ? dOursMs / dConverterMs : 0.0;
    }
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
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kImportOnce) == 0)
        return ImportOnce(argv[2]);
    return bench::RunBenchmarks(argc, argv);
}
