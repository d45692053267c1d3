// The drawing view worked with the mouse and the keys in the main window: the gestures of
// curve and piece selection and what they select, picking up, carrying and dropping pieces,
// the cutting orders, the keys, the wheel and the right button, every drawing tool with its
// point input, and the inverted rubber bands shown over the scene and gone afterwards.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QWheelEvent>

#include "app/commands/CommandIds.h"
#include "app/frame/MainStatusBar.h"
#include "app/tools/ViewTools.h"
#include "document/Undo.h"
#include "geometry/GeomUtil.h"
#include "geometry/TextProp.h"
#include "tests/app/FrameTestUtil.h"
#include "tests/app/ViewTestUtil.h"

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace
{
// Fixture for gesture tests on the main view. It shows the frame at a fixed scale and offers
// helpers that turn world points into screen clicks and read back the selection, open menus and
// undo depth.
class ViewGestureTest : public FrameTest
{
protected:
    // Fixes the piece distance at 14 mm, which is 560 units at 40 units a mm, for the slide-back
    // drop. It hooks the scripted prompts into the view so dialogs are answered by the test, and
    // keeps the shared text for TearDown.
    void SetUp() override
    {
        FrameTest::SetUp();
        g_Settings.m_nPieceDistance = 14;
        ShowFrame();
        m_pView = Frame().MainView();
        m_pView->SetPrompts(&m_prompts);
        m_strText = g_TextProp.m_strText;
        // Every S() position below relies on this known scale with zero scroll.
        SetScale(0.05);
    }
    // Undoes SetUp: the prompts are unhooked and the global text is restored. Any menu a test left
    // open is closed so OpenMenu in the next test cannot find it.
    void TearDown() override
    {
        m_pView->SetPrompts(nullptr);
        g_TextProp.m_strText = m_strText;
        CloseMenus();
        FrameTest::TearDown();
    }

    // 20 units a pixel, origin 80 pixels from the left and 50 from the bottom.
    void SetScale(double dScale)
    {
        // Zeroing both scroll offsets with the scale pins the world-to-screen mapping, so S()
        // gives the same pixel for a world point until a test pans or zooms.
        g_Settings.m_dScale = dScale;
        g_Settings.m_nScrollX = 0;
        g_Settings.m_nScrollY = 0;
        // The cached screen copies of the points are recomputed before the redraw. Hit tests and
        // the scene use them, so without this they would stay at the old scale.
        Doc().UpdateScreenPts();
        m_pView->Redraw();
    }

    // Pixel position of a world point under the current scale and scroll. At 20 units a pixel,
    // world x 2000 lies 100 pixels right of the origin.
    static QPoint S(int x, int y) { return Q(WorldToScreen(x, y)); }

    // Appends a curve and computes its screen points at once, because clicks hit-test against
    // those. The returned raw pointer stays owned by the document's list.
    CCurve* AddCurve(const std::vector<CPoint>& pts, int nTool)
    {
        Doc().PageCurves().push_back(MakeCurve(pts, nTool));
        Doc().PageCurves().back()->UpdateScreenPts();
        return Doc().PageCurves().back().get();
    }

    // Selected curves in page order; the cases compare them without regard to order.
    std::vector<const CCurve*> Selected() const
    {
        std::vector<const CCurve*> a;
        for (const auto& p : m_pDoc->PageCurves())
        {
            if (p->m_bSelected)
                a.push_back(p.get());
        }
        return a;
    }

    // Switches mode through the command path. A fatal assertion in a void helper ends only the
    // helper, so the test goes on after a failed switch.
    void Mode(int nCommand) { ASSERT_TRUE(Run(nCommand)); }

    // Returns the first visible top-level QMenu, or null; a context menu opened by the view is
    // found here.
    static QMenu* OpenMenu()
    {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
        {
            if (auto* pMenu = qobject_cast<QMenu*>(pWidget); pMenu && pMenu->isVisible())
                return pMenu;
        }
        return nullptr;
    }
    // Closes visible menus one at a time until none is left, then flushes pending deletes.
    static void CloseMenus()
    {
        while (QMenu* pMenu = OpenMenu())
            pMenu->close();
        FlushDeletes();
    }

    // Tests take this before and after a gesture and compare the difference, so undo steps from
    // setup do not count.
    std::size_t UndoCount() const { return g_arrUndo.size(); }

    // Belongs to the frame; it is valid from SetUp through TearDown.
    CTAVIView* m_pView = nullptr;
    CScriptedPrompts m_prompts;
    std::string m_strText;
};

// ---- Curve selection --------------------------------------------------------------------------

TEST_F(ViewGestureTest, CurveSelectionGestures)
{
    // The pen and milling lines lie on the same segment, so one click hits both; the first case
    // shows the pen line winning.
    CCurve* pen = AddCurve({{1000, 1000}, {3000, 1000}}, TOOL_PEN);
    CCurve* mill = AddCurve({{1000, 1000}, {3000, 1000}}, TOOL_MILL3);
    CCurve* square = AddCurve(SquarePts(4000, 1000, 800), TOOL_MILL3);
    // A single-point drill curve: a click never takes it, but a box that holds it does.
    CCurve* drill = AddCurve({{6000, 1500}}, TOOL_DRILL);
    CCurve* longLine = AddCurve({{1000, 3000}, {7000, 3000}}, TOOL_MILL4);
    Mode(ID_SEL_CURVE);

    const QPoint onPen = S(2000, 1000);
    const QPoint empty = S(5000, 4500);
    // The drag direction decides the box rule. Left to right takes what the box crosses, such as
    // longLine at y 3000 through the 3000..4000 box. Right to left takes only what lies wholly
    // inside, so the same box takes nothing. The box from (6500,2000) to (3900,900) holds the
    // square at 4000..4800 and the drill at 6000, but not the lines that end at 3000.
    struct SCase
    {
        const char* szName;
        std::vector<CCurve*> before;
        QPoint press;
        QPoint release;
        Qt::KeyboardModifiers modifiers;
        std::vector<CCurve*> after;
    } cases[] = {
        {"a click picks the pen line over the milling line", {}, onPen, onPen, {}, {pen}},
        {"without Ctrl a click on a selected curve keeps it", {pen}, onPen, onPen, {}, {pen}},
        {"with Ctrl a second click toggles it back", {pen}, onPen, onPen, Qt::ControlModifier, {}},
        {"without Ctrl a click drops the others", {square}, onPen, onPen, {}, {pen}},
        {"with Ctrl a click keeps them",
         {square},
         onPen,
         onPen,
         Qt::ControlModifier,
         {pen, square}},
        {"with Shift too", {square}, onPen, onPen, Qt::ShiftModifier, {pen, square}},
        {"a click on nothing clears", {pen, square}, empty, empty, {}, {}},
        {"with Ctrl it keeps", {pen, square}, empty, empty, Qt::ControlModifier, {pen, square}},
        {"a drill point is never clicked", {}, S(6000, 1500), S(6000, 1500), {}, {}},
        {"left to right a box takes what it crosses",
         {},
         S(3000, 3400),
         S(4000, 2600),
         {},
         {longLine}},
        {"right to left only what lies inside", {}, S(4000, 3400), S(3000, 2600), {}, {}},
        {"inside: the square and the drill point",
         {},
         S(6500, 2000),
         S(3900, 900),
         {},
         {square, drill}},
        {"with Ctrl a box adds",
         {pen},
         S(6500, 2000),
         S(3900, 900),
         Qt::ControlModifier,
         {pen, square, drill}},
        {"10 pixels is a click", {}, onPen + QPoint(-5, -8), onPen + QPoint(5, 2), {}, {pen}},
        {"11 pixels is a box", {}, onPen + QPoint(-6, -9), onPen + QPoint(5, 2), {}, {pen, mill}},
    };
    // Each case starts from a cleared selection plus its before list, so no case depends on the
    // one before it.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.szName);
        Doc().ClearCurveSelection();
        for (CCurve* p : c.before)
            p->m_bSelected = TRUE;
        // The last two cases set the click limit: a 10 by 10 pixel span is a click and takes only
        // the pen. An 11 by 11 span dragged left to right is a crossing box and takes both
        // coincident lines.
        DragLeft(m_pView, c.press, c.release, c.modifiers);
        EXPECT_THAT(Selected(), UnorderedElementsAreArray(
                                    std::vector<const CCurve*>(c.after.begin(), c.after.end())));
    }
}

