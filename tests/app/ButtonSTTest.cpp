// The image push button: its press and release reports, the icon each state shows, check
// mode, and the icon set behind it; with the colour button, the lit look of a press dragged
// off the button.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "app/commands/CommandIds.h"
#include "app/commands/CommandTable.h"
#include "app/dialogs/ButtonClr.h"
#include "app/panel/ButtonST.h"
#include "app/panel/IconSet.h"
#include "app/panel/MyTopDlgBar.h"
#include "app/panel/ShadeButtonST.h"
#include "tests/app/AppTestUtil.h"

namespace
{
// One report as the sink received it: the button id, and true for a press or false for a release.
// The defaulted == lets whole vectors of reports be compared in EXPECT_EQ.
struct Report
{
    int nId;
    bool bDown;
    bool operator==(const Report&) const = default;
};

// A window that records the reports its buttons send.
class CReportSink : public QWidget
{
public:
    std::vector<Report> m_aReports;

protected:
    // Catches CJogButtonEvent by its registered type before QWidget::event sees it. The event is
    // recorded, accepted and answered with true so it goes no further. Every other event goes to
    // the base class.
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == CJogButtonEvent::EventType())
        {
            const auto* pReport = static_cast<CJogButtonEvent*>(pEvent);
            m_aReports.push_back({pReport->Id(), pReport->IsDown()});
            pEvent->accept();
            return true;
        }
        return QWidget::event(pEvent);
    }
};

// The window holds a box that holds the button, plus a line edit that can take focus away from it.
// The button has id 1049 and icon 160 with 0 as its second icon.
class ButtonSTTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sink.resize(300, 200);
        auto* pLayout = new QVBoxLayout(&m_sink);
        // A container between the button and the window passes the reports on.
        auto* pBox = new QWidget(&m_sink);
        auto* pBoxLayout = new QVBoxLayout(pBox);
        // Button and line edit are parented into m_sink's widget tree, so they are deleted
        // together with m_sink when the fixture ends.
        m_pButton = new CButtonST(pBox);
        m_pButton->SetDlgCtrlID(1049);
        m_pButton->SetIcon(160, 0);
        // StrongFocus lets a press give the button focus, which the focus-taken case of
        // EveryWayAPressEndsReportsOneRelease asserts before it ends the press.
        m_pButton->setFocusPolicy(Qt::StrongFocus);
        pBoxLayout->addWidget(m_pButton);
        m_pOther = new QLineEdit(&m_sink);
        pLayout->addWidget(pBox);
        pLayout->addWidget(m_pOther);
        m_sink.show();
        m_sink.activateWindow();
        // The tests depend on activation and focus changes, which need an active window; if it
        // never activates, the ASSERT stops the test in SetUp.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_sink));
    }

    void Press() { QTest::mousePress(m_pButton, Qt::LeftButton, {}, Centre()); }
    void Release() { QTest::mouseRelease(m_pButton, Qt::LeftButton, {}, Centre()); }
    // The centre is recomputed from the current rect at each call, so it follows any resize done
    // by the layout.
    QPoint Centre() const { return m_pButton->rect().center(); }

    CReportSink m_sink;
    CButtonST* m_pButton = nullptr;
    QLineEdit* m_pOther = nullptr;
};

// The press and release reports expected from the button given id 1049 in SetUp.
const Report kDown{1049, true};
const Report kUp{1049, false};

TEST_F(ButtonSTTest, PressAndReleaseAreReportedOnceEachBeforeTheClick)
{
    // Records how many reports existed at each clicked signal: {2} means exactly one click,
    // emitted after both the press and the release were reported.
    std::vector<std::size_t> aReportsAtClick;
    QObject::connect(m_pButton, &QPushButton::clicked,
                     [&] { aReportsAtClick.push_back(m_sink.m_aReports.size()); });
    Press();
    EXPECT_EQ(m_sink.m_aReports, (std::vector<Report>{kDown}));
    Release();
    EXPECT_EQ(m_sink.m_aReports, (std::vector<Report>{kDown, kUp}));
    // The button's own handling (the click) comes after the release was reported.
    EXPECT_EQ(aReportsAtClick, (std::vector<std::size_t>{2}));

    // The other mouse buttons press nothing.
    QTest::mousePress(m_pButton, Qt::RightButton, {}, Centre());
    // A right press and release must add no report; the count stays at the 2 from the left click.
    QTest::mouseRelease(m_pButton, Qt::RightButton, {}, Centre());
    EXPECT_EQ(m_sink.m_aReports.size(), 2u);
}

