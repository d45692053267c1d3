/*
 * Tests the import of plot files and DXF drawings into the document's current page. Records are
 * turned into curves, then tidied by the post-processing steps, and whole imports are checked for
 * their pieces, mode, undo snapshot, view notifications and page box. A failed import must leave
 * all of these as they were. The fixture pins the global import settings and restores them
 * afterwards, points the font paths at the source tree, and records the document's view calls.
 * Helpers write text into a temporary directory and render loose curves as "pen/tool: x,y ..."
 * strings, so most results are compared as text.
 */
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "import/Drawing.h"
#include "import/HpglFile.h"
#include "platform/FileUtil.h"
#include "support/Fifo.h"
#include "support/TempDir.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace
{
using Points = std::vector<CPoint>;

// TAVI_SOURCE_DIR wins when set; otherwise three parent_path() calls on __FILE__
// (…/tests/document/ImportTest.cpp) strip the file name, "document" and "tests", so the result is
// only as good as the path the build puts in __FILE__.
std::string SourceRoot()
{
    // The source tree is found from this file when the test runs outside ctest.
    if (const char* szRoot = std::getenv("TAVI_SOURCE_DIR"))
        return szRoot;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// Checked-in inputs such as sample.plt and sample.dxf; the tests read them but never write or
// delete them.
std::string DataPath(const char* szName)
{
    return SourceRoot() + "/tests/document/data/" + szName;
}

// Binary mode keeps "\n" and the embedded NUL bytes of the bad-DXF cases exactly as given. The
// stream is a temporary, so it is flushed and closed at the end of this statement, before any
// import opens the file.
void WriteText(const std::string& strPath, const std::string& strText)
{
    std::ofstream(strPath, std::ios::binary) << strText;
}

// "pen/tool: x,y x,y ..." for each loose curve of the current page.
std::vector<std::string> Describe(const CTAVIDoc& doc)
{
    // Only loose page curves are listed, never piece curves, so pieces are checked by count.
    // Curves made by NewCurve show pen 0, as in "0/3: 3000,0 -10,0".
    std::vector<std::string> v;
    for (const auto& pCurve : doc.PageCurves())
    {
        std::string s =
            std::to_string(pCurve->m_nPen) + "/" + std::to_string(pCurve->m_nTool) + ":";
        for (const CPoint& pt : pCurve->Pts())
            s += " " + std::to_string(pt.x) + "," + std::to_string(pt.y);
        v.push_back(s);
    }
    return v;
}

// Every import test starts from one known set of import settings. TearDown puts back the values
// saved in m_saved, so a test that switches deletion or moves to zero does not leak into the next.
class ImportTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        m_saved.nPltUnit = g_Settings.m_nPltUnit;
        m_saved.bMoveX = g_Settings.m_bImportMoveToXZero;
        m_saved.bMoveY = g_Settings.m_bImportMoveToYZero;
        m_saved.bDelete = g_Settings.m_bDeletePltAfterImport;
        m_saved.nDxfUnit = g_Settings.m_nDxfFileUnit;
        m_saved.strFontEn = g_Settings.m_strFontEnPath;
        m_saved.strFontHz = g_Settings.m_strFontHzPath;
        // With this unit plot coordinates land unscaled: 1000 stays 1000. With PLT_UNIT_0254 the
        // unit test below gets 1000 → 1016 and 500 → 508.
        g_Settings.m_nPltUnit = PLT_UNIT_0250;
        g_Settings.m_bImportMoveToXZero = FALSE;
        g_Settings.m_bImportMoveToYZero = FALSE;
        g_Settings.m_bDeletePltAfterImport = FALSE;
        // Every DXF expectation is computed with this unit: the LINE to x = 1 in the
        // skipped-entity test lands at 40,0.
        g_Settings.m_nDxfFileUnit = 40;
        // Plot labels ("LB…") become pen strokes; fixing the font files to the source tree keeps
        // the stroke positions checked in the sample-plot test stable.
        g_Settings.m_strFontEnPath = SourceRoot() + "/resources/fon_en.bin";
        g_Settings.m_strFontHzPath = SourceRoot() + "/resources/fon_hz.bin";
        // The recorder collects the names of the document's view calls ("RefreshMode",
        // "UpdateAllViews"), which the tests compare against m_notify.m_aCalls.
        m_doc.SetNotify(&m_notify);
    }
    void TearDown() override
    {
        g_Settings.m_nPltUnit = m_saved.nPltUnit;
        g_Settings.m_bImportMoveToXZero = m_saved.bMoveX;
        g_Settings.m_bImportMoveToYZero = m_saved.bMoveY;
        g_Settings.m_bDeletePltAfterImport = m_saved.bDelete;
        g_Settings.m_nDxfFileUnit = m_saved.nDxfUnit;
        g_Settings.m_strFontEnPath = m_saved.strFontEn;
        g_Settings.m_strFontHzPath = m_saved.strFontHz;
        DocTest::TearDown();
    }

    // Also used for DXF text, despite the default name. Writing to a name already used overwrites
    // that file, which the unit test relies on when it rewrites the plot its first import deleted.
    std::string WritePlot(const std::string& strText, const char* szName = "a.plt")
    {
        const std::string strPath = m_dir.Path() + "/" + szName;
        WriteText(strPath, strText);
        return strPath;
    }

    // Converts the records "M x,y", "P x,y,...", "G", "L", "S [n]" into the page.
    void AddRecords(const std::vector<std::pair<UINT, std::vector<int>>>& records)
    {
        // The file is filled in memory and never loaded, so AddHpglCurves is tested apart from the
        // parser and from the post-processing steps that ImportPlt runs afterwards.
        CHpglFile file;
        for (const auto& [nType, params] : records)
            file.m_arrInstructions.Append(nType, params);
        m_doc.AddHpglCurves(&file);
    }

    // The page holding one piece of two curves, one a drill point, and one loose curve.
    void AddPieceAndCurve()
    {
        // A closed MILL4 triangle plus a drill point as the piece, and a MILL5 loose curve at
        // negative coordinates. This lets each import show whether it keeps or dissolves pieces
        // and whether it keeps or replaces the loose curves.
        std::vector<std::unique_ptr<CCurve>> curves;
        curves.push_back(NewCurve({{0, 0}, {900, 0}, {900, 900}, {0, 0}}, TOOL_MILL4));
        curves.push_back(NewCurve({{450, 450}}, TOOL_DRILL));
        m_doc.PagePieces().push_back(NewPiece(std::move(curves)));
        m_doc.PageCurves().push_back(NewCurve({{-5, -5}, {-1, -1}}, TOOL_MILL5));
    }

    CTempDir m_dir;
    CNotifyRecorder m_notify;
    CTAVIDoc m_doc;

private:
    // Holds only the settings SetUp overwrites. Tests that change m_nLanguage set it back
    // themselves where needed.
    struct
    {
        int nPltUnit;
        BOOL bMoveX, bMoveY, bDelete;
        int nDxfUnit;
        std::string strFontEn, strFontHz;
    } m_saved{};
};

