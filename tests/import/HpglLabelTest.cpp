/*
 * Checks how CHpglFile turns LB label text into stroke records, using small fonts built byte by
 * byte in a temporary directory. BuildEnFont and BuildHzFont write the little-endian
 * index-then-shapes layout that LoadFonts reads. CFontPaths points the global font paths at those
 * files for one test, and the HpglLabel fixture writes the default glyph set before each test.
 * Most cases compare the text dump of records from LoadText against hand-traced coordinates.
 * Others call ApplyLabelOrigin, the stroke helpers and ShapeVector directly, load the shipped
 * fonts when the source tree is known, and check the record and point-value limits.
 */
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/Settings.h"
#include "import/HpglFile.h"
#include "platform/FileUtil.h"
#include "support/TempDir.h"
#include "tests/import/HpglTestUtil.h"

using namespace std::string_literals;

namespace
{
// One Latin index row with its shape bytes; the stored length always comes from shape.size(), so
// only the offset can be made to lie.
struct EnGlyph
{
    WORD wCode;
    WORD wWidth;
    std::vector<BYTE> shape;
    DWORD dwBadOffset = 0; // nonzero: store this offset instead of the real one
};

// Double-byte rows carry no width; the loader leaves it 0 and the character advances by the whole
// cell.
struct HzGlyph
{
    WORD wCode;
    std::vector<BYTE> shape;
    DWORD dwBadOffset = 0;
};

// Little-endian: low byte first, bits above 16 dropped.
void PutU16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first, so the 32-bit value is little-endian as well.
void PutU32(std::string& s, DWORD v)
{
    PutU16(s, v & 0xFFFF);
    PutU16(s, v >> 16);
}

// dwCount is written apart from glyphs.size() so a header can claim rows the file lacks. The
// header is 10 bytes (three 16-bit values and the count) and each row 10 bytes, so with 8 glyphs
// the first shape starts at byte 90.
std::string BuildEnFont(const std::vector<EnGlyph>& glyphs, DWORD dwCount)
{
    std::string s;
    PutU16(s, 4);
    PutU16(s, 22);
    PutU16(s, 7);
    PutU32(s, dwCount);
    std::string strShapes;
    DWORD dwOffset = static_cast<DWORD>(10 + 10 * glyphs.size());
    for (const EnGlyph& g : glyphs)
    {
        PutU16(s, g.wCode);
        PutU16(s, static_cast<unsigned>(g.shape.size()));
        PutU16(s, g.wWidth);
        PutU32(s, g.dwBadOffset ? g.dwBadOffset : dwOffset);
        dwOffset += static_cast<DWORD>(g.shape.size());
        strShapes.append(g.shape.begin(), g.shape.end());
    }
    return s + strShapes;
}

// Same scheme with an 8-byte header (cell width, cell height, count) and 8-byte rows without a
// width, so shapes start at 8 + 8 * n.
std::string BuildHzFont(const std::vector<HzGlyph>& glyphs)
{
    std::string s;
    PutU16(s, 16);
    PutU16(s, 16);
    PutU32(s, static_cast<DWORD>(glyphs.size()));
    std::string strShapes;
    DWORD dwOffset = static_cast<DWORD>(8 + 8 * glyphs.size());
    for (const HzGlyph& g : glyphs)
    {
        PutU16(s, g.wCode);
        PutU16(s, static_cast<unsigned>(g.shape.size()));
        PutU32(s, g.dwBadOffset ? g.dwBadOffset : dwOffset);
        dwOffset += static_cast<DWORD>(g.shape.size());
        strShapes.append(g.shape.begin(), g.shape.end());
    }
    return s + strShapes;
}

// Three strokes spanning 16 x 21 Latin units, like a capital A.
const std::vector<BYTE> kShapeA = {0,  2, 8, 8, 21,   1, 8, 0xF8, 0xEB, 2, 8,    8,
                                   21, 1, 8, 8, 0xEB, 2, 8, 0xF3, 7,    1, 0xA0, 0};
// Every kind of shape code once: skipped operands, the vertical-only skip and a list.
const std::vector<BYTE> kShapeB = {0,    3,    99, 4, 99, // no scaling; 99 would be a vector
                                   14,   8,    5,  5,     // vertical-only displacement
                                   9,    1,    0,  0, 1,  0,    0, // (16, 0), (16, 16)
                                   14,   9,    3,  3, 0,  0,       // vertical-only list
                                   14,   0,    2,  5, 13, 0x14,    // the skip waits for a vector
                                   0x10,                           // pen up: to (32, 16)
                                   1,    0x14,                     // pen down: to (32, 32)
                                   0};
// One unit along the baseline.
const std::vector<BYTE> kShapeE = {0, 1, 8, 1, 0, 0};

// Row order matters because tests index this array, e.g. 'B' is row 2. The blank's width 20 is
// also the advance for codes with no usable row.
const std::vector<EnGlyph> kEnGlyphs = {
    {' ', 20, {0, 0}},
    {'A', 23, kShapeA},
    {'B', 10, kShapeB},
    {'E', 10, kShapeE},
    {'F', 10, kShapeE, 100000},     // shape bytes beyond the file
    {'G', 10, kShapeE, 0xFFFFFFFF}, // offset + length beyond 32 bits
    {'H', 10, {1, 8, 1}},           // operands cut off by the glyph's end
    {'I', 10, {1, 9, 1, 0, 1}},     // list without its (0, 0)
};
// Codes ascend; the first row is the empty full-width blank.
const std::vector<HzGlyph> kHzGlyphs = {
    {0xA1A1, {}},
    {0xB0A1, {0, 1, 8, 1, 1, 0}},
    {0xB0A2, {0, 1, 8, 1, 1, 0}, 5000000},
};

// Points the font paths elsewhere for one test.
class CFontPaths
{
public:
    // Saves the current paths before overwriting them so the destructor puts them back even when
    // an assertion returns early.
    CFontPaths(const std::string& strEn, const std::string& strHz)
        : m_strOldEn(g_Settings.m_strFontEnPath), m_strOldHz(g_Settings.m_strFontHzPath)
    {
        g_Settings.m_strFontEnPath = strEn;
        g_Settings.m_strFontHzPath = strHz;
    }
    ~CFontPaths()
    {
        g_Settings.m_strFontEnPath = m_strOldEn;
        g_Settings.m_strFontHzPath = m_strOldHz;
    }

private:
    std::string m_strOldEn;
    std::string m_strOldHz;
};

class HpglLabel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteFonts(BuildEnFont(kEnGlyphs, static_cast<DWORD>(kEnGlyphs.size())),
                   BuildHzFont(kHzGlyphs));
    }
    // Writes to whatever paths g_Settings holds, which m_paths has already redirected into m_dir.
    void WriteFonts(const std::string& strEn, const std::string& strHz)
    {
        WriteTestFile(g_Settings.m_strFontEnPath, strEn);
        WriteTestFile(g_Settings.m_strFontHzPath, strHz);
    }
    // Lays a label out at (1000, 2000) with one plotter unit per font unit.
    std::string Label(const std::string& strSetup, const std::string& strText)
    {
        CHpglFile file;
        // SI1,1.04 asks for a 1 cm by 1.04 cm character at 400 plotter units per cm, so W = 400
        // and H = 416, the em of (4 + 22) * 16 font units.
        EXPECT_EQ(LoadText(file, "IN;SI1,1.04;PU1000,2000;" + strSetup + "LB" + strText), 0);
        return DumpRecords(file);
    }

    // Declared before m_paths so the directory exists when the paths are built and is destroyed
    // only after they are restored.
    CTempDir m_dir;
    CFontPaths m_paths{m_dir.File("fon_en.bin"), m_dir.File("fon_hz.bin")};
};
} // namespace