TEST_F(ButtonSTTest, ReleaseOutsideTheButtonIsStillReported)
{
    Press();
    // (-50, -50) lies above and left of the button's rect, so the release below happens off the
    // button.
    QTest::mouseMove(m_pButton, QPoint(-50, -50));
    QTest::mouseRelease(m_pButton, Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_EQ(m_sink.m_aReports, (std::vector<Report>{kDown, kUp}));
}

TEST_F(ButtonSTTest, DoubleClickIsPressReleasePressRelease)
{
    // What the window system delivers: press, release, double-click press, release.
    QTest::mouseClick(m_pButton, Qt::LeftButton, {}, Centre());
    QTest::mouseDClick(m_pButton, Qt::LeftButton, {}, Centre());
    // After mouseClick and mouseDClick, this release ends the second press and yields the second
    // kUp.
    Release();
    EXPECT_EQ(m_sink.m_aReports, (std::vector<Report>{kDown, kUp, kDown, kUp}));
}

TEST_F(ButtonSTTest, EveryWayAPressEndsReportsOneRelease)
{
    // A name for SCOPED_TRACE, and an action that ends a press without any mouse release.
    struct Case
    {
        const char* pszName;
        std::function<void()> fnEnd;
    };
    const Case aCases[] = {
        {"focus taken", [&] { m_pOther->setFocus(Qt::OtherFocusReason); }},
        {"window deactivated",
         [&]
         {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(&m_sink, &deactivate);
         }},
        {"button disabled", [&] { m_pButton->setEnabled(false); }},
        {"button hidden", [&] { m_pButton->hide(); }},
        {"window hidden", [&] { m_sink.hide(); }},
    };
    // Each case first undoes what the previous one may have changed: window shown, button shown
    // and enabled, window active again, and reports cleared.
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        m_sink.show();
        m_pButton->show();
        m_pButton->setEnabled(true);
        m_sink.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_sink));
        m_sink.m_aReports.clear();
        Press();
        // Ensures the press really moved focus to the button, so taking focus away in the first
        // case means something.
        ASSERT_TRUE(m_pButton->hasFocus());
        c.fnEnd();
        EXPECT_EQ(m_sink.m_aReports, (std::vector<Report>{kDown, kUp}));
        // The release that comes later, if it comes at all, reports nothing more.
        Release();
        EXPECT_EQ(m_sink.m_aReports, (std::vector<Report>{kDown, kUp}));
    }
}

TEST_F(ButtonSTTest, PushButtonShowsItsOtherIconOnlyWhileHoveredOrPressed)
{
    // With (161, 160), the test expects 160 at rest and 161 while the button is hovered or
    // pressed.
    m_pButton->SetIcon(161, 160);
    EXPECT_EQ(m_pButton->ShownIconId(), 160);
    // Enter and leave are sent straight to the button, so the hover state does not depend on where
    // the real pointer happens to be.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(m_pButton, &enter);
    EXPECT_TRUE(m_pButton->IsHover());
    EXPECT_EQ(m_pButton->ShownIconId(), 161);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_pButton, &leave);
    EXPECT_FALSE(m_pButton->IsHover());
    EXPECT_EQ(m_pButton->ShownIconId(), 160);
    Press();
    EXPECT_EQ(m_pButton->ShownIconId(), 161);
    Release();

    // (n, 0): the same icon in every state.
    m_pButton->SetIcon(162, 0);
    EXPECT_EQ(m_pButton->ShownIconId(), 162);
    Press();
    EXPECT_EQ(m_pButton->ShownIconId(), 162);
    Release();
    // A number without an icon shows nothing, and paints without one.
    m_pButton->SetIcon(999, 0);
    EXPECT_EQ(m_pButton->ShownIconId(), 0);
    // Forces a synchronous paint while no icon is shown; the check is that it returns.
    m_pButton->repaint();
}

