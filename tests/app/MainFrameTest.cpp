// The main window: its layout, the mode refresh over every mode, the mode, drawing-tool,
// order and page commands, the two tool-bar menus, the cursor position and the tool
// replacement of the control panel.
#include <algorithm>

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>

#include "app/commands/CommandIds.h"
#include "app/frame/MainStatusBar.h"
#include "app/panel/MyTopDlgBar.h"
#include "app/tools/ViewTools.h"
#include "geometry/GeomUtil.h"
#include "geometry/Settings.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
QStringList ActionTexts(const QMenu* pMenu)
{
    QStringList texts;
    for (const QAction* pAction : pMenu->actions())
        texts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    return texts;
}

// A page with two outer contours, a hole inside the first, and a loose pen line.
void FillPage(CTAVIDoc& doc)
{
    auto pOuter = MakeCurve(SquarePts(0, 0, 4000));
    pOuter->m_bOutline = TRUE;
    doc.PageCurves().push_back(std::move(pOuter));
    doc.PageCurves().push_back(MakeCurve(SquarePts(1000, 1000, 500), TOOL_KNIFE));
    auto pOther = MakeCurve(SquarePts(8000, 0, 2000));
    pOther->m_bOutline = TRUE;
    doc.PageCurves().push_back(std::move(pOther));
    doc.PageCurves().push_back(MakeCurve({{20000, 0}, {24000, 0}}, TOOL_PEN));
}

using MainFrameTest = FrameTest;

TEST_F(MainFrameTest, LayoutHasBarsPanelStatusPanesAndTheStripAboveTheView)
{
    ShowFrame();
    CMainFrame& frame = Frame();
    EXPECT_EQ(g_pMainFrame, &frame);

    // The tool bar on top with its twelve icon buttons, three of them check buttons; the
    // captions are their tool tips.
    CMyTopDlgBar& bar = frame.TopBar();
    EXPECT_EQ(frame.toolBarArea(&bar), Qt::TopToolBarArea);
    EXPECT_FALSE(bar.isMovable());
    const QStringList captions = {
        "导入plt dxf...", "新建模版工程文件", "打开模版工程文件", "保存模版工程", "撤销",
        "重做",           "全部显示",         "选择曲线",         "选择裁片",     "测量",
        "设定切割顺序",   "选择绘图工具"};
    // anIcons runs parallel to kButtonIds and captions by index. A check button is expected to
    // show its base id plus its check state, so an entry of 170 expects 170 while unchecked and
    // 171 while checked.
    const int anIcons[] = {225, 164, 165, 166, 169, 168, 163, 170, 172, 174, 176, 180};
    // Starting at -1 lets a first button at x 0 pass. Each later x must be strictly greater, so
    // the buttons must sit left to right in kButtonIds order.
    int nLastX = -1;
    for (std::size_t i = 0; i < CMyTopDlgBar::kButtonIds.size(); ++i)
    {
        const int nId = CMyTopDlgBar::kButtonIds[i];
        SCOPED_TRACE(nId);
        CButtonST* pButton = bar.Button(nId);
        ASSERT_NE(pButton, nullptr);
        EXPECT_EQ(pButton->text(), "");
        // QStringList indexes with qsizetype while the loop counts with std::size_t, hence the
        // cast.
        EXPECT_EQ(pButton->toolTip(), captions[static_cast<qsizetype>(i)]);
        // A check button shows the icon after its plain one while checked.
        EXPECT_EQ(pButton->ShownIconId(), anIcons[i] + pButton->GetCheck());
        EXPECT_GT(pButton->x(), nLastX);
        nLastX = pButton->x();
        // Exactly these three ids may be check buttons; any other button in check-box mode, or any
        // of these three without it, fails.
        EXPECT_EQ(pButton->IsCheckBoxMode(),
                  nId == ID_SEL_CURVE || nId == ID_SEL_PIECE || nId == ID_MEASURE);
    }

    // The control panel docked on the left.
    EXPECT_EQ(frame.dockWidgetArea(frame.ControlPanelDock()), Qt::LeftDockWidgetArea);
    // The panel must live inside the dock widget itself, not merely beside it in the frame.
    EXPECT_TRUE(frame.ControlPanelDock()->isAncestorOf(frame.ControlPanel()));
    EXPECT_TRUE(frame.ControlPanel()->isVisible());

    // Three panes in the status bar.
    EXPECT_EQ(frame.StatusBar().PaneText(0), "就绪");
    // Panes after the first are looked up by their indicator id rather than by position.
    EXPECT_EQ(frame.StatusBar().PaneText(ID_INDICATOR_POS), "坐标");
    EXPECT_EQ(frame.StatusBar().PaneText(ID_INDICATOR_CAPS), "");

    // The strip above the view in the splitter, 96 pixels high.
    QSplitter* pSplitter = frame.MainSplitter();
    // Exactly two widgets are allowed, with the list strip first, so nothing else can be slipped
    // into the splitter.
    ASSERT_EQ(pSplitter->count(), 2);
    EXPECT_EQ(pSplitter->widget(0), frame.ListView());
    EXPECT_EQ(pSplitter->widget(1), frame.MainView());
    EXPECT_EQ(frame.ListView()->height(), CMainFrame::kListStripHeight);
    EXPECT_EQ(frame.centralWidget(), pSplitter);

    // The main menu.
    QStringList titles;
    for (const QAction* pAction : frame.menuBar()->actions())
        titles << pAction->text();
    // The titles keep their '&' accelerator markers, so the comparison covers the shortcut letters
    // too.
    EXPECT_EQ(titles,
              (QStringList{"文件(&F)", "Language(&L)", "设置(&S)", "页面(&P)", "帮助(&H)"}));
    // Index 0 of the menu bar is the File menu; the expected list begins with a separator, written
    // "-" by ActionTexts.
    const QMenu* pFile = frame.menuBar()->actions()[0]->menu();
    EXPECT_EQ(ActionTexts(pFile), (QStringList{"-", "导入plt(切纸模式)", "导入plt", "-", "导入dxf",
                                               "-", "模版工程另存为", "-", "添加特殊图形", "-",
                                               "输出当前页为PLT文件", "退出(&X)"}));
}

