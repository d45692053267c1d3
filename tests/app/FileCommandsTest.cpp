// The file commands end to end with scripted dialogs: the imports with their folders and
// filters, open, new, save as with the project extension, the page export, undo and redo,
// and the About box and the help companions.
#include <cstdlib>
#include <filesystem>

#include "app/commands/AppCommands.h"
#include "app/commands/CommandIds.h"
#include "platform/FileUtil.h"
#include "support/TempDir.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
// Builds a path under TAVI_SOURCE_DIR, or under the working folder when that variable is unset.
std::string SourceFile(const std::string& strRelative)
{
    const char* pszSource = std::getenv("TAVI_SOURCE_DIR");
    return std::string(pszSource ? pszSource : ".") + "/" + strRelative;
}

class FileCommandsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Saved because the help test points the executable folder at the temp folder.
        m_strExeDir = g_Settings.m_strExeDir;
        // start/ is never created; it only has to be the folder the first file dialog request
        // reports.
        g_Settings.m_strDefPltDxfDir = m_dir.Path() + "start/";
        // Keeps the copied plot after import, so one file serves every import in a test.
        g_Settings.m_bDeletePltAfterImport = FALSE;
        std::filesystem::copy_file(SourceFile("tests/document/data/sample.plt"),
                                   m_dir.File("sample.plt"));
        // Copied with an upper-case extension, so the combined import must tell DXF from plot
        // regardless of case.
        std::filesystem::copy_file(SourceFile("tests/document/data/sample.dxf"),
                                   m_dir.File("sample.DXF"));
    }
    void TearDown() override
    {
        g_Settings.m_strExeDir = m_strExeDir;
        FrameTest::TearDown();
    }

    const CScriptedDialogs::Request& LastRequest() const { return m_pDialogs->m_aRequests.back(); }

    // Joins name and pattern with one space, so each filter compares as one string.
    static std::vector<std::string> FilterNames(const CFileDialogOptions& options)
    {
        std::vector<std::string> names;
        for (const CFileFilter& filter : options.filters)
            names.push_back(filter.strName + " " + filter.strPattern);
        return names;
    }

    CTempDir m_dir;
    std::string m_strExeDir;
};

TEST_F(FileCommandsTest, PlotImportStartsInTheRememberedFolderAndRemembersTheNewOne)
{
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 400)));
    const std::size_t nUndo = g_arrUndo.size();
    // The scripted file dialog hands out the paths queued here. With none queued it is cancelled,
    // which the second half of this test uses.
    m_pDialogs->m_aPaths.push_back(m_dir.File("sample.plt"));
    ASSERT_TRUE(Run(ID_IMPORT_PLT));
    const CScriptedDialogs::Request& request = LastRequest();
    EXPECT_FALSE(request.bSave);
    EXPECT_EQ(request.options.strFolder, m_dir.Path() + "start/");
    EXPECT_EQ(FilterNames(request.options),
              (std::vector<std::string>{"HP-GL(*.plt) *.plt", "All file(*.*) *.*"}));
    // The remembered folder becomes the chosen file's folder, m_dir.Path() without start/.
    EXPECT_EQ(g_Settings.m_strDefPltDxfDir, m_dir.Path());
    // The plot replaced the page's curves, in mode 0, as one undo step.
    EXPECT_GT(Doc().PageCurves().size(), 1u);
    EXPECT_EQ(Doc().m_nMode, MODE_NONE);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    EXPECT_TRUE(m_messages.Calls().empty());

    // Cancel changes nothing, the folder included.
    const std::size_t nCurves = Doc().PageCurves().size();
    // A different folder, so the test can show that the cancelled import leaves it alone.
    g_Settings.m_strDefPltDxfDir = "/elsewhere/";
    // No path is queued, so this paper-cut import is cancelled.
    ASSERT_TRUE(Run(ID_IMPORT_PLT_PAPERCUT));
    EXPECT_EQ(Doc().PageCurves().size(), nCurves);
    EXPECT_EQ(g_Settings.m_strDefPltDxfDir, "/elsewhere/");
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
}

TEST_F(FileCommandsTest, PaperCutImportEndsInCurveSelection)
{
    m_pDialogs->m_aPaths.push_back(m_dir.File("sample.plt"));
    ASSERT_TRUE(Run(ID_IMPORT_PLT_PAPERCUT));
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_TRUE(Frame().TopBar().GetCheck(ID_SEL_CURVE));
    for (const auto& pCurve : Doc().PageCurves())
        EXPECT_TRUE(pCurve->m_nTool == TOOL_PEN || pCurve->m_nTool == TOOL_KNIFE);
}

