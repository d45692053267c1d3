/*
 * Lays out the direction and distance fields above OK and Cancel; the direction is bound as a
 * whole number from 0 to 2 and the distance under the coordinate rule in mm.
 */
#include "app/dialogs/DlgPropLineCopy.h"

#include <QFormLayout>
#include <QVBoxLayout>

CDlgPropLineCopy::CDlgPropLineCopy(QWidget* pParent)
    : CRecordDialog<CPropLineCopyData>(pParent, QStringLiteral("DlgPropLineCopy"))
{
    setWindowTitle(tr("曲线复制"));
    QLineEdit* pDirection = NewEdit(1214);
    QLineEdit* pDistance = NewEdit(1215);
    auto* pForm = new QFormLayout;
    pForm->addRow(tr("复制曲线的位置(0-X向 1-Y向 2-法向)"), pDirection);
    pForm->addRow(tr("复制曲线与原曲线的距离(mm)"), pDistance);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();
    m_binding.Number(pDirection, &CPropLineCopyData::m_nDirection, UIntRule(0, 2));
    m_binding.Number(pDistance, &CPropLineCopyData::m_dDistance, CoordMmRule());
}
