// The edit-mode tools without a window: a recording context stands in for the view, so what
// a tool shows, repaints, scrolls and opens can be checked message by message.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/commands/CommandIds.h"
#include "app/tools/ViewTools.h"
#include "document/PageHits.h"
#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "geometry/GeomUtil.h"
#include "tests/app/AppTestUtil.h"
#include "tests/app/FrameTestUtil.h"
#include "tests/app/ViewTestUtil.h"

using ::testing::ElementsAre;

namespace
{
// Stands in for the view. Every call a tool makes is recorded instead of drawn, while Doc, Hits
// and Prompts hand out the fixture's document, a hit index over it and the scripted prompts.
class CRecordingContext : public IToolContext
{
public:
    explicit CRecordingContext(CTAVIDoc& doc) : m_doc(doc), m_hits(doc) {}

    CTAVIDoc& Doc() override { return m_doc; }
    CPageHits& Hits() override { return m_hits; }
    IToolPrompts& Prompts() override { return m_prompts; }
    // Each overlay is kept in order, so a test can look at one shown before the last.
    void SetOverlay(COverlay overlay) override { m_aOverlays.push_back(std::move(overlay)); }
    void Redraw() override
    {
        // A full repaint also invalidates the hit data, so later hit tests don't rely on the page
        // as it was; a selection repaint only counts.
        ++m_nRedraws;
        m_hits.Invalidate();
    }
    void RedrawSelection() override { ++m_nRedraws; }
    void ScrollBy(int dx, int dy) override { m_aScrolls.emplace_back(dx, dy); }
    void TrackPopup(int nMenuId, const CPoint& pt) override { m_aPopups.push_back({nMenuId, pt}); }
    void RunCommand(int nId) override { m_aCommands.push_back(nId); }

    // Returns the last overlay set. Before any is set it returns a static empty one, whose
    // reference stays valid and reads as nothing shown.
    const COverlay& Shown() const
    {
        static const COverlay s_none;
        return m_aOverlays.empty() ? s_none : m_aOverlays.back();
    }

    CTAVIDoc& m_doc;
    CPageHits m_hits;
    CScriptedPrompts m_prompts;
    std::vector<COverlay> m_aOverlays;
    int m_nRedraws = 0;
    std::vector<CPoint> m_aScrolls;
    std::vector<std::pair<int, CPoint>> m_aPopups;
    std::vector<int> m_aCommands;
};

// Each test drives m_tools directly with pixel points and modifier flags, and reads the results
// from m_ctx and the document.
class ViewToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A 1:1 view: unit (x, y) is pixel (x + 80, 550 − y).
        g_Settings.m_dScale = 1.0;
        g_Settings.m_nScrollX = 0;
        g_Settings.m_nScrollY = 0;
        g_Settings.m_nClientH = 600;
        g_Settings.m_nPieceDistance = 14;
        g_arrUndo.clear();
        g_nUndoPos = 0;
        // This baseline entry means a test expecting one entry in g_arrUndo is checking that no
        // undo step was added.
        m_doc.SaveUndoSnapshot();
    }
    void TearDown() override
    {
        // The undo list is global and outlives the fixture, so it is emptied for the next test.
        g_arrUndo.clear();
        g_nUndoPos = 0;
    }

    // For example, Px(100, -50) is the pixel (180, 600).
    static CPoint Px(int x, int y) { return WorldToScreen(x, y); }

    CSettingsScope m_scope;
    CMessageBoxRecorder m_messages;
    CTAVIDoc m_doc;
    // Members are built in declaration order: m_ctx needs m_doc and m_tools needs m_ctx, so these
    // three must keep this order.
    CRecordingContext m_ctx{m_doc};
    CViewTools m_tools{m_ctx};
};

