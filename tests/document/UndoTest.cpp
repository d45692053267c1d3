#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AllocationProbe.h"
#include "DocTestUtil.h"
#include "support/TempDir.h"

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::StartsWith;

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

// A stored tag of n bytes in the short or the long length form.
std::string TagField(const std::string& strTag)
{
    return strTag.size() < 255 ? static_cast<char>(strTag.size()) + strTag
                               : "\xFF" + Le16(static_cast<unsigned>(strTag.size())) + strTag;
}

std::string CurveBytes(const std::string& strTagField, int nComp, int nTool,
                       const std::vector<CPoint>& pts)
{
    std::string s = Le32(0) + strTagField + Le32(nComp) + Le32(pts.front() == pts.back()) +
                    Le32(nTool) + Le32(100) + Le32(50) + Le32(0) + Le32(0) +
                    Le16(static_cast<unsigned>(pts.size()));
    for (const CPoint& pt : pts)
        s += Le32(pt.x) + Le32(pt.y);
    return s;
}

// The fields of a small project that a reader accepts in more than one form: page 0 holds
// two loose curves and a piece of one curve. As built here, it is what a save writes.
struct CProjectForm
{
    int nMode = 0;
    int nComp = 0; // of the first curve
    std::string strTag1 = TagField("TKSN");
    std::string strTag2 = TagField("TKSN");
    std::string strTag3 = TagField("TKSN");
    std::string strSecondClass = Le16(0x8001); // the second curve's class
    std::string strPieceCount = Le16(1);       // the piece's curves

    std::string Bytes() const
    {
        return Le32(1) + Le32(nMode) + Le16(0) + Le16(2) + NewClass("CCurve") +
               CurveBytes(strTag1, nComp, TOOL_KNIFE, {{0, 0}, {100, 50}}) + strSecondClass +
               CurveBytes(strTag2, 0, TOOL_DRILL, {{5, 5}}) + Le16(1) + NewClass("CPiece") +
               Le32(100) + Le32(50) + Le32(0) + Le32(0) + strPieceCount + Le16(0x8001) +
               CurveBytes(strTag3, 0, TOOL_MILL3, {{0, 0}, {100, 0}, {100, 50}, {0, 0}}) + Le16(0) +
               Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le16(0);
    }
};

// n drill points on page 0 saved as a project: no block of the document or the reader is
// near the size of the file.
std::string SavedDrillProject(int n, const std::string& strTag = "TKSN")
{
    const std::string strOldTag = g_strTag;
    g_strTag = strTag;
    CTAVIDoc doc;
    for (int i = 0; i < n; ++i)
        doc.m_arrCurves[0].push_back(NewCurve({{i, 0}, {i, 5}, {i + 5, 5}, {i, 0}}));
    std::vector<std::unique_ptr<CCurve>> curves;
    curves.push_back(NewCurve({{0, 0}, {10, 0}, {0, 10}, {0, 0}}));
    doc.m_arrPieces[0].push_back(NewPiece(std::move(curves)));
    std::string strBytes = doc.SaveToBytes();
    g_strTag = strOldTag;
    return strBytes;
}

// The undo list starts at the project as opened, with the bytes a save of it would write,
// whatever form of the file the reader accepted.
TEST_F(UndoTest, OpenStartsTheListWithTheBytesASaveWouldWrite)
{
    auto form = [](auto fnChange)
    {
        CProjectForm f;
        fnChange(f);
        return f.Bytes();
    };
    const std::string strLongTag(300, 'T');
    const std::string strEmptyWideTag = "\xFF" + Le16(0xFFFE) + std::string(1, '\0');
    CTAVIDoc saved;
    saved.PageCurves().push_back(NewCurve(std::vector<CPoint>(70000, CPoint(3, 4))));
    struct Case
    {
        const char* pszName;
        std::string strBytes;
        std::string strTagBefore; // the program's tag when the file is opened
        bool bAsSaved;            // the bytes are what a save writes
    };
    const Case cases[] = {
        {"as saved", CProjectForm().Bytes(), "TKSN", true},
        {"saved under another tag",
         form([](CProjectForm& f) { f.strTag1 = f.strTag2 = f.strTag3 = TagField("ABCD"); }),
         "TKSN", true},
        {"a long tag the program has as well",
         form([&](CProjectForm& f) { f.strTag1 = f.strTag2 = f.strTag3 = TagField(strLongTag); }),
         strLongTag, true},
        {"over 32 766 objects", SavedDrillProject(40000, "WXYZ"), "TKSN", true},
        {"a curve of 70 000 points", saved.SaveToBytes(), "TKSN", true},
        {"a mode word", form([](CProjectForm& f) { f.nMode = MODE_SEL_PIECE; }), "TKSN", false},
        {"a compensation", form([](CProjectForm& f) { f.nComp = COMP_OUTSIDE; }), "TKSN", false},
        {"a count in its long form",
         form([](CProjectForm& f) { f.strPieceCount = Le16(0xFFFF) + Le32(1); }), "TKSN", false},
        {"a tag length in its long form",
         form([](CProjectForm& f) { f.strTag2 = "\xFF" + Le16(4) + "TKSN"; }), "TKSN", false},
        {"a tag length in its four-byte form",
         form([](CProjectForm& f) { f.strTag2 = "\xFF" + Le16(0xFFFF) + Le32(4) + "TKSN"; }),
         "TKSN", false},
        {"a tag in its long form, the long form needed",
         form([&](CProjectForm& f) { f.strTag1 = f.strTag2 = f.strTag3 = TagField(strLongTag); }),
         "TKSN", false},
        {"a wide tag",
         form([](CProjectForm& f)
              { f.strTag3 = "\xFF" + Le16(0xFFFE) + "\x04" + std::string("T\0K\0S\0N\0", 8); }),
         "TKSN", false},
        // Read as an empty tag, which a save then writes too: only the wide form tells.
        {"empty wide tags",
         form([&](CProjectForm& f) { f.strTag1 = f.strTag2 = f.strTag3 = strEmptyWideTag; }),
         "TKSN", false},
        {"curves with different tags", form([](CProjectForm& f) { f.strTag1 = TagField("ABCD"); }),
         "TKSN", false},
        // The first and the last tag are the one a save writes; only the middle one differs.
        {"one curve with another tag", form([](CProjectForm& f) { f.strTag2 = TagField("ABCD"); }),
         "TKSN", false},
        {"a class described twice",
         form([](CProjectForm& f) { f.strSecondClass = NewClass("CCurve"); }), "TKSN", false},
        {"a class tag in its long form",
         form([](CProjectForm& f) { f.strSecondClass = Le16(0x7FFF) + Le32(0x80000001); }), "TKSN",
         false},
        {"an empty file", "", "TKSN", false},
    };
    CTempDir dir;
    const std::string strPath = dir.File("form.mprj3");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        WriteTestFile(strPath, c.strBytes);
        g_strTag = c.strTagBefore;
        CTAVIDoc doc;
        Edit(doc, 1);
        ASSERT_TRUE(doc.OpenDocumentFile(strPath));
        const std::string strOpened = doc.SaveToBytes();
        EXPECT_TRUE(g_arrUndo == std::vector<std::string>{strOpened});
        EXPECT_EQ(strOpened == c.strBytes, c.bAsSaved);

        // After an edit, undo goes back to the project as opened.
        Edit(doc, 7);
        doc.RestoreUndoSnapshot(TRUE);
        EXPECT_TRUE(doc.SaveToBytes() == strOpened);
        EXPECT_EQ(doc.m_nMode, MODE_NONE);
    }
}