TEST_F(ViewGestureTest, TheRubberBandIsInvertedOverTheSceneAndGoneAfterwards)
{
    AddCurve({{1000, 1000}, {9000, 1000}}, TOOL_MILL3);
    Mode(ID_SEL_CURVE);
    // a is the top-left corner and b the bottom-right, because higher world y maps to smaller
    // screen y. The loops therefore walk the left edge down and the bottom edge right.
    const QPoint a = S(2000, 3000), b = S(5000, 500);
    QTest::mousePress(m_pView, Qt::LeftButton, Qt::NoModifier, a);
    // Renders are counted after the press, so only the two moves are measured.
    const int nRenders = m_pView->SceneRenders();
    MouseMoveTo(m_pView, (a + b) / 2, Qt::LeftButton);
    MouseMoveTo(m_pView, b, Qt::LeftButton);
    // The scene is held by value, while shown refers to the view's back buffer as it stands after
    // the last move.
    const QImage scene = m_pView->SceneBuffer();
    const QImage& shown = m_pView->BackBuffer();
    // Along the band every pixel is either untouched (between the dots) or inverted, and the
    // inverted ones show on the black table as well as on the grid and the milling line.
    int nInverted = 0, nOnColour = 0;
    // A pixel that differs from the scene must be its bitwise inverse in the low 24 bits; alpha is
    // masked off on both sides. nOnColour counts inversions over non-black pixels, which a band
    // drawn in one fixed colour could not pass together with the black ones.
    const auto check = [&](int x, int y)
    {
        const QRgb s = scene.pixel(x, y) & 0xFFFFFF, v = shown.pixel(x, y) & 0xFFFFFF;
        if (v == s)
            return;
        EXPECT_EQ(v, ~s & 0xFFFFFF) << x << "," << y;
        ++nInverted;
        nOnColour += s != 0;
    };
    for (int y = a.y(); y < b.y(); ++y)
        check(a.x(), y);
    for (int x = a.x(); x < b.x(); ++x)
        check(x, b.y());
    // The edges are 150 and 125 pixels long (3000 and 2500 units at 20 a pixel). More than 50
    // inverted pixels shows the gaps are not most of the band.
    EXPECT_GT(nInverted, 50);
    EXPECT_GT(nOnColour, 0);
    // The press corner itself must be inverted.
    EXPECT_EQ(shown.pixel(a) & 0xFFFFFF, ~scene.pixel(a) & 0xFFFFFF);
    // The scene was not painted again for the band.
    EXPECT_EQ(m_pView->SceneRenders(), nRenders);

    // After release the overlay list is empty and the back buffer again equals the scene pixel for
    // pixel.
    QTest::mouseRelease(m_pView, Qt::LeftButton, Qt::NoModifier, b);
    EXPECT_TRUE(m_pView->Overlay().empty());
    EXPECT_EQ(m_pView->BackBuffer(), m_pView->SceneBuffer());
}

TEST_F(ViewGestureTest, EveryMoveShowsTheCursorPosition)
{
    Mode(ID_SEL_CURVE);
    MouseMoveTo(m_pView, S(4000, 2000));
    // The expected text is world units over 40, with integer division, per axis. The position is
    // read back through ScreenToWorld, so rounding of the pixel cannot upset the check.
    const QString strPos = Frame().StatusBar().PaneText(ID_INDICATOR_POS);
    const CPoint w = ScreenToWorld(S(4000, 2000).x(), S(4000, 2000).y());
    EXPECT_EQ(strPos, QString("坐标:(%1mm,%2mm)").arg(w.x / 40).arg(w.y / 40));
}

// ---- Pieces -------------------------------------------------------------------------------------

