/*
 * Tests the free geometry helpers: the world-to-screen transform and its inverse, driven by view
 * values in g_Settings; segment crossing and line intersection tests; rounding that saturates
 * outside the int range; ASCII character classes; and a timed delay. ViewScope sets the view
 * globals for one scope and restores them in its destructor, so a test that changes the view does
 * not leak those values into later tests.
 */
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "platform/Timing.h"

namespace
{
// Sets the view values the transform reads and restores them afterwards.
class ViewScope
{
public:
    // Saves the current values before overwriting them, so nested scopes restore in reverse order.
    ViewScope(double dScale, int nScrollX, int nScrollY, int nClientH)
        : m_dScale(g_Settings.m_dScale), m_nX(g_Settings.m_nScrollX), m_nY(g_Settings.m_nScrollY),
          m_nH(g_Settings.m_nClientH)
    {
        g_Settings.m_dScale = dScale;
        g_Settings.m_nScrollX = nScrollX;
        g_Settings.m_nScrollY = nScrollY;
        g_Settings.m_nClientH = nClientH;
    }
    ~ViewScope()
    {
        g_Settings.m_dScale = m_dScale;
        g_Settings.m_nScrollX = m_nX;
        g_Settings.m_nScrollY = m_nY;
        g_Settings.m_nClientH = m_nH;
    }

private:
    double m_dScale;
    int m_nX, m_nY, m_nH;
};
} // namespace

TEST(ScreenTransform, OriginAndRoundTrip)
{
    ViewScope view(1.0, 0, 0, 600);
    // At scale 1 with no scroll, the world origin lands 80 pixels from the left and 50 above the
    // client bottom, at 600 − 50.
    EXPECT_EQ(WorldToScreen(0, 0), CPoint(80, 550));
    EXPECT_EQ(ScreenToWorld(80, 550), CPoint(0, 0));
}

