// The one QApplication of the test binary, on the headless platform so that pixels and
// window states do not depend on a display.
#include <clocale>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>

#include "app/frame/MainFrame.h"

namespace
{
class CQtAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int s_argc = 1;
        static char s_szName[] = "test_app";
        static char* s_argv[] = {s_szName, nullptr};
        m_pApp = std::make_unique<QApplication>(s_argc, s_argv);
        std::setlocale(LC_NUMERIC, "C");
        // A window polls the machine only in the test that gives it the simulator.
        CMainFrame::SetStartPollThread(false);
    }
    void TearDown() override { m_pApp.reset(); }

private:
    std::unique_ptr<QApplication> m_pApp;
};

[[maybe_unused]] ::testing::Environment* const g_pQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new CQtAppEnvironment);
} // namespace
