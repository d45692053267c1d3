#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "MotionTestUtil.h"
#include "geometry/Curve.h"
#include "machine/MotionPlan.h"
#include "support/MachineSettingsScope.h"

namespace
{
constexpr double kDeg = 3.1415926535 / 180;

class MotionPlanTest : public ::testing::Test
{
protected:
    CMachineSettingsScope m_scope;
};

std::unique_ptr<CCurve> Curve(const std::vector<CPoint>& aPts, int nTool)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->Pts() = aPts;
    pCurve->m_nTool = nTool;
    pCurve->CalcLength();
    return pCurve;
}

// The records of the curves as the job preparation hands them to the planning: the output
// of each curve, then the park move at the largest x (at least 0) on y 0.
void PlanJob(const std::vector<const CCurve*>& apCurves, BOOL bForMachine)
{
    ClearMotionList();
    for (const CCurve* pCurve : apCurves)
    {
        if (pCurve->m_nTool == TOOL_PEN)
            pCurve->OutputPen(0, 0, bForMachine);
        else
            pCurve->OutputKnife(0, 0, bForMachine);
    }
    int nParkX = 0;
    for (const MachineSegment& seg : g_arrSegments)
        nParkX = std::max(nParkX, seg.nX);
    g_arrSegments.push_back(Seg('M', nParkX, 0));
    RunMotionPlanning();
}

void ExpectPlanned(const std::vector<PlannedRec>& aExpected)
{
    const std::vector<PlannedRec> aActual = Planned();
    ASSERT_EQ(aActual.size(), aExpected.size());
    for (size_t i = 0; i < aExpected.size(); ++i)
        EXPECT_EQ(aActual[i], aExpected[i]) << "record " << i;
}

TEST_F(MotionPlanTest, KnifeLineWithHeadOffsets)
{
    // 10 mm along x; the knife holder puts it at (800, 16800) steps. The over-cut of 96
    // steps starts the cut early and ends it late.
    auto pLine = Curve({CPoint(0, 0), CPoint(400, 0)}, TOOL_KNIFE);
    PlanJob({pLine.get()}, TRUE);
    ExpectPlanned({
        // type, x, y, len, len40, steps, corner, speed, look
        {'M', 704, 16800, 0, 1, 1, 0, 0, 0},
        {'2', 2496, 16800, 1792, 448, 23, 0, 100, 0},
        {'M', 2400, 0, 16800, 4200, 224, 0, 0, 0},
    });
}

TEST_F(MotionPlanTest, ClosedKnifeSquareGetsCornerOverCutAndCornerClasses)
{
    auto pSquare = Curve(
        {CPoint(0, 0), CPoint(400, 0), CPoint(400, 400), CPoint(0, 400), CPoint(0, 0)}, TOOL_KNIFE);
    PlanJob({pSquare.get()}, FALSE);
    // Each inner corner overshoots by 96 steps and gets a record 96 steps before the corner
    // on the outgoing line; the corner records' 135-degree turns over 96 steps are sharp,
    // and the middle ones between two sharp corners become soft. The speed peaks of 10 on
    // the soft ones are flattened to their neighbours' 7.
    ExpectPlanned({
        {'M', -96, 0, 0, 1, 1, 0, 0, 0},
        {'2', 1696, 0, 1792, 448, 23, 0, 100, 0},
        {'2', 1600, -96, 96, 24, 1, 2, 7, 0},
        {'2', 1600, 1696, 1792, 448, 23, 2, 7, 0},
        {'2', 1696, 1600, 96, 24, 1, 1, 7, 0},
        {'2', -96, 1600, 1792, 448, 23, 2, 7, 0},
        {'2', 0, 1696, 96, 24, 1, 1, 7, 0},
        {'2', 0, -96, 1792, 448, 23, 2, 7, 0},
        {'M', 1600, 0, 1600, 400, 21, 0, 0, 0},
    });
}