class PieceGestureTest : public ViewGestureTest
{
protected:
    // Two 4000-unit squares, x 1000..5000 and 7000..11000 with y 1000..5000, and a pen line inside
    // the first. The size check shows piece mode builds exactly two pieces from them. m_p1 and
    // m_p2 follow the list's order.
    void SetUp() override
    {
        ViewGestureTest::SetUp();
        AddCurve(SquarePts(1000, 1000, 4000), TOOL_MILL3);
        AddCurve({{2000, 2000}, {3000, 2000}}, TOOL_PEN);
        AddCurve(SquarePts(7000, 1000, 4000), TOOL_MILL3);
        Mode(ID_SEL_PIECE);
        ASSERT_EQ(Doc().PagePieces().size(), 2u);
        m_p1 = Doc().PagePieces()[0].get();
        m_p2 = Doc().PagePieces()[1].get();
    }
    // Pieces in state PIECE_SELECTED, in list order.
    std::vector<const CPiece*> SelectedPieces() const
    {
        std::vector<const CPiece*> a;
        for (const auto& p : m_pDoc->PagePieces())
        {
            if (p->m_nState == PIECE_SELECTED)
                a.push_back(p.get());
        }
        return a;
    }
    // Owned by the document's piece list; tests that drop or delete pieces read the list again
    // instead of these.
    CPiece* m_p1 = nullptr;
    CPiece* m_p2 = nullptr;
};

TEST_F(PieceGestureTest, SelectionGestures)
{
    // in1 and in2 lie inside the first and second square, and empty lies above both.
    const QPoint in1 = S(3000, 3000), in2 = S(9000, 3000), empty = S(6000, 7000);
    // Unlike curves, the box direction changes nothing here: the crossing box takes both pieces
    // either way. The click limit is tighter: (9,-9) is still a click, but (10,0) is already a box
    // that holds nothing and so clears m_p2.
    struct SCase
    {
        const char* szName;
        std::vector<CPiece*> before;
        QPoint press;
        QPoint release;
        Qt::KeyboardModifiers modifiers;
        std::vector<CPiece*> after;
    } cases[] = {
        {"a click selects", {}, in1, in1, {}, {m_p1}},
        {"a click on the selected piece keeps it", {m_p1}, in1, in1, {}, {m_p1}},
        {"with Shift a click adds", {m_p1}, in2, in2, Qt::ShiftModifier, {m_p1, m_p2}},
        {"with Ctrl a click on a selected piece drops it",
         {m_p1, m_p2},
         in2,
         in2,
         Qt::ControlModifier,
         {m_p1}},
        {"a click on nothing clears", {m_p1}, empty, empty, {}, {}},
        {"with Shift it changes nothing", {m_p1}, empty, empty, Qt::ShiftModifier, {m_p1}},
        {"9 pixels is a click", {}, in1, in1 + QPoint(9, -9), {}, {m_p1}},
        {"a box around the first piece, right to left", {}, S(5500, 5500), S(500, 500), {}, {m_p1}},
        {"a box crossing the second piece takes it too, left to right",
         {},
         S(500, 500),
         S(8000, 5500),
         {},
         {m_p1, m_p2}},
        {"the same box right to left", {}, S(8000, 5500), S(500, 500), {}, {m_p1, m_p2}},
        {"a box clears also with Shift",
         {m_p2},
         S(500, 500),
         S(5500, 5500),
         Qt::ShiftModifier,
         {m_p1}},
        {"10 pixels is a box", {m_p2}, in1, in1 + QPoint(10, 0), {}, {}},
    };
    // Each case starts from cleared pieces plus its before list.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.szName);
        Doc().ClearPieceSelection();
        for (CPiece* p : c.before)
            p->m_nState = PIECE_SELECTED;
        DragLeft(m_pView, c.press, c.release, c.modifiers);
        EXPECT_THAT(SelectedPieces(), UnorderedElementsAreArray(std::vector<const CPiece*>(
                                          c.after.begin(), c.after.end())));
    }
}

TEST_F(PieceGestureTest, PickedUpCarriedAndDroppedWithSlideBack)
{
    const std::size_t nUndo = UndoCount();
    // A double-click picks up m_p2 and the tool goes to Carrying. Moving from x 9000 to 5000
    // carries it 4000 units, so its left edge goes from 7000 to 3000, over the first piece.
    DoubleClickLeft(m_pView, S(9000, 3000));
    EXPECT_EQ(Doc().GetFloatingPiece(), m_p2);
    EXPECT_EQ(m_pView->Tools().PieceSelect().GetState(), CPieceSelectTool::State::Carrying);
    // Carried 4000 units left, over the first piece.
    MouseMoveTo(m_pView, S(7000, 3000));
    MouseMoveTo(m_pView, S(5000, 3000));
    EXPECT_EQ(m_p2->m_nMinX, 3000);
    // The outline shows inverted over the scene, which does not hold the piece.
    const QPoint edge = S(3000, 4000);
    const QImage scene = m_pView->SceneBuffer();
    EXPECT_NE(m_pView->BackBuffer().pixel(edge), scene.pixel(edge));
    EXPECT_EQ(UndoCount(), nUndo);

    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(5000, 3000));
    ASSERT_EQ(Doc().GetFloatingPiece(), nullptr);
    // The list is read again after the drop instead of going through m_p2. At 40 units a mm the 14
    // mm gap is 560 units, and 5000 + 560 gives 5560. y stays 1000 because the carry was
    // horizontal.
    const CPiece* pDropped = Doc().PagePieces()[1].get();
    // 14 mm right of the first piece, which ends at 5000.
    EXPECT_EQ(pDropped->m_nMinX, 5560);
    EXPECT_EQ(pDropped->m_nMinY, 1000);
    EXPECT_EQ(pDropped->m_nState, PIECE_SELECTED);
    // The drop alone takes the one undo step, and it leaves the overlay empty.
    EXPECT_EQ(UndoCount(), nUndo + 1);
    EXPECT_TRUE(m_pView->Overlay().empty());
    EXPECT_EQ(m_pView->BackBuffer(), m_pView->SceneBuffer());
}

