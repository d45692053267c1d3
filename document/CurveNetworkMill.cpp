// Optimise mill path: overlapping closed outlines are cut at their crossings, the parts
// inside another outline are dropped, the rest is joined into the outer contours of the union
// and those get corner relief for the cutter.
#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "document/CurveNetwork.h"
#include "document/PolygonBox.h"
#include "geometry/GeomUtil.h"

namespace
{
// Selected curves shorter than this (40 mm) are left out of the optimisation.
constexpr double kMinMillLength = 1600.0;
// How far inside a part, along its end segments, it is probed.
constexpr double kProbeDistance = 5.0;
// Part ends closer than this are joined.
constexpr double kJoinDistance = 5.0;
// The cells of the end index: at least the join distance, so that a partner lies in one of
// the nine cells around an end.
constexpr long long kEndCell = 8;

// Where a part is probed: 5 units inside it along its first and its last segment.
struct SProbes
{
    CPoint ptStart;
    CPoint ptEnd;
};

SProbes ProbesOf(const CPointArray& pts)
{
    const std::size_t n = pts.size();
    const double a = SegmentAngle(pts[0], pts[1]);
    const double b = SegmentAngle(pts[n - 2], pts[n - 1]);
    return {CPoint(TruncToInt(pts[0].x + kProbeDistance * std::cos(a)),
                   TruncToInt(pts[0].y + kProbeDistance * std::sin(a))),
            CPoint(TruncToInt(pts[n - 1].x - kProbeDistance * std::cos(b)),
                   TruncToInt(pts[n - 1].y - kProbeDistance * std::sin(b)))};
}

bool InBox(const SGridBox& b, const CPoint& pt)
{
    return pt.x >= b.nMinX && pt.x <= b.nMaxX && pt.y >= b.nMinY && pt.y <= b.nMaxY;
}

bool Encloses(const SGridBox& outer, const SGridBox& inner)
{
    return inner.nMinX >= outer.nMinX && inner.nMaxX <= outer.nMaxX && inner.nMinY >= outer.nMinY &&
           inner.nMaxY <= outer.nMaxY;
}

// The ends of the parts by position, so that a join finds its partner among the ends near
// its own instead of scanning every part.
class CEndIndex
{
public:
    void Add(const CPoint& pt, int nId) { m_cells[KeyOf(pt.x, pt.y)].push_back({pt, nId}); }
    void Remove(const CPoint& pt, int nId)
    {
        auto it = m_cells.find(KeyOf(pt.x, pt.y));
        if (it == m_cells.end())
            return;
        auto& v = it->second;
        const auto e = std::find_if(
            v.begin(), v.end(), [&](const SEnd& end) { return end.nId == nId && end.pt == pt; });
        if (e != v.end())
            v.erase(e);
    }
    // The smallest id other than nSelf with an end closer than the join distance to pt, or
    // nBest when none is smaller.
    int Nearest(const CPoint& pt, int nSelf, int nBest) const
    {
        const long long cx = CellOf(pt.x), cy = CellOf(pt.y);
        for (long long dx = -1; dx <= 1; ++dx)
        {
            for (long long dy = -1; dy <= 1; ++dy)
            {
                const auto it = m_cells.find(Key(cx + dx, cy + dy));
                if (it == m_cells.end())
                    continue;
                for (const SEnd& end : it->second)
                {
                    if (end.nId != nSelf && end.nId < nBest &&
                        DistanceInt(pt.x, pt.y, end.pt.x, end.pt.y) < kJoinDistance)
                        nBest = end.nId;
                }
            }
        }
        return nBest;
    }

private:
    struct SEnd
    {
        CPoint pt;
        int nId;
    };
    static long long CellOf(int v)
    {
        const long long q = v / kEndCell;
        return (v % kEndCell < 0) ? q - 1 : q;
    }
    static long long Key(long long cx, long long cy) { return cx * 4294967296LL + cy; }
    static long long KeyOf(int x, int y) { return Key(CellOf(x), CellOf(y)); }

    std::unordered_map<long long, std::vector<SEnd>> m_cells;
};
} // namespace

