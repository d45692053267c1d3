/*
 * Builds the V3 frame dialog: frame fields, fields for one new slot with add and delete buttons,
 * and a table of the slots of a FrameParamsV3 record. OnInitDialog loads the working file into
 * g_FrameV3, normalises and sorts its slots, copies it to the record and fills the table. Adding a
 * slot reads every field into the record, hands the new-slot values to AddSlot, refills the table
 * and writes the working file. OK reads the fields and copies the record to g_FrameV3 and the
 * working file.
 */
#include "app/dialogs/DlgOLPV3.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/dialogs/FrameDialogFiles.h"
#include "geometry/Settings.h"

namespace
{
// Control ids of the slot table and its two buttons.
constexpr int kIdSlotList = 1242;
constexpr int kIdAddSlot = 1243;
constexpr int kIdDeleteSlot = 1244;
// The last column takes what the others leave of the list's width.
constexpr int kFixedColumnsWidth = 330;

QString Cell(double d)
{
    return QString::fromStdString(FormatFixed(d, 1));
}
} // namespace

CDlgOLPV3::CDlgOLPV3(QWidget* pParent)
    : CRecordDialog<FrameParamsV3>(pParent, QStringLiteral("DlgOLPV3"))
{
    setWindowTitle(tr("添加外框"));
    using B = FrameParamsV3;
    // The binding order below is the order Read checks the fields. The new-slot fields are checked
    // together with the frame fields, so a bad frame field also blocks adding a slot.
    auto number = [this](QFormLayout* pForm, int nId, const QString& strLabel, double B::*pm)
    {
        QLineEdit* pEdit = NewEdit(nId, 70);
        pForm->addRow(strLabel, pEdit);
        m_binding.Number(pEdit, pm, RealRule());
    };
    auto check = [this](int nId, const QString& strText, std::int32_t B::*pm)
    {
        QCheckBox* pCheck = NewCheck(nId, strText);
        m_binding.Check(pCheck, pm);
        return pCheck;
    };

    auto* pFrame = new QGroupBox(tr("外框属性"), this);
    auto* pFrameForm = new QFormLayout(pFrame);
    auto* pCorners = new QHBoxLayout;
    pCorners->addWidget(check(1002, tr("右上圆角"), &B::bRoundRT));
    pCorners->addWidget(check(1003, tr("右下圆角"), &B::bRoundRB));
    pFrameForm->addRow(pCorners);
    number(pFrameForm, 1116, tr("上边距离(mm)"), &B::dMarginTop);
    number(pFrameForm, 1120, tr("下边距离(mm)"), &B::dMarginBottom);
    number(pFrameForm, 1118, tr("左边距离(mm)"), &B::dMarginLeft);
    number(pFrameForm, 1119, tr("右边距离(mm)"), &B::dMarginRight);
    number(pFrameForm, 1121, tr("圆角半径(mm)"), &B::dCornerRadius);

    auto* pNew = new QGroupBox(tr("卡槽"), this);
    auto* pNewForm = new QFormLayout(pNew);
    number(pNewForm, 1245, tr("与中心的距离d(mm)"), &B::dNewDist);
    number(pNewForm, 1131, tr("宽度w(mm)"), &B::dNewWidth);
    number(pNewForm, 1246, tr("深度h(mm)"), &B::dNewDepth);
    number(pNewForm, 1247, tr("倒角半径r(mm)"), &B::dNewRadius);
    pNewForm->addRow(check(1248, tr("圆弧槽底"), &B::bNewArcBottom));
    QPushButton* pAdd = NewButton(kIdAddSlot, tr("添加卡槽"));
    QPushButton* pDelete = NewButton(kIdDeleteSlot, tr("删除卡槽"));
    connect(pAdd, &QPushButton::clicked, this, [this] { OnAddSlot(); });
    connect(pDelete, &QPushButton::clicked, this, [this] { OnDeleteSlot(); });
    auto* pSlotButtons = new QHBoxLayout;
    pSlotButtons->addWidget(pAdd);
    pSlotButtons->addWidget(pDelete);
    pNewForm->addRow(pSlotButtons);

    // At least 440 by 260. Its columns are set up once, here, and the rows come from FillSlotList.
    m_pList = new QTableWidget(this);
    m_pList->setMinimumSize(440, 260);
    SetControl(kIdSlotList, m_pList);
    InitSlotList();

    // The file buttons are there as on the other frame dialogs but do nothing here.
    NewButton(kIdSaveFrameFile, tr("保存参数到文件"));
    NewButton(kIdLoadFrameFile, tr("从文件加载参数"));
    QHBoxLayout* pButtons = NewButtonRow(tr("创建外框"), TextCancel());
    pButtons->insertWidget(0, Control(kIdSaveFrameFile));
    pButtons->insertWidget(1, Control(kIdLoadFrameFile));

    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(pFrame);
    pLeft->addWidget(pNew);
    pLeft->addStretch(1);
    auto* pColumns = new QHBoxLayout;
    pColumns->addLayout(pLeft);
    // The table takes all the extra width of the row, and resizeEvent then widens its last column.
    pColumns->addWidget(m_pList, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pColumns);
    pLayout->addLayout(pButtons);
}

