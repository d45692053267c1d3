/*
 * Builds the About box as one vertical column of labels: the program name in bold at twice the
 * label font's point size, then three lines whose middle one carries the version from the
 * TAVI_VERSION macro, then a single OK button that accepts.
 */
#include "app/dialogs/AboutDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(tr("关于 TV"));
    auto* pLayout = new QVBoxLayout(this);
    auto* pName = new QLabel(QStringLiteral("TAVI"), this);
    QFont font = pName->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    pName->setFont(font);
    pLayout->addWidget(pName);
    pLayout->addWidget(new QLabel(tr("模板切割工作站"), this));
    pLayout->addWidget(new QLabel(tr("版本 %1").arg(QStringLiteral(TAVI_VERSION)), this));
    pLayout->addWidget(new QLabel(tr("笔 · 刀 · 铣 · 钻"), this));
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    pLayout->addWidget(pButtons);
    // The size is fixed at the layout's size hint once every label is added, so the box cannot be
    // resized.
    setFixedSize(sizeHint());
}

CAboutDlg::~CAboutDlg() = default;
