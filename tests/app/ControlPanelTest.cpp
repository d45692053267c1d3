// The machine control panel against the controller simulator on 127.0.0.1: its texts and
// enabled controls over the machine states, jogging and every way a jog press can end, the
// switches, the Z height stores, the tool conversion and the tool colours.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTranslator>

#include "app/commands/CommandIds.h"
#include "app/dialogs/ButtonClr.h"
#include "app/dialogs/SettingsNotices.h"
#include "app/panel/MyDlgBar.h"
#include "app/panel/XPGroupBox.h"
#include "machine/MyCommu.h"
#include "machine/ParamBlock.h"
#include "tests/app/FrameTestUtil.h"
#include "tests/machine/SimLinkFixture.h"

namespace
{
using namespace std::chrono_literals;

// Expected message texts: a failed exchange, and a jog stop that could not be sent at all, in both
// languages.
const char* const kFailedText = "与机器通讯失败，命令可能未执行。";
const char* const kStopNotSentText = "停止命令未能发送，机器可能仍在运动！";
const char* const kStopNotSentEnglish =
    "The stop command could not be sent; the machine may still be moving!";

// Holds the link session on another thread, as a running command sequence would, until
// it goes (at most three seconds). A command inside the polling bracket waits for it; a
// jog does not.
class CSessionHolder
{
public:
    // The constructor returns only after the thread owns the session, so whatever the caller does
    // next runs while the link is held. The thread keeps the session until the promise is set or
    // the hold times out, then marks itself released. All members are initialised before the body
    // starts the thread that reads them.
    explicit CSessionHolder(std::chrono::milliseconds hold = 3000ms)
    {
        m_thread = std::thread(
            [this, hold, released = m_release.get_future()]
            {
                auto session = g_MyCommu.LockSession();
                m_bHeld = true;
                released.wait_for(hold);
                m_bReleased = true;
            });
        while (!m_bHeld)
            std::this_thread::sleep_for(1ms);
    }
    // Setting the promise ends the hold early and join waits for the thread, so the session is
    // free once the holder leaves scope.
    ~CSessionHolder()
    {
        if (!m_bSignalled)
            m_release.set_value();
        m_thread.join();
    }
    // True once the thread has stopped holding, whether by timeout or by the destructor. A command
    // that waited for the session sees it true afterwards; a jog that did not wait sees it false.
    bool Released() const { return m_bReleased; }

private:
    std::promise<void> m_release;
    std::thread m_thread;
    std::atomic<bool> m_bHeld{false};
    std::atomic<bool> m_bReleased{false};
    bool m_bSignalled = false;
};

// True when any UTF-16 unit lies in the CJK Unified Ideographs, CJK Symbols and Punctuation, or
// Halfwidth and Fullwidth Forms blocks. A fullwidth colon like the one in the Chinese depth labels
// therefore counts too.
bool HasChinese(const QString& str)
{
    return std::any_of(str.begin(), str.end(),
                       [](QChar c)
                       {
                           const char16_t u = c.unicode();
                           return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) ||
                                  (u >= 0xFF00 && u <= 0xFFEF);
                       });
}

class ControlPanelTest : public FrameTest
{
protected:
    // Link globals are reset and the machine's parameter block saved before the simulator starts.
    // g_MyEth is pointed at the simulator's port before the frame is set up. The frame must be
    // active before mouse presses land, and every test begins connected and ready.
    void SetUp() override
    {
        ResetLinkGlobals();
        m_block = GetParamBlock();
        ASSERT_TRUE(m_sim.Start());
        g_MyEth.SetPortForTest(m_sim.Port());
        FrameTest::SetUp();
        ShowFrame();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        m_pPanel = qobject_cast<CMyDlgBar*>(Frame().ControlPanel());
        ASSERT_NE(m_pPanel, nullptr);
        SetMachine(1, MS_READY);
    }

    // Tears down in reverse order. The frame goes first; then the link is disconnected and pointed
    // back at kMachinePort, the simulator is stopped, and the saved parameter block and link
    // globals are restored for the next test.
    void TearDown() override
    {
        FrameTest::TearDown();
        g_MyEth.Disconnect();
        g_MyEth.SetPortForTest(kMachinePort);
        m_sim.Stop();
        SetParamBlock(m_block);
        ResetLinkGlobals();
    }

    // The machine as the poll would leave it, and the panel and buttons refreshed.
    void SetMachine(BYTE bConnected, BYTE nState)
    {
        g_bMachineConnected = bConnected;
        g_nMachineState = nState;
        Refresh();
    }
    // Runs the panel's timer step by hand, which updates its texts and control states. It then
    // refreshes every frame action so buttons of commands handled elsewhere follow too.
    void Refresh()
    {
        m_pPanel->OnTimer();
        Frame().Actions().RefreshAll();
    }

    QWidget* Control(int nId) const { return m_pPanel->Control(nId); }
    QString Text(int nId) const { return m_pPanel->ControlAs<QLabel>(nId)->text(); }

    void Press(int nId)
    {
        QWidget* p = Control(nId);
        QTest::mousePress(p, Qt::LeftButton, {}, p->rect().center());
    }
    void Release(int nId, QPoint pt = QPoint(-1, -1))
    {
        QWidget* p = Control(nId);
        QTest::mouseRelease(p, Qt::LeftButton, {}, pt.x() < 0 ? p->rect().center() : pt);
    }
    // On a button's centre; on a check box's box.
    void Click(int nId)
    {
        QWidget* p = Control(nId);
        const bool bBox = qobject_cast<QCheckBox*>(p) != nullptr;
        QTest::mouseClick(p, Qt::LeftButton, {},
                          bBox ? QPoint(8, p->height() / 2) : p->rect().center());
    }

