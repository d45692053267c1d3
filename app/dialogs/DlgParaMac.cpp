/*
 * Builds the machine settings dialog: each block field gets a labelled edit bound to the record
 * with a rule taken from its range. The over-cut length and start adjustments are bound to their
 * own members. Opening takes the polling bracket, reads the working values into the record and
 * shows them; closing in any way releases the bracket. OK checks the bound fields, then the
 * address, and stores the record; with the machine connected it also sends the parameters. Save
 * and restore move a parameter block between the dialog and an .mv3 file; a restored block is held
 * until OK.
 */
#include "app/dialogs/DlgParaMac.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/DlgPwdInput.h"
#include "app/dialogs/IpAddressEdit.h"
#include "app/frame/DialogService.h"
#include "geometry/Settings.h"
#include "machine/PollBracket.h"
#include "machine/Protocol.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"

namespace
{
constexpr int kIdAutoAirPump = 1009;
constexpr int kIdAddress = 1035;
constexpr int kIdAdvanced = 1057;
constexpr int kIdSave = 1058;
constexpr int kIdRestore = 1059;
constexpr int kIdOverCut = 1148;
constexpr int kIdCncStartX = 1100;
constexpr int kIdCncStartY = 1101;

// Fields that need the machine: locked while it is not connected.
constexpr int kMachineIds[] = {1149, 1150, 1151,           1152,        1153,    1154,
                               1115, 1143, 1144,           1145,        1146,    1147,
                               1155, 1156, 1157,           1158,        1159,    1160,
                               1165, 1166, kIdAutoAirPump, kIdAdvanced, kIdSave, kIdRestore};

const std::string& Text(const std::string& strChinese, const std::string& strEnglish)
{
    // ChooseText gets the Chinese text first, then the English, and picks one by the language
    // setting.
    return ChooseText(g_Settings.m_nLanguage, strChinese, strEnglish);
}

CFileDialogOptions Mv3Options()
{
    // One .mv3 filter, the default extension added to bare names, and an overwrite prompt on save;
    // used for both saving and restoring.
    CFileDialogOptions options;
    options.filters = {{"TAVI参数文件(*.mv3)", "*.mv3"}};
    options.strDefExt = ".mv3";
    options.bOverwritePrompt = true;
    return options;
}
} // namespace

// Includes the two start adjustments and the acceleration length (1105) as well as the travel and
// pulse fields.
const int CDlgParaMac::kAdvancedIds[8] = {1167, 1168, kIdCncStartX, kIdCncStartY,
                                          1169, 1170, 1171,         1105};

