// The view's commands in the main window: every entry of the two right-button menus run on
// a page with its selection, with the dialog it opens, what it leaves on the page and how
// many undo steps it takes (none, and nothing changed, when it is refused); the keys that
// reach them in every mode; the network commands from their menu
// entries and keys; the control panel's tool buttons; the start point from the menu and
// from the key.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMenu>

#include "app/commands/CommandIds.h"
#include "app/commands/ViewCommands.h"
#include "app/panel/MyDlgBar.h"
#include "app/tools/ViewTools.h"
#include "document/Undo.h"
#include "geometry/FrameParams.h"
#include "geometry/GeomUtil.h"
#include "support/TempDir.h"
#include "tests/app/DialogTestUtil.h"
#include "tests/app/FrameTestUtil.h"
#include "tests/app/ViewTestUtil.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Used for the 30 degree rotation expected below.
constexpr double kPi = 3.14159265358979;
constexpr int kIdInput = 1130;     // the number of the input dialog
constexpr int kIdCopyDist = 1215;  // the copy dialog's distance
constexpr int kIdSlotWidth = 1131; // the slot dialog's width
constexpr int kIdExtendEnd = 1142; // the extension dialog's end length

// A closed rectangle of five points, starting and ending at (x0, y0) and going counter-clockwise
// with y up: (x0, y0), (x1, y0), (x1, y1), (x0, y1); the direction cases below rely on this
// winding.
std::vector<CPoint> Rect(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// A shown, active main window whose view has the focus, with the settings the commands change
// saved in SetUp and put back in TearDown.
class ViewCommandsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_dSlotWidth = g_Settings.m_dSlotWidth;
        m_bSlotRoundEnds = g_Settings.m_bSlotRoundEnds;
        m_nDrillSpacing = g_Settings.m_nDrillSpacing;
        m_nExtendStart = g_Settings.m_nExtendStart;
        m_nExtendEnd = g_Settings.m_nExtendEnd;
        m_bExtendMerge = g_Settings.m_bExtendMerge;
        m_astrFramePaths[0] = g_Settings.m_strOlpv1Path;
        m_astrFramePaths[1] = g_Settings.m_strOlpv2Path;
        m_astrFramePaths[2] = g_Settings.m_strOlpv3Path;
        // The frame commands' parameter files are pointed into the temporary directory, so any
        // file they use lies there.
        g_Settings.m_strOlpv1Path = m_dir.File("temp.olpv1");
        g_Settings.m_strOlpv2Path = m_dir.File("temp.olpv2");
        g_Settings.m_strOlpv3Path = m_dir.File("temp.olpv3");
        // Each test starts from default frame parameters, whatever an earlier test left.
        g_FrameV1 = FrameParamsV1();
        g_FrameV2 = FrameParamsV2();
        g_FrameV3 = FrameParamsV3();
        ResetCommandSettings();
        ShowFrame();
        Frame().activateWindow();
        // Key presses reach the view only while the window is active and the view holds the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        m_pView = Frame().MainView();
        m_pView->setFocus();
        ASSERT_TRUE(PumpUntil([&] { return m_pView->hasFocus(); }));
        // 20 units a pixel, origin 80 pixels from the left and 50 from the bottom.
        g_Settings.m_dScale = 0.05;
        g_Settings.m_nScrollX = 0;
        g_Settings.m_nScrollY = 0;
        // Redrawn so that the screen positions follow the scale and scroll set above.
        m_pView->Redraw();
    }
    void TearDown() override
    {
        // Menus are closed first, so no popup outlives the frame torn down below.
        CloseMenus();
        g_Settings.m_dSlotWidth = m_dSlotWidth;
        g_Settings.m_bSlotRoundEnds = m_bSlotRoundEnds;
        g_Settings.m_nDrillSpacing = m_nDrillSpacing;
        g_Settings.m_nExtendStart = m_nExtendStart;
        g_Settings.m_nExtendEnd = m_nExtendEnd;
        g_Settings.m_bExtendMerge = m_bExtendMerge;
        g_Settings.m_strOlpv1Path = m_astrFramePaths[0];
        g_Settings.m_strOlpv2Path = m_astrFramePaths[1];
        g_Settings.m_strOlpv3Path = m_astrFramePaths[2];
        g_FrameV1 = m_v1;
        g_FrameV2 = m_v2;
        g_FrameV3 = m_v3;
        FrameTest::TearDown();
    }

    // The settings the commands read and keep, at their defaults; a 3 mm cutter.
    static void ResetCommandSettings()
    {
        g_Settings.m_nDirllerDimension = 300;
        g_Settings.m_nPieceDistance = 14;
        // Spacing is kept in tenths of a millimetre: 80 is shown as "8" in the dialog, and a typed
        // 12.5 is stored as 125.
        g_Settings.m_nDrillSpacing = 80;
        g_Settings.m_nBreakAngle = 15;
        g_Settings.m_dSlotWidth = 8.0;
        g_Settings.m_bSlotRoundEnds = TRUE;
        // Lengths in millimetres; with 40 units a millimetre, as the copy and extension cases
        // show, 10 is 400 units.
        g_Settings.m_nExtendStart = 10;
        g_Settings.m_nExtendEnd = 10;
        g_Settings.m_bExtendMerge = TRUE;
    }

    // World coordinates to a pixel position in the view, for the right-button presses below.
    static QPoint S(int x, int y) { return Q(WorldToScreen(x, y)); }

    // Appends a curve to the page and refreshes its screen points so that drawing and hit testing
    // match its points.
    CCurve* AddCurve(const std::vector<CPoint>& pts, BOOL bSelected = FALSE, int nTool = TOOL_MILL3)
    {
        Doc().PageCurves().push_back(MakeCurve(pts, nTool));
        CCurve* pCurve = Doc().PageCurves().back().get();
        pCurve->m_bSelected = bSelected;
        pCurve->UpdateScreenPts();
        return pCurve;
    }

    // A piece with a single outline curve; its bounding box and screen points are computed before
    // it goes onto the page.
    CPiece* AddPiece(const std::vector<CPoint>& contour, int nState = PIECE_NORMAL)
    {
        auto pPiece = std::make_unique<CPiece>();
        pPiece->m_arrCurves.push_back(MakeCurve(contour));
        pPiece->m_arrCurves.back()->m_bOutline = TRUE;
        pPiece->RecalcBoundingBox();
        pPiece->UpdateScreenPts();
        pPiece->m_nState = nState;
        Doc().PagePieces().push_back(std::move(pPiece));
        return Doc().PagePieces().back().get();
    }

    // Everything a command may change: the project bytes, the selection, the compensation,
    // the pieces' states and the mode.
    std::string Fingerprint() const
    {
        // The saved project bytes, then for each curve its selection as S or -, its compensation
        // as a digit and its compensation point count, for each piece its state digit, and the
        // mode; a selected curve with no compensation and no compensation points adds "S00".
        std::string s = m_pDoc->SaveToBytes();
        for (const auto& pCurve : m_pDoc->PageCurves())
        {
            s += pCurve->m_bSelected ? 'S' : '-';
            s += static_cast<char>('0' + pCurve->m_nComp);
            s += std::to_string(pCurve->CompPts().size());
        }
        for (const auto& pPiece : m_pDoc->PagePieces())
            s += static_cast<char>('0' + pPiece->m_nState);
        s += std::to_string(m_pDoc->m_nMode);
        return s;
    }

    // The first visible top-level menu, or null when none is open.
    static QMenu* OpenMenu()
    {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
        {
            if (auto* pMenu = qobject_cast<QMenu*>(pWidget); pMenu && pMenu->isVisible())
                return pMenu;
        }
        return nullptr;
    }
    // Closes menus until none is visible, since closing one may leave another open, then runs the
    // pending deletions.
    static void CloseMenus()
    {
        while (QMenu* pMenu = OpenMenu())
            pMenu->close();
        FlushDeletes();
    }
    // The entry of a command in a menu or its submenus.
    static QAction* EntryOf(QMenu* pMenu, int nId)
    {
        for (QAction* pAction : pMenu->actions())
        {
            if (pAction->menu())
            {
                if (QAction* pSub = EntryOf(pAction->menu(), nId))
                    return pSub;
            }
            else if (pAction->property("tavi_command").toInt() == nId)
            {
                return pAction;
            }
        }
        return nullptr;
    }
    // Opens the mode's menu with the right button at pt and chooses the command's entry.
    void ChooseFromMenu(const QPoint& pt, int nId)
    {
        // The right button at pt opens the menu of the current mode.
        ClickRight(m_pView, pt, pt);
        QMenu* pMenu = OpenMenu();
        ASSERT_NE(pMenu, nullptr);
        QAction* pEntry = EntryOf(pMenu, nId);
        ASSERT_NE(pEntry, nullptr) << nId;
        // A disabled entry cannot be chosen by the user, so the test fails instead of triggering
        // it.
        ASSERT_TRUE(pEntry->isEnabled()) << nId;
        // As a click on the entry does: the menu closes, then the command runs.
        pMenu->hide();
        pEntry->trigger();
        FlushDeletes();
        // Gives the keys back to the view so that later presses reach it.
        ActivateView();
    }
    // The window and the view have the keys again, as after a menu closes on the screen.
    void ActivateView()
    {
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        m_pView->setFocus();
        ASSERT_TRUE(PumpUntil([&] { return m_pView->hasFocus(); }));
    }

    void Press(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A press and a release on the view, with the given modifiers.
        QTest::keyClick(m_pView, static_cast<Qt::Key>(nKey), modifiers);
    }

    CTAVIView* m_pView = nullptr;
    CTempDir m_dir;

