// Break along a reference curve and break at angle.
#include <algorithm>
#include <cmath>

#include "document/CurveNetwork.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
// Segments of the page shorter than this are never cut, and tails shorter than this are
// dropped.
constexpr double kMinCutLength = 10.0;

struct SRange
{
    long long nMin, nMax;
    bool Overlaps(const SRange& o) const { return nMin <= o.nMax && o.nMin <= nMax; }
};

SRange XRangeOf(const CPointArray& pts)
{
    SRange r{0, -1};
    if (pts.empty())
        return r;
    r.nMin = r.nMax = pts.front().x;
    for (const CPoint& pt : pts)
    {
        r.nMin = std::min<long long>(r.nMin, pt.x);
        r.nMax = std::max<long long>(r.nMax, pt.x);
    }
    return r;
}

SRange XRangeOf(const CPoint& a, const CPoint& b)
{
    return {std::min<long long>(a.x, b.x), std::max<long long>(a.x, b.x)};
}

// A new curve holding pts[nFrom .. nTo] with the attributes CCurve::Copy would take from src,
// compensation apart: the part of a compensated curve gets none.
std::unique_ptr<CCurve> NewPartOf(const CCurve& src, const CPointArray& pts, std::size_t nFrom,
                                  std::size_t nTo)
{
    auto pPart = std::make_unique<CCurve>();
    pPart->m_bOutline = src.m_bOutline;
    pPart->m_bClosed = src.m_bClosed;
    pPart->m_bSelected = src.m_bSelected;
    pPart->m_nTool = src.m_nTool;
    pPart->Pts().assign(pts.begin() + static_cast<std::ptrdiff_t>(nFrom),
                        pts.begin() + static_cast<std::ptrdiff_t>(nTo) + 1);
    return pPart;
}
} // namespace

BOOL CCurveNetwork::BreakAlongCurve(CTAVIDoc& doc)
{
    CCurveList& page = doc.PageCurves();
    const int nLanguage = g_Settings.m_nLanguage;
    if (page.empty())
    {
        AfxMessageBox(ChooseText(nLanguage, "没有选择参考线", "Please select ref line"), MB_OK);
        return FALSE;
    }
    std::size_t nRef = 0;
    int nSelected = 0;
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        if (!page[i]->m_bSelected)
            continue;
        if (++nSelected == 2)
        {
            AfxMessageBox(
                ChooseText(nLanguage, "选择曲线数不能超过1条", "More than 1 curve selected"),
                MB_OK);
            return FALSE;
        }
        nRef = i;
    }
    if (nSelected == 0)
    {
        AfxMessageBox(ChooseText(nLanguage, "没有选择参考线", "Please select ref line"), MB_OK);
        return FALSE;
    }

    ClearWorkLists();
    m_arrSrcCurves.push_back(std::move(page[nRef]));
    page.erase(page.begin() + static_cast<std::ptrdiff_t>(nRef));
    {
        // The reference is only lent: it goes back to the end of the page, still selected,
        // whatever happens during the passes.
        struct SGiveBack
        {
            CCurveList& src;
            CCurveList& page;
            ~SGiveBack()
            {
                page.push_back(std::move(src.front()));
                src.clear();
            }
        } giveBack{m_arrSrcCurves, page};
        for (int nPass = 0; nPass < kRefCurvePasses; ++nPass)
        {
            if (!BreakAlongRefCurveOnce(doc))
                break;
        }
    }
    m_cutPoints.clear();
    // Taken with the reference back on the page, so that undo and redo keep it.
    doc.SaveUndoSnapshot();
    return TRUE;
}

