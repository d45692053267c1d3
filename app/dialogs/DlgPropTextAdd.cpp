#include "app/dialogs/DlgPropTextAdd.h"

#include <cmath>

#include <QFormLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "geometry/TextProp.h"
#include "platform/TextCodec.h"

namespace
{
constexpr int kIdAngle = 1183;
constexpr int kIdText = 1184;
} // namespace

CDlgPropTextAdd::CDlgPropTextAdd(QWidget* pParent)
    : CRecordDialog<CPropTextAddData>(pParent, QStringLiteral("DlgPropTextAdd"))
{
    setWindowTitle(tr("文字属性"));
    QLineEdit* pX = NewEdit(1181);
    QLineEdit* pY = NewEdit(1182);
    QLineEdit* pAngle = NewEdit(1183);
    QLineEdit* pSize = NewEdit(1185);
    auto* pText = new QPlainTextEdit(this);
    pText->setTabChangesFocus(true);
    pText->setMinimumSize(260, 80);
    SetControl(kIdText, pText);

    auto* pForm = new QFormLayout;
    pForm->addRow(tr("坐标X(mm)："), pX);
    pForm->addRow(tr("坐标Y(mm)："), pY);
    pForm->addRow(tr("角度(-179~180度)："), pAngle);
    pForm->addRow(tr("字体大小(0~9)："), pSize);
    pForm->addRow(tr("文字内容："), pText);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();

    // The position may be anything a double holds: adding the text refuses what would
    // leave the drawing's coordinates, with its own message.
    m_binding.Number(pX, &CPropTextAddData::m_dX, RealRule());
    m_binding.Number(pY, &CPropTextAddData::m_dY, RealRule());
    m_binding.Text(pAngle, &CPropTextAddData::m_strAngle);
    m_binding.Number(pSize, &CPropTextAddData::m_nSize, IntRule(0, 9));
    m_binding.Text(pText, &CPropTextAddData::m_strText);
}

void CDlgPropTextAdd::OnInitDialog()
{
    const CTextProp& prop = g_TextProp;
    m_dX = prop.m_dX;
    m_dY = prop.m_dY;
    m_dAngle = prop.m_dAngle;
    m_strAngle = FormatFixed(prop.m_dAngle, 2);
    m_nSize = prop.m_nSize;
    m_strText = GbkToUtf8(prop.m_strText);
    CRecordDialog::OnInitDialog();
    Control(kIdText)->setFocus(Qt::OtherFocusReason);
}

bool CDlgPropTextAdd::OnOK()
{
    CPropTextAddData copy = Record();
    if (!m_binding.Read(copy))
        return false;
    // A text that is no number counts as 0, but no finite angle gives the text a direction.
    copy.m_dAngle = AtofText(copy.m_strAngle);
    if (!std::isfinite(copy.m_dAngle))
    {
        ReportFieldError(Control(kIdAngle), MsgNotNumber());
        return false;
    }
    Record() = copy;
    CTextProp& prop = g_TextProp;
    prop.m_dX = m_dX;
    prop.m_dY = m_dY;
    prop.m_dAngle = m_dAngle;
    prop.m_nSize = m_nSize;
    // The stroke fonts are indexed by GB2312 codes.
    prop.m_strText = Utf8ToGbk(m_strText);
    return true;
}
