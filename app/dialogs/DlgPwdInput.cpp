/*
 * Asks for the access code in a hidden field, wipes the code when the dialog is destroyed, and
 * compares a typed code with the configured one.
 */
#include "app/dialogs/DlgPwdInput.h"

#include <QLabel>
#include <QVBoxLayout>

CDlgPwdInput::CDlgPwdInput(QWidget* pParent)
    : CRecordDialog<CPwdInputData>(pParent, QStringLiteral("DlgPwdInput"))
{
    setWindowTitle(tr("输入"));
    // The echo mode shows placeholder characters in place of the typed ones.
    QLineEdit* pEdit = NewEdit(1133, 180);
    pEdit->setEchoMode(QLineEdit::Password);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("请输入密码："), this));
    pLayout->addWidget(pEdit);
    // The row gets no text for a second button, only OK.
    pLayout->addLayout(NewButtonRow(TextOk(), QString()));
    FixSize();
    m_binding.Text(pEdit, &CPwdInputData::m_strPassword);
}

CDlgPwdInput::~CDlgPwdInput()
{
    // The code does not outlive the question.
    std::fill(m_strPassword.begin(), m_strPassword.end(), '\0');
    // The field may already be gone, so its text is cleared only when the control is still found.
    if (auto* pEdit = ControlAs<QLineEdit>(1133))
        pEdit->clear();
}

bool IsAccessCode(const std::string& strTyped, const std::string& strCode)
{
    // A length mismatch starts the result as different, so "ab" against "abc" fails even though
    // the first two characters match.
    unsigned char nDiff = strTyped.size() == strCode.size() ? 0 : 1;
    const std::size_t nLength = std::max(strTyped.size(), strCode.size());
    // The loop runs over the longer length and pads the shorter text with '\0'. The XOR of every
    // pair is ORed into nDiff with no early exit, so any differing character makes nDiff nonzero.
    for (std::size_t i = 0; i < nLength; ++i)
    {
        const char a = i < strTyped.size() ? strTyped[i] : '\0';
        const char b = i < strCode.size() ? strCode[i] : '\0';
        nDiff |= static_cast<unsigned char>(a ^ b);
    }
    return nDiff == 0;
}
