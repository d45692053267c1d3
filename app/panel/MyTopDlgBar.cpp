/*
 * Builds the top bar's buttons in the order of kButtonIds, binds each to its command through the
 * actions and keeps it by id for the mode refresh. The three mode buttons are check buttons with a
 * plain and a checked icon; the others take a single icon, which SetIconId may change later. An id
 * the bar does not hold gives null, false or 0, and a setter given one does nothing.
 */
#include "app/panel/MyTopDlgBar.h"

#include "app/commands/CommandActions.h"
#include "app/commands/CommandIds.h"
#include "app/panel/ButtonST.h"
#include "app/panel/IconSet.h"

namespace
{
// Only these three ids are built in check-box mode, which is what SetIconId tests to leave their
// icon pairs alone.
bool IsModeButton(int nId)
{
    return nId == ID_SEL_CURVE || nId == ID_SEL_PIECE || nId == ID_MEASURE;
}
} // namespace

CMyTopDlgBar::CMyTopDlgBar(CCommandActions& actions, QWidget* pParent) : QToolBar(pParent)
{
    setObjectName(QStringLiteral("TopBar"));
    setMovable(false);
    setFloatable(false);
    // The ids are added in array order, so kButtonIds is also the left-to-right order on the bar.
    for (const int nId : kButtonIds)
    {
        auto* pButton = new CButtonST(this);
        pButton->SetDlgCtrlID(nId);
        pButton->SetIconSize(kIconSize);
        pButton->setFixedSize(kButtonSize, kButtonSize);
        // The view keeps the keyboard: its keys and the accelerators stay where they are.
        pButton->setFocusPolicy(Qt::NoFocus);
        pButton->SetCheckBoxMode(IsModeButton(nId));
        addWidget(pButton);
        // The bar keeps only the pointer; the button is its child, and a click reaches command nId
        // through the actions.
        actions.BindButton(pButton, nId);
        m_buttons[nId] = pButton;
    }
    // The Init steps index m_buttons with operator[], so they come after the loop and may list
    // only ids that are in kButtonIds.
    InitFileButtons();
    InitModeButtons();
    InitToolButtons();
}

CMyTopDlgBar::~CMyTopDlgBar() = default;

void CMyTopDlgBar::InitFileButtons()
{
    for (int nId : {ID_FILE_OPEN, ID_FILE_NEW, ID_FILE_SAVE, ID_IMPORT_FILE, ID_ZOOM_ALL,
                    ID_EDIT_UNDO, ID_EDIT_REDO})
    {
        CButtonST* pButton = m_buttons[nId];
        // One icon, with 0 in the second place, the same form SetIconId gives push buttons later.
        pButton->SetIcon(CommandIconId(nId), 0);
        pButton->SetTooltipText(CCommandActions::ButtonText(nId));
    }
}

void CMyTopDlgBar::InitModeButtons()
{
    // The checked icon is the one after the plain one.
    for (int nId : {ID_SEL_CURVE, ID_SEL_PIECE, ID_MEASURE})
    {
        CButtonST* pButton = m_buttons[nId];
        const int nIcon = CommandIconId(nId);
        // For an icon id n, the button gets n + 1 as its first icon and n as its second.
        pButton->SetIcon(nIcon + 1, nIcon);
        pButton->SetTooltipText(CCommandActions::ButtonText(nId));
    }
}

void CMyTopDlgBar::InitToolButtons()
{
    for (int nId : {ID_SEQUENCE_MENU, ID_DRAW_TOOL_MENU})
    {
        CButtonST* pButton = m_buttons[nId];
        pButton->SetIcon(CommandIconId(nId), 0);
        pButton->SetTooltipText(CCommandActions::ButtonText(nId));
    }
}

// Every other lookup here goes through this, so an unknown id is ignored by the setters and reads
// as unchecked or 0.
CButtonST* CMyTopDlgBar::Button(int nId) const
{
    const auto it = m_buttons.find(nId);
    return it == m_buttons.end() ? nullptr : it->second;
}

void CMyTopDlgBar::SetCheck(int nId, bool bCheck)
{
    if (CButtonST* pButton = Button(nId))
        pButton->SetCheck(bCheck ? 1 : 0, true);
}

bool CMyTopDlgBar::GetCheck(int nId) const
{
    const CButtonST* pButton = Button(nId);
    return pButton && pButton->GetCheck() != 0;
}

void CMyTopDlgBar::SetIconId(int nId, int nIconId)
{
    // Mode buttons are skipped so that the pair set in InitModeButtons stays.
    if (CButtonST* pButton = Button(nId); pButton && !pButton->IsCheckBoxMode())
        pButton->SetIcon(nIconId, 0);
}

int CMyTopDlgBar::IconId(int nId) const
{
    const CButtonST* pButton = Button(nId);
    // IconIn is the first icon given to SetIcon: for a push button, the id set at start or passed
    // last to SetIconId.
    return pButton ? pButton->IconIn() : 0;
}
