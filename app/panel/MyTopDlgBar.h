// CMyTopDlgBar is the tool bar across the top of the main window: twelve icon buttons for
// the project file, undo and redo, the view and the edit modes. Each sends its command
// through the frame's routing; the frame's mode refresh sets the check marks of the three
// mode buttons and the icons of the cut-sequence and draw-tool buttons. The buttons' press
// and release reports reach the bar, which has no use for them.
#pragma once

#include <array>
#include <map>

#include <QToolBar>

#include "app/panel/ButtonST.h"

class CCommandActions;

class CMyTopDlgBar : public QToolBar
{
    Q_OBJECT

public:
    // The buttons from left to right.
    static constexpr std::array<int, 12> kButtonIds = {1253, 57600, 57601, 57603, 57643, 57644,
                                                       1040, 1260,  1261,  1270,  1262,  1047};
    // Edge of the buttons and of their icons, device-independent pixels.
    static constexpr int kButtonSize = 46;
    static constexpr int kIconSize = 32;

    CMyTopDlgBar(CCommandActions& actions, QWidget* pParent = nullptr);
    ~CMyTopDlgBar() override;

    CButtonST* Button(int nId) const;
    // The three mode buttons 1260, 1261 and 1270 are check buttons.
    void SetCheck(int nId, bool bCheck);
    bool GetCheck(int nId) const;
    // The icon a push button shows (the sequence button 176 to 178, the draw-tool button
    // 180 to 186 and 229).
    void SetIconId(int nId, int nIconId);
    int IconId(int nId) const;

private:
    void InitFileButtons();
    void InitModeButtons();
    void InitToolButtons();

    std::map<int, CButtonST*> m_buttons;
};
