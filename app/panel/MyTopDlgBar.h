// CMyTopDlgBar is the tool bar across the top of the main window: twelve buttons for the
// project file, undo and redo, the view and the edit modes. Each sends its command through
// the frame's routing; the frame's mode refresh sets the check marks of the three mode
// buttons and the icons of the cut-sequence and draw-tool buttons.
#pragma once

#include <array>
#include <map>

#include <QToolBar>

class CCommandActions;
class QToolButton;

class CMyTopDlgBar : public QToolBar
{
    Q_OBJECT

public:
    // The buttons from left to right.
    static constexpr std::array<int, 12> kButtonIds = {1253, 57600, 57601, 57603, 57643, 57644,
                                                       1040, 1260,  1261,  1270,  1262,  1047};

    CMyTopDlgBar(CCommandActions& actions, QWidget* pParent = nullptr);
    ~CMyTopDlgBar() override;

    QToolButton* Button(int nId) const;
    // The three mode buttons 1260, 1261 and 1270 are check buttons.
    void SetCheck(int nId, bool bCheck);
    bool GetCheck(int nId) const;
    // The icon resource a button shows (the sequence button 176 to 178, the draw-tool button
    // 180 to 186 and 229).
    void SetIconId(int nId, int nIconId);
    int IconId(int nId) const;

private:
    std::map<int, QToolButton*> m_buttons;
    std::map<int, int> m_iconIds;
};