TEST_F(ViewToolsTest, TheBandIsAnInvertedRectangleUntilTheRelease)
{
    m_doc.m_nMode = MODE_SEL_CURVE;
    m_tools.OnLButtonDown(Px(0, 0), 0);
    m_tools.OnMouseMove(Px(100, -50), MK_LBUTTON);
    // While the button is held, the overlay is one XOR rectangle from the press pixel (80, 550) to
    // the pointer (180, 600), and the drag itself causes no repaint.
    ASSERT_EQ(m_ctx.Shown().size(), 1u);
    const COverlayShape& band = m_ctx.Shown()[0];
    EXPECT_EQ(band.nKind, COverlayShape::RECT);
    EXPECT_EQ(band.a, Px(0, 0));
    EXPECT_EQ(band.b, Px(100, -50));
    EXPECT_EQ(band.nRop, R2_XORPEN);
    EXPECT_EQ(band.pen, kInvertingDotPen);
    EXPECT_EQ(m_ctx.m_nRedraws, 0);
    // The release removes the band, repaints once and leaves the tool idle.
    m_tools.OnLButtonUp(Px(100, -50), 0);
    EXPECT_TRUE(m_ctx.Shown().empty());
    EXPECT_EQ(m_ctx.m_nRedraws, 1);
    EXPECT_EQ(m_tools.CurveSelect().GetState(), CCurveSelectTool::State::Idle);
}

TEST_F(ViewToolsTest, AnotherModeEndsTheGestureAndItsOverlay)
{
    m_doc.m_nMode = MODE_SEL_CURVE;
    m_tools.OnLButtonDown(Px(0, 0), 0);
    m_tools.OnMouseMove(Px(100, -50), MK_LBUTTON);
    m_doc.m_nMode = MODE_SEL_PIECE;
    // Sync is what notices the mode change; the curve tool drops its drag and its band there.
    m_tools.Sync();
    EXPECT_TRUE(m_ctx.Shown().empty());
    EXPECT_EQ(m_tools.CurveSelect().GetState(), CCurveSelectTool::State::Idle);
}

TEST_F(ViewToolsTest, RightButtonRules)
{
    struct SCase
    {
        const char* szName;
        int nMode;
        bool bPending;
        CPoint release; // relative to the press
        bool bPendingAfter;
        int nMenu; // 0 for none
    } cases[] = {
        {"a line's point dropped at 4 pixels", MODE_LINE, true, {4, 4}, false, 0},
        {"kept at 5", MODE_LINE, true, {5, 0}, true, 0},
        {"the drill mode has no menu", MODE_DRILL, false, {0, 0}, false, 0},
        {"the text tool keeps its point", MODE_TEXT, true, {0, 0}, true, 0},
        {"mode 0: the tools menu", MODE_NONE, false, {5, 5}, false, IDR_MENU_TOOLS},
        {"curve selection: the curve menu", MODE_SEL_CURVE, false, {0, -5}, false, RMENU_LINE},
        {"6 pixels was a pan", MODE_SEL_CURVE, false, {6, 0}, false, 0},
        {"piece selection: the piece menu", MODE_SEL_PIECE, false, {0, 0}, false, RMENU_PIECE},
        {"piece order: none", MODE_PIECE_ORDER, false, {0, 0}, false, 0},
        {"measure: none", MODE_MEASURE, false, {0, 0}, false, 0},
    };
    // A release within 4 pixels on each axis still counts as a click and drops a line's pending
    // point, while at 5 the point is kept. Menus still open at 5 pixels but not at 6.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_ctx.m_aPopups.clear();
        m_doc.m_nMode = c.nMode;
        // The pending point is set directly rather than by a click, so each row starts from
        // exactly the state it names.
        m_tools.PointInput().m_bFirstPoint = c.bPending ? 1 : 0;
        const CPoint press(300, 300);
        // The release is the press moved by the row's offset, (304, 304) for the first row.
        m_tools.OnRButtonRelease(CPoint(press.x + c.release.x, press.y + c.release.y), press);
        EXPECT_EQ(m_tools.PointInput().IsPending(), c.bPendingAfter);
        if (c.nMenu == 0)
        {
            EXPECT_TRUE(m_ctx.m_aPopups.empty());
        }
        else
        {
            ASSERT_EQ(m_ctx.m_aPopups.size(), 1u);
            EXPECT_EQ(m_ctx.m_aPopups[0].first, c.nMenu);
        }
    }
}

