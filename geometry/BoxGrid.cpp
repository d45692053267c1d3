/*
 * Indexes a fixed list of boxes in a uniform grid whose cell side is the median box side, so most
 * boxes land in a few cells. The constructor lists each small box once per cell it covers, in a
 * table sorted by cell, and keeps boxes covering more than 16 cells in a separate list. A query
 * binary-searches each cell it covers, adds the separate list, then sorts and deduplicates the
 * result. A query covering more than 64 cells tests every box instead. Empty boxes are never
 * reported.
 */
#include "geometry/BoxGrid.h"

#include <algorithm>
#include <tuple>

namespace
{
// A box listed in more cells than this goes to the list every query reads.
constexpr long long kMaxCellsPerBox = 16;
// A query spanning more cells than this reads every box instead.
constexpr long long kMaxCellsPerQuery = 64;
} // namespace

SGridBox BoxOfPoints(const std::vector<CPoint>& pts)
{
    // Reads front, so the list must not be empty.
    SGridBox b{pts.front().x, pts.front().y, pts.front().x, pts.front().y};
    for (const CPoint& p : pts)
    {
        b.nMinX = std::min<long long>(b.nMinX, p.x);
        b.nMaxX = std::max<long long>(b.nMaxX, p.x);
        b.nMinY = std::min<long long>(b.nMinY, p.y);
        b.nMaxY = std::max<long long>(b.nMaxY, p.y);
    }
    return b;
}

long long TypicalCellSize(const std::vector<SGridBox>& boxes)
{
    std::vector<long long> anSize;
    anSize.reserve(boxes.size());
    for (const SGridBox& b : boxes)
    {
        if (!b.IsEmpty())
            anSize.push_back(std::max(b.nMaxX - b.nMinX, b.nMaxY - b.nMinY) + 1);
    }
    if (anSize.empty())
        return 0;
    // For an even count this is the upper median: sizes 3, 5, 8, 10 give 8.
    const auto mid = anSize.begin() + static_cast<std::ptrdiff_t>(anSize.size() / 2);
    std::nth_element(anSize.begin(), mid, anSize.end());
    return *mid;
}

CBoxGrid::CBoxGrid(std::vector<SGridBox> boxes) : m_boxes(std::move(boxes))
{
    // At least 1, so FloorDiv never divides by zero when every box is empty.
    m_nCell = std::max(TypicalCellSize(m_boxes), 1LL);

    for (std::size_t i = 0; i < m_boxes.size(); ++i)
    {
        const SGridBox& b = m_boxes[i];
        if (b.IsEmpty())
            continue;
        // Rounding down keeps negative coordinates apart: with cell 10, -1 falls in cell -1 and 0
        // in cell 0.
        const long long x0 = CellOf(b.nMinX), x1 = CellOf(b.nMaxX);
        const long long y0 = CellOf(b.nMinY), y1 = CellOf(b.nMaxY);
        const int nIndex = static_cast<int>(i);
        if (x1 - x0 + 1 > kMaxCellsPerBox || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerBox)
        {
            m_anLarge.push_back(nIndex);
            continue;
        }
        for (long long cx = x0; cx <= x1; ++cx)
            for (long long cy = y0; cy <= y1; ++cy)
                m_entries.push_back({cx, cy, nIndex});
    }
    // Query binary-searches this order by cell.
    std::sort(m_entries.begin(), m_entries.end(),
              [](const SEntry& a, const SEntry& b) {
                  return std::tie(a.nCellX, a.nCellY, a.nIndex) <
                         std::tie(b.nCellX, b.nCellY, b.nIndex);
              });
}

long long CBoxGrid::CellOf(long long v) const
{
    return FloorDiv(v, m_nCell);
}

void CBoxGrid::Query(const SGridBox& q, std::vector<int>& out) const
{
    out.clear();
    if (q.IsEmpty())
        return;
    const long long x0 = CellOf(q.nMinX), x1 = CellOf(q.nMaxX);
    const long long y0 = CellOf(q.nMinY), y1 = CellOf(q.nMaxY);
    if (x1 - x0 + 1 > kMaxCellsPerQuery || (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerQuery)
    {
        for (std::size_t i = 0; i < m_boxes.size(); ++i)
        {
            if (m_boxes[i].Overlaps(q))
                out.push_back(static_cast<int>(i));
        }
        return;
    }
    for (long long cx = x0; cx <= x1; ++cx)
    {
        for (long long cy = y0; cy <= y1; ++cy)
        {
            auto it = std::lower_bound(
                m_entries.begin(), m_entries.end(), std::make_pair(cx, cy),
                [](const SEntry& e, const std::pair<long long, long long>& k)
                { return std::tie(e.nCellX, e.nCellY) < std::tie(k.first, k.second); });
            for (; it != m_entries.end() && it->nCellX == cx && it->nCellY == cy; ++it)
            {
                if (m_boxes[static_cast<std::size_t>(it->nIndex)].Overlaps(q))
                    out.push_back(it->nIndex);
            }
        }
    }
    for (int i : m_anLarge)
    {
        if (m_boxes[static_cast<std::size_t>(i)].Overlaps(q))
            out.push_back(i);
    }
    // A box covering several queried cells is found once per cell, so duplicates are removed here.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
