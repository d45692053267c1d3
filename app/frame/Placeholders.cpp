#include "app/frame/Placeholders.h"

#include <QPalette>
#include <QWidget>

#include "app/panel/MyDlgBar.h"

namespace
{
constexpr int kStripHeight = 96;

// A pane that keeps its size.
class CPlaceholder : public QWidget
{
public:
    CPlaceholder(QSize size, QWidget* pParent) : QWidget(pParent), m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};
} // namespace

QWidget* CreateControlPanel(CMainFrame& frame, QWidget* pParent)
{
    return new CMyDlgBar(frame, pParent);
}

QWidget* CreatePieceListStrip(CMainFrame& /*frame*/, QWidget* pParent)
{
    auto* pStrip = new CPlaceholder(QSize(800, kStripHeight), pParent);
    pStrip->setObjectName(QStringLiteral("PieceListStrip"));
    // The strip is black where no piece is drawn.
    pStrip->setAutoFillBackground(true);
    QPalette palette = pStrip->palette();
    palette.setColor(QPalette::Window, Qt::black);
    pStrip->setPalette(palette);
    return pStrip;
}
