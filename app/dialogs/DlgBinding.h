// CDlgBinding ties the fields of a dialog form to the members of a record: per field the
// widget, the member, how its text is read (integer, positive integer, number, a number text
// read like atof, plain text), the unit scale between member and field, and the range that
// OK accepts. Read checks every field in table order and, at the first that does not pass,
// shows the standard message, puts the focus and the selection on that field and returns
// false; the caller reads into a copy of its record and assigns the copy only when every
// field passed, so a failed OK stores nothing.
#pragma once

#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/DlgText.h"
#include "platform/Types.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>

enum class ParseRule
{
    Int,  // a signed integer
    UInt, // an integer of 0 or more
    Real, // a finite decimal number
};

// How a number field is read: its rule, the inclusive range of what the field shows, and the
// unit scale (the field shows member / dScale, a typed value v is stored as v * dScale).
struct CFieldRule
{
    ParseRule rule = ParseRule::Real;
    double dMin = -std::numeric_limits<double>::infinity();
    double dMax = std::numeric_limits<double>::infinity();
    double dScale = 1.0;
};

inline CFieldRule IntRule(long long nMin = INT_MIN, long long nMax = INT_MAX)
{
    return {ParseRule::Int, static_cast<double>(nMin), static_cast<double>(nMax), 1.0};
}
// Kept below 2^31, so a caller may hand the value on as an int.
inline CFieldRule UIntRule(long long nMin = 0, long long nMax = INT_MAX)
{
    return {ParseRule::UInt, static_cast<double>(nMin), static_cast<double>(nMax), 1.0};
}
inline CFieldRule RealRule(double dMin = -std::numeric_limits<double>::infinity(),
                           double dMax = std::numeric_limits<double>::infinity())
{
    return {ParseRule::Real, dMin, dMax, 1.0};
}
// A length in millimetres that becomes drawing units: it must fit a 32-bit coordinate.
inline CFieldRule CoordMmRule()
{
    return RealRule(-kMaxCoordMm, kMaxCoordMm);
}
inline CFieldRule Scaled(CFieldRule rule, double dScale)
{
    rule.dScale = dScale;
    return rule;
}

// The value a number field's text stands for, in member units; the standard message when
// the text does not pass the rule.
std::optional<std::string> ReadNumberField(const std::string& strText, const CFieldRule& rule,
                                           double& dValue);
// The text a number field shows for a member value.
std::string ShowNumberField(double dMember, const CFieldRule& rule);

// The text of the editable widgets (UTF-8).
std::string FieldText(const QWidget* pWidget);
void SetFieldText(QWidget* pWidget, const std::string& strText);
// Shows the message, then gives the field the focus with all its text selected.
void ReportFieldError(QWidget* pWidget, const std::string& strMessage);

template <class R> class CDlgBinding
{
public:
    using ShowFn = std::function<void(const R&)>;
    // Reads the field into the record; the message when it does not pass.
    using ReadFn = std::function<std::optional<std::string>(R&)>;

    // A field with its own ways to show and read (the others are built on it).
    void Add(QWidget* pWidget, ShowFn fnShow, ReadFn fnRead)
    {
        m_aFields.push_back({pWidget, std::move(fnShow), std::move(fnRead)});
    }

    // A number field over a member reached through a getter and a setter.
    void Number(QLineEdit* pEdit, std::function<double(const R&)> fnGet,
                std::function<void(R&, double)> fnSet, CFieldRule rule)
    {
        QWidget* pWidget = pEdit;
        Add(
            pWidget, [=](const R& r) { SetFieldText(pWidget, ShowNumberField(fnGet(r), rule)); },
            [=](R& r) -> std::optional<std::string>
            {
                double d = 0.0;
                if (auto err = ReadNumberField(FieldText(pWidget), rule, d))
                    return err;
                fnSet(r, d);
                return std::nullopt;
            });
    }

    // A number field over a member of type int, UINT or double.
    template <class T> void Number(QLineEdit* pEdit, T R::*pMember, CFieldRule rule)
    {
        Number(
            pEdit, [pMember](const R& r) { return static_cast<double>(r.*pMember); },
            [pMember](R& r, double d) { r.*pMember = static_cast<T>(d); }, rule);
    }

    // A text field kept as typed (a number text is converted by the dialog, like atof).
    void Text(QWidget* pEdit, std::string R::*pMember)
    {
        Add(
            pEdit, [=](const R& r) { SetFieldText(pEdit, r.*pMember); },
            [=](R& r) -> std::optional<std::string>
            {
                r.*pMember = FieldText(pEdit);
                return std::nullopt;
            });
    }

    void Check(QAbstractButton* pButton, BOOL R::*pMember)
    {
        Check(
            pButton, [pMember](const R& r) { return r.*pMember != 0; },
            [pMember](R& r, bool b) { r.*pMember = b ? TRUE : FALSE; });
    }
    void Check(QAbstractButton* pButton, std::function<bool(const R&)> fnGet,
               std::function<void(R&, bool)> fnSet)
    {
        Add(
            pButton, [=](const R& r) { pButton->setChecked(fnGet(r)); },
            [=](R& r) -> std::optional<std::string>
            {
                fnSet(r, pButton->isChecked());
                return std::nullopt;
            });
    }

    // A group of radio buttons whose ids are the values; none checked reads as -1.
    void Radio(QButtonGroup* pGroup, QWidget* pFirst, int R::*pMember, long long nMin,
               long long nMax)
    {
        Add(
            pFirst,
            [=](const R& r)
            {
                // No value of the group unchecks every button.
                if (QAbstractButton* pButton = pGroup->button(r.*pMember))
                    pButton->setChecked(true);
                else if (QAbstractButton* pChecked = pGroup->checkedButton())
                {
                    pGroup->setExclusive(false);
                    pChecked->setChecked(false);
                    pGroup->setExclusive(true);
                }
            },
            [=](R& r) -> std::optional<std::string>
            {
                const int n = pGroup->checkedId();
                if (n < nMin || n > nMax)
                    return MsgIntegerRange(nMin, nMax);
                r.*pMember = n;
                return std::nullopt;
            });
    }

    // A drop-down list whose selection index is the value.
    void List(QComboBox* pList, std::function<int(const R&)> fnGet,
              std::function<void(R&, int)> fnSet)
    {
        Add(
            pList, [=](const R& r) { pList->setCurrentIndex(fnGet(r)); },
            [=](R& r) -> std::optional<std::string>
            {
                fnSet(r, pList->currentIndex());
                return std::nullopt;
            });
    }
    void List(QComboBox* pList, int R::*pMember)
    {
        List(
            pList, [pMember](const R& r) { return r.*pMember; },
            [pMember](R& r, int n) { r.*pMember = n; });
    }

    // Members to fields.
    void Show(const R& r) const
    {
        for (const Field& field : m_aFields)
            field.fnShow(r);
    }

    // Fields to the record, every one checked in table order; false, after the message, at
    // the first that does not pass (the record may then hold some fields already).
    bool Read(R& r) const
    {
        for (const Field& field : m_aFields)
        {
            if (auto err = field.fnRead(r))
            {
                ReportFieldError(field.pWidget, *err);
                return false;
            }
        }
        return true;
    }

    // Shows or reads only the field of one widget.
    void ShowField(QWidget* pWidget, const R& r) const
    {
        for (const Field& field : m_aFields)
            if (field.pWidget == pWidget)
                field.fnShow(r);
    }

private:
    struct Field
    {
        QWidget* pWidget;
        ShowFn fnShow;
        ReadFn fnRead;
    };

    std::vector<Field> m_aFields;
};
