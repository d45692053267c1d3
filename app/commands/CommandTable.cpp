/*
 * Declares every command of the program in one constant array, grouped by where the commands
 * appear. Each entry gives the id, texts in both languages, a shortcut, a numeric string, an
 * owner, a rule and prompts in both languages. CCommandActions makes an accelerator for each entry
 * with a shortcut, and builds menu and button texts and status prompts from the entry.
 * CCommandRouter files each handler under the entry's owner and applies the entry's rule before
 * the handler's own update.
 */
#include "app/commands/CommandTable.h"

#include <algorithm>
#include <array>

#include "app/commands/CommandIds.h"

namespace
{
using O = CmdOwner;
using R = CmdRule;

// clang-format off
constexpr CCommandInfo kCommands[] = {
    // File menu.
    {ID_IMPORT_PLT_PAPERCUT, "导入plt(切纸模式)", "Import PLT (Paper-Cut Mode)...", "", "", O::Frame, R::Always,
     "读取plt文件(切纸模式)\n读取plt文件(切纸模式)", "Read a plot file in paper-cut mode\nImport PLT (paper-cut mode)"},
    {ID_IMPORT_PLT, "导入plt", "Import PLT...", "", "", O::Frame, R::Always,
     "读取plt文件\n读取plt文件", "Read a plot file\nImport PLT"},
    {ID_IMPORT_DXF, "导入dxf", "Import DXF...", "", "", O::Frame, R::Always, "", ""},
    {ID_FILE_SAVE_AS, "模版工程另存为", "Save Project As...", "", "", O::Doc, R::Always,
     "用新名称保存工程文件\n另存为", "Save the project under a new name\nSave As"},
    {ID_SERPENTINE, "蛇形线", "Serpentine Line...", "", "", O::Frame, R::Always, "", ""},
    {ID_DRILL_ARRAY, "钻孔点阵", "Drill Array...", "", "", O::Frame, R::Always, "", ""},
    {ID_MILL_PEN_TEST, "铣刀与笔重合测试图形", "Mill and Pen Alignment Test", "", "", O::Frame, R::Always, "", ""},
    {ID_KNIFE_PEN_TEST, "刀笔重合测试图形", "Knife and Pen Alignment Test", "", "", O::Frame, R::Always, "", ""},
    {ID_EXPORT_PLT, "输出当前页为PLT文件", "Export Page as PLT...", "", "", O::Frame, R::Always, "", ""},
    {ID_APP_EXIT, "退出(&X)", "E&xit", "", "", O::App, R::Always,
     "退出程序;提示保存工程\n退出", "Quit the program; asks to save the project\nExit"},

    // Language, settings, pages, help.
    {ID_LANG_CHINESE, "简体中文", "简体中文", "", "", O::Frame, R::CheckLanguageChinese, "", ""},
    {ID_LANG_ENGLISH, "English", "English", "", "", O::Frame, R::CheckLanguageEnglish, "", ""},
    {ID_SOFTWARE_SETTINGS, "软件设置(&S)", "&Software Settings...", "", "", O::Frame, R::Always, "", ""},
    {ID_MACHINE_SETTINGS, "机器设置(&M)", "&Machine Settings...", "", "", O::Frame, R::MachineNotBusy, "", ""},
    {ID_PAGE1, "第01页", "Page 01", "", "", O::Frame, R::Always, "", ""},
    {ID_PAGE2, "第02页", "Page 02", "", "", O::Frame, R::Always, "", ""},
    {ID_PAGE3, "第03页", "Page 03", "", "", O::Frame, R::Always, "", ""},
    {ID_PAGE4, "第04页", "Page 04", "", "", O::Frame, R::Always, "", ""},
    {ID_PAGE5, "第05页", "Page 05", "", "", O::Frame, R::Always, "", ""},
    {ID_APP_ABOUT, "关于 TV(&A)...", "&About TV...", "", "", O::App, R::Always,
     "显示程序信息和版本号\n关于", "Show the program's information and version\nAbout"},
    {ID_HELP_MANUAL, "使用说明(&M)", "User &Manual", "", "", O::Frame, R::Always, "", ""},
    {ID_HELP_VIDEO, "观看操作视频(&V)", "Operation &Video", "", "", O::Frame, R::Always, "", ""},

    // Right-button menu of curve selection.
    {ID_VIEW_PIECE_MODE, "选片模式", "Piece Selection Mode", "", "", O::View, R::Always, "", ""},
    {ID_AUTO_OUTLINE, "自动识别外轮廓", "Find Outer Contours", "", "", O::View, R::Always, "", ""},
    {ID_COMP_NONE, "取消刀补\t0", "No Compensation\t0", "0", "", O::View, R::Always, "", ""},
    {ID_COMP_OUTSIDE, "设为外刀补(外切)\tW", "Outside Compensation\tW", "W", "", O::View, R::Always,
     "闭合曲线外扩\n闭合曲线外扩", "Offset closed curves outwards\nOutside compensation"},
    {ID_COMP_INSIDE, "设为内刀补(内切)\tN", "Inside Compensation\tN", "N", "", O::View, R::Always,
     "闭合曲线内缩\n闭合曲线内缩", "Offset closed curves inwards\nInside compensation"},
    {ID_BREAK_AT_CROSSINGS, "交点处打断", "Break at Intersections", "", "", O::View, R::Always, "", ""},
    {ID_BREAK_ALONG_CURVE, "沿选中曲线打断", "Break Along Selected Curve", "", "", O::View, R::Always, "", ""},
    {ID_BREAK_AT_ANGLE, "曲线按角度打断(&D)", "Break at &Angles", "D", "", O::View, R::Always,
     "按角度打断(快捷键D)\n按角度打断(快捷键D)", "Break curves at sharp angles (D)\nBreak at angles (D)"},
    {ID_COPY, "复制\tCtrl+C", "Copy\tCtrl+C", "Ctrl+C", "", O::View, R::Always,
     "复制(Ctrl+C)\n复制(Ctrl+C)", "Copy (Ctrl+C)\nCopy (Ctrl+C)"},
    {ID_ADD_FRAME_V3, "增加外框(V3)(卡槽位置灵活)\tCtrl+Q", "Add Frame V3 (Free Slot Positions)\tCtrl+Q", "Ctrl+Q", "",
     O::View, R::Always, "添加外框(V3)\n添加外框(V3)", "Add an outer frame (V3)\nAdd frame (V3)"},
    {ID_ADD_FRAME_V2, "增加外框 (V2)\tCtrl+W", "Add Frame V2\tCtrl+W", "Ctrl+W", "", O::View, R::Always,
     "添加外框(V2)\n添加外框(V2)", "Add an outer frame (V2)\nAdd frame (V2)"},
    {ID_ADD_FRAME_V1, "增加外框 (V1)\tCtrl+E", "Add Frame V1\tCtrl+E", "Ctrl+E", "", O::View, R::Always,
     "添加外框(V1)\n添加外框(V1)", "Add an outer frame (V1)\nAdd frame (V1)"},
    {ID_OPTIMIZE_MILL_PATH, "优化铣刀路径(&O)\tO", "&Optimize Milling Path\tO", "O", "", O::View, R::Always, "", ""},
    {ID_SLOT_AND_OPTIMIZE, "开槽并优化路径(开菱槽)(&P)\tP", "Slot and O&ptimize Path (Diamond Slots)\tP", "P", "",
     O::View, R::Always, "", ""},
    {ID_MAKE_SLOT, "选中曲线变为开槽(&C)\tC", "Make S&lots of Selected Curves\tC", "C", "", O::View, R::Always,
     "选中曲线变为开槽(快捷键C)\n选中曲线变为开槽(快捷键C)", "Turn the selected curves into slots (C)\nMake slots (C)"},
    {ID_ALL_CLOCKWISE, "全部转换成顺时针", "Make All Clockwise", "", "", O::View, R::Always, "", ""},
    {ID_ALL_COUNTERCLOCKWISE, "全部转换成逆时针", "Make All Counter-Clockwise", "", "", O::View, R::Always, "", ""},
    {ID_FORCE_CLOSE, "强制闭合(&B)\tB", "Force Close\tB", "B", "", O::View, R::Always,
     "曲线强制闭合(首尾相连)\n曲线强制闭合(首尾相连)", "Close the curves, joining end to start\nForce close"},
    {ID_REVERSE_CURVES, "选中曲线反向(&F)\tF", "&Flip Direction\tF", "F", "", O::View, R::Always,
     "选中曲线反向快捷键F)\n选中曲线反向(快捷键F)", "Reverse the direction of the selected curves (F)\nFlip direction (F)"},
    {ID_MERGE_CURVES, "曲线合并(首尾相连)(&H)\tH", "Join Curves End to End\tH", "H", "", O::View, R::Always,
     "将选中的线段合并成一条曲线(快捷键H)\n将选中的线段合并成一条曲线(快捷键H)",
     "Join the selected segments into one curve (H)\nJoin curves (H)"},
    {ID_SET_START_POINT, "设为起点(&S)\tS", "Set as &Start Point\tS", "S", "", O::View, R::Always,
     "设置闭合曲线起始点", "Set where a closed curve starts"},
    {ID_EXTEND_CURVE, "曲线延长或缩短(&Y)\tY", "Extend or Shorten Curve\tY", "Y", "", O::View, R::Always,
     "非闭合曲线延长或者缩短\n非闭合曲线延长或者缩短", "Extend or shorten open curves\nExtend or shorten"},
    {ID_DELETE_CURVES, "删除选中的曲线\tDEL", "Delete Selected Curves\tDel", "", "", O::View, R::Always, "", ""},

    // Right-button menu of piece selection.
    {ID_VIEW_CURVE_MODE, "选线模式", "Curve Selection Mode", "", "", O::View, R::Always, "", ""},
    {ID_PIECES_TO_LIST, "选中裁片放回列表\tCtrl+X", "Return Selected Pieces to List\tCtrl+X", "Ctrl+X", "",
     O::View, R::Always, "裁片放回列表\n裁片放回列表", "Return the selected pieces to the list\nReturn to list"},
    {ID_DELETE_PIECES, "删除选中裁片\tDEL", "Delete Selected Pieces\tDel", "", "", O::View, R::Always, "", ""},
    {ID_PIECE_MIRROR_COPY, "镜像(创建副本)(&C)\t", "Mirror a &Copy", "", "", O::View, R::Always,
     "裁片复制后镜像\n裁片复制后镜像", "Mirror a copy of the selected pieces\nMirror a copy"},
    {ID_PIECE_MIRROR, "镜像(&M)\t", "&Mirror", "", "", O::View, R::Always,
     "裁片镜像\n裁片镜像", "Mirror the selected pieces\nMirror"},
    {ID_PIECE_ROTATE_1_CCW, "逆时针旋转1度\t(快捷键K)", "Rotate 1° Counter-Clockwise\tK", "K", "", O::View, R::Always,
     "裁片逆时针旋转1度(k)\n裁片逆时针旋转1度(k)", "Rotate the pieces 1° counter-clockwise (K)\nRotate 1° counter-clockwise (K)"},
    {ID_PIECE_ROTATE_90_CCW, "逆时针旋转90度\t(快捷键,)", "Rotate 90° Counter-Clockwise\t,", ",", "", O::View, R::Always,
     "裁片旋转90度(,)\n裁片旋转90度(,)", "Rotate the pieces 90° counter-clockwise (,)\nRotate 90° (,)"},
    {ID_PIECE_ROTATE_CCW_BY, "逆时针旋转(输入角度)", "Rotate Counter-Clockwise by...", "", "", O::View, R::Always, "", ""},
    {ID_PIECE_ROTATE_1_CW, "顺时针旋转1度\t(快捷键L)", "Rotate 1° Clockwise\tL", "L", "", O::View, R::Always,
     "裁片顺时针旋转1度(l)\n裁片顺时针旋转1度(l)", "Rotate the pieces 1° clockwise (L)\nRotate 1° clockwise (L)"},
    {ID_PIECE_ROTATE_90_CW, "顺时针旋转90度\t(快捷键.)", "Rotate 90° Clockwise\t.", ".", "", O::View, R::Always, "", ""},
    {ID_PIECE_ROTATE_CW_BY, "顺时针旋转(输入角度)", "Rotate Clockwise by...", "", "", O::View, R::Always, "", ""},
    {ID_ALL_PIECES_TO_LIST, "所有裁片放回列表", "Return All Pieces to List", "", "", O::View, R::Always, "", ""},
    {ID_DELETE_ALL_PIECES, "删除所有裁片", "Delete All Pieces", "", "", O::View, R::Always,
     "清空当前页中的裁片\n清空当前页中的裁片", "Delete every piece of the current page\nDelete all pieces"},

    // Piece list, stored depths, drawing tools, order.
    {ID_CLEAR_LIST, "清空列表(&Q)", "&Clear List", "", "", O::List, R::Always, "", ""},
    {ID_SAVE_Z_DRILL, "存为钻孔位置", "Save as Drilling Depth", "", "", O::Panel, R::Always, "", ""},
    {ID_SAVE_Z_SP3, "存为SP3位置", "Save as SP3 Depth", "", "", O::Panel, R::Always, "", ""},
    {ID_SAVE_Z_SP4, "存为SP4位置", "Save as SP4 Depth", "", "", O::Panel, R::Always, "", ""},
    {ID_SAVE_Z_SP5, "存为SP5位置", "Save as SP5 Depth", "", "", O::Panel, R::Always, "", ""},
    {ID_SAVE_Z_SP6, "存为SP6位置", "Save as SP6 Depth", "", "", O::Panel, R::Always, "", ""},
    {ID_DRAW_LINE, "绘制线段", "Draw Line", "", "181", O::Frame, R::Always, "", ""},
    {ID_DRAW_POLYLINE, "绘制折线", "Draw Polyline", "", "182", O::Frame, R::Always, "", ""},
    {ID_DRAW_RECT, "绘制矩形", "Draw Rectangle", "", "183", O::Frame, R::Always, "", ""},
    {ID_DRAW_ELLIPSE, "绘制椭圆", "Draw Ellipse", "", "184", O::Frame, R::Always, "", ""},
    {ID_ADD_DRILL, "添加钻孔", "Add Drill Holes", "", "185", O::Frame, R::Always, "", ""},
    {ID_ADD_TEXT, "添加文字", "Add Text", "", "186", O::Frame, R::Always, "", ""},
    {ID_ADD_SLOT, "添加卡槽", "Add Slot", "", "229", O::Frame, R::Always, "", ""},
    {ID_SET_PIECE_ORDER, "设置裁片顺序", "Set Piece Order", "", "178", O::Frame, R::Always, "", ""},
    {ID_SET_CURVE_ORDER, "设置曲线顺序", "Set Curve Order", "", "177", O::Frame, R::Always, "", ""},

    // Tool bar, left to right as the bar shows them.
    {ID_IMPORT_FILE, "导入plt dxf...", "import plt dxf...", "", "225", O::Frame, R::Always, "", ""},
    {ID_FILE_NEW, "新建模版工程文件", "New", "", "164", O::App, R::Always,
     "新建工程文件\n新建", "Start a new project\nNew"},
    {ID_FILE_OPEN, "打开模版工程文件", "Open", "Ctrl+O", "165", O::Frame, R::Always,
     "打开工程文件\n打开", "Open a project\nOpen"},
    {ID_FILE_SAVE, "保存模版工程", "Save", "Ctrl+S", "166", O::Doc, R::Always,
     "保存工程文件\n保存", "Save the project\nSave"},
    {ID_EDIT_UNDO, "撤销", "Undo", "Ctrl+Z", "169", O::Doc, R::Always,
     "撤销上一次操作\n撤销", "Undo the last change\nUndo"},
    {ID_EDIT_REDO, "重做", "Redo", "Ctrl+Y", "168", O::Doc, R::Always,
     "重做上次撤销的操作\n重做", "Redo the change last undone\nRedo"},
    {ID_ZOOM_ALL, "全部显示", "Zoom all", "Space", "163", O::Frame, R::Always, "", ""},
    {ID_SEL_CURVE, "选择曲线", "SelCurve", "F1", "170", O::Frame, R::Always, "", ""},
    {ID_SEL_PIECE, "选择裁片", "Sel Piece", "F2", "172", O::Frame, R::Always, "", ""},
    {ID_MEASURE, "测量", "Measure", "F3", "174", O::Frame, R::Always, "", ""},
    {ID_SEQUENCE_MENU, "设定切割顺序", "Set cut sequence", "F4", "176", O::Frame, R::Always, "", ""},
    {ID_DRAW_TOOL_MENU, "选择绘图工具", "Sel Draw Tool", "F5", "180", O::Frame, R::Always, "", ""},

    // Control panel.
    {ID_START, "开始", "Start", "", "160", O::Frame, R::MachineReadyOrPaused, "", ""},
    {ID_PAUSE, "暂停", "Pause", "", "161", O::Frame, R::MachineWorking, "", ""},
    {ID_STOP, "停止", "Stop", "", "162", O::Frame, R::MachineWorkingOrPaused, "", ""},
    {ID_SET_TOOL_COMP, "设置刀补", "Tool Compensation...", "", "", O::Frame, R::Always, "", ""},
    {ID_SIMULATE, "模拟切割", "Simulate", "", "", O::Frame, R::MachineNotBusy, "", ""},
    {ID_GO_HOME, "回原点", "Go Home", "", "", O::Frame, R::MachineReadyOrPaused, "", ""},
    {ID_SET_START, "设起点", "Set Start", "", "", O::Frame, R::MachineReadyOrPaused, "", ""},
    {ID_VACUUM, "真空泵", "Vacuum Pump", "", "", O::Panel, R::MachineReadyOrPaused, "", ""},
    {ID_SPINDLE, "铣刀电机", "Milling Motor", "", "", O::Panel, R::MachineReadyOrPaused, "", ""},
    {ID_Z_TO_DRILL, "Z轴下至钻孔位", "Z to Drilling Depth", "", "", O::Panel, R::MachineReadyOrPaused, "", ""},
    {ID_PEN_DOWN, "画笔落下", "Pen Down", "", "", O::Panel, R::MachineReadyOrPaused, "", ""},
    {ID_KNIFE_DOWN, "切刀落下", "Knife Down", "", "", O::Panel, R::MachineReadyOrPaused, "", ""},
    {ID_SAVE_Z, "保存Z轴位置", "Save Z Position", "", "", O::Panel, R::MachineReady, "", ""},
    {ID_GO, "GO", "GO", "", "", O::Panel, R::Always, "", ""},

    // Tool changes of the selected curves: accelerators and the colour buttons.
    {ID_TOOL_SP1, "转SP1", "To SP1", "Ctrl+1", "", O::View, R::Always,
     "转SP1(Ctrl+1)\n转SP1(Ctrl+1)", "Give the selected curves tool SP1 (Ctrl+1)\nTo SP1 (Ctrl+1)"},
    {ID_TOOL_SP2, "转SP2", "To SP2", "Ctrl+2", "", O::View, R::Always,
     "转SP2(Ctrl+2)\n转SP2(Ctrl+2)", "Give the selected curves tool SP2 (Ctrl+2)\nTo SP2 (Ctrl+2)"},
    {ID_TOOL_SP3, "转SP3", "To SP3", "Ctrl+3", "", O::View, R::Always,
     "转SP3(Ctrl+3)\n转SP3(Ctrl+3)", "Give the selected curves tool SP3 (Ctrl+3)\nTo SP3 (Ctrl+3)"},
    {ID_TOOL_SP4, "转SP4", "To SP4", "Ctrl+4", "", O::View, R::Always,
     "转SP4(Ctrl+4)\n转SP4(Ctrl+4)", "Give the selected curves tool SP4 (Ctrl+4)\nTo SP4 (Ctrl+4)"},
    {ID_TOOL_SP5, "转SP5", "To SP5", "Ctrl+5", "", O::View, R::Always,
     "转SP5(Ctrl+5)\n转SP5(Ctrl+5)", "Give the selected curves tool SP5 (Ctrl+5)\nTo SP5 (Ctrl+5)"},
    {ID_TOOL_SP6, "转SP6", "To SP6", "Ctrl+6", "", O::View, R::Always,
     "转SP6(Ctrl+6)\n转SP6(Ctrl+6)", "Give the selected curves tool SP6 (Ctrl+6)\nTo SP6 (Ctrl+6)"},
    {ID_TOOL_SP7, "转SP7", "To SP7", "Ctrl+7", "", O::View, R::Always,
     "转SP7(Ctrl+7)\n转SP7(Ctrl+7)", "Turn the selected curve into a row of SP7 drill holes (Ctrl+7)\nTo SP7 (Ctrl+7)"},
    {ID_SELECT_ALL, "全选", "Select All", "Ctrl+A", "", O::Frame, R::Always, "", ""},
};
// clang-format on
} // namespace

