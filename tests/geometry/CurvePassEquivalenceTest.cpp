// The clean-up passes run in one sweep over the array; these tests hold them to the
// result of the plain algorithms that remove and insert points one at a time in place.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/GeomUtil.h"

namespace
{
using CurvePassEquivalenceTest = CurveTest;

double Dist(const CPoint& a, const CPoint& b)
{
    return DistanceInt(a.x, a.y, b.x, b.y);
}
double Ang(const CPoint& a, const CPoint& b)
{
    return std::atan2(b.y - a.y, b.x - a.x);
}

// Reference for Simplify and SimplifyComp. Each sweep walks the interior points from index 1.
// Where p[i+3] exists, it removes p[i] and p[i+2] and keeps p[i+1] if the run p[i]→p[i+1]→p[i+2]
// is shorter than 40 in total. Nearer the end, a pair closer than 20 is merged into its midpoint,
// which can replace the last point. Sweeps repeat, at least once, until their count reaches the
// current size.
void RefSimplify(CPointArray& p)
{
    if (p.empty())
        return;
    size_t pass = 0;
    do
    {
        for (size_t i = 1; i + 1 < p.size(); ++i)
        {
            const double d1 = Dist(p[i], p[i + 1]);
            if (i + 3 < p.size())
            {
                if (d1 + Dist(p[i + 1], p[i + 2]) < 40.0)
                {
                    // Erasing i + 2 before i keeps both indices valid; in the other order p[i+2]
                    // would have shifted down to i + 1 and the wrong point would go.
                    p.erase(p.begin() + i + 2);
                    p.erase(p.begin() + i);
                }
            }
            else if (d1 < 20.0)
            {
                // Integer division truncates toward zero, so (-3, 0) and (0, 0) merge to (-1, 0).
                p[i] = CPoint((p[i].x + p[i + 1].x) / 2, (p[i].y + p[i + 1].y) / 2);
                p.erase(p.begin() + i + 1);
            }
        }
        ++pass;
    } while (pass < p.size());
}

// Reference for RemoveCollinear: a point goes when the atan2 direction into it equals the one out
// of it exactly. After an erase, i stays put, so the next point is tested against the same
// predecessor. A U-turn keeps its point because opposite directions give different angles. Three
// equal points give two atan2(0, 0) segments, so the middle one goes and the final check leaves
// one point.
void RefRemoveCollinear(CPointArray& p)
{
    if (p.size() < 2)
        return;
    if (p.size() == 2)
    {
        if (p[0] == p[1])
            p.pop_back();
        return;
    }
    for (size_t i = 1; i + 1 < p.size();)
    {
        if (Ang(p[i], p[i + 1]) == Ang(p[i - 1], p[i]))
            p.erase(p.begin() + i);
        else
            ++i;
    }
    if (p.size() == 2 && p[0] == p[1])
        p.pop_back();
}

// Reference for RemoveSelfIntersections. Each window P, Q, R, S asks whether segment PQ crosses
// RS. If so, Q becomes the crossing point truncated to int and R is removed, which cuts out the
// loop through QR. limit counts the windows still to check and drops by one per removal.
void RefRemoveSelfIntersections(CPointArray& p)
{
    if (p.size() < 4)
        return;
    long long limit = static_cast<long long>(p.size()) - 3;
    for (long long i = 1; i - 1 < limit; ++i)
    {
        const CPoint P = p[i - 1], Q = p[i], R = p[i + 1], S = p[i + 2];
        // Pairs with a zero cross product, parallel or collinear, are skipped before
        // LineIntersection is asked for a point, since such lines have no single crossing; the
        // products are formed in 64 bits.
        if (static_cast<long long>(Q.x - P.x) * (S.y - R.y) !=
                static_cast<long long>(S.x - R.x) * (Q.y - P.y) &&
            SegmentsIntersect(P.x, P.y, Q.x, Q.y, R.x, R.y, S.x, S.y))
        {
            const DPoint x = LineIntersection(P.x, P.y, Q.x, Q.y, R.x, R.y, S.x, S.y);
            p[i] = CPoint(static_cast<int>(x.x), static_cast<int>(x.y));
            p.erase(p.begin() + i + 1);
            --limit;
        }
    }
}

// Reference for RemoveNearPointsComp: a point closer than 10 to the kept point before it is
// erased, and the kept point is then compared with the next one. m tracks size - 2, so the last
// point is never erased, and arrays of fewer than three points have m ≤ 0 and pass unchanged.
// (0,0),(3,0),(6,0),(100,0) becomes (0,0),(100,0), while (0,0),(100,0),(105,0) stays.
void RefRemoveNearPoints(CPointArray& p)
{
    long long m = static_cast<long long>(p.size()) - 2;
    for (long long i = 0; i < m;)
    {
        if (Dist(p[i], p[i + 1]) < 10.0)
        {
            p.erase(p.begin() + i + 1);
            --m;
        }
        else
            ++i;
    }
}

// Reference for ChamferCorners: a corner whose segments are both longer than 400 and whose
// directions differ (a reversal counts) is cut. The corner moves d back along the incoming segment
// and a point is inserted d along the outgoing one, so limit grows by one per cut.
void RefChamfer(CPointArray& p, double d)
{
    if (p.size() < 3)
        return;
    long long limit = static_cast<long long>(p.size()) - 2;
    for (long long i = 2; i - 2 < limit; ++i)
    {
        const CPoint p0 = p[i - 2], p1 = p[i - 1], p2 = p[i];
        const double a1 = Ang(p0, p1), a2 = Ang(p1, p2);
        if (Dist(p0, p1) > 400.0 && Dist(p1, p2) > 400.0 && a1 != a2)
        {
            p[i - 1] = CPoint(static_cast<int>(p1.x - std::cos(a1) * d),
                              static_cast<int>(p1.y - std::sin(a1) * d));
            p.insert(p.begin() + i, CPoint(static_cast<int>(p1.x + std::cos(a2) * d),
                                           static_cast<int>(p1.y + std::sin(a2) * d)));
            // The next window starts with the chamfer itself, at most 2d long, so it is never cut
            // again. The one after starts at the inserted point, so with d = 120 the following
            // corner only qualifies if its original incoming segment was longer than about 520.
            ++limit;
        }
    }
}

// Corner relief with the neighbour guard, one insertion at a time.
void RefCornerRelief(CPointArray& p, double D)
{
    // test measures the turn t between the incoming and outgoing directions, wrapped into [-π, π)
    // with ten-place constants and made absolute. A corner qualifies only if t exceeds the
    // threshold and both segments are at least 2D long.
    auto test = [D](CPoint u, CPoint v, CPoint w, CPoint& a, CPoint& b)
    {
        const double a1 = Ang(u, v), a2 = Ang(v, w);
        double t = a2 - a1;
        if (t >= 3.1415926535)
            t -= 6.283185307;
        if (t < -3.1415926535)
            t += 6.283185307;
        t = std::fabs(t);
        if (!(t > 0.8726646259722223 && 2 * D <= Dist(u, v) && 2 * D <= Dist(v, w)))
            return false;
        // D·t must also fit on both segments, which only matters for t above 2 because 2D is
        // already checked. With D = 260 and t = 3 this needs 780, so a 600-long segment passes the
        // first test and fails here.
        if (D * t > Dist(u, v) || D * t > Dist(v, w))
            return false;
        // a lies D·t back from v along the incoming segment and b lies D·t ahead along the
        // outgoing one, both truncated to int.
        a = CPoint(static_cast<int>(v.x - std::cos(a1) * D * t),
                   static_cast<int>(v.y - std::sin(a1) * D * t));
        b = CPoint(static_cast<int>(v.x + std::cos(a2) * D * t),
                   static_cast<int>(v.y + std::sin(a2) * D * t));
        return true;
    };
    // p.size() is read again after each insert; after a relief at i, the next corner tested is a,
    // b and the old w.
    for (size_t i = 2; i < p.size(); ++i)
    {
        CPoint a, b;
        if (test(p[i - 2], p[i - 1], p[i], a, b))
        {
            p[i - 1] = a;
            p.insert(p.begin() + i, b);
        }
    }
    // For a path that ends on its start, the corner at the start is tested last, from the final
    // segment into the first, using points the loop may already have moved.
    const size_t n = p.size();
    CPoint a, b;
    if (n >= 4 && p.front() == p.back() && test(p[n - 2], p[0], p[1], a, b))
    {
        // The rebuilt path starts and ends at b, with a just before the end: S, X, Y, S becomes b,
        // X, Y, a, b.
        p.pop_back();
        p.erase(p.begin());
        p.insert(p.begin(), b);
        p.push_back(a);
        p.push_back(b);
    }
}

// Polylines that exercise the passes: near points, short runs, zigzags that cross the
// next-but-one segment, straight runs and long segments with sharp turns.
CPointArray RandomPolyline(std::mt19937& rng, int n)
{
    // Kinds 0 and 1 both take the small step, so small steps come up twice as often as any other
    // kind; kind 5 scales small steps by 8, up to 200 per axis.
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<int> small(-25, 25);
    std::uniform_int_distribution<int> big(-3000, 3000);
    // The start point is pushed before the loop, so n of 0 or 1 still yields one point. For n
    // above 3, half the paths get the start appended, giving n + 1 points.
    CPointArray p;
    CPoint cur(0, 0);
    p.push_back(cur);
    for (int i = 1; i < n; ++i)
    {
        switch (kind(rng))
        {
        case 0:
        case 1:
            cur = CPoint(cur.x + small(rng), cur.y + small(rng));
            break;
        case 2:
            cur = CPoint(cur.x + 10, cur.y); // straight run along +x
            break;
        case 3:
            cur = CPoint(cur.x + big(rng), cur.y + big(rng));
            break;
        case 4:
            break; // duplicate
        default:
            cur = CPoint(cur.x + small(rng) * 8, cur.y + small(rng) * 8);
            break;
        }
        p.push_back(cur);
    }
    if (n > 3 && rng() % 2)
        p.push_back(p.front());
    return p;
}

TEST_F(CurvePassEquivalenceTest, SweepsMatchPointByPointRemoval)
{
    // The fixed seed replays the same 3000 inputs on every run, so a failing iteration can be
    // reproduced.
    std::mt19937 rng(20240611);
    // How often each pass changed its input, so the comparison is not vacuous.
    int nChanged[6] = {};
    for (int iter = 0; iter < 3000; ++iter)
    {
        // Sizes 0 to 59 include the empty, one-point and short arrays on which the passes return
        // early.
        const int n = static_cast<int>(rng() % 60);
        const CPointArray in = RandomPolyline(rng, n);
        SCOPED_TRACE(::testing::Message() << "iteration " << iter << ", " << n << " points");

        {
            // Each pass works on its own copy of the input and a fresh curve, so a mismatch in one
            // pass cannot carry into the next.
            CPointArray ref = in;
            RefSimplify(ref);
            nChanged[0] += ref != in;
            auto pCurve = MakeCurve(in);
            pCurve->Simplify();
            ASSERT_EQ(pCurve->Pts(), ref) << "Simplify";
            // SimplifyComp is checked on the same curve by overwriting its compensated array with
            // the input.
            pCurve->EditCompPts() = in;
            pCurve->SimplifyComp();
            ASSERT_EQ(pCurve->CompPts(), ref) << "SimplifyComp";
        }
        {
            CPointArray ref = in;
            RefRemoveCollinear(ref);
            nChanged[1] += ref != in;
            auto pCurve = MakeCurve(in);
            pCurve->RemoveCollinear();
            ASSERT_EQ(pCurve->Pts(), ref) << "RemoveCollinear";
        }
        {
            CPointArray ref = in;
            RefRemoveSelfIntersections(ref);
            nChanged[2] += ref != in;
            auto pCurve = MakeCurve(in);
            pCurve->RemoveSelfIntersections();
            ASSERT_EQ(pCurve->Pts(), ref) << "RemoveSelfIntersections";
        }
        {
            CPointArray ref = in;
            RefRemoveNearPoints(ref);
            nChanged[3] += ref != in;
            // This pass works on the compensated array, so the curve is built empty and only that
            // array is filled.
            auto pCurve = MakeCurve({});
            pCurve->EditCompPts() = in;
            pCurve->RemoveNearPointsComp();
            ASSERT_EQ(pCurve->CompPts(), ref) << "RemoveNearPointsComp";
        }
        {
            CPointArray ref = in;
            RefChamfer(ref, 120);
            nChanged[4] += ref != in;
            auto pCurve = MakeCurve(in);
            pCurve->ChamferCorners(120);
            ASSERT_EQ(pCurve->Pts(), ref) << "ChamferCorners";
        }
        {
            CPointArray ref = in;
            // CornerRelief takes no distance, so matching the reference run with D = 260 holds the
            // pass to that distance.
            RefCornerRelief(ref, 260.0);
            nChanged[5] += ref != in;
            auto pCurve = MakeCurve(in);
            pCurve->CornerRelief();
            ASSERT_EQ(pCurve->Pts(), ref) << "CornerRelief";
        }
    }
    // Each pass must have changed more than 100 of the 3000 inputs.
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(nChanged[i], 100) << "pass " << i;
}

// RemoveCollinear decides most direction comparisons in integers; these polylines hold the
// cases where only atan2 itself can: multiples of one vector off the axes, and long
// segments whose directions differ by less than atan2 can tell apart. The reference
// compares the atan2 results as the plain rule says.
TEST_F(CurvePassEquivalenceTest, RemoveCollinearMatchesAtan2OnHardDirections)
{
    // Same steps as RefRemoveCollinear, but the directions are compared as SegmentAngle values.
    auto refRemove = [](CPointArray& p)
    {
        if (p.size() < 2)
            return;
        if (p.size() == 2)
        {
            if (p[0] == p[1])
                p.pop_back();
            return;
        }
        for (size_t i = 1; i + 1 < p.size();)
        {
            if (SegmentAngle(p[i], p[i + 1]) == SegmentAngle(p[i - 1], p[i]))
                p.erase(p.begin() + i);
            else
                ++i;
        }
        if (p.size() == 2 && p[0] == p[1])
            p.pop_back();
    };

    std::mt19937 rng(7351);
    std::uniform_int_distribution<int> kind(0, 6);
    std::uniform_int_distribution<int> dir(-40, 40);
    std::uniform_int_distribution<int> mul(1, 1000);
    std::uniform_int_distribution<int> wobble(-2, 2);
    std::uniform_int_distribution<int> start(-500000000, 500000000);
    int nRemovedSkew = 0; // points dropped between directions that are not exactly parallel
    int nRemoved = 0;
    for (int iter = 0; iter < 20000; ++iter)
    {
        // A base direction (a, b) with components in [-40, 40]; (0, 0) is turned into (1, 0).
        int a = dir(rng), b = dir(rng);
        if (a == 0 && b == 0)
            a = 1;
        // nBig keeps both step components within 200,000,000, since |a|·nBig ≤ (|a|+|b|)·nBig ≤
        // 2e8. For (3, -4), nBig = 28,571,428 and the step is (85,714,284, -114,285,712).
        const int nBig = 200000000 / (std::abs(a) + std::abs(b));
        CPointArray in{CPoint(start(rng), start(rng))};
        const int n = 2 + static_cast<int>(rng() % 10);
        for (int i = 1; i < n; ++i)
        {
            long long dx = 0, dy = 0;
            switch (kind(rng))
            {
            case 0: // the same direction, a multiple of it
            {
                const int k = mul(rng);
                dx = static_cast<long long>(a) * k;
                dy = static_cast<long long>(b) * k;
                break;
            }
            case 1: // the opposite direction
                dx = -static_cast<long long>(a) * 3;
                dy = -static_cast<long long>(b) * 3;
                break;
            case 2: // along an axis
                (rng() % 2 ? dx : dy) = (rng() % 2 ? 1 : -1) * mul(rng);
                break;
            case 3: // no step
                break;
            case 4: // long and nearly parallel
            case 5:
                // The ±2 wobble makes long steps whose direction differs from (a, b) by less than
                // atan2 can resolve.
                dx = static_cast<long long>(a) * nBig + wobble(rng);
                dy = static_cast<long long>(b) * nBig + wobble(rng);
                break;
            default:
                dx = dir(rng) * 37;
                dy = dir(rng) * 37;
                break;
            }
            const CPoint& last = in.back();
            // The sum is formed in long long. A step that would leave ±2,000,000,000 on either
            // axis is taken backwards instead.
            long long x = last.x + dx, y = last.y + dy;
            if (x < -2000000000 || x > 2000000000 || y < -2000000000 || y > 2000000000)
            {
                x = last.x - dx;
                y = last.y - dy;
            }
            in.push_back(CPoint(static_cast<int>(x), static_cast<int>(y)));
        }

        CPointArray ref = in;
        refRemove(ref);
        nRemoved += ref != in;
        // A dropped point between segments with a nonzero cross product.
        for (size_t i = 1; i + 1 < in.size(); ++i)
        {
            // Differences of ints can reach about 4.3e9, so their products can exceed the 64-bit
            // range; the cross product is therefore formed in __int128.
            const long long ux = static_cast<long long>(in[i].x) - in[i - 1].x;
            const long long uy = static_cast<long long>(in[i].y) - in[i - 1].y;
            const long long vx = static_cast<long long>(in[i + 1].x) - in[i].x;
            const long long vy = static_cast<long long>(in[i + 1].y) - in[i].y;
            // Counts input points that the atan2 rule drops although their two segments are not
            // exactly parallel, checked on the input before any erase.
            if (static_cast<__int128>(ux) * vy != static_cast<__int128>(uy) * vx &&
                SegmentAngle(in[i - 1], in[i]) == SegmentAngle(in[i], in[i + 1]))
                ++nRemovedSkew;
        }
        auto pCurve = MakeCurve(in);
        pCurve->RemoveCollinear();
        ASSERT_EQ(pCurve->Pts(), ref) << "iteration " << iter;
    }
    // Across 20000 polylines, more than 1000 must change and more than 10 skew points must be
    // dropped, so both kinds of case are actually reached.
    EXPECT_GT(nRemoved, 1000);
    EXPECT_GT(nRemovedSkew, 10);
}
} // namespace