TEST_F(MotionPlanTest, PenPolylineLookAhead)
{
    // Three 10 mm records along x, then three of 10 mm bent by about 9.9 degrees.
    auto pPen = Curve({CPoint(0, 0), CPoint(400, 0), CPoint(800, 0), CPoint(1200, 0),
                       CPoint(1594, 69), CPoint(1988, 138), CPoint(2382, 207)},
                      TOOL_PEN);
    PlanJob({pPen.get()}, FALSE);
    // The bend is a soft corner (speed 10). Look-ahead runs back from the end over 21-step
    // records, capped by both speeds, and to 3 before the bend; the lone peak of 21 over a
    // 1576-step record is flattened to 80 %.
    ExpectPlanned({
        {'M', 0, 0, 0, 1, 1, 0, 0, 0},
        {'0', 1600, 0, 1600, 400, 21, 0, 100, 45},
        {'0', 3200, 0, 1600, 400, 21, 0, 100, 24},
        {'0', 4800, 0, 1600, 400, 21, 0, 100, 3},
        {'0', 6376, 276, 1576, 394, 21, 1, 10, 10},
        {'0', 7952, 552, 1576, 394, 21, 0, 100, 16},
        {'0', 9528, 828, 1576, 394, 21, 0, 100, 0},
        {'M', 9528, 0, 828, 207, 11, 0, 0, 0},
    });

    // A long straight line: look-ahead adds up the following records' steps to the speed.
    std::vector<CPoint> aStraight;
    for (int i = 0; i < 12; ++i)
        aStraight.push_back(CPoint(400 * i, 0));
    auto pStraight = Curve(aStraight, TOOL_PEN);
    PlanJob({pStraight.get()}, FALSE);
    const std::vector<int> aLook = {0, 100, 100, 100, 100, 100, 100, 84, 63, 42, 21, 0, 0};
    ASSERT_EQ(g_arrSegments.size(), aLook.size());
    for (size_t i = 0; i < aLook.size(); ++i)
        EXPECT_EQ(g_arrSegments[i].nLook, aLook[i]) << "record " << i;
}

