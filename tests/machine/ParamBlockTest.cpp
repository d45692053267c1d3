#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "SimLinkFixture.h"
#include "machine/ParamBlock.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

namespace
{
ParamBytes Bytes(const std::array<BYTE, kParamBlockSize>& a)
{
    return a;
}

ParamBytes SimDefaults()
{
    return Bytes(CControllerSim::DefaultParamBytes());
}

// Sets every working value to something other than its default.
void SetCustomWorkingValues()
{
    CSettings& s = g_Settings;
    s.m_dXPulsePerMm = 200.5;
    s.m_dYPulsePerMm = 199.25;
    s.m_dZPulsePerMm = 4000.0;
    s.m_dwMachineIP = kLoopbackIP;
    s.m_nXTravel = 2500;
    s.m_nYTravel = 1600;
    s.m_nXOutPerM = 9990;
    s.m_nYOutPerM = 10010;
    s.m_nZIdlePos = 20;
    for (std::size_t i = 0; i < 4; ++i)
        s.m_anMillDepth[i] = 200 + static_cast<int>(i);
    s.m_nDrillDepth = 150;
    s.m_nPenOffX = 11;
    s.m_nPenOffY = 12;
    s.m_nKnifeOffX = 13;
    s.m_nKnifeOffY = 14;
    s.m_nPerpCorr = 101;
    s.m_nDrawSpeed = 4;
    s.m_nMillSpeed = 150;
    s.m_nCutSpeed = 2;
    s.m_nIdleSpeed = 5;
    s.m_nPenPressure = 40;
    s.m_nKnifePressure = 60;
    s.m_bAutoAirPump = FALSE;
    s.m_nMotorDelay = 7;
    s.m_nAccLen = 100;
}
} // namespace

class ParamBlockTest : public SimLinkTest
{
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        SetParamBlock(ParamBlock{});
    }
    void TearDown() override
    {
        SetParamBlock(ParamBlock{});
        SimLinkTest::TearDown();
    }
};

TEST_F(ParamBlockTest, FieldsSitAtTheirOffsets)
{
    ParamBlock block;
    block.dXPulsePerMm = 160.0;
    block.dZPulsePerMm = -0.0;
    block.dwMachineIP = 0x6401A8C0u; // 192.168.1.100
    block.wXTravel = 1200;
    block.wMillDepth[3] = 0xABCD;
    block.wDrillDepth = 0x0102;
    block.byPenOffX = 0x48;
    block.byAccLen = 0x4B;
    const ParamBytes b = EncodeParamBlock(block);
    const BYTE abyX[8] = {0, 0, 0, 0, 0, 0, 0x64, 0x40};
    EXPECT_TRUE(std::equal(abyX, abyX + 8, b.begin()));
    EXPECT_EQ(b[23], 0x80); // the sign of -0.0
    EXPECT_EQ((std::vector<BYTE>(b.begin() + 24, b.begin() + 30)),
              (std::vector<BYTE>{0xC0, 0xA8, 0x01, 0x64, 0xB0, 0x04}));
    EXPECT_EQ(b[44], 0xCD);
    EXPECT_EQ(b[45], 0xAB);
    EXPECT_EQ(b[46], 0x02);
    EXPECT_EQ(b[47], 0x01);
    EXPECT_EQ(b[48], 0x48);
    EXPECT_EQ(b[61], 0x4B);
}

// The block is kept exactly as the machine sent it, whatever its doubles hold.
TEST_F(ParamBlockTest, DecodeThenEncodeIsByteExact)
{
    std::mt19937 rng(5133);
    for (int nRound = 0; nRound < 200; ++nRound)
    {
        ParamBytes b;
        for (BYTE& by : b)
            by = static_cast<BYTE>(rng());
        if (nRound % 2 == 0)
        {
            b[6] |= 0xF0; // exponent all ones: NaN or infinity with a payload
            b[7] |= 0x7F;
        }
        ASSERT_EQ(EncodeParamBlock(DecodeParamBlock(b.data())), b) << "round " << nRound;
    }
}

