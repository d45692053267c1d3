#include <gtest/gtest.h>

#include "geometry/ClrSet.h"
#include "geometry/Settings.h"
#include "geometry/TextProp.h"

TEST(Settings, DefaultsBeforeAnyLoad)
{
    const CSettings s;
    EXPECT_EQ(s.m_nDispSizeX, 1500);
    EXPECT_EQ(s.m_nDispSizeY, 1000);
    EXPECT_EQ(s.m_nDirllerDimension, 300);
    EXPECT_EQ(s.m_nPieceDistance, 14);
    EXPECT_EQ(s.m_nBreakAngle, 15);
    EXPECT_EQ(s.m_nDxfFileUnit, 40);
    EXPECT_EQ(s.m_nOverCutLen, 6);
    EXPECT_EQ(s.m_nExtendStart, 10);
    EXPECT_TRUE(s.m_bExtendMerge);
    EXPECT_TRUE(s.m_bPollEnable);
    EXPECT_TRUE(s.m_bSlotRoundEnds);
    EXPECT_EQ(s.m_nDrillSpacing, 80);
    EXPECT_DOUBLE_EQ(s.m_dSlotWidth, 8.0);
    // Job preparation and the simulation use these until the machine is read once.
    EXPECT_DOUBLE_EQ(s.m_dXPulsePerMm, 160.0);
    EXPECT_DOUBLE_EQ(s.m_dYPulsePerMm, 160.0);
    EXPECT_DOUBLE_EQ(s.m_dZPulsePerMm, 2530.0);
    EXPECT_EQ(s.m_nXTravel, 1200);
    EXPECT_EQ(s.m_nYTravel, 900);
    EXPECT_EQ(s.m_nAccLen, 75);
    EXPECT_EQ(s.m_nXOutPerM, 10000);
    EXPECT_EQ(s.m_nPerpCorr, 100);
    EXPECT_EQ(s.m_anMillDepth[0], 130);
    EXPECT_EQ(s.m_anMillDepth[3], 100);
    EXPECT_EQ(s.m_nDrillDepth, 130);
    EXPECT_EQ(s.m_nMillSpeed, 5);
    EXPECT_EQ(s.m_nLanguage, 0);
    EXPECT_FALSE(s.m_bRepeatCut);
    EXPECT_FALSE(s.m_bExiting);
    // The machine address is a private LAN address, first octet in the lowest byte.
    EXPECT_EQ(s.m_dwMachineIP & 0xFF, 192u);
    EXPECT_EQ((s.m_dwMachineIP >> 8) & 0xFF, 168u);
}

TEST(Settings, AnyNonzeroLinkChoiceIsUsb)
{
    CSettings s;
    EXPECT_FALSE(s.UsesUsb());
    for (int v : {1, 2, -1, 99})
    {
        s.m_nConnectVia = v;
        EXPECT_TRUE(s.UsesUsb()) << v;
    }
}

TEST(ClrSet, DefaultsAndReset)
{
    CClrSet c;
    EXPECT_EQ(c.m_clrSP1, 0xFFFFFFu);
    EXPECT_EQ(c.m_clrSP2, 0xFF0000u);
    EXPECT_EQ(c.m_clrSP7, 0x8080FFu);
    EXPECT_EQ(c.m_clrSel, 0xFFFF00u);
    EXPECT_EQ(c.m_clrErr, 0x0000FFu);
    c.m_clrSP3 = 1;
    c.m_clrErr = 2;
    c.SetDefaults();
    EXPECT_EQ(c.m_clrSP3, 0x007FFFu);
    EXPECT_EQ(c.m_clrErr, 0x0000FFu);
    EXPECT_EQ(c.ToolColor(4), 0xFF00FFu);
    EXPECT_EQ(c.ToolColor(0), c.m_clrSP1);
}

TEST(TextProp, Defaults)
{
    const CTextProp t;
    EXPECT_TRUE(t.m_strText.empty());
    EXPECT_EQ(t.m_nSize, 5);
    EXPECT_DOUBLE_EQ(t.m_dAngle, 0.0);
}
