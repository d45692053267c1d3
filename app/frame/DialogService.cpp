/*
 * Implements the dialog service with QFileDialog, QDialog and QDesktopServices, and adds the save
 * prompt that appends the default extension. Filters are rewritten into Qt's "name (pattern)" form
 * joined by ";;". PromptSaveFile calls GetSaveFileName through the interface, so a scripted
 * service goes through the same extension and replace logic.
 */
#include "app/frame/DialogService.h"

#include <algorithm>
#include <cctype>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QUrl>

#include "geometry/Settings.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

namespace
{
QString Tr(const char* pszText)
{
    // The Chinese source texts are the keys looked up in the CQtDialogService translation context.
    return QCoreApplication::translate("CQtDialogService", pszText);
}

QString ToQ(const std::string& str)
{
    return QString::fromStdString(str);
}

bool EndsWithNoCase(const std::string& strText, const std::string& strEnd)
{
    if (strText.size() < strEnd.size())
        return false;
    // Compares the last strEnd.size() characters with case folded; the cast to unsigned char keeps
    // bytes above 127 from reaching tolower as negative values.
    return std::equal(strEnd.begin(), strEnd.end(), strText.end() - strEnd.size(),
                      [](char a, char b)
                      {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}
} // namespace

std::string CQtDialogService::QtFilter(const std::vector<CFileFilter>& filters)
{
    std::string strFilter;
    for (const CFileFilter& filter : filters)
    {
        // Qt reads the patterns from the last parentheses, so the name loses its own.
        std::string strName = filter.strName;
        const std::size_t nOpen = strName.rfind('(');
        // Only a trailing parenthesised part is cut, so "HP-GL(*.plt)" becomes "HP-GL" and, after
        // the spaces are trimmed, "HP-GL (*.plt)".
        if (nOpen != std::string::npos && !strName.empty() && strName.back() == ')')
            strName.erase(nOpen);
        while (!strName.empty() && strName.back() == ' ')
            strName.pop_back();
        // "*.*" would hide files without an extension here.
        const std::string strPattern = filter.strPattern == "*.*" ? "*" : filter.strPattern;
        if (!strFilter.empty())
            strFilter += ";;";
        strFilter += strName + " (" + strPattern + ")";
    }
    return strFilter;
}

bool CQtDialogService::GetOpenFileName(const CFileDialogOptions& options, std::string& strPath)
{
    const QString strTitle = options.strTitle.empty() ? Tr("打开") : ToQ(options.strTitle);
    const QString strFile = QFileDialog::getOpenFileName(
        m_pParent, strTitle, ToQ(options.strFolder), ToQ(QtFilter(options.filters)));
    if (strFile.isEmpty())
        return false;
    strPath = strFile.toStdString();
    return true;
}

bool CQtDialogService::GetSaveFileName(const CFileDialogOptions& options, std::string& strPath)
{
    const QString strTitle = options.strTitle.empty() ? Tr("另存为") : ToQ(options.strTitle);
    QString strStart = ToQ(options.strFolder);
    // The suggested name is joined to the start folder with a slash, or used alone when there is
    // no folder.
    if (!options.strFileName.empty())
        strStart = strStart.isEmpty() ? ToQ(options.strFileName)
                                      : strStart + '/' + ToQ(options.strFileName);
    const QString strFile = QFileDialog::getSaveFileName(
        m_pParent, strTitle, strStart, ToQ(QtFilter(options.filters)), nullptr,
        options.bOverwritePrompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (strFile.isEmpty())
        return false;
    strPath = strFile.toStdString();
    return true;
}

int CQtDialogService::DoModal(QDialog& dlg)
{
    // Any result other than Accepted maps to IDCANCEL, including a custom code passed to done.
    return dlg.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CQtDialogService::ShellOpen(const std::string& strPath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(strPath)));
}

std::string AppendExtension(const std::string& strPath, const std::string& strExt)
{
    // An empty extension leaves the path as it is; "a.PLT" with ".plt" stays, "a" becomes "a.plt"
    // and "a.txt" becomes "a.txt.plt".
    if (strExt.empty() || EndsWithNoCase(strPath, strExt))
        return strPath;
    return strPath + strExt;
}

bool PromptSaveFile(IDialogService& dialogs, const CFileDialogOptions& options,
                    std::string& strPath)
{
    std::string strChosen;
    // An empty path is treated as a cancel even when the service reports success.
    if (!dialogs.GetSaveFileName(options, strChosen) || strChosen.empty())
        return false;
    const std::string strFinal = AppendExtension(strChosen, options.strDefExt);
    // The dialog asked about the name it saw; the extension may have made it another one.
    if (strFinal != strChosen && options.bOverwritePrompt && FileExists(strFinal))
    {
        const int nLanguage = g_Settings.m_nLanguage;
        const std::string strAsk =
            strFinal + ChooseText(nLanguage, " 已存在。\n要替换它吗?",
                                  " already exists.\nDo you want to replace it?");
        // Any answer but Yes cancels the whole save and leaves strPath untouched.
        if (AfxMessageBox(strAsk, MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
    }
    // strPath is written only on success, so a caller's earlier value survives every cancel.
    strPath = strFinal;
    return true;
}