TEST(IsDxfPath, LooksAtTheExtensionInAnyCase)
{
    struct Case
    {
        const char* szPath;
        BOOL bDxf;
    };
    // ".dxf" must end the path in any letter case, and a bare ".dxf" counts. A trailing space, a
    // further extension, a missing dot or an empty path is not a DXF path.
    for (const Case& c : {Case{"a.dxf", TRUE}, Case{"/x/A.DXF", TRUE}, Case{"B.Dxf", TRUE},
                          Case{".dxf", TRUE}, Case{"dxf", FALSE}, Case{"B.dxf.plt", FALSE},
                          Case{"a.dxf ", FALSE}, Case{"adxf", FALSE}, Case{"", FALSE}})
    {
        SCOPED_TRACE(c.szPath);
        EXPECT_EQ(IsDxfPath(c.szPath), c.bDxf);
    }
}

TEST_F(ImportTest, PlotRecordsBecomeCurvesByPenAndMove)
{
    using R = std::pair<UINT, std::vector<int>>;
    struct Case
    {
        const char* szName;
        std::vector<R> records;
        std::vector<std::string> curves;
    };
    // Worked cases from the expectations. After a page ends at largest x 1000, the next page's 0,0
    // lands at 1000,0. The third page's shift is 1010, the largest x reached by then, so -20000 →
    // -18990. Saturation pins 10 + INT_MAX and 20 + INT_MAX both to INT_MAX, leaving a one-point
    // curve. In the short records, a one-number move or point and the odd trailing 40 are dropped,
    // as is the unknown type 99.
    const std::vector<Case> cases = {
        {"a move to the last point continues the curve",
         {{HI_MOVE, {0, 0}},
          {HI_POINTS, {100, 0, 100, 100}},
          {HI_MOVE, {100, 100}},
          {HI_POINTS, {100, 100, 0, 100}}},
         {"1/1: 0,0 100,0 100,100 0,100"}},
        {"a move of 4 units replaces the last point",
         {{HI_MOVE, {0, 0}}, {HI_POINTS, {100, 0}}, {HI_MOVE, {104, 0}}, {HI_POINTS, {200, 0}}},
         {"1/1: 0,0 104,0 200,0"}},
        {"a move of 5 units starts a new curve",
         {{HI_MOVE, {0, 0}}, {HI_POINTS, {100, 0}}, {HI_MOVE, {100, 5}}, {HI_POINTS, {200, 0}}},
         {"1/1: 0,0 100,0", "1/1: 100,5 200,0"}},
        {"a pen change splits a curve, the same pen does not",
         {{HI_MOVE, {0, 0}},
          {HI_POINTS, {100, 0}},
          {HI_PEN, {1}},
          {HI_MOVE, {100, 0}},
          {HI_POINTS, {200, 0}},
          {HI_PEN, {3}},
          {HI_MOVE, {200, 0}},
          {HI_POINTS, {300, 0}}},
         {"1/1: 0,0 100,0 200,0", "3/1: 200,0 300,0"}},
        {"pen numbers outside 1 to 7",
         {{HI_PEN, {9}},
          {HI_MOVE, {0, 0}},
          {HI_POINTS, {1, 0}},
          {HI_PEN, {0}},
          {HI_MOVE, {0, 10}},
          {HI_POINTS, {1, 10}},
          {HI_PEN, {5}},
          {HI_MOVE, {0, 20}},
          {HI_POINTS, {1, 20}},
          {HI_PEN, {-3}},
          {HI_MOVE, {0, 30}},
          {HI_POINTS, {1, 30}},
          {HI_PEN, {7}},
          {HI_PEN, {}},
          {HI_MOVE, {0, 40}},
          {HI_POINTS, {1, 40}}},
         {"2/1: 0,0 1,0", "1/1: 0,10 1,10", "5/1: 0,20 1,20", "1/1: 0,30 1,30", "1/1: 0,40 1,40"}},
        {"a page shifts by the largest x so far and resets the pen",
         {{HI_PEN, {4}},
          {HI_MOVE, {500, 0}},
          {HI_POINTS, {1000, 0, 200, 50}},
          {HI_PAGE, {}},
          {HI_MOVE, {0, 0}},
          {HI_POINTS, {10, 10}},
          {HI_PAGE, {}},
          {HI_MOVE, {-20000, 0}},
          {HI_POINTS, {0, 0}}},
         {"4/1: 500,0 1000,0 200,50", "1/1: 1000,0 1010,10", "1/1: -18990,0 1010,0"}},
        {"short records and line types are ignored",
         {{HI_LINETYPE, {1}},
          {HI_MOVE, {7}},
          {HI_MOVE, {0, 0}},
          {HI_POINTS, {5}},
          {HI_POINTS, {30, 0, 40}},
          {99, {1, 2}}},
         {"1/1: 0,0 30,0"}},
        {"a page advance without curves keeps the shift at 0",
         {{HI_PAGE, {}}, {HI_MOVE, {3, 4}}, {HI_POINTS, {5, 6}}},
         {"1/1: 3,4 5,6"}},
        // A regression: x plus the page shift overflowed 32 bits.
        {"far coordinates saturate",
         {{HI_MOVE, {INT_MAX - 5, 0}},
          {HI_POINTS, {INT_MAX, 0}},
          {HI_PAGE, {}},
          {HI_MOVE, {10, 0}},
          {HI_POINTS, {20, 0}}},
         {"1/1: 2147483642,0 2147483647,0", "1/1: 2147483647,0"}},
        {"a dot is a one-point curve", {{HI_MOVE, {7, 7}}, {HI_POINTS, {7, 7}}}, {"1/1: 7,7"}},
    };
    // The page is cleared for each case because the page shift is taken from the curves already on
    // the page, as the check after the loop shows.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.ClearPageCurves();
        AddRecords(c.records);
        EXPECT_THAT(Describe(m_doc), ElementsAreArray(c.curves));
    }

    // The conversion adds to the page and counts its curves for the page shift.
    m_doc.ClearPageCurves();
    // An existing curve reaching x 3000 sets the first shift: the new 0,0 and 1,1 land at 3000,0
    // and 3001,1. The old curve stays first and unchanged.
    m_doc.PageCurves().push_back(NewCurve({{3000, 0}, {-10, 0}}, TOOL_MILL3));
    AddRecords({{HI_PAGE, {}}, {HI_MOVE, {0, 0}}, {HI_POINTS, {1, 1}}});
    EXPECT_THAT(Describe(m_doc), ElementsAre("0/3: 3000,0 -10,0", "1/1: 3000,0 3001,1"));
}

