// The simulation as the window runs it: the worker hands each step of a 60,000-record job to
// the user-interface thread, which draws it over the cached page of 20,000 curves and goes
// back to its event loop, at the fastest speed (no delay). Reported: the time a step takes
// from the worker's hand-off to the next one, and how late a 10 ms timer of the window comes
// while the steps stream in (the window stays responsive when that stays small), against
// the same timer on an idle window.
#include "BenchApp.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "app/frame/CutSimulation.h"
#include "app/frame/FrameEventPort.h"
#include "app/view/Simulation.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/ClrSet.h"
#include "geometry/MachineSegment.h"
#include "geometry/Settings.h"

namespace
{
// A page of small closed curves in a grid over the table.
void FillPage(CTAVIDoc& doc, int nCurves)
{
    for (int i = 0; i < nCurves; ++i)
    {
        auto pCurve = std::make_unique<CCurve>();
        const int x0 = (i % 200) * 290 + 400;
        const int y0 = (i / 200) * 390 + 400;
        for (int k = 0; k < 12; ++k)
            pCurve->Pts().push_back(CPoint(x0 + (k % 4) * 60, y0 + (k / 4) * 100 + k * 3));
        pCurve->Pts().push_back(pCurve->Pts().front());
        pCurve->m_nTool = 1 + i % 6;
        pCurve->CheckClosed();
        pCurve->CalcBoundingBox();
        doc.PageCurves().push_back(std::move(pCurve));
    }
}

// 60,000 records of short motions (plotter resolution: one to three steps each) in curves
// of 30 records after a move.
void FillJob(int nRecords)
{
    std::mt19937 rng(121);
    std::uniform_int_distribution<int> hop(-24, 24); // steps: up to 6 units
    g_arrSegments.clear();
    int x = 20000, y = 20000;
    for (int i = 0; i < nRecords; ++i)
    {
        MachineSegment seg;
        if (i % 30 == 0)
        {
            x = 20000 + (i / 30 % 50) * 3000;
            y = 20000 + (i / 1500) * 3000;
            seg.cType = SEG_MOVE;
        }
        else
        {
            x += hop(rng);
            y += hop(rng);
            seg.cType = SEG_MILL3;
        }
        seg.nX = x;
        seg.nY = y;
        g_arrSegments.push_back(seg);
    }
}

// The frame's part: each step drawn by the view, the end ends the event loop.
class CWindow : public IFrameEvents
{
public:
    CWindow() : port(*this)
    {
        g_Settings.m_nDispSizeX = 1500;
        g_Settings.m_nDispSizeY = 1000;
        g_Settings.m_dXPulsePerMm = 160.0;
        g_Settings.m_dYPulsePerMm = 160.0;
        g_ClrSet.SetDefaults();
        FillPage(doc, 20000);
        view.SetDocument(&doc);
        view.resize(1600, 1000);
        view.show();
        view.ZoomAll();
        QCoreApplication::processEvents();
    }

    void OnSimEnd() override { loop.quit(); }
    void OnSimStep() override
    {
        view.DrawMarkerLine();
        ++nSteps;
    }
    void UpdateModeButtons() override {}
    void OnRepeatCut() override {}
    void OnRepeatMonitorEnd() override {}
    void OnSelectModeMsg(int) override {}

    QApplication& app = BenchApp();
    CTAVIDoc doc;
    CTAVIView view;
    CFrameEventPort port;
    QEventLoop loop;
    std::int64_t nSteps = 0;
};

// Runs the event loop for nMs or until the simulation ends, with a 10 ms timer whose
// lateness is measured; returns the largest lateness in milliseconds.
double RunLoop(CWindow& window, int nMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 nLast = 0;
    double dWorst = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout,
                     [&]
                     {
                         const qint64 nNow = clock.nsecsElapsed();
                         dWorst = std::max(dWorst, (nNow - nLast) * 1e-6 - 10.0);
                         nLast = nNow;
                     });
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, &window.loop, &QEventLoop::quit);
    stop.start(nMs);
    nLast = clock.nsecsElapsed();
    tick.start(10);
    window.loop.exec();
    return dWorst;
}

void BM_SimulationInTheWindow(benchmark::State& state)
{
    static CWindow* s_pWindow = new CWindow;
    CWindow& window = *s_pWindow;
    FillJob(60000);
    double dWorstLate = 0;
    double dTotalSeconds = 0;
    std::int64_t nSteps = 0;
    for (auto _ : state)
    {
        CCutSimulation simulation(window.port);
        g_Settings.m_bSimStop = FALSE;
        g_Settings.m_bExiting = FALSE;
        window.nSteps = 0;
        simulation.Start();
        g_pSimThread = simulation.Thread();
        g_nSimDelayUs = 0;
        const auto t0 = std::chrono::steady_clock::now();
        // One second of the simulation under way, then it is stopped.
        dWorstLate = std::max(dWorstLate, RunLoop(window, 1000));
        const double dSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulation.StopAndWait();
        g_pSimThread = nullptr;
        nSteps += window.nSteps;
        dTotalSeconds += dSeconds;
        state.SetIterationTime(dSeconds);
    }
    // Wall-clock time: the steps are made on the worker and drawn on this thread.
    const double dSteps = static_cast<double>(std::max<std::int64_t>(nSteps, 1));
    state.counters["steps_per_s"] = dSteps / dTotalSeconds;
    state.counters["us_per_step"] = dTotalSeconds * 1e6 / dSteps;
    state.counters["timer_late_ms"] = dWorstLate;

    // The same timer on the idle window, for comparison.
    state.counters["idle_timer_late_ms"] = RunLoop(window, 300);
}
} // namespace

BENCHMARK(BM_SimulationInTheWindow)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
