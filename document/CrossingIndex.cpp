#include "document/CrossingIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>

// A uniform grid over the segments. Each segment is listed in every cell that it passes
// through, widened by a margin, column by column; two segments that cross share the cell
// of their crossing point, so a query that looks at the cells of its own segment meets every
// segment that crosses it. The margin (one unit) is far above the rounding of the column
// arithmetic for coordinates in the int range.

namespace
{
constexpr double kMargin = 1.0;
// The smallest cell: smaller cells only add margins.
constexpr double kMinCell = 8.0;
// A query beyond this would leave the grid's key range.
constexpr double kMaxQueryCoord = 4294967296.0;

long long MakeKey(long long cx, long long cy)
{
    return static_cast<long long>((static_cast<unsigned long long>(cx) << 32) ^
                                  (static_cast<unsigned long long>(cy) & 0xFFFFFFFFull));
}

bool IsUsable(double v)
{
    return std::isfinite(v) && std::fabs(v) < kMaxQueryCoord;
}
} // namespace

CCrossingIndex::CCrossingIndex(const CCurveList& curves)
{
    double dSum = 0.0;
    m_anFirstOfCurve.reserve(curves.size() + 1);
    for (std::size_t c = 0; c < curves.size(); ++c)
    {
        m_anFirstOfCurve.push_back(static_cast<int>(m_aSegments.size()));
        const CPointArray& pts = curves[c]->Pts();
        for (std::size_t k = 0; k + 1 < pts.size(); ++k)
        {
            m_aSegments.push_back(
                {pts[k].x, pts[k].y, pts[k + 1].x, pts[k + 1].y, static_cast<int>(c)});
            dSum += std::fabs(static_cast<double>(pts[k + 1].x) - pts[k].x) +
                    std::fabs(static_cast<double>(pts[k + 1].y) - pts[k].y);
        }
    }
    m_anFirstOfCurve.push_back(static_cast<int>(m_aSegments.size()));
    m_anSeen.assign(m_aSegments.size(), 0);
    if (m_aSegments.empty())
        return;

    // Cells as large as the mean segment: the cells listed stay about three per segment,
    // however long some segments are.
    m_dCell = std::max(kMinCell, std::ceil(dSum / static_cast<double>(m_aSegments.size())));

    std::vector<std::pair<long long, int>> entries;
    entries.reserve(m_aSegments.size() * 4);
    std::vector<long long> keys;
    for (std::size_t i = 0; i < m_aSegments.size(); ++i)
    {
        const SSegment& s = m_aSegments[i];
        CellsOf(s.x1, s.y1, s.x2, s.y2, keys);
        for (long long k : keys)
            entries.emplace_back(k, static_cast<int>(i));
    }
    std::sort(entries.begin(), entries.end());
    m_anCellIds.reserve(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e)
    {
        if (e == 0 || entries[e].first != entries[e - 1].first)
        {
            m_anCellKeys.push_back(entries[e].first);
            m_anCellStart.push_back(static_cast<int>(m_anCellIds.size()));
        }
        m_anCellIds.push_back(entries[e].second);
    }
    m_anCellStart.push_back(static_cast<int>(m_anCellIds.size()));
}

long long CCrossingIndex::CellOf(double v) const
{
    return static_cast<long long>(std::floor(v / m_dCell));
}

void CCrossingIndex::CellsOf(double x1, double y1, double x2, double y2,
                             std::vector<long long>& keys) const
{
    keys.clear();
    const double dMinX = std::min(x1, x2), dMaxX = std::max(x1, x2);
    const double dMinY = std::min(y1, y2), dMaxY = std::max(y1, y2);
    const long long cx0 = CellOf(dMinX - kMargin), cx1 = CellOf(dMaxX + kMargin);
    for (long long cx = cx0; cx <= cx1; ++cx)
    {
        double dLo = dMinY, dHi = dMaxY;
        if (x1 != x2)
        {
            // The part of the segment inside this column, by its parameter along x.
            const double u0 = std::clamp(static_cast<double>(cx) * m_dCell, dMinX, dMaxX);
            const double u1 = std::clamp(static_cast<double>(cx + 1) * m_dCell, dMinX, dMaxX);
            const double t0 = (u0 - x1) / (x2 - x1), t1 = (u1 - x1) / (x2 - x1);
            const double ya = y1 + t0 * (y2 - y1), yb = y1 + t1 * (y2 - y1);
            dLo = std::max(dMinY, std::min(ya, yb));
            dHi = std::min(dMaxY, std::max(ya, yb));
        }
        const long long cy0 = CellOf(dLo - kMargin), cy1 = CellOf(dHi + kMargin);
        for (long long cy = cy0; cy <= cy1; ++cy)
            keys.push_back(MakeKey(cx, cy));
    }
}

void CCrossingIndex::Query(double x1, double y1, double x2, double y2, int nSkip,
                           std::vector<int>& out) const
{
    out.clear();
    if (m_aSegments.empty())
        return;
    const bool bInCurves = nSkip >= 0 && nSkip + 1 < static_cast<int>(m_anFirstOfCurve.size());
    const int nSkipFirst = bInCurves ? m_anFirstOfCurve[static_cast<std::size_t>(nSkip)] : 0;
    const int nSkipEnd = bInCurves ? m_anFirstOfCurve[static_cast<std::size_t>(nSkip) + 1] : 0;

    // A query that would walk more cells than the grid lists (far beyond the indexed
    // curves, or not a number) reads every segment instead.
    const bool bUsable = IsUsable(x1) && IsUsable(y1) && IsUsable(x2) && IsUsable(y2);
    if (!bUsable || CellOf(std::max(x1, x2)) - CellOf(std::min(x1, x2)) + CellOf(std::max(y1, y2)) -
                            CellOf(std::min(y1, y2)) >
                        static_cast<long long>(m_anCellIds.size()) + 64)
    {
        for (int i = 0; i < GetCount(); ++i)
        {
            if (i < nSkipFirst || i >= nSkipEnd)
                out.push_back(i);
        }
        return;
    }

    if (++m_nQuery == 0)
    {
        std::fill(m_anSeen.begin(), m_anSeen.end(), 0u);
        m_nQuery = 1;
    }
    const double dMinX = std::min(x1, x2) - kMargin, dMaxX = std::max(x1, x2) + kMargin;
    const double dMinY = std::min(y1, y2) - kMargin, dMaxY = std::max(y1, y2) + kMargin;
    CellsOf(x1, y1, x2, y2, m_anKeys);
    for (long long key : m_anKeys)
    {
        const auto it = std::lower_bound(m_anCellKeys.begin(), m_anCellKeys.end(), key);
        if (it == m_anCellKeys.end() || *it != key)
            continue;
        const std::size_t c = static_cast<std::size_t>(it - m_anCellKeys.begin());
        for (int e = m_anCellStart[c]; e < m_anCellStart[c + 1]; ++e)
        {
            const int id = m_anCellIds[static_cast<std::size_t>(e)];
            unsigned& nSeen = m_anSeen[static_cast<std::size_t>(id)];
            if (nSeen == m_nQuery)
                continue;
            nSeen = m_nQuery;
            if (id >= nSkipFirst && id < nSkipEnd)
                continue;
            // Segments that cross have overlapping boxes.
            const SSegment& s = m_aSegments[static_cast<std::size_t>(id)];
            if (std::max(s.x1, s.x2) < dMinX || std::min(s.x1, s.x2) > dMaxX ||
                std::max(s.y1, s.y2) < dMinY || std::min(s.y1, s.y2) > dMaxY)
                continue;
            out.push_back(id);
        }
    }
    std::sort(out.begin(), out.end());
}
