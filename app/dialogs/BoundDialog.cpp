#include "app/dialogs/BoundDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

CBoundDialog::CBoundDialog(QWidget* pParent, const QString& strObjectName) : QDialog(pParent)
{
    setObjectName(strObjectName);
    // A dialog of the program has no context help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

CBoundDialog::~CBoundDialog() = default;

void CBoundDialog::InitDialog()
{
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    OnInitDialog();
}

int CBoundDialog::exec()
{
    InitDialog();
    return QDialog::exec();
}

void CBoundDialog::accept()
{
    InitDialog();
    if (OnOK())
        QDialog::accept();
}

void CBoundDialog::showEvent(QShowEvent* pEvent)
{
    InitDialog();
    QDialog::showEvent(pEvent);
}

QWidget* CBoundDialog::Control(int nId) const
{
    const auto it = m_controls.find(nId);
    return it == m_controls.end() ? nullptr : it->second;
}

void CBoundDialog::SetControl(int nId, QWidget* pWidget)
{
    m_controls[nId] = pWidget;
    pWidget->setProperty("controlId", nId);
}

QLineEdit* CBoundDialog::NewEdit(int nId, int nMinWidth)
{
    auto* pEdit = new QLineEdit(this);
    pEdit->setMinimumWidth(nMinWidth);
    SetControl(nId, pEdit);
    return pEdit;
}

QCheckBox* CBoundDialog::NewCheck(int nId, const QString& strText)
{
    auto* pCheck = new QCheckBox(strText, this);
    SetControl(nId, pCheck);
    return pCheck;
}

QComboBox* CBoundDialog::NewList(int nId)
{
    auto* pList = new QComboBox(this);
    SetControl(nId, pList);
    return pList;
}

QPushButton* CBoundDialog::NewButton(int nId, const QString& strText)
{
    auto* pButton = new QPushButton(strText, this);
    pButton->setAutoDefault(false);
    SetControl(nId, pButton);
    return pButton;
}

QHBoxLayout* CBoundDialog::NewButtonRow(const QString& strOk, const QString& strCancel)
{
    auto* pRow = new QHBoxLayout;
    pRow->addStretch(1);
    QPushButton* pOk = NewButton(kIdOk, strOk);
    pOk->setDefault(true);
    connect(pOk, &QPushButton::clicked, this, &QDialog::accept);
    pRow->addWidget(pOk);
    if (!strCancel.isEmpty())
    {
        QPushButton* pCancel = NewButton(kIdCancel, strCancel);
        connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
        pRow->addWidget(pCancel);
    }
    return pRow;
}

void CBoundDialog::FixSize()
{
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
}
