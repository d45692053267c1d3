// The window's message box: what it shows while the program is busy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QTimer>

#include "app/QtMessageBox.h"
#include "app/frame/WaitCursor.h"
#include "platform/MessageBox.h"

// A refused import ends under the busy cursor; the box that says so waits for the user and
// must show the normal pointer, and the busy one comes back for the rest of the work.
TEST(QtMessageBoxTest, ABoxShownDuringLongWorkHasTheNormalPointer)
{
    CWaitCursor wait;
    Qt::CursorShape nShown = Qt::WaitCursor;
    bool bSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                         if (!pBox || bSeen)
                             return;
                         bSeen = true;
                         if (const QCursor* pCursor = QGuiApplication::overrideCursor())
                             nShown = pCursor->shape();
                         pBox->accept();
                     });
    poll.start(10);
    EXPECT_EQ(ShowQtMessageBox("Error while loading dxf file!", MB_OK, ""), IDOK);
    ASSERT_TRUE(bSeen);
    EXPECT_EQ(nShown, Qt::ArrowCursor);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}
