// The over-cut and the merge rebuild the job list in one sweep; these tests hold them to
// the plain algorithms that insert and erase records one at a time in the middle of it.
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "MotionTestUtil.h"
#include "machine/MotionPlan.h"
#include "support/MachineSettingsScope.h"

namespace
{
using SegList = std::vector<MachineSegment>;

void Shift(MachineSegment& seg, double d, int k, int nSign)
{
    seg.nX += nSign * static_cast<int>(std::cos(d) * k);
    seg.nY += nSign * static_cast<int>(std::sin(d) * k);
}

void RefOverCut(SegList& s, int k)
{
    size_t i = 1;
    while (i < s.size())
    {
        MachineSegment& a = s[i - 1];
        const MachineSegment& b = s[i];
        const double dTurnDeg = std::fabs(b.dTurn) * 180 / 3.1415926535;
        if (a.cType == 'M' && b.cType == '2')
            Shift(a, b.dDir, k, -1);
        else if (a.cType == '2' && b.cType == 'M')
            Shift(a, a.dDir, k, +1);
        else if (a.cType == '2' && b.cType == '2' && dTurnDeg > 45 && dTurnDeg < 120)
        {
            MachineSegment lead;
            lead.nX = a.nX;
            lead.nY = a.nY;
            lead.cType = '2';
            Shift(lead, b.dDir, k, -1);
            Shift(a, a.dDir, k, +1);
            s.insert(s.begin() + static_cast<long>(i), lead);
            i += 2;
            continue;
        }
        ++i;
    }
    if (!s.empty() && s.back().cType == '2')
        Shift(s.back(), s.back().dDir, k, +1);
}

void RefMerge(SegList& s)
{
    if (s.size() < 6)
        return;
    for (size_t i = 1; i + 3 < s.size() - 1; ++i)
    {
        bool bMove = false;
        for (size_t j = i; j < i + 4; ++j)
            bMove = bMove || s[j].cType == 'M';
        if (bMove || s[i + 1].nLen >= 80 || s[i + 2].nLen >= 80 || s[i + 3].nLen >= 80)
            continue;
        s.erase(s.begin() + static_cast<long>(i) + 2);
        MachineSegment& d = s[i + 2];
        d.nDx = d.nX - s[i + 1].nX;
        d.nDy = d.nY - s[i + 1].nY;
        d.nLen = std::max(std::abs(d.nDx), std::abs(d.nDy));
    }
}

// Blocks of one tool after a move, walking in tiny steps, straight runs and turns of all
// sizes, so that both corner over-cuts and merges are frequent.
SegList RandomJob(std::mt19937& rng)
{
    static const char kTypes[] = {'2', '2', '2', '0', '1', '4'};
    std::uniform_int_distribution<int> blocks(1, 4);
    std::uniform_int_distribution<int> len(0, 30);
    std::uniform_int_distribution<int> kind(0, 4);
    std::uniform_int_distribution<int> tiny(-70, 70);
    std::uniform_int_distribution<int> big(-3000, 3000);
    std::uniform_real_distribution<double> turn(-3.0, 3.0);
    SegList s;
    int x = 0, y = 0;
    double dir = 0.0;
    const int nBlocks = blocks(rng);
    for (int b = 0; b < nBlocks; ++b)
    {
        x += big(rng);
        y += big(rng);
        s.push_back(Seg('M', x, y));
        const char cType = kTypes[rng() % 6];
        const int n = len(rng);
        for (int i = 0; i < n; ++i)
        {
            switch (kind(rng))
            {
            case 0:
                x += tiny(rng);
                y += tiny(rng);
                break;
            case 1: // straight on in short steps
                x += static_cast<int>(std::cos(dir) * 50);
                y += static_cast<int>(std::sin(dir) * 50);
                break;
            case 2: // a corner
                dir += turn(rng);
                x += static_cast<int>(std::cos(dir) * 800);
                y += static_cast<int>(std::sin(dir) * 800);
                break;
            case 3:
                x += big(rng);
                y += big(rng);
                break;
            default:
                break; // no motion
            }
            s.push_back(Seg(cType, x, y));
        }
    }
    if (rng() % 2)
        s.push_back(Seg('M', std::max(x, 0), 0));
    return s;
}

void ExpectSameList(const SegList& aActual, const SegList& aExpected, const char* pszPass)
{
    ASSERT_EQ(aActual.size(), aExpected.size()) << pszPass;
    for (size_t i = 0; i < aExpected.size(); ++i)
        ASSERT_EQ(aActual[i], aExpected[i]) << pszPass << ", record " << i;
}

TEST(MotionPlanEquivalenceTest, SweepsMatchOneAtATimeInsertAndErase)
{
    CMachineSettingsScope scope;
    std::mt19937 rng(20240612);
    int nOverCutChanged = 0;
    int nMerged = 0;
    for (int iter = 0; iter < 3000; ++iter)
    {
        const SegList aJob = RandomJob(rng);
        SCOPED_TRACE(::testing::Message()
                     << "iteration " << iter << ", " << aJob.size() << " records");
        g_Settings.m_nOverCutLen = 1 + static_cast<int>(rng() % 10);
        const int k = static_cast<int>(g_Settings.m_nOverCutLen * 0.1 * 160.0);

        g_arrSegments = aJob;
        CalcMotionAngles();
        SegList aRef = g_arrSegments;
        RefOverCut(aRef, k);
        ApplyOverCut();
        nOverCutChanged += aRef.size() != aJob.size();
        ExpectSameList(g_arrSegments, aRef, "over-cut");

        // Four merge rounds as the planning runs them, on lists with and without over-cut.
        for (int nRound = 0; nRound < 4; ++nRound)
        {
            CalcMotionAngles();
            CalcMotionLengths();
            aRef = g_arrSegments;
            const size_t nBefore = aRef.size();
            RefMerge(aRef);
            MergeShortSegments();
            ExpectSameList(g_arrSegments, aRef, "merge");
            nMerged += aRef.size() < nBefore;
        }

        g_arrSegments = aJob;
        CalcMotionAngles();
        CalcMotionLengths();
        aRef = g_arrSegments;
        RefMerge(aRef);
        MergeShortSegments();
        nMerged += aRef.size() < aJob.size();
        ExpectSameList(g_arrSegments, aRef, "merge without over-cut");
    }
    // Both rebuilds must have had real work in a good share of the lists.
    EXPECT_GT(nOverCutChanged, 500);
    EXPECT_GT(nMerged, 500);
    ClearMotionList();
}

// RunMotionPlanning runs the passes in fewer walks over the list; it must give what
// calling every pass on its own, in the planning order, gives.
void PlanPassByPass()
{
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

TEST(MotionPlanEquivalenceTest, PlanningMatchesThePassesOneByOne)
{
    CMachineSettingsScope scope;
    std::mt19937 rng(20240613);
    for (int iter = 0; iter < 3000; ++iter)
    {
        // Several blocks in a row, as a page gives them, under varied machine values.
        SegList aJob;
        const int nParts = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < nParts; ++k)
        {
            const SegList aPart = RandomJob(rng);
            aJob.insert(aJob.end(), aPart.begin(), aPart.end());
        }
        g_Settings.m_nOverCutLen = static_cast<int>(rng() % 12) - 1;
        g_Settings.m_nMillSpeed = rng() % 3 == 0 ? 200 : 5 + static_cast<int>(rng() % 10);
        g_Settings.m_nAccLen = static_cast<int>(rng() % 120);
        // Coarse scales give over-cut offsets of a step or none, down to lead-in records
        // on the very point before them.
        const double kXPulses[] = {160.0, 10.0, 15.0, 80.0 + static_cast<double>(rng() % 200)};
        g_Settings.m_dXPulsePerMm = kXPulses[rng() % 4];
        g_Settings.m_dYPulsePerMm = rng() % 2 ? 160.0 : 80.0 + static_cast<double>(rng() % 200);
        SCOPED_TRACE(::testing::Message() << "iteration " << iter << ", " << aJob.size()
                                          << " records, over-cut " << g_Settings.m_nOverCutLen);

        g_arrSegments = aJob;
        PlanPassByPass();
        const SegList aRef = g_arrSegments;
        const bool bOverflowX = g_bJobOverflowX;
        const bool bOverflowY = g_bJobOverflowY;

        // The planning's own stride, and small ones that cut the list everywhere.
        for (std::size_t nStride : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                                    std::size_t{7}, std::size_t{64}})
        {
            SCOPED_TRACE(::testing::Message() << "stride " << nStride);
            ClearMotionList();
            g_arrSegments = aJob;
            if (nStride == 0)
                RunMotionPlanning();
            else
                RunMotionPlanning(nStride);
            ExpectSameList(g_arrSegments, aRef, "planning");
            EXPECT_EQ(g_bJobOverflowX, bOverflowX);
            EXPECT_EQ(g_bJobOverflowY, bOverflowY);
        }
        ClearMotionList();
    }
}

// A long job, many times the planning's stride, planned in one go.
TEST(MotionPlanEquivalenceTest, LongJobMatchesThePassesOneByOne)
{
    CMachineSettingsScope scope;
    std::mt19937 rng(20240614);
    SegList aJob;
    while (aJob.size() < 60000)
    {
        const SegList aPart = RandomJob(rng);
        aJob.insert(aJob.end(), aPart.begin(), aPart.end());
    }
    g_arrSegments = aJob;
    PlanPassByPass();
    const SegList aRef = g_arrSegments;
    ClearMotionList();
    g_arrSegments = aJob;
    RunMotionPlanning();
    ExpectSameList(g_arrSegments, aRef, "planning");
    ClearMotionList();
}
} // namespace
