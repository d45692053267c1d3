// A frame command builds a frame only where the frame holds everything its piece is made of:
// the curves it is built around and the boxes it adds. One that would cut into the template
// or mill a box outside it is refused with a message naming the cause, and the page stays as
// it was. Frames that only touch their piece are built, and the roles they give stay the
// same when the page is grouped again and in the job.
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
constexpr int kMm = 40;
const char* const kMargins = "边距太小,外框的圆角、缺口或卡槽会切入裁片,创建外框失败";
const char* const kBoxes = "定位框超出外框,创建外框失败";

CPointArray Rect(int x, int y, int w, int h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
}

// A rectangle with corners rounded at radius r in n steps each.
CPointArray RoundedRect(int x, int y, int w, int h, int r, int n)
{
    CPointArray pts;
    const int aCentre[4][2] = {
        {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int c = 0; c < 4; ++c)
    {
        for (int i = 0; i <= n; ++i)
        {
            const double a = 3.1415926535 * 0.5 * (c - 1 + static_cast<double>(i) / n);
            pts.push_back(CPoint(aCentre[c][0] + static_cast<int>(std::lround(r * std::cos(a))),
                                 aCentre[c][1] + static_cast<int>(std::lround(r * std::sin(a)))));
        }
    }
    pts.push_back(pts.front());
    return pts;
}

// The 200 × 100 mm rectangle most rows frame, with a 20 mm hole.
void AddRectangleWithHole(CTAVIDoc& doc)
{
    doc.PageCurves().push_back(NewCurve(Rect(200 * kMm, 300 * kMm, 200 * kMm, 100 * kMm)));
    doc.PageCurves().push_back(
        NewCurve(Rect(260 * kMm, 340 * kMm, 20 * kMm, 20 * kMm), TOOL_MILL4));
}

// The same rectangle with its corners rounded at 30 mm.
void AddRoundedPiece(CTAVIDoc& doc)
{
    doc.PageCurves().push_back(
        NewCurve(RoundedRect(200 * kMm, 300 * kMm, 200 * kMm, 100 * kMm, 30 * kMm, 6)));
}

struct SFrameCase
{
    const char* pszName;
    std::function<void()> settings; // after the defaults and a 3 mm cutter
    std::function<void(CTAVIDoc&)> page;
    int nVariant;           // 1, 2 or 3
    const char* pszRefusal; // the message, or null for a frame that is built
};

// Runs a frame command around the page's curves, selected in curve selection, or around its
// pieces, selected in piece selection.
void Frame(CTAVIDoc& doc, int nVariant, bool bAroundPieces)
{
    if (bAroundPieces)
    {
        doc.m_nMode = MODE_SEL_PIECE;
        doc.BuildPieces();
        for (auto& pPiece : doc.PagePieces())
            pPiece->m_nState = PIECE_SELECTED;
        (doc.*(nVariant == 1   ? &CTAVIDoc::AddFrameV1ToPieces
               : nVariant == 2 ? &CTAVIDoc::AddFrameV2ToPieces
                               : &CTAVIDoc::AddFrameV3ToPieces))();
    }
    else
    {
        doc.m_nMode = MODE_SEL_CURVE;
        doc.SelectAllCurves();
        (doc.*(nVariant == 1   ? &CTAVIDoc::AddFrameV1
               : nVariant == 2 ? &CTAVIDoc::AddFrameV2
                               : &CTAVIDoc::AddFrameV3))();
    }
}

// What the page is made of, and what is selected on it.
std::string State(const CTAVIDoc& doc)
{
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

TEST_F(FrameCommandsTest, AFrameThatWouldNotHoldItsPieceIsRefusedAndOneThatTouchesIsBuilt)
{
    const SFrameCase cases[] = {
        {"V1 with a rounded corner at margin 0 across a square corner",
         []
         {
             g_FrameV1.dMarginLeft = g_FrameV1.dMarginTop = 0;
             g_FrameV1.bRoundLT = 1;
         },
         AddRectangleWithHole, 1, kMargins},
        {"V2 with a rounded corner at margin 0.5 mm across a square corner",
         []
         {
             g_FrameV2.dMarginRight = g_FrameV2.dMarginTop = 0.5;
             g_FrameV2.dBoxDx = 0;
         },
         AddRectangleWithHole, 2, kMargins},
        {"V1 notches on a side with margin 0",
         []
         {
             g_FrameV1.dMarginBottom = 0;
             g_FrameV1.nNotchSide = FRAME_SIDE_BOTTOM;
         },
         AddRectangleWithHole, 1, kMargins},
        {"V1 with margins 0 all round and one rounded corner",
         []
         {
             g_FrameV1.dMarginLeft = g_FrameV1.dMarginRight = 0;
             g_FrameV1.dMarginTop = g_FrameV1.dMarginBottom = 0;
             g_FrameV1.bRoundLT = g_FrameV1.bRoundLB = g_FrameV1.bRoundRB = 0;
             g_FrameV1.bRoundRT = 1;
         },
         AddRectangleWithHole, 1, kMargins},
        {"V3 with a slot deeper than the left margin",
         []
         {
             g_FrameV3.dMarginLeft = 5;
             g_FrameV3.aSlots[0] = SlotEntry{1, 0, 0.0, 4.8, 16.8, 10.0};
         },
         AddRectangleWithHole, 3, kMargins},
        {"V1 boxes 312.5 mm from the centre of a smaller frame",
         [] { g_FrameV1.nBoxSide = FRAME_SIDE_LEFT; }, AddRectangleWithHole, 1, kBoxes},
        {"V2 boxes 160 mm from the centre of a smaller frame", [] {}, AddRectangleWithHole, 2,
         kBoxes},
        {"V1 boxes 20 mm from the centre",
         []
         {
             g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;
             g_FrameV1.dBoxFromCentre = 20;
         },
         AddRectangleWithHole, 1, nullptr},
        {"V1 with square corners at margin 0",
         []
         {
             g_FrameV1.dMarginLeft = g_FrameV1.dMarginTop = 0;
             g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 0;
         },
         AddRectangleWithHole, 1, nullptr},
        {"V1 corners at margin 0 passing outside the piece's own rounded corners",
         []
         {
             g_FrameV1.dMarginLeft = g_FrameV1.dMarginRight = 0;
             g_FrameV1.dMarginTop = g_FrameV1.dMarginBottom = 0;
             g_FrameV1.bRoundLT = g_FrameV1.bRoundLB = g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 1;
             g_FrameV1.dCornerRadius = 20;
         },
         AddRoundedPiece, 1, nullptr},
        {"V3 corners at margin 0 passing outside the piece's own rounded corners",
         []
         {
             g_FrameV3.dMarginLeft = g_FrameV3.dMarginRight = 0;
             g_FrameV3.dMarginTop = g_FrameV3.dMarginBottom = 0;
             g_FrameV3.dCornerRadius = 20;
         },
         AddRoundedPiece, 3, nullptr},
        {"a polygon's highest point on a top margin of 0",
         []
         {
             g_FrameV1.dMarginTop = 0;
             g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 0;
         },
         [](CTAVIDoc& doc)
         {
             const int aMm[][2] = {{0, 80},   {60, 140}, {120, 100}, {180, 120},
                                   {200, 60}, {190, 10}, {130, 0},   {80, 5},
                                   {30, 0},   {0, 20},   {10, 50},   {0, 80}};
             CPointArray pts;
             for (const auto& p : aMm)
                 pts.push_back(CPoint((150 + p[0]) * kMm, (250 + p[1]) * kMm));
             doc.PageCurves().push_back(NewCurve(pts));
         },
         1, nullptr},
    };
    for (const SFrameCase& c : cases)
    {
        for (bool bAroundPieces : {false, true})
        {
            SCOPED_TRACE(std::string(c.pszName) +
                         (bAroundPieces ? ", around pieces" : ", around curves"));
            CFrameSettingsScope frames(300);
            c.settings();
            CTAVIDoc doc;
            c.page(doc);
            if (bAroundPieces)
            {
                doc.m_nMode = MODE_SEL_PIECE;
                doc.BuildPieces();
                for (auto& pPiece : doc.PagePieces())
                    pPiece->m_nState = PIECE_SELECTED;
            }
            else
            {
                doc.SelectAllCurves();
            }
            const std::string strBefore = State(doc);
            const std::size_t nCurves =
                doc.PageCurves().size() +
                (doc.PagePieces().empty() ? 0 : doc.PagePieces()[0]->m_arrCurves.size());
            m_messages.Clear();
            Frame(doc, c.nVariant, bAroundPieces);
            if (c.pszRefusal)
            {
                EXPECT_THAT(m_messages.Texts(), ElementsAre(c.pszRefusal));
                EXPECT_EQ(State(doc), strBefore) << "the page changed";
                continue;
            }
            EXPECT_TRUE(m_messages.Texts().empty());
            ASSERT_EQ(doc.PagePieces().size(), 1u);
            EXPECT_TRUE(doc.PageCurves().empty());
            const CPiece& piece = *doc.PagePieces()[0];
            ASSERT_GT(piece.m_arrCurves.size(), nCurves) << "no frame";
            EXPECT_TRUE(piece.GetFirstCurve()->m_bOutline) << "the frame";
            for (std::size_t i = 1; i < piece.m_arrCurves.size(); ++i)
                EXPECT_FALSE(piece.m_arrCurves[i]->m_bOutline) << "curve " << i;
        }
    }
}

// A square frame with no margins around a rectangle runs along its whole outline: the two
// bound the same region, so both stay outer contours, as framed, after grouping again, after
// the compensation command and in the job, whichever corner the rectangle starts from and
// whichever way it runs.
TEST_F(FrameCommandsTest, AFrameOnTheWholeOutlineLeavesBothOuterInEveryStep)
{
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
                CPointArray pts(rect.begin(), rect.end() - 1);
                if (bReversed)
                    std::reverse(pts.begin(), pts.end());
                std::rotate(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(nStart),
                            pts.end());
                pts.push_back(pts.front());
                CTAVIDoc doc;
                doc.PageCurves().push_back(NewCurve(pts));
                doc.PageCurves().push_back(
                    NewCurve(Rect(260 * kMm, 340 * kMm, 20 * kMm, 20 * kMm), TOOL_MILL4));
                Frame(doc, 1, true);
                ASSERT_TRUE(m_messages.Texts().empty());
                ASSERT_EQ(doc.PagePieces().size(), 1u);
                const CPiece& framed = *doc.PagePieces()[0];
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
                doc.DissolvePieces();
                doc.BuildPieces();
                expectRoles("grouped again", false);
                EXPECT_EQ(doc.PagePieces().size(), 2u);
                doc.ApplyToolCompensation(TRUE, TRUE);
                expectRoles("compensated", true);
                ASSERT_EQ(PrepareMachineData(doc, 0, 0, FALSE), JOB_READY);
                expectRoles("in the job", true);
                EXPECT_TRUE(m_messages.Texts().empty());
            }
        }
    }
}
} // namespace