private:
    double m_dSlotWidth = 0;
    BOOL m_bSlotRoundEnds = FALSE;
    int m_nDrillSpacing = 0;
    int m_nExtendStart = 0;
    int m_nExtendEnd = 0;
    BOOL m_bExtendMerge = FALSE;
    std::string m_astrFramePaths[3];
    // Copied from the globals when the fixture is constructed, before SetUp replaces them, so
    // TearDown can put them back.
    FrameParamsV1 m_v1 = g_FrameV1;
    FrameParamsV2 m_v2 = g_FrameV2;
    FrameParamsV3 m_v3 = g_FrameV3;
};

// One row of the table: the page before, the command and its dialog, the page after.
struct SCommandCase
{
    const char* pszName;
    int nId;
    // The mode set before the page is built and the command runs.
    int nMode;
    // Builds the page; it runs after the page is cleared.
    std::function<void()> fnSetUp;
    // The dialog the command opens and what is typed into it (OK unless it returns false);
    // "" when it opens none.
    std::string strDialog;
    std::function<bool(CBoundDialog&)> fnFill;
    // Undo steps taken; -1 when the command is refused and changes nothing at all.
    int nSnapshots;
    // The message box texts expected in order; empty when none is shown.
    std::vector<std::string> aMessages;
    // Extra checks on the page after the command; null when the common checks suffice.
    std::function<void()> fnCheck;
};

// Accepts the dialog as it stands; kCancel closes it without accepting.
const auto kOk = [](CBoundDialog&) { return true; };
const auto kCancel = [](CBoundDialog&) { return false; };

// A filler that types strText into control nId and accepts; both are captured by value, so the
// filler can run after this call returns.
auto Type(int nId, std::string strText)
{
    return [nId, strText](CBoundDialog& dlg)
    {
        TypeInto(dlg, nId, strText);
        return true;
    };
}