    // Command bytes the simulator logged since its last ClearLog, in the order received.
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& cmd : m_sim.Commands())
            codes.push_back(cmd.byCmd);
        return codes;
    }
    // How many jog stops that log holds; used to prove that a late release adds no second stop.
    int Stops() const
    {
        const std::vector<int> codes = Codes();
        return static_cast<int>(std::count(codes.begin(), codes.end(), CMD_JOG_STOP));
    }
    // Texts of the messages recorded by m_messages, in call order.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& call : m_messages.Calls())
            texts.push_back(call.strText);
        return texts;
    }

    // m_block keeps the parameter block from before the test for TearDown to restore. m_pPanel
    // points into the frame and is valid only while the frame lives.
    CControllerSim m_sim;
    ParamBlock m_block;
    CMyDlgBar* m_pPanel = nullptr;
};

TEST_F(ControlPanelTest, ThePanelIsDockedLeftAndTakesItsCommands)
{
    EXPECT_EQ(Frame().dockWidgetArea(Frame().ControlPanelDock()), Qt::LeftDockWidgetArea);
    CCommandRouter& router = Frame().Router();
    // These switch, store and conversion commands must all route to the panel itself rather than
    // to another owner.
    for (const int nId :
         {ID_VACUUM, ID_SPINDLE, ID_Z_TO_DRILL, ID_PEN_DOWN, ID_KNIFE_DOWN, ID_SAVE_Z, ID_GO,
          ID_SAVE_Z_DRILL, ID_SAVE_Z_SP3, ID_SAVE_Z_SP4, ID_SAVE_Z_SP5, ID_SAVE_Z_SP6})
        EXPECT_EQ(router.FindTarget(nId), m_pPanel) << nId;
    // Every control of the panel is there, the groups with their titles.
    for (int nId : {1042, 1043, 1044, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1073, 1048, 1045,
                    1046, 1056, 1300, 1301, 1302, 1303, 1304, 1305, 1306, 1031, 1032, 1007, 1008,
                    1010, 1005, 1006, 1227, 1228, 1229, 1230, 1231, 1232, 1233, 1234, 1235})
        EXPECT_NE(Control(nId), nullptr) << nId;
    EXPECT_EQ(m_pPanel->ControlAs<CXPGroupBox>(IDC_GROUP_STATE)->Title(), "机器状态");
    EXPECT_EQ(m_pPanel->ControlAs<CXPGroupBox>(IDC_GROUP_TOOLS)->Title(), "加工刀具      笔号");
    // The job buttons show their icons pressed and released alike.
    const int anIcons[] = {160, 161, 162};
    // ID_START and the two identifiers after it are expected to show the same icon whether pressed
    // or released.
    for (int i = 0; i < 3; ++i)
    {
        const auto* pButton = m_pPanel->ControlAs<CButtonST>(ID_START + i);
        EXPECT_EQ(pButton->IconIn(), anIcons[i]);
        EXPECT_EQ(pButton->IconOut(), anIcons[i]);
    }
    // The conversion lists: SP1 to SP6, from SP2 to SP3.
    const auto* pFrom = m_pPanel->ControlAs<QComboBox>(IDC_FROM_TOOL);
    const auto* pTo = m_pPanel->ControlAs<QComboBox>(IDC_TO_TOOL);
    // Six entries with SP6 at index 5, so index i holds SP(i+1). The defaults select SP2 to
    // convert from and SP3 to convert to.
    ASSERT_EQ(pFrom->count(), 6);
    EXPECT_EQ(pFrom->itemText(5), "SP6");
    EXPECT_EQ(pFrom->currentText(), "SP2");
    EXPECT_EQ(pTo->currentText(), "SP3");
}

TEST_F(ControlPanelTest, TextsAndEnabledControlsOverTheMachineStates)
{
    // One row per connection flag and state: the state text in both languages, and whether the jog
    // buttons, switches and Z store button are enabled. The last row shows that a cleared
    // connection flag reads as not connected whatever the state byte says.
    struct Case
    {
        BYTE bConnected;
        BYTE nState;
        const char* pszState;
        const char* pszStateEn;
        bool bJogAndSwitches; // jog buttons and switches
        bool bSaveZ;
    };
    const Case aCases[] = {
        {1, MS_DISCONNECTED, "未连接...", "Not connected", false, false},
        {1, MS_READY, "准备就绪", "Ready", true, true},
        {1, MS_WORKING, "工作中...120/4000", "Working...120/4000", false, false},
        {1, MS_PAUSED, "暂停中..", "Paused", true, false},
        {0, MS_INIT, "未连接...", "Not connected", false, false},
    };
    // Worked numbers for the texts below. 1600 and -3200 steps show as 10.00 and -20.00 mm (160
    // steps per mm), and 25300 Z steps as 10.00 mm (2530 per mm). Depths are tenths of a
    // millimetre, so SP4's 125 reads 12.5 mm and the drill's 400 reads 40.0 mm. The job counters
    // give the 120/4000 in the working text.
    g_nMachPosX = 1600;
    g_nMachPosY = -3200;
    g_nMachPosZ = 25300;
    g_nJobDone = 120;
    g_nJobTotal = 4000;
    g_Settings.m_anMillDepth[1] = 125;
    g_Settings.m_nDrillDepth = 400;
    CCommandRouter& router = Frame().Router();
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(static_cast<int>(c.nState));
        g_Settings.m_nLanguage = LANG_CHINESE;
        SetMachine(c.bConnected, c.nState);
        EXPECT_EQ(Text(IDC_STATE), QString::fromUtf8(c.pszState));
        // The last report is shown in every state.
        EXPECT_EQ(Text(IDC_POS_X), "X:10.00mm");
        EXPECT_EQ(Text(IDC_POS_Y), "Y:-20.00mm");
        EXPECT_EQ(Text(IDC_POS_Z), "Z:10.00mm");
        EXPECT_EQ(Text(IDC_DEPTH_SP3), "铣：刀深13.0mm");
        EXPECT_EQ(Text(IDC_DEPTH_SP4), "铣：刀深12.5mm");
        EXPECT_EQ(Text(IDC_DEPTH_DRILL), "钻：孔深40.0mm");
        // The loop relies on the jog identifiers running without gaps from IDC_JOG_X_POS to
        // IDC_JOG_Z_NEG.
        for (int nId = IDC_JOG_X_POS; nId <= IDC_JOG_Z_NEG; ++nId)
            EXPECT_EQ(Control(nId)->isEnabled(), c.bJogAndSwitches) << nId;
        for (int nId : {ID_VACUUM, ID_SPINDLE, ID_Z_TO_DRILL, ID_PEN_DOWN, ID_KNIFE_DOWN})
            EXPECT_EQ(Control(nId)->isEnabled(), c.bJogAndSwitches) << nId;
        EXPECT_EQ(Control(ID_SAVE_Z)->isEnabled(), c.bSaveZ);
        // Tool compensation and the conversion button stay enabled in every row, even when the
        // machine is disconnected.
        EXPECT_TRUE(Control(ID_SET_TOOL_COMP)->isEnabled());
        EXPECT_TRUE(Control(ID_GO)->isEnabled());
        // The buttons of commands handled elsewhere follow those commands' states.
        for (int nId : {ID_START, ID_PAUSE, ID_STOP, ID_SIMULATE, ID_SET_START, ID_GO_HOME,
                        ID_TOOL_SP1, ID_TOOL_SP7})
            EXPECT_EQ(Control(nId)->isEnabled(), router.QueryState(nId).m_bEnabled) << nId;

        // The language change reaches the panel only through Refresh, so the English texts are
        // read after it.
        g_Settings.m_nLanguage = LANG_ENGLISH;
        Refresh();
        EXPECT_EQ(Text(IDC_STATE), QString::fromUtf8(c.pszStateEn));
        EXPECT_EQ(Text(IDC_DEPTH_SP4), "Mill:12.5mm");
        EXPECT_EQ(Text(IDC_DEPTH_DRILL), "Drill:40.0mm");
    }
}

