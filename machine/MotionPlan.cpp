#include "machine/MotionPlan.h"

#include <algorithm>
#include <array>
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
// or look-ahead peak that the machine could not reach over so short a distance. One
// window of nWidth records (3 to 6) starting at record j.
void FlattenWindow(SegList& s, size_t j, size_t nWidth, std::int32_t MachineSegment::*pField)
{
    if (!SameTypeIn(s, j, nWidth))
        return;
    const std::int32_t a = s[j].*pField;
    const std::int32_t z = s[j + nWidth - 1].*pField;
    if (nWidth == 3)
    {
        MachineSegment& b = s[j + 1];
        if (b.*pField > a && b.*pField > z)
        {
            if (b.nLen < 750)
                b.*pField = Half(a, z);
            else if (b.nLen < 2000)
                b.*pField = static_cast<std::int32_t>(b.*pField * 0.8);
        }
        return;
    }
    for (size_t k = j + 1; k + 1 < j + nWidth; ++k)
    {
        if (!(s[k].*pField > a && s[k].*pField > z))
            return;
    }
    if (InnerLen(s, j, nWidth) >= 750)
        return;
    for (size_t k = j + 1; k + 1 < j + nWidth; ++k)
        s[k].*pField = Half(a, z);
}

void FlattenPeaks(std::int32_t MachineSegment::*pField)
{
    SegList& s = g_arrSegments;
    for (size_t nWidth = 3; nWidth <= 6; ++nWidth)
    {
        for (size_t j = 0; j + nWidth <= s.size(); ++j)
            FlattenWindow(s, j, nWidth, pField);
    }
}

int SpeedFor(int nClass, int n0, int n1, int n2)
{
    return nClass == 0 ? n0 : nClass == 1 ? n1 : n2;
}

// The head of the planning chain takes the list this many records at a time.
constexpr std::size_t kPlanStride = 2048;

// The machine values the passes read, taken once.
struct PlanValues
{
    double dPulseSum = g_Settings.m_dYPulsePerMm + g_Settings.m_dXPulsePerMm;
    int nMillSpeed = g_Settings.m_nMillSpeed;
    int nAccLen = g_Settings.m_nAccLen;
};

// Direction and turn of record i from its deltas; with bReuse a direction whose deltas
// come out as stored is kept (it is atan2 of those very deltas). Returns whether the
// deltas changed.
bool AngleOf(SegList& s, size_t i, bool bReuse)
{
    MachineSegment& seg = s[i];
    if (i == 0)
    {
        const bool bChanged = seg.nDx != 0 || seg.nDy != 0;
        seg.nDx = seg.nDy = 0;
        seg.dDir = seg.dTurn = 0.0;
        return bChanged;
    }
    const std::int32_t nDx = Delta(seg.nX, s[i - 1].nX);
    const std::int32_t nDy = Delta(seg.nY, s[i - 1].nY);
    const bool bChanged = nDx != seg.nDx || nDy != seg.nDy;
    if (!bReuse || bChanged)
        seg.dDir = std::atan2(static_cast<double>(nDy), static_cast<double>(nDx));
    seg.nDx = nDx;
    seg.nDy = nDy;
    double dTurn = seg.dDir - s[i - 1].dDir;
    if (dTurn > kPi)
        dTurn -= k2Pi;
    else if (dTurn <= -kPi)
        dTurn += k2Pi;
    seg.dTurn = dTurn;
    return bChanged;
}

// TruncToInt, with the usual case inline.
std::int32_t Trunc(double v)
{
    return v > -2147483649.0 && v < 2147483648.0 ? static_cast<std::int32_t>(v) : TruncToInt(v);
}

void LengthOf(MachineSegment& seg, double dPulseSum)
{
    seg.nLen = AxisLen(seg.nDx, seg.nDy);
    seg.nLen40 = Trunc(seg.nLen * 2.0 * 40.0 / dPulseSum);
    if (seg.nLen40 == 0)
        seg.nLen40 = 1;
}

