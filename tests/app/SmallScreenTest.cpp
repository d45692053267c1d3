// A 1024×768 screen in both languages: the main window with its control panel, tool bar and
// status bar, and every dialog, fit the screen left by a desktop panel and the window
// frame, every control lies inside it, and no text is cut. On a 1024×600 screen the first
// window fits the screen and the panel scrolls to each of its controls.
#include <string>

#include <QAbstractButton>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

#include "tests/app/DialogTable.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
// A 1024×768 screen less a desktop panel, and the frame a window manager draws around a
// window: what a window's own area may take.
const QRect kWorkArea(0, 0, 1024, 740);
const QMargins kWindowFrame(4, 30, 4, 4);
const QRect kClientArea = kWorkArea - kWindowFrame;

std::string Describe(const QWidget* pWidget)
{
    std::string str = pWidget->metaObject()->className();
    const QVariant id = pWidget->property("controlId");
    if (id.isValid())
        str += " " + std::to_string(id.toInt());
    if (!pWidget->objectName().isEmpty())
        str += " " + pWidget->objectName().toStdString();
    if (const auto* pLabel = qobject_cast<const QLabel*>(pWidget))
        str += " \"" + pLabel->text().toStdString() + "\"";
    if (const auto* pButton = qobject_cast<const QAbstractButton*>(pWidget))
        str += " \"" + pButton->text().toStdString() + "\"";
    return str;
}

QRect GlobalRect(const QWidget* pWidget)
{
    return QRect(pWidget->mapToGlobal(QPoint(0, 0)), pWidget->size());
}

// A text that is given less room than it needs is cut.
void ExpectTextFits(const QWidget* pWidget)
{
    const auto* pLabel = qobject_cast<const QLabel*>(pWidget);
    const auto* pButton = qobject_cast<const QAbstractButton*>(pWidget);
    const bool bText = (pLabel && !pLabel->wordWrap() && !pLabel->text().isEmpty()) ||
                       (pButton && !pButton->text().isEmpty());
    if (bText)
    {
        EXPECT_GE(pWidget->width(), pWidget->minimumSizeHint().width()) << Describe(pWidget);
    }
}

// Moves a window so that its own area (inside whatever frame the platform gives it) starts
// at pt.
void PlaceAt(QWidget* pWindow, const QPoint& pt)
{
    pWindow->move(pWindow->pos() + (pt - pWindow->mapToGlobal(QPoint(0, 0))));
}

// The scroll area whose content holds pWidget below pTop, or null.
QScrollArea* ScrollAreaOf(const QWidget* pWidget, const QWidget* pTop)
{
    for (QWidget* p = pWidget->parentWidget(); p && p != pTop; p = p->parentWidget())
    {
        if (auto* pArea = qobject_cast<QScrollArea*>(p))
            return pArea->widget() && pArea->widget()->isAncestorOf(pWidget) ? pArea : nullptr;
    }
    return nullptr;
}

bool HasShownChild(const QWidget* pWidget)
{
    for (const QWidget* pChild : pWidget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    {
        if (!pChild->isWindow() && pChild->isVisible())
            return true;
    }
    return false;
}

// How the controls inside a scroll area are looked at.
enum class EScroll
{
    // As they lie: the content must fit the area's viewport whole.
    None,
    // Each scrolled into view first: the content may be taller than the viewport.
    ToEach,
};

// Every shown control of pTop (windows of their own aside) lies inside its parent and
// inside rcArea on the screen, and its text fits. A control in a scroll area's content must
// also be whole inside the area's viewport, as it lies or once scrolled into view.
void ExpectControlsInside(QWidget* pTop, const QRect& rcArea, EScroll scroll = EScroll::None)
{
    for (QWidget* pWidget : pTop->findChildren<QWidget*>())
    {
        if (pWidget->isWindow() || !pWidget->isVisible())
            continue;
        SCOPED_TRACE(Describe(pWidget));
        ExpectTextFits(pWidget);
        QRect rcVisible = rcArea;
        QScrollArea* pScroll = ScrollAreaOf(pWidget, pTop);
        if (pScroll && scroll == EScroll::ToEach)
        {
            // A group taller than the viewport is seen a part at a time; its controls count.
            if (HasShownChild(pWidget))
                continue;
            pScroll->ensureWidgetVisible(pWidget, 0, 0);
        }
        else
        {
            const QWidget* pParent = pWidget->parentWidget();
            EXPECT_TRUE(pParent->rect().contains(pWidget->geometry()))
                << "at " << pWidget->x() << "," << pWidget->y() << " size " << pWidget->width()
                << "x" << pWidget->height() << " in " << pParent->width() << "x"
                << pParent->height();
        }
        if (pScroll)
            rcVisible &= GlobalRect(pScroll->viewport());
        const QRect rc = GlobalRect(pWidget);
        EXPECT_TRUE(rcVisible.contains(rc))
            << "at " << rc.x() << "," << rc.y() << " size " << rc.width() << "x" << rc.height();
    }
}

class SmallScreenTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { CSplashWnd::EnableSplash(FALSE); }
    void TearDown() override { FlushDeletes(); }

    CSettingsScope m_scope;
    CMessageBoxRecorder m_messages;
};

