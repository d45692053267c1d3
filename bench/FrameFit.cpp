// A frame command around a large piece: the check of the cutter's paths against every curve of
// the piece, for a frame that is built and for one that is refused, whose message tries the
// builders again and again for the value that would fit. Both must stay near linear in the
// number of curves; the curves away from the frame's path cost a box query each.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "document/TAVIDoc.h"
#include "geometry/FrameParams.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
std::unique_ptr<CCurve> Curve(std::vector<CPoint> pts, int nTool)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->Pts() = std::move(pts);
    pCurve->m_nTool = nTool;
    pCurve->CalcBoundingBox();
    return pCurve;
}

// A 1 × 0.5 m outline holding nCurves small holes and densely drawn pen lines.
void FillPiece(CTAVIDoc& doc, int nCurves)
{
    doc.DeleteContents();
    const int nW = 40000, nH = 20000;
    doc.PageCurves().push_back(Curve({{0, 0}, {nW, 0}, {nW, nH}, {0, nH}, {0, 0}}, TOOL_MILL3));
    const int nColumns = 300;
    const int nStepY = (nH - 400) / (nCurves / nColumns + 1);
    for (int i = 0; i < nCurves; ++i)
    {
        const int x = 200 + (i % nColumns) * 130, y = 200 + (i / nColumns) * nStepY;
        if (i % 2)
        {
            doc.PageCurves().push_back(Curve(
                {{x, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}, {x, y}}, TOOL_MILL4));
            continue;
        }
        std::vector<CPoint> line;
        for (int k = 0; k < 25; ++k)
            line.push_back(CPoint(x + k * 4, y + (k % 2) * 3));
        doc.PageCurves().push_back(Curve(std::move(line), TOOL_PEN));
    }
}

// state.range(1): 0 a frame that is built, 1 one refused for its rounded corner, whose
// message looks for the largest radius and the smallest margins that fit.
void BM_FrameAroundLargePiece(benchmark::State& state)
{
    CMessageBoxRecorder messages;
    const FrameParamsV1 saved = g_FrameV1;
    const int nDiameter = g_Settings.m_nDirllerDimension;
    g_Settings.m_nDirllerDimension = 600;
    if (state.range(1))
    {
        g_FrameV1.bRoundLT = 1;
        g_FrameV1.dMarginLeft = g_FrameV1.dMarginTop = 0;
    }
    CTAVIDoc doc;
    for (auto _ : state)
    {
        state.PauseTiming();
        FillPiece(doc, static_cast<int>(state.range(0)));
        doc.SelectAllCurves();
        messages.Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc.AddFrameV1());
    }
    state.counters["refused"] = static_cast<double>(messages.Texts().size());
    g_FrameV1 = saved;
    g_Settings.m_nDirllerDimension = nDiameter;
}
BENCHMARK(BM_FrameAroundLargePiece)
    ->ArgsProduct({{3000, 30000}, {0, 1}})
    ->ArgNames({"curves", "refused"})
    ->Unit(benchmark::kMillisecond);
} // namespace