TEST_F(ImportTest, PostProcessingTurnsPensIntoToolsAndDropsDegenerateCurves)
{
    // The pen-1 dot is deleted, yet the pen-3 dot stays and gets tool 7. The pen-7 line keeps tool
    // 1 while the pen-3 line gets tool 3.
    AddRecords({{HI_MOVE, {0, 0}},
                {HI_POINTS, {50, 0, 100, 0}}, // collinear: the middle point goes
                {HI_MOVE, {500, 500}},
                {HI_POINTS, {500, 500}}, // pen 1 dot: deleted
                {HI_PEN, {3}},
                {HI_MOVE, {600, 600}},
                {HI_POINTS, {600, 600}}, // pen 3 dot: a drill point
                {HI_MOVE, {0, 100}},
                {HI_POINTS, {100, 100}},
                {HI_PEN, {7}},
                {HI_MOVE, {0, 200}},
                {HI_POINTS, {100, 300}}});
    m_doc.RemoveDegenerateCurves();
    m_doc.ToolFromPen();
    EXPECT_THAT(Describe(m_doc), ElementsAre("1/1: 0,0 100,0", "3/7: 600,600", "3/3: 0,100 100,100",
                                             "7/1: 0,200 100,300"));

    // The dot is given a milling tool first, so the check shows PointsToDrills deciding by the
    // single point rather than by the tool ToolFromPen chose.
    m_doc.PageCurves()[1]->m_nTool = TOOL_MILL4;
    m_doc.PointsToDrills();
    EXPECT_EQ(m_doc.PageCurves()[1]->m_nTool, TOOL_DRILL);
    // Only the count is checked: one of the four curves counts as short.
    m_doc.RemoveShortCurves();
    EXPECT_EQ(m_doc.PageCurves().size(), 3u);
}

