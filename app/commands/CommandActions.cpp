/*
 * Builds Qt actions, menus and button bindings from the command table and the menu table,
 * translating each text as it is built. Every action carries its command id in a dynamic property,
 * and triggering it hands that id to the router through Run. ApplyState copies the router's
 * enabled and checked state onto an action. The timer refreshes accelerators and bound buttons
 * together, while menu entries are refreshed only as their menu is about to show. Popups built
 * outside the menu bar get a relay that forwards their status tips to a chosen widget.
 */
#include "app/commands/CommandActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusTipEvent>

#include "app/commands/CommandIds.h"
#include "app/commands/CommandRouter.h"
#include "app/commands/CommandTable.h"
#include "app/commands/MenuTable.h"

namespace
{
// The action property that holds a menu entry's command id.
constexpr const char* kIdProperty = "tavi_command";

QString Translate(const char* pszContext, const char* pszText)
{
    // The lookup goes through the installed translators, and a text with no translation comes back
    // unchanged.
    return QCoreApplication::translate(pszContext, pszText);
}

// The part of a prompt before "\n", or after it.
QString PromptPart(const CCommandInfo& info, bool bToolTip)
{
    // An empty prompt gives empty text for both parts without a translation lookup.
    if (!*info.pszPrompt)
        return {};
    const QString strPrompt = Translate(kCommandContext, info.pszPrompt);
    const qsizetype nBreak = strPrompt.indexOf('\n');
    // Example: "Copy (Ctrl+C)\nCopy (Ctrl+C)" gives "Copy (Ctrl+C)" as both status text and tool
    // tip. "Set where a closed curve starts" has no break, so all of it is status text and the
    // tool tip is empty.
    if (nBreak < 0)
        return bToolTip ? QString() : strPrompt;
    return bToolTip ? strPrompt.mid(nBreak + 1) : strPrompt.left(nBreak);
}

// Hands the prompts of a popup's entries, and their clearing, to the widget the popup was
// opened for. A popup that no menu bar opened is a window of its own, and a prompt sent to
// it would go no further.
class CPromptRelay : public QObject
{
public:
    // The relay is a child of the popup and dies with it. Submenus are separate windows, so they
    // are filtered too, but only those that exist at this moment.
    CPromptRelay(QMenu* pPopup, QWidget* pTarget) : QObject(pPopup), m_pTarget(pTarget)
    {
        pPopup->installEventFilter(this);
        for (QMenu* pSub : pPopup->findChildren<QMenu*>())
            pSub->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Other events pass on untouched. Once the target widget is deleted, the QPointer is null
        // and tips fall back to the popup's own handling.
        if (pEvent->type() != QEvent::StatusTip || !m_pTarget)
            return QObject::eventFilter(pWatched, pEvent);
        // The tip is resent to the target, including an empty one that clears the bar. Returning
        // true keeps the popup from also handling the original.
        QStatusTipEvent tip(static_cast<QStatusTipEvent*>(pEvent)->tip());
        QCoreApplication::sendEvent(m_pTarget, &tip);
        return true;
    }

private:
    QPointer<QWidget> m_pTarget;
};
} // namespace

CCommandActions::CCommandActions(CCommandRouter& router, QWidget* pWindow)
    : QObject(pWindow), m_router(router), m_pWindow(pWindow)
{
    for (const CCommandInfo& info : CommandTable())
    {
        // Only entries with a shortcut become accelerators. They belong to no menu and live in the
        // window's action list, which is where window shortcuts are looked up.
        if (!*info.pszShortcut)
            continue;
        auto* pAction = NewCommandAction(info.nId, nullptr, m_pWindow);
        pAction->setShortcut(QKeySequence(QString::fromLatin1(info.pszShortcut)));
        // Shortcuts of the window only: a modal dialog or another window keeps its keys.
        pAction->setShortcutContext(Qt::WindowShortcut);
        m_pWindow->addAction(pAction);
        m_aAccelerators.push_back(pAction);
    }
    // The timer starts at once, so states follow the machine every kRefreshMs even while no menu
    // is open.
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &CCommandActions::RefreshAll);
    m_timer.start();
}

CCommandActions::~CCommandActions() = default;

QString CCommandActions::Text(const CCommandInfo& info)
{
    return Translate(kCommandContext, info.pszText);
}

