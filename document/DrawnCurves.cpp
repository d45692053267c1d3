/*
 * Converts between document points and the millimetre and degree values the drawing dialogs use,
 * at 40 units per millimetre, and builds the pen curves for lines, rectangles and ellipses. Each
 * conversion that yields a point passes its coordinates through an int-range check first. A failed
 * check makes the conversion report FALSE instead of a wrapped coordinate, and makes
 * MakeDrawnEllipse return null.
 */
#include "document/DrawnCurves.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "geometry/GeomUtil.h"

namespace
{
constexpr double kPi = 3.1415926535;

// False for NaN as well.
bool FitsInt(double v)
{
    // Casting a double outside the int range to int is undefined behaviour, so every conversion
    // here checks with this before it casts.
    return v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX);
}

// Used by the exact 64-bit arithmetic of the division case in RefPointOnSegment.
bool FitsInt(long long v)
{
    return v >= INT_MIN && v <= INT_MAX;
}

// (trunc(x), trunc(y)) when both fit.
bool ToPoint(double x, double y, CPoint& pt)
{
    if (!FitsInt(x) || !FitsInt(y))
        return false;
    // The cast truncates toward zero: (12.9, -3.7) becomes (12, -3).
    pt = CPoint(static_cast<int>(x), static_cast<int>(y));
    return true;
}

std::unique_ptr<CCurve> NewDrawnCurve()
{
    // Every drawn curve starts selected and not an outline; the makers then fill its points and
    // compute its box.
    auto pCurve = std::make_unique<CCurve>();
    pCurve->m_nTool = TOOL_PEN;
    pCurve->m_bSelected = TRUE;
    pCurve->m_bOutline = FALSE;
    return pCurve;
}
} // namespace

BOOL RefPointOnSegment(const CPoint& p0, const CPoint& p1, const CRefPos& ref, CPoint& pt)
{
    // Any nMode other than FROM_START and FROM_END, invalid values included, takes the division
    // case.
    switch (ref.nMode)
    {
    case CRefPos::FROM_START:
    {
        // The difference is taken in 64 bits so that extreme ints cannot overflow. If p0 equals
        // p1, atan2(0, 0) is 0 and the point lies along +x. Example: p0 (0,0), p1 (0,100),
        // dFromStart 10 gives an angle of π/2 and a length of 400, so the point is (0, 400),
        // beyond the segment.
        const double a = std::atan2(static_cast<double>(static_cast<long long>(p1.y) - p0.y),
                                    static_cast<double>(static_cast<long long>(p1.x) - p0.x));
        const double dLength = ref.dFromStart * 40;
        return ToPoint(std::cos(a) * dLength + p0.x, std::sin(a) * dLength + p0.y, pt);
    }
    case CRefPos::FROM_END:
    {
        // The reversed difference measures from p1 back toward p0.
        const double a = std::atan2(static_cast<double>(static_cast<long long>(p0.y) - p1.y),
                                    static_cast<double>(static_cast<long long>(p0.x) - p1.x));
        const double dLength = ref.dFromEnd * 40;
        return ToPoint(std::cos(a) * dLength + p1.x, std::sin(a) * dLength + p1.y, pt);
    }
    default:
    {
        // A denominator of zero or below counts as 1. Example: p0 (0,0), p1 (10,-7) at 1/2 gives
        // (5, -3), because -7/2 truncates to -3.
        const long long d = std::max(ref.nDenominator, 1);
        // The product first, then the division, truncating toward zero. Both factors fit in
        // 33 bits, so the product fits in 64.
        const long long x = p0.x + (static_cast<long long>(p1.x) - p0.x) * ref.nNumerator / d;
        const long long y = p0.y + (static_cast<long long>(p1.y) - p0.y) * ref.nNumerator / d;
        if (!FitsInt(x) || !FitsInt(y))
            return FALSE;
        pt = CPoint(static_cast<int>(x), static_cast<int>(y));
        return TRUE;
    }
    }
}

