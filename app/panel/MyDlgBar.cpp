/*
 * Builds the control panel and runs it. Every control is created under a numeric id and kept in
 * m_controls, and later steps look controls up by id, so CreateControls must run before
 * SetToolColors and the first OnTimer. A timer rewrites the state, position and depth labels and
 * enables the jog buttons by the command rule. Jog buttons report press and release to event(),
 * which sends jog commands directly and tracks the held button in m_nJogButton. The switches, Z
 * stores and tool change reach Run, and failures are told through Tell, one notice at a time.
 */
#include "app/panel/MyDlgBar.h"

#include <algorithm>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/commands/CommandActions.h"
#include "app/commands/CommandIds.h"
#include "app/commands/CommandRules.h"
#include "app/dialogs/ButtonClr.h"
#include "app/dialogs/SettingsNotices.h"
#include "app/frame/MainFrame.h"
#include "app/panel/IconSet.h"
#include "app/panel/ShadeButtonST.h"
#include "app/panel/XPGroupBox.h"
#include "geometry/ClrSet.h"
#include "geometry/Settings.h"
#include "machine/MachineDisplay.h"
#include "machine/MyCommu.h"
#include "machine/PollBracket.h"
#include "machine/Protocol.h"
#include "machine/StatusPoll.h"
#include "platform/MessageBox.h"

namespace
{
constexpr int kPanelWidth = 236;
constexpr int kToolCount = 7;

// The command a jog button sends while it is held; the release sends CMD_JOG_STOP.
int JogCommand(int nId)
{
    switch (nId)
    {
    case IDC_JOG_X_POS:
        return CMD_JOG_X_POS;
    case IDC_JOG_X_NEG:
        return CMD_JOG_X_NEG;
    case IDC_JOG_Y_POS:
        return CMD_JOG_Y_POS;
    case IDC_JOG_Y_NEG:
        return CMD_JOG_Y_NEG;
    case IDC_JOG_Z_POS:
        return CMD_JOG_Z_POS;
    case IDC_JOG_Z_NEG:
        return CMD_JOG_Z_NEG;
    // Ids other than the six jog buttons give -1, and OnJogButton ignores their reports.
    default:
        return -1;
    }
}

// The field a Z height store writes.
ParamField SaveZField(int nId)
{
    switch (nId)
    {
    case ID_SAVE_Z_SP3:
        return PF_MILL_DEPTH_SP3;
    case ID_SAVE_Z_SP4:
        return PF_MILL_DEPTH_SP4;
    case ID_SAVE_Z_SP5:
        return PF_MILL_DEPTH_SP5;
    case ID_SAVE_Z_SP6:
        return PF_MILL_DEPTH_SP6;
    // ID_SAVE_Z_DRILL, and any id not listed, falls to the drill depth.
    default:
        return PF_DRILL_DEPTH;
    }
}

QString FromUtf8(const std::string& str)
{
    return QString::fromUtf8(str.data(), static_cast<qsizetype>(str.size()));
}

// A label is touched only when its text differs, so a tick with nothing new causes no relayout or
// repaint.
void SetTextIfChanged(QLabel* pLabel, const QString& strText)
{
    if (pLabel->text() != strText)
        pLabel->setText(strText);
}
} // namespace

CMyDlgBar::CMyDlgBar(CMainFrame& frame, QWidget* pParent) : QWidget(pParent), m_frame(frame)
{
    setObjectName(QStringLiteral("ControlPanel"));
    setMinimumWidth(kPanelWidth);
    CreateControls();
    SetToolColors();
    frame.Router().SetTarget(CmdOwner::Panel, this);
    // A colour change in the settings recolours all seven tool buttons and repaints them at once.
    connect(&CSettingsNotices::Of(frame), &CSettingsNotices::ToolColorsChanged, this,
            [this]
            {
                SetToolColors();
                for (int i = 0; i < kToolCount; ++i)
                    Control(ID_TOOL_SP1 + i)->update();
            });
    // The labels are filled once before the first tick, so they are never empty for a whole
    // interval.
    OnTimer();
    m_timer.setInterval(kTimerMs);
    connect(&m_timer, &QTimer::timeout, this, &CMyDlgBar::OnTimer);
    m_timer.start();
}