QString CCommandActions::ButtonText(const CCommandInfo& info)
{
    // Example: "Slot and O&ptimize Path (Diamond Slots)\tP" loses "\tP" and its "&" and becomes
    // "Slot and Optimize Path (Diamond Slots)". "镜像(创建副本)(&C)\t" becomes "镜像(创建副本)", because only
    // a parenthesised ampersand plus one character is removed as a group.
    QString strText = Text(info);
    const qsizetype nTab = strText.indexOf('\t');
    if (nTab >= 0)
        strText.truncate(nTab);
    // "(&X)" after a Chinese text, "&X" inside an English one.
    strText.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    strText.remove('&');
    return strText.trimmed();
}

QString CCommandActions::Prompt(const CCommandInfo& info)
{
    return PromptPart(info, false);
}

QString CCommandActions::ToolTip(const CCommandInfo& info)
{
    return PromptPart(info, true);
}

QString CCommandActions::Text(int nId)
{
    const CCommandInfo* pInfo = FindCommand(nId);
    return pInfo ? Text(*pInfo) : QString();
}

QString CCommandActions::ButtonText(int nId)
{
    const CCommandInfo* pInfo = FindCommand(nId);
    return pInfo ? ButtonText(*pInfo) : QString();
}

QAction* CCommandActions::NewCommandAction(int nId, const char* pszText, QObject* pParent)
{
    const CCommandInfo* pInfo = FindCommand(nId);
    // Precondition: nId is an entry of the command table.
    Q_ASSERT(pInfo);
    auto* pAction = new QAction(pParent);
    // A menu entry can bring its own text, translated in the menu context; otherwise the command's
    // own text is used.
    pAction->setText(pszText ? Translate(kMenuContext, pszText) : Text(*pInfo));
    pAction->setStatusTip(Prompt(*pInfo));
    pAction->setProperty(kIdProperty, nId);
    // The language commands start checkable. Any other command becomes checkable the first time
    // its state reports a check value.
    pAction->setCheckable(pInfo->rule == CmdRule::CheckLanguageChinese ||
                          pInfo->rule == CmdRule::CheckLanguageEnglish);
    connect(pAction, &QAction::triggered, this, [this, nId] { Run(nId); });
    // The state is set at creation, so a new action does not show a default enabled flag until the
    // first refresh.
    ApplyState(pAction);
    return pAction;
}

QAction* CCommandActions::Accelerator(int nId) const
{
    for (QAction* pAction : m_aAccelerators)
    {
        // A linear search in creation order; the first accelerator with the id wins.
        if (pAction->property(kIdProperty).toInt() == nId)
            return pAction;
    }
    return nullptr;
}

void CCommandActions::FillMenu(QMenu* pMenu, const CMenuItem*& pItem, const CMenuItem* pEnd)
{
    // A recursive descent over a flat item list. A Popup item opens a submenu that takes the items
    // after it up to its End, and End returns to the caller, whose loop steps past it. pItem is
    // shared by reference, so each level resumes where the nested one stopped. Example: A, 1,
    // Popup B, 2, End, 3, End fills A with 1, then B holding 2, then 3.
    for (; pItem != pEnd; ++pItem)
    {
        switch (pItem->kind)
        {
        case CMenuItem::Command:
            pMenu->addAction(NewCommandAction(pItem->nId, pItem->pszText, pMenu));
            break;
        case CMenuItem::Separator:
            pMenu->addSeparator();
            break;
        case CMenuItem::Popup:
        {
            QMenu* pSub = pMenu->addMenu(Translate(kMenuContext, pItem->pszText));
            connect(pSub, &QMenu::aboutToShow, this, [this, pSub] { RefreshMenu(pSub); });
            ++pItem;
            FillMenu(pSub, pItem, pEnd);
            break;
        }
        case CMenuItem::End:
            return;
        }
        // A nested call may have run to pEnd, and returning here keeps the loop's increment from
        // stepping past it.
        if (pItem == pEnd)
            return;
    }
}

void CCommandActions::BuildMenuBar(QMenuBar* pMenuBar)
{
    // The main menu resource is taken to exist. Only its top-level Popup items become menu-bar
    // entries, each filled up to its End.
    const CMenuResource* pMenu = FindMenuResource(IDR_MAINFRAME);
    const CMenuItem* pItem = pMenu->items.data();
    const CMenuItem* pEnd = pItem + pMenu->items.size();
    for (; pItem != pEnd; ++pItem)
    {
        if (pItem->kind != CMenuItem::Popup)
            continue;
        QMenu* pPopup = pMenuBar->addMenu(Translate(kMenuContext, pItem->pszText));
        connect(pPopup, &QMenu::aboutToShow, this, [this, pPopup] { RefreshMenu(pPopup); });
        ++pItem;
        FillMenu(pPopup, pItem, pEnd);
    }
}