// The control panel docks at the left or the right edge of the window and nowhere else; it
// never floats and cannot be closed.
TEST_F(MainFrameTest, ControlPanelMovesBetweenTheLeftAndRightEdges)
{
    ShowFrame();
    CMainFrame& frame = Frame();
    QDockWidget* pDock = frame.ControlPanelDock();
    // Only the movable feature is set, which is what keeps the dock from floating for good or
    // being closed.
    EXPECT_EQ(pDock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_EQ(pDock->features(), QDockWidget::DockWidgetMovable);
    // Never narrower than the panel's controls need.
    QWidget* pPanel = frame.ControlPanel();
    // expandedTo takes the larger value in each dimension. For example, a size hint 180 wide and a
    // minimum size 200 wide give a required width of 200.
    const int nMinWidth = pPanel->minimumSizeHint().expandedTo(pPanel->minimumSize()).width();

    // Each step is a drop point in frame coordinates paired with the dock area expected after the
    // drop.
    struct Step
    {
        const char* pszWhere;
        QPoint pt;
        Qt::DockWidgetArea area;
    };
    const QRect rc = frame.rect();
    // The view's centre is mapped into frame coordinates so it shares a space with rc and the edge
    // points built from it.
    const QPoint ptMiddle = frame.MainView()->mapTo(&frame, frame.MainView()->rect().center());
    // The steps run in order and the dock's area carries over between them. After the right edge,
    // the middle of the view and the bottom edge must leave it on the right, and only the left
    // edge brings it back.
    for (const Step& step :
         {Step{"right edge", QPoint(rc.right() - 4, ptMiddle.y()), Qt::RightDockWidgetArea},
          Step{"middle of the view", ptMiddle, Qt::RightDockWidgetArea},
          Step{"bottom edge", QPoint(ptMiddle.x(), rc.bottom() - 30), Qt::RightDockWidgetArea},
          Step{"left edge", QPoint(4, ptMiddle.y()), Qt::LeftDockWidgetArea}})
    {
        SCOPED_TRACE(step.pszWhere);
        DragPanel(frame, step.pt);
        // Docked again once the placing has run.
        EXPECT_TRUE(PumpUntil([&] { return !pDock->isFloating(); }, 5000));
        EXPECT_EQ(frame.dockWidgetArea(pDock), step.area);
        EXPECT_TRUE(pPanel->isVisible());
        EXPECT_GE(pPanel->width(), nMinWidth);
    }
}

TEST_F(MainFrameTest, LaterCommandsExistButAreDisabledUntilTheirHandlersCome)
{
    ShowFrame();
    CCommandRouter& router = Frame().Router();
    for (const int nId : {ID_START, ID_PAUSE})
    {
        SCOPED_TRACE(nId);
        // Both checks are needed: the state must report disabled, and Execute must refuse to run
        // the command and return false.
        EXPECT_FALSE(router.QueryState(nId).m_bEnabled);
        EXPECT_FALSE(router.Execute(nId));
    }
    // A menu item shows its command's state when its menu opens: the machine settings wait
    // while the machine works.
    g_nMachineState = MS_WORKING;
    QMenu* pSettings = Frame().menuBar()->actions()[2]->menu();
    // Emitting aboutToShow directly runs the menu's state refresh without opening a popup.
    emit pSettings->aboutToShow();
    // The menu has exactly two entries. The first stays enabled regardless of machine state; the
    // second follows it.
    ASSERT_EQ(pSettings->actions().size(), 2);
    EXPECT_TRUE(pSettings->actions()[0]->isEnabled());
    EXPECT_FALSE(pSettings->actions()[1]->isEnabled());
    // Setting the state back and refreshing again shows the refresh runs on every show, not only
    // the first.
    g_nMachineState = MS_READY;
    emit pSettings->aboutToShow();
    EXPECT_TRUE(pSettings->actions()[1]->isEnabled());
    // The frame's own commands are there.
    for (const int nId :
         {ID_SEL_CURVE, ID_PAGE3, ID_FILE_OPEN, ID_FILE_SAVE, ID_EDIT_UNDO, ID_APP_EXIT,
          ID_APP_ABOUT, ID_LANG_ENGLISH, ID_EXPORT_PLT, ID_COPY, ID_ADD_FRAME_V1})
        EXPECT_TRUE(router.QueryState(nId).m_bEnabled) << nId;
}

TEST_F(MainFrameTest, ModeRefreshOverEveryMode)
{
    struct Case
    {
        int nMode;
        int nModeAfter;
        bool bSelCurve, bSelPiece;
        int nMeasure;                 // -1 unchanged
        int nSequenceIcon, nDrawIcon; // -1 unchanged
    };
    // Each row reads mode in, mode out, curve and piece checks, Measure, then the sequence and
    // draw icons. For example, 12 keeps its mode, checks Measure, leaves the sequence icon alone
    // and sets the draw icon to 180; 11, 13 and -1 fall back to 0.
    const Case aCases[] = {
        {0, 0, false, false, 0, 176, 180},   {1, 1, true, false, 0, 176, 180},
        {2, 2, false, true, 0, 176, 180},    {3, 3, false, false, 0, 178, 180},
        {4, 4, false, false, 0, 177, 180},   {5, 5, false, false, 0, 176, -1},
        {6, 6, false, false, 0, 176, -1},    {7, 7, false, false, 0, 176, -1},
        {8, 8, false, false, 0, 176, -1},    {9, 9, false, false, 0, 176, -1},
        {10, 10, false, false, 0, 176, -1},  {11, 0, false, false, -1, 176, 180},
        {12, 12, false, false, 1, -1, 180},  {13, 0, false, false, -1, 176, 180},
        {-1, 0, false, false, -1, 176, 180},
    };
    CMyTopDlgBar& bar = Frame().TopBar();
    for (const Case& c : aCases)
    {
        // Every mode runs once with Measure unchecked and once checked, so rows with -1 prove the
        // refresh leaves the check untouched.
        for (const bool bMeasureBefore : {false, true})
        {
            SCOPED_TRACE(testing::Message()
                         << "mode " << c.nMode << ", measure " << bMeasureBefore);
            // A curve waits in curve order; the buttons show something else.
            Doc().m_arrSeqCurves.clear();
            Doc().PageCurves().clear();
            Doc().m_arrSeqCurves.push_back(MakeCurve({{0, 0}, {40, 0}}));
            Doc().m_nSeqPage = 0;
            // The checks are preset to the opposite of the expected values, so every expectation
            // proves the refresh wrote the value.
            bar.SetCheck(ID_SEL_CURVE, !c.bSelCurve);
            bar.SetCheck(ID_SEL_PIECE, !c.bSelPiece);
            bar.SetCheck(ID_MEASURE, bMeasureBefore);
            // 999 and 998 appear nowhere in the table, so finding them afterwards means the
            // refresh did not touch that icon.
            bar.SetIconId(ID_SEQUENCE_MENU, 999);
            bar.SetIconId(ID_DRAW_TOOL_MENU, 998);
            // m_bSimStop is cleared first so the stop request is observable; it is an atomic,
            // hence load().
            g_Settings.m_bSimStop = FALSE;
            Doc().m_nMode = c.nMode;

            Frame().UpdateModeButtons();

            EXPECT_EQ(Doc().m_nMode, c.nModeAfter);
            EXPECT_EQ(bar.GetCheck(ID_SEL_CURVE), c.bSelCurve);
            EXPECT_EQ(bar.GetCheck(ID_SEL_PIECE), c.bSelPiece);
            EXPECT_EQ(bar.GetCheck(ID_MEASURE), c.nMeasure < 0 ? bMeasureBefore : c.nMeasure == 1);
            EXPECT_EQ(bar.IconId(ID_SEQUENCE_MENU), c.nSequenceIcon < 0 ? 999 : c.nSequenceIcon);
            EXPECT_EQ(bar.IconId(ID_DRAW_TOOL_MENU), c.nDrawIcon < 0 ? 998 : c.nDrawIcon);
            // Any mode but 0 asks a running simulation to stop.
            EXPECT_EQ(g_Settings.m_bSimStop.load(), c.nMode != 0);
            // Only curve order keeps its waiting curves.
            EXPECT_EQ(Doc().m_arrSeqCurves.size(), c.nMode == 4 ? 1u : 0u);
            EXPECT_EQ(Doc().PageCurves().size(), c.nMode == 4 ? 0u : 1u);
        }
    }
}

TEST_F(MainFrameTest, CurveAndPieceSelectionBuildAndDissolvePieces)
{
    FillPage(Doc());
    // The pen line is selected beforehand so the test can show that building pieces clears curve
    // selection.
    Doc().PageCurves()[3]->m_bSelected = TRUE;
    ASSERT_TRUE(Run(ID_SEL_PIECE));
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    // FillPage's two outlines give two pieces.
    ASSERT_EQ(Doc().PagePieces().size(), 2u);
    EXPECT_EQ(Doc().PagePieces()[0]->m_arrCurves.size(), 2u); // the hole went with its contour
    EXPECT_EQ(Doc().CountSelectedCurves(), 0);
    EXPECT_TRUE(Frame().TopBar().GetCheck(ID_SEL_PIECE));

    // A piece is marked selected before dissolving; all four curves still come back to the page.
    Doc().PagePieces()[0]->m_nState = PIECE_SELECTED;
    ASSERT_TRUE(Run(ID_SEL_CURVE));
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_TRUE(Doc().PagePieces().empty());
    EXPECT_EQ(Doc().PageCurves().size(), 4u);
    EXPECT_TRUE(Frame().TopBar().GetCheck(ID_SEL_CURVE));
    EXPECT_FALSE(Frame().TopBar().GetCheck(ID_SEL_PIECE));

    // Measure entered from piece selection must dissolve the pieces as well.
    ASSERT_TRUE(Run(ID_SEL_PIECE));
    ASSERT_TRUE(Run(ID_MEASURE));
    EXPECT_EQ(Doc().m_nMode, MODE_MEASURE);
    EXPECT_TRUE(Doc().PagePieces().empty());
    EXPECT_TRUE(Frame().TopBar().GetCheck(ID_MEASURE));
}

TEST_F(MainFrameTest, DrawingToolsSetTheirModeAndIcon)
{
    struct Case
    {
        int nId;
        int nMode;
        int nIcon;
        // m_bFirstPoint after the command. It is set to 1 beforehand, so 0 means the line and
        // polyline tools reset it, while the others leave it.
        int nFirstPointAfter;
    };
    const Case aCases[] = {{ID_DRAW_LINE, 5, 181, 0}, {ID_DRAW_POLYLINE, 6, 182, 0},
                           {ID_DRAW_RECT, 7, 183, 1}, {ID_DRAW_ELLIPSE, 8, 184, 1},
                           {ID_ADD_DRILL, 9, 185, 1}, {ID_ADD_TEXT, 10, 186, 1},
                           {ID_ADD_SLOT, 0, 229, 1}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nId);
        // The page is refilled each round, and its curves are cleared at the end of the loop so
        // every case starts from the same four curves.
        FillPage(Doc());
        Run(ID_SEL_PIECE);
        ASSERT_FALSE(Doc().PagePieces().empty());
        // Measure is checked before each command so its state afterwards can be compared.
        Frame().TopBar().SetCheck(ID_MEASURE, true);
        Frame().MainView()->Tools().PointInput().m_bFirstPoint = 1;
        ASSERT_TRUE(Run(c.nId));
        EXPECT_EQ(Doc().m_nMode, c.nMode);
        EXPECT_TRUE(Doc().PagePieces().empty());
        EXPECT_EQ(Frame().TopBar().IconId(ID_DRAW_TOOL_MENU), c.nIcon);
        EXPECT_EQ(Frame().MainView()->Tools().PointInput().m_bFirstPoint, c.nFirstPointAfter);
        // The slot tool ends at once; a Measure check stays as it was.
        EXPECT_EQ(Frame().TopBar().GetCheck(ID_MEASURE), c.nId == ID_ADD_SLOT);
        Doc().PageCurves().clear();
    }
}

