#include "geometry/IntrusionCheck.h"

#include <algorithm>

namespace
{
SChainBox BoxOf(const CPointArray& pts)
{
    SChainBox box;
    for (const CPoint& p : pts)
        box.Add({p.x, p.y, p.x, p.y});
    return box;
}

double DistanceSq(const CPoint& p, const CPoint& a, const CPoint& b)
{
    const double abx = static_cast<double>(b.x) - a.x;
    const double aby = static_cast<double>(b.y) - a.y;
    const double apx = static_cast<double>(p.x) - a.x;
    const double apy = static_cast<double>(p.y) - a.y;
    const double len2 = abx * abx + aby * aby;
    const double t = len2 > 0.0 ? std::clamp((apx * abx + apy * aby) / len2, 0.0, 1.0) : 0.0;
    const double dx = apx - t * abx;
    const double dy = apy - t * aby;
    return dx * dx + dy * dy;
}

bool CrossProperly(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1)
{
    return TurnSign(a0, a1, b0) * TurnSign(a0, a1, b1) < 0 &&
           TurnSign(b0, b1, a0) * TurnSign(b0, b1, a1) < 0;
}

DPoint Meeting(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1)
{
    const double rx = static_cast<double>(a1.x) - a0.x, ry = static_cast<double>(a1.y) - a0.y;
    const double sx = static_cast<double>(b1.x) - b0.x, sy = static_cast<double>(b1.y) - b0.y;
    const double wx = static_cast<double>(b0.x) - a0.x, wy = static_cast<double>(b0.y) - a0.y;
    const double t = (wx * sy - wy * sx) / (rx * sy - ry * sx);
    return {a0.x + t * rx, a0.y + t * ry};
}
} // namespace

CIntrusionCheck::SLine::SLine(const CPointArray& p)
    : pts(p), box(BoxOf(p)), tree(pts.data(), pts.size())
{
}

void CIntrusionCheck::AddCurve(const CPointArray& pts, bool bClosed)
{
    if (pts.size() < 2)
        return;
    if (bClosed)
        m_contours.push_back(std::make_unique<CToleranceContour>(pts, m_nTolerance));
    else
        m_lines.push_back(std::make_unique<SLine>(pts));
}

bool CIntrusionCheck::ForEachIntrusion(const CPointArray& path,
                                       const std::function<bool(const DPoint&)>& found) const
{
    if (path.size() < 2)
        return true;
    const SChainBox pathBox = BoxOf(path);
    for (const auto& pContour : m_contours)
    {
        const SChainBox& box = pContour->Box();
        if (!pathBox.Near(box, m_nTolerance))
            continue;
        for (std::size_t i = 1; i < path.size(); ++i)
        {
            const CPoint& p = path[i - 1];
            const CPoint& q = path[i];
            const SChainBox span{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                                 std::max(p.y, q.y)};
            if (!span.Near(box, m_nTolerance))
                continue;
            if (auto at = pContour->PointBeyond(p, q, true); at && !found(*at))
                return false;
        }
    }
    if (m_lines.empty())
        return true;
    const CChainBoxTree<CPoint> pathTree(path.data(), path.size());
    for (const auto& pLine : m_lines)
    {
        if (!pathBox.Near(pLine->box, 0))
            continue;
        const CPointArray& line = pLine->pts;
        const double reach = static_cast<double>(m_nTolerance) * m_nTolerance;
        const bool bGoOn = pathTree.ForEachPairWith(pLine->tree, 0,
                                                    [&](std::size_t i, std::size_t j)
                                                    {
                                                        const CPoint& a0 = path[i];
                                                        const CPoint& a1 = path[i + 1];
                                                        const CPoint& b0 = line[j];
                                                        const CPoint& b1 = line[j + 1];
                                                        // A vertex of the line within the tolerance
                                                        // of the path only reaches it (an end drawn
                                                        // a little long, a corner rounded onto it).
                                                        if (!CrossProperly(a0, a1, b0, b1) ||
                                                            DistanceSq(b0, a0, a1) <= reach ||
                                                            DistanceSq(b1, a0, a1) <= reach)
                                                            return true;
                                                        return found(Meeting(a0, a1, b0, b1));
                                                    });
        if (!bGoOn)
            return false;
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
