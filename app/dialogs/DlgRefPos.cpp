/*
 * Builds three radio buttons, each beside its field: the fraction pair, the length from the start,
 * or the length from the end. The buttons' ids are the record's modes. OnInitDialog and each click
 * call ApplyMode, which enables only the chosen mode's fields, while all four fields are still
 * bound and checked on OK.
 */
#include "app/dialogs/DlgRefPos.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
constexpr int kIdNumerator = 1125;
constexpr int kIdDenominator = 1126;
constexpr int kIdFromStart = 1127;
constexpr int kIdFromEnd = 1128;
} // namespace

CDlgRefPos::CDlgRefPos(QWidget* pParent)
    : CRecordDialog<CRefPosData>(pParent, QStringLiteral("DlgRefPos"))
{
    setWindowTitle(tr("参考点位置"));
    auto* pFraction = new QRadioButton(tr("等分点"), this);
    auto* pFromStart = new QRadioButton(tr("距离起点固定长度(mm)"), this);
    auto* pFromEnd = new QRadioButton(tr("距离终点固定长度(mm)"), this);
    // The radio buttons are registered under ids 1122 to 1124 so they can be found like the other
    // controls.
    SetControl(1122, pFraction);
    SetControl(1123, pFromStart);
    SetControl(1124, pFromEnd);
    // The group's ids 0, 1 and 2 match the values of m_nMode.
    m_pModes = new QButtonGroup(this);
    m_pModes->addButton(pFraction, 0);
    m_pModes->addButton(pFromStart, 1);
    m_pModes->addButton(pFromEnd, 2);

    // The numerator and denominator fields are 50 pixels wide, so the fraction fits on one row.
    QLineEdit* pNumerator = NewEdit(kIdNumerator, 50);
    QLineEdit* pDenominator = NewEdit(kIdDenominator, 50);
    QLineEdit* pFromStartLen = NewEdit(kIdFromStart);
    QLineEdit* pFromEndLen = NewEdit(kIdFromEnd);

    auto* pFractionRow = new QHBoxLayout;
    pFractionRow->addWidget(pNumerator);
    pFractionRow->addWidget(new QLabel(QStringLiteral("/"), this));
    pFractionRow->addWidget(pDenominator);

    auto* pGrid = new QGridLayout;
    pGrid->addWidget(pFraction, 0, 0);
    pGrid->addLayout(pFractionRow, 0, 1);
    pGrid->addWidget(pFromStart, 1, 0);
    pGrid->addWidget(pFromStartLen, 1, 1);
    pGrid->addWidget(pFromEnd, 2, 0);
    pGrid->addWidget(pFromEndLen, 2, 1);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();

    // The checked button's id goes to m_nMode, within 0 to 2.
    m_binding.Radio(m_pModes, pFraction, &CRefPosData::m_nMode, 0, 2);
    m_binding.Number(pNumerator, &CRefPosData::m_nNumerator, IntRule(0, 100));
    // The denominator starts at 1, so a fraction such as 1/2 never has a zero below the line.
    m_binding.Number(pDenominator, &CRefPosData::m_nDenominator, IntRule(1, 100));
    m_binding.Number(pFromStartLen, &CRefPosData::m_dFromStart, CoordMmRule());
    m_binding.Number(pFromEndLen, &CRefPosData::m_dFromEnd, CoordMmRule());

    // A mode change only enables fields; the values are taken on OK.
    connect(m_pModes, &QButtonGroup::idClicked, this, [this](int nId) { ApplyMode(nId); });
}

void CDlgRefPos::OnInitDialog()
{
    // The base class runs first so the radio buttons show m_nMode before the fields are enabled to
    // match.
    CRecordDialog::OnInitDialog();
    ApplyMode(m_nMode);
}

void CDlgRefPos::ApplyMode(int nMode)
{
    // A mode outside 0 to 2 leaves all four fields disabled.
    Control(kIdNumerator)->setEnabled(nMode == 0);
    Control(kIdDenominator)->setEnabled(nMode == 0);
    Control(kIdFromStart)->setEnabled(nMode == 1);
    Control(kIdFromEnd)->setEnabled(nMode == 2);
}
