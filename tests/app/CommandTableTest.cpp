// The command vocabulary and its routing: every command declared once and reachable from a
// menu, a button or its accelerator; the accelerator table; the enable and check rules over
// the machine states; the routing order and the check right before a command runs.
#include <map>
#include <set>

#include <gtest/gtest.h>

#include <QKeySequence>

#include "app/commands/CommandIds.h"
#include "app/commands/CommandRouter.h"
#include "app/commands/CommandTable.h"
#include "app/commands/MenuTable.h"
#include "app/panel/MyTopDlgBar.h"
#include "geometry/Settings.h"
#include "machine/Protocol.h"
#include "tests/app/AppTestUtil.h"

namespace
{
// The commands of the control panel's buttons and switches.
const std::set<int> kPanelButtons = {
    ID_START,     ID_PAUSE,    ID_STOP,     ID_SET_TOOL_COMP, ID_SIMULATE, ID_GO_HOME,
    ID_SET_START, ID_VACUUM,   ID_SPINDLE,  ID_Z_TO_DRILL,    ID_PEN_DOWN, ID_KNIFE_DOWN,
    ID_SAVE_Z,    ID_GO,       ID_TOOL_SP1, ID_TOOL_SP2,      ID_TOOL_SP3, ID_TOOL_SP4,
    ID_TOOL_SP5,  ID_TOOL_SP6, ID_TOOL_SP7};

// Gathers the identifiers of every Command item across all menu resources; popup, end and any
// other item kinds are skipped, and the set folds an identifier that appears in several menus into
// one.
std::set<int> MenuCommandIds()
{
    std::set<int> ids;
    for (const CMenuResource& menu : MenuResources())
    {
        for (const CMenuItem& item : menu.items)
        {
            if (item.kind == CMenuItem::Command)
                ids.insert(item.nId);
        }
    }
    return ids;
}

// Each table entry must have a fresh identifier and two non-empty texts, and must be the very
// entry FindCommand returns (pointer equality, not an equal copy). The total is pinned at 107, so
// adding or removing a command means updating that count.
TEST(CommandTable, EveryCommandIsDeclaredOnceAndReachable)
{
    std::set<int> ids;
    for (const CCommandInfo& info : CommandTable())
    {
        SCOPED_TRACE(info.nId);
        EXPECT_TRUE(ids.insert(info.nId).second) << "declared twice";
        EXPECT_NE(*info.pszText, '\0');
        EXPECT_NE(*info.pszTextEn, '\0');
        EXPECT_EQ(FindCommand(info.nId), &info);
    }
    EXPECT_EQ(ids.size(), 107u);

    // Reachability is checked both ways. Every menu command must be in the table. Every table
    // command must sit in a menu, on the top bar or among kPanelButtons, or else carry a non-empty
    // shortcut.
    const std::set<int> menuIds = MenuCommandIds();
    for (const int nId : menuIds)
        EXPECT_TRUE(ids.count(nId)) << nId << " is in a menu but not in the table";
    for (const int nId : ids)
    {
        const CCommandInfo& info = *FindCommand(nId);
        const bool bOnBar =
            std::find(CMyTopDlgBar::kButtonIds.begin(), CMyTopDlgBar::kButtonIds.end(), nId) !=
            CMyTopDlgBar::kButtonIds.end();
        EXPECT_TRUE(menuIds.count(nId) || bOnBar || kPanelButtons.count(nId) || *info.pszShortcut)
            << nId << " cannot be reached";
    }
    // An identifier that is not in the table yields nullptr rather than some other entry.
    EXPECT_EQ(FindCommand(4711), nullptr);
}

TEST(CommandTable, MenuResourcesHoldTheirPopups)
{
    // Expected command items per resource. The map's size must equal the resource count, so a
    // resource not listed here fails the size assertion before the loop runs.
    const std::map<int, std::size_t> expectedEntries = {
        {IDR_MAINFRAME, 22},  {RMENU_LIST, 1},   {RMENU_PIECE, 17}, {RMENU_LINE, 23},
        {IDR_MENU_SAVE_Z, 5}, {IDM_DRAWTOOL, 7}, {IDR_MENU_SEQ, 2}, {IDR_MENU_TOOLS, 2}};
    ASSERT_EQ(MenuResources().size(), expectedEntries.size());
    for (const auto& [nMenuId, nEntries] : expectedEntries)
    {
        SCOPED_TRACE(nMenuId);
        const CMenuResource* pMenu = FindMenuResource(nMenuId);
        ASSERT_NE(pMenu, nullptr);
        std::size_t nCommands = 0;
        // Depth follows the popup nesting: a Popup opens a level, an End closes one, and other
        // kinds leave it unchanged. Items Popup, Command, Command, End give depths 1, 1, 1, 0 and
        // two commands. An End before its Popup would drive the depth below zero.
        int nDepth = 0;
        for (const CMenuItem& item : pMenu->items)
        {
            nCommands += item.kind == CMenuItem::Command;
            nDepth += item.kind == CMenuItem::Popup ? 1 : (item.kind == CMenuItem::End ? -1 : 0);
            EXPECT_GE(nDepth, 0);
        }
        EXPECT_EQ(nDepth, 0) << "unbalanced popups";
        EXPECT_EQ(nCommands, nEntries);
        // A popup resource is one popup whose items the program shows.
        if (nMenuId != IDR_MAINFRAME)
        {
            EXPECT_EQ(pMenu->items.front().kind, CMenuItem::Popup);
            EXPECT_EQ(pMenu->items.back().kind, CMenuItem::End);
        }
    }
}

TEST(CommandTable, AcceleratorTableIsComplete)
{
    // The full expected mapping from shortcut text to command. Comparing whole maps at the end
    // catches a missing, an extra or a reassigned accelerator.
    const std::map<std::string, int> expected = {
        {"Ctrl+Y", ID_EDIT_REDO},      {"Ctrl+Z", ID_EDIT_UNDO},      {"Ctrl+O", ID_FILE_OPEN},
        {"Ctrl+S", ID_FILE_SAVE},      {"Ctrl+Q", ID_ADD_FRAME_V3},   {"Ctrl+W", ID_ADD_FRAME_V2},
        {"Ctrl+E", ID_ADD_FRAME_V1},   {"Ctrl+C", ID_COPY},           {"Ctrl+A", ID_SELECT_ALL},
        {"Ctrl+X", ID_PIECES_TO_LIST}, {"Ctrl+1", ID_TOOL_SP1},       {"Ctrl+2", ID_TOOL_SP2},
        {"Ctrl+3", ID_TOOL_SP3},       {"Ctrl+4", ID_TOOL_SP4},       {"Ctrl+5", ID_TOOL_SP5},
        {"Ctrl+6", ID_TOOL_SP6},       {"Ctrl+7", ID_TOOL_SP7},       {"D", ID_BREAK_AT_ANGLE},
        {"Y", ID_EXTEND_CURVE},        {"H", ID_MERGE_CURVES},        {"F", ID_REVERSE_CURVES},
        {"C", ID_MAKE_SLOT},           {"B", ID_FORCE_CLOSE},         {"N", ID_COMP_INSIDE},
        {"0", ID_COMP_NONE},           {"W", ID_COMP_OUTSIDE},        {"O", ID_OPTIMIZE_MILL_PATH},
        {"S", ID_SET_START_POINT},     {"P", ID_SLOT_AND_OPTIMIZE},   {"K", ID_PIECE_ROTATE_1_CCW},
        {"L", ID_PIECE_ROTATE_1_CW},   {",", ID_PIECE_ROTATE_90_CCW}, {".", ID_PIECE_ROTATE_90_CW},
        {"F1", ID_SEL_CURVE},          {"F2", ID_SEL_PIECE},          {"F3", ID_MEASURE},
        {"F4", ID_SEQUENCE_MENU},      {"F5", ID_DRAW_TOOL_MENU},     {"Space", ID_ZOOM_ALL},
    };
    std::map<std::string, int> actual;
    for (const CCommandInfo& info : CommandTable())
    {
        if (!*info.pszShortcut)
            continue;
        // emplace fails when a shortcut text is already taken, which flags two commands sharing
        // one accelerator. The text must also parse with QKeySequence as exactly one key
        // combination whose key is known.
        EXPECT_TRUE(actual.emplace(info.pszShortcut, info.nId).second) << info.pszShortcut;
        const QKeySequence keys(QString::fromLatin1(info.pszShortcut));
        EXPECT_EQ(keys.count(), 1) << info.pszShortcut;
        EXPECT_NE(keys[0].key(), Qt::Key_unknown) << info.pszShortcut;
    }
    EXPECT_EQ(actual, expected);
    // The main menu's own entries carry no accelerator.
    for (const int nId : {ID_IMPORT_PLT, ID_EXPORT_PLT, ID_PAGE1, ID_APP_EXIT, ID_LANG_ENGLISH})
        EXPECT_STREQ(FindCommand(nId)->pszShortcut, "");
}

TEST(CommandRules, EnableRulesFollowTheMachineState)
{
    // Every command gets a no-op handler under its declared owner, so a disabled result can only
    // come from the state rules, never from a missing handler.
    CSettingsScope scope;
    CCommandRouter router;
    for (const CCommandInfo& info : CommandTable())
        router.Handlers(info.owner).Add(info.nId, [] {});

    struct Case
    {
        int nId;
        bool b255, b4, b6, b7;
    };
    const Case aCases[] = {
        {ID_START, false, true, false, true},
        {ID_SET_START, false, true, false, true},
        {ID_GO_HOME, false, true, false, true},
        {ID_VACUUM, false, true, false, true},
        {ID_SPINDLE, false, true, false, true},
        {ID_Z_TO_DRILL, false, true, false, true},
        {ID_PEN_DOWN, false, true, false, true},
        {ID_KNIFE_DOWN, false, true, false, true},
        {ID_PAUSE, false, false, true, false},
        {ID_STOP, false, false, true, true},
        {ID_MACHINE_SETTINGS, true, true, false, false},
        {ID_SIMULATE, true, true, false, false},
        {ID_SAVE_Z, false, true, false, false},
        {ID_SET_TOOL_COMP, true, true, true, true},
        {ID_GO, true, true, true, true},
        {ID_SEL_CURVE, true, true, true, true},
        {ID_TOOL_SP3, true, true, true, true},
    };
    // Each machine state is paired with the Case member holding its expected flag, which is read
    // through c.*pExpected. For example, ID_PAUSE is enabled only in MS_WORKING, and ID_STOP in
    // MS_WORKING and MS_PAUSED.
    const std::pair<int, bool Case::*> aStates[] = {{MS_DISCONNECTED, &Case::b255},
                                                    {MS_READY, &Case::b4},
                                                    {MS_WORKING, &Case::b6},
                                                    {MS_PAUSED, &Case::b7}};
    for (const auto& [nState, pExpected] : aStates)
    {
        g_nMachineState = static_cast<BYTE>(nState);
        for (const Case& c : aCases)
        {
            SCOPED_TRACE(testing::Message() << "state " << nState << ", command " << c.nId);
            EXPECT_EQ(router.QueryState(c.nId).m_bEnabled, c.*pExpected);
        }
    }
    // g_nMachineState is global, so it is set back for the tests that follow.
    g_nMachineState = MS_DISCONNECTED;
}

TEST(CommandRules, LanguageItemsCarryTheirCheckMarks)
{
    CSettingsScope scope;
    CCommandRouter router;
    router.Register(ID_LANG_CHINESE, [] {});
    router.Register(ID_LANG_ENGLISH, [] {});
    router.Register(ID_PAGE1, [] {});
    // Rows are the language values 0, 1 and 2; columns are the checks of ID_LANG_CHINESE and
    // ID_LANG_ENGLISH. Each language item is checked only in its own language and neither is
    // checked in language 2, while ID_PAGE1 stays at -1 throughout.
    const int aExpected[][2] = {{1, 0}, {0, 1}, {0, 0}};
    for (int nLanguage = 0; nLanguage < 3; ++nLanguage)
    {
        SCOPED_TRACE(nLanguage);
        g_Settings.m_nLanguage = nLanguage;
        EXPECT_EQ(router.QueryState(ID_LANG_CHINESE).m_nCheck, aExpected[nLanguage][0]);
        EXPECT_EQ(router.QueryState(ID_LANG_ENGLISH).m_nCheck, aExpected[nLanguage][1]);
        EXPECT_EQ(router.QueryState(ID_PAGE1).m_nCheck, -1);
    }
}

TEST(CommandRouter, FirstTargetInRoutingOrderWinsAndUnhandledIsDisabled)
{
    // With no handler anywhere, the command is disabled and Execute refuses it.
    CCommandRouter router;
    std::vector<std::string> ran;
    EXPECT_FALSE(router.QueryState(ID_FILE_OPEN).m_bEnabled);
    EXPECT_FALSE(router.Execute(ID_FILE_OPEN));

    router.Handlers(CmdOwner::App).Add(ID_FILE_OPEN, [&] { ran.push_back("app"); });
    EXPECT_TRUE(router.QueryState(ID_FILE_OPEN).m_bEnabled);
    // Register puts the handler in the Frame set, which FindTarget then prefers over App, so the
    // app handler never runs. A Panel handler added later takes precedence over Frame, which makes
    // the order shown Panel, then Frame, then App.
    router.Register(ID_FILE_OPEN, [&] { ran.push_back("frame"); });
    EXPECT_EQ(router.FindTarget(ID_FILE_OPEN), &router.Handlers(CmdOwner::Frame));
    EXPECT_TRUE(router.Execute(ID_FILE_OPEN));
    router.Handlers(CmdOwner::Panel).Add(ID_FILE_OPEN, [&] { ran.push_back("panel"); });
    EXPECT_TRUE(router.Execute(ID_FILE_OPEN));
    EXPECT_EQ(ran, (std::vector<std::string>{"frame", "panel"}));

    // Another target can take an owner's place.
    class CTarget : public ICommandTarget
    {
    public:
        bool HasHandler(int nId) const override { return nId == ID_FILE_OPEN; }
        void UpdateState(CCmdUI& cmdUI) const override { cmdUI.Enable(m_bEnabled); }
        void Run(int) override { ++m_nRuns; }
        bool m_bEnabled = true;
        int m_nRuns = 0;
    } bar;
    // An outside target stands in for the Panel owner's handler set. Execute asks its UpdateState
    // first and calls Run only when that enabled the command, so disabling it makes Execute return
    // false with the run count unchanged. Passing nullptr brings back the panel's own handler.
    router.SetTarget(CmdOwner::Panel, &bar);
    EXPECT_TRUE(router.Execute(ID_FILE_OPEN));
    EXPECT_EQ(bar.m_nRuns, 1);
    bar.m_bEnabled = false;
    EXPECT_FALSE(router.Execute(ID_FILE_OPEN));
    EXPECT_EQ(bar.m_nRuns, 1);
    router.SetTarget(CmdOwner::Panel, nullptr);
    EXPECT_TRUE(router.Execute(ID_FILE_OPEN));
    EXPECT_EQ(ran.back(), "panel");
}

TEST(CommandRouter, StateIsCheckedAgainRightBeforeACommandRuns)
{
    CSettingsScope scope;
    CCommandRouter router;
    int nStarts = 0;
    int nAfter = 0;
    router.Register(ID_START, [&] { ++nStarts; });
    // The after-command callback is counted to show it fires only for commands that actually ran.
    router.SetAfterCommand([&](int) { ++nAfter; });
    g_nMachineState = MS_READY;
    EXPECT_TRUE(router.QueryState(ID_START).m_bEnabled);
    // The machine started working after the button was last refreshed.
    g_nMachineState = MS_WORKING;
    // Execute evaluates the rule again at call time instead of trusting the state queried earlier.
    // In MS_WORKING, ID_START is refused and neither the handler nor the after-command callback
    // runs; MS_PAUSED lets it run once.
    EXPECT_FALSE(router.Execute(ID_START));
    EXPECT_EQ(nStarts, 0);
    g_nMachineState = MS_PAUSED;
    EXPECT_TRUE(router.Execute(ID_START));
    EXPECT_EQ(nStarts, 1);
    EXPECT_EQ(nAfter, 1);
    // A handler can refine the state the rule gives.
    router.Register(
        ID_PAUSE, [&] { ++nStarts; }, [](CCmdUI& cmdUI) { cmdUI.Enable(false); });
    // MS_WORKING enables ID_PAUSE by rule, but the update function registered with the handler
    // disables it, and Execute honours that.
    g_nMachineState = MS_WORKING;
    EXPECT_FALSE(router.Execute(ID_PAUSE));
    g_nMachineState = MS_DISCONNECTED;
}
} // namespace
