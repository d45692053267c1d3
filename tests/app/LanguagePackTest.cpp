// The English pack: looked up beside the executable at every start, reported when missing,
// and the source of resource texts in language 1 only.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "app/LanguagePack.h"
#include "app/TAVIApp.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"
#include "tests/app/AppTestUtil.h"

namespace
{
// A minimal pack with one string, enough to tell the pack's text from the program's own default.
const std::string kPack = "[Pack]\nLanguage=en\n[Strings]\nSplashSubtitle=Template cutting\n";

TEST(LanguagePack, MissingPackIsReportedInEveryLanguage)
{
    CSettingsScope scope;
    CTempDir dir;
    // The pack is written under a name other than CLanguagePack::kFileName, so the lookup finds no
    // pack in any of the three languages.
    WriteTestFile(dir.File("other.lang"), kPack);
    for (int nLanguage : {0, 1, 2})
    {
        SCOPED_TRACE(nLanguage);
        g_Settings.m_nLanguage = nLanguage;
        CMessageBoxRecorder recorder;
        CTAVIApp app;
        app.SetPackDirForTest(dir.Path());
        app.LoadLanguageDll();
        // Even languages 0 and 2, which would not use the pack, get exactly one failure message.
        EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"加载英文语言包失败!"});
        EXPECT_FALSE(app.UsesEnglishResources());
        EXPECT_EQ(app.ResText("SplashSubtitle", "模板切割工作站"), "模板切割工作站");
    }
}

TEST(LanguagePack, AFileThatIsNotAPackIsNotLoaded)
{
    CSettingsScope scope;
    CTempDir dir;
    // A file under the right name but not in the pack's section form must still fail to load: one
    // message, and the caller's default text comes back.
    WriteTestFile(dir.File(CLanguagePack::kFileName), "MZ\x90\0garbage");
    g_Settings.m_nLanguage = 1;
    CMessageBoxRecorder recorder;
    CTAVIApp app;
    app.SetPackDirForTest(dir.Path());
    app.LoadLanguageDll();
    EXPECT_EQ(recorder.Texts().size(), 1u);
    EXPECT_EQ(app.ResText("SplashSubtitle", "own"), "own");
}

TEST(LanguagePack, PresentPackServesLanguageOneOnly)
{
    CSettingsScope scope;
    CTempDir dir;
    WriteTestFile(dir.File(CLanguagePack::kFileName), kPack);
    struct Case
    {
        int nLanguage;
        const char* pszExpected;
    };
    // Language 1 alone gets the pack's text; 0 and 2 keep the default passed in, here "模板".
    for (const Case& c : {Case{0, "模板"}, Case{1, "Template cutting"}, Case{2, "模板"}})
    {
        SCOPED_TRACE(c.nLanguage);
        g_Settings.m_nLanguage = c.nLanguage;
        CMessageBoxRecorder recorder;
        CTAVIApp app;
        app.SetPackDirForTest(dir.Path());
        app.LoadLanguageDll();
        EXPECT_TRUE(recorder.Texts().empty());
        EXPECT_EQ(app.ResText("SplashSubtitle", "模板"), c.pszExpected);
        // A key the pack lacks keeps the program's own text.
        EXPECT_EQ(app.ResText("NoSuchKey", "own"), "own");
        // While an application object exists, the free LoadResString answers as its ResText does.
        EXPECT_EQ(LoadResString("SplashSubtitle", "模板"), c.pszExpected);
    }
    // The last app was destroyed with its loop iteration, so the default is returned.
    EXPECT_EQ(LoadResString("SplashSubtitle", "模板"), "模板"); // no application
}

TEST(LanguagePack, TheShippedPackLoads)
{
    // The run must set TAVI_SOURCE_DIR; without it the test fails here rather than loading from a
    // guessed path.
    const char* pszSource = std::getenv("TAVI_SOURCE_DIR");
    ASSERT_NE(pszSource, nullptr);
    CLanguagePack pack;
    ASSERT_TRUE(pack.Load(std::string(pszSource) + "/resources/" + CLanguagePack::kFileName));
    // Each of these keys must be present and non-empty in the shipped pack.
    for (const char* pszKey : {"AppTitle", "SplashTitle", "SplashSubtitle", "SplashFooter"})
    {
        SCOPED_TRACE(pszKey);
        std::string strText;
        EXPECT_TRUE(pack.Lookup(pszKey, strText));
        EXPECT_FALSE(strText.empty());
    }
}
} // namespace
