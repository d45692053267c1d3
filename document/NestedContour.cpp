#include "document/NestedContour.h"

#include <algorithm>
#include <tuple>

namespace
{
bool BoxWithin(const SGridBox& inner, const SGridBox& outer)
{
    return !inner.IsEmpty() && !outer.IsEmpty() && inner.nMinX >= outer.nMinX &&
           inner.nMaxX <= outer.nMaxX && inner.nMinY >= outer.nMinY && inner.nMaxY <= outer.nMaxY;
}

// Exact, whatever the coordinates: a rounded product could put a point beside an edge it
// lies on.
bool PointOnSegment(const CPoint& p0, const CPoint& p1, long long x, long long y)
{
    if (x < std::min(p0.x, p1.x) || x > std::max(p0.x, p1.x) || y < std::min(p0.y, p1.y) ||
        y > std::max(p0.y, p1.y))
        return false;
    const __int128 cross = static_cast<__int128>(static_cast<long long>(p1.x) - p0.x) * (y - p0.y) -
                           static_cast<__int128>(x - p0.x) * (static_cast<long long>(p1.y) - p0.y);
    return cross == 0;
}

// Whether the point lies inside the polygon or on one of its segments.
bool PointInOrOnPolygon(const CCurve* pPolygon, int x, int y)
{
    const CPointArray& pts = pPolygon->Pts();
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    {
        if (PointOnSegment(pts[i], pts[i + 1], x, y))
            return true;
    }
    return pPolygon->PointInPolygon(x, y) != FALSE;
}

bool PointsFirst(const CPointArray& a, const CPointArray& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const CPoint& p, const CPoint& q)
                                        { return std::tie(p.x, p.y) < std::tie(q.x, q.y); });
}
} // namespace

SContourShape ShapeOf(const CCurve* pCurve)
{
    SContourShape s;
    s.pCurve = pCurve;
    const CPointArray& pts = pCurve->Pts();
    if (pts.empty())
    {
        s.box = {1, 1, 0, 0};
        return s;
    }
    s.box = BoxOfPoints(pts);
    __int128 a = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        a += static_cast<__int128>(pts[i].x) * pts[i + 1].y -
             static_cast<__int128>(pts[i + 1].x) * pts[i].y;
    a += static_cast<__int128>(pts.back().x) * pts.front().y -
         static_cast<__int128>(pts.front().x) * pts.back().y;
    s.nArea2 = a < 0 ? -a : a;
    return s;
}

bool HoldsContour(const SContourShape& container, const SContourShape& curve)
{
    const CPointArray& pts = curve.pCurve->Pts();
    if (pts.size() < 3 || !BoxWithin(curve.box, container.box))
        return false;
    for (std::size_t k = 0; k < 3; ++k)
    {
        if (!PointInOrOnPolygon(container.pCurve, pts[k].x, pts[k].y))
            return false;
    }
    return true;
}

bool TakesOuterContour(const SContourShape& container, const SContourShape& curve,
                       bool bContainerFirst)
{
    if (!HoldsContour(container, curve))
        return false;
    // Only contours with the same box can hold each other; the box test comes first.
    if (!HoldsContour(curve, container))
        return true;
    if (container.nArea2 != curve.nArea2)
        return container.nArea2 > curve.nArea2;
    const CPointArray& a = container.pCurve->Pts();
    const CPointArray& b = curve.pCurve->Pts();
    if (PointsFirst(a, b))
        return true;
    if (PointsFirst(b, a))
        return false;
    return bContainerFirst;
}

namespace
{
// The candidates that may still lose their flag, by the cell of their box's centre. A box
// can only lie within another box when its centre does, and a candidate that lost its flag
// leaves, so deep nesting is not walked again by every contour around it.
class CCentreCells
{
public:
    CCentreCells(const std::vector<SContourShape>& shapes, long long nCell) : m_nCell(nCell)
    {
        std::vector<std::pair<std::pair<long long, long long>, int>> entries;
        for (std::size_t i = 0; i < shapes.size(); ++i)
        {
            if (shapes[i].box.IsEmpty() || shapes[i].pCurve->Pts().size() < 3)
                continue;
            entries.push_back({CellOfCentre(shapes[i].box), static_cast<int>(i)});
        }
        std::sort(entries.begin(), entries.end());
        for (const auto& [key, nIndex] : entries)
        {
            if (m_cells.empty() || m_cells.back().key != key)
                m_cells.push_back({key, {}});
            m_cells.back().anMembers.push_back(nIndex);
        }
    }

