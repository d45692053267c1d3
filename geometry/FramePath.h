// CFramePath gathers the points of one outer-frame or box path while a frame is built: it
// truncates each coordinate as it stores it and notes any point outside the coordinate
// range, so that a builder can refuse the whole frame before the piece changes.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "geometry/Curve.h"

class CFramePath
{
public:
    // Pi as the frame geometry writes it; results are truncated, so the digits matter.
    static constexpr double kPi = 3.1415926535;
    // Frame points stay well inside the int range, so that sums and differences of two of
    // them still fit; a single length (a margin, a radius, the cutter) is far smaller.
    static constexpr double kMaxCoord = 1.0e9;
    static constexpr double kMaxLength = 1.0e8;
    // More points than this only come from nonsensical values (a tiny notch spacing, a
    // fillet kilometres wide) and would exhaust memory.
    static constexpr double kMaxPoints = 1.0e6;

    // A finite length, in units, that a frame can be built from.
    static bool IsLength(double dUnits)
    {
        return std::isfinite(dUnits) && std::fabs(dUnits) <= kMaxLength;
    }
    static bool IsCoord(double d) { return std::fabs(d) <= kMaxCoord; } // false for NaN

    void Add(double x, double y);
    // False once a point fell outside the coordinate range.
    bool Fits() const { return m_bFits; }
    std::size_t Size() const { return m_pts.size(); }
    // Makes the last point the first one, so a closed path really closes.
    void CloseOnStart();

    // A closed SP3 milling curve holding the points, flagged as an outer contour.
    std::unique_ptr<CCurve> TakeCurve();
    // Gives a frame curve the frame's box rather than the extent of its points.
    static void SetBox(CCurve& curve, int nMinX, int nMaxX, int nMinY, int nMaxY);

    // Shows a builder's refusal in the user's language.
    static void ShowFailure(const std::string& strChinese, const std::string& strEnglish);

    // While one lives, the builders on this thread refuse without showing it: frames built
    // only to try a setting.
    class CQuiet
    {
    public:
        CQuiet();
        ~CQuiet();
        CQuiet(const CQuiet&) = delete;
        CQuiet& operator=(const CQuiet&) = delete;

    private:
        bool m_bWasQuiet;
    };

private:
    CPointArray m_pts;
    bool m_bFits = true;
};
