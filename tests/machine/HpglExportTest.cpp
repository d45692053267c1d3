/*
 * Tests the HPGL plot export: how a curve list becomes plot text, how the output path gets its
 * extension, how the current page is written to a file, how failures are reported, what the export
 * command does to the document's mode and pieces, and whether an exported page reads back through
 * the importer. The fixture saves and then forces global language and import settings, so message
 * texts and imported coordinates are predictable. It restores them afterwards and empties the
 * global undo history. Helpers build ready curves and turn a page into strings, so results compare
 * as plain text.
 */
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "geometry/Settings.h"
#include "machine/HpglExport.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
using Points = std::vector<CPoint>;

std::unique_ptr<CCurve> NewCurve(const Points& pts, int nTool)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->Pts() = pts;
    pCurve->m_nTool = nTool;
    // The box is computed only after the points and tool are set, so it covers exactly the points
    // given.
    pCurve->CalcBoundingBox();
    return pCurve;
}

// "tool: x,y x,y ..." for each loose curve of the current page.
std::vector<std::string> Describe(const CTAVIDoc& doc)
{
    std::vector<std::string> v;
    for (const auto& pCurve : doc.PageCurves())
    {
        std::string s = std::to_string(pCurve->m_nTool) + ":";
        for (const CPoint& pt : pCurve->Pts())
            s += " " + std::to_string(pt.x) + "," + std::to_string(pt.y);
        v.push_back(s);
    }
    return v;
}

// Only bare file names are collected. Callers expect at most one entry, so the unspecified order
// of directory_iterator does not matter.
std::vector<std::string> FolderEntries(const std::string& strDir)
{
    std::vector<std::string> v;
    for (const auto& entry : std::filesystem::directory_iterator(strDir))
        v.push_back(entry.path().filename().string());
    return v;
}

class HpglExportTest : public ::testing::Test
{
protected:
    // Chinese is forced so the failure text below matches its Chinese expectation. The import's
    // move-to-zero and delete-after-import are turned off so a round trip compares the exported
    // coordinates unchanged.
    void SetUp() override
    {
        m_nLanguage = g_Settings.m_nLanguage;
        m_nPltUnit = g_Settings.m_nPltUnit;
        m_bMoveX = g_Settings.m_bImportMoveToXZero;
        m_bMoveY = g_Settings.m_bImportMoveToYZero;
        m_bDelete = g_Settings.m_bDeletePltAfterImport;
        g_Settings.m_nLanguage = LANG_CHINESE;
        g_Settings.m_nPltUnit = PLT_UNIT_0250;
        g_Settings.m_bImportMoveToXZero = FALSE;
        g_Settings.m_bImportMoveToYZero = FALSE;
        g_Settings.m_bDeletePltAfterImport = FALSE;
    }
    void TearDown() override
    {
        // Document operations can push records into the global undo list, so it is cleared here to
        // keep one test's history out of the next.
        g_arrUndo.clear();
        g_nUndoPos = 0;
        g_Settings.m_nLanguage = m_nLanguage;
        g_Settings.m_nPltUnit = m_nPltUnit;
        g_Settings.m_bImportMoveToXZero = m_bMoveX;
        g_Settings.m_bImportMoveToYZero = m_bMoveY;
        g_Settings.m_bDeletePltAfterImport = m_bDelete;
    }

    // Message box texts are recorded here instead of being shown, so tests can assert on them and
    // clear them between steps.
    CMessageBoxRecorder m_messages;
    CTempDir m_dir;

private:
    int m_nLanguage = 0;
    int m_nPltUnit = 0;
    BOOL m_bMoveX = FALSE;
    BOOL m_bMoveY = FALSE;
    BOOL m_bDelete = FALSE;
};

