// CCommandActions turns the command and menu tables into Qt objects: the main menu, the
// popup menus, the accelerators and the command buttons, each sending its command through
// the router and showing its prompt in the status bar while it is hovered. It keeps their
// enabled and checked states current: when a menu opens, on a short timer (the machine state
// changes without any user-interface event), and after each command. The accelerators are the
// window's in every edit mode; a command's own rules decide what its key does.
#pragma once

#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

struct CCommandInfo;
class CCommandRouter;
class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QPoint;
class QWidget;

class CCommandActions : public QObject
{
    Q_OBJECT

public:
    // How often the states are refreshed without a user-interface event.
    static constexpr int kRefreshMs = 250;

    // Accelerators are added to pWindow, whose shortcuts they become.
    CCommandActions(CCommandRouter& router, QWidget* pWindow);
    ~CCommandActions() override;

    CCommandRouter& Router() { return m_router; }

    // Texts of a command in the current language.
    static QString Text(const CCommandInfo& info);
    // The text without mnemonic marker and shortcut hint, as a button shows it.
    static QString ButtonText(const CCommandInfo& info);
    static QString Prompt(const CCommandInfo& info);
    static QString ToolTip(const CCommandInfo& info);
    static QString Text(int nId);
    static QString ButtonText(int nId);

    // One action per command with a shortcut, living in the window.
    QAction* Accelerator(int nId) const;
    // Fills the menu bar with the main menu (resource 128).
    void BuildMenuBar(QMenuBar* pMenuBar);
    // The first popup of a menu resource as a new menu; the caller owns it. The prompts of
    // its entries go to pParent, or to the window when there is none.
    QMenu* BuildPopup(int nMenuId, QWidget* pParent = nullptr);
    // Shows the first popup of a menu resource at a global point without waiting for it; the
    // menu deletes itself when it closes. pCause is the widget it is opened for, whose window
    // shows the prompts of its entries; null stands for the window.
    QMenu* TrackPopup(int nMenuId, const QPoint& ptGlobal, QWidget* pCause = nullptr);
    // A button that sends nId when clicked, follows the command's enabled state and shows
    // the command's prompt while hovered.
    void BindButton(QAbstractButton* pButton, int nId);
    // The buttons bound to nId.
    std::vector<QAbstractButton*> BoundButtons(int nId) const;

    // The state of every accelerator and bound button, now.
    void RefreshAll();
    // The state of a menu's items, now.
    void RefreshMenu(QMenu* pMenu);

private:
    QAction* NewCommandAction(int nId, const char* pszText, QObject* pParent);
    QMenu* BuildPopupFor(int nMenuId, QWidget* pParent, QWidget* pPromptTarget);
    void FillMenu(QMenu* pMenu, const struct CMenuItem*& pItem, const struct CMenuItem* pEnd);
    void ApplyState(QAction* pAction);
    void Run(int nId);

    CCommandRouter& m_router;
    QWidget* m_pWindow;
    std::vector<QAction*> m_aAccelerators;
    std::vector<std::pair<QPointer<QAbstractButton>, int>> m_aButtons;
    QTimer m_timer;
};