// The file's bytes used to be held while the whole project was written again for the
// first undo snapshot: two copies of the file at once besides the project. A file that is
// what a save writes becomes the snapshot itself; another one is released before the
// snapshot is written.
TEST_F(UndoTest, OpenHoldsTheFileOrItsSnapshotNeverBoth)
{
    const std::string strSaved = SavedDrillProject(20000);
    std::string strMode = strSaved;
    strMode[4] = static_cast<char>(MODE_SEL_PIECE); // a save writes the mode word as 0
    struct Case
    {
        const char* pszName;
        const std::string& strBytes;
        int nLargeBlocks; // blocks of half the file or more: the read, then a snapshot
    };
    const Case cases[] = {
        {"as saved", strSaved, 1},
        {"not as saved", strMode, 2},
    };
    CTempDir dir;
    const std::string strPath = dir.File("large.mprj3");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        WriteTestFile(strPath, c.strBytes);
        CTAVIDoc doc;
        {
            CAllocationProbe probe(c.strBytes.size() / 2);
            ASSERT_TRUE(doc.OpenDocumentFile(strPath));
            EXPECT_EQ(probe.Requests(), c.nLargeBlocks);
            EXPECT_EQ(probe.MostAlive(), 1);
        }
        // Compared whole: a failure would print the bytes of the project.
        EXPECT_TRUE(g_arrUndo == std::vector<std::string>{doc.SaveToBytes()});
        EXPECT_EQ(doc.m_arrCurves[0].size(), 20000u);
    }
}

// Running out of memory while the file is read or while its snapshot is taken fails the
// open as a file that does not read does: the message, and a new project with only its
// own snapshot and the program's tag as before.
TEST_F(UndoTest, RunningOutOfMemoryWhileOpeningFailsTheOpen)
{
    const std::string strSaved = SavedDrillProject(20000, "ABCD");
    std::string strMode = strSaved;
    strMode[4] = static_cast<char>(MODE_SEL_PIECE);
    struct Case
    {
        const char* pszName;
        const std::string& strBytes;
        int nFailAt; // the large block that fails
        int nLanguage;
        const char* pszMessage;
    };
    const Case cases[] = {
        {"reading", strSaved, 1, LANG_CHINESE, "打开文档失败。"},
        {"reading a file not as saved", strMode, 1, LANG_ENGLISH, "Failed to open document."},
        {"taking the snapshot", strMode, 2, LANG_CHINESE, "打开文档失败。"},
        {"taking the snapshot in English", strMode, 2, LANG_ENGLISH, "Failed to open document."},
    };
    CTempDir dir;
    const std::string strPath = dir.File("large.mprj3");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        WriteTestFile(strPath, c.strBytes);
        g_Settings.m_nLanguage = c.nLanguage;
        m_messages.Clear();
        CNotifyRecorder notify;
        CTAVIDoc doc;
        doc.SetNotify(&notify);
        Edit(doc, 1);
        BOOL bOpened = TRUE;
        {
            CAllocationProbe probe(c.strBytes.size() / 2, c.nFailAt);
            EXPECT_NO_THROW(bOpened = doc.OpenDocumentFile(strPath));
            EXPECT_EQ(probe.Requests(), c.nFailAt);
        }
        EXPECT_FALSE(bOpened);
        EXPECT_THAT(m_messages.Texts(), ElementsAre(c.pszMessage));
        EXPECT_EQ(CountObjects(doc), 0u);
        EXPECT_EQ(doc.GetPathName(), "");
        EXPECT_EQ(g_strTag, "TKSN");
        EXPECT_THAT(notify.m_aCalls, Each(Not(StartsWith("AddToRecentFileList"))));
        // Compared whole: a failure would print the bytes of the project.
        EXPECT_TRUE(g_arrUndo == std::vector<std::string>{doc.SaveToBytes()});
        EXPECT_FALSE(doc.IsModified());
    }
}
} // namespace