TEST_F(ParamBlockTest, PackKeepsTheLowBits)
{
    g_Settings.m_nPenOffX = 300;
    g_Settings.m_anMillDepth[1] = -5; // a Z height below zero stored as a depth
    g_Settings.m_nXTravel = 70000;
    PackMachineParams();
    const ParamBlock block = GetParamBlock();
    EXPECT_EQ(block.byPenOffX, 44);
    EXPECT_EQ(block.wMillDepth[1], 0xFFFB);
    EXPECT_EQ(block.wXTravel, 70000 & 0xFFFF);
}

// The simulator's own encoding of a fresh machine must match ours of the defaults.
TEST_F(ParamBlockTest, DefaultWorkingValuesPackToAFreshMachinesBlock)
{
    PackMachineParams();
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), SimDefaults());
}

TEST_F(ParamBlockTest, UnpackFillsEveryWorkingValue)
{
    SetCustomWorkingValues();
    PackMachineParams();
    const ParamBytes packed = EncodeParamBlock(GetParamBlock());
    ResetMachineWorkingValues();
    g_Settings.m_dwMachineIP = 0x0A0B0C0Du;
    SetParamBlock(DecodeParamBlock(packed.data()));
    UnpackMachineParams();
    EXPECT_EQ(g_Settings.m_dwMachineIP, kLoopbackIP);
    EXPECT_EQ(g_Settings.m_dXPulsePerMm, 200.5);
    EXPECT_EQ(g_Settings.m_anMillDepth[3], 203);
    EXPECT_EQ(g_Settings.m_bAutoAirPump, FALSE);
    PackMachineParams();
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), packed);
}

// Regression: a zero or non-finite scale from the machine or a file would divide job
// coordinates by zero; an unusable address would send the link nowhere. A scale that no
// field holds is kept out as well.
TEST_F(ParamBlockTest, ValuesThatWouldBreakAJobAreNotTaken)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* pszName;
        void (*spoil)(ParamBlock&, double);
        double dValue;
    } aCases[] = {
        {"X scale zero", [](ParamBlock& b, double d) { b.dXPulsePerMm = d; }, 0.0},
        {"X scale negative", [](ParamBlock& b, double d) { b.dXPulsePerMm = d; }, -160.0},
        {"Y scale NaN", [](ParamBlock& b, double d) { b.dYPulsePerMm = d; }, dNaN},
        {"Z scale infinite", [](ParamBlock& b, double d) { b.dZPulsePerMm = d; }, dInf},
        {"X scale below one step per mm", [](ParamBlock& b, double d) { b.dXPulsePerMm = d; }, 0.5},
        {"Y scale beyond 32-bit steps", [](ParamBlock& b, double d) { b.dYPulsePerMm = d; }, 1e300},
        {"X output zero", [](ParamBlock& b, double) { b.wXOutPerM = 0; }, 0},
        {"Y output zero", [](ParamBlock& b, double) { b.wYOutPerM = 0; }, 0},
        {"acceleration zero", [](ParamBlock& b, double) { b.byAccLen = 0; }, 0},
        {"address zero", [](ParamBlock& b, double) { b.dwMachineIP = 0; }, 0},
        {"address broadcast", [](ParamBlock& b, double) { b.dwMachineIP = 0xFFFFFFFFu; }, 0},
        {"address multicast", [](ParamBlock& b, double) { b.dwMachineIP = 0x010000E0u; }, 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        ResetMachineWorkingValues();
        g_Settings.m_dwMachineIP = kLoopbackIP;
        PackMachineParams();
        ParamBlock spoilt = GetParamBlock();
        spoilt.byPenOffX = 77; // a good value beside the bad one is still taken
        c.spoil(spoilt, c.dValue);
        const ParamBytes bytes = EncodeParamBlock(spoilt);
        SetParamBlock(spoilt);
        UnpackMachineParams();

        EXPECT_EQ(g_Settings.m_nPenOffX, 77);
        EXPECT_EQ(EncodeParamBlock(GetParamBlock()), bytes); // kept as it came
        EXPECT_EQ(g_Settings.m_dXPulsePerMm, 160.0);
        EXPECT_EQ(g_Settings.m_dYPulsePerMm, 160.0);
        EXPECT_EQ(g_Settings.m_dZPulsePerMm, 2530.0);
        EXPECT_EQ(g_Settings.m_nXOutPerM, 10000);
        EXPECT_EQ(g_Settings.m_nYOutPerM, 10000);
        EXPECT_EQ(g_Settings.m_nAccLen, 75);
        EXPECT_EQ(g_Settings.m_dwMachineIP, kLoopbackIP);
    }
}