TEST_P(SmallScreenTest, EveryDialogFitsTheScreen)
{
    CLanguageScope language(GetParam());
    CScriptedDialogs dialogs;
    for (const auto& [pszName, make] : EveryDialog())
    {
        SCOPED_TRACE(pszName);
        std::unique_ptr<QDialog> pDlg = make(dialogs);
        pDlg->show();
        QCoreApplication::processEvents();
        PlaceAt(pDlg.get(), kClientArea.topLeft());
        EXPECT_LE(pDlg->width(), kClientArea.width());
        EXPECT_LE(pDlg->height(), kClientArea.height());
        ExpectControlsInside(pDlg.get(), kClientArea);
        pDlg->reject();
    }
}

TEST_P(SmallScreenTest, MainWindowWithItsPanelFitsTheScreen)
{
    CLanguageScope language(GetParam());
    g_nMachineState = MS_DISCONNECTED;
    CTAVIDoc doc;
    CMainFrame frame(&doc);
    doc.SetNotify(&frame);
    frame.resize(kClientArea.size());
    frame.show();
    frame.OnInitialUpdate();
    ASSERT_TRUE(PumpUntil([&] { return frame.MainView()->height() > 100; }));
    PlaceAt(&frame, kClientArea.topLeft());
    QCoreApplication::processEvents();
    // The window can be as small as the screen.
    EXPECT_LE(frame.minimumSizeHint().height(), kClientArea.height());
    EXPECT_LE(frame.minimumSizeHint().width(), kClientArea.width());
    EXPECT_EQ(frame.size(), kClientArea.size());
    // The whole panel fits: no scroll bar, and nothing of it is looked at scrolled.
    EXPECT_FALSE(PanelScrollArea(frame)->verticalScrollBar()->isVisible());
    ExpectControlsInside(&frame, kClientArea);
    // The parts a user works with the whole time are on the screen without scrolling.
    const QWidget* const aParts[] = {frame.statusBar(), frame.MainView(), frame.ListView()};
    for (const QWidget* pPart : aParts)
    {
        EXPECT_TRUE(kClientArea.contains(GlobalRect(pPart))) << Describe(pPart);
    }
    doc.SetNotify(nullptr);
}

// The first window on a screen lower than the window's design size, with nothing to maximise
// it (no window manager): the window lies inside the screen's free area, the panel shows its
// scroll bar, and every control of the panel (SP6, SP7, GO at its bottom too) and the status
// bar can be reached on the screen.
TEST_P(SmallScreenTest, FirstWindowFitsTheScreenItOpensOn)
{
    CLanguageScope language(GetParam());
    g_nMachineState = MS_DISCONNECTED;
    CTAVIDoc doc;
    CMainFrame frame(&doc);
    doc.SetNotify(&frame);
    // As made: the design size where the screen it opens on has room, and inside its free
    // area.
    const QRect rcScreen = frame.screen()->availableGeometry();
    const QSize sizeWanted = QSize(1024, 700).boundedTo(rcScreen.size());
    EXPECT_EQ(frame.width(), sizeWanted.width());
    EXPECT_EQ(frame.height(), sizeWanted.height());
    EXPECT_TRUE(rcScreen.contains(frame.geometry()))
        << "at " << frame.x() << "," << frame.y() << " on a screen of " << rcScreen.width() << "x"
        << rcScreen.height();

    // The same for the free area of a 1024×600 screen (the test platform's screen is of
    // another size). The window is shown first, so that the frame the platform draws around
    // it is known.
    const QRect rcSmall(0, 0, 1024, 600);
    frame.show();
    frame.OnInitialUpdate();
    frame.FitNormalGeometry(rcSmall);
    EXPECT_TRUE(PumpUntil([&] { return rcSmall.contains(frame.frameGeometry()); }));
    ResizeAndSettle(frame, frame.size());
    EXPECT_FALSE(frame.isMaximized());
    EXPECT_TRUE(PanelScrollArea(frame)->verticalScrollBar()->isVisible());
    ExpectControlsInside(frame.ControlPanelDock(), rcSmall, EScroll::ToEach);
    const QWidget* const aParts[] = {frame.statusBar(), frame.MainView(), frame.ListView(),
                                     &frame.TopBar()};
    for (const QWidget* pPart : aParts)
    {
        EXPECT_TRUE(rcSmall.contains(GlobalRect(pPart))) << Describe(pPart);
    }
    doc.SetNotify(nullptr);
}

