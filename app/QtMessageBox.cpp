/*
 * Maps the Windows-style message-box flags onto a QMessageBox, and maps the pressed button back
 * onto an ID* answer. InstallQtMessageBox makes this the program's message hook. The hook shows a
 * dialog only on the thread of the QApplication. On any other thread, or before qApp exists, it
 * prints the text to stderr and returns CautiousMessageBoxAnswer for the flags.
 */
#include "app/QtMessageBox.h"

#include <cstdio>

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include "platform/MessageBox.h"

int ShowQtMessageBox(const std::string& strText, UINT nType, const std::string& strCaption)
{
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Any button type not listed here gets a lone Ok button.
    switch (nType & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MB_YESNOCANCEL:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case MB_YESNO:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    default:
        break;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Only the bits selected by 0xF0 pick the icon; a value that matches none of the cases gives
    // no icon.
    switch (nType & 0xF0)
    {
    case MB_ICONERROR:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONWARNING:
        icon = QMessageBox::Warning;
        break;
    case MB_ICONINFORMATION:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    const QString strTitle = strCaption.empty() ? QApplication::applicationDisplayName()
                                                : QString::fromStdString(strCaption);
    QMessageBox box(icon, strTitle, QString::fromStdString(strText), buttons,
                    QApplication::activeWindow());
    // A box that ends long work waits for the user: it must not look busy itself.
    const bool bBusy = QGuiApplication::overrideCursor() != nullptr;
    // The busy cursor is covered by a pushed arrow and popped afterwards, so the caller's
    // override-cursor stack comes back unchanged.
    if (bBusy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int nButton = box.exec();
    if (bBusy)
        QGuiApplication::restoreOverrideCursor();
    switch (nButton)
    {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Ok:
        return IDOK;
    default:
        // Closed without a button: what Escape means for these buttons.
        return CautiousMessageBoxAnswer(nType);
    }
}

void InstallQtMessageBox()
{
    SetMessageBoxHook(
        [](const std::string& strText, UINT nType, const std::string& strCaption)
        {
            // Dialogs may only be built on the GUI thread; other threads, and calls made before
            // qApp exists, print to stderr instead.
            if (!qApp || QThread::currentThread() != qApp->thread())
            {
                std::fprintf(stderr, "%s\n", strText.c_str());
                return CautiousMessageBoxAnswer(nType);
            }
            return ShowQtMessageBox(strText, nType, strCaption);
        });
}
