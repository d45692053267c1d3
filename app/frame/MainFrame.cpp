#include "app/frame/MainFrame.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <QCloseEvent>
#include <QDockWidget>
#include <QEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

#include "app/Splash.h"
#include "app/commands/AccelGuard.h"
#include "app/commands/CommandActions.h"
#include "app/commands/CommandModules.h"
#include "app/frame/DialogService.h"
#include "app/frame/MainStatusBar.h"
#include "app/frame/Placeholders.h"
#include "app/panel/MyTopDlgBar.h"
#include "app/view/PieceListView.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "import/Drawing.h"
#include "machine/StatusPoll.h"
#include "platform/MessageBox.h"

CMainFrame* g_pMainFrame = nullptr;
bool CMainFrame::s_bStartPollThread = true;

namespace
{
// The grip along the top of the docked control panel: dragging it moves the panel to the
// other side of the window.
class CPanelGrip : public QWidget
{
public:
    explicit CPanelGrip(QWidget* pParent) : QWidget(pParent)
    {
        setObjectName(QStringLiteral("ControlPanelGrip"));
        setFixedHeight(6);
        setCursor(Qt::SizeAllCursor);
        // No menu of the window's bars here: the panel is always there.
        setContextMenuPolicy(Qt::PreventContextMenu);
    }

