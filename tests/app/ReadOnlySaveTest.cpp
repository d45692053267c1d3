// A file marked read-only used to be overwritten by every save, since replacing it needs
// only the folder's permission. Each save now refuses it with its own message for a save
// that failed, and the file stays as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/TAVIApp.h"
#include "app/dialogs/DlgOLPV1.h"
#include "app/dialogs/DlgOLPV2.h"
#include "app/dialogs/DlgParaMac.h"
#include "app/dialogs/FrameDialogFiles.h"
#include "document/TAVIDoc.h"
#include "machine/HpglExport.h"
#include "machine/Protocol.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "support/TempDir.h"
#include "tests/app/AppTestUtil.h"
#include "tests/app/DialogTestUtil.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
class ReadOnlySaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Settings.m_nLanguage = LANG_CHINESE;
        m_strOlpv2Path = g_Settings.m_strOlpv2Path;
    }
    void TearDown() override { g_Settings.m_strOlpv2Path = m_strOlpv2Path; }

    CSettingsScope m_scope;
    CTempDir m_dir;
    CScriptedDialogs m_dialogs;
    std::string m_strOlpv2Path;
};
} // namespace

TEST_F(ReadOnlySaveTest, EverySaveReportsAReadOnlyFileAndKeepsIt)
{
    const std::string strSettings = UserDataDir() + "setting.ini";
    const struct
    {
        const char* pszCase;
        std::string strPath;
        std::function<void(const std::string&)> save;
        std::string strMessage; // how the message starts
    } aCases[] = {
        {"project", m_dir.File("plate.mprj3"),
         [](const std::string& strPath)
         {
             CTAVIDoc doc;
             EXPECT_FALSE(doc.OnSaveDocument(strPath));
         },
         "保存文档失败。\n" + m_dir.File("plate.mprj3")},
        {"plot export", m_dir.File("page.plt"),
         [](const std::string& strPath)
         {
             CTAVIDoc doc;
             EXPECT_FALSE(CHpglExport::ExportPlt(doc, strPath));
         },
         "输出PLT文件失败。\n" + m_dir.File("page.plt")},
        {"frame user file", m_dir.File("frame.opv1"),
         [this](const std::string& strPath)
         {
             CDlgOLPV1 dlg(m_dialogs);
             dlg.show();
             m_dialogs.m_aPaths.push_back(strPath);
             Click(dlg, kIdSaveFrameFile);
         },
         MsgSaveFailed(m_dir.File("frame.opv1"))},
        {"frame working file", m_dir.File("temp.olpv2"),
         [this](const std::string& strPath)
         {
             g_Settings.m_strOlpv2Path = strPath;
             CDlgOLPV2 dlg(m_dialogs);
             dlg.show();
             PressOk(dlg);
         },
         MsgSaveFailed(m_dir.File("temp.olpv2"))},
        {"parameter file", m_dir.File("machine.mv3"),
         [this](const std::string& strPath)
         {
             // The save button works while the machine is connected; nothing is sent.
             g_bMachineConnected = 1;
             CDlgParaMac dlg(m_dialogs);
             dlg.show();
             m_dialogs.m_aPaths.push_back(strPath);
             Click(dlg, 1058);
             g_bMachineConnected = 0;
         },
         "保存参数文件失败。\n" + m_dir.File("machine.mv3")},
        {"settings file", strSettings,
         [](const std::string&)
         {
             CTAVIApp app;
             EXPECT_FALSE(app.SaveSettings());
         },
         "无法保存设置文件 " + strSettings},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        // A valid file of its kind, so that opening a dialog over it reads it as it is.
        WriteTestFile(c.strPath, c.strPath.ends_with(".olpv2") ? FrameParamsV2().ToBytes() : "old");
        const std::string strBefore = ReadTestFile(c.strPath);
        ASSERT_EQ(::chmod(c.strPath.c_str(), 0444), 0);
        CMessageBoxRecorder messages;
        c.save(c.strPath);
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(messages.Texts()[0].rfind(c.strMessage, 0), 0u) << messages.Texts()[0];
        ::chmod(c.strPath.c_str(), 0600);
        EXPECT_EQ(ReadTestFile(c.strPath), strBefore);
    }
    ::unlink(strSettings.c_str());
}