TEST_F(MainFrameTest, OrderCommands)
{
    FillPage(Doc());
    const std::size_t nUndo = g_arrUndo.size();
    // Two pieces ordered: the next click would take the third place.
    ShowFrame();
    // The frame is shown before this first run so that WorldToScreen clicks land on the visible
    // view.
    Run(ID_SET_PIECE_ORDER);
    CPieceOrderTool& order = Frame().MainView()->Tools().PieceOrder();
    for (const auto& pPiece : Doc().PagePieces())
    {
        // Each click goes to the centre of a piece's bounding box, (min + max) / 2; for example, x
        // from 0 to 4000 gives 2000.
        const CPoint c = WorldToScreen((pPiece->m_nMinX + pPiece->m_nMaxX) / 2,
                                       (pPiece->m_nMinY + pPiece->m_nMaxY) / 2);
        order.OnLButtonDown(c, 0);
    }
    // After two clicks the next order is 2, so orders count from 0.
    ASSERT_EQ(order.GetNextOrder(), 2);
    // Trimming the undo stack back to the baseline isolates the second run, which must add exactly
    // one step.
    g_arrUndo.resize(nUndo);
    g_nUndoPos = static_cast<int>(nUndo) - 1;
    // Running the command again while already in piece order restarts numbering at 0. It keeps the
    // orders already given, such as the second piece's 1.
    ASSERT_TRUE(Run(ID_SET_PIECE_ORDER));
    EXPECT_EQ(Doc().m_nMode, MODE_PIECE_ORDER);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    ASSERT_EQ(Doc().PagePieces().size(), 2u);
    EXPECT_EQ(Doc().PagePieces()[1]->m_nOrder, 1);
    EXPECT_EQ(order.GetNextOrder(), 0);
    EXPECT_EQ(Frame().TopBar().IconId(ID_SEQUENCE_MENU), 178);

    // Curve order needs selected curves.
    Run(ID_SEL_CURVE);
    // Old messages are cleared so only the warning from this run is compared.
    m_messages.Clear();
    // The refused command still returns true, but it changes no mode and pushes no undo step.
    ASSERT_TRUE(Run(ID_SET_CURVE_ORDER));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"请先在选线模式下选择需要排序的曲线"});
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);

    Doc().PageCurves()[1]->m_bSelected = TRUE;
    Doc().PageCurves()[3]->m_bSelected = TRUE;
    // A raw pointer is kept to follow the same curve object as it moves between the lists.
    const CCurve* pFirst = Doc().PageCurves()[1].get();
    ASSERT_TRUE(Run(ID_SET_CURVE_ORDER));
    EXPECT_EQ(Doc().m_nMode, MODE_CURVE_ORDER);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 2);
    ASSERT_EQ(Doc().m_arrSeqCurves.size(), 2u);
    // The waiting curves keep page order, so the hole comes first, and their selection flag is
    // cleared.
    EXPECT_EQ(Doc().m_arrSeqCurves[0].get(), pFirst);
    EXPECT_FALSE(pFirst->m_bSelected);
    EXPECT_EQ(Frame().TopBar().IconId(ID_SEQUENCE_MENU), 177);
    // Leaving curve order puts the waiting curves back at the end, in their order.
    Run(ID_SEL_CURVE);
    ASSERT_EQ(Doc().PageCurves().size(), 4u);
    // Two curves remain on the page and the two waiting ones are appended after them, which puts
    // the hole at index 2.
    EXPECT_EQ(Doc().PageCurves()[2].get(), pFirst);
}

