// Repainting a page of 20,000 curves into the view's back buffer: the whole table in view,
// and zoomed in so that most curves lie outside the window.
#include <clocale>
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/ClrSet.h"
#include "geometry/Settings.h"

namespace
{
QApplication& App()
{
    static int s_argc = 1;
    static char s_szName[] = "bench_Repaint";
    static char* s_argv[] = {s_szName, nullptr};
    static QApplication* s_pApp = []
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* pApp = new QApplication(s_argc, s_argv);
        std::setlocale(LC_NUMERIC, "C");
        return pApp;
    }();
    return *s_pApp;
}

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
            pCurve->m_pPts->push_back(CPoint(x0 + (k % 4) * 60, y0 + (k / 4) * 100 + k * 3));
        pCurve->m_pPts->push_back(pCurve->m_pPts->front());
        pCurve->m_nTool = 1 + i % 6;
        pCurve->m_bSelected = i % 10 == 0;
        if (i % 7 == 0 && pCurve->m_nTool >= TOOL_MILL3)
        {
            pCurve->m_nComp = COMP_OUTSIDE;
            for (const CPoint& pt : *pCurve->m_pPts)
                pCurve->m_pCompPts->push_back(CPoint(pt.x - 20, pt.y - 20));
        }
        pCurve->CheckClosed();
        pCurve->CalcBoundingBox();
        doc.PageCurves().push_back(std::move(pCurve));
    }
}

void RunRepaint(benchmark::State& state, bool bZoomed)
{
    App();
    g_Settings.m_nDispSizeX = 1500;
    g_Settings.m_nDispSizeY = 1000;
    CTAVIDoc doc;
    FillPage(doc, static_cast<int>(state.range(0)));
    CTAVIView view;
    view.SetDocument(&doc);
    view.resize(1600, 1000);
    view.FitTable();
    if (bZoomed)
        for (int i = 0; i < 8; ++i)
            view.ZoomIn(800, 500);
    doc.UpdateScreenPts();
    for (auto _ : state)
    {
        view.Redraw();
        benchmark::DoNotOptimize(view.BackBuffer().constBits());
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
} // namespace

BENCHMARK(BM_RepaintWholeTable)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintZoomedIn)->Arg(20000)->Unit(benchmark::kMillisecond);