TEST_F(HpglLabel, FontIndexesLoad)
{
    CHpglFile file;
    file.LoadFonts();
    EXPECT_EQ(file.m_nEnBelow, 4);
    EXPECT_EQ(file.m_nEnAbove, 22);
    EXPECT_EQ(file.m_nHzCellWidth, 16);
    EXPECT_EQ(file.m_nHzCellHeight, 16);
    ASSERT_EQ(file.m_arrEnFont.size(), kEnGlyphs.size());
    ASSERT_EQ(file.m_arrHzFont.size(), kHzGlyphs.size());
    const CCharactor& b = file.m_arrEnFont[2];
    EXPECT_EQ(b.m_wCode, 'B');
    EXPECT_EQ(b.m_wWidth, 10);
    EXPECT_EQ(b.m_wLen, kShapeB.size());
    // Shapes follow the 10-byte header and eight 10-byte rows, then the blank's 2 bytes and A's
    // 24: 10 + 80 + 2 + 24 = 116.
    EXPECT_EQ(b.m_dwOffset, 10u + 10 * kEnGlyphs.size() + 2 + kShapeA.size());
    EXPECT_EQ(file.m_arrHzFont[1].m_wCode, 0xB0A1);
    EXPECT_EQ(file.m_arrHzFont[1].m_wWidth, 0);
}