TEST_F(ParamBlockTest, Mv3FileRoundTrip)
{
    CTempDir dir;
    SetCustomWorkingValues();
    PackMachineParams();
    const ParamBytes packed = EncodeParamBlock(GetParamBlock());
    std::string strError;
    ASSERT_TRUE(SaveMachineParamFile(dir.File("a.mv3"), &strError)) << strError;
    EXPECT_EQ(ReadTestFile(dir.File("a.mv3")), std::string(packed.begin(), packed.end()));

    ResetMachineWorkingValues();
    SetParamBlock(ParamBlock{});
    ASSERT_EQ(LoadMachineParamFile(dir.File("a.mv3"), &strError), ParamFileResult::Loaded)
        << strError;
    PackMachineParams();
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), packed);
    EXPECT_EQ(g_Settings.m_nMillSpeed, 150);
}

TEST_F(ParamBlockTest, Mv3FileOfTheWrongSize)
{
    CTempDir dir;
    const ParamBytes fresh = SimDefaults();
    std::string strLonger(fresh.begin(), fresh.end());
    strLonger += std::string(38, '\x55');
    WriteTestFile(dir.File("long.mv3"), strLonger);
    WriteTestFile(dir.File("short.mv3"), std::string(fresh.begin(), fresh.end() - 1));

    // A longer file gives its first 62 bytes.
    ASSERT_EQ(LoadMachineParamFile(dir.File("long.mv3")), ParamFileResult::Loaded);
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), fresh);

    // A shorter or missing file changes nothing.
    SetCustomWorkingValues();
    PackMachineParams();
    const ParamBytes before = EncodeParamBlock(GetParamBlock());
    std::string strError;
    EXPECT_EQ(LoadMachineParamFile(dir.File("short.mv3"), &strError), ParamFileResult::TooShort);
    EXPECT_FALSE(strError.empty());
    EXPECT_EQ(LoadMachineParamFile(dir.File("missing.mv3")), ParamFileResult::CannotRead);
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), before);
    EXPECT_EQ(g_Settings.m_nMillSpeed, 150);
}

// The ranges of the machine settings dialog, which OK applies to what the user typed.
TEST_F(ParamBlockTest, EveryFieldHasTheDialogsRange)
{
    struct Case
    {
        ParamField nField;
        double dMin, dMax;
    };
    const Case cases[] = {
        {PF_X_PULSE_PER_MM, 50, 500},   {PF_Y_PULSE_PER_MM, 50, 500},
        {PF_Z_PULSE_PER_MM, 500, 5000}, {PF_X_TRAVEL, 500, 3000},
        {PF_Y_TRAVEL, 500, 3000},       {PF_X_OUT_PER_M, 2000, 50000},
        {PF_Y_OUT_PER_M, 2000, 50000},  {PF_Z_IDLE_POS, 0, 100},
        {PF_MILL_DEPTH_SP3, 103, 400},  {PF_MILL_DEPTH_SP4, 102, 400},
        {PF_MILL_DEPTH_SP5, 101, 400},  {PF_MILL_DEPTH_SP6, 100, 400},
        {PF_DRILL_DEPTH, 100, 400},     {PF_PEN_OFF_X, 0, 100},
        {PF_PEN_OFF_Y, 0, 100},         {PF_KNIFE_OFF_X, 0, 100},
        {PF_KNIFE_OFF_Y, 0, 100},       {PF_PERP_CORR, 50, 150},
        {PF_DRAW_SPEED, 1, 5},          {PF_MILL_SPEED, 5, 200},
        {PF_CUT_SPEED, 1, 5},           {PF_IDLE_SPEED, 1, 5},
        {PF_PEN_PRESSURE, 10, 90},      {PF_KNIFE_PRESSURE, 10, 90},
        {PF_AUTO_AIR_PUMP, 0, 1},       {PF_MOTOR_DELAY, 0, 20},
        {PF_ACC_LEN, 25, 160},
    };
    ASSERT_EQ(std::size(cases) + 1, static_cast<std::size_t>(kParamFieldCount));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nField);
        const CParamRange range = ParamFieldRange(c.nField);
        EXPECT_TRUE(range.bLimited);
        EXPECT_EQ(range.dMin, c.dMin);
        EXPECT_EQ(range.dMax, c.dMax);
    }
    EXPECT_FALSE(ParamFieldRange(PF_MACHINE_IP).bLimited);
}

