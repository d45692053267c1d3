// The control panel's texts of the machine state, the positions and the depths, and the
// depth stored from a Z position.
#include <climits>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "machine/MachineDisplay.h"

namespace
{
TEST(MachineDisplay, StateTextOverEveryStateInBothLanguages)
{
    struct Case
    {
        BYTE bConnected;
        BYTE nState;
        const char* pszChinese;
        const char* pszEnglish;
    };
    const Case aCases[] = {
        {1, MS_INIT, "Init...", "Init..."},
        {1, MS_HOMING, "正在寻找原点...", "Search Zp..."},
        {1, MS_READY, "准备就绪", "Ready"},
        {1, MS_WORKING, "工作中...120/4000", "Working...120/4000"},
        {1, MS_PAUSED, "暂停中..", "Paused"},
        {1, MS_RAM_ERROR, "Ram error", "Ram error"},
        {1, MS_PROCESSING, "Processing", "Processing"},
        {1, MS_DISCONNECTED, "未连接...", "Not connected"},
        // States the machine never reports read as not connected.
        {1, 2, "未连接...", "Not connected"},
        {1, 5, "未连接...", "Not connected"},
        {1, 12, "未连接...", "Not connected"},
        // Without a connection the state byte does not count.
        {0, MS_READY, "未连接...", "Not connected"},
        {0, MS_WORKING, "未连接...", "Not connected"},
    };
    StatusReport report;
    report.nDone = 120;
    report.nTotal = 4000;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(static_cast<int>(c.nState));
        EXPECT_EQ(MachineStateText(c.bConnected, c.nState, report, 0), c.pszChinese);
        EXPECT_EQ(MachineStateText(c.bConnected, c.nState, report, 1), c.pszEnglish);
        // Every language value but 0 is English.
        EXPECT_EQ(MachineStateText(c.bConnected, c.nState, report, 7), c.pszEnglish);
    }
}

TEST(MachineDisplay, ProgressShowsDoneThenTotalWhateverTheirValues)
{
    StatusReport report;
    report.nDone = 0;
    report.nTotal = 0;
    EXPECT_EQ(MachineStateText(1, MS_WORKING, report, 0), "工作中...0/0");
    report.nDone = INT_MAX;
    report.nTotal = -1;
    EXPECT_EQ(MachineStateText(1, MS_WORKING, report, 1), "Working...2147483647/-1");
}

TEST(MachineDisplay, PositionsInMillimetresWithTwoDecimals)
{
    EXPECT_EQ(AxisPositionText('X', 0, 160.0), "X:0.00mm");
    EXPECT_EQ(AxisPositionText('X', 1600, 160.0), "X:10.00mm");
    EXPECT_EQ(AxisPositionText('Y', -1, 160.0), "Y:-0.01mm");
    EXPECT_EQ(AxisPositionText('Z', 25300, 2530.0), "Z:10.00mm");
    EXPECT_EQ(AxisPositionText('X', INT_MIN, 50.0), "X:-42949672.96mm");
    // A scale that cannot convert shows no number.
    EXPECT_EQ(AxisPositionText('X', 1600, 0.0), "X:--mm");
    EXPECT_EQ(AxisPositionText('Y', 1600, -160.0), "Y:--mm");
    EXPECT_EQ(AxisPositionText('Z', 1600, std::numeric_limits<double>::quiet_NaN()), "Z:--mm");
}

TEST(MachineDisplay, DepthsInMillimetresWithOneDecimal)
{
    EXPECT_EQ(MillDepthText(130, 0), "铣：刀深13.0mm");
    EXPECT_EQ(MillDepthText(100, 1), "Mill:10.0mm");
    EXPECT_EQ(MillDepthText(-5, 0), "铣：刀深-0.5mm");
    EXPECT_EQ(DrillDepthText(137, 0), "钻：孔深13.7mm");
    EXPECT_EQ(DrillDepthText(400, 1), "Drill:40.0mm");
}

// Regression: the store applied the settings dialog's ranges, so 25,300 steps at 2,530
// steps per mm (10.0 mm) could not be stored as the SP4 depth. Only what the depth field
// cannot hold, or a scale that cannot convert, is refused now.
TEST(MachineDisplay, DepthFromZPositionIsTruncatedAndRefusedOnlyWhenItDoesNotFit)
{
    struct Case
    {
        ParamField nField;
        std::int32_t nPosZ;
        double dPulse;
        int nDepth; // -1: refused
    };
    const Case aCases[] = {
        // 25300 steps at 2530 steps per mm: 10.0 mm, whatever the dialog's least depth.
        {PF_MILL_DEPTH_SP6, 25300, 2530.0, 100},
        {PF_MILL_DEPTH_SP4, 25300, 2530.0, 100},
        {PF_MILL_DEPTH_SP4, 30360, 2530.0, 120},
        // Truncated, not rounded: 25805 / 2530 * 10 = 101.99...
        {PF_MILL_DEPTH_SP5, 25805, 2530.0, 101},
        {PF_MILL_DEPTH_SP3, 26058, 2530.0, 102},
        {PF_DRILL_DEPTH, 101453, 2530.0, 401},
        {PF_DRILL_DEPTH, 0, 2530.0, 0},
        // Less than 0.1 mm below zero truncates to zero.
        {PF_DRILL_DEPTH, -1, 2530.0, 0},
        // The greatest depth the field holds, 6553.5 mm, and one step of 0.1 mm beyond it.
        {PF_MILL_DEPTH_SP3, 16580355, 2530.0, 65535},
        {PF_MILL_DEPTH_SP3, 16580608, 2530.0, -1},
        // A negative height is never a depth.
        {PF_DRILL_DEPTH, -25300, 2530.0, -1},
        {PF_MILL_DEPTH_SP6, INT_MIN, 2530.0, -1},
        {PF_MILL_DEPTH_SP6, INT_MAX, 500.0, -1},
        // A scale that cannot convert.
        {PF_MILL_DEPTH_SP6, 25300, 0.0, -1},
        {PF_MILL_DEPTH_SP6, 0, 0.0, -1},
        {PF_MILL_DEPTH_SP6, 25300, -2530.0, -1},
        {PF_MILL_DEPTH_SP6, 25300, 1e-300, -1},
        {PF_MILL_DEPTH_SP6, 25300, std::numeric_limits<double>::quiet_NaN(), -1},
        {PF_MILL_DEPTH_SP6, 25300, std::numeric_limits<double>::infinity(), -1},
        // Only depth fields take a depth.
        {PF_MACHINE_IP, 25300, 2530.0, -1},
        {PF_PEN_OFF_X, 25300, 2530.0, -1},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.nField << " " << c.nPosZ << " " << c.dPulse);
        const std::optional<int> depth = DepthFromZPosition(c.nField, c.nPosZ, c.dPulse);
        if (c.nDepth < 0)
            EXPECT_FALSE(depth.has_value());
        else
            EXPECT_EQ(depth.value_or(-1), c.nDepth);
    }
}
} // namespace
