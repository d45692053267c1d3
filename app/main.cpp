// Entry point of the workstation.
#include <clocale>

#include <QApplication>

#include "app/QtMessageBox.h"
#include "app/TAVIApp.h"

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavi"));
    QApplication::setApplicationDisplayName(QStringLiteral("TAVI"));
    // Numbers are read and written in the C locale whatever the user's locale says.
    std::setlocale(LC_NUMERIC, "C");
    InstallQtMessageBox();

    CTAVIApp app;
    if (!app.InitInstance(QApplication::arguments()))
        return 0;
    return app.ExitInstance(QApplication::exec());
}
