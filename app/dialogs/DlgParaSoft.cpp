/*
 * Builds the software settings dialog from the setting field table. Each control id gets a number
 * edit, a check or a list, according to its entry, bound to m_values, a copy of the dialog
 * settings. The nine colour swatches are bound by hand and open on the colours in use. The link
 * list is rebuilt whenever the board version changes. OK reads every binding into a copy and only
 * then stores it with SetDialogSettings. Picking a board version or resetting the colours changes
 * the globals at once, before OK or Cancel.
 */
#include "app/dialogs/DlgParaSoft.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/ButtonClr.h"
#include "geometry/ClrSet.h"
#include "platform/MessageBox.h"

namespace
{
constexpr int kIdPltUnit = 1240;
constexpr int kIdBoardVer = 1241;
constexpr int kIdLink = 1242;
constexpr int kIdReset = 1070;
// Swatch ids run without gaps from 1061 to 1069; ColorOf and the loops depend on that.
constexpr int kFirstSwatch = 1061;
constexpr int kLastSwatch = 1069;

std::string Pick(const char* pszEnglish, const char* pszChinese)
{
    // The arguments are in the opposite order to ChooseText: English first here, Chinese first
    // there.
    return ChooseText(g_Settings.m_nLanguage, pszChinese, pszEnglish);
}

QString ToQ(const std::string& str)
{
    return QString::fromStdString(str);
}

bool ChooseColorWithDesktop(QWidget* pParent, COLORREF& clr)
{
    const QColor initial(GetRValue(clr), GetGValue(clr), GetBValue(clr));
    const QColor chosen = QColorDialog::getColor(initial, pParent);
    // Cancelling the colour dialog gives an invalid colour, so clr keeps its value and false is
    // returned.
    if (!chosen.isValid())
        return false;
    clr = RGB(static_cast<BYTE>(chosen.red()), static_cast<BYTE>(chosen.green()),
              static_cast<BYTE>(chosen.blue()));
    return true;
}

COLORREF ColorOf(const CClrSet& clr, int nControl)
{
    // Follows the swatch id order: SP1 to SP7, then selected, then interference.
    const COLORREF aColors[] = {clr.m_clrSP1, clr.m_clrSP2, clr.m_clrSP3,
                                clr.m_clrSP4, clr.m_clrSP5, clr.m_clrSP6,
                                clr.m_clrSP7, clr.m_clrSel, clr.m_clrErr};
    // nControl must lie between kFirstSwatch and kLastSwatch; for example, 1068 gives index 7, the
    // selection colour.
    return aColors[nControl - kFirstSwatch];
}
} // namespace

