#include "geometry/PathCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/ChainBoxTree.h"

namespace
{
// Sign of the turn p → q → r, exact for every int input.
int Turn(const CPoint& p, const CPoint& q, const CPoint& r)
{
    const __int128 ux = static_cast<long long>(q.x) - p.x;
    const __int128 uy = static_cast<long long>(q.y) - p.y;
    const __int128 vx = static_cast<long long>(r.x) - p.x;
    const __int128 vy = static_cast<long long>(r.y) - p.y;
    const __int128 c = ux * vy - uy * vx;
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

bool Between(int v, int a, int b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// Whether r, known to lie on the line p-q, lies on the segment.
bool OnSegment(const CPoint& p, const CPoint& q, const CPoint& r)
{
    return Between(r.x, p.x, q.x) && Between(r.y, p.y, q.y);
}

double PointSegmentDistanceSq(const CPoint& p, const CPoint& a, const CPoint& b)
{
    const double abx = static_cast<double>(static_cast<long long>(b.x) - a.x);
    const double aby = static_cast<double>(static_cast<long long>(b.y) - a.y);
    const double apx = static_cast<double>(static_cast<long long>(p.x) - a.x);
    const double apy = static_cast<double>(static_cast<long long>(p.y) - a.y);
    const double len2 = abx * abx + aby * aby;
    double t = len2 > 0.0 ? (apx * abx + apy * aby) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = apx - t * abx;
    const double dy = apy - t * aby;
    return dx * dx + dy * dy;
}
} // namespace

bool SegmentsTouch(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1)
{
    const int o1 = Turn(a0, a1, b0);
    const int o2 = Turn(a0, a1, b1);
    const int o3 = Turn(b0, b1, a0);
    const int o4 = Turn(b0, b1, a1);
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return true;
    return (o1 == 0 && OnSegment(a0, a1, b0)) || (o2 == 0 && OnSegment(a0, a1, b1)) ||
           (o3 == 0 && OnSegment(b0, b1, a0)) || (o4 == 0 && OnSegment(b0, b1, a1));
}

double SegmentDistanceSq(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1)
{
    if (SegmentsTouch(a0, a1, b0, b1))
        return 0.0;
    return std::min(std::min(PointSegmentDistanceSq(a0, b0, b1), PointSegmentDistanceSq(a1, b0, b1)),
                    std::min(PointSegmentDistanceSq(b0, a0, a1), PointSegmentDistanceSq(b1, a0, a1)));
}

bool PathKeepsClearance(const std::vector<CPoint>& path, const std::vector<CPoint>& line,
                        double dMin)
{
    if (path.size() < 2 || line.size() < 2 || !(dMin > 0.0))
        return true;
    const CChainBoxTree<CPoint> tPath(path.data(), path.size());
    const CChainBoxTree<CPoint> tLine(line.data(), line.size());
    const double dMinSq = dMin * dMin;
    const long long nMargin = static_cast<long long>(std::ceil(dMin));
    return tPath.ForEachPairWith(tLine, nMargin, [&](std::size_t i, std::size_t j) {
        return SegmentDistanceSq(path[i], path[i + 1], line[j], line[j + 1]) >= dMinSq;
    });
}

double PathClearance(const std::vector<CPoint>& path, const std::vector<CPoint>& line)
{
    double dBest = std::numeric_limits<double>::max();
    if (path.size() < 2 || line.size() < 2)
        return dBest;
    const CChainBoxTree<CPoint> tPath(path.data(), path.size());
    const CChainBoxTree<CPoint> tLine(line.data(), line.size());
    // Widen the search until it finds a pair: the nearest pair then lies within the margin.
    for (long long nMargin = 64;; nMargin *= 4)
    {
        double dBestSq = std::numeric_limits<double>::max();
        tPath.ForEachPairWith(tLine, nMargin, [&](std::size_t i, std::size_t j) {
            dBestSq = std::min(dBestSq, SegmentDistanceSq(path[i], path[i + 1], line[j], line[j + 1]));
            return true;
        });
        if (dBestSq <= static_cast<double>(nMargin) * nMargin || nMargin > (1LL << 40))
            return dBestSq == std::numeric_limits<double>::max() ? dBest : std::sqrt(dBestSq);
    }
}

bool PathCrossesItself(const std::vector<CPoint>& path)
{
    if (path.size() < 4)
        return false;
    const CChainBoxTree<CPoint> tree(path.data(), path.size());
    // Segments sharing an end point never cross properly, so neighbours need no exception.
    return !tree.ForEachPair(0, [&](std::size_t i, std::size_t j) {
        const CPoint& a0 = path[i];
        const CPoint& a1 = path[i + 1];
        const CPoint& b0 = path[j];
        const CPoint& b1 = path[j + 1];
        return !(Turn(a0, a1, b0) * Turn(a0, a1, b1) < 0 && Turn(b0, b1, a0) * Turn(b0, b1, a1) < 0);
    });
}

int WindingNumber(const std::vector<CPoint>& closedPath, const CPoint& pt)
{
    int wn = 0;
    for (std::size_t i = 0; i + 1 < closedPath.size(); ++i)
    {
        const CPoint& a = closedPath[i];
        const CPoint& b = closedPath[i + 1];
        if (a.y <= pt.y)
        {
            if (b.y > pt.y && Turn(a, b, pt) > 0)
                ++wn;
        }
        else if (b.y <= pt.y && Turn(a, b, pt) < 0)
        {
            --wn;
        }
    }
    return wn;
}
