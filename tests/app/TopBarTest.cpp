// The tool bar's icon buttons: the check buttons toggle at once and send their command, the
// frame's mode refresh sets the checks and the icons, and the captions are the tool tips.
#include <QTest>
#include <QTranslator>

#include "app/commands/CommandIds.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
class TopBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ShowFrame();
    }
    CButtonST* Button(int nId) { return Frame().TopBar().Button(nId); }
    void Click(int nId)
    {
        QTest::mouseClick(Button(nId), Qt::LeftButton, {}, Button(nId)->rect().center());
    }
};

TEST_F(TopBarTest, ACheckButtonTogglesAtOnceAndTheRefreshSetsAllThree)
{
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 400)));
    Run(ID_MEASURE);
    ASSERT_EQ(Doc().m_nMode, MODE_MEASURE);
    // The check turns on with the click itself, before the command has changed the mode.
    int nModeWhenChecked = -1;
    QObject::connect(Button(ID_SEL_CURVE), &QAbstractButton::toggled,
                     [&](bool bOn)
                     {
                         if (bOn && nModeWhenChecked < 0)
                             nModeWhenChecked = Doc().m_nMode;
                     });
    Click(ID_SEL_CURVE);
    EXPECT_EQ(nModeWhenChecked, MODE_MEASURE);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_EQ(Button(ID_SEL_CURVE)->ShownIconId(), 171);
    EXPECT_EQ(Button(ID_MEASURE)->ShownIconId(), 174);

    Click(ID_SEL_PIECE);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    EXPECT_EQ(Button(ID_SEL_CURVE)->GetCheck(), 0);
    EXPECT_EQ(Button(ID_SEL_CURVE)->ShownIconId(), 170);
    EXPECT_EQ(Button(ID_SEL_PIECE)->ShownIconId(), 173);
    // Clicking the checked mode button again keeps the mode and its check.
    Click(ID_SEL_PIECE);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    EXPECT_EQ(Button(ID_SEL_PIECE)->GetCheck(), 1);
}

TEST_F(TopBarTest, TheSequenceAndDrawToolButtonsShowTheModesIcon)
{
    struct Case
    {
        int nCommand;
        int nButton;
        int nIcon;
    };
    const Case aCases[] = {
        {ID_DRAW_RECT, ID_DRAW_TOOL_MENU, 183},      {ID_ADD_TEXT, ID_DRAW_TOOL_MENU, 186},
        {ID_ADD_SLOT, ID_DRAW_TOOL_MENU, 229},       {ID_SEL_PIECE, ID_DRAW_TOOL_MENU, 180},
        {ID_SET_PIECE_ORDER, ID_SEQUENCE_MENU, 178}, {ID_SEL_CURVE, ID_SEQUENCE_MENU, 176},
    };
    // The pointer reaches only a window that is on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nCommand);
        ASSERT_TRUE(Run(c.nCommand));
        EXPECT_EQ(Button(c.nButton)->ShownIconId(), c.nIcon);
        // The same icon hovered, and pressed.
        CButtonST* pButton = Button(c.nButton);
        const QPoint ptCentre = pButton->rect().center();
        const QPoint ptOff(-20, pButton->height() + 20);
        QTest::mouseMove(pButton, ptCentre);
        ASSERT_TRUE(pButton->IsHover());
        EXPECT_EQ(pButton->ShownIconId(), c.nIcon);
        QTest::mousePress(pButton, Qt::LeftButton, {}, ptCentre);
        ASSERT_TRUE(pButton->isDown());
        EXPECT_EQ(pButton->ShownIconId(), c.nIcon);
        // Let go off the button, which opens no menu, and the pointer moves on.
        QTest::mouseRelease(pButton, Qt::LeftButton, {}, ptOff);
        QTest::mouseMove(pButton, ptOff);
        EXPECT_EQ(pButton->ShownIconId(), c.nIcon);
    }
}

TEST_F(TopBarTest, TheBarTakesNoPressReportsAndKeepsTheViewsFocus)
{
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    Frame().MainView()->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return Frame().MainView()->hasFocus(); }));
    QTest::mousePress(Button(ID_ZOOM_ALL), Qt::LeftButton);
    QTest::mouseRelease(Button(ID_ZOOM_ALL), Qt::LeftButton);
    EXPECT_TRUE(Frame().MainView()->hasFocus());
}

TEST(TopBarTranslation, TheToolTipsAreEnglishInLanguageOne)
{
    CSettingsScope scope;
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString::fromUtf8(TAVI_TRANSLATION)));
    QCoreApplication::installTranslator(&translator);
    g_Settings.m_nLanguage = LANG_ENGLISH;
    CSplashWnd::EnableSplash(FALSE);
    {
        CTAVIDoc doc;
        CMainFrame frame(&doc);
        QStringList tips;
        for (const int nId : CMyTopDlgBar::kButtonIds)
            tips << frame.TopBar().Button(nId)->toolTip();
        EXPECT_EQ(tips, (QStringList{"import plt dxf...", "New", "Open", "Save", "Undo", "Redo",
                                     "Zoom all", "SelCurve", "Sel Piece", "Measure",
                                     "Set cut sequence", "Sel Draw Tool"}));
        doc.SetNotify(nullptr);
    }
    QCoreApplication::removeTranslator(&translator);
}
} // namespace
