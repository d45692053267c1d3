// The curve-network operations find crossings through a grid, filter the reference passes by
// x range and stop them early, index part ends for joining and pre-test containment by
// boxes. These tests hold each to a plain version written straight from the rules (every
// pair of segments, 50 passes, full scans) on random networks.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "document/CurveNetwork.h"
#include "geometry/GeomUtil.h"

namespace
{
using Points = std::vector<CPoint>;

// ---- The plain versions ----------------------------------------------------------------

std::unique_ptr<CCurve> RefCopy(const CCurve& src)
{
    // Builds a fresh curve and fills it with CCurve::Copy, so each work list and the page each
    // hold their own curve objects and editing one never touches another.
    auto p = std::make_unique<CCurve>();
    p->Copy(&src);
    return p;
}

// Removes a curve's compensation entirely: the mode becomes COMP_NONE and both the compensation
// points and their screen form are cleared. Every cut curve gets this, because its old offset
// outline no longer matches its points.
void RefDropComp(CCurve& c)
{
    c.m_nComp = COMP_NONE;
    c.ClearCompPts();
    c.ClearScrCompPts();
}

// Plain counterpart of the network's work lists. src holds the curves to process, cross holds
// copies searched for crossings, marked holds each src curve rebuilt with crossing points inserted
// and flagged as breaks, and split holds the parts cut at those breaks. nMessages counts how often
// a segment hit the crossing cap, so a test can compare it with the messages the engine shows.
struct RefNet
{
    CCurveList src, cross, marked, split;
    int nMessages = 0;

    // Appends to pOut the crossings of one segment with every segment of every cross curve except
    // curve nSkip, then the segment's end point. The segment's start is not appended; the caller
    // pushes the first point, so consecutive calls chain segment after segment.
    void AddSegmentIntersections(int nSkip, double x1, double y1, double x2, double y2,
                                 CCurve* pOut)
    {
        std::vector<DPoint> buf;
        bool bFull = false;
        for (std::size_t e = 0; e < cross.size() && !bFull; ++e)
        {
            if (static_cast<int>(e) == nSkip)
                continue;
            const Points& pts = cross[e]->Pts();
            for (std::size_t k = 0; k + 1 < pts.size(); ++k)
            {
                if (!SegmentsIntersect(x1, y1, x2, y2, pts[k].x, pts[k].y, pts[k + 1].x,
                                       pts[k + 1].y))
                    continue;
                buf.push_back(LineIntersection(x1, y1, x2, y2, pts[k].x, pts[k].y, pts[k + 1].x,
                                               pts[k + 1].y));
                // The cap is checked after each push, so exactly 2000 crossings are kept. These
                // are the first found in curve-then-segment order, not the nearest. bFull also
                // ends the scan of the remaining cross curves, and one message is counted per
                // capped segment.
                if (buf.size() == 2000)
                {
                    ++nMessages;
                    bFull = true;
                    break;
                }
            }
        }
        // Bubble sort by distance from the segment start. It swaps only on strictly greater, so
        // crossings at equal distance keep the order they were found in. Two lines crossing the
        // segment at the same point therefore stay as two separate, ordered crossings.
        for (std::size_t a = 0; a < buf.size(); ++a)
        {
            for (std::size_t b = 0; b + 1 < buf.size() - a; ++b)
            {
                if (Distance(buf[b].x, buf[b].y, x1, y1) >
                    Distance(buf[b + 1].x, buf[b + 1].y, x1, y1))
                    std::swap(buf[b], buf[b + 1]);
            }
        }
        for (const DPoint& d : buf)
        {
            // Each crossing is truncated to integers, e.g. (-11.6, -2.4) becomes (-11, -2), and is
            // flagged as a break at its own index in pOut.
            pOut->Pts().push_back(CPoint(TruncToInt(d.x), TruncToInt(d.y)));
            pOut->AddBreak(static_cast<int>(pOut->Pts().size()) - 1);
        }
        pOut->Pts().push_back(CPoint(TruncToInt(x2), TruncToInt(y2)));
    }

    // Builds one marked curve per src curve, in src order. Passing i as nSkip means a curve is
    // never tested against its own copy, so self-crossings are not found. Only the tool and a
    // selected flag are carried over. pts[0] requires every src curve to have at least one point.
    void InsertIntersections()
    {
        for (std::size_t i = 0; i < src.size(); ++i)
        {
            auto m = std::make_unique<CCurve>();
            m->m_nTool = src[i]->m_nTool;
            m->m_bSelected = TRUE;
            const Points& pts = src[i]->Pts();
            m->Pts().push_back(pts[0]);
            for (std::size_t k = 0; k + 1 < pts.size(); ++k)
                AddSegmentIntersections(static_cast<int>(i), pts[k].x, pts[k].y, pts[k + 1].x,
                                        pts[k + 1].y, m.get());
            marked.push_back(std::move(m));
        }
    }

