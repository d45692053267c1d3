#include "app/frame/Placeholders.h"

#include "app/view/PieceListView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

namespace
{
constexpr int kPanelWidth = 230;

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

QWidget* CreateControlPanel(CMainFrame& /*frame*/, QWidget* pParent)
{
    auto* pPanel = new CPlaceholder(QSize(kPanelWidth, 600), pParent);
    pPanel->setObjectName(QStringLiteral("ControlPanel"));
    pPanel->setMinimumWidth(kPanelWidth);
    auto* pLayout = new QVBoxLayout(pPanel);
    auto* pTitle = new QLabel(QCoreApplication::translate("CMainFrame", "机器控制面板"), pPanel);
    pTitle->setEnabled(false);
    pTitle->setAlignment(Qt::AlignHCenter);
    pLayout->addWidget(pTitle);
    pLayout->addStretch(1);
    return pPanel;
}

QWidget* CreatePieceListStrip(CMainFrame& frame, QWidget* pParent)
{
    return new CPieceListView(frame, pParent);
}
