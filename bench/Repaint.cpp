// Repainting a page of 20,000 curves into the view's scene layer, against a bare QPainter
// loop that draws the same polylines with the same pens into an image of the same size; and
// what is drawn over the cached scene without painting it again: a rubber-band step and a
// simulation step.
#include "BenchApp.h"

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "app/view/QtDC.h"
#include "app/view/Simulation.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/ClrSet.h"
#include "geometry/Settings.h"

namespace
{
// A page of small closed curves of 12 points in a grid over the table, in all tools; every
// tenth one selected, every seventh compensated.
void FillPage(CTAVIDoc& doc, int nCurves)
{
    const int nColumns = 200;
    for (int i = 0; i < nCurves; ++i)
    {
        auto pCurve = std::make_unique<CCurve>();
        const int x0 = (i % nColumns) * 290 + 400;
        const int y0 = (i / nColumns) * 390 + 400;
        for (int k = 0; k < 12; ++k)
            pCurve->Pts().push_back(CPoint(x0 + (k % 4) * 60, y0 + (k / 4) * 100 + k * 3));
        pCurve->Pts().push_back(pCurve->Pts().front());
        pCurve->m_nTool = 1 + i % 6;
        pCurve->m_bSelected = i % 10 == 0;
        if (i % 7 == 0 && pCurve->m_nTool >= TOOL_MILL3)
        {
            pCurve->m_nComp = COMP_OUTSIDE;
            for (const CPoint& pt : pCurve->Pts())
                pCurve->EditCompPts().push_back(CPoint(pt.x - 20, pt.y - 20));
        }
        pCurve->CheckClosed();
        pCurve->CalcBoundingBox();
        doc.PageCurves().push_back(std::move(pCurve));
    }
}

// The page of FillPage in a view of 1600 by 1000 pixels.
struct SScene
{
    QApplication& app = BenchApp();
    CTAVIDoc doc;
    CTAVIView view;

