/*
 * Builds the V1 frame dialog from three groups of fields bound to a FrameParamsV1 record, and
 * moves that record between g_FrameV1, the working file named in the settings and user files.
 * OnInitDialog loads the working file into g_FrameV1 and copies it to the record. OK reads the
 * fields, then stores the record in g_FrameV1 and the working file. The save and load buttons work
 * on the record alone, through the file dialogs of the service given at construction.
 */
#include "app/dialogs/DlgOLPV1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/FrameDialogFiles.h"
#include "app/frame/DialogService.h"
#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
const CFileFilter kFilter{"OLPV1(*.opv1)", "*.opv1"};

// The side binding casts the selected index straight to FrameSide, so entry i must stand for side
// i. Any language setting other than Chinese gets the English texts.
void FillSides(QComboBox* pList)
{
    const bool bEnglish = g_Settings.m_nLanguage != LANG_CHINESE;
    const char* const aEnglish[] = {"0-None", "1-Add at left", "2-Add at bottom", "3-Add at right",
                                    "4-Add at top"};
    const char* const aChinese[] = {"0不添加", "1在左边添加", "2在下边添加", "3在右边添加",
                                    "4在上边添加"};
    pList->clear();
    for (int i = 0; i < 5; ++i)
        pList->addItem(QString::fromUtf8(bEnglish ? aEnglish[i] : aChinese[i]));
}
} // namespace

CDlgOLPV1::CDlgOLPV1(IDialogService& dialogs, QWidget* pParent)
    : CRecordDialog<FrameParamsV1>(pParent, QStringLiteral("DlgOLPV1")), m_dialogs(dialogs)
{
    setWindowTitle(tr("添加外框"));
    using B = FrameParamsV1;
    // The binding calls below run in the order that Read checks the fields, so an error is
    // reported at the first bad field, from the corner boxes down to the box fields. Number fields
    // take any finite number, and check boxes store TRUE or FALSE in the int32 members.
    auto number = [this](QFormLayout* pForm, int nId, const QString& strLabel, double B::*pm)
    {
        QLineEdit* pEdit = NewEdit(nId);
        pForm->addRow(strLabel, pEdit);
        m_binding.Number(pEdit, pm, RealRule());
    };
    auto check = [this](int nId, const QString& strText, std::int32_t B::*pm)
    {
        QCheckBox* pCheck = NewCheck(nId, strText);
        m_binding.Check(pCheck, pm);
        return pCheck;
    };
    auto side = [this](int nId, FrameSide B::*pm)
    {
        QComboBox* pList = NewList(nId);
        m_binding.List(
            pList, [pm](const B& b) { return static_cast<int>(b.*pm); },
            [pm](B& b, int n) { b.*pm = static_cast<FrameSide>(n); });
        return pList;
    };

    auto* pFrame = new QGroupBox(tr("外框属性"), this);
    auto* pFrameLayout = new QVBoxLayout(pFrame);
    auto* pCorners = new QGridLayout;
    pCorners->addWidget(check(1000, tr("左上圆角"), &B::bRoundLT), 0, 0);
    pCorners->addWidget(check(1002, tr("右上圆角"), &B::bRoundRT), 0, 1);
    pCorners->addWidget(check(1001, tr("左下圆角"), &B::bRoundLB), 1, 0);
    pCorners->addWidget(check(1003, tr("右下圆角"), &B::bRoundRB), 1, 1);
    pFrameLayout->addLayout(pCorners);
    auto* pFrameForm = new QFormLayout;
    number(pFrameForm, 1116, tr("上边距离(mm)"), &B::dMarginTop);
    number(pFrameForm, 1120, tr("下边距离(mm)"), &B::dMarginBottom);
    number(pFrameForm, 1118, tr("左边距离(mm)"), &B::dMarginLeft);
    number(pFrameForm, 1119, tr("右边距离(mm)"), &B::dMarginRight);
    number(pFrameForm, 1121, tr("圆角半径(mm)"), &B::dCornerRadius);
    pFrameLayout->addLayout(pFrameForm);
    pFrameLayout->addWidget(check(1004, tr("外框路径顺时针"), &B::bClockwise));

    auto* pNotch = new QGroupBox(tr("剪口属性"), this);
    auto* pNotchForm = new QFormLayout(pNotch);
    pNotchForm->addRow(tr("剪口位置"), side(1030, &B::nNotchSide));
    number(pNotchForm, 1103, tr("剪口间距(mm)"), &B::dNotchSpacing);
    number(pNotchForm, 1102, tr("剪口宽度(mm)"), &B::dNotchWidth);
    number(pNotchForm, 1104, tr("剪口深度(mm)"), &B::dNotchDepth);
    number(pNotchForm, 1194, tr("圆角半径(mm)"), &B::dNotchRadius);
    pNotchForm->addRow(check(1017, tr("圆弧剪口"), &B::bArcNotch));
    // The notch limit is read as a whole number in int's range, not as a real.
    QLineEdit* pLimit = NewEdit(1192);
    pNotchForm->addRow(tr("剪口数量限制(0为不限制)"), pLimit);
    m_binding.Number(pLimit, &B::nNotchLimit, IntRule());

    auto* pBox = new QGroupBox(tr("定位方框"), this);
    auto* pBoxForm = new QFormLayout(pBox);
    pBoxForm->addRow(tr("定位方框位置："), side(1033, &B::nBoxSide));
    number(pBoxForm, 1163, tr("与外框边界平行方向尺寸(mm)"), &B::dBoxAlong);
    number(pBoxForm, 1164, tr("与外框边界垂直方向尺寸(mm)"), &B::dBoxAcross);
    number(pBoxForm, 1161, tr("与外框中心的距离(mm)"), &B::dBoxFromCentre);
    number(pBoxForm, 1162, tr("与外框边界的距离(mm)"), &B::dBoxFromBorder);
    pBoxForm->addRow(check(1016, tr("定位方框短边用圆弧连接"), &B::bBoxArcEnds));

    auto* pColumns = new QHBoxLayout;
    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(pFrame);
    pLeft->addStretch(1);
    auto* pRight = new QVBoxLayout;
    pRight->addWidget(pNotch);
    pRight->addWidget(pBox);
    pColumns->addLayout(pLeft);
    pColumns->addLayout(pRight);

    // Save and load are put before OK and Cancel in the button row.
    QPushButton* pSave = NewButton(kIdSaveFrameFile, tr("保存参数到文件"));
    QPushButton* pLoad = NewButton(kIdLoadFrameFile, tr("从文件加载参数"));
    connect(pSave, &QPushButton::clicked, this, [this] { OnSaveParaFile(); });
    connect(pLoad, &QPushButton::clicked, this, [this] { OnLoadParaFile(); });
    QHBoxLayout* pButtons = NewButtonRow(tr("创建外框"), TextCancel());
    pButtons->insertWidget(0, pSave);
    pButtons->insertWidget(1, pLoad);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pColumns);
    pLayout->addLayout(pButtons);
    FixSize();
}

