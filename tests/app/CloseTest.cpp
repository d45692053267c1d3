// Closing the window, the Exit command and the language change: the save question with Yes,
// No and Cancel, and a Yes whose save fails or is cancelled, which keeps the window open
// and the project modified.
#include "app/commands/CommandIds.h"
#include "platform/FileUtil.h"
#include "support/TempDir.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
class CloseTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ShowFrame();
        Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 400)));
        Doc().SaveUndoSnapshot(); // modified
        m_messages.Clear();
    }

    // Closes as the window manager does; true when the window went.
    bool CloseWindow()
    {
        Frame().close();
        return !Frame().isVisible();
    }

    CTempDir m_dir;
};

TEST_F(CloseTest, UnchangedProjectClosesWithoutAsking)
{
    Doc().SetModifiedFlag(FALSE);
    EXPECT_TRUE(CloseWindow());
    EXPECT_TRUE(m_messages.Calls().empty());
}

TEST_F(CloseTest, CancelKeepsTheWindow)
{
    m_messages.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(CloseWindow());
    ASSERT_EQ(m_messages.Calls().size(), 1u);
    const auto call = m_messages.Calls()[0];
    EXPECT_EQ(call.strText, "工程文件发生改变，是否保存");
    EXPECT_EQ(call.strCaption, "确认关闭");
    EXPECT_EQ(call.nType & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(CloseTest, NoClosesWithoutSaving)
{
    g_Settings.m_nLanguage = LANG_ENGLISH;
    m_messages.QueueAnswer(IDNO);
    EXPECT_TRUE(CloseWindow());
    ASSERT_EQ(m_messages.Calls().size(), 1u);
    EXPECT_EQ(m_messages.Calls()[0].strText, "File Modified,Save or not");
    EXPECT_EQ(m_messages.Calls()[0].strCaption, "Close");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(m_pDialogs->m_aRequests.empty());
}

TEST_F(CloseTest, YesSavesThenCloses)
{
    const std::string strPath = m_dir.File("plate.mprj3");
    Doc().SetPathName(strPath);
    m_messages.QueueAnswer(IDYES);
    EXPECT_TRUE(CloseWindow());
    EXPECT_TRUE(FileExists(strPath));
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(CloseTest, YesWithoutAPathAsksForOneWithTheProjectExtension)
{
    m_pDialogs->m_aPaths.push_back(m_dir.File("plate"));
    m_messages.QueueAnswer(IDYES);
    const std::string strTitle = Doc().GetTitle();
    EXPECT_TRUE(CloseWindow());
    EXPECT_TRUE(FileExists(m_dir.File("plate.mprj3")));
    ASSERT_EQ(m_pDialogs->m_aRequests.size(), 1u);
    const CFileDialogOptions& options = m_pDialogs->m_aRequests[0].options;
    EXPECT_TRUE(m_pDialogs->m_aRequests[0].bSave);
    EXPECT_EQ(options.strFileName, strTitle + ".mprj3");
    ASSERT_EQ(options.filters.size(), 1u);
    EXPECT_EQ(options.filters[0].strName, "MPrj File(*.mprj3)");
}

TEST_F(CloseTest, YesWhoseSaveDoesNotHappenKeepsWindowAndChanges)
{
    // The path dialog is cancelled.
    m_messages.QueueAnswer(IDYES);
    EXPECT_FALSE(CloseWindow());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Frame().isVisible());

    // The file cannot be written.
    Doc().SetPathName(m_dir.File("no/such/folder/plate.mprj3"));
    m_messages.Clear();
    m_messages.QueueAnswer(IDYES);
    EXPECT_FALSE(CloseWindow());
    EXPECT_TRUE(Doc().IsModified());
    ASSERT_EQ(m_messages.Calls().size(), 2u); // the question, then the failed save
    EXPECT_NE(m_messages.Calls()[1].strText.find("保存文档失败"), std::string::npos);
}

TEST_F(CloseTest, ExitAsksTheSameQuestion)
{
    m_messages.QueueAnswer(IDCANCEL);
    ASSERT_TRUE(Run(ID_APP_EXIT));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"工程文件发生改变，是否保存"});
    m_messages.QueueAnswer(IDNO);
    ASSERT_TRUE(Run(ID_APP_EXIT));
    EXPECT_FALSE(Frame().isVisible());
}

TEST_F(CloseTest, LanguageChangeAsksToRestartAndCloses)
{
    // The language already set: nothing at all.
    ASSERT_TRUE(Run(ID_LANG_CHINESE));
    EXPECT_TRUE(m_messages.Calls().empty());
    EXPECT_TRUE(Frame().isVisible());

    // Cancel at the save question: the program goes on, the new language kept for later.
    m_messages.QueueAnswer(IDOK);
    m_messages.QueueAnswer(IDCANCEL);
    ASSERT_TRUE(Run(ID_LANG_ENGLISH));
    EXPECT_EQ(g_Settings.m_nLanguage, LANG_ENGLISH);
    ASSERT_EQ(m_messages.Calls().size(), 2u);
    EXPECT_EQ(m_messages.Calls()[0].strText,
              "You Changed the language settings,please restart the Application");
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(Frame().Router().QueryState(ID_LANG_ENGLISH).m_nCheck, 1);
    EXPECT_EQ(Frame().Router().QueryState(ID_LANG_CHINESE).m_nCheck, 0);

    m_messages.Clear();
    m_messages.QueueAnswer(IDOK);
    m_messages.QueueAnswer(IDNO);
    ASSERT_TRUE(Run(ID_LANG_CHINESE));
    EXPECT_EQ(g_Settings.m_nLanguage, LANG_CHINESE);
    EXPECT_EQ(m_messages.Texts()[0], "语言设置改变，重启程序生效");
    EXPECT_FALSE(Frame().isVisible());
}
} // namespace