// The dock is as wide as the panel, and wider by the scroll bar while the bar shows, whatever
// heights the window went through and wherever the dock was dragged. A bar that showed and hid
// again while the window took its first size once left the dock as wide as with the bar, and
// the view that much narrower. So did a drag to the other side where the docked panel fits:
// the dock floats on its way, lower by its frame, and shows the bar until it docks again.
TEST_P(SmallScreenTest, PanelDockIsAsWideAsThePanelAndItsScrollBar)
{
    CLanguageScope language(GetParam());
    g_nMachineState = MS_DISCONNECTED;
    CTAVIDoc doc;
    CMainFrame frame(&doc);
    doc.SetNotify(&frame);
    frame.resize(1024, 700);
    frame.show();
    frame.OnInitialUpdate();
    QDockWidget* pDock = frame.ControlPanelDock();
    const QWidget* pPanel = frame.ControlPanel();
    const QScrollArea* pScroll = PanelScrollArea(frame);
    const QScrollBar* pBar = pScroll->verticalScrollBar();
    const auto expectDockWidth = [&]
    {
        const int nPanel = pPanel->sizeHint().expandedTo(pPanel->minimumSize()).width();
        EXPECT_EQ(pDock->width(), nPanel + (pBar->isVisible() ? pBar->sizeHint().width() : 0))
            << "scroll bar " << (pBar->isVisible() ? "shown" : "hidden");
    };
    for (const QSize& size : {QSize(1024, 768), QSize(1024, 560), QSize(1024, 740),
                              QSize(1024, 600), QSize(1280, 1024)})
    {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        ResizeAndSettle(frame, size);
        expectDockWidth();
    }

    // Over to the right and back by the grip, at the design size and where the docked panel
    // only just fits (whatever the fonts make of the design size).
    ResizeAndSettle(frame, QSize(1024, 700));
    const int nPanelHeight = pPanel->minimumSizeHint().expandedTo(pPanel->minimumSize()).height();
    const int nJustFits = frame.height() + nPanelHeight - pScroll->viewport()->height();
    for (const int nHeight : {700, nJustFits})
    {
        ResizeAndSettle(frame, QSize(1024, nHeight));
        SCOPED_TRACE(testing::Message() << "1024x" << nHeight);
        if (nHeight == nJustFits)
        {
            ASSERT_FALSE(pBar->isVisible());
        }
        expectDockWidth();
        const int nView = frame.MainView()->width();
        const int y = frame.MainView()->mapTo(&frame, frame.MainView()->rect().center()).y();
        const struct
        {
            const char* pszWhere;
            QPoint pt;
            Qt::DockWidgetArea area;
        } aMoves[] = {{"right edge", {frame.width() - 5, y}, Qt::RightDockWidgetArea},
                      {"left edge", {4, y}, Qt::LeftDockWidgetArea}};
        for (const auto& move : aMoves)
        {
            SCOPED_TRACE(move.pszWhere);
            DragPanel(frame, move.pt);
            ASSERT_TRUE(PumpUntil([&] { return !pDock->isFloating(); }));
            ResizeAndSettle(frame, frame.size());
            EXPECT_EQ(frame.dockWidgetArea(pDock), move.area);
            expectDockWidth();
            // The view has what the dock leaves, as before the move.
            EXPECT_EQ(frame.MainView()->width(), nView);
        }
    }
    doc.SetNotify(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, SmallScreenTest, ::testing::Values(LANG_CHINESE, LANG_ENGLISH),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == LANG_CHINESE ? "Chinese" : "English"; });
} // namespace
