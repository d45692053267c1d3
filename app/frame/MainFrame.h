// CMainFrame is the program's main window and the composition root of its user interface:
// it builds the tool bar, the docked control panel, the status bar and the splitter with
// the piece-list strip above the drawing view, the command router with its menus and
// accelerators, and it is the window the document and the worker threads report to (the
// document notifications and the frame's private messages). The commands themselves live
// in app/commands/ as functions over the frame, the document and the view.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QMainWindow>

#include "app/commands/CommandRouter.h"
#include "app/frame/FrameEventPort.h"
#include "app/frame/FrameEvents.h"
#include "document/DocNotify.h"

class CCommandActions;
class CAccelGuard;
class CDrawing;
class CMainStatusBar;
class CMyTopDlgBar;
class CTAVIDoc;
class CTAVIView;
class IDialogService;
class QDockWidget;
class QSplitter;

class CMainFrame : public QMainWindow, public CDocNotify, public IFrameEvents
{
    Q_OBJECT

public:
    // Height of the piece-list strip above the view.
    static constexpr int kListStripHeight = 96;
    // The window's size when nothing maximises it, where the screen has room.
    static constexpr int kNormalWidth = 1024;
    static constexpr int kNormalHeight = 700;

    // Builds the window around the document, publishes it in g_pMainFrame and starts the
    // status-poll thread.
    explicit CMainFrame(CTAVIDoc* pDoc);
    // Stops and joins the workers before anything they use goes away.
    ~CMainFrame() override;

    CTAVIDoc* GetDoc() const { return m_pDoc; }
    CTAVIView* MainView() const { return m_pMainView; }
    QWidget* ListView() const { return m_pListView; }
    QWidget* ControlPanel() const { return m_pPanel; }
    QDockWidget* ControlPanelDock() const { return m_pPanelDock; }
    QSplitter* MainSplitter() const { return m_pMainSplitter; }
    CMyTopDlgBar& TopBar() const { return *m_pTopBar; }
    CMainStatusBar& StatusBar() const { return *m_pStatusBar; }
    CCommandRouter& Router() { return m_router; }
    CCommandActions& Actions() const { return *m_pActions; }
    // The store of the last DXF import.
    CDrawing& Drawing();

    IDialogService& Dialogs() const { return *m_pDialogs; }
    // Replaces the file and modal dialogs (tests script them).
    void SetDialogService(std::unique_ptr<IDialogService> pDialogs);

    // The private messages; workers send through it.
    CFrameEventPort& EventPort() { return m_eventPort; }

    // Gives the window its normal size and place inside rcArea, the free area of a screen:
    // its design size where the area has room, never more than the area less the frame the
    // window system draws around it (once known), and placed inside the area.
    void FitNormalGeometry(const QRect& rcArea);

    // After the document is ready: the view fits the table and draws the page.
    void OnInitialUpdate();

    // The close prompt: false keeps the window (Cancel, or a save that did not happen).
    bool QueryClose();

    // Mode refresh (FrameModes.cpp).
    void UpdateModeButtons() override;
    void OnSelectModeMsg(int nMode) override;
    // The GO button of the control panel: every curve with tool nFrom gets nTo.
    void ReplaceToolOnPage(int nFrom, int nTo);
    // The cursor position in units of 1/40 mm, shown in the position pane.
    void ShowCursorPos(int x, int y);

    // IFrameEvents: the simulation and the repeat cut set their own handlers with
    // SetEventHandler; until then a step draws the marker and an end refreshes the modes.
    void OnSimEnd() override;
    void OnSimStep() override;
    void OnRepeatCut() override;
    void OnRepeatMonitorEnd() override;
    // Replaces the handler of WM_SIM_END, WM_SIM_STEP, WM_REPEAT_CUT or
    // WM_REPEAT_MONITOR_END.
    void SetEventHandler(unsigned nMsg, std::function<void()> fnHandler);

    // A worker of the frame: fnStop makes it end and joins it. Stopped in reverse order of
    // adding, after the status poll, once the exit flag is set.
    void AddWorker(std::function<void()> fnStop);
    // Sets the exit flag, releases every worker waiting on a message and joins the workers.
    // Safe to call more than once.
    void StopWorkers();

    // CDocNotify.
    void RefreshMode() override;
    void UpdateAllViews() override;
    void TitleChanged() override;
    void AddToRecentFileList(const std::string& strPath) override;
    bool PromptSavePath(const std::string& strSuggested, std::string& strPath) override;

    // Test seam: whether frames start the status-poll thread (true in the program).
    static void SetStartPollThread(bool bStart) { s_bStartPollThread = bStart; }

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void CreateBars();
    void CreateClient();

    CTAVIDoc* m_pDoc = nullptr;
    CTAVIView* m_pMainView = nullptr;
    QWidget* m_pListView = nullptr;
    QWidget* m_pPanel = nullptr;
    QDockWidget* m_pPanelDock = nullptr;
    QSplitter* m_pMainSplitter = nullptr;
    CMyTopDlgBar* m_pTopBar = nullptr;
    CMainStatusBar* m_pStatusBar = nullptr;
    CCommandRouter m_router;
    CCommandActions* m_pActions = nullptr;
    CAccelGuard* m_pAccelGuard = nullptr;
    std::unique_ptr<CDrawing> m_pDrawing;
    std::unique_ptr<IDialogService> m_pDialogs;
    CFrameEventPort m_eventPort;
    std::vector<std::function<void()>> m_aWorkerStops;
    std::function<void()> m_fnSimEnd;
    std::function<void()> m_fnSimStep;
    std::function<void()> m_fnRepeatCut;
    std::function<void()> m_fnRepeatMonitorEnd;
    bool m_bWorkersStopped = false;

    static bool s_bStartPollThread;
};

// The one main window while it exists, else null.
extern CMainFrame* g_pMainFrame;

// Sends one of the frame's private messages to the main window, from any thread; false when
// there is no window, the program is exiting, or the message was not handled. A worker may
// call it only while the frame still owns it (workers are joined before the frame goes).
bool SendFrameMessage(unsigned nMsg, int wParam = 0);
