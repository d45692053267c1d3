// Entry point of the workstation.
#include <cstdio>

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The main window comes with the user-interface work; until then say so plainly.
    std::fputs("tavi: the main window is not built yet; this build holds the engine libraries "
               "and their tests only.\n",
               stdout);
    return 0;
}