TEST_F(ImportTest, PlotFileWithPensPagesAndLabelsLandsOnThePage)
{
    AddPieceAndCurve();
    // Piece selection is set before the import so the test can see plot import end in MODE_NONE.
    m_doc.m_nMode = MODE_SEL_PIECE;
    const std::size_t nUndo = g_arrUndo.size();
    ASSERT_TRUE(m_doc.ImportPlt(DataPath("sample.plt")));

    const std::vector<std::string> curves = Describe(m_doc);
    // At least the frame, the label strokes and the six curves compared below must be present
    // before the loop indexes into the page.
    ASSERT_GE(curves.size(), 8u);
    EXPECT_EQ(curves.front(), "1/1: 0,0 8000,0 8000,4000 0,4000 0,0");
    // The label strokes of the first page follow the frame on pen 1, near their origin.
    std::size_t i = 1;
    // The strokes are counted while consecutive curves carry TOOL_PEN. Each of their points must
    // lie in the label's 350..2500 × 2900..3300 box.
    for (; i < curves.size() && m_doc.PageCurves()[i]->m_nTool == TOOL_PEN; ++i)
    {
        const CCurve& stroke = *m_doc.PageCurves()[i];
        for (const CPoint& pt : stroke.Pts())
        {
            EXPECT_GE(pt.x, 350);
            EXPECT_LE(pt.x, 2500);
            EXPECT_GE(pt.y, 2900);
            EXPECT_LE(pt.y, 3300);
        }
    }
    EXPECT_GE(i, 8u); // "PIECE A" takes more than a stroke per letter
    ASSERT_GT(curves.size(), i + 6);
    EXPECT_THAT(std::vector<std::string>(curves.begin() + static_cast<std::ptrdiff_t>(i),
                                         curves.begin() + static_cast<std::ptrdiff_t>(i) + 6),
                ElementsAre("3/3: 1000,1000 3000,1000 3000,3000 1000,3000 1000,1000",
                            "2/2: 4000,1000 6003,1000 6000,3000", "7/7: 5000,2000",
                            "4/4: 7000,500 7500,500",
                            // the second page, shifted by the first page's width
                            "3/3: 8000,0 9000,0 9000,1000 8000,1000 8000,0",
                            "2/2: 10000,0 11000,0"));
    // "B" on the second page, shifted as well; the pen-1 dot is gone.
    for (std::size_t k = i + 6; k < curves.size(); ++k)
    {
        EXPECT_EQ(m_doc.PageCurves()[k]->m_nTool, TOOL_PEN);
        EXPECT_GE(m_doc.PageCurves()[k]->Pts().front().x, 8000);
    }

    // Pieces stay, the old loose curve is gone; one snapshot, plot import ends in no mode.
    EXPECT_EQ(m_doc.PagePieces().size(), 1u);
    // The box runs from 0 to 11000: the second page's 10000..11000 cut is the first page's
    // 1000..2000 after the 8000 shift.
    EXPECT_EQ(m_doc.m_nMode, MODE_NONE);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    EXPECT_THAT(m_notify.m_aCalls, ElementsAre("RefreshMode", "UpdateAllViews"));
    EXPECT_EQ(m_doc.m_nMinX, 0);
    EXPECT_EQ(m_doc.m_nMaxX, 11000);
    // m_bDeletePltAfterImport is FALSE here, so the checked-in file must survive.
    EXPECT_TRUE(FileExists(DataPath("sample.plt")));
    EXPECT_THAT(m_messages.Calls(), IsEmpty());
}

// The import turns records into curves as each read chunk is done and tidies them in one
// walk; on a plot of many chunks, with pens, pages, dots, straight runs and labels, that
// gives exactly what the separate steps give on the whole record list.
TEST_F(ImportTest, ImportGivesWhatTheStepsGiveOnTheWholeRecordList)
{
    // A linear congruential generator with a fixed seed makes the same plot on every run. Lines
    // are added until the text exceeds five read chunks, so the import works through several
    // chunks.
    std::string strText = "IN;";
    unsigned nSeed = 7;
    auto next = [&nSeed](int nRange)
    {
        nSeed = nSeed * 1103515245u + 12345u;
        return static_cast<int>((nSeed >> 8) % static_cast<unsigned>(nRange));
    };
    for (int nStroke = 0; strText.size() < 5 * CHpglFile::kReadChunkBytes; ++nStroke)
    {
        // next(10) - 1 gives pens -1..8, so some pen numbers fall outside 1 to 7 and take the
        // fallback path.
        if (nStroke % 7 == 0)
            strText += "SP" + std::to_string(next(10) - 1) + ";";
        if (nStroke % 401 == 0)
            strText += "PG;";
        // "AB" is ended by the ETX character, the default HPGL label terminator.
        if (nStroke % 97 == 0)
            strText += "PU" + std::to_string(next(9000)) + ",500;LBAB" + "\x03";
        // Initialisers in one declaration run in order, so x takes its random value before y and
        // the text does not depend on the compiler.
        int x = next(9000), y = next(9000);
        strText += "PU" + std::to_string(x) + "," + std::to_string(y) + ";";
        const int nPoints = next(6);
        for (int k = 0; k < nPoints; ++k)
        {
            // Now and then a point on the line of the last two, or the same point again.
            x += next(3) == 0 ? 0 : next(200) - 100;
            y += next(4) == 0 ? 0 : next(200) - 100;
            strText += "PD" + std::to_string(x) + "," + std::to_string(y) + ";\n";
        }
    }
    const std::string strPath = WritePlot(strText, "many.plt");

    for (const BOOL bPaperCut : {FALSE, TRUE})
    {
        SCOPED_TRACE(bPaperCut ? "paper cut" : "plain");
        CTAVIDoc steps;
        {
            CHpglFile file;
            file.m_strPathName = strPath;
            // LoadFile returns 0 on success; more than 10000 records shows the whole text was
            // read.
            ASSERT_EQ(file.LoadFile(), 0);
            ASSERT_GT(file.m_arrInstructions.size(), 10000u);
            steps.AddHpglCurves(&file);
        }
        steps.RemoveDegenerateCurves();
        steps.ToolFromPen();
        if (bPaperCut)
        {
            steps.PaperCutPostProcess();
            steps.RemoveShortCurves();
        }
        else
        {
            steps.PointsToDrills();
        }
        // The steps reference also needs its page box computed, since the box is compared below.
        steps.CalcPageBBox();

        // m_doc is reused for both modes; the checks on the loose curves and the box compare only
        // what the latest import produced.
        ASSERT_TRUE(bPaperCut ? m_doc.ImportPltPaperCut(strPath) : m_doc.ImportPlt(strPath));
        EXPECT_EQ(Describe(m_doc), Describe(steps));
        EXPECT_EQ(m_doc.m_nMinX, steps.m_nMinX);
        EXPECT_EQ(m_doc.m_nMaxX, steps.m_nMaxX);
        EXPECT_EQ(m_doc.m_nMinY, steps.m_nMinY);
        EXPECT_EQ(m_doc.m_nMaxY, steps.m_nMaxY);
    }
}

