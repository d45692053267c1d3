// Free geometry helpers shared by the whole system: the world-to-screen transform of the
// drawing view and its inverse, segment and line intersections, distances, the two
// rounding rules, hashing points, the character classes of the plot-file tokenizer and a
// busy-wait.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/Types.h"

struct DPoint
{
    double x = 0.0;
    double y = 0.0;
};

// Truncates toward zero; values beyond the int range saturate and NaN gives 0, so a wild
// double never becomes undefined behaviour. Inline: the offset code calls it per point.
inline int TruncToInt(double v)
{
    if (v != v)
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// Adds as the 32-bit machine does, wrapping instead of being undefined; coordinates from
// files are not range-checked everywhere.
inline int WrapAdd(int a, int b)
{
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

// A point's two coordinates as one word, one-to-one.
inline std::uint64_t PointBits(const CPoint& p)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
           static_cast<std::uint32_t>(p.y);
}

// Spreads every bit of v over the whole word, one-to-one, so that values differing in a few
// bits hash, or add up, far apart.
inline std::uint64_t MixBits(std::uint64_t v)
{
    v += 0x9E3779B97F4A7C15ull;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return v ^ (v >> 31);
}

// Drawing units (1/40 mm, y up) to client pixels (y down) and back; both truncate.
CPoint WorldToScreen(int x, int y);
CPoint ScreenToWorld(int x, int y);

// Inline for the same reason: every offset corner is one.
inline DPoint LineIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4)
{
    const double dx1 = x2 - x1;
    const double dx2 = x4 - x3;
    if (dx1 == 0.0 && dx2 == 0.0)
        return {x2, y2};
    if (dx1 == 0.0)
    {
        const double k2 = (y4 - y3) / dx2;
        return {x1, k2 * (x1 - x3) + y3};
    }
    if (dx2 == 0.0)
    {
        const double k1 = (y2 - y1) / dx1;
        return {x3, (x3 - x1) * k1 + y1};
    }
    const double k1 = (y2 - y1) / dx1;
    const double k2 = (y4 - y3) / dx2;
    if (k1 == k2)
        return {x2, y2};
    const double x = ((y3 - y1) - (k2 * x3 - k1 * x1)) / (k1 - k2);
    return {x, (x - x1) * k1 + y1};
}
// A proper crossing: segments that only touch or overlap collinearly do not intersect.
BOOL SegmentsIntersect(double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                       double bx2, double by2);
// The same test on integer points: the same answer, without converting back and forth.
BOOL SegmentsIntersect(const CPoint& a1, const CPoint& a2, const CPoint& b1, const CPoint& b2);
// The same test on both segments shortened by one unit at each end.
BOOL SegmentsCrossTrimmed(double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                          double bx2, double by2);
bool IsStrictlyBetween(double v, double a, double b);

double Distance(double x1, double y1, double x2, double y2);
double DistanceInt(int x1, int y1, int x2, int y2);

// Halves away from zero: 2.5 → 3, −2.5 → −3.
int RoundHalfAway(double v);
// Halves up: 2.5 → 3, −2.5 → −2; beyond ±5e75 the result is 1. Inline: the offset code
// rounds every point with it.
inline int RoundHalfUp(double v)
{
    if (v > 5e75 || v < -5e75)
        return 1;
    if (v >= 0)
        return TruncToInt(v + 0.5);
    const double w = v - 0.5;
    const int n = TruncToInt(w);
    if (w == std::trunc(w) && n != 2147483647)
        return n + 1;
    return n;
}

// Sign of the turn p → q → r (1 left, −1 right, 0 straight), exact for every int input.
// Inline: the path checks ask it for every pair of segments they compare.
inline int TurnSign(const CPoint& p, const CPoint& q, const CPoint& r)
{
    // Coordinates within 2^30 keep the products within 63 bits, as drawings always do.
    constexpr int kSmall = 1 << 30;
    if (p.x > -kSmall && p.x < kSmall && p.y > -kSmall && p.y < kSmall && q.x > -kSmall &&
        q.x < kSmall && q.y > -kSmall && q.y < kSmall && r.x > -kSmall && r.x < kSmall &&
        r.y > -kSmall && r.y < kSmall)
    {
        const long long c =
            (static_cast<long long>(q.x) - p.x) * (static_cast<long long>(r.y) - p.y) -
            (static_cast<long long>(q.y) - p.y) * (static_cast<long long>(r.x) - p.x);
        return c > 0 ? 1 : (c < 0 ? -1 : 0);
    }
    const __int128 ux = static_cast<long long>(q.x) - p.x;
    const __int128 uy = static_cast<long long>(q.y) - p.y;
    const __int128 vx = static_cast<long long>(r.x) - p.x;
    const __int128 vy = static_cast<long long>(r.y) - p.y;
    const __int128 c = ux * vy - uy * vx;
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

BOOL IsAsciiLetter(char c);
BOOL IsNumberChar(char c);

// Spins on the high-resolution counter; never sleeps or yields.
void DelayMicroseconds(int nMicroseconds);