TEST_F(ViewCommandsTest, EveryCommandOfTheMenusOnItsSelection)
{
    CTAVIDoc& doc = Doc();
    // The lists are fetched at each call, since the commands change what the page holds.
    const auto curves = [&]() -> CCurveList& { return doc.PageCurves(); };
    const auto pieces = [&]() -> CPieceList& { return doc.PagePieces(); };
    // A piece's bounding box as min x, min y, max x, max y, for comparing in one step.
    const auto box = [](const CPiece& p) {
        return std::vector<int>{p.m_nMinX, p.m_nMinY, p.m_nMaxX, p.m_nMaxY};
    };
    // A 4000 unit square, 100 mm a side at 40 units a millimetre.
    const auto square = [&](BOOL bSel) { return AddCurve(Rect(0, 0, 4000, 4000), bSel); };

    const std::vector<SCommandCase> cases = {
        // Frames.
        {"V1 around the selected curves, then piece selection",
         ID_ADD_FRAME_V1,
         MODE_SEL_CURVE,
         [&]
         {
             square(TRUE);
             // An unselected line, which must stay behind as the one curve left.
             AddCurve({{10000, 0}, {12000, 0}});
         },
         "DlgOLPV1",
         kOk,
         1,
         {},
         [&]
         {
             // A V1 frame switches to piece selection and holds at least the frame and the square.
             EXPECT_EQ(doc.m_nMode, MODE_SEL_PIECE);
             ASSERT_EQ(pieces().size(), 1u);
             EXPECT_GE(pieces()[0]->m_arrCurves.size(), 2u);
             EXPECT_EQ(curves().size(), 1u);
         }},
        {"V3 around the selected curves stays in curve selection",
         ID_ADD_FRAME_V3,
         MODE_SEL_CURVE,
         [&] { square(TRUE); },
         "DlgOLPV3",
         kOk,
         1,
         {},
         [&]
         {
             // A V3 frame takes the curve into its piece but leaves curve selection on.
             EXPECT_EQ(doc.m_nMode, MODE_SEL_CURVE);
             EXPECT_EQ(pieces().size(), 1u);
             EXPECT_TRUE(curves().empty());
         }},
        {"V2 around curves whose default boxes lie beyond the frame: refused",
         ID_ADD_FRAME_V2,
         MODE_SEL_CURVE,
         [&] { square(TRUE); },
         "DlgOLPV2",
         kOk,
         -1,
         {"左边的方框超出外框或会切入裁片,创建外框失败。请将“与中心线的距离dy(输入0则无方框)"
          "”设为不大于"
          "59.1"},
         [&]
         {
             // The refusal leaves the mode and the curve's selection as they were.
             EXPECT_EQ(doc.m_nMode, MODE_SEL_CURVE);
             ASSERT_EQ(curves().size(), 1u);
             EXPECT_TRUE(curves()[0]->m_bSelected);
         }},
        {"V2 around a piece whose default boxes lie beyond the frame: refused",
         ID_ADD_FRAME_V2,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 4000), PIECE_SELECTED); },
         "DlgOLPV2",
         kOk,
         -1,
         {"左边的方框超出外框或会切入裁片,创建外框失败。请将“与中心线的距离dy(输入0则无方框)"
          "”设为不大于"
          "59.1"},
         [&]
         {
             ASSERT_EQ(pieces().size(), 1u);
             EXPECT_EQ(pieces()[0]->m_nState, PIECE_SELECTED);
         }},
        {"V2 around the selected pieces, merged",
         ID_ADD_FRAME_V2,
         MODE_SEL_PIECE,
         [&]
         {
             // Tall enough that the frame holds the default boxes.
             AddPiece(Rect(0, 0, 4000, 13000), PIECE_SELECTED);
             // A second selected piece beside the first, which the frame must merge into the same
             // piece.
             AddPiece(Rect(5000, 0, 9000, 13000), PIECE_SELECTED);
         },
         "DlgOLPV2",
         kOk,
         1,
         {},
         [&]
         {
             ASSERT_EQ(pieces().size(), 1u);
             // The frame (with its boxes), the first piece's contour, the copy of the
             // second's.
             EXPECT_GE(pieces()[0]->m_arrCurves.size(), 3u);
             const auto& held = pieces()[0]->m_arrCurves;
             // A curve starting at the second piece's first corner shows that its contour was
             // taken into the frame's piece.
             EXPECT_TRUE(std::any_of(held.begin(), held.end(),
                                     [](const auto& p)
                                     { return p->Pts().front() == CPoint(5000, 0); }));
             EXPECT_EQ(doc.m_nMode, MODE_SEL_PIECE);
         }},
        {"frame without a selected curve",
         ID_ADD_FRAME_V1,
         MODE_SEL_CURVE,
         [&] { square(FALSE); },
         "",
         nullptr,
         -1,
         {"没有选择曲线"},
         nullptr},
        {"frame without a selected piece",
         ID_ADD_FRAME_V3,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 4000)); },
         "",
         nullptr,
         -1,
         {"没有选择裁片"},
         nullptr},
        {"frame dialog cancelled",
         ID_ADD_FRAME_V2,
         MODE_SEL_CURVE,
         [&] { square(TRUE); },
         "DlgOLPV2",
         kCancel,
         -1,
         {},
         nullptr},
        {"frame outside the selection modes",
         ID_ADD_FRAME_V1,
         MODE_NONE,
         [&] { square(TRUE); },
         "",
         nullptr,
         -1,
         {},
         nullptr},

        // Copies and mirror images.
        {"copy of a 200 mm piece lands 210 mm right",
         ID_COPY,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(1000, 0, 9000, 2000), PIECE_SELECTED); },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             ASSERT_EQ(pieces().size(), 2u);
             // The 8000 unit piece, 200 mm, is copied 8400 units further, its width plus 400 (10
             // mm): 1000 + 8400 = 9400.
             EXPECT_EQ(box(*pieces()[1]), (std::vector<int>{9400, 0, 17400, 2000}));
             // The copy takes the selection from the original.
             EXPECT_EQ(pieces()[0]->m_nState, PIECE_NORMAL);
             EXPECT_EQ(pieces()[1]->m_nState, PIECE_SELECTED);
         }},
        {"copy of curves by the copy dialog",
         ID_COPY,
         MODE_SEL_CURVE,
         [&] {
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
         },
         "DlgPropLineCopy",
         Type(kIdCopyDist, "10"),
         1,
         {},
         [&]
         {
             ASSERT_EQ(curves().size(), 2u);
             // The typed 10 mm shifts the copy 400 units to the right.
             EXPECT_THAT(curves()[1]->Pts(), ElementsAre(CPoint(400, 0), CPoint(4400, 0)));
             // The original keeps its selection; the copy is left unselected.
             EXPECT_TRUE(curves()[0]->m_bSelected);
             EXPECT_FALSE(curves()[1]->m_bSelected);
         }},
        {"copy with nothing selected",
         ID_COPY,
         MODE_SEL_CURVE,
         [&] { square(FALSE); },
         "",
         nullptr,
         -1,
         {},
         nullptr},
        {"mirror about the right edge",
         ID_PIECE_MIRROR,
         MODE_SEL_PIECE,
         [&] {
             // A triangle from x 100 to 300.
             AddPiece({{100, 0}, {300, 0}, {300, 50}, {100, 0}}, PIECE_SELECTED);
         },
         "",
         nullptr,
         1,
         {},
         [&] {
             // Mirrored about its right edge at x 300: x 100 goes to 500, so the box becomes 300
             // to 500 with the same height.
             EXPECT_EQ(box(*pieces()[0]), (std::vector<int>{300, 0, 500, 50}));
         }},
        {"mirrored copy 10 mm right",
         ID_PIECE_MIRROR_COPY,
         MODE_SEL_PIECE,
         [&] {
             AddPiece({{0, 0}, {4000, 0}, {4000, 1000}, {0, 0}}, PIECE_SELECTED);
         },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             ASSERT_EQ(pieces().size(), 2u);
             // The mirrored copy starts 400 units, 10 mm, beyond the original's right edge at
             // 4000.
             EXPECT_EQ(box(*pieces()[1]), (std::vector<int>{4400, 0, 8400, 1000}));
             // Mirroring maps the original's corner (4000, 0) to the copy's left end, 4400.
             EXPECT_EQ(pieces()[1]->m_arrCurves[0]->Pts().at(1), CPoint(4400, 0));
         }},
        {"mirror with nothing selected",
         ID_PIECE_MIRROR,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 100, 100)); },
         "",
         nullptr,
         -1,
         {},
         nullptr},

        // Rotations.
        {"90 degrees clockwise",
         ID_PIECE_ROTATE_90_CW,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 1000), PIECE_SELECTED); },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             const CPiece& p = *pieces()[0];
             // A quarter turn swaps the width and the height of the 4000 by 1000 box.
             EXPECT_NEAR(p.m_nMaxX - p.m_nMinX, 1000, 1);
             EXPECT_NEAR(p.m_nMaxY - p.m_nMinY, 4000, 1);
         }},
        {"1 degree counter-clockwise",
         ID_PIECE_ROTATE_1_CCW,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 1000), PIECE_SELECTED); },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             // The right end rises: its lower corner moves up by about 2000 × sin 1°.
             EXPECT_NEAR(pieces()[0]->m_arrCurves[0]->Pts().at(1).y,
                         500 - 500 * std::cos(0.01745) + 2000 * std::sin(0.01745), 2);
         }},
        {"typed 405 degrees clockwise turns 45",
         ID_PIECE_ROTATE_CW_BY,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 1000), PIECE_SELECTED); },
         "DlgGetInput",
         Type(kIdInput, "405"),
         1,
         {},
         [&]
         {
             const CPiece& p = *pieces()[0];
             // 405 degrees is 360 + 45; at 45 degrees a 4000 by 1000 box is (4000 + 1000) × cos
             // 45° wide.
             EXPECT_NEAR(p.m_nMaxX - p.m_nMinX, 5000 * std::sqrt(0.5), 2);
             // Clockwise with y up: the right end goes down.
             EXPECT_LT(p.m_arrCurves[0]->Pts().at(1).y, 0);
         }},
        // About the box centre (2000, 500) the corner (4000, 0) goes to (2500, 2500) turned
        // 90 degrees counter-clockwise, to (1500, -1500) clockwise.
        {"1 degree clockwise",
         ID_PIECE_ROTATE_1_CW,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 1000), PIECE_SELECTED); },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             // Turning clockwise changes the sign of the sine term: the right end goes down.
             EXPECT_NEAR(pieces()[0]->m_arrCurves[0]->Pts().at(1).y,
                         500 - 500 * std::cos(0.01745) - 2000 * std::sin(0.01745), 2);
         }},
        {"90 degrees counter-clockwise",
         ID_PIECE_ROTATE_90_CCW,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 1000), PIECE_SELECTED); },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             const CPoint corner = pieces()[0]->m_arrCurves[0]->Pts().at(1);
             EXPECT_NEAR(corner.x, 2500, 2);
             EXPECT_NEAR(corner.y, 2500, 2);
         }},
        {"typed -90 clockwise turns 90 counter-clockwise",
         ID_PIECE_ROTATE_CW_BY,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 1000), PIECE_SELECTED); },
         "DlgGetInput",
         Type(kIdInput, "-90"),
         1,
         {},
         [&]
         {
             // A negative clockwise angle turns counter-clockwise, so the corner lands where the
             // 90 degree counter-clockwise turn puts it.
             const CPoint corner = pieces()[0]->m_arrCurves[0]->Pts().at(1);
             EXPECT_NEAR(corner.x, 2500, 2);
             EXPECT_NEAR(corner.y, 2500, 2);
         }},
        {"typed 30 counter-clockwise, the second selected piece deselected",
         ID_PIECE_ROTATE_CCW_BY,
         MODE_SEL_PIECE,
         [&]
         {
             AddPiece(Rect(0, 0, 4000, 1000), PIECE_SELECTED);
             AddPiece(Rect(6000, 0, 7000, 1000), PIECE_SELECTED);
         },
         "DlgGetInput",
         Type(kIdInput, "30"),
         1,
         {},
         [&]
         {
             const CPoint corner = pieces()[0]->m_arrCurves[0]->Pts().at(1);
             // The corner's offset (2000, -500) from the centre (2000, 500) turned by 30 degrees:
             // x = 2000 + 2000 cos 30° + 500 sin 30°, y = 500 + 2000 sin 30° - 500 cos 30°.
             EXPECT_NEAR(corner.x, 2000 + 2000 * std::cos(kPi / 6) + 500 * std::sin(kPi / 6), 2);
             EXPECT_NEAR(corner.y, 500 + 2000 * std::sin(kPi / 6) - 500 * std::cos(kPi / 6), 2);
             EXPECT_EQ(pieces()[0]->m_nState, PIECE_SELECTED);
             // Only the first selected piece is turned; the second keeps its points and loses its
             // selection.
             EXPECT_EQ(pieces()[1]->m_nState, PIECE_NORMAL);
             EXPECT_THAT(pieces()[1]->m_arrCurves[0]->Pts(),
                         ::testing::ElementsAreArray(Rect(6000, 0, 7000, 1000)));
         }},
        {"typed rotation cancelled",
         ID_PIECE_ROTATE_CCW_BY,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 1000), PIECE_SELECTED); },
         "DlgGetInput",
         kCancel,
         -1,
         {},
         nullptr},
        {"rotation without a selected piece",
         ID_PIECE_ROTATE_90_CCW,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 1000)); },
         "",
         nullptr,
         -1,
         {},
         nullptr},

        // The piece list and deleting.
        {"selected pieces back to the list",
         ID_PIECES_TO_LIST,
         MODE_SEL_PIECE,
         [&]
         {
             AddPiece(Rect(0, 0, 1000, 1000), PIECE_SELECTED);
             AddPiece(Rect(3000, 0, 4000, 1000));
         },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             // The selected piece goes to the list as a normal piece; the unselected one stays on
             // the page.
             EXPECT_EQ(pieces().size(), 1u);
             ASSERT_EQ(doc.m_arrListPieces.size(), 1u);
             EXPECT_EQ(doc.m_arrListPieces[0]->m_nState, PIECE_NORMAL);
         }},
        {"all pieces back to the list",
         ID_ALL_PIECES_TO_LIST,
         MODE_SEL_PIECE,
         [&]
         {
             AddPiece(Rect(0, 0, 1000, 1000));
             AddPiece(Rect(3000, 0, 4000, 1000));
         },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             EXPECT_TRUE(pieces().empty());
             EXPECT_EQ(doc.m_arrListPieces.size(), 2u);
         }},
        {"delete the selected pieces",
         ID_DELETE_PIECES,
         MODE_SEL_PIECE,
         [&]
         {
             AddPiece(Rect(0, 0, 1000, 1000), PIECE_SELECTED);
             AddPiece(Rect(3000, 0, 4000, 1000));
         },
         "",
         nullptr,
         1,
         {},
         [&] { EXPECT_EQ(pieces().size(), 1u); }},
        {"delete all pieces takes no undo step",
         ID_DELETE_ALL_PIECES,
         MODE_SEL_PIECE,
         [&]
         {
             AddPiece(Rect(0, 0, 1000, 1000));
             AddPiece(Rect(3000, 0, 4000, 1000));
         },
         "",
         nullptr,
         0,
         {},
         [&]
         {
             // The page and the piece list are both left empty, with no undo step, yet the
             // document counts as modified.
             EXPECT_TRUE(pieces().empty());
             EXPECT_TRUE(doc.m_arrListPieces.empty());
         }},

        // Tools and drill rows.
        {"to SP3: drill holes keep SP7",
         ID_TOOL_SP3,
         MODE_SEL_CURVE,
         [&]
         {
             AddCurve({{0, 0}, {4000, 0}}, TRUE, TOOL_PEN);
             AddCurve({{100, 100}}, TRUE, TOOL_DRILL);
             AddCurve({{0, 900}, {4000, 900}}, FALSE, TOOL_PEN);
         },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             // Only the selected pen line becomes SP3; the selected drill hole keeps its tool, the
             // unselected line is untouched, and the selection is cleared.
             EXPECT_EQ(curves()[0]->m_nTool, TOOL_MILL3);
             EXPECT_EQ(curves()[1]->m_nTool, TOOL_DRILL);
             EXPECT_EQ(curves()[2]->m_nTool, TOOL_PEN);
             EXPECT_EQ(doc.CountSelectedCurves(), 0);
         }},
        {"drill row at a typed spacing",
         ID_TOOL_SP7,
         MODE_SEL_CURVE,
         [&] {
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
         },
         "DlgGetInput",
         [](CBoundDialog& dlg)
         {
             // The dialog offers the current spacing, 80 tenths, as "8".
             EXPECT_EQ(TextOf(dlg, kIdInput), "8");
             TypeInto(dlg, kIdInput, "12.5");
             return true;
         },
         1,
         {},
         [&]
         {
             EXPECT_EQ(g_Settings.m_nDrillSpacing, 125);
             // At 12.5 mm, 500 units, the 4000 unit line gets holes at 500, 1000, … 3500: seven
             // holes plus the line itself.
             ASSERT_EQ(curves().size(), 8u);
             EXPECT_THAT(curves()[1]->Pts(), ElementsAre(CPoint(500, 0)));
             EXPECT_EQ(curves()[7]->m_nTool, TOOL_DRILL);
         }},
        {"drill row spacing under 0.1 mm refused",
         ID_TOOL_SP7,
         MODE_SEL_CURVE,
         [&] {
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
         },
         "DlgGetInput",
         Type(kIdInput, "0.05"),
         -1,
         {"孔距至少为0.1mm!"},
         [&] { EXPECT_EQ(g_Settings.m_nDrillSpacing, 80); }},
        {"drill row with a negative spacing refused",
         ID_TOOL_SP7,
         MODE_SEL_CURVE,
         [&] {
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
         },
         "DlgGetInput",
         Type(kIdInput, "-3"),
         -1,
         {"孔距至少为0.1mm!"},
         [&] { EXPECT_EQ(g_Settings.m_nDrillSpacing, 80); }},

        // Slots.
        {"slots 6 mm wide with a 3 mm cutter",
         ID_MAKE_SLOT,
         MODE_SEL_CURVE,
         [&] {
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
         },
         "DlgPropSlot",
         Type(kIdSlotWidth, "6"),
         1,
         {},
         [&]
         {
             ASSERT_EQ(curves().size(), 1u);
             // The line becomes a single closed outline, its first point repeated at its end.
             CCurve& slot = *curves()[0];
             EXPECT_EQ(slot.Pts().front(), slot.Pts().back());
             slot.CalcBoundingBox();
             // 3 mm of path between the outlines.
             EXPECT_NEAR(slot.m_nMaxY - slot.m_nMinY, 120, 2);
             // The width typed is kept for the next time.
             EXPECT_EQ(g_Settings.m_dSlotWidth, 6.0);
         }},
        {"slots too narrow for the cutter",
         ID_MAKE_SLOT,
         MODE_SEL_CURVE,
         [&] {
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
         },
         "DlgPropSlot",
         Type(kIdSlotWidth, "3.4"),
         -1,
         {},
         [&] { EXPECT_EQ(g_Settings.m_dSlotWidth, 3.4); }},
        {"slots only in curve selection",
         ID_MAKE_SLOT,
         MODE_SEL_PIECE,
         [&] {
             // In piece selection the command does nothing.
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
         },
         "",
         nullptr,
         -1,
         {},
         nullptr},

        // Curve edits.
        {"merge end to end",
         ID_MERGE_CURVES,
         MODE_SEL_CURVE,
         [&]
         {
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
             // The second curve starts 10 units from the first's end, and the two are still
             // joined, into three points.
             AddCurve({{4010, 0}, {4000, 4000}}, TRUE);
         },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             ASSERT_EQ(curves().size(), 1u);
             EXPECT_EQ(curves()[0]->Pts().size(), 3u);
             // The screen points follow the merged curve.
             EXPECT_EQ(curves()[0]->ScrPts().size(), 3u);
         }},
        {"reverse",
         ID_REVERSE_CURVES,
         MODE_SEL_CURVE,
         [&] {
             // Reversing makes the last point the first.
             AddCurve({{0, 0}, {4000, 0}, {4000, 4000}}, TRUE);
         },
         "",
         nullptr,
         1,
         {},
         [&] { EXPECT_EQ(curves()[0]->Pts().front(), CPoint(4000, 4000)); }},
        {"delete the selected curves",
         ID_DELETE_CURVES,
         MODE_SEL_CURVE,
         [&]
         {
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
             AddCurve({{0, 900}, {4000, 900}});
         },
         "",
         nullptr,
         1,
         {},
         [&] { EXPECT_EQ(curves().size(), 1u); }},
        {"delete with nothing selected",
         ID_DELETE_CURVES,
         MODE_SEL_CURVE,
         [&] {
             AddCurve({{0, 0}, {4000, 0}});
         },
         "",
         nullptr,
         -1,
         {},
         nullptr},
        {"extend both ends by the dialog's lengths",
         ID_EXTEND_CURVE,
         MODE_SEL_CURVE,
         [&] {
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
         },
         "DlgPropLineExpand",
         Type(kIdExtendEnd, "-5"),
         1,
         {},
         [&]
         {
             // The start is lengthened by the kept 10 mm, 400 units, and the end shortened by the
             // typed 5 mm, 200 units: 4000 - 200 = 3800.
             EXPECT_THAT(curves()[0]->Pts(), ElementsAre(CPoint(-400, 0), CPoint(3800, 0)));
             EXPECT_EQ(g_Settings.m_nExtendEnd, -5);
         }},
        {"extension cancelled",
         ID_EXTEND_CURVE,
         MODE_SEL_CURVE,
         [&] {
             AddCurve({{0, 0}, {4000, 0}}, TRUE);
         },
         "DlgPropLineExpand",
         kCancel,
         -1,
         {},
         [&] { EXPECT_EQ(g_Settings.m_nExtendEnd, 10); }},
        {"force close",
         ID_FORCE_CLOSE,
         MODE_SEL_CURVE,
         [&] {
             AddCurve({{0, 0}, {4000, 0}, {4000, 4000}}, TRUE);
         },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             // Closing repeats the first point at the end: three points become four.
             EXPECT_EQ(curves()[0]->Pts().size(), 4u);
             EXPECT_TRUE(curves()[0]->m_bClosed);
         }},
        {"outer contours by size",
         ID_AUTO_OUTLINE,
         MODE_SEL_CURVE,
         [&]
         {
             // A 400 unit wide pen rectangle and a 396 unit wide knife rectangle: the first must
             // become SP3, the second the pen.
             AddCurve(Rect(0, 0, 400, 3600), FALSE, TOOL_PEN);
             AddCurve(Rect(0, 5000, 396, 13000), FALSE, TOOL_KNIFE);
         },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             EXPECT_EQ(curves()[0]->m_nTool, TOOL_MILL3);
             EXPECT_EQ(curves()[1]->m_nTool, TOOL_PEN);
         }},
        {"outside compensation takes no undo step",
         ID_COMP_OUTSIDE,
         MODE_SEL_CURVE,
         [&]
         {
             square(TRUE);
             AddCurve(Rect(5000, 0, 9000, 4000), TRUE, TOOL_KNIFE);
         },
         "",
         nullptr,
         0,
         {},
         [&]
         {
             // Only the SP3 curve gets an outside compensation with points; the knife curve stays
             // without one and both are deselected.
             EXPECT_EQ(curves()[0]->m_nComp, COMP_OUTSIDE);
             EXPECT_FALSE(curves()[0]->ScrCompPts().empty());
             EXPECT_EQ(curves()[1]->m_nComp, COMP_NONE);
             EXPECT_EQ(doc.CountSelectedCurves(), 0);
         }},
        {"inside compensation",
         ID_COMP_INSIDE,
         MODE_SEL_CURVE,
         [&] { square(TRUE); },
         "",
         nullptr,
         0,
         {},
         [&] { EXPECT_EQ(curves()[0]->m_nComp, COMP_INSIDE); }},
        {"no compensation keeps the selection",
         ID_COMP_NONE,
         MODE_SEL_CURVE,
         [&]
         {
             square(TRUE);
             // Compensating clears the selection, as the outside case shows, so the curve is
             // selected again for the command.
             doc.CompensateSelectedCurves(COMP_INSIDE);
             curves()[0]->m_bSelected = TRUE;
         },
         "",
         nullptr,
         0,
         {},
         [&]
         {
             EXPECT_EQ(curves()[0]->m_nComp, COMP_NONE);
             EXPECT_TRUE(curves()[0]->CompPts().empty());
             EXPECT_TRUE(curves()[0]->m_bSelected);
         }},
        {"all clockwise",
         ID_ALL_CLOCKWISE,
         MODE_SEL_CURVE,
         [&] { square(FALSE); },
         "",
         nullptr,
         0,
         {},
         [&] { EXPECT_EQ(curves()[0]->Pts().at(1), CPoint(0, 4000)); }},
        {"all counter-clockwise",
         ID_ALL_COUNTERCLOCKWISE,
         MODE_SEL_CURVE,
         [&] {
             // A square wound clockwise, whose second point must become (4000, 0).
             AddCurve({{0, 0}, {0, 4000}, {4000, 4000}, {4000, 0}, {0, 0}});
         },
         "",
         nullptr,
         0,
         {},
         [&] { EXPECT_EQ(curves()[0]->Pts().at(1), CPoint(4000, 0)); }},

        // The mode entries.
        {"curve selection from the piece menu",
         ID_VIEW_CURVE_MODE,
         MODE_SEL_PIECE,
         [&] { AddPiece(Rect(0, 0, 4000, 4000), PIECE_SELECTED); },
         "",
         nullptr,
         0,
         {},
         [&]
         {
             EXPECT_EQ(doc.m_nMode, MODE_SEL_CURVE);
             // Leaving piece selection breaks the piece back into its curve.
             EXPECT_TRUE(pieces().empty());
             EXPECT_EQ(curves().size(), 1u);
         }},
        {"piece selection from the curve menu",
         ID_VIEW_PIECE_MODE,
         MODE_SEL_CURVE,
         [&] { square(TRUE); },
         "",
         nullptr,
         0,
         {},
         [&]
         {
             EXPECT_EQ(doc.m_nMode, MODE_SEL_PIECE);
             EXPECT_EQ(pieces().size(), 1u);
         }},

        // The curve network.
        {"break at intersections that cuts is one undo step",
         ID_BREAK_AT_CROSSINGS,
         MODE_SEL_CURVE,
         [&]
         {
             // Two selected lines crossing at (2000, 2000) become four pieces.
             AddCurve({{0, 2000}, {4000, 2000}}, TRUE);
             AddCurve({{2000, 0}, {2000, 4000}}, TRUE);
         },
         "",
         nullptr,
         1,
         {},
         [&] { EXPECT_EQ(curves().size(), 4u); }},
        {"break along the selected curve",
         ID_BREAK_ALONG_CURVE,
         MODE_SEL_CURVE,
         [&]
         {
             AddCurve({{0, 2000}, {4000, 2000}});
             AddCurve({{2000, 0}, {2000, 4000}}, TRUE);
         },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             // The horizontal line is cut in two where the selected vertical line crosses it; the
             // vertical line stays whole.
             ASSERT_EQ(curves().size(), 3u);
             EXPECT_THAT(curves()[0]->Pts(), ElementsAre(CPoint(0, 2000), CPoint(2000, 2000)));
         }},
        {"break along two curves refused",
         ID_BREAK_ALONG_CURVE,
         MODE_SEL_CURVE,
         [&]
         {
             AddCurve({{0, 2000}, {4000, 2000}}, TRUE);
             AddCurve({{2000, 0}, {2000, 4000}}, TRUE);
         },
         "",
         nullptr,
         -1,
         {"选择曲线数不能超过1条"},
         nullptr},
        {"break at angles",
         ID_BREAK_AT_ANGLE,
         MODE_SEL_CURVE,
         [&] { square(TRUE); },
         "DlgGetInput",
         [](CBoundDialog& dlg)
         {
             // The dialog shows its label and the kept angle of 15.
             EXPECT_EQ(TextOf(dlg, 1224), "曲线打断角度(1~90度):");
             EXPECT_EQ(TextOf(dlg, kIdInput), "15");
             return true;
         },
         1,
         {},
         [&] { EXPECT_EQ(curves().size(), 4u); }},
        {"break at angles only in curve selection",
         ID_BREAK_AT_ANGLE,
         MODE_SEL_PIECE,
         [&] { square(TRUE); },
         "",
         nullptr,
         -1,
         {},
         nullptr},
        {"optimise the milling path",
         ID_OPTIMIZE_MILL_PATH,
         MODE_SEL_CURVE,
         [&]
         {
             square(TRUE);
             AddCurve(Rect(2000, 2000, 6000, 6000), TRUE);
         },
         "",
         nullptr,
         1,
         {},
         [&]
         {
             // One contour around both squares.
             ASSERT_EQ(curves().size(), 1u);
             curves()[0]->CalcBoundingBox();
             // The one contour spans both squares, from 0 to 6000.
             EXPECT_EQ(curves()[0]->m_nMaxX, 6000);
             EXPECT_EQ(curves()[0]->m_nMinY, 0);
         }},
        {"optimise with nothing selected",
         ID_OPTIMIZE_MILL_PATH,
         MODE_SEL_CURVE,
         [&] { square(FALSE); },
         "",
         nullptr,
         -1,
         {},
         nullptr},
    };

    for (const SCommandCase& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        ResetCommandSettings();
        // Each case starts from an empty page in its own mode, with the command settings at their
        // defaults.
        doc.DeleteContents();
        doc.m_nMode = c.nMode;
        c.fnSetUp();
        doc.SetModifiedFlag(FALSE);
        // The undo list is brought down to one snapshot of the prepared page, so each undo step of
        // the command adds one entry.
        g_arrUndo.clear();
        g_nUndoPos = 0;
        doc.SaveUndoSnapshot();
        // Cleared again after the snapshot, so that only the command can set the flag.
        doc.SetModifiedFlag(FALSE);
        m_pView->Redraw();
        const std::string strBefore = Fingerprint();
        m_pDialogs->m_aModal.clear();
        // With no filler no modal dialog is scripted.
        m_pDialogs->m_fnModal = c.fnFill ? ScriptDialog(c.fnFill) : nullptr;
        CMessageBoxRecorder messages;

        // Run reports the command as handled even when the command refuses.
        EXPECT_TRUE(Run(c.nId));

        if (c.strDialog.empty())
            EXPECT_THAT(m_pDialogs->m_aModal, IsEmpty());
        else
            EXPECT_THAT(m_pDialogs->m_aModal, ElementsAre(c.strDialog));
        EXPECT_EQ(messages.Texts(), c.aMessages);
        // A refusal changes nothing in the fingerprint, adds no undo step and leaves the document
        // unmodified.
        if (c.nSnapshots < 0)
        {
            EXPECT_EQ(Fingerprint(), strBefore);
            EXPECT_EQ(g_arrUndo.size(), 1u);
            EXPECT_FALSE(doc.IsModified());
        }
        else
        {
            // A command that acts adds exactly its undo steps, none included, and always changes
            // the fingerprint.
            EXPECT_EQ(g_arrUndo.size(), 1u + static_cast<std::size_t>(c.nSnapshots));
            EXPECT_NE(Fingerprint(), strBefore);
            // Closing asks to save also after the edits kept out of the undo list; a mode
            // change is no edit.
            if (c.nId != ID_VIEW_CURVE_MODE && c.nId != ID_VIEW_PIECE_MODE)
            {
                EXPECT_TRUE(doc.IsModified());
            }
        }
        // The case's own checks run after the common ones.
        if (c.fnCheck)
            c.fnCheck();
        // The page shown is the page as it is now.
        for (const auto& pCurve : curves())
            EXPECT_EQ(pCurve->ScrPts().size(), pCurve->Pts().size());
    }
}
// Every key must run its command exactly once in every mode, counted through handlers registered
// on the router.
TEST_F(ViewCommandsTest, KeysReachTheirCommandsInEveryMode)
{
    struct SKey
    {
        int nId;
        int nKey;
        Qt::KeyboardModifiers modifiers;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    std::vector<SKey> keys = {
        {ID_BREAK_AT_ANGLE, Qt::Key_D, none},
        {ID_EXTEND_CURVE, Qt::Key_Y, none},
        {ID_MERGE_CURVES, Qt::Key_H, none},
        {ID_REVERSE_CURVES, Qt::Key_F, none},
        {ID_MAKE_SLOT, Qt::Key_C, none},
        {ID_FORCE_CLOSE, Qt::Key_B, none},
        {ID_COMP_INSIDE, Qt::Key_N, none},
        {ID_COMP_NONE, Qt::Key_0, none},
        {ID_COMP_OUTSIDE, Qt::Key_W, none},
        {ID_OPTIMIZE_MILL_PATH, Qt::Key_O, none},
        {ID_SET_START_POINT, Qt::Key_S, none},
        {ID_SLOT_AND_OPTIMIZE, Qt::Key_P, none},
        {ID_PIECES_TO_LIST, Qt::Key_X, ctrl},
        {ID_PIECE_ROTATE_1_CCW, Qt::Key_K, none},
        {ID_PIECE_ROTATE_1_CW, Qt::Key_L, none},
        {ID_PIECE_ROTATE_90_CCW, Qt::Key_Comma, none},
        {ID_PIECE_ROTATE_90_CW, Qt::Key_Period, none},
        {ID_COPY, Qt::Key_C, ctrl},
        {ID_ADD_FRAME_V3, Qt::Key_Q, ctrl},
        {ID_ADD_FRAME_V2, Qt::Key_W, ctrl},
        {ID_ADD_FRAME_V1, Qt::Key_E, ctrl},
    };
    // Ctrl+1 to Ctrl+7 reach SP1 to SP7, read as consecutive ids.
    for (int i = 0; i < 7; ++i)
        keys.push_back({ID_TOOL_SP1 + i, Qt::Key_1 + i, ctrl});

    // The accelerator table is the window's: whichever menu shows a command, its key reaches
    // it whatever the edit mode.
    std::map<int, int> runs;
    for (const SKey& k : keys)
        Frame().Router().Register(k.nId, [&runs, nId = k.nId] { ++runs[nId]; });
    // The modes from MODE_NONE through MODE_MEASURE, in their numeric order.
    for (int nMode = MODE_NONE; nMode <= MODE_MEASURE; ++nMode)
    {
        SCOPED_TRACE(nMode);
        Doc().m_nMode = nMode;
        for (const SKey& k : keys)
        {
            SCOPED_TRACE(k.nId);
            // Cleared before each press, so a count of 1 also fails a key that runs its command
            // twice.
            runs.clear();
            Press(k.nKey, k.modifiers);
            EXPECT_EQ(runs[k.nId], 1);
        }
    }
}

TEST_F(ViewCommandsTest, KeysWorkThePageInEveryModeWhereTheirCommandActs)
{
    CCurve* pCurve = AddCurve({{0, 0}, {4000, 0}, {4000, 4000}}, TRUE);
    const std::vector<CPoint> before = pCurve->Pts();
    // A piece left selected from an earlier piece selection, as after a plot import.
    CPiece* pPiece = AddPiece(Rect(10000, 0, 14000, 1000), PIECE_SELECTED);
    const std::vector<CPoint> pieceBefore = pPiece->m_arrCurves[0]->Pts();
    // The undo count before the presses; each command that acts adds one step to it.
    const std::size_t nUndo = g_arrUndo.size();

    // Commands that act in curve selection only ignore their keys elsewhere.
    Doc().m_nMode = MODE_NONE;
    m_pDialogs->m_aModal.clear();
    // In MODE_NONE these keys and Ctrl+E open no dialog, leave the curve as it was and add no undo
    // step.
    for (int nKey : {Qt::Key_C, Qt::Key_P, Qt::Key_D})
        Press(nKey);
    Press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(m_pDialogs->m_aModal.empty());
    EXPECT_EQ(pCurve->Pts(), before);
    EXPECT_EQ(g_arrUndo.size(), nUndo);

    // The others act on the selection in any mode: reverse, turn, compensate.
    Press(Qt::Key_F);
    // F reverses the selected curve even in MODE_NONE.
    EXPECT_EQ(pCurve->Pts().front(), CPoint(4000, 4000));
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    Doc().m_nMode = MODE_MEASURE;
    // The period key turns the selected piece a quarter clockwise in measuring mode.
    Press(Qt::Key_Period);
    EXPECT_NE(pPiece->m_arrCurves[0]->Pts(), pieceBefore);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 2);
    Doc().m_nMode = MODE_LINE;
    // B closes the curve in line mode.
    Press(Qt::Key_B);
    EXPECT_TRUE(pCurve->m_bClosed);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 3);
    Press(Qt::Key_W);
    EXPECT_EQ(pCurve->m_nComp, COMP_OUTSIDE);
    EXPECT_FALSE(pCurve->m_bSelected);
    // W cleared the selection, so the curve is selected again for the Delete presses below.
    pCurve->m_bSelected = TRUE;
    // Delete in piece selection deletes the selected pieces through their command.
    Doc().m_nMode = MODE_SEL_PIECE;
    // Delete removes only the selected piece; the curve stays.
    QTest::keyClick(m_pView, Qt::Key_Delete);
    EXPECT_TRUE(Doc().PagePieces().empty());
    EXPECT_EQ(Doc().PageCurves().size(), 1u);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 4);
    // In any other mode it deletes the selected curves; with none selected, nothing.
    Doc().m_nMode = MODE_LINE;
    QTest::keyClick(m_pView, Qt::Key_Delete);
    EXPECT_TRUE(Doc().PageCurves().empty());
    EXPECT_EQ(g_arrUndo.size(), nUndo + 5);
    // With no curve left selected, Delete adds no undo step.
    QTest::keyClick(m_pView, Qt::Key_Delete);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 5);
}

