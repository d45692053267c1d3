#include "app/commands/MachineCommands.h"

#include <string>

#include "app/commands/CommandIds.h"
#include "app/commands/CommandRouter.h"
#include "app/dialogs/DlgDemoCtrl.h"
#include "app/frame/MainFrame.h"
#include "app/frame/WaitCursor.h"
#include "app/view/Simulation.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "machine/JobPrepare.h"
#include "machine/JobUpload.h"
#include "machine/MachineDisplay.h"
#include "machine/MyCommu.h"
#include "machine/PollBracket.h"
#include "machine/Protocol.h"
#include "platform/MessageBox.h"

namespace
{
// Sets a flag for as long as it lives.
class CFlagScope
{
public:
    explicit CFlagScope(bool& bFlag) : m_bFlag(bFlag) { m_bFlag = true; }
    ~CFlagScope() { m_bFlag = false; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_bFlag;
};

// Ends repeat cutting; the line that says so, or nothing when it was off.
std::string StopRepeatCutting(int nLanguage)
{
    if (!g_Settings.m_bRepeatCut.exchange(FALSE))
        return {};
    return ChooseText(nLanguage, "反复切割已停止。", "Repeat cutting has been stopped.");
}
} // namespace

CSimulationCommands::CSimulationCommands(CMainFrame& frame)
    : QObject(&frame), m_frame(frame), m_simulation(frame.EventPort()),
      m_pDemoDlg(new CDlgDemoCtrl(&frame))
{
    setObjectName(QStringLiteral("SimulationCommands"));
    m_pDemoDlg->hide();
}

CSimulationCommands::~CSimulationCommands() = default;

CSimulationCommands* CSimulationCommands::Of(CMainFrame& frame)
{
    return frame.findChild<CSimulationCommands*>(QString(), Qt::FindDirectChildrenOnly);
}

void CSimulationCommands::OnSimulate()
{
    CTAVIDoc& doc = *m_frame.GetDoc();
    doc.m_nMode = MODE_NONE;
    m_frame.UpdateModeButtons();
    if (g_pSimThread)
    {
        CCutSimulation::RequestStop();
        return;
    }
    // A walk that reported its end may not have returned yet.
    m_simulation.Join();

    int nResult = JOB_NO_DATA;
    {
        CWaitCursor wait;
        CFlagScope preparing(m_bPreparing);
        nResult = PrepareMachineData(doc, 0, 0, FALSE);
    }
    // Nothing to walk (the preparation has said so, or the user stopped it). A job beyond
    // the travel or with too many records is still shown. A stop at the question leaves
    // repeat cutting alone: the simulation neither starts nor stops a cut.
    if (nResult == JOB_NO_DATA || nResult == JOB_CANCELLED)
        return;
    // The preparation's mode refresh asked any simulation to stop.
    g_Settings.m_bSimStop = FALSE;
    if (!m_simulation.Start())
        return;
    g_pSimThread = m_simulation.Thread();
    const QWidget* pView = m_frame.MainView();
    m_pDemoDlg->ShowBeside(QRect(pView->mapToGlobal(QPoint(0, 0)), pView->size()));
    // The preparation left curve selection; the simulation shows the page in no mode, and
    // the view draws the job path from now on.
    doc.m_nMode = MODE_NONE;
    m_frame.UpdateModeButtons();
    m_frame.MainView()->Redraw();
}

void CSimulationCommands::OnSimStep()
{
    m_frame.MainView()->DrawMarkerLine();
}

void CSimulationCommands::OnSimEnd()
{
    g_pSimThread = nullptr;
    m_pDemoDlg->hide();
    m_frame.UpdateModeButtons();
    // The trail of steps and the job path go with the simulation.
    m_frame.MainView()->Redraw();
}

void CSimulationCommands::StopAndWait()
{
    m_simulation.StopAndWait();
}

CMachineCommands::CMachineCommands(CMainFrame& frame, CSimulationCommands& simulation)
    : QObject(&frame), m_frame(frame), m_simulation(simulation), m_monitor(frame.EventPort())
{
    setObjectName(QStringLiteral("MachineCommands"));
}

CMachineCommands::~CMachineCommands() = default;

CMachineCommands* CMachineCommands::Of(CMainFrame& frame)
{
    return frame.findChild<CMachineCommands*>(QString(), Qt::FindDirectChildrenOnly);
}

void CMachineCommands::SendInBracket(BYTE nCmd, bool bStop)
{
    int nResult = 0;
    {
        CPollBracket bracket;
        nResult = bStop ? g_MyCommu.SendStop(nCmd) : g_MyCommu.SendCmd(nCmd);
    }
    // Told after the bracket, so the poll shows the machine while the message is open.
    if (nResult == 0)
        return;
    const int nLanguage = g_Settings.m_nLanguage;
    AfxMessageBox(bStop && nResult == -1 ? StopNotSentText(nLanguage)
                                         : CommandFailedText(nLanguage),
                  MB_OK | MB_ICONWARNING);
}

void CMachineCommands::OnStart()
{
    if (g_nMachineState == MS_PAUSED)
    {
        SendInBracket(CMD_RUN);
        return;
    }
    if (g_bMachineConnected != 0 && g_nMachineState == MS_READY)
    {
        CPollBracket bracket;
        StartCutting(FALSE);
        return;
    }
    AfxMessageBox("System nor ready!");
}

void CMachineCommands::OnPause()
{
    SendInBracket(CMD_PAUSE, true);
}

void CMachineCommands::OnStop()
{
    SendInBracket(CMD_STOP, true);
}

void CMachineCommands::OnGoHome()
{
    SendInBracket(CMD_GO_HOME);
}

void CMachineCommands::OnSetStart()
{
    CPollBracket bracket;
    const int nLanguage = g_Settings.m_nLanguage;
    if (g_MyCommu.SendCmd(CMD_SET_START) == 0)
        AfxMessageBox(ChooseText(nLanguage, "设置起点成功", "New start OK"));
    else
        AfxMessageBox(ChooseText(nLanguage, "设置起点失败", "Failed"));
}

int CMachineCommands::StartCutting(BOOL bNoPrompt)
{
    CFlagScope inStart(m_bInStart);

    // The job list is about to be built again from the page: a simulation walking the page
    // ends first, and its last messages are handled while it is waited for.
    m_simulation.StopAndWait();

    const BYTE abyLen[1] = {kStartPointSize};
    BYTE abyReply[kStartPointSize];
    if (g_MyCommu.Transact(CMD_READ_START, 1, abyLen, kStartPointSize, abyReply) != 0)
    {
        AfxMessageBox("Command error,please retry");
        return -1;
    }
    const StartPoint origin = DecodeStartPoint(abyReply);
    int nPrepared = JOB_NO_DATA;
    {
        CWaitCursor wait;
        nPrepared = PrepareMachineData(*m_frame.GetDoc(), origin.nX, origin.nY, TRUE);
    }
    const int nLanguage = g_Settings.m_nLanguage;
    // Stopped by the user at the preparation's question: as a declined prompt. Repeat
    // cutting would only put the same question again at its next start.
    if (nPrepared == JOB_CANCELLED)
    {
        const std::string strStopped = StopRepeatCutting(nLanguage);
        if (!strStopped.empty())
            AfxMessageBox(strStopped, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    if (nPrepared != JOB_READY)
        return -1;

    if (!bNoPrompt &&
        AfxMessageBox(ChooseText(nLanguage, "按下确定按钮后机器即将动作，是否继续？",
                                 "Machine will move if you press OK"),
                      MB_OKCANCEL | MB_ICONWARNING, ChooseText(nLanguage, "注意", "Note")) != IDOK)
        return 0;

    int nUpload = UPLOAD_OK;
    {
        CWaitCursor wait;
        nUpload = SendMachineData();
    }
    if (nUpload != UPLOAD_OK)
    {
        TellUploadFailed(nUpload);
        return 0;
    }
    if (!bNoPrompt && g_Settings.m_bRepeatCut && !g_pRepeatThread && m_monitor.Start())
        g_pRepeatThread = m_monitor.Thread();
    return 0;
}

void CMachineCommands::TellUploadFailed(int nResult)
{
    const int nLanguage = g_Settings.m_nLanguage;
    std::string strText = UploadFailureText(nResult, nLanguage);
    // Starting the job again and again after a failed upload would only fail again.
    const std::string strStopped = StopRepeatCutting(nLanguage);
    if (!strStopped.empty())
        strText += "\n" + strStopped;
    AfxMessageBox(strText, MB_OK | MB_ICONWARNING);
}

void CMachineCommands::OnRepeatCut()
{
    // A start procedure under way (its prompt open) has the machine, and a simulation whose
    // preparation asks a question has the page grouped for its job; and the machine must
    // still be ready when the window gets to this, not busy with a job started meanwhile.
    if (m_bInStart || m_simulation.IsPreparing() || !g_Settings.m_bRepeatCut ||
        g_bMachineConnected == 0 || g_nMachineState != MS_READY)
        return;
    CPollBracket bracket;
    StartCutting(TRUE);
}

void CMachineCommands::OnRepeatMonitorEnd()
{
    g_pRepeatThread = nullptr;
}

void RegisterMachineCommands(CMainFrame& frame)
{
    auto* pSimulation = new CSimulationCommands(frame);
    auto* pMachine = new CMachineCommands(frame, *pSimulation);

    CCommandRouter& router = frame.Router();
    router.Register(ID_START, [pMachine] { pMachine->OnStart(); });
    router.Register(ID_PAUSE, [pMachine] { pMachine->OnPause(); });
    router.Register(ID_STOP, [pMachine] { pMachine->OnStop(); });
    router.Register(ID_SET_START, [pMachine] { pMachine->OnSetStart(); });
    router.Register(ID_GO_HOME, [pMachine] { pMachine->OnGoHome(); });
    router.Register(ID_SIMULATE, [pSimulation] { pSimulation->OnSimulate(); });

    frame.SetEventHandler(WM_SIM_STEP, [pSimulation] { pSimulation->OnSimStep(); });
    frame.SetEventHandler(WM_SIM_END, [pSimulation] { pSimulation->OnSimEnd(); });
    frame.SetEventHandler(WM_REPEAT_CUT, [pMachine] { pMachine->OnRepeatCut(); });
    frame.SetEventHandler(WM_REPEAT_MONITOR_END, [pMachine] { pMachine->OnRepeatMonitorEnd(); });

    // At exit, after the flag is set and the waiting senders are let go.
    frame.AddWorker(
        [pSimulation]
        {
            CCutSimulation::RequestStop();
            pSimulation->Simulation().Join();
            g_pSimThread = nullptr;
        });
    frame.AddWorker(
        [pMachine]
        {
            pMachine->Monitor().Stop();
            g_pRepeatThread = nullptr;
        });
}