TEST_F(PieceGestureTest, CtrlDropsWhereItIsAndTheRightButtonPutsItBack)
{
    DoubleClickLeft(m_pView, S(9000, 3000));
    MouseMoveTo(m_pView, S(5000, 3000));
    // With Ctrl the click drops the piece where it is. The left edge stays at 3000, overlapping
    // the first piece, and the piece is selected.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::ControlModifier, S(5000, 3000));
    EXPECT_EQ(Doc().PagePieces()[1]->m_nMinX, 3000);
    EXPECT_EQ(Doc().PagePieces()[1]->m_nState, PIECE_SELECTED);

    // The undo count is taken after the first drop, so only the put-back is measured.
    const std::size_t nUndo = UndoCount();
    CPiece* p = Doc().PagePieces()[1].get();
    // x 6000 lies only in the dropped piece (3000..7000), not in the first (1000..5000).
    DoubleClickLeft(m_pView, S(6000, 3000));
    ASSERT_EQ(Doc().GetFloatingPiece(), p);
    MouseMoveTo(m_pView, S(9000, 9000));
    // Released far from where it went down: the pick-up is put back all the same.
    ClickRight(m_pView, S(9000, 9000), S(9100, 8000));
    // Putting back restores x 3000 and y 1000 from the pick-up and leaves the piece unselected. It
    // takes one undo step and opens no menu.
    ASSERT_EQ(Doc().GetFloatingPiece(), nullptr);
    EXPECT_EQ(Doc().PagePieces()[1]->m_nMinX, 3000);
    EXPECT_EQ(Doc().PagePieces()[1]->m_nMinY, 1000);
    EXPECT_EQ(Doc().PagePieces()[1]->m_nState, PIECE_NORMAL);
    EXPECT_EQ(UndoCount(), nUndo + 1);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_TRUE(m_pView->Overlay().empty());
}

TEST_F(PieceGestureTest, ACarriedPieceStaysOnTheTable)
{
    DoubleClickLeft(m_pView, S(3000, 3000));
    // The move of (-300,+300) pixels is 6000 units left and 6000 down, which would take the corner
    // from 1000,1000 to -5000,-5000. The expectations show it held at 0,0.
    MouseMoveTo(m_pView, S(3000, 3000) + QPoint(-300, 300));
    EXPECT_EQ(m_p1->m_nMinX, 0);
    EXPECT_EQ(m_p1->m_nMinY, 0);
    // A double-click while carrying drops the piece, then picks up the one under the mouse.
    DoubleClickLeft(m_pView, S(9000, 3000));
    EXPECT_EQ(m_p1->m_nState, PIECE_NORMAL);
    // The floating piece is checked against the list again rather than against m_p2.
    EXPECT_EQ(Doc().GetFloatingPiece(), Doc().PagePieces()[1].get());
}

TEST_F(PieceGestureTest, DeleteDeletesTheSelectedPieces)
{
    m_p2->m_nState = PIECE_SELECTED;
    const std::size_t nUndo = UndoCount();
    // Delete removes the selected m_p2 with one undo step, and m_p1 stays at index 0.
    QTest::keyClick(m_pView, Qt::Key_Delete);
    ASSERT_EQ(Doc().PagePieces().size(), 1u);
    EXPECT_EQ(Doc().PagePieces()[0].get(), m_p1);
    EXPECT_EQ(UndoCount(), nUndo + 1);
    // Ctrl with an arrow moves nothing outside curve selection.
    const int nMinX = m_p1->m_nMinX;
    const int nScroll = g_Settings.m_nScrollX;
    QTest::keyClick(m_pView, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(m_p1->m_nMinX, nMinX);
    EXPECT_EQ(g_Settings.m_nScrollX, nScroll);
}

TEST_F(ViewGestureTest, PieceOrderByClicks)
{
    // Three 2000-unit squares at x 1000, 4000 and 7000.
    AddCurve(SquarePts(1000, 1000, 2000), TOOL_MILL3);
    AddCurve(SquarePts(4000, 1000, 2000), TOOL_MILL3);
    AddCurve(SquarePts(7000, 1000, 2000), TOOL_MILL3);
    Mode(ID_SET_PIECE_ORDER);
    ASSERT_EQ(Doc().PagePieces().size(), 3u);
    const CPiece* p1 = Doc().PagePieces()[0].get();
    const CPiece* p2 = Doc().PagePieces()[1].get();
    const CPiece* p3 = Doc().PagePieces()[2].get();
    // Clicks at 8000, 2000 and 5000 hit the third, first and second square. They reorder the list
    // to p3, p1, p2, and m_nOrder runs from 0 for the first click to 2 for the last.
    for (const int x : {8000, 2000, 5000})
        QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(x, 2000));
    std::vector<const CPiece*> order;
    for (const auto& p : Doc().PagePieces())
        order.push_back(p.get());
    EXPECT_THAT(order, ElementsAre(p3, p1, p2));
    EXPECT_EQ(p3->m_nOrder, 0);
    EXPECT_EQ(p2->m_nOrder, 2);
    // Every place is given: the next click keeps the order, later ones only highlight.
    const std::size_t nUndo = UndoCount();
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(2000, 2000));
    EXPECT_EQ(UndoCount(), nUndo + 1);
    // This fifth click, on p2, only selects it: the undo count is unchanged and the tool stays in
    // Complete.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(5000, 2000));
    EXPECT_EQ(UndoCount(), nUndo + 1);
    EXPECT_EQ(p2->m_nState, PIECE_SELECTED);
    EXPECT_EQ(m_pView->Tools().PieceOrder().GetState(), CPieceOrderTool::State::Complete);
}