// Every text starts with "IN;SP1;" and ends with "SP0;PU;PG;\r\n", even for an empty page. An SPn
// appears only when a curve's tool differs from the one before it, and this holds for curves that
// write no points too. A drill curve writes its first point alone, as PU then PD on that point.
TEST_F(HpglExportTest, PageTextSwitchesPensOnlyWhenTheToolChanges)
{
    struct Curve
    {
        Points pts;
        int nTool;
    };
    struct Case
    {
        const char* szName;
        std::vector<Curve> curves;
        const char* szText;
    } const cases[] = {
        {"empty page", {}, "IN;SP1;SP0;PU;PG;\r\n"},
        {"one pen line", {{{{0, 0}, {400, 0}}, 1}}, "IN;SP1;PU0,0;PD0,0,400,0;SP0;PU;PG;\r\n"},
        {"knife after pen, a second knife",
         {{{{0, 0}, {400, 0}}, 1}, {{{1, 2}, {3, 4}, {-5, 6}}, 2}, {{{7, 8}, {9, 10}}, 2}},
         "IN;SP1;PU0,0;PD0,0,400,0;SP2;PU1,2;PD1,2,3,4,-5,6;PU7,8;PD7,8,9,10;SP0;PU;PG;\r\n"},
        {"drill hole after knife curves",
         {{{{0, 0}, {10, 0}}, 2}, {{{120, -40}}, 7}},
         "IN;SP1;SP2;PU0,0;PD0,0,10,0;SP7;PU120,-40;PD120,-40;SP0;PU;PG;\r\n"},
        {"drill with more points writes its first point only",
         {{{{5, 6}, {7, 8}}, 7}},
         "IN;SP1;SP7;PU5,6;PD5,6;SP0;PU;PG;\r\n"},
        {"a skipped curve still switches the pen",
         {{{{5, 5}}, 3}, {{}, 4}, {{{0, 0}}, 1}},
         "IN;SP1;SP3;SP4;SP1;SP0;PU;PG;\r\n"},
        {"a drill without a point writes only its pen", {{{}, 7}}, "IN;SP1;SP7;SP0;PU;PG;\r\n"},
        {"the int extremes",
         {{{{INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}}, 6}},
         "IN;SP1;SP6;PU-2147483648,2147483647;PD-2147483648,2147483647,2147483647,-2147483648;"
         "SP0;PU;PG;\r\n"},
    };
    // Each case builds a fresh list, so no curve carries over from one case to the next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        CCurveList curves;
        for (const Curve& curve : c.curves)
            curves.push_back(NewCurve(curve.pts, curve.nTool));
        EXPECT_EQ(CHpglExport::FormatCurves(curves), c.szText);
    }
}

