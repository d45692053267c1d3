// Helpers of the main-window tests: a scripted dialog service and a fixture with a document
// and its main window, the message boxes recorded and the program-wide state restored.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <QDialog>
#include <QDockWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "app/Splash.h"
#include "app/commands/CommandActions.h"
#include "app/frame/DialogService.h"
#include "app/frame/MainFrame.h"
#include "app/panel/MyTopDlgBar.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "import/Drawing.h"
#include "machine/Protocol.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestUtil.h"

// Answers the file dialogs from a queue (an empty queue or an empty path cancels), records
// what each dialog was asked to show, and hands modal dialogs to a script.
class CScriptedDialogs : public IDialogService
{
public:
    struct Request
    {
        bool bSave = false;
        CFileDialogOptions options;
    };

    bool GetOpenFileName(const CFileDialogOptions& options, std::string& strPath) override
    {
        return Answer(false, options, strPath);
    }
    bool GetSaveFileName(const CFileDialogOptions& options, std::string& strPath) override
    {
        return Answer(true, options, strPath);
    }
    int DoModal(QDialog& dlg) override
    {
        m_aModal.push_back(dlg.objectName().toStdString());
        return m_fnModal ? m_fnModal(dlg) : IDCANCEL;
    }
    void ShellOpen(const std::string& strPath) override { m_aOpened.push_back(strPath); }

    std::deque<std::string> m_aPaths;
    std::vector<Request> m_aRequests;
    std::vector<std::string> m_aModal;
    std::vector<std::string> m_aOpened;
    std::function<int(QDialog&)> m_fnModal;

private:
    bool Answer(bool bSave, const CFileDialogOptions& options, std::string& strPath)
    {
        m_aRequests.push_back({bSave, options});
        if (m_aPaths.empty())
            return false;
        strPath = m_aPaths.front();
        m_aPaths.pop_front();
        return !strPath.empty();
    }
};

inline std::unique_ptr<CCurve> MakeCurve(const std::vector<CPoint>& pts, int nTool = TOOL_MILL3)
{
    auto pCurve = std::make_unique<CCurve>();
    pCurve->Pts() = pts;
    pCurve->m_nTool = nTool;
    pCurve->CheckClosed();
    pCurve->CalcBoundingBox();
    return pCurve;
}

inline std::vector<CPoint> SquarePts(int x, int y, int s)
{
    return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}};
}

// The scroll area that holds the control panel in its dock.
inline QScrollArea* PanelScrollArea(const CMainFrame& frame)
{
    return qobject_cast<QScrollArea*>(frame.ControlPanelDock()->widget());
}

// Lets a shown window take a new size and its layout come to rest: the dock follows the
// panel's scroll bar a pass after the bar shows or hides.
inline void ResizeAndSettle(CMainFrame& frame, const QSize& size)
{
    frame.resize(size);
    ASSERT_TRUE(PumpUntil([&] { return frame.size() == size; }));
    const auto state = [&]
    {
        return std::make_tuple(frame.MainView()->geometry(), frame.ControlPanelDock()->geometry(),
                               PanelScrollArea(frame)->verticalScrollBar()->isVisible());
    };
    auto before = state();
    int nQuiet = 0;
    for (int i = 0; i < 100 && nQuiet < 3; ++i)
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const auto now = state();
        nQuiet = now == before ? nQuiet + 1 : 0;
        before = now;
    }
    ASSERT_EQ(nQuiet, 3) << "the layout does not come to rest";
}

// Drags the control panel by its grip and lets it go at pt (the window's coordinates). The
// panel follows the mouse from the press on, so it gets the moves and the release; between
// two moves the windows lay themselves out, as they have time to while a hand drags.
inline void DragPanel(CMainFrame& frame, const QPoint& pt)
{
    QDockWidget* pDock = frame.ControlPanelDock();
    QWidget* pGrip = pDock->titleBarWidget();
    ASSERT_NE(pGrip, nullptr);
    ASSERT_GT(pGrip->height(), 0);
    const QPoint ptStart = pGrip->mapToGlobal(pGrip->rect().center());
    const QPoint ptEnd = frame.mapToGlobal(pt);
    QTest::mousePress(pGrip, Qt::LeftButton, {}, pGrip->rect().center());
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i)
    {
        QTest::mouseMove(pDock, pDock->mapFromGlobal(ptStart + (ptEnd - ptStart) * i / kSteps));
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(pDock, Qt::LeftButton, {}, pDock->mapFromGlobal(ptEnd));
    FlushDeletes();
}

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Settings.m_nLanguage = LANG_CHINESE;
        g_Settings.m_nDispSizeX = 1500;
        g_Settings.m_nDispSizeY = 1000;
        g_nMachineState = MS_DISCONNECTED;
        CSplashWnd::EnableSplash(FALSE);
        g_arrUndo.clear();
        g_nUndoPos = 0;
        m_pDoc = std::make_unique<CTAVIDoc>();
        m_pFrame = std::make_unique<CMainFrame>(m_pDoc.get());
        m_pDoc->SetNotify(m_pFrame.get());
        auto pDialogs = std::make_unique<CScriptedDialogs>();
        m_pDialogs = pDialogs.get();
        m_pFrame->SetDialogService(std::move(pDialogs));
    }

    void TearDown() override
    {
        // A subclass's set-up may have stopped before this one's ran.
        if (m_pDoc)
            m_pDoc->SetNotify(nullptr);
        m_pFrame.reset();
        m_pDoc.reset();
        g_arrUndo.clear();
        g_nUndoPos = 0;
        g_nMachineState = MS_DISCONNECTED;
        g_Settings.m_bSimStop = FALSE;
        FlushDeletes();
    }

    // Shows the window as the program does and waits until it has its size.
    void ShowFrame()
    {
        m_pFrame->resize(1200, 800);
        m_pFrame->show();
        m_pFrame->OnInitialUpdate();
        ASSERT_TRUE(PumpUntil([&] { return m_pFrame->MainView()->height() > 200; }));
    }

    bool Run(int nId) { return m_pFrame->Router().Execute(nId); }

    CTAVIDoc& Doc() { return *m_pDoc; }
    CMainFrame& Frame() { return *m_pFrame; }

    CSettingsScope m_scope;
    CMessageBoxRecorder m_messages;
    std::unique_ptr<CTAVIDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pFrame;
    CScriptedDialogs* m_pDialogs = nullptr;
};