TEST_F(ControlPanelTest, FollowsTheMachineThroughThePollOnItsTimer)
{
    // Short probe, lost and gap timings make the global poll react well within the test's waits.
    // The machine globals start disconnected, so every text checked below must come from the poll
    // talking to the simulator.
    PollTimings timings;
    timings.nProbeWaitMs = 50;
    timings.nLostWaitMs = 50;
    timings.nPollGapMs = 20;
    g_StatusPoll.SetTimingsForTest(timings);
    g_bMachineConnected = 0;
    g_nMachineState = MS_DISCONNECTED;
    m_sim.SetState(MS_READY);
    m_sim.SetPosition(1600, 3200, 25300);
    ASSERT_TRUE(g_StatusPoll.Start());
    // Pumps events for up to 8 s until the label reads the expected text; returns false if it
    // never does.
    auto shows = [&](int nId, const char* pszText)
    { return PumpUntil([&] { return Text(nId) == QString::fromUtf8(pszText); }, 8000); };

    EXPECT_TRUE(shows(IDC_STATE, "准备就绪"));
    EXPECT_TRUE(shows(IDC_POS_X, "X:10.00mm"));
    EXPECT_TRUE(shows(IDC_POS_Y, "Y:20.00mm"));
    EXPECT_TRUE(shows(IDC_POS_Z, "Z:10.00mm"));
    EXPECT_TRUE(PumpUntil([&] { return Control(IDC_JOG_X_POS)->isEnabled(); }));
    // The machine moves: the panel follows.
    for (int i = 1; i <= 3; ++i)
    {
        // Each step moves X by 16 steps (0.1 mm), Y by -160 steps (1 mm) and Z by 253 steps (0.1
        // mm). At i = 3, X is 1648 steps or 10.30 mm, Y is 2720 or 17.00 mm, and Z is 26059 or
        // 10.30 mm.
        m_sim.SetPosition(1600 + 16 * i, 3200 - 160 * i, 25300 + 253 * i);
        const std::string strTenth = std::to_string(i);
        EXPECT_TRUE(shows(IDC_POS_X, ("X:10." + strTenth + "0mm").c_str())) << i;
        EXPECT_TRUE(shows(IDC_POS_Z, ("Z:10." + strTenth + "0mm").c_str())) << i;
    }
    EXPECT_EQ(Text(IDC_POS_Y), "Y:17.00mm");
    m_sim.SetState(MS_PAUSED);
    EXPECT_TRUE(shows(IDC_STATE, "暂停中.."));
    m_sim.SetState(MS_WORKING);
    // The simulator reports no job counters here, so the working text ends in 0/0.
    EXPECT_TRUE(shows(IDC_STATE, "工作中...0/0"));
    EXPECT_TRUE(PumpUntil([&] { return !Control(IDC_JOG_X_POS)->isEnabled(); }));
    // The machine goes away: not connected, the last position stays.
    m_sim.SetRefuseConnections(true);
    EXPECT_TRUE(shows(IDC_STATE, "未连接..."));
    EXPECT_EQ(Text(IDC_POS_X), "X:10.30mm");
    EXPECT_FALSE(Control(IDC_JOG_X_POS)->isEnabled());
    // The poll and its timings are global, so both are put back before the next test.
    g_StatusPoll.Stop();
    g_StatusPoll.SetTimingsForTest(PollTimings());
}

