#include "app/frame/MainStatusBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include "app/commands/CommandIds.h"

CMainStatusBar::CMainStatusBar(QWidget* pParent) : QStatusBar(pParent)
{
    m_pMessage = new QLabel(tr("就绪"), this);
    m_pCaps = new QLabel(this);
    m_pPos = new QLabel(tr("坐标"), this);
    for (QLabel* pPane : {m_pCaps, m_pPos})
    {
        pPane->setFrameShape(QFrame::Panel);
        pPane->setFrameShadow(QFrame::Sunken);
        pPane->setAlignment(Qt::AlignCenter);
    }
    // The indicator keeps its width whether it shows or not.
    m_pCaps->setMinimumWidth(m_pCaps->fontMetrics().horizontalAdvance(QStringLiteral("CAP")) + 12);
    // A command's prompt covers the message pane while it shows.
    addWidget(m_pMessage, 1);
    addPermanentWidget(m_pCaps);
    addPermanentWidget(m_pPos);
    qApp->installEventFilter(this);
}

CMainStatusBar::~CMainStatusBar()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QLabel* CMainStatusBar::Pane(int nPaneId) const
{
    switch (nPaneId)
    {
    case 0:
        return m_pMessage;
    case ID_INDICATOR_CAPS:
        return m_pCaps;
    case ID_INDICATOR_POS:
        return m_pPos;
    default:
        return nullptr;
    }
}

QString CMainStatusBar::PaneText(int nPaneId) const
{
    const QLabel* pPane = Pane(nPaneId);
    return pPane ? pPane->text() : QString();
}

void CMainStatusBar::SetPaneText(int nPaneId, const QString& strText)
{
    QLabel* pPane = Pane(nPaneId);
    if (!pPane)
        return;
    pPane->setText(strText);
    if (pPane == m_pPos)
    {
        const int nFrame = 2 * pPane->frameWidth() + 2 * pPane->margin() + 8;
        pPane->setFixedWidth(pPane->fontMetrics().horizontalAdvance(strText) + nFrame);
    }
}

bool CMainStatusBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A key press travels from the window to the focus widget and up its parents; it is
    // looked at once.
    const QWidget* pFocus = QApplication::focusWidget();
    const bool bFirstStop = pFocus ? pWatched == pFocus : pWatched->isWindowType();
    if (pEvent->type() == QEvent::KeyPress && bFirstStop)
    {
        // Qt cannot ask the keyboard; a typed letter tells, and the Caps Lock key toggles.
        const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
        bool bCaps = m_bCaps;
        if (pKey->key() == Qt::Key_CapsLock)
            bCaps = !bCaps;
        else if (pKey->key() >= Qt::Key_A && pKey->key() <= Qt::Key_Z && pKey->text().size() == 1)
        {
            const bool bShift = pKey->modifiers().testFlag(Qt::ShiftModifier);
            bCaps = pKey->text()[0].isUpper() != bShift;
        }
        if (bCaps != m_bCaps)
        {
            m_bCaps = bCaps;
            m_pCaps->setText(bCaps ? QStringLiteral("CAP") : QString());
        }
    }
    return QStatusBar::eventFilter(pWatched, pEvent);
}
