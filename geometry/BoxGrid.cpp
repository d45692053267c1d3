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

CBoxGrid::CBoxGrid(std::vector<SGridBox> boxes) : m_boxes(std::move(boxes))
{
    // Cells about as large as the typical box: most boxes then sit in one to four cells.
    std::vector<long long> anSize;
    anSize.reserve(m_boxes.size());
    for (const SGridBox& b : m_boxes)
    {
        if (!b.IsEmpty())
            anSize.push_back(std::max(b.nMaxX - b.nMinX, b.nMaxY - b.nMinY) + 1);
    }
    if (!anSize.empty())
    {
        auto mid = anSize.begin() + static_cast<std::ptrdiff_t>(anSize.size() / 2);
        std::nth_element(anSize.begin(), mid, anSize.end());
        m_nCell = std::max(*mid, 1LL);
    }

    for (std::size_t i = 0; i < m_boxes.size(); ++i)
    {
        const SGridBox& b = m_boxes[i];
        if (b.IsEmpty())
            continue;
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
    std::sort(m_entries.begin(), m_entries.end(),
              [](const SEntry& a, const SEntry& b) {
                  return std::tie(a.nCellX, a.nCellY, a.nIndex) <
                         std::tie(b.nCellX, b.nCellY, b.nIndex);
              });
}

long long CBoxGrid::CellOf(long long v) const
{
    const long long q = v / m_nCell;
    return (v % m_nCell < 0) ? q - 1 : q;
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
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
