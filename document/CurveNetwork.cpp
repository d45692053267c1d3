// Break at intersections: the selected curves are copied, every crossing between them is
// inserted as a break point, and the curves are cut there.
#include "document/CurveNetwork.h"

#include <algorithm>

#include "document/CrossingIndex.h"
#include "geometry/GeomUtil.h"
#include "platform/MessageBox.h"

namespace
{
// Selected curves shorter than this are left out of break at intersections.
constexpr double kMinBreakLength = 40.0;
} // namespace

std::unique_ptr<CCurve> CCurveNetwork::CopyOf(const CCurve& src)
{
    auto pCopy = std::make_unique<CCurve>();
    pCopy->Copy(&src);
    return pCopy;
}

void CCurveNetwork::DropCompensation(CCurve& curve)
{
    curve.m_nComp = COMP_NONE;
    curve.ClearCompPts();
    curve.ClearScrCompPts();
}

void CCurveNetwork::ReplaceSelected(CTAVIDoc& doc, CCurveList& results)
{
    CCurveList& page = doc.PageCurves();
    std::erase_if(page, [](const std::unique_ptr<CCurve>& p) { return p->m_bSelected; });
    page.reserve(page.size() + results.size());
    for (auto& pCurve : results)
        page.push_back(std::move(pCurve));
    results.clear();
}

void CCurveNetwork::ClearWorkLists()
{
    m_arrSrcCurves.clear();
    m_arrCrossCurves.clear();
    m_arrMarkedCurves.clear();
    m_arrSplitCurves.clear();
    m_cutPoints.clear();
}

BOOL CCurveNetwork::BreakAtIntersections(CTAVIDoc& doc)
{
    ClearWorkLists();
    for (auto& pCurve : doc.PageCurves())
    {
        if (!pCurve->m_bSelected)
            continue;
        pCurve->CalcLength();
        if (pCurve->m_dLength >= kMinBreakLength)
            m_arrSrcCurves.push_back(CopyOf(*pCurve));
        else
            pCurve->m_bSelected = FALSE;
    }
    for (const auto& pSrc : m_arrSrcCurves)
        m_arrCrossCurves.push_back(CopyOf(*pSrc));

    // The page changes only once the parts are made.
    InsertIntersections();
    SplitAtBreakPoints();
    // Every source curve gives at least one part; more parts than sources mean a cut.
    const BOOL bCut = m_arrSplitCurves.size() > m_arrSrcCurves.size() ? TRUE : FALSE;
    CCurveList results;
    results.reserve(m_arrSplitCurves.size());
    for (const auto& pPart : m_arrSplitCurves)
    {
        results.push_back(CopyOf(*pPart));
        results.back()->CalcBoundingBox();
    }
    ReplaceSelected(doc, results);
    ClearWorkLists();
    // A cut is one undo step, as the other network operations take; a break that cut nothing
    // only moved the curves to the end of the page.
    if (bCut)
        doc.SaveUndoSnapshot();
    return bCut;
}

void CCurveNetwork::InsertIntersections()
{
    const CCrossingIndex index(m_arrCrossCurves);
    m_pCrossIndex = &index;
    struct SReset
    {
        const CCrossingIndex*& p;
        ~SReset() { p = nullptr; }
    } reset{m_pCrossIndex};

    for (std::size_t i = 0; i < m_arrSrcCurves.size(); ++i)
    {
        const CCurve& src = *m_arrSrcCurves[i];
        const CPointArray& pts = src.Pts();
        auto pMarked = std::make_unique<CCurve>();
        pMarked->m_nTool = src.m_nTool;
        pMarked->m_bSelected = TRUE;
        pMarked->ClearBreaks();
        if (!pts.empty())
            pMarked->Pts().push_back(pts.front());
        for (std::size_t k = 0; k + 1 < pts.size(); ++k)
            AddSegmentIntersections(static_cast<int>(i), pts[k].x, pts[k].y, pts[k + 1].x,
                                    pts[k + 1].y, pMarked.get());
        m_arrMarkedCurves.push_back(std::move(pMarked));
    }
}

void CCurveNetwork::AddSegmentIntersections(int nSkip, double x1, double y1, double x2, double y2,
                                            CCurve* pOut)
{
    // Called on its own, the step indexes the cross curves for this one segment.
    std::unique_ptr<CCrossingIndex> pLocal;
    const CCrossingIndex* pIndex = m_pCrossIndex;
    if (!pIndex)
    {
        pLocal = std::make_unique<CCrossingIndex>(m_arrCrossCurves);
        pIndex = pLocal.get();
    }

    // The candidates come in list order, so the crossings are found in the order of a full
    // scan and the same ones survive the cap.
    pIndex->Query(x1, y1, x2, y2, nSkip, m_anCandidates);
    m_aCrossings.clear();
    for (int id : m_anCandidates)
    {
        const CCrossingIndex::SSegment& s = pIndex->Segment(id);
        if (!SegmentsIntersect(x1, y1, x2, y2, s.x1, s.y1, s.x2, s.y2))
            continue;
        const DPoint pt = LineIntersection(x1, y1, x2, y2, s.x1, s.y1, s.x2, s.y2);
        m_aCrossings.push_back({pt.x, pt.y, Distance(pt.x, pt.y, x1, y1)});
        if (m_aCrossings.size() == static_cast<std::size_t>(kMaxSegmentCrossings))
        {
            AfxMessageBox("超出交点个数限制", MB_OK);
            break;
        }
    }

    // Nearest first; crossings at the same distance keep the order they were found in.
    std::stable_sort(m_aCrossings.begin(), m_aCrossings.end(),
                     [](const SCrossing& a, const SCrossing& b)
                     { return a.dDistance < b.dDistance; });
    CPointArray& out = pOut->Pts();
    for (const SCrossing& c : m_aCrossings)
    {
        out.push_back(CPoint(TruncToInt(c.x), TruncToInt(c.y)));
        pOut->AddBreak(static_cast<int>(out.size()) - 1);
    }
    out.push_back(CPoint(TruncToInt(x2), TruncToInt(y2)));
}

void CCurveNetwork::SplitAtBreakPoints()
{
    m_arrSplitCurves.clear();
    for (std::size_t i = 0; i < m_arrMarkedCurves.size(); ++i)
    {
        const CCurve& marked = *m_arrMarkedCurves[i];
        const CPointArray& pts = marked.Pts();
        const int nSrc = static_cast<int>(i);
        if (marked.BreakCount() == 0 || pts.empty())
        {
            m_arrSplitCurves.push_back(CopyOf(marked));
            m_arrSplitCurves.back()->m_nSrcIndex = nSrc;
            continue;
        }
        std::size_t nFrom = 0;
        const auto addPart = [&](std::size_t nTo)
        {
            auto pPart = std::make_unique<CCurve>();
            pPart->Pts().assign(pts.begin() + static_cast<std::ptrdiff_t>(nFrom),
                                pts.begin() + static_cast<std::ptrdiff_t>(nTo) + 1);
            pPart->m_nTool = marked.m_nTool;
            pPart->m_bSelected = TRUE;
            pPart->m_nSrcIndex = nSrc;
            m_arrSplitCurves.push_back(std::move(pPart));
            nFrom = nTo;
        };
        for (const int b : marked.Breaks())
        {
            // Break points come ascending and inside the curve; anything else is passed over.
            if (b >= 0 && static_cast<std::size_t>(b) >= nFrom &&
                static_cast<std::size_t>(b) < pts.size())
                addPart(static_cast<std::size_t>(b));
        }
        addPart(pts.size() - 1);
    }
}
