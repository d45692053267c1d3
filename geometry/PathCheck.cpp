/*
 * Distance and crossing tests between integer polylines, with exact side tests through TurnSign
 * and distances in double. The polyline functions build a CChainBoxTree over each input and pass a
 * callback for each candidate segment pair i, j, meaning segments i to i + 1. Each takes the tree
 * walk's result as its answer, so a callback returning false reports a failing pair.
 */
#include "geometry/PathCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/ChainBoxTree.h"
#include "geometry/GeomUtil.h"

namespace
{
bool Between(int v, int a, int b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// Whether r, known to lie on the line p-q, lies on the segment.
bool OnSegment(const CPoint& p, const CPoint& q, const CPoint& r)
{
    // Valid only under the collinear precondition: then lying in the box of p-q is the same as
    // lying on the segment.
    return Between(r.x, p.x, q.x) && Between(r.y, p.y, q.y);
}

} // namespace

double PointSegmentDistanceSq(double x, double y, const CPoint& a, const CPoint& b)
{
    const double abx = static_cast<double>(b.x) - a.x;
    const double aby = static_cast<double>(b.y) - a.y;
    const double apx = x - a.x;
    const double apy = y - a.y;
    const double len2 = abx * abx + aby * aby;
    const double t = len2 > 0.0 ? std::clamp((apx * abx + apy * aby) / len2, 0.0, 1.0) : 0.0;
    const double dx = apx - t * abx;
    const double dy = apy - t * aby;
    return dx * dx + dy * dy;
}

// A zero sign means an end point is collinear with the other segment; OnSegment then catches
// shared ends, T-junctions and collinear overlaps.
bool SegmentsTouch(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1)
{
    const int o1 = TurnSign(a0, a1, b0);
    const int o2 = TurnSign(a0, a1, b1);
    const int o3 = TurnSign(b0, b1, a0);
    const int o4 = TurnSign(b0, b1, a1);
    if (o1 * o2 < 0 && o3 * o4 < 0)
        return true;
    return (o1 == 0 && OnSegment(a0, a1, b0)) || (o2 == 0 && OnSegment(a0, a1, b1)) ||
           (o3 == 0 && OnSegment(b0, b1, a0)) || (o4 == 0 && OnSegment(b0, b1, a1));
}

double SegmentDistanceSq(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1)
{
    if (SegmentsTouch(a0, a1, b0, b1))
        return 0.0;
    // Once touching is ruled out, the least of the four end-point distances is exact.
    return std::min(std::min(PointSegmentDistanceSq(a0.x, a0.y, b0, b1),
                             PointSegmentDistanceSq(a1.x, a1.y, b0, b1)),
                    std::min(PointSegmentDistanceSq(b0.x, b0.y, a0, a1),
                             PointSegmentDistanceSq(b1.x, b1.y, a0, a1)));
}

namespace
{
// Whether p lies nearer than the root of dMinSq to the segment a-b, without a division.
bool PointNearer(const CPoint& p, const CPoint& a, const CPoint& b, double dMinSq)
{
    // Differences go through long long so coordinates near the int limits cannot overflow.
    const double abx = static_cast<double>(static_cast<long long>(b.x) - a.x);
    const double aby = static_cast<double>(static_cast<long long>(b.y) - a.y);
    const double apx = static_cast<double>(static_cast<long long>(p.x) - a.x);
    const double apy = static_cast<double>(static_cast<long long>(p.y) - a.y);
    const double t = apx * abx + apy * aby;
    if (t <= 0.0)
        return apx * apx + apy * apy < dMinSq;
    const double len2 = abx * abx + aby * aby;
    if (t >= len2)
    {
        const double bpx = apx - abx, bpy = apy - aby;
        return bpx * bpx + bpy * bpy < dMinSq;
    }
    // The cross product equals the perpendicular distance times the length of a-b, so comparing
    // its square with dMinSq * len2 avoids a root and a division. A zero-length segment never gets
    // here, since t is then 0.
    const double c = apx * aby - apy * abx;
    return c * c < dMinSq * len2;
}

// Whether two segments come nearer than the root of dMinSq: the nearest points of two
// segments that do not cross include an end point.
bool SegmentsNearer(const CPoint& a0, const CPoint& a1, const CPoint& b0, const CPoint& b1,
                    double dMinSq)
{
    // Boxes that are apart by the distance already rule the pair out.
    const double gx =
        std::max({0.0, static_cast<double>(std::min(b0.x, b1.x)) - std::max(a0.x, a1.x),
                  static_cast<double>(std::min(a0.x, a1.x)) - std::max(b0.x, b1.x)});
    // Like gx, gy is the gap between the boxes on its axis, 0 where they overlap, so the two gaps
    // bound the segment distance from below.
    const double gy =
        std::max({0.0, static_cast<double>(std::min(b0.y, b1.y)) - std::max(a0.y, a1.y),
                  static_cast<double>(std::min(a0.y, a1.y)) - std::max(b0.y, b1.y)});
    if (gx * gx + gy * gy >= dMinSq)
        return false;
    if (PointNearer(a0, b0, b1, dMinSq) || PointNearer(a1, b0, b1, dMinSq) ||
        PointNearer(b0, a0, a1, dMinSq) || PointNearer(b1, a0, a1, dMinSq))
        return true;
    // Every end point is far from the other segment, so they can only meet by crossing,
    // which needs the boxes to overlap.
    if (gx > 0.0 || gy > 0.0)
        return false;
    return TurnSign(a0, a1, b0) * TurnSign(a0, a1, b1) < 0 &&
           TurnSign(b0, b1, a0) * TurnSign(b0, b1, a1) < 0;
}
} // namespace

// A dMin that is zero, negative or NaN fails the negated test and gives true. The margin is dMin
// rounded up to a whole unit, 3 for dMin = 2.3.
bool PathKeepsClearance(const std::vector<CPoint>& path, const std::vector<CPoint>& line,
                        double dMin, const std::vector<char>& abSkip)
{
    if (path.size() < 2 || line.size() < 2 || !(dMin > 0.0))
        return true;
    const CChainBoxTree<CPoint> tPath(path.data(), path.size());
    const CChainBoxTree<CPoint> tLine(line.data(), line.size());
    const double dMinSq = dMin * dMin;
    const long long nMargin = static_cast<long long>(std::ceil(dMin));
    return tPath.ForEachPairWith(tLine, nMargin,
                                 [&](std::size_t i, std::size_t j)
                                 {
                                     // Segments of path past the end of abSkip are checked as
                                     // unflagged.
                                     return (i < abSkip.size() && abSkip[i]) ||
                                            !SegmentsNearer(path[i], path[i + 1], line[j],
                                                            line[j + 1], dMinSq);
                                 });
}

bool PathKeepsClearance(const std::vector<CPoint>& path, const std::vector<CPoint>& line,
                        double dMin)
{
    if (path.size() < 2 || line.size() < 2 || !(dMin > 0.0))
        return true;
    const double dMinSq = dMin * dMin;
    const long long nMargin = static_cast<long long>(std::ceil(dMin));
    const CChainBoxTree<CPoint> tPath(path.data(), path.size());
    const CChainBoxTree<CPoint> tLine(line.data(), line.size());
    return tPath.ForEachPairWith(
        tLine, nMargin,
        [&](std::size_t i, std::size_t j)
        { return !SegmentsNearer(path[i], path[i + 1], line[j], line[j + 1], dMinSq); });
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
        // Each round starts over at a wider margin: 64, 256, 1024 and on. A best distance of 100
        // found at 64 exceeds that margin, so the search repeats at 256 and stops there.
        double dBestSq = std::numeric_limits<double>::max();
        tPath.ForEachPairWith(tLine, nMargin,
                              [&](std::size_t i, std::size_t j)
                              {
                                  dBestSq =
                                      std::min(dBestSq, SegmentDistanceSq(path[i], path[i + 1],
                                                                          line[j], line[j + 1]));
                                  return true;
                              });
        // The cap stops the loop at 2 to the 42nd; if no pair was found, the double maximum is
        // returned.
        if (dBestSq <= static_cast<double>(nMargin) * nMargin || nMargin > (1LL << 40))
            return dBestSq == std::numeric_limits<double>::max() ? dBest : std::sqrt(dBestSq);
    }
}

