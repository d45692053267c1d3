/*
 * Checks the machine records that CCurve's output routines append to g_arrSegments. It covers the
 * unit-to-step conversion with its per-metre scale correction and truncation, and the head offsets
 * added when the last argument is TRUE. It also covers the record type chosen by tool and curve,
 * the use of a compensated path, and the clamping of positions beyond the int range with the
 * per-axis overflow flags. Records reduces each segment to its position and type, and
 * ExpectRecords compares the lists as text, so a mismatch prints the whole list.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CurveTestUtil.h"
#include "geometry/MachineSegment.h"
#include "support/MachineSettingsScope.h"

namespace
{
struct Rec
{
    int nX;
    int nY;
    char cType;
};

std::vector<Rec> Records()
{
    std::vector<Rec> a;
    for (const MachineSegment& seg : g_arrSegments)
        a.push_back({seg.nX, seg.nY, seg.cType});
    return a;
}

std::string Describe(const std::vector<Rec>& a)
{
    std::string s;
    for (const Rec& r : a)
        s += std::string(1, r.cType) + "(" + std::to_string(r.nX) + "," + std::to_string(r.nY) +
             ") ";
    return s;
}

class CurveOutputTest : public ::testing::Test
{
protected:
    void ExpectRecords(const std::vector<Rec>& aExpected)
    {
        // Compared as strings so a failure shows every record, e.g. "M(0,0) 1(160,160) ".
        EXPECT_EQ(Describe(Records()), Describe(aExpected));
        // Only the position and the type are set by the output.
        for (const MachineSegment& seg : g_arrSegments)
        {
            // A default segment with only the three fields copied, so equality proves every other
            // field was left at its default.
            MachineSegment bare;
            bare.nX = seg.nX;
            bare.nY = seg.nY;
            bare.cType = seg.cType;
            EXPECT_EQ(seg, bare);
        }
    }

    // A member, so it is constructed before and destroyed after each test, around the changes the
    // test makes to g_Settings.
    CMachineSettingsScope m_scope;
};

TEST_F(CurveOutputTest, ScaleCorrectionAppliesToTheDrawingAndTruncates)
{
    struct Case
    {
        const char* pszName;
        int nXOut;
        int nYOut;
        CPoint pt;
        int nX;
        int nY;
    } const aCases[] = {
        {"exact scale", 10000, 10000, CPoint(40, 1), 160, 4},
        {"x 11.9988 truncates", 10001, 10000, CPoint(3, 0), 11, 0},
        {"negative truncates toward zero", 10001, 10000, CPoint(-3, 0), -11, 0},
        {"y scale alone", 10000, 9000, CPoint(0, 9), 0, 40},
    };
    // Steps are units × 4 × 10000 / the per-metre value, then truncated. For example, 9 units at
    // 9000 give 36 · 10000 / 9000 = 40, and 3 units at 10001 give 11.9988 → 11.
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        ClearMotionList();
        g_Settings.m_nXOutPerM = c.nXOut;
        g_Settings.m_nYOutPerM = c.nYOut;
        auto pCurve = MakeCurve({c.pt}, TOOL_KNIFE);
        pCurve->OutputKnife(123, 456, FALSE); // the simulation ignores the origin
        ExpectRecords({{c.nX, c.nY, 'M'}});
    }
}

TEST_F(CurveOutputTest, MachineJobAddsHeadOffsetsPerTool)
{
    // (40, 40) units are (160, 160) steps before the offsets.
    const std::vector<CPoint> aPts = {CPoint(0, 0), CPoint(40, 40)};
    auto pPen = MakeCurve(aPts, TOOL_PEN);
    auto pKnife = MakeCurve(aPts, TOOL_KNIFE);
    auto pMill = MakeCurve(aPts, TOOL_MILL5);
    auto pDrill = MakeCurve({CPoint(40, 40)}, TOOL_DRILL);
    // A pen of length up to 1600 gets record type '1', so 56.6 keeps this pen short.
    pPen->m_dLength = 56.6;

    pPen->OutputPen(0, 0, TRUE);
    pKnife->OutputKnife(0, 0, TRUE);
    pMill->OutputMill(0, 0, TRUE);
    pDrill->OutputDrill(0, 0, TRUE);
    // Offsets in steps: pen (800, 12000), knife (800, 16800), mill and drill (5600, 0). The drill
    // writes a move and its '7' at the same spot.
    ExpectRecords({{800, 12000, 'M'},
                   {960, 12160, '1'},
                   {800, 16800, 'M'},
                   {960, 16960, '2'},
                   {5600, 0, 'M'},
                   {5760, 160, '5'},
                   {5760, 160, 'M'},
                   {5760, 160, '7'}});

    ClearMotionList();
    // With FALSE no offset is added, leaving the bare 160 steps.
    pPen->OutputPen(0, 0, FALSE);
    pMill->OutputMill(0, 0, FALSE);
    ExpectRecords({{0, 0, 'M'}, {160, 160, '1'}, {0, 0, 'M'}, {160, 160, '5'}});
}

TEST_F(CurveOutputTest, OffsetsAreWholeStepsAddedBeforeThePointIsTruncated)
{
    // At 157.3 steps per mm the pen offset in x is trunc(7 mm · 157.3 + 1000) = 2101 (of
    // 2101.1); the point (1, 1) adds 3.9325, so the record lands on 2104, where truncating
    // the sum would give 2105.
    g_Settings.m_dXPulsePerMm = 157.3;
    g_Settings.m_dYPulsePerMm = 157.3;
    g_Settings.m_nCncStartX = 2;
    g_Settings.m_nCncStartY = -3;
    auto pPen = MakeCurve({CPoint(1, 1)}, TOOL_PEN);
    pPen->OutputPen(1000, 2000, TRUE);
    // y: trunc((5.0 + (−3 + 70)) · 157.3 + 2000) = 13325 (of 13325.6).
    ExpectRecords({{2101 + 3, 13325 + 3, 'M'}});

    ClearMotionList();
    auto pMill = MakeCurve({CPoint(1, 1)}, TOOL_MILL3);
    pMill->OutputMill(1000, 2000, TRUE);
    // x: trunc(37 · 157.3 + 1000) = 6820; y: trunc(−3 · 157.3 + 2000) = 1528.
    ExpectRecords({{6820 + 3, 1528 + 3, 'M'}});
}

TEST_F(CurveOutputTest, RecordTypesFollowToolAndCurve)
{
    struct Case
    {
        const char* pszName;
        std::vector<CPoint> aPts;
        int nTool;
        double dLength;
        std::vector<Rec> aExpected;
    } const aCases[] = {
        {"pen of exactly 40 mm is short",
         {CPoint(0, 0), CPoint(10, 0)},
         TOOL_PEN,
         1600.0,
         {{0, 0, 'M'}, {40, 0, '1'}}},
        {"pen just over 40 mm is long",
         {CPoint(0, 0), CPoint(10, 0)},
         TOOL_PEN,
         1600.5,
         {{0, 0, 'M'}, {40, 0, '0'}}},
        {"knife",
         {CPoint(0, 0), CPoint(10, 0), CPoint(10, 10)},
         TOOL_KNIFE,
         0.0,
         {{0, 0, 'M'}, {40, 0, '2'}, {40, 40, '2'}}},
        {"knife of one point is a move only", {CPoint(5, 5)}, TOOL_KNIFE, 0.0, {{20, 20, 'M'}}},
        {"pen without points", {}, TOOL_PEN, 0.0, {}},
        {"mill tool digit",
         {CPoint(0, 0), CPoint(1, 0)},
         TOOL_MILL6,
         0.0,
         {{0, 0, 'M'}, {4, 0, '6'}}},
        {"drill hole", {CPoint(2, 3)}, TOOL_DRILL, 0.0, {{8, 12, 'M'}, {8, 12, '7'}}},
        {"drill of two points", {CPoint(2, 3), CPoint(4, 5)}, TOOL_DRILL, 0.0, {}},
        {"drill without points", {}, TOOL_DRILL, 0.0, {}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        ClearMotionList();
        auto pCurve = MakeCurve(c.aPts, c.nTool);
        // m_dLength decides the pen type: above 1600 gives '0' and up to 1600 gives '1'. A drill
        // writes only for exactly one point, and empty curves write nothing.
        pCurve->m_dLength = c.dLength;
        // Every mill tool goes through OutputMill.
        switch (c.nTool)
        {
        case TOOL_PEN:
            pCurve->OutputPen(0, 0, FALSE);
            break;
        case TOOL_KNIFE:
            pCurve->OutputKnife(0, 0, FALSE);
            break;
        case TOOL_DRILL:
            pCurve->OutputDrill(0, 0, FALSE);
            break;
        default:
            pCurve->OutputMill(0, 0, FALSE);
            break;
        }
        ExpectRecords(c.aExpected);
    }
}

TEST_F(CurveOutputTest, CompensatedMillCurveOutputsItsCompensatedPathOnly)
{
    auto pCurve = MakeCurve({CPoint(0, 0), CPoint(100, 0), CPoint(100, 100)}, TOOL_MILL4);
    pCurve->m_nComp = COMP_OUTSIDE;
    pCurve->EditCompPts() = {CPoint(-10, -10), CPoint(110, -10)};
    pCurve->OutputMill(0, 0, FALSE);
    // Only the path is written, at 4 steps per unit: (−10, −10) → (−40, −40).
    ExpectRecords({{-40, -40, 'M'}, {440, -40, '4'}});

    // Marked for compensation but without a compensated path: not milled at all.
    ClearMotionList();
    pCurve->ClearCompPts();
    pCurve->OutputMill(0, 0, FALSE);
    ExpectRecords({});
}

TEST_F(CurveOutputTest, PositionsBeyondInt32AreClampedAndMarkTheirAxis)
{
    // 600 million units are 2.4 billion steps at 160 steps per mm.
    auto pCurve =
        MakeCurve({CPoint(0, 0), CPoint(600000000, 10), CPoint(-600000000, 10)}, TOOL_KNIFE);
    pCurve->OutputKnife(0, 0, FALSE);
    // x values out of range are held at INT_MAX and INT_MIN and set only the x flag; y at 10 units
    // gives 40 steps and stays in range.
    ExpectRecords({{0, 0, 'M'}, {INT_MAX, 40, '2'}, {INT_MIN, 40, '2'}});
    EXPECT_TRUE(g_bJobOverflowX);
    EXPECT_FALSE(g_bJobOverflowY);

    // A zero scale correction makes every position meaningless; it must not be converted.
    ClearMotionList();
    g_Settings.m_nYOutPerM = 0;
    // A zero y correction sets the y flag and still writes one record per point.
    pCurve->OutputKnife(0, 0, FALSE);
    EXPECT_TRUE(g_bJobOverflowY);
    EXPECT_EQ(g_arrSegments.size(), 3u);

    // An origin so large that the offset alone leaves the range.
    ClearMotionList();
    g_Settings.m_nYOutPerM = 10000;
    g_Settings.m_nCncStartY = INT_MAX;
    auto pDot = MakeCurve({CPoint(0, 0)}, TOOL_DRILL);
    // Even a point at the origin lands at INT_MAX in y once the start offset is added, and only
    // the y flag is set.
    pDot->OutputDrill(0, 0, TRUE);
    EXPECT_EQ(g_arrSegments.at(0).nY, INT_MAX);
    EXPECT_TRUE(g_bJobOverflowY);
    EXPECT_FALSE(g_bJobOverflowX);
}
} // namespace