CMyDlgBar::~CMyDlgBar()
{
    // A panel destroyed during a held jog still sends the stop, with no notice.
    StopJog(false);
}

QWidget* CMyDlgBar::Control(int nId) const
{
    const auto it = m_controls.find(nId);
    return it == m_controls.end() ? nullptr : it->second;
}

// The object name is "Control" followed by the id. A repeated id replaces the map entry.
void CMyDlgBar::Add(int nId, QWidget* pControl)
{
    pControl->setObjectName(QStringLiteral("Control%1").arg(nId));
    m_controls[nId] = pControl;
}

QLabel* CMyDlgBar::AddText(int nId, QWidget* pParent)
{
    auto* pLabel = new QLabel(pParent);
    Add(nId, pLabel);
    return pLabel;
}

CButtonST* CMyDlgBar::AddCommandButton(int nId, bool bShaded, QWidget* pParent)
{
    CButtonST* pButton = nullptr;
    // Shaded buttons show the command's text; plain ones show its icon, with the text as tool tip.
    if (bShaded)
        pButton = new CShadeButtonST(CCommandActions::ButtonText(nId), pParent);
    else
    {
        // The job buttons show their icon alike pressed and released.
        pButton = new CButtonST(pParent);
        const int nIcon = CommandIconId(nId);
        pButton->SetIcon(nIcon, nIcon);
        pButton->SetTooltipText(CCommandActions::ButtonText(nId));
    }
    pButton->SetDlgCtrlID(nId);
    Add(nId, pButton);
    m_frame.Actions().BindButton(pButton, nId);
    return pButton;
}

QCheckBox* CMyDlgBar::AddSwitch(int nId, QWidget* pParent)
{
    auto* pBox = new QCheckBox(CCommandActions::ButtonText(nId), pParent);
    Add(nId, pBox);
    m_frame.Actions().BindButton(pBox, nId);
    // After the command (or none, when the machine state had changed): the box shows
    // what the panel last switched.
    connect(pBox, &QCheckBox::clicked, this, &CMyDlgBar::ShowSwitches);
    return pBox;
}

void CMyDlgBar::CreateControls()
{
    // Compact enough for the whole panel to stand below the tool bar on a 768-pixel screen;
    // the dock scrolls it on a lower one.
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(2, 2, 2, 2);
    pLayout->setSpacing(3);
    pLayout->addWidget(CreateStateGroup());
    pLayout->addWidget(CreateWorkGroup());
    pLayout->addWidget(CreateAxesGroup());
    pLayout->addWidget(CreateToolsGroup());
    pLayout->addStretch(1);
}

QWidget* CMyDlgBar::CreateStateGroup()
{
    auto* pGroup = new CXPGroupBox(tr("机器状态"), this);
    Add(IDC_GROUP_STATE, pGroup);
    auto* pLayout = new QVBoxLayout(pGroup);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    QLabel* pState = AddText(IDC_STATE, pGroup);
    QFont stateFont = pState->font();
    stateFont.setBold(true);
    stateFont.setPointSizeF(stateFont.pointSizeF() * 1.25);
    pState->setFont(stateFont);
    pState->setAlignment(Qt::AlignCenter);
    // One line plus two pixels, so the enlarged bold font is not clipped.
    pState->setMinimumHeight(pState->fontMetrics().height() + 2);
    pLayout->addWidget(pState);
    // X and Y side by side as on the table, Z below X.
    auto* pPositions = new QGridLayout;
    pPositions->setSpacing(0);
    pPositions->addWidget(AddText(IDC_POS_X, pGroup), 0, 0);
    pPositions->addWidget(AddText(IDC_POS_Y, pGroup), 0, 1);
    pPositions->addWidget(AddText(IDC_POS_Z, pGroup), 1, 0);
    pLayout->addLayout(pPositions);
    return pGroup;
}

