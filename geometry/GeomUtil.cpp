/*
 * Implements the drawing-view transforms, segment crossing tests, distances, rounding and a
 * counter-based wait. The crossing tests first decide touching and collinear cases exactly by turn
 * signs, then let SlopeCrossing confirm a proper crossing with slope arithmetic and its 1e-6
 * tolerances. The transforms read the scale, scroll and client height from g_Settings at each
 * call.
 */
#include "geometry/GeomUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "geometry/Settings.h"
#include "platform/Timing.h"

CPoint WorldToScreen(int x, int y)
{
    const double dScale = g_Settings.m_dScale;
    // Applies a fixed 80-pixel left and 50-pixel bottom inset, and flips y against the client
    // height. Example: scale 0.5, x = 200 and no scroll give sx = 100 + 80 = 180.
    double sx = x * dScale + 80.0 - g_Settings.m_nScrollX;
    double sy = g_Settings.m_nClientH - y * dScale - 50.0 - g_Settings.m_nScrollY;
    return CPoint(TruncToInt(sx), TruncToInt(sy));
}

CPoint ScreenToWorld(int x, int y)
{
    const double dScale = g_Settings.m_dScale;
    // The numerators stay integers, formed wide enough not to overflow.
    long long nx = static_cast<long long>(g_Settings.m_nScrollX) + x - 80;
    long long ny = static_cast<long long>(g_Settings.m_nClientH) - g_Settings.m_nScrollY - y - 50;
    // Inverts WorldToScreen: sx = 180 at scale 0.5 with no scroll gives (180 - 80) / 0.5 = 200.
    return CPoint(TruncToInt(static_cast<double>(nx) / dScale),
                  TruncToInt(static_cast<double>(ny) / dScale));
}

bool IsStrictlyBetween(double v, double a, double b)
{
    if (b > a)
        return a < v && v < b;
    if (a > b)
        return b < v && v < a;
    return false;
}