TEST_F(ControlPanelTest, JogSendsOnPressAndStopsOnReleaseWithoutTheBracket)
{
    struct Case
    {
        int nButton;
        int nCode;
    };
    // Each jog button paired with the code its press must send.
    const Case aCases[] = {{IDC_JOG_X_POS, CMD_JOG_X_POS}, {IDC_JOG_X_NEG, CMD_JOG_X_NEG},
                           {IDC_JOG_Y_POS, CMD_JOG_Y_POS}, {IDC_JOG_Y_NEG, CMD_JOG_Y_NEG},
                           {IDC_JOG_Z_POS, CMD_JOG_Z_POS}, {IDC_JOG_Z_NEG, CMD_JOG_Z_NEG}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nButton);
        m_sim.ClearLog();
        // A sequence holds the link session: the jog does not wait for it.
        CSessionHolder holder;
        Press(c.nButton);
        // JogButton holds the identifier of the button being held; it is 0 once no jog is in
        // progress.
        EXPECT_EQ(m_pPanel->JogButton(), c.nButton);
        EXPECT_EQ(Codes(), std::vector<int>{c.nCode});
        Release(c.nButton);
        EXPECT_EQ(Codes(), (std::vector<int>{c.nCode, CMD_JOG_STOP}));
        // The holder still owns the session for up to three seconds, so the jog and its stop went
        // out without waiting for it.
        EXPECT_FALSE(holder.Released());
        EXPECT_EQ(m_pPanel->JogButton(), 0);
    }
    // A double click jogs twice; a release outside the button still stops.
    m_sim.ClearLog();
    QWidget* pButton = Control(IDC_JOG_Y_POS);
    QTest::mouseClick(pButton, Qt::LeftButton, {}, pButton->rect().center());
    QTest::mouseDClick(pButton, Qt::LeftButton, {}, pButton->rect().center());
    Release(IDC_JOG_Y_POS);
    Press(IDC_JOG_Y_POS);
    Release(IDC_JOG_Y_POS, QPoint(-40, pButton->height() * 3));
    // The click, the double click followed by its explicit release, and the plain press must leave
    // alternating press and stop codes in the log. Afterwards polling is still enabled and no
    // message has been shown.
    EXPECT_EQ(Codes(), (std::vector<int>{4, 0, 4, 0, 4, 0}));
    EXPECT_TRUE(g_Settings.m_bPollEnable);
    EXPECT_TRUE(m_messages.Calls().empty());
}

TEST_F(ControlPanelTest, EveryWayAJogPressEndsSendsOneStop)
{
    struct Case
    {
        const char* pszName;
        std::function<void()> fnEnd;
    };
    // Each case ends a held jog in a different way. The loop checks that exactly one stop goes out
    // at once, and that a release arriving afterwards adds nothing.
    const Case aCases[] = {
        {"released", [&] { Release(IDC_JOG_X_POS); }},
        {"focus taken by the view", [&] { Frame().MainView()->setFocus(); }},
        {"a menu pops up (F5)",
         [&]
         {
             // F5 is ID_DRAW_TOOL_MENU's accelerator in the command table, so pressing it over the
             // jog button opens a popup. Closing the popup keeps the next case from starting with
             // it open.
             QTest::keyClick(Control(IDC_JOG_X_POS), Qt::Key_F5);
             ASSERT_NE(QApplication::activePopupWidget(), nullptr);
             QApplication::activePopupWidget()->close();
         }},
        {"window deactivated",
         [&]
         {
             // The deactivation is delivered straight to the frame, with no other window taking
             // activation.
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(&Frame(), &deactivate);
         }},
        {"disabled by a state change",
         [&]
         {
             // Only the panel's timer step runs after the state change, and that alone disables
             // the held jog button.
             g_nMachineState = MS_WORKING;
             m_pPanel->OnTimer();
         }},
        {"panel hidden", [&] { Frame().ControlPanelDock()->hide(); }},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        // Every case first undoes the previous one: the dock is shown, the window reactivated, the
        // ready state restored, deferred deletions such as the closed popup flushed, and the log
        // cleared.
        Frame().ControlPanelDock()->show();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        SetMachine(1, MS_READY);
        FlushDeletes();
        m_sim.ClearLog();
        Press(IDC_JOG_X_POS);
        // The pressed button must hold focus, because one case ends the press by moving focus
        // away.
        ASSERT_TRUE(Control(IDC_JOG_X_POS)->hasFocus());
        ASSERT_EQ(Codes(), std::vector<int>{CMD_JOG_X_POS});
        c.fnEnd();
        EXPECT_EQ(Codes(), (std::vector<int>{CMD_JOG_X_POS, CMD_JOG_STOP}));
        EXPECT_EQ(m_pPanel->JogButton(), 0);
        // A release that still comes sends nothing more.
        Release(IDC_JOG_X_POS);
        EXPECT_EQ(Stops(), 1);
    }
    EXPECT_TRUE(m_messages.Calls().empty());
}

TEST_F(ControlPanelTest, ClosingTheWindowDuringAJogStopsItOnce)
{
    // Closing the frame with a jog held sends the stop during the close. Destroying the frame
    // afterwards must not send a second stop, and the document's notify hook is cleared before the
    // frame goes.
    Press(IDC_JOG_Z_NEG);
    ASSERT_EQ(Codes(), std::vector<int>{CMD_JOG_Z_NEG});
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(Codes(), (std::vector<int>{CMD_JOG_Z_NEG, CMD_JOG_STOP}));
    m_pDoc->SetNotify(nullptr);
    m_pFrame.reset();
    EXPECT_EQ(Stops(), 1);
}

TEST_F(ControlPanelTest, DestroyingTheWindowDuringAJogStopsItOnce)
{
    // Destroying the frame without closing it first must still send the stop.
    Press(IDC_JOG_Y_NEG);
    ASSERT_EQ(Codes(), std::vector<int>{CMD_JOG_Y_NEG});
    m_pDoc->SetNotify(nullptr);
    m_pFrame.reset();
    EXPECT_EQ(Codes(), (std::vector<int>{CMD_JOG_Y_NEG, CMD_JOG_STOP}));
}