QWidget* CMyDlgBar::CreateWorkGroup()
{
    auto* pGroup = new CXPGroupBox(tr("工作控制"), this);
    Add(IDC_GROUP_WORK, pGroup);
    auto* pLayout = new QGridLayout(pGroup);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(3);
    // Six equal columns: three icon buttons of two, or two text buttons of three.
    for (int nColumn = 0; nColumn < 6; ++nColumn)
        pLayout->setColumnStretch(nColumn, 1);
    int nColumn = 0;
    for (int nId : {ID_START, ID_PAUSE, ID_STOP})
    {
        CButtonST* pButton = AddCommandButton(nId, false, pGroup);
        pButton->setMinimumHeight(30);
        pLayout->addWidget(pButton, 0, nColumn * 2, 1, 2);
        ++nColumn;
    }
    const int anButtons[2][2] = {{ID_SIMULATE, ID_SET_TOOL_COMP}, {ID_SET_START, ID_GO_HOME}};
    std::vector<CButtonST*> aTextButtons;
    int nWidest = 0;
    for (int nRow = 0; nRow < 2; ++nRow)
    {
        for (int nCol = 0; nCol < 2; ++nCol)
        {
            CButtonST* pButton = AddCommandButton(anButtons[nRow][nCol], true, pGroup);
            pButton->setMinimumHeight(22);
            pLayout->addWidget(pButton, nRow + 1, nCol * 3, 1, 3);
            aTextButtons.push_back(pButton);
            nWidest = std::max(nWidest, pButton->sizeHint().width());
        }
    }
    // The two columns of text buttons are equally wide.
    for (CButtonST* pButton : aTextButtons)
        pButton->setMinimumWidth(nWidest);
    return pGroup;
}

QWidget* CMyDlgBar::CreateAxesGroup()
{
    auto* pGroup = new CXPGroupBox(tr("单轴控制"), this);
    Add(IDC_GROUP_AXES, pGroup);
    auto* pLayout = new QGridLayout(pGroup);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(3);
    pLayout->setColumnStretch(1, 1);
    pLayout->setColumnStretch(2, 1);
    struct Axis
    {
        const char* pszName;
        int nMinus;
        int nPlus;
    };
    const Axis aAxes[] = {{"X", IDC_JOG_X_NEG, IDC_JOG_X_POS},
                          {"Y", IDC_JOG_Y_NEG, IDC_JOG_Y_POS},
                          {"Z", IDC_JOG_Z_NEG, IDC_JOG_Z_POS}};
    // Rows 0 to 2 hold the axes, each with a name, a minus and a plus button. Row 3 holds the Z
    // store, row 4 the switches.
    int nRow = 0;
    for (const Axis& axis : aAxes)
    {
        auto* pName = new QLabel(QString::fromLatin1(axis.pszName), pGroup);
        pName->setAlignment(Qt::AlignCenter);
        // The name column is as wide as a W plus 8 pixels, so the three axis rows line up.
        pName->setMinimumWidth(pName->fontMetrics().horizontalAdvance(QLatin1Char('W')) + 8);
        pLayout->addWidget(pName, nRow, 0);
        int nColumn = 1;
        for (int nId : {axis.nMinus, axis.nPlus})
        {
            auto* pButton = new CShadeButtonST(
                nId == axis.nMinus ? QStringLiteral("-") : QStringLiteral("+"), pGroup);
            QFont font = pButton->font();
            font.setBold(true);
            font.setPointSizeF(font.pointSizeF() * 1.5);
            pButton->setFont(font);
            pButton->setMinimumHeight(22);
            // A held jog button keeps the focus, so whatever takes it ends the jog.
            pButton->setFocusPolicy(Qt::StrongFocus);
            // Jog buttons are bound to no command; their only effect is the press and release
            // reports that event() turns into jog commands.
            pButton->SetDlgCtrlID(nId);
            Add(nId, pButton);
            pLayout->addWidget(pButton, nRow, nColumn++);
        }
        ++nRow;
    }
    CButtonST* pSaveZ = AddCommandButton(ID_SAVE_Z, true, pGroup);
    pSaveZ->setMinimumHeight(22);
    pLayout->addWidget(pSaveZ, nRow++, 0, 1, 3);

    auto* pSwitches = new QGridLayout;
    pSwitches->setHorizontalSpacing(2);
    pSwitches->setVerticalSpacing(0);
    const int anSwitches[] = {ID_VACUUM, ID_SPINDLE, ID_PEN_DOWN, ID_KNIFE_DOWN, ID_Z_TO_DRILL};
    // Switches are placed by i/2 and i%2: vacuum and spindle in row 0, pen and knife in row 1. The
    // Z-to-drill switch, i = 4, spans row 2 alone.
    int i = 0;
    for (int nId : anSwitches)
    {
        QCheckBox* pBox = AddSwitch(nId, pGroup);
        // The last switch has the longest text and a row of its own.
        if (nId == ID_Z_TO_DRILL)
            pSwitches->addWidget(pBox, i / 2, 0, 1, 2);
        else
            pSwitches->addWidget(pBox, i / 2, i % 2);
        ++i;
    }
    pLayout->addLayout(pSwitches, nRow, 0, 1, 3);
    return pGroup;
}

