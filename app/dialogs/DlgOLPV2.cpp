/*
 * Builds the V2 frame dialog: a painted sketch of the frame, the frame and box fields beside it,
 * and the slot fields below, all bound to a FrameParamsV2 record. OnInitDialog loads the working
 * file into g_FrameV2, normalises it and copies it to the record. OK reads the fields, copies the
 * record to g_FrameV2, normalises the global and writes the working file. The file buttons save
 * the fields read into the record, or load a user file into the record and show it, without
 * touching g_FrameV2.
 */
#include "app/dialogs/DlgOLPV2.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/FrameDialogFiles.h"
#include "geometry/Settings.h"

namespace
{
const CFileFilter kFilter{"OLPV2(*.opv2)", "*.opv2"};

// The frame's left side with its slots, the two boxes and the rounded right corners, with
// the names the fields use for each dimension.
class CFrameV2Picture : public QWidget
{
public:
    // A fixed 300 by 330 sketch; every coordinate below is in its pixels.
    explicit CFrameV2Picture(QWidget* pParent) : QWidget(pParent) { setFixedSize(300, 330); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing, true);
        QFont font = p.font();
        font.setPixelSize(11);
        p.setFont(font);
        const QPen line(Qt::black, 1.2);
        const QPen dashed(Qt::darkGray, 1, Qt::DashLine);
        const QPen note(Qt::blue, 1);

        // The outline spans x 30 to 280 and y 20 to 310, so the centre line falls at (20 + 310) /
        // 2 = 165.
        const int nLeft = 30, nTop = 20, nRight = 280, nBottom = 310, nRadius = 22;
        const int nCentre = (nTop + nBottom) / 2;
        const int nSlotDepth = 26, nSlotWidth = 10, nPitch = 30;

        // The outline, the left side broken by the slots.
        QPainterPath path;
        // The path runs right along the top, round both right corners, left along the bottom and
        // then up the left side, so the slots are drawn from the bottom one up.
        path.moveTo(nLeft, nTop);
        path.lineTo(nRight - nRadius, nTop);
        path.arcTo(nRight - 2 * nRadius, nTop, 2 * nRadius, 2 * nRadius, 90, -90);
        path.lineTo(nRight, nBottom - nRadius);
        path.arcTo(nRight - 2 * nRadius, nBottom - 2 * nRadius, 2 * nRadius, 2 * nRadius, 0, -90);
        path.lineTo(nLeft, nBottom);
        // Seven slots, k from 3 down to -3, are centred at 165 + 30k, that is y 255 up to 75. Each
        // is 10 pixels high and cut 26 pixels in, and closeSubpath draws the last stretch back to
        // the top left corner.
        for (int k = 3; k >= -3; --k)
        {
            const int y = nCentre + k * nPitch;
            path.lineTo(nLeft, y + nSlotWidth / 2);
            path.lineTo(nLeft + nSlotDepth, y + nSlotWidth / 2);
            path.lineTo(nLeft + nSlotDepth, y - nSlotWidth / 2);
            path.lineTo(nLeft, y - nSlotWidth / 2);
        }
        path.closeSubpath();
        p.setPen(line);
        p.drawPath(path);

        // The piece inside the margins and the centre line.
        const QRect piece(nLeft + 90, nTop + 50, 120, nBottom - nTop - 100);
        // The piece spans x 120 to 239 and y 70 to 259, leaving the margin bands where ol, or, ot
        // and ob are written.
        p.setPen(dashed);
        p.drawRect(piece);
        p.drawLine(nLeft, nCentre, nRight, nCentre);

        // The boxes, dx from the left side and dy from the centre line.
        const int nBoxX = nLeft + 50, nBoxDy = 120;
        p.setPen(line);
        // The boxes are centred 120 pixels above and below the centre line, at y 45 and 285, each
        // 10 by 20 with its left side at x 80.
        for (int nSign : {-1, 1})
            p.drawRect(nBoxX, nCentre + nSign * nBoxDy - 10, 10, 20);