TEST_F(ViewCommandsTest, NetworkCommandsFromTheCurveMenuAndTheirKeys)
{
    Run(ID_SEL_CURVE);
    AddCurve({{0, 2000}, {4000, 2000}}, TRUE);
    AddCurve({{2000, 0}, {2000, 4000}}, TRUE);
    const std::size_t nUndo = g_arrUndo.size();
    // The menu is opened at (8000, 8000), clear of the curves.
    ChooseFromMenu(S(8000, 8000), ID_BREAK_AT_CROSSINGS);
    ASSERT_EQ(Doc().PageCurves().size(), 4u);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
    // The first piece now ends at the crossing.
    EXPECT_EQ(Doc().PageCurves()[0]->Pts().back(), CPoint(2000, 2000));

    // Along a reference: the new vertical line cuts the first half of the horizontal one.
    Doc().ClearCurveSelection();
    AddCurve({{1000, 0}, {1000, 4000}}, TRUE);
    ChooseFromMenu(S(8000, 8000), ID_BREAK_ALONG_CURVE);
    // The new vertical line at x 1000 cuts the left half of the horizontal line, giving six curves
    // with itself.
    EXPECT_EQ(Doc().PageCurves().size(), 6u);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 2);

    // D asks for the angle, then breaks the selected rectangle at its corners.
    Doc().DeleteContents();
    AddCurve(Rect(0, 0, 4000, 4000), TRUE);
    m_pDialogs->m_fnModal = ScriptDialog(Type(kIdInput, "30"));
    // D opens the angle dialog, keeps the typed 30 and breaks the selected rectangle at its four
    // corners.
    Press(Qt::Key_D);
    EXPECT_THAT(m_pDialogs->m_aModal, ElementsAre("DlgGetInput"));
    EXPECT_EQ(g_Settings.m_nBreakAngle, 30);
    EXPECT_EQ(Doc().PageCurves().size(), 4u);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 3);
    // The same from the menu's entry.
    Doc().DeleteContents();
    AddCurve(Rect(0, 0, 4000, 4000), TRUE);
    ChooseFromMenu(S(8000, 8000), ID_BREAK_AT_ANGLE);
    EXPECT_EQ(Doc().PageCurves().size(), 4u);
    EXPECT_EQ(g_arrUndo.size(), nUndo + 4);

    // O fuses two overlapping squares into one contour; the menu entry does the same.
    for (bool bKey : {true, false})
    {
        SCOPED_TRACE(bKey);
        Doc().DeleteContents();
        AddCurve(Rect(0, 0, 4000, 4000), TRUE);
        AddCurve(Rect(2000, 2000, 6000, 6000), TRUE);
        const std::size_t nBefore = g_arrUndo.size();
        if (bKey)
            Press(Qt::Key_O);
        else
            ChooseFromMenu(S(8000, 8000), ID_OPTIMIZE_MILL_PATH);
        EXPECT_EQ(Doc().PageCurves().size(), 1u);
        EXPECT_EQ(g_arrUndo.size(), nBefore + 1);
    }
}