namespace
{
// The offset step works out each segment's shift once; the plain step works every corner out
// from both its segments' angles. Same points, also where the path does not end where it
// started.
TEST_F(CurvePassEquivalenceTest, OffsetStepMatchesCornerByCorner)
{
    std::mt19937 rng(515);
    for (int iter = 0; iter < 3000; ++iter)
    {
        // The scale cycles through 1, 100 and 100000. After scaling, each coordinate is divided by
        // 10 and shifted, so at scale 1 short steps truncate and neighbours can land on one point.
        const int nScale = (iter % 3 == 0) ? 1 : (iter % 3 == 1 ? 100 : 100000);
        CPointArray in = RandomPolyline(rng, 3 + static_cast<int>(rng() % 40));
        for (CPoint& q : in)
            q = CPoint(q.x * nScale / 10 + 1000000, q.y * nScale / 10 - 300000);
        // When RandomPolyline already closed the path, this can leave it ending on its start
        // twice.
        if (rng() % 2)
            in.push_back(in.front());
        const double dMm = (iter % 4 == 0) ? 0.35 : 0.5;
        for (BOOL bClockwise : {FALSE, TRUE})
        {
            SCOPED_TRACE(::testing::Message()
                         << "iteration " << iter << ", clockwise " << bClockwise);
            // d is dMm times 40: 0.5 gives 20 and 0.35 gives 14.
            const double d = dMm * 40.0;
            // The offset goes to the right for a counterclockwise path and to the left for a
            // clockwise one.
            const BOOL bRight = bClockwise ? FALSE : TRUE;
            const size_t n = in.size();
            CPointArray ref;
            // The first corner takes in[n-2] as the point before in[0], as if in[n-1] were the
            // start, whether or not the input ends there. RandomPolyline gives at least 3 points
            // here, so n - 2 is valid.
            const CPoint start[3] = {in[n - 2], in[0], in[1]};
            ref.push_back(CCurve::OffsetCornerPoint(start, d, bRight));
            // Each interior corner passes three consecutive points starting at in[k-1]. The last
            // point repeats the first, so ref has as many points as in.
            for (size_t k = 1; k + 1 < n; ++k)
                ref.push_back(CCurve::OffsetCornerPoint(&in[k - 1], d, bRight));
            ref.push_back(ref.front());

            auto pCurve = MakeCurve({});
            pCurve->m_bClosed = TRUE;
            pCurve->m_bClockwise = bClockwise;
            pCurve->EditCompPts() = in;
            pCurve->OffsetCompPath(dMm);
            ASSERT_EQ(pCurve->CompPts(), ref);
        }
    }
}
} // namespace