TEST_F(HpglLabel, CapitalAtDefaultSize)
{
    // H = 0.375 cm = 150 plotter units for an em of 416 font units.
    CHpglFile file;
    ASSERT_EQ(LoadText(file, "IN;LBA"), 0);
    // A's apex at Latin (8, 21) is font (128, 336); scaled by 150/416 that is 46.15 and 121.15,
    // recorded as 46 and 121.
    EXPECT_EQ(DumpRecords(file), "M46,121 P0,0 M46,121 P92,0 M17,40 P75,40");
}

TEST_F(HpglLabel, Layout)
{
    struct Case
    {
        const char* szName;
        std::string strSetup;
        std::string strText;
        std::string strRecords;
    };
    // Here a Latin unit is 16 plotter units and a double-byte unit 416 / 16 = 26, so E's one-unit
    // stroke spans 16, width 10 advances 160, the blank 320 and a double-byte character 416. Bad
    // or missing rows still advance: F and G give 1000 + 2 * 320 = 1640. Origin 7 shifts by the SI
    // width, not by glyph widths: two characters times W = 400 put the start at 200.
    const Case kCases[] = {
        {"every shape code", "", "B", "M1000,2000 P1016,2000,1016,2016 M1032,2016 P1032,2032"},
        {"advance by the width", "", "EE", "M1000,2000 P1016,2000 M1160,2000 P1176,2000"},
        {"A advances 23 x 16", "", "A E",
         "M1128,2336 P1000,2000 M1128,2336 P1256,2000 M1048,2112 P1208,2112 "
         "M1688,2000 P1704,2000"},
        {"double-byte character", "",
         "\xB0\xA1"
         "E",
         "M1000,2000 P1026,2026 M1416,2000 P1432,2000"},
        {"empty full-width blank advances one character", "",
         "\xA1\xA1"
         "E",
         "M1416,2000 P1432,2000"},
        {"missing code advances like the blank", "",
         "\x7F"
         "E",
         "M1320,2000 P1336,2000"},
        {"high byte pairs with the next", "",
         "\x80"
         "EE",
         "M1416,2000 P1432,2000"},
        {"lone high byte at the end", "", "E\x80", "M1000,2000 P1016,2000"},
        {"CR starts over in place", "", "EE\rE",
         "M1000,2000 P1016,2000 M1160,2000 P1176,2000 M1000,2000 P1016,2000"},
        {"LF goes one height up", "", "E\nE", "M1000,2000 P1016,2000 M1000,2416 P1016,2416"},
        {"empty lines still move", "", "\n\r\nE", "M1000,2832 P1016,2832"},
        {"direction 90", "DI0,1;", "EE", "M1000,2000 P1000,2016 M1000,2160 P1000,2176"},
        {"direction 180", "DI-1,0;", "E", "M1000,2000 P984,2000"},
        {"origin 3: pen at the cell top", "LO3;", "E", "M1000,1584 P1016,1584"},
        {"origin 7: line ends at the pen", "LO7;", "EE", "M200,2000 P216,2000 M360,2000 P376,2000"},
        {"terminated label, continued", "", "E\x03LBE\x03",
         "M1000,2000 P1016,2000 M1160,2000 P1176,2000"},
        {"bad rows draw nothing and advance like the blank", "", "FGE", "M1640,2000 P1656,2000"},
        {"bad double-byte row", "",
         "\xB0\xA2"
         "E",
         "M1416,2000 P1432,2000"},
        {"cut-off operands end the glyph", "", "HI", "M1160,2000 P1176,2000"},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(Label(c.strSetup, c.strText), c.strRecords);
    }
}

