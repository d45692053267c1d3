// The settings file: defaults, every key through a save and a load, the file's layout,
// and the faults around it.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SettingsFile.h"
#include "app/TAVIApp.h"
#include "geometry/SettingsFields.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/ProfileIni.h"
#include "support/TempDir.h"
#include "tests/app/AppTestUtil.h"

namespace
{
// The keys the program writes, in the order they are read.
const std::vector<std::string> kWrittenKeys = {"Language",
                                               "DISP_SIZE_X",
                                               "DISP_SIZE_Y",
                                               "CNC_START_X",
                                               "CNC_START_Y",
                                               "DirllerDimension",
                                               "DxfFileUnit",
                                               "PieceDistance",
                                               "DeletePltAfterImport",
                                               "BreakAngle",
                                               "OverCutLen",
                                               "Machine_IP",
                                               "ConnectVia",
                                               "NoCloseCurveFirst",
                                               "ImportMoveToXZero",
                                               "ImportMoveToYZero",
                                               "PltUnit",
                                               "MainBoardSoftVer",
                                               "SP1CLR",
                                               "SP2CLR",
                                               "SP3CLR",
                                               "SP4CLR",
                                               "SP5CLR",
                                               "SP6CLR",
                                               "SP7CLR",
                                               "SELCLR",
                                               "ERRCLR",
                                               "DefPltDxfDir",
                                               "DefPrjDir"};

// Moves every one of the 29 saved values off its default, so a later load that silently falls back
// to a default shows up as a mismatch instead of passing by chance.
void SetEveryKeyOffDefault()
{
    CSettings& s = g_Settings;
    s.m_nLanguage = 2;
    s.m_nDispSizeX = 1234;
    s.m_nDispSizeY = 876;
    s.m_nCncStartX = -15;
    s.m_nCncStartY = 27;
    s.m_nDirllerDimension = 450;
    s.m_nDxfFileUnit = 2540;
    s.m_nPieceDistance = 33;
    s.m_bDeletePltAfterImport = TRUE;
    s.m_nBreakAngle = 44;
    s.m_nOverCutLen = 9;
    s.m_dwMachineIP = 0xC801A8C0u; // 192.168.1.200: the last octet sets the top bit
    s.m_nConnectVia = LINK_USB;
    s.m_bNoCloseCurveFirst = TRUE;
    s.m_bImportMoveToXZero = TRUE;
    s.m_bImportMoveToYZero = TRUE;
    s.m_nPltUnit = PLT_UNIT_0254;
    s.m_nMainBoardVer = MAINBOARD_V1;
    s.m_strDefPltDxfDir = "/data/plots/";
    s.m_strDefPrjDir = "/data/projects/";
    CClrSet& c = g_ClrSet;
    c.m_clrSP1 = 0x010203;
    c.m_clrSP2 = 0x040506;
    c.m_clrSP3 = 0x070809;
    c.m_clrSP4 = 0x0A0B0C;
    c.m_clrSP5 = 0x0D0E0F;
    c.m_clrSP6 = 0x101112;
    c.m_clrSP7 = 0x131415;
    // 0x80161718 is 2148931352 unsigned, so it is written as 2148931352 - 4294967296 =
    // -2146035944.
    c.m_clrSel = 0x80161718; // a pattern with the top bit set
    c.m_clrErr = 0x191A1B;
}

// Holds the values of every saved key, so two states compare with one ==.
struct Snapshot
{
    // Widened to long long so that ints, BOOLs, DWORDs and colours share one vector without losing
    // the sign or the top bit.
    std::vector<long long> aValues;
    std::vector<std::string> aStrings;
    bool operator==(const Snapshot&) const = default;
};

// Copies the 27 numbers in kWrittenKeys order, followed by the two folder strings, which together
// make the 29 written keys.
Snapshot Take()
{
    const CSettings& s = g_Settings;
    const CClrSet& c = g_ClrSet;
    return {{s.m_nLanguage,
             s.m_nDispSizeX,
             s.m_nDispSizeY,
             s.m_nCncStartX,
             s.m_nCncStartY,
             s.m_nDirllerDimension,
             s.m_nDxfFileUnit,
             s.m_nPieceDistance,
             s.m_bDeletePltAfterImport,
             s.m_nBreakAngle,
             s.m_nOverCutLen,
             s.m_dwMachineIP,
             s.m_nConnectVia,
             s.m_bNoCloseCurveFirst,
             s.m_bImportMoveToXZero,
             s.m_bImportMoveToYZero,
             s.m_nPltUnit,
             s.m_nMainBoardVer,
             c.m_clrSP1,
             c.m_clrSP2,
             c.m_clrSP3,
             c.m_clrSP4,
             c.m_clrSP5,
             c.m_clrSP6,
             c.m_clrSP7,
             c.m_clrSel,
             c.m_clrErr},
            {s.m_strDefPltDxfDir, s.m_strDefPrjDir}};
}

// The key names of section [Para] as the file lists them.
std::vector<std::string> KeysInFile(const std::string& strText)
{
    // Any line holding '=' counts as a key and yields the text before it; section headers have no
    // '=' and are skipped.
    std::vector<std::string> aKeys;
    std::size_t nStart = 0;
    while (nStart < strText.size())
    {
        // The last line may lack a newline, so the end of the text closes it.
        std::size_t nEnd = strText.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        const std::string strLine = strText.substr(nStart, nEnd - nStart);
        const std::size_t nEq = strLine.find('=');
        if (nEq != std::string::npos)
            aKeys.push_back(strLine.substr(0, nEq));
        // Steps past the '\n'; a trailing "\r" stays on the line but falls after the '=' and so
        // never reaches the key.
        nStart = nEnd + 1;
    }
    return aKeys;
}

TEST(SettingsFile, FirstStartUsesEveryDefaultAndExitWritesAll29Keys)
{
    CSettingsScope scope;
    CTempDir dir;
    const std::string strPath = dir.File(kSettingsFileName);
    // Values set off default first, so the asserts below prove that loading a missing file resets
    // them instead of leaving what memory held.
    SetEveryKeyOffDefault();
    LoadSettingsFile(strPath);

    const CSettings defaults;
    const CClrSet defaultColours;
    EXPECT_EQ(g_Settings.m_nDispSizeX, defaults.m_nDispSizeX);
    EXPECT_EQ(g_Settings.m_dwMachineIP, kDefaultMachineIP);
    EXPECT_EQ(g_Settings.m_nOverCutLen, 6);
    EXPECT_EQ(g_Settings.m_nBreakAngle, 15);
    EXPECT_EQ(g_Settings.m_nLanguage, LANG_CHINESE);
    EXPECT_EQ(g_Settings.m_strDefPrjDir, "");
    EXPECT_EQ(g_ClrSet.m_clrSP2, defaultColours.m_clrSP2);
    EXPECT_EQ(g_ClrSet.m_clrErr, defaultColours.m_clrErr);
    // Loading a missing file does not create it; only the save below does.
    EXPECT_FALSE(FileExists(strPath));

    ASSERT_TRUE(SaveSettingsFile(strPath));
    const std::string strText = ReadTestFile(strPath);
    // rfind at position 0 checks that the text starts with the section header.
    EXPECT_EQ(strText.rfind("[Para]\r\n", 0), 0u) << strText;
    // The order of loading, except that OverCutLen goes before BreakAngle.
    std::vector<std::string> aExpected = kWrittenKeys;
    // Index 9 is BreakAngle and index 10 is OverCutLen in kWrittenKeys; swapping them gives the
    // order the file is written in.
    std::swap(aExpected[9], aExpected[10]);
    ASSERT_EQ(aExpected[9], "OverCutLen");
    EXPECT_EQ(KeysInFile(strText), aExpected);
    // The list of written keys, by contrast, stays in loading order.
    EXPECT_EQ(SettingsFileKeys(true), kWrittenKeys);
    // 16711680 is 0xFF0000, the default SP2 colour, written in decimal.
    EXPECT_NE(strText.find("SP2CLR=16711680\r\n"), std::string::npos);
}

TEST(SettingsFile, EveryKeyRoundTrips)
{
    CSettingsScope scope;
    CTempDir dir;
    const std::string strPath = dir.File(kSettingsFileName);
    SetEveryKeyOffDefault();
    const Snapshot saved = Take();
    ASSERT_TRUE(SaveSettingsFile(strPath));

    // Patterns with the top bit set are written as negative numbers.
    const std::string strText = ReadTestFile(strPath);
    EXPECT_NE(strText.find("Machine_IP=-939415360\r\n"), std::string::npos) << strText;
    EXPECT_NE(strText.find("SELCLR=-2146035944\r\n"), std::string::npos) << strText;
    EXPECT_NE(strText.find("DefPltDxfDir=/data/plots/\r\n"), std::string::npos) << strText;

    // Resets the colours, and the missing file below resets the settings, so the state before the
    // reload differs from the saved one.
    g_ClrSet.SetDefaults();
    LoadSettingsFile(dir.File("missing.ini"));
    // Guards the final check: without a real change the reload could not show anything.
    ASSERT_NE(Take(), saved);
    LoadSettingsFile(strPath);
    EXPECT_EQ(Take(), saved);
}

// The access code is configured in the file by hand: read, never written, and a file
// without it keeps its 29 keys.
TEST(SettingsFile, AccessCodeIsReadButNeverWritten)
{
    CSettingsScope scope;
    CTempDir dir;
    const std::string strPath = dir.File(kSettingsFileName);
    // true leaves out the key that is only read: 30 keys are read and 29 written.
    EXPECT_EQ(SettingsFileKeys(false).size(), 30u);
    EXPECT_EQ(SettingsFileKeys(true).size(), 29u);

    LoadSettingsFile(strPath);
    // With no file, the access code takes its default.
    EXPECT_EQ(g_Settings.m_strAccessCode, "vq");
    g_Settings.m_strAccessCode = "changed in memory";
    ASSERT_TRUE(SaveSettingsFile(strPath));
    // An in-memory change is not saved, and no AccessCode line is added to a file that lacked one.
    EXPECT_EQ(ReadTestFile(strPath).find("AccessCode"), std::string::npos);

    // A hand-written file with only the access code; every other key loads its default.
    WriteTestFile(strPath, "[Para]\r\nAccessCode=Tool-42\r\n");
    LoadSettingsFile(strPath);
    EXPECT_EQ(g_Settings.m_strAccessCode, "Tool-42");
    g_Settings.m_strAccessCode = "changed in memory";
    ASSERT_TRUE(SaveSettingsFile(strPath));
    const std::string strText = ReadTestFile(strPath);
    // The line already in the file is kept with its own value, not the one in memory, which brings
    // the file to 30 keys.
    EXPECT_NE(strText.find("AccessCode=Tool-42\r\n"), std::string::npos) << strText;
    EXPECT_EQ(KeysInFile(strText).size(), 30u);
}

TEST(SettingsFile, WindowsProfileRulesAndForeignLines)
{
    CSettingsScope scope;
    CTempDir dir;
    const std::string strPath = dir.File(kSettingsFileName);
    // Covers a comment line, a foreign section, a lowercase section and key name, spaces around
    // key and value, a hex colour and a quoted path with a space.
    WriteTestFile(strPath, "; kept\r\n[other]\r\nx=1\r\n[para]\r\n  language = 1 \r\n"
                           "sp2clr=0x0000FF\r\nDefPrjDir=\"/home/u/my projects/\"\r\n");
    LoadSettingsFile(strPath);
    EXPECT_EQ(g_Settings.m_nLanguage, 1);
    // "0x" is read as hexadecimal.
    EXPECT_EQ(g_ClrSet.m_clrSP2, 0x0000FFu);
    // The surrounding quotes are stripped from the value.
    EXPECT_EQ(g_Settings.m_strDefPrjDir, "/home/u/my projects/");
    // PieceDistance is absent from the file and takes its default of 14.
    EXPECT_EQ(g_Settings.m_nPieceDistance, 14);

    ASSERT_TRUE(SaveSettingsFile(strPath));
    const std::string strText = ReadTestFile(strPath);
    // Lines outside the program's keys are kept in place, and the existing key keeps its lowercase
    // name but loses the spaces around '='.
    EXPECT_EQ(strText.rfind("; kept\r\n[other]\r\nx=1\r\n[para]\r\nlanguage=1\r\n", 0), 0u)
        << strText;
}

TEST(SettingsFile, TableSizesThatWouldDivideByZeroFallBackToTheirDefaults)
{
    // Regression: a table size of 0 from the file made the fit divide by zero.
    CSettingsScope scope;
    CTempDir dir;
    const std::string strPath = dir.File(kSettingsFileName);
    // 0 and text that is not a number both fall back for the table size; PieceDistance is read
    // from the same file to show that its 0 is taken as is.
    WriteTestFile(strPath, "[Para]\r\nDISP_SIZE_X=0\r\nDISP_SIZE_Y=abc\r\nPieceDistance=0\r\n");
    LoadSettingsFile(strPath);
    EXPECT_EQ(g_Settings.m_nDispSizeX, 1500);
    EXPECT_EQ(g_Settings.m_nDispSizeY, 1000);
    // Other values are used as they are until the user edits them.
    EXPECT_EQ(g_Settings.m_nPieceDistance, 0);

    // Only a size of 0 or an unreadable size is replaced: a large or negative size is kept as
    // read.
    WriteTestFile(strPath, "[Para]\r\nDISP_SIZE_X=5000\r\nDISP_SIZE_Y=-20\r\n");
    LoadSettingsFile(strPath);
    EXPECT_EQ(g_Settings.m_nDispSizeX, 5000);
    EXPECT_EQ(g_Settings.m_nDispSizeY, -20);
}

TEST(SettingsFile, AFolderNameWithALineBreakAddsNoKeys)
{
    CSettingsScope scope;
    CTempDir dir;
    const std::string strPath = dir.File(kSettingsFileName);
    // The embedded line break could otherwise appear as a separate Language=1 line in the file.
    g_Settings.m_strDefPrjDir = "/tmp/x\nLanguage=1\n";
    g_Settings.m_nLanguage = 0;
    ASSERT_TRUE(SaveSettingsFile(strPath));
    LoadSettingsFile(strPath);
    // Language keeps the 0 saved, and the folder reads back empty, so the saved value produced no
    // extra key.
    EXPECT_EQ(g_Settings.m_nLanguage, 0);
    EXPECT_EQ(g_Settings.m_strDefPrjDir, "");
}

TEST(SettingsFile, ImportFolderIsKeptWithItsTrailingSlash)
{
    CSettingsScope scope;
    CTempDir dir;
    // Keeps the path up to and including its last '/', dropping the file name.
    g_Settings.SetDefPltDxfDir("/data/plots/a.plt");
    // A bare file name has no folder part and leaves the string empty.
    g_Settings.SetDefPrjDir("b.mprj3");
    EXPECT_EQ(g_Settings.m_strDefPltDxfDir, "/data/plots/");
    EXPECT_EQ(g_Settings.m_strDefPrjDir, "");
    ASSERT_TRUE(SaveSettingsFile(dir.File(kSettingsFileName)));
    EXPECT_NE(ReadTestFile(dir.File(kSettingsFileName)).find("DefPltDxfDir=/data/plots/\r\n"),
              std::string::npos);
}

TEST(SettingsFile, AFailedWriteAtExitIsReportedOnce)
{
    // Regression: a settings file that could not be written was lost without a word.
    CSettingsScope scope;
    const std::string strPath = UserDataDir() + kSettingsFileName;
    std::filesystem::remove_all(strPath);
    // A folder at the file's path makes the save at exit fail.
    std::filesystem::create_directory(strPath); // nothing can replace a folder
    CMessageBoxRecorder recorder;
    {
        CTAVIApp app;
        app.LoadSettings();
        // ExitInstance returns the code it is given even when the save fails.
        EXPECT_EQ(app.ExitInstance(7), 7);
    }
    std::filesystem::remove_all(strPath);
    // Exactly one message, naming the file's path.
    ASSERT_EQ(recorder.Texts().size(), 1u);
    EXPECT_NE(recorder.Texts()[0].find(strPath), std::string::npos) << recorder.Texts()[0];
    // The exit flag stays set in the settings after the instance is gone.
    EXPECT_TRUE(g_Settings.m_bExiting);

    // Written, it is silent and holds the values.
    recorder.Clear();
    {
        CTAVIApp app;
        app.LoadSettings();
        g_Settings.m_nBreakAngle = 61;
        app.ExitInstance(0);
    }
    EXPECT_TRUE(recorder.Texts().empty());
    // Set back to the default so the load below must read 61 from the file written at exit.
    g_Settings.m_nBreakAngle = 15;
    // A temporary app is enough: loading fills the global settings.
    CTAVIApp().LoadSettings();
    EXPECT_EQ(g_Settings.m_nBreakAngle, 61);
    std::filesystem::remove(strPath);
}
} // namespace