QWidget* CMyDlgBar::CreateToolsGroup()
{
    auto* pGroup = new CXPGroupBox(tr("加工刀具      笔号"), this);
    Add(IDC_GROUP_TOOLS, pGroup);
    auto* pLayout = new QGridLayout(pGroup);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setHorizontalSpacing(6);
    pLayout->setVerticalSpacing(2);
    pLayout->setColumnStretch(0, 1);
    // Rows 0 and 1 get plain labels; rows 2 to 6 get the depth labels the timer refreshes. Tool
    // button i has id ID_TOOL_SP1 + i and shows the number i + 1.
    const int anTextIds[kToolCount] = {
        0, 0, IDC_DEPTH_SP3, IDC_DEPTH_SP4, IDC_DEPTH_SP5, IDC_DEPTH_SP6, IDC_DEPTH_DRILL};
    for (int i = 0; i < kToolCount; ++i)
    {
        QLabel* pText = nullptr;
        if (anTextIds[i] != 0)
            pText = AddText(anTextIds[i], pGroup);
        else
            pText = new QLabel(i == 0 ? tr("画笔") : tr("切刀"), pGroup);
        pLayout->addWidget(pText, i, 0);

        const int nId = ID_TOOL_SP1 + i;
        auto* pButton = new CButtonClr(QString::number(i + 1), pGroup);
        pButton->setFixedSize(44, 18);
        Add(nId, pButton);
        m_frame.Actions().BindButton(pButton, nId);
        pButton->setToolTip(CCommandActions::ToolTip(*FindCommand(nId)));
        pLayout->addWidget(pButton, i, 1);
    }

    auto* pConvert = new QHBoxLayout;
    pConvert->setSpacing(3);
    auto* pFrom = new QComboBox(pGroup);
    auto* pTo = new QComboBox(pGroup);
    for (QComboBox* pList : {pFrom, pTo})
    {
        for (int nTool = 1; nTool <= 6; ++nTool)
            pList->addItem(QStringLiteral("SP%1").arg(nTool));
    }
    // Both lists hold SP1 to SP6 at indices 0 to 5, so the defaults are SP2 to SP3. OnGo adds 1
    // back to get the tool number.
    pFrom->setCurrentIndex(1);
    pTo->setCurrentIndex(2);
    Add(IDC_FROM_TOOL, pFrom);
    Add(IDC_TO_TOOL, pTo);
    auto* pArrow = new QLabel(QStringLiteral("→"), pGroup);
    CButtonST* pGo = AddCommandButton(ID_GO, true, pGroup);
    pGo->setMinimumWidth(40);
    pConvert->addWidget(pFrom, 1);
    pConvert->addWidget(pArrow);
    pConvert->addWidget(pTo, 1);
    pConvert->addWidget(pGo);
    // The convert row sits below the seven tool rows, across both columns.
    pLayout->addLayout(pConvert, kToolCount, 0, 1, 2);
    return pGroup;
}

void CMyDlgBar::SetToolColors()
{
    for (int i = 0; i < kToolCount; ++i)
    {
        auto* pButton = ControlAs<CButtonClr>(ID_TOOL_SP1 + i);
        const COLORREF clr = g_ClrSet.ToolColor(i + 1);
        pButton->SetActiveBkColor(clr, 0);
        pButton->SetBkColor(clr, 0);
        // The number stays readable on a dark colour.
        const int nLuma = 299 * GetRValue(clr) + 587 * GetGValue(clr) + 114 * GetBValue(clr);
        const COLORREF clrText = nLuma < 128000 ? RGB(255, 255, 255) : RGB(0, 0, 0);
        pButton->SetFgColor(clrText, 0);
        pButton->SetActiveFgColor(clrText, 0);
    }
}

