// Status-bar prompts: every prompt of the command table shows in the status bar while an entry
// or a button of its command is hovered, wherever the entry is (main menu, right-button
// menus and their submenus, tool bar, control panel), in either language, and goes again when
// the pointer leaves or the menu closes.
#include <cstdlib>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTranslator>

#include "app/commands/CommandIds.h"
#include "app/commands/CommandTable.h"
#include "app/commands/MenuTable.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
// The prompt part of a table text: the part before "\n".
QString PromptOf(const char* pszPrompt)
{
    const QString strPrompt = QString::fromUtf8(pszPrompt);
    const qsizetype nBreak = strPrompt.indexOf('\n');
    return nBreak < 0 ? strPrompt : strPrompt.left(nBreak);
}

bool MenuHolds(const CMenuResource& menu, int nId)
{
    for (const CMenuItem& item : menu.items)
    {
        if (item.kind == CMenuItem::Command && item.nId == nId)
            return true;
    }
    return false;
}

QMenu* OpenMenu()
{
    QWidget* pPopup = QApplication::activePopupWidget();
    return qobject_cast<QMenu*>(pPopup);
}

// The way from a menu to the entry of nId: the submenu entries, then the entry itself.
bool PathTo(QMenu* pMenu, int nId, std::vector<std::pair<QMenu*, QAction*>>& path)
{
    for (QAction* pAction : pMenu->actions())
    {
        if (QMenu* pSub = pAction->menu())
        {
            path.emplace_back(pMenu, pAction);
            if (PathTo(pSub, nId, path))
                return true;
            path.pop_back();
        }
        else if (pAction->property("tavi_command").toInt() == nId)
        {
            path.emplace_back(pMenu, pAction);
            return true;
        }
    }
    return false;
}

class CommandPromptTest : public FrameTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        // The window's texts are those of the language it is built in.
        if (GetParam() == LANG_ENGLISH)
        {
            ASSERT_TRUE(m_translator.load(QString::fromUtf8(TAVI_TRANSLATION)));
            QCoreApplication::installTranslator(&m_translator);
            m_bTranslator = true;
        }
        FrameTest::SetUp();
        g_Settings.m_nLanguage = GetParam();
        ShowFrame();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }

    void TearDown() override
    {
        CloseMenus();
        FrameTest::TearDown();
        if (m_bTranslator)
            QCoreApplication::removeTranslator(&m_translator);
    }

    QString Expected(const CCommandInfo& info) const
    {
        return PromptOf(GetParam() == LANG_ENGLISH ? info.pszPromptEn : info.pszPrompt);
    }
    QString Shown() { return Frame().statusBar()->currentMessage(); }

    static void CloseMenus()
    {
        while (QMenu* pMenu = OpenMenu())
            pMenu->close();
        FlushDeletes();
    }

    // Opens a menu resource as the program does; the menu that holds nId is then the active
    // popup.
    void Open(int nMenuId, int nId)
    {
        QWidget* pView = Frame().MainView();
        const QPoint ptEmpty(pView->width() - 40, pView->height() - 40);
        switch (nMenuId)
        {
        case IDR_MAINFRAME:
        {
            // A click on the title of the top-level menu that holds the entry.
            QMenuBar* pBar = Frame().menuBar();
            for (QAction* pTitle : pBar->actions())
            {
                std::vector<std::pair<QMenu*, QAction*>> path;
                if (pTitle->menu() && PathTo(pTitle->menu(), nId, path))
                {
                    QTest::mouseClick(pBar, Qt::LeftButton, {},
                                      pBar->actionGeometry(pTitle).center());
                    break;
                }
            }
            break;
        }
        case RMENU_LINE:
        case RMENU_PIECE:
        case IDR_MENU_TOOLS:
            Doc().m_nMode = nMenuId == RMENU_LINE    ? MODE_SEL_CURVE
                            : nMenuId == RMENU_PIECE ? MODE_SEL_PIECE
                                                     : MODE_NONE;
            QTest::mouseClick(pView, Qt::RightButton, {}, ptEmpty);
            break;
        case RMENU_LIST:
            QTest::mouseClick(Frame().ListView(), Qt::RightButton, {}, QPoint(20, 20));
            break;
        case IDM_DRAWTOOL:
            Run(ID_DRAW_TOOL_MENU);
            break;
        case IDR_MENU_SEQ:
            Run(ID_SEQUENCE_MENU);
            break;
        default:
            ADD_FAILURE() << "the test opens no menu " << nMenuId;
            return;
        }
        EXPECT_TRUE(PumpUntil([] { return OpenMenu() && OpenMenu()->isVisible(); }, 10000));
    }

    // Moves the pointer onto the entry of nId in the open menu, through its submenus.
    void HoverEntry(int nId)
    {
        QMenu* pMenu = OpenMenu();
        ASSERT_NE(pMenu, nullptr);
        std::vector<std::pair<QMenu*, QAction*>> path;
        ASSERT_TRUE(PathTo(pMenu, nId, path));
        for (const auto& [pIn, pAction] : path)
        {
            ASSERT_TRUE(PumpUntil([pIn] { return pIn->isVisible(); }, 10000));
            ASSERT_TRUE(pAction->isEnabled());
            const QRect rcEntry = pIn->actionGeometry(pAction);
            // Two steps, as a pointer travels: a menu takes the first move after it opened
            // for the one that opened it.
            QTest::mouseMove(pIn, rcEntry.center() - QPoint(0, 2));
            QTest::mouseMove(pIn, rcEntry.center());
            if (pAction->menu())
            {
                ASSERT_TRUE(PumpUntil([pAction] { return pAction->menu()->isVisible(); }, 10000));
            }
        }
    }

    QTranslator m_translator;
    bool m_bTranslator = false;
};