    SScene(int nCurves, bool bZoomed)
    {
        g_Settings.m_nDispSizeX = 1500;
        g_Settings.m_nDispSizeY = 1000;
        g_ClrSet.SetDefaults();
        FillPage(doc, nCurves);
        view.SetDocument(&doc);
        view.resize(1600, 1000);
        view.FitTable();
        if (bZoomed)
        {
            for (int i = 0; i < 8; ++i)
                view.ZoomIn(800, 500);
        }
        doc.UpdateScreenPts();
        view.Redraw();
    }
};

QColor ToolColour(int nTool)
{
    const COLORREF clr[] = {g_ClrSet.m_clrSP1, g_ClrSet.m_clrSP2, g_ClrSet.m_clrSP3,
                            g_ClrSet.m_clrSP4, g_ClrSet.m_clrSP5, g_ClrSet.m_clrSP6,
                            g_ClrSet.m_clrSP7};
    return ToQColor(nTool >= 1 && nTool <= 7 ? clr[nTool - 1] : RGB(255, 255, 255));
}

void RunRepaint(benchmark::State& state, bool bZoomed)
{
    SScene scene(static_cast<int>(state.range(0)), bZoomed);
    for (auto _ : state)
    {
        scene.view.Redraw();
        benchmark::DoNotOptimize(scene.view.BackBuffer().constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RepaintWholeTable(benchmark::State& state)
{
    RunRepaint(state, false);
}

void BM_RepaintZoomedIn(benchmark::State& state)
{
    RunRepaint(state, true);
}

// What the repaint is measured against: the same polylines (pen curves first, the selected
// ones in the selection colour, compensated paths dashed) with the same one-pixel pens, on a
// black image of the view's size. The pens are made once and set only when they change, as
// the view's drawing does. No grid, rulers, vertex marks or arrows.
class CBareLoop
{
public:
    explicit CBareLoop(const CTAVIDoc& doc) : m_doc(doc), m_image(1600, 1000, QImage::Format_RGB32)
    {
        for (int nTool = 0; nTool < kToolPens; ++nTool)
            m_aToolPens[nTool] = OnePixelPen(ToolColour(nTool));
        m_penSelected = OnePixelPen(ToQColor(g_ClrSet.m_clrSel));
        m_penDash = m_penSelected;
        m_penDash.setDashPattern({18, 6});
    }

    const QImage& Paint()
    {
        QPainter painter(&m_image);
        painter.fillRect(m_image.rect(), Qt::black);
        const QPen* pCurrent = nullptr;
        const auto use = [&](const QPen& pen)
        {
            if (pCurrent != &pen)
                painter.setPen(pen);
            pCurrent = &pen;
        };
        for (const bool bPenPass : {true, false})
        {
            for (const auto& pCurve : m_doc.PageCurves())
            {
                if ((pCurve->m_nTool == TOOL_PEN) != bPenPass)
                    continue;
                const int nTool = pCurve->m_nTool;
                use(pCurve->m_bSelected ? m_penSelected
                                        : m_aToolPens[nTool >= 1 && nTool < kToolPens ? nTool : 0]);
                Polyline(painter, pCurve->ScrPts());
                if (pCurve->m_nComp != COMP_NONE)
                {
                    use(m_penDash);
                    Polyline(painter, pCurve->ScrCompPts());
                }
            }
        }
        return m_image;
    }

private:
    // Tools 1 to 7 by number; slot 0 for any other.
    static constexpr int kToolPens = 8;

    static QPen OnePixelPen(const QColor& clr)
    {
        QPen pen(clr);
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
        return pen;
    }

    void Polyline(QPainter& painter, const CPointArray& src)
    {
        m_aPts.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i)
            m_aPts[i] = QPoint(src[i].x, src[i].y);
        painter.drawPolyline(m_aPts.data(), static_cast<int>(m_aPts.size()));
    }

    const CTAVIDoc& m_doc;
    QImage m_image;
    std::vector<QPoint> m_aPts;
    QPen m_aToolPens[kToolPens];
    QPen m_penSelected;
    QPen m_penDash;
};

void BM_BarePainterLoop(benchmark::State& state)
{
    SScene scene(static_cast<int>(state.range(0)), false);
    CBareLoop bare(scene.doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(bare.Paint().constBits());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The repaint and the bare loop in turns, so that both see the same machine: the time is the
// repaint's, "ratio" the repaint's time over the loop's.
void BM_RepaintOverBareLoop(benchmark::State& state)
{
    SScene scene(static_cast<int>(state.range(0)), false);
    CBareLoop bare(scene.doc);
    double dRepaint = 0, dBare = 0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bare.Paint().constBits());
        const auto t1 = std::chrono::steady_clock::now();
        scene.view.Redraw();
        benchmark::DoNotOptimize(scene.view.BackBuffer().constBits());
        const auto t2 = std::chrono::steady_clock::now();
        dBare += std::chrono::duration<double>(t1 - t0).count();
        dRepaint += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.counters["ratio"] = dBare > 0 ? dRepaint / dBare : 0;
}

// One step of a preview dragged over the page, drawn over the cached scene, the pixels of
// the last one taken back from it: the selection band (0), the line tools' rubber line (1)
// and the ellipse tool's preview (2).
void BM_PreviewStep(benchmark::State& state)
{
    SScene scene(20000, false);
    const CPen penSP1(PS_SOLID, 0, g_ClrSet.m_clrSP1);
    int i = 0;
    for (auto _ : state)
    {
        const int d = 200 + (i++ % 400);
        const CPoint a(300, 200), b(300 + 2 * d, 200 + d);
        switch (state.range(0))
        {
        case 0:
            scene.view.SetOverlay({COverlayShape::Rect(a, b)});
            break;
        case 1:
            scene.view.SetOverlay({COverlayShape::Line(a, b)});
            break;
        default:
            scene.view.SetOverlay(
                {COverlayShape::Ellipse(CPoint(2 * a.x - b.x, 2 * a.y - b.y), b, penSP1)});
            break;
        }
        benchmark::DoNotOptimize(scene.view.BackBuffer().constBits());
    }
}

// One simulation step drawn over the shown page.
void BM_SimulationStep(benchmark::State& state)
{
    SScene scene(static_cast<int>(state.range(0)), false);
    int i = 0;
    for (auto _ : state)
    {
        g_nSimX0 = (i % 500) * 100;
        g_nSimY0 = 1000;
        g_nSimX1 = g_nSimX0 + 100;
        g_nSimY1 = 2000;
        ++i;
        scene.view.DrawMarkerLine();
        benchmark::DoNotOptimize(scene.view.BackBuffer().constBits());
    }
}
} // namespace

BENCHMARK(BM_BarePainterLoop)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOverBareLoop)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWholeTable)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintZoomedIn)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulationStep)->Arg(20000)->Unit(benchmark::kMicrosecond);