TEST_F(ViewCommandsTest, SlotsAndOptimisationAreTwoUndoSteps)
{
    Run(ID_SEL_CURVE);
    AddCurve({{0, 2000}, {8000, 2000}}, TRUE);
    AddCurve({{4000, 0}, {4000, 8000}}, TRUE);
    const std::size_t nUndo = g_arrUndo.size();
    // A 5 mm slot with the 3 mm cutter keeps the path (5 - 3) / 2 = 1 mm, 40 units, beyond the
    // line.
    m_pDialogs->m_fnModal = ScriptDialog(Type(kIdSlotWidth, "5"));
    Press(Qt::Key_P);
    // Two crossing slots become the outline of their union.
    ASSERT_EQ(Doc().PageCurves().size(), 1u);
    CCurve& contour = *Doc().PageCurves()[0];
    contour.CalcBoundingBox();
    // The line from 0 to 8000 gives an outline reaching 40 units past its ends: x -40 and y 8040.
    EXPECT_NEAR(contour.m_nMinX, -40, 2);
    EXPECT_NEAR(contour.m_nMaxY, 8040, 2);
    // P takes one step for the slots and one for the optimisation.
    EXPECT_EQ(g_arrUndo.size(), nUndo + 2);
    // Undone once: the slots before the optimisation.
    Run(ID_EDIT_UNDO);
    // One undo leaves the two slots as they were before the optimisation.
    EXPECT_EQ(Doc().PageCurves().size(), 2u);

    // Cancelled: no slots and no optimisation.
    Doc().DeleteContents();
    AddCurve({{0, 2000}, {8000, 2000}}, TRUE);
    Doc().m_nMode = MODE_SEL_CURVE;
    m_pDialogs->m_fnModal = ScriptDialog(kCancel);
    const std::size_t nBefore = g_arrUndo.size();
    Press(Qt::Key_P);
    EXPECT_EQ(Doc().PageCurves().size(), 1u);
    EXPECT_EQ(Doc().PageCurves()[0]->Pts().size(), 2u);
    // Cancelling the slot dialog adds no step, and the line keeps its two points.
    EXPECT_EQ(g_arrUndo.size(), nBefore);
    // A width at most the cutter's: 0.2 mm outlines without round ends.
    m_pDialogs->m_fnModal = ScriptDialog(Type(kIdSlotWidth, "3.1"));
    Press(Qt::Key_P);
    // P keeps the width and clears the round ends.
    EXPECT_FALSE(g_Settings.m_bSlotRoundEnds);
    EXPECT_EQ(g_Settings.m_dSlotWidth, 3.1);
}

