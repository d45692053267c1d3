/*
 * Checks the plot reader of CHpglFile. Each case loads text from memory with LoadText and compares
 * the result code and a compact DumpRecords string with what is expected. Further tests check that
 * any chunk size, or handing records to a sink while reading, leaves the same records and state.
 * Others cover pen and label settings, label text and terminators, command classification, file
 * size limits, open failures, and that a refused or repeated load leaves the state expected.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/HpglFile.h"
#include "support/TempDir.h"
#include "tests/import/HpglTestUtil.h"

using namespace std::string_literals;

namespace
{
struct ReadCase
{
    const char* szName;
    // A std::string rather than a C string, so inputs built with the ""s literal keep their
    // embedded NUL bytes, as in the binary noise case.
    std::string strInput;
    // The value LoadFromStream must return: 0 for a good read, and -3 where the reader refuses the
    // input (DF with a number, or a number run over 1000 characters). The records read before the
    // refusal stay, so "SP1;DF5;PD1,1;" still dumps "S1".
    int nResult;
    // Space-separated records in the DumpRecords format; the pen starts at 0,0, so a PD with no
    // earlier move dumps "M0,0" first.
    std::string strRecords;
};

// Plots without labels: the fonts do not matter.
const ReadCase kReadCases[] = {
    {"pen down run after IN", "IN;PU100,200;PD300,200,300,400;", 0, "M100,200 P300,200,300,400"},
    {"odd last value dropped", "PD1,2,3;", 0, "M0,0 P1,2"},
    {"lower case, blank separator, pen down", "PD;pa10 20;", 0, "M0,0 P10,20"},
    {"PA with the pen up only moves", "pa10 20;PD;PA1;PA3,4;", 0, "M10,20 P3,4"},
    {"PU takes the last pair", "PU10,20,30;PD5,5;", 0, "M20,30 P5,5"},
    {"DF then plot", "DF;PU1,1;PD2,2;", 0, "M1,1 P2,2"},
    {"DF with a number is refused, records kept", "SP1;DF5;PD1,1;", -3, "S1"},
    {"a letter ends a command", "PD1,2PU5,5PD6,6", 0, "M0,0 P1,2 M5,5 P6,6"},
    {"end of input runs the open command", "IN;PD10,10", 0, "M0,0 P10,10"},
    {"IN and DF add a bare line type once records exist", "IN;SP1;IN;DF;", 0, "S1 L L"},
    {"pages", "PG;FR;PG", 0, "G G G"},
    {"line types", "LT;LT1;LT0;LT0.4;LT2,0.6;LT-0.5;", 0, "L0 L1 L0 L0 L1 L0"},
    {"pens", "SP;SP3;SP2.5;SP-1.5;", 0, "S0 S3 S3 S-1"},
    {"unknown commands are read and dropped", "XY1,2;PR5,5;PD3,4;", 0, "M0,0 P3,4"},
    {"numeric prefixes like strtod", "PD+5,-2.5,1.2.3,-,+-5,7,.5,-.5,5.,+.5,--3,-+3;", 0,
     "M0,0 P5,-2,1,0,0,7,1,0,5,1,0,0"},
    {"sign inside a run ends the number", "PD12-5,3;", 0, "M0,0 P12,3"},
    {"long digit runs", "PD0000000000000000003,12345678.5;", 0, "M0,0 P3,12345679"},
    {"overflowing number is infinite", "PD1" + std::string(400, '0') + ",5;", 0, "M0,0 P1,5"},
    {"underflowing number is zero", "PD0." + std::string(400, '0') + "1,5;", 0, "M0,0 P0,5"},
    {"ESC skips four bytes", "\x1bPD9,PD1,1;", 0, "M0,0 P1,1"},
    {"ESC ends a command", "PD1,1\x1bPD5,PD2,2;", 0, "M0,0 P1,1 M1,1 P2,2"},
    {"ESC at the end", "PD1,1;\x1bPD", 0, "M0,0 P1,1"},
    {"letter then other byte is dropped", "P;D1,1;PD2,2;", 0, "M0,0 P2,2"},
    {"a number across the old 1000-byte chunk edge", std::string(995, ' ') + "PD12345,678;", 0,
     "M0,0 P12345,678"},
    {"1000 number characters are one token", "PD" + std::string(1000, '1') + ",2;", 0, "M0,0 P1,2"},
    {"a longer run is refused", "PU" + std::string(1001, '1') + ";", -3, ""},
    {"binary noise", "\x00\xff\x80;;,,PD\x00\x01\x02;"s, 0, ""},
};

// The fixture is empty: it only carries ReadCase into TEST_P and INSTANTIATE_TEST_SUITE_P.
class HpglRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(HpglRead, Records)
{
    const ReadCase& c = GetParam();
    // A fresh reader for each case, so no pen, terminator or label state carries over from an
    // earlier case.
    CHpglFile file;
    EXPECT_EQ(LoadText(file, c.strInput), c.nResult);
    EXPECT_EQ(DumpRecords(file), c.strRecords);
}

// Test names are built from szName: every byte that is not a letter or digit becomes '_', so "pen
// down run after IN" becomes "pen_down_run_after_IN".
INSTANTIATE_TEST_SUITE_P(Cases, HpglRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info)
                         {
                             std::string s;
                             for (const char* p = info.param.szName; *p; ++p)
                                 s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return s;
                         });
} // namespace

// The input is read in chunks; cutting it anywhere, down to every single byte, must give
// what one chunk gives: records, result, label text and the state left behind.
TEST(HpglReader, ChunkEdgesChangeNothing)
{
    // Every table input plus inputs with labels, terminators, ESC sequences and number runs near
    // the 1000-character limit, so chunk edges fall inside each kind of token.
    std::vector<std::string> aInputs;
    for (const ReadCase& c : kReadCases)
        aInputs.push_back(c.strInput);
    aInputs.push_back("DT*;LBAB*LBCD*PD1,1;");
    aInputs.push_back("LBAB\x03LBCD\x03PU5,5;");
    aInputs.push_back("DT*,0;LBABC*SP2;");
    aInputs.push_back("DT*,1;LBAB\r\nC*LB");
    aInputs.push_back("DT*;LBA*L");
    aInputs.push_back("LBno terminator at all");
    aInputs.push_back("\x1b.(;;PD1,1;\x1b.");
    // 999 and 1000 digit runs both stay within the limit and are read as numbers; the 1001-digit
    // run on the next line, with no ';' after it, exceeds the limit only at the end of the input.
    aInputs.push_back("PD" + std::string(999, '2') + "," + std::string(1000, '3') + ";");
    aInputs.push_back("PD1,1," + std::string(1001, '4'));
    // Ends with DF7, which is refused, so the state compared below is the state left after a
    // refusal.
    aInputs.push_back("DF;SI0.5,1;DI0,1;LO5;PA1,1;PD;PA2,2,3,3;PU;PA9,9;DF7");
    for (const std::string& strInput : aInputs)
    {
        CHpglFile whole;
        // The reference read uses the reader's own chunk size.
        const int nWhole = LoadText(whole, strInput);
        // Chunk 1 cuts between every pair of bytes; the other sizes put the edges at different
        // offsets within commands.
        for (std::size_t nChunk : {1, 2, 3, 4, 7, 64})
        {
            SCOPED_TRACE(::testing::Message() << strInput.substr(0, 40) << ", chunk " << nChunk);
            CHpglFile cut;
            // m_nReadChunk is the number of bytes taken per read.
            cut.m_nReadChunk = nChunk;
            EXPECT_EQ(LoadText(cut, strInput), nWhole);
            EXPECT_EQ(DumpRecords(cut), DumpRecords(whole));
            EXPECT_EQ(cut.m_strLabel, whole.m_strLabel);
            EXPECT_EQ(cut.m_nPenX, whole.m_nPenX);
            EXPECT_EQ(cut.m_nPenY, whole.m_nPenY);
            EXPECT_EQ(cut.m_bPenDown, whole.m_bPenDown);
            EXPECT_EQ(cut.m_cTerminator, whole.m_cTerminator);
            EXPECT_EQ(cut.m_cTermMode, whole.m_cTermMode);
            EXPECT_EQ(cut.m_dDirection, whole.m_dDirection);
            EXPECT_EQ(cut.m_nLabelOrigin, whole.m_nLabelOrigin);

            // Handed over to a sink as they are read, the records are the same.
            CHpglFile streamed;
            streamed.m_nReadChunk = nChunk;
            int nStreamed = 0;
            // LoadThroughSink joins the records handed over with those left in the list, so the
            // dump must equal that of the reference read.
            EXPECT_EQ(LoadThroughSink(streamed, strInput, nStreamed), DumpRecords(whole));
            EXPECT_EQ(nStreamed, nWhole);
            if (nWhole == 0)
            {
                // Only after a good read must the list end empty; after a refusal, records may
                // remain unhanded.
                EXPECT_TRUE(streamed.m_arrInstructions.empty()) << "a good read hands over all";
            }
        }
    }
}

TEST(HpglReader, PenStateAfterLoad)
{
    CHpglFile file;
    // The last pair of the PD run, 300,400, becomes the pen position.
    ASSERT_EQ(LoadText(file, "IN;PU100,200;PD300,200,300,400;"), 0);
    EXPECT_EQ(file.m_nPenX, 300);
    EXPECT_EQ(file.m_nPenY, 400);
    EXPECT_EQ(file.m_bPenDown, TRUE);

    // Reuses the file: the odd third value is dropped, so the pen ends at 1,2, not at anything
    // from the first load.
    ASSERT_EQ(LoadText(file, "PD1,2,3;"), 0);
    EXPECT_EQ(file.m_nPenX, 1);
    EXPECT_EQ(file.m_nPenY, 2);

    // IN sends the pen home and lifts it; PA keeps the pen state.
    ASSERT_EQ(LoadText(file, "PU5,5;PD;IN;"), 0);
    EXPECT_EQ(file.m_nPenX, 0);
    EXPECT_EQ(file.m_nPenY, 0);
    EXPECT_EQ(file.m_bPenDown, FALSE);
}

TEST(HpglReader, LabelSettings)
{
    struct Case
    {
        const char* szInput;
        double dDirection;
        int nOrigin;
        double dWidth, dHeight;
    };
    // Defaults are direction 0, origin 1 and size 0.285 by 0.375. A DI, SI or LO with a missing
    // parameter resets to the default: for example "SI1,2;SI3;" ends at 0.285 by 0.375. LO out of
    // range (0, 10, 20) gives 1, and LO4.5 rounds to 5.
    const Case kCases[] = {
        {"DI0,-1;", -90.0, 1, 0.285, 0.375},
        {"DI-1,0;", 180.0, 1, 0.285, 0.375},
        {"DI0,1;DI0,0;", 90.0, 1, 0.285, 0.375}, // both zero keeps the direction
        {"DI0,1;DI5;", 0.0, 1, 0.285, 0.375},
        {"DI0,1;DR;;", 0.0, 1, 0.285, 0.375},
        {"DI0,1;DR5,0;", 0.0, 1, 0.285, 0.375},
        {"DR0,-5;", 90.0, 1, 0.285, 0.375},
        {"DI0,1;DR3,4;", 90.0, 1, 0.285, 0.375},
        {"DI1,1;DR1;", 45.0, 1, 0.285, 0.375},
        {"LO10; ", 0.0, 1, 0.285, 0.375},
        {"LO20; ", 0.0, 1, 0.285, 0.375},
        {"LO0;  ", 0.0, 1, 0.285, 0.375},
        {"LO19; ", 0.0, 19, 0.285, 0.375},
        {"LO4.5;", 0.0, 5, 0.285, 0.375},
        {"LO7;LO;", 0.0, 1, 0.285, 0.375},
        {"SI1,2;", 0.0, 1, 1.0, 2.0},
        {"SI1,2;SI3;", 0.0, 1, 0.285, 0.375},
        {"SI1,2;DI0,1;LO5;DF;", 0.0, 1, 0.285, 0.375},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.szInput);
        CHpglFile file;
        ASSERT_EQ(LoadText(file, c.szInput), 0);
        // The direction comes from trigonometry, so it is compared within 1e-6 rather than
        // exactly.
        EXPECT_NEAR(file.m_dDirection, c.dDirection, 1e-6);
        EXPECT_EQ(file.m_nLabelOrigin, c.nOrigin);
        EXPECT_DOUBLE_EQ(file.m_dCharWidth, c.dWidth);
        EXPECT_DOUBLE_EQ(file.m_dCharHeight, c.dHeight);
    }
}

TEST(HpglReader, LabelTextAndTerminator)
{
    struct Case
    {
        const char* szName;
        std::string strInput;
        std::string strLabel;
        BYTE cTerminator;
        BYTE cMode;
    };
    // Mode 0 prints the terminator as text ("DT*,0;LBABC*" gives "ABC*"); mode 1 and the default
    // do not. The default terminator is byte 3.
    const Case kCases[] = {
        {"new terminator", "DT*;LBABC*", "ABC", '*', 1},
        {"terminator printed", "DT*,0;LBABC*", "ABC*", '*', 0},
        {"mode 1", "DT*,1;LBABC*", "ABC", '*', 1},
        {"continuation with LB", "LBAB\x03LBCD\x03PD;", "ABCD", 3, 1},
        {"lower-case lb does not continue", "LBAB\x03lbCD\x03", "CD", 3, 1},
        {"CR, LF and NUL are text", "LBA\r\nB\0C\x03"s, "A\r\nB\0C"s, 3, 1},
        {"unterminated label runs to the end", "IN;LBABC", "ABC", 3, 1},
        {"DT; restores ETX", "DT*;DT;LBAB\x03;", "AB", 3, 1},
        {"DT ESC changes nothing", "DT*,0;DT\x1b;LBAB*", "AB*", '*', 0},
        {"DT NUL changes nothing", "DT\0LBAB\x03;"s, "AB", 3, 1},
        {"byte after the terminator is read again", "DT#LBAB#;", "AB", '#', 1},
        {"bad mode is read again", "DT#,2LBAB#;", "AB", '#', 1},
        {"DF resets the terminator", "DT#,0;DF;LBAB\x03;", "AB", 3, 1},
        {"ESC inside a label is text", "LBA\x1b\x42\x03;", "A\x1b\x42", 3, 1},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.szName);
        CHpglFile file;
        ASSERT_EQ(LoadText(file, c.strInput), 0);
        EXPECT_EQ(file.m_strLabel, c.strLabel);
        EXPECT_EQ(file.m_cTerminator, c.cTerminator);
        EXPECT_EQ(file.m_cTermMode, c.cMode);
    }
}

TEST(HpglReader, ClassifyCommand)
{
    CHpglFile file;
    file.m_strLabel = "old";
    // Only DF, DT and LB are told apart; any other pair, known or not, is a parameter command.
    EXPECT_EQ(file.ClassifyCommand("DF"), HC_DEFAULTS);
    EXPECT_EQ(file.ClassifyCommand("DT"), HC_TERMINATOR);
    EXPECT_EQ(file.ClassifyCommand("PD"), HC_PARAMS);
    EXPECT_EQ(file.ClassifyCommand("ZZ"), HC_PARAMS);
    EXPECT_EQ(file.m_strLabel, "old");
    // Classifying LB clears the label text, while the other calls above leave "old" in place.
    EXPECT_EQ(file.ClassifyCommand("LB"), HC_LABEL);
    EXPECT_EQ(file.m_strLabel, "");
}

TEST(HpglReader, SizeLimitsAndOpenFailures)
{
    CTempDir dir;
    struct Case
    {
        const char* szName;
        std::size_t nBytes;
        int nResult;
    };
    // Files from 6 to 8,000,000 bytes are read; one byte fewer or more gives -2.
    const Case kCases[] = {
        {"5 bytes", 5, -2},
        {"6 bytes", 6, 0},
        {"8,000,000 bytes", 8000000, 0},
        {"8,000,001 bytes", 8000001, -2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.szName);
        const std::string strPath = dir.File("size.plt");
        // Spaces with "PD1,1;" written over the start. For 5 bytes, replace grows the string to 6,
        // and substr cuts it back to "PD1,1".
        std::string strBytes(c.nBytes, ' ');
        strBytes.replace(0, 6, "PD1,1;");
        WriteTestFile(strPath, strBytes.substr(0, c.nBytes));
        CHpglFile file;
        file.m_strPathName = strPath;
        EXPECT_EQ(file.LoadFile(), c.nResult);
        // Records are expected only when the size was accepted.
        EXPECT_EQ(DumpRecords(file), c.nResult == 0 && c.nBytes >= 6 ? "M0,0 P1,1" : "");
    }

    CHpglFile file;
    file.m_strPathName = dir.File("missing.plt");
    // A path that cannot be opened as a file, a folder, and a null stream each return 1.
    EXPECT_EQ(file.LoadFile(), 1);
    file.m_strPathName = dir.Path();
    EXPECT_EQ(file.LoadFile(), 1) << "a folder is not a plot file";
    EXPECT_EQ(file.LoadFromStream(nullptr), 1);
}

TEST(HpglReader, RefusedSizeLeavesEverythingAsItWas)
{
    CHpglFile file;
    ASSERT_EQ(LoadText(file, "PU7,8;PD1,1;"), 0);
    // "PG;PG" is 5 bytes, below the minimum, so it is refused before anything read earlier is
    // cleared.
    EXPECT_EQ(LoadText(file, "PG;PG"), -2);
    EXPECT_EQ(DumpRecords(file), "M7,8 P1,1");
    EXPECT_EQ(file.m_nPenX, 1);
}

TEST(HpglReader, SecondLoadStartsAfresh)
{
    CHpglFile file;
    ASSERT_EQ(LoadText(file, "SI1,2;DT*,0;PU5,5;PD6,6;"), 0);
    // The second load starts again from defaults: the earlier pen position, terminator '*' and
    // character size 1,2 are gone.
    ASSERT_EQ(LoadText(file, "SP2;PG;"), 0);
    EXPECT_EQ(DumpRecords(file), "S2 G");
    EXPECT_EQ(file.m_nPenX, 0);
    EXPECT_EQ(file.m_bPenDown, FALSE);
    EXPECT_EQ(file.m_cTerminator, 3);
    EXPECT_DOUBLE_EQ(file.m_dCharHeight, 0.375);
}

TEST(HpglReader, LongPenDownRunStaysOneRecord)
{
    // A single PD with a million points: one move and one points record.
    std::string strInput = "PD";
    // One million "1," values make 500,000 point pairs in a single PD.
    for (int i = 0; i < 1000000; ++i)
        strInput += "1,";
    strInput += ';';
    CHpglFile file;
    ASSERT_EQ(LoadText(file, strInput), 0);
    // Exactly two records, the move to 0,0 and one points record: the run is not split however
    // long it grows.
    ASSERT_EQ(file.m_arrInstructions.size(), 2u);
    EXPECT_EQ(file.m_arrInstructions[1].arrParams.size(), 1000000u);
}
