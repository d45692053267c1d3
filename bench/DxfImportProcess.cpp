// The first DXF import in a fresh process, beside a bare parse of the same file by the DXF
// reading kit: every iteration starts this program twice as a child, once to parse the file
// with the kit alone (an adapter that keeps nothing) and once to import it into a new
// document (reading, checking, converting, the curves on the page, boxes, the undo
// snapshot) and end. Times are the children's whole lives as the parent sees them; the
// benchmark's time is the import's, "bare_ms" the parse's and "ratio" the import's time
// over the parse's. "import_ms" and "parse_ms" are the work alone, timed inside the
// children; "cold_ms" and "bare_cold_ms" the first run of each on the file, before the
// timed ones.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <benchmark/benchmark.h>

#include "ChildProcess.h"
#include "document/TAVIDoc.h"
#include "import/Drawing.h"
#include "platform/MessageBox.h"

namespace
{
constexpr const char* kImportOnce = "--import-once";
constexpr const char* kParseOnce = "--parse-once";

// A drawing of n LINEs as a current CAD program writes it: header, a layer table, an empty
// block section and the entities with handles, owner and subclass markers.
std::string MakeLinesDxf(int nLines)
{
    std::string s =
        "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$INSUNITS\n 70\n4\n"
        "  0\nENDSEC\n"
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n100\n"
        "AcDbSymbolTable\n 70\n2\n"
        "  0\nLAYER\n  5\n10\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n"
        "  2\n0\n 70\n0\n 62\n7\n  6\nContinuous\n"
        "  0\nLAYER\n  5\n11\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n"
        "  2\nCUT\n 70\n0\n 62\n1\n  6\nContinuous\n"
        "  0\nENDTAB\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nENTITIES\n";
    unsigned nSeed = 12345;
    auto next = [&nSeed](int nRange)
    {
        nSeed = nSeed * 1103515245u + 12345u;
        return static_cast<int>((nSeed >> 8) % static_cast<unsigned>(nRange));
    };
    char buf[512];
    for (int i = 0; i < nLines; ++i)
    {
        const double x1 = next(2000000) / 1000.0, y1 = next(1500000) / 1000.0;
        const double x2 = x1 + (next(20001) - 10000) / 1000.0;
        const double y2 = y1 + (next(20001) - 10000) / 1000.0;
        std::snprintf(buf, sizeof buf,
                      "  0\nLINE\n  5\n%X\n330\n1F\n100\nAcDbEntity\n  8\n%s\n100\nAcDbLine\n"
                      " 10\n%.3f\n 20\n%.3f\n 30\n0.0\n 11\n%.3f\n 21\n%.3f\n 31\n0.0\n",
                      0x100 + i, i % 2 ? "CUT" : "0", x1, y1, x2, y2);
        s += buf;
    }
    s += "  0\nENDSEC\n  0\nEOF\n";
    return s;
}

// The path of a temporary file holding the drawing of n LINEs.
const std::string& LinesDxfFile(int nLines)
{
    static std::map<int, std::string> s_files;
    static struct Cleanup
    {
        ~Cleanup()
        {
            for (const auto& [n, strFile] : s_files)
                std::remove(strFile.c_str());
        }
    } s_cleanup;
    auto it = s_files.find(nLines);
    if (it != s_files.end())
        return it->second;
    std::string strPath = "/tmp/bench_dxf_XXXXXX";
    const int fd = ::mkstemp(strPath.data());
    const std::string strBytes = MakeLinesDxf(nLines);
    if (fd < 0 ||
        ::write(fd, strBytes.data(), strBytes.size()) != static_cast<ssize_t>(strBytes.size()))
        std::abort();
    ::close(fd);
    return s_files.emplace(nLines, strPath).first->second;
}

double MsSince(std::chrono::steady_clock::time_point tStart)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart)
        .count();
}

