// Importing a large plot file into a page end to end (read, convert, post-process, box,
// snapshot) in a warm process, at several sizes to show that it scales linearly: the
// worst realistic file (one PD per line, two records per point), strokes of 20 points with
// pen changes, and the same with a page advance after every stroke, which must not cost
// more per stroke. The first import in a fresh process is PlotImportProcess.cpp's.
#include <string>

#include <benchmark/benchmark.h>

#include "PlotFiles.h"
#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "platform/MessageBox.h"

namespace
{
void RunImport(benchmark::State& state, bench::PlotKind kind)
{
    const std::size_t nBytes = static_cast<std::size_t>(state.range(0));
    const std::string& strPath = bench::PlotFile(kind, nBytes);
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
    state.SetComplexityN(state.range(0));
    state.counters["curves"] = static_cast<double>(nCurves);
}

void BM_PlotImportOnePdPerLine(benchmark::State& state)
{
    RunImport(state, bench::PlotKind::OnePdPerLine);
}
BENCHMARK(BM_PlotImportOnePdPerLine)
    ->Arg(2000000)
    ->Arg(4000000)
    ->Arg(8000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_PlotImport(benchmark::State& state)
{
    RunImport(state, bench::PlotKind::LongRuns);
}
BENCHMARK(BM_PlotImport)->Arg(4000000)->Arg(8000000)->Unit(benchmark::kMillisecond);

void BM_PlotImportPages(benchmark::State& state)
{
    RunImport(state, bench::PlotKind::LongRunsPaged);
}
BENCHMARK(BM_PlotImportPages)->Arg(4000000)->Arg(8000000)->Unit(benchmark::kMillisecond);
} // namespace
