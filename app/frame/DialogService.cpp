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

bool CQtDialogService::GetOpenFileName(const CFileDialogSpec& spec, std::string& strPath)
{
    const QString strTitle = spec.strTitle.empty() ? Tr("打开") : ToQ(spec.strTitle);
    const QString strFile = QFileDialog::getOpenFileName(m_pParent, strTitle, ToQ(spec.strFolder),
                                                         ToQ(QtFilter(spec.filters)));
    if (strFile.isEmpty())
        return false;
    strPath = strFile.toStdString();
    return true;
}

bool CQtDialogService::GetSaveFileName(const CFileDialogSpec& spec, std::string& strPath)
{
    const QString strTitle = spec.strTitle.empty() ? Tr("另存为") : ToQ(spec.strTitle);
    QString strStart = ToQ(spec.strFolder);
    if (!spec.strFileName.empty())
        strStart =
            strStart.isEmpty() ? ToQ(spec.strFileName) : strStart + '/' + ToQ(spec.strFileName);
    const QString strFile = QFileDialog::getSaveFileName(
        m_pParent, strTitle, strStart, ToQ(QtFilter(spec.filters)), nullptr,
        spec.bOverwritePrompt ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
    if (strFile.isEmpty())
        return false;
    strPath = strFile.toStdString();
    return true;
}

int CQtDialogService::DoModal(QDialog& dlg)
{
    return dlg.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CQtDialogService::ShellOpen(const std::string& strPath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(ToQ(strPath)));
}

std::string AppendExtension(const std::string& strPath, const std::string& strExt)
{
    if (strExt.empty() || EndsWithNoCase(strPath, strExt))
        return strPath;
    return strPath + strExt;
}

bool PromptSaveFile(IDialogService& dialogs, const CFileDialogSpec& spec, std::string& strPath)
{
    std::string strChosen;
    if (!dialogs.GetSaveFileName(spec, strChosen) || strChosen.empty())
        return false;
    const std::string strFinal = AppendExtension(strChosen, spec.strDefExt);
    // The dialog asked about the name it saw; the extension may have made it another one.
    if (strFinal != strChosen && spec.bOverwritePrompt && FileExists(strFinal))
    {
        const int nLanguage = g_Settings.m_nLanguage;
        const std::string strAsk =
            strFinal + ChooseText(nLanguage, " 已存在。\n要替换它吗?",
                                  " already exists.\nDo you want to replace it?");
        if (AfxMessageBox(strAsk, MB_YESNO | MB_ICONWARNING) != IDYES)
            return false;
    }
    strPath = strFinal;
    return true;
}