// The corner class of one record from its own turn and length (the first sweep).
void ClassOf(MachineSegment& seg)
{
    if (seg.cType == SEG_MOVE)
    {
        seg.nCorner = 0;
        return;
    }
    const double q = std::fabs(seg.dTurn) * 1000 / seg.nLen40;
    if (q > 2.0 || seg.nLen40 < 20)
        seg.nCorner = 2;
    else if (q > 0.35 && seg.nLen40 < 600)
        seg.nCorner = 1;
    else
        seg.nCorner = 0;
}

// Records squeezed between two corners over a short distance are treated as soft corners
// themselves: one window of nWidth records (3 to 5) starting at record j.
void ClassifyWindow(SegList& s, size_t j, size_t nWidth)
{
    static constexpr long long kInnerLimit[] = {300, 400, 500};
    if (!NoMoveIn(s, j, nWidth) || s[j].nCorner == 0 || s[j + nWidth - 1].nCorner == 0)
        return;
    if (InnerLen(s, j, nWidth) >= kInnerLimit[nWidth - 3])
        return;
    for (size_t k = j + 1; k + 1 < j + nWidth; ++k)
        s[k].nCorner = 1;
}

void SpeedOf(MachineSegment& seg, int nMill)
{
    if (seg.nCorner < 0 || seg.nCorner > 2)
        return;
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

void StepsOf(MachineSegment& seg, int nAccLen)
{
    seg.nSteps = AxisLen(seg.nDx, seg.nDy) / nAccLen;
    if (seg.nSteps == 0)
        seg.nSteps = 1;
}

// Runs sweeps of windows over the list in one walk instead of one walk each. Window j of
// sweep k (aWidth[k] records from j) runs once the sweep before it has run every window
// that overlaps it, and before that sweep runs any later one; a window therefore reads and
// writes exactly what it would if each sweep went over the whole list before the next
// began, while the records in work stay in the cache however long the list is. Fed as far
// as the list is ready, so that it can run as a stage of the planning chain: step t runs
// once records [0, t] are ready; the steps past the end once the length of the list is
// known.
template <std::size_t N, class Apply> class CSweepRound
{
public:
    CSweepRound(const std::array<std::size_t, N>& aWidth, Apply& apply)
        : m_aWidth(aWidth), m_apply(apply)
    {
        for (std::size_t k = 1; k < N; ++k)
            m_aLag[k] = m_aLag[k - 1] + m_aWidth[k] - 1;
    }

    void Advance(std::size_t nAvail, bool bAll)
    {
        // Every window of a step before nAvail lies within the records ready.
        const std::size_t nEnd = bAll ? nAvail + m_aLag[N - 1] : nAvail;
        for (; m_t < nEnd; ++m_t)
        {
            for (std::size_t k = 0; k < N && m_t >= m_aLag[k]; ++k)
            {
                const std::size_t j = m_t - m_aLag[k];
                if (!bAll || j + m_aWidth[k] <= nAvail)
                    m_apply(k, j);
            }
        }
    }

private:
    std::array<std::size_t, N> m_aWidth;
    std::array<std::size_t, N> m_aLag{};
    Apply& m_apply;
    std::size_t m_t = 0;
};

bool AddsOverCutLead(const MachineSegment& a, const MachineSegment& b)
{
    return a.cType == SEG_KNIFE && b.cType == SEG_KNIFE && CornerOverCut(b);
}

size_t CountOverCutLeads(const SegList& s)
{
    size_t nLeads = 0;
    for (size_t i = 1; i < s.size(); ++i)
        nLeads += AddsOverCutLead(s[i - 1], s[i]) ? 1 : 0;
    return nLeads;
}

// The over-cut as a single sweep over the list in place, from its end: the list is first
// grown by the nLeads records the corners add (CountOverCutLeads), then every record goes
// to its final place, which never lies before its old one, so nothing is read after it
// was overwritten.
void OverCutInPlace(int k, size_t nLeads)
{
    SegList& s = g_arrSegments;
    const size_t n = s.size();
    s.resize(n + nLeads);
    size_t w = n + nLeads;
    MachineSegment b = s[n - 1];
    MachineSegment last = b;
    if (last.cType == SEG_KNIFE)
        MoveBy(last, OverCutOffset(last.dDir, k), +1);
    s[--w] = last;
    for (size_t i = n - 1; i >= 1; --i)
    {
        MachineSegment a = s[i - 1];
        const MachineSegment aOld = a;
        if (a.cType == SEG_MOVE && b.cType == SEG_KNIFE)
        {
            MoveBy(a, OverCutOffset(b.dDir, k), -1);
        }
        else if (a.cType == SEG_KNIFE && b.cType == SEG_MOVE)
        {
            MoveBy(a, OverCutOffset(a.dDir, k), +1);
        }
        else if (AddsOverCutLead(a, b))
        {
            // The next cut starts before the corner on the extension of the outgoing line.
            MachineSegment lead;
            lead.nX = a.nX;
            lead.nY = a.nY;
            lead.cType = SEG_KNIFE;
            MoveBy(lead, OverCutOffset(b.dDir, k), -1);
            MoveBy(a, OverCutOffset(a.dDir, k), +1);
            s[--w] = lead;
        }
        s[--w] = a;
        b = aOld;
    }
}

// The merge window of records i to i + 3 (a, b, c, d): where none is a move and b, c and
// d are all tiny, c goes and d, stretched back to b, takes its place; the caller then
// drops the window's last place. Without bStoreDeltas the stretched record keeps its old
// deltas, so that the angle pass after it knows to work its direction out again
// (RunMotionPlanning).
bool MergeWindow(SegList& s, size_t i, bool bStoreDeltas)
{
    const MachineSegment& b = s[i + 1];
    const MachineSegment& c = s[i + 2];
    const MachineSegment& d = s[i + 3];
    if (!NoMoveIn(s, i, 4) || b.nLen >= 80 || c.nLen >= 80 || d.nLen >= 80)
        return false;
    MachineSegment& merged = s[i + 2];
    merged = d;
    const std::int32_t nDx = Delta(merged.nX, s[i + 1].nX);
    const std::int32_t nDy = Delta(merged.nY, s[i + 1].nY);
    if (bStoreDeltas)
    {
        merged.nDx = nDx;
        merged.nDy = nDy;
    }
    merged.nLen = AxisLen(nDx, nDy);
    return true;
}

// One merge round over the list in place, fed as far as its input is ready, so that it can
// run as a stage of the planning chain as well as over a whole list. Windows a, b, c, d
// slide up the list one record at a time from record 1 (lists of fewer than 6 records are
// left alone); where a window merges, c goes. The records before the write index are the
// output so far, those from the read index on are input still to come, and a window
// always ends at the write index.
class CMergeRound
{
public:
    explicit CMergeRound(bool bStoreDeltas) : m_bStoreDeltas(bStoreDeltas) {}

    // Input records [0, nAvail) are ready; bAll: there will be no more.
    void Advance(SegList& s, size_t nAvail, bool bAll)
    {
        if (m_bFinished)
            return;
        if (!m_bStarted)
        {
            if (nAvail < 6 && !bAll)
                return;
            m_bStarted = true;
            m_bWindows = nAvail >= 6;
        }
        // The window at m_i needs its d before the last record of the list as it stands.
        while (m_bWindows)
        {
            while (m_nWrite < m_i + 4 && m_nRead < nAvail)
                Pull(s);
            if (m_nWrite < m_i + 4 || m_nRead >= nAvail)
            {
                if (!bAll)
                    return;
                m_bWindows = false;
                break;
            }
            if (MergeWindow(s, m_i, m_bStoreDeltas))
                --m_nWrite;
            ++m_i;
        }
        if (!bAll)
            return;
        while (m_nRead < nAvail)
            Pull(s);
        if (nAvail == 0)
            m_nWrite = 0;
        m_bFinished = true;
    }

    bool Finished() const { return m_bFinished; }
    // Output records [0, ReadyEnd()) are final as far as later stages are concerned: the
    // round reads no more than the type of its next window's first record.
    size_t ReadyEnd() const
    {
        if (m_bFinished)
            return m_nWrite;
        return m_bStarted ? std::min(m_i + 1, m_nWrite) : 0;
    }

private:
    // Until the first merge the records stay where they are.
    void Pull(SegList& s)
    {
        if (m_nWrite != m_nRead)
            s[m_nWrite] = s[m_nRead];
        ++m_nWrite;
        ++m_nRead;
    }

    bool m_bStoreDeltas;
    bool m_bStarted = false;
    bool m_bWindows = false;
    bool m_bFinished = false;
    size_t m_i = 1;
    size_t m_nRead = 1;
    size_t m_nWrite = 1;
};

void MergeShort(bool bStoreDeltas)
{
    SegList& s = g_arrSegments;
    CMergeRound round(bStoreDeltas);
    round.Advance(s, s.size(), true);
    s.resize(round.ReadyEnd());
}

// CalcMotionAngles and then CalcMotionLengths as a stage of the planning chain: each record
// as soon as the record before it is done.
class CAngleRound
{
public:
    // bReuseLengths: the lengths of every record are those of its deltas, so that only
    // records whose deltas change need them again (true once a round has been over the
    // whole list; the merges keep it so).
    CAngleRound(bool bReuse, bool bReuseLengths, double dPulseSum)
        : m_bReuse(bReuse), m_bReuseLengths(bReuseLengths), m_dPulseSum(dPulseSum)
    {
    }

    void Advance(SegList& s, size_t nAvail, bool bAll)
    {
        for (; m_j < nAvail; ++m_j)
        {
            if (AngleOf(s, m_j, m_bReuse) || !m_bReuseLengths)
                LengthOf(s[m_j], m_dPulseSum);
        }
        m_bFinished = bAll;
    }

    bool Finished() const { return m_bFinished; }
    size_t Done() const { return m_j; }

private:
    bool m_bReuse;
    bool m_bReuseLengths;
    double m_dPulseSum;
    bool m_bFinished = false;
    size_t m_j = 0;
};

void AnglesAndLengths(bool bReuse, double dPulseSum)
{
    CAngleRound round(bReuse, false, dPulseSum);
    round.Advance(g_arrSegments, g_arrSegments.size(), true);
}

void FlattenPeaksPass(std::int32_t MachineSegment::*pField)
{
    SegList& s = g_arrSegments;
    auto flatten = [&](size_t k, size_t j) { FlattenWindow(s, j, k + 3, pField); };
    CSweepRound<4, decltype(flatten)> sweeps({3, 4, 5, 6}, flatten);
    sweeps.Advance(s.size(), true);
}
} // namespace