void CMyDlgBar::OnTimer()
{
    // Each tick reads one status report and one set of working values, and every label of the tick
    // is built from them.
    const int nLanguage = g_Settings.m_nLanguage;
    const StatusReport report = GetMachineStatusReport();
    SetTextIfChanged(
        ControlAs<QLabel>(IDC_STATE),
        FromUtf8(MachineStateText(g_bMachineConnected, g_nMachineState, report, nLanguage)));

    const ParamValues values = GetMachineWorkingValues();
    SetTextIfChanged(ControlAs<QLabel>(IDC_POS_X),
                     FromUtf8(AxisPositionText('X', report.nPosX, values[PF_X_PULSE_PER_MM])));
    SetTextIfChanged(ControlAs<QLabel>(IDC_POS_Y),
                     FromUtf8(AxisPositionText('Y', report.nPosY, values[PF_Y_PULSE_PER_MM])));
    SetTextIfChanged(ControlAs<QLabel>(IDC_POS_Z),
                     FromUtf8(AxisPositionText('Z', report.nPosZ, values[PF_Z_PULSE_PER_MM])));
    const int anDepthFields[] = {PF_MILL_DEPTH_SP3, PF_MILL_DEPTH_SP4, PF_MILL_DEPTH_SP5,
                                 PF_MILL_DEPTH_SP6};
    // The four mill depth labels need consecutive ids from IDC_DEPTH_SP3, in the same order as the
    // fields in anDepthFields.
    for (int i = 0; i < 4; ++i)
    {
        const int nDepth = static_cast<int>(values[static_cast<std::size_t>(anDepthFields[i])]);
        SetTextIfChanged(ControlAs<QLabel>(IDC_DEPTH_SP3 + i),
                         FromUtf8(MillDepthText(nDepth, nLanguage)));
    }
    SetTextIfChanged(ControlAs<QLabel>(IDC_DEPTH_DRILL),
                     FromUtf8(DrillDepthText(static_cast<int>(values[PF_DRILL_DEPTH]), nLanguage)));

    UpdateJogButtons();
}

void CMyDlgBar::UpdateJogButtons()
{
    // The jog buttons follow the switches' rule: machine ready or paused.
    CCmdUI cmdUI;
    ApplyCommandRule(CmdRule::MachineReadyOrPaused, cmdUI);
    // Every id from IDC_JOG_X_POS to IDC_JOG_Z_NEG is looked up, so the six jog ids must be
    // consecutive and all registered.
    for (int nId = IDC_JOG_X_POS; nId <= IDC_JOG_Z_NEG; ++nId)
    {
        // Disabling a held button ends its jog.
        Control(nId)->setEnabled(cmdUI.m_bEnabled);
    }
}

bool CMyDlgBar::event(QEvent* pEvent)
{
    if (pEvent->type() == CJogButtonEvent::EventType())
    {
        const auto* pReport = static_cast<CJogButtonEvent*>(pEvent);
        OnJogButton(pReport->Id(), pReport->IsDown());
        // Accepting stops the button's walk up the parents here.
        pEvent->accept();
        return true;
    }
    return QWidget::event(pEvent);
}

void CMyDlgBar::hideEvent(QHideEvent* pEvent)
{
    // A window that closes or hides the panel ends a held jog.
    StopJog(false);
    QWidget::hideEvent(pEvent);
}

void CMyDlgBar::OnJogButton(int nId, bool bDown)
{
    const int nCommand = JogCommand(nId);
    if (nCommand < 0)
        return;
    // A release counts only for the held button; a release from any other button sends nothing.
    if (!bDown)
    {
        if (m_nJogButton == nId)
            StopJog(true);
        return;
    }
    // One axis moves at a time: a jog still held (its release never came) stops first.
    if (m_nJogButton != 0)
        StopJog(false);
    // The held id is set before the send. A failed send is only remembered in m_bJogFailed and
    // told after the release, by StopJog.
    m_nJogButton = nId;
    // Jogs go out directly, without the polling bracket: the machine must answer the
    // press and the release at once.
    if (g_MyCommu.SendCmd(static_cast<BYTE>(nCommand)) != 0)
        m_bJogFailed = true;
}