CDlgParaSoft::CDlgParaSoft(QWidget* pParent)
    : CBoundDialog(pParent, QStringLiteral("DlgParaSoft")), m_values(GetDialogSettings())
{
    setWindowTitle(tr("软件设置"));
    // OnColor goes through this function object, so a different colour picker can replace the
    // desktop dialog.
    m_fnChooseColor = [this](COLORREF& clr) { return ChooseColorWithDesktop(this, clr); };

    auto newGroup = [this](const QString& strTitle, QGridLayout*& pGrid)
    {
        auto* pGroup = new QGroupBox(strTitle, this);
        pGrid = new QGridLayout(pGroup);
        return pGroup;
    };

    QGridLayout* pDisplayGrid = nullptr;
    QGroupBox* pDisplay = newGroup(tr("显示相关"), pDisplayGrid);
    AddSetting(pDisplay, pDisplayGrid, 1138, tr("编辑区域大小X(200~2000mm)"));
    AddSetting(pDisplay, pDisplayGrid, 1139, tr("编辑区域大小Y(200~2000mm)"));
    const QString aSwatchLabels[] = {tr("SP1颜色"),  tr("SP2颜色"),      tr("SP3颜色"),
                                     tr("SP4颜色"),  tr("SP5颜色"),      tr("SP6颜色"),
                                     tr("钻孔颜色"), tr("选中时的颜色"), tr("裁片干涉时的颜色")};
    auto* pSwatches = new QGridLayout;
    for (int nId = kFirstSwatch; nId <= kLastSwatch; ++nId)
    {
        // Example: id 1065 gives i = 4, which places its label at row 1, column 2 and its swatch
        // at row 1, column 3.
        const int i = nId - kFirstSwatch;
        auto* pSwatch = new CButtonClr(QString(), pDisplay);
        pSwatch->setFixedSize(48, 20);
        SetControl(nId, pSwatch);
        connect(pSwatch, &QPushButton::clicked, this, [this, pSwatch] { OnColor(pSwatch); });
        // Three columns of label and swatch.
        const int nRow = i / 3;
        const int nCol = (i % 3) * 2;
        pSwatches->addWidget(new QLabel(aSwatchLabels[i], pDisplay), nRow, nCol);
        pSwatches->addWidget(pSwatch, nRow, nCol + 1);
        m_binding.Add(
            pSwatch,
            [pSwatch, nId](const CSettingValues& v)
            {
                pSwatch->SetBkColor(static_cast<COLORREF>(v.at(nId)), 0);
                pSwatch->SetActiveBkColor(static_cast<COLORREF>(v.at(nId)), 0);
            },
            [pSwatch, nId](CSettingValues& v) -> std::optional<std::string>
            {
                v[nId] = pSwatch->GetActiveBkColor();
                return std::nullopt;
            });
    }
    pSwatches->setColumnMinimumWidth(2, 12);
    pSwatches->setColumnMinimumWidth(4, 12);
    QPushButton* pReset = NewButton(kIdReset, tr("复位"));
    connect(pReset, &QPushButton::clicked, this, [this] { OnResetColors(); });
    // Rows 0 to 2 hold the nine swatches, so Reset sits alone at row 3 under the last swatch
    // column.
    pSwatches->addWidget(pReset, 3, 5);
    pDisplayGrid->addLayout(pSwatches, pDisplayGrid->rowCount(), 0, 1, 2);

    QGridLayout* pOtherGrid = nullptr;
    QGroupBox* pOther = newGroup(tr("其它设置"), pOtherGrid);
    AddSetting(pOther, pOtherGrid, 1140, tr("铣刀直径(50~800)(*0.01mm)"));
    AddSetting(pOther, pOtherGrid, 1172, tr("裁片间最小距离(1~100mm)"));
    AddSetting(pOther, pOtherGrid, 1015, tr("反复切割"));
    AddSetting(pOther, pOtherGrid, 1018, tr("切割内线时非闭合曲线优先"));
    AddSetting(pOther, pOtherGrid, 1021, tr("导入文件时平移至Xmin=0"));
    AddSetting(pOther, pOtherGrid, 1022, tr("导入文件时平移至Ymin=0"));

    QGridLayout* pDxfGrid = nullptr;
    QGroupBox* pDxf = newGroup(tr("DXF文件导入"), pDxfGrid);
    AddSetting(pDxf, pDxfGrid, 1129, tr("DXF文件单位(1或10或40或100或400)"));

    QGridLayout* pPltGrid = nullptr;
    QGroupBox* pPlt = newGroup(tr("PLT文件导入"), pPltGrid);
    AddSetting(pPlt, pPltGrid, kIdPltUnit, tr("PLT文件单位"));
    AddSetting(pPlt, pPltGrid, 1012, tr("导入plt后自动删除plt文件"));

    QGridLayout* pLinkGrid = nullptr;
    QGroupBox* pLink = newGroup(tr("联机设置"), pLinkGrid);
    AddSetting(pLink, pLinkGrid, kIdBoardVer, tr("主控板软件版本"));
    AddSetting(pLink, pLinkGrid, kIdLink, tr("联机方式"));
    // activated fires only on a user choice, not when OnInitDialog fills the list.
    connect(ControlAs<QComboBox>(kIdBoardVer), &QComboBox::activated, this,
            [this](int nIndex) { OnSelchangeBoardVersion(nIndex); });

    auto* pColumns = new QHBoxLayout;
    auto* pLeft = new QVBoxLayout;
    pLeft->addWidget(pDisplay);
    pLeft->addWidget(pOther);
    pLeft->addStretch(1);
    auto* pRight = new QVBoxLayout;
    pRight->addWidget(pPlt);
    pRight->addWidget(pDxf);
    pRight->addWidget(pLink);
    pRight->addStretch(1);
    pColumns->addLayout(pLeft);
    pColumns->addLayout(pRight);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pColumns);
    pLayout->addLayout(NewButtonRow(TextOk(), TextCancel()));
    FixSize();
}

CDlgParaSoft::~CDlgParaSoft() = default;

void CDlgParaSoft::AddSetting(QGroupBox* pGroup, QGridLayout* pGrid, int nControl,
                              const QString& strLabel)
{
    const CSettingField* pField = FindSettingField(nControl);
    // An id missing from the field table gets no control and no binding.
    if (!pField)
        return;
    const int nRow = pGrid->rowCount();
    auto get = [nControl](const CSettingValues& v) { return v.at(nControl); };
    switch (pField->edit)
    {
    case SettingEdit::Number:
    {
        auto* pEdit = new QLineEdit(pGroup);
        pEdit->setFixedWidth(70);
        SetControl(nControl, pEdit);
        pGrid->addWidget(new QLabel(strLabel, pGroup), nRow, 0);
        pGrid->addWidget(pEdit, nRow, 1);
        m_binding.Number(
            pEdit, [get](const CSettingValues& v) { return static_cast<double>(get(v)); },
            [nControl](CSettingValues& v, double d) { v[nControl] = static_cast<long long>(d); },
            IntRule(pField->nMin, pField->nMax));
        break;
    }
    case SettingEdit::Check:
    {
        auto* pCheck = new QCheckBox(strLabel, pGroup);
        SetControl(nControl, pCheck);
        pGrid->addWidget(pCheck, nRow, 0, 1, 2);
        m_binding.Check(
            pCheck, [get](const CSettingValues& v) { return get(v) != 0; },
            [nControl](CSettingValues& v, bool b) { v[nControl] = b ? TRUE : FALSE; });
        break;
    }
    case SettingEdit::List:
    {
        auto* pList = new QComboBox(pGroup);
        SetControl(nControl, pList);
        pGrid->addWidget(new QLabel(strLabel, pGroup), nRow, 0);
        pGrid->addWidget(pList, nRow, 1);
        m_binding.List(
            pList, [get](const CSettingValues& v) { return static_cast<int>(get(v)); },
            [nControl](CSettingValues& v, int n) { v[nControl] = n; });
        break;
    }
    // Swatches are bound by hand in the constructor, so these kinds add nothing here.
    case SettingEdit::Colour:
    case SettingEdit::None:
        break;
    }
}