void CalcMotionAngles()
{
    SegList& s = g_arrSegments;
    for (size_t i = 0; i < s.size(); ++i)
        (void)AngleOf(s, i, false);
}

// The swivel knife cuts past the ends of its lines and past corners between 45 and 120
// degrees, using the directions and turns that stood before the pass.
void ApplyOverCut()
{
    if (g_arrSegments.empty())
        return;
    const int k = TruncToInt(g_Settings.m_nOverCutLen * 0.1 * g_Settings.m_dXPulsePerMm);
    if (k == 0)
        return;
    OverCutInPlace(k, CountOverCutLeads(g_arrSegments));
}

void CalcMotionLengths()
{
    const double dPulseSum = g_Settings.m_dYPulsePerMm + g_Settings.m_dXPulsePerMm;
    for (MachineSegment& seg : g_arrSegments)
        LengthOf(seg, dPulseSum);
}

void MergeShortSegments()
{
    MergeShort(true);
}

void ClassifyCorners()
{
    SegList& s = g_arrSegments;
    for (MachineSegment& seg : s)
        ClassOf(seg);
    for (size_t nWidth = 3; nWidth <= 5; ++nWidth)
    {
        for (size_t j = 0; j + nWidth <= s.size(); ++j)
            ClassifyWindow(s, j, nWidth);
    }
}