BOOL CCurveNetwork::IsCurveInside(const CCurve* pOuter, const CCurve* pInner)
{
    if (!pOuter->m_bClosed)
        return FALSE;
    for (const CPoint& pt : pInner->Pts())
    {
        if (!pOuter->PointInPolygon(pt.x, pt.y))
            return FALSE;
    }
    return TRUE;
}

void CCurveNetwork::OptimizeMillPath(CTAVIDoc& doc)
{
    ClearWorkLists();
    for (auto& pCurve : doc.PageCurves())
    {
        if (!pCurve->m_bSelected)
            continue;
        pCurve->CalcLength();
        if (pCurve->m_dLength < kMinMillLength)
        {
            pCurve->m_bSelected = FALSE;
            continue;
        }
        pCurve->AutoClose();
        if (!pCurve->m_bClosed)
        {
            pCurve->m_bSelected = FALSE;
            continue;
        }
        m_arrSrcCurves.push_back(CopyOf(*pCurve));
    }
    for (const auto& pSrc : m_arrSrcCurves)
        m_arrCrossCurves.push_back(CopyOf(*pSrc));

    InsertIntersections();
    SplitAtBreakPoints();
    RemoveInnerParts();
    MergeToOuterContours();
    CCurveList results;
    results.reserve(m_arrSplitCurves.size());
    for (const auto& pContour : m_arrSplitCurves)
    {
        results.push_back(CopyOf(*pContour));
        results.back()->CornerRelief();
        results.back()->UpdateScreenPts();
    }
    ReplaceSelected(doc, results);
    ClearWorkLists();
    doc.SaveUndoSnapshot();
}

void CCurveNetwork::RemoveInnerParts()
{
    CCurveList& parts = m_arrSplitCurves;
    const std::size_t n = parts.size();
    // A part is judged by its probes alone, whichever source asks; a part of fewer than two
    // points has no end segments and stays.
    std::vector<SProbes> probes(n);
    std::vector<int> byStartX;
    byStartX.reserve(n);
    for (std::size_t p = 0; p < n; ++p)
    {
        if (parts[p]->Pts().size() < 2)
            continue;
        probes[p] = ProbesOf(parts[p]->Pts());
        byStartX.push_back(static_cast<int>(p));
    }
    std::sort(byStartX.begin(), byStartX.end(),
              [&](int a, int b)
              {
                  const int xa = probes[static_cast<std::size_t>(a)].ptStart.x;
                  const int xb = probes[static_cast<std::size_t>(b)].ptStart.x;
                  return xa < xb || (xa == xb && a < b);
              });

    std::vector<char> abDeleted(n, 0);
    for (std::size_t i = 0; i < m_arrSrcCurves.size(); ++i)
    {
        CCurve& src = *m_arrSrcCurves[i];
        src.AutoClose();
        src.m_bClosed = TRUE;
        const auto test = [&](int p)
        {
            const std::size_t k = static_cast<std::size_t>(p);
            if (abDeleted[k] || parts[k]->m_nSrcIndex == static_cast<int>(i))
                return;
            const SProbes& pr = probes[k];
            if (src.PointInPolygon(pr.ptStart.x, pr.ptStart.y) &&
                src.PointInPolygon(pr.ptEnd.x, pr.ptEnd.y))
                abDeleted[k] = 1;
        };
        const CPointArray& pts = src.Pts();
        if (!IsBoxedPolygon(pts))
        {
            for (int p : byStartX)
                test(p);
            continue;
        }
        // Only parts whose start probe lies in the source's box can lie inside it.
        const SGridBox box = BoxOfPoints(pts);
        auto it = std::lower_bound(byStartX.begin(), byStartX.end(), box.nMinX,
                                   [&](int p, long long x)
                                   { return probes[static_cast<std::size_t>(p)].ptStart.x < x; });
        for (; it != byStartX.end() && probes[static_cast<std::size_t>(*it)].ptStart.x <= box.nMaxX;
             ++it)
        {
            if (InBox(box, probes[static_cast<std::size_t>(*it)].ptStart))
                test(*it);
        }
    }

    std::size_t nKeep = 0;
    for (std::size_t p = 0; p < n; ++p)
    {
        if (!abDeleted[p])
            parts[nKeep++] = std::move(parts[p]);
    }
    parts.resize(nKeep);
}

