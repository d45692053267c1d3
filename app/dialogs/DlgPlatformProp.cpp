#include "app/dialogs/DlgPlatformProp.h"

#include <QFormLayout>
#include <QVBoxLayout>

CDlgPlatformProp::CDlgPlatformProp(QWidget* pParent)
    : CRecordDialog<CPlatformPropData>(pParent, QStringLiteral("DlgPlatformProp"))
{
    setWindowTitle(tr("蛇形线属性"));
    using D = CPlatformPropData;
    auto* pForm = new QFormLayout;
    auto field = [&](int nId, const QString& strLabel, UINT D::*pm, CFieldRule rule)
    {
        QLineEdit* pEdit = NewEdit(nId);
        pForm->addRow(strLabel, pEdit);
        m_binding.Number(pEdit, pm, rule);
    };
    // The lengths go on as ints: kept below 2^31. The line itself refuses a size that would
    // leave the drawing's coordinates, with its own message.
    field(1106, tr("平台X向长度(mm):"), &D::m_nLengthX, UIntRule());
    field(1107, tr("平台Y向长度(mm):"), &D::m_nLengthY, UIntRule());
    field(1108, tr("间距(mm):"), &D::m_nPitch, UIntRule());
    field(1109, tr("折线方向(0X向 1Y向):"), &D::m_nDirection, UIntRule(0, 1));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();
}