// The span covers the whole array in declaration order, which is also the order in which
// accelerators are created. The array has static storage, so the span and pointers into it stay
// valid for the whole run. The shortcut field is read as Latin-1 by QKeySequence, for example "W",
// ",", "Space", "F1" or "Ctrl+1". An empty shortcut makes no accelerator even when the text names
// a key after its tab, as the delete entries' "DEL" and "Del" do.
std::span<const CCommandInfo> CommandTable()
{
    // The machine rules in use: Start, Go Home, Set Start and the panel switches need the machine
    // ready or paused; Pause needs it working; Stop needs it working or paused; Save Z Position
    // needs it ready; Simulate and Machine Settings need it not busy. Every other entry uses
    // Always, except the two language entries, whose check rules also make their actions checkable
    // from the start. Prompts are split at the first "\n", so an entry without one, such as Set as
    // Start Point, has no tool tip, and an empty prompt gives neither part.
    return kCommands;
}

// A linear scan that returns the first entry with the id, so with two entries sharing an id the
// later one is never found. An absent id gives null: Register asserts on it, NewCommandAction
// asserts on it, and QueryState then skips the rule but still asks the handling target. Each timer
// refresh looks up every accelerator and bound button this way.
const CCommandInfo* FindCommand(int nId)
{
    // Only the ids are compared; texts, owners and rules play no part in the match.
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [nId](const CCommandInfo& info) { return info.nId == nId; });
    // The pointer refers into the static array itself, so callers can keep it.
    return it == std::end(kCommands) ? nullptr : &*it;
}
