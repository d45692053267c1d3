// The menu resources: the main menu and the right-button and tool-bar popups, each entry
// naming a command of the command table. An entry shows the command's own text unless it
// gives one. Qt-free, so that the translation generator can read it too.
#pragma once

#include <span>

struct CMenuItem
{
    enum Kind
    {
        Command,   // nId; pszText/pszTextEn override the command's text when set
        Separator, //
        Popup,     // a submenu with caption pszText/pszTextEn, up to its End
        End,       // closes the innermost Popup
    };
    Kind kind;
    int nId = 0;
    const char* pszText = nullptr;
    const char* pszTextEn = nullptr;
};

struct CMenuResource
{
    int nId;
    std::span<const CMenuItem> items;
};

// Translation context of the captions and the entries' own texts.
constexpr const char* kMenuContext = "Menu";

std::span<const CMenuResource> MenuResources();
// The resource with that id, or null.
const CMenuResource* FindMenuResource(int nId);
