/*
 * Shows one read-only line with the length and angle of the segment between two points in drawing
 * units. OnInitDialog builds the text with FormatInfo before the base class puts it into the large
 * label.
 */
#include "app/dialogs/DlgSegInfo.h"

#include <cmath>

#include <QLabel>
#include <QVBoxLayout>

#include "geometry/Settings.h"
#include "platform/MessageBox.h"

namespace
{
constexpr int kIdInfo = 1190;
// The label's font is set in pixels.
constexpr int kInfoFontPixels = 24;
} // namespace

CDlgSegInfo::CDlgSegInfo(QWidget* pParent)
    : CRecordDialog<CSegInfoData>(pParent, QStringLiteral("DlgSegInfo"))
{
    setWindowTitle(tr("线段属性"));
    auto* pInfo = new QLabel(this);
    QFont font = pInfo->font();
    font.setPixelSize(kInfoFontPixels);
    pInfo->setFont(font);
    pInfo->setMinimumWidth(420);
    // The text can be selected with the mouse, so it can be copied.
    pInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetControl(kIdInfo, pInfo);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pInfo);
    pLayout->addLayout(NewButtonRow(tr("关闭"), QString()));
    FixSize();

    m_binding.Text(pInfo, &CSegInfoData::m_strInfo);
}

std::string CDlgSegInfo::FormatInfo(int nStartX, int nStartY, int nEndX, int nEndY)
{
    // The differences are taken in double, so points at opposite ends of the int range do not
    // overflow.
    const double dx = static_cast<double>(nEndX) - nStartX;
    const double dy = static_cast<double>(nEndY) - nStartY;
    // There are 40 drawing units to the mm: from (0,0) to (400,400), sqrt(320000) is 565.69, which
    // gives 14.14 mm.
    const double dLength = std::sqrt(dx * dx + dy * dy) / 40;
    // atan2 gives -180 to 180 degrees, here 45 for the example, and 0 when both points are the
    // same.
    const double dAngle = std::atan2(dy, dx) * 180 / 3.1415926535;
    // Every language other than Chinese gets the English text.
    const bool bEnglish = g_Settings.m_nLanguage != LANG_CHINESE;
    std::string s = bEnglish ? "Length=" : "线段长度=";
    s += FormatFixed(dLength, 2);
    s += bEnglish ? "mm,Angle=" : "毫米,线段角度=";
    s += FormatFixed(dAngle, 2);
    s += bEnglish ? "deg" : "度";
    return s;
}

void CDlgSegInfo::OnInitDialog()
{
    m_strInfo = FormatInfo(m_nStartX, m_nStartY, m_nEndX, m_nEndY);
    CRecordDialog::OnInitDialog();
}