TEST_F(MainFrameTest, PagesShowTheirCurvesInCurveSelection)
{
    // Page index 2 gets one loose curve and a piece holding one curve.
    Doc().m_arrCurves[2].push_back(MakeCurve(SquarePts(0, 0, 400)));
    auto pPiece = std::make_unique<CPiece>();
    pPiece->m_arrCurves.push_back(MakeCurve(SquarePts(1000, 0, 400)));
    Doc().m_arrPieces[2].push_back(std::move(pPiece));
    Doc().m_nMode = MODE_SEL_PIECE;
    // ID_PAGE3 selects index 2 and switches to curve selection, dissolving the piece, so the page
    // ends with two curves.
    ASSERT_TRUE(Run(ID_PAGE3));
    EXPECT_EQ(Doc().m_nCurPage, 2);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_TRUE(Doc().m_arrPieces[2].empty());
    EXPECT_EQ(Doc().m_arrCurves[2].size(), 2u);
    ASSERT_TRUE(Run(ID_PAGE1));
    EXPECT_EQ(Doc().m_nCurPage, 0);
}

TEST_F(MainFrameTest, SelectAllOnlyInCurveSelection)
{
    FillPage(Doc());
    Doc().m_nMode = MODE_SEL_PIECE;
    // In piece selection the command is still handled and returns true, but it selects nothing.
    ASSERT_TRUE(Run(ID_SELECT_ALL));
    EXPECT_EQ(Doc().CountSelectedCurves(), 0);
    Doc().m_nMode = MODE_SEL_CURVE;
    ASSERT_TRUE(Run(ID_SELECT_ALL));
    EXPECT_EQ(Doc().CountSelectedCurves(), 4);
}