TEST_F(ViewToolsTest, ACarriedPieceGoesBackOnTheRightButtonInAnyOtherMode)
{
    m_doc.PageCurves().push_back(MakeCurve(SquarePts(0, 0, 900)));
    m_doc.m_nMode = MODE_SEL_PIECE;
    m_doc.BuildPieces();
    ASSERT_EQ(m_doc.PagePieces().size(), 1u);
    // A double-click inside the square lifts its piece. After the release, moving the pointer
    // carries the piece by the same offset, so going from (100, 100) to (300, 150) puts its left
    // edge at 200.
    m_tools.OnLButtonDblClk(Px(100, 100), 0);
    ASSERT_NE(m_doc.GetFloatingPiece(), nullptr);
    m_tools.OnLButtonUp(Px(100, 100), 0);
    m_tools.OnMouseMove(Px(300, 150), 0);
    EXPECT_EQ(m_doc.PagePieces()[0]->m_nMinX, 200);
    // In piece order the right button still puts it back, at any distance.
    m_doc.m_nMode = MODE_PIECE_ORDER;
    const std::size_t nUndo = g_arrUndo.size();
    // Putting the piece back adds one undo step, opens no menu and drops the tool's backup.
    m_tools.OnRButtonRelease(Px(300, 150), Px(0, 0));
    EXPECT_EQ(m_doc.GetFloatingPiece(), nullptr);
    EXPECT_EQ(m_doc.PagePieces()[0]->m_nMinX, 0);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    EXPECT_TRUE(m_ctx.m_aPopups.empty());
    EXPECT_EQ(m_tools.PieceSelect().GetBackup(), nullptr);
}

TEST_F(ViewToolsTest, APieceNoLongerFloatingIsForgotten)
{
    m_doc.PageCurves().push_back(MakeCurve(SquarePts(0, 0, 900)));
    m_doc.m_nMode = MODE_SEL_PIECE;
    m_doc.BuildPieces();
    m_doc.SaveUndoSnapshot();
    m_tools.OnLButtonDblClk(Px(100, 100), 0);
    m_tools.OnLButtonUp(Px(100, 100), 0);
    // The tool holds a backup of the lifted piece once the button is up.
    ASSERT_NE(m_tools.PieceSelect().GetBackup(), nullptr);
    // Undone meanwhile (which also ends piece selection): the page no longer holds it.
    m_doc.OnEditUndo();
    // Sync finds the backup's piece gone from the page, forgets it, goes idle and clears the
    // overlay.
    m_tools.Sync();
    EXPECT_EQ(m_tools.PieceSelect().GetBackup(), nullptr);
    EXPECT_EQ(m_tools.PieceSelect().GetState(), CPieceSelectTool::State::Idle);
    EXPECT_TRUE(m_ctx.Shown().empty());
}

TEST_F(ViewToolsTest, ArrowKeysScrollAndDeleteRunsTheDeleteCommandOfTheMode)
{
    m_doc.m_nMode = MODE_POLYLINE;
    // Each arrow scrolls 40 pixels: left gives (40, 0) and up (0, 40), with right and down giving
    // the negatives.
    for (UINT nKey : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN})
        m_tools.OnKeyUp(nKey, 0);
    // With Ctrl held, an arrow scrolls nothing, so five key-ups record four scrolls.
    m_tools.OnKeyUp(VK_LEFT, MK_CONTROL);
    EXPECT_THAT(m_ctx.m_aScrolls,
                ElementsAre(CPoint(40, 0), CPoint(0, 40), CPoint(-40, 0), CPoint(0, -40)));
    // Delete goes through the commands (their undo step and repaint come with them): the
    // pieces' in piece selection, the curves' in every other mode.
    m_tools.OnKeyUp(VK_DELETE, 0);
    m_doc.m_nMode = MODE_SEL_PIECE;
    m_tools.OnKeyUp(VK_DELETE, 0);
    m_doc.m_nMode = MODE_NONE;
    m_tools.OnKeyUp(VK_DELETE, MK_CONTROL);
    EXPECT_THAT(m_ctx.m_aCommands,
                ElementsAre(ID_DELETE_CURVES, ID_DELETE_PIECES, ID_DELETE_CURVES));
    // The recording context does not run the commands, so the undo list keeps only its baseline
    // entry.
    EXPECT_EQ(g_arrUndo.size(), 1u);
}

