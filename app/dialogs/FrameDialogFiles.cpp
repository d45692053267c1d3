/*
 * Builds the file-dialog options the three frame dialogs share and shows the two warnings about
 * their block files, each in the language of the setting.
 */
#include "app/dialogs/FrameDialogFiles.h"

#include "app/dialogs/DlgText.h"
#include "geometry/Settings.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

CFileDialogOptions FrameFileOptions(const CFileFilter& filter, const std::string& strExt)
{
    CFileDialogOptions options;
    // The program's folder is not the user's to write in; the working files' folder is.
    options.strFolder = FolderOf(g_Settings.m_strOlpv1Path);
    options.filters = {filter};
    options.strDefExt = strExt;
    // The frame files always ask before a file is replaced, and strExt is the extension a saved
    // name gets.
    options.bOverwritePrompt = true;
    return options;
}

void ReportFrameFileNotSaved(const std::string& strPath)
{
    AfxMessageBox(MsgSaveFailed(strPath), MB_OK | MB_ICONWARNING);
}

void ReportFrameFileRefused(const std::string& strPath)
{
    // Both texts end in a newline, so the path stands on a line of its own.
    AfxMessageBox(ChooseText(g_Settings.m_nLanguage, "参数文件含有无效的数值，未加载任何参数。\n",
                             "The parameter file holds invalid numbers; nothing was loaded.\n") +
                      strPath,
                  MB_OK | MB_ICONWARNING);
}