// What a field of the block can hold: a block from the machine or a file must fit, a
// value typed into the dialog must also lie in the dialog's range.
TEST_F(ParamBlockTest, EveryFieldFitsWhatItHolds)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* pszName;
        ParamField nField;
        double dValue;
        bool bFits;
    };
    const Case aCases[] = {
        {"scale below the dialog's range", PF_X_PULSE_PER_MM, 1, true},
        {"scale above the dialog's range", PF_Z_PULSE_PER_MM, 20000, true},
        {"scale at the dialog's limits", PF_X_PULSE_PER_MM, 50, true},
        {"scale at the dialog's limits", PF_Y_PULSE_PER_MM, 500, true},
        {"scale at the dialog's limits", PF_Z_PULSE_PER_MM, 5000, true},
        // No machine moves less than a step per mm.
        {"scale below one step per mm", PF_X_PULSE_PER_MM, 0.5, false},
        {"scale just below one step per mm", PF_Y_PULSE_PER_MM, std::nextafter(1.0, 0.0), false},
        {"scale of a random reply", PF_X_PULSE_PER_MM, 2.1e-42, false},
        {"scale the least double", PF_Z_PULSE_PER_MM, std::numeric_limits<double>::denorm_min(),
         false},
        {"scale zero", PF_X_PULSE_PER_MM, 0, false},
        {"scale negative", PF_Y_PULSE_PER_MM, -160, false},
        {"scale not finite", PF_Z_PULSE_PER_MM, dNaN, false},
        {"scale infinite", PF_Z_PULSE_PER_MM, dInf, false},
        // 65535 mm of travel must stay a 32-bit step count.
        {"scale at its end", PF_X_PULSE_PER_MM, 32768, true},
        {"scale beyond 32-bit steps", PF_X_PULSE_PER_MM, 32769, false},
        {"scale of a random block", PF_X_PULSE_PER_MM, 9.3e141, false},
        {"travel beyond the dialog's range", PF_X_TRAVEL, 63070, true},
        {"depth below the dialog's range", PF_MILL_DEPTH_SP3, 100, true},
        {"depth zero", PF_MILL_DEPTH_SP4, 0, true},
        {"depth at the field's end", PF_DRILL_DEPTH, 65535, true},
        {"depth beyond the field", PF_DRILL_DEPTH, 65536, false},
        {"depth negative", PF_MILL_DEPTH_SP6, -1, false},
        {"depth not whole", PF_MILL_DEPTH_SP5, 100.5, false},
        {"depth not finite", PF_MILL_DEPTH_SP5, dNaN, false},
        {"byte at its end", PF_PEN_OFF_X, 255, true},
        {"byte beyond", PF_PEN_OFF_X, 256, false},
        {"air pump of 2", PF_AUTO_AIR_PUMP, 2, true},
        // Any address fits: one the link cannot use is kept out of the working value when
        // the block is unpacked, so that a machine holding one can still be reached.
        {"address usable", PF_MACHINE_IP, static_cast<double>(kLoopbackIP), true},
        {"address zero", PF_MACHINE_IP, 0, true},
        {"address broadcast", PF_MACHINE_IP, 4294967295.0, true},
        {"address multicast", PF_MACHINE_IP, static_cast<double>(0x010000E0u), true},
        {"address beyond 32 bits", PF_MACHINE_IP, 4294967296.0 + kLoopbackIP, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(ParamValueFitsField(c.nField, c.dValue), c.bFits);
    }
}