    // Cuts each marked curve at its breaks. m_nSrcIndex records which marked curve a part came
    // from, which RemoveInnerParts later uses to tell a part's own outline from the others.
    void SplitAtBreakPoints()
    {
        split.clear();
        for (std::size_t i = 0; i < marked.size(); ++i)
        {
            const CCurve& m = *marked[i];
            if (m.BreakCount() == 0)
            {
                // An uncut curve is copied whole. Because the marked curve was built fresh, even
                // this part carries only points, tool and selection, and no compensation, outline
                // or closed flag.
                split.push_back(RefCopy(m));
                split.back()->m_nSrcIndex = static_cast<int>(i);
                continue;
            }
            std::vector<int> cuts = m.Breaks();
            // The last index serves as a final cut, so the stretch after the last break also
            // becomes a part. Example: points 0..3 with breaks {1, 2} give the cuts {1, 2, 3} and
            // the parts [0..1], [1..2], [2..3].
            cuts.push_back(static_cast<int>(m.Pts().size()) - 1);
            int nFrom = 0;
            for (int b : cuts)
            {
                auto p = std::make_unique<CCurve>();
                p->Pts().assign(m.Pts().begin() + nFrom, m.Pts().begin() + b + 1);
                p->m_nTool = m.m_nTool;
                p->m_bSelected = TRUE;
                p->m_nSrcIndex = static_cast<int>(i);
                split.push_back(std::move(p));
                // Setting nFrom to b makes neighbouring parts share the break point. Two breaks at
                // the same place therefore produce a two-point part of zero length.
                nFrom = b;
            }
        }
    }

    // Removes every part that lies inside some other source outline. Each src curve is closed and
    // treated as a polygon. A part from a different source is dropped when points 5 units in from
    // both of its ends fall inside that polygon. Sampling just inside the ends avoids the ends
    // themselves, which sit at crossings on the outline's edge.
    void RemoveInnerParts()
    {
        for (std::size_t i = 0; i < src.size(); ++i)
        {
            src[i]->AutoClose();
            src[i]->m_bClosed = TRUE;
            for (std::size_t p = 0; p < split.size();)
            {
                const CCurve& part = *split[p];
                const Points& q = part.Pts();
                // A part is kept when it comes from this very outline or has too few points to
                // have a direction.
                if (part.m_nSrcIndex == static_cast<int>(i) || q.size() < 2)
                {
                    ++p;
                    continue;
                }
                const std::size_t n = q.size();
                const double a = std::atan2(static_cast<double>(q[1].y - q[0].y),
                                            static_cast<double>(q[1].x - q[0].x));
                const double b = std::atan2(static_cast<double>(q[n - 1].y - q[n - 2].y),
                                            static_cast<double>(q[n - 1].x - q[n - 2].x));
                // The probes step 5 units along the first segment and back 5 units along the last
                // one. Example: for a part from (0,0) to (100,0), both angles are 0 and the probes
                // are (5,0) and (95,0).
                const int sx = TruncToInt(q[0].x + 5 * std::cos(a));
                const int sy = TruncToInt(q[0].y + 5 * std::sin(a));
                const int ex = TruncToInt(q[n - 1].x - 5 * std::cos(b));
                const int ey = TruncToInt(q[n - 1].y - 5 * std::sin(b));
                if (src[i]->PointInPolygon(sx, sy) && src[i]->PointInPolygon(ex, ey))
                    split.erase(split.begin() + static_cast<std::ptrdiff_t>(p));
                else
                    ++p;
            }
        }
    }

    // An open outer curve contains nothing. A closed one contains the inner curve when every
    // vertex of the inner curve passes PointInPolygon, so an inner curve with no points counts as
    // inside.
    static bool IsInside(const CCurve* pOuter, const CCurve* pInner)
    {
        if (!pOuter->m_bClosed)
            return false;
        for (const CPoint& pt : pInner->Pts())
        {
            if (!pOuter->PointInPolygon(pt.x, pt.y))
                return false;
        }
        return true;
    }

