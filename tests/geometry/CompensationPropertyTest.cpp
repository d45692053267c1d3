// The compensated path and the slot outline over thousands of random and adversarial curves:
// every vertex and segment keeps the cutter radius from the curve less one unit of rounding, no
// two segments cross, the path lies on the right side, and where the original construction
// already gives such a path it is kept exactly. The checks here are brute force, independent of the
// code's.
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/GeomUtil.h"
#include "geometry/PathCheck.h"

#ifdef TAVI_HAVE_CLIPPER
#include <clipper.hpp>
#endif

namespace
{
using CompensationPropertyTest = CurveTest;

// Turn multiplies two differences of ints, each needing up to 33 bits, so the products can exceed
// 64 bits; __int128 holds them exactly.
int Sign(__int128 v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// +1 when c lies left of the line from a to b in y-up axes, -1 when it lies right, 0 when the
// three points are collinear.
int Turn(const CPoint& a, const CPoint& b, const CPoint& c)
{
    return Sign(static_cast<__int128>(static_cast<long long>(b.x) - a.x) *
                    (static_cast<long long>(c.y) - a.y) -
                static_cast<__int128>(static_cast<long long>(b.y) - a.y) *
                    (static_cast<long long>(c.x) - a.x));
}

bool Crosses(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d)
{
    // Only a proper crossing counts: strict signs exclude touching at an end point and collinear
    // overlap, so a path that only touches itself still passes IsSimple.
    return Turn(a, b, c) * Turn(a, b, d) < 0 && Turn(c, d, a) * Turn(c, d, b) < 0;
}

double PointToSegment(const CPoint& p, const CPoint& a, const CPoint& b)
{
    const double ux = static_cast<double>(b.x) - a.x, uy = static_cast<double>(b.y) - a.y;
    const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
    const double len2 = ux * ux + uy * uy;
    // t is the projection of p onto ab, clamped to the segment; a zero-length segment gives t = 0
    // and so the distance to a.
    const double t = len2 > 0 ? std::clamp((px * ux + py * uy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(px - t * ux, py - t * uy);
}

double SegmentToSegment(const CPoint& a, const CPoint& b, const CPoint& c, const CPoint& d)
{
    if (Crosses(a, b, c, d))
        return 0.0;
    // Segments that do not cross come closest at an end point of one of them, so four
    // point-to-segment distances give the minimum; a collinear overlap also yields 0 here.
    return std::min({PointToSegment(a, c, d), PointToSegment(b, c, d), PointToSegment(c, a, b),
                     PointToSegment(d, a, b)});
}

// The smallest distance between a segment (or, with bVertices, a vertex) of path and line.
double Clearance(const CPointArray& path, const CPointArray& line, bool bVertices = false)
{
    double m = 1e300;
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
        // With bVertices each piece of path collapses to the single point path[i]. The last vertex
        // is never measured on its own; on a closed path it repeats the first.
        const CPoint& b = bVertices ? path[i] : path[i + 1];
        for (size_t j = 0; j + 1 < line.size(); ++j)
            m = std::min(m, SegmentToSegment(path[i], b, line[j], line[j + 1]));
    }
    return m;
}

bool IsSimple(const CPointArray& path)
{
    // j starts at i + 2, so neighbours sharing a vertex are skipped. On a closed path the first
    // and last segments share the closing point, and only a proper crossing between them fails.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        for (size_t j = i + 2; j + 1 < path.size(); ++j)
            if (Crosses(path[i], path[i + 1], path[j], path[j + 1]))
                return false;
    return true;
}

// Winding number by the upward and downward crossing rule. closed must repeat its first point, and
// a point on an edge gives Turn 0 and is not counted. A nonzero result means p lies inside.
int Winding(const CPointArray& closed, const CPoint& p)
{
    int wn = 0;
    for (size_t i = 0; i + 1 < closed.size(); ++i)
    {
        const CPoint& a = closed[i];
        const CPoint& b = closed[i + 1];
        if (a.y <= p.y && b.y > p.y && Turn(a, b, p) > 0)
            ++wn;
        else if (a.y > p.y && b.y <= p.y && Turn(a, b, p) < 0)
            --wn;
    }
    return wn;
}

CPointArray Closed(CPointArray pts)
{
    // An empty list stays empty, and a list already ending on its first point is unchanged.
    if (!pts.empty() && !(pts.front() == pts.back()))
        pts.push_back(pts.front());
    return pts;
}

// The outside offset in 0.5 mm steps, through the public operations one by one.
CPointArray StepwiseOutside(const CCurve& src)
{
    CCurve c;
    c.Copy(&src);
    // In these units a setting of 300 gives r = 1.5.
    double r = g_Settings.m_nDirllerDimension * 0.5 / 100.0;
    c.CalcOrientation();
    c.EditCompPts() = c.Pts();
    // With r = 1.5 the loop offsets 0.5 twice (r becomes 1.0 and then 0.5), and the final
    // OffsetCompPath adds the remaining 0.5.
    while (r > 0.8)
    {
        c.RemoveSelfIntersectionsComp();
        c.SimplifyComp();
        c.SimplifyComp();
        c.SimplifyComp();
        c.OffsetCompPath(0.5);
        r -= 0.5;
    }
    c.RemoveNearPointsComp();
    c.OffsetCompPath(r);
    c.RemoveSelfIntersectionsComp();
    return c.CompPts();
}

// The inside offset: one mitred step inward.
CPointArray MitredInside(const CCurve& src)
{
    CCurve c;
    c.Copy(&src);
    c.CalcOrientation();
    const CPointArray& p = c.Pts();
    const size_t n = p.size();
    // The same setting in grid units; 300 gives d = 300 * 0.5 / 100 * 40 = 60.
    const double d = g_Settings.m_nDirllerDimension * 0.5 / 100.0 * 40.0;
    const BOOL bRight = c.m_bClockwise ? TRUE : FALSE;
    CPointArray out;
    // OffsetCornerPoint reads three consecutive points. The first corner takes p[n-2] as its
    // predecessor, which treats p[n-1] as a repeat of p[0], so the path gets n - 1 corners plus a
    // closing point.
    const CPoint start[3] = {p[n - 2], p[0], p[1]};
    out.push_back(CCurve::OffsetCornerPoint(start, d, bRight));
    for (size_t k = 1; k + 1 < n; ++k)
        out.push_back(CCurve::OffsetCornerPoint(&p[k - 1], d, bRight));
    out.push_back(out.front());
    return out;
}

// The slot outline from its two side lists, point by point.
CPointArray SideListSlot(const CPointArray& P, double d, bool bRoundEnds)
{
    auto ang = [](const CPoint& a, const CPoint& b)
    { return std::atan2(double(b.y - a.y), double(b.x - a.x)); };
    // leftOf and rightOf move p by d at right angles to direction a, to the left and to the right
    // of travel.
    auto leftOf = [d](const CPoint& p, double a) {
        return DPoint{p.x - std::sin(a) * d, p.y + std::cos(a) * d};
    };
    auto rightOf = [d](const CPoint& p, double a) {
        return DPoint{p.x + std::sin(a) * d, p.y - std::cos(a) * d};
    };
    auto tr = [](const DPoint& p) { return CPoint(TruncToInt(p.x), TruncToInt(p.y)); };
    auto mitre = [&](const DPoint& a, const DPoint& b, const DPoint& c, const DPoint& e)
    { return tr(LineIntersection(a.x, a.y, b.x, b.y, c.x, c.y, e.x, e.y)); };
    const size_t n = P.size();
    CPointArray L, R;
    const double a0 = ang(P[0], P[1]);
    L.push_back(tr(leftOf(P[0], a0)));
    R.push_back(tr(rightOf(P[0], a0)));
    for (size_t i = 2; i < n; ++i)
    {
        const CPoint &U = P[i - 2], &V = P[i - 1], &W = P[i];
        const double a1 = ang(U, V), a2 = ang(V, W), t = NormalizeAngle(a2 - a1);
        // A straight-through vertex adds nothing to either side.
        if (t == 0)
            continue;
        // Angles are moved into (0, 2π] before averaging; e.g. a1 = 0 (east) becomes 2π and a2 =
        // π/2 stays. That gives m = 5π/4, then +π/2 because a1p > a2p, so -π/4 after normalising,
        // pointing out of the turn.
        const double a1p = a1 > 0 ? a1 : a1 + 6.283185307, a2p = a2 > 0 ? a2 : a2 + 6.283185307;
        double m = (a1p + a2p) * 0.5;
        m += a1p > a2p ? 1.57079632675 : -1.57079632675;
        m = NormalizeAngle(m);
        const CPoint bis(TruncToInt(V.x + std::cos(m) * d), TruncToInt(V.y + std::sin(m) * d));
        // On a left turn (t > 0) the left side is inner and gets one mitre point. The outer right
        // side gets three points: the end of the incoming offset, the point on the bisector and
        // the start of the outgoing offset. A right turn mirrors this.
        if (t > 0)
        {
            L.push_back(mitre(leftOf(U, a1), leftOf(V, a1), leftOf(V, a2), leftOf(W, a2)));
            R.push_back(tr(rightOf(V, a1)));
            R.push_back(bis);
            R.push_back(tr(rightOf(V, a2)));
        }
        else
        {
            L.push_back(tr(leftOf(V, a1)));
            L.push_back(bis);
            L.push_back(tr(leftOf(V, a2)));
            R.push_back(mitre(rightOf(U, a1), rightOf(V, a1), rightOf(V, a2), rightOf(W, a2)));
        }
    }
    const double aEnd = ang(P[n - 2], P[n - 1]);
    L.push_back(tr(leftOf(P[n - 1], aEnd)));
    R.push_back(tr(rightOf(P[n - 1], aEnd)));
    // Number of cap points; e.g. d = 120 gives TruncToInt(9.42) = 9, and d = 40 gives 3.
    const int k = TruncToInt(d * 3.1415926535 / 40.0);
    const bool bCaps = bRoundEnds && k >= 2;
    auto cap = [&](CPointArray& out, const CPoint& c, double a)
    {
        for (int j = k; j >= 1; --j)
        {
            // j from k down to 1 runs from near a + π/2 (the left side) to near a - π/2 (the right
            // side). The end points are excluded because L and R already hold them.
            const double th = j * 3.1415926535 / (k + 1) + (a - 1.57079632675);
            out.push_back(
                CPoint(TruncToInt(c.x + std::cos(th) * d), TruncToInt(c.y + std::sin(th) * d)));
        }
    };
    // Outline order: the left side forwards, the end cap, the right side backwards, the start cap,
    // and a closing repeat of the first left point.
    CPointArray out(L);
    if (bCaps)
        cap(out, P[n - 1], aEnd);
    out.insert(out.end(), R.rbegin(), R.rend());
    if (bCaps)
        cap(out, P[0], ang(P[1], P[0]));
    out.push_back(L.front());
    return out;
}

// Closed curves that the offsets find hard.
class CCurveMaker
{
public:
    explicit CCurveMaker(unsigned nSeed) : m_rng(nSeed) {}

    // Both bounds are inclusive.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    double Real(double lo, double hi)
    {
        return std::uniform_real_distribution<double>(lo, hi)(m_rng);
    }

    CPointArray Make(int nKind)
    {
        CPointArray p;
        switch (nKind)
        {
        // Each kind below builds an open list of points; all of them are closed at the end by
        // repeating the first point.
        case 0: // random points: crossings, spikes, reversals
            for (int i = Int(3, 25); i > 0; --i)
                p.push_back(CPoint(Int(0, 2000), Int(0, 2000)));
            break;
        case 1: // star-shaped, sharp spikes and deep notches
        {
            const int n = Int(3, 40);
            const double a0 = Real(0, 6.3);
            for (int i = 0; i < n; ++i)
            {
                const double a = a0 + i * 6.283185307179586 / n;
                const double r = Int(150, 1800);
                p.push_back(CPoint(TruncToInt(r * std::cos(a)), TruncToInt(r * std::sin(a))));
            }
            break;
        }
        case 2: // a box with short teeth and notches: short segments after concave corners,
                // square ones as a frame has and slanted ones
        {
            const int w = Int(600, 3000), h = Int(600, 3000);
            // Half the boxes have no jitter, giving square teeth, and the rest get slanted ones.
            const int nJitter = Int(0, 1) ? 0 : 20;
            p.push_back(CPoint(0, 0));
            int x = 0;
            while (x < w - 80)
            {
                x += Int(20, 400);
                if (x >= w - 60)
                    break;
                // The sign of depth decides whether the tooth goes into the box or sticks out
                // below y = 0.
                const int depth = Int(-150, 150), width = nJitter ? Int(1, 60) : Int(1, 300);
                p.push_back(CPoint(x, 0));
                p.push_back(CPoint(x + Int(-nJitter, nJitter), depth));
                // The jitter here is divided by 6, so the top edge tilts by at most 3 units.
                p.push_back(CPoint(x + width, depth + Int(-nJitter, nJitter) / 6));
                p.push_back(CPoint(x + width, 0));
                x += width;
            }
            p.push_back(CPoint(w, 0));
            p.push_back(CPoint(w, h));
            p.push_back(CPoint(0, h));
            break;
        }
        case 3: // near-collinear runs with tiny turns, one short kink
        {
            const int n = Int(4, 30);
            const double a0 = Real(0, 6.3);
            for (int i = 0; i < n; ++i)
            {
                const double a = a0 + i * 6.283185307179586 / n;
                // Radii stay within 1498 to 1502, so successive turns are nearly equal.
                const double r = 1500.0 + Int(-2, 2);
                p.push_back(CPoint(TruncToInt(r * std::cos(a)), TruncToInt(r * std::sin(a))));
                if (Int(0, 5) == 0)
                    p.push_back(CPoint(p.back().x + Int(-12, 12), p.back().y + Int(-12, 12)));
            }
            break;
        }
        default: // rectilinear walk with short steps, often touching itself
        {
            int x = 0, y = 0;
            p.push_back(CPoint(0, 0));
            for (int i = Int(3, 24); i > 0; --i)
            {
                // One step in three is short, 1 to 25 units, so the walk often comes back onto
                // itself.
                const int len = Int(0, 2) == 0 ? Int(1, 25) : Int(40, 500);
                switch (Int(0, 3))
                {
                case 0:
                    x += len;
                    break;
                case 1:
                    y += len;
                    break;
                case 2:
                    x -= len;
                    break;
                default:
                    y -= len;
                    break;
                }
                p.push_back(CPoint(x, y));
            }
            break;
        }
        }
        // Some turn the other way round.
        if (Int(0, 1))
            std::reverse(p.begin(), p.end());
        p.push_back(p.front());
        return p;
    }

private:
    std::mt19937 m_rng;
};

// The callers' sequence before compensation.
std::unique_ptr<CCurve> Prepared(const CPointArray& pts)
{
    // TidyEnds, three Simplify passes and CalcBoundingBox run in this order on every curve before
    // any compensation is computed.
    auto pCurve = MakeClosedCurve(pts);
    pCurve->TidyEnds();
    pCurve->Simplify();
    pCurve->Simplify();
    pCurve->Simplify();
    pCurve->CalcBoundingBox();
    return pCurve;
}

TEST_F(CompensationPropertyTest, SquareWithShortSegmentAfterConcaveCorner)
{
    // The steps put (1023,573) 23 units from the edge x = 1000.
    auto pCurve = Prepared({{0, 0},
                            {1000, 0},
                            {1000, 400},
                            {1150, 460},
                            {1000, 520},
                            {1000, 528},
                            {1000, 1000},
                            {0, 1000},
                            {0, 0}});
    const CPointArray original = StepwiseOutside(*pCurve);
    // The stepwise path comes within 30 of the curve here, so this case needs mending.
    EXPECT_LT(Clearance(original, pCurve->Pts()), 30.0);
    pCurve->CalcOutsideCompensation();
    const CPointArray& path = pCurve->CompPts();
    EXPECT_GE(Clearance(path, pCurve->Pts()), 59.0);
    EXPECT_TRUE(IsSimple(path));
    // The corners of the square stay where the steps put them; the spike is squared off two
    // radii past its tip.
    EXPECT_EQ(path.front(), CPoint(-60, -60));
    EXPECT_NE(std::find(path.begin(), path.end(), CPoint(1060, -60)), path.end());
    EXPECT_NE(std::find(path.begin(), path.end(), CPoint(1060, 1060)), path.end());
    EXPECT_NE(std::find(path.begin(), path.end(), CPoint(1270, 443)), path.end());
    EXPECT_NE(std::find(path.begin(), path.end(), CPoint(1270, 477)), path.end());
}

TEST_F(CompensationPropertyTest, OutsideKeepsTheRadiusOnEveryCurve)
{
    CCurveMaker maker(20240923);
    int nKept = 0, nMended = 0;
    // The diameter and nKind both cycle with iter % 5, so each kind always meets the same
    // diameter; r is 60, 60, 32, 34 and 80 in turn.
    const int anDiameter[] = {300, 300, 160, 170, 400};
    for (int iter = 0; iter < 2500; ++iter)
    {
        g_Settings.m_nDirllerDimension = anDiameter[iter % 5];
        const double r = g_Settings.m_nDirllerDimension * 0.5 / 100.0 * 40.0;
        const int nKind = iter % 5;
        auto pCurve = Prepared(maker.Make(nKind));
        // Preparation can leave a curve open, and an open curve has no outside to test.
        if (!pCurve->m_bClosed)
            continue;
        SCOPED_TRACE(::testing::Message() << "iteration " << iter << ", kind " << nKind);
        const CPointArray line = Closed(pCurve->Pts());
        const CPointArray original = StepwiseOutside(*pCurve);
        // The same checks as those applied to the compensated path below. When the stepwise path
        // passes all of them, the result must equal it exactly.
        const bool bOriginalGood = original.size() >= 4 && original.front() == original.back() &&
                                   Clearance(original, line) >= r - 1.0 && IsSimple(original) &&
                                   Winding(original, line.front()) != 0;
        pCurve->CalcOutsideCompensation();
        const CPointArray& path = pCurve->CompPts();
        // The compensation has already run on this curve; only its checks are skipped.
        if (std::all_of(line.begin(), line.end(), [&](const CPoint& q) { return q == line[0]; }))
            continue; // a curve that collapsed to a point has no outside
        ASSERT_GE(path.size(), 4u);
        ASSERT_EQ(path.front(), path.back());
        ASSERT_GE(Clearance(path, line), r - 1.0);
        ASSERT_TRUE(IsSimple(path));
        // A nonzero winding around the curve's first point shows the path encloses the curve.
        ASSERT_NE(Winding(path, line.front()), 0);
        if (bOriginalGood)
        {
            ASSERT_EQ(path, original) << "a safe stepwise path is kept";
            ++nKept;
        }
        else
        {
            ++nMended;
        }
    }
    // Both kinds of result are exercised.
    EXPECT_GT(nKept, 100);
    EXPECT_GT(nMended, 1000);
}

// A curve beyond the size that gets the stepwise path first goes straight to the boundary,
// with the same guarantees (checked here with the fast checks; the brute force is too slow).
TEST_F(CompensationPropertyTest, LargeCurveGetsTheBoundaryDirectly)
{
    CPointArray pts;
    const int n = 60000;
    // The circumference is 60 n, so neighbouring points lie about 60 units apart.
    const double r0 = 60.0 * n / 6.283185307;
    for (int k = 0; k < n; ++k)
    {
        // Every point with k % 16 == 7 is moved back to 8/60 of a step after its predecessor,
        // leaving an 8-unit segment; every point with k % 4 == 1 sits 150 further out, making a
        // spike.
        const double a = (k % 16 == 7 ? k - 1 + 8.0 / 60.0 : k) * 6.283185307 / n;
        const double r = r0 + ((k % 4 == 1) ? 150.0 : 0.0);
        pts.push_back(CPoint(static_cast<int>(std::cos(a) * r), static_cast<int>(std::sin(a) * r)));
    }
    pts.push_back(pts.front());
    auto pCurve = MakeClosedCurve(pts);
    pCurve->CalcOutsideCompensation();
    const CPointArray& path = pCurve->CompPts();
    ASSERT_GT(path.size(), 60000u);
    EXPECT_TRUE(PathKeepsClearance(path, pts, 59.0));
    EXPECT_FALSE(PathCrossesItself(path));
    EXPECT_NE(WindingNumber(path, pts.front()), 0);
    // The path starts at the corner of the first point, which lies on the x axis.
    EXPECT_GT(path.front().x, pts.front().x);
    EXPECT_LT(std::abs(path.front().y), 100);
}

#ifdef TAVI_HAVE_CLIPPER
// The offset users would reach for, with mitred corners squared off at two radii as ours are:
// on the same simple curves its clearance is never better than ours. Clipper rounds to the
// nearest unit and squares sharp corners by a chord, so it dips below the radius less a unit
// now and then; ours never does.
TEST_F(CompensationPropertyTest, ClearanceAtLeastAsGoodAsClipper)
{
    CCurveMaker maker(99);
    const double r = 60.0;
    double dOurs = 1e300, dClipper = 1e300;
    int nCurves = 0, nClipperShort = 0;
    for (int iter = 0; iter < 1500; ++iter)
    {
        // Kinds 1 to 3 only: stars, toothed boxes and near-circles.
        auto pCurve = Prepared(maker.Make(1 + iter % 3));
        const CPointArray line = Closed(pCurve->Pts());
        // Only simple closed curves are compared, since Clipper's result for a self-crossing input
        // is a different region.
        if (!pCurve->m_bClosed || line.size() < 4 || !IsSimple(line))
            continue;
        SCOPED_TRACE(::testing::Message() << "iteration " << iter);
        pCurve->CalcOutsideCompensation();
        const double dO = Clearance(pCurve->CompPts(), line);

        ClipperLib::Path in;
        // The closing point is dropped because Clipper closes polygons itself.
        for (size_t i = 0; i + 1 < line.size(); ++i)
            in.push_back(ClipperLib::IntPoint(line[i].x, line[i].y));
        ClipperLib::ClipperOffset offset(2.0);
        offset.AddPath(in, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        offset.Execute(solution, r);
        ASSERT_FALSE(solution.empty());
        // The outer boundary is the path with the largest area; holes are left to the cutter.
        const ClipperLib::Path* pOuter = &solution[0];
        for (const ClipperLib::Path& q : solution)
            if (std::fabs(ClipperLib::Area(q)) > std::fabs(ClipperLib::Area(*pOuter)))
                pOuter = &q;
        CPointArray outer;
        for (const ClipperLib::IntPoint& q : *pOuter)
            outer.push_back(CPoint(static_cast<int>(q.X), static_cast<int>(q.Y)));
        outer.push_back(outer.front());
        const double dC = Clearance(outer, line);

        ASSERT_GE(dO, r - 1.0);
        // Clipper's shortfalls are counted and recorded, not failed.
        nClipperShort += dC < r - 1.0;
        dOurs = std::min(dOurs, dO);
        dClipper = std::min(dClipper, dC);
        ++nCurves;
    }
    EXPECT_GT(nCurves, 800);
    // Compares the worst clearance of each method over all curves.
    EXPECT_GE(dOurs, dClipper);
    RecordProperty("ours_worst", std::to_string(dOurs));
    RecordProperty("clipper_worst", std::to_string(dClipper));
    RecordProperty("clipper_short", nClipperShort);
}
#endif

TEST_F(CompensationPropertyTest, InsideKeepsTheRadiusOnEveryCurve)
{
    CCurveMaker maker(77);
    int nKept = 0, nMended = 0, nNone = 0;
    for (int iter = 0; iter < 2500; ++iter)
    {
        // Two iterations in three use 300 (r = 60), the rest 200 (r = 40).
        g_Settings.m_nDirllerDimension = iter % 3 ? 300 : 200;
        const double r = g_Settings.m_nDirllerDimension * 0.5 / 100.0 * 40.0;
        auto pCurve = Prepared(maker.Make(iter % 5));
        // A curve narrower or lower than one diameter is skipped, along with open and very short
        // ones.
        if (!pCurve->m_bClosed || pCurve->Pts().size() < 4 || pCurve->m_nWidth < 2 * r ||
            pCurve->m_nHeight < 2 * r)
            continue;
        SCOPED_TRACE(::testing::Message() << "iteration " << iter);
        const CPointArray line = Closed(pCurve->Pts());
        const CPointArray original = MitredInside(*pCurve);
        const bool bOriginalGood = Clearance(original, line) >= r - 1.0 && IsSimple(original) &&
                                   Winding(line, original.front()) != 0;
        pCurve->CalcInsideCompensation();
        const CPointArray& path = pCurve->CompPts();
        if (path.empty())
        {
            // No region keeps the radius; the mitred path must have failed too.
            ASSERT_FALSE(bOriginalGood);
            ++nNone;
            continue;
        }
        ASSERT_GE(path.size(), 4u);
        ASSERT_EQ(path.front(), path.back());
        ASSERT_GE(Clearance(path, line), r - 1.0);
        ASSERT_TRUE(IsSimple(path));
        ASSERT_NE(Winding(line, path.front()), 0);
        if (bOriginalGood)
        {
            // A mitred path that keeps the radius, stays simple and lies inside must come back
            // unchanged.
            ASSERT_EQ(path, original);
            ++nKept;
        }
        else
        {
            ++nMended;
        }
    }
    EXPECT_GT(nKept, 100);
    EXPECT_GT(nMended, 100);
    EXPECT_GT(nNone, 10);
}

// Inside a dumbbell the cutter cannot pass the neck: the larger bell is milled, the smaller
// one not at all, and nothing crosses the neck.
TEST_F(CompensationPropertyTest, InsideOfDumbbellTakesTheLargerBell)
{
    auto pCurve = Prepared({{0, 0},
                            {1000, 0},
                            {1000, 450},
                            {1400, 450},
                            {1400, 200},
                            {1800, 200},
                            {1800, 800},
                            {1400, 800},
                            {1400, 550},
                            {1000, 550},
                            {1000, 1000},
                            {0, 1000},
                            {0, 0}});
    pCurve->CalcInsideCompensation();
    const CPointArray& path = pCurve->CompPts();
    // The left bell's outline needs at least four corners plus the closing point.
    ASSERT_GE(path.size(), 5u);
    for (const CPoint& q : path)
    {
        // 60 and 940 are one radius inside the left square's sides at x = 0 and x = 1000, so any
        // point in the neck or the right bell fails.
        EXPECT_LE(q.x, 940) << q;
        EXPECT_GE(q.x, 60) << q;
    }
    EXPECT_GE(Clearance(path, pCurve->Pts()), 59.0);
}

TEST_F(CompensationPropertyTest, SlotOutlineKeepsItsWidthOnEveryPath)
{
    CCurveMaker maker(4242);
    int nKept = 0, nMended = 0;
    for (int iter = 0; iter < 3000; ++iter)
    {
        const bool bRound = iter % 2 == 0;
        // Round and straight ends alternate.
        g_Settings.m_bSlotRoundEnds = bRound ? TRUE : FALSE;
        CPointArray p;
        p.push_back(CPoint(0, 0));
        // Paths have 1 to 10 segments; one step in three stays within 30 units, and the do-while
        // rules out zero-length segments.
        for (int i = maker.Int(1, 10); i > 0; --i)
        {
            const int sc = maker.Int(0, 2) == 0 ? 30 : 600;
            CPoint q;
            do
            {
                q = CPoint(p.back().x + maker.Int(-sc, sc), p.back().y + maker.Int(-sc, sc));
            } while (q == p.back());
            p.push_back(q);
        }
        const double d = maker.Int(40, 160);
        SCOPED_TRACE(::testing::Message() << "iteration " << iter);
        const CPointArray original = SideListSlot(p, d, bRound);
        auto pCurve = MakeCurve(p);
        pCurve->OutlineOpenPath(d);
        const CPointArray& o = pCurve->Pts();
        // At a straight end the outline runs across the line through its end point.
        const size_t n = p.size();
        // a0 and a1 point outwards, away from the path, at its start and its end.
        const double a0 =
            std::atan2(double(p[1].y - p[0].y), double(p[1].x - p[0].x)) + 3.141592653589793;
        const double a1 =
            std::atan2(double(p[n - 1].y - p[n - 2].y), double(p[n - 1].x - p[n - 2].x));
        auto atEnd = [&](const CPoint& x)
        {
            auto at = [&](const CPoint& e, double a)
            {
                const double dx = x.x - e.x, dy = x.y - e.y;
                // x belongs to an end when it lies no more than 1.5 behind the line across that
                // end, facing along a, and within d + 1.5 of the end point.
                return dx * std::cos(a) + dy * std::sin(a) >= -1.5 && std::hypot(dx, dy) <= d + 1.5;
            };
            // Only straight ends get this exemption; round ends must keep the full clearance.
            return !bRound && (at(p[0], a0) || at(p[n - 1], a1));
        };
        auto good = [&](const CPointArray& out)
        {
            if (out.size() < 4 || !(out.front() == out.back()) || !IsSimple(out))
                return false;
            for (size_t i = 0; i + 1 < out.size(); ++i)
            {
                for (size_t j = 0; j + 1 < n; ++j)
                {
                    // Every vertex must keep d·√0.5 less one unit from every segment of the path,
                    // unless it lies at a straight end; e.g. d = 100 needs 69.7.
                    if (!atEnd(out[i]) &&
                        SegmentToSegment(out[i], out[i], p[j], p[j + 1]) < d * std::sqrt(0.5) - 1.0)
                        return false;
                    // At a straight end the outline may pass through the path's end point itself.
                    const bool bAtEndPoint =
                        !bRound && (PointToSegment(p[0], out[i], out[i + 1]) < 1.5 ||
                                    PointToSegment(p[n - 1], out[i], out[i + 1]) < 1.5);
                    // Outline segments must stay more than 0.5 from the path, except across a
                    // straight end.
                    if (!(atEnd(out[i]) && atEnd(out[i + 1])) && !bAtEndPoint &&
                        SegmentToSegment(out[i], out[i + 1], p[j], p[j + 1]) < 0.5)
                        return false;
                }
            }
            // Finds the longest segment; nLong starts at 0, so a one-segment path uses its only
            // segment.
            size_t nLong = 0;
            for (size_t i = 1; i + 1 < n; ++i)
            {
                if (std::hypot(double(p[i + 1].x - p[i].x), double(p[i + 1].y - p[i].y)) >
                    std::hypot(double(p[nLong + 1].x - p[nLong].x),
                               double(p[nLong + 1].y - p[nLong].y)))
                    nLong = i;
            }
            // The midpoint of the longest segment must lie inside the outline.
            return Winding(out, CPoint((p[nLong].x + p[nLong + 1].x) / 2,
                                       (p[nLong].y + p[nLong + 1].y) / 2)) != 0;
        };
        ASSERT_TRUE(good(o));
        // The outline from the side lists must be kept exactly whenever it passes the same checks.
        if (good(original))
        {
            ASSERT_EQ(o, original);
            ++nKept;
        }
        else
        {
            ++nMended;
        }
    }
    EXPECT_GT(nKept, 500);
    EXPECT_GT(nMended, 200);
}
} // namespace
