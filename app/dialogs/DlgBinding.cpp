/*
 * Converts between a bound field's text and its member. ReadNumberField parses, range-checks and
 * scales the text, returning a message on failure; ShowNumberField divides by the scale and
 * formats. The text helpers read and write line edits, plain-text edits and labels alike, and
 * ReportFieldError warns and then focuses and selects the field at fault.
 */
#include "app/dialogs/DlgBinding.h"

#include <cmath>

#include <QLabel>
#include <QPlainTextEdit>

#include "platform/MessageBox.h"

std::optional<std::string> ReadNumberField(const std::string& strText, const CFieldRule& rule,
                                           double& dValue)
{
    double v = 0.0;
    if (rule.rule == ParseRule::Real)
    {
        if (!ParseRealText(strText, v))
            return MsgNotNumber();
        if (v < rule.dMin || v > rule.dMax)
            return MsgNumberRange(rule.dMin, rule.dMax);
    }
    else
    {
        long long n = 0;
        // For UInt both unparsable text and a negative value give the not-positive-integer
        // message; Int gives the plain not-integer one.
        const bool bUnsigned = rule.rule == ParseRule::UInt;
        if (!ParseIntText(strText, n))
            return bUnsigned ? MsgNotPositiveInteger() : MsgNotInteger();
        if (bUnsigned && n < 0)
            return MsgNotPositiveInteger();
        // The bounds are whole numbers well inside 2^53, so the comparison is exact.
        if (static_cast<double>(n) < rule.dMin || static_cast<double>(n) > rule.dMax)
            return MsgIntegerRange(static_cast<long long>(rule.dMin),
                                   static_cast<long long>(rule.dMax));
        v = static_cast<double>(n);
    }
    // dValue is written only here, so on any failure it keeps its value. The range is checked
    // before scaling: a Real rule of 0 to 100 with scale 10 takes "2.5" as 25.
    dValue = v * rule.dScale;
    return std::nullopt;
}

std::string ShowNumberField(double dMember, const CFieldRule& rule)
{
    const double v = dMember / rule.dScale;
    if (rule.rule == ParseRule::Real)
        return FormatReal(v);
    // Int fields truncate toward zero: a member of 37 with scale 10 shows "3", one of -37 shows
    // "-3".
    return FormatInt(static_cast<long long>(std::trunc(v)));
}

std::string FieldText(const QWidget* pWidget)
{
    if (const auto* pEdit = qobject_cast<const QLineEdit*>(pWidget))
        return pEdit->text().toStdString();
    if (const auto* pText = qobject_cast<const QPlainTextEdit*>(pWidget))
        return pText->toPlainText().toStdString();
    if (const auto* pLabel = qobject_cast<const QLabel*>(pWidget))
        return pLabel->text().toStdString();
    // Any other widget gives empty text, and SetFieldText leaves such a widget unchanged.
    return {};
}

void SetFieldText(QWidget* pWidget, const std::string& strText)
{
    const QString str = QString::fromStdString(strText);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        pEdit->setText(str);
    else if (auto* pText = qobject_cast<QPlainTextEdit*>(pWidget))
        pText->setPlainText(str);
    else if (auto* pLabel = qobject_cast<QLabel*>(pWidget))
        pLabel->setText(str);
}

void ReportFieldError(QWidget* pWidget, const std::string& strMessage)
{
    AfxMessageBox(strMessage, MB_OK | MB_ICONWARNING);
    // Without a widget only the message is shown.
    if (!pWidget)
        return;
    pWidget->setFocus(Qt::OtherFocusReason);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
        pEdit->selectAll();
    else if (auto* pText = qobject_cast<QPlainTextEdit*>(pWidget))
        pText->selectAll();
}