        p.setPen(note);
        auto label = [&](int x, int y, const char* pszText)
        { p.drawText(QPoint(x, y), QString::fromLatin1(pszText)); };
        label((nLeft + piece.left()) / 2 - 6, nCentre - 36, "ol");
        label((piece.right() + nRight) / 2 - 6, nCentre - 4, "or");
        label(piece.center().x() - 6, (nTop + piece.top()) / 2 + 4, "ot");
        label(piece.center().x() - 6, (piece.bottom() + nBottom) / 2 + 4, "ob");
        label(nRight - 24, nTop + 14, "rt");
        label(nRight - 24, nBottom - 6, "rb");
        label(nBoxX + 14, nCentre - nBoxDy + 4, "w,h");
        label(nBoxX - 2, nCentre - nBoxDy / 2, "dy");
        label(nLeft + 34, nCentre - nBoxDy - 14, "dx");
        label(nLeft + nSlotDepth + 4, nCentre + 4, "w,d,r");
        // The st labels step up from the centre line and the sb labels step down, half a pitch off
        // each slot: st1 has its baseline at 165 - 15 + 4 = 154, st2 at 124 and st3 at 94.
        const char* const aUpper[] = {"st1", "st2", "st3"};
        const char* const aLower[] = {"sb1", "sb2", "sb3"};
        for (int k = 0; k < 3; ++k)
        {
            label(4, nCentre - k * nPitch - nPitch / 2 + 4, aUpper[k]);
            label(4, nCentre + k * nPitch + nPitch / 2 + 4, aLower[k]);
        }
    }
};
} // namespace