TEST_F(ViewGestureTest, CurveOrderByClicks)
{
    CCurve* a = AddCurve({{1000, 1000}, {3000, 1000}}, TOOL_MILL3);
    CCurve* b = AddCurve({{1000, 2000}, {3000, 2000}}, TOOL_MILL3);
    CCurve* c = AddCurve({{1000, 3000}, {3000, 3000}}, TOOL_MILL3);
    CCurve* d = AddCurve({{1000, 4000}, {3000, 4000}}, TOOL_MILL3);
    Mode(ID_SEL_CURVE);
    // Only these three selected curves enter the cutting sequence, as the size check after the
    // mode switch shows.
    for (CCurve* p : {a, b, c})
        p->m_bSelected = TRUE;
    Mode(ID_SET_CURVE_ORDER);
    ASSERT_EQ(Doc().m_arrSeqCurves.size(), 3u);
    const std::size_t nUndo = UndoCount();
    // The clicks hit c, a, nothing and b. Afterwards the unselected d leads the list, and the
    // sequence curves follow in click order. No undo step is taken.
    for (const int y : {3000, 1000, 5000, 2000})
        QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(2000, y));
    std::vector<const CCurve*> order;
    for (const auto& p : Doc().PageCurves())
        order.push_back(p.get());
    EXPECT_THAT(order, ElementsAre(d, c, a, b));
    EXPECT_EQ(UndoCount(), nUndo);
}

// ---- Keys, wheel, right button ---------------------------------------------------------------

TEST_F(ViewGestureTest, ArrowKeysPanOrMoveTheSelectedCurves)
{
    CCurve* square = AddCurve(SquarePts(4000, 1000, 800), TOOL_MILL3);
    Mode(ID_SEL_CURVE);
    square->m_bSelected = TRUE;
    const std::size_t nUndo = UndoCount();
    // Clearing the flag first lets the end of the test see that the moves alone marked the project
    // changed.
    Doc().SetModifiedFlag(FALSE);
    // Ctrl moves the selection 40 units (1 mm) and Shift 400 units (10 mm); Ctrl with Shift acts
    // as Ctrl. With no modifier the keys pan instead: Left and Right change scroll x by +40 and
    // -40, and Up and Down change scroll y by +40 and -40.
    struct SCase
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        CPoint move;   // of the selected curve's first point
        CPoint scroll; // of the pan offsets
    } cases[] = {
        {Qt::Key_Left, Qt::ControlModifier, {-40, 0}, {0, 0}},
        {Qt::Key_Up, Qt::ControlModifier, {0, 40}, {0, 0}},
        {Qt::Key_Right, Qt::ShiftModifier, {400, 0}, {0, 0}},
        {Qt::Key_Down, Qt::ShiftModifier, {0, -400}, {0, 0}},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, {-40, 0}, {0, 0}},
        {Qt::Key_Left, Qt::NoModifier, {0, 0}, {40, 0}},
        {Qt::Key_Up, Qt::NoModifier, {0, 0}, {0, 40}},
        {Qt::Key_Right, Qt::NoModifier, {0, 0}, {-40, 0}},
        {Qt::Key_Down, Qt::NoModifier, {0, 0}, {0, -40}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.modifiers);
        // Point and scroll are taken again before each case, so the cases chain on one another.
        const CPoint pt = square->Pts().front();
        const int nScrollX = g_Settings.m_nScrollX, nScrollY = g_Settings.m_nScrollY;
        QTest::keyClick(m_pView, c.key, c.modifiers);
        EXPECT_EQ(square->Pts().front(), CPoint(pt.x + c.move.x, pt.y + c.move.y));
        EXPECT_EQ(g_Settings.m_nScrollX, nScrollX + c.scroll.x);
        EXPECT_EQ(g_Settings.m_nScrollY, nScrollY + c.scroll.y);
    }
    // The moves take no undo step, but the project has changed.
    EXPECT_EQ(UndoCount(), nUndo);
    EXPECT_TRUE(Doc().IsModified());
    // The screen copies follow the pan.
    EXPECT_EQ(square->ScrPts().front(),
              WorldToScreen(square->Pts().front().x, square->Pts().front().y));
}

TEST_F(ViewGestureTest, DeleteInAnyOtherModeDeletesTheSelectedCurves)
{
    AddCurve({{1000, 1000}, {3000, 1000}}, TOOL_MILL3)->m_bSelected = TRUE;
    AddCurve({{1000, 2000}, {3000, 2000}}, TOOL_MILL3);
    // The mode is set on the document directly. With MODE_NONE, Delete still removes the one
    // selected curve, with one undo step.
    Doc().m_nMode = MODE_NONE;
    const std::size_t nUndo = UndoCount();
    QTest::keyClick(m_pView, Qt::Key_Delete);
    EXPECT_EQ(Doc().PageCurves().size(), 1u);
    EXPECT_EQ(UndoCount(), nUndo + 1);
}

