// The curve-network commands. Break at intersections must grow about linearly with the
// number of crossings on a page where each curve crosses a few others; break at angle must
// stay linear in the points of one long contour; break along a reference curve must stop
// once a pass cuts nothing. The plain versions (every pair of segments, a full copy per
// part, fifty full passes) run beside them at the smaller sizes for comparison.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include "document/CurveNetwork.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"

namespace
{
// nCurves random polylines of six 800-unit segments on a square that grows with their
// number, so each curve crosses about the same number of others at every size.
void FillCrossingPage(CTAVIDoc& doc, int nCurves)
{
    doc.DeleteContents();
    std::mt19937 rng(7);
    const double dSide = std::sqrt(static_cast<double>(nCurves)) * 1500.0;
    std::uniform_real_distribution<double> pos(0.0, dSide);
    std::uniform_real_distribution<double> turn(-1.0, 1.0);
    std::uniform_real_distribution<double> heading(0.0, 6.283185307);
    for (int i = 0; i < nCurves; ++i)
    {
        auto pCurve = std::make_unique<CCurve>();
        double x = pos(rng), y = pos(rng), a = heading(rng);
        pCurve->Pts().push_back(CPoint(static_cast<int>(x), static_cast<int>(y)));
        for (int k = 0; k < 6; ++k)
        {
            a += turn(rng);
            x += std::cos(a) * 800.0;
            y += std::sin(a) * 800.0;
            pCurve->Pts().push_back(CPoint(static_cast<int>(x), static_cast<int>(y)));
        }
        pCurve->m_nTool = TOOL_MILL3;
        pCurve->m_bSelected = TRUE;
        doc.PageCurves().push_back(std::move(pCurve));
    }
}

// The crossing search as written: every segment against every segment of every other
// curve, each segment's crossings bubble-sorted.
void InsertIntersectionsPlain(CCurveNetwork& net)
{
    std::vector<DPoint> buf;
    for (std::size_t i = 0; i < net.m_arrSrcCurves.size(); ++i)
    {
        const CPointArray& pts = net.m_arrSrcCurves[i]->Pts();
        auto pMarked = std::make_unique<CCurve>();
        pMarked->m_nTool = net.m_arrSrcCurves[i]->m_nTool;
        pMarked->m_bSelected = TRUE;
        pMarked->Pts().push_back(pts[0]);
        for (std::size_t k = 0; k + 1 < pts.size(); ++k)
        {
            const double x1 = pts[k].x, y1 = pts[k].y, x2 = pts[k + 1].x, y2 = pts[k + 1].y;
            buf.clear();
            for (std::size_t e = 0; e < net.m_arrCrossCurves.size() && buf.size() < 2000; ++e)
            {
                if (e == i)
                    continue;
                const CPointArray& q = net.m_arrCrossCurves[e]->Pts();
                for (std::size_t s = 0; s + 1 < q.size() && buf.size() < 2000; ++s)
                {
                    if (SegmentsIntersect(x1, y1, x2, y2, q[s].x, q[s].y, q[s + 1].x, q[s + 1].y))
                        buf.push_back(LineIntersection(x1, y1, x2, y2, q[s].x, q[s].y, q[s + 1].x,
                                                       q[s + 1].y));
                }
            }
            for (std::size_t a = 0; a < buf.size(); ++a)
                for (std::size_t b = 0; b + 1 < buf.size() - a; ++b)
                    if (Distance(buf[b].x, buf[b].y, x1, y1) >
                        Distance(buf[b + 1].x, buf[b + 1].y, x1, y1))
                        std::swap(buf[b], buf[b + 1]);
            for (const DPoint& d : buf)
            {
                pMarked->Pts().push_back(CPoint(TruncToInt(d.x), TruncToInt(d.y)));
                pMarked->AddBreak(static_cast<int>(pMarked->Pts().size()) - 1);
            }
            pMarked->Pts().push_back(pts[k + 1]);
        }
        net.m_arrMarkedCurves.push_back(std::move(pMarked));
    }
}

void BreakAtIntersectionsPlain(CTAVIDoc& doc)
{
    CCurveNetwork net;
    for (auto& pCurve : doc.PageCurves())
    {
        auto pSrc = std::make_unique<CCurve>();
        pSrc->Copy(pCurve.get());
        net.m_arrSrcCurves.push_back(std::move(pSrc));
        auto pCross = std::make_unique<CCurve>();
        pCross->Copy(pCurve.get());
        net.m_arrCrossCurves.push_back(std::move(pCross));
    }
    doc.PageCurves().clear();
    InsertIntersectionsPlain(net);
    net.SplitAtBreakPoints();
    for (auto& pPart : net.m_arrSplitCurves)
    {
        auto pCopy = std::make_unique<CCurve>();
        pCopy->Copy(pPart.get());
        doc.PageCurves().push_back(std::move(pCopy));
    }
    net.ClearWorkLists();
}

template <bool bPlain> void BM_BreakAtIntersections(benchmark::State& state)
{
    CTAVIDoc doc;
    const int nCurves = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        FillCrossingPage(doc, nCurves);
        state.ResumeTiming();
        if constexpr (bPlain)
        {
            BreakAtIntersectionsPlain(doc);
        }
        else
        {
            CCurveNetwork net;
            net.BreakAtIntersections(doc);
        }
        benchmark::DoNotOptimize(doc.PageCurves().data());
    }
    // Every crossing adds one part to each of the two curves.
    const double dCrossings = (static_cast<double>(doc.PageCurves().size()) - nCurves) / 2.0;
    state.counters["crossings"] = dCrossings;
    // Seconds per crossing: an inverted rate is shown in seconds with its SI prefix (us, ns).
    state.counters["time_per_crossing"] =
        benchmark::Counter(dCrossings, benchmark::Counter::kIsIterationInvariantRate |
                                           benchmark::Counter::kInvert);
    state.SetComplexityN(static_cast<benchmark::IterationCount>(dCrossings));
}

