/*
 * Builds the compensation dialog: two check boxes over four wrapped hint lines and the OK and
 * Cancel row, with each box tied to one BOOL of the record.
 */
#include "app/dialogs/DlgPropAddOft.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

CDlgPropAddOft::CDlgPropAddOft(QWidget* pParent)
    : CRecordDialog<CPropAddOftData>(pParent, QStringLiteral("DlgPropAddOft"))
{
    setWindowTitle(tr("添加/删除刀补"));
    QCheckBox* pOuter = NewCheck(1023, tr("给所有外框线增加外刀补"));
    QCheckBox* pInner = NewCheck(1024, tr("给所有内切线增加内刀补"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pOuter);
    pLayout->addWidget(pInner);
    pLayout->addSpacing(8);
    // Each hint gets its own label with word wrap and a 480-pixel minimum width, so a long hint
    // breaks into lines instead of only widening the dialog.
    for (const QString& strHint :
         {tr("提示：1 使用本软件添加的外框、开槽、定位孔已经计算了刀补，无需重复添加。"),
          tr("2 如已添加刀补，取消刀补功能，请取消选项，再点击确定。"),
          tr("3 如果刀具半径发生变化，请先取消刀补，然后重新添加。"),
          tr("4 在选线模式下，可对选中的闭合曲线单独添加或取消刀补。")})
    {
        auto* pHint = new QLabel(strHint, this);
        pHint->setWordWrap(true);
        pHint->setMinimumWidth(480);
        pLayout->addWidget(pHint);
    }
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();
    // The outer box goes with m_bOuterOnFrames and the inner box with m_bInnerOnCuts; both are
    // bound after FixSize, once the layout is complete.
    m_binding.Check(pOuter, &CPropAddOftData::m_bOuterOnFrames);
    m_binding.Check(pInner, &CPropAddOftData::m_bInnerOnCuts);
}