CDlgParaMac::CDlgParaMac(IDialogService& dialogs, QWidget* pParent)
    : CRecordDialog<CParaMacData>(pParent, QStringLiteral("DlgParaMac")), m_dialogs(dialogs)
{
    setWindowTitle(tr("机器设置"));

    auto* pGeneral = new QGroupBox(tr("普通参数"), this);
    auto* pGeneralGrid = new QGridLayout(pGeneral);
    AddParamRow(pGeneralGrid, 1150, PF_IDLE_SPEED, tr("空程时XY轴移动速度(1~5):"));
    AddParamRow(pGeneralGrid, 1151, PF_DRAW_SPEED, tr("绘图时XY轴移动速度(1~5):"));
    AddParamRow(pGeneralGrid, 1152, PF_CUT_SPEED, tr("切割时XY轴移动速度(1~5):"));
    AddParamRow(pGeneralGrid, 1149, PF_MILL_SPEED, tr("铣切时XY轴移动速度(5~200):"));
    AddParamRow(pGeneralGrid, 1153, PF_PEN_PRESSURE, tr("画笔压力调整(10~90):"));
    AddParamRow(pGeneralGrid, 1154, PF_KNIFE_PRESSURE, tr("切刀压力调整(10~90):"));
    // OK checks the fields in the order they are bound: the Z positions come between the
    // pressures and the holder offsets.

    auto* pZ = new QGroupBox(tr("Z轴位置"), this);
    auto* pZGrid = new QGridLayout(pZ);
    AddParamRow(pZGrid, 1115, PF_Z_IDLE_POS, tr("Z轴空程位置(*0.1mm)(0~100):"));
    AddParamRow(pZGrid, 1143, PF_MILL_DEPTH_SP3, tr("铣刀深度-SP3(*0.1mm)(100~400):"));
    AddParamRow(pZGrid, 1144, PF_MILL_DEPTH_SP4, tr("铣刀深度-SP4(*0.1mm)(100~400):"));
    AddParamRow(pZGrid, 1145, PF_MILL_DEPTH_SP5, tr("铣刀深度-SP5(*0.1mm)(100~400):"));
    AddParamRow(pZGrid, 1146, PF_MILL_DEPTH_SP6, tr("铣刀深度-SP6(*0.1mm)(100~400):"));
    AddParamRow(pZGrid, 1147, PF_DRILL_DEPTH, tr("钻孔深度-SP7(*0.1mm)(100~400):"));
    const int nHintRow = pZGrid->rowCount();
    pZGrid->addWidget(new QLabel(tr("提示: 由于铣切顺序为SP6->SP5->SP4->SP3，所以"), pZ), nHintRow,
                      0, 1, 2);
    pZGrid->addWidget(new QLabel(tr("要求铣刀深度SP3>SP4>SP5>SP6"), pZ), nHintRow + 1, 0, 1, 2);

    AddParamRow(pGeneralGrid, 1155, PF_PEN_OFF_X, tr("笔架位置补偿(X)(*0.1mm)(0~100):"));
    AddParamRow(pGeneralGrid, 1156, PF_PEN_OFF_Y, tr("笔架位置补偿(Y)(*0.1mm)(0~100):"));
    AddParamRow(pGeneralGrid, 1157, PF_KNIFE_OFF_X, tr("刀架位置补偿(X)(*0.1mm)(0~100):"));
    AddParamRow(pGeneralGrid, 1158, PF_KNIFE_OFF_Y, tr("刀架位置补偿(Y)(*0.1mm)(0~100):"));
    AddParamRow(pGeneralGrid, 1159, PF_X_OUT_PER_M, tr("X轴1m实际输出(*0.1mm)(9000~11000):"));
    AddParamRow(pGeneralGrid, 1160, PF_Y_OUT_PER_M, tr("Y轴1m实际输出(*0.1mm)(9000~11000):"));
    QLineEdit* pOverCut = AddRow(pGeneralGrid, kIdOverCut, tr("转刀补偿(0~20)(*0.1mm):"));
    // Bound to its own member with a fixed 0 to 20 rule rather than a block range.
    m_binding.Number(pOverCut, &CParaMacData::m_nOverCutLen, IntRule(0, 20));
    auto* pAirPump = NewCheck(kIdAutoAirPump, tr("开始工作时自动开启气泵"));
    pGeneralGrid->addWidget(pAirPump, pGeneralGrid->rowCount(), 0, 1, 2);
    // The check shows any non-zero value as ticked and stores exactly 1 or 0.
    m_binding.Check(
        pAirPump, [](const CParaMacData& d) { return d.m_aParam[PF_AUTO_AIR_PUMP] != 0; },
        [](CParaMacData& d, bool b) { d.m_aParam[PF_AUTO_AIR_PUMP] = b ? 1 : 0; });
    AddParamRow(pGeneralGrid, 1165, PF_PERP_CORR, tr("垂直度校正(50~150):"));
    AddParamRow(pGeneralGrid, 1166, PF_MOTOR_DELAY, tr("铣刀电机启动延时(0~20秒):"));

    auto* pAdvanced = new QGroupBox(tr("高级参数"), this);
    auto* pAdvancedGrid = new QGridLayout(pAdvanced);
    AddParamRow(pAdvancedGrid, 1167, PF_X_TRAVEL, tr("X轴行程(长度保护)(500~3000)(mm):"));
    AddParamRow(pAdvancedGrid, 1168, PF_Y_TRAVEL, tr("Y轴行程(长度保护)(500~3000)(mm):"));
    AddParamRow(pAdvancedGrid, 1169, PF_X_PULSE_PER_MM, tr("X轴每mm脉冲数(50~500):"));
    AddParamRow(pAdvancedGrid, 1170, PF_Y_PULSE_PER_MM, tr("Y轴每mm脉冲数(50~500):"));
    AddParamRow(pAdvancedGrid, 1171, PF_Z_PULSE_PER_MM, tr("Z轴每mm脉冲数(500~5000):"));
    QLineEdit* pStartX = AddRow(pAdvancedGrid, kIdCncStartX, tr("模板X向起点微调(0~30mm):"));
    // Bound like the other fields, but OnOK never copies these members to the settings.
    m_binding.Number(pStartX, &CParaMacData::m_nCncStartX, IntRule(0, 30));
    QLineEdit* pStartY = AddRow(pAdvancedGrid, kIdCncStartY, tr("模板Y向起点微调(0~50mm):"));
    m_binding.Number(pStartY, &CParaMacData::m_nCncStartY, IntRule(0, 50));
    AddParamRow(pAdvancedGrid, 1105, PF_ACC_LEN, tr("XY轴运动加速长度(25~160脉冲):"));

    // Not bound to the record: OnInitDialog fills it and OnOK reads and checks it on its own.
    m_pAddress = new CIpAddressEdit(this);
    SetControl(kIdAddress, m_pAddress);
    auto* pAddressRow = new QHBoxLayout;
    pAddressRow->addWidget(new QLabel(tr("机器IP(修改后重启生效)："), this));
    pAddressRow->addWidget(m_pAddress);
    pAddressRow->addStretch(1);

    QPushButton* pAdvancedButton = NewButton(kIdAdvanced, tr("高级参数"));
    QPushButton* pSave = NewButton(kIdSave, tr("保存参数"));
    QPushButton* pRestore = NewButton(kIdRestore, tr("恢复参数"));
    connect(pAdvancedButton, &QPushButton::clicked, this, [this] { OnAdvanced(); });
    connect(pSave, &QPushButton::clicked, this, [this] { OnSaveParaFile(); });
    connect(pRestore, &QPushButton::clicked, this, [this] { OnRestoreParaFile(); });

    auto* pRight = new QVBoxLayout;
    pRight->addWidget(pZ);
    pRight->addWidget(pAdvanced);
    pRight->addStretch(1);
    auto* pColumns = new QHBoxLayout;
    pColumns->addWidget(pGeneral, 0, Qt::AlignTop);
    pColumns->addLayout(pRight);

    QHBoxLayout* pButtons = NewButtonRow(TextOk(), TextCancel());
    // The three extra buttons go in front of OK and Cancel, in this order.
    pButtons->insertWidget(0, pAdvancedButton);
    pButtons->insertWidget(1, pSave);
    pButtons->insertWidget(2, pRestore);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pColumns);
    pLayout->addLayout(pAddressRow);
    pLayout->addLayout(pButtons);
    FixSize();
}

