// The first plot import in a fresh process, as a user meets it after starting the program:
// every iteration starts this program again as a child that imports the file into a new
// document (with the shipped stroke fonts, as the program loads them for every plot) and
// ends. The time is the child's whole life as the parent sees it, from spawn to exit;
// "import_ms" is the import alone, timed inside the child. A general plot converter
// reading the same file is timed the same way for comparison when it is installed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "PlotFiles.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

extern char** environ;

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

struct ChildResult
{
    bool bOk = false;
    double dWallMs = 0.0;
    std::string strOutput;
};

// Runs argv[0] with its arguments and waits for it; stdout is collected when asked for,
// everything else goes to /dev/null.
ChildResult RunChild(const std::vector<std::string>& aArgs, bool bCapture)
{
    ChildResult result;
    int aPipe[2] = {-1, -1};
    if (bCapture && ::pipe(aPipe) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (bCapture)
    {
        posix_spawn_file_actions_adddup2(&actions, aPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, aPipe[0]);
        posix_spawn_file_actions_addclose(&actions, aPipe[1]);
    }
    else
    {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& s : aArgs)
        argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);

    const auto tStart = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int nSpawn = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (bCapture)
        ::close(aPipe[1]);
    if (nSpawn != 0)
    {
        if (bCapture)
            ::close(aPipe[0]);
        return result;
    }
    if (bCapture)
    {
        char buf[256];
        ssize_t n;
        while ((n = ::read(aPipe[0], buf, sizeof buf)) > 0)
            result.strOutput.append(buf, static_cast<std::size_t>(n));
        ::close(aPipe[0]);
    }
    int nStatus = 0;
    const bool bWaited = ::waitpid(pid, &nStatus, 0) == pid;
    const auto tEnd = std::chrono::steady_clock::now();
    result.dWallMs = std::chrono::duration<double, std::milli>(tEnd - tStart).count();
    result.bOk = bWaited && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
    return result;
}

std::string SelfPath()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

void RunFreshImport(benchmark::State& state, bench::PlotKind kind)
{
    const std::size_t nBytes = static_cast<std::size_t>(state.range(0));
    const std::string& strPath = bench::PlotFile(kind, nBytes);
    const std::string strSelf = SelfPath();
    double dImportMs = 0.0;
    double nCurves = 0;
    for (auto _ : state)
    {
        const ChildResult run = RunChild({strSelf, kImportOnce, strPath}, true);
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
std::string FindInPath(const char* pszName)
{
    const char* pszPath = std::getenv("PATH");
    std::string strPath = pszPath ? pszPath : "/usr/bin:/bin";
    std::size_t nStart = 0;
    while (nStart <= strPath.size())
    {
        const std::size_t nEnd = std::min(strPath.find(':', nStart), strPath.size());
        const std::string strFile = strPath.substr(nStart, nEnd - nStart) + "/" + pszName;
        if (::access(strFile.c_str(), X_OK) == 0)
            return strFile;
        nStart = nEnd + 1;
    }
    return std::string();
}

void RunConverter(benchmark::State& state, bench::PlotKind kind)
{
    const std::string strConverter = FindInPath("hp2xx");
    if (strConverter.empty())
    {
        state.SkipWithError("hp2xx is not installed (comparison only)");
        return;
    }
    const std::size_t nBytes = static_cast<std::size_t>(state.range(0));
    const std::string& strPath = bench::PlotFile(kind, nBytes);
    for (auto _ : state)
    {
        const ChildResult run =
            RunChild({strConverter, "-m", "hpgl", "-f", "/dev/null", strPath}, false);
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
