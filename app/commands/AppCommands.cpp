/*
 * Implements the help, language and About commands and registers each one with the frame's router.
 * The help commands open files from the executable's folder with the desktop's default handler and
 * do nothing when the file is absent. The language commands only store the new language, show a
 * message and close the main window, so nothing already built is retranslated.
 */
#include "app/commands/AppCommands.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/commands/CommandIds.h"
#include "app/dialogs/AboutDlg.h"
#include "app/frame/DialogService.h"
#include "app/frame/MainFrame.h"
#include "geometry/Settings.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

namespace
{
// Opens a companion file of the program; a missing one opens nothing and says nothing.
void OpenCompanion(CMainFrame& frame, const std::string& strPath)
{
    if (!strPath.empty() && FileExists(strPath))
        frame.Dialogs().ShellOpen(strPath);
}
} // namespace

std::string FindDemoVideo(const std::string& strDir)
{
    std::error_code ec;
    std::vector<std::string> names;
    // The error_code form turns a missing or unreadable folder into an empty loop rather than an
    // exception, so the result is then empty.
    for (const auto& entry : std::filesystem::directory_iterator(strDir, ec))
    {
        const std::filesystem::path path = entry.path();
        // The name without extension must be exactly "demo" and there must be an extension. A bare
        // "demo" and a folder named like "demo.mp4" are both skipped.
        if (path.stem() == "demo" && path.has_extension() && entry.is_regular_file(ec))
            names.push_back(path.string());
    }
    if (names.empty())
        return {};
    // The same file every time, whatever order the folder lists them in.
    return *std::min_element(names.begin(), names.end());
}

void OnHelpManual(CMainFrame& frame)
{
    const std::string strName = ChooseText(g_Settings.m_nLanguage, "使用说明.txt", "Manual.txt");
    // The folder and the name are joined by plain concatenation, so m_strExeDir has to end in a
    // separator.
    OpenCompanion(frame, g_Settings.m_strExeDir + strName);
}

void OnHelpVideo(CMainFrame& frame)
{
    // The video plays with the desktop's own player.
    OpenCompanion(frame, FindDemoVideo(g_Settings.m_strExeDir));
}

void OnLangChinese(CMainFrame& frame)
{
    // Choosing the language already in use does nothing: no message and no close.
    if (g_Settings.m_nLanguage == LANG_CHINESE)
        return;
    g_Settings.m_nLanguage = LANG_CHINESE;
    AfxMessageBox("语言设置改变，重启程序生效");
    frame.close();
}

void OnLangEnglish(CMainFrame& frame)
{
    if (g_Settings.m_nLanguage == LANG_ENGLISH)
        return;
    g_Settings.m_nLanguage = LANG_ENGLISH;
    AfxMessageBox("You Changed the language settings,please restart the Application");
    frame.close();
}

void OnAppAbout(CMainFrame& frame)
{
    CAboutDlg dlg(&frame);
    frame.Dialogs().DoModal(dlg);
}

// Each lambda holds the frame by pointer, so the frame must outlive the router's handlers. Each id
// lands in the map of the owner the command table names for it.
void RegisterAppCommands(CMainFrame& frame)
{
    CCommandRouter& router = frame.Router();
    CMainFrame* pFrame = &frame;
    router.Register(ID_HELP_MANUAL, [pFrame] { OnHelpManual(*pFrame); });
    router.Register(ID_HELP_VIDEO, [pFrame] { OnHelpVideo(*pFrame); });
    router.Register(ID_LANG_CHINESE, [pFrame] { OnLangChinese(*pFrame); });
    router.Register(ID_LANG_ENGLISH, [pFrame] { OnLangEnglish(*pFrame); });
    router.Register(ID_APP_ABOUT, [pFrame] { OnAppAbout(*pFrame); });
}
