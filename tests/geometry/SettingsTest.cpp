/*
 * Checks the values that CSettings, CClrSet and CTextProp hold right after construction, and the
 * link test UsesUsb. Also checks the table that maps dialog control numbers to settings in the
 * globals g_Settings and g_ClrSet, read with GetDialogSettings and written with SetDialogSettings.
 */
#include <gtest/gtest.h>

#include "geometry/ClrSet.h"
#include "geometry/Settings.h"
#include "geometry/SettingsFields.h"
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
    // The link counts as USB for any nonzero m_nConnectVia, negative ones included; only the
    // default 0 does not.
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
    // SetDefaults puts back the values the constructor gives, as the changed m_clrSP3 and m_clrErr
    // show; ToolColor(0) is m_clrSP1.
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

// The software settings dialog edits exactly these settings, by control, with these ranges.
TEST(SettingsFields, DialogSettingsByControl)
{
    const CSettingValues values = GetDialogSettings();
    std::vector<int> controls;
    // The expected list is in ascending control order, the order in which the values iterate.
    for (const auto& [nControl, nValue] : values)
        controls.push_back(nControl);
    EXPECT_EQ(controls,
              (std::vector<int>{1012, 1015, 1018, 1021, 1022, 1061, 1062, 1063, 1064, 1065, 1066,
                                1067, 1068, 1069, 1129, 1138, 1139, 1140, 1172, 1240, 1241, 1242}));
    // Values are read from the globals at call time, so they match g_Settings and g_ClrSet as they
    // now stand.
    EXPECT_EQ(values.at(1138), g_Settings.m_nDispSizeX);
    EXPECT_EQ(values.at(1069), g_ClrSet.m_clrErr);

    struct Range
    {
        int nControl, nMin, nMax;
    };
    for (const Range& r : {Range{1138, 200, 2000}, Range{1139, 200, 2000}, Range{1140, 50, 800},
                           Range{1172, 1, 100}, Range{1129, 1, 4000}})
    {
        // Each listed control is a numeric edit field with these minimum and maximum values.
        const CSettingField* pField = FindSettingField(r.nControl);
        ASSERT_NE(pField, nullptr) << r.nControl;
        EXPECT_EQ(pField->edit, SettingEdit::Number);
        EXPECT_EQ(pField->nMin, r.nMin);
        EXPECT_EQ(pField->nMax, r.nMax);
    }
    // Controls missing from the table, such as 0 and 1035, give a null field.
    EXPECT_EQ(FindSettingField(0), nullptr);
    EXPECT_EQ(FindSettingField(1035), nullptr);

    // Stored in one step; the colour keeps its top bit, the repeat switch is set.
    const int nDispSizeX = g_Settings.m_nDispSizeX;
    const CClrSet colours = g_ClrSet;
    const BOOL bRepeat = g_Settings.m_bRepeatCut;
    CSettingValues changed = values;
    changed[1138] = 777;
    // 0x80102030 has its top bit set, so the colour must survive storage as an int and come back
    // as the same unsigned value.
    changed[1068] = 0x80102030;
    changed[1015] = TRUE;
    SetDialogSettings(changed);
    EXPECT_EQ(g_Settings.m_nDispSizeX, 777);
    EXPECT_EQ(g_ClrSet.m_clrSel, 0x80102030u);
    EXPECT_TRUE(g_Settings.m_bRepeatCut);
    // Reading back returns exactly the map that was written, so the write and the read cover the
    // same controls.
    EXPECT_EQ(GetDialogSettings(), changed);
    // The globals are shared with other tests, so the three changed settings are put back.
    g_Settings.m_nDispSizeX = nDispSizeX;
    g_ClrSet = colours;
    g_Settings.m_bRepeatCut = bRepeat;
}