TEST_F(ControlPanelTest, AFailedJogIsToldOnceAfterThePressAndThePanelGoesOn)
{
    // The machine does not answer the jog: the stop still goes out when the press ends,
    // and the user hears of it once.
    m_sim.SetFault(CControllerSim::Fault::Silent, CMD_JOG_X_POS, 0, 1);
    Press(IDC_JOG_X_POS);
    // No notice appears during the press; the failure is reported only after the release.
    EXPECT_TRUE(m_messages.Calls().empty());
    Release(IDC_JOG_X_POS);
    EXPECT_TRUE(PumpUntil([&] { return !m_messages.Calls().empty(); }, 3000));
    // Pumping a further 100 ms gives any second notice the chance to appear, so the single-message
    // check means something.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(Messages(), std::vector<std::string>{kFailedText});
    EXPECT_EQ(Stops(), 1);

    // The next press and release send both codes and add no notice, so one failure does not block
    // the panel.
    m_sim.ClearLog();
    Press(IDC_JOG_X_POS);
    Release(IDC_JOG_X_POS);
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(Codes(), (std::vector<int>{CMD_JOG_X_POS, CMD_JOG_STOP}));
    EXPECT_EQ(m_messages.Calls().size(), 1u);
}

// Regression: against a controller that began streaming while a jog was held, the release
// found the connection flooded and sent nothing: one notice showed, and the axis went on
// moving. The stop goes out on a fresh connection, which the controller answers before it
// streams again.
TEST_F(ControlPanelTest, AJogStopReachesAMachineThatBeganStreamingDuringThePress)
{
    // Two streaming triggers in the simulator: right after the jog code, and after kAnyCommand.
    for (const int nStreamAfter : {static_cast<int>(CMD_JOG_X_POS), CControllerSim::kAnyCommand})
    {
        SCOPED_TRACE(nStreamAfter);
        // Each round starts with the link disconnected.
        g_MyEth.Disconnect();
        m_sim.ClearLog();
        m_sim.SetFault(CControllerSim::Fault::Stream, nStreamAfter);
        Press(IDC_JOG_X_POS);
        ASSERT_EQ(Codes(), std::vector<int>{CMD_JOG_X_POS});
        ASSERT_TRUE(WaitForStream(m_sim)); // the jog is held
        Release(IDC_JOG_X_POS);
        EXPECT_EQ(Codes(), (std::vector<int>{CMD_JOG_X_POS, CMD_JOG_STOP}));
        EXPECT_EQ(m_pPanel->JogButton(), 0);
        QCoreApplication::processEvents(); // a notice would be on its way now
        // No notice arrives, because the stop reached the controller.
        EXPECT_TRUE(m_messages.Calls().empty());
        m_sim.ClearFault();
    }
}

// A stop that cannot be sent at all says that the machine may still be moving: once, in
// the user's language, in place of the notice of a failed press.
TEST_F(ControlPanelTest, AJogStopThatCannotBeSentSaysTheMachineMayStillBeMoving)
{
    struct Case
    {
        int nLanguage;
        bool bGoneBeforeThePress;
        const char* pszText;
    };
    // The machine vanishes mid-press in each language, and in one case it is already gone before
    // the press.
    const Case aCases[] = {{LANG_CHINESE, false, kStopNotSentText},
                           {LANG_ENGLISH, false, kStopNotSentEnglish},
                           {LANG_CHINESE, true, kStopNotSentText}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nLanguage);
        SCOPED_TRACE(c.bGoneBeforeThePress);
        // The previous round stopped the simulator, so it is restarted and its port handed to
        // g_MyEth again.
        m_sim.Stop();
        ASSERT_TRUE(m_sim.Start());
        g_MyEth.SetPortForTest(m_sim.Port());
        g_Settings.m_nLanguage = c.nLanguage;
        m_messages.Clear();
        if (c.bGoneBeforeThePress)
            m_sim.Stop();
        else
            m_sim.SetFault(CControllerSim::Fault::Stream, CMD_JOG_X_POS);
        Press(IDC_JOG_X_POS);
        if (!c.bGoneBeforeThePress)
        {
            ASSERT_TRUE(WaitForStream(m_sim));
            m_sim.Stop(); // and then the machine is gone
        }
        Release(IDC_JOG_X_POS);
        // The notice comes after the release. Processing events once more lets any duplicate
        // arrive before the single-message check.
        EXPECT_TRUE(PumpUntil([&] { return !m_messages.Calls().empty(); }, 3000));
        QCoreApplication::processEvents();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.pszText});
        EXPECT_EQ(m_pPanel->JogButton(), 0);
    }
}

TEST_F(ControlPanelTest, SwitchesSendOnAndOffInsideTheBracket)
{
    // Each switch: its identifier, the panel's BOOL flag reached through a member pointer, and its
    // on and off codes.
    struct Case
    {
        int nId;
        BOOL CMyDlgBar::*pMember;
        int nOn;
        int nOff;
    };
    const Case aCases[] = {
        {ID_VACUUM, &CMyDlgBar::m_bVacuum, CMD_VACUUM_ON, CMD_VACUUM_OFF},
        {ID_SPINDLE, &CMyDlgBar::m_bMillMotor, CMD_MILL_MOTOR_ON, CMD_MILL_MOTOR_OFF},
        {ID_Z_TO_DRILL, &CMyDlgBar::m_bZToDrill, CMD_Z_DRILL_DOWN, CMD_Z_DRILL_UP},
        {ID_PEN_DOWN, &CMyDlgBar::m_bPenDown, CMD_PEN_DOWN, CMD_PEN_UP},
        {ID_KNIFE_DOWN, &CMyDlgBar::m_bKnifeDown, CMD_KNIFE_DOWN, CMD_KNIFE_UP},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nId);
        auto* pBox = m_pPanel->ControlAs<QCheckBox>(c.nId);
        // Every switch starts off. The first click must send the on code and set both the flag and
        // the box; the second must send the off code and clear them.
        EXPECT_FALSE(m_pPanel->*c.pMember);
        m_sim.ClearLog();
        Click(c.nId);
        EXPECT_EQ(Codes(), std::vector<int>{c.nOn});
        EXPECT_TRUE(m_pPanel->*c.pMember);
        EXPECT_TRUE(pBox->isChecked());
        Click(c.nId);
        EXPECT_EQ(Codes(), (std::vector<int>{c.nOn, c.nOff}));
        EXPECT_FALSE(m_pPanel->*c.pMember);
        EXPECT_FALSE(pBox->isChecked());
    }
    // Inside the bracket: the switch waits for a sequence that holds the link, and polling
    // is on again afterwards.
    m_sim.ClearLog();
    {
        // A 300 ms hold. The click blocks until the session is free, so the holder reports
        // released by the time Click returns. The loop above left the vacuum off, so this click
        // sends only the on code.
        CSessionHolder holder(300ms);
        Click(ID_VACUUM);
        EXPECT_TRUE(holder.Released());
    }
    EXPECT_EQ(Codes(), std::vector<int>{CMD_VACUUM_ON});
    EXPECT_TRUE(g_Settings.m_bPollEnable);
    EXPECT_TRUE(m_messages.Calls().empty());
}

