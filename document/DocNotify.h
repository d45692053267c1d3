// CDocNotify is how the document reaches the main window: refreshes it asks for and the
// file-name prompt of Save As. The main window implements it; tests record the calls.
#pragma once

#include <string>

class CDocNotify
{
public:
    virtual ~CDocNotify() = default;

    // The edit mode may have changed behind the mode buttons' back: run the mode refresh.
    virtual void RefreshMode() = 0;
    // The document changed as a whole: redraw every view.
    virtual void UpdateAllViews() = 0;
    // The title or the path of the document changed.
    virtual void TitleChanged() = 0;
    // A project was opened or saved under this path.
    virtual void AddToRecentFileList(const std::string& strPath) = 0;
    // The Save As dialog, starting from strSuggested; false when the user cancels.
    virtual bool PromptSavePath(const std::string& strSuggested, std::string& strPath) = 0;
};
