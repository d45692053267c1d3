// The English translation: loaded by name beside the executable at every start, reported
// when it cannot be loaded, used in language 1 only; menus, tool bar and status bar built in
// either language; every command text translated.
#include <filesystem>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTranslator>

#include "app/Splash.h"
#include "app/TAVIApp.h"
#include "app/commands/CommandIds.h"
#include "app/commands/CommandTable.h"
#include "app/commands/MenuTable.h"
#include "app/frame/MainStatusBar.h"
#include "app/panel/MyTopDlgBar.h"
#include "support/TempDir.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
// Translates the splash subtitle in the "CSplashWnd" context through the translators installed at
// the time; with none that matches, the Chinese source comes back unchanged.
QString SplashText()
{
    return QCoreApplication::translate("CSplashWnd", "模板切割工作站");
}

// m_dir holds a copy of the real translation under the application's file name; m_brokenDir
// receives an unreadable file in the first test.
class TranslationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(TAVI_TRANSLATION, m_dir.File(CTAVIApp::kTranslationFile));
        // Disabled so that no splash appears while applications and frames are built.
        CSplashWnd::EnableSplash(FALSE);
    }

    CSettingsScope m_scope;
    CTempDir m_dir;
    CTempDir m_brokenDir;
};

TEST_F(TranslationTest, MissingOrBrokenTranslationIsReportedInEveryLanguage)
{
    // Content that is no translation, so loading it must fail rather than install it.
    WriteTestFile(m_brokenDir.File(CTAVIApp::kTranslationFile), "MZ\x90 not a translation");
    CTempDir noFile;
    // Two failure cases: a directory with no translation file, and one whose file cannot be
    // loaded.
    for (const std::string& strDir : {noFile.Path(), m_brokenDir.Path()})
    {
        for (int nLanguage : {0, 1, 2})
        {
            SCOPED_TRACE(strDir + " " + std::to_string(nLanguage));
            g_Settings.m_nLanguage = nLanguage;
            CMessageBoxRecorder recorder;
            CTAVIApp app;
            app.SetPackDirForTest(strDir);
            app.LoadLanguageDll();
            // Exactly one report, identical in languages 0, 1 and 2; the report itself is not
            // translated.
            EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"加载英文语言包失败!"});
            EXPECT_FALSE(app.UsesEnglishResources());
            // After the failure the Chinese source texts stay in use.
            EXPECT_EQ(SplashText(), "模板切割工作站");
        }
    }
}

TEST_F(TranslationTest, LanguageOneOnlyUsesTheTranslation)
{
    struct Case
    {
        int nLanguage;
        const char* pszExpected;
    };
    for (const Case& c : {Case{0, "模板切割工作站"}, Case{1, "Template cutting workstation"},
                          Case{2, "模板切割工作站"}})
    {
        SCOPED_TRACE(c.nLanguage);
        g_Settings.m_nLanguage = c.nLanguage;
        CMessageBoxRecorder recorder;
        {
            CTAVIApp app;
            app.SetPackDirForTest(m_dir.Path());
            app.LoadLanguageDll();
            // A good translation is loaded without any report in each language.
            EXPECT_TRUE(recorder.Texts().empty());
            EXPECT_EQ(app.UsesEnglishResources(), c.nLanguage == 1);
            EXPECT_EQ(SplashText(), QString::fromUtf8(c.pszExpected));
        }
        // The translation goes with the application.
        EXPECT_EQ(SplashText(), "模板切割工作站");
    }
}

TEST_F(TranslationTest, QtsOwnButtonsFollowTheChineseInterface)
{
    // Qt's own Chinese strings are needed for the check, so without them the test is skipped.
    if (!std::filesystem::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString() +
                                 "/qtbase_zh_CN.qm"))
        GTEST_SKIP() << "Qt's translations are not installed";
    for (int nLanguage : {0, 1})
    {
        SCOPED_TRACE(nLanguage);
        g_Settings.m_nLanguage = nLanguage;
        CTAVIApp app;
        app.SetPackDirForTest(m_dir.Path());
        app.LoadLanguageDll();
        QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Ok | QMessageBox::Cancel);
        // The standard buttons read "OK" and "Cancel" only in language 1; in language 0 Qt's
        // Chinese translation replaces them.
        EXPECT_EQ(box.button(QMessageBox::Ok)->text() == "OK", nLanguage == 1);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text() == "Cancel", nLanguage == 1);
    }
}