TEST_F(HpglLabel, OriginTable)
{
    // H = 150, W = 114, three characters.
    struct Case
    {
        int nOrigin;
        double dDirection;
        double dx, dy;
    };
    // Origins 1 to 3 raise the start by H, H / 2 or 0, and 4 to 6 and 7 to 9 also shift left by
    // half or all of 3 * W = 342. Origins 11 to 19 add a quarter of W and H: 11 gives (28.5, 150 +
    // 37.5), 13 gives (28.5, -37.5), 17 gives (-342 - 28.5, 187.5), and 15 matches 5. Direction 90
    // turns (dx, dy) into (-dy, dx), so origin 12's (28.5, 75) becomes (-75, 28.5).
    const Case kCases[] = {
        {1, 0, 0, 150},    {2, 0, 0, 75},          {3, 0, 0, 0},           {4, 0, -171, 150},
        {5, 0, -171, 75},  {6, 0, -171, 0},        {7, 0, -342, 150},      {8, 0, -342, 75},
        {9, 0, -342, 0},   {11, 0, 28.5, 187.5},   {12, 0, 28.5, 75},      {13, 0, 28.5, -37.5},
        {15, 0, -171, 75}, {17, 0, -370.5, 187.5}, {19, 0, -370.5, -37.5}, {12, 90, -75, 28.5},
        {1, 90, -150, 0},  {7, 180, 342, -150},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "origin " << c.nOrigin << " at " << c.dDirection);
        CHpglFile file;
        file.m_nLabelOrigin = c.nOrigin;
        file.m_dDirection = c.dDirection;
        double pt[2] = {1000, 2000};
        file.ApplyLabelOrigin(pt, 3);
        EXPECT_NEAR(pt[0], 1000 + c.dx, 1e-6);
        EXPECT_NEAR(pt[1], 2000 + c.dy, 1e-6);
    }
}

TEST_F(HpglLabel, OnlyTheFirst512BytesAreLaidOut)
{
    const std::string strRecords = Label("", std::string(600, 'E'));
    // 600 E's, each one move and one stroke, yield 512 moves, so bytes past the 512th are dropped.
    EXPECT_EQ(std::count(strRecords.begin(), strRecords.end(), 'M'), 512);
}