TEST_F(ImportTest, PlotUnitsMovesToZeroAndDeletingTheFile)
{
    g_Settings.m_nPltUnit = PLT_UNIT_0254;
    g_Settings.m_bDeletePltAfterImport = TRUE;
    const std::string strPath =
        WritePlot("IN;SP2;PU1000,500;PD2000,500;SP3;PU3000,3000;PD3000,3000;PU;");
    ASSERT_TRUE(m_doc.ImportPlt(strPath));
    // With PLT_UNIT_0254: 1000 → 1016, 500 → 508 and 3000 → 3048. The pen-3 dot becomes a tool-7
    // point.
    EXPECT_THAT(Describe(m_doc), ElementsAre("2/2: 1016,508 2032,508", "3/7: 3048,3048"));
    EXPECT_FALSE(FileExists(strPath));

    g_Settings.m_nPltUnit = PLT_UNIT_0250;
    g_Settings.m_bDeletePltAfterImport = FALSE;
    g_Settings.m_bImportMoveToXZero = TRUE;
    // The file is written again because the first import deleted it.
    WritePlot("IN;SP2;PU1000,500;PD2000,500;SP3;PU3000,3000;PD3000,3000;PU;");
    ASSERT_TRUE(m_doc.ImportPlt(strPath));
    // Moving to x zero subtracts the smallest x, 1000. With y as well, the smallest y, 500, also
    // goes, so 3000,3000 → 2000,2500.
    EXPECT_THAT(Describe(m_doc), ElementsAre("2/2: 0,500 1000,500", "3/7: 2000,3000"));
    g_Settings.m_bImportMoveToYZero = TRUE;
    ASSERT_TRUE(m_doc.ImportPlt(strPath));
    EXPECT_THAT(Describe(m_doc), ElementsAre("2/2: 0,0 1000,0", "3/7: 2000,2500"));
    EXPECT_TRUE(FileExists(strPath));
}

TEST_F(ImportTest, FailedPlotImportLeavesEverythingAsItWas)
{
    AddPieceAndCurve();
    m_doc.m_nMode = MODE_SEL_PIECE;
    // A snapshot is taken first so g_arrUndo has content to compare against after each failure.
    m_doc.SaveUndoSnapshot();
    const std::vector<std::string> before = Describe(m_doc);
    const std::vector<std::string> undoBefore = g_arrUndo;
    const std::string strShort = WritePlot("PD;", "short.plt");
    // Refused only after several read chunks have already become curves.
    std::string strLateText = "IN;SP1;";
    while (strLateText.size() < 4 * CHpglFile::kReadChunkBytes)
        strLateText += "PU100,100;PD200,200;PD300,100;\n";
    const std::string strLate =
        WritePlot(strLateText + "PU" + std::string(1001, '1') + ";", "late.plt");
    // Deletion is switched on, so the checks at the end show a failed import leaves its file in
    // place.
    g_Settings.m_bDeletePltAfterImport = TRUE;
    struct Case
    {
        std::string strPath;
        int nLanguage;
        const char* szMessage;
    };
    // A missing file, a file too short to hold a record, the late failure, and a directory. The
    // language picks the message, which comes once from each of the two import calls.
    for (const Case& c : {Case{m_dir.Path() + "/missing.plt", LANG_CHINESE, "文件打开失败!"},
                          Case{strShort, LANG_ENGLISH, "File open failed!"},
                          Case{strLate, LANG_ENGLISH, "File open failed!"},
                          Case{m_dir.Path(), LANG_CHINESE, "文件打开失败!"}})
    {
        SCOPED_TRACE(c.strPath);
        g_Settings.m_nLanguage = c.nLanguage;
        m_messages.Clear();
        EXPECT_FALSE(m_doc.ImportPlt(c.strPath));
        EXPECT_FALSE(m_doc.ImportPltPaperCut(c.strPath));
        EXPECT_THAT(m_messages.Texts(), ElementsAre(c.szMessage, c.szMessage));
        EXPECT_EQ(Describe(m_doc), before);
        EXPECT_EQ(m_doc.PagePieces().size(), 1u);
        EXPECT_EQ(m_doc.m_nMode, MODE_SEL_PIECE);
        EXPECT_EQ(g_arrUndo, undoBefore);
    }
    EXPECT_TRUE(FileExists(strShort));
    EXPECT_TRUE(FileExists(strLate));
    EXPECT_THAT(m_notify.m_aCalls, IsEmpty());
}