namespace
{
struct CUnfitCase
{
    const char* pszName;
    std::function<void(ParamBlock&)> fnSpoil;
    int nField;
};

// Blocks that do not fit their fields, each spoilt in one way.
std::vector<CUnfitCase> UnfitCases()
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    return {
        {"nan scale and long travel",
         [=](ParamBlock& b)
         {
             b.dXPulsePerMm = dNaN;
             b.wXTravel = 9999;
         },
         PF_X_PULSE_PER_MM},
        {"infinite z scale",
         [](ParamBlock& b) { b.dZPulsePerMm = std::numeric_limits<double>::infinity(); },
         PF_Z_PULSE_PER_MM},
        {"zero y scale", [](ParamBlock& b) { b.dYPulsePerMm = 0; }, PF_Y_PULSE_PER_MM},
        {"negative x scale", [](ParamBlock& b) { b.dXPulsePerMm = -160; }, PF_X_PULSE_PER_MM},
        {"random block's scale",
         [](ParamBlock& b)
         {
             b.dXPulsePerMm = 9.3e141;
             b.wXTravel = 63070;
             b.dwMachineIP = 0x5D2C1F8Bu; // 139.31.44.93
         },
         PF_X_PULSE_PER_MM},
        {"random reply's scales",
         [](ParamBlock& b)
         {
             b.dXPulsePerMm = 2.1e-42;
             b.dYPulsePerMm = 2.3e-250;
             b.dZPulsePerMm = 1.7e-254;
             b.dwMachineIP = 0x22AF46DAu; // 218.70.175.34
         },
         PF_X_PULSE_PER_MM},
        {"y scale below one step per mm", [](ParamBlock& b) { b.dYPulsePerMm = 0.5; },
         PF_Y_PULSE_PER_MM},
        {"z scale just below one step per mm",
         [](ParamBlock& b) { b.dZPulsePerMm = std::nextafter(1.0, 0.0); }, PF_Z_PULSE_PER_MM},
        {"z scale beyond 32-bit steps", [](ParamBlock& b) { b.dZPulsePerMm = 32769; },
         PF_Z_PULSE_PER_MM},
    };
}
} // namespace

// Regression: a 62-byte file with a NaN X scale and an X travel of 9999 was taken; the
// block kept the NaN and the travel became 9999. Then a backup of a machine holding a value
// outside the dialog's ranges could never be restored. A file is refused now exactly when
// a value does not fit its field.
TEST_F(ParamBlockTest, Mv3FileIsRefusedOnlyWhenAValueDoesNotFitItsField)
{
    CTempDir dir;
    SetCustomWorkingValues();
    PackMachineParams();
    const ParamBytes before = EncodeParamBlock(GetParamBlock());
    const ParamBlock good = DecodeParamBlock(SimDefaults().data());
    ASSERT_EQ(FirstParamNotFitting(good), -1);

    for (const CUnfitCase& c : UnfitCases())
    {
        SCOPED_TRACE(c.pszName);
        ParamBlock spoilt = good;
        c.fnSpoil(spoilt);
        EXPECT_EQ(FirstParamNotFitting(spoilt), c.nField);
        const ParamBytes bytes = EncodeParamBlock(spoilt);
        WriteTestFile(dir.File("bad.mv3"), std::string(bytes.begin(), bytes.end()));
        std::string strError;
        EXPECT_EQ(LoadMachineParamFile(dir.File("bad.mv3"), &strError),
                  ParamFileResult::DoesNotFit);
        EXPECT_FALSE(strError.empty());
        EXPECT_EQ(EncodeParamBlock(GetParamBlock()), before);
        EXPECT_EQ(g_Settings.m_nXTravel, 2500);
        EXPECT_EQ(g_Settings.m_dXPulsePerMm, 200.5);
        EXPECT_EQ(g_Settings.m_dwMachineIP, kLoopbackIP);
    }

    // Values outside the dialog's ranges that fit their fields load as they are.
    ParamBlock odd = good;
    odd.wMillDepth[0] = 100;
    odd.wXTravel = 63070;
    odd.wXOutPerM = 1999;
    odd.byAutoAirPump = 2;
    odd.dZPulsePerMm = 20000;
    const ParamBytes bytes = EncodeParamBlock(odd);
    WriteTestFile(dir.File("odd.mv3"), std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(LoadMachineParamFile(dir.File("odd.mv3")), ParamFileResult::Loaded);
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), bytes);
    EXPECT_EQ(g_Settings.m_anMillDepth[0], 100);
    EXPECT_EQ(g_Settings.m_nXTravel, 63070);
    EXPECT_EQ(g_Settings.m_nXOutPerM, 1999);
    EXPECT_EQ(g_Settings.m_bAutoAirPump, 2);
    EXPECT_EQ(g_Settings.m_dZPulsePerMm, 20000);
}