TEST_F(HpglLabel, BrokenFontsDrawNothing)
{
    const std::string strEn = BuildEnFont(kEnGlyphs, static_cast<DWORD>(kEnGlyphs.size()));
    const std::string strHz = BuildHzFont(kHzGlyphs);
    struct Case
    {
        const char* szName;
        std::string strEn, strHz;
    };
    // Each case breaks both files, either with a row count the file cannot hold or with a header
    // one byte short (10 bytes Latin, 8 double-byte). Both indexes must come back empty and the
    // label draw nothing, while the later PD still records.
    const Case kCases[] = {
        {"row count beyond the file", BuildEnFont(kEnGlyphs, 1000), "x"},
        {"huge row count", BuildEnFont(kEnGlyphs, 0xFFFFFFFF), strHz.substr(0, 7)},
        {"short headers", strEn.substr(0, 9), BuildHzFont({}).substr(0, 7)},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.szName);
        WriteFonts(c.strEn, c.strHz);
        CHpglFile file;
        EXPECT_EQ(LoadText(file, "IN;PU1000,2000;LBEB\xB0\xA1\x03PD5,5;"), 0);
        EXPECT_EQ(DumpRecords(file), "M1000,2000 P5,5");
        EXPECT_TRUE(file.m_arrEnFont.empty());
        EXPECT_TRUE(file.m_arrHzFont.empty());
    }

    // A missing file and an empty path also read as missing fonts, and LoadText still returns 0.
    g_Settings.m_strFontEnPath = m_dir.File("missing-en.bin");
    g_Settings.m_strFontHzPath = "";
    CHpglFile file;
    EXPECT_EQ(LoadText(file, "IN;LBAE\xB0\xA1"), 0);
    EXPECT_EQ(DumpRecords(file), "");
}

TEST(HpglStroke, PolylinesContinueOnlyAboveZero)
{
    CHpglFile file;
    file.StrokeMoveTo(1, 5);
    file.StrokeLineTo(3, 5);
    file.StrokeLineTo(6, 5);
    // A stroke point on or below an axis always starts a new polyline.
    file.StrokeMoveTo(-1, 5);
    // After 6,5 the next LineTo extends the same polyline, but after 0,5 the LineTo to 3,5 opens
    // M0,5 because x was not above zero.
    file.StrokeLineTo(0, 5);
    file.StrokeLineTo(3, 5);
    file.StrokeMoveTo(INT_MAX, 5);
    file.StrokeLineTo(4, 4);
    EXPECT_EQ(DumpRecords(file), "M1,5 P3,5,6,5 M-1,5 P0,5 M0,5 P3,5 M2147483647,5 P4,4");
}

TEST(HpglStroke, ShapeVectorDirections)
{
    // Length 7, half length 3.
    const int kMoves[16][2] = {{7, 0},  {7, 3},  {7, 7},  {3, 7},   {0, 7},   {-3, 7},
                               {-7, 7}, {-7, 3}, {-7, 0}, {-7, -3}, {-7, -7}, {-3, -7},
                               {0, -7}, {3, -7}, {7, -7}, {7, -3}};
    for (int nDir = 0; nDir < 16; ++nDir)
    {
        SCOPED_TRACE(nDir);
        long long x = 100, y = 200;
        // Directions step counterclockwise from +x in sixteenths of a turn; the shorter component
        // of an in-between direction is 7 / 2 = 3, truncated.
        CHpglFile::ShapeVector(nDir, 7, x, y);
        EXPECT_EQ(x, 100 + kMoves[nDir][0]);
        EXPECT_EQ(y, 200 + kMoves[nDir][1]);
    }
}

