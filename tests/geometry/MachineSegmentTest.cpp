/*
 * Checks the motion-list globals and step conversions. ClearMotionList must empty g_arrSegments
 * and drop both job overflow marks. StepFromReal and StepFromWide must clamp to the int32 range
 * and raise the overflow flag only past it. MachineScalesUsable must reject zero, negative or
 * non-finite pulse scales, and zero output rates or acceleration length.
 */
#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "geometry/MachineSegment.h"
#include "support/MachineSettingsScope.h"

namespace
{
TEST(MachineSegmentTest, ClearMotionListEmptiesListAndOverflowMarks)
{
    CMachineSettingsScope scope;
    // Clearing a list that is already empty is checked too.
    ClearMotionList();
    EXPECT_TRUE(g_arrSegments.empty());

    g_arrSegments.push_back(MachineSegment{});
    // Both marks are set so that the check shows clearing resets each of them, not only the list.
    g_bJobOverflowX = g_bJobOverflowY = true;
    ClearMotionList();
    EXPECT_TRUE(g_arrSegments.empty());
    EXPECT_FALSE(g_bJobOverflowX);
    EXPECT_FALSE(g_bJobOverflowY);
}

TEST(MachineSegmentTest, StepConversionTruncatesAndFlagsOnlyBeyondInt32)
{
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double v;
        std::int32_t nExpected;
        bool bOverflow;
    } const aCases[] = {
        {11.9988, 11, false},
        {-11.9988, -11, false},
        {-0.5, 0, false},
        {2147483647.9, INT_MAX, false},
        {2147483648.0, INT_MAX, true},
        {-2147483648.9, INT_MIN, false},
        {-2147483649.0, INT_MIN, true},
        {1e300, INT_MAX, true},
        {-INFINITY, INT_MIN, true},
        {kNaN, 0, true},
    };
    // Values truncate toward zero, so 11.9988 gives 11 and -0.5 gives 0. 2147483647.9 still gives
    // INT_MAX without overflow, while 2147483648.0 clamps and flags, and NaN gives 0 with the
    // flag.
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.v);
        // The flag starts false in every case, so each expectation sees only that conversion.
        bool bOverflow = false;
        EXPECT_EQ(StepFromReal(c.v, bOverflow), c.nExpected);
        EXPECT_EQ(bOverflow, c.bOverflow);
    }

    bool bOverflow = false;
    EXPECT_EQ(StepFromWide(INT_MAX, bOverflow), INT_MAX);
    EXPECT_EQ(StepFromWide(INT_MIN, bOverflow), INT_MIN);
    EXPECT_FALSE(bOverflow);
    EXPECT_EQ(StepFromWide(static_cast<long long>(INT_MIN) - 1, bOverflow), INT_MIN);
    EXPECT_TRUE(bOverflow);
}

TEST(MachineSegmentTest, MachineScalesMustBePositiveAndFinite)
{
    CMachineSettingsScope scope;
    EXPECT_TRUE(MachineScalesUsable());
    const double kBadScales[] = {0.0, -160.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()};
    for (double d : kBadScales)
    {
        SCOPED_TRACE(d);
        g_Settings.m_dXPulsePerMm = d;
        EXPECT_FALSE(MachineScalesUsable());
        // Each scale is put back to 160.0 before the next one is broken, so only one field is bad
        // per check.
        g_Settings.m_dXPulsePerMm = 160.0;
        g_Settings.m_dYPulsePerMm = d;
        EXPECT_FALSE(MachineScalesUsable());
        g_Settings.m_dYPulsePerMm = 160.0;
    }
    g_Settings.m_nXOutPerM = 0;
    EXPECT_FALSE(MachineScalesUsable());
    g_Settings.m_nXOutPerM = 10000;
    g_Settings.m_nYOutPerM = 0;
    EXPECT_FALSE(MachineScalesUsable());
    g_Settings.m_nYOutPerM = 10000;
    g_Settings.m_nAccLen = 0;
    EXPECT_FALSE(MachineScalesUsable());
    g_Settings.m_nAccLen = 25;
    EXPECT_TRUE(MachineScalesUsable());
}
} // namespace
