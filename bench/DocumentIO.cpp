// Saving, loading and snapshotting a large project: each must grow about linearly with the
// number of curves (n curves of 10 points; the full size is 100 000 curves, 1 million points).
// Saving is the Save command's whole work: the bytes, written to a file beside the target,
// flushed to the disk and renamed over it; the bytes alone are measured apart.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>

#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"

namespace
{
// n curves spread over the five pages; every tenth group of curves forms a piece.
void FillDocument(CTAVIDoc& doc, int n)
{
    for (int i = 0; i < n; ++i)
    {
        auto pCurve = std::make_unique<CCurve>();
        pCurve->m_nTool = TOOL_MILL3;
        for (int k = 0; k < 10; ++k)
            pCurve->Pts().push_back(CPoint(i * 10 + k, (i % 1000) * 7 + k * k));
        pCurve->CalcBoundingBox();
        const std::size_t nPage = static_cast<std::size_t>(i % PAGE_COUNT);
        if (i % 10 == 0)
        {
            auto pPiece = std::make_unique<CPiece>();
            pPiece->m_arrCurves.push_back(std::move(pCurve));
            pPiece->RecalcBoundingBox();
            doc.m_arrPieces[nPage].push_back(std::move(pPiece));
        }
        else
            doc.m_arrCurves[nPage].push_back(std::move(pCurve));
    }
}

// A folder for the saved projects, removed at exit.
const std::string& SaveFolder()
{
    static const std::string s_strDir = []
    {
        std::string strDir = "/tmp/bench_save_XXXXXX";
        if (!::mkdtemp(strDir.data()))
            std::abort();
        return strDir;
    }();
    static struct Cleanup
    {
        ~Cleanup()
        {
            std::error_code ec;
            std::filesystem::remove_all(s_strDir, ec);
        }
    } s_cleanup;
    return s_strDir;
}

void BM_SaveProject(benchmark::State& state)
{
    CMessageBoxRecorder messages;
    CTAVIDoc doc;
    FillDocument(doc, static_cast<int>(state.range(0)));
    const std::string strPath = SaveFolder() + "/project.mprj3";
    for (auto _ : state)
    {
        if (!doc.OnSaveDocument(strPath))
        {
            state.SkipWithError("save failed");
            break;
        }
    }
    std::error_code ec;
    const auto nBytes = std::filesystem::file_size(strPath, ec);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (ec ? 0 : nBytes)));
    state.SetComplexityN(state.range(0));
}

void BM_SaveProjectToBytes(benchmark::State& state)
{
    CTAVIDoc doc;
    FillDocument(doc, static_cast<int>(state.range(0)));
    std::size_t nBytes = 0;
    for (auto _ : state)
    {
        std::string bytes = doc.SaveToBytes();
        nBytes = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nBytes));
    state.SetComplexityN(state.range(0));
}

void BM_LoadProject(benchmark::State& state)
{
    CTAVIDoc doc;
    FillDocument(doc, static_cast<int>(state.range(0)));
    const std::string bytes = doc.SaveToBytes();
    CTAVIDoc target;
    for (auto _ : state)
    {
        CArchive ar(bytes);
        target.Serialize(ar);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}

void BM_UndoSnapshot(benchmark::State& state)
{
    CTAVIDoc doc;
    FillDocument(doc, static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        doc.SaveUndoSnapshot();
        // Keep the list short so that memory does not decide the timing.
        state.PauseTiming();
        if (g_arrUndo.size() > 4)
        {
            g_arrUndo.erase(g_arrUndo.begin(), g_arrUndo.end() - 2);
            g_nUndoPos = static_cast<int>(g_arrUndo.size()) - 1;
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
} // namespace

BENCHMARK(BM_SaveProject)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SaveProjectToBytes)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LoadProject)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_UndoSnapshot)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