void CDlgOLPV3::InitSlotList()
{
    // Whole single rows are selected and cells cannot be edited, so OnDeleteSlot can take the top
    // row of the first selected range as the slot's index.
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setWordWrap(false);
    m_pList->setShowGrid(true);
    m_pList->verticalHeader()->setVisible(false);
    m_pList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pList->horizontalHeader()->setStretchLastSection(false);
    const bool bEnglish = g_Settings.m_nLanguage != LANG_CHINESE;
    struct Column
    {
        const char* pszEnglish;
        const char* pszChinese;
        int nEnglishWidth;
        int nChineseWidth;
    };
    // The first five columns have a header text and width for each language, and the widths add up
    // to 320 in both. The sixth column takes the list's width less 330, but at least 40: a
    // 440-pixel list gives it 110.
    const Column aColumns[] = {{"No", "序号", 40, 48},          {"DistToCenter", "距离d", 88, 64},
                               {"Width", "宽度w", 56, 64},      {"Depth", "深度h", 56, 64},
                               {"Radius", "倒角半径r", 80, 80}, {"Use arc", "圆弧槽底", 0, 0}};
    m_pList->setColumnCount(6);
    for (int i = 0; i < 6; ++i)
    {
        const Column& c = aColumns[i];
        m_pList->setHorizontalHeaderItem(
            i, new QTableWidgetItem(QString::fromUtf8(bEnglish ? c.pszEnglish : c.pszChinese)));
        if (i < 5)
            m_pList->setColumnWidth(i, bEnglish ? c.nEnglishWidth : c.nChineseWidth);
    }
    m_pList->setColumnWidth(5, std::max(40, m_pList->width() - kFixedColumnsWidth));
}

void CDlgOLPV3::resizeEvent(QResizeEvent* pEvent)
{
    CRecordDialog::resizeEvent(pEvent);
    // The same rule is applied on every resize: a list 600 pixels wide gives 270, and one narrower
    // than 370 gives 40.
    m_pList->setColumnWidth(5, std::max(40, m_pList->width() - kFixedColumnsWidth));
}

void CDlgOLPV3::FillSlotList()
{
    // Dropping all rows first discards the old items, so no row of a deleted slot remains. Row i
    // then shows slot i, numbered from 1.
    m_pList->setRowCount(0);
    const int nUsed = UsedSlotCount();
    m_pList->setRowCount(nUsed);
    for (int i = 0; i < nUsed; ++i)
    {
        const SlotEntry& slot = aSlots[static_cast<std::size_t>(i)];
        const QString aCells[] = {
            QString::number(i + 1), Cell(slot.dDist),
            Cell(slot.dWidth),      Cell(slot.dDepth),
            Cell(slot.dRadius),     slot.bArcBottom ? QStringLiteral("Yes") : QStringLiteral("No")};
        for (int c = 0; c < 6; ++c)
            m_pList->setItem(i, c, new QTableWidgetItem(aCells[c]));
    }
}

void CDlgOLPV3::OnInitDialog()
{
    // block refers to g_FrameV3 itself, so the global is loaded or defaulted, and its slots are
    // normalised, sorted and normalised again before the record copies it. The table is filled
    // from the record before the base initialisation.
    FrameParamsV3& block = g_FrameV3;
    if (LoadFrameFile(block, g_Settings.m_strOlpv3Path) == FrameFileResult::CannotOpen)
        block.SetDefaults();
    block.NormalizeSlots();
    block.SortSlots();
    block.NormalizeSlots();
    Record() = block;
    FillSlotList();
    CRecordDialog::OnInitDialog();
}

bool CDlgOLPV3::TakeFields()
{
    // Reads into a copy, so a field that fails leaves the record as it was. nReserved is zeroed
    // before the copy is stored.
    FrameParamsV3 copy = Record();
    if (!m_binding.Read(copy))
        return false;
    copy.nReserved = 0;
    Record() = copy;
    return true;
}

void CDlgOLPV3::OnAddSlot()
{
    // The fields are read first; if one fails, nothing is added or saved.
    if (!TakeFields())
        return;
    SlotEntry slot;
    slot.bArcBottom = bNewArcBottom;
    slot.dDist = dNewDist;
    slot.dWidth = dNewWidth;
    slot.dDepth = dNewDepth;
    slot.dRadius = dNewRadius;
    // A full table takes nothing; the working file is written all the same.
    Record().AddSlot(slot);
    FillSlotList();
    SaveFrameFile(Record(), g_Settings.m_strOlpv3Path);
}

void CDlgOLPV3::OnDeleteSlot()
{
    const QList<QTableWidgetSelectionRange> ranges = m_pList->selectedRanges();
    if (ranges.isEmpty())
        return;
    // DeleteSlot's result decides whether the table is refilled.
    if (Record().DeleteSlot(ranges.first().topRow()))
        FillSlotList();
}

bool CDlgOLPV3::OnOK()
{
    // The fields are read before anything touches g_FrameV3, so a failed field leaves the global
    // and the working file as they were.
    if (!TakeFields())
        return false;
    NormalizeSlots();
    g_FrameV3 = Record();
    SaveFrameFile(g_FrameV3, g_Settings.m_strOlpv3Path);
    return true;
}