    QSize sizeHint() const override { return {24, 6}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Two raised lines, as the grip of a docked bar.
        QPainter painter(this);
        const QColor clrLight = palette().color(QPalette::Light);
        const QColor clrDark = palette().color(QPalette::Dark);
        for (int y : {1, 4})
        {
            painter.setPen(clrLight);
            painter.drawLine(3, y, width() - 4, y);
            painter.setPen(clrDark);
            painter.drawLine(3, y + 1, width() - 4, y + 1);
        }
    }
};

// Holds the control panel in its dock: a screen too low for the whole panel scrolls it, and
// the dock grows by the scroll bar while the bar shows, so the panel keeps its width.
class CPanelScrollArea : public QScrollArea
{
public:
    explicit CPanelScrollArea(QDockWidget* pDock) : QScrollArea(pDock)
    {
        setObjectName(QStringLiteral("ControlPanelScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        verticalScrollBar()->installEventFilter(this);
        // A drag floats the dock on its way, lower by its frame, so the bar may show and hide
        // while no docked area hears of it: the area it lands in keeps the width it had
        // floating until told again.
        connect(pDock, &QDockWidget::topLevelChanged, this,
                [this](bool bFloating)
                {
                    if (!bFloating)
                        FitWidth();
                });
    }

    // Takes the panel; the dock follows the panel's own size needs from then on.
    void SetPanel(QWidget* pPanel)
    {
        setWidget(pPanel);
        pPanel->installEventFilter(this);
        FitWidth();
    }

    QSize sizeHint() const override
    {
        const QSize size =
            widget() ? widget()->sizeHint().expandedTo(widget()->minimumSize()) : QSize();
        return {size.width() + BarWidth(), size.height()};
    }
    QSize minimumSizeHint() const override
    {
        const int nWidth =
            widget() ? widget()->minimumSizeHint().expandedTo(widget()->minimumSize()).width() : 0;
        return {nWidth + BarWidth(), verticalScrollBar()->minimumSizeHint().height()};
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if (pWatched == verticalScrollBar() && (type == QEvent::Show || type == QEvent::Hide))
            FitWidth();
        else if (pWatched == widget() && type == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(pWatched, pEvent);
    }

private:
    // The dock is as wide as the panel and the scroll bar while it shows.
    void FitWidth()
    {
        updateGeometry();
        // The docked area keeps the width it had until told: after this layout pass, tell it.
        // The bar may have shown and hidden again by then, and the dock's width may still be
        // an earlier request's, so the width is taken then and always told.
        QMetaObject::invokeMethod(
            this,
            [this]
            {
                auto* pDock = qobject_cast<QDockWidget*>(parentWidget());
                auto* pWindow = pDock ? qobject_cast<QMainWindow*>(pDock->parentWidget()) : nullptr;
                if (pWindow && !pDock->isFloating())
                    pWindow->resizeDocks({pDock}, {sizeHint().width()}, Qt::Horizontal);
            },
            Qt::QueuedConnection);
    }

    int BarWidth() const
    {
        const QScrollBar* pBar = verticalScrollBar();
        return pBar->isVisibleTo(this) ? pBar->sizeHint().width() : 0;
    }
};
} // namespace

bool SendFrameMessage(unsigned nMsg, int wParam)
{
    CMainFrame* pFrame = g_pMainFrame;
    return pFrame && pFrame->EventPort().SendMessage(nMsg, wParam);
}

CMainFrame::CMainFrame(CTAVIDoc* pDoc)
    : m_pDoc(pDoc), m_pDialogs(std::make_unique<CQtDialogService>(this)), m_eventPort(*this)
{
    setObjectName(QStringLiteral("MainFrame"));
    CSplashWnd::ShowSplash(this);

    m_pActions = new CCommandActions(m_router, this);
    m_pAccelGuard = new CAccelGuard(this);
    CreateBars();
    CreateClient();
    m_pActions->BuildMenuBar(menuBar());
    // A window nothing maximises (no window manager) keeps this size: it must fit the screen.
    FitNormalGeometry(screen()->availableGeometry());

    g_Settings.m_bExiting = FALSE;
    g_pMainFrame = this;
    RegisterCommandModules(*this);
    m_router.SetAfterCommand([this](int) { m_pActions->RefreshAll(); });
    m_pActions->RefreshAll();

    if (s_bStartPollThread)
        g_StatusPoll.Start();
    g_Settings.m_bPollEnable = TRUE;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    TitleChanged();
}

CMainFrame::~CMainFrame()
{
    StopWorkers();
    // The actions refer to the router, which goes before the child widgets do.
    delete m_pActions;
    m_pActions = nullptr;
    if (g_pMainFrame == this)
        g_pMainFrame = nullptr;
}

void CMainFrame::CreateBars()
{
    m_pPanelDock = new QDockWidget(this);
    m_pPanelDock->setObjectName(QStringLiteral("ControlPanelDock"));
    // Docked at the left or the right edge, never floating or closed.
    m_pPanelDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_pPanelDock->setFeatures(QDockWidget::DockWidgetMovable);
    // A dialog bar has no title of its own, only a grip to move it by.
    m_pPanelDock->setTitleBarWidget(new CPanelGrip(m_pPanelDock));
    auto* pScroll = new CPanelScrollArea(m_pPanelDock);
    m_pPanel = CreateControlPanel(*this, pScroll);
    pScroll->SetPanel(m_pPanel);
    m_pPanelDock->setWidget(pScroll);
    addDockWidget(Qt::LeftDockWidgetArea, m_pPanelDock);

    m_pTopBar = new CMyTopDlgBar(*m_pActions, this);
    addToolBar(Qt::TopToolBarArea, m_pTopBar);

    m_pStatusBar = new CMainStatusBar(this);
    setStatusBar(m_pStatusBar);
}

void CMainFrame::CreateClient()
{
    m_pMainSplitter = new QSplitter(Qt::Vertical, this);
    m_pMainSplitter->setObjectName(QStringLiteral("MainSplitter"));
    m_pMainSplitter->setChildrenCollapsible(false);
    m_pListView = CreatePieceListStrip(*this, m_pMainSplitter);
    m_pMainView = new CTAVIView(m_pMainSplitter);
    m_pMainView->SetDocument(m_pDoc);
    // The strip shows the unplaced pieces anew whenever the page is painted again.
    if (auto* pStrip = qobject_cast<CPieceListView*>(m_pListView))
    {
        pStrip->SetDrawView(m_pMainView);
        connect(m_pMainView, &CTAVIView::SceneRedrawn, pStrip, &CPieceListView::Refresh);
    }
    m_pMainSplitter->addWidget(m_pListView);
    m_pMainSplitter->addWidget(m_pMainView);
    // Growing the window grows the view; the strip keeps its height.
    m_pMainSplitter->setStretchFactor(0, 0);
    m_pMainSplitter->setStretchFactor(1, 1);
    m_pMainSplitter->setSizes({kListStripHeight, 600});
    setCentralWidget(m_pMainSplitter);
}

CDrawing& CMainFrame::Drawing()
{
    if (!m_pDrawing)
        m_pDrawing = std::make_unique<CDrawing>();
    return *m_pDrawing;
}

void CMainFrame::SetDialogService(std::unique_ptr<IDialogService> pDialogs)
{
    m_pDialogs = std::move(pDialogs);
}

void CMainFrame::FitNormalGeometry(const QRect& rcArea)
{
    // The frame around the window is the window system's; it is known once the window shows.
    const QRect rcOuter = frameGeometry();
    const QRect rcInner = geometry();
    const QMargins frame(rcInner.left() - rcOuter.left(), rcInner.top() - rcOuter.top(),
                         rcOuter.right() - rcInner.right(), rcOuter.bottom() - rcInner.bottom());
    const QSize size = QSize(kNormalWidth, kNormalHeight)
                           .boundedTo(rcArea.marginsRemoved(frame).size())
                           .expandedTo(minimumSize());
    resize(size);
    // Centred in the area; a window larger than the area keeps its top left corner in it.
    const QSize sizeOuter = size.grownBy(frame);
    move(rcArea.left() + std::max(0, (rcArea.width() - sizeOuter.width()) / 2),
         rcArea.top() + std::max(0, (rcArea.height() - sizeOuter.height()) / 2));
}

void CMainFrame::OnInitialUpdate()
{
    TitleChanged();
    UpdateModeButtons();
    m_pMainView->ZoomAll();
    m_pMainView->setFocus();
}

bool CMainFrame::QueryClose()
{
    if (!m_pDoc->IsModified())
        return true;
    const int nLanguage = g_Settings.m_nLanguage;
    const int nAnswer = AfxMessageBox(
        ChooseText(nLanguage, "工程文件发生改变，是否保存", "File Modified,Save or not"),
        MB_YESNOCANCEL | MB_ICONQUESTION, ChooseText(nLanguage, "确认关闭", "Close"));
    if (nAnswer == IDCANCEL)
        return false;
    // A save that failed or whose path dialog was cancelled keeps the project and the
    // window: closing now would throw the changes away.
    if (nAnswer == IDYES && !m_pDoc->DoFileSave())
        return false;
    m_pDoc->SetModifiedFlag(FALSE);
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* pEvent)
{
    if (!QueryClose())
    {
        pEvent->ignore();
        return;
    }
    pEvent->accept();
}

void CMainFrame::OnSimEnd()
{
    if (m_fnSimEnd)
        m_fnSimEnd();
    else
        UpdateModeButtons();
}

void CMainFrame::OnSimStep()
{
    if (m_fnSimStep)
        m_fnSimStep();
    else
        m_pMainView->DrawMarkerLine();
}

void CMainFrame::OnRepeatCut()
{
    if (m_fnRepeatCut)
        m_fnRepeatCut();
}

void CMainFrame::OnRepeatMonitorEnd()
{
    if (m_fnRepeatMonitorEnd)
        m_fnRepeatMonitorEnd();
}

void CMainFrame::SetEventHandler(unsigned nMsg, std::function<void()> fnHandler)
{
    switch (nMsg)
    {
    case WM_SIM_END:
        m_fnSimEnd = std::move(fnHandler);
        break;
    case WM_SIM_STEP:
        m_fnSimStep = std::move(fnHandler);
        break;
    case WM_REPEAT_CUT:
        m_fnRepeatCut = std::move(fnHandler);
        break;
    case WM_REPEAT_MONITOR_END:
        m_fnRepeatMonitorEnd = std::move(fnHandler);
        break;
    default:
        break;
    }
}

void CMainFrame::AddWorker(std::function<void()> fnStop)
{
    m_aWorkerStops.push_back(std::move(fnStop));
}

void CMainFrame::StopWorkers()
{
    if (m_bWorkersStopped)
        return;
    m_bWorkersStopped = true;
    g_Settings.m_bExiting = TRUE;
    // A worker blocked on a message would never see the flag: let it go first, then join.
    m_eventPort.Close();
    g_StatusPoll.Stop();
    for (auto it = m_aWorkerStops.rbegin(); it != m_aWorkerStops.rend(); ++it)
        (*it)();
    m_aWorkerStops.clear();
}

void CMainFrame::RefreshMode()
{
    m_eventPort.SendMessage(WM_REFRESH_MODE);
}

void CMainFrame::UpdateAllViews()
{
    m_pMainView->Redraw();
    m_pListView->update();
}

void CMainFrame::TitleChanged()
{
    const QString strApp = QStringLiteral("TAVI");
    const QString strDoc = m_pDoc ? QString::fromStdString(m_pDoc->GetTitle()) : QString();
    setWindowTitle(strDoc.isEmpty() ? strApp : strDoc + QStringLiteral(" - ") + strApp);
}

void CMainFrame::AddToRecentFileList(const std::string&)
{
    // The menus carry no recent-file list.
}

bool CMainFrame::PromptSavePath(const std::string& strSuggested, std::string& strPath)
{
    CFileDialogOptions options;
    const std::size_t nSlash = strSuggested.find_last_of('/');
    if (nSlash == std::string::npos)
    {
        options.strFolder = g_Settings.m_strDefPrjDir;
        options.strFileName = strSuggested;
    }
    else
    {
        options.strFolder = strSuggested.substr(0, nSlash);
        options.strFileName = strSuggested.substr(nSlash + 1);
    }
    options.filters = {{"MPrj File(*.mprj3)", "*.mprj3"}};
    options.strDefExt = ".mprj3";
    return PromptSaveFile(*m_pDialogs, options, strPath);
}