bool PathCrossesItself(const std::vector<CPoint>& path)
{
    // Three points make only two neighbouring segments, which cannot cross properly.
    if (path.size() < 4)
        return false;
    const CChainBoxTree<CPoint> tree(path.data(), path.size());
    // Segments sharing an end point never cross properly, so neighbours need no exception.
    return !tree.ForEachPair(0,
                             [&](std::size_t i, std::size_t j)
                             {
                                 const CPoint& a0 = path[i];
                                 const CPoint& a1 = path[i + 1];
                                 const CPoint& b0 = path[j];
                                 const CPoint& b1 = path[j + 1];
                                 // Zero signs count as no crossing, so touching and collinear
                                 // overlaps are not reported.
                                 return !(TurnSign(a0, a1, b0) * TurnSign(a0, a1, b1) < 0 &&
                                          TurnSign(b0, b1, a0) * TurnSign(b0, b1, a1) < 0);
                             });
}

// Rising edges add 1 when TurnSign puts pt on their positive side, and falling edges subtract 1
// when it puts pt on the negative side. The half-open test a.y <= pt.y < b.y counts a vertex at
// pt's height only once. For the square (0,0),(10,0),(10,10),(0,10),(0,0) and pt (5,5), only the
// rising right edge and the falling left edge span y = 5, and both give the same TurnSign, so
// exactly one counts: the result is 1 or -1.
int WindingNumber(const std::vector<CPoint>& closedPath, const CPoint& pt)
{
    int wn = 0;
    for (std::size_t i = 0; i + 1 < closedPath.size(); ++i)
    {
        const CPoint& a = closedPath[i];
        const CPoint& b = closedPath[i + 1];
        if (a.y <= pt.y)
        {
            if (b.y > pt.y && TurnSign(a, b, pt) > 0)
                ++wn;
        }
        else if (b.y <= pt.y && TurnSign(a, b, pt) < 0)
        {
            --wn;
        }
    }
    return wn;
}