TEST_F(ImportTest, PaperCutImportDissolvesPiecesOntoPenAndKnife)
{
    AddPieceAndCurve();
    m_doc.PagePieces()[0]->m_nState = PIECE_SELECTED;
    // Pens 5 and 6 draw milling curves, pen 1 a line, and pen 3 a single dot.
    const std::string strPath =
        WritePlot("IN;SP5;PU0,0;PD100,0,100,100;SP1;PU500,0;PD600,0;SP3;PU900,900;PD900,900;PU;"
                  "SP6;PU0,500;PD0,600,50,650;");
    const std::size_t nUndo = g_arrUndo.size();
    ASSERT_TRUE(m_doc.ImportPltPaperCut(strPath));
    // Imported milling curves and the piece's become knife curves; no drill point remains.
    EXPECT_THAT(Describe(m_doc),
                ElementsAre("5/2: 0,0 100,0 100,100", "1/1: 500,0 600,0", "6/2: 0,500 0,600 50,650",
                            "0/2: 0,0 900,0 900,900 0,0"));
    EXPECT_THAT(m_doc.PagePieces(), IsEmpty());
    EXPECT_EQ(m_doc.m_nMode, MODE_SEL_CURVE);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    // Two mode refreshes then one view update. m_nMaxX is 900 because the triangle from the
    // dissolved piece is the widest curve.
    EXPECT_THAT(m_notify.m_aCalls, ElementsAre("RefreshMode", "RefreshMode", "UpdateAllViews"));
    EXPECT_EQ(m_doc.m_nMaxX, 900);
}

TEST_F(ImportTest, PlotImportDiscardsCurvesWaitingForTheirOrder)
{
    m_doc.PageCurves().push_back(NewCurve({{0, 0}, {5, 5}}, TOOL_PEN));
    m_doc.PageCurves().back()->m_bSelected = TRUE;
    // StartCurveOrder needs a selected curve to succeed. The import must then empty m_arrSeqCurves
    // along with the old curves.
    ASSERT_TRUE(m_doc.StartCurveOrder());
    m_doc.m_nMode = MODE_CURVE_ORDER;
    ASSERT_TRUE(m_doc.ImportPlt(WritePlot("IN;PU0,0;PD10,0;")));
    EXPECT_THAT(m_doc.m_arrSeqCurves, IsEmpty());
    EXPECT_THAT(Describe(m_doc), ElementsAre("1/1: 0,0 10,0"));
}

TEST_F(ImportTest, EachImportIsOneUndoStep)
{
    m_doc.PageCurves().push_back(NewCurve({{0, 0}, {5, 5}}, TOOL_MILL3));
    // The first snapshot holds the single MILL3 curve, which the second undo must bring back.
    m_doc.SaveUndoSnapshot();
    const std::string strPlot = WritePlot("IN;SP2;PU0,0;PD10,0;");
    ASSERT_TRUE(m_doc.ImportPlt(strPlot));
    CDrawing drawing;
    ASSERT_TRUE(m_doc.LoadDxf(drawing, DataPath("sample.dxf")));
    const std::size_t nAfter = m_doc.PageCurves().size();
    EXPECT_GT(nAfter, 1u);

    m_doc.OnEditUndo();
    // The first undo removes the DXF curves. The plot's curve comes back as "0/2", with pen 0 and
    // its tool 2.
    EXPECT_THAT(Describe(m_doc), ElementsAre("0/2: 0,0 10,0"));
    m_doc.OnEditUndo();
    EXPECT_THAT(Describe(m_doc), ElementsAre("0/3: 0,0 5,5"));
    m_doc.OnEditRedo();
    // Two redos replay both imports, giving the count seen after the DXF load.
    m_doc.OnEditRedo();
    EXPECT_EQ(m_doc.PageCurves().size(), nAfter);
}

