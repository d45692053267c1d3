#include "app/panel/MyTopDlgBar.h"

#include <QToolButton>

#include "app/commands/CommandActions.h"
#include "app/commands/CommandIds.h"
#include "app/commands/CommandTable.h"

namespace
{
// The icon resource of each button as the bar starts.
int FirstIconId(int nId)
{
    switch (nId)
    {
    case ID_FILE_OPEN:
        return 165;
    case ID_FILE_NEW:
        return 164;
    case ID_FILE_SAVE:
        return 166;
    case ID_IMPORT_FILE:
        return 225;
    case ID_ZOOM_ALL:
        return 163;
    case ID_EDIT_UNDO:
        return 169;
    case ID_EDIT_REDO:
        return 168;
    case ID_SEL_CURVE:
        return 170;
    case ID_SEL_PIECE:
        return 172;
    case ID_MEASURE:
        return 174;
    case ID_SEQUENCE_MENU:
        return 176;
    case ID_DRAW_TOOL_MENU:
        return 180;
    default:
        return 0;
    }
}
} // namespace

CMyTopDlgBar::CMyTopDlgBar(CCommandActions& actions, QWidget* pParent) : QToolBar(pParent)
{
    setObjectName(QStringLiteral("TopBar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const int nId : kButtonIds)
    {
        const CCommandInfo* pInfo = FindCommand(nId);
        auto* pButton = new QToolButton(this);
        pButton->setText(CCommandActions::ButtonText(*pInfo));
        // The bar's tool tips are the buttons' captions.
        pButton->setToolTip(CCommandActions::ButtonText(*pInfo));
        pButton->setStatusTip(CCommandActions::Prompt(*pInfo));
        pButton->setCheckable(nId == ID_SEL_CURVE || nId == ID_SEL_PIECE || nId == ID_MEASURE);
        pButton->setFocusPolicy(Qt::NoFocus);
        addWidget(pButton);
        actions.BindButton(pButton, nId);
        m_buttons[nId] = pButton;
        m_iconIds[nId] = FirstIconId(nId);
    }
}

CMyTopDlgBar::~CMyTopDlgBar() = default;

QToolButton* CMyTopDlgBar::Button(int nId) const
{
    const auto it = m_buttons.find(nId);
    return it == m_buttons.end() ? nullptr : it->second;
}

void CMyTopDlgBar::SetCheck(int nId, bool bCheck)
{
    if (QToolButton* pButton = Button(nId))
        pButton->setChecked(bCheck);
}

bool CMyTopDlgBar::GetCheck(int nId) const
{
    const QToolButton* pButton = Button(nId);
    return pButton && pButton->isChecked();
}

void CMyTopDlgBar::SetIconId(int nId, int nIconId)
{
    if (m_buttons.count(nId) == 0)
        return;
    m_iconIds[nId] = nIconId;
    // The icon images come with the bar's look; until then the number is kept.
    m_buttons[nId]->update();
}

int CMyTopDlgBar::IconId(int nId) const
{
    const auto it = m_iconIds.find(nId);
    return it == m_iconIds.end() ? 0 : it->second;
}
