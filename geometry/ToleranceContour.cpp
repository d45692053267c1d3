/*
 * Tests points and segments against a closed outline widened by a tolerance band: within the
 * tolerance of an edge counts as near, elsewhere the winding number tells inside from outside. The
 * constructor closes the points and builds the box and edge index that every query narrows its
 * search with. ForEachFarStretch cuts a segment into its stretches outside the band, using
 * NearInterval per nearby edge; PointBeyond and FirstPointOutside search those stretches for a
 * point on the asked side.
 */
#include "geometry/ToleranceContour.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/PathCheck.h"

namespace
{
int ClampToInt(double v)
{
    // Clamping first keeps the conversion of huge values defined.
    return static_cast<int>(
        std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The parameters t of the line t (dx, dy) that lie within rho of the segment a-b (both relative
// to the line's start), as [lo, hi]; false when there are none. The band around the segment is
// convex: the union of the discs at its ends and the strip along it, each met in one interval.
bool NearInterval(double dx, double dy, double ax, double ay, double bx, double by, double rho,
                  double& lo, double& hi)
{
    constexpr double kInf = 1e300;
    lo = kInf;
    hi = -kInf;
    auto add = [&](double l, double h)
    {
        if (l <= h)
        {
            lo = std::min(lo, l);
            hi = std::max(hi, h);
        }
    };
    // For each disc, |t d - c| = rho gives dd t^2 - 2 dc t + cc = 0 with cc = |c|^2 - rho^2, whose
    // roots bound the interval; dd is never 0, as the caller passes only p != q.
    const double dd = dx * dx + dy * dy;
    auto disc = [&](double cx, double cy)
    {
        const double dc = dx * cx + dy * cy;
        const double cc = cx * cx + cy * cy - rho * rho;
        const double disc = dc * dc - dd * cc;
        if (disc < 0.0)
            return;
        const double s = std::sqrt(disc);
        add((dc - s) / dd, (dc + s) / dd);
    };
    disc(ax, ay);
    disc(bx, by);
    const double sx = bx - ax, sy = by - ay;
    const double ss = sx * sx + sy * sy;
    if (ss > 0.0)
    {
        double l = -kInf, h = kInf;
        // alpha t - beta within [from, to].
        auto clip = [&](double alpha, double beta, double from, double to)
        {
            if (alpha == 0.0)
            {
                if (-beta < from || -beta > to)
                {
                    l = kInf;
                    h = -kInf;
                }
                return;
            }
            double t1 = (from + beta) / alpha, t2 = (to + beta) / alpha;
            if (t1 > t2)
                std::swap(t1, t2);
            l = std::max(l, t1);
            h = std::min(h, t2);
        };
        // The first clip keeps the foot on the segment, the second the distance across within rho;
        // a parallel line (alpha 0) is all in or all out. Example: d (10,0), segment (3,1)-(7,1),
        // rho 2: the discs give [0.127, 0.473] and [0.527, 0.873], the strip [0.3, 0.7], so the
        // union is [0.127, 0.873].
        clip(dx * sx + dy * sy, ax * sx + ay * sy, 0.0, ss);
        const double across = rho * std::sqrt(ss);
        clip(dx * sy - dy * sx, ax * sy - ay * sx, -across, across);
        add(l, h);
    }
    return lo <= hi;
}
} // namespace

// m_box and m_edges are built from m_pts, so m_pts must be declared before them; m_edges gets
// m_pts's buffer, so m_pts must keep its size afterwards.
CToleranceContour::CToleranceContour(const CPointArray& pts, int nTolerance)
    : m_pts(ClosedPoints(pts)), m_nTolerance(nTolerance), m_box(ChainBoxOfPoints(m_pts)),
      m_edges(m_pts.data(), m_pts.size())
{
}

int CToleranceContour::WindingAt(double x, double y) const
{
    // An empty box, a row outside the box or a point right of it meets no edge; a point left of
    // the box still can.
    if (m_box.nMinX > m_box.nMaxX || y < m_box.nMinY || y > m_box.nMaxY || x > m_box.nMaxX)
        return 0;
    // The ray to the right meets only edges whose boxes reach the point's row right of it.
    const SChainBox row{ClampToInt(std::floor(x)), ClampToInt(std::floor(y)), INT_MAX,
                        ClampToInt(std::ceil(y))};
    int nWinding = 0;
    m_edges.ForEachNear(row, 0,
                        [&](std::size_t i)
                        {
                            const CPoint& u = m_pts[i];
                            const CPoint& v = m_pts[i + 1];
                            const double side = (static_cast<double>(v.x) - u.x) * (y - u.y) -
                                                (x - u.x) * (static_cast<double>(v.y) - u.y);
                            // Half-open rows count a vertex on the ray once: an upward edge with
                            // the point on its left adds one, a downward edge with the point on
                            // its right takes one.
                            if (u.y <= y)
                            {
                                if (v.y > y && side > 0.0)
                                    ++nWinding;
                            }
                            else if (v.y <= y && side < 0.0)
                            {
                                --nWinding;
                            }
                            return true;
                        });
    return nWinding;
}

bool CToleranceContour::IsNear(double x, double y) const
{
    // Squared distances avoid roots; a point exactly at the tolerance counts as near, e.g. 14
    // units off against a reach of 196.
    const double reach = static_cast<double>(m_nTolerance) * m_nTolerance;
    const SChainBox around{ClampToInt(std::floor(x)), ClampToInt(std::floor(y)),
                           ClampToInt(std::ceil(x)), ClampToInt(std::ceil(y))};
    bool bNear = false;
    m_edges.ForEachNear(around, m_nTolerance,
                        [&](std::size_t i)
                        {
                            bNear = PointSegmentDistanceSq(x, y, m_pts[i], m_pts[i + 1]) <= reach;
                            return !bNear;
                        });
    return bNear;
}

bool CToleranceContour::IsBeyond(double x, double y, bool bInside) const
{
    return !IsNear(x, y) && (WindingAt(x, y) != 0) == bInside;
}

bool CToleranceContour::ForEachFarStretch(
    const CPoint& p, const CPoint& q, const std::function<bool(const SFarStretch&)>& visit) const
{
    const DPoint dp{static_cast<double>(p.x), static_cast<double>(p.y)};
    const DPoint dq{static_cast<double>(q.x), static_cast<double>(q.y)};
    // With no outline the whole segment is one outside stretch.
    if (m_pts.empty())
        return visit({dp, dp, dq, 0});
    if (p == q)
    {
        // A single point is one stretch, or none when it lies in the band.
        if (IsNear(p.x, p.y))
            return true;
        return visit({dp, dp, dq, WindingAt(p.x, p.y)});
    }
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    const SChainBox span{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                         std::max(p.y, q.y)};
    std::vector<std::pair<double, double>> near;
    // Otherwise near stays empty and the whole segment becomes one stretch.
    if (span.Near(m_box, m_nTolerance))
    {
        m_edges.ForEachNear(
            span, m_nTolerance,
            [&](std::size_t i)
            {
                const CPoint& a = m_pts[i];
                const CPoint& b = m_pts[i + 1];
                double lo = 0, hi = 0;
                if (NearInterval(dx, dy, static_cast<double>(a.x) - p.x,
                                 static_cast<double>(a.y) - p.y, static_cast<double>(b.x) - p.x,
                                 static_cast<double>(b.y) - p.y, m_nTolerance, lo, hi) &&
                    hi >= 0.0 && lo <= 1.0)
                    near.push_back({std::max(lo, 0.0), std::min(hi, 1.0)});
                return true;
            });
    }
    std::sort(near.begin(), near.end());
    // A gap too short to measure lies where the segment only grazes the band: no side there.
    constexpr double kShortest = 1e-9;
    auto gap = [&](double a, double b)
    {
        if (b - a <= kShortest)
            return true;
        auto point = [&](double t) { return DPoint{p.x + t * dx, p.y + t * dy}; };
        const DPoint at = point((a + b) * 0.5);
        // A stretch comes near no edge, so the contour cannot cross it and its midpoint's winding
        // holds for all of it.
        return visit({point(a), at, point(b), WindingAt(at.x, at.y)});
    };
    double from = 0.0;
    // Intervals sorted by start are merged as they come: [0.1,0.3], [0.2,0.5] and [0.7,0.8] leave
    // gaps [0,0.1], [0.5,0.7] and [0.8,1]. A false from the visitor ends the walk and is returned.
    for (const auto& [lo, hi] : near)
    {
        if (lo > from && !gap(from, lo))
            return false;
        from = std::max(from, hi);
    }
    return from >= 1.0 || gap(from, 1.0);
}

std::optional<DPoint> CToleranceContour::PointBeyond(const CPoint& p, const CPoint& q,
                                                     bool bInside) const
{
    std::optional<DPoint> found;
    ForEachFarStretch(p, q,
                      [&](const SFarStretch& stretch)
                      {
                          // Stretches on the other side are passed over; the first on the asked
                          // side gives its midpoint.
                          if ((stretch.nWinding != 0) != bInside)
                              return true;
                          found = stretch.at;
                          return false;
                      });
    return found;
}

std::optional<DPoint> CToleranceContour::FirstPointOutside(const CPointArray& pts) const
{
    // Vertices are all tested first, so a vertex outside is found before any stretch between
    // earlier points; no segment from the last point back to the first is tested.
    for (const CPoint& p : pts)
    {
        if (IsBeyond(p.x, p.y, false))
            return DPoint{static_cast<double>(p.x), static_cast<double>(p.y)};
    }
    for (std::size_t i = 1; i < pts.size(); ++i)
    {
        if (auto found = PointBeyond(pts[i - 1], pts[i], false))
            return found;
    }
    return std::nullopt;
}
