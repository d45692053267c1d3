// CMainFrame is the program's main window: it holds the drawing view in its splitter,
// shows the document's title, and is the window the document and the workers report to.
#pragma once

#include <QMainWindow>

#include "document/DocNotify.h"

class CTAVIDoc;
class CTAVIView;
class QSplitter;

class CMainFrame : public QMainWindow, public CDocNotify
{
    Q_OBJECT

public:
    // Creates the window around the document's view and publishes it in g_pMainFrame.
    explicit CMainFrame(CTAVIDoc* pDoc);
    ~CMainFrame() override;

    CTAVIDoc* GetDoc() const { return m_pDoc; }
    CTAVIView* MainView() const { return m_pMainView; }

    // After the document is ready: the view fits the table and draws the page.
    void OnInitialUpdate();

    // CDocNotify.
    void RefreshMode() override;
    void UpdateAllViews() override;
    void TitleChanged() override;
    void AddToRecentFileList(const std::string& strPath) override;
    bool PromptSavePath(const std::string& strSuggested, std::string& strPath) override;

private:
    CTAVIDoc* m_pDoc = nullptr;
    CTAVIView* m_pMainView = nullptr;
    QSplitter* m_pMainSplitter = nullptr;
};

// The one main window while it exists, else null.
extern CMainFrame* g_pMainFrame;
