// Start-up and exit as a whole: a project from the command line is drawn in the maximised
// window, the settings outlast the run, and a project that cannot be read ends the start.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "app/Splash.h"
#include "app/TAVIApp.h"
#include "app/frame/MainFrame.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/GeomUtil.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"
#include "tests/app/AppTestUtil.h"

namespace
{
class AppStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copies the translation file into the temporary pack directory that NewApp points each
        // app at.
        std::filesystem::copy_file(TAVI_TRANSLATION, m_packDir.File(CTAVIApp::kTranslationFile));
        // Removes the settings file so no test starts from settings left by an earlier run.
        std::filesystem::remove(UserDataDir() + "setting.ini");
    }
    void TearDown() override
    {
        FlushDeletes();
        std::filesystem::remove(UserDataDir() + "setting.ini");
    }

    // Each test gives its app its own instance name and the temporary pack directory.
    std::unique_ptr<CTAVIApp> NewApp(const char* pszInstance)
    {
        auto pApp = std::make_unique<CTAVIApp>();
        pApp->SetPackDirForTest(m_packDir.Path());
        pApp->SetInstanceNameForTest(pszInstance);
        return pApp;
    }

    CSettingsScope m_scope;
    CTempDir m_packDir;
    CTempDir m_dataDir;
    // Collects the texts of the message boxes the app shows; the tests check it to tell whether a
    // start reported an error.
    CMessageBoxRecorder m_recorder;
};

TEST_F(AppStartTest, ProjectOnTheCommandLineIsDrawnAndSettingsPersist)
{
    const std::string strProject = m_dataDir.File("plate.mprj3");
    {
        CTAVIDoc doc;
        auto pCurve = std::make_unique<CCurve>();
        // A closed triangle: the last point repeats the first.
        pCurve->Pts() = {{4000, 4000}, {36000, 4000}, {36000, 24000}, {4000, 4000}};
        pCurve->m_nTool = TOOL_KNIFE;
        pCurve->CheckClosed();
        pCurve->CalcBoundingBox();
        doc.PageCurves().push_back(std::move(pCurve));
        ASSERT_TRUE(doc.OnSaveDocument(strProject));
    }

    auto pApp = NewApp("tavi_test_start");
    // -nologo switches the splash off, which the next checks confirm.
    ASSERT_TRUE(pApp->InitInstance({"tavi", "-nologo", QString::fromStdString(strProject)}));
    EXPECT_TRUE(m_recorder.Texts().empty());
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CMainFrame* pFrame = pApp->MainFrame();
    EXPECT_TRUE(pFrame->isMaximized());
    EXPECT_EQ(pFrame->windowTitle(), QStringLiteral("plate.mprj3 - TAVI"));
    EXPECT_EQ(pApp->Document()->GetPathName(), strProject);
    ASSERT_EQ(pApp->Document()->PageCurves().size(), 1u);

    CTAVIView* pView = pFrame->MainView();
    // Pumps events until the width held in g_Settings matches the view's width, before the view is
    // drawn.
    ASSERT_TRUE(PumpUntil([&] { return g_Settings.m_nClientW == pView->width(); }));
    pView->Redraw();
    const QImage& image = pView->BackBuffer();
    for (const CPoint& pt : pApp->Document()->PageCurves()[0]->Pts())
    {
        const CPoint s = WorldToScreen(pt.x, pt.y);
        ASSERT_TRUE(image.rect().contains(s.x, s.y));
        // The pixel is masked to its low 24 bits; in QImage's 0xAARRGGBB layout 0x0000FF is pure
        // blue, the color expected at each corner of the knife curve.
        EXPECT_EQ(image.pixel(s.x, s.y) & 0xFFFFFF, 0x0000FFu);
    }
    // The stroke fonts were written for the label text, with their licence.
    EXPECT_TRUE(FileExists(g_Settings.m_strFontHzPath));
    EXPECT_TRUE(FileExists(FolderOf(g_Settings.m_strFontHzPath) + "ARPHICPL.TXT"));
    EXPECT_EQ(FolderOf(g_Settings.m_strFontEnPath), UserDataDir());

    g_Settings.m_nPieceDistance = 27;
    EXPECT_EQ(pApp->ExitInstance(0), 0);
    EXPECT_TRUE(g_Settings.m_bExiting);
    pApp.reset();

    // The value in memory goes back to 14, so reading 27 after the next start shows that
    // ExitInstance saved it and InitInstance loaded it.
    g_Settings.m_nPieceDistance = 14;
    auto pNext = NewApp("tavi_test_start");
    ASSERT_TRUE(pNext->InitInstance({"tavi", "-nologo"}));
    EXPECT_EQ(g_Settings.m_nPieceDistance, 27);
    EXPECT_FALSE(g_Settings.m_bExiting);
    pNext->ExitInstance(0);
}

TEST_F(AppStartTest, AProjectThatCannotBeReadEndsTheStart)
{
    const std::string strProject = m_dataDir.File("broken.mprj3");
    WriteTestFile(strProject, "not a project");
    auto pApp = NewApp("tavi_test_broken");
    // The switch also works with two dashes; the start must fail with exactly one message box.
    EXPECT_FALSE(pApp->InitInstance({"tavi", "--nologo", QString::fromStdString(strProject)}));
    EXPECT_EQ(m_recorder.Texts().size(), 1u);
}

TEST_F(AppStartTest, SplashComesWithTheWindowUnlessSwitchedOff)
{
    auto pApp = NewApp("tavi_test_splash");
    // No switch on the command line, so the splash is expected to be showing.
    ASSERT_TRUE(pApp->InitInstance({"tavi"}));
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    CSplashWnd::Current()->HideSplash();
    pApp->ExitInstance(0);
    CSplashWnd::EnableSplash(FALSE);
}

TEST(CommandLine, ProjectPathAndSplashSwitch)
{
    struct Case
    {
        QStringList args;
        bool bSplash;
        const char* pszFile;
    };
    // The first argument that is not a switch is the project, so later ones such as c.mprj3 are
    // ignored; the splash switch matches with one or two dashes and in any case; an unknown switch
    // such as -x neither names a file nor turns the splash off.
    const Case aCases[] = {
        {{"tavi"}, true, ""},
        {{"tavi", "/p/a.mprj3"}, true, "/p/a.mprj3"},
        {{"tavi", "-nologo", "a.mprj3"}, false, "a.mprj3"},
        {{"tavi", "b.mprj3", "--NoLogo", "c.mprj3"}, false, "b.mprj3"},
        {{"tavi", "-x"}, true, ""},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CCommandLineInfo info = CTAVIApp::ParseCommandLine(c.args);
        EXPECT_EQ(info.bShowSplash, c.bSplash);
        EXPECT_EQ(info.strFileName, c.pszFile);
    }
}
} // namespace