TEST_F(MainFrameTest, SelectModeMessageSwitchesOnlyForOneAndTwo)
{
    FillPage(Doc());
    Doc().m_nMode = MODE_SEL_CURVE;
    // Values other than 1 and 2, such as 11 and later 0, leave the mode unchanged.
    Frame().OnSelectModeMsg(11);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    Frame().OnSelectModeMsg(2);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    EXPECT_EQ(Doc().PagePieces().size(), 2u);
    Frame().OnSelectModeMsg(0);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_PIECE);
    Frame().OnSelectModeMsg(1);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_TRUE(Doc().PagePieces().empty());
}

TEST_F(MainFrameTest, ToolBarMenusOpenBelowTheirButtons)
{
    ShowFrame();
    struct Case
    {
        int nButton;
        QStringList texts;
    };
    const Case aCases[] = {
        {ID_DRAW_TOOL_MENU,
         {"绘制线段", "绘制折线", "绘制矩形", "绘制椭圆", "添加钻孔", "添加文字", "添加卡槽"}},
        {ID_SEQUENCE_MENU, {"设置裁片顺序", "设置曲线顺序"}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nButton);
        // Running a menu button opens its popup, which activePopupWidget then returns.
        ASSERT_TRUE(Run(c.nButton));
        auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(pMenu, nullptr);
        EXPECT_EQ(ActionTexts(pMenu), c.texts);
        // At the button's lower-left corner, as far as the screen lets it.
        const CButtonST* pButton = Frame().TopBar().Button(c.nButton);
        const QPoint pt = pButton->mapToGlobal(pButton->rect().bottomLeft());
        // QRect::right() is inclusive, so adding 1 gives the first x past the screen. For example,
        // with nRight 1920, a menu 200 wide and a button at x 1800, the menu is expected at x
        // 1720.
        const int nRight = pMenu->screen()->geometry().right() + 1;
        EXPECT_EQ(pMenu->pos(), QPoint(std::min(pt.x(), nRight - pMenu->width()), pt.y()));
        // Choosing an entry runs its command.
        pMenu->actions()[0]->trigger();
        pMenu->close();
        // Deferred deletions are flushed so the next case finds its own popup.
        FlushDeletes();
    }
    EXPECT_EQ(Doc().m_nMode, MODE_PIECE_ORDER);
    EXPECT_EQ(Frame().TopBar().IconId(ID_DRAW_TOOL_MENU), 180);
}

