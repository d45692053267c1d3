// CMyDlgBar is the machine control panel docked on the left of the main window. It shows
// the machine state with the job's progress, the position and the stored depths, refreshed
// every 300 ms from what the status poll publishes; it holds the buttons of the machine
// commands, the simulation and the tool compensation; it jogs an axis while a jog button is
// held; it switches the pump, the milling motor, the pen, the knife and the Z drilling
// position; it stores the Z height as a depth; it shows the tool colours and converts the
// curves of one tool on the page to another. It is the command target of the panel's own
// commands. Every machine command but a jog runs inside the polling bracket on the GUI
// thread, and a failure is told once after the bracket has ended.
#pragma once

#include <map>
#include <string>

#include <QTimer>
#include <QWidget>

#include "app/commands/CommandTarget.h"
#include "machine/ParamBlock.h"
#include "platform/Types.h"

class CButtonClr;
class CButtonST;
class CMainFrame;
class QCheckBox;
class QComboBox;
class QLabel;

// Controls of the panel that send no command.
enum PanelControlId : int
{
    IDC_FROM_TOOL = 1031,
    IDC_TO_TOOL = 1032,
    IDC_JOG_X_POS = 1049,
    IDC_JOG_X_NEG = 1050,
    IDC_JOG_Y_POS = 1051,
    IDC_JOG_Y_NEG = 1052,
    IDC_JOG_Z_POS = 1053,
    IDC_JOG_Z_NEG = 1054,
    IDC_GROUP_STATE = 1216,
    IDC_GROUP_WORK = 1217,
    IDC_GROUP_AXES = 1218,
    IDC_GROUP_TOOLS = 1219,
    IDC_STATE = 1227,
    IDC_POS_X = 1228,
    IDC_POS_Y = 1229,
    IDC_POS_Z = 1230,
    IDC_DEPTH_SP3 = 1231,
    IDC_DEPTH_SP4 = 1232,
    IDC_DEPTH_SP5 = 1233,
    IDC_DEPTH_SP6 = 1234,
    IDC_DEPTH_DRILL = 1235,
};

class CMyDlgBar : public QWidget, public ICommandTarget
{
    Q_OBJECT

public:
    // Period of the refresh of the texts and the jog buttons.
    static constexpr int kTimerMs = 300;

    // Builds the controls, takes the panel's commands in the frame's routing and starts
    // the refresh.
    CMyDlgBar(CMainFrame& frame, QWidget* pParent);
    // Ends a jog still held; the frame's routing is gone by then and is not touched.
    ~CMyDlgBar() override;

    // The control of an id (buttons, check boxes, lists, texts, groups), or null.
    QWidget* Control(int nId) const;
    template <class T> T* ControlAs(int nId) const { return qobject_cast<T*>(Control(nId)); }

    // The refresh: state, positions, depths and the jog buttons' enabled state.
    void OnTimer();
    // The colour buttons take the tool colours of g_ClrSet (shown at the next paint).
    void SetToolColors();

    // The switches: the check box's state goes to the machine.
    void OnVacuum();
    void OnSpindle();
    void OnZToDrill();
    void OnPenDown();
    void OnKnifeDown();
    // The menu of the Z height stores below button 1055.
    void OnSaveZ();
    // Stores the Z height as the depth of a field and sends the parameter block.
    void OnSaveZAs(ParamField nField);
    // Every curve of the page with the tool of the first list gets the tool of the second.
    void OnGo();

    // The jog button held now, or 0.
    int JogButton() const { return m_nJogButton; }

    // ICommandTarget.
    bool HasHandler(int nId) const override;
    void Run(int nId) override;

    // What the user last switched (not what the machine reports).
    BOOL m_bVacuum = FALSE;
    BOOL m_bMillMotor = FALSE;
    BOOL m_bZToDrill = FALSE;
    BOOL m_bPenDown = FALSE;
    BOOL m_bKnifeDown = FALSE;

protected:
    // Takes the press and release reports of the buttons.
    bool event(QEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void CreateControls();
    QWidget* CreateStateGroup();
    QWidget* CreateWorkGroup();
    QWidget* CreateAxesGroup();
    QWidget* CreateToolsGroup();
    CButtonST* AddCommandButton(int nId, bool bShaded, QWidget* pParent);
    QCheckBox* AddSwitch(int nId, QWidget* pParent);
    QLabel* AddText(int nId, QWidget* pParent);
    void Add(int nId, QWidget* pControl);

    void OnJogButton(int nId, bool bDown);
    // Ends the jog held now: the stop goes out once. bTell: a failure during the jog is
    // told (not while the window goes away).
    void StopJog(bool bTell);
    void Switch(int nId, BOOL& bMember, BYTE nOn, BYTE nOff);
    // The check boxes show the members again (a click that ran no command).
    void ShowSwitches();
    void UpdateJogButtons();
    void TellCommandFailed();
    void Tell(const std::string& strText);

    CMainFrame& m_frame;
    std::map<int, QWidget*> m_controls;
    QTimer m_timer;
    int m_nJogButton = 0;
    bool m_bJogFailed = false;
    bool m_bTelling = false;
};
