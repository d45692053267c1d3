// Frames whose edges run along the outline they were built round (a margin of 0), or into a
// neighbour's frame: which contour holds which is decided by the geometry, so that as framed
// and in any list order the outline is an inner cut of its frame's piece and the frame stays
// the outer contour, after regrouping and after the compensation command.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "geometry/FrameParams.h"
#include "support/FrameSettingsScope.h"

namespace
{
constexpr int kMm = 40;    // units per millimetre
constexpr int kFrame = 10; // the label of the frame the fixture built; 11, 12 … its other curves

// A closed rectangle from (x, y), w × h units, starting at its lower left corner.
std::vector<CPoint> Rect(int x, int y, int w, int h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
}

void Add(CTAVIDoc& doc, const std::vector<CPoint>& pts, int nTool, int nLabel)
{
    doc.PageCurves().push_back(NewCurve(pts, nTool));
    doc.PageCurves().back()->m_nSrcIndex = nLabel;
}

// Enters piece selection, selects the piece whose outline has nLabel and frames it; the
// frame's curves get labels from nFirstLabel on. False when no piece has that outline.
bool FramePiece(CTAVIDoc& doc, int nLabel, const std::function<void(CTAVIDoc&)>& addFrame,
                int nFirstLabel)
{
    doc.DissolvePieces();
    doc.BuildPieces();
    doc.ClearPieceSelection();
    CPiece* pFramed = nullptr;
    for (auto& pPiece : doc.PagePieces())
    {
        if (pPiece->GetFirstCurve()->m_nSrcIndex == nLabel)
            pFramed = pPiece.get();
    }
    if (!pFramed)
        return false;
    pFramed->m_nState = PIECE_SELECTED;
    addFrame(doc);
    int nNext = nFirstLabel;
    for (auto& pCurve : pFramed->m_arrCurves)
    {
        if (pCurve->m_nSrcIndex == 0)
            pCurve->m_nSrcIndex = nNext++;
    }
    doc.ClearPieceSelection();
    return pFramed->m_arrCurves.front()->m_nSrcIndex == nFirstLabel;
}

// A piece the page must have after regrouping: its outer contour and curves inside it.
struct SExpectedPiece
{
    int nOuter;
    std::vector<int> anInner;
};

struct SFixture
{
    const char* pszName;
    int nCutter; // 0.01 mm
    // Builds the framed page; false when the framing did not come out as the fixture needs.
    std::function<bool(CTAVIDoc&)> build;
    std::vector<SExpectedPiece> expected;
};

// A 265 × 131 mm SP3 rectangle (1) with a 65 × 9 mm strip (2) and a 20 mm SP4 hole (3) in a
// square V1 frame with no margin at the left and top.
bool BuildRectangleInV1(CTAVIDoc& doc)
{
    g_FrameV1.dMarginLeft = 0;
    g_FrameV1.dMarginTop = 0;
    g_FrameV1.dMarginRight = 30;
    g_FrameV1.dMarginBottom = 1.5;
    g_FrameV1.bRoundLT = g_FrameV1.bRoundLB = g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 0;
    g_FrameV1.bClockwise = 1;
    const int x = 120 * kMm, y = 300 * kMm;
    Add(doc, Rect(x, y, 265 * kMm, 131 * kMm), TOOL_MILL3, 1);
    Add(doc, Rect(x + 100 * kMm, y + 61 * kMm, 65 * kMm, 9 * kMm), TOOL_MILL3, 2);
    Add(doc, Rect(x + 30 * kMm, y + 40 * kMm, 20 * kMm, 20 * kMm), TOOL_MILL4, 3);
    return FramePiece(
        doc, 1, [](CTAVIDoc& d) { d.AddFrameV1ToPieces(); }, kFrame);
}

// A 12-point SP3 piece (1) whose second point is its highest, in a V1 frame with no margin at
// the top: that point lies on the frame's top edge.
bool BuildPieceTouchingTheTop(CTAVIDoc& doc)
{
    g_FrameV1.dMarginTop = 0;
    g_FrameV1.dMarginLeft = 13.75;
    g_FrameV1.dMarginRight = 30;
    g_FrameV1.dMarginBottom = 30;
    g_FrameV1.bRoundLT = g_FrameV1.bRoundLB = g_FrameV1.bRoundRT = g_FrameV1.bRoundRB = 0;
    const int x = 150 * kMm, y = 250 * kMm;
    const int aMm[][2] = {{0, 80},  {60, 140}, {120, 100}, {180, 120}, {200, 60}, {190, 10},
                          {130, 0}, {80, 5},   {30, 0},    {0, 20},    {10, 50},  {0, 80}};
    std::vector<CPoint> pts;
    for (const auto& p : aMm)
        pts.push_back(CPoint(x + p[0] * kMm, y + p[1] * kMm));
    Add(doc, pts, TOOL_MILL3, 1);
    return FramePiece(
        doc, 1, [](CTAVIDoc& d) { d.AddFrameV1ToPieces(); }, kFrame);
}

// Two pieces 2 mm apart: a 262 × 120 mm SP3 outline (1) with bevelled right corners, on the
// left, top and bottom edges of a V3 frame (10) whose rounded right corners pass outside
// them and whose right edge runs along the second piece; a 147 × 78 mm SP4 rectangle (2) in
// a square V2 frame (20) with no margin at its left and a shallow sharp slot, which the
// cutter's radius puts 1.5 mm into the V3 frame. The two frames overlap and both stay outer
// contours.
bool BuildNeighboursInV3AndV2(CTAVIDoc& doc)
{
    g_FrameV3.dMarginLeft = g_FrameV3.dMarginTop = g_FrameV3.dMarginBottom = 0;
    g_FrameV3.dMarginRight = 2;
    g_FrameV3.bRoundRT = g_FrameV3.bRoundRB = 1;
    g_FrameV3.dCornerRadius = 20;
    g_FrameV2.dMarginLeft = 0;
    g_FrameV2.dMarginRight = 0.5;
    g_FrameV2.dMarginTop = 1;
    g_FrameV2.dMarginBottom = 0;
    g_FrameV2.dRadiusRT = g_FrameV2.dRadiusRB = 0;
    g_FrameV2.dSlotDepth = 1;
    g_FrameV2.dSlotRadius = 0;
    g_FrameV2.dBoxDx = 0;
    const int x = 100 * kMm, y = 300 * kMm;
    const int aMm[][2] = {{0, 0}, {237, 0}, {262, 25}, {262, 95}, {237, 120}, {0, 120}, {0, 0}};
    std::vector<CPoint> pts;
    for (const auto& p : aMm)
        pts.push_back(CPoint(x + p[0] * kMm, y + p[1] * kMm));
    Add(doc, pts, TOOL_MILL3, 1);
    Add(doc, Rect(x + 264 * kMm, y + 20 * kMm, 147 * kMm, 78 * kMm), TOOL_MILL4, 2);
    return FramePiece(
               doc, 1, [](CTAVIDoc& d) { d.AddFrameV3ToPieces(); }, kFrame) &&
           FramePiece(
               doc, 2, [](CTAVIDoc& d) { d.AddFrameV2ToPieces(); }, 2 * kFrame);
}

std::string Describe(const CTAVIDoc& doc)
{
    std::ostringstream os;
    for (const auto& pPiece : doc.PagePieces())
    {
        os << " [";
        for (const auto& pCurve : pPiece->m_arrCurves)
            os << ' ' << pCurve->m_nSrcIndex << (pCurve->m_bOutline ? "o" : "");
        os << " ]";
    }
    os << " loose:";
    for (const auto& pCurve : doc.PageCurves())
        os << ' ' << pCurve->m_nSrcIndex << (pCurve->m_bOutline ? "o" : "");
    return os.str();
}

const CPiece* PieceWithOuter(const CTAVIDoc& doc, int nLabel)
{
    for (const auto& pPiece : doc.PagePieces())
    {
        if (pPiece->GetFirstCurve()->m_nSrcIndex == nLabel)
            return pPiece.get();
    }
    return nullptr;
}

const CCurve* CurveOf(const CPiece& piece, int nLabel)
{
    for (const auto& pCurve : piece.m_arrCurves)
    {
        if (pCurve->m_nSrcIndex == nLabel)
            return pCurve.get();
    }
    return nullptr;
}

// Each expected piece is there, its outer contour flagged and its inner curves not; with
// bCompensated also the outer contour outside compensation and the inner ones inside.
void ExpectPieces(const CTAVIDoc& doc, const std::vector<SExpectedPiece>& expected,
                  bool bCompensated)
{
    for (const SExpectedPiece& e : expected)
    {
        const CPiece* pPiece = PieceWithOuter(doc, e.nOuter);
        ASSERT_NE(pPiece, nullptr) << "no piece round " << e.nOuter << ":" << Describe(doc);
        const CCurve* pOuter = pPiece->GetFirstCurve();
        EXPECT_TRUE(pOuter->m_bOutline) << e.nOuter << ":" << Describe(doc);
        if (bCompensated)
        {
            EXPECT_EQ(pOuter->m_nComp, COMP_OUTSIDE) << e.nOuter;
        }
        for (int nInner : e.anInner)
        {
            const CCurve* pInner = CurveOf(*pPiece, nInner);
            ASSERT_NE(pInner, nullptr) << nInner << " not in " << e.nOuter << ":" << Describe(doc);
            EXPECT_FALSE(pInner->m_bOutline) << nInner << ":" << Describe(doc);
            if (bCompensated)
            {
                EXPECT_EQ(pInner->m_nComp, COMP_INSIDE) << nInner;
            }
        }
    }
}

class FrameContainmentTest : public DocTest
{
};

TEST_F(FrameContainmentTest, AnOutlineOnItsFrameIsAnInnerCutInEveryListOrder)
{
    const SFixture fixtures[] = {
        {"a rectangle on a square V1 frame's left and top edges",
         600,
         BuildRectangleInV1,
         {{kFrame, {1, 2, 3}}}},
        {"a piece whose highest point lies on the V1 frame's top edge",
         600,
         BuildPieceTouchingTheTop,
         {{kFrame, {1}}}},
        {"neighbours in a V3 and a V2 frame that reaches into the V3 one",
         300,
         BuildNeighboursInV3AndV2,
         {{kFrame, {1}}, {2 * kFrame, {2}}}},
    };
    for (const SFixture& f : fixtures)
    {
        SCOPED_TRACE(f.pszName);
        CFrameSettingsScope frames(f.nCutter);
        CTAVIDoc framed;
        ASSERT_TRUE(f.build(framed)) << Describe(framed);
        {
            SCOPED_TRACE("as framed");
            ExpectPieces(framed, f.expected, false);
        }
        framed.DissolvePieces();

        const CCurveList& source = framed.PageCurves();

        std::vector<std::size_t> order(source.size());
        std::iota(order.begin(), order.end(), 0);
        const bool bFailedBefore = HasFailure();
        do
        {
            std::ostringstream os;
            for (std::size_t k : order)
                os << source[k]->m_nSrcIndex << ' ';
            SCOPED_TRACE("order " + os.str());
            CTAVIDoc doc;
            for (std::size_t k : order)
            {
                doc.PageCurves().push_back(std::make_unique<CCurve>());
                doc.PageCurves().back()->Copy(source[k].get());
                doc.PageCurves().back()->m_nSrcIndex = source[k]->m_nSrcIndex;
            }
            // Regrouped as entering piece selection does, then as the compensation command
            // does, and once more.
            doc.BuildPieces();
            ExpectPieces(doc, f.expected, false);
            doc.ApplyToolCompensation(TRUE, TRUE);
            ExpectPieces(doc, f.expected, true);
            doc.DissolvePieces();
            doc.BuildPieces();
            ExpectPieces(doc, f.expected, false);
            if (!bFailedBefore && HasFailure())
                break;
        } while (std::next_permutation(order.begin(), order.end()));
    }
}
} // namespace
