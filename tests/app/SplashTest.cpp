// The splash: shown when enabled, gone after its time or at the first key or mouse press,
// which does nothing else.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "app/Splash.h"
#include "app/TAVIApp.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"
#include "tests/app/AppTestUtil.h"

namespace
{
// Formats a rectangle as width x height at its top-left corner for the failure messages below;
// QRect(10, 20, 300, 40) gives "300x40 at 10,20".
std::string Describe(const QRect& rc)
{
    return std::to_string(rc.width()) + "x" + std::to_string(rc.height()) + " at " +
           std::to_string(rc.x()) + "," + std::to_string(rc.y());
}

// Counts the presses that reach it.
class CPressCounter : public QWidget
{
public:
    // Key presses delivered to this widget; a press the splash swallows leaves it unchanged.
    int m_nKeys = 0;
    int m_nClicks = 0;

protected:
    // Counts every key press that reaches the widget, whatever the key, so zero after a press
    // proves it was stopped before delivery.
    void keyPressEvent(QKeyEvent*) override { ++m_nKeys; }
    void mousePressEvent(QMouseEvent*) override { ++m_nClicks; }
};

// Each test shows a 200 by 100 window that hosts the splash and receives the events sent by
// PressKey and Click.
class SplashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSplashWnd::EnableSplash(TRUE);
        m_window.resize(200, 100);
        m_window.show();
    }
    // Hides any splash still up and runs the pending deletions so that the next test starts with
    // Current() null, then disables the splash and sets the duration to 2000 after
    // GoesAwayByItself shortened it.
    void TearDown() override
    {
        if (CSplashWnd::Current())
            CSplashWnd::Current()->HideSplash();
        FlushDeletes();
        CSplashWnd::EnableSplash(FALSE);
        CSplashWnd::SetDurationForTest(2000);
    }

    // sendEvent delivers synchronously, so by the time it returns the splash has either swallowed
    // the press or let it through to the window.
    void PressKey()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(&m_window, &press);
    }
    void Click()
    {
        // A left press at (5, 5), given as both the local and the global position.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_window, &press);
    }

    // Declared before m_window, so it is constructed before the window and destroyed after it.
    CTAVIApp m_app; // sees every event first
    CPressCounter m_window;
};

TEST_F(SplashTest, KeyPressHidesTheSplashAndIsSwallowed)
{
    CSplashWnd::ShowSplash(&m_window);
    CSplashWnd* pSplash = CSplashWnd::Current();
    ASSERT_NE(pSplash, nullptr);
    EXPECT_TRUE(pSplash->isVisible());
    EXPECT_EQ(pSplash->size(), QSize(CSplashWnd::kWidth, CSplashWnd::kHeight));

    // The first press only hides the splash: Current() turns null at once and the window counts
    // nothing.
    PressKey();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(m_window.m_nKeys, 0);
    // Runs the deletions left pending by the hide before the second press, which must now reach
    // the window.
    FlushDeletes();
    PressKey();
    EXPECT_EQ(m_window.m_nKeys, 1);
}

TEST_F(SplashTest, AShortcutKeyIsHeldBackForTheSplash)
{
    CSplashWnd::ShowSplash(&m_window);
    QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_F1, Qt::NoModifier);
    // Cleared first, so an accepted event afterwards can only come from the splash's handling.
    over.ignore();
    QApplication::sendEvent(&m_window, &over);
    // Accepting the override keeps a shortcut such as F1 from firing, so the key press itself
    // still arrives and closes the splash.
    EXPECT_TRUE(over.isAccepted()); // no shortcut runs; the key press follows
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    PressKey();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(m_window.m_nKeys, 0);

    QKeyEvent later(QEvent::ShortcutOverride, Qt::Key_F1, Qt::NoModifier);
    later.ignore();
    QApplication::sendEvent(&m_window, &later);
    // Once the splash is gone the override passes through unaccepted and shortcuts work again.
    EXPECT_FALSE(later.isAccepted());
}

TEST_F(SplashTest, MousePressHidesTheSplashAndIsSwallowed)
{
    CSplashWnd::ShowSplash(&m_window);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    Click();
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    EXPECT_EQ(m_window.m_nClicks, 0);
    Click();
    EXPECT_EQ(m_window.m_nClicks, 1);
}

