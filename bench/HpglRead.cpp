// Reading a large plot file: the throughput of CHpglFile::LoadFile, at two sizes to show
// that it scales linearly; strokes of 20 points per PD, and the worst realistic file, one
// PD per line (two records per point).
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "PlotFiles.h"
#include "import/HpglFile.h"

namespace
{
// A plotter-style file: polylines of 20 points with 4- and 5-digit coordinates.
std::string MakePlot(std::size_t nBytes)
{
    std::string s = "IN;SP1;";
    unsigned nSeed = 12345;
    // A fixed-seed linear congruential generator, so each size gives the same file on every run;
    // the low eight bits are dropped for their short periods, and values fall in 0 to 39999.
    auto next = [&nSeed]
    {
        nSeed = nSeed * 1103515245u + 12345u;
        return static_cast<int>((nSeed >> 8) % 40000);
    };
    while (true)
    {
        std::string strLine = "PU";
        strLine += std::to_string(next());
        strLine += ',';
        strLine += std::to_string(next());
        strLine += ";PD";
        for (int i = 0; i < 40; ++i)
        {
            if (i > 0)
                strLine += ',';
            strLine += std::to_string(next());
        }
        strLine += ";\n";
        // Three bytes stay reserved for the closing PU;, so for these sizes the resize below only
        // pads with spaces and the file is exactly nBytes long.
        if (s.size() + strLine.size() + 3 > nBytes)
            break;
        s += strLine;
    }
    s += "PU;";
    s.resize(nBytes, ' ');
    return s;
}

// One temporary plot file per size, removed at exit.
const std::string& PlotFile(std::size_t nBytes)
{
    static std::map<std::size_t, std::string> s_files;
    // Each size is generated and written once per process; later runs of the same size reuse its
    // path.
    auto it = s_files.find(nBytes);
    if (it != s_files.end())
        return it->second;
    std::string strPath = "/tmp/bench_hpgl_XXXXXX";
    const int fd = ::mkstemp(strPath.data());
    const std::string strBytes = MakePlot(nBytes);
    // A failed mkstemp or a short write leaves no usable file, so the process stops.
    if (fd < 0 ||
        ::write(fd, strBytes.data(), strBytes.size()) != static_cast<ssize_t>(strBytes.size()))
        std::abort();
    ::close(fd);
    // Built after s_files, this guard is destroyed before it, so the map still exists when its
    // files are removed at exit.
    static struct Cleanup
    {
        ~Cleanup()
        {
            for (const auto& [n, strFile] : s_files)
                std::remove(strFile.c_str());
        }
    } s_cleanup;
    return s_files.emplace(nBytes, strPath).first->second;
}

void LoadPlot(benchmark::State& state, const std::string& strPath)
{
    const std::size_t nBytes = static_cast<std::size_t>(state.range(0));
    std::size_t nPoints = 0;
    for (auto _ : state)
    {
        CHpglFile file;
        file.m_strPathName = strPath;
        if (file.LoadFile() != 0)
            state.SkipWithError("load failed");
        // Each parameter pair in a points record is one point; resetting per load makes the
        // counter report one file's points, not a sum.
        nPoints = 0;
        for (const HpglInstruction rec : file.m_arrInstructions)
            if (rec.nType == HI_POINTS)
                nPoints += rec.arrParams.size() / 2;
        benchmark::DoNotOptimize(nPoints);
    }
    // Bytes are the file size times the loads, so the throughput at each size can be compared
    // directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
    state.counters["points"] = static_cast<double>(nPoints);
}

void BM_HpglLoadFile(benchmark::State& state)
{
    LoadPlot(state, PlotFile(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_HpglLoadFile)->Arg(4000000)->Arg(8000000)->Unit(benchmark::kMillisecond);

void BM_HpglLoadFileOnePdPerLine(benchmark::State& state)
{
    LoadPlot(state, bench::PlotFile(bench::PlotKind::OnePdPerLine,
                                    static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_HpglLoadFileOnePdPerLine)
    ->Arg(2000000)
    ->Arg(4000000)
    ->Arg(6000000)
    ->Arg(8000000)
    ->Unit(benchmark::kMillisecond);
} // namespace
