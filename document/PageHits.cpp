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
        if (pCurve->Pts().empty())
            continue;
        const SGridBox b = BoxOfPoints(pCurve->Pts());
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
        m_aBoxes.push_back(pCurve->Pts().empty() ? SGridBox{1, 1, 0, 0}
                                                 : BoxOfPoints(pCurve->Pts()));
    }
    m_bGrid = false;
    if (curves.size() >= kGridFrom)
        BuildGrid();
    m_bValid = true;
}

void CPageHits::BuildGrid()
{
    // Cells about as large as the typical box, and not many more cells than boxes.
    long long nBoxes = 0;
    SGridBox page{1, 1, 0, 0};
    for (const SGridBox& b : m_aBoxes)
    {
        if (b.IsEmpty())
            continue;
        ++nBoxes;
        if (page.IsEmpty())
            page = b;
        page = {std::min(page.nMinX, b.nMinX), std::min(page.nMinY, b.nMinY),
                std::max(page.nMaxX, b.nMaxX), std::max(page.nMaxY, b.nMaxY)};
    }
    if (nBoxes == 0)
        return;
    m_nCell = std::max(TypicalCellSize(m_aBoxes), 1LL);
    const long long nMaxCells = 4 * nBoxes + 64;
    for (;;)
    {
        m_nColumns = (page.nMaxX - page.nMinX) / m_nCell + 1;
        m_nRows = (page.nMaxY - page.nMinY) / m_nCell + 1;
        if (m_nColumns <= nMaxCells / m_nRows)
            break;
        m_nCell *= 2;
    }
    m_nGridX = page.nMinX;
    m_nGridY = page.nMinY;

    // A counting sort of (cell, box) by cell: each cell's boxes stay in list order.
    constexpr long long kMaxCellsPerBox = 16;
    m_anCellStart.assign(static_cast<std::size_t>(m_nColumns * m_nRows) + 1, 0);
    m_anLarge.clear();
    const auto cells =
        [this](const SGridBox& b, long long& x0, long long& x1, long long& y0, long long& y1)
    {
        x0 = (b.nMinX - m_nGridX) / m_nCell;
        x1 = (b.nMaxX - m_nGridX) / m_nCell;
        y0 = (b.nMinY - m_nGridY) / m_nCell;
        y1 = (b.nMaxY - m_nGridY) / m_nCell;
        return (x1 - x0 + 1) * (y1 - y0 + 1) <= kMaxCellsPerBox;
    };
    long long x0, x1, y0, y1;
    for (const SGridBox& b : m_aBoxes)
    {
        if (b.IsEmpty() || !cells(b, x0, x1, y0, y1))
            continue;
        for (long long y = y0; y <= y1; ++y)
            for (long long x = x0; x <= x1; ++x)
                ++m_anCellStart[static_cast<std::size_t>(y * m_nColumns + x) + 1];
    }
    for (std::size_t k = 1; k < m_anCellStart.size(); ++k)
        m_anCellStart[k] += m_anCellStart[k - 1];
    m_anCellItems.assign(static_cast<std::size_t>(m_anCellStart.back()), 0);
    std::vector<int> anFill(m_anCellStart.begin(), m_anCellStart.end() - 1);
    for (std::size_t i = 0; i < m_aBoxes.size(); ++i)
    {
        const SGridBox& b = m_aBoxes[i];
        if (b.IsEmpty())
            continue;
        if (!cells(b, x0, x1, y0, y1))
        {
            m_anLarge.push_back(static_cast<int>(i));
            continue;
        }
        for (long long y = y0; y <= y1; ++y)
            for (long long x = x0; x <= x1; ++x)
                m_anCellItems[static_cast<std::size_t>(
                    anFill[static_cast<std::size_t>(y * m_nColumns + x)]++)] = static_cast<int>(i);
    }
    m_bGrid = true;
}

void CPageHits::Near(const SGridBox& q)
{
    Refresh();
    m_anNear.clear();
    constexpr long long kMaxQueryCells = 64;
    if (m_bGrid)
    {
        const long long x0 = std::max((q.nMinX - m_nGridX) / m_nCell, 0LL);
        const long long x1 = std::min((q.nMaxX - m_nGridX) / m_nCell, m_nColumns - 1);
        const long long y0 = std::max((q.nMinY - m_nGridY) / m_nCell, 0LL);
        const long long y1 = std::min((q.nMaxY - m_nGridY) / m_nCell, m_nRows - 1);
        // A query off the page meets nothing in the cells; one over many cells reads all.
        if (q.nMaxX < m_nGridX || q.nMaxY < m_nGridY || x0 > x1 || y0 > y1)
        {
            for (int i : m_anLarge)
            {
                if (m_aBoxes[static_cast<std::size_t>(i)].Overlaps(q))
                    m_anNear.push_back(i);
            }
            return;
        }
        if ((x1 - x0 + 1) * (y1 - y0 + 1) <= kMaxQueryCells)
        {
            for (long long y = y0; y <= y1; ++y)
            {
                for (long long x = x0; x <= x1; ++x)
                {
                    const std::size_t k = static_cast<std::size_t>(y * m_nColumns + x);
                    for (int n = m_anCellStart[k]; n < m_anCellStart[k + 1]; ++n)
                    {
                        const int i = m_anCellItems[static_cast<std::size_t>(n)];
                        if (m_aBoxes[static_cast<std::size_t>(i)].Overlaps(q))
                            m_anNear.push_back(i);
                    }
                }
            }
            for (int i : m_anLarge)
            {
                if (m_aBoxes[static_cast<std::size_t>(i)].Overlaps(q))
                    m_anNear.push_back(i);
            }
            // In list order, each once (a box may lie in several cells).
            std::sort(m_anNear.begin(), m_anNear.end());
            m_anNear.erase(std::unique(m_anNear.begin(), m_anNear.end()), m_anNear.end());
            return;
        }
    }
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
        for (const CPoint& p : curves[static_cast<std::size_t>(i)]->Pts())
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
        const CPointArray& pts = curves[static_cast<std::size_t>(i)]->Pts();
        for (std::size_t k = 0; k + 1 < pts.size(); ++k)
        {
            if (!SegmentBox(pts[k], pts[k + 1]).Overlaps(reach))
                continue;
            segment.Pts() = {pts[k], pts[k + 1]};
            if (!segment.HitTest(x, y))
                continue;
            if (pOut)
            {
                pOut->Pts() = {pts[k], pts[k + 1]};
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
