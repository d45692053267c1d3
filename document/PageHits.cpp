#include "document/PageHits.h"

#include <algorithm>
#include <cmath>

#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"

namespace
{
// How far from a segment's screen ends CCurve::HitTest can accept a pixel: its band is 4
// pixels wide on each side and reaches 4 pixels past the ends, at most 4·√2 diagonally, and
// truncating the corners moves them by less than one more.
constexpr int kCurveReach = 8;
// HitVertex accepts screen points closer than 12 pixels.
constexpr double kVertexPixels = 12.0;
constexpr int kVertexReach = 13;
// A pixel inside a contour lies within the contour's screen box.
constexpr int kPieceReach = 2;

constexpr long long kFar = 1LL << 62;

long long FloorToLL(double v)
{
    if (!(v > -4.0e18))
        return -kFar;
    if (v > 4.0e18)
        return kFar;
    return static_cast<long long>(std::floor(v));
}

long long CeilToLL(double v)
{
    if (!(v < 4.0e18))
        return kFar;
    if (v < -4.0e18)
        return -kFar;
    return static_cast<long long>(std::ceil(v));
}

SGridBox SegmentBox(const CPoint& a, const CPoint& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The box of every point of every curve of the piece; empty when it has none.
SGridBox PieceBox(const CPiece& piece)
{
    SGridBox box{1, 1, 0, 0};
    for (const auto& pCurve : piece.m_arrCurves)
    {
        if (pCurve->m_pPts->empty())
            continue;
        const SGridBox b = BoxOfPoints(*pCurve->m_pPts);
        if (box.IsEmpty())
        {
            box = b;
            continue;
        }
        box.nMinX = std::min(box.nMinX, b.nMinX);
        box.nMinY = std::min(box.nMinY, b.nMinY);
        box.nMaxX = std::max(box.nMaxX, b.nMaxX);
        box.nMaxY = std::max(box.nMaxY, b.nMaxY);
    }
    return box;
}
} // namespace

CPageHits::CPageHits(CTAVIDoc& doc) : m_doc(doc) {}

CPageHits::~CPageHits() = default;

void CPageHits::Invalidate()
{
    m_bValid = false;
}

SGridBox CPageHits::ReachOf(int x, int y, int nReachPixels)
{
    const CSettings& s = g_Settings;
    const double dScale = s.m_dScale;
    if (!(std::isfinite(dScale) && dScale > 0))
        return {-kFar, -kFar, kFar, kFar};
    // Screen x = trunc(wx·scale + 80 − scroll x) lies within the reach of x only if
    // wx·scale lies strictly between x − reach − 1 − 80 + scroll x and x + reach + 1 − 80 +
    // scroll x; y likewise, downwards. One more unit on each side absorbs the rounding of
    // the division.
    const double dX0 = static_cast<double>(x) - nReachPixels - 1 - 80 + s.m_nScrollX;
    const double dX1 = static_cast<double>(x) + nReachPixels + 1 - 80 + s.m_nScrollX;
    const double dYBase = static_cast<double>(s.m_nClientH) - 50 - s.m_nScrollY - y;
    const double dY0 = dYBase - nReachPixels - 1;
    const double dY1 = dYBase + nReachPixels + 1;
    return {FloorToLL(dX0 / dScale) - 1, FloorToLL(dY0 / dScale) - 1, CeilToLL(dX1 / dScale) + 1,
            CeilToLL(dY1 / dScale) + 1};
}

void CPageHits::Refresh()
{
    const CCurveList& curves = m_doc.PageCurves();
    // A list that no longer holds the same curves in the same order is boxed again.
    bool bSame = m_bValid && m_nPage == m_doc.m_nCurPage && m_aCurves.size() == curves.size();
    for (std::size_t i = 0; bSame && i < curves.size(); ++i)
        bSame = m_aCurves[i] == curves[i].get();
    if (bSame)
        return;

    m_nPage = m_doc.m_nCurPage;
    m_aCurves.clear();
    m_aBoxes.clear();
    m_aCurves.reserve(curves.size());
    m_aBoxes.reserve(curves.size());
    for (const auto& pCurve : curves)
    {
        m_aCurves.push_back(pCurve.get());
        m_aBoxes.push_back(pCurve->m_pPts->empty() ? SGridBox{1, 1, 0, 0}
                                                   : BoxOfPoints(*pCurve->m_pPts));
    }
    m_pGrid.reset();
    if (curves.size() >= kGridFrom)
        m_pGrid = std::make_unique<CBoxGrid>(m_aBoxes);
    m_bValid = true;
}

void CPageHits::Near(const SGridBox& q)
{
    Refresh();
    if (m_pGrid)
    {
        m_pGrid->Query(q, m_anNear);
        return;
    }
    m_anNear.clear();
    for (std::size_t i = 0; i < m_aBoxes.size(); ++i)
    {
        if (m_aBoxes[i].Overlaps(q))
            m_anNear.push_back(static_cast<int>(i));
    }
}

CCurve* CPageHits::PickCurve(int x, int y)
{
    Near(ReachOf(x, y, kCurveReach));
    if (m_anNear.empty())
        return nullptr;
    CCurveList& curves = m_doc.PageCurves();
    // Pen lines are picked before knife and milling lines, whatever the list order.
    for (int nTool = TOOL_PEN; nTool <= TOOL_MILL6; ++nTool)
    {
        for (int i : m_anNear)
        {
            CCurve* pCurve = curves[static_cast<std::size_t>(i)].get();
            if (pCurve->m_nTool == nTool && pCurve->HitTest(x, y))
                return pCurve;
        }
    }
    return nullptr;
}

BOOL CPageHits::HitVertex(int x, int y, CPoint& pt)
{
    const SGridBox reach = ReachOf(x, y, kVertexReach);
    Near(reach);
    const CCurveList& curves = m_doc.PageCurves();
    for (int i : m_anNear)
    {
        for (const CPoint& p : *curves[static_cast<std::size_t>(i)]->m_pPts)
        {
            if (p.x < reach.nMinX || p.x > reach.nMaxX || p.y < reach.nMinY || p.y > reach.nMaxY)
                continue;
            const CPoint scr = WorldToScreen(p.x, p.y);
            if (DistanceInt(scr.x, scr.y, x, y) < kVertexPixels)
            {
                pt = p;
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CPageHits::HitSegment(int x, int y, CCurve* pOut)
{
    const SGridBox reach = ReachOf(x, y, kCurveReach);
    Near(reach);
    const CCurveList& curves = m_doc.PageCurves();
    CCurve segment;
    for (int i : m_anNear)
    {
        const CPointArray& pts = *curves[static_cast<std::size_t>(i)]->m_pPts;
        for (std::size_t k = 0; k + 1 < pts.size(); ++k)
        {
            if (!SegmentBox(pts[k], pts[k + 1]).Overlaps(reach))
                continue;
            *segment.m_pPts = {pts[k], pts[k + 1]};
            if (!segment.HitTest(x, y))
                continue;
            if (pOut)
            {
                *pOut->m_pPts = {pts[k], pts[k + 1]};
                pOut->UpdateScreenPts();
            }
            return TRUE;
        }
    }
    return FALSE;
}

CPiece* CPageHits::HitPiece(int x, int y)
{
    const SGridBox reach = ReachOf(x, y, kPieceReach);
    for (const auto& pPiece : m_doc.PagePieces())
    {
        // A pixel inside the contour lies within the box of the piece's points.
        if (!PieceBox(*pPiece).Overlaps(reach))
            continue;
        if (pPiece->HitTest(x, y))
            return pPiece.get();
    }
    return nullptr;
}
