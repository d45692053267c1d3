// A frame command builds a frame only where the paths the cutter takes (the frame with its
// corners, notches and slots, and each locating box) keep out of the piece the frame would
// leave and the frame holds it. One that would not is refused with a message naming the side
// or corner and the setting that would fit, and the page stays as it was; the value named
// builds the frame and the step before it does not. Frames that only touch their piece are
// built, and the roles they give stay the same when the page is grouped again and in the job.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/DocTestUtil.h"
#include "document/TAVIDoc.h"
#include "geometry/FrameParams.h"
#include "machine/JobPrepare.h"
#include "platform/MessageBox.h"
#include "support/FrameSettingsScope.h"
#include "support/MachineSettingsScope.h"

using ::testing::ElementsAre;

namespace
{
// Coordinates are in fortieths of a millimetre, so 200 * kMm is 200 mm and 8000 units is 200 mm.
constexpr int kMm = 40;
const char* const kMargins = "边距太小,外框的圆角、缺口或卡槽会切入裁片,创建外框失败";
const char* const kBoxes = "定位框超出外框,创建外框失败";

CPointArray Rect(int x, int y, int w, int h)
{
    // A closed polygon: five points, the last repeating the first, running first along x from (x,
    // y).
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
}

// A rectangle with corners rounded at radius r in n steps each.
CPointArray RoundedRect(int x, int y, int w, int h, int r, int n)
{
    CPointArray pts;
    // Each arc centre is inset by r from both sides. The centres run in the order (max x, min y),
    // (max x, max y), (min x, max y), (min x, min y).
    const int aCentre[4][2] = {
        {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int c = 0; c < 4; ++c)
    {
        for (int i = 0; i <= n; ++i)
        {
            // The angle for corner c sweeps from (c − 1)·90° to c·90°. For corner 0, i = 0 gives
            // −90°, the point (x + w − r, y), and i = n gives 0°, the point (x + w, y + r). Each
            // corner adds n + 1 points, and consecutive arcs are joined by the straight sides.
            const double a = 3.1415926535 * 0.5 * (c - 1 + static_cast<double>(i) / n);
            pts.push_back(CPoint(aCentre[c][0] + static_cast<int>(std::lround(r * std::cos(a))),
                                 aCentre[c][1] + static_cast<int>(std::lround(r * std::sin(a)))));
        }
    }
    // Repeating the first point closes the polygon, giving 4(n + 1) + 1 points in all.
    pts.push_back(pts.front());
    return pts;
}

// The 200 × 100 mm rectangle most rows frame, with a 20 mm hole.
void AddRectangleWithHole(CTAVIDoc& doc)
{
    // The piece spans 200–400 mm in x and 300–400 mm in y; its 20 mm hole lies at 260–280 mm by
    // 340–360 mm.
    doc.PageCurves().push_back(NewCurve(Rect(200 * kMm, 300 * kMm, 200 * kMm, 100 * kMm)));
    doc.PageCurves().push_back(
        NewCurve(Rect(260 * kMm, 340 * kMm, 20 * kMm, 20 * kMm), TOOL_MILL4));
}

// The same rectangle with its corners rounded at 30 mm.
void AddRoundedPiece(CTAVIDoc& doc)
{
    // Six steps per corner; the piece has the same box as AddRectangleWithHole's outline, but no
    // hole.
    doc.PageCurves().push_back(
        NewCurve(RoundedRect(200 * kMm, 300 * kMm, 200 * kMm, 100 * kMm, 30 * kMm, 6)));
}

// A value a refusal suggests: set (by set) it builds the frame; one step of 0.1 mm back
// toward the value the row started from (nBack: +1 or −1) is still refused.
struct SFix
{
    // Writes the suggested value into the global frame settings; some rows also fix a second
    // setting here.
    std::function<void(double)> set;
    double dValue;
    // The direction of the step back: +1 for an upper limit such as a radius, −1 for a lower limit
    // such as a margin.
    int nBack;
};

// One row of the refusal table, run once around curves and once around pieces.
struct SFrameCase
{
    const char* pszName;
    std::function<void()> settings; // after the defaults and a 3 mm cutter
    std::function<void(CTAVIDoc&)> page;
    int nVariant;                     // 1, 2 or 3
    const char* pszRefusal = nullptr; // the message, or null for a frame that is built
    std::vector<SFix> fixes = {};     // each value the message suggests
    const char* pszEnglish = nullptr; // the message in English, when checked
    bool bFirstOnly = false;          // only the page's first curve, or its piece, is selected
    bool bCurvesOnly = false;         // the page makes no piece
};

// Selects what a frame command runs around: the page's curves in curve selection, or its
// pieces in piece selection; with bFirstOnly only the first curve or its piece.
void SelectForFrame(CTAVIDoc& doc, bool bAroundPieces, bool bFirstOnly)
{
    // The first curve is captured before BuildPieces, because in piece selection a piece is
    // recognised by its first curve.
    const CCurve* pFirst = doc.PageCurves().empty() ? nullptr : doc.PageCurves()[0].get();
    if (bAroundPieces)
    {
        doc.m_nMode = MODE_SEL_PIECE;
        doc.BuildPieces();
        for (auto& pPiece : doc.PagePieces())
        {
            if (!bFirstOnly || pPiece->GetFirstCurve() == pFirst)
                pPiece->m_nState = PIECE_SELECTED;
        }
        return;
    }
    doc.m_nMode = MODE_SEL_CURVE;
    // All curves are selected first; the loop then sets each flag itself, so with bFirstOnly only
    // the first curve stays selected.
    doc.SelectAllCurves();
    for (auto& pCurve : doc.PageCurves())
        pCurve->m_bSelected = !bFirstOnly || pCurve.get() == pFirst;
}

// Selects and runs the frame command; its result.
BOOL Frame(CTAVIDoc& doc, int nVariant, bool bAroundPieces, bool bFirstOnly = false)
{
    SelectForFrame(doc, bAroundPieces, bFirstOnly);
    if (bAroundPieces)
        return (doc.*(nVariant == 1   ? &CTAVIDoc::AddFrameV1ToPieces
                      : nVariant == 2 ? &CTAVIDoc::AddFrameV2ToPieces
                                      : &CTAVIDoc::AddFrameV3ToPieces))();
    return (doc.*(nVariant == 1   ? &CTAVIDoc::AddFrameV1
                  : nVariant == 2 ? &CTAVIDoc::AddFrameV2
                                  : &CTAVIDoc::AddFrameV3))();
}

// What the page is made of, and what is selected on it.
std::string State(const CTAVIDoc& doc)
{
    // The serialised page plus one letter per curve selection and one digit per piece state: two
    // documents compare equal only if both content and selection match.
    std::string s = doc.SaveToBytes();
    for (const auto& pCurve : doc.PageCurves())
        s += pCurve->m_bSelected ? 'S' : '-';
    for (const auto& pPiece : doc.PagePieces())
        s += static_cast<char>('0' + pPiece->m_nState);
    return s;
}

class FrameCommandsTest : public ::testing::Test
{
protected:
    CMachineSettingsScope m_machine;
    CFrameSettingsScope m_frames{300};
    CMessageBoxRecorder m_messages;
};

// Frames the page of the case and checks what comes of it: refused with the message (any
// one message for an empty text) and the page as it was, or built with the frame first in
// the one piece left.
void ExpectFraming(const SFrameCase& c, bool bAroundPieces, const char* pszRefusal,
                   CMessageBoxRecorder& messages)
{
    // Two documents come from the same page. `before` is only selected, never framed, so it is
    // exactly what a refusal must leave.
    CTAVIDoc doc;
    c.page(doc);
    CTAVIDoc before;
    c.page(before);
    SelectForFrame(before, bAroundPieces, c.bFirstOnly);
    // Cleared so only the messages of this one command are checked.
    messages.Clear();
    // The curve count before framing; a built piece must hold more than this, the surplus being
    // the frame.
    const std::size_t nCurves = doc.PageCurves().size();
    const BOOL bBuilt = Frame(doc, c.nVariant, bAroundPieces, c.bFirstOnly);
    if (pszRefusal)
    {
        EXPECT_FALSE(bBuilt);
        // An empty expected text accepts any single message; the step-back check uses it because
        // there only the refusal matters, not its wording.
        if (*pszRefusal)
            EXPECT_THAT(messages.Texts(), ElementsAre(pszRefusal));
        else
            EXPECT_EQ(messages.Texts().size(), 1u);
        EXPECT_EQ(doc.m_nMode, before.m_nMode);
        EXPECT_EQ(State(doc), State(before)) << "the page changed";
        return;
    }
    EXPECT_TRUE(bBuilt);
    EXPECT_THAT(messages.Texts(), ElementsAre());
    // A built frame leaves the page with one piece and no loose curves.
    ASSERT_EQ(doc.PagePieces().size(), 1u);
    EXPECT_TRUE(doc.PageCurves().empty());
    const CPiece& piece = *doc.PagePieces()[0];
    ASSERT_GT(piece.m_arrCurves.size(), nCurves) << "no frame";
    const CCurve& frame = *piece.GetFirstCurve();
    EXPECT_TRUE(frame.m_bOutline) << "the frame";
    // Only an outline the frame runs along all round bounds the same region and stays outer.
    auto onFrame = [&](const CCurve& curve)
    {
        // The tolerance of 4 units is 0.1 mm. A curve whose box matches the frame's this closely
        // may stay an outline; any other curve must not.
        return std::abs(curve.m_nMinX - frame.m_nMinX) <= 4 &&
               std::abs(curve.m_nMaxX - frame.m_nMaxX) <= 4 &&
               std::abs(curve.m_nMinY - frame.m_nMinY) <= 4 &&
               std::abs(curve.m_nMaxY - frame.m_nMaxY) <= 4;
    };
    // Index 0 is the frame itself, checked just above.
    for (std::size_t i = 1; i < piece.m_arrCurves.size(); ++i)
    {
        if (!onFrame(*piece.m_arrCurves[i]))
        {
            EXPECT_FALSE(piece.m_arrCurves[i]->m_bOutline) << "curve " << i;
        }
    }
}

// A V1 notch on top of a rectangle at (0, 0).
void AddRectangleAtOrigin(CTAVIDoc& doc)
{
    // 200 mm by 100 mm with one corner at the origin, so the notch and slot margins in the rows
    // are measured from 0 and 100 mm.
    doc.PageCurves().push_back(NewCurve(Rect(0, 0, 8000, 4000)));
}

TEST_F(FrameCommandsTest, AFrameWhosePathCutsIntoItsPieceIsRefusedSayingWhatToSet)
{
    // Each refusal row gives the exact message and, through fixes, the setting that makes the
    // frame buildable; rows without pszRefusal must build.
    const SFrameCase cases[] = {
        // Corners.
        {.pszName = "V1 with a rounded corner at margin 0 across a square corner",
         .settings =
             []
         {
             // With zero left and top margins, the frame's rounded top-left corner arc cuts across
             // the piece's square corner. The fixes are a radius of at most 0.1 or both margins of
             // at least 8.8 mm.
             g_FrameV1.dMarginLeft = g_FrameV1.dMarginTop = 0;
             g_FrameV1.bRoundLT = 1;
         },
         .page = AddRectangleWithHole,
         .nVariant = 1,
         .pszRefusal = "外框左上圆角会切入裁片,创建外框失败。请将“圆角半径(mm)”设为不大于0.1,或将“上边距离(mm)”和“左边距离(mm)”设为不小于8.8",
 .fixes = {{[](double v) { g_FrameV1.dCornerRadius = v; }, 0.1, +1}, {[](double v) { g_FrameV1.dMarginTop = g_FrameV1.dMarginLeft = v; }, 8.8, -1}},
         .pszEnglish = "The frame's rounded top-left corner would cut into the piece: failed to create outline. Set \"Corner radius (mm)\" to at most 0.1, or \"Top margin (mm)\" and \"Left margin (mm)\" to at least 8.8"},
        {.pszName = "V2 with a rounded corner at margin 0.5 mm across a square corner",
         .settings =
             []
         {
             g_FrameV2.dMarginRight = g_FrameV2.dMarginTop = 0.5;
             g_FrameV2.dBoxDx = 0;
         },
         .page = AddRectangleWithHole,
         .nVariant = 2,
         .pszRefusal = "外框右上倒角会切入裁片,创建外框失败。请将“外框右上倒角半径rt(输入0则无倒角)”设为不大于6.9,或将“外框上边距ot”和“外框右边距or”设为不小于1.4",
 .fixes = {{[](double v) { g_FrameV2.dRadiusRT = v; }, 6.9, +1}, {[](double v) { g_FrameV2.dMarginTop = g_FrameV2.dMarginRight = v; }, 1.4, -1}},
         .pszEnglish = "The frame's rounded top-right corner would cut into the piece: failed to create outline. Set \"Top right radius rt (0: no rounding)\" to at most 6.9, or \"Top margin ot\" and \"Right margin or\" to at least 1.4"},
        {.pszName = "V1 with margins 0 all round and one rounded corner",
         .settings =
             []
         {
             g_FrameV1.dMarginLeft = g_FrameV1.dMarginRight = 0;
             g_FrameV1.dMarginTop = g_FrameV1.dMarginBottom = 0;
             // Only the top-right corner is rounded, so the refusal names that corner alone.
             g_FrameV1.bRoundLT = g_FrameV1.bRoundLB = g_FrameV1.bRoundRB = 0;
             g_FrameV1.bRoundRT = 1;
         },
         .page = AddRectangleWithHole,
         .nVariant = 1,
         .pszRefusal = "外框右上圆角会切入裁片,创建外框失败。请将“圆角半径(mm)”设为不大于0.1,或将“上边距离(mm)”和“右边距离(mm)”设为不小于8.8",
 .fixes = {{[](double v) { g_FrameV1.dCornerRadius = v; }, 0.1, +1}, {[](double v) { g_FrameV1.dMarginTop = g_FrameV1.dMarginRight = v; }, 8.8, -1}}},
        {.pszName = "a two-point line from the piece to its box's corner, crossed by a rounded "
                    "V1 corner at margin 0",
         .settings =
             []
         {
             g_FrameV1.dMarginLeft = g_FrameV1.dMarginRight = 0;
             g_FrameV1.dMarginTop = g_FrameV1.dMarginBottom = 0;
             g_FrameV1.bRoundLT = g_FrameV1.bRoundLB = g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 1;
             // These settings build around the bare rounded piece (the built row with the same
             // settings shows it), so the refusal here comes only from the added line.
             g_FrameV1.dCornerRadius = 20;
         },
         .page =
             [](CTAVIDoc& doc)
         {
             AddRoundedPiece(doc);
             // The line runs from (380, 380) mm to the box corner (400, 400) mm. The first point
             // is the centre of the frame's 20 mm top-right arc, so the arc, at 20 mm from that
             // centre, must cross the 28.3 mm line.
             doc.PageCurves().push_back(
                 NewCurve({{380 * kMm, 380 * kMm}, {400 * kMm, 400 * kMm}}, TOOL_MILL4));
         },
         .nVariant = 1,
         .pszRefusal = "外框右上圆角会切入裁片,创建外框失败。请将“圆角半径(mm)”设为不大于0.1,或将“上边距离(mm)”和“右边距离(mm)”设为不小于5.9",
 .fixes = {{[](double v) { g_FrameV1.dCornerRadius = v; }, 0.1, +1}, {[](double v) { g_FrameV1.dMarginTop = g_FrameV1.dMarginRight = v; }, 5.9, -1}}},
        // Notches and slots.
        {.pszName = "V1 notches on a side with margin 0",
         .settings =
             []
         {
             // A zero bottom margin puts the bottom notches straight into the piece; a margin of
             // 15.2 mm clears them.
             g_FrameV1.dMarginBottom = 0;
             g_FrameV1.nNotchSide = FRAME_SIDE_BOTTOM;
         },
         .page = AddRectangleWithHole,
         .nVariant = 1,
         .pszRefusal = "下边的剪口会切入裁片,创建外框失败。请将“下边距离(mm)”设为不小于15.2",
 .fixes = {{[](double v) { g_FrameV1.dMarginBottom = v; }, 15.2, -1}},
         .pszEnglish = "The notches on the bottom side would cut into the piece: failed to create outline. Set \"Bottom margin (mm)\" to at least 15.2"},
        {.pszName = "V1 notches narrower than a 6 mm cutter at a top margin of 10 mm",
         .settings =
             []
         {
             // 600 stands for a 6 mm cutter, in place of the 3 mm one the scope sets; the wider
             // cut moves the needed top margin to 14.3 mm.
             g_Settings.m_nDirllerDimension = 600;
             g_FrameV1.nNotchSide = FRAME_SIDE_TOP;
             g_FrameV1.dMarginTop = 10;
         },
         .page = AddRectangleAtOrigin,
         .nVariant = 1,
         .pszRefusal = "上边的剪口会切入裁片,创建外框失败。请将“上边距离(mm)”设为不小于14.3",
 .fixes = {{[](double v) { g_FrameV1.dMarginTop = v; }, 14.3, -1}}},
        {.pszName = "V1 notches 6.2 mm wide, a 6 mm cutter and a top margin of 8.8 mm",
         .settings =
             []
         {
             g_Settings.m_nDirllerDimension = 600;
             g_FrameV1.nNotchSide = FRAME_SIDE_TOP;
             g_FrameV1.dMarginTop = 8.8;
             // Notches 6.2 mm wide, just over the 6 mm cutter; the needed margin falls to 13.7 mm.
             g_FrameV1.dNotchWidth = 6.2;
         },
         .page = AddRectangleAtOrigin,
         .nVariant = 1,
         .pszRefusal = "上边的剪口会切入裁片,创建外框失败。请将“上边距离(mm)”设为不小于13.7",
 .fixes = {{[](double v) { g_FrameV1.dMarginTop = v; }, 13.7, -1}}},
        {.pszName = "V1 notches 0.1 mm apart at a top margin of 5 mm",
         .settings =
             []
         {
             g_FrameV1.nNotchSide = FRAME_SIDE_TOP;
             g_FrameV1.dMarginTop = 5;
             // Notches only 0.1 mm apart; the margin needed, 15.2 mm, matches the bottom-notch row
             // with the 3 mm cutter.
             g_FrameV1.dNotchSpacing = 0.1;
         },
         .page = AddRectangleAtOrigin,
         .nVariant = 1,
         .pszRefusal = "上边的剪口会切入裁片,创建外框失败。请将“上边距离(mm)”设为不小于15.2",
 .fixes = {{[](double v) { g_FrameV1.dMarginTop = v; }, 15.2, -1}}},
        {.pszName = "V2 slots 4.8 mm wide, a 6 mm cutter and a left margin of 16 mm",
         .settings =
             []
         {
             g_Settings.m_nDirllerDimension = 600;
             g_FrameV2.dMarginLeft = 16;
             // Slots 4.8 mm wide, narrower than the 6 mm cutter, need a left margin of 21.5 mm; at
             // 6.2 mm wide, the next row needs 20.9 mm.
             g_FrameV2.dSlotWidth = 4.8;
             g_FrameV2.dBoxDx = 0;
         },
         .page = AddRectangleAtOrigin,
         .nVariant = 2,
         .pszRefusal = "左边的卡槽会切入裁片,创建外框失败。请将“外框左边距ol”设为不小于21.5",
 .fixes = {{[](double v) { g_FrameV2.dMarginLeft = v; }, 21.5, -1}},
         .pszEnglish = "The clamp slots on the left side would cut into the piece: failed to create outline. Set \"Left margin ol\" to at least 21.5"},
        {.pszName = "V2 slots 6.2 mm wide, a 6 mm cutter and a left margin of 16 mm",
         .settings =
             []
         {
             g_Settings.m_nDirllerDimension = 600;
             g_FrameV2.dMarginLeft = 16;
             g_FrameV2.dSlotWidth = 6.2;
             g_FrameV2.dBoxDx = 0;
         },
         .page = AddRectangleAtOrigin,
         .nVariant = 2,
         .pszRefusal = "左边的卡槽会切入裁片,创建外框失败。请将“外框左边距ol”设为不小于20.9",
 .fixes = {{[](double v) { g_FrameV2.dMarginLeft = v; }, 20.9, -1}}},
        {.pszName = "a V2 clamp slot through a slot drawn in the left band",
         .settings =
             []
         {
             g_FrameV2.dMarginLeft = g_FrameV2.dMarginRight = 30;
             g_FrameV2.dMarginTop = g_FrameV2.dMarginBottom = 30;
             g_FrameV2.dBoxDx = 10;
             g_FrameV2.dBoxDy = 40;
         },
         .page =
             [](CTAVIDoc& doc)
         {
             AddRectangleAtOrigin(doc);
             // The drawn rectangle spans −20 to −14 mm in x and 25 to 55 mm in y, inside the left
             // band. With bFirstOnly only the piece is framed, yet the clamp slot's path must
             // still keep out of this curve, which needs a margin of 42.4 mm.
             doc.PageCurves().push_back(NewCurve(Rect(-800, 1000, 240, 1200)));
         },
         .nVariant = 2,
         .pszRefusal = "左边的卡槽会切入裁片,创建外框失败。请将“外框左边距ol”设为不小于42.4",
 .fixes = {{[](double v) { g_FrameV2.dMarginLeft = v; }, 42.4, -1}},
         .bFirstOnly = true},
        {.pszName = "V3 with a slot deeper than the left margin",
         .settings =
             []
         {
             g_FrameV3.dMarginLeft = 5;
             // Only the first slot entry is set; the refusal asks for a left margin of 16.7 mm
             // instead of 5.
             g_FrameV3.aSlots[0] = SlotEntry{1, 0, 0.0, 4.8, 16.8, 10.0};
         },
         .page = AddRectangleWithHole,
         .nVariant = 3,
         .pszRefusal = "左边的卡槽会切入裁片,创建外框失败。请将“左边距离(mm)”设为不小于16.7",
 .fixes = {{[](double v) { g_FrameV3.dMarginLeft = v; }, 16.7, -1}}},
        {.pszName = "a V3 slot 4.8 mm wide, a 6 mm cutter and a left margin of 11.8 mm",
         .settings =
             []
         {
             g_Settings.m_nDirllerDimension = 600;
             g_FrameV3.dMarginLeft = 11.8;
             // The same slot entry with a 6 mm cutter and an 11.8 mm margin asks for the same 16.7
             // mm.
             g_FrameV3.aSlots[0] = SlotEntry{1, 0, 0.0, 4.8, 16.8, 10.0};
         },
         .page = AddRectangleAtOrigin,
         .nVariant = 3,
         .pszRefusal = "左边的卡槽会切入裁片,创建外框失败。请将“左边距离(mm)”设为不小于16.7",
 .fixes = {{[](double v) { g_FrameV3.dMarginLeft = v; }, 16.7, -1}}},
        {.pszName = "V3 slots 0.1 mm apart, 30 mm deep, at a left margin of 10 mm",
         .settings =
             []
         {
             g_FrameV3.dMarginLeft = 10;
             g_FrameV3.aSlots[0] = SlotEntry{1, 0, 0.1, 10.0, 30.0, 10.0};
             // Two slot entries that differ only in their third field, 0.1 and 0.0; the margin
             // needed is 29.9 mm.
             g_FrameV3.aSlots[1] = SlotEntry{1, 0, 0.0, 10.0, 30.0, 10.0};
         },
         .page = AddRectangleAtOrigin,
         .nVariant = 3,
         .pszRefusal = "左边的卡槽会切入裁片,创建外框失败。请将“左边距离(mm)”设为不小于29.9",
 .fixes = {{[](double v) { g_FrameV3.dMarginLeft = v; }, 29.9, -1}},
         .pszEnglish = "The clamp slots on the left side would cut into the piece: failed to create outline. Set \"Left margin (mm)\" to at least 29.9"},
        // Boxes.
        {.pszName = "V1 boxes 312.5 mm from the centre of a smaller frame",
         .settings = [] { g_FrameV1.nBoxSide = FRAME_SIDE_LEFT; },
         .page = AddRectangleWithHole,
         .nVariant = 1,
         .pszRefusal = "左边的定位方框超出外框或会切入裁片,创建外框失败。请将“与外框中心的距离(mm)”设为不大于46.6,并将“与外框边界的距离(mm)”设为不大于18.2(定位方框位置选“0不添加”则不加定位方框)",
 .fixes = {{[](double v) { g_FrameV1.dBoxFromCentre = v; g_FrameV1.dBoxFromBorder = 18.2; }, 46.6, +1}, {[](double v) { g_FrameV1.dBoxFromCentre = 46.6; g_FrameV1.dBoxFromBorder = v; }, 18.2, +1}},
         .pszEnglish = "The locating boxes on the left side would lie beyond the frame or cut into the piece: failed to create outline. Set \"Distance from the frame centre (mm)\" to at most 46.6 and \"Distance from the frame border (mm)\" to at most 18.2 (Box side \"0-None\" adds no boxes)"},
        {.pszName = "V1 default boxes on the bottom across a long rectangle's outline",
         .settings = [] { g_FrameV1.nBoxSide = FRAME_SIDE_BOTTOM; },
         .page = [](CTAVIDoc& doc)
         { doc.PageCurves().push_back(NewCurve(Rect(0, 0, 28000, 4000))); },
         .nVariant = 1,
         .pszRefusal = "下边的定位方框超出外框或会切入裁片,创建外框失败。请将“与外框边界的距离(mm)”设为不大于16.6(定位方框位置选“0不添加”则不加定位方框)",
 .fixes = {{[](double v) { g_FrameV1.dBoxFromBorder = v; }, 16.6, +1}}},
        {.pszName = "a V1 box inside a hole of the piece",
         .settings =
             []
         {
             // Boxes 40 mm from the left border would land inside the hole; the refusal asks for
             // at most 16.6 mm.
             g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;
             g_FrameV1.dBoxFromBorder = 40;
             g_FrameV1.dBoxFromCentre = 10;
         },
         .page =
             [](CTAVIDoc& doc)
         {
             // The hole spans 205–230 mm in x and 355–395 mm in y, 5 mm inside the piece's left
             // side.
             doc.PageCurves().push_back(NewCurve(Rect(200 * kMm, 300 * kMm, 200 * kMm, 100 * kMm)));
             doc.PageCurves().push_back(
                 NewCurve(Rect(205 * kMm, 355 * kMm, 25 * kMm, 40 * kMm), TOOL_MILL4));
         },
         .nVariant = 1,
         .pszRefusal = "左边的定位方框超出外框或会切入裁片,创建外框失败。请将“与外框边界的距离(mm)”设为不大于16.6(定位方框位置选“0不添加”则不加定位方框)",
 .fixes = {{[](double v) { g_FrameV1.dBoxFromBorder = v; }, 16.6, +1}}},
        {.pszName = "V2 boxes 160 mm from the centre of a smaller frame",
         .settings = [] {},
         .page = AddRectangleWithHole,
         .nVariant = 2,
         .pszRefusal = "左边的方框超出外框或会切入裁片,创建外框失败。请将“与中心线的距离dy(输入0则无方框)”设为不大于59.1",
 .fixes = {{[](double v) { g_FrameV2.dBoxDy = v; }, 59.1, +1}},
         .pszEnglish = "The boxes by the left side would lie beyond the frame or cut into the piece: failed to create outline. Set \"Box distance from the centre line dy (0: no boxes)\" to at most 59.1"},
        // Built.
        {.pszName = "V1 boxes in the band, 20 mm from the centre",
         .settings =
             []
         {
             g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;
             // 20 mm from the centre and 5 mm from the border keeps the boxes inside the left
             // band, so the frame is built.
             g_FrameV1.dBoxFromCentre = 20;
             g_FrameV1.dBoxFromBorder = 5;
         },
         .page = AddRectangleWithHole,
         .nVariant = 1},
        {.pszName = "V1 notches narrower than a 6 mm cutter in a 30 mm band",
         .settings =
             []
         {
             g_Settings.m_nDirllerDimension = 600;
             g_FrameV1.nNotchSide = FRAME_SIDE_TOP;
         },
         .page = AddRectangleAtOrigin,
         .nVariant = 1},
        {.pszName = "V1 notches narrower than a 6 mm cutter through a line drawn densely in the "
                    "band",
         .settings =
             []
         {
             g_Settings.m_nDirllerDimension = 600;
             g_FrameV1.nNotchSide = FRAME_SIDE_TOP;
         },
         .page =
             [](CTAVIDoc& doc)
         {
             AddRectangleAtOrigin(doc);
             // Imported lines have a point every few units: one lies beside the notch's path
             // on either side of it.
             CPointArray line;
             // Points every 2 units (0.05 mm) from 95 to 105 mm in x, at 122.5 mm in y, which is
             // 22.5 mm above the rectangle's top. A top margin of 36.6 mm moves the notches past
             // this line.
             for (int x = 3800; x <= 4200; x += 2)
                 line.push_back(CPoint(x, 4900));
             doc.PageCurves().push_back(NewCurve(line, TOOL_PEN));
         },
         .nVariant = 1,
         .pszRefusal = "上边的剪口会切入裁片,创建外框失败。请将“上边距离(mm)”设为不小于36.6",
         .fixes = {{[](double v) { g_FrameV1.dMarginTop = v; }, 36.6, -1}},
         .pszEnglish = "The notches on the top side would cut into the piece: failed to create "
                       "outline. Set \"Top margin (mm)\" to at least 36.6",
         .bFirstOnly = true},
        {.pszName = "V2 with every setting at its default around a piece 302 mm tall",
         .settings = [] {},
         .page = [](CTAVIDoc& doc)
         { doc.PageCurves().push_back(NewCurve(Rect(0, 0, 200 * kMm, 302 * kMm))); },
         .nVariant = 2},
        {.pszName = "V1 with square corners at margin 0",
         .settings =
             []
         {
             g_FrameV1.dMarginLeft = g_FrameV1.dMarginTop = 0;
             // Zero left and top margins with square right corners; the row builds, so the frame's
             // square corners at the piece's corners are allowed.
             g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 0;
         },
         .page = AddRectangleWithHole,
         .nVariant = 1},
        {.pszName = "V1 corners at margin 0 passing outside the piece's own rounded corners",
         .settings =
             []
         {
             g_FrameV1.dMarginLeft = g_FrameV1.dMarginRight = 0;
             g_FrameV1.dMarginTop = g_FrameV1.dMarginBottom = 0;
             g_FrameV1.bRoundLT = g_FrameV1.bRoundLB = g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 1;
             // A frame radius of 20 mm at margin 0 stays outside the piece's own 30 mm rounded
             // corners, so the frame only touches the piece.
             g_FrameV1.dCornerRadius = 20;
         },
         .page = AddRoundedPiece,
         .nVariant = 1},
        {.pszName = "V3 corners at margin 0 passing outside the piece's own rounded corners",
         .settings =
             []
         {
             g_FrameV3.dMarginLeft = g_FrameV3.dMarginRight = 0;
             g_FrameV3.dMarginTop = g_FrameV3.dMarginBottom = 0;
             // The same check for V3, which needs no per-corner flags here.
             g_FrameV3.dCornerRadius = 20;
         },
         .page = AddRoundedPiece,
         .nVariant = 3},
        {.pszName = "a polygon's highest point on a top margin of 0",
         .settings =
             []
         {
             g_FrameV1.dMarginTop = 0;
             g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 0;
         },
         .page =
             [](CTAVIDoc& doc)
         {
             // Millimetre offsets from (150, 250) mm. The highest y, 140, belongs to one vertex
             // only, so a top margin of 0 makes the frame touch the piece at that single point.
             const int aMm[][2] = {{0, 80},   {60, 140}, {120, 100}, {180, 120},
                                   {200, 60}, {190, 10}, {130, 0},   {80, 5},
                                   {30, 0},   {0, 20},   {10, 50},   {0, 80}};
             CPointArray pts;
             for (const auto& p : aMm)
                 pts.push_back(CPoint((150 + p[0]) * kMm, (250 + p[1]) * kMm));
             doc.PageCurves().push_back(NewCurve(pts));
         },
         .nVariant = 1},
    };
    for (const SFrameCase& c : cases)
    {
        for (bool bAroundPieces : {false, true})
        {
            // Rows whose page makes no piece are run only around curves.
            if (bAroundPieces && c.bCurvesOnly)
                continue;
            SCOPED_TRACE(std::string(c.pszName) +
                         (bAroundPieces ? ", around pieces" : ", around curves"));
            // A fresh scope per mode restores the default frame settings with the 3 mm cutter, so
            // one row's settings never carry into the next.
            CFrameSettingsScope frames(300);
            c.settings();
            ExpectFraming(c, bAroundPieces, c.pszRefusal, m_messages);
            if (c.pszEnglish)
            {
                SCOPED_TRACE("in English");
                // The language is switched back after the English check, so later runs expect the
                // Chinese texts again.
                g_Settings.m_nLanguage = LANG_ENGLISH;
                ExpectFraming(c, bAroundPieces, c.pszEnglish, m_messages);
                g_Settings.m_nLanguage = LANG_CHINESE;
            }
            for (const SFix& fix : c.fixes)
            {
                SCOPED_TRACE("with the value suggested, " + std::to_string(fix.dValue));
                // The new scope keeps the row's current cutter while resetting the frame settings,
                // so each fix is tried on the row's own settings alone.
                CFrameSettingsScope fixed(g_Settings.m_nDirllerDimension);
                c.settings();
                // The fix is applied after the row's settings, so it overrides the value the row
                // set.
                fix.set(fix.dValue);
                ExpectFraming(c, bAroundPieces, nullptr, m_messages);
                SCOPED_TRACE("one step back");
                // The row's settings are applied again before the step back, so fix.set only
                // changes the value it owns.
                c.settings();
                // For example, a radius fix of 0.1 with nBack +1 is retried at 0.2, and a margin
                // fix of 8.8 with nBack −1 at 8.7; each must still be refused.
                fix.set(fix.dValue + 0.1 * fix.nBack);
                ExpectFraming(c, bAroundPieces, "", m_messages);
            }
        }
    }
}

// A built frame takes into its piece what lies in it: a mark drawn in its band joins the
// piece, a rectangle equal to the one framed, which the frame runs along all round, bounds
// the same region and stays a piece of its own.
TEST_F(FrameCommandsTest, AFrameTakesInAMarkInItsBandButNotAnEqualRectangle)
{
    // One row: a page with a second curve, and whether the built piece must contain that curve.
    struct SCase
    {
        const char* pszName;
        std::function<void()> settings;
        bool bTakesIn;
    };
    const SCase cases[] = {
        {"a 5 mm mark in the band", [] {}, true},
        {"an equal rectangle",
         []
         {
             // Zero margins and square corners make the frame run exactly along the equal
             // rectangle's outline.
             g_FrameV1.dMarginLeft = g_FrameV1.dMarginRight = 0;
             g_FrameV1.dMarginTop = g_FrameV1.dMarginBottom = 0;
             g_FrameV1.bRoundLT = g_FrameV1.bRoundLB = g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 0;
         },
         false},
    };
    for (const SCase& c : cases)
    {
        for (bool bAroundPieces : {false, true})
        {
            SCOPED_TRACE(std::string(c.pszName) +
                         (bAroundPieces ? ", around pieces" : ", around curves"));
            CFrameSettingsScope frames(300);
            c.settings();
            CTAVIDoc doc;
            doc.PageCurves().push_back(NewCurve(Rect(200 * kMm, 300 * kMm, 200 * kMm, 100 * kMm)));
            const CCurve* pOther = nullptr;
            if (c.bTakesIn)
                doc.PageCurves().push_back(
                    NewCurve(Rect(185 * kMm, 340 * kMm, 5 * kMm, 5 * kMm), TOOL_MILL4));
            else
                doc.PageCurves().push_back(
                    NewCurve(Rect(200 * kMm, 300 * kMm, 200 * kMm, 100 * kMm)));
            // The second curve is remembered so it can be looked for in the framed piece
            // afterwards.
            pOther = doc.PageCurves().back().get();
            m_messages.Clear();
            // With bFirstOnly only the first rectangle, or its piece, is framed; the second curve
            // is never selected.
            ASSERT_TRUE(Frame(doc, 1, bAroundPieces, true));
            EXPECT_THAT(m_messages.Texts(), ElementsAre());
            auto framed = std::find_if(doc.PagePieces().begin(), doc.PagePieces().end(),
                                       [](const auto& p) { return p->m_nState == PIECE_SELECTED; });
            if (!bAroundPieces)
                framed = doc.PagePieces().end() - 1;
            ASSERT_NE(framed, doc.PagePieces().end());
            const CCurveList& held = (*framed)->m_arrCurves;
            const bool bHeld = std::any_of(held.begin(), held.end(),
                                           [&](const auto& p) { return p.get() == pOther; });
            EXPECT_EQ(bHeld, c.bTakesIn);
            // Three curves when the mark is taken in (frame, rectangle, mark), two when it is not.
            EXPECT_EQ(held.size(), c.bTakesIn ? 3u : 2u) << "the frame, the rectangle, the mark";
            // Grouped as the job groups the page: the other rectangle is a piece or a loose
            // curve of its own, never a third contour of the framed piece.
            EXPECT_EQ(doc.PagePieces().size() + doc.PageCurves().size(), c.bTakesIn ? 1u : 2u);
        }
    }
}

// A square frame with no margins around a rectangle runs along its whole outline: the two
// bound the same region, so both stay outer contours, as framed, after grouping again, after
// the compensation command and in the job, whichever corner the rectangle starts from and
// whichever way it runs.
TEST_F(FrameCommandsTest, AFrameOnTheWholeOutlineLeavesBothOuterInEveryStep)
{
    // Zero margins and square corners make the frame coincide with the rectangle's outline.
    g_FrameV1.dMarginLeft = g_FrameV1.dMarginRight = 0;
    g_FrameV1.dMarginTop = g_FrameV1.dMarginBottom = 0;
    g_FrameV1.bRoundLT = g_FrameV1.bRoundLB = g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 0;
    const CPointArray rect = Rect(200 * kMm, 300 * kMm, 200 * kMm, 100 * kMm);
    for (bool bReversed : {false, true})
    {
        for (std::size_t nStart = 0; nStart < 4; ++nStart)
        {
            for (bool bClockwiseFrame : {false, true})
            {
                SCOPED_TRACE(std::string(bReversed ? "reversed" : "forward") + ", corner " +
                             std::to_string(nStart) +
                             (bClockwiseFrame ? ", clockwise frame" : ", counter-clockwise frame"));
                g_FrameV1.bClockwise = bClockwiseFrame;
                // The closing point is dropped before reversing and rotating, then added back
                // below; otherwise the repeated point would end up in the middle of the outline.
                CPointArray pts(rect.begin(), rect.end() - 1);
                if (bReversed)
                    std::reverse(pts.begin(), pts.end());
                // nStart picks which corner the outline starts from; for example, 2 starts it at
                // the third corner.
                std::rotate(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(nStart),
                            pts.end());
                pts.push_back(pts.front());
                CTAVIDoc doc;
                doc.PageCurves().push_back(NewCurve(pts));
                doc.PageCurves().push_back(
                    NewCurve(Rect(260 * kMm, 340 * kMm, 20 * kMm, 20 * kMm), TOOL_MILL4));
                // The return value is not checked here; the empty messages and the piece's
                // structure show whether the frame was built.
                Frame(doc, 1, true);
                ASSERT_TRUE(m_messages.Texts().empty());
                ASSERT_EQ(doc.PagePieces().size(), 1u);
                const CPiece& framed = *doc.PagePieces()[0];
                // The order is frame, outline, hole, and the three pointers are kept for every
                // later step.
                ASSERT_EQ(framed.m_arrCurves.size(), 3u);
                const CCurve* pFrame = framed.m_arrCurves[0].get();
                const CCurve* pOutline = framed.m_arrCurves[1].get();
                const CCurve* pHole = framed.m_arrCurves[2].get();
                auto expectRoles = [&](const char* pszStep, bool bCompensated)
                {
                    SCOPED_TRACE(pszStep);
                    EXPECT_TRUE(pFrame->m_bOutline);
                    EXPECT_TRUE(pOutline->m_bOutline);
                    EXPECT_FALSE(pHole->m_bOutline);
                    if (bCompensated)
                    {
                        EXPECT_EQ(pFrame->m_nComp, COMP_OUTSIDE);
                        EXPECT_EQ(pOutline->m_nComp, COMP_OUTSIDE);
                        EXPECT_EQ(pHole->m_nComp, COMP_INSIDE);
                    }
                };
                expectRoles("as framed", false);
                doc.ClearPieceSelection();
                // Selection is cleared and the pieces are dissolved before regrouping from
                // scratch; the roles must come out the same, now as two pieces.
                doc.DissolvePieces();
                doc.BuildPieces();
                expectRoles("grouped again", false);
                EXPECT_EQ(doc.PagePieces().size(), 2u);
                // After compensation, both outer contours are cut outside and the hole inside.
                doc.ApplyToolCompensation(TRUE, TRUE);
                expectRoles("compensated", true);
                // Preparing the job must succeed and must leave the roles and compensation as they
                // were.
                ASSERT_EQ(PrepareMachineData(doc, 0, 0, FALSE), JOB_READY);
                expectRoles("in the job", true);
                EXPECT_TRUE(m_messages.Texts().empty());
            }
        }
    }
}
} // namespace