void CCurveNetwork::MergeToOuterContours()
{
    CCurveList& list = m_arrSplitCurves;

    // Joining. A join removes B and keeps A's place; when B stood before A, the same position
    // then holds the curve after A, which is examined next. Removed curves leave a gap until
    // the phase ends, so that ids stay positions in the original order.
    const int n = static_cast<int>(list.size());
    CEndIndex ends;
    for (int id = 0; id < n; ++id)
    {
        const CPointArray& pts = list[static_cast<std::size_t>(id)]->Pts();
        if (pts.empty())
            continue;
        ends.Add(pts.front(), id);
        ends.Add(pts.back(), id);
    }
    const auto nextAlive = [&](int id)
    {
        for (++id; id < n && !list[static_cast<std::size_t>(id)]; ++id)
        {
        }
        return id;
    };
    for (int i = 0; i < n;)
    {
        CCurve& a = *list[static_cast<std::size_t>(i)];
        CPointArray& aPts = a.Pts();
        if (aPts.empty())
        {
            i = nextAlive(i);
            continue;
        }
        const CPoint a0 = aPts.front(), a1 = aPts.back();
        const int j = ends.Nearest(a0, i, ends.Nearest(a1, i, INT_MAX));
        if (j == INT_MAX)
        {
            i = nextAlive(i);
            continue;
        }
        CCurve& b = *list[static_cast<std::size_t>(j)];
        const CPoint b0 = b.Pts().front(), b1 = b.Pts().back();
        ends.Remove(a0, i);
        ends.Remove(a1, i);
        ends.Remove(b0, j);
        ends.Remove(b1, j);
        if (DistanceInt(a1.x, a1.y, b0.x, b0.y) < kJoinDistance)
        {
        }
        else if (DistanceInt(a1.x, a1.y, b1.x, b1.y) < kJoinDistance)
        {
            b.Reverse();
        }
        else if (DistanceInt(a0.x, a0.y, b0.x, b0.y) < kJoinDistance)
        {
            a.Reverse();
        }
        else
        {
            a.Reverse();
            b.Reverse();
        }
        aPts.insert(aPts.end(), b.Pts().begin() + 1, b.Pts().end());
        list[static_cast<std::size_t>(j)].reset();
        ends.Add(aPts.front(), i);
        ends.Add(aPts.back(), i);
        if (j < i)
            i = nextAlive(i);
    }
    std::erase_if(list, [](const std::unique_ptr<CCurve>& p) { return !p; });

    // Closing.
    for (auto& pCurve : list)
        pCurve->AutoClose();
    std::erase_if(list, [](const std::unique_ptr<CCurve>& p) { return !p->m_bClosed; });

    // De-nesting. A curve can hold another only when its box holds the other's box, which
    // decides most pairs without the full test.
    std::vector<SGridBox> boxes;
    std::vector<char> abBoxed;
    for (const auto& pCurve : list)
    {
        const CPointArray& pts = pCurve->Pts();
        boxes.push_back(pts.empty() ? SGridBox{} : BoxOfPoints(pts));
        abBoxed.push_back(IsBoxedPolygon(pts) ? 1 : 0);
    }
    const auto inside = [&](std::size_t o, std::size_t k)
    {
        if (list[o]->m_bClosed && abBoxed[o] && !list[k]->Pts().empty() &&
            !Encloses(boxes[o], boxes[k]))
            return false;
        return IsCurveInside(list[o].get(), list[k].get()) != FALSE;
    };
    const auto erase = [&](std::size_t k)
    {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(k));
        abBoxed.erase(abBoxed.begin() + static_cast<std::ptrdiff_t>(k));
    };
    std::size_t i = 0;
    while (list.size() >= 2)
    {
        bool bDeleted = false;
        while (i < list.size() && !bDeleted)
        {
            for (std::size_t j = 0; j < list.size(); ++j)
            {
                if (j == i)
                    continue;
                if (inside(i, j))
                {
                    erase(j);
                    bDeleted = true;
                    break;
                }
                if (inside(j, i))
                {
                    erase(i);
                    bDeleted = true;
                    break;
                }
            }
            if (!bDeleted)
                ++i;
        }
        if (!bDeleted)
            break;
        // Pairs with the first curve are still met when the other one is at i.
        i = 1;
    }
}