TEST_F(ControlPanelTest, AFailedSwitchIsToldOnceAndItsBoxGoesBack)
{
    m_sim.SetFault(CControllerSim::Fault::Silent, CMD_PEN_DOWN, 0, 1);
    // The failure comes back as one notice, and the flag and box are returned to off.
    Click(ID_PEN_DOWN);
    EXPECT_EQ(Messages(), std::vector<std::string>{kFailedText});
    EXPECT_FALSE(m_pPanel->m_bPenDown);
    EXPECT_FALSE(m_pPanel->ControlAs<QCheckBox>(ID_PEN_DOWN)->isChecked());
    EXPECT_TRUE(g_Settings.m_bPollEnable);
    // The panel goes on: the next click switches.
    m_sim.ClearLog();
    Click(ID_PEN_DOWN);
    EXPECT_EQ(Codes(), std::vector<int>{CMD_PEN_DOWN});
    EXPECT_TRUE(m_pPanel->m_bPenDown);
    EXPECT_EQ(m_messages.Calls().size(), 1u);
}

TEST_F(ControlPanelTest, ASwitchClickedAfterTheStateChangedSendsNothing)
{
    // The box was enabled at the last refresh; the machine has started working since.
    g_nMachineState = MS_WORKING;
    // No Refresh follows the state change, so the box is still enabled. Only the check made when
    // the command runs refuses it, and the box stays unchecked.
    Click(ID_VACUUM);
    EXPECT_TRUE(Codes().empty());
    EXPECT_FALSE(m_pPanel->m_bVacuum);
    EXPECT_FALSE(m_pPanel->ControlAs<QCheckBox>(ID_VACUUM)->isChecked());
}

TEST_F(ControlPanelTest, TheZStoreMenuOpensAtTheButtonsLowerRightCorner)
{
    // Running ID_SAVE_Z pops up the store menu: the drill entry, then SP3 to SP6.
    ASSERT_TRUE(Run(ID_SAVE_Z));
    auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(pMenu, nullptr);
    QStringList texts;
    for (const QAction* pAction : pMenu->actions())
        texts << pAction->text();
    EXPECT_EQ(texts, (QStringList{"存为钻孔位置", "存为SP3位置", "存为SP4位置", "存为SP5位置",
                                  "存为SP6位置"}));
    // At the lower-right corner, as far as the screen lets it.
    const QWidget* pButton = Control(ID_SAVE_Z);
    // The expected x is the button's global lower-right corner, moved left when the menu would
    // cross the screen's edge; QRect::right is inclusive, hence the +1. The y is checked only when
    // the menu fits below the corner.
    const QPoint pt = pButton->mapToGlobal(QPoint(pButton->width(), pButton->height()));
    const int nRight = pMenu->screen()->geometry().right() + 1;
    EXPECT_EQ(pMenu->pos().x(), std::min(pt.x(), nRight - pMenu->width()));
    if (pt.y() + pMenu->height() <= pMenu->screen()->geometry().bottom())
    {
        EXPECT_EQ(pMenu->pos().y(), pt.y());
    }

    // An entry stores the height: 30360 steps at 2530 steps per mm is 12.0 mm for SP4.
    g_nMachPosZ = 30360;
    // Entry 2 is the SP4 store, kept as 120 tenths in m_anMillDepth[1]. The menu is closed and
    // flushed away before the checks.
    pMenu->actions()[2]->trigger();
    pMenu->close();
    FlushDeletes();
    EXPECT_EQ(g_Settings.m_anMillDepth[1], 120);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Save OK"});
    EXPECT_EQ(Text(IDC_DEPTH_SP4), "铣：刀深12.0mm");
    // Only in the ready state.
    SetMachine(1, MS_PAUSED);
    EXPECT_FALSE(Control(ID_SAVE_Z)->isEnabled());
    // Outside the ready state, both the button and the router refuse ID_SAVE_Z.
    EXPECT_FALSE(Run(ID_SAVE_Z));
}

