// CBoundDialog is the base of the program's modal dialogs: when it opens, OnInitDialog shows
// the members in the fields (once, whether it is run by exec or shown); OK runs OnOK and
// closes the dialog only when that accepts; Cancel and Esc close it without touching the
// members. Every control is registered under the number by which the rest of the program
// and the tests know it (1 is OK, 2 is Cancel).
// CRecordDialog<R> adds the members as a record R that the dialog inherits, so a caller
// presets and reads them as the dialog's own (dlg.m_dX), and a binding table between the
// fields and the record: OK reads every field into a copy and assigns the copy in one step.
// Opening a dialog: CDlgPropRect dlg(&frame); dlg.m_dWidth = ...; if
// (frame.Dialogs().DoModal(dlg) == IDOK) read dlg.m_dWidth. Code that types into the fields
// without running the dialog (a test) shows it, or calls InitDialog, first: opening fills
// every field from the members.
#pragma once

#include <map>

#include <QDialog>

#include "app/dialogs/DlgBinding.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// Chains the Tab order of a window's controls in the order its layouts place them: a box
// layout in its direction, a grid or form row by row and left to right within a row, and a
// nested layout or group finished before the next item of its parent. A control that takes
// no Tab focus but has a layout of its own (a group, a compound field) is entered.
void FollowLayoutInTabOrder(QWidget* pWindow);

// The ids of the standard buttons.
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

class CBoundDialog : public QDialog
{
    Q_OBJECT

public:
    CBoundDialog(QWidget* pParent, const QString& strObjectName);
    ~CBoundDialog() override;

    // Shows the members in the fields; runs once, before the dialog first appears.
    void InitDialog();
    bool IsInitialised() const { return m_bInitialised; }

    int exec() override;
    // Closes with OK only when OnOK accepts the fields.
    void accept() override;

    // The control registered under nId, or null.
    QWidget* Control(int nId) const;
    template <class W> W* ControlAs(int nId) const { return qobject_cast<W*>(Control(nId)); }

protected:
    virtual void OnInitDialog() {}
    // Takes the fields; false keeps the dialog open (the field has shown its message).
    virtual bool OnOK() { return true; }

    void showEvent(QShowEvent* pEvent) override;

    // The captions of the common buttons.
    static QString TextOk() { return tr("确定"); }
    static QString TextCancel() { return tr("取消"); }

    void SetControl(int nId, QWidget* pWidget);
    QLineEdit* NewEdit(int nId, int nMinWidth = 90);
    QCheckBox* NewCheck(int nId, const QString& strText);
    QComboBox* NewList(int nId);
    QPushButton* NewButton(int nId, const QString& strText);
    // The button row at the bottom, right-aligned: OK with its caption (the default button)
    // and, when strCancel is not empty, Cancel.
    QHBoxLayout* NewButtonRow(const QString& strOk, const QString& strCancel);
    // The dialog keeps the size its layout asks for.
    void FixSize();

private:
    std::map<int, QWidget*> m_controls;
    bool m_bInitialised = false;
};

template <class R> class CRecordDialog : public CBoundDialog, public R
{
public:
    using CBoundDialog::CBoundDialog;

    R& Record() { return *this; }
    const R& Record() const { return *this; }

protected:
    void OnInitDialog() override { m_binding.Show(Record()); }
    bool OnOK() override
    {
        R copy = Record();
        if (!m_binding.Read(copy))
            return false;
        Record() = copy;
        return true;
    }

    CDlgBinding<R> m_binding;
};