// A 100,000-point contour: a circle of short chords with nSpikes sharp spikes, or (with
// nSpikes 0) a zigzag sharp at every vertex, where the scan stops after 299 break points.
void FillContour(CTAVIDoc& doc, int nPoints, int nSpikes)
{
    doc.DeleteContents();
    auto pCurve = std::make_unique<CCurve>();
    const double r = 2000000.0;
    for (int i = 0; i < nPoints; ++i)
    {
        if (nSpikes == 0)
        {
            pCurve->Pts().push_back(CPoint(100 * i, (i % 2) * 100));
            continue;
        }
        const double a = 6.283185307 * i / nPoints;
        const bool bSpike = i % (nPoints / nSpikes) == nPoints / nSpikes / 2;
        const double rr = bSpike ? r + 2000.0 : r;
        pCurve->Pts().push_back(
            CPoint(static_cast<int>(std::cos(a) * rr), static_cast<int>(std::sin(a) * rr)));
    }
    pCurve->m_nTool = TOOL_MILL3;
    pCurve->m_bSelected = TRUE;
    pCurve->CalcBoundingBox();
    doc.PageCurves().push_back(std::move(pCurve));
}

// Break at angle as written: a full copy of the curve for every part, then cut.
void BreakAtAnglePlain(CTAVIDoc& doc)
{
    CCurve* v = doc.GetFirstSelectedCurve();
    const CPointArray& p = v->Pts();
    const int n = static_cast<int>(p.size());
    std::vector<int> bp;
    for (int i = 1; i <= n - 2 && bp.size() < 299; ++i)
    {
        double t = SegmentAngle(p[i], p[i + 1]) - SegmentAngle(p[i - 1], p[i]);
        if (t > 3.1415926535)
            t -= 6.283185307;
        else if (t <= -3.1415926535)
            t += 6.283185307;
        if (std::fabs(t) > g_Settings.m_nBreakAngle * 3.1415926535 / 180.0)
            bp.push_back(i);
    }
    auto k = std::make_unique<CCurve>();
    k->Copy(v);
    const auto cut = [&](int from, int to)
    {
        auto c = std::make_unique<CCurve>();
        c->Copy(k.get());
        c->Pts().erase(c->Pts().begin() + to + 1, c->Pts().end());
        c->Pts().erase(c->Pts().begin(), c->Pts().begin() + from);
        return c;
    };
    v->Pts().erase(v->Pts().begin() + bp[0] + 1, v->Pts().end());
    v->AutoClose();
    v->CalcBoundingBox();
    for (std::size_t j = 1; j < bp.size(); ++j)
    {
        auto c = cut(bp[j - 1], bp[j]);
        c->CalcBoundingBox();
        c->AutoClose();
        doc.PageCurves().push_back(std::move(c));
    }
    auto c = cut(bp.back(), n - 1);
    c->CalcBoundingBox();
    c->TidyEnds();
    c->AutoClose();
    doc.PageCurves().push_back(std::move(c));
}

template <bool bPlain> void BM_BreakAtAngle(benchmark::State& state)
{
    g_Settings.m_nBreakAngle = 15;
    CTAVIDoc doc;
    const int nPoints = static_cast<int>(state.range(0));
    const int nSpikes = static_cast<int>(state.range(1));
    for (auto _ : state)
    {
        state.PauseTiming();
        FillContour(doc, nPoints, nSpikes);
        state.ResumeTiming();
        if constexpr (bPlain)
        {
            BreakAtAnglePlain(doc);
        }
        else
        {
            CCurveNetwork net;
            net.BreakAtAngle(doc);
        }
        benchmark::DoNotOptimize(doc.PageCurves().data());
    }
    state.counters["parts"] = static_cast<double>(doc.PageCurves().size());
    state.SetComplexityN(state.range(0));
}