TEST_F(ViewCommandsTest, ThePanelsToolButtonsActLikeTheirKeys)
{
    auto* pPanel = qobject_cast<CMyDlgBar*>(Frame().ControlPanel());
    ASSERT_NE(pPanel, nullptr);
    Run(ID_SEL_CURVE);
    // SP1 to SP6, each by its panel button and then by its Ctrl key.
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        for (bool bButton : {true, false})
        {
            Doc().DeleteContents();
            // For SP1 the curve starts as a knife, so setting the pen is a change.
            CCurve* pCurve = AddCurve({{0, 0}, {4000, 0}}, TRUE, i == 0 ? TOOL_KNIFE : TOOL_PEN);
            const std::size_t nUndo = g_arrUndo.size();
            if (bButton)
            {
                auto* pButton = pPanel->ControlAs<QAbstractButton>(ID_TOOL_SP1 + i);
                ASSERT_NE(pButton, nullptr);
                ASSERT_TRUE(pButton->isEnabled());
                QTest::mouseClick(pButton, Qt::LeftButton);
            }
            else
            {
                Press(Qt::Key_1 + i, Qt::ControlModifier);
            }
            // Each tool sets TOOL_PEN + i, clears the selection and takes one undo step.
            EXPECT_EQ(pCurve->m_nTool, TOOL_PEN + i);
            EXPECT_FALSE(pCurve->m_bSelected);
            EXPECT_EQ(g_arrUndo.size(), nUndo + 1);
        }
    }
    // SP7 asks for the hole spacing, from the button as from Ctrl+7, in any mode.
    for (bool bButton : {true, false})
    {
        Doc().DeleteContents();
        // SP7 acts outside curve selection too.
        Doc().m_nMode = MODE_NONE;
        AddCurve({{0, 0}, {4000, 0}}, TRUE);
        m_pDialogs->m_aModal.clear();
        m_pDialogs->m_fnModal = ScriptDialog(Type(kIdInput, "10"));
        if (bButton)
            QTest::mouseClick(pPanel->ControlAs<QAbstractButton>(ID_TOOL_SP7), Qt::LeftButton);
        else
            Press(Qt::Key_7, Qt::ControlModifier);
        EXPECT_THAT(m_pDialogs->m_aModal, ElementsAre("DlgGetInput"));
        // 10 mm is 400 units, so holes at 400, 800, … 3600: nine holes plus the line.
        EXPECT_EQ(Doc().PageCurves().size(), 10u);
    }
}