TEST_F(MotionPlanTest, CornerOverCutOnlyBetween45And120Degrees)
{
    struct Case
    {
        const char* pszName;
        int nDx;
        int nDy;
        bool bCorner;
    } const aCases[] = {
        {"30 degrees", 1386, 800, false},
        {"44.97 degrees", 1000, 999, false},
        // The degree conversion uses π to ten places, so a true 45-degree turn reads as
        // 45.0000000013 and is cut over.
        {"45 degrees", 1000, 1000, true},
        {"90 degrees", 0, 1000, true},
        {"90 degrees right", 0, -1000, true},
        {"119.9 degrees", -800, 1390, true},
        {"120.01 degrees", -800, 1385, false},
        {"150 degrees", -1386, 800, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        g_arrSegments = {Seg('M', 0, 0), Seg('2', 1600, 0), Seg('2', 1600 + c.nDx, c.nDy)};
        CalcMotionAngles();
        const double dDirB = g_arrSegments[2].dDir;
        ApplyOverCut();
        const int kOutX = static_cast<int>(std::cos(dDirB) * 96);
        const int kOutY = static_cast<int>(std::sin(dDirB) * 96);
        std::vector<PlannedRec> aExpected;
        aExpected.push_back({'M', -96, 0});
        if (c.bCorner)
        {
            aExpected.push_back({'2', 1696, 0});
            aExpected.push_back({'2', 1600 - kOutX, -kOutY});
        }
        else
        {
            aExpected.push_back({'2', 1600, 0});
        }
        // The last knife record of the list runs on past its end.
        aExpected.push_back({'2', 1600 + c.nDx + kOutX, c.nDy + kOutY});
        ExpectPlanned(aExpected);
    }
}

TEST_F(MotionPlanTest, OverCutOfZeroStepsChangesNothing)
{
    const std::vector<MachineSegment> aJob = {Seg('M', 0, 0), Seg('2', 1600, 0),
                                              Seg('2', 1600, 1600), Seg('M', 0, 0)};
    // 0.1 mm at 5 steps per mm truncates to no over-cut at all.
    g_Settings.m_nOverCutLen = 1;
    g_Settings.m_dXPulsePerMm = 5.0;
    g_arrSegments = aJob;
    CalcMotionAngles();
    const std::vector<MachineSegment> aBefore = g_arrSegments;
    ApplyOverCut();
    EXPECT_EQ(g_arrSegments, aBefore);
}

TEST_F(MotionPlanTest, TurnsAreNormalisedIntoHalfOpenRange)
{
    // Directions of about 170 and −170 degrees: a turn of about +20, not −340.
    g_arrSegments = {Seg('M', 0, 0), Seg('0', -1000, 176), Seg('0', -2000, 0),
                     Seg('0', -1000, -176)};
    CalcMotionAngles();
    const MachineSegment& s2 = g_arrSegments[2];
    EXPECT_EQ(s2.nDx, -1000);
    EXPECT_EQ(s2.nDy, -176);
    EXPECT_DOUBLE_EQ(s2.dDir, std::atan2(-176.0, -1000.0));
    EXPECT_DOUBLE_EQ(s2.dTurn,
                     std::atan2(-176.0, -1000.0) - std::atan2(176.0, -1000.0) + 6.283185307);
    EXPECT_NEAR(s2.dTurn / kDeg, 19.97, 0.01);
    // −170 to about −10: a left turn of 160, unchanged.
    EXPECT_NEAR(g_arrSegments[3].dTurn / kDeg, 160.0, 0.1);
    EXPECT_EQ(g_arrSegments[0].dDir, 0.0);
    EXPECT_EQ(g_arrSegments[0].dTurn, 0.0);
}

std::vector<MachineSegment> KnifeRun(const std::vector<char>& aTypes)
{
    std::vector<MachineSegment> a;
    for (size_t i = 0; i < aTypes.size(); ++i)
        a.push_back(Seg(aTypes[i], static_cast<int>(50 * i), 0));
    return a;
}

std::vector<int> Xs()
{
    std::vector<int> a;
    for (const MachineSegment& seg : g_arrSegments)
        a.push_back(seg.nX);
    return a;
}

TEST_F(MotionPlanTest, MergeDropsEveryOtherPointOfTinyRuns)
{
    struct Case
    {
        const char* pszName;
        std::vector<char> aTypes;
        std::vector<int> aKeptX;
    } const aCases[] = {
        // The window after a merge has the stretched record as its b and does not merge.
        {"run of 50-step records",
         {'M', '2', '2', '2', '2', '2', '2', '2', '2', '2', '2', 'M'},
         {0, 50, 100, 200, 250, 350, 400, 500, 550}},
        {"not across a move",
         {'M', '2', '2', '2', 'M', '2', '2', '2', '2', 'M'},
         {0, 50, 100, 150, 200, 250, 300, 400, 450}},
        {"fewer than six records", {'M', '2', '2', '2', '2'}, {0, 50, 100, 150, 200}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        g_arrSegments = KnifeRun(c.aTypes);
        CalcMotionAngles();
        CalcMotionLengths();
        MergeShortSegments();
        EXPECT_EQ(Xs(), c.aKeptX);
    }

    g_arrSegments = KnifeRun({'M', '2', '2', '2', '2', '2', 'M'});
    CalcMotionAngles();
    CalcMotionLengths();
    MergeShortSegments();
    // The stretched record spans from the record before the dropped one.
    ASSERT_EQ(g_arrSegments.size(), 6u);
    EXPECT_EQ(g_arrSegments[3].nX, 200);
    EXPECT_EQ(g_arrSegments[3].nDx, 100);
    EXPECT_EQ(g_arrSegments[3].nLen, 100);
}

// A knife record whose first-sweep class is decided by its turn and its length in 1/40 mm.
MachineSegment Classed(double dTurnDeg, int nLen40, int nLen = 1000)
{
    MachineSegment seg = Seg('2', 0, 0);
    seg.dTurn = dTurnDeg * kDeg;
    seg.nLen40 = nLen40;
    seg.nLen = nLen;
    return seg;
}

TEST_F(MotionPlanTest, CornerClassFromTurnPerLength)
{
    struct Case
    {
        const char* pszName;
        MachineSegment seg;
        int nClass;
    } const aCases[] = {
        {"90 degrees over 10 mm", Classed(90, 400), 2},
        {"10 degrees over 10 mm", Classed(10, 400), 1},
        {"10 degrees over 25 mm", Classed(10, 1000), 0},
        {"20 degrees just under 15 mm", Classed(20, 599), 1},
        {"20 degrees over 15 mm", Classed(20, 600), 0},
        {"straight under 0.5 mm", Classed(0, 19), 2},
        {"straight over 0.5 mm", Classed(0, 20), 0},
        {"right turn", Classed(-90, 400), 2},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        g_arrSegments = {Seg('M', 0, 0), c.seg};
        ClassifyCorners();
        EXPECT_EQ(g_arrSegments[1].nCorner, c.nClass);
    }

    MachineSegment move = Classed(90, 5);
    move.cType = 'M';
    g_arrSegments = {move};
    ClassifyCorners();
    EXPECT_EQ(g_arrSegments[0].nCorner, 0);
}

TEST_F(MotionPlanTest, RecordsBetweenNearbyCornersBecomeSoft)
{
    const MachineSegment sharp = Classed(0, 10, 1000);           // class 2
    auto plain = [](int nLen) { return Classed(0, 400, nLen); }; // class 0
    struct Case
    {
        const char* pszName;
        std::vector<MachineSegment> a;
        std::vector<int> aClasses;
    } const aCases[] = {
        {"one record under 300", {sharp, plain(299), sharp}, {2, 1, 2}},
        {"one record of 300", {sharp, plain(300), sharp}, {2, 0, 2}},
        {"a sharp one becomes soft too", {sharp, Classed(0, 10, 100), sharp}, {2, 1, 2}},
        {"two records under 400", {sharp, plain(199), plain(200), sharp}, {2, 1, 1, 2}},
        {"two records of 400", {sharp, plain(200), plain(200), sharp}, {2, 0, 0, 2}},
        {"three records under 500",
         {sharp, plain(100), plain(199), plain(200), sharp},
         {2, 1, 1, 1, 2}},
        {"three records of 500",
         {sharp, plain(100), plain(200), plain(200), sharp},
         {2, 0, 0, 0, 2}},
        // The second window sees the soft class the first one gave.
        {"in place", {sharp, plain(250), Classed(0, 10, 250), sharp}, {2, 1, 1, 2}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        g_arrSegments = {Seg('M', 0, 0)};
        g_arrSegments.insert(g_arrSegments.end(), c.a.begin(), c.a.end());
        ClassifyCorners();
        std::vector<int> aClasses;
        for (size_t i = 1; i < g_arrSegments.size(); ++i)
            aClasses.push_back(g_arrSegments[i].nCorner);
        EXPECT_EQ(aClasses, c.aClasses);
    }
}

TEST_F(MotionPlanTest, SpeedLevelByTypeAndCornerClass)
{
    struct Case
    {
        char cType;
        int nMillSpeed;
        int anSpeed[3];
    } const aCases[] = {
        {'0', 5, {100, 10, 7}}, {'2', 5, {100, 10, 7}},   {'1', 5, {5, 4, 2}},
        {'3', 5, {5, 5, 5}},    {'6', 200, {200, 12, 6}}, {'4', 8, {8, 8, 6}},
        {'M', 200, {0, 0, 0}},  {'7', 200, {-1, -1, -1}}, // a drill record is left alone
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.cType);
        g_Settings.m_nMillSpeed = c.nMillSpeed;
        for (int nClass = 0; nClass < 3; ++nClass)
        {
            MachineSegment seg = Seg(c.cType, 0, 0);
            seg.nCorner = nClass;
            seg.nSpeed = -1;
            g_arrSegments = {seg};
            AssignSpeeds();
            EXPECT_EQ(g_arrSegments[0].nSpeed, c.anSpeed[nClass]) << "class " << nClass;
        }
    }
}

TEST_F(MotionPlanTest, SpeedPeaksAreFlattened)
{
    struct Case
    {
        const char* pszName;
        std::vector<int> aSpeed;
        std::vector<int> aLen;
        std::vector<int> aExpected;
        std::vector<char> aTypes = {};
    } const aCases[] = {
        {"short peak takes the mean", {10, 50, 21}, {0, 749, 0}, {10, 15, 21}},
        {"medium peak drops to 80 %", {10, 50, 21}, {0, 750, 0}, {10, 40, 21}},
        {"medium peak below 2000", {10, 49, 21}, {0, 1999, 0}, {10, 39, 21}},
        {"long peak stays", {10, 50, 21}, {0, 2000, 0}, {10, 50, 21}},
        {"mixed types", {10, 50, 21}, {0, 100, 0}, {10, 50, 21}, {'0', '1', '0'}},
        {"two-record plateau", {10, 50, 50, 20}, {0, 300, 449, 0}, {10, 15, 15, 20}},
        {"two-record plateau too long", {10, 50, 50, 20}, {0, 300, 450, 0}, {10, 50, 50, 20}},
        {"three-record plateau", {10, 50, 50, 50, 20}, {0, 249, 250, 250, 0}, {10, 15, 15, 15, 20}},
        {"three-record plateau too long",
         {10, 50, 50, 50, 20},
         {0, 250, 250, 250, 0},
         {10, 50, 50, 50, 20}},
        {"four-record plateau",
         {10, 50, 50, 50, 50, 20},
         {0, 200, 200, 200, 149, 0},
         {10, 15, 15, 15, 15, 20}},
        {"four-record plateau too long",
         {10, 50, 50, 50, 50, 20},
         {0, 200, 200, 200, 150, 0},
         {10, 50, 50, 50, 50, 20}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        for (int nField = 0; nField < 2; ++nField)
        {
            g_arrSegments.clear();
            for (size_t i = 0; i < c.aSpeed.size(); ++i)
            {
                MachineSegment seg = Seg(c.aTypes.empty() ? '0' : c.aTypes[i], 0, 0);
                (nField == 0 ? seg.nSpeed : seg.nLook) = c.aSpeed[i];
                seg.nLen = c.aLen[i];
                g_arrSegments.push_back(seg);
            }
            if (nField == 0)
                SmoothSegmentSpeed();
            else
                SmoothLookAhead();
            std::vector<int> aActual;
            for (const MachineSegment& seg : g_arrSegments)
                aActual.push_back(nField == 0 ? seg.nSpeed : seg.nLook);
            EXPECT_EQ(aActual, c.aExpected) << (nField == 0 ? "speed" : "look-ahead");
        }
    }
}

TEST_F(MotionPlanTest, AccelerationStepsAtLeastOne)
{
    g_arrSegments = {Seg('M', 0, 0), Seg('2', 150, 10), Seg('2', 1, 10), Seg('2', 1, 10)};
    CalcMotionAngles();
    CalcMotionSteps();
    EXPECT_EQ(g_arrSegments[0].nSteps, 1);
    EXPECT_EQ(g_arrSegments[1].nSteps, 2);
    EXPECT_EQ(g_arrSegments[2].nSteps, 1); // 149 steps back
    EXPECT_EQ(g_arrSegments[3].nSteps, 1); // no motion at all

    // A machine that reports an acceleration length of 0 must not make the pass divide.
    g_Settings.m_nAccLen = 0;
    for (MachineSegment& seg : g_arrSegments)
        seg.nSteps = 0;
    CalcMotionSteps();
    for (const MachineSegment& seg : g_arrSegments)
        EXPECT_EQ(seg.nSteps, 0);
}

TEST_F(MotionPlanTest, ExtremePositionsAndScalesStayDefined)
{
    // Positions clamped to the int32 limits and machine values that the job preparation
    // would refuse: every pass must still run without overflow or a division by zero.
    const std::vector<MachineSegment> aJob = {Seg('M', INT_MIN, INT_MIN),
                                              Seg('2', INT_MAX, INT_MAX),
                                              Seg('2', INT_MIN, 0),
                                              Seg('2', INT_MAX - 10, INT_MIN),
                                              Seg('0', 0, 0),
                                              Seg('0', INT_MAX, 5),
                                              Seg('4', INT_MIN, 7),
                                              Seg('M', INT_MAX, 0)};
    struct Scales
    {
        double dPulse;
        int nAccLen;
        int nMillSpeed;
    } const aScales[] = {{160.0, 75, 5}, {0.0, 0, INT_MAX}, {1e-300, -1, INT_MIN}};
    for (const Scales& sc : aScales)
    {
        SCOPED_TRACE(sc.dPulse);
        g_Settings.m_dXPulsePerMm = sc.dPulse;
        g_Settings.m_dYPulsePerMm = sc.dPulse;
        g_Settings.m_nAccLen = sc.nAccLen;
        g_Settings.m_nMillSpeed = sc.nMillSpeed;
        g_Settings.m_nOverCutLen = 6;
        g_arrSegments = aJob;
        RunMotionPlanning();
        EXPECT_GE(g_arrSegments.size(), aJob.size() - 1);
    }

    // The knife runs on past a record at the edge of the range: clamped and marked.
    g_Settings.m_dXPulsePerMm = 160.0;
    ClearMotionList();
    g_arrSegments = {Seg('M', 0, 0), Seg('2', INT_MAX - 10, 0)};
    CalcMotionAngles();
    ApplyOverCut();
    EXPECT_EQ(g_arrSegments[1].nX, INT_MAX);
    EXPECT_TRUE(g_bJobOverflowX);
    EXPECT_FALSE(g_bJobOverflowY);

    g_arrSegments = {Seg('M', INT_MIN, 0), Seg('2', INT_MAX, 0)};
    CalcMotionAngles();
    CalcMotionLengths();
    EXPECT_EQ(g_arrSegments[1].nDx, INT_MAX);
    EXPECT_EQ(g_arrSegments[1].nLen, INT_MAX);
}

TEST_F(MotionPlanTest, JobExtentsStartFromTheFirstRecord)
{
    struct Case
    {
        const char* pszName;
        std::vector<MachineSegment> a;
        int nMaxX;
        int nMaxY;
    } const aCases[] = {
        {"all below zero", {Seg('M', -5, -7), Seg('2', -3, -9), Seg('2', -8, -8)}, -3, -7},
        {"x and y from different records",
         {Seg('M', 0, 0), Seg('0', 900, 5), Seg('M', 10, 40)},
         900,
         40},
        {"one record", {Seg('M', INT_MIN, INT_MAX)}, INT_MIN, INT_MAX},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        g_nJobMaxX = g_nJobMaxY = 12345;
        g_arrSegments = c.a;
        CalcMotionMaxXY();
        EXPECT_EQ(g_nJobMaxX, c.nMaxX);
        EXPECT_EQ(g_nJobMaxY, c.nMaxY);
    }
}

TEST_F(MotionPlanTest, EveryPassLeavesAnEmptyListEmpty)
{
    ClearMotionList();
    for (void (*pPass)() : {CalcMotionAngles, ApplyOverCut, CalcMotionLengths, MergeShortSegments,
                            ClassifyCorners, AssignSpeeds, SmoothSegmentSpeed, CalcMotionSteps,
                            CalcLookAhead, SmoothLookAhead, RunMotionPlanning})
    {
        pPass();
        EXPECT_TRUE(g_arrSegments.empty());
    }
}
} // namespace