CDlgOLPV2::CDlgOLPV2(IDialogService& dialogs, QWidget* pParent)
    : CRecordDialog<FrameParamsV2>(pParent, QStringLiteral("DlgOLPV2")), m_dialogs(dialogs)
{
    setWindowTitle(tr("添加外框"));
    using B = FrameParamsV2;
    // The binding calls run in the order that Read checks the fields: frame and box fields first,
    // then the slot fields. Each number field takes any finite number.
    auto number = [this](QFormLayout* pForm, int nId, const QString& strLabel, double B::*pm)
    {
        QLineEdit* pEdit = NewEdit(nId, 70);
        pForm->addRow(strLabel, pEdit);
        m_binding.Number(pEdit, pm, RealRule());
    };

    auto* pFrame = new QGroupBox(this);
    auto* pFrameForm = new QFormLayout(pFrame);
    number(pFrameForm, 1195, tr("外框左边距ol"), &B::dMarginLeft);
    number(pFrameForm, 1197, tr("外框右边距or"), &B::dMarginRight);
    number(pFrameForm, 1196, tr("外框下边距ob"), &B::dMarginBottom);
    number(pFrameForm, 1198, tr("外框上边距ot"), &B::dMarginTop);
    number(pFrameForm, 1199, tr("外框右上倒角半径rt(输入0则无倒角)"), &B::dRadiusRT);
    number(pFrameForm, 1200, tr("外框右下角倒角半径rb(输入0则无倒角)"), &B::dRadiusRB);
    number(pFrameForm, 1201, tr("与外框的距离dx(输入0则无方框)"), &B::dBoxDx);
    number(pFrameForm, 1202, tr("与中心线的距离dy(输入0则无方框)"), &B::dBoxDy);
    number(pFrameForm, 1203, tr("方框宽度w"), &B::dBoxW);
    number(pFrameForm, 1204, tr("方框高度h"), &B::dBoxH);
    QCheckBox* pBoxArc = NewCheck(1019, tr("方框短边用圆弧连接"));
    pFrameForm->addRow(pBoxArc);
    m_binding.Check(pBoxArc, &B::bBoxArcEnds);

    // The slot fields in two columns under the picture and the frame fields: the slot's
    // shape, then its places from top to bottom as the picture shows them.
    auto* pSlots = new QGroupBox(this);
    auto* pSlotColumns = new QHBoxLayout(pSlots);
    auto* pSlotForm = new QFormLayout;
    QCheckBox* pSlotArc = NewCheck(1020, tr("卡槽宽度方向用圆弧连接"));
    pSlotForm->addRow(pSlotArc);
    m_binding.Check(pSlotArc, &B::bSlotArcBottom);
    number(pSlotForm, 1205, tr("卡槽倒角半径r"), &B::dSlotRadius);
    number(pSlotForm, 1206, tr("卡槽深度d"), &B::dSlotDepth);
    number(pSlotForm, 1207, tr("卡槽宽度w"), &B::dSlotWidth);
    auto* pPlaceForm = new QFormLayout;
    number(pPlaceForm, 1208, tr("卡槽距离st3(输入0则无此卡槽)"), &B::dSlotT3);
    number(pPlaceForm, 1209, tr("卡槽距离st2(输入0则无此卡槽)"), &B::dSlotT2);
    number(pPlaceForm, 1210, tr("卡槽距离st1(输入0则无此卡槽)"), &B::dSlotT1);
    number(pPlaceForm, 1211, tr("卡槽距离sb1(输入0则无此卡槽)"), &B::dSlotB1);
    number(pPlaceForm, 1212, tr("卡槽距离sb2(输入0则无此卡槽)"), &B::dSlotB2);
    number(pPlaceForm, 1213, tr("卡槽距离sb3(输入0则无此卡槽)"), &B::dSlotB3);
    // Only the shape form keeps its fields at their hint size; the stretch between the two forms
    // pushes the place form to the right.
    pSlotForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    pSlotColumns->addLayout(pSlotForm);
    pSlotColumns->addSpacing(12);
    pSlotColumns->addStretch(1);
    pSlotColumns->addLayout(pPlaceForm);

    // Three columns side by side would not fit a small screen.
    auto* pColumns = new QGridLayout;
    // The sketch sits top left with the frame fields beside it, and the slot group spans both
    // columns of the second row.
    pColumns->addWidget(new CFrameV2Picture(this), 0, 0, Qt::AlignTop);
    pColumns->addWidget(pFrame, 0, 1);
    pColumns->addWidget(pSlots, 1, 0, 1, 2);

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

void CDlgOLPV2::OnInitDialog()
{
    // block refers to g_FrameV2 itself, so the global is loaded, or set to defaults only when the
    // file cannot be opened, and normalised before the record copies it. This happens even if the
    // dialog is then cancelled.
    FrameParamsV2& block = g_FrameV2;
    if (LoadFrameFile(block, g_Settings.m_strOlpv2Path) == FrameFileResult::CannotOpen)
        block.SetDefaults();
    block.NormalizeParams();
    Record() = block;
    CRecordDialog::OnInitDialog();
}

bool CDlgOLPV2::OnOK()
{
    // Only the global is normalised after the copy, so the working file holds normalised values
    // while the record keeps them as read.
    if (!CRecordDialog::OnOK())
        return false;
    g_FrameV2 = Record();
    g_FrameV2.NormalizeParams();
    SaveFrameFile(g_FrameV2, g_Settings.m_strOlpv2Path);
    return true;
}

void CDlgOLPV2::OnSaveParaFile()
{
    std::string strPath;
    // The path is asked for first, so a cancelled file dialog reads no fields. A field that fails
    // leaves the record unchanged and writes nothing.
    if (!PromptSaveFile(m_dialogs, FrameFileOptions(kFilter, ".opv2"), strPath))
        return;
    FrameParamsV2 copy = Record();
    if (!m_binding.Read(copy))
        return;
    Record() = copy;
    // Saved as typed; OK normalises.
    SaveFrameFile(copy, strPath);
}

void CDlgOLPV2::OnLoadParaFile()
{
    std::string strPath;
    if (m_dialogs.GetOpenFileName(FrameFileOptions(kFilter, ".opv2"), strPath))
    {
        // A file that cannot be read or is refused leaves the values as they are; one that
        // is read is shown as it stands, and OK normalises it.
        FrameParamsV2 read = Record();
        if (LoadFrameFile(read, strPath) == FrameFileResult::Loaded)
            Record() = read;
    }
    // This runs also after a cancel or a refused file, so edits typed since the last read give way
    // to the record's values.
    m_binding.Show(Record());
}