TEST_F(ImportTest, DxfFileFromADrawingToolAddsItsCurves)
{
    // This curve is pushed before AddPieceAndCurve, so it comes first among the loose curves. DXF
    // import keeps both old loose curves and adds seven.
    m_doc.PageCurves().push_back(NewCurve({{-4000, 0}, {-3000, 0}}, TOOL_MILL4));
    m_doc.m_nMode = MODE_SEL_PIECE;
    AddPieceAndCurve();
    CDrawing drawing;
    ASSERT_TRUE(drawing.CreateStore()); // a store left from before is replaced
    const std::size_t nUndo = g_arrUndo.size();
    ASSERT_TRUE(m_doc.LoadDxf(drawing, DataPath("sample.dxf")));
    // LoadDxf leaves the drawing without a store once it is done.
    EXPECT_FALSE(drawing.HasStore());

    const CCurveList& curves = m_doc.PageCurves();
    ASSERT_EQ(curves.size(), 9u);
    std::vector<std::string> curvesText = Describe(m_doc);
    // Circles are checked by their shape below.
    curvesText[3] = curvesText[8] = "circle";
    EXPECT_THAT(curvesText,
                ElementsAre("0/4: -4000,0 -3000,0", "0/5: -5,-5 -1,-1", "0/1: 0,0 420,90", "circle",
                            "0/1: 0,0 800,0 800,400 0,400", "0/7: 200,200",
                            // the layer is off: only the line that takes its
                            // colour from it is converted
                            "0/1: 120,120 160,160",
                            // -0.01 mm truncates to 0
                            "0/1: 0,-400 600,-400 600,-800", "circle"));
    const CCurve& big = *curves[3];
    EXPECT_EQ(big.m_nTool, TOOL_MILL3);
    // The big circle is a closed 62-gon (63 points, the last repeating the first). The small one
    // is a closed octagon starting at -760,0.
    ASSERT_EQ(big.Pts().size(), 63u);
    EXPECT_EQ(big.Pts().front(), CPoint(2400, 2000));
    EXPECT_EQ(big.Pts().back(), big.Pts().front());
    const CCurve& small = *curves[8];
    ASSERT_EQ(small.Pts().size(), 9u);
    EXPECT_EQ(small.Pts().front(), CPoint(-760, 0));
    EXPECT_EQ(small.Pts().back(), small.Pts().front());

    // The DXF import keeps the mode and the pieces and takes one snapshot.
    EXPECT_EQ(m_doc.m_nMode, MODE_SEL_PIECE);
    EXPECT_EQ(m_doc.PagePieces().size(), 1u);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    EXPECT_THAT(m_notify.m_aCalls, ElementsAre("UpdateAllViews"));
    EXPECT_EQ(m_doc.m_nMinX, -4000);
    // The box takes in the old curves: its left edge is the -4000 curve.
    EXPECT_EQ(m_doc.m_nMaxY, 2399); // no vertex of the 62-gon lies at the top

    // The moves to zero take the old curves into the box as well.
    g_Settings.m_bImportMoveToXZero = TRUE;
    g_Settings.m_bImportMoveToYZero = TRUE;
    ASSERT_TRUE(m_doc.LoadDxf(drawing, DataPath("sample.dxf")));
    // The shift comes from the box over old and new curves, whose lower left is -4000,-800, so
    // -4000,0 becomes 0,800.
    EXPECT_EQ(Describe(m_doc)[0], "0/4: 0,800 1000,800");
}

TEST_F(ImportTest, FailedDxfImportLeavesEverythingAsItWas)
{
    AddPieceAndCurve();
    const std::vector<std::string> before = Describe(m_doc);
    const std::vector<std::string> undoBefore = g_arrUndo;
    CDrawing drawing;
    // A missing file and a directory. Each must give one error box with MB_OK | MB_ICONERROR and
    // caption "Error", and change nothing.
    for (const std::string& strPath : {m_dir.Path() + "/missing.dxf", m_dir.Path()})
    {
        SCOPED_TRACE(strPath);
        m_messages.Clear();
        EXPECT_FALSE(m_doc.LoadDxf(drawing, strPath));
        ASSERT_EQ(m_messages.Calls().size(), 1u);
        EXPECT_EQ(m_messages.Calls()[0].strText, "Error while loading dxf file!");
        EXPECT_EQ(m_messages.Calls()[0].nType, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(m_messages.Calls()[0].strCaption, "Error");
        EXPECT_EQ(Describe(m_doc), before);
        EXPECT_EQ(g_arrUndo, undoBefore);
    }
    EXPECT_THAT(m_notify.m_aCalls, IsEmpty());
}

// These used to import as success with nothing in them (and an undo snapshot), or partly.
TEST_F(ImportTest, DxfThatIsNotACompleteTextFileLeavesEverythingAsItWas)
{
    AddPieceAndCurve();
    const std::vector<std::string> before = Describe(m_doc);
    const std::vector<std::string> undoBefore = g_arrUndo;
    const std::string strLine = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n";
    std::string strRandom;
    // 2000 bytes from a fixed formula, so the input is the same on every run.
    for (int i = 0; i < 2000; ++i)
        strRandom.push_back(static_cast<char>((i * 131 + 7) % 256));
    struct Case
    {
        const char* name;
        std::string text;
    };
    // The binary header's length is given because it holds a NUL. The last two cases are
    // well-formed text cut short: no ENDSEC, or no EOF after it.
    const Case cases[] = {
        {"empty", ""},
        {"random bytes", strRandom},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1A\0", 22) + strLine},
        {"no end of ENTITIES", "0\nSECTION\n2\nENTITIES\n" + strLine + "0\nEOF\n"},
        {"no EOF", "0\nSECTION\n2\nENTITIES\n" + strLine + "0\nENDSEC\n"},
    };
    CDrawing drawing;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_messages.Clear();
        EXPECT_FALSE(m_doc.LoadDxf(drawing, WritePlot(c.text, "bad.dxf")));
        EXPECT_THAT(m_messages.Texts(), ElementsAre("Error while loading dxf file!"));
        EXPECT_EQ(Describe(m_doc), before);
        EXPECT_EQ(g_arrUndo, undoBefore);
        // A refused file must also leave the drawing with no store.
        EXPECT_FALSE(drawing.HasStore());
    }
    EXPECT_THAT(m_notify.m_aCalls, IsEmpty());
}