void CMyDlgBar::StopJog(bool bTell)
{
    if (m_nJogButton == 0)
        return;
    // Cleared before the stop is sent, so any later call returns at once until the next press;
    // each press gets one stop.
    m_nJogButton = 0;
    const int nStop = g_MyCommu.SendStop(CMD_JOG_STOP);
    // The failure flag is reset on every stop, told or not, so a failed press is never told for a
    // later jog.
    const bool bFailed = m_bJogFailed || nStop != 0;
    m_bJogFailed = false;
    // Stops from the destructor, a hide or a new press pass false and stay silent.
    if (!bFailed || !bTell)
        return;
    // Told after the press has ended, outside the button's own handling. A stop that did
    // not go out is what the user must hear of, rather than a failed press.
    if (nStop == -1)
        QTimer::singleShot(0, this, [this] { Tell(StopNotSentText(g_Settings.m_nLanguage)); });
    else
        QTimer::singleShot(0, this, &CMyDlgBar::TellCommandFailed);
}

void CMyDlgBar::TellCommandFailed()
{
    Tell(CommandFailedText(g_Settings.m_nLanguage));
}

void CMyDlgBar::Tell(const std::string& strText)
{
    // One notice at a time, and none while the window goes away.
    if (m_bTelling || !isVisible() || g_Settings.m_bExiting)
        return;
    // m_bTelling is set around the message box, so a Tell reached while it is up returns at once.
    m_bTelling = true;
    AfxMessageBox(strText, MB_OK | MB_ICONWARNING);
    m_bTelling = false;
}

void CMyDlgBar::Switch(int nId, BOOL& bMember, BYTE nOn, BYTE nOff)
{
    auto* pBox = ControlAs<QCheckBox>(nId);
    const BOOL bBefore = bMember;
    // The box's check at this point is taken as the state asked for; the member takes it before
    // the send.
    bMember = pBox->isChecked() ? TRUE : FALSE;
    int nResult = 0;
    {
        // The send runs inside the bracket's scope, and the bracket closes before any notice
        // opens.
        CPollBracket bracket;
        nResult = g_MyCommu.SendCmd(bMember ? nOn : nOff);
    }
    if (nResult == 0)
        return;
    // The machine may not have switched: the box goes back to what it was, and the user
    // is told once, after the bracket.
    bMember = bBefore;
    // The box goes back before the notice, so it already shows the old state while the message is
    // up.
    ShowSwitches();
    TellCommandFailed();
}

void CMyDlgBar::ShowSwitches()
{
    // Each member is reapplied to its box, so after a click or a failure every box shows its
    // member.
    const std::pair<int, BOOL> aSwitches[] = {{ID_VACUUM, m_bVacuum},
                                              {ID_SPINDLE, m_bMillMotor},
                                              {ID_Z_TO_DRILL, m_bZToDrill},
                                              {ID_PEN_DOWN, m_bPenDown},
                                              {ID_KNIFE_DOWN, m_bKnifeDown}};
    for (const auto& [nId, bOn] : aSwitches)
        ControlAs<QCheckBox>(nId)->setChecked(bOn != FALSE);
}

void CMyDlgBar::OnVacuum()
{
    Switch(ID_VACUUM, m_bVacuum, CMD_VACUUM_ON, CMD_VACUUM_OFF);
}

void CMyDlgBar::OnSpindle()
{
    Switch(ID_SPINDLE, m_bMillMotor, CMD_MILL_MOTOR_ON, CMD_MILL_MOTOR_OFF);
}

void CMyDlgBar::OnZToDrill()
{
    Switch(ID_Z_TO_DRILL, m_bZToDrill, CMD_Z_DRILL_DOWN, CMD_Z_DRILL_UP);
}

