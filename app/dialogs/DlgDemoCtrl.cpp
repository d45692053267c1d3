/*
 * A small tool window with three shaded buttons that steer the running cut simulation. Two of them
 * change the shared step delay g_nSimDelayUs through CCutSimulation, and only while a simulation
 * thread exists. The third, like closing the window or pressing Escape, asks the simulation to
 * stop.
 */
#include "app/dialogs/DlgDemoCtrl.h"

#include <QCloseEvent>
#include <QHBoxLayout>

#include "app/frame/CutSimulation.h"
#include "app/panel/ShadeButtonST.h"
#include "app/view/Simulation.h"

CDlgDemoCtrl::CDlgDemoCtrl(QWidget* pParent) : QDialog(pParent, Qt::Tool)
{
    setObjectName(QStringLiteral("DlgDemoCtrl"));
    setWindowTitle(tr("模拟切割"));
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(8, 8, 8, 8);
    pLayout->setSpacing(6);
    // Each button also gets its control id, the id that Button looks it up by.
    const auto addButton = [this, pLayout](int nId, const QString& strText)
    {
        auto* pButton = new CShadeButtonST(strText, this);
        pButton->SetDlgCtrlID(nId);
        pButton->setMinimumSize(64, 30);
        // The view keeps the keys; a click is all the panel needs.
        pButton->setFocusPolicy(Qt::NoFocus);
        pLayout->addWidget(pButton);
        return pButton;
    };
    m_pSlower = addButton(IDC_SLOWER, tr("减速"));
    m_pFaster = addButton(IDC_FASTER, tr("加速"));
    m_pExit = addButton(IDC_EXIT, tr("退出"));
    connect(m_pSlower, &QPushButton::clicked, this, &CDlgDemoCtrl::OnSlower);
    connect(m_pFaster, &QPushButton::clicked, this, &CDlgDemoCtrl::OnFaster);
    connect(m_pExit, &QPushButton::clicked, this, &CDlgDemoCtrl::OnExit);
    // Fixed to the size the three buttons ask for, so the panel cannot be resized.
    setFixedSize(sizeHint());
}

CDlgDemoCtrl::~CDlgDemoCtrl() = default;

CShadeButtonST* CDlgDemoCtrl::Button(int nId) const
{
    switch (nId)
    {
    case IDC_FASTER:
        return m_pFaster;
    case IDC_SLOWER:
        return m_pSlower;
    case IDC_EXIT:
        return m_pExit;
    default:
        return nullptr;
    }
}

void CDlgDemoCtrl::ShowBeside(const QRect& rcArea)
{
    // Placed only on the first call with a valid area. For example, an area from x 0 to 999 and a
    // panel 220 pixels wide put the panel's left edge at 999 - 220 - 16 = 763, 16 pixels below the
    // area's top.
    if (!m_bPlaced && rcArea.isValid())
    {
        move(rcArea.right() - width() - 16, rcArea.top() + 16);
        m_bPlaced = true;
    }
    show();
    raise();
}

void CDlgDemoCtrl::OnFaster()
{
    // Without a simulation thread the delay stays as it is.
    if (g_pSimThread)
        g_nSimDelayUs = CCutSimulation::FasterDelay(g_nSimDelayUs);
}

void CDlgDemoCtrl::OnSlower()
{
    if (g_pSimThread)
        g_nSimDelayUs = CCutSimulation::SlowerDelay(g_nSimDelayUs);
}

void CDlgDemoCtrl::OnExit()
{
    CCutSimulation::RequestStop();
}

void CDlgDemoCtrl::closeEvent(QCloseEvent* pEvent)
{
    OnExit();
    QDialog::closeEvent(pEvent);
}

void CDlgDemoCtrl::reject()
{
    OnExit();
    QDialog::reject();
}