TEST_F(ViewToolsTest, OrderClicksMoveTheClickedPieceWhateverItsNumber)
{
    // The squares sit at x 0, 1000 and 2000, each 900 wide, so the click at (2450, 450) falls
    // inside the third.
    for (int i = 0; i < 3; ++i)
        m_doc.PageCurves().push_back(MakeCurve(SquarePts(i * 1000, 0, 900)));
    m_doc.m_nMode = MODE_PIECE_ORDER;
    m_doc.BuildPieces();
    ASSERT_EQ(m_doc.PagePieces().size(), 3u);
    const CPiece* third = m_doc.PagePieces()[2].get();
    // Numbers left stale by an edit since: the click still moves the piece it hit.
    for (auto& p : m_doc.PagePieces())
        p->m_nOrder = 0;
    // The hit piece moves to the front of the page list and is selected, the next order number
    // becomes 1, and the page repaints once.
    m_tools.OnLButtonDown(Px(2450, 450), 0);
    EXPECT_EQ(m_doc.PagePieces()[0].get(), third);
    EXPECT_EQ(third->m_nState, PIECE_SELECTED);
    EXPECT_EQ(m_tools.PieceOrder().GetNextOrder(), 1);
    EXPECT_EQ(m_ctx.m_nRedraws, 1);
    // A click on nothing does nothing more.
    m_tools.OnLButtonDown(Px(5000, 5000), 0);
    EXPECT_EQ(m_tools.PieceOrder().GetNextOrder(), 1);
    EXPECT_EQ(m_ctx.m_nRedraws, 1);
}

TEST_F(ViewToolsTest, ACancelledReferenceDialogLeavesNothingPending)
{
    // One segment runs from (0, 0) to (400, 0). Clicking its middle in rectangle mode asks for a
    // reference position, which the script cancels because no function is set.
    m_doc.PageCurves().push_back(MakeCurve({{0, 0}, {400, 0}}));
    m_doc.m_nMode = MODE_RECT;
    m_tools.OnLButtonDown(Px(200, 0), 0);
    EXPECT_THAT(m_ctx.m_prompts.m_aAsked, ElementsAre("RefPos"));
    EXPECT_FALSE(m_tools.PointInput().IsPending());
    // The segment showed in the interference colour while the dialog was open.
    ASSERT_GE(m_ctx.m_aOverlays.size(), 2u);
    // The last overlay is the empty one set after the dialog, so the highlighted segment is in the
    // one before it.
    const COverlay& shown = m_ctx.m_aOverlays[m_ctx.m_aOverlays.size() - 2];
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].nKind, COverlayShape::CURVE);
    EXPECT_EQ(shown[0].nDrawMode, CCurve::kDrawError);
    EXPECT_THAT(shown[0].pCurve->Pts(), ElementsAre(CPoint(0, 0), CPoint(400, 0)));
    EXPECT_TRUE(m_ctx.Shown().empty());
    EXPECT_EQ(m_ctx.m_nRedraws, 1);
}

TEST_F(ViewToolsTest, ARectangleOrEllipseTooCloseToItsFirstPointMakesNothing)
{
    for (int nMode : {MODE_RECT, MODE_ELLIPSE})
    {
        SCOPED_TRACE(nMode);
        m_doc.m_nMode = nMode;
        // The first point is at (1000, 1000), and the move shows a XOR preview.
        m_tools.OnLButtonDown(Px(1000, 1000), 0);
        ASSERT_TRUE(m_tools.PointInput().IsPending());
        m_tools.OnMouseMove(Px(1040, 1040), 0);
        EXPECT_EQ(m_ctx.Shown().size(), 1u);
        EXPECT_EQ(m_ctx.Shown()[0].nRop, R2_XORPEN);
        // The second point is 40 units across but only 9 up from the first. That is too close, so
        // no dialog is asked and no curve is made, and the pending point and preview are dropped.
        m_tools.OnLButtonDown(Px(1040, 1009), 0);
        EXPECT_FALSE(m_tools.PointInput().IsPending());
        EXPECT_TRUE(m_ctx.Shown().empty());
        EXPECT_TRUE(m_ctx.m_prompts.m_aAsked.empty());
        EXPECT_TRUE(m_doc.PageCurves().empty());
    }
}

TEST_F(ViewToolsTest, TypedSizesOutsideTheRangeAreRefused)
{
    m_doc.m_nMode = MODE_ELLIPSE;
    // The script answers the axes dialog with an axis of 1e9 and accepts it.
    m_ctx.m_prompts.m_fnEllipse = [](double& a, double&)
    {
        a = 1e9;
        return true;
    };
    m_tools.OnLButtonDown(Px(1000, 1000), 0);
    // The second click opens the axes dialog. The typed size is refused with one message box, no
    // curve and no undo step beyond the baseline.
    m_tools.OnLButtonDown(Px(1500, 1500), 0);
    EXPECT_TRUE(m_doc.PageCurves().empty());
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"图形尺寸超出范围!"});
    EXPECT_EQ(g_arrUndo.size(), 1u);
}
} // namespace
