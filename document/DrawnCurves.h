// The geometry of the drawing tools: the lines, rectangles and ellipses they add, the point
// placed at a reference position on a segment, and the values their dialogs show and return.
// A value typed into a dialog that would put a point outside the int range gives no point.
#pragma once

#include <memory>

#include "geometry/Curve.h"
#include "platform/Types.h"

// A reference position on a segment, as the reference-point dialog gives it.
struct CRefPos
{
    enum Mode : int
    {
        DIVISION = 0,   // numerator / denominator of the way from start to end
        FROM_START = 1, // a length in mm from the start toward the end
        FROM_END = 2,   // a length in mm from the end toward the start
    };
    int nMode = DIVISION;
    int nNumerator = 1;
    int nDenominator = 2;
    double dFromStart = 10.0;
    double dFromEnd = 10.0;
};

// The point at the reference position on the segment p0 → p1; beyond the segment when a
// length is longer than it. FALSE when the point would leave the int range.
BOOL RefPointOnSegment(const CPoint& p0, const CPoint& p1, const CRefPos& ref, CPoint& pt);

// A line's end relative to its start, as the line dialog shows and takes it (mm, degrees).
struct CLineProps
{
    enum Mode : int
    {
        BY_DELTA = 0, // dX and dY
        BY_POLAR = 1, // length and angle
    };
    int nMode = BY_DELTA;
    double dX = 0.0;
    double dY = 0.0;
    double dLength = 0.0;
    double dAngle = 0.0;
};

// What the dialog shows for a line from first to second: the offset with all decimals, the
// length and the angle cut to two decimals.
CLineProps LinePropsBetween(const CPoint& first, const CPoint& second);
// The end the dialog's values give, by its mode; FALSE outside the int range.
BOOL LineEndFromProps(const CPoint& first, const CLineProps& props, CPoint& end);
// The corner opposite first of a rectangle of the typed size (mm), drawn toward dragged.
BOOL RectCornerFromSize(const CPoint& first, const CPoint& dragged, double dWidth, double dHeight,
                        CPoint& corner);
// The direction from first to second in degrees, cut to one decimal.
double TextAngleBetween(const CPoint& first, const CPoint& second);

// New curves of the drawing tools: tool SP1, selected, not an outline, box computed.
std::unique_ptr<CCurve> MakeDrawnLine(const CPoint& a, const CPoint& b);
// The closed five-point rectangle (x1, y1), (x1, y2), (x2, y2), (x2, y1), (x1, y1).
std::unique_ptr<CCurve> MakeDrawnRect(const CPoint& p1, const CPoint& p2);
// The closed ellipse around c with semi-axes a and b (mm), counter-clockwise from the
// positive x side, with a point per mm of a quarter of the radius-a circle (20 at least).
// Null when it would need more than kMaxEllipsePoints points or leave the int range.
std::unique_ptr<CCurve> MakeDrawnEllipse(const CPoint& c, double a, double b);
constexpr long long kMaxEllipsePoints = 1000000;