CLineProps LinePropsBetween(const CPoint& first, const CPoint& second)
{
    CLineProps props;
    // The offsets keep every decimal: 50 units gives 1.25 mm.
    props.dX = static_cast<double>(static_cast<long long>(second.x) - first.x) / 40;
    props.dY = static_cast<double>(static_cast<long long>(second.y) - first.y) / 40;
    const double dDistance = DistanceInt(first.x, first.y, second.x, second.y);
    // Length and angle are cut toward zero, not rounded: 2.999 mm shows as 2.99 and -12.345° as
    // -12.34.
    props.dLength = std::trunc(dDistance * 100 / 40) / 100;
    props.dAngle = std::trunc(std::atan2(props.dY, props.dX) * 180 / kPi * 100) / 100;
    return props;
}

BOOL LineEndFromProps(const CPoint& first, const CLineProps& props, CPoint& end)
{
    // Only BY_POLAR uses length and angle; every other nMode uses dX and dY.
    if (props.nMode == CLineProps::BY_POLAR)
    {
        const double a = props.dAngle * kPi / 180;
        return ToPoint(std::cos(a) * props.dLength * 40 + first.x,
                       std::sin(a) * props.dLength * 40 + first.y, end);
    }
    return ToPoint(props.dX * 40 + first.x, props.dY * 40 + first.y, end);
}

BOOL RectCornerFromSize(const CPoint& first, const CPoint& dragged, double dWidth, double dHeight,
                        CPoint& corner)
{
    // The typed size keeps the direction the rectangle was dragged in.
    const double sx = dragged.x > first.x ? 1 : -1;
    // Equal coordinates count as the negative direction. Example: first (100,100), dragged
    // (50,200), 2 by 3 mm gives the corner (20, 220).
    const double sy = dragged.y > first.y ? 1 : -1;
    return ToPoint(sx * dWidth * 40 + first.x, sy * dHeight * 40 + first.y, corner);
}

double TextAngleBetween(const CPoint& first, const CPoint& second)
{
    const double a = std::atan2(static_cast<double>(static_cast<long long>(second.y) - first.y),
                                static_cast<double>(static_cast<long long>(second.x) - first.x));
    // Example: 33.69° becomes 33.6.
    return std::trunc(a * 180 / kPi * 10) / 10;
}

std::unique_ptr<CCurve> MakeDrawnLine(const CPoint& a, const CPoint& b)
{
    auto pCurve = NewDrawnCurve();
    pCurve->Pts() = {a, b};
    pCurve->CalcBoundingBox();
    return pCurve;
}

std::unique_ptr<CCurve> MakeDrawnRect(const CPoint& p1, const CPoint& p2)
{
    auto pCurve = NewDrawnCurve();
    // The repeated first point closes the outline in its points as well as in the flag.
    pCurve->Pts() = {p1, CPoint(p1.x, p2.y), p2, CPoint(p2.x, p1.y), p1};
    pCurve->m_bClosed = TRUE;
    pCurve->CalcBoundingBox();
    return pCurve;
}

std::unique_ptr<CCurve> MakeDrawnEllipse(const CPoint& c, double a, double b)
{
    // This is the quarter circumference, in mm, of the radius-a circle. a = 10 gives trunc(15.7) =
    // 15, which is raised to 20; a = 100 gives 157 points.
    const double dCount = std::trunc(a * 2 * kPi * 0.25);
    // The negated comparison refuses a NaN count as well.
    if (!(dCount <= static_cast<double>(kMaxEllipsePoints)))
        return nullptr;
    // A negative a gives a negative count, which also becomes 20.
    const int n = std::max(static_cast<int>(dCount), 20);
    // The farthest a point can lie from the centre, checked before anything is made.
    if (!FitsInt(std::fabs(a) * 40 + std::fabs(static_cast<double>(c.x))) ||
        !FitsInt(std::fabs(b) * 40 + std::fabs(static_cast<double>(c.y))))
        return nullptr;
    auto pCurve = NewDrawnCurve();
    CPointArray& pts = pCurve->Pts();
    // One more than n, for the closing point.
    pts.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i)
    {
        const double t = i * 2 * kPi / n;
        // The range check above bounds every coordinate, so these truncating casts stay in range.
        pts.push_back(CPoint(static_cast<int>(std::cos(t) * a * 40 + c.x),
                             static_cast<int>(std::sin(t) * b * 40 + c.y)));
    }
    pts.push_back(pts.front());
    pCurve->m_bClosed = TRUE;
    pCurve->CalcBoundingBox();
    return pCurve;
}