TEST_F(ViewCommandsTest, StartPointAtTheMenusPressPointOrTheCursor)
{
    Run(ID_SEL_CURVE);
    CCurve* pCurve = AddCurve(Rect(0, 0, 4000, 4000), TRUE);
    const std::size_t nUndo = g_arrUndo.size();
    // From the menu: the vertex near where the right button went down.
    ChooseFromMenu(S(4000, 4000) + QPoint(2, 3), ID_SET_START_POINT);
    EXPECT_EQ(pCurve->Pts().front(), CPoint(4000, 4000));
    EXPECT_EQ(pCurve->Pts().back(), CPoint(4000, 4000));
    EXPECT_EQ(g_arrUndo.size(), nUndo + 1);

    // S: the vertex near the cursor, also after a menu that was closed without a choice.
    ClickRight(m_pView, S(0, 4000), S(0, 4000));
    ASSERT_NE(OpenMenu(), nullptr);
    CloseMenus();
    ActivateView();
    QCursor::setPos(m_pView->mapToGlobal(S(4000, 0) + QPoint(-3, 2)));
    // The cursor is moved by the system, so the test waits until the view sees it in place.
    ASSERT_TRUE(PumpUntil(
        [&] { return m_pView->mapFromGlobal(QCursor::pos()) == S(4000, 0) + QPoint(-3, 2); }));
    Press(Qt::Key_S);
    EXPECT_EQ(pCurve->Pts().front(), CPoint(4000, 0));
    EXPECT_EQ(g_arrUndo.size(), nUndo + 2);
    // Near no vertex: nothing, and no undo step.
    QCursor::setPos(m_pView->mapToGlobal(S(2000, 2000)));
    Press(Qt::Key_S);
    EXPECT_EQ(pCurve->Pts().front(), CPoint(4000, 0));
    EXPECT_EQ(g_arrUndo.size(), nUndo + 2);

    // An open curve: the message, and nothing else.
    Doc().DeleteContents();
    AddCurve({{0, 0}, {4000, 0}, {4000, 4000}}, TRUE);
    CMessageBoxRecorder messages;
    // The start point is refused for an open curve with one message, and the curve keeps its first
    // point.
    ChooseFromMenu(S(4000, 0), ID_SET_START_POINT);
    EXPECT_THAT(messages.Texts(), ElementsAre("操作失败：\n请选择封闭曲线"));
    EXPECT_EQ(Doc().PageCurves()[0]->Pts().front(), CPoint(0, 0));
    EXPECT_EQ(g_arrUndo.size(), nUndo + 2);
}

TEST_F(ViewCommandsTest, MessagesInEnglish)
{
    g_Settings.m_nLanguage = LANG_ENGLISH;
    Doc().m_nMode = MODE_SEL_CURVE;
    AddCurve({{0, 0}, {4000, 0}}, TRUE);
    CMessageBoxRecorder messages;
    // A spacing of 0 is below the 0.1 mm the drill row needs, so its message is shown in English.
    m_pDialogs->m_fnModal = ScriptDialog(Type(kIdInput, "0"));
    Run(ID_TOOL_SP7);
    Doc().ClearCurveSelection();
    // With the selection cleared the frame command reports no curve, then in piece selection no
    // piece.
    Run(ID_ADD_FRAME_V1);
    Doc().m_nMode = MODE_SEL_PIECE;
    Run(ID_ADD_FRAME_V2);
    EXPECT_THAT(messages.Texts(), ElementsAre("The hole spacing must be at least 0.1 mm!",
                                              "No Curve Selected", "No Piece Selected"));
}
} // namespace
