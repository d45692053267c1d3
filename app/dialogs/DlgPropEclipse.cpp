/*
 * Lays out two edit fields for the ellipse's X and Y semi-axes in a form above OK and Cancel, and
 * binds each one to its double in the record.
 */
#include "app/dialogs/DlgPropEclipse.h"

#include <QFormLayout>
#include <QVBoxLayout>

CDlgPropEclipse::CDlgPropEclipse(QWidget* pParent)
    : CRecordDialog<CPropEclipseData>(pParent, QStringLiteral("DlgPropEclipse"))
{
    setWindowTitle(tr("椭圆属性"));
    auto* pForm = new QFormLayout;
    QLineEdit* pRadiusX = NewEdit(1186);
    QLineEdit* pRadiusY = NewEdit(1187);
    pForm->addRow(tr("椭圆半径X(mm)"), pRadiusX);
    pForm->addRow(tr("椭圆半径Y(mm)"), pRadiusY);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();

    // CoordMmRule is the limit the rectangle and line-copy dialogs also put on their lengths in
    // mm.
    m_binding.Number(pRadiusX, &CPropEclipseData::m_dRadiusX, CoordMmRule());
    m_binding.Number(pRadiusY, &CPropEclipseData::m_dRadiusY, CoordMmRule());
}