TEST_F(ViewGestureTest, TheWheelZoomsAboutTheCursor)
{
    const QPoint pt = S(6000, 3000);
    // Sends a vertical wheel event at pt with angle delta nDelta; 120 is one standard notch.
    const auto wheel = [&](int nDelta)
    {
        QWheelEvent event(QPointF(pt), QPointF(m_pView->mapToGlobal(pt)), QPoint(),
                          QPoint(0, nDelta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(m_pView, &event);
    };
    // World point under the cursor before zooming. After one notch in (scale × 1.25) it must map
    // back to within a pixel of pt, so the zoom keeps the cursor fixed.
    const CPoint w = ScreenToWorld(pt.x(), pt.y());
    wheel(120);
    EXPECT_DOUBLE_EQ(g_Settings.m_dScale, 0.05 * 1.25);
    const CPoint p = WorldToScreen(w.x, w.y);
    EXPECT_LE(std::abs(p.x - pt.x()), 1);
    EXPECT_LE(std::abs(p.y - pt.y()), 1);
    // Toward the user: out. Half notches add up to one.
    wheel(-60);
    // The first -60 leaves the scale alone. The second completes a notch and multiplies by 0.8,
    // the inverse of 1.25.
    EXPECT_DOUBLE_EQ(g_Settings.m_dScale, 0.05 * 1.25);
    wheel(-60);
    EXPECT_DOUBLE_EQ(g_Settings.m_dScale, 0.05 * 1.25 * 0.8);
}

TEST_F(ViewGestureTest, RightButtonPansOrOpensTheModesMenu)
{
    Mode(ID_SEL_CURVE);
    const QPoint p = S(3000, 3000);
    // A right drag of (30,20) pixels pans: both scroll offsets move by minus the drag and no menu
    // opens. A (6,0) move opens no menu, while (5,5) counts as a click and opens the curve menu.
    ClickRight(m_pView, p, p + QPoint(30, 20));
    EXPECT_EQ(g_Settings.m_nScrollX, -30);
    EXPECT_EQ(g_Settings.m_nScrollY, -20);
    EXPECT_EQ(OpenMenu(), nullptr);

    ClickRight(m_pView, p, p + QPoint(6, 0));
    EXPECT_EQ(OpenMenu(), nullptr);
    ClickRight(m_pView, p, p + QPoint(5, 5));
    QMenu* pMenu = OpenMenu();
    ASSERT_NE(pMenu, nullptr);
    // The curve menu starts with the switch to piece selection; its set-start-point command
    // will use the press point.
    EXPECT_EQ(pMenu->actions().front()->property("tavi_command").toInt(), ID_VIEW_PIECE_MODE);
    // The press point is kept for the menu. TakeLineMenuPoint hands it out once and returns false
    // after that.
    CPoint ptMenu;
    EXPECT_TRUE(m_pView->Tools().TakeLineMenuPoint(ptMenu));
    EXPECT_EQ(Q(ptMenu), p);
    EXPECT_FALSE(m_pView->Tools().TakeLineMenuPoint(ptMenu));
    CloseMenus();

    // For each mode, the first command of the menu, or 0 where a right click opens none. The mode
    // is set on the document and the click does not move.
    struct SCase
    {
        int nMode;
        int nFirstCommand; // of the menu, 0 for none
    } cases[] = {{MODE_NONE, ID_VIEW_CURVE_MODE},
                 {MODE_SEL_PIECE, ID_VIEW_CURVE_MODE},
                 {MODE_PIECE_ORDER, 0},
                 {MODE_TEXT, 0},
                 {MODE_MEASURE, 0}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.nMode);
        Doc().m_nMode = c.nMode;
        ClickRight(m_pView, p, p);
        QMenu* pOpen = OpenMenu();
        if (c.nFirstCommand == 0)
        {
            EXPECT_EQ(pOpen, nullptr);
        }
        else
        {
            ASSERT_NE(pOpen, nullptr);
            EXPECT_EQ(pOpen->actions().front()->property("tavi_command").toInt(), c.nFirstCommand);
        }
        CloseMenus();
    }
}

TEST_F(ViewGestureTest, RightClickDropsAPendingFirstPointInTheDrawingModes)
{
    Mode(ID_DRAW_RECT);
    const CPointInput& input = m_pView->Tools().PointInput();
    const QPoint p = S(3000, 3000);
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, p);
    ASSERT_TRUE(input.IsPending());
    // In a drawing mode, a right click that moves (5,0) leaves the first point pending. A move of
    // (4,4) drops it and opens no menu.
    ClickRight(m_pView, p, p + QPoint(5, 0));
    EXPECT_TRUE(input.IsPending());
    ClickRight(m_pView, p, p + QPoint(4, 4));
    EXPECT_FALSE(input.IsPending());
    EXPECT_EQ(OpenMenu(), nullptr);
}

// ---- Drawing tools ------------------------------------------------------------------------------

TEST_F(ViewGestureTest, LineSnapsToAVertexAndAsksForAFreeEnd)
{
    // A vertical milling line whose top vertex is at (8000,5000).
    AddCurve({{8000, 1000}, {8000, 5000}}, TOOL_MILL3);
    Mode(ID_DRAW_LINE);
    std::size_t nUndo = UndoCount();
    // A free start, an end within 12 pixels of a vertex: exactly on it, no dialog.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(2000, 2000));
    MouseMoveTo(m_pView, S(6000, 4000));
    EXPECT_FALSE(m_pView->Overlay().empty());
    // (8,8) is about 11.3 pixels from the vertex, inside the 12-pixel snap, so the end lands
    // exactly on it. The result is a selected pen line with one undo step and an empty overlay.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(8000, 5000) + QPoint(8, 8));
    ASSERT_EQ(Doc().PageCurves().size(), 2u);
    const CCurve& line = *Doc().PageCurves().back();
    EXPECT_THAT(line.Pts(), ElementsAre(ScreenToWorld(S(2000, 2000).x(), S(2000, 2000).y()),
                                        CPoint(8000, 5000)));
    EXPECT_EQ(line.m_nTool, TOOL_PEN);
    EXPECT_TRUE(line.m_bSelected);
    EXPECT_TRUE(m_prompts.m_aAsked.empty());
    EXPECT_EQ(UndoCount(), ++nUndo);
    EXPECT_TRUE(m_pView->Overlay().empty());

    // A free end: 10 mm at 90 degrees typed into the dialog.
    m_prompts.m_fnLine = [](CLineProps& props)
    {
        props.nMode = CLineProps::BY_POLAR;
        props.dLength = 10;
        props.dAngle = 90;
        return true;
    };
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(2000, 8000));
    const CPoint first = ScreenToWorld(S(2000, 8000).x(), S(2000, 8000).y());
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(4000, 8000));
    ASSERT_EQ(Doc().PageCurves().size(), 3u);
    EXPECT_THAT(Doc().PageCurves().back()->Pts(),
                ElementsAre(first, CPoint(first.x, first.y + 400)));
    EXPECT_NEAR(m_prompts.m_lineShown.dX, 50.0, 0.5);
    EXPECT_NEAR(m_prompts.m_lineShown.dY, 0.0, 0.5);
    EXPECT_EQ(UndoCount(), ++nUndo);

    // Cancelled: no line, the first point dropped, an undo step all the same.
    m_prompts.m_fnLine = nullptr;
    // With no script the line dialog counts as cancelled.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(2000, 6000));
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(4000, 6000));
    EXPECT_EQ(Doc().PageCurves().size(), 3u);
    EXPECT_FALSE(m_pView->Tools().PointInput().IsPending());
    EXPECT_EQ(UndoCount(), ++nUndo);
}