// 300 circles of radius 159 m in 12 KB asked for 300 million points and aborted the
// program; the import now refuses the drawing as too large.
TEST_F(ImportTest, DxfDrawingTooLargeIsRefusedInBothLanguages)
{
    std::string strBody;
    for (int i = 0; i < 300; ++i)
        strBody += "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n159000\n";
    const std::string strPath =
        WritePlot("0\nSECTION\n2\nENTITIES\n" + strBody + "0\nENDSEC\n0\nEOF\n", "big.dxf");
    AddPieceAndCurve();
    const std::vector<std::string> before = Describe(m_doc);
    const std::vector<std::string> undoBefore = g_arrUndo;
    CDrawing drawing;
    // Languages 0 and 1 choose the second line of the message; its first line is the same in both.
    for (int nLanguage : {0, 1})
    {
        g_Settings.m_nLanguage = nLanguage;
        m_messages.Clear();
        EXPECT_FALSE(m_doc.LoadDxf(drawing, strPath));
        EXPECT_THAT(m_messages.Texts(),
                    ElementsAre(nLanguage == 0
                                    ? "Error while loading dxf file!\n图形太大，无法导入。"
                                    : "Error while loading dxf file!\nThe drawing is too large "
                                      "to import."));
        EXPECT_EQ(Describe(m_doc), before);
        EXPECT_EQ(g_arrUndo, undoBefore);
    }
    g_Settings.m_nLanguage = 0;
}

// Entities skipped for their size, their range or an unreadable number used to vanish
// without a word; the import tells how many, once.
TEST_F(ImportTest, SkippedDxfEntitiesAreReportedOnce)
{
    // One good line and five bad entities. The expected count of 4 covers the two far lines, the
    // big circle and the NaN point; the small arc adds no curve and is not among the four.
    const std::string strBody = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n"
                                "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1e9\n21\n0\n"
                                "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n2e9\n21\n0\n"
                                "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1e7\n"
                                "0\nPOINT\n8\n0\n10\nnan\n20\n0\n"
                                "0\nARC\n8\n0\n10\n0\n20\n0\n40\n1\n50\n0\n51\n9\n";
    const std::string strPath =
        WritePlot("0\nSECTION\n2\nENTITIES\n" + strBody + "0\nENDSEC\n0\nEOF\n", "s.dxf");
    CDrawing drawing;
    for (int nLanguage : {0, 1})
    {
        g_Settings.m_nLanguage = nLanguage;
        m_messages.Clear();
        const std::size_t nUndo = g_arrUndo.size();
        // Each pass adds its curves and one undo snapshot, so the page ends with the good line
        // twice, once per language.
        ASSERT_TRUE(m_doc.LoadDxf(drawing, strPath));
        EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
        EXPECT_THAT(m_messages.Texts(),
                    ElementsAre(nLanguage == 0 ? "有 4 个图元过大、超出坐标范围或数值无效，已跳过。"
                                               : "4 entities were skipped: too large, outside the "
                                                 "coordinate range or with invalid numbers."));
    }
    g_Settings.m_nLanguage = 0;
    EXPECT_THAT(Describe(m_doc), ElementsAre("0/1: 0,0 40,0", "0/1: 0,0 40,0"));

    // A drawing without faults says nothing.
    m_messages.Clear();
    // sample.dxf has no skipped entity, so no message appears.
    ASSERT_TRUE(m_doc.LoadDxf(drawing, DataPath("sample.dxf")));
    EXPECT_THAT(m_messages.Texts(), IsEmpty());
}

// A named pipe chosen as a DXF or plot file used to block the import for ever.
TEST_F(ImportTest, NamedPipesAreRefusedAtOnce)
{
    // The expected messages are the DXF error box and the plot open failure. ReaderBlocked false
    // shows no read of either pipe is left waiting.
    CFifo dxf(m_dir.File("pipe.dxf"));
    CFifo plt(m_dir.File("pipe.plt"));
    CDrawing drawing;
    EXPECT_FALSE(m_doc.LoadDxf(drawing, dxf.Path()));
    EXPECT_FALSE(m_doc.ImportPlt(plt.Path()));
    EXPECT_THAT(m_messages.Texts(), ElementsAre("Error while loading dxf file!", "文件打开失败!"));
    EXPECT_FALSE(dxf.ReaderBlocked());
    EXPECT_FALSE(plt.ReaderBlocked());
}

TEST_F(ImportTest, CombinedImportChoosesTheReaderByExtension)
{
    // DXF text under a .Dxf name, plot text under B.dxf.plt.
    std::ifstream in(DataPath("sample.dxf"), std::ios::binary);
    // The sample's text is copied under a mixed-case .Dxf name, which IsDxfPath accepts.
    const std::string strDxf((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    const std::string strDxfPath = WritePlot(strDxf, "A.Dxf");
    const std::string strPlotPath = WritePlot("IN;SP4;PU0,0;PD10,0;", "B.dxf.plt");
    CDrawing drawing;
    ASSERT_TRUE(m_doc.ImportFile(drawing, strDxfPath));
    // Seven curves, the sample's own count: the page had no curves before.
    EXPECT_EQ(m_doc.PageCurves().size(), 7u);
    ASSERT_TRUE(m_doc.ImportFile(drawing, strPlotPath));
    // The plot reader was chosen for B.dxf.plt, and its import replaced the seven loose DXF
    // curves.
    EXPECT_THAT(Describe(m_doc), ElementsAre("4/4: 0,0 10,0"));
}
} // namespace