QMenu* CCommandActions::BuildPopup(int nMenuId, QWidget* pParent)
{
    // A menu built without a parent has no owner, and its prompts go to the window.
    return BuildPopupFor(nMenuId, pParent, pParent ? pParent : m_pWindow);
}

QMenu* CCommandActions::BuildPopupFor(int nMenuId, QWidget* pParent, QWidget* pPromptTarget)
{
    const CMenuResource* pMenu = FindMenuResource(nMenuId);
    // Only the first item is used as the popup, filled from the items after it. A missing, empty
    // or differently shaped resource gives null.
    if (!pMenu || pMenu->items.empty() || pMenu->items[0].kind != CMenuItem::Popup)
        return nullptr;
    auto* pPopup = new QMenu(Translate(kMenuContext, pMenu->items[0].pszText), pParent);
    connect(pPopup, &QMenu::aboutToShow, this, [this, pPopup] { RefreshMenu(pPopup); });
    const CMenuItem* pItem = pMenu->items.data() + 1;
    FillMenu(pPopup, pItem, pMenu->items.data() + pMenu->items.size());
    // The relay is created after FillMenu, so its constructor also catches the submenus just made.
    new CPromptRelay(pPopup, pPromptTarget);
    return pPopup;
}

QMenu* CCommandActions::TrackPopup(int nMenuId, const QPoint& ptGlobal, QWidget* pCause)
{
    QMenu* pPopup = BuildPopupFor(nMenuId, m_pWindow, pCause ? pCause : m_pWindow);
    if (!pPopup)
        return nullptr;
    // The menu frees itself when it closes, so the returned pointer is valid only until then.
    pPopup->setAttribute(Qt::WA_DeleteOnClose);
    pPopup->popup(ptGlobal);
    return pPopup;
}

void CCommandActions::BindButton(QAbstractButton* pButton, int nId)
{
    // Clicks go through Run, so the router checks the state again and a button that is still shown
    // enabled after its command became unavailable does nothing.
    connect(pButton, &QAbstractButton::clicked, this, [this, nId] { Run(nId); });
    // Entries are never removed. QPointer turns a deleted button into null, and refreshes and
    // lookups skip it.
    m_aButtons.emplace_back(pButton, nId);
    // Qt hands a widget's status tip to the window's status bar on entering and leaving it.
    if (const CCommandInfo* pInfo = FindCommand(nId))
        pButton->setStatusTip(Prompt(*pInfo));
    // The initial state comes from the router, so the button does not wait for the first timer
    // tick.
    pButton->setEnabled(m_router.QueryState(nId).m_bEnabled);
}

std::vector<QAbstractButton*> CCommandActions::BoundButtons(int nId) const
{
    std::vector<QAbstractButton*> aButtons;
    for (const auto& [pButton, nBoundId] : m_aButtons)
    {
        if (pButton && nBoundId == nId)
            aButtons.push_back(pButton);
    }
    return aButtons;
}

void CCommandActions::ApplyState(QAction* pAction)
{
    const CCmdUI cmdUI = m_router.QueryState(pAction->property(kIdProperty).toInt());
    pAction->setEnabled(cmdUI.m_bEnabled);
    // A negative check value means the command reports no check, and the action's checkability is
    // left as created.
    if (cmdUI.m_nCheck >= 0)
    {
        pAction->setCheckable(true);
        pAction->setChecked(cmdUI.m_nCheck != 0);
    }
}

void CCommandActions::RefreshAll()
{
    // Menu entries are not refreshed here; they refresh on their menu's aboutToShow.
    for (QAction* pAction : m_aAccelerators)
        ApplyState(pAction);
    for (auto& [pButton, nId] : m_aButtons)
    {
        if (pButton)
            pButton->setEnabled(m_router.QueryState(nId).m_bEnabled);
    }
}

void CCommandActions::RefreshMenu(QMenu* pMenu)
{
    for (QAction* pAction : pMenu->actions())
    {
        // Separators and submenu entries carry no id property and are skipped. Submenus refresh on
        // their own aboutToShow.
        if (pAction->property(kIdProperty).isValid())
            ApplyState(pAction);
    }
}

void CCommandActions::Run(int nId)
{
    // The router refreshes the states after the command.
    m_router.Execute(nId);
}
