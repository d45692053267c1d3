// The view's gestures on large pages: a click that selects among 20,000 curves (through the
// hit boxes, when they must be made again after an edit, and by the straight test of every
// curve), and one step of a piece carried over a page of 500 pieces, from the mouse message
// to the overlay drawn over the cached scene.
#include "BenchApp.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/tools/ViewTools.h"
#include "app/view/TAVIView.h"
#include "document/PageHits.h"
#include "document/TAVIDoc.h"
#include "geometry/ClrSet.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"

namespace
{
// Small closed curves of 12 points in a grid over the table, in all tools.
void FillCurves(CTAVIDoc& doc, int nCurves)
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
        pCurve->CheckClosed();
        pCurve->CalcBoundingBox();
        doc.PageCurves().push_back(std::move(pCurve));
    }
}

struct SClickPage
{
    CTAVIDoc doc;
    std::mt19937 rng{5};
    std::uniform_int_distribution<int> px{80, 1500}, py{60, 950};

    explicit SClickPage(int nCurves)
    {
        g_Settings.m_nDispSizeX = 1500;
        g_Settings.m_nDispSizeY = 1000;
        g_Settings.m_nClientH = 1000;
        g_Settings.m_nScrollX = 0;
        g_Settings.m_nScrollY = 0;
        // The whole table in a window of 1600 by 1000 pixels.
        g_Settings.m_dScale = 1520.0 / 60000.0;
        FillCurves(doc, nCurves);
    }
};

// A click with the boxes in place: the usual case between two edits.
void BM_ClickThroughHitBoxes(benchmark::State& state)
{
    SClickPage page(static_cast<int>(state.range(0)));
    CPageHits hits(page.doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(hits.PickCurve(page.px(page.rng), page.py(page.rng)));
}

// The first click after an edit: the boxes are made again first.
void BM_ClickAfterAnEdit(benchmark::State& state)
{
    SClickPage page(static_cast<int>(state.range(0)));
    CPageHits hits(page.doc);
    for (auto _ : state)
    {
        hits.Invalidate();
        benchmark::DoNotOptimize(hits.PickCurve(page.px(page.rng), page.py(page.rng)));
    }
}

// The straight reading: every curve tested in tool order.
void BM_ClickByTestingEveryCurve(benchmark::State& state)
{
    SClickPage page(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        const int x = page.px(page.rng), y = page.py(page.rng);
        CCurve* pFound = nullptr;
        for (int nTool = TOOL_PEN; nTool <= TOOL_MILL6 && !pFound; ++nTool)
        {
            for (auto& pCurve : page.doc.PageCurves())
            {
                if (pCurve->m_nTool == nTool && pCurve->HitTest(x, y))
                {
                    pFound = pCurve.get();
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(pFound);
    }
}

// A page of pieces: contours of 48 points with two inner curves each, in a grid.
struct SPiecePage
{
    QApplication& app = BenchApp();
    CTAVIDoc doc;
    CTAVIView view;

    explicit SPiecePage(int nPieces)
    {
        g_Settings.m_nDispSizeX = 1500;
        g_Settings.m_nDispSizeY = 1000;
        g_Settings.m_nPieceDistance = 14;
        g_ClrSet.SetDefaults();
        const int nColumns = 25;
        for (int i = 0; i < nPieces; ++i)
        {
            const int x0 = (i % nColumns) * 2400 + 200;
            const int y0 = (i / nColumns) * 1900 + 200;
            auto pContour = std::make_unique<CCurve>();
            for (int k = 0; k < 48; ++k)
            {
                const double a = k * 6.283185307 / 48;
                pContour->Pts().push_back(CPoint(x0 + 900 + static_cast<int>(850 * std::cos(a)),
                                                 y0 + 800 + static_cast<int>(750 * std::sin(a))));
            }
            pContour->Pts().push_back(pContour->Pts().front());
            pContour->m_nTool = TOOL_MILL3;
            doc.PageCurves().push_back(std::move(pContour));
            for (int j = 0; j < 2; ++j)
            {
                auto pInner = std::make_unique<CCurve>();
                pInner->Pts() = {CPoint(x0 + 500, y0 + 500 + j * 400),
                                 CPoint(x0 + 1300, y0 + 600 + j * 400)};
                pInner->m_nTool = TOOL_PEN;
                doc.PageCurves().push_back(std::move(pInner));
            }
        }
        doc.m_nMode = MODE_SEL_PIECE;
        doc.BuildPieces();
        doc.CheckPieceSpacing();
        view.SetDocument(&doc);
        view.resize(1600, 1000);
        view.FitTable();
        doc.UpdateScreenPts();
        view.Redraw();
    }
};

// One mouse move while a piece is carried: the piece moves, its outline is drawn over the
// cached scene and the pixels it left are taken back from it.
void BM_CarryStep(benchmark::State& state)
{
    SPiecePage page(static_cast<int>(state.range(0)));
    const CPiece& piece = *page.doc.PagePieces()[260];
    const CPoint c =
        WorldToScreen((piece.m_nMinX + piece.m_nMaxX) / 2, (piece.m_nMinY + piece.m_nMaxY) / 2);
    page.view.OnLButtonDblClk(0, c);
    page.view.OnLButtonUp(0, c);
    if (!page.doc.GetFloatingPiece())
    {
        state.SkipWithError("no piece picked up");
        return;
    }
    const int nRenders = page.view.SceneRenders();
    const CPiece* pCarried = page.doc.GetFloatingPiece();
    const int nStartX = pCarried->m_nMinX;
    bool bMoved = false;
    int i = 0;
    for (auto _ : state)
    {
        const int d = (i++ % 200) - 100;
        page.view.OnMouseMove(0, CPoint(c.x + d, c.y + d / 2));
        benchmark::DoNotOptimize(page.view.BackBuffer().constBits());
        bMoved = bMoved || pCarried->m_nMinX != nStartX;
    }
    if (!bMoved)
        state.SkipWithError("the piece did not follow the mouse");
    if (page.view.SceneRenders() != nRenders)
        state.SkipWithError("the scene was painted again while carrying");
}

// The drop of a piece on its neighbour among the others: it slides back until clear.
void BM_DropWithSlideBack(benchmark::State& state)
{
    SPiecePage page(static_cast<int>(state.range(0)));
    const int nMinX = page.doc.PagePieces()[260]->m_nMinX;
    const int nMinY = page.doc.PagePieces()[260]->m_nMinY;
    for (auto _ : state)
    {
        state.PauseTiming();
        CPiece* pPiece = page.doc.PagePieces()[260].get();
        auto pBackup = page.doc.PickUpPiece(pPiece);
        // Onto the next piece to the right.
        page.doc.DragFloatingPiece(pPiece, 1800, 300);
        state.ResumeTiming();
        page.doc.DropFloatingPiece(std::move(pBackup), FALSE);
        state.PauseTiming();
        // Back where it was, for the next round.
        CPiece* pDropped = page.doc.PagePieces()[260].get();
        pDropped->RecalcBoundingBox();
        pDropped->Offset(nMinX - pDropped->m_nMinX, nMinY - pDropped->m_nMinY);
        pDropped->m_nState = PIECE_NORMAL;
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_ClickThroughHitBoxes)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickAfterAnEdit)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickByTestingEveryCurve)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CarryStep)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropWithSlideBack)->Arg(500)->Unit(benchmark::kMicrosecond);