// A set-up that stops before the window is built (the translation did not load) leaves the
// tear-down no document to detach and no window to close: that test fails alone instead of
// ending the whole run, and the shared state is still put back for the tests after it. A
// tear-down that reached for the missing document would crash, so it runs in a child
// process, started afresh: this one has threads running, which a fork would leave behind.
TEST(FrameTestTearDown, FollowsASetUpThatStoppedBeforeTheWindow)
{
    struct CStoppedEarly : FrameTest
    {
        using FrameTest::TearDown;
        void TestBody() override {}
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CStoppedEarly test;
            g_arrUndo.resize(2);
            g_nUndoPos = 1;
            g_nMachineState = MS_WORKING;
            g_Settings.m_bSimStop = TRUE;
            test.TearDown();
            const bool bRestored = g_arrUndo.empty() && g_nUndoPos == 0 &&
                                   g_nMachineState == MS_DISCONNECTED && !g_Settings.m_bSimStop;
            std::_Exit(bRestored ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_P(CommandPromptTest, EveryPromptShowsWhileItsEntryOrButtonIsHovered)
{
    // The entries do their work on a page with something on it.
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 400)));
    for (const CCommandInfo& info : CommandTable())
    {
        if (!*info.pszPrompt)
            continue;
        SCOPED_TRACE(info.nId);
        const QString strPrompt = Expected(info);
        ASSERT_FALSE(strPrompt.isEmpty());
        int nPlaces = 0;

        for (const CMenuResource& menu : MenuResources())
        {
            if (!MenuHolds(menu, info.nId))
                continue;
            SCOPED_TRACE(menu.nId);
            ++nPlaces;
            Open(menu.nId, info.nId);
            HoverEntry(info.nId);
            EXPECT_TRUE(PumpUntil([&] { return Shown() == strPrompt; }, 5000))
                << Shown().toStdString() << " instead of " << strPrompt.toStdString();
            // Closed, the menu takes its prompt with it (the widget the pointer is then over
            // may show its own).
            CloseMenus();
            EXPECT_TRUE(PumpUntil([&] { return Shown() != strPrompt; }, 5000));
        }

        for (QAbstractButton* pButton : Frame().Actions().BoundButtons(info.nId))
        {
            SCOPED_TRACE(pButton->text().toStdString());
            ++nPlaces;
            ASSERT_TRUE(pButton->isVisible());
            QTest::mouseMove(pButton, pButton->rect().center());
            EXPECT_TRUE(PumpUntil([&] { return Shown() == strPrompt; }, 5000))
                << Shown().toStdString() << " instead of " << strPrompt.toStdString();
            // Off the button onto the drawing, and the prompt goes.
            QTest::mouseMove(Frame().MainView(), Frame().MainView()->rect().center());
            EXPECT_TRUE(PumpUntil([&] { return Shown().isEmpty(); }, 5000))
                << Shown().toStdString();
        }
        EXPECT_GT(nPlaces, 0) << "a prompt that nothing shows";
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, CommandPromptTest,
                         ::testing::Values(LANG_CHINESE, LANG_ENGLISH),
                         [](const ::testing::TestParamInfo<int>& param)
                         { return param.param == LANG_ENGLISH ? "English" : "Chinese"; });
} // namespace