void AssignSpeeds()
{
    const int nMill = g_Settings.m_nMillSpeed;
    for (MachineSegment& seg : g_arrSegments)
        SpeedOf(seg, nMill);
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
        StepsOf(seg, nAccLen);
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

// The passes in their order, with the same results as calling them one after another, in
// a few walks over the list instead of some twenty: a job of hundreds of thousands of
// records does not fit the cache, and a walk over it costs more than the work it does.
// - The angle and length passes and the four merge rounds run as a chain of stages over
//   the list in place, each stage working on what the one before it has finished, a few
//   thousand records behind the head of the chain (the merges only remove records, so
//   every stage writes at or before where it reads).
// - Every direction is worked out once; after that, a record whose deltas come out as they
//   were keeps its direction, since it is atan2 of those deltas: the over-cut moves points
//   without touching deltas or directions, the records it adds are all zero
//   (atan2(0, 0) = 0), and the merges here leave the deltas of the records they stretch,
//   so those are worked out again.
// - Corner classes, speeds, their smoothing and the acceleration steps run as sweeps at the
//   end of the chain (CSweepRound); the look-ahead goes backward on its own, and its
//   smoothing is one more walk.
void RunMotionPlanning()
{
    RunMotionPlanning(kPlanStride);
}

void RunMotionPlanning(std::size_t nStride)
{
    SegList& s = g_arrSegments;
    if (s.empty())
        return;
    const PlanValues v;
    nStride = std::max<std::size_t>(nStride, 1);

    // Directions for every record, then the over-cut, which grows the list from its end.
    bool bReuse = false;
    if (g_Settings.m_nOverCutLen > 0)
    {
        AnglesAndLengths(false, v.dPulseSum);
        bReuse = true;
        const int k = TruncToInt(g_Settings.m_nOverCutLen * 0.1 * g_Settings.m_dXPulsePerMm);
        if (k != 0)
            OverCutInPlace(k, CountOverCutLeads(s));
    }

    CAngleRound angles0(bReuse, false, v.dPulseSum);
    std::array<CMergeRound, 4> aMerges{CMergeRound(false), CMergeRound(false), CMergeRound(false),
                                       CMergeRound(false)};
    std::array<CAngleRound, 4> aAngles{
        CAngleRound(true, true, v.dPulseSum), CAngleRound(true, true, v.dPulseSum),
        CAngleRound(true, true, v.dPulseSum), CAngleRound(true, true, v.dPulseSum)};

    const bool bSteps = v.nAccLen != 0;
    static constexpr std::array<size_t, 10> kSweepWidths = {1, 3, 4, 5, 1, 3, 4, 5, 6, 1};
    auto sweep = [&](size_t k, size_t j)
    {
        switch (k)
        {
        case 0:
            ClassOf(s[j]);
            break;
        case 1:
        case 2:
        case 3:
            ClassifyWindow(s, j, k + 2);
            break;
        case 4:
            SpeedOf(s[j], v.nMillSpeed);
            break;
        case 5:
        case 6:
        case 7:
        case 8:
            FlattenWindow(s, j, k - 2, &MachineSegment::nSpeed);
            break;
        default:
            if (bSteps)
                StepsOf(s[j], v.nAccLen);
            break;
        }
    };
    CSweepRound<10, decltype(sweep)> sweeps(kSweepWidths, sweep);

    const size_t n = s.size();
    for (size_t nHead = 0;;)
    {
        nHead = std::min(n, nHead + nStride);
        const bool bHeadAll = nHead == n;
        angles0.Advance(s, nHead, bHeadAll);
        size_t nAvail = angles0.Done();
        bool bAll = angles0.Finished();
        for (size_t r = 0; r < 4; ++r)
        {
            aMerges[r].Advance(s, nAvail, bAll);
            aAngles[r].Advance(s, aMerges[r].ReadyEnd(), aMerges[r].Finished());
            nAvail = aAngles[r].Done();
            bAll = aAngles[r].Finished();
        }
        sweeps.Advance(aAngles[3].Done(), bAll);
        if (bAll)
            break;
    }
    s.resize(aAngles[3].Done());

    CalcLookAhead();
    FlattenPeaksPass(&MachineSegment::nLook);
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
