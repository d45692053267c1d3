/*
 * Builds the main window around one CTAVIView inside a vertical splitter, and implements the
 * CDocNotify callbacks by redrawing that view, setting the title or asking for a save path. The
 * constructor publishes the window in g_pMainFrame, and the destructor clears it only while it
 * still points here. CTAVIApp calls OnInitialUpdate once the document is opened, so the view fits
 * the table only then.
 */
#include "app/MainFrame.h"

#include <QFileDialog>
#include <QSplitter>

#include "app/Splash.h"
#include "app/TAVIApp.h"
#include "app/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"

CMainFrame* g_pMainFrame = nullptr;

CMainFrame::CMainFrame(CTAVIDoc* pDoc) : m_pDoc(pDoc)
{
    CSplashWnd::ShowSplash(this);

    // The splitter will hold the piece-list strip above the view.
    m_pMainSplitter = new QSplitter(Qt::Vertical, this);
    // Keeps the view from being dragged down to zero height.
    m_pMainSplitter->setChildrenCollapsible(false);
    m_pMainView = new CTAVIView(m_pMainSplitter);
    m_pMainView->SetDocument(m_pDoc);
    m_pMainSplitter->addWidget(m_pMainView);
    setCentralWidget(m_pMainSplitter);
    resize(1024, 700);

    g_Settings.m_bExiting = FALSE;
    g_pMainFrame = this;
    TitleChanged();
}

CMainFrame::~CMainFrame()
{
    if (g_pMainFrame == this)
        g_pMainFrame = nullptr;
}

void CMainFrame::OnInitialUpdate()
{
    TitleChanged();
    m_pMainView->ZoomAll();
}

void CMainFrame::RefreshMode()
{
    // The mode buttons are not built yet; the page still shows the mode's drawing.
    m_pMainView->Redraw();
}

void CMainFrame::UpdateAllViews()
{
    m_pMainView->Redraw();
}

void CMainFrame::TitleChanged()
{
    const std::string strApp = LoadResString("AppTitle", "TAVI");
    const std::string strDoc = m_pDoc ? m_pDoc->GetTitle() : std::string();
    // With a document titled "a.mprj3" and the app title "TAVI" this gives "a.mprj3 - TAVI"; with
    // no document or an empty title, just the app title.
    setWindowTitle(QString::fromStdString(strDoc.empty() ? strApp : strDoc + " - " + strApp));
}

void CMainFrame::AddToRecentFileList(const std::string&)
{
    // The recent-file list comes with the File menu.
}

bool CMainFrame::PromptSavePath(const std::string& strSuggested, std::string& strPath)
{
    const QString strFile =
        QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(strSuggested),
                                     QStringLiteral("MPrj File(*.mprj3)"));
    // An empty name means the dialog was cancelled.
    if (strFile.isEmpty())
        return false;
    strPath = strFile.toStdString();
    return true;
}