TEST_F(TranslationTest, EveryCommandAndMenuTextIsTranslated)
{
    QTranslator translator;
    // Loaded straight from the build's translation file, without an application, so only the
    // file's content is checked.
    ASSERT_TRUE(translator.load(QString::fromUtf8(TAVI_TRANSLATION)));
    for (const CCommandInfo& info : CommandTable())
    {
        SCOPED_TRACE(info.nId);
        // Each command's Chinese text must translate exactly to its English field in the table.
        EXPECT_EQ(translator.translate(kCommandContext, info.pszText).toStdString(),
                  info.pszTextEn);
        // A command with an empty prompt has nothing to translate.
        if (*info.pszPrompt)
        {
            EXPECT_EQ(translator.translate(kCommandContext, info.pszPrompt).toStdString(),
                      info.pszPromptEn);
        }
    }
    for (const CMenuResource& menu : MenuResources())
    {
        for (const CMenuItem& item : menu.items)
        {
            // Menu items without text are skipped.
            if (item.pszText)
            {
                EXPECT_EQ(translator.translate(kMenuContext, item.pszText).toStdString(),
                          item.pszTextEn);
            }
        }
    }
}

TEST_F(TranslationTest, TheWindowIsBuiltInEitherLanguage)
{
    struct Case
    {
        int nLanguage;
        QStringList titles;
        QString strCurveButton;
        QString strCurveTip;
        QString strReady;
        QString strExit;
        QString strCopy;
    };
    const Case aCases[] = {
        {0,
         {"文件(&F)", "Language(&L)", "设置(&S)", "页面(&P)", "帮助(&H)"},
         "选择曲线",
         "选择曲线",
         "就绪",
         "退出(&X)",
         "复制(&C)\tCtrl+C"},
        {1,
         {"&File", "&Language", "&Settings", "&Page", "&Help"},
         "SelCurve",
         "SelCurve",
         "Ready",
         "E&xit",
         "&Copy\tCtrl+C"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nLanguage);
        g_Settings.m_nLanguage = c.nLanguage;
        CMessageBoxRecorder recorder;
        CTAVIApp app;
        app.SetPackDirForTest(m_dir.Path());
        app.LoadLanguageDll();
        CTAVIDoc doc;
        CMainFrame frame(&doc);
        QStringList titles;
        // The top-level menu titles in bar order, mnemonics included.
        for (const QAction* pAction : frame.menuBar()->actions())
            titles << pAction->text();
        EXPECT_EQ(titles, c.titles);
        // The button shows its icon; its caption is its tool tip.
        const CButtonST* pButton = frame.TopBar().Button(ID_SEL_CURVE);
        // The button shows only its icon; its caption is carried by TooltipText and the tool tip.
        EXPECT_TRUE(pButton->text().isEmpty());
        EXPECT_EQ(pButton->TooltipText(), c.strCurveButton);
        EXPECT_EQ(pButton->toolTip(), c.strCurveTip);
        EXPECT_EQ(frame.StatusBar().PaneText(0), c.strReady);
        // The first title is the File menu, whose last entry is Exit.
        const QMenu* pFile = frame.menuBar()->actions()[0]->menu();
        EXPECT_EQ(pFile->actions().back()->text(), c.strExit);
        // The popup is owned here and deleted by the unique_ptr; its second entry is Copy with its
        // shortcut after a tab.
        std::unique_ptr<QMenu> pPieceMenu(frame.Actions().BuildPopup(RMENU_PIECE));
        ASSERT_NE(pPieceMenu, nullptr);
        EXPECT_EQ(pPieceMenu->actions()[1]->text(), c.strCopy);
        // The document's notification target is cleared before the frame and then the document go
        // out of scope.
        doc.SetNotify(nullptr);
    }
}
} // namespace
