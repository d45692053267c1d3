// Runs the stroke-font files in resources/ through the index loader and the glyph stroker:
// the files and the code that reads them must agree on layout, origin and orientation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "geometry/Settings.h"
#include "import/HpglFile.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

namespace
{
using Polyline = std::vector<CPoint>;

std::string ResourcePath(const char* szName)
{
    // The source tree is found from this file when the test runs outside ctest.
    std::string strRoot;
    if (const char* szRoot = std::getenv("TAVI_SOURCE_DIR"))
        strRoot = szRoot;
    else
        strRoot = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    return strRoot + "/resources/" + szName;
}

class FontFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strOldEn = g_Settings.m_strFontEnPath;
        m_strOldHz = g_Settings.m_strFontHzPath;
        g_Settings.m_strFontEnPath = ResourcePath("fon_en.bin");
        g_Settings.m_strFontHzPath = ResourcePath("fon_hz.bin");
        m_file.LoadFonts();
        ASSERT_FALSE(m_file.m_arrEnFont.empty()) << g_Settings.m_strFontEnPath;
        ASSERT_FALSE(m_file.m_arrHzFont.empty()) << g_Settings.m_strFontHzPath;
    }

    void TearDown() override
    {
        g_Settings.m_strFontEnPath = m_strOldEn;
        g_Settings.m_strFontHzPath = m_strOldHz;
    }

    // Strokes one line with the cell's top-left at (0, H), so the baseline is y 0.
    std::vector<Polyline> Stroke(const std::string& strText)
    {
        m_file.ClearInstructions();
        const int nH = static_cast<int>(m_file.m_dCharHeight * 400.0 + 0.5);
        m_file.DrawLabelText(0, nH, strText.data(), static_cast<int>(strText.size()));
        std::vector<Polyline> arrLines;
        for (const HpglInstruction instr : m_file.m_arrInstructions)
        {
            const std::span<const int> p = instr.arrParams;
            if (instr.nType == HI_MOVE && p.size() == 2)
                arrLines.push_back({CPoint(p[0], p[1])});
            else if (instr.nType == HI_POINTS && !arrLines.empty())
                for (std::size_t i = 0; i + 1 < p.size(); i += 2)
                    arrLines.back().push_back(CPoint(p[i], p[i + 1]));
        }
        return arrLines;
    }

    // With H = 416 plotter units one plotter unit is one font unit.
    void UseFontUnits() { m_file.m_dCharHeight = 416.0 / 400.0; }

    CHpglFile m_file;
    std::string m_strOldEn;
    std::string m_strOldHz;
};

bool IsGb2312Hanzi(unsigned nCode)
{
    const unsigned nLead = nCode >> 8;
    const unsigned nTrail = nCode & 0xFF;
    return nLead >= 0xB0 && nLead <= 0xF7 && nTrail >= 0xA1 && nTrail <= 0xFE &&
           !(nLead == 0xD7 && nTrail > 0xF9);
}
} // namespace

TEST_F(FontFiles, IndexesHaveTheExpectedLayout)
{
    EXPECT_EQ(m_file.m_nEnBelow, 4);
    EXPECT_EQ(m_file.m_nEnAbove, 22);
    EXPECT_EQ(m_file.m_nHzCellWidth, 16);
    EXPECT_EQ(m_file.m_nHzCellHeight, 16);

    const auto& en = m_file.m_arrEnFont;
    ASSERT_EQ(en.size(), 95u);
    const std::size_t nEnSize = ReadTestFile(g_Settings.m_strFontEnPath).size();
    for (std::size_t i = 0; i < en.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(en[i].m_wCode, 32 + i);
        EXPECT_LE(std::uint64_t{en[i].m_dwOffset} + en[i].m_wLen, nEnSize);
        EXPECT_EQ(en[i].m_wLen == 0, i == 0); // only the blank is empty
    }
    // The blank's width is also the advance of every missing Latin code.
    EXPECT_EQ(en[0].m_wWidth, 20);

    const auto& hz = m_file.m_arrHzFont;
    ASSERT_EQ(hz.size(), 7445u); // every assigned GB2312 code
    const std::size_t nHzSize = ReadTestFile(g_Settings.m_strFontHzPath).size();
    EXPECT_EQ(hz.front().m_wCode, 0xA1A1);
    EXPECT_EQ(hz.front().m_wLen, 0); // the full-width blank
    EXPECT_EQ(hz.back().m_wCode, 0xF7FE);
    int nHanzi = 0;
    for (std::size_t i = 0; i < hz.size(); ++i)
    {
        SCOPED_TRACE(hz[i].m_wCode);
        if (i > 0)
        {
            EXPECT_LT(hz[i - 1].m_wCode, hz[i].m_wCode); // lookups bisect
        }
        EXPECT_LE(std::uint64_t{hz[i].m_dwOffset} + hz[i].m_wLen, nHzSize);
        if (IsGb2312Hanzi(hz[i].m_wCode))
        {
            ++nHanzi;
            EXPECT_GT(hz[i].m_wLen, 0);
        }
    }
    EXPECT_EQ(nHanzi, 6763);
}

