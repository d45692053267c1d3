// One instance per user and executable: a later start hands its command line to the first
// one, which comes to the front, and ends.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QStringList>

#include "app/SingleInstance.h"
#include "app/TAVIApp.h"
#include "app/frame/MainFrame.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"
#include "tests/app/AppTestUtil.h"

namespace
{
// The name keeps only ASCII letters; digits, separators and the hyphen all become underscores, so
// "tavi-2" turns into "tavi__", and the ".exe" of the Windows path is dropped.
TEST(SingleInstance, NameReplacesEverythingButAsciiLetters)
{
    EXPECT_EQ(CSingleInstance::InstanceName("C:\\Tools\\cut\\", "C:\\Tools\\cut\\prog.exe"),
              "C__Tools_cut_prog");
    EXPECT_EQ(CSingleInstance::InstanceName("/opt/tavi-2/bin/", "/opt/tavi-2/bin/tavi"),
              "_opt_tavi___bin_tavi");
}

TEST(SingleInstance, LaterInstanceHandsOverItsCommandLine)
{
    CTempDir dir;
    // Both instances use the same name and folder; that shared pair is what makes the second one
    // find the first.
    CSingleInstance first("tavi_test_handover", dir.Path());
    ASSERT_TRUE(first.Acquire({"tavi"}));
    QStringList received;
    bool bCalled = false;
    QObject::connect(&first, &CSingleInstance::activationRequested,
                     [&](const QStringList& args)
                     {
                         received = args;
                         bCalled = true;
                     });

    const QStringList args{"tavi", "/home/u/第一.mprj3", "-nologo"};
    {
        CSingleInstance second("tavi_test_handover", dir.Path());
        // False means an owner already holds the name, so this instance passed its arguments over
        // and should end.
        EXPECT_FALSE(second.Acquire(args));
    }
    // The signal comes only through the event loop, so events are pumped until it arrives; the
    // non-ASCII path and the flag must come through unchanged and in order.
    ASSERT_TRUE(PumpUntil([&] { return bCalled; }));
    EXPECT_EQ(received, args);
    FlushDeletes();
}

TEST(SingleInstance, TheLockGoesWithTheInstanceAndAStaleSocketIsReplaced)
{
    CTempDir dir;
    {
        CSingleInstance gone("tavi_test_stale", dir.Path());
        ASSERT_TRUE(gone.Acquire({"tavi"}));
    }
    // A crashed instance can leave its socket file behind.
    WriteTestFile(dir.File("tavi_test_stale.sock"), "");
    CSingleInstance first("tavi_test_stale", dir.Path());
    ASSERT_TRUE(first.Acquire({"tavi"}));
    bool bCalled = false;
    QObject::connect(&first, &CSingleInstance::activationRequested,
                     [&](const QStringList&) { bCalled = true; });
    CSingleInstance second("tavi_test_stale", dir.Path());
    EXPECT_FALSE(second.Acquire({"tavi"}));
    EXPECT_TRUE(PumpUntil([&] { return bCalled; }));
    FlushDeletes();
}

TEST(SingleInstance, LongFolderStillGivesAUsableSocket)
{
    CTempDir dir;
    // A 60-character folder plus an 80-character name would exceed the 107 usable bytes of a Unix
    // domain socket path.
    const std::string strLong = dir.Path() + std::string(60, 'd') + "/";
    ASSERT_TRUE(std::filesystem::create_directories(strLong));
    const std::string strName(80, 'n');
    CSingleInstance first(strName, strLong);
    // However long the folder and name, the socket path must stay within that limit, and a second
    // instance must still reach the first.
    EXPECT_LE(first.SocketPath().size(), 107u);
    ASSERT_TRUE(first.Acquire({"tavi"}));
    CSingleInstance second(strName, strLong);
    EXPECT_FALSE(second.Acquire({"tavi"}));
    FlushDeletes();
}

TEST(SingleInstance, SecondStartRaisesTheMinimisedFirstWindow)
{
    CSettingsScope scope;
    CTempDir packDir;
    std::filesystem::copy_file(TAVI_TRANSLATION, packDir.File(CTAVIApp::kTranslationFile));
    CMessageBoxRecorder recorder;
    CTAVIApp app;
    app.SetPackDirForTest(packDir.Path());
    app.SetInstanceNameForTest("tavi_test_raise");
    ASSERT_TRUE(app.InitInstance({"tavi", "-nologo"}));
    CMainFrame* pFrame = app.MainFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(pFrame->isMaximized());
    pFrame->showMinimized();
    ASSERT_TRUE(pFrame->isMinimized());

    // UserDataDir is the folder the app itself uses, so this instance clashes with the running
    // app.
    CSingleInstance second("tavi_test_raise", UserDataDir());
    EXPECT_FALSE(second.Acquire({"tavi"}));
    // The handover must restore the minimised main window without showing any message box.
    EXPECT_TRUE(PumpUntil([&] { return !pFrame->isMinimized(); }));
    EXPECT_TRUE(pFrame->isVisible());
    EXPECT_TRUE(recorder.Texts().empty());
    app.ExitInstance(0);
    FlushDeletes();
}
} // namespace
