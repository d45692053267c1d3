// One offscreen application per benchmark program that draws with Qt.
#pragma once

#include <QApplication>
#include <clocale>
#include <cstdlib>

inline QApplication& BenchApp()
{
    static int s_argc = 1;
    static char s_szName[] = "bench";
    static char* s_argv[] = {s_szName, nullptr};
    static QApplication* s_pApp = []
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        auto* pApp = new QApplication(s_argc, s_argv);
        std::setlocale(LC_NUMERIC, "C");
        return pApp;
    }();
    return *s_pApp;
}