// The child that imports: one import into a new document, its time and the curve count on
// stdout, then a normal exit that frees the document and the undo list.
int ImportOnce(const char* pszPath)
{
    const auto tStart = std::chrono::steady_clock::now();
    CMessageBoxRecorder messages;
    CTAVIDoc doc;
    CDrawing drawing;
    if (!doc.LoadDxf(drawing, pszPath))
        return 1;
    std::printf("%.3f %zu\n", MsSince(tStart), doc.PageCurves().size());
    return 0;
}

// The child that only parses: the kit reads the whole file and keeps nothing.
int ParseOnce(const char* pszPath)
{
    const auto tStart = std::chrono::steady_clock::now();
    DL_CreationAdapter adapter;
    DL_Dxf dxf;
    if (!dxf.in(pszPath, &adapter))
        return 1;
    std::printf("%.3f 0\n", MsSince(tStart));
    return 0;
}

bool RunTimedChild(const std::string& strMode, const std::string& strPath, double& dWallMs,
                   double& dInnerMs)
{
    const bench::ChildResult run = bench::RunChild({bench::SelfPath(), strMode, strPath}, true);
    unsigned long nCount = 0;
    if (!run.bOk || std::sscanf(run.strOutput.c_str(), "%lf %lu", &dInnerMs, &nCount) != 2)
        return false;
    dWallMs = run.dWallMs;
    return true;
}

void BM_DxfImportFreshProcess(benchmark::State& state)
{
    const int nLines = static_cast<int>(state.range(0));
    const std::string& strPath = LinesDxfFile(nLines);
    // The first run of each child on the file, before the timed ones: once per file and
    // process, reported by every repetition.
    static std::map<int, std::pair<double, double>> s_cold;
    if (!s_cold.count(nLines))
    {
        double dImportCold = 0.0, dParseCold = 0.0, dInner = 0.0;
        if (!RunTimedChild(kImportOnce, strPath, dImportCold, dInner) ||
            !RunTimedChild(kParseOnce, strPath, dParseCold, dInner))
        {
            state.SkipWithError("the first run failed");
            return;
        }
        s_cold[nLines] = {dImportCold, dParseCold};
    }
    double dImportWall = 0.0, dImportInner = 0.0, dParseWall = 0.0, dParseInner = 0.0;
    bool bParseFirst = false;
    for (auto _ : state)
    {
        // The two children take turns at going first.
        double dWall = 0.0, dInner = 0.0, dParseWallNow = 0.0, dParseInnerNow = 0.0;
        const bool bOk = bench::RunInTurns(
            bParseFirst, [&] { return RunTimedChild(kImportOnce, strPath, dWall, dInner); },
            [&] { return RunTimedChild(kParseOnce, strPath, dParseWallNow, dParseInnerNow); });
        if (!bOk)
        {
            state.SkipWithError("a child failed");
            break;
        }
        dParseWall += dParseWallNow;
        dParseInner += dParseInnerNow;
        dImportWall += dWall;
        dImportInner += dInner;
        state.SetIterationTime(dWall / 1000.0);
    }
    state.SetComplexityN(state.range(0));
    state.counters["bare_ms"] = benchmark::Counter(dParseWall, benchmark::Counter::kAvgIterations);
    state.counters["import_ms"] =
        benchmark::Counter(dImportInner, benchmark::Counter::kAvgIterations);
    state.counters["parse_ms"] =
        benchmark::Counter(dParseInner, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = dParseWall > 0.0 ? dImportWall / dParseWall : 0.0;
    state.counters["cold_ms"] = s_cold[nLines].first;
    state.counters["bare_cold_ms"] = s_cold[nLines].second;
}
BENCHMARK(BM_DxfImportFreshProcess)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(80000)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kImportOnce) == 0)
        return ImportOnce(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], kParseOnce) == 0)
        return ParseOnce(argv[2]);
    return bench::RunBenchmarks(argc, argv);
}
