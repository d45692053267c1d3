/*
 * Builds the constant menu tables as flat arrays of CMenuItem, where nesting is expressed only by
 * order: a Popup entry opens a submenu and the next unmatched End closes it. Each array starts
 * with one Popup and ends with the End that closes it. kMenus pairs each resource id with its
 * array. MenuResources hands out all of them, and FindMenuResource looks one up by id. Everything
 * is constexpr data in static storage, so the spans and pointers that come out stay valid for the
 * whole run.
 */
#include "app/commands/MenuTable.h"

#include <algorithm>

#include "app/commands/CommandIds.h"

namespace
{
// An entry with both texts null, which falls back to the command's own text from the command
// table.
constexpr CMenuItem Cmd(int nId)
{
    return {CMenuItem::Command, nId, nullptr, nullptr};
}
// An entry whose texts replace the command's own text. The piece menu uses this for ID_COPY to
// show a caption with its Ctrl+C shortcut.
constexpr CMenuItem Cmd(int nId, const char* pszText, const char* pszTextEn)
{
    return {CMenuItem::Command, nId, pszText, pszTextEn};
}
constexpr CMenuItem Popup(const char* pszText, const char* pszTextEn)
{
    return {CMenuItem::Popup, 0, pszText, pszTextEn};
}
// Only the kind is set; the id and both texts keep their defaults of 0 and null.
constexpr CMenuItem kSep{CMenuItem::Separator};
constexpr CMenuItem kEnd{CMenuItem::End};

// The nested "Add Special Figures" popup needs its own kEnd before the File menu's separator;
// otherwise its remaining entries would land inside it and the File popup would never close at the
// right place.
constexpr CMenuItem kMainMenu[] = {
    Popup("文件(&F)", "&File"),
    kSep,
    Cmd(ID_IMPORT_PLT_PAPERCUT),
    Cmd(ID_IMPORT_PLT),
    kSep,
    Cmd(ID_IMPORT_DXF),
    kSep,
    Cmd(ID_FILE_SAVE_AS),
    kSep,
    Popup("添加特殊图形", "Add &Special Figures"),
    Cmd(ID_SERPENTINE),
    Cmd(ID_DRILL_ARRAY),
    Cmd(ID_MILL_PEN_TEST),
    Cmd(ID_KNIFE_PEN_TEST),
    kEnd,
    kSep,
    Cmd(ID_EXPORT_PLT),
    Cmd(ID_APP_EXIT),
    kEnd,
    Popup("Language(&L)", "&Language"),
    Cmd(ID_LANG_CHINESE),
    Cmd(ID_LANG_ENGLISH),
    kEnd,
    Popup("设置(&S)", "&Settings"),
    Cmd(ID_SOFTWARE_SETTINGS),
    Cmd(ID_MACHINE_SETTINGS),
    kEnd,
    Popup("页面(&P)", "&Page"),
    Cmd(ID_PAGE1),
    Cmd(ID_PAGE2),
    Cmd(ID_PAGE3),
    Cmd(ID_PAGE4),
    Cmd(ID_PAGE5),
    kEnd,
    Popup("帮助(&H)", "&Help"),
    Cmd(ID_APP_ABOUT),
    Cmd(ID_HELP_MANUAL),
    Cmd(ID_HELP_VIDEO),
    kEnd,
};

constexpr CMenuItem kListMenu[] = {
    Popup("RMENU_LIST", "RMENU_LIST"),
    Cmd(ID_CLEAR_LIST),
    kEnd,
};

// Mirror and Rotate are nested popups, each closed by its own kEnd. The final kEnd closes the
// outer RMENU_PIECE popup.
constexpr CMenuItem kPieceMenu[] = {
    Popup("RMENU_PIECE", "RMENU_PIECE"),
    Cmd(ID_VIEW_CURVE_MODE),
    Cmd(ID_COPY, "复制(&C)\tCtrl+C", "&Copy\tCtrl+C"),
    Cmd(ID_PIECES_TO_LIST),
    Cmd(ID_ADD_FRAME_V3),
    Cmd(ID_ADD_FRAME_V2),
    Cmd(ID_ADD_FRAME_V1),
    Cmd(ID_DELETE_PIECES),
    Popup("镜像(&M)", "&Mirror"),
    Cmd(ID_PIECE_MIRROR_COPY),
    Cmd(ID_PIECE_MIRROR),
    kEnd,
    Popup("旋转(&R)", "&Rotate"),
    Cmd(ID_PIECE_ROTATE_1_CCW),
    Cmd(ID_PIECE_ROTATE_90_CCW),
    Cmd(ID_PIECE_ROTATE_CCW_BY),
    Cmd(ID_PIECE_ROTATE_1_CW),
    Cmd(ID_PIECE_ROTATE_90_CW),
    Cmd(ID_PIECE_ROTATE_CW_BY),
    kEnd,
    Cmd(ID_ALL_PIECES_TO_LIST),
    Cmd(ID_DELETE_ALL_PIECES),
    kEnd,
};

constexpr CMenuItem kLineMenu[] = {
    Popup("RMENU_LINE", "RMENU_LINE"),
    Cmd(ID_VIEW_PIECE_MODE),
    kSep,
    Cmd(ID_AUTO_OUTLINE),
    kSep,
    Popup("刀补", "&Compensation"),
    Cmd(ID_COMP_NONE),
    Cmd(ID_COMP_OUTSIDE),
    Cmd(ID_COMP_INSIDE),
    kEnd,
    kSep,
    Cmd(ID_BREAK_AT_CROSSINGS),
    Cmd(ID_BREAK_ALONG_CURVE),
    Cmd(ID_BREAK_AT_ANGLE),
    kSep,
    Cmd(ID_COPY),
    kSep,
    Cmd(ID_ADD_FRAME_V3),
    Cmd(ID_ADD_FRAME_V2),
    Cmd(ID_ADD_FRAME_V1),
    Cmd(ID_OPTIMIZE_MILL_PATH),
    Cmd(ID_SLOT_AND_OPTIMIZE),
    Cmd(ID_MAKE_SLOT),
    kSep,
    Cmd(ID_ALL_CLOCKWISE),
    Cmd(ID_ALL_COUNTERCLOCKWISE),
    Cmd(ID_FORCE_CLOSE),
    Cmd(ID_REVERSE_CURVES),
    Cmd(ID_MERGE_CURVES),
    Cmd(ID_SET_START_POINT),
    Cmd(ID_EXTEND_CURVE),
    Cmd(ID_DELETE_CURVES),
    kEnd,
};

constexpr CMenuItem kSaveZMenu[] = {
    Popup("保存Z位置", "Save Z Position"),
    Cmd(ID_SAVE_Z_DRILL),
    Cmd(ID_SAVE_Z_SP3),
    Cmd(ID_SAVE_Z_SP4),
    Cmd(ID_SAVE_Z_SP5),
    Cmd(ID_SAVE_Z_SP6),
    kEnd,
};

constexpr CMenuItem kDrawToolMenu[] = {
    Popup("IDM_DRAWTOOL", "IDM_DRAWTOOL"),
    Cmd(ID_DRAW_LINE),
    Cmd(ID_DRAW_POLYLINE),
    Cmd(ID_DRAW_RECT),
    Cmd(ID_DRAW_ELLIPSE),
    Cmd(ID_ADD_DRILL),
    Cmd(ID_ADD_TEXT),
    Cmd(ID_ADD_SLOT),
    kEnd,
};

constexpr CMenuItem kSequenceMenu[] = {
    Popup("IDR_MENU_SEQ", "IDR_MENU_SEQ"),
    Cmd(ID_SET_PIECE_ORDER),
    Cmd(ID_SET_CURVE_ORDER),
    kEnd,
};

constexpr CMenuItem kToolsMenu[] = {
    Popup("工具", "Tools"),
    Cmd(ID_VIEW_CURVE_MODE),
    Cmd(ID_VIEW_PIECE_MODE),
    kEnd,
};

// The order here is the order MenuResources returns. FindMenuResource does not depend on it unless
// an id appears twice, in which case the first one wins.
constexpr CMenuResource kMenus[] = {
    {IDR_MAINFRAME, kMainMenu},    {RMENU_LIST, kListMenu},       {RMENU_PIECE, kPieceMenu},
    {RMENU_LINE, kLineMenu},       {IDR_MENU_SAVE_Z, kSaveZMenu}, {IDM_DRAWTOOL, kDrawToolMenu},
    {IDR_MENU_SEQ, kSequenceMenu}, {IDR_MENU_TOOLS, kToolsMenu},
};
} // namespace

std::span<const CMenuResource> MenuResources()
{
    // The array converts to a span over all eight resources without copying.
    return kMenus;
}

const CMenuResource* FindMenuResource(int nId)
{
    // A linear search, which is enough for a handful of entries. The returned pointer points into
    // static storage, so the caller never owns or frees it.
    const auto it = std::find_if(std::begin(kMenus), std::end(kMenus),
                                 [nId](const CMenuResource& menu) { return menu.nId == nId; });
    // An unknown id gives null, so the caller must check before reading items.
    return it == std::end(kMenus) ? nullptr : &*it;
}