void CDlgParaSoft::OnInitDialog()
{
    auto* pPlt = ControlAs<QComboBox>(kIdPltUnit);
    pPlt->clear();
    // Item 0 is 0.0250 mm and item 1 is 0.0254 mm; the stored PLT unit is this index.
    pPlt->addItem(ToQ(Pick("0.0250mm", "0.0250mm (常规)")));
    pPlt->addItem(ToQ(Pick("0.0254mm", "0.0254mm (专用)")));
    auto* pBoard = ControlAs<QComboBox>(kIdBoardVer);
    pBoard->clear();
    pBoard->addItem(ToQ(Pick("V3(ETH+USB)", "V3(网口+USB)")));
    pBoard->addItem(ToQ(Pick("V4(ETH+COM)", "V4(网口+USB串口)")));
    // The lists are filled before Show, so the stored indexes select items that exist.
    FillLinkList(g_Settings.m_nMainBoardVer);
    // The swatches open on the colours in use.
    for (int nId = kFirstSwatch; nId <= kLastSwatch; ++nId)
        m_values[nId] = ColorOf(g_ClrSet, nId);
    // Swatch values are taken from g_ClrSet, not from the stored settings, before the bindings
    // show m_values.
    m_binding.Show(m_values);
}

bool CDlgParaSoft::OnOK()
{
    CSettingValues copy = m_values;
    // On a failed field, m_values and the stored settings stay unchanged and the dialog stays
    // open.
    if (!m_binding.Read(copy))
        return false;
    m_values = copy;
    SetDialogSettings(m_values);
    return true;
}

void CDlgParaSoft::FillLinkList(int nBoardVer)
{
    auto* pLink = ControlAs<QComboBox>(kIdLink);
    pLink->clear();
    pLink->addItem(ToQ(Pick("ETH", "网口")));
    // The V0 board offers network and USB only. A stored link above 1 is clamped to USB in the
    // global settings immediately.
    if (nBoardVer == MAINBOARD_V0)
    {
        pLink->addItem(QStringLiteral("USB"));
        if (g_Settings.m_nConnectVia > 1)
            g_Settings.m_nConnectVia = 1;
    }
    else
    {
        // Other boards list network plus COM1 to COM9, giving indexes 0 to 9.
        for (int i = 1; i <= 9; ++i)
            pLink->addItem(QStringLiteral("COM%1").arg(i));
    }
    // Both the value and the selected item follow the global link setting, so a choice made in the
    // list before a board change is dropped.
    m_values[kIdLink] = g_Settings.m_nConnectVia;
    pLink->setCurrentIndex(g_Settings.m_nConnectVia);
}

void CDlgParaSoft::OnSelchangeBoardVersion(int nIndex)
{
    // The board version goes into the global settings at once, not only on OK.
    g_Settings.m_nMainBoardVer = nIndex;
    m_values[kIdBoardVer] = nIndex;
    FillLinkList(nIndex);
}

CButtonClr* CDlgParaSoft::Swatch(int nControl) const
{
    return ControlAs<CButtonClr>(nControl);
}

void CDlgParaSoft::OnColor(CButtonClr* pSwatch)
{
    // The picker starts from the swatch's current active colour; a cancelled pick leaves the
    // swatch unchanged.
    COLORREF clr = pSwatch->GetActiveBkColor();
    if (!m_fnChooseColor || !m_fnChooseColor(clr))
        return;
    pSwatch->SetBkColor(clr, 1);
    // Only the swatch changes; the colour reaches m_values when OK reads the bindings.
    pSwatch->SetActiveBkColor(clr, 1);
}

void CDlgParaSoft::OnResetColors()
{
    // The global colours return to their defaults immediately, even if the dialog is then
    // cancelled.
    g_ClrSet.SetDefaults();
    for (int nId = kFirstSwatch; nId <= kLastSwatch; ++nId)
    {
        Swatch(nId)->SetBkColor(ColorOf(g_ClrSet, nId), 1);
        Swatch(nId)->SetActiveBkColor(ColorOf(g_ClrSet, nId), 1);
    }
}