TEST_F(ButtonSTTest, APressDraggedOffIsDarkWhileThePointerIsOutside)
{
    m_pButton->SetIcon(161, 160);
    // Both new buttons are children of m_sink, so they are deleted along with it.
    auto* pShaded = new CShadeButtonST(QStringLiteral("GO"), &m_sink);
    auto* pColour = new CButtonClr(QStringLiteral("3"), &m_sink);
    pColour->SetBkColor(RGB(200, 0, 0));
    pColour->SetActiveBkColor(RGB(200, 0, 0));
    // Added to m_sink's top layout, below the box and the line edit.
    for (QWidget* pButton : {static_cast<QWidget*>(pShaded), static_cast<QWidget*>(pColour)})
        m_sink.layout()->addWidget(pButton);
    struct Case
    {
        const char* pszName;
        QPushButton* pButton;
        std::function<bool()> fnLit;
    };
    const Case aCases[] = {
        {"image", m_pButton, [&] { return m_pButton->IsHover(); }},
        {"shaded", pShaded, [&] { return pShaded->IsHover(); }},
        {"colour", pColour, [&] { return pColour->IsHover(); }},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        QPushButton* pButton = c.pButton;
        // Waits until the layout has shown the new buttons and given them a real width, so centre
        // and outside points are distinct.
        ASSERT_TRUE(PumpUntil([&] { return pButton->isVisible() && pButton->width() > 8; }));
        int nClicks = 0;
        QObject::connect(pButton, &QPushButton::clicked, [&] { ++nClicks; });
        const QPoint ptIn = pButton->rect().center();
        // ptOut is 30 pixels past the right edge at the centre's height; for a 100-pixel-wide
        // button with centre (49, 12), it is (130, 12).
        const QPoint ptOut(pButton->width() + 30, ptIn.y());
        // Parking the pointer on the line edit leaves the button unhovered, and its grab becomes
        // the unlit reference image.
        QTest::mouseMove(m_pOther, m_pOther->rect().center());
        ASSERT_FALSE(c.fnLit());
        const QImage dark = pButton->grab().toImage();

        QTest::mouseMove(pButton, ptIn);
        EXPECT_TRUE(c.fnLit());
        QTest::mousePress(pButton, Qt::LeftButton, {}, ptIn);
        ASSERT_TRUE(pButton->isDown());
        // Dragged off: neither pressed nor lit, as if never touched.
        QTest::mouseMove(pButton, ptOut);
        EXPECT_FALSE(pButton->isDown());
        EXPECT_FALSE(c.fnLit());
        EXPECT_EQ(pButton->grab().toImage(), dark);
        // Dragged back: pressed again, still unlit; off again and let go there: no click.
        QTest::mouseMove(pButton, ptIn);
        EXPECT_TRUE(pButton->isDown());
        EXPECT_FALSE(c.fnLit());
        QTest::mouseMove(pButton, ptOut);
        QTest::mouseRelease(pButton, Qt::LeftButton, {}, ptOut);
        EXPECT_EQ(nClicks, 0);
        EXPECT_FALSE(c.fnLit());
        EXPECT_EQ(pButton->grab().toImage(), dark);
        // Qt's own leave, once the button is up, changes nothing.
        QTest::mouseMove(pButton, ptOut);
        EXPECT_FALSE(c.fnLit());

        // Off and back, then let go over the button: a click, and lit as the pointer is on it.
        QTest::mouseMove(pButton, ptIn);
        ASSERT_TRUE(c.fnLit());
        QTest::mousePress(pButton, Qt::LeftButton, {}, ptIn);
        QTest::mouseMove(pButton, ptOut);
        QTest::mouseMove(pButton, ptIn);
        QTest::mouseRelease(pButton, Qt::LeftButton, {}, ptIn);
        EXPECT_EQ(nClicks, 1);
        EXPECT_TRUE(c.fnLit());
        // Moving off at the end leaves the button unlit, as the next iteration's ASSERT_FALSE
        // requires.
        QTest::mouseMove(m_pOther, m_pOther->rect().center());
        EXPECT_FALSE(c.fnLit());
    }
}