TEST_F(ViewGestureTest, APointOnASegmentComesFromTheReferenceDialog)
{
    AddCurve({{1000, 1000}, {9000, 1000}}, TOOL_MILL3);
    Mode(ID_DRAW_LINE);
    // Confirming the defaults gives the midpoint.
    m_prompts.m_fnRefPos = [](CRefPos&) { return true; };
    // (3000,1000) lies on the segment away from its vertices, so the reference dialog is asked.
    // The defaults put the pending point at the midpoint of 1000..9000, with its screen copy set
    // and no preview drawn yet.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(3000, 1000));
    EXPECT_THAT(m_prompts.m_aAsked, ElementsAre("RefPos"));
    const CPointInput& input = m_pView->Tools().PointInput();
    ASSERT_TRUE(input.IsPending());
    EXPECT_EQ(input.m_ptFirst, CPoint(5000, 1000));
    EXPECT_EQ(input.m_ptFirstScr, WorldToScreen(5000, 1000));
    EXPECT_TRUE(m_pView->Overlay().empty());

    // A length from the start longer than the segment lies beyond its end.
    m_prompts.m_fnRefPos = [](CRefPos& ref)
    {
        ref.nMode = CRefPos::FROM_START;
        ref.dFromStart = 250;
        return true;
    };
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(7000, 1000));
    ASSERT_EQ(Doc().PageCurves().size(), 2u);
    EXPECT_THAT(Doc().PageCurves().back()->Pts(),
                ElementsAre(CPoint(5000, 1000), CPoint(11000, 1000)));

    // A cancelled first point leaves nothing pending.
    m_prompts.m_fnRefPos = nullptr;
    // With no script the reference dialog counts as cancelled, so no first point stays.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(3000, 1000));
    EXPECT_FALSE(input.IsPending());
}

TEST_F(ViewGestureTest, PolylineEndsOnItsStartVertexAsOneCurve)
{
    Mode(ID_DRAW_POLYLINE);
    const std::size_t nUndo = UndoCount();
    const QPoint a = S(1000, 1000), b = S(5000, 1000), c = S(5000, 4000);
    for (const QPoint& pt : {a, b, c})
        QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, pt);
    EXPECT_TRUE(m_pView->Tools().PointInput().IsPending());
    // (3,-3) is about 4.2 pixels from the start. Clicking there closes the polyline onto its exact
    // start point, giving four points with the first and last equal. b, c and this click each
    // added a segment.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, a + QPoint(3, -3));
    ASSERT_EQ(Doc().PageCurves().size(), 1u);
    const CPointArray& pts = Doc().PageCurves()[0]->Pts();
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts.front(), pts.back());
    EXPECT_FALSE(m_pView->Tools().PointInput().IsPending());
    // One undo step per click that added a segment.
    EXPECT_EQ(UndoCount(), nUndo + 3);
}

TEST_F(ViewGestureTest, RectangleNeedsTenPixelsAndKeepsTheDragDirection)
{
    Mode(ID_DRAW_RECT);
    const QPoint a = S(6000, 6000);
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, a);
    // A span only 9 pixels wide makes no rectangle: the pending point is dropped and no dialog is
    // asked.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, a + QPoint(9, 40));
    EXPECT_TRUE(Doc().PageCurves().empty());
    EXPECT_FALSE(m_pView->Tools().PointInput().IsPending());
    EXPECT_TRUE(m_prompts.m_aAsked.empty());

    // Drawn down and to the left, 20 mm by 10 mm typed.
    m_prompts.m_fnRect = [](double& w, double& h)
    {
        w = 20;
        h = 10;
        return true;
    };
    const std::size_t nUndo = UndoCount();
    Doc().SetModifiedFlag(FALSE);
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, a);
    const CPoint first = m_pView->Tools().PointInput().m_ptFirst;
    // Drawn 50 pixels left and 30 down, the size dialog is shown 50 × 20 / 40 = 25 mm wide. The
    // typed 20 by 10 mm becomes 800 by 400 units, laid off with x and world y both decreasing, as
    // dragged.
    MouseMoveTo(m_pView, a + QPoint(-50, 30));
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, a + QPoint(-50, 30));
    EXPECT_NEAR(m_prompts.m_adShown[0], 50.0 * 20 / 40, 1);
    ASSERT_EQ(Doc().PageCurves().size(), 1u);
    const CCurve& rect = *Doc().PageCurves()[0];
    // The points run from the first point down, then left, then up and back to the first, and the
    // curve is marked closed.
    EXPECT_THAT(rect.Pts(), ElementsAre(first, CPoint(first.x, first.y - 400),
                                        CPoint(first.x - 800, first.y - 400),
                                        CPoint(first.x - 800, first.y), first));
    EXPECT_TRUE(rect.m_bClosed);
    // No undo step of its own, but closing must ask.
    EXPECT_EQ(UndoCount(), nUndo);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(m_pView->Overlay().empty());
}

TEST_F(ViewGestureTest, EllipseAndTheFirstPointThatCarriesOver)
{
    Mode(ID_DRAW_RECT);
    // A rectangle start left pending when the mode changes.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(5000, 5000));
    // Chosen next, the ellipse takes the pending point as its centre.
    Mode(ID_DRAW_ELLIPSE);
    ASSERT_TRUE(m_pView->Tools().PointInput().IsPending());
    const CPoint centre = m_pView->Tools().PointInput().m_ptFirst;
    // Axes of 5 and 80 mm; the first of the 21 points lies 5 × 40 = 200 units right of the centre.
    m_prompts.m_fnEllipse = [](double& a, double& b)
    {
        a = 5;
        b = 80;
        return true;
    };
    const std::size_t nUndo = UndoCount();
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(7000, 6000));
    EXPECT_THAT(m_prompts.m_aAsked, ElementsAre("EllipseAxes"));
    ASSERT_EQ(Doc().PageCurves().size(), 1u);
    const CPointArray& pts = Doc().PageCurves()[0]->Pts();
    EXPECT_EQ(pts.size(), 21u);
    EXPECT_EQ(pts.front(), CPoint(centre.x + 200, centre.y));
    EXPECT_EQ(UndoCount(), nUndo + 1);

    // The line tool drops a pending point when chosen.
    Mode(ID_DRAW_ELLIPSE);
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(2000, 2000));
    Mode(ID_DRAW_LINE);
    EXPECT_FALSE(m_pView->Tools().PointInput().IsPending());
}

