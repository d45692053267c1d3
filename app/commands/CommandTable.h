// The program's command vocabulary: every command id once, with its Chinese and English
// text, shortcut, icon, owner, enable/check rule and status-bar prompt. Menus, accelerators,
// tool-bar buttons, tool tips and prompts are built from these rows, and the English column
// becomes the translation of the Chinese one when the program is built. Qt-free, so that the
// translation generator can read it too.
#pragma once

#include <span>

// Who handles a command; also the routing order, first to last. The drawing view and the
// piece-list strip are both views: the strip's one command comes from its own menu.
enum class CmdOwner : int
{
    Panel,
    ToolBar,
    View,
    List,
    Doc,
    Frame,
    App,
};
constexpr int kCmdOwnerCount = 7;

// When a command is enabled and whether it carries a check mark.
enum class CmdRule : int
{
    Always,
    MachineReadyOrPaused,   // machine states 4 and 7
    MachineWorking,         // state 6
    MachineWorkingOrPaused, // states 6 and 7
    MachineNotBusy,         // every state but 6 and 7
    MachineReady,           // state 4
    CheckLanguageChinese,   // check mark while the language setting is 0
    CheckLanguageEnglish,   // check mark while the language setting is 1
};

struct CCommandInfo
{
    int nId;
    // The Chinese text is the source text of the translation; a menu text keeps its
    // mnemonic and, after a tab, the shortcut hint it shows.
    const char* pszText;
    const char* pszTextEn;
    const char* pszShortcut; // portable key-sequence text; "" when none
    const char* pszIcon;     // icon resource number ("165"); "" when none
    CmdOwner owner;
    CmdRule rule;
    // The status-bar prompt, then "\n" and the tool tip; "" when none.
    const char* pszPrompt;
    const char* pszPromptEn;
};

// Translation context of the command texts and prompts.
constexpr const char* kCommandContext = "Command";

std::span<const CCommandInfo> CommandTable();
// The row of a command id, or null.
const CCommandInfo* FindCommand(int nId);