CDlgParaMac::~CDlgParaMac() = default;

QLineEdit* CDlgParaMac::AddRow(QGridLayout* pGrid, int nControl, const QString& strLabel)
{
    // The edit and its label belong to the group box that owns the grid.
    QWidget* pParent = pGrid->parentWidget();
    auto* pEdit = new QLineEdit(pParent);
    pEdit->setFixedWidth(80);
    SetControl(nControl, pEdit);
    // Each call appends one row, so rows follow the order of the calls: label in column 0, edit in
    // column 1.
    const int nRow = pGrid->rowCount();
    pGrid->addWidget(new QLabel(strLabel, pParent), nRow, 0);
    pGrid->addWidget(pEdit, nRow, 1);
    return pEdit;
}

QLineEdit* CDlgParaMac::AddParamRow(QGridLayout* pGrid, int nControl, ParamField nField,
                                    const QString& strLabel)
{
    QLineEdit* pEdit = AddRow(pGrid, nControl, strLabel);
    // The rule type depends on the field. Pulses per millimetre accept decimals. The two outputs
    // per metre are unsigned whole numbers. Every other field is a signed whole number.
    const CParamRange range = ParamFieldRange(nField);
    CFieldRule rule;
    switch (nField)
    {
    case PF_X_PULSE_PER_MM:
    case PF_Y_PULSE_PER_MM:
    case PF_Z_PULSE_PER_MM:
        rule = RealRule(range.dMin, range.dMax);
        break;
    case PF_X_OUT_PER_M:
    case PF_Y_OUT_PER_M:
        // The casts drop any fraction of the range bounds, so integer fields check against whole
        // limits; for example, 9000.0 to 11000.0 becomes UIntRule(9000, 11000).
        rule = UIntRule(static_cast<long long>(range.dMin), static_cast<long long>(range.dMax));
        break;
    default:
        rule = IntRule(static_cast<long long>(range.dMin), static_cast<long long>(range.dMax));
        break;
    }
    // Each lambda copies nField, so every edit reads and writes its own slot of m_aParam.
    m_binding.Number(
        pEdit, [nField](const CParaMacData& d) { return d.m_aParam[nField]; },
        [nField](CParaMacData& d, double v) { d.m_aParam[nField] = v; }, rule);
    return pEdit;
}

