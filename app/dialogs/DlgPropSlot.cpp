/*
 * Lays out the slot width field, the round-ends box and three hint labels above OK and Cancel. The
 * width is bound as a real number from 0 to 50, and the box is bound to m_bRoundEnds.
 */
#include "app/dialogs/DlgPropSlot.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

CDlgPropSlot::CDlgPropSlot(QWidget* pParent)
    : CRecordDialog<CPropSlotData>(pParent, QStringLiteral("DlgPropSlot"))
{
    setWindowTitle(tr("输入槽宽"));
    QLineEdit* pWidth = NewEdit(1131);
    QCheckBox* pRound = NewCheck(1013, tr("开槽端点圆弧连接"));
    auto* pForm = new QFormLayout;
    pForm->addRow(tr("请输入槽宽(0~50mm)"), pWidth);
    pForm->addRow(pRound);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(new QLabel(tr("提示:"), this));
    pLayout->addWidget(new QLabel(tr("1 开槽路径需根据铣刀直径计算"), this));
    pLayout->addWidget(new QLabel(tr("2 若槽宽设置小于铣刀直径,则实际槽宽为铣刀直径"), this));
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();
    // The field accepts any width from 0 to 50 mm; per the hint, a width below the cutter diameter
    // still cuts the cutter's width.
    m_binding.Number(pWidth, &CPropSlotData::m_dSlotWidth, RealRule(0, 50));
    m_binding.Check(pRound, &CPropSlotData::m_bRoundEnds);
}