namespace
{
bool IsIntegral32(double v)
{
    // Range and integrality both hold only when the long long casts in Orientation are exact.
    return v >= -2147483648.0 && v <= 2147483647.0 && v == std::trunc(v);
}

// Sign of the turn P→Q→R: exact for integer inputs, else in long double.
int Orientation(double px, double py, double qx, double qy, double rx, double ry)
{
    if (IsIntegral32(px) && IsIntegral32(py) && IsIntegral32(qx) && IsIntegral32(qy) &&
        IsIntegral32(rx) && IsIntegral32(ry))
    {
        // Differences of 32-bit values need 33 bits and their products up to 66 bits, hence the
        // 128-bit arithmetic.
        const __int128 ux = static_cast<long long>(qx) - static_cast<long long>(px);
        const __int128 uy = static_cast<long long>(qy) - static_cast<long long>(py);
        const __int128 vx = static_cast<long long>(rx) - static_cast<long long>(px);
        const __int128 vy = static_cast<long long>(ry) - static_cast<long long>(py);
        const __int128 cross = ux * vy - uy * vx;
        return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    }
    const long double cross =
        (static_cast<long double>(qx) - px) * (static_cast<long double>(ry) - py) -
        (static_cast<long double>(qy) - py) * (static_cast<long double>(rx) - px);
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

// The slope test of the crossing rule, with its tolerances.
BOOL SlopeCrossing(double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                   double bx2, double by2)
{
    // A near-vertical segment a is treated as vertical: its x must lie strictly inside b's x span,
    // and b's height there strictly inside a's y span.
    if (std::fabs(ax1 - ax2) < 1e-6)
    {
        if (std::fabs(bx1 - bx2) < 1e-6)
            return FALSE;
        if (!IsStrictlyBetween(ax1, bx1, bx2))
            return FALSE;
        const double y = (by2 - by1) / (bx2 - bx1) * (ax1 - bx1) + by1;
        return IsStrictlyBetween(y, ay1, ay2) ? TRUE : FALSE;
    }
    if (std::fabs(bx1 - bx2) < 1e-6)
    {
        if (!IsStrictlyBetween(bx1, ax1, ax2))
            return FALSE;
        const double y = (ay2 - ay1) / (ax2 - ax1) * (bx1 - ax2) + ay2;
        return IsStrictlyBetween(y, by1, by2) ? TRUE : FALSE;
    }
    const double k1 = (ay2 - ay1) / (ax2 - ax1);
    const double k2 = (by2 - by1) / (bx2 - bx1);
    // Slopes within 1e-6 count as parallel, collinear overlaps included, and give no crossing.
    if (std::fabs(k1 - k2) < 1e-6)
        return FALSE;
    // Solves k1(x - ax1) + ay1 = k2(x - bx1) + by1; with neither segment vertical, an x inside
    // both x spans puts the point on both segments.
    const double x = ((by1 - ay1) - (k2 * bx1 - k1 * ax1)) / (k1 - k2);
    return (IsStrictlyBetween(x, ax1, ax2) && IsStrictlyBetween(x, bx1, bx2)) ? TRUE : FALSE;
}
} // namespace

BOOL SegmentsIntersect(double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                       double bx2, double by2)
{
    // Touching and collinear cases are decided exactly first: the slope arithmetic alone
    // can report a crossing for segments that only share an end point.
    const int o1 = Orientation(ax1, ay1, ax2, ay2, bx1, by1);
    const int o2 = Orientation(ax1, ay1, ax2, ay2, bx2, by2);
    const int o3 = Orientation(bx1, by1, bx2, by2, ax1, ay1);
    const int o4 = Orientation(bx1, by1, bx2, by2, ax2, ay2);
    // A zero turn means an end point lies on the other segment's line: a touch or a collinear
    // overlap.
    if (o1 == 0 || o2 == 0 || o3 == 0 || o4 == 0)
        return FALSE;
    // Equal signs put both ends of one segment on the same side of the other's line.
    if (o1 == o2 || o3 == o4)
        return FALSE;
    return SlopeCrossing(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
}

BOOL SegmentsIntersect(const CPoint& a1, const CPoint& a2, const CPoint& b1, const CPoint& b2)
{
    // A proper crossing lies inside both boxes; most pairs are told apart here.
    if (std::max(a1.x, a2.x) < std::min(b1.x, b2.x) ||
        std::max(b1.x, b2.x) < std::min(a1.x, a2.x) ||
        std::max(a1.y, a2.y) < std::min(b1.y, b2.y) || std::max(b1.y, b2.y) < std::min(a1.y, a2.y))
        return FALSE;
    const int o1 = TurnSign(a1, a2, b1);
    const int o2 = TurnSign(a1, a2, b2);
    const int o3 = TurnSign(b1, b2, a1);
    const int o4 = TurnSign(b1, b2, a2);
    if (o1 == 0 || o2 == 0 || o3 == 0 || o4 == 0)
        return FALSE;
    if (o1 == o2 || o3 == o4)
        return FALSE;
    return SlopeCrossing(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y);
}

BOOL SegmentsCrossTrimmed(double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                          double bx2, double by2)
{
    // Below 2 units, trimming one unit at each end would leave nothing or reverse the segment.
    if (Distance(ax1, ay1, ax2, ay2) < 2.0 || Distance(bx1, by1, bx2, by2) < 2.0)
        return FALSE;
    // Moves each end one unit inward along its direction, so (0, 0) to (10, 0) becomes (1, 0) to
    // (9, 0); the turn-sign pretest is skipped.
    const double a = std::atan2(ay2 - ay1, ax2 - ax1);
    const double ca = std::cos(a), sa = std::sin(a);
    ax1 += ca;
    ay1 += sa;
    ax2 -= ca;
    ay2 -= sa;
    const double b = std::atan2(by2 - by1, bx2 - bx1);
    const double cb = std::cos(b), sb = std::sin(b);
    bx1 += cb;
    by1 += sb;
    bx2 -= cb;
    by2 -= sb;
    return SlopeCrossing(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
}

double Distance(double x1, double y1, double x2, double y2)
{
    const double dx = std::fabs(x1 - x2);
    const double dy = std::fabs(y1 - y2);
    return std::sqrt(dx * dx + dy * dy);
}

double DistanceInt(int x1, int y1, int x2, int y2)
{
    // Differences of far-apart coordinates do not fit 32 bits.
    const double dx = static_cast<double>(static_cast<long long>(x1) - x2);
    const double dy = static_cast<double>(static_cast<long long>(y1) - y2);
    return std::sqrt(dx * dx + dy * dy);
}

int RoundHalfAway(double v)
{
    // Examples: -2.4 becomes -2.9 and truncates to -2; 2.49 becomes 2.99 and gives 2.
    if (v < 0)
        return TruncToInt(v - 0.5);
    return TruncToInt(v + 0.5);
}

BOOL IsAsciiLetter(char c)
{
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? TRUE : FALSE;
}

BOOL IsNumberChar(char c)
{
    // A sign or point counts anywhere, so this only classifies characters and does not check a
    // number's form.
    return ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+') ? TRUE : FALSE;
}

void DelayMicroseconds(int nMicroseconds)
{
    const double dFreq = static_cast<double>(QueryPerformanceFrequency());
    const std::int64_t nStart = QueryPerformanceCounter();
    // Compares elapsed seconds, ticks divided by ticks per second, with the wait; a zero or
    // negative wait returns on the first check.
    const double dWait = nMicroseconds * 1e-6;
    for (;;)
    {
        const std::int64_t nNow = QueryPerformanceCounter();
        if (static_cast<double>(nNow - nStart) / dFreq >= dWait)
            return;
    }
}