// nCurves random polylines under a reference line of 200 segments waving across the page,
// as a cut along a drawn line meets a page of templates.
void FillReferencePage(CTAVIDoc& doc, int nCurves)
{
    FillCrossingPage(doc, nCurves);
    for (auto& pCurve : doc.PageCurves())
        pCurve->m_bSelected = FALSE;
    const double dSide = std::sqrt(static_cast<double>(nCurves)) * 1500.0;
    auto pRef = std::make_unique<CCurve>();
    for (int k = 0; k <= 200; ++k)
        pRef->Pts().push_back(CPoint(static_cast<int>(dSide * k / 200),
                                     static_cast<int>(dSide * 0.5 + 3000.0 * std::sin(k * 0.3))));
    pRef->m_nTool = TOOL_PEN;
    pRef->m_bSelected = TRUE;
    doc.PageCurves().push_back(std::move(pRef));
}

template <bool bPlain> void BM_BreakAlongCurve(benchmark::State& state)
{
    CTAVIDoc doc;
    int nPasses = 0;
    const int nCurves = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        FillReferencePage(doc, nCurves);
        state.ResumeTiming();
        CCurveNetwork net;
        if constexpr (bPlain)
        {
            // All fifty passes, whether or not a pass cuts anything.
            CCurveList& page = doc.PageCurves();
            net.m_arrSrcCurves.push_back(std::move(page.back()));
            page.pop_back();
            nPasses = 0;
            for (int nPass = 0; nPass < CCurveNetwork::kRefCurvePasses; ++nPass)
            {
                if (net.BreakAlongRefCurveOnce(doc))
                    nPasses = nPass + 1;
            }
            page.push_back(std::move(net.m_arrSrcCurves.front()));
            net.m_arrSrcCurves.clear();
        }
        else
        {
            net.BreakAlongCurve(doc);
        }
        benchmark::DoNotOptimize(doc.PageCurves().data());
    }
    state.counters["cuts"] = static_cast<double>(doc.PageCurves().size()) - nCurves - 1;
    if (bPlain)
        state.counters["cutting_passes"] = nPasses;
    state.SetComplexityN(state.range(0));
}
// The diamond slots of a template: nBars slot outlines 200 units wide at +45 degrees and as
// many at -45, 1500 units apart, each crossing every bar of the other family. Their union is
// one lattice with a diamond hole in every mesh, whose outlines the de-nesting drops.
void FillLattice(CTAVIDoc& doc, int nBars)
{
    doc.DeleteContents();
    const double dLength = nBars * 3000.0 + 3000.0;
    for (int dir = 0; dir < 2; ++dir)
    {
        const double a = dir == 0 ? 0.785398163 : -0.785398163;
        const double ux = std::cos(a), uy = std::sin(a); // along the slot
        const double nx = -uy, ny = ux;                  // across it
        for (int b = 0; b < nBars; ++b)
        {
            const double off = (b - nBars / 2.0) * 1500.0 * 1.41421356;
            const double cx = nx * off, cy = ny * off;
            auto pCurve = std::make_unique<CCurve>();
            const double corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k <= 4; ++k)
            {
                const double s = corners[k % 4][0] * dLength / 2, t = corners[k % 4][1] * 100.0;
                pCurve->Pts().push_back(CPoint(static_cast<int>(cx + ux * s + nx * t),
                                               static_cast<int>(cy + uy * s + ny * t)));
            }
            pCurve->Pts().back() = pCurve->Pts().front();
            pCurve->m_nTool = TOOL_MILL3;
            pCurve->m_bSelected = TRUE;
            doc.PageCurves().push_back(std::move(pCurve));
        }
    }
}

void BM_OptimizeMillPath(benchmark::State& state)
{
    g_Settings.m_nDirllerDimension = 300;
    CTAVIDoc doc;
    const int nBars = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        FillLattice(doc, nBars);
        state.ResumeTiming();
        CCurveNetwork net;
        net.OptimizeMillPath(doc);
        benchmark::DoNotOptimize(doc.PageCurves().data());
    }
    state.counters["contours"] = static_cast<double>(doc.PageCurves().size());
    state.SetComplexityN(static_cast<benchmark::IterationCount>(nBars) * nBars);
}
} // namespace

BENCHMARK(BM_BreakAtIntersections<false>)
    ->Name("BM_BreakAtIntersections")
    ->Arg(625)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_BreakAtIntersections<true>)
    ->Name("BM_BreakAtIntersectionsPlain")
    ->Arg(625)
    ->Arg(1250)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_BreakAtAngle<false>)
    ->Name("BM_BreakAtAngle")
    ->Args({25000, 90})
    ->Args({50000, 90})
    ->Args({100000, 90})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakAtAngle<true>)
    ->Name("BM_BreakAtAnglePlain")
    ->Args({100000, 90})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreakAlongCurve<false>)
    ->Name("BM_BreakAlongCurve")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_BreakAlongCurve<true>)
    ->Name("BM_BreakAlongCurvePlain")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_OptimizeMillPath)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