    // Runs in three phases: join parts end to end into chains, drop the chains that AutoClose
    // leaves open, then delete any contour that lies inside another.
    void MergeToOuterContours()
    {
        CCurveList& l = split;
        std::size_t i = 0;
        while (i < l.size())
        {
            CCurve& a = *l[i];
            if (a.Pts().empty())
            {
                ++i;
                continue;
            }
            bool bJoined = false;
            // For part a, this looks for the first other part b with an end within 5 units of one
            // of a's ends. The four cases try a-end to b-start, a-end to b-end (reverse b),
            // a-start to b-start (reverse a), and a-start to b-end (reverse both). After a join, i
            // is not advanced, so a keeps growing until nothing touches it. If j lay before i, the
            // erase shifts the list and index i then holds the part after a.
            for (std::size_t j = 0; j < l.size(); ++j)
            {
                if (j == i || l[j]->Pts().empty())
                    continue;
                CCurve& b = *l[j];
                const CPoint a0 = a.Pts().front(), a1 = a.Pts().back();
                const CPoint b0 = b.Pts().front(), b1 = b.Pts().back();
                if (DistanceInt(a1.x, a1.y, b0.x, b0.y) < 5.0)
                {
                }
                else if (DistanceInt(a1.x, a1.y, b1.x, b1.y) < 5.0)
                    b.Reverse();
                else if (DistanceInt(a0.x, a0.y, b0.x, b0.y) < 5.0)
                    a.Reverse();
                else if (DistanceInt(a0.x, a0.y, b1.x, b1.y) < 5.0)
                {
                    a.Reverse();
                    b.Reverse();
                }
                else
                    continue;
                // b's first point is skipped because it lies within 5 units of a's last point.
                // Example: a ends at (1000,0) and b starts at (1003,2), about 3.6 units away; the
                // two are joined and (1003,2) is not added.
                a.Pts().insert(a.Pts().end(), b.Pts().begin() + 1, b.Pts().end());
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(j));
                bJoined = true;
                break;
            }
            if (!bJoined)
                ++i;
        }
        for (std::size_t k = 0; k < l.size();)
        {
            l[k]->AutoClose();
            if (!l[k]->m_bClosed)
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(k));
            else
                ++k;
        }
        // Tests every pair in both directions and erases the contained contour; for the pair (i,
        // j) the check on j comes first. After a deletion the scan restarts at i = 1. Index 0 is
        // still covered as j, since both directions are tested. The loop ends when a full scan
        // deletes nothing or fewer than two contours remain.
        i = 0;
        while (l.size() >= 2)
        {
            bool bDeleted = false;
            for (; i < l.size() && !bDeleted; ++i)
            {
                for (std::size_t j = 0; j < l.size(); ++j)
                {
                    if (j == i)
                        continue;
                    if (IsInside(l[i].get(), l[j].get()))
                    {
                        l.erase(l.begin() + static_cast<std::ptrdiff_t>(j));
                        bDeleted = true;
                        break;
                    }
                    if (IsInside(l[j].get(), l[i].get()))
                    {
                        l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
                        bDeleted = true;
                        break;
                    }
                }
                if (bDeleted)
                    break;
            }
            if (!bDeleted)
                break;
            i = 1;
        }
    }
};