TEST_F(FileCommandsTest, CombinedImportTellsDxfFromPlotByTheExtension)
{
    m_pDialogs->m_aPaths.push_back(m_dir.File("sample.DXF"));
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 400)));
    ASSERT_TRUE(Run(ID_IMPORT_FILE));
    EXPECT_EQ(FilterNames(LastRequest().options),
              (std::vector<std::string>{"HP-GL(*.plt) *.plt", "DXF-Files(*.dxf) *.dxf",
                                        "All file(*.*) *.*"}));
    // A DXF import adds to the page.
    EXPECT_GT(Doc().PageCurves().size(), 1u);
    // The page's square stays first, still with its 5 points, and the DXF curves follow it.
    EXPECT_EQ(Doc().PageCurves()[0]->Pts().size(), 5u);
    EXPECT_FALSE(Frame().Drawing().HasStore());

    m_pDialogs->m_aPaths.push_back(m_dir.File("sample.DXF"));
    ASSERT_TRUE(Run(ID_IMPORT_DXF));
    EXPECT_EQ(LastRequest().options.strTitle, "Import DXF File");
    EXPECT_EQ(FilterNames(LastRequest().options),
              (std::vector<std::string>{"DXF file format(*.dxf) *.dxf", "All Files (*.*) *.*"}));

    // A file that cannot be read: the message box with its caption, the page unchanged.
    const std::size_t nCurves = Doc().PageCurves().size();
    // missing.dxf was never written.
    m_pDialogs->m_aPaths.push_back(m_dir.File("missing.dxf"));
    ASSERT_TRUE(Run(ID_IMPORT_DXF));
    ASSERT_EQ(m_messages.Calls().size(), 1u);
    EXPECT_EQ(m_messages.Calls()[0].strCaption, "Error");
    EXPECT_EQ(Doc().PageCurves().size(), nCurves);
}

TEST_F(FileCommandsTest, SaveAsOpenAndNew)
{
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 400), TOOL_KNIFE));
    Doc().SaveUndoSnapshot();
    g_Settings.m_strDefPrjDir = m_dir.Path();
    // "plate" has no extension, so the save appends .mprj3, as strSaved expects.
    m_pDialogs->m_aPaths.push_back(m_dir.File("plate"));
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
    const std::string strSaved = m_dir.File("plate.mprj3");
    EXPECT_TRUE(FileExists(strSaved));
    EXPECT_EQ(Doc().GetPathName(), strSaved);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Frame().windowTitle(), "plate.mprj3 - TAVI");

    // A name that already carries the extension, in any case, keeps it.
    m_pDialogs->m_aPaths.push_back(m_dir.File("copy.MPRJ3"));
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
    EXPECT_TRUE(FileExists(m_dir.File("copy.MPRJ3")));

    // New, with nothing to save.
    ASSERT_TRUE(Run(ID_FILE_NEW));
    EXPECT_TRUE(Doc().PageCurves().empty());
    EXPECT_TRUE(Doc().GetPathName().empty());

    // Open starts in the project folder, remembers it and shows the project.
    Doc().m_nMode = MODE_SEL_PIECE;
    Frame().TopBar().SetCheck(ID_SEL_PIECE, true);
    m_pDialogs->m_aPaths.push_back(strSaved);
    // This start folder differs from the file's folder, so the request's folder and the remembered
    // one can be told apart.
    g_Settings.m_strDefPrjDir = "/start/";
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    EXPECT_EQ(LastRequest().options.strFolder, "/start/");
    EXPECT_EQ(FilterNames(LastRequest().options),
              std::vector<std::string>{"mprj(*.mprj3) *.mprj3"});
    EXPECT_EQ(g_Settings.m_strDefPrjDir, m_dir.Path());
    ASSERT_EQ(Doc().PageCurves().size(), 1u);
    EXPECT_EQ(Doc().m_nMode, MODE_NONE);
    EXPECT_FALSE(Frame().TopBar().GetCheck(ID_SEL_PIECE));

    // A modified project whose save is refused stays, for New and Open alike.
    Doc().SaveUndoSnapshot();
    // The folders in this path do not exist, so the save fails. IDYES answers the save question,
    // so New goes into the failing save and stops there.
    Doc().SetPathName(m_dir.File("no/such/dir/x.mprj3"));
    m_messages.QueueAnswer(IDYES);
    ASSERT_TRUE(Run(ID_FILE_NEW));
    EXPECT_EQ(Doc().PageCurves().size(), 1u);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(FileCommandsTest, ExportWritesThePageWithThePlotExtension)
{
    auto pCurve = MakeCurve({{0, 0}, {400, 0}}, TOOL_PEN);
    Doc().PageCurves().push_back(std::move(pCurve));
    Doc().m_nMode = MODE_SEL_CURVE;
    Frame().UpdateModeButtons();
    // "out" has no extension, so the export appends .plt.
    m_pDialogs->m_aPaths.push_back(m_dir.File("out"));
    ASSERT_TRUE(Run(ID_EXPORT_PLT));
    EXPECT_TRUE(LastRequest().bSave);
    // The one pen line is written in world units, and the text ends with CRLF.
    EXPECT_EQ(ReadTestFile(m_dir.File("out.plt")), "IN;SP1;PU0,0;PD0,0,400,0;SP0;PU;PG;\r\n");
    EXPECT_EQ(Doc().m_nMode, MODE_NONE);
    EXPECT_FALSE(Frame().TopBar().GetCheck(ID_SEL_CURVE));

    // The extension made the name of a file that exists: asked first; No keeps it.
    WriteTestFile(m_dir.File("keep.plt"), "old");
    m_pDialogs->m_aPaths.push_back(m_dir.File("keep"));
    // IDNO answers the overwrite question. The old content must survive, and exactly one message
    // must have been shown.
    m_messages.QueueAnswer(IDNO);
    ASSERT_TRUE(Run(ID_EXPORT_PLT));
    EXPECT_EQ(ReadTestFile(m_dir.File("keep.plt")), "old");
    ASSERT_EQ(m_messages.Calls().size(), 1u);
    EXPECT_NE(m_messages.Calls()[0].strText.find("已存在"), std::string::npos);
}