void CDlgOLPV1::OnInitDialog()
{
    // The lists are filled before the record is copied and the base initialisation runs, so both
    // hold their five entries before anything selects in them.
    FillSides(ControlAs<QComboBox>(1030));
    FillSides(ControlAs<QComboBox>(1033));
    // block refers to g_FrameV1 itself, so loaded or default values land in the global at once,
    // even if the dialog is then cancelled. Only CannotOpen counts as a missing file; any other
    // result keeps what LoadFrameFile left in the block.
    FrameParamsV1& block = g_FrameV1;
    const bool bMissing =
        LoadFrameFile(block, g_Settings.m_strOlpv1Path) == FrameFileResult::CannotOpen;
    if (bMissing)
        block.SetDefaults();
    Record() = block;
    if (bMissing)
    {
        // Without a working file both lists start on their first entry.
        nNotchSide = FRAME_SIDE_NONE;
        nBoxSide = FRAME_SIDE_NONE;
    }
    CRecordDialog::OnInitDialog();
}

bool CDlgOLPV1::OnOK()
{
    // A field that fails to read leaves g_FrameV1 and the working file untouched.
    if (!CRecordDialog::OnOK())
        return false;
    g_FrameV1 = Record();
    SaveFrameFile(g_FrameV1, g_Settings.m_strOlpv1Path);
    return true;
}

void CDlgOLPV1::OnSaveParaFile()
{
    std::string strPath;
    // The path is asked for first, so a cancelled file dialog reads no fields. A field that then
    // fails leaves the record unchanged and writes no file.
    if (!PromptSaveFile(m_dialogs, FrameFileOptions(kFilter, ".opv1"), strPath))
        return;
    FrameParamsV1 copy = Record();
    if (!m_binding.Read(copy))
        return;
    // The record takes the values read, so a later Show or OK starts from what was saved.
    Record() = copy;
    SaveFrameFile(copy, strPath);
}

void CDlgOLPV1::OnLoadParaFile()
{
    std::string strPath;
    if (m_dialogs.GetOpenFileName(FrameFileOptions(kFilter, ".opv1"), strPath))
    {
        // The load starts from a copy of the record. A file that cannot be opened gives the
        // defaults instead, and g_FrameV1 is not touched until OK.
        FrameParamsV1 read = Record();
        if (LoadFrameFile(read, strPath) == FrameFileResult::CannotOpen)
            read.SetDefaults();
        Record() = read;
    }
    // Also after a cancel: the fields show the values of the last exchange.
    m_binding.Show(Record());
}