// Regression: any 62 bytes from the machine were taken as its parameters; a random block
// was reported as a successful read with 9.3e141 steps per mm, a travel of 63,070 mm and
// a random address, which the link then tried to connect to. A reply that does not fit is
// a failed read now, exactly as a file that does not fit.
TEST_F(ParamBlockTest, AParameterReplyThatDoesNotFitIsAFailedRead)
{
    SetCustomWorkingValues();
    PackMachineParams();
    const ParamBytes before = EncodeParamBlock(GetParamBlock());
    const ParamValues values = GetMachineWorkingValues();
    const ParamBlock good = DecodeParamBlock(SimDefaults().data());
    for (const CUnfitCase& c : UnfitCases())
    {
        SCOPED_TRACE(c.pszName);
        ParamBlock spoilt = good;
        c.fnSpoil(spoilt);
        m_sim.SetParamBytes(EncodeParamBlock(spoilt));
        EXPECT_EQ(ReadMachineParams(), -1);
        EXPECT_EQ(g_bMachineConnected, 0);
        EXPECT_EQ(EncodeParamBlock(GetParamBlock()), before);
        EXPECT_EQ(GetMachineWorkingValues(), values);
    }

    // What fits is the machine's, the dialog's ranges notwithstanding.
    ParamBlock odd = good;
    odd.wMillDepth[0] = 100;
    odd.wXTravel = 63070;
    const ParamBytes bytes = EncodeParamBlock(odd);
    m_sim.SetParamBytes(bytes);
    ASSERT_EQ(ReadMachineParams(), 0);
    EXPECT_EQ(g_bMachineConnected, 1);
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), bytes);
    EXPECT_EQ(g_Settings.m_anMillDepth[0], 100);
    EXPECT_EQ(g_Settings.m_nXTravel, 63070);
}

// Blocks a machine can hold, inside the dialog's ranges or not: each reply is taken as it
// came and its values become the working values.
TEST_F(ParamBlockTest, RepliesAMachineCanHoldAreTaken)
{
    const ParamBlock good = DecodeParamBlock(SimDefaults().data());
    const struct
    {
        const char* pszName;
        std::function<void(ParamBlock&)> fnSet;
    } aCases[] = {
        {"a fresh machine", [](ParamBlock&) {}},
        {"SP3 depth 100", [](ParamBlock& b) { b.wMillDepth[0] = 100; }},
        {"travel of 63,070 mm", [](ParamBlock& b) { b.wXTravel = 63070; }},
        {"one step per mm",
         [](ParamBlock& b) { b.dXPulsePerMm = b.dYPulsePerMm = b.dZPulsePerMm = 1.0; }},
        {"the dialog's least scales",
         [](ParamBlock& b)
         {
             b.dXPulsePerMm = b.dYPulsePerMm = 50.0;
             b.dZPulsePerMm = 500.0;
         }},
        {"the dialog's greatest scales",
         [](ParamBlock& b)
         {
             b.dXPulsePerMm = b.dYPulsePerMm = 500.0;
             b.dZPulsePerMm = 5000.0;
         }},
        {"the greatest scale",
         [](ParamBlock& b) { b.dXPulsePerMm = b.dYPulsePerMm = b.dZPulsePerMm = kMaxPulsePerMm; }},
        {"odd scales",
         [](ParamBlock& b)
         {
             b.dXPulsePerMm = 1.5;
             b.dYPulsePerMm = 159.987;
             b.dZPulsePerMm = 20000.0;
         }},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        ResetMachineWorkingValues();
        g_bMachineConnected = 0;
        ParamBlock block = good;
        c.fnSet(block);
        const ParamBytes bytes = EncodeParamBlock(block);
        m_sim.SetParamBytes(bytes);
        ASSERT_EQ(ReadMachineParams(), 0);
        EXPECT_EQ(g_bMachineConnected, 1);
        EXPECT_EQ(EncodeParamBlock(GetParamBlock()), bytes);
        PackMachineParams();
        EXPECT_EQ(EncodeParamBlock(GetParamBlock()), bytes); // every value taken
    }
}