void CMyDlgBar::OnPenDown()
{
    Switch(ID_PEN_DOWN, m_bPenDown, CMD_PEN_DOWN, CMD_PEN_UP);
}

void CMyDlgBar::OnKnifeDown()
{
    Switch(ID_KNIFE_DOWN, m_bKnifeDown, CMD_KNIFE_DOWN, CMD_KNIFE_UP);
}

void CMyDlgBar::OnSaveZ()
{
    const QWidget* pButton = Control(ID_SAVE_Z);
    // The menu opens at the button's bottom-right corner, in screen coordinates.
    m_frame.Actions().TrackPopup(IDR_MENU_SAVE_Z,
                                 pButton->mapToGlobal(QPoint(pButton->width(), pButton->height())));
}

void CMyDlgBar::OnSaveZAs(ParamField nField)
{
    const StatusReport report = GetMachineStatusReport();
    const std::optional<int> depth =
        DepthFromZPosition(nField, report.nPosZ, g_Settings.m_dZPulsePerMm);
    // A height the depth field cannot hold is neither stored nor sent; "Failed" stays the
    // word for a failed send.
    if (!depth)
    {
        AfxMessageBox(DepthRefusedText(g_Settings.m_nLanguage), MB_OK | MB_ICONWARNING);
        return;
    }
    int nResult = 0;
    {
        CPollBracket bracket;
        {
            // The settings are written under the machine mutex. SendMachineParams runs after the
            // lock is released but still inside the bracket.
            std::lock_guard lock(g_Settings.m_mtxMachine);
            if (nField == PF_DRILL_DEPTH)
                g_Settings.m_nDrillDepth = *depth;
            else
                g_Settings.m_anMillDepth[static_cast<std::size_t>(nField - PF_MILL_DEPTH_SP3)] =
                    *depth;
        }
        nResult = SendMachineParams();
    }
    AfxMessageBox(nResult == 0 ? "Save OK" : "Failed");
    // Refreshes the labels at once, so the stored depth shows without waiting for the timer.
    OnTimer();
}

void CMyDlgBar::OnGo()
{
    const int nFrom = ControlAs<QComboBox>(IDC_FROM_TOOL)->currentIndex() + 1;
    const int nTo = ControlAs<QComboBox>(IDC_TO_TOOL)->currentIndex() + 1;
    // An empty list has index -1, which becomes 0 here, and nothing is replaced.
    if (nFrom < 1 || nTo < 1)
        return;
    m_frame.ReplaceToolOnPage(nFrom, nTo);
}

// Lists exactly the ids Run dispatches; the two switches must be kept in step.
bool CMyDlgBar::HasHandler(int nId) const
{
    switch (nId)
    {
    case ID_VACUUM:
    case ID_SPINDLE:
    case ID_Z_TO_DRILL:
    case ID_PEN_DOWN:
    case ID_KNIFE_DOWN:
    case ID_SAVE_Z:
    case ID_GO:
    case ID_SAVE_Z_DRILL:
    case ID_SAVE_Z_SP3:
    case ID_SAVE_Z_SP4:
    case ID_SAVE_Z_SP5:
    case ID_SAVE_Z_SP6:
        return true;
    default:
        return false;
    }
}

void CMyDlgBar::Run(int nId)
{
    switch (nId)
    {
    case ID_VACUUM:
        OnVacuum();
        break;
    case ID_SPINDLE:
        OnSpindle();
        break;
    case ID_Z_TO_DRILL:
        OnZToDrill();
        break;
    case ID_PEN_DOWN:
        OnPenDown();
        break;
    case ID_KNIFE_DOWN:
        OnKnifeDown();
        break;
    case ID_SAVE_Z:
        OnSaveZ();
        break;
    case ID_GO:
        OnGo();
        break;
    case ID_SAVE_Z_DRILL:
    case ID_SAVE_Z_SP3:
    case ID_SAVE_Z_SP4:
    case ID_SAVE_Z_SP5:
    case ID_SAVE_Z_SP6:
        // Each store id is turned into its field by SaveZField; ID_SAVE_Z_DRILL falls to the
        // default, the drill depth.
        OnSaveZAs(SaveZField(nId));
        break;
    default:
        break;
    }
}
