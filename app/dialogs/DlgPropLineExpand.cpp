/*
 * Lays out the start and end extension fields and the merge box above OK and Cancel. The two
 * lengths are bound as integers within the coordinate limit in whole mm, negative values included.
 */
#include "app/dialogs/DlgPropLineExpand.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

CDlgPropLineExpand::CDlgPropLineExpand(QWidget* pParent)
    : CRecordDialog<CPropLineExpandData>(pParent, QStringLiteral("DlgPropLineExpand"))
{
    setWindowTitle(tr("曲线延伸"));
    QLineEdit* pStart = NewEdit(1141);
    QLineEdit* pEnd = NewEdit(1142);
    QCheckBox* pMerge = NewCheck(1011, tr("延伸线与原始曲线合并"));
    auto* pForm = new QFormLayout;
    pForm->addRow(tr("起点提前(-50~200mm):"), pStart);
    pForm->addRow(tr("终点延伸(-50~200mm):"), pEnd);
    pForm->addRow(pMerge);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();
    // Lengths in whole mm that become drawing units.
    const auto nMax = static_cast<long long>(kMaxCoordMm);
    m_binding.Number(pStart, &CPropLineExpandData::m_nExtendStart, IntRule(-nMax, nMax));
    m_binding.Number(pEnd, &CPropLineExpandData::m_nExtendEnd, IntRule(-nMax, nMax));
    m_binding.Check(pMerge, &CPropLineExpandData::m_bMerge);
}