    // Calls take(i) for every candidate whose centre lies in a cell that box overlaps; one
    // for which it returns true leaves.
    template <class Take> void TakeFrom(const SGridBox& box, Take take)
    {
        const long long x0 = CellOf(box.nMinX), x1 = CellOf(box.nMaxX);
        const long long y0 = CellOf(box.nMinY), y1 = CellOf(box.nMaxY);
        const double dSpan =
            (static_cast<double>(x1) - x0 + 1) * (static_cast<double>(y1) - y0 + 1);
        if (dSpan > static_cast<double>(m_cells.size()))
        {
            for (SCell& cell : m_cells)
            {
                if (cell.key.first >= x0 && cell.key.first <= x1 && cell.key.second >= y0 &&
                    cell.key.second <= y1)
                    TakeFromCell(cell, take);
            }
            return;
        }
        for (long long cx = x0; cx <= x1; ++cx)
        {
            auto it = std::lower_bound(m_cells.begin(), m_cells.end(), std::make_pair(cx, y0),
                                       [](const SCell& c, const std::pair<long long, long long>& k)
                                       { return c.key < k; });
            for (; it != m_cells.end() && it->key.first == cx && it->key.second <= y1; ++it)
                TakeFromCell(*it, take);
        }
    }

private:
    struct SCell
    {
        std::pair<long long, long long> key;
        std::vector<int> anMembers;
    };

    long long CellOf(long long v) const { return FloorDiv(v, m_nCell); }
    std::pair<long long, long long> CellOfCentre(const SGridBox& b) const
    {
        return {CellOf(b.nMinX + (b.nMaxX - b.nMinX) / 2),
                CellOf(b.nMinY + (b.nMaxY - b.nMinY) / 2)};
    }

    template <class Take> static void TakeFromCell(SCell& cell, Take& take)
    {
        std::vector<int>& v = cell.anMembers;
        for (std::size_t k = 0; k < v.size();)
        {
            if (take(v[k]))
            {
                v[k] = v.back();
                v.pop_back();
            }
            else
                ++k;
        }
    }

    long long m_nCell;
    std::vector<SCell> m_cells;
};
} // namespace

void ResolveOuterContours(const std::vector<CCurve*>& cand)
{
    const std::size_t m = cand.size();
    if (m < 2)
        return;
    std::vector<SContourShape> shapes;
    shapes.reserve(m);
    std::vector<SGridBox> boxes;
    boxes.reserve(m);
    for (const CCurve* pCurve : cand)
    {
        shapes.push_back(ShapeOf(pCurve));
        boxes.push_back(shapes.back().box);
    }
    const long long nCell = TypicalCellSize(boxes);
    if (nCell == 0)
        return;
    CCentreCells cells(shapes, nCell);

    // The largest boxes first: an outermost contour takes the flags of everything nested in
    // it at once.
    std::vector<int> anOrder(m);
    for (std::size_t i = 0; i < m; ++i)
        anOrder[i] = static_cast<int>(i);
    auto area = [&](int i)
    {
        const SGridBox& b = shapes[static_cast<std::size_t>(i)].box;
        return b.IsEmpty() ? -1.0
                           : (static_cast<double>(b.nMaxX) - b.nMinX) *
                                 (static_cast<double>(b.nMaxY) - b.nMinY);
    };
    std::stable_sort(anOrder.begin(), anOrder.end(),
                     [&](int a, int b) { return area(a) > area(b); });

    std::vector<char> abTaken(m, 0);
    for (int a : anOrder)
    {
        const SContourShape& container = shapes[static_cast<std::size_t>(a)];
        if (container.box.IsEmpty() || container.pCurve->Pts().size() < 2)
            continue;
        cells.TakeFrom(container.box,
                       [&](int b)
                       {
                           if (b == a || !TakesOuterContour(
                                             container, shapes[static_cast<std::size_t>(b)], a < b))
                               return false;
                           abTaken[static_cast<std::size_t>(b)] = 1;
                           return true;
                       });
    }
    for (std::size_t i = 0; i < m; ++i)
    {
        if (abTaken[i])
            cand[i]->m_bOutline = FALSE;
    }
}
