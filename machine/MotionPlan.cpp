#include "machine/MotionPlan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "geometry/GeomUtil.h"
#include "geometry/MachineSegment.h"
#include "geometry/Settings.h"

std::int32_t g_nJobMaxX = 0;
std::int32_t g_nJobMaxY = 0;

namespace
{
constexpr double kPi = 3.1415926535;
constexpr double k2Pi = 6.283185307;

using SegList = std::vector<MachineSegment>;

std::int32_t ClampInt(long long v)
{
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Positions at the int32 limits are possible after clamping; their differences and
// lengths are formed in 64 bits and clamped.
std::int32_t Delta(std::int32_t a, std::int32_t b)
{
    return ClampInt(static_cast<long long>(a) - b);
}

std::int32_t AxisLen(std::int32_t nDx, std::int32_t nDy)
{
    return ClampInt(std::max(std::llabs(nDx), std::llabs(nDy)));
}

double Degrees(double a)
{
    return std::fabs(a) * 180 / kPi;
}

std::int32_t Half(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>((static_cast<long long>(a) + b) / 2);
}

// The over-cut offset along direction d, each component truncated by itself.
struct CutOffset
{
    long long x = 0;
    long long y = 0;
};

CutOffset OverCutOffset(double d, int k)
{
    return {static_cast<long long>(std::cos(d) * k), static_cast<long long>(std::sin(d) * k)};
}

void MoveBy(MachineSegment& seg, const CutOffset& off, int nSign)
{
    seg.nX = StepFromWide(seg.nX + nSign * off.x, g_bJobOverflowX);
    seg.nY = StepFromWide(seg.nY + nSign * off.y, g_bJobOverflowY);
}

bool CornerOverCut(const MachineSegment& b)
{
    const double dDeg = Degrees(b.dTurn);
    return dDeg > 45.0 && dDeg < 120.0;
}

bool NoMoveIn(const SegList& s, size_t j, size_t nWidth)
{
    for (size_t k = j; k < j + nWidth; ++k)
        if (s[k].cType == SEG_MOVE)
            return false;
    return true;
}

bool SameTypeIn(const SegList& s, size_t j, size_t nWidth)
{
    for (size_t k = j + 1; k < j + nWidth; ++k)
        if (s[k].cType != s[j].cType)
            return false;
    return true;
}

long long InnerLen(const SegList& s, size_t j, size_t nWidth)
{
    long long nSum = 0;
    for (size_t k = j + 1; k + 1 < j + nWidth; ++k)
        nSum += s[k].nLen;
    return nSum;
}

// Short runs of records whose field stands above both neighbours are flattened: a speed
// or look-ahead peak that the machine could not reach over so short a distance.
void FlattenPeaks(std::int32_t MachineSegment::*pField)
{
    SegList& s = g_arrSegments;
    const size_t n = s.size();
    for (size_t j = 0; j + 3 <= n; ++j)
    {
        if (!SameTypeIn(s, j, 3))
            continue;
        const std::int32_t a = s[j].*pField;
        const std::int32_t c = s[j + 2].*pField;
        MachineSegment& b = s[j + 1];
        if (b.*pField > a && b.*pField > c)
        {
            if (b.nLen < 750)
                b.*pField = Half(a, c);
            else if (b.nLen < 2000)
                b.*pField = static_cast<std::int32_t>(b.*pField * 0.8);
        }
    }
    for (size_t nWidth = 4; nWidth <= 6; ++nWidth)
    {
        for (size_t j = 0; j + nWidth <= n; ++j)
        {
            if (!SameTypeIn(s, j, nWidth))
                continue;
            const std::int32_t a = s[j].*pField;
            const std::int32_t z = s[j + nWidth - 1].*pField;
            bool bPeak = true;
            for (size_t k = j + 1; bPeak && k + 1 < j + nWidth; ++k)
                bPeak = s[k].*pField > a && s[k].*pField > z;
            if (!bPeak || InnerLen(s, j, nWidth) >= 750)
                continue;
            for (size_t k = j + 1; k + 1 < j + nWidth; ++k)
                s[k].*pField = Half(a, z);
        }
    }
}

int SpeedFor(int nClass, int n0, int n1, int n2)
{
    return nClass == 0 ? n0 : nClass == 1 ? n1 : n2;
}
} // namespace

void CalcMotionAngles()
{
    SegList& s = g_arrSegments;
    if (s.empty())
        return;
    s[0].nDx = s[0].nDy = 0;
    s[0].dDir = s[0].dTurn = 0.0;
    for (size_t i = 1; i < s.size(); ++i)
    {
        MachineSegment& seg = s[i];
        seg.nDx = Delta(seg.nX, s[i - 1].nX);
        seg.nDy = Delta(seg.nY, s[i - 1].nY);
        seg.dDir = std::atan2(static_cast<double>(seg.nDy), static_cast<double>(seg.nDx));
        double dTurn = seg.dDir - s[i - 1].dDir;
        if (dTurn > kPi)
            dTurn -= k2Pi;
        else if (dTurn <= -kPi)
            dTurn += k2Pi;
        seg.dTurn = dTurn;
    }
}

// The swivel knife cuts past the ends of its lines and past corners between 45 and 120
// degrees. Every pair of neighbouring records of the list as it was is looked at once, so
// the list is rebuilt in one sweep with the corner records put in place.
void ApplyOverCut()
{
    SegList& s = g_arrSegments;
    if (s.empty())
        return;
    const int k = TruncToInt(g_Settings.m_nOverCutLen * 0.1 * g_Settings.m_dXPulsePerMm);
    if (k == 0)
        return;
    SegList out;
    out.reserve(s.size() + s.size() / 4 + 1);
    for (size_t i = 1; i < s.size(); ++i)
    {
        MachineSegment a = s[i - 1];
        const MachineSegment& b = s[i];
        if (a.cType == SEG_MOVE && b.cType == SEG_KNIFE)
        {
            MoveBy(a, OverCutOffset(b.dDir, k), -1);
            out.push_back(a);
        }
        else if (a.cType == SEG_KNIFE && b.cType == SEG_MOVE)
        {
            MoveBy(a, OverCutOffset(a.dDir, k), +1);
            out.push_back(a);
        }
        else if (a.cType == SEG_KNIFE && b.cType == SEG_KNIFE && CornerOverCut(b))
        {
            // The next cut starts before the corner on the extension of the outgoing line.
            MachineSegment lead;
            lead.nX = a.nX;
            lead.nY = a.nY;
            lead.cType = SEG_KNIFE;
            MoveBy(lead, OverCutOffset(b.dDir, k), -1);
            MoveBy(a, OverCutOffset(a.dDir, k), +1);
            out.push_back(a);
            out.push_back(lead);
        }
        else
        {
            out.push_back(a);
        }
    }
    out.push_back(s.back());
    if (out.back().cType == SEG_KNIFE)
        MoveBy(out.back(), OverCutOffset(out.back().dDir, k), +1);
    s.swap(out);
}

void CalcMotionLengths()
{
    const double dPulseSum = g_Settings.m_dYPulsePerMm + g_Settings.m_dXPulsePerMm;
    for (MachineSegment& seg : g_arrSegments)
    {
        seg.nLen = AxisLen(seg.nDx, seg.nDy);
        seg.nLen40 = TruncToInt(seg.nLen * 2.0 * 40.0 / dPulseSum);
        if (seg.nLen40 == 0)
            seg.nLen40 = 1;
    }
}

// Windows a, b, c, d slide up the list one record at a time from record 1; where b, c and
// d are all tiny, c goes and d is stretched back to b. The list is compacted in place: the
// records before the write index are the list so far, those from the read index on are
// still to come, and a window always ends at the write index.
void MergeShortSegments()
{
    SegList& s = g_arrSegments;
    const size_t n = s.size();
    if (n < 6)
        return;
    size_t nWrite = 1;
    size_t nRead = 1;
    size_t nCount = n;
    // The window starting at record i needs its d before the list's last record.
    for (size_t i = 1; i + 3 < nCount - 1; ++i)
    {
        while (nWrite < i + 4)
            s[nWrite++] = s[nRead++];
        const MachineSegment& b = s[i + 1];
        const MachineSegment& c = s[i + 2];
        const MachineSegment& d = s[i + 3];
        if (NoMoveIn(s, i, 4) && b.nLen < 80 && c.nLen < 80 && d.nLen < 80)
        {
            MachineSegment& merged = s[i + 2];
            merged = d;
            merged.nDx = Delta(merged.nX, s[i + 1].nX);
            merged.nDy = Delta(merged.nY, s[i + 1].nY);
            merged.nLen = AxisLen(merged.nDx, merged.nDy);
            --nWrite;
            --nCount;
        }
    }
    while (nRead < n)
        s[nWrite++] = s[nRead++];
    s.resize(nWrite);
}

void ClassifyCorners()
{
    SegList& s = g_arrSegments;
    const size_t n = s.size();
    for (MachineSegment& seg : s)
    {
        if (seg.cType == SEG_MOVE)
        {
            seg.nCorner = 0;
            continue;
        }
        const double q = std::fabs(seg.dTurn) * 1000 / seg.nLen40;
        if (q > 2.0 || seg.nLen40 < 20)
            seg.nCorner = 2;
        else if (q > 0.35 && seg.nLen40 < 600)
            seg.nCorner = 1;
        else
            seg.nCorner = 0;
    }
    // Records squeezed between two corners over a short distance are treated as soft
    // corners themselves.
    static constexpr long long kInnerLimit[] = {300, 400, 500};
    for (size_t nWidth = 3; nWidth <= 5; ++nWidth)
    {
        for (size_t j = 0; j + nWidth <= n; ++j)
        {
            if (!NoMoveIn(s, j, nWidth) || s[j].nCorner == 0 || s[j + nWidth - 1].nCorner == 0)
                continue;
            if (InnerLen(s, j, nWidth) >= kInnerLimit[nWidth - 3])
                continue;
            for (size_t k = j + 1; k + 1 < j + nWidth; ++k)
                s[k].nCorner = 1;
        }
    }
}

void AssignSpeeds()
{
    const int nMill = g_Settings.m_nMillSpeed;
    for (MachineSegment& seg : g_arrSegments)
    {
        if (seg.nCorner < 0 || seg.nCorner > 2)
            continue;
        switch (seg.cType)
        {
        case SEG_PEN:
        case SEG_KNIFE:
            seg.nSpeed = SpeedFor(seg.nCorner, 100, 10, 7);
            break;
        case SEG_PEN_SHORT:
            seg.nSpeed = SpeedFor(seg.nCorner, 5, 4, 2);
            break;
        case SEG_MILL3:
        case SEG_MILL4:
        case SEG_MILL5:
        case SEG_MILL6:
            seg.nSpeed = SpeedFor(seg.nCorner, nMill, std::min(nMill, 12), std::min(nMill, 6));
            break;
        case SEG_MOVE:
            seg.nSpeed = 0;
            break;
        default:
            break; // a drill record keeps its speed
        }
    }
}

void SmoothSegmentSpeed()
{
    FlattenPeaks(&MachineSegment::nSpeed);
}

void CalcMotionSteps()
{
    const int nAccLen = g_Settings.m_nAccLen;
    // The job preparation refuses an acceleration length of 0; the pass must not divide.
    if (nAccLen == 0)
        return;
    for (MachineSegment& seg : g_arrSegments)
    {
        seg.nSteps = AxisLen(seg.nDx, seg.nDy) / nAccLen;
        if (seg.nSteps == 0)
            seg.nSteps = 1;
    }
}

// From the end backward: a record may run into the next one without slowing down for as
// many steps as the following records of the same kind continue nearly straight on.
void CalcLookAhead()
{
    SegList& s = g_arrSegments;
    if (s.empty())
        return;
    s.back().nLook = 0;
    for (size_t i = s.size() - 1; i-- > 0;)
    {
        MachineSegment& cur = s[i];
        const MachineSegment& next = s[i + 1];
        const double dDeg = Degrees(next.dTurn);
        if (dDeg < 15 && cur.cType == next.cType)
        {
            long long nLook = static_cast<long long>(next.nSteps) + next.nLook;
            if (dDeg > 7.5 && nLook > 3)
                nLook = 3;
            nLook = std::min<long long>(nLook, cur.nSpeed);
            nLook = std::min<long long>(nLook, next.nSpeed);
            cur.nLook = ClampInt(nLook);
        }
        else
        {
            cur.nLook = 0;
        }
    }
}

void SmoothLookAhead()
{
    FlattenPeaks(&MachineSegment::nLook);
}

void RunMotionPlanning()
{
    if (g_arrSegments.empty())
        return;
    CalcMotionAngles();
    if (g_Settings.m_nOverCutLen > 0)
    {
        ApplyOverCut();
        CalcMotionAngles();
    }
    for (int nPass = 0; nPass < 4; ++nPass)
    {
        CalcMotionLengths();
        MergeShortSegments();
        CalcMotionAngles();
    }
    CalcMotionLengths();
    ClassifyCorners();
    AssignSpeeds();
    SmoothSegmentSpeed();
    CalcMotionSteps();
    CalcLookAhead();
    SmoothLookAhead();
}

void CalcMotionMaxXY()
{
    const SegList& s = g_arrSegments;
    if (s.empty())
        return;
    g_nJobMaxX = s.front().nX;
    g_nJobMaxY = s.front().nY;
    for (const MachineSegment& seg : s)
    {
        g_nJobMaxX = std::max(g_nJobMaxX, seg.nX);
        g_nJobMaxY = std::max(g_nJobMaxY, seg.nY);
    }
}
