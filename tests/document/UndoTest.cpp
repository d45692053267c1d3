#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "support/TempDir.h"

using ::testing::ElementsAre;

namespace
{
using UndoTest = DocTest;

// An edit as the commands make it: one drill point at x on the current page, then a snapshot.
void Edit(CTAVIDoc& doc, int x)
{
    doc.PageCurves().push_back(NewCurve({{x, 0}}, TOOL_DRILL));
    doc.SaveUndoSnapshot();
}

std::vector<int> PageXs(const CTAVIDoc& doc, int nPage = 0)
{
    std::vector<int> xs;
    for (const auto& pCurve : doc.m_arrCurves[static_cast<std::size_t>(nPage)])
        xs.push_back(pCurve->Pts().front().x);
    return xs;
}

TEST_F(UndoTest, NothingToUndoOrRedoAfterStartUp)
{
    CTAVIDoc doc;
    doc.m_nMode = MODE_SEL_PIECE;
    doc.RestoreUndoSnapshot(TRUE);
    doc.RestoreUndoSnapshot(FALSE);
    EXPECT_EQ(doc.m_nMode, MODE_SEL_PIECE);
    EXPECT_EQ(g_nUndoPos, 0);
}

TEST_F(UndoTest, UndoRedoAndANewEditDiscardingTheRedoStates)
{
    CNotifyRecorder notify;
    CTAVIDoc doc;
    doc.SetNotify(&notify);
    Edit(doc, 1);
    Edit(doc, 2);
    Edit(doc, 3);
    ASSERT_EQ(g_arrUndo.size(), 4u);
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(FALSE);

    doc.OnEditUndo();
    doc.OnEditUndo();
    EXPECT_THAT(PageXs(doc), ElementsAre(1));
    EXPECT_EQ(doc.m_nMode, MODE_NONE);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_THAT(notify.m_aCalls,
                ElementsAre("RefreshMode", "UpdateAllViews", "RefreshMode", "UpdateAllViews"));
    doc.OnEditRedo();
    EXPECT_THAT(PageXs(doc), ElementsAre(1, 2));

    Edit(doc, 4);
    ASSERT_EQ(g_arrUndo.size(), 4u);
    EXPECT_EQ(g_nUndoPos, 3);
    doc.RestoreUndoSnapshot(FALSE); // nothing to redo
    EXPECT_THAT(PageXs(doc), ElementsAre(1, 2, 4));
    doc.RestoreUndoSnapshot(TRUE);
    EXPECT_THAT(PageXs(doc), ElementsAre(1, 2));

    // Back to the oldest, and no further.
    doc.RestoreUndoSnapshot(TRUE);
    doc.RestoreUndoSnapshot(TRUE);
    doc.RestoreUndoSnapshot(TRUE);
    EXPECT_EQ(g_nUndoPos, 0);
    EXPECT_TRUE(PageXs(doc).empty());
}

TEST_F(UndoTest, FullListDropsTheOldestAndTheRedoStates)
{
    CTAVIDoc doc;
    for (int i = 1; i < UNDO_MAX; ++i)
        Edit(doc, i);
    ASSERT_EQ(g_arrUndo.size(), 100u);
    for (int i = 0; i < 50; ++i)
        doc.RestoreUndoSnapshot(TRUE);
    ASSERT_EQ(g_nUndoPos, 49);
    ASSERT_EQ(PageXs(doc).size(), 49u);

    Edit(doc, 1000);
    EXPECT_EQ(g_arrUndo.size(), 50u);
    EXPECT_EQ(g_nUndoPos, 49);
    doc.RestoreUndoSnapshot(TRUE);
    EXPECT_EQ(PageXs(doc).size(), 49u);
    EXPECT_EQ(PageXs(doc).back(), 49);
}

// Regression: with a full list and the position at the oldest snapshot, the oldest was
// dropped first and then every later one, so the edit could not be undone.
TEST_F(UndoTest, FullListAtTheOldestSnapshotKeepsTheStateBeforeTheEdit)
{
    CTAVIDoc doc;
    for (int i = 1; i < UNDO_MAX; ++i)
        Edit(doc, i);
    for (int i = 0; i < 99; ++i)
        doc.RestoreUndoSnapshot(TRUE);
    ASSERT_EQ(g_nUndoPos, 0);
    ASSERT_TRUE(PageXs(doc).empty());

    Edit(doc, 7);
    EXPECT_EQ(g_arrUndo.size(), 2u);
    EXPECT_EQ(g_nUndoPos, 1);
    doc.RestoreUndoSnapshot(TRUE);
    EXPECT_TRUE(PageXs(doc).empty());
    doc.RestoreUndoSnapshot(FALSE);
    EXPECT_THAT(PageXs(doc), ElementsAre(7));
}

TEST_F(UndoTest, RestoreTakesThePageOfTheSnapshotAndDropsCompensation)
{
    CTAVIDoc doc;
    auto pCurve = NewCurve({{0, 0}, {100, 0}, {100, 100}, {0, 0}});
    pCurve->m_nComp = COMP_OUTSIDE;
    pCurve->m_bSelected = TRUE;
    doc.m_arrCurves[0].push_back(std::move(pCurve));
    doc.SaveUndoSnapshot();
    doc.m_nCurPage = 2;
    Edit(doc, 5);

    doc.RestoreUndoSnapshot(TRUE);
    EXPECT_EQ(doc.m_nCurPage, 0);
    ASSERT_EQ(doc.m_arrCurves[0].size(), 1u);
    EXPECT_EQ(doc.m_arrCurves[0][0]->m_nComp, COMP_NONE);
    EXPECT_FALSE(doc.m_arrCurves[0][0]->m_bSelected);
    EXPECT_TRUE(doc.m_arrCurves[2].empty());
    doc.RestoreUndoSnapshot(FALSE);
    EXPECT_EQ(doc.m_nCurPage, 2);
    EXPECT_EQ(doc.m_arrCurves[0][0]->m_nComp, COMP_NONE);
}

// Regression: curves waiting for their order were neither in the snapshot nor cleared by
// a restore, so they were lost on undo or came back twice with the mode refresh.
TEST_F(UndoTest, CurvesWaitingForTheirOrderAreInTheSnapshot)
{
    CTAVIDoc doc;
    for (int i = 0; i < 3; ++i)
    {
        doc.m_arrCurves[0].push_back(NewCurve({{i, 0}}, TOOL_DRILL));
        doc.m_arrCurves[0].back()->m_bSelected = i > 0;
    }
    doc.SaveUndoSnapshot();
    ASSERT_TRUE(doc.StartCurveOrder());
    doc.m_nMode = MODE_CURVE_ORDER;
    doc.SaveUndoSnapshot(); // e.g. an edit while ordering
    doc.ReturnSeqCurves();
    Edit(doc, 9);

    doc.RestoreUndoSnapshot(TRUE);
    EXPECT_TRUE(doc.m_arrSeqCurves.empty());
    EXPECT_THAT(PageXs(doc), ElementsAre(0, 1, 2));
    doc.ReturnSeqCurves(); // the mode refresh after undo adds nothing
    EXPECT_THAT(PageXs(doc), ElementsAre(0, 1, 2));

    ASSERT_TRUE(doc.StartCurveOrder() == FALSE); // restored curves are not selected
    doc.m_arrCurves[0][2]->m_bSelected = TRUE;
    ASSERT_TRUE(doc.StartCurveOrder());
    doc.RestoreUndoSnapshot(FALSE);
    EXPECT_TRUE(doc.m_arrSeqCurves.empty());
    EXPECT_THAT(PageXs(doc), ElementsAre(0, 1, 2, 9));
}

// Undo right after opening a project or starting a new one used to load the last state of
// the project before, under the new project's name, and a Save then wrote that other
// project over the opened file. New and Open now start the list at their own project.
TEST_F(UndoTest, NewAndOpenStartTheListAtTheirOwnProject)
{
    CTempDir dir;
    {
        CTAVIDoc other;
        other.PageCurves().push_back(NewCurve({{50, 0}}, TOOL_DRILL));
        ASSERT_TRUE(other.DoSave(dir.File("q.mprj3")));
    }
    std::ofstream(dir.File("bad.mprj3"), std::ios::binary) << "not a project";

    struct Case
    {
        const char* pszName;
        std::function<void(CTAVIDoc&)> fnStart;
        std::vector<int> opened; // the first page of the project started
    };
    const Case cases[] = {
        {"new", [](CTAVIDoc& doc) { doc.OnNewDocument(); }, {}},
        {"open",
         [&](CTAVIDoc& doc) { ASSERT_TRUE(doc.OpenDocumentFile(dir.File("q.mprj3"))); },
         {50}},
        {"failed open",
         [&](CTAVIDoc& doc) { ASSERT_FALSE(doc.OpenDocumentFile(dir.File("bad.mprj3"))); },
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_messages.Clear();
        g_arrUndo.clear();
        g_nUndoPos = 0;
        CTAVIDoc doc;
        Edit(doc, 1);
        Edit(doc, 2);
        doc.RestoreUndoSnapshot(TRUE); // a redo state of the old project as well

        c.fnStart(doc);
        ASSERT_EQ(g_arrUndo.size(), 1u);
        EXPECT_EQ(g_nUndoPos, 0);
        EXPECT_EQ(g_arrUndo[0], doc.SaveToBytes());
        EXPECT_FALSE(doc.IsModified());

        doc.RestoreUndoSnapshot(TRUE);
        doc.RestoreUndoSnapshot(FALSE);
        EXPECT_EQ(PageXs(doc), c.opened);
        EXPECT_FALSE(doc.IsModified());

        // The first edit of the new project undoes to the project as it was started.
        Edit(doc, 7);
        doc.RestoreUndoSnapshot(TRUE);
        EXPECT_EQ(PageXs(doc), c.opened);
        doc.RestoreUndoSnapshot(TRUE);
        EXPECT_EQ(PageXs(doc), c.opened);
        doc.RestoreUndoSnapshot(FALSE);
        std::vector<int> edited = c.opened;
        edited.push_back(7);
        EXPECT_EQ(PageXs(doc), edited);
    }
}
} // namespace
