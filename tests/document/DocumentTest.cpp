/*
 * Checks the project document's behaviour: what construction and a new project leave behind, the
 * save prompt before a project is dropped, clearing contents, and the box, move, scale and clear
 * operations on the current page. It also covers the selection queries and curve ordering. The
 * document shares the global undo list (g_arrUndo, g_nUndoPos), the new-project counter and
 * g_Settings, so tests set the values they depend on. The fixture's m_messages records each
 * message box and answers it with the next queued reply.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "support/TempDir.h"

using ::testing::ElementsAre;

namespace
{
using DocumentTest = DocTest;

// Names each curve by the x of its first point so list order can be compared; every curve passed
// in must have at least one point.
std::vector<int> FirstXs(const CCurveList& curves)
{
    std::vector<int> xs;
    for (const auto& pCurve : curves)
        xs.push_back(pCurve->Pts().front().x);
    return xs;
}

// A fresh document is unmodified, on page 0, in curve-selection mode, and holds one undo snapshot
// at position 0.
TEST_F(DocumentTest, ConstructionStoresTheEmptyProjectAsFirstSnapshot)
{
    CTAVIDoc doc;
    EXPECT_EQ(doc.m_nCurPage, 0);
    EXPECT_EQ(doc.m_nMode, MODE_SEL_CURVE);
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(g_arrUndo.size(), 1u);
    // 30 bytes is also the size of the file that saving the empty project writes in the
    // save-prompt test.
    EXPECT_EQ(g_arrUndo[0].size(), 30u);
    EXPECT_EQ(g_nUndoPos, 0);
}

// OnNewDocument drops pieces, path and modified flag but keeps page and mode; the title counter is
// global, so it keeps counting across calls and language changes.
TEST_F(DocumentTest, NewProjectsAreNumberedForTheWholeRun)
{
    CNotifyRecorder notify;
    CTAVIDoc doc;
    doc.SetNotify(&notify);
    // Setting the counter to 1 makes the next title end in 001.
    g_nNewDocNumber = 1;
    doc.m_nCurPage = 3;
    doc.m_nMode = MODE_DRILL;
    doc.m_arrListPieces.push_back(NewPiece(
        []
        {
            std::vector<std::unique_ptr<CCurve>> v;
            v.push_back(NewCurve({{0, 0}}, TOOL_DRILL));
            return v;
        }()));
    doc.SetPathName("/tmp/x.mprj3");
    doc.SetModifiedFlag();

    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetTitle(), "模板工程001");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.m_arrListPieces.empty());
    EXPECT_EQ(doc.m_nCurPage, 3);
    EXPECT_EQ(doc.m_nMode, MODE_DRILL);
    EXPECT_EQ(g_arrUndo.size(), 1u); // the new project is the only snapshot

    // Each call takes the next number: 002 here, then 003 with the English prefix.
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetTitle(), "模板工程002");
    g_Settings.m_nLanguage = LANG_ENGLISH;
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetTitle(), "MillPrj003");
    // A new project reports its title change through the notify sink last.
    EXPECT_EQ(notify.m_aCalls.back(), "TitleChanged");
}

// An unmodified project returns true without asking; a modified one asks a yes/no question and
// acts on the answer.
TEST_F(DocumentTest, SaveModifiedAsksOnlyForAModifiedProject)
{
    CTempDir dir;
    CTAVIDoc doc;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(m_messages.Calls().empty());

    doc.SetModifiedFlag();
    m_messages.QueueAnswer(IDNO);
    // IDNO still lets the caller continue (true) but leaves the modified flag set.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(m_messages.Calls().size(), 1u);
    EXPECT_EQ(m_messages.Calls()[0].strText, "工程文件改变，是否保存?");
    // Masking with MB_TYPEMASK compares only the button set, ignoring icon or default-button bits.
    EXPECT_EQ(m_messages.Calls()[0].nType & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));

    g_Settings.m_nLanguage = LANG_ENGLISH;
    m_messages.Clear();
    doc.SetPathName(dir.File("p.mprj3"));
    // IDYES with a path writes the file and clears the modified flag.
    m_messages.QueueAnswer(IDYES);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_THAT(m_messages.Texts(), ElementsAre("File modified,Save Document?"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadTestFile(dir.File("p.mprj3")).size(), 30u);
}

// Regression: a save that failed or was cancelled was reported as success, so the caller
// went on and discarded the project.
TEST_F(DocumentTest, SaveModifiedKeepsTheProjectWhenTheSaveFails)
{
    CTempDir dir;
    CNotifyRecorder notify;
    CTAVIDoc doc;
    doc.SetNotify(&notify);
    doc.SetModifiedFlag();

    m_messages.QueueAnswer(IDYES); // no path, and the dialog is cancelled
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());

    // A path inside a directory that does not exist makes the write fail; a second message reports
    // it and SaveModified returns false.
    doc.SetPathName(dir.File("missing/p.mprj3"));
    m_messages.Clear();
    m_messages.QueueAnswer(IDYES);
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(m_messages.Texts().size(), 2u); // the question and the failure
    EXPECT_TRUE(doc.IsModified());
}

// DeleteContents empties loose curves and pieces on every page, and also the waiting curve-order
// list. Current page, mode, page box and m_arrOutCurves are left as they were.
TEST_F(DocumentTest, DeleteContentsEmptiesEveryListButKeepsPageModeAndBox)
{
    CTAVIDoc doc;
    doc.m_nCurPage = 2;
    for (int p = 0; p < PAGE_COUNT; ++p)
    {
        doc.m_arrCurves[static_cast<std::size_t>(p)].push_back(NewCurve({{p, 0}}, TOOL_DRILL));
        std::vector<std::unique_ptr<CCurve>> curves;
        curves.push_back(NewCurve({{p, 1}}, TOOL_DRILL));
        doc.m_arrPieces[static_cast<std::size_t>(p)].push_back(NewPiece(std::move(curves)));
    }
    // One selected curve on page 2 is moved into m_arrSeqCurves by StartCurveOrder, so that list
    // is populated when DeleteContents runs.
    doc.m_arrCurves[2].back()->m_bSelected = TRUE;
    doc.m_arrCurves[2].push_back(NewCurve({{7, 7}}, TOOL_DRILL));
    ASSERT_TRUE(doc.StartCurveOrder());
    doc.m_nMode = MODE_CURVE_ORDER;
    doc.m_arrOutCurves.push_back(NewCurve({{1, 1}}, TOOL_DRILL));
    doc.m_nMaxX = 77;

    doc.DeleteContents();
    EXPECT_EQ(CountObjects(doc), 0u);
    EXPECT_EQ(doc.m_nCurPage, 2);
    EXPECT_EQ(doc.m_nMode, MODE_CURVE_ORDER);
    EXPECT_EQ(doc.m_nMaxX, 77);
    EXPECT_EQ(doc.m_arrOutCurves.size(), 1u);
}

// Page 1 holds only a piece, no loose curves: the page operations act on loose curves alone, so
// the piece is untouched.
TEST_F(DocumentTest, EmptyPageOperationsChangeNothing)
{
    CTAVIDoc doc;
    doc.m_nCurPage = 1;
    std::vector<std::unique_ptr<CCurve>> curves;
    curves.push_back(NewCurve({{100, 100}, {200, 200}}));
    doc.m_arrPieces[1].push_back(NewPiece(std::move(curves)));
    doc.m_nMinX = doc.m_nMaxX = doc.m_nMinY = doc.m_nMaxY = 5;

    // With no loose curves the box becomes all zeros, replacing the 5s.
    doc.CalcPageBBox();
    EXPECT_EQ(doc.m_nMinX, 0);
    EXPECT_EQ(doc.m_nMaxX, 0);
    EXPECT_EQ(doc.m_nMinY, 0);
    EXPECT_EQ(doc.m_nMaxY, 0);
    doc.MoveToXZero();
    doc.MoveToYZero();
    doc.ScalePage(2.0, 2.0);
    doc.ClearPageCurves();
    doc.UpdateScreenPts();
    EXPECT_EQ(doc.m_arrPieces[1].size(), 1u);
    EXPECT_EQ(doc.m_arrPieces[1][0]->m_arrCurves[0]->Pts().front(), CPoint(100, 100));
}

// Only page 4's loose curves count; the far point on page 0 does not widen the box or move.
TEST_F(DocumentTest, PageBoxAndMovesWorkOnTheLooseCurvesOfTheCurrentPage)
{
    CTAVIDoc doc;
    doc.m_nCurPage = 4;
    doc.m_arrCurves[4].push_back(NewCurve({{-30, 20}, {10, 40}}));
    doc.m_arrCurves[4].push_back(NewCurve({{5, -7}, {90, 0}}));
    // The page box still reaches 90 because CalcPageBBox recomputes each curve's own box first.
    doc.m_arrCurves[4][1]->m_nMaxX = 0; // stale: CalcPageBBox refreshes each curve
    doc.m_arrCurves[0].push_back(NewCurve({{-1000, -1000}}, TOOL_DRILL));

    doc.CalcPageBBox();
    EXPECT_EQ(doc.m_nMinX, -30);
    EXPECT_EQ(doc.m_nMaxX, 90);
    EXPECT_EQ(doc.m_nMinY, -7);
    EXPECT_EQ(doc.m_nMaxY, 40);

    // Shifts by -minX = +30 and -minY = +7, so (-30, 20) becomes (0, 27) and (90, 0) becomes (120,
    // 7).
    doc.MoveToXZero();
    doc.MoveToYZero();
    EXPECT_EQ(doc.m_arrCurves[4][0]->Pts().front(), CPoint(0, 27));
    EXPECT_EQ(doc.m_arrCurves[4][1]->Pts().back(), CPoint(120, 7));
    EXPECT_EQ(doc.m_nMinX, -30); // the box is not updated
    EXPECT_EQ(doc.m_arrCurves[0][0]->Pts().front(), CPoint(-1000, -1000));

    // Scaling is about the origin: the moved (40, 47) becomes (0.5·40, -1·47) = (20, -47).
    doc.ScalePage(0.5, -1.0);
    EXPECT_EQ(doc.m_arrCurves[4][0]->Pts().back(), CPoint(20, -47));

    doc.ClearPageCurves();
    EXPECT_TRUE(doc.m_arrCurves[4].empty());
    EXPECT_EQ(doc.m_arrCurves[0].size(), 1u);
}

// Only loose selected curves on the current page count; a selected curve inside a piece is
// ignored. A piece counts through its PIECE_SELECTED state.
TEST_F(DocumentTest, SelectionQueriesLookAtLooseCurvesAndPiecesOfThePage)
{
    CTAVIDoc doc;
    std::vector<std::unique_ptr<CCurve>> curves;
    curves.push_back(NewCurve({{0, 0}}, TOOL_DRILL));
    curves[0]->m_bSelected = TRUE;
    doc.m_arrPieces[0].push_back(NewPiece(std::move(curves)));
    doc.m_arrCurves[0].push_back(NewCurve({{1, 0}}, TOOL_DRILL));
    EXPECT_EQ(doc.GetFirstSelectedCurve(), nullptr);
    EXPECT_EQ(doc.CountSelectedCurves(), 0);
    EXPECT_EQ(doc.HasSelectedPiece(), 0);

    doc.m_arrCurves[0].push_back(NewCurve({{2, 0}}, TOOL_DRILL));
    doc.m_arrCurves[0].push_back(NewCurve({{3, 0}}, TOOL_DRILL));
    doc.m_arrCurves[0][1]->m_bSelected = TRUE;
    doc.m_arrCurves[0][2]->m_bSelected = TRUE;
    doc.m_arrPieces[0][0]->m_nState = PIECE_SELECTED;
    // The first selected curve is taken in list order, so index 1 is returned rather than index 2.
    EXPECT_EQ(doc.GetFirstSelectedCurve(), doc.m_arrCurves[0][1].get());
    EXPECT_EQ(doc.CountSelectedCurves(), 2);
    EXPECT_EQ(doc.HasSelectedPiece(), 1);
    doc.m_nCurPage = 1;
    EXPECT_EQ(doc.CountSelectedCurves(), 0);
    EXPECT_EQ(doc.HasSelectedPiece(), 0);
}

// Five curves start at x = 0, 100, 200, 300, 400; all but x = 200 are selected and move, in order
// and deselected, to the waiting list.
TEST_F(DocumentTest, CurveOrderTakesSelectedCurvesAndReturnsThemToTheirPage)
{
    CTAVIDoc doc;
    doc.m_nCurPage = 1;
    for (int i = 0; i < 5; ++i)
    {
        doc.m_arrCurves[1].push_back(NewCurve({{i * 100, 0}, {i * 100 + 50, 0}}));
        doc.m_arrCurves[1].back()->m_bSelected = i != 2;
    }
    EXPECT_TRUE(doc.StartCurveOrder());
    EXPECT_THAT(FirstXs(doc.m_arrSeqCurves), ElementsAre(0, 100, 300, 400));
    EXPECT_THAT(FirstXs(doc.m_arrCurves[1]), ElementsAre(200));
    EXPECT_FALSE(doc.m_arrSeqCurves[0]->m_bSelected);

    // Clicks come in screen pixels.
    EXPECT_TRUE(doc.PickSeqCurveAt(300 + 80 + 20, 550));
    // The click at pixel (400, 550) maps in the 1:1 test view to world (320, 0), on the curve at
    // 300–350, which goes back to the page. A click far from every waiting curve picks nothing.
    EXPECT_FALSE(doc.PickSeqCurveAt(2000, 2000));

    // A page switch before the refresh must not carry the rest to the other page.
    doc.m_nCurPage = 3;
    // The rest return to their source page 1, not to page 3, and are appended after the picked
    // curve: 200, 300, then 0, 100, 400.
    doc.ReturnSeqCurves();
    EXPECT_TRUE(doc.m_arrSeqCurves.empty());
    EXPECT_THAT(FirstXs(doc.m_arrCurves[1]), ElementsAre(200, 300, 0, 100, 400));
    EXPECT_TRUE(doc.m_arrCurves[3].empty());

    // Without a selected curve nothing changes.
    EXPECT_FALSE(doc.StartCurveOrder());
}

// Regression: starting the order again while curves were still waiting dropped them.
TEST_F(DocumentTest, RestartingCurveOrderKeepsTheWaitingCurves)
{
    CTAVIDoc doc;
    for (int i = 0; i < 3; ++i)
    {
        doc.m_arrCurves[0].push_back(NewCurve({{i, 0}}, TOOL_DRILL));
        doc.m_arrCurves[0].back()->m_bSelected = TRUE;
    }
    ASSERT_TRUE(doc.StartCurveOrder());
    doc.m_arrSeqCurves[1]->m_bSelected = TRUE;
    doc.m_arrCurves[0].push_back(NewCurve({{9, 0}}, TOOL_DRILL));
    doc.m_arrCurves[0].back()->m_bSelected = TRUE;
    // Restarting puts the unselected waiting curves (0, 2) back on the page. It then queues the
    // selected loose curve 9 ahead of the selected waiting curve 1, so all four objects remain.
    ASSERT_TRUE(doc.StartCurveOrder());
    EXPECT_EQ(CountObjects(doc), 4u);
    EXPECT_THAT(FirstXs(doc.m_arrSeqCurves), ElementsAre(9, 1));
    EXPECT_THAT(FirstXs(doc.m_arrCurves[0]), ElementsAre(0, 2));
}
} // namespace