// Selected curves of length at least 40 go to src and cross. Shorter selected curves are
// deselected and stay where they are. Every curve still selected is then taken off the page and
// its parts are appended at the end, so untouched curves keep their relative order at the front.
void RefBreakAtIntersections(CTAVIDoc& doc, int& nMessages)
{
    RefNet n;
    CCurveList& page = doc.PageCurves();
    for (auto& p : page)
    {
        if (!p->m_bSelected)
            continue;
        p->CalcLength();
        if (p->m_dLength >= 40.0)
            n.src.push_back(RefCopy(*p));
        else
            p->m_bSelected = FALSE;
    }
    for (auto& p : n.src)
        n.cross.push_back(RefCopy(*p));
    for (std::size_t i = 0; i < page.size();)
    {
        if (page[i]->m_bSelected)
            page.erase(page.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    n.InsertIntersections();
    n.SplitAtBreakPoints();
    for (auto& p : n.split)
        page.push_back(RefCopy(*p));
    nMessages = n.nMessages;
}

// A selected curve becomes a candidate only if it is at least 1600 long and AutoClose closes it;
// any other selected curve is deselected and left in place. AutoClose runs on the page curve
// itself before copying. The candidates pass through crossing, splitting, inner-part removal and
// merging, and each surviving contour gets CornerRelief and fresh screen points before being
// appended.
void RefOptimizeMillPath(CTAVIDoc& doc)
{
    RefNet n;
    CCurveList& page = doc.PageCurves();
    for (auto& p : page)
    {
        if (!p->m_bSelected)
            continue;
        p->CalcLength();
        if (p->m_dLength < 1600.0)
        {
            p->m_bSelected = FALSE;
            continue;
        }
        p->AutoClose();
        if (!p->m_bClosed)
        {
            p->m_bSelected = FALSE;
            continue;
        }
        n.src.push_back(RefCopy(*p));
    }
    for (auto& p : n.src)
        n.cross.push_back(RefCopy(*p));
    for (std::size_t i = 0; i < page.size();)
    {
        if (page[i]->m_bSelected)
            page.erase(page.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    n.InsertIntersections();
    n.SplitAtBreakPoints();
    n.RemoveInnerParts();
    n.MergeToOuterContours();
    for (auto& p : n.split)
    {
        auto c = RefCopy(*p);
        c->CornerRelief();
        c->UpdateScreenPts();
        page.push_back(std::move(c));
    }
}

// The crossing points made so far, with the reference segment that made them.
using CutPoints = std::vector<std::pair<std::size_t, CPoint>>;

// Matches the reference segment index and the integer point exactly.
bool IsCutPoint(const CutPoints& cuts, std::size_t k, const CPoint& pt)
{
    return std::find(cuts.begin(), cuts.end(), std::make_pair(k, pt)) != cuts.end();
}

// Makes one pass along the reference, one segment at a time. For each segment only the curves
// already on the page at its start are scanned, so tails added during this segment wait for the
// next segment or pass. Each curve is cut at most once per reference segment per pass, at its
// first qualifying segment, which is why fifty passes are run.
void RefBreakAlongOnce(const CCurve& ref, CCurveList& page, CutPoints& cuts)
{
    const Points& r = ref.Pts();
    for (std::size_t k = 0; k + 1 < r.size(); ++k)
    {
        const std::size_t nCurves = page.size();
        for (std::size_t w = 0; w < nCurves; ++w)
        {
            CCurve& c = *page[w];
            Points& p = c.Pts();
            for (std::size_t s = 0; s + 1 < p.size(); ++s)
            {
                // Segments shorter than 10 units are never cut.
                if (DistanceInt(p[s].x, p[s].y, p[s + 1].x, p[s + 1].y) < 10.0)
                    continue;
                if (!SegmentsCrossTrimmed(r[k].x, r[k].y, r[k + 1].x, r[k + 1].y, p[s].x, p[s].y,
                                          p[s + 1].x, p[s + 1].y))
                    continue;
                // A crossing whose segment starts or ends at a point already cut for this
                // reference segment is treated as the same crossing. This matters when truncation
                // moves the cut point off the reference: the tail's first segment then still
                // crosses the reference a little further on.
                if (IsCutPoint(cuts, k, p[s]) || IsCutPoint(cuts, k, p[s + 1]))
                    continue;
                const DPoint d = LineIntersection(r[k].x, r[k].y, r[k + 1].x, r[k + 1].y, p[s].x,
                                                  p[s].y, p[s + 1].x, p[s + 1].y);
                const CPoint x(TruncToInt(d.x), TruncToInt(d.y));
                auto t = std::make_unique<CCurve>();
                t->m_nTool = c.m_nTool;
                t->m_bSelected = FALSE;
                t->Pts().push_back(x);
                t->Pts().insert(t->Pts().end(), p.begin() + static_cast<std::ptrdiff_t>(s) + 1,
                                p.end());
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(s) + 1, p.end());
                t->CalcLength();
                // The compensation is dropped as soon as the curve is cut, even when the tail
                // turns out too short to keep.
                RefDropComp(c);
                // A tail shorter than 10 units is discarded along with the rest of the crossing
                // segment. Example: for {(-300,0),(-200,0),(5,0)} against the line x = 0, the
                // crossing is (0,0) and the tail (0,0)-(5,0) is 5 long. The curve becomes
                // {(-300,0),(-200,0)}.
                if (t->m_dLength >= 10.0)
                {
                    cuts.emplace_back(k, x);
                    p.push_back(x);
                    page.push_back(std::move(t));
                }
                break;
            }
        }
    }
}

// Takes the first selected curve off the page as the reference, so it cannot cut itself, and puts
// it back last. cuts is shared by all fifty passes, so a crossing recorded in one pass is skipped
// in every later pass. A selected curve must be present.
void RefBreakAlongCurve(CTAVIDoc& doc)
{
    CCurveList& page = doc.PageCurves();
    std::size_t nRef = 0;
    while (!page[nRef]->m_bSelected)
        ++nRef;
    std::unique_ptr<CCurve> pRef = std::move(page[nRef]);
    page.erase(page.begin() + static_cast<std::ptrdiff_t>(nRef));
    CutPoints cuts;
    for (int pass = 0; pass < 50; ++pass)
        RefBreakAlongOnce(*pRef, page, cuts);
    page.push_back(std::move(pRef));
}

// Works only on the first selected curve. The turn at each inner vertex is the outgoing direction
// minus the incoming one, wrapped into (-π, π]. A vertex becomes a break when the absolute turn
// exceeds the setting. Example: with the setting at 15, each 90-degree rectangle corner breaks.
// With 180, nothing breaks, since the turn never exceeds π. With 0 or a negative setting, every
// turn qualifies (straight vertices too when the setting is negative).
void RefBreakAtAngle(CTAVIDoc& doc)
{
    CCurve* v = doc.GetFirstSelectedCurve();
    if (!v)
        return;
    const Points& p = v->Pts();
    const int n = static_cast<int>(p.size());
    std::vector<int> bp;
    for (int i = 1; i <= n - 2; ++i)
    {
        const double a1 = std::atan2(static_cast<double>(p[i].y - p[i - 1].y),
                                     static_cast<double>(p[i].x - p[i - 1].x));
        const double a2 = std::atan2(static_cast<double>(p[i + 1].y - p[i].y),
                                     static_cast<double>(p[i + 1].x - p[i].x));
        // Example: incoming at 170 degrees and outgoing at -170 degrees gives -340 degrees, which
        // wraps to +20.
        double t = a2 - a1;
        if (t > 3.1415926535)
            t -= 6.283185307;
        else if (t <= -3.1415926535)
            t += 6.283185307;
        if (std::fabs(t) > g_Settings.m_nBreakAngle * 3.1415926535 / 180.0)
            bp.push_back(i);
        // The check follows the push, so at most 299 breaks are taken and any later sharp corners
        // are left in the last part.
        if (bp.size() == 299)
            break;
    }
    if (bp.empty())
        return;
    auto k = RefCopy(*v);
    // The copy k is taken before v is shortened, so every part is cut from the full point list.
    // Each part keeps indices from..to inclusive, and the tail is erased first so the front
    // indices stay valid.
    const auto cut = [&](int from, int to)
    {
        auto c = RefCopy(*k);
        RefDropComp(*c);
        c->Pts().erase(c->Pts().begin() + to + 1, c->Pts().end());
        c->Pts().erase(c->Pts().begin(), c->Pts().begin() + from);
        return c;
    };
    // v keeps its points up to the first break. The order of AutoClose and CalcBoundingBox here
    // differs from the order used for the later parts, and the engine must follow both orders,
    // since the test compares the resulting boxes.
    v->Pts().erase(v->Pts().begin() + bp[0] + 1, v->Pts().end());
    RefDropComp(*v);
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

// ---- Comparison ------------------------------------------------------------------------

struct CurveState
{
    // The fields compared between the engine and the plain version. Lengths and bounding boxes are
    // not included; breaks and the number of compensation points are.
    Points pts;
    int nTool, nComp;
    BOOL bSelected, bClosed, bOutline;
    size_t nCompPts;
    std::vector<int> breaks;
    int nSrcIndex;
    bool operator==(const CurveState&) const = default;
};

// nSrcIndex is recorded only when asked for and is zero otherwise, so only the comparisons of
// split lists check it.
std::vector<CurveState> StateOf(const CCurveList& l, bool bSrcIndex = false)
{
    std::vector<CurveState> v;
    for (const auto& p : l)
        v.push_back({p->Pts(), p->m_nTool, p->m_nComp, p->m_bSelected, p->m_bClosed, p->m_bOutline,
                     p->CompPts().size(), p->Breaks(), bSrcIndex ? p->m_nSrcIndex : 0});
    return v;
}

// One line per curve with its tool, selection, closed flag, source index and points. Compensation,
// outline and breaks are not printed.
std::string Describe(const std::vector<CurveState>& v)
{
    std::string s;
    for (const CurveState& c : v)
    {
        s += "[t" + std::to_string(c.nTool) + (c.bSelected ? " sel" : "") +
             (c.bClosed ? " closed" : "") + " src" + std::to_string(c.nSrcIndex) + ":";
        for (const CPoint& pt : c.pts)
            s += " (" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ")";
        s += "]\n";
    }
    return s;
}

// Lists must match element by element, in order.
void ExpectSame(const std::vector<CurveState>& a, const std::vector<CurveState>& b)
{
    EXPECT_TRUE(a == b) << "engine:\n" << Describe(a) << "plain:\n" << Describe(b);
}

// ---- Random networks -------------------------------------------------------------------

class NetworkEquivalenceTest : public DocTest
{
protected:
    // Saves the break angle and m_nDirllerDimension and sets the latter to 300. TearDown puts both
    // back, so settings changed by a test do not reach the next one.
    void SetUp() override
    {
        DocTest::SetUp();
        m_nBreakAngle = g_Settings.m_nBreakAngle;
        m_nCutter = g_Settings.m_nDirllerDimension;
        g_Settings.m_nDirllerDimension = 300;
    }
    void TearDown() override
    {
        g_Settings.m_nBreakAngle = m_nBreakAngle;
        g_Settings.m_nDirllerDimension = m_nCutter;
        DocTest::TearDown();
    }

    // A polyline of 2..nMaxPts points. On a coarse grid most crossings meet vertices, run
    // collinear or touch; on a fine one they are general.
    Points RandomPolyline(int nMaxPts, int nSpan)
    {
        // One call in three uses a grid of 50. Example: with nSpan 1000 the coordinates are
        // -20..20 times 50, so points repeat and segments overlap, meet at vertices or have zero
        // length. Otherwise any integer in [-nSpan, nSpan] can appear.
        std::uniform_int_distribution<int> count(2, nMaxPts);
        const int nGrid = std::uniform_int_distribution<int>(0, 2)(m_rng) == 0 ? 50 : 1;
        std::uniform_int_distribution<int> coord(-nSpan / nGrid, nSpan / nGrid);
        Points pts;
        const int n = count(m_rng);
        for (int i = 0; i < n; ++i)
            pts.push_back(CPoint(coord(m_rng) * nGrid, coord(m_rng) * nGrid));
        return pts;
    }

    // A closed outline: a rectangle or a star-shaped polygon, large enough for the milling
    // optimisation, sometimes on a coarse grid.
    Points RandomOutline(int nSpan)
    {
        // On the grid, snap rounds the non-negative values down to multiples of 500. Rectangles
        // are at least 1000 on each side. Stars have 5 to 14 vertices at equal angles with radii
        // from 400 to nSpan/3. Both are closed by repeating the first point.
        const bool bGrid = std::uniform_int_distribution<int>(0, 2)(m_rng) == 0;
        const auto snap = [&](int v) { return bGrid ? v / 500 * 500 : v; };
        std::uniform_int_distribution<int> pos(0, nSpan);
        const int cx = snap(pos(m_rng)), cy = snap(pos(m_rng));
        if (std::uniform_int_distribution<int>(0, 1)(m_rng) == 0)
        {
            std::uniform_int_distribution<int> size(500, nSpan / 2);
            const int w = snap(size(m_rng)) + 500, h = snap(size(m_rng)) + 500;
            return {{cx, cy}, {cx + w, cy}, {cx + w, cy + h}, {cx, cy + h}, {cx, cy}};
        }
        const int n = std::uniform_int_distribution<int>(5, 14)(m_rng);
        std::uniform_real_distribution<double> radius(400.0, nSpan / 3.0);
        Points pts;
        for (int k = 0; k < n; ++k)
        {
            const double a = 6.283185307 * k / n;
            const double r = radius(m_rng);
            pts.push_back(CPoint(cx + static_cast<int>(std::cos(a) * r),
                                 cy + static_cast<int>(std::sin(a) * r)));
        }
        pts.push_back(pts.front());
        return pts;
    }

    // One curve in four gets COMP_OUTSIDE, with compensation points equal to its own points. This
    // draws from m_rng, which FillTwins has to account for.
    void AddTo(CTAVIDoc& doc, const Points& pts, BOOL bSelected, int nTool)
    {
        auto p = NewCurve(pts, nTool);
        p->m_bSelected = bSelected;
        // Some curves carry a compensation, which cut parts must lose.
        if (std::uniform_int_distribution<int>(0, 3)(m_rng) == 0)
        {
            p->m_nComp = COMP_OUTSIDE;
            p->EditCompPts() = pts;
        }
        doc.PageCurves().push_back(std::move(p));
    }

    // Two documents with the same random page.
    void FillTwins(CTAVIDoc& a, CTAVIDoc& b, const std::vector<Points>& curves,
                   const std::vector<BOOL>& selected)
    {
        // Tools cycle through 1 to 6. The generator is saved before filling a and restored before
        // filling b, so both documents make the same compensation draw. It is left where b's draw
        // ended, so later draws continue from there.
        for (std::size_t i = 0; i < curves.size(); ++i)
        {
            const int nTool = 1 + static_cast<int>(i % 6);
            const std::mt19937 saved = m_rng;
            AddTo(a, curves[i], selected[i], nTool);
            m_rng = saved;
            AddTo(b, curves[i], selected[i], nTool);
        }
    }

    // A fixed seed makes every run repeat the same networks; SCOPED_TRACE reports which trial
    // failed.
    std::mt19937 m_rng{20240517};

private:
    int m_nBreakAngle = 0;
    int m_nCutter = 0;
};

TEST_F(NetworkEquivalenceTest, BreakAtIntersectionsMatchesEveryPairVersion)
{
    // Each trial has 1 to 14 random polylines, four in five of them selected. Messages are cleared
    // before the engine runs so their count can be compared with the plain version's. The loop
    // stops at the first failure to keep the output short.
    for (int trial = 0; trial < 400; ++trial)
    {
        SCOPED_TRACE(trial);
        const int n = std::uniform_int_distribution<int>(1, 14)(m_rng);
        std::vector<Points> curves;
        std::vector<BOOL> selected;
        for (int i = 0; i < n; ++i)
        {
            curves.push_back(RandomPolyline(9, 1000));
            selected.push_back(std::uniform_int_distribution<int>(0, 4)(m_rng) != 0);
        }
        CTAVIDoc fast, plain;
        FillTwins(fast, plain, curves, selected);
        m_messages.Clear();
        CCurveNetwork net;
        net.BreakAtIntersections(fast);
        int nRefMessages = 0;
        RefBreakAtIntersections(plain, nRefMessages);
        ExpectSame(StateOf(fast.PageCurves()), StateOf(plain.PageCurves()));
        EXPECT_EQ(static_cast<int>(m_messages.Texts().size()), nRefMessages);
        if (HasFailure())
            break;
    }
}

// Random verticals across a few long lines: every line passes the cap, and which
// crossings survive depends on the order the curves lie in.
TEST_F(NetworkEquivalenceTest, CrossingCapKeepsTheSameCrossings)
{
    // Three long lines run from x = -10 to x = 120000, each a single segment. The verticals run
    // from y between -300 and -50 up to 600 and lean 3 units, so each crosses all three lines.
    // Each long line's segment meets some 2100 verticals, which is over the cap, while each
    // vertical meets only three crossings.
    std::vector<Points> curves;
    std::vector<BOOL> selected;
    for (int v = 0; v < 3; ++v)
    {
        curves.push_back({{-10, 100 * v}, {120000, 100 * v + 7 * v - 5}});
        selected.push_back(TRUE);
    }
    std::uniform_int_distribution<int> x(0, 119999);
    std::uniform_int_distribution<int> y(-300, -50);
    for (int i = 0; i < 2100; ++i)
    {
        const int nX = x(m_rng);
        curves.push_back({{nX, y(m_rng)}, {nX + 3, 600}});
        selected.push_back(TRUE);
    }
    CTAVIDoc fast, plain;
    FillTwins(fast, plain, curves, selected);
    CCurveNetwork net;
    net.BreakAtIntersections(fast);
    int nRefMessages = 0;
    RefBreakAtIntersections(plain, nRefMessages);
    EXPECT_GE(nRefMessages, 3);
    EXPECT_EQ(static_cast<int>(m_messages.Texts().size()), nRefMessages);
    ExpectSame(StateOf(fast.PageCurves()), StateOf(plain.PageCurves()));
}

// Both sides get their own copies of the same curves in src and cross. The intermediate lists are
// compared after each step, the split list with its source indexes.
TEST_F(NetworkEquivalenceTest, CrossingStepsMatchOnTheWorkLists)
{
    for (int trial = 0; trial < 200; ++trial)
    {
        SCOPED_TRACE(trial);
        CCurveNetwork net;
        RefNet ref;
        const int n = std::uniform_int_distribution<int>(1, 10)(m_rng);
        for (int i = 0; i < n; ++i)
        {
            const Points pts = RandomPolyline(12, 600);
            net.m_arrSrcCurves.push_back(NewCurve(pts));
            net.m_arrCrossCurves.push_back(NewCurve(pts));
            ref.src.push_back(NewCurve(pts));
            ref.cross.push_back(NewCurve(pts));
        }
        net.InsertIntersections();
        ref.InsertIntersections();
        ExpectSame(StateOf(net.m_arrMarkedCurves), StateOf(ref.marked));
        net.SplitAtBreakPoints();
        ref.SplitAtBreakPoints();
        ExpectSame(StateOf(net.m_arrSplitCurves, true), StateOf(ref.split, true));
        if (HasFailure())
            break;
    }
}

// One curve in ten is an open random polyline and one in ten is left unselected, so the length and
// closing filters both come into play.
TEST_F(NetworkEquivalenceTest, OptimizeMillPathMatchesThePlainVersion)
{
    for (int trial = 0; trial < 250; ++trial)
    {
        SCOPED_TRACE(trial);
        const int n = std::uniform_int_distribution<int>(1, 7)(m_rng);
        std::vector<Points> curves;
        std::vector<BOOL> selected;
        for (int i = 0; i < n; ++i)
        {
            // Now and then an open or short curve among the outlines.
            const int nKind = std::uniform_int_distribution<int>(0, 9)(m_rng);
            curves.push_back(nKind == 0 ? RandomPolyline(6, 3000) : RandomOutline(8000));
            selected.push_back(nKind != 1);
        }
        CTAVIDoc fast, plain;
        FillTwins(fast, plain, curves, selected);
        CCurveNetwork net;
        net.OptimizeMillPath(fast);
        RefOptimizeMillPath(plain);
        ExpectSame(StateOf(fast.PageCurves()), StateOf(plain.PageCurves()));
        if (HasFailure())
            break;
    }
}

// Parts whose ends meet in many places and in any direction, as joining sees them after
// the inner parts are gone.
TEST_F(NetworkEquivalenceTest, JoiningAndDeNestingMatchThePlainVersion)
{
    // Each part is a three-point bend between two of these nodes, its middle point pushed off the
    // straight line. The ends are jittered by up to 4 on each axis, so ends meeting at one node
    // lie from 0 up to about 11 units apart, on both sides of the 5-unit join distance. When both
    // ends fall on the same node, the part nearly closes on itself. One part in five is a whole
    // outline instead.
    const Points nodes = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {500, 2000}, {2000, 500}};
    std::uniform_int_distribution<int> node(0, static_cast<int>(nodes.size()) - 1);
    std::uniform_int_distribution<int> jitter(-4, 4);
    for (int trial = 0; trial < 400; ++trial)
    {
        SCOPED_TRACE(trial);
        CCurveNetwork net;
        RefNet ref;
        const int n = std::uniform_int_distribution<int>(1, 12)(m_rng);
        for (int i = 0; i < n; ++i)
        {
            Points pts;
            if (std::uniform_int_distribution<int>(0, 4)(m_rng) == 0)
            {
                pts = RandomOutline(3000);
            }
            else
            {
                const CPoint a = nodes[static_cast<std::size_t>(node(m_rng))];
                const CPoint b = nodes[static_cast<std::size_t>(node(m_rng))];
                pts = {{a.x + jitter(m_rng), a.y + jitter(m_rng)},
                       {(a.x + b.x) / 2 + 300, (a.y + b.y) / 2 - 200},
                       {b.x + jitter(m_rng), b.y + jitter(m_rng)}};
            }
            net.m_arrSplitCurves.push_back(NewCurve(pts));
            ref.split.push_back(NewCurve(pts));
        }
        net.MergeToOuterContours();
        ref.MergeToOuterContours();
        ExpectSame(StateOf(net.m_arrSplitCurves), StateOf(ref.split));
        if (HasFailure())
            break;
    }
}

// The reference is inserted at a random position and is the only selected curve, so the engine
// always has exactly one reference and must report success.
TEST_F(NetworkEquivalenceTest, BreakAlongCurveMatchesFiftyPlainPasses)
{
    for (int trial = 0; trial < 300; ++trial)
    {
        SCOPED_TRACE(trial);
        const int n = std::uniform_int_distribution<int>(1, 12)(m_rng);
        std::vector<Points> curves;
        std::vector<BOOL> selected;
        for (int i = 0; i < n; ++i)
        {
            curves.push_back(RandomPolyline(10, 800));
            selected.push_back(FALSE);
        }
        // A long zigzag reference cuts the curves many times.
        const int nRef = std::uniform_int_distribution<int>(0, n)(m_rng);
        curves.insert(curves.begin() + nRef, RandomPolyline(14, 900));
        selected.assign(curves.size(), FALSE);
        selected[static_cast<std::size_t>(nRef)] = TRUE;
        CTAVIDoc fast, plain;
        FillTwins(fast, plain, curves, selected);
        CCurveNetwork net;
        EXPECT_TRUE(net.BreakAlongCurve(fast));
        RefBreakAlongCurve(plain);
        ExpectSame(StateOf(fast.PageCurves()), StateOf(plain.PageCurves()));
        if (HasFailure())
            break;
    }
}

// The angles include a negative value, zero, 179 and 180, where the comparison and the wrap are at
// their edges. Every 25th trial uses polylines of up to 700 points so that the 299-break limit is
// reached.
TEST_F(NetworkEquivalenceTest, BreakAtAngleMatchesThePlainVersion)
{
    const int anAngles[] = {-10, 0, 15, 30, 45, 90, 135, 179, 180};
    for (int trial = 0; trial < 300; ++trial)
    {
        SCOPED_TRACE(trial);
        std::vector<Points> curves;
        std::vector<BOOL> selected;
        const int n = std::uniform_int_distribution<int>(1, 4)(m_rng);
        for (int i = 0; i < n; ++i)
        {
            // Now and then more sharp corners than the 299 the scan stops at.
            curves.push_back(trial % 25 == 0 ? RandomPolyline(700, 5000)
                                             : RandomPolyline(40, 3000));
            selected.push_back(std::uniform_int_distribution<int>(0, 1)(m_rng) == 1);
        }
        g_Settings.m_nBreakAngle = anAngles[std::uniform_int_distribution<int>(0, 8)(m_rng)];
        CTAVIDoc fast, plain;
        FillTwins(fast, plain, curves, selected);
        CCurveNetwork net;
        net.BreakAtAngle(fast);
        RefBreakAtAngle(plain);
        ExpectSame(StateOf(fast.PageCurves()), StateOf(plain.PageCurves()));
        // Bounding boxes are not part of CurveState, so they are compared here, curve by curve
        // over the common length; a length mismatch is already reported by ExpectSame.
        for (std::size_t i = 0; i < fast.PageCurves().size() && i < plain.PageCurves().size(); ++i)
        {
            EXPECT_EQ(fast.PageCurves()[i]->m_nMinX, plain.PageCurves()[i]->m_nMinX);
            EXPECT_EQ(fast.PageCurves()[i]->m_nMaxY, plain.PageCurves()[i]->m_nMaxY);
        }
        if (HasFailure())
            break;
    }
}
} // namespace