TEST_F(SplashTest, SecondShowWhileUpDoesNothing)
{
    CSplashWnd::ShowSplash(&m_window);
    CSplashWnd* pFirst = CSplashWnd::Current();
    // A second call while one splash is up must neither replace nor stack it.
    CSplashWnd::ShowSplash(&m_window);
    EXPECT_EQ(CSplashWnd::Current(), pFirst);
}

TEST_F(SplashTest, DisabledSplashIsNotShownAndInputPassesThrough)
{
    CSplashWnd::EnableSplash(FALSE);
    CSplashWnd::ShowSplash(&m_window);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    PressKey();
    EXPECT_EQ(m_window.m_nKeys, 1);
}

TEST_F(SplashTest, GoesAwayByItself)
{
    // A short life, with up to 3000 allowed for events to be pumped until the splash hides itself.
    CSplashWnd::SetDurationForTest(30);
    CSplashWnd::ShowSplash(&m_window);
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    EXPECT_TRUE(PumpUntil([] { return CSplashWnd::Current() == nullptr; }, 3000));
}

TEST_F(SplashTest, PictureTextsAreEnglishInLanguageOne)
{
    CSettingsScope scope;
    CTempDir dir;
    // The translation is copied into a temporary directory under the name the application looks
    // for, and the application is pointed there.
    std::filesystem::copy_file(TAVI_TRANSLATION, dir.File(CTAVIApp::kTranslationFile));
    m_app.SetPackDirForTest(dir.Path());
    // Records the message boxes instead of showing them, so no report can block the test.
    CMessageBoxRecorder recorder;
    g_Settings.m_nLanguage = 0;
    m_app.LoadLanguageDll();
    const QImage own = CSplashWnd::MakePicture();
    g_Settings.m_nLanguage = 2;
    m_app.LoadLanguageDll();
    // Languages 0 and 2 give the same picture, which differs from the one of language 1.
    EXPECT_EQ(CSplashWnd::MakePicture(), own);
    g_Settings.m_nLanguage = 1;
    m_app.LoadLanguageDll();
    EXPECT_NE(CSplashWnd::MakePicture(), own);
    EXPECT_EQ(own.size(), QSize(CSplashWnd::kWidth, CSplashWnd::kHeight));
}

// Each text of the picture lies whole in its place at the size the picture was designed for,
// clear of the drawing and of the other texts, in both languages: a text too long for its
// place would be cut, or drawn smaller than its design.
TEST_F(SplashTest, PictureTextsFitTheirPlacesInBothLanguages)
{
    // The name, the subtitle and the tools line, in pixels.
    const int aDesignPixels[] = {72, 22, 14};
    CSettingsScope scope;
    CTempDir dir;
    std::filesystem::copy_file(TAVI_TRANSLATION, dir.File(CTAVIApp::kTranslationFile));
    m_app.SetPackDirForTest(dir.Path());
    CMessageBoxRecorder recorder;
    const QRect rcPicture(0, 0, CSplashWnd::kWidth, CSplashWnd::kHeight);
    for (int nLanguage : {0, 1})
    {
        g_Settings.m_nLanguage = nLanguage;
        m_app.LoadLanguageDll();
        // The three texts in drawing order: name, subtitle, tools line, matching aDesignPixels by
        // index.
        const std::vector<CSplashWnd::PictureText> texts = CSplashWnd::PictureTexts();
        ASSERT_EQ(texts.size(), 3u);
        // Only the subtitle's wording is pinned per language.
        EXPECT_EQ(texts[1].strText, nLanguage == 0
                                        ? QStringLiteral("模板切割工作站")
                                        : QStringLiteral("Template cutting workstation"));
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            const CSplashWnd::PictureText& text = texts[i];
            SCOPED_TRACE(text.strText.toStdString());
            EXPECT_GE(text.font.pixelSize(), aDesignPixels[i]);
            // As drawn, wrapped where the place allows it.
            const QRect rcInk =
                QFontMetrics(text.font).boundingRect(text.rcPlace, text.nFlags, text.strText);
            // The rectangle the font needs for the text with the place's own flags must lie inside
            // the place, so nothing is clipped.
            EXPECT_TRUE(text.rcPlace.contains(rcInk))
                << "place " << Describe(text.rcPlace) << ", text " << Describe(rcInk);
            EXPECT_TRUE(rcPicture.contains(text.rcPlace));
            EXPECT_FALSE(text.rcPlace.intersects(CSplashWnd::ArtArea()));
            // Each pair of places is checked once, with j starting after i.
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(text.rcPlace.intersects(texts[j].rcPlace));
        }
    }
}
} // namespace
