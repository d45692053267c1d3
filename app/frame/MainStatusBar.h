// CMainStatusBar is the main window's status bar with its three panes: the message pane
// (the idle text, or the prompt of the command under the mouse), the Caps Lock indicator and
// the cursor position.
#pragma once

#include <QStatusBar>

class QLabel;

class CMainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit CMainStatusBar(QWidget* pParent = nullptr);
    ~CMainStatusBar() override;

    // The text of a pane: 0 the message pane, ID_INDICATOR_CAPS, ID_INDICATOR_POS.
    QString PaneText(int nPaneId) const;
    // Sets a pane's text; the position pane becomes as wide as its text.
    void SetPaneText(int nPaneId, const QString& strText);

protected:
    // Follows Caps Lock from the keys typed anywhere in the program.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QLabel* Pane(int nPaneId) const;

    QLabel* m_pMessage;
    QLabel* m_pCaps;
    QLabel* m_pPos;
    bool m_bCaps = false;
};