// Regression: the store applied the settings dialog's ranges, so 25,300 steps at 2,530
// steps per mm could not be stored as the SP4 depth, and the refusal read "Failed" as a
// failed send does. Only a height the depth field cannot hold is refused, with its own text.
TEST_F(ControlPanelTest, ZHeightsAreStoredUnlessTheirDepthFieldCannotHoldThem)
{
    // Refusal texts, distinct from the "Failed" reported for a send that went wrong.
    const char* const kRefused =
        "当前Z轴位置无法存为深度（低于零点、超出范围或Z轴每mm脉冲数无效），"
        "未保存。";
    const char* const kRefusedEnglish = "The Z position cannot be stored as a depth (below zero, "
                                        "too large, or the Z steps per mm are invalid); nothing "
                                        "was saved.";
    // nStored is the expected value in tenths of a millimetre, or -1 for a refusal, in which case
    // the label text goes unused.
    struct Case
    {
        int nCommand;
        std::int32_t nPosZ;
        double dZPulsePerMm;
        int nStored; // -1: refused
        const char* pszLabel;
    };
    // At 2530 steps per mm: 25300 steps is 10.0 mm, stored as 100. 26058 is 10.2996 mm, truncated
    // to 102. 101453 is 40.0999 mm, stored as 401. 16580608 is 6553.6 mm, which is 65536 tenths,
    // one past 65535. Negative heights, INT32_MIN and a zero scale are refused.
    const Case aCases[] = {
        {ID_SAVE_Z_SP4, 25300, 2530, 100, "铣：刀深10.0mm"},
        {ID_SAVE_Z_SP6, 25300, 2530, 100, "铣：刀深10.0mm"},
        {ID_SAVE_Z_SP3, 26058, 2530, 102, "铣：刀深10.2mm"},    // 10.299 mm truncated
        {ID_SAVE_Z_SP5, 25805, 2530, 101, "铣：刀深10.1mm"},    // 10.199 mm truncated
        {ID_SAVE_Z_DRILL, 101453, 2530, 401, "钻：孔深40.1mm"}, // beyond the dialog's 40.0 mm
        {ID_SAVE_Z_DRILL, 0, 2530, 0, "钻：孔深0.0mm"},
        {ID_SAVE_Z_DRILL, -25300, 2530, -1, nullptr}, // a height below the zero
        {ID_SAVE_Z_SP3, INT32_MIN, 2530, -1, nullptr},
        {ID_SAVE_Z_SP3, 16580608, 2530, -1, nullptr}, // 6553.6 mm: beyond the field
        {ID_SAVE_Z_SP4, 25300, 0, -1, nullptr},       // a scale that cannot convert
    };
    const int anLabels[] = {IDC_DEPTH_SP3, IDC_DEPTH_SP4, IDC_DEPTH_SP5, IDC_DEPTH_SP6};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.nCommand << " " << c.nPosZ);
        // Every case starts from reset working values and default simulator parameter bytes, so
        // the snapshot and the bytes sent are compared against a known block.
        ResetMachineWorkingValues();
        g_Settings.m_dZPulsePerMm = c.dZPulsePerMm;
        const ParamValues before = GetMachineWorkingValues();
        m_sim.ClearLog();
        m_sim.SetParamBytes(CControllerSim::DefaultParamBytes());
        m_messages.Clear();
        g_nMachPosZ = c.nPosZ;
        ASSERT_TRUE(Run(c.nCommand));
        // Maps the command to its parameter field. This relies on the SP3 to SP6 store commands
        // and their fields running in the same order, so ID_SAVE_Z_SP5 lands two fields after
        // PF_MILL_DEPTH_SP3.
        const std::size_t nField = c.nCommand == ID_SAVE_Z_DRILL
                                       ? PF_DRILL_DEPTH
                                       : PF_MILL_DEPTH_SP3 + (c.nCommand - ID_SAVE_Z_SP3);
        const ParamValues after = GetMachineWorkingValues();
        // A refused height shows only the refusal, leaves every working value as it was, and sends
        // nothing to the machine.
        if (c.nStored < 0)
        {
            EXPECT_EQ(Messages(), std::vector<std::string>{kRefused});
            EXPECT_EQ(after, before);
            EXPECT_TRUE(Codes().empty());
            continue;
        }
        EXPECT_EQ(Messages(), std::vector<std::string>{"Save OK"});
        EXPECT_EQ(after[nField], c.nStored);
        // Nothing else changed.
        ParamValues expected = before;
        expected[nField] = c.nStored;
        EXPECT_EQ(after, expected);
        const int nLabel =
            nField == PF_DRILL_DEPTH ? IDC_DEPTH_DRILL : anLabels[nField - PF_MILL_DEPTH_SP3];
        EXPECT_EQ(Text(nLabel).toStdString(), c.pszLabel);
        // The whole block went to the machine with the new depth.
        ASSERT_EQ(Codes(), std::vector<int>{CMD_WRITE_PARAMS});
        const auto sent = m_sim.GetParamBytes();
        // The depth is read back from the bytes the simulator actually received, not from the
        // settings.
        const ParamBlock block = DecodeParamBlock(sent.data());
        const WORD wDepth = nField == PF_DRILL_DEPTH ? block.wDrillDepth
                                                     : block.wMillDepth[nField - PF_MILL_DEPTH_SP3];
        EXPECT_EQ(wDepth, c.nStored);
        EXPECT_TRUE(g_Settings.m_bPollEnable);
    }

    // The refusal speaks the interface's language.
    ResetMachineWorkingValues();
    g_Settings.m_nLanguage = LANG_ENGLISH;
    m_messages.Clear();
    g_nMachPosZ = -25300;
    ASSERT_TRUE(Run(ID_SAVE_Z_SP4));
    EXPECT_EQ(Messages(), std::vector<std::string>{kRefusedEnglish});
    // g_Settings is shared, so the language is set back after the English refusal check.
    g_Settings.m_nLanguage = LANG_CHINESE;
}

TEST_F(ControlPanelTest, AFailedZStoreIsToldOnceAfterTheBracket)
{
    m_sim.SetFault(CControllerSim::Fault::Silent, CMD_WRITE_PARAMS, 0, 1);
    g_nMachPosZ = 25300;
    {
        // The store waits for a sequence holding the link, then fails.
        CSessionHolder holder(200ms);
        // The 200 ms hold has run out by the time Run returns, because the store waited for the
        // session.
        ASSERT_TRUE(Run(ID_SAVE_Z_SP6));
        EXPECT_TRUE(holder.Released());
    }
    // The failure is told once, after the bracket, with polling enabled again. A second store then
    // succeeds.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed"});
    EXPECT_TRUE(g_Settings.m_bPollEnable);
    m_messages.Clear();
    ASSERT_TRUE(Run(ID_SAVE_Z_SP6));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Save OK"});
}

