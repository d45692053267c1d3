/*
 * Lays out the width and height fields of the rectangle above OK and Cancel, each bound to its
 * double under the coordinate rule in mm.
 */
#include "app/dialogs/DlgPropRect.h"

#include <QFormLayout>
#include <QVBoxLayout>

CDlgPropRect::CDlgPropRect(QWidget* pParent)
    : CRecordDialog<CPropRectData>(pParent, QStringLiteral("DlgPropRect"))
{
    setWindowTitle(tr("矩形属性"));
    auto* pForm = new QFormLayout;
    QLineEdit* pWidth = NewEdit(1175);
    QLineEdit* pHeight = NewEdit(1176);
    pForm->addRow(tr("矩形宽度X(mm)"), pWidth);
    pForm->addRow(tr("矩形高度Y(mm)"), pHeight);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();

    m_binding.Number(pWidth, &CPropRectData::m_dWidth, CoordMmRule());
    m_binding.Number(pHeight, &CPropRectData::m_dHeight, CoordMmRule());
}