void CDlgParaMac::OnInitDialog()
{
    // The bracket is taken before anything else, so the status poll stays off the link for as long
    // as the dialog is open.
    m_pBracket = std::make_unique<CPollBracket>();
    if (!g_bMachineConnected)
    {
        AfxMessageBox(Text("读取参数失败", "Failed to read parameter"));
        for (int nId : kMachineIds)
            Control(nId)->setEnabled(false);
    }
    // Locked on every opening, even with the machine connected; only OnAdvanced unlocks them.
    EnableAdvanced(false);
    GlobalsToDialog();
    // The address is packed in the PF_MACHINE_IP slot of the working values just read.
    m_pAddress->SetAddress(static_cast<DWORD>(m_aParam[PF_MACHINE_IP]));
}

void CDlgParaMac::GlobalsToDialog()
{
    m_aParam = GetMachineWorkingValues();
    m_nOverCutLen = g_Settings.m_nOverCutLen;
    m_nCncStartX = g_Settings.m_nCncStartX;
    m_nCncStartY = g_Settings.m_nCncStartY;
    // Show overwrites every bound field, so edits not yet confirmed are lost.
    m_binding.Show(Record());
}

bool CDlgParaMac::OnOK()
{
    // Fields are read into a copy; on any failure the record stays as it was and the dialog stays
    // open.
    CParaMacData copy = Record();
    if (!m_binding.Read(copy))
        return false;
    // A first octet the link never connects to (0 or empty among them) would leave the
    // machine unreachable once it restarts with that address.
    const int nOctet = m_pAddress->FirstFieldOutOfRange();
    // A result of 0 means the first octet is out of range. A negative result means every octet
    // fits, but the whole address must still pass IsUsableMachineIP.
    if (nOctet == 0 || !IsUsableMachineIP(m_pAddress->GetAddress()))
    {
        ReportFieldError(m_pAddress->Field(0),
                         MsgIntegerRange(kMinMachineIPFirstOctet, kMaxMachineIPFirstOctet));
        return false;
    }
    // An octet beyond 255 would go out as its low byte: the address of another machine.
    if (nOctet >= 0)
    {
        ReportFieldError(m_pAddress->Field(nOctet), MsgIntegerRange(0, 255));
        return false;
    }
    copy.m_aParam[PF_MACHINE_IP] = m_pAddress->GetAddress();
    Record() = copy;
    // The restored block is applied before the working values. SetMachineWorkingValues then stores
    // the fields as edited, which started from that block.
    if (m_restored)
        SetParamBlock(*m_restored);
    // The start fine adjustments are shown only: they keep the settings file's values.
    SetMachineWorkingValues(m_aParam);
    g_Settings.m_nOverCutLen = m_nOverCutLen;
    if (g_bMachineConnected)
    {
        // A failed send only shows a message: OK still closes, and the values stay stored locally.
        if (SendMachineParams() != 0)
            AfxMessageBox(Text("保存参数失败!", "Failed to save para!"));
        // The 300 ms pause follows every send, whether it succeeded or failed.
        Sleep(300);
    }
    return true;
}