TEST_F(ButtonSTTest, CheckButtonShowsItsIconByTheCheckAlone)
{
    // Outside check mode a check is ignored.
    m_pButton->SetCheck(1);
    EXPECT_EQ(m_pButton->GetCheck(), 0);

    m_pButton->SetCheckBoxMode(true);
    // In check mode, (171, 170) shows 170 while unchecked and 171 while checked, whatever the
    // hover state.
    m_pButton->SetIcon(171, 170);
    EXPECT_EQ(m_pButton->ShownIconId(), 170);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(m_pButton, &enter);
    EXPECT_EQ(m_pButton->ShownIconId(), 170);
    // Any nonzero value is stored as 1 in check mode: 2 reads back as 1.
    m_pButton->SetCheck(2);
    EXPECT_EQ(m_pButton->GetCheck(), 1);
    EXPECT_EQ(m_pButton->ShownIconId(), 171);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_pButton, &leave);
    EXPECT_EQ(m_pButton->ShownIconId(), 171);
    m_pButton->SetCheck(0);
    EXPECT_EQ(m_pButton->ShownIconId(), 170);

    // A click toggles the check at once and still reports press and release.
    int nClicks = 0;
    QObject::connect(m_pButton, &QPushButton::clicked, [&] { ++nClicks; });
    // mouseClick sends both press and release, so the check goes from 0 to 1, clicked fires once,
    // and the sink gets kDown then kUp.
    QTest::mouseClick(m_pButton, Qt::LeftButton, {}, Centre());
    EXPECT_EQ(m_pButton->GetCheck(), 1);
    EXPECT_EQ(nClicks, 1);
    EXPECT_EQ(m_sink.m_aReports, (std::vector<Report>{kDown, kUp}));
}

TEST_F(ButtonSTTest, ToolTipIsShownOnlyWhenActive)
{
    // The second argument decides whether the text becomes the visible tooltip. With false the
    // tooltip is cleared, but TooltipText still returns the text.
    m_pButton->SetTooltipText(QStringLiteral("Open"), true);
    EXPECT_EQ(m_pButton->toolTip(), "Open");
    m_pButton->SetTooltipText(QStringLiteral("Save"), false);
    EXPECT_EQ(m_pButton->toolTip(), "");
    EXPECT_EQ(m_pButton->TooltipText(), "Save");
}

TEST(IconSet, EveryIconTheProgramNamesIsThereAndDrawsSharpAtAnyScale)
{
    // The icon ids the program uses; 167 is a gap in the range, and the end of the test checks
    // that it is absent.
    const int anIcons[] = {160, 161, 162, 163, 164, 165, 166, 168, 169, 170, 171, 172, 173, 174,
                           175, 176, 177, 178, 180, 181, 182, 183, 184, 185, 186, 225, 229};
    for (const int nIcon : anIcons)
    {
        SCOPED_TRACE(nIcon);
        ASSERT_TRUE(HasIcon(nIcon));
        for (const qreal dDpr : {1.0, 1.5, 2.0})
        {
            // Asks for a 32-pixel logical icon at each device pixel ratio; at 1.5 the expected
            // width is qRound(48.0) = 48 physical pixels.
            const QPixmap pixmap = IconPixmap(nIcon, 32, dDpr);
            // Drawn at the screen's own pixels, not scaled up from a small picture.
            EXPECT_EQ(pixmap.width(), qRound(32 * dDpr));
            EXPECT_EQ(pixmap.devicePixelRatio(), dDpr);
            const QImage image = pixmap.toImage();
            // Counts pixels with alpha above 128; requiring more than one row's width, e.g. 65 at
            // ratio 2.0 where the width is 64, rules out an empty or nearly blank picture.
            int nInk = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    nInk += qAlpha(image.pixel(x, y)) > 128;
            EXPECT_GT(nInk, image.width()) << "the icon draws something";
        }
    }
    EXPECT_FALSE(HasIcon(0));
    EXPECT_FALSE(HasIcon(167));
    // An id without an icon gives a null pixmap rather than a placeholder.
    EXPECT_TRUE(IconPixmap(167, 32, 1.0).isNull());
}

TEST(IconSet, CommandTableNamesTheIconsOfTheBarsAndMenus)
{
    // Every icon a command names exists.
    for (const CCommandInfo& info : CommandTable())
    {
        // Only commands whose icon name is not empty are checked.
        if (*info.pszIcon)
        {
            EXPECT_TRUE(HasIcon(CommandIconId(info))) << info.nId;
        }
    }
    // Each button id of the top bar must map to a nonzero icon.
    for (const int nId : CMyTopDlgBar::kButtonIds)
        EXPECT_NE(CommandIconId(nId), 0) << nId;
    EXPECT_EQ(CommandIconId(ID_START), 160);
    EXPECT_EQ(CommandIconId(ID_PAUSE), 161);
    EXPECT_EQ(CommandIconId(ID_STOP), 162);
    EXPECT_EQ(CommandIconId(ID_ADD_SLOT), 229);
    // ID_PAGE1 names no icon and maps to 0.
    EXPECT_EQ(CommandIconId(ID_PAGE1), 0);
}
} // namespace