TEST_F(FontFiles, CapitalAStandsOnTheBaselineAtCapHeight)
{
    // Default label size: H = 150 plotter units, 416 font units to the em.
    const std::vector<Polyline> lines = Stroke("A");
    const std::vector<Polyline> expected = {
        {CPoint(52, 121), CPoint(6, 0)},
        {CPoint(52, 121), CPoint(98, 0)},
        {CPoint(23, 40), CPoint(81, 40)},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(FontFiles, EveryGlyphStaysInsideItsCell)
{
    UseFontUnits();
    const int nEm = (m_file.m_nEnBelow + m_file.m_nEnAbove) * m_file.m_nHzCellHeight;
    const int nDescent = 7 * m_file.m_nHzCellHeight; // Latin descenders reach 7 units down

    auto check = [&](const std::string& strText, int nRight, int nBottom)
    {
        const std::vector<Polyline> lines = Stroke(strText);
        ASSERT_FALSE(lines.empty());
        for (const Polyline& line : lines)
        {
            // A glyph lifts the pen before its first move.
            EXPECT_NE(line.front(), CPoint(0, 0));
            for (const CPoint& pt : line)
            {
                EXPECT_GE(pt.x, 0);
                EXPECT_LE(pt.x, nRight);
                EXPECT_GE(pt.y, nBottom);
                EXPECT_LE(pt.y, nEm);
            }
        }
    };

    for (const CCharactor& glyph : m_file.m_arrEnFont)
    {
        if (glyph.m_wLen == 0)
            continue;
        SCOPED_TRACE(glyph.m_wCode);
        check(std::string(1, static_cast<char>(glyph.m_wCode)),
              glyph.m_wWidth * m_file.m_nHzCellHeight, -nDescent);
    }
    for (const CCharactor& glyph : m_file.m_arrHzFont)
    {
        if (glyph.m_wLen == 0)
            continue;
        SCOPED_TRACE(glyph.m_wCode);
        const std::string strChar = {static_cast<char>(glyph.m_wCode >> 8),
                                     static_cast<char>(glyph.m_wCode & 0xFF)};
        // Full-width Latin sits on the Latin baseline, descenders included.
        check(strChar, nEm, IsGb2312Hanzi(glyph.m_wCode) ? 0 : -nDescent);
    }
}

TEST_F(FontFiles, HanziAreUprightAfterALatinAdvance)
{
    UseFontUnits();
    // "A" then the hanzi for two (0xB6FE): two horizontal strokes, the upper one shorter.
    const std::vector<Polyline> lines = Stroke("A\xB6\xFE");
    ASSERT_EQ(lines.size(), 5u);
    const int nLeft = m_file.m_arrEnFont['A' - 32].m_wWidth * m_file.m_nHzCellHeight;
    auto span = [](const Polyline& line)
    {
        auto [lo, hi] = std::minmax_element(line.begin(), line.end(),
                                            [](CPoint a, CPoint b) { return a.x < b.x; });
        return hi->x - lo->x;
    };
    const Polyline& upper = lines[3];
    const Polyline& lower = lines[4];
    for (const Polyline* pLine : {&upper, &lower})
        for (const CPoint& pt : *pLine)
            EXPECT_GE(pt.x, nLeft);
    EXPECT_GT(upper.front().y, lower.front().y);
    EXPECT_LT(span(upper), span(lower));
}

// A named pipe in place of a font file reads as a missing font, at once.
TEST(FontFilesAsPipes, ReadAsMissingWithoutWaiting)
{
    CTempDir dir;
    CFifo en(dir.File("fon_en.bin"));
    CFifo hz(dir.File("fon_hz.bin"));
    const std::string strOldEn = g_Settings.m_strFontEnPath;
    const std::string strOldHz = g_Settings.m_strFontHzPath;
    g_Settings.m_strFontEnPath = en.Path();
    g_Settings.m_strFontHzPath = hz.Path();
    CHpglFile file;
    file.LoadFonts();
    g_Settings.m_strFontEnPath = strOldEn;
    g_Settings.m_strFontHzPath = strOldHz;
    EXPECT_TRUE(file.m_arrEnFont.empty());
    EXPECT_TRUE(file.m_arrHzFont.empty());
    EXPECT_FALSE(en.ReaderBlocked());
    EXPECT_FALSE(hz.ReaderBlocked());
}