BOOL CCurveNetwork::BreakAlongRefCurveOnce(CTAVIDoc& doc)
{
    if (m_arrSrcCurves.empty())
        return FALSE;
    const CPointArray& ref = m_arrSrcCurves.front()->Pts();
    CCurveList& page = doc.PageCurves();

    // A trimmed crossing needs the two segments' x ranges to overlap (the test compares x
    // strictly inside both), so curves and segments wholly beside the reference segment
    // are passed over; the ranges only widen by a unit for the trimming's rounding. A cut
    // curve keeps a range that still holds it.
    std::vector<SRange> ranges;
    ranges.reserve(page.size());
    for (const auto& pCurve : page)
        ranges.push_back(XRangeOf(pCurve->Pts()));

    BOOL bCut = FALSE;
    for (std::size_t k = 0; k + 1 < ref.size(); ++k)
    {
        const CPoint r1 = ref[k], r2 = ref[k + 1];
        SRange rx = XRangeOf(r1, r2);
        rx.nMin -= 1;
        rx.nMax += 1;
        // Curves appended while this segment is worked are examined from the next one on.
        const std::size_t nCurves = page.size();
        for (std::size_t w = 0; w < nCurves; ++w)
        {
            if (!ranges[w].Overlaps(rx))
                continue;
            CCurve& curve = *page[w];
            CPointArray& pts = curve.Pts();
            for (std::size_t s = 0; s + 1 < pts.size(); ++s)
            {
                const CPoint p1 = pts[s], p2 = pts[s + 1];
                if (DistanceInt(p1.x, p1.y, p2.x, p2.y) < kMinCutLength)
                    continue;
                if (!XRangeOf(p1, p2).Overlaps(rx))
                    continue;
                if (!SegmentsCrossTrimmed(r1.x, r1.y, r2.x, r2.y, p1.x, p1.y, p2.x, p2.y))
                    continue;
                // A segment running from or to a crossing point this reference segment made
                // crosses it there and nowhere else. The truncated point may lie a unit
                // beside the reference, and at a shallow angle the trimmed test would cut
                // that same crossing again a little further on, pass after pass.
                const int nSegment = static_cast<int>(k);
                if (m_cutPoints.contains({nSegment, p1}) || m_cutPoints.contains({nSegment, p2}))
                    continue;
                const DPoint dpt = LineIntersection(r1.x, r1.y, r2.x, r2.y, p1.x, p1.y, p2.x, p2.y);
                const CPoint x(TruncToInt(dpt.x), TruncToInt(dpt.y));
                auto pTail = std::make_unique<CCurve>();
                pTail->m_nTool = curve.m_nTool;
                pTail->m_bSelected = FALSE;
                pTail->Pts().reserve(pts.size() - s);
                pTail->Pts().push_back(x);
                pTail->Pts().insert(pTail->Pts().end(),
                                    pts.begin() + static_cast<std::ptrdiff_t>(s) + 1, pts.end());
                pts.resize(s + 1);
                pTail->CalcLength();
                if (pTail->m_dLength >= kMinCutLength)
                {
                    m_cutPoints.insert({nSegment, x});
                    pts.push_back(x);
                    pTail->CalcBoundingBox();
                    ranges.push_back(XRangeOf(pTail->Pts()));
                    page.push_back(std::move(pTail));
                }
                // The crossing point may round just beyond the curve's old range.
                ranges[w].nMin = std::min<long long>(ranges[w].nMin, x.x);
                ranges[w].nMax = std::max<long long>(ranges[w].nMax, x.x);
                DropCompensation(curve);
                curve.CalcBoundingBox();
                bCut = TRUE;
                break;
            }
        }
    }
    return bCut;
}

std::string CCurveNetwork::BreakAnglePrompt()
{
    return ChooseText(g_Settings.m_nLanguage, "曲线打断角度(1~90度):", "Break Angle(1~90deg):");
}

BOOL CCurveNetwork::BreakAtAngleWithInput(CTAVIDoc& doc, double dTypedAngle)
{
    g_Settings.m_nBreakAngle = TruncToInt(dTypedAngle);
    return BreakAtAngle(doc);
}

BOOL CCurveNetwork::BreakAtAngle(CTAVIDoc& doc)
{
    CCurve* pCurve = doc.GetFirstSelectedCurve();
    if (!pCurve)
        return FALSE;
    const CPointArray& pts = pCurve->Pts();
    const std::size_t n = pts.size();
    const double dLimit = g_Settings.m_nBreakAngle * 3.1415926535 / 180.0;
    std::vector<std::size_t> anBreaks;
    for (std::size_t i = 1; i + 1 < n && anBreaks.size() < kMaxAngleBreaks; ++i)
    {
        const double a1 = SegmentAngle(pts[i - 1], pts[i]);
        const double a2 = SegmentAngle(pts[i], pts[i + 1]);
        double t = a2 - a1;
        if (t > 3.1415926535)
            t -= 6.283185307;
        else if (t <= -3.1415926535)
            t += 6.283185307;
        if (std::fabs(t) > dLimit)
            anBreaks.push_back(i);
    }
    if (anBreaks.empty())
        return FALSE;

    // The parts are made from the points before the curve itself is cut, so nothing is
    // copied whole.
    CCurveList parts;
    parts.reserve(anBreaks.size());
    for (std::size_t k = 1; k < anBreaks.size(); ++k)
    {
        parts.push_back(NewPartOf(*pCurve, pts, anBreaks[k - 1], anBreaks[k]));
        parts.back()->CalcBoundingBox();
        parts.back()->AutoClose();
    }
    parts.push_back(NewPartOf(*pCurve, pts, anBreaks.back(), n - 1));
    parts.back()->CalcBoundingBox();
    parts.back()->TidyEnds();
    parts.back()->AutoClose();
    for (auto& pPart : parts)
        pPart->UpdateScreenPts();

    pCurve->Pts().resize(anBreaks.front() + 1);
    DropCompensation(*pCurve);
    pCurve->AutoClose();
    pCurve->CalcBoundingBox();
    CCurveList& page = doc.PageCurves();
    page.reserve(page.size() + parts.size());
    for (auto& pPart : parts)
        page.push_back(std::move(pPart));

    doc.SaveUndoSnapshot();
    return TRUE;
}
