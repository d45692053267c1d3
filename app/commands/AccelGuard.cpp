/*
 * Watches every event of the application through a filter on the application object. When a
 * shortcut override reaches a widget that takes typed text, the guard accepts it, and the key then
 * goes to that widget instead of to a window shortcut.
 */
#include "app/commands/AccelGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

CAccelGuard::CAccelGuard(QObject* pParent) : QObject(pParent)
{
    qApp->installEventFilter(this);
}

CAccelGuard::~CAccelGuard()
{
    // The guard can be destroyed after the application object is gone, and qApp is null by then.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool CAccelGuard::IsTextField(const QObject* pWidget)
{
    // Line edits and spin boxes always count as text fields. Text edits count only while writable,
    // and combo boxes only when editable.
    if (qobject_cast<const QLineEdit*>(pWidget) || qobject_cast<const QAbstractSpinBox*>(pWidget))
        return true;
    if (const auto* pText = qobject_cast<const QTextEdit*>(pWidget))
        return !pText->isReadOnly();
    if (const auto* pPlain = qobject_cast<const QPlainTextEdit*>(pWidget))
        return !pPlain->isReadOnly();
    if (const auto* pCombo = qobject_cast<const QComboBox*>(pWidget))
        return pCombo->isEditable();
    return false;
}

bool CAccelGuard::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Accepting the override hands the key to the focused field instead of the shortcut.
    if (pEvent->type() == QEvent::ShortcutOverride && IsTextField(pWatched))
        pEvent->accept();
    // The event is not swallowed here, so it still travels on to its widget.
    return QObject::eventFilter(pWatched, pEvent);
}
