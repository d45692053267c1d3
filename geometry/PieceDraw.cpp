// Drawing of a piece on the page by its state, and of its thumbnail in the piece strip.
#include <algorithm>
#include <cstdio>

#include "geometry/GeomUtil.h"
#include "geometry/Piece.h"
#include "platform/DC.h"

void CPiece::Draw(CDC* pDC)
{
    if (!pDC)
        return;
    pDC->SetROP2(R2_COPYPEN);
    switch (m_nState)
    {
    case PIECE_NORMAL:
        for (auto& pCurve : m_arrCurves)
            pCurve->Draw(pDC, m_bTooClose ? CCurve::kDrawError : CCurve::kDrawNormal);
        break;
    case PIECE_SELECTED:
        for (auto& pCurve : m_arrCurves)
            pCurve->Draw(pDC, CCurve::kDrawHighlight);
        break;
    case PIECE_FLOATING:
    {
        // Inverted, so that drawing the outline again at the same place erases it.
        FindOutline();
        const auto it = std::find_if(m_arrCurves.begin(), m_arrCurves.end(),
                                     [](const auto& pCurve) { return pCurve->m_bOutline; });
        if (it != m_arrCurves.end())
        {
            pDC->SetROP2(R2_XORPEN);
            (*it)->Draw(pDC, CCurve::kDrawHighlight);
        }
        break;
    }
    default:
        break;
    }
    pDC->SetROP2(R2_COPYPEN);
}

void CPiece::DrawThumbnail(int nIndex, CDC* pDC)
{
    if (!pDC)
        return;
    const double x0 = nIndex * 70.0;
    pDC->Rectangle(TruncToInt(x0 + 2), 2, TruncToInt(x0 + 68), 68);

    if (!m_arrCurves.empty())
    {
        const double w = static_cast<double>(static_cast<long long>(m_nMaxX) - m_nMinX);
        const double h = static_cast<double>(static_cast<long long>(m_nMaxY) - m_nMinY);
        const double dExtent = std::max(w, h);
        // A piece without extent would divide by zero; it shows as a dot in the corner.
        const double s = dExtent > 0 ? 60.0 / dExtent : 0.0;
        const CPointArray& pts = m_arrCurves.front()->Pts();
        for (std::size_t i = 0; i < pts.size(); ++i)
        {
            const double dx = static_cast<double>(static_cast<long long>(pts[i].x) - m_nMinX);
            const double dy = static_cast<double>(static_cast<long long>(pts[i].y) - m_nMinY);
            const int x = TruncToInt(dx * s + x0 + 5);
            const int y = TruncToInt(65 - dy * s);
            if (i == 0)
                pDC->MoveTo(x, y);
            else
                pDC->LineTo(x, y);
        }
    }

    char szNumber[16];
    std::snprintf(szNumber, sizeof szNumber, "%d", nIndex + 1);
    // x0 is whole, so this is trunc(x0 + 35) − 8 without overflow at the int limits.
    pDC->TextOut(TruncToInt(x0 + 35 - 8), 31, szNumber);
}