// Regression: a reply or a backup holding an address the link cannot use (0.0.0.44 after
// the dialog stored it) was refused whole, so that machine stayed "not connected" and could
// never be repaired from the program. It is taken now; the program keeps its own address,
// and the next send gives the machine that address.
TEST_F(ParamBlockTest, ABlockWhoseOnlyFaultIsItsAddressIsTakenKeepingTheProgramsAddress)
{
    CTempDir dir;
    const ParamBlock good = DecodeParamBlock(SimDefaults().data());
    for (const DWORD dwBad : {0x2C000000u, 0x00000000u, 0x010000E0u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(testing::Message() << std::hex << dwBad);
        ParamBlock bad = good;
        bad.dwMachineIP = dwBad;
        bad.byPenPressure = 77;
        bad.dYPulsePerMm = 123.5;
        const ParamBytes bytes = EncodeParamBlock(bad);
        EXPECT_EQ(FirstParamNotFitting(bad), -1);

        // From the machine.
        ResetMachineWorkingValues();
        g_bMachineConnected = 0;
        m_sim.SetParamBytes(bytes);
        m_sim.ClearLog();
        ASSERT_EQ(ReadMachineParams(), 0);
        EXPECT_EQ(g_bMachineConnected, 1);
        EXPECT_EQ(EncodeParamBlock(GetParamBlock()), bytes);
        EXPECT_EQ(g_Settings.m_nPenPressure, 77);
        EXPECT_EQ(g_Settings.m_dYPulsePerMm, 123.5);
        EXPECT_EQ(g_Settings.m_dwMachineIP, kLoopbackIP);
        ASSERT_EQ(SendMachineParams(), 0);
        EXPECT_EQ(DecodeParamBlock(m_sim.GetParamBytes().data()).dwMachineIP, kLoopbackIP);
        EXPECT_EQ(DecodeParamBlock(m_sim.GetParamBytes().data()).byPenPressure, 77);

        // From a backup of that machine.
        ResetMachineWorkingValues();
        WriteTestFile(dir.File("bad-address.mv3"), std::string(bytes.begin(), bytes.end()));
        ASSERT_EQ(LoadMachineParamFile(dir.File("bad-address.mv3")), ParamFileResult::Loaded);
        EXPECT_EQ(EncodeParamBlock(GetParamBlock()), bytes);
        EXPECT_EQ(g_Settings.m_nPenPressure, 77);
        EXPECT_EQ(g_Settings.m_dwMachineIP, kLoopbackIP);
    }
}

// Regression: a scale was refused only outside (0, 32768], so about one random reply in 71
// was taken as a machine's parameters, with steps per mm like 2.1e-42 and a random address
// that reached the settings file. No more than one random reply in a million is taken now.
TEST_F(ParamBlockTest, RandomRepliesAreAlmostNeverTaken)
{
    constexpr int kBlocks = 3'000'000;
    // splitmix64: seeded, and cheap enough for millions of blocks under the sanitizers.
    std::uint64_t nState = 4107;
    const auto next = [&nState]
    {
        std::uint64_t z = (nState += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    };
    std::array<std::uint64_t, 8> aWords{};
    static_assert(sizeof(aWords) >= kParamBlockSize);
    int nTaken = 0;
    int nXScaleFits = 0;
    for (int i = 0; i < kBlocks; ++i)
    {
        for (std::uint64_t& w : aWords)
            w = next();
        const ParamBlock block = DecodeParamBlock(reinterpret_cast<const BYTE*>(aWords.data()));
        const int nFirst = FirstParamNotFitting(block);
        if (nFirst < 0)
            ++nTaken;
        if (nFirst != PF_X_PULSE_PER_MM)
            ++nXScaleFits;
    }
    EXPECT_LE(nTaken, kBlocks / 1'000'000);
    // The blocks are random: one scale alone fits about 15 times in 4096 (a positive double
    // from 1 up to 32768), so three together about once in 20 million.
    EXPECT_NEAR(nXScaleFits, kBlocks * 15.0 / 4096, kBlocks * 15.0 / 4096 / 10);
}

// The working values as one set by field, and the pack of such a set.
TEST_F(ParamBlockTest, WorkingValuesByField)
{
    SetCustomWorkingValues();
    ParamValues values = GetMachineWorkingValues();
    EXPECT_EQ(values[PF_X_PULSE_PER_MM], 200.5);
    EXPECT_EQ(values[PF_MILL_DEPTH_SP5], 202);
    EXPECT_EQ(values[PF_MACHINE_IP], static_cast<double>(kLoopbackIP));
    EXPECT_EQ(values[PF_AUTO_AIR_PUMP], 0);
    PackMachineParams();
    EXPECT_EQ(EncodeParamBlock(PackParamValues(values)), EncodeParamBlock(GetParamBlock()));

    values[PF_KNIFE_PRESSURE] = 77;
    values[PF_Y_PULSE_PER_MM] = 123.25;
    values[PF_PEN_OFF_X] = 300; // an int keeps it; the block keeps its low 8 bits
    SetMachineWorkingValues(values);
    EXPECT_EQ(g_Settings.m_nKnifePressure, 77);
    EXPECT_EQ(g_Settings.m_dYPulsePerMm, 123.25);
    EXPECT_EQ(g_Settings.m_nPenOffX, 300);
    EXPECT_EQ(PackParamValues(values).byPenOffX, 44);
    EXPECT_EQ(GetMachineWorkingValues(), values);
}

// A named pipe chosen as a .mv3 file used to hang the dialog's thread in the open.
TEST_F(ParamBlockTest, Mv3NamedPipeIsRefusedAtOnce)
{
    CTempDir dir;
    CFifo fifo(dir.File("pipe.mv3"));
    SetCustomWorkingValues();
    PackMachineParams();
    const ParamBytes before = EncodeParamBlock(GetParamBlock());
    std::string strError;
    EXPECT_EQ(LoadMachineParamFile(fifo.Path(), &strError), ParamFileResult::CannotRead);
    EXPECT_FALSE(strError.empty());
    EXPECT_FALSE(fifo.ReaderBlocked());
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), before);
}