TEST_F(ControlPanelTest, GoReplacesTheToolOnThePage)
{
    // The page gets two knife curves, one TOOL_MILL3 curve and a TOOL_MILL6 outline. Selecting
    // pieces then makes the page hold pieces before the conversion.
    Doc().PageCurves().push_back(MakeCurve(SquarePts(0, 0, 400), TOOL_KNIFE));
    Doc().PageCurves().push_back(MakeCurve({{0, 0}, {400, 400}}, TOOL_KNIFE));
    Doc().PageCurves().push_back(MakeCurve(SquarePts(1000, 0, 400), TOOL_MILL3));
    auto pOuter = MakeCurve(SquarePts(-500, -500, 3000), TOOL_MILL6);
    pOuter->m_bOutline = TRUE;
    Doc().PageCurves().push_back(std::move(pOuter));
    Run(ID_SEL_PIECE);
    ASSERT_FALSE(Doc().PagePieces().empty());
    const std::size_t nUndo = g_arrUndo.size();

    m_pPanel->ControlAs<QComboBox>(IDC_TO_TOOL)->setCurrentIndex(4); // SP5
    // Go switches back to curve selection, drops the pieces and adds one undo step. Sorted, the
    // tools then read TOOL_MILL3, TOOL_MILL5 twice and TOOL_MILL6, so the page holds two
    // TOOL_MILL5 curves where it held two knife curves.
    Click(ID_GO);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_TRUE(Frame().TopBar().GetCheck(ID_SEL_CURVE));
    EXPECT_TRUE(Doc().PagePieces().empty());
    std::vector<int> tools;
    for (const auto& pCurve : Doc().PageCurves())
        tools.push_back(pCurve->m_nTool);
    std::sort(tools.begin(), tools.end());
    EXPECT_EQ(tools, (std::vector<int>{TOOL_MILL3, TOOL_MILL5, TOOL_MILL5, TOOL_MILL6}));
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    // Nothing went to the machine.
    EXPECT_TRUE(Codes().empty());
}

TEST_F(ControlPanelTest, ToolButtonsShowTheToolColoursAndFollowTheSettings)
{
    // Button i shows the number i+1 and takes tool i+1's colour as both its normal and its active
    // background.
    for (int i = 0; i < 7; ++i)
    {
        const auto* pButton = m_pPanel->ControlAs<CButtonClr>(ID_TOOL_SP1 + i);
        EXPECT_EQ(pButton->text(), QString::number(i + 1));
        EXPECT_EQ(pButton->GetBkColor(), g_ClrSet.ToolColor(i + 1));
        EXPECT_EQ(pButton->GetActiveBkColor(), g_ClrSet.ToolColor(i + 1));
    }
    g_ClrSet.m_clrSP3 = RGB(10, 20, 30);
    g_ClrSet.m_clrSP7 = RGB(250, 240, 230);
    // The buttons update only on the ToolColorsChanged notice, so it is emitted after the colours
    // change and before the checks.
    emit CSettingsNotices::Of(Frame()).ToolColorsChanged();
    EXPECT_EQ(m_pPanel->ControlAs<CButtonClr>(ID_TOOL_SP3)->GetBkColor(), RGB(10, 20, 30));
    EXPECT_EQ(m_pPanel->ControlAs<CButtonClr>(ID_TOOL_SP3)->GetActiveBkColor(), RGB(10, 20, 30));
    EXPECT_EQ(m_pPanel->ControlAs<CButtonClr>(ID_TOOL_SP7)->GetBkColor(), RGB(250, 240, 230));
    // The number stays readable: light on a dark colour, dark on a light one.
    EXPECT_EQ(m_pPanel->ControlAs<CButtonClr>(ID_TOOL_SP3)->GetFgColor(), RGB(255, 255, 255));
    EXPECT_EQ(m_pPanel->ControlAs<CButtonClr>(ID_TOOL_SP7)->GetFgColor(), RGB(0, 0, 0));
}

TEST(ControlPanelTranslation, ThePanelIsEnglishInLanguageOne)
{
    CSettingsScope scope;
    // The English texts come from this translator. It is installed before the frame is built and
    // removed only after the frame and document are gone.
    QTranslator translator;
    ASSERT_TRUE(translator.load(QString::fromUtf8(TAVI_TRANSLATION)));
    QCoreApplication::installTranslator(&translator);
    g_Settings.m_nLanguage = LANG_ENGLISH;
    g_bMachineConnected = 0;
    {
        // The document and frame are built directly, with the splash disabled, rather than through
        // a fixture.
        CSplashWnd::EnableSplash(FALSE);
        CTAVIDoc doc;
        CMainFrame frame(&doc);
        auto* pPanel = qobject_cast<CMyDlgBar*>(frame.ControlPanel());
        ASSERT_NE(pPanel, nullptr);
        // One timer step fills in the state and depth texts before they are collected.
        pPanel->OnTimer();
        QStringList texts;
        // Labels, button texts and tooltips, and group titles are gathered. None may hold Chinese,
        // and a few expected English texts must be among them.
        for (const QLabel* p : pPanel->findChildren<QLabel*>())
            texts << p->text();
        for (const QAbstractButton* p : pPanel->findChildren<QAbstractButton*>())
            texts << p->text() << p->toolTip();
        for (const CXPGroupBox* p : pPanel->findChildren<CXPGroupBox*>())
            texts << p->Title();
        for (const QString& str : texts)
            EXPECT_FALSE(HasChinese(str)) << str.toStdString();
        EXPECT_TRUE(texts.contains("Not connected"));
        EXPECT_TRUE(texts.contains("Axis Control"));
        EXPECT_TRUE(texts.contains("Save Z Position"));
        EXPECT_TRUE(texts.contains("Mill:13.0mm"));
        // The frame is destroyed before the document, in reverse declaration order, so the
        // document's notify hook is cleared first.
        doc.SetNotify(nullptr);
    }
    QCoreApplication::removeTranslator(&translator);
}
} // namespace