// ".plt" is appended unless the name already ends in it, with any letter case. A bare ".plt"
// counts as a stem and gets another, and "x.plt.txt" keeps its own ending and gets ".plt" after
// it.
TEST_F(HpglExportTest, ExportPathGetsThePlotExtension)
{
    struct Case
    {
        const char* szChosen;
        const char* szPath;
    } const cases[] = {
        {"out.PLT", "out.PLT"}, {"out", "out.plt"},         {"a.plt", "a.plt"},
        {".plt", ".plt.plt"},   {"dir/x.Plt", "dir/x.Plt"}, {"x.plt.txt", "x.plt.txt.plt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szChosen);
        EXPECT_EQ(CHpglExport::ExportPath(c.szChosen), c.szPath);
    }
}

TEST_F(HpglExportTest, ExportWritesTheCurrentPageOnly)
{
    CTAVIDoc doc;
    // The knife curve sits on page 0 while page 1 is current, so it must not reach the file.
    doc.m_arrCurves[0].push_back(NewCurve({{1, 1}, {2, 2}}, TOOL_KNIFE));
    doc.m_nCurPage = 1;
    doc.PageCurves().push_back(NewCurve({{0, 0}, {400, 0}}, TOOL_PEN));
    const std::string strPath = m_dir.File("page.plt");
    // Filling the file with 10000 bytes first proves the export replaces the old content instead
    // of writing over its start.
    WriteTestFile(strPath, std::string(10000, 'x'));
    EXPECT_TRUE(CHpglExport::ExportPlt(doc, strPath));
    EXPECT_EQ(ReadTestFile(strPath), "IN;SP1;PU0,0;PD0,0,400,0;SP0;PU;PG;\r\n");
    // A single entry shows that no temporary file stays beside the result.
    EXPECT_THAT(FolderEntries(m_dir.Path()), ElementsAre("page.plt"));
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

// A file that could not be written used to go unreported and could be left half written.
TEST_F(HpglExportTest, FailedWriteIsReportedAndLeavesNoFile)
{
    CTAVIDoc doc;
    doc.PageCurves().push_back(NewCurve({{0, 0}, {400, 0}}, TOOL_PEN));
    // The parent folder does not exist, so the write fails: the result is false and one message
    // gives the text, a newline and the path.
    const std::string strMissing = m_dir.File("missing/out.plt");
    EXPECT_FALSE(CHpglExport::ExportPlt(doc, strMissing));
    EXPECT_THAT(m_messages.Texts(), ElementsAre("输出PLT文件失败。\n" + strMissing));

    // A folder in the way: the temporary file beside it must not stay behind.
    m_messages.Clear();
    g_Settings.m_nLanguage = LANG_ENGLISH;
    // A folder under the target name makes the write fail. The English message and the lone folder
    // entry show the language switch and the cleanup.
    std::filesystem::create_directory(m_dir.File("taken.plt"));
    EXPECT_FALSE(CHpglExport::ExportPlt(doc, m_dir.File("taken.plt")));
    EXPECT_THAT(m_messages.Texts(),
                ElementsAre("Failed to export the PLT file.\n" + m_dir.File("taken.plt")));
    EXPECT_THAT(FolderEntries(m_dir.Path()), ElementsAre("taken.plt"));
}

TEST_F(HpglExportTest, ExportCommandDissolvesPiecesAndEndsTheMode)
{
    CTAVIDoc doc;
    doc.m_nMode = MODE_SEL_PIECE;
    doc.PageCurves().push_back(NewCurve({{0, 0}, {400, 0}}, TOOL_PEN));
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves.push_back(NewCurve({{0, 0}, {800, 0}, {800, 800}, {0, 0}}, TOOL_KNIFE));
    pPiece->m_nState = PIECE_SELECTED;
    pPiece->RecalcBoundingBox();
    doc.PagePieces().push_back(std::move(pPiece));
    // A curve still waiting in curve-order mode belongs to the page.
    doc.PageCurves().push_back(NewCurve({{5, 5}, {6, 6}}, TOOL_PEN));
    doc.PageCurves().back()->m_bSelected = TRUE;
    ASSERT_TRUE(doc.StartCurveOrder());

    // "out" gets ".plt" on export. Afterwards the mode is ended and the pieces are dissolved: the
    // two loose pen curves come first with no pen switch between them, then the piece's knife
    // curve under SP2.
    EXPECT_TRUE(CHpglExport::ExportCurrentPage(doc, m_dir.File("out")));
    EXPECT_EQ(doc.m_nMode, MODE_NONE);
    EXPECT_THAT(doc.PagePieces(), IsEmpty());
    EXPECT_EQ(ReadTestFile(m_dir.File("out.plt")),
              "IN;SP1;PU0,0;PD0,0,400,0;PU5,5;PD5,5,6,6;SP2;PU0,0;PD0,0,800,0,800,800,0,0;"
              "SP0;PU;PG;\r\n");
}

TEST_F(HpglExportTest, ExportedPageImportsAsTheSameCurves)
{
    CTAVIDoc doc;
    CCurveList& curves = doc.PageCurves();
    curves.push_back(NewCurve({{0, 0}, {4000, 0}, {4000, 3000}, {0, 0}}, TOOL_PEN));
    curves.push_back(NewCurve({{-800, 100}, {-400, 900}, {-1200, 1300}}, TOOL_KNIFE));
    // One curve for each mill tool, placed at x = tool × 1000, so tools 3 to 6 give x from 3000 to
    // 6000.
    for (int nTool = TOOL_MILL3; nTool <= TOOL_MILL6; ++nTool)
        curves.push_back(NewCurve({{nTool * 1000, 5000}, {nTool * 1000 + 300, 5900}}, nTool));
    curves.push_back(NewCurve({{120, -40}}, TOOL_DRILL));
    curves.push_back(NewCurve({{9000, 9000}}, TOOL_DRILL));
    curves.push_back(NewCurve({{-70000, 20}, {90000, 40}, {90000, -30000}}, TOOL_KNIFE));
    // What the import tidies: a point on a straight run goes, a drill keeps its first point
    // only, a pen dot is not written at all.
    curves.push_back(NewCurve({{0, 20000}, {500, 20000}, {1000, 20000}, {1000, 21000}}, TOOL_PEN));
    curves.push_back(NewCurve({{30000, 30000}, {30500, 30000}}, TOOL_DRILL));
    curves.push_back(NewCurve({{777, 777}}, TOOL_PEN));

    const std::string strPath = m_dir.File("round.plt");
    ASSERT_TRUE(CHpglExport::ExportPlt(doc, strPath));
    CTAVIDoc imported;
    ASSERT_TRUE(imported.ImportPlt(strPath));
    // In the expected list, 500,20000 is missing from the straight run, the two-point drill keeps
    // 30000,30000 alone, and the 777,777 pen dot is not there at all. The ±90000 coordinates come
    // back intact.
    EXPECT_THAT(Describe(imported),
                ElementsAre("1: 0,0 4000,0 4000,3000 0,0", "2: -800,100 -400,900 -1200,1300",
                            "3: 3000,5000 3300,5900", "4: 4000,5000 4300,5900",
                            "5: 5000,5000 5300,5900", "6: 6000,5000 6300,5900", "7: 120,-40",
                            "7: 9000,9000", "2: -70000,20 90000,40 90000,-30000",
                            "1: 0,20000 1000,20000 1000,21000", "7: 30000,30000"));
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}
} // namespace