TEST(ScreenTransform, Table)
{
    struct Case
    {
        const char* name;
        double scale;
        int scrollX, scrollY, clientH;
        int wx, wy;
        CPoint screen;
    };
    // The cases fit x = wx·scale + 80 − scrollX and y = clientH − 50 − wy·scale − scrollY. For the
    // pan case that gives 50 + 80 − 30 = 100 and 400 − 50 − 50 − 20 = 280.
    const Case cases[] = {
        // −0.7 truncates to 0, not −1: the column left of the margin shares pixel 0.
        {"truncates toward zero", 0.1, 0, 0, 600, -807, 0, CPoint(0, 550)},
        {"pan moves left and up", 0.5, 30, 20, 400, 100, 100, CPoint(100, 280)},
        {"y above the client", 2.0, 0, 0, 100, 0, 100, CPoint(80, -150)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ViewScope view(c.scale, c.scrollX, c.scrollY, c.clientH);
        EXPECT_EQ(WorldToScreen(c.wx, c.wy), c.screen);
    }
}

TEST(ScreenTransform, InverseTruncatesAndSaturates)
{
    ViewScope view(0.3, 0, 0, 600);
    // (−1 + 0) / 0.3 = −3.33 → −3; the numerator is formed in integers.
    EXPECT_EQ(ScreenToWorld(79, 550), CPoint(-3, 0));
    // A huge coordinate at a big scale saturates instead of overflowing.
    ViewScope big(1000.0, 0, 0, 600);
    // Both coordinates overflow upward: the y formula subtracts wy·scale, so INT_MIN in world y
    // also saturates to INT_MAX.
    EXPECT_EQ(WorldToScreen(INT_MAX, INT_MIN), CPoint(INT_MAX, INT_MAX));
}

TEST(SegmentsIntersect, Table)
{
    struct Case
    {
        const char* name;
        double a[4], b[4];
        BOOL expected;
    };
    // Only a proper crossing of both interiors counts; touching at an end, one end lying on the
    // other segment, and a collinear overlap all give FALSE.
    const Case cases[] = {
        {"X crossing", {0, 0, 10, 10}, {0, 10, 10, 0}, TRUE},
        {"shared end point", {0, 0, 10, 10}, {10, 10, 20, 0}, FALSE},
        {"end point on the other segment", {0, 0, 10, 0}, {5, 0, 5, 7}, FALSE},
        {"collinear overlap", {0, 0, 10, 0}, {5, 0, 15, 0}, FALSE},
        {"two verticals", {0, 0, 0, 10}, {0, 5, 0, 15}, FALSE},
        {"vertical at the other's end x", {10, -5, 10, 5}, {0, 0, 10, 3}, FALSE},
        {"vertical crossing", {5, -5, 5, 5}, {0, 0, 10, 3}, TRUE},
        {"disjoint", {0, 0, 1, 1}, {5, 0, 6, -1}, FALSE},
        // A closed triangle's last and first segments meet at the start point only; the
        // slope arithmetic alone calls this a crossing.
        {"triangle first and last segment", {11, 4, 1, 1}, {1, 1, 8, 12}, FALSE},
        {"shared start far out", {104, 64, 101, 57}, {101, 57, 198, 88}, FALSE},
        {"far coordinates",
         {-2000000000, -2000000000, 2000000000, 2000000000},
         {-2000000000, 2000000000, 2000000000, -2000000000},
         TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SegmentsIntersect(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
                  c.expected);
        // The result does not depend on the order of the segments or their ends.
        EXPECT_EQ(SegmentsIntersect(c.b[2], c.b[3], c.b[0], c.b[1], c.a[0], c.a[1], c.a[2], c.a[3]),
                  c.expected);
    }
}

TEST(SegmentsIntersect, TouchingIntegerSegmentsNeverCross)
{
    // Exhaustive over small integer triangles: the closing segment and the first segment
    // share the start point and must not count as crossing.
    int nFalse = 0;
    // Four origins with 13 × 13 × 13 × 5 shapes each: x, y and u step by 1 and v by 3, all from −6
    // to 6. nFalse counts wrong crossings.
    for (const CPoint o : {CPoint(0, 0), CPoint(1, 1), CPoint(101, 57), CPoint(-1000, 333)})
        for (int x = -6; x <= 6; ++x)
            for (int y = -6; y <= 6; ++y)
                for (int u = -6; u <= 6; ++u)
                    for (int v = -6; v <= 6; v += 3)
                    {
                        // The first segment ends at o and the second starts there, as a closed
                        // triangle's last and first sides do.
                        if (SegmentsIntersect(o.x + x, o.y + y, o.x, o.y, o.x, o.y, o.x + u,
                                              o.y + v))
                            ++nFalse;
                    }
    EXPECT_EQ(nFalse, 0);
}

TEST(SegmentsCrossTrimmed, Table)
{
    struct Case
    {
        const char* name;
        double a[4], b[4];
        BOOL expected;
    };
    // A crossing within half a unit of an end, or on a segment only 1.9 long, is not counted; only
    // a crossing well inside both segments is.
    const Case cases[] = {
        {"short segment", {0, 0, 1.9, 0}, {1, -5, 1, 5}, FALSE},
        {"shared vertex at an angle", {0, 0, 10, 0}, {0, 0, 10, 10}, FALSE},
        {"crossing half a unit from an end", {0, 0, 10, 0}, {9.5, -5, 9.5, 5}, FALSE},
        {"clear crossing", {0, 0, 10, 0}, {5, -5, 6, 5}, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            SegmentsCrossTrimmed(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
            c.expected);
    }
}

TEST(LineIntersection, Table)
{
    struct Case
    {
        const char* name;
        double p[8];
        double x, y;
    };
    // Parallel or identical lines return the first line's end point rather than failing.
    const Case cases[] = {
        {"parallel gives the first line's end", {0, 0, 10, 10, 0, 5, 10, 15}, 10, 10},
        {"identical lines", {0, 0, 10, 10, 0, 0, 10, 10}, 10, 10},
        {"both vertical", {1, 0, 1, 5, 3, 0, 3, 5}, 1, 5},
        {"vertical and horizontal", {4, -10, 4, 10, -3, 2, 9, 2}, 4, 2},
        {"horizontal and vertical", {-3, 2, 9, 2, 4, -10, 4, 10}, 4, 2},
        {"oblique", {0, 0, 2, 2, 0, 2, 2, 0}, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DPoint pt =
            LineIntersection(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7]);
        EXPECT_DOUBLE_EQ(pt.x, c.x);
        EXPECT_DOUBLE_EQ(pt.y, c.y);
    }
}

TEST(Between, StrictBounds)
{
    // The bounds may come in either order, and a value equal to either bound is not between them.
    EXPECT_TRUE(IsStrictlyBetween(1, 0, 2));
    EXPECT_TRUE(IsStrictlyBetween(1, 2, 0));
    EXPECT_FALSE(IsStrictlyBetween(0, 0, 2));
    EXPECT_FALSE(IsStrictlyBetween(2, 2, 0));
    EXPECT_FALSE(IsStrictlyBetween(1, 1, 1));
}

TEST(Distance, IntegerDifferencesDoNotOverflow)
{
    EXPECT_DOUBLE_EQ(Distance(0, 0, 3, 4), 5.0);
    EXPECT_DOUBLE_EQ(DistanceInt(0, 0, -3, -4), 5.0);
    // INT_MAX − INT_MIN would overflow in int; the result 4294967295 shows that the difference is
    // taken in a wider type.
    EXPECT_DOUBLE_EQ(DistanceInt(INT_MIN, 0, INT_MAX, 0), 4294967295.0);
}

TEST(Rounding, Table)
{
    struct Case
    {
        double v;
        int away, up;
    };
    // The case −2.5 shows the difference: rounding away from zero gives −3, while rounding half up
    // gives −2, as floor(v + 0.5) does.
    const Case cases[] = {
        {2.5, 3, 3},   {-2.5, -3, -2}, {-2.6, -3, -3}, {-0.4, 0, 0},
        {-0.5, -1, 0}, {0.49, 0, 0},   {-3.0, -3, -3}, {-1.5, -2, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(RoundHalfAway(c.v), c.away);
        EXPECT_EQ(RoundHalfUp(c.v), c.up);
        EXPECT_EQ(RoundHalfUp(c.v), static_cast<int>(std::floor(c.v + 0.5)));
    }
    EXPECT_EQ(RoundHalfUp(6e75), 1);
    EXPECT_EQ(RoundHalfUp(-6e75), 1);
    // Outside the int range the result saturates instead of being undefined.
    EXPECT_EQ(RoundHalfUp(1e20), INT_MAX);
    EXPECT_EQ(RoundHalfAway(-1e20), INT_MIN);
    // A NaN truncates to 0.
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
}

TEST(CharClasses, TokenizerSets)
{
    // Covers every byte value, including those above 127 that are negative as char.
    for (int c = 0; c < 256; ++c)
    {
        const char ch = static_cast<char>(c);
        const bool bLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool bNumber = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
        EXPECT_EQ(IsAsciiLetter(ch), bLetter ? TRUE : FALSE) << c;
        EXPECT_EQ(IsNumberChar(ch), bNumber ? TRUE : FALSE) << c;
    }
}

TEST(DelayMicroseconds, WaitsAtLeastTheTime)
{
    const auto a = QueryPerformanceCounter();
    DelayMicroseconds(300);
    const auto b = QueryPerformanceCounter();
    // The tick count for 300 µs, rounded down, is the least elapsed count allowed.
    EXPECT_GE(b - a, QueryPerformanceFrequency() * 300 / 1000000);
    // Zero and negative delays must still return.
    DelayMicroseconds(0);
    DelayMicroseconds(-5);
}
