// The main frame's commands that drive the machine as a whole and the cutting simulation:
// start (or resume), pause, stop, set the start point, go home, the start procedure that
// prepares and uploads a job, repeat cutting with its monitor, and the simulation of the
// current page with its speed panel. Every machine command runs inside the polling bracket.
#pragma once

#include <QObject>

#include "app/frame/CutSimulation.h"
#include "app/frame/RepeatCutMonitor.h"
#include "platform/Types.h"

class CDlgDemoCtrl;
class CMainFrame;

// The simulation command (1048) and the frame's handling of the simulation's messages.
class CSimulationCommands : public QObject
{
    Q_OBJECT

public:
    // A child of the frame, created with it; its worker is stopped at exit.
    explicit CSimulationCommands(CMainFrame& frame);
    ~CSimulationCommands() override;

    static CSimulationCommands* Of(CMainFrame& frame);

    // 1048: stops a running simulation, or prepares the page without machine offsets and
    // starts walking it.
    void OnSimulate();
    // WM_SIM_STEP: the view draws the step.
    void OnSimStep();
    // WM_SIM_END: the panel goes, the modes and the view are shown without the job path.
    void OnSimEnd();
    // Before the job list is built again: a running simulation ends and is waited for.
    void StopAndWait();

    CDlgDemoCtrl& DemoDlg() const { return *m_pDemoDlg; }
    CCutSimulation& Simulation() { return m_simulation; }
    // The page is being prepared for a simulation; the preparation may be asking the user.
    bool IsPreparing() const { return m_bPreparing; }

private:
    CMainFrame& m_frame;
    CCutSimulation m_simulation;
    CDlgDemoCtrl* m_pDemoDlg = nullptr;
    bool m_bPreparing = false;
};

// Start, pause, stop, set start, go home and repeat cutting.
class CMachineCommands : public QObject
{
    Q_OBJECT

public:
    CMachineCommands(CMainFrame& frame, CSimulationCommands& simulation);
    ~CMachineCommands() override;

    static CMachineCommands* Of(CMainFrame& frame);

    // 1042: resumes a paused machine, starts a job on a connected ready one, else says the
    // machine is not ready.
    void OnStart();
    void OnPause();
    void OnStop();
    // 1045: the machine takes its position as the start point; the result is shown.
    void OnSetStart();
    void OnGoHome();

    // The start procedure: origin query, job preparation, the prompt (unless bNoPrompt),
    // upload and run; a confirmed start with repeat cutting on starts the monitor. 0 after
    // the job was handed to the upload or the user cancelled (the prompt or the
    // preparation's question), -1 when the origin query or the preparation failed. A failed
    // upload is told once and ends repeat cutting; so does a stop at the question, which
    // repeat cutting would only ask again.
    int StartCutting(BOOL bNoPrompt);
    // WM_REPEAT_CUT: the start procedure again, without its prompt.
    void OnRepeatCut();
    // WM_REPEAT_MONITOR_END.
    void OnRepeatMonitorEnd();

    CRepeatCutMonitor& Monitor() { return m_monitor; }

private:
    // A single command inside the polling bracket; a failure is told after the bracket.
    // bStop: a stop or a pause, which must reach the machine.
    void SendInBracket(BYTE nCmd, bool bStop = false);
    void TellUploadFailed(int nResult);

    CMainFrame& m_frame;
    CSimulationCommands& m_simulation;
    CRepeatCutMonitor m_monitor;
    // A start procedure is under way (its prompt or a message may be open).
    bool m_bInStart = false;
};

// Creates both command objects as children of the frame and registers their commands,
// message handlers and workers.
void RegisterMachineCommands(CMainFrame& frame);
