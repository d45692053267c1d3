/*
 * A modal dialog that shows the caller's prompt above one number field bound to m_dValue and
 * limited to the coordinate range.
 */
#include "app/dialogs/DlgGetInput.h"

#include <QLabel>
#include <QVBoxLayout>

namespace
{
constexpr int kIdPrompt = 1224;
} // namespace

CDlgGetInput::CDlgGetInput(QWidget* pParent)
    : CRecordDialog<CGetInputData>(pParent, QStringLiteral("DlgGetInput"))
{
    setWindowTitle(tr("输入"));
    auto* pPrompt = new QLabel(this);
    pPrompt->setMinimumWidth(240);
    SetControl(kIdPrompt, pPrompt);
    QLineEdit* pValue = NewEdit(1130, 200);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pPrompt);
    pLayout->addWidget(pValue);
    pLayout->addLayout(NewButtonRow(TextOk(), QString()));
    FixSize();
    // The number becomes angles and lengths in drawing units: it must fit a coordinate.
    m_binding.Number(pValue, &CGetInputData::m_dValue, CoordMmRule());
}

void CDlgGetInput::OnInitDialog()
{
    // The prompt label is not in the binding, so its text is set here by hand, before the base
    // initialisation.
    SetFieldText(Control(kIdPrompt), m_strPrompt);
    CRecordDialog::OnInitDialog();
}