TEST_F(MainFrameTest, CursorPositionInWholeMillimetres)
{
    struct Case
    {
        int nLanguage, x, y;
        const char* pszText;
    };
    // The cases fit 40 units per millimetre, with division truncating toward zero: -39 gives 0, 79
    // gives 1 and -81 gives -2. Language 0 uses the Chinese label, while 1 and 2 use "Pos".
    const Case aCases[] = {{0, -39, 40, "坐标:(0mm,1mm)"},
                           {0, -40, 79, "坐标:(-1mm,1mm)"},
                           {1, 4000, -81, "Pos:(100mm,-2mm)"},
                           {2, 0, 0, "Pos:(0mm,0mm)"}};
    for (const Case& c : aCases)
    {
        g_Settings.m_nLanguage = c.nLanguage;
        Frame().ShowCursorPos(c.x, c.y);
        const QString strText = Frame().StatusBar().PaneText(ID_INDICATOR_POS);
        EXPECT_EQ(strText, QString::fromUtf8(c.pszText));
    }
}

TEST_F(MainFrameTest, ReplaceToolOnPageIsOneUndoStep)
{
    FillPage(Doc());
    Run(ID_SEL_PIECE);
    // The baseline is taken after entering piece selection, so only the replacement's undo push is
    // counted.
    const std::size_t nUndo = g_arrUndo.size();
    // The modified flag is cleared first so that IsModified afterwards proves the replacement set
    // it.
    Doc().SetModifiedFlag(FALSE);
    // Replacing from piece selection dissolves the pieces and returns to curve selection.
    // Afterwards no MILL3 curve is left and three curves use the knife.
    Frame().ReplaceToolOnPage(TOOL_MILL3, TOOL_KNIFE);
    EXPECT_EQ(Doc().m_nMode, MODE_SEL_CURVE);
    EXPECT_TRUE(Doc().PagePieces().empty());
    int nKnife = 0;
    for (const auto& pCurve : Doc().PageCurves())
    {
        EXPECT_NE(pCurve->m_nTool, TOOL_MILL3);
        nKnife += pCurve->m_nTool == TOOL_KNIFE;
    }
    EXPECT_EQ(nKnife, 3);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    EXPECT_TRUE(Doc().IsModified());
}
} // namespace
