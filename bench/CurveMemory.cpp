// Memory per curve and per loaded project, counted by the allocator (glibc's mallinfo2: the
// bytes of every heap block in use, the allocator's own headers and rounding included).
//
// BM_CurveMemory: 100 000 curves of n points in a page list; "beyond_points" is what a
// curve costs besides its 8 bytes per point (its heap blocks, their headers and its slot in
// the list), "painted_beyond_points" the same once its screen copy exists, which also holds
// 8 bytes per point.
// BM_ProjectMemory: a project saved to a file and opened into a new document; "ratio" is
// the heap the opened project holds (the document and the undo list) over the file's size,
// "peak_ratio" the most the heap held while opening (the whole file read into memory
// included) over the file's size, and "open_ms" the time the open took (the document's
// construction and destruction around it not counted).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

// mallinfo2 tells what the heap holds now, not the most it held. For the peak, every block
// the program takes through operator new is counted here as the allocator sizes it (its
// usable bytes and its size word), and the largest sum since the last reset kept.
namespace
{
std::atomic<std::size_t> g_nNewBytes{0};
std::atomic<std::size_t> g_nNewPeak{0};

std::size_t BlockBytes(void* p)
{
    return malloc_usable_size(p) + sizeof(std::size_t);
}

void* CountedNew(std::size_t nSize)
{
    void* p = std::malloc(nSize == 0 ? 1 : nSize);
    if (!p)
        throw std::bad_alloc();
    const std::size_t nBytes = BlockBytes(p);
    const std::size_t nNow = g_nNewBytes.fetch_add(nBytes, std::memory_order_relaxed) + nBytes;
    std::size_t nPeak = g_nNewPeak.load(std::memory_order_relaxed);
    while (nNow > nPeak && !g_nNewPeak.compare_exchange_weak(nPeak, nNow))
    {
    }
    return p;
}

void CountedDelete(void* p) noexcept
{
    if (!p)
        return;
    g_nNewBytes.fetch_sub(BlockBytes(p), std::memory_order_relaxed);
    std::free(p);
}
} // namespace

void* operator new(std::size_t nSize)
{
    return CountedNew(nSize);
}
void* operator new[](std::size_t nSize)
{
    return CountedNew(nSize);
}
void operator delete(void* p) noexcept
{
    CountedDelete(p);
}
void operator delete[](void* p) noexcept
{
    CountedDelete(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    CountedDelete(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    CountedDelete(p);
}

namespace
{
double HeapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return static_cast<double>(mi.uordblks + mi.hblkhd);
}

// Starts a new peak from what operator new's blocks hold now, which it returns.
double ResetNewPeak()
{
    const std::size_t nNow = g_nNewBytes.load();
    g_nNewPeak.store(nNow);
    return static_cast<double>(nNow);
}

std::unique_ptr<CCurve> MakeCurve(int i, int nPoints)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->m_nTool = nPoints == 1 ? TOOL_DRILL : TOOL_KNIFE;
    // Exactly n points, as a reader or an import leaves them.
    pCurve->Pts().reserve(static_cast<std::size_t>(nPoints));
    for (int k = 0; k < nPoints; ++k)
        pCurve->Pts().push_back(CPoint(i % 4000 * 25 + k * 7, i / 4000 * 25 + k * k));
    pCurve->CalcBoundingBox();
    return pCurve;
}

void BM_CurveMemory(benchmark::State& state)
{
    constexpr int kCurves = 100000;
    const int nPoints = static_cast<int>(state.range(0));
    double dBeyond = 0.0, dPainted = 0.0;
    for (auto _ : state)
    {
        const double dStart = HeapInUse();
        {
            CCurveList curves;
            curves.reserve(kCurves);
            for (int i = 0; i < kCurves; ++i)
                curves.push_back(MakeCurve(i, nPoints));
            const double dPointBytes = 8.0 * nPoints * kCurves;
            dBeyond = (HeapInUse() - dStart - dPointBytes) / kCurves;
            for (auto& pCurve : curves)
                pCurve->UpdateScreenPts();
            dPainted = (HeapInUse() - dStart - 2 * dPointBytes) / kCurves;
        }
    }
    state.counters["beyond_points"] = dBeyond;
    state.counters["painted_beyond_points"] = dPainted;
    state.counters["sizeof_curve"] = sizeof(CCurve);
}
BENCHMARK(BM_CurveMemory)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A project of n curves of k points each on page 0, saved to a temporary file.
std::string SaveProject(int nCurves, int nPoints)
{
    CTAVIDoc doc;
    for (int i = 0; i < nCurves; ++i)
        doc.m_arrCurves[0].push_back(MakeCurve(i, nPoints));
    std::string strPath = "/tmp/bench_project_XXXXXX";
    const int fd = ::mkstemp(strPath.data());
    if (fd < 0)
        std::abort();
    ::close(fd);
    if (!WriteFileAtomic(strPath, doc.SaveToBytes()))
        std::abort();
    return strPath;
}

void BM_ProjectMemory(benchmark::State& state)
{
    const int nCurves = static_cast<int>(state.range(0));
    const int nPoints = static_cast<int>(state.range(1));
    const std::string strPath = SaveProject(nCurves, nPoints);
    std::string strBytes;
    if (!ReadWholeFile(strPath, strBytes, std::size_t{1} << 31))
        std::abort();
    const double dFileBytes = static_cast<double>(strBytes.size());
    strBytes = std::string();
    CMessageBoxRecorder messages;
    double dHeld = 0.0, dPeak = 0.0, dOpenMs = 0.0;
    for (auto _ : state)
    {
        CTAVIDoc doc;
        // The undo list belongs to the run: emptied, so that nothing left in it from before
        // is freed while the open is measured.
        g_arrUndo.clear();
        g_arrUndo.shrink_to_fit();
        const double dStart = HeapInUse();
        const double dNewStart = ResetNewPeak();
        const auto tStart = std::chrono::steady_clock::now();
        if (!doc.OnOpenDocument(strPath))
        {
            state.SkipWithError("the project did not load");
            break;
        }
        dOpenMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tStart)
                .count();
        dHeld = HeapInUse() - dStart;
        // The peak above what the heap held before, as operator new's blocks saw it, and at
        // least what the document holds now.
        dPeak = std::max(dHeld, static_cast<double>(g_nNewPeak.load()) - dNewStart);
    }
    std::remove(strPath.c_str());
    state.counters["file_MB"] = dFileBytes / 1e6;
    state.counters["heap_MB"] = dHeld / 1e6;
    state.counters["ratio"] = dHeld / dFileBytes;
    state.counters["peak_MB"] = dPeak / 1e6;
    state.counters["peak_ratio"] = dPeak / dFileBytes;
    state.counters["open_ms"] = dOpenMs;
}
BENCHMARK(BM_ProjectMemory)
    ->Args({1000000, 1}) // drill holes: the record is mostly fixed fields
    ->Args({200000, 8})  // short polylines, as a plot import leaves them
    ->Args({100000, 64})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
} // namespace
