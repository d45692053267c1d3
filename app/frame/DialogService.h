// IDialogService is the main window's way to the user's files and the desktop: the open and
// save dialogs, modal dialogs and opening a file with the desktop's own program. The window
// uses the Qt implementation; tests put a scripted one in its place.
#pragma once

#include <string>
#include <vector>

class QDialog;
class QWidget;

struct CFileFilter
{
    std::string strName;    // as shown, e.g. "HP-GL(*.plt)"
    std::string strPattern; // e.g. "*.plt"; "*.*" means every file
};

struct CFileDialogOptions
{
    std::string strTitle;    // empty: the dialog's usual title
    std::string strFolder;   // where the dialog starts; empty: the current folder
    std::string strFileName; // the name a save dialog suggests
    std::vector<CFileFilter> filters;
    std::string strDefExt; // ".plt": the extension a saved name gets when it lacks it
    bool bOverwritePrompt = true;
};

class IDialogService
{
public:
    virtual ~IDialogService() = default;

    // The chosen path; false when cancelled.
    virtual bool GetOpenFileName(const CFileDialogOptions& options, std::string& strPath) = 0;
    virtual bool GetSaveFileName(const CFileDialogOptions& options, std::string& strPath) = 0;
    // Shows a dialog modally: IDOK or IDCANCEL.
    virtual int DoModal(QDialog& dlg) = 0;
    // Opens the file with the desktop's program for it; a failure is not reported.
    virtual void ShellOpen(const std::string& strPath) = 0;
};

class CQtDialogService : public IDialogService
{
public:
    explicit CQtDialogService(QWidget* pParent) : m_pParent(pParent) {}

    bool GetOpenFileName(const CFileDialogOptions& options, std::string& strPath) override;
    bool GetSaveFileName(const CFileDialogOptions& options, std::string& strPath) override;
    int DoModal(QDialog& dlg) override;
    void ShellOpen(const std::string& strPath) override;

    // The filter list in Qt's form: "HP-GL (*.plt);;All file (*)".
    static std::string QtFilter(const std::vector<CFileFilter>& filters);

private:
    QWidget* m_pParent;
};

// strPath with strExt appended unless it already ends with it, letter case aside.
std::string AppendExtension(const std::string& strPath, const std::string& strExt);

// A save dialog whose chosen name gets the default extension. When the extension made it
// the name of a file that exists, asks before replacing it; No counts as cancel.
bool PromptSaveFile(IDialogService& dialogs, const CFileDialogOptions& options,
                    std::string& strPath);