TEST_F(ParamBlockTest, RoundTripThroughTheMachine)
{
    SetCustomWorkingValues();
    m_sim.SetState(MS_READY);
    ASSERT_EQ(SendMachineParams(), 0);
    EXPECT_EQ(g_nMachineState, MS_READY);
    const ParamBytes sent = EncodeParamBlock(GetParamBlock());
    EXPECT_EQ(Bytes(m_sim.GetParamBytes()), sent);

    ResetMachineWorkingValues();
    SetParamBlock(ParamBlock{});
    ASSERT_EQ(ReadMachineParams(), 0);
    EXPECT_EQ(g_bMachineConnected, 1);
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), sent);
    EXPECT_EQ(g_Settings.m_dYPulsePerMm, 199.25);
    EXPECT_EQ(g_Settings.m_nKnifePressure, 60);

    const auto commands = m_sim.Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].byCmd, CMD_WRITE_PARAMS);
    EXPECT_EQ(commands[0].abyPayload, std::vector<BYTE>(sent.begin(), sent.end()));
    EXPECT_EQ(commands[1].byCmd, CMD_READ_PARAMS);
    EXPECT_EQ(commands[1].abyPayload, std::vector<BYTE>{62});
}

TEST_F(ParamBlockTest, FailedWriteKeepsTheNewWorkingValues)
{
    m_sim.SetFault(CControllerSim::Fault::LongReply, CMD_WRITE_PARAMS);
    g_Settings.m_nPenPressure = 88;
    EXPECT_EQ(SendMachineParams(), -1);
    EXPECT_EQ(g_Settings.m_nPenPressure, 88);
    EXPECT_EQ(GetParamBlock().byPenPressure, 88);
}

// Waits for the real time-out: a 61-byte reply is one byte short.
TEST_F(ParamBlockTest, ShortReadReplyChangesNothing)
{
    m_sim.SetFault(CControllerSim::Fault::ShortReply, CMD_READ_PARAMS);
    SetCustomWorkingValues();
    PackMachineParams();
    const ParamBytes before = EncodeParamBlock(GetParamBlock());
    EXPECT_EQ(ReadMachineParams(), -1);
    EXPECT_EQ(g_bMachineConnected, 0);
    EXPECT_EQ(EncodeParamBlock(GetParamBlock()), before);
    EXPECT_EQ(g_Settings.m_dXPulsePerMm, 200.5);
}
