// Importing a large plot file into a page end to end (read, convert, post-process, box,
// snapshot), at two sizes to show that it scales linearly; once with pen changes only and
// once with a page advance after every stroke, which must not cost more per stroke.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "platform/MessageBox.h"

namespace
{
// Strokes of 20 points with 4- and 5-digit coordinates, the pen changing every stroke;
// with bPages each stroke is followed by a page advance.
std::string MakePlot(std::size_t nBytes, bool bPages)
{
    std::string s = "IN;";
    unsigned nSeed = 12345;
    auto next = [&nSeed]
    {
        nSeed = nSeed * 1103515245u + 12345u;
        return static_cast<int>((nSeed >> 8) % 40000);
    };
    int nPen = 1;
    while (true)
    {
        std::string strLine = "SP" + std::to_string(nPen) + ";PU";
        nPen = nPen % 7 + 1;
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
        strLine += bPages ? ";PG;\n" : ";\n";
        if (s.size() + strLine.size() + 3 > nBytes)
            break;
        s += strLine;
    }
    s += "PU;";
    s.resize(nBytes, ' ');
    return s;
}

// One temporary plot file per size and kind, removed at exit.
const std::string& PlotFile(std::size_t nBytes, bool bPages)
{
    static std::map<std::pair<std::size_t, bool>, std::string> s_files;
    const auto key = std::make_pair(nBytes, bPages);
    auto it = s_files.find(key);
    if (it != s_files.end())
        return it->second;
    std::string strPath = "/tmp/bench_plot_import_XXXXXX";
    const int fd = ::mkstemp(strPath.data());
    const std::string strBytes = MakePlot(nBytes, bPages);
    if (fd < 0 ||
        ::write(fd, strBytes.data(), strBytes.size()) != static_cast<ssize_t>(strBytes.size()))
        std::abort();
    ::close(fd);
    static struct Cleanup
    {
        ~Cleanup()
        {
            for (const auto& [k, strFile] : s_files)
                std::remove(strFile.c_str());
        }
    } s_cleanup;
    return s_files.emplace(key, strPath).first->second;
}

void RunImport(benchmark::State& state, bool bPages)
{
    const std::size_t nBytes = static_cast<std::size_t>(state.range(0));
    const std::string& strPath = PlotFile(nBytes, bPages);
    CMessageBoxRecorder messages;
    CTAVIDoc doc;
    std::size_t nCurves = 0;
    for (auto _ : state)
    {
        if (!doc.ImportPlt(strPath))
            state.SkipWithError("import failed");
        nCurves = doc.PageCurves().size();
        state.PauseTiming();
        // Snapshots of earlier rounds would pile up to a hundred copies of the page.
        g_arrUndo.erase(g_arrUndo.begin(), g_arrUndo.end() - 1);
        g_nUndoPos = 0;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
    state.counters["curves"] = static_cast<double>(nCurves);
}

void BM_PlotImport(benchmark::State& state)
{
    RunImport(state, false);
}
BENCHMARK(BM_PlotImport)->Arg(4000000)->Arg(8000000)->Unit(benchmark::kMillisecond);

void BM_PlotImportPages(benchmark::State& state)
{
    RunImport(state, true);
}
BENCHMARK(BM_PlotImportPages)->Arg(4000000)->Arg(8000000)->Unit(benchmark::kMillisecond);
} // namespace