TEST_F(FileCommandsTest, UndoAndRedoThroughTheirCommands)
{
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 400)));
    Doc().SaveUndoSnapshot();
    // Curve selection is set first, so the checks after undo can show both the mode and the button
    // reset.
    Doc().m_nMode = MODE_SEL_CURVE;
    Frame().UpdateModeButtons();
    ASSERT_TRUE(Frame().TopBar().GetCheck(ID_SEL_CURVE));
    ASSERT_TRUE(Run(ID_EDIT_UNDO));
    EXPECT_TRUE(Doc().PageCurves().empty());
    // Undo loads like a file: mode 0, and the buttons say so.
    EXPECT_EQ(Doc().m_nMode, MODE_NONE);
    EXPECT_FALSE(Frame().TopBar().GetCheck(ID_SEL_CURVE));
    ASSERT_TRUE(Run(ID_EDIT_REDO));
    EXPECT_EQ(Doc().PageCurves().size(), 1u);
}

TEST_F(FileCommandsTest, AboutBoxAndHelpCompanions)
{
    ASSERT_TRUE(Run(ID_APP_ABOUT));
    EXPECT_EQ(m_pDialogs->m_aModal, std::vector<std::string>{"AboutDlg"});

    // The help commands look in the executable folder, here the temp folder, which holds no
    // companions yet.
    g_Settings.m_strExeDir = m_dir.Path();
    // Missing companions open nothing and say nothing.
    ASSERT_TRUE(Run(ID_HELP_MANUAL));
    ASSERT_TRUE(Run(ID_HELP_VIDEO));
    EXPECT_TRUE(m_pDialogs->m_aOpened.empty());
    EXPECT_TRUE(m_messages.Calls().empty());

    // Both languages' manuals and both video formats exist at once, so the commands have to choose
    // by language and by format.
    WriteTestFile(m_dir.File("使用说明.txt"), "manual");
    WriteTestFile(m_dir.File("Manual.txt"), "manual");
    WriteTestFile(m_dir.File("demo.mp4"), "video");
    WriteTestFile(m_dir.File("demo.webm"), "video");
    ASSERT_TRUE(Run(ID_HELP_MANUAL));
    // The first manual run, in the language the fixture left, opened 使用说明.txt; in English the run
    // opens Manual.txt.
    g_Settings.m_nLanguage = LANG_ENGLISH;
    ASSERT_TRUE(Run(ID_HELP_MANUAL));
    // With both videos present, the .mp4 is the one opened.
    ASSERT_TRUE(Run(ID_HELP_VIDEO));
    EXPECT_EQ(m_pDialogs->m_aOpened,
              (std::vector<std::string>{m_dir.File("使用说明.txt"), m_dir.File("Manual.txt"),
                                        m_dir.File("demo.mp4")}));
    // A folder that does not exist yields an empty path.
    EXPECT_EQ(FindDemoVideo(m_dir.Path() + "nowhere"), "");
}
} // namespace
