// Helpers of the dialog tests: typing into a control, pressing OK or Cancel as a click, the
// scripted run of a dialog that a command opens, and a check that a refused OK showed one
// message and left the focus and the selection on the refused field.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "app/dialogs/BoundDialog.h"
#include "platform/MessageBox.h"

inline void TypeInto(CBoundDialog& dlg, int nId, const std::string& strText)
{
    QWidget* pWidget = dlg.Control(nId);
    ASSERT_NE(pWidget, nullptr) << nId;
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
    {
        pEdit->clear();
        QTest::keyClicks(pEdit, QString::fromStdString(strText));
    }
    else if (auto* pText = qobject_cast<QPlainTextEdit*>(pWidget))
        pText->setPlainText(QString::fromStdString(strText));
    else
        FAIL() << "control " << nId << " takes no text";
}

inline std::string TextOf(CBoundDialog& dlg, int nId)
{
    return FieldText(dlg.Control(nId));
}

// A push button is clicked with the mouse; a check box or radio button, whose row may be
// wider than its indicator and text, is clicked as the space bar would.
inline void Click(CBoundDialog& dlg, int nId)
{
    auto* pButton = dlg.ControlAs<QAbstractButton>(nId);
    ASSERT_NE(pButton, nullptr) << nId;
    if (pButton->isCheckable())
        pButton->click();
    else
        QTest::mouseClick(pButton, Qt::LeftButton);
}

// Clicks OK; true when the dialog closed with OK.
inline bool PressOk(CBoundDialog& dlg)
{
    dlg.setResult(QDialog::Rejected);
    Click(dlg, kIdOk);
    return dlg.result() == QDialog::Accepted;
}

// The run a command's DoModal gets in the tests: the dialog opens as it would on screen,
// the script fills it, and OK is pressed unless the script returned false (then Cancel).
inline std::function<int(QDialog&)> ScriptDialog(std::function<bool(CBoundDialog&)> fnFill)
{
    return [fnFill](QDialog& dlg) -> int
    {
        auto* pBound = dynamic_cast<CBoundDialog*>(&dlg);
        if (!pBound)
            return IDCANCEL;
        pBound->show();
        const bool bOk = fnFill(*pBound);
        if (!bOk)
        {
            pBound->reject();
            return IDCANCEL;
        }
        Click(*pBound, kIdOk);
        const bool bAccepted = pBound->result() == QDialog::Accepted;
        pBound->hide();
        return bAccepted ? IDOK : IDCANCEL;
    };
}

// After a refused OK: the dialog is still open, one message was shown, and the field has
// the focus with its whole text selected.
inline void ExpectRefusedAt(CBoundDialog& dlg, int nId, CMessageBoxRecorder& messages,
                            const std::string& strMessage = {})
{
    EXPECT_TRUE(dlg.isVisible());
    const auto texts = messages.Texts();
    ASSERT_EQ(texts.size(), 1u);
    if (!strMessage.empty())
    {
        EXPECT_EQ(texts[0], strMessage);
    }
    QWidget* pField = dlg.Control(nId);
    ASSERT_NE(pField, nullptr);
    // A disabled field cannot take the focus; the message alone tells the user.
    if (pField->isEnabled())
    {
        EXPECT_EQ(dlg.focusWidget(), pField) << "control " << nId;
    }
    if (auto* pEdit = qobject_cast<QLineEdit*>(pField))
    {
        EXPECT_EQ(pEdit->selectedText(), pEdit->text());
    }
}