void CDlgParaMac::done(int nResult)
{
    // done runs for OK and Cancel alike, so the bracket is released however the dialog closes.
    m_pBracket.reset();
    CRecordDialog::done(nResult);
}

void CDlgParaMac::EnableAdvanced(bool bOn)
{
    for (int nId : kAdvancedIds)
        Control(nId)->setEnabled(bOn);
}

void CDlgParaMac::OnAdvanced()
{
    CDlgPwdInput dlg(this);
    if (m_dialogs.DoModal(dlg) != IDOK)
        return;
    const bool bRight = IsAccessCode(dlg.m_strPassword, g_Settings.m_strAccessCode);
    // The typed code is overwritten in place, keeping its length, once it has been compared.
    std::fill(dlg.m_strPassword.begin(), dlg.m_strPassword.end(), '\0');
    if (bRight)
        EnableAdvanced(true);
    else
        AfxMessageBox(Text("密码错误", "Wrong passwd"));
}

void CDlgParaMac::OnSaveParaFile()
{
    std::string strPath;
    if (!PromptSaveFile(m_dialogs, Mv3Options(), strPath))
        return;
    // The block as it stands: last read, sent or restored, not the fields as edited.
    const ParamBlock block = m_restored ? *m_restored : GetParamBlock();
    std::string strError;
    if (!SaveParamBlockFile(strPath, block, &strError))
        AfxMessageBox(Text("保存参数文件失败。\n", "Failed to save the parameter file.\n") +
                          strPath,
                      MB_OK | MB_ICONWARNING);
}

void CDlgParaMac::OnRestoreParaFile()
{
    std::string strPath;
    if (!m_dialogs.GetOpenFileName(Mv3Options(), strPath))
        return;
    ParamBlock block;
    switch (ReadMachineParamFile(strPath, &block))
    {
    case ParamFileResult::Loaded:
        break;
    // Returns without a message; only a file that reads but does not fit is reported.
    case ParamFileResult::CannotRead:
        return;
    case ParamFileResult::TooShort:
    case ParamFileResult::DoesNotFit:
        // On these results nothing changes: m_restored and the fields keep their previous
        // contents.
        AfxMessageBox(Text("参数文件无效或数值超出范围，未加载任何参数。\n",
                           "The parameter file is invalid or holds values out of range; "
                           "nothing was loaded.\n") +
                          strPath,
                      MB_OK | MB_ICONWARNING);
        return;
    }
    m_restored = block;
    // The fields show what the working values become with this block; the address field
    // keeps what it shows.
    ParamValues values = GetMachineWorkingValues();
    // Starts from the current working values, so any value the block does not hold keeps its
    // present value.
    UnpackParamBlock(block, values);
    m_aParam = values;
    // The over-cut length and start adjustments go back to the settings values, undoing edits to
    // those fields.
    m_nOverCutLen = g_Settings.m_nOverCutLen;
    m_nCncStartX = g_Settings.m_nCncStartX;
    m_nCncStartY = g_Settings.m_nCncStartY;
    m_binding.Show(Record());
}
