/*
 * Builds the line dialog from two radio buttons, each standing before its pair of edit fields. The
 * four fields are bound as texts, not numbers: OnInitDialog writes the preset doubles into them
 * and OnOK parses them back like atof. Clicking a radio button only switches which pair is
 * enabled.
 */
#include "app/dialogs/DlgPropLineAdd.h"

#include <cmath>

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
// Control ids of the two radio buttons and the four edit fields; ApplyMode and OnOK find the
// widgets by these ids.
constexpr int kIdByOffset = 1122;
constexpr int kIdByLength = 1123;
constexpr int kIdX = 1177;
constexpr int kIdY = 1178;
constexpr int kIdLength = 1179;
constexpr int kIdAngle = 1180;
} // namespace

CDlgPropLineAdd::CDlgPropLineAdd(QWidget* pParent)
    : CRecordDialog<CPropLineAddData>(pParent, QStringLiteral("DlgPropLineAdd"))
{
    setWindowTitle(tr("线段属性"));
    auto* pByOffset = new QRadioButton(this);
    auto* pByLength = new QRadioButton(this);
    SetControl(kIdByOffset, pByOffset);
    SetControl(kIdByLength, pByLength);
    // The button ids 0 and 1 are the values that m_nMode takes.
    m_pModes = new QButtonGroup(this);
    m_pModes->addButton(pByOffset, 0);
    m_pModes->addButton(pByLength, 1);

    QLineEdit* pX = NewEdit(kIdX);
    QLineEdit* pY = NewEdit(kIdY);
    QLineEdit* pLength = NewEdit(kIdLength);
    QLineEdit* pAngle = NewEdit(kIdAngle);

    // Each radio button stands before the two fields it chooses.
    auto* pGrid = new QGridLayout;
    pGrid->addWidget(pByOffset, 0, 0, 2, 1);
    pGrid->addWidget(new QLabel(tr("终点与起点的距离X(mm)"), this), 0, 1);
    pGrid->addWidget(pX, 0, 2);
    pGrid->addWidget(new QLabel(tr("终点与起点的距离Y(mm)"), this), 1, 1);
    pGrid->addWidget(pY, 1, 2);
    pGrid->setRowMinimumHeight(2, 8);
    pGrid->addWidget(pByLength, 3, 0, 2, 1);
    pGrid->addWidget(new QLabel(tr("线段长度(mm)"), this), 3, 1);
    pGrid->addWidget(pLength, 3, 2);
    pGrid->addWidget(new QLabel(tr("线段角度(-180~180度)"), this), 4, 1);
    pGrid->addWidget(pAngle, 4, 2);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();

    // The checked button's id goes to m_nMode, within 0 to 1.
    m_binding.Radio(m_pModes, pByOffset, &CPropLineAddData::m_nMode, 0, 1);
    m_binding.Text(pX, &CPropLineAddData::m_strX);
    m_binding.Text(pY, &CPropLineAddData::m_strY);
    m_binding.Text(pLength, &CPropLineAddData::m_strLength);
    m_binding.Text(pAngle, &CPropLineAddData::m_strAngle);

    connect(m_pModes, &QButtonGroup::idClicked, this, [this](int nId) { ApplyMode(nId); });
}

void CDlgPropLineAdd::OnInitDialog()
{
    // The doubles become texts with two decimals before the base class fills the fields, so 3.5
    // shows as "3.50".
    m_strX = FormatFixed(m_dX, 2);
    m_strY = FormatFixed(m_dY, 2);
    m_strLength = FormatFixed(m_dLength, 2);
    m_strAngle = FormatFixed(m_dAngle, 2);
    CRecordDialog::OnInitDialog();
    // Runs after the base class, so it uses the mode just put on the radio buttons.
    ApplyMode(m_nMode);
}

bool CDlgPropLineAdd::OnOK()
{
    // The record is only written back at the end, so a refused field leaves it as it was.
    CPropLineAddData copy = Record();
    if (!m_binding.Read(copy))
        return false;
    // A text that is no number counts as 0, but a length that would leave the 32-bit
    // coordinates, or no finite angle, cannot make a line.
    struct Length
    {
        int nId;
        const std::string& strText;
        double& dValue;
    };
    // Each entry refers into copy, so the loop sets the parsed double on the copy itself and knows
    // which control to report.
    for (const Length& len :
         {Length{kIdX, copy.m_strX, copy.m_dX}, Length{kIdY, copy.m_strY, copy.m_dY},
          Length{kIdLength, copy.m_strLength, copy.m_dLength}})
    {
        len.dValue = AtofText(len.strText);
        // Written as a negated <= so that a NaN, which fails every comparison, is refused too;
        // "1e400" parses to infinity and is refused as well.
        if (!(std::fabs(len.dValue) <= kMaxCoordMm))
        {
            ReportFieldError(Control(len.nId), MsgNumberRange(-kMaxCoordMm, kMaxCoordMm));
            return false;
        }
    }
    // The angle is only checked for being finite; a value outside -180 to 180 is kept as it is.
    copy.m_dAngle = AtofText(copy.m_strAngle);
    if (!std::isfinite(copy.m_dAngle))
    {
        ReportFieldError(Control(kIdAngle), MsgNotNumber());
        return false;
    }
    Record() = copy;
    return true;
}

void CDlgPropLineAdd::ApplyMode(int nMode)
{
    // Every mode other than 1 counts as the offset mode.
    const bool bByOffset = nMode != 1;
    Control(kIdX)->setEnabled(bByOffset);
    Control(kIdY)->setEnabled(bByOffset);
    Control(kIdLength)->setEnabled(!bByOffset);
    Control(kIdAngle)->setEnabled(!bByOffset);
}