TEST(HpglShippedFonts, LoadAndDrawInsideTheCell)
{
    const char* pszSource = std::getenv("TAVI_SOURCE_DIR");
    // Skips rather than fails when the source tree or the generated fonts are absent.
    if (!pszSource)
        GTEST_SKIP() << "TAVI_SOURCE_DIR is not set";
    const std::string strDir = std::string(pszSource) + "/resources/";
    if (!FileExists(strDir + "fon_en.bin") || !FileExists(strDir + "fon_hz.bin"))
        GTEST_SKIP() << "no generated font files";
    CFontPaths paths(strDir + "fon_en.bin", strDir + "fon_hz.bin");

    CHpglFile fonts;
    fonts.LoadFonts();
    std::vector<int> arrAscii;
    for (const CCharactor& c : fonts.m_arrEnFont)
        arrAscii.push_back(c.m_wCode);
    std::vector<int> arrExpected;
    for (int c = 32; c <= 126; ++c)
        arrExpected.push_back(c);
    EXPECT_EQ(arrAscii, arrExpected);
    const auto nHanzi =
        std::count_if(fonts.m_arrHzFont.begin(), fonts.m_arrHzFont.end(),
                      [](const CCharactor& c) { return c.m_wCode >= 0xB0A1 && c.m_wLen > 0; });
    EXPECT_GE(nHanzi, 6700);

    // One plotter unit per font unit; the cell spans 416 units up from the pen.
    struct Case
    {
        const char* szText;
        int nRight;
    };
    // Right bounds are 22 Latin units times 16 for H and one 416-unit em for the double-byte
    // character; every y must stay between the baseline 2000 and the cell top 2416.
    const Case kCases[] = {{"H", 1000 + 22 * 16}, {"\xB0\xA1", 1416}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.szText);
        CHpglFile file;
        ASSERT_EQ(LoadText(file, "IN;SI1,1.04;PU1000,2000;LB"s + c.szText), 0);
        ASSERT_GE(file.m_arrInstructions.size(), 2u);
        for (const HpglInstruction rec : file.m_arrInstructions)
        {
            for (std::size_t i = 0; i + 1 < rec.arrParams.size(); i += 2)
            {
                EXPECT_GE(rec.arrParams[i], 1000);
                EXPECT_LE(rec.arrParams[i], c.nRight);
                EXPECT_GE(rec.arrParams[i + 1], 2000);
                EXPECT_LE(rec.arrParams[i + 1], 2416);
            }
        }
    }
}

TEST_F(HpglLabel, LabelsThatWouldFloodMemoryAreRefused)
{
    // Dense glyphs in short labels would otherwise turn a plot file into gigabytes.
    std::vector<BYTE> dense = {1, 9};
    for (int i = 0; i < 1000; ++i)
        dense.insert(dense.end(), {1, 0});
    dense.insert(dense.end(), {0, 0});
    // Only the blank and one dense glyph; the stated count 2 matches the rows.
    WriteFonts(BuildEnFont({{' ', 20, {0, 0}}, {'L', 10, dense}}, 2), BuildHzFont({}));

    struct Case
    {
        const char* szName;
        std::size_t nMaxRecords, nMaxPointValues;
        int nResult;
        std::size_t nRecords;
    };
    // 50 glyphs give 100 glyph records and 50 * 2,002 = 100,100 point values, so the first case
    // sits exactly on the point limit and passes. Exceeding either limit makes LoadText return -3
    // and keeps the records taken before it stopped.
    const Case kCases[] = {
        {"within both limits", 101, 100100, 0, 102},
        {"point values", 200, 50000, -3, 51},
        {"records", 41, 200000, -3, 41},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.szName);
        CHpglFile file;
        file.m_nMaxRecords = c.nMaxRecords;
        file.m_nMaxPointValues = c.nMaxPointValues;
        // 50 labels of one glyph each: 2,002 point values and two records per glyph.
        std::string strInput = "SP1;PU1,1;";
        for (int i = 0; i < 50; ++i)
            strInput += "LBL\x03";
        EXPECT_EQ(LoadText(file, strInput + "PG;"), c.nResult);
        EXPECT_EQ(file.m_arrInstructions.size(), c.nRecords);

        // Records handed over on the way count towards the limits as well.
        CHpglFile streamed;
        streamed.m_nMaxRecords = c.nMaxRecords;
        streamed.m_nMaxPointValues = c.nMaxPointValues;
        // A 3-byte read chunk makes the sink receive records many times within one load; its dump
        // and result must match the unstreamed load.
        streamed.m_nReadChunk = 3;
        int nResult = 0;
        EXPECT_EQ(LoadThroughSink(streamed, strInput + "PG;", nResult), DumpRecords(file));
        EXPECT_EQ(nResult, c.nResult);
    }
}
