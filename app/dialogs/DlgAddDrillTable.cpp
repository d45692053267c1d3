/*
 * Lays out the drill-array dialog as a form of seven integer fields above an OK and Cancel row,
 * with the size fixed to the layout. The field lambda creates each edit under its id, adds the
 * labelled row and binds the edit to one member of CAddDrillTableData with its range rule.
 */
#include "app/dialogs/DlgAddDrillTable.h"

#include <QFormLayout>
#include <QVBoxLayout>

CDlgAddDrillTable::CDlgAddDrillTable(QWidget* pParent)
    : CRecordDialog<CAddDrillTableData>(pParent, QStringLiteral("DlgAddDrillTable"))
{
    setWindowTitle(tr("点阵设置"));
    using D = CAddDrillTableData;
    auto* pForm = new QFormLayout;
    auto field = [&](int nId, const QString& strLabel, int D::*pm, CFieldRule rule)
    {
        QLineEdit* pEdit = NewEdit(nId);
        pForm->addRow(strLabel, pEdit);
        m_binding.Number(pEdit, pm, rule);
    };
    // The start may be anywhere: the array refuses what would leave the drawing's
    // coordinates, with its own message.
    field(1114, tr("X向起点(mm)"), &D::m_nStartX, IntRule());
    field(1113, tr("Y向起点(mm)"), &D::m_nStartY, IntRule());
    // Columns and points each run from 5 to 200; with the default of 50 by 50 the array holds 2500
    // points.
    field(1110, tr("总列数(X向)"), &D::m_nColumns, IntRule(5, 200));
    field(1111, tr("每列点数(Y向)"), &D::m_nPoints, IntRule(5, 200));
    field(1108, tr("列距(X向)(mm)"), &D::m_nColPitch, IntRule(10, 200));
    field(1112, tr("行距(Y向)(mm)"), &D::m_nRowPitch, IntRule(10, 200));
    // Only 0 and 1 pass; any other integer keeps the dialog open on OK with the range message.
    field(1236, tr("排列方式(0交错 1平行)"), &D::m_nArrangement, IntRule(0, 1));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();
}
