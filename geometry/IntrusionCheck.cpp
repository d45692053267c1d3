#include "geometry/IntrusionCheck.h"

#include <algorithm>

#include "geometry/PathCheck.h"

namespace
{
// The point of the path nearest to x: where a line that crosses it meets it.
DPoint NearestOnPath(const CPointArray& path, const DPoint& x)
{
    DPoint best{static_cast<double>(path[0].x), static_cast<double>(path[0].y)};
    double dBest = -1;
    for (std::size_t i = 1; i < path.size(); ++i)
    {
        const CPoint& a = path[i - 1];
        const CPoint& b = path[i];
        const double d = PointSegmentDistanceSq(x.x, x.y, a, b);
        if (dBest >= 0 && d >= dBest)
            continue;
        dBest = d;
        const double abx = static_cast<double>(b.x) - a.x;
        const double aby = static_cast<double>(b.y) - a.y;
        const double len2 = abx * abx + aby * aby;
        const double t =
            len2 > 0.0 ? std::clamp(((x.x - a.x) * abx + (x.y - a.y) * aby) / len2, 0.0, 1.0) : 0.0;
        best = {a.x + t * abx, a.y + t * aby};
    }
    return best;
}
} // namespace

CIntrusionCheck::SLine::SLine(const CPointArray& p)
    : pts(p), box(ChainBoxOfPoints(p)), tree(pts.data(), pts.size())
{
}

void CIntrusionCheck::AddCurve(const CPointArray& pts, bool bClosed)
{
    if (pts.size() < 2)
        return;
    // A contour as thin as the tolerance keeps the path from coming far inside it, but a path
    // through it still crosses it.
    if (bClosed)
        m_contours.push_back(std::make_unique<CToleranceContour>(pts, m_nTolerance));
    m_lines.push_back(std::make_unique<SLine>(pts));
}

CIntrusionPath::CIntrusionPath(const CPointArray& path, int nTolerance)
    : m_pts(path), m_nTolerance(nTolerance), m_box(ChainBoxOfPoints(m_pts)),
      m_tree(m_pts.data(), m_pts.size())
{
}

const CToleranceContour& CIntrusionPath::Sides() const
{
    if (!m_pSides)
        m_pSides = std::make_unique<CToleranceContour>(m_pts, m_nTolerance);
    return *m_pSides;
}

bool CIntrusionCheck::ForEachIntrusion(const CIntrusionPath& prepared,
                                       const std::function<bool(const DPoint&)>& found) const
{
    const CPointArray& path = prepared.Pts();
    if (path.size() < 2)
        return true;
    const SChainBox& pathBox = prepared.Box();
    for (const auto& pContour : m_contours)
    {
        const SChainBox& box = pContour->Box();
        if (!pathBox.Near(box, m_nTolerance))
            continue;
        const bool bGoOn =
            prepared.Tree().ForEachNear(box, m_nTolerance,
                                        [&](std::size_t i)
                                        {
                                            const std::optional<DPoint> at =
                                                pContour->PointBeyond(path[i], path[i + 1], true);
                                            return !at || found(*at);
                                        });
        if (!bGoOn)
            return false;
    }
    const double reach = static_cast<double>(m_nTolerance) * m_nTolerance;
    for (const auto& pLine : m_lines)
    {
        // Most curves keep well away from the path: one query of its tree tells.
        if (!pathBox.Near(pLine->box, m_nTolerance) ||
            prepared.Tree().ForEachNear(pLine->box, m_nTolerance,
                                        [](std::size_t) { return false; }))
            continue;
        const CPointArray& line = pLine->pts;
        const std::size_t nSegments = line.size() - 1;
        // A line crosses the path where its stretches farther than the tolerance from it lie
        // on different sides: the winding number around the closed path changes only across
        // it. Stretches a segment away from the path keep the side of their neighbours, so
        // only the segments that come near it, and their neighbours, are looked at.
        std::vector<char> abNear(nSegments, 0);
        bool bAnyNear = false;
        prepared.Tree().ForEachPairWith(
            pLine->tree, m_nTolerance,
            [&](std::size_t i, std::size_t j)
            {
                if (!abNear[j] &&
                    SegmentDistanceSq(path[i], path[i + 1], line[j], line[j + 1]) <= reach)
                {
                    abNear[j] = 1;
                    bAnyNear = true;
                }
                return true;
            });
        if (!bAnyNear)
            continue;
        const CToleranceContour& sides = prepared.Sides();
        bool bSided = false;
        int nSide = 0;
        for (std::size_t j = 0; j < nSegments; ++j)
        {
            const bool bLook =
                abNear[j] || (j > 0 && abNear[j - 1]) || (j + 1 < nSegments && abNear[j + 1]);
            if (!bLook)
                continue;
            auto visit = [&](const CToleranceContour::SFarStretch& stretch)
            {
                // The line came over from the other side where this stretch begins.
                if (bSided && stretch.nWinding != nSide &&
                    !found(NearestOnPath(path, stretch.from)))
                    return false;
                bSided = true;
                nSide = stretch.nWinding;
                return true;
            };
            const bool bGoOn = sides.ForEachFarStretch(line[j], line[j + 1], visit);
            if (!bGoOn)
                return false;
        }
    }
    return true;
}

bool CIntrusionCheck::HasVertexInside(const CPointArray& closedPath, const CPointArray& pts,
                                      int nTolerance)
{
    const CToleranceContour region(closedPath, nTolerance);
    const SChainBox& box = region.Box();
    return std::any_of(pts.begin(), pts.end(),
                       [&](const CPoint& p)
                       {
                           return p.x > box.nMinX && p.x < box.nMaxX && p.y > box.nMinY &&
                                  p.y < box.nMaxY && region.IsBeyond(p.x, p.y, true);
                       });
}