TEST_F(ViewGestureTest, DrillSnapsToAVertexWithin20Pixels)
{
    AddCurve({{1000, 1000}, {5000, 1000}}, TOOL_MILL3);
    Mode(ID_ADD_DRILL);
    const std::size_t nUndo = UndoCount();
    // (11,15) is about 18.6 pixels from the vertex and snaps onto it. (12,16) is exactly 20 and
    // does not, so the limit is strictly under 20. Each click adds a drill curve after the milling
    // line at index 0, with one undo step each.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(5000, 1000) + QPoint(11, 15));
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(5000, 1000) + QPoint(12, 16));
    ASSERT_EQ(Doc().PageCurves().size(), 3u);
    EXPECT_THAT(Doc().PageCurves()[1]->Pts(), ElementsAre(CPoint(5000, 1000)));
    EXPECT_NE(Doc().PageCurves()[2]->Pts().front(), CPoint(5000, 1000));
    EXPECT_EQ(Doc().PageCurves()[2]->m_nTool, TOOL_DRILL);
    EXPECT_EQ(UndoCount(), nUndo + 2);
}

TEST_F(ViewGestureTest, TextTakesItsDirectionFromTheSecondClick)
{
    const std::string strFontEn = g_Settings.m_strFontEnPath;
    const std::string strFontHz = g_Settings.m_strFontHzPath;
    // The font files come from the source tree named by this variable, and the previous paths are
    // put back at the end.
    const char* pszSource = std::getenv("TAVI_SOURCE_DIR");
    ASSERT_NE(pszSource, nullptr);
    g_Settings.m_strFontEnPath = std::string(pszSource) + "/resources/fon_en.bin";
    g_Settings.m_strFontHzPath = std::string(pszSource) + "/resources/fon_hz.bin";
    Mode(ID_ADD_TEXT);
    g_TextProp.m_strText = "AB";
    m_prompts.m_fnText = [] { return true; };
    const QPoint a = S(2000, 2000);
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, a);
    // The second click is 100 pixels straight up the screen, which gives 90 degrees. The stored
    // position is the first click in mm: world units over 40.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, a + QPoint(0, -100));
    const CPoint first = ScreenToWorld(a.x(), a.y());
    EXPECT_DOUBLE_EQ(g_TextProp.m_dAngle, 90.0);
    EXPECT_DOUBLE_EQ(g_TextProp.m_dX, first.x / 40.0);
    EXPECT_DOUBLE_EQ(g_TextProp.m_dY, first.y / 40.0);
    EXPECT_FALSE(Doc().PageCurves().empty());

    // An empty text says so and adds nothing.
    const std::size_t nCurves = Doc().PageCurves().size();
    // With the text cleared, the two clicks add no curve and a single message is shown.
    g_TextProp.m_strText.clear();
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, a + QPoint(50, 0));
    EXPECT_EQ(Doc().PageCurves().size(), nCurves);
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"请输入文字内容"});
    g_Settings.m_strFontEnPath = strFontEn;
    g_Settings.m_strFontHzPath = strFontHz;
}

TEST_F(ViewGestureTest, MeasureShowsTheSegmentUnderTheMouse)
{
    AddCurve({{1000, 1000}, {5000, 1000}, {5000, 4000}}, TOOL_MILL3);
    Mode(ID_MEASURE);
    // (5000,2500) is on the second segment, so the ends of that segment are reported. The click at
    // (3000,3000) is on no segment and adds nothing.
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(5000, 2500));
    ASSERT_EQ(m_prompts.m_aSegments.size(), 1u);
    EXPECT_EQ(m_prompts.m_aSegments[0].first, CPoint(5000, 1000));
    EXPECT_EQ(m_prompts.m_aSegments[0].second, CPoint(5000, 4000));
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, S(3000, 3000));
    EXPECT_EQ(m_prompts.m_aSegments.size(), 1u);
    EXPECT_TRUE(m_pView->Overlay().empty());
}

TEST_F(ViewGestureTest, ThePreviewsAreInvertedAndFollowTheZoom)
{
    Mode(ID_DRAW_LINE);
    const QPoint a = S(2000, 2000), m = S(6000, 2000);
    QTest::mouseClick(m_pView, Qt::LeftButton, Qt::NoModifier, a);
    MouseMoveTo(m_pView, m);
    const QImage& shown = m_pView->BackBuffer();
    const QImage scene = m_pView->SceneBuffer();
    // The preview line starts at the first point, and that pixel is inverted against the scene.
    EXPECT_EQ(shown.pixel(a) & 0xFFFFFF, ~scene.pixel(a) & 0xFFFFFF);

    // After a zoom the line starts at the first point's new place.
    const CPoint first = m_pView->Tools().PointInput().m_ptFirst;
    // ZoomIn about m changes the scale. The pending point's screen copy must move to where its
    // world point now maps, and the preview there is inverted again.
    m_pView->ZoomIn(m.x(), m.y());
    const QPoint a2 = Q(WorldToScreen(first.x, first.y));
    EXPECT_EQ(Q(m_pView->Tools().PointInput().m_ptFirstScr), a2);
    EXPECT_EQ(m_pView->BackBuffer().pixel(a2) & 0xFFFFFF,
              ~m_pView->SceneBuffer().pixel(a2) & 0xFFFFFF);

    // Another mode leaves nothing of it.
    Mode(ID_SEL_CURVE);
    EXPECT_TRUE(m_pView->Overlay().empty());
    EXPECT_EQ(m_pView->BackBuffer(), m_pView->SceneBuffer());
}
} // namespace
