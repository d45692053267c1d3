#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"

using ::testing::ElementsAre;

namespace
{
// Keeps the piece distance at its default of 14 mm (560 units).
class PiecesOnPageTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        m_nDistance = g_Settings.m_nPieceDistance;
        g_Settings.m_nPieceDistance = 14;
    }
    void TearDown() override
    {
        g_Settings.m_nPieceDistance = m_nDistance;
        DocTest::TearDown();
    }

    // Appends a loose curve to the current page, labelled by m_nSrcIndex.
    CCurve* Add(std::vector<CPoint> pts, int nTool, int nLabel)
    {
        auto pCurve = NewCurve(pts, nTool);
        pCurve->m_nSrcIndex = nLabel;
        CCurve* p = pCurve.get();
        m_doc.PageCurves().push_back(std::move(pCurve));
        return p;
    }
    // A piece of one closed rectangle, labelled like a curve, on the current page.
    CPiece* AddPiece(int x0, int y0, int x1, int y1, int nLabel)
    {
        std::vector<std::unique_ptr<CCurve>> v;
        v.push_back(NewCurve(Rect(x0, y0, x1, y1)));
        v.back()->m_nSrcIndex = nLabel;
        m_doc.PagePieces().push_back(NewPiece(std::move(v)));
        return m_doc.PagePieces().back().get();
    }

    static std::vector<CPoint> Rect(int x0, int y0, int x1, int y1)
    {
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    }
    static std::vector<int> Labels(const CCurveList& curves)
    {
        std::vector<int> v;
        for (const auto& pCurve : curves)
            v.push_back(pCurve->m_nSrcIndex);
        return v;
    }
    static std::vector<int> Labels(const CPieceList& pieces)
    {
        std::vector<int> v;
        for (const auto& pPiece : pieces)
            v.push_back(pPiece->m_arrCurves.empty() ? -1 : pPiece->GetFirstCurve()->m_nSrcIndex);
        return v;
    }

    CTAVIDoc m_doc;

private:
    int m_nDistance = 0;
};

TEST_F(PiecesOnPageTest, NestedContoursBecomeOnePiece)
{
    Add(Rect(1000, 1000, 3000, 3000), TOOL_MILL3, 1); // inner contour
    Add({{2000, 2000}}, TOOL_DRILL, 2);
    Add(Rect(0, 0, 4000, 4000), TOOL_MILL3, 3); // outer contour
    Add(Rect(9000, 0, 9500, 200), TOOL_PEN, 4); // a pen rectangle outside
    m_doc.BuildPieces();

    ASSERT_EQ(m_doc.PagePieces().size(), 1u);
    const CPiece* pPiece = m_doc.PagePieces()[0].get();
    EXPECT_THAT(Labels(pPiece->m_arrCurves), ElementsAre(3, 1, 2));
    EXPECT_TRUE(pPiece->m_arrCurves[0]->m_bOutline);
    EXPECT_FALSE(pPiece->m_arrCurves[1]->m_bOutline);
    EXPECT_EQ(pPiece->m_nMinX, 0);
    EXPECT_EQ(pPiece->m_nMaxX, 4000);
    EXPECT_EQ(pPiece->m_nMaxY, 4000);
    EXPECT_THAT(Labels(m_doc.PageCurves()), ElementsAre(4));
}

TEST_F(PiecesOnPageTest, AStraddlingCurveGoesToTheFirstContourInTheList)
{
    for (bool bRightFirst : {true, false})
    {
        SCOPED_TRACE(bRightFirst ? "right contour first" : "left contour first");
        m_doc.DeleteContents();
        if (bRightFirst)
            Add(Rect(5000, 0, 9000, 4000), TOOL_MILL3, 2);
        Add({{2000, 2000}, {7000, 2000}}, TOOL_PEN, 9);
        Add(Rect(0, 0, 4000, 4000), TOOL_MILL3, 1);
        if (!bRightFirst)
            Add(Rect(5000, 0, 9000, 4000), TOOL_MILL3, 2);
        m_doc.BuildPieces();
        ASSERT_EQ(m_doc.PagePieces().size(), 2u);
        const CPiece* pOwner = m_doc.PagePieces()[0].get();
        EXPECT_EQ(pOwner->GetFirstCurve()->m_nSrcIndex, bRightFirst ? 2 : 1);
        EXPECT_EQ(Labels(pOwner->m_arrCurves).back(), 9);
        EXPECT_EQ(m_doc.PagePieces()[1]->m_arrCurves.size(), 1u);
    }
}

TEST_F(PiecesOnPageTest, OnlyCandidateContoursMakePieces)
{
    struct SCase
    {
        const char* szName;
        std::vector<CPoint> pts;
        int nTool;
        std::size_t nPieces;
    } cases[] = {
        {"closed SP1 contour", Rect(0, 0, 4000, 4000), TOOL_PEN, 0},
        {"closed SP2 contour", Rect(0, 0, 4000, 4000), TOOL_KNIFE, 1},
        {"open SP3 curve", {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}, TOOL_MILL3, 0},
        // AutoClose closes a gap under 40 units.
        {"nearly closed SP3", {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}, {0, 39}}, TOOL_MILL3, 1},
        {"too small", Rect(0, 0, 700, 700), TOOL_MILL3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.DeleteContents();
        Add(c.pts, c.nTool, 1);
        Add({{100, 100}}, TOOL_DRILL, 2);
        m_doc.BuildPieces();
        EXPECT_EQ(m_doc.PagePieces().size(), c.nPieces);
        EXPECT_EQ(m_doc.PageCurves().size(), c.nPieces == 0 ? 2u : 0u);
        if (c.nPieces == 0)
        {
            EXPECT_THAT(Labels(m_doc.PageCurves()), ElementsAre(1, 2));
        }
    }
}

TEST_F(PiecesOnPageTest, ANestedContourLosesItsFlagOnlyToACandidate)
{
    // Three nested contours in the order middle, inner, outer: the middle one clears the
    // inner one, then the outer one clears the middle one.
    Add(Rect(1000, 1000, 5000, 5000), TOOL_MILL3, 1);
    Add(Rect(2000, 2000, 4000, 4000), TOOL_MILL3, 2);
    Add(Rect(0, 0, 6000, 6000), TOOL_MILL3, 3);
    m_doc.PrepareCurves();
    m_doc.ResolveNestedContours();
    const CCurveList& curves = m_doc.PageCurves();
    EXPECT_FALSE(curves[0]->m_bOutline);
    EXPECT_FALSE(curves[1]->m_bOutline);
    EXPECT_TRUE(curves[2]->m_bOutline);
    m_doc.MakePiecesFromContours();
    m_doc.FillPieces();
    ASSERT_EQ(m_doc.PagePieces().size(), 1u);
    EXPECT_THAT(Labels(m_doc.PagePieces()[0]->m_arrCurves), ElementsAre(3, 1, 2));
}

// Which contour holds which is decided by the geometry alone: a contour lies in another when
// its vertices and the midpoints of its segments' pieces lie inside it or on its edge, and
// one lies in another as an inner cut only when that one does not lie in it back. Whatever
// the list order, only contours that none holds so keep the flag, and a page built,
// dissolved and built again keeps its pieces.
TEST_F(PiecesOnPageTest, OnlyContoursThatNoOtherHoldsStayOuterInEveryOrder)
{
    // B starts in A but reaches beyond it; C lies in B.
    const std::vector<CPoint> a = Rect(0, 0, 6000, 6000);
    const std::vector<CPoint> b = {{1000, 1000}, {5000, 1000}, {5000, 5000}, {9000, 5000},
                                   {9000, 9000}, {1000, 9000}, {1000, 1000}};
    const std::vector<CPoint> c = Rect(7000, 6000, 8500, 8500);
    // D and E share their left edge, each starting on it inside the other's span, and each
    // reaches beyond the other's box; F lies in both.
    const std::vector<CPoint> d = {{0, 1000},    {0, 500},  {0, 0},   {6000, 0},
                                   {6000, 6000}, {0, 6000}, {0, 1000}};
    const std::vector<CPoint> e = {{0, 2000},    {0, 2500},     {0, 3000},  {0, 7000},
                                   {4000, 7000}, {4000, -1000}, {0, -1000}, {0, 2000}};
    const std::vector<CPoint> f = Rect(1000, 1000, 3000, 3000);
    // G runs along H's left and bottom edges and starts on them, as an outline does in a
    // frame without margins there.
    const std::vector<CPoint> g = Rect(0, 0, 4000, 4000);
    const std::vector<CPoint> h = Rect(0, 0, 6000, 6000);
    // K and L have the same box; L, whose top right corner is bevelled, lies in K, the full
    // square, but not K in L.
    const std::vector<CPoint> k = {{0, 6000}, {0, 0}, {6000, 0}, {6000, 6000}, {0, 6000}};
    const std::vector<CPoint> l = {{0, 0},       {6000, 0}, {6000, 5000},
                                   {5000, 6000}, {0, 6000}, {0, 0}};
    // The same square from its opposite corner: the same area, other points.
    const std::vector<CPoint> hFar = {{6000, 6000}, {0, 6000}, {0, 0}, {6000, 0}, {6000, 6000}};
    struct SCase
    {
        const char* pszName;
        std::vector<std::vector<CPoint>> contours; // labelled 1, 2, 3 in this order
        // The labels that keep the flag, ascending, given the labels in list order.
        std::vector<int> (*keepers)(const std::vector<int>& order);
    };
    const auto justOne = [](const std::vector<int>&) { return std::vector<int>{1}; };
    const auto firstTwo = [](const std::vector<int>&) { return std::vector<int>{1, 2}; };
    const SCase cases[] = {
        {"a contour reaching beyond the box of one that holds its first points",
         {a, b, c},
         firstTwo},
        {"two contours holding each other's first points, neither box within the other",
         {d, e, f},
         firstTwo},
        {"a contour along the edges of a larger one", {h, g, f}, justOne},
        {"two contours with one box, one lying in the other", {k, l, f}, justOne},
        {"the same square from two corners: both outer", {h, hFar, f}, firstTwo},
        {"identical contours: both outer", {h, h, f}, firstTwo},
    };
    for (const SCase& tc : cases)
    {
        std::vector<int> order = {1, 2, 3};
        do
        {
            SCOPED_TRACE(::testing::Message()
                         << tc.pszName << ", order " << order[0] << order[1] << order[2]);
            m_doc.PageCurves().clear();
            m_doc.PagePieces().clear();
            for (int n : order)
                Add(tc.contours[static_cast<std::size_t>(n - 1)], TOOL_MILL3, n);
            m_doc.PrepareCurves();
            ASSERT_TRUE(std::all_of(m_doc.PageCurves().begin(), m_doc.PageCurves().end(),
                                    [](const auto& p) { return p->m_bOutline; }));
            m_doc.ResolveNestedContours();
            std::vector<int> kept;
            for (const auto& pCurve : m_doc.PageCurves())
            {
                if (pCurve->m_bOutline)
                    kept.push_back(pCurve->m_nSrcIndex);
            }
            std::sort(kept.begin(), kept.end());
            EXPECT_EQ(kept, tc.keepers(order));

            m_doc.MakePiecesFromContours();
            m_doc.FillPieces();
            const std::vector<int> pieces = Labels(m_doc.PagePieces());
            std::vector<std::vector<int>> contents;
            for (const auto& pPiece : m_doc.PagePieces())
                contents.push_back(Labels(pPiece->m_arrCurves));
            m_doc.DissolvePieces();
            m_doc.BuildPieces();
            EXPECT_EQ(Labels(m_doc.PagePieces()), pieces);
            for (std::size_t n = 0; n < contents.size() && n < m_doc.PagePieces().size(); ++n)
                EXPECT_EQ(Labels(m_doc.PagePieces()[n]->m_arrCurves), contents[n]);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// A contour goes to the piece of the outer contour it lies in, also where one of its corners
// lies inside an overlapping piece that comes first: by a vertex test alone it would join that
// piece, whose outline it crosses.
TEST_F(PiecesOnPageTest, AContourJoinsThePieceItLiesInNotOneItReachesInto)
{
    const std::vector<std::vector<CPoint>> contours = {
        Rect(2000, -1000, 8000, 4000), // 1: holds 3
        Rect(0, 0, 3000, 3000),        // 2: overlaps 1
        Rect(2500, 500, 5000, 2000),   // 3: a corner inside 2
    };
    std::vector<int> order = {1, 2, 3};
    do
    {
        SCOPED_TRACE(::testing::Message() << "order " << order[0] << order[1] << order[2]);
        m_doc.PageCurves().clear();
        m_doc.PagePieces().clear();
        for (int n : order)
            Add(contours[static_cast<std::size_t>(n - 1)], TOOL_MILL3, n);
        m_doc.BuildPieces();
        ASSERT_EQ(m_doc.PagePieces().size(), 2u);
        for (const auto& pPiece : m_doc.PagePieces())
        {
            if (pPiece->GetFirstCurve()->m_nSrcIndex == 1)
                EXPECT_THAT(Labels(pPiece->m_arrCurves), ElementsAre(1, 3));
            else
                EXPECT_THAT(Labels(pPiece->m_arrCurves), ElementsAre(2));
        }
    } while (std::next_permutation(order.begin(), order.end()));
}

// At the ends of the coordinate range the test stays exact and nothing overflows: a contour
// on the bottom edge of one spanning the whole range lies in it, as does an L in its corner,
// and the range drawn twice, the second time backwards, bounds one region.
TEST_F(PiecesOnPageTest, ContainmentHoldsAtTheEndsOfTheCoordinateRange)
{
    const int nMin = std::numeric_limits<int>::min(), nMax = std::numeric_limits<int>::max();
    Add(Rect(nMin, nMin, nMax, nMax), TOOL_MILL3, 1);
    Add({{nMax, nMax}, {nMin, nMax}, {nMin, nMin}, {nMax, nMin}, {nMax, nMax}}, TOOL_MILL3, 2);
    Add(Rect(0, nMin, 1000000, nMin + 1000000), TOOL_MILL3, 3);
    Add({{nMin + 10, nMin + 10},
         {nMin + 2000, nMin + 10},
         {nMin + 2000, nMin + 2000},
         {nMin + 1000, nMin + 2000},
         {nMin + 1000, nMin + 1000},
         {nMin + 10, nMin + 1000},
         {nMin + 10, nMin + 10}},
        TOOL_MILL3, 4);
    m_doc.PrepareCurves();
    m_doc.ResolveNestedContours();
    std::vector<int> kept;
    for (const auto& pCurve : m_doc.PageCurves())
    {
        if (pCurve->m_bOutline)
            kept.push_back(pCurve->m_nSrcIndex);
    }
    EXPECT_THAT(kept, ElementsAre(1, 2));
}

TEST_F(PiecesOnPageTest, AssigningTakesTheCurvesInsideInListOrder)
{
    CPiece* pPiece = AddPiece(0, 0, 4000, 4000, 1);
    Add({{5000, 5000}, {6000, 5000}}, TOOL_PEN, 2);
    // Only the midpoint of the first segment lies inside.
    Add({{-2000, 1000}, {3000, 6000}, {9000, 6000}}, TOOL_PEN, 3);
    Add({}, TOOL_PEN, 4);
    Add({{100, 100}}, TOOL_DRILL, 5);
    m_doc.AssignCurvesToPiece(pPiece);
    EXPECT_THAT(Labels(pPiece->m_arrCurves), ElementsAre(1, 3, 5));
    EXPECT_THAT(Labels(m_doc.PageCurves()), ElementsAre(2, 4));
    // The piece box is not updated here.
    EXPECT_EQ(pPiece->m_nMaxY, 4000);
}

TEST_F(PiecesOnPageTest, DissolvingAppendsEveryPiecesCurvesInOrder)
{
    Add({{0, 0}, {10, 10}}, TOOL_PEN, 1);
    for (int p = 0; p < 2; ++p)
    {
        std::vector<std::unique_ptr<CCurve>> v;
        for (int k = 0; k < 3; ++k)
        {
            v.push_back(NewCurve({{k, p}, {k + 100, p}}, TOOL_KNIFE));
            v.back()->m_nSrcIndex = 10 * (p + 1) + k;
            v.back()->m_bOutline = (k == 0);
        }
        m_doc.PagePieces().push_back(NewPiece(std::move(v)));
    }
    m_doc.DissolvePieces();
    EXPECT_TRUE(m_doc.PagePieces().empty());
    EXPECT_THAT(Labels(m_doc.PageCurves()), ElementsAre(1, 10, 11, 12, 20, 21, 22));
    EXPECT_TRUE(m_doc.PageCurves()[1]->m_bOutline);
    EXPECT_EQ(m_doc.PageCurves()[1]->m_nTool, TOOL_KNIFE);
}

TEST_F(PiecesOnPageTest, BuildingAfterDissolvingGivesTheSamePieces)
{
    Add(Rect(0, 0, 4000, 4000), TOOL_MILL3, 1);
    Add(Rect(5000, 0, 9000, 4000), TOOL_MILL3, 2);
    Add({{6000, 1000}, {7000, 1000}}, TOOL_PEN, 3);
    Add({{1000, 1000}}, TOOL_DRILL, 4);
    m_doc.BuildPieces();
    m_doc.DissolvePieces();
    EXPECT_THAT(Labels(m_doc.PageCurves()), ElementsAre(1, 4, 2, 3));
    m_doc.BuildPieces();
    ASSERT_EQ(m_doc.PagePieces().size(), 2u);
    EXPECT_THAT(Labels(m_doc.PagePieces()[0]->m_arrCurves), ElementsAre(1, 4));
    EXPECT_THAT(Labels(m_doc.PagePieces()[1]->m_arrCurves), ElementsAre(2, 3));
}

TEST_F(PiecesOnPageTest, AutoOuterContourByBoxAndEnds)
{
    struct SCase
    {
        const char* szName;
        std::vector<CPoint> pts;
        int nTool;
        int nExpected;
    } cases[] = {
        {"10 x 90 mm closed (900 mm2)", Rect(0, 0, 400, 3600), TOOL_KNIFE, TOOL_MILL3},
        {"9.9 x 200 mm closed", Rect(0, 0, 396, 8000), TOOL_MILL3, TOOL_PEN},
        {"10 x 89.9 mm closed", Rect(0, 0, 400, 3596), TOOL_MILL3, TOOL_PEN},
        {"ends 12 apart",
         {{12, 12}, {4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}},
         TOOL_MILL5,
         TOOL_MILL3},
        {"ends 13 apart in x",
         {{13, 0}, {4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}},
         TOOL_MILL3,
         TOOL_PEN},
        {"three points", {{0, 0}, {4000, 0}, {4000, 4000}}, TOOL_MILL3, TOOL_PEN},
        {"a drill point keeps SP7", {{0, 0}}, TOOL_DRILL, TOOL_DRILL},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szName);
        m_doc.DeleteContents();
        Add(c.pts, c.nTool, 1);
        m_doc.AutoOuterContour();
        EXPECT_EQ(m_doc.PageCurves()[0]->m_nTool, c.nExpected);
    }
}

TEST_F(PiecesOnPageTest, AutoOuterContourUsesTheStoredBox)
{
    CCurve* pCurve = Add(Rect(0, 0, 4000, 4000), TOOL_MILL3, 1);
    pCurve->m_nMaxX = 300; // stale: 7.5 mm wide
    m_doc.AutoOuterContour();
    EXPECT_EQ(pCurve->m_nTool, TOOL_PEN);
    EXPECT_EQ(pCurve->m_nMaxX, 300);
}

TEST_F(PiecesOnPageTest, PieceListOperations)
{
    AddPiece(0, 0, 1000, 1000, 1);
    AddPiece(2000, 0, 3000, 1000, 2);
    AddPiece(4000, 0, 5000, 1000, 3);
    m_doc.NumberPieces();
    EXPECT_EQ(m_doc.PagePieces()[2]->m_nOrder, 2);

    m_doc.PagePieces()[0]->m_nState = PIECE_SELECTED;
    m_doc.PagePieces()[2]->m_nState = PIECE_SELECTED;
    m_doc.ReturnSelectedPieces();
    EXPECT_THAT(Labels(m_doc.PagePieces()), ElementsAre(2));
    EXPECT_THAT(Labels(m_doc.m_arrListPieces), ElementsAre(1, 3));
    EXPECT_EQ(m_doc.m_arrListPieces[1]->m_nState, PIECE_NORMAL);

    AddPiece(6000, 0, 7000, 1000, 4);
    m_doc.PagePieces()[0]->m_nState = PIECE_FLOATING;
    m_doc.PagePieces()[1]->m_nState = PIECE_SELECTED;
    m_doc.ClearPieceSelection();
    EXPECT_EQ(m_doc.PagePieces()[0]->m_nState, PIECE_NORMAL);
    EXPECT_EQ(m_doc.PagePieces()[1]->m_nState, PIECE_NORMAL);

    m_doc.PagePieces()[1]->m_nState = PIECE_SELECTED;
    m_doc.PutAllPiecesBack();
    EXPECT_TRUE(m_doc.PagePieces().empty());
    EXPECT_THAT(Labels(m_doc.m_arrListPieces), ElementsAre(1, 3, 2, 4));
    EXPECT_EQ(m_doc.m_arrListPieces[3]->m_nState, PIECE_NORMAL);
}

TEST_F(PiecesOnPageTest, DeletingSelectedPiecesRechecksTheSpacing)
{
    AddPiece(0, 0, 4000, 4000, 1);
    AddPiece(4100, 0, 8000, 4000, 2);
    AddPiece(20000, 0, 24000, 4000, 3);
    m_doc.CheckPieceSpacing();
    EXPECT_TRUE(m_doc.PagePieces()[0]->m_bTooClose);
    EXPECT_TRUE(m_doc.PagePieces()[1]->m_bTooClose);
    EXPECT_FALSE(m_doc.PagePieces()[2]->m_bTooClose);

    m_doc.PagePieces()[1]->m_nState = PIECE_SELECTED;
    m_doc.DeleteSelectedPieces();
    EXPECT_THAT(Labels(m_doc.PagePieces()), ElementsAre(1, 3));
    EXPECT_FALSE(m_doc.PagePieces()[0]->m_bTooClose);
}

TEST_F(PiecesOnPageTest, MergingCopiesTheLaterSelectedPieces)
{
    AddPiece(0, 0, 1000, 1000, 1);
    AddPiece(2000, 0, 3000, 1000, 2);
    AddPiece(4000, 0, 5000, 1000, 3);
    AddPiece(6000, 0, 7000, 1000, 4);
    m_doc.PagePieces()[1]->m_nState = PIECE_SELECTED;
    m_doc.PagePieces()[3]->m_nState = PIECE_SELECTED;
    m_doc.PagePieces()[3]->GetFirstCurve()->m_bOutline = TRUE;
    const CCurve* pSource = m_doc.PagePieces()[3]->GetFirstCurve();
    const std::vector<CPoint> sourcePts = pSource->Pts();
    m_doc.MergeSelectedPieces();

    EXPECT_THAT(Labels(m_doc.PagePieces()), ElementsAre(1, 2, 3));
    const CPiece* pMerged = m_doc.PagePieces()[1].get();
    ASSERT_EQ(pMerged->m_arrCurves.size(), 2u);
    EXPECT_EQ(pMerged->m_arrCurves[1]->Pts(), sourcePts);
    EXPECT_TRUE(pMerged->m_arrCurves[1]->m_bOutline);
    // The box is left to the frame operations.
    EXPECT_EQ(pMerged->m_nMaxX, 3000);

    // Without a selected piece nothing happens.
    m_doc.PagePieces()[1]->m_nState = PIECE_NORMAL;
    m_doc.MergeSelectedPieces();
    EXPECT_EQ(m_doc.PagePieces().size(), 3u);
}

TEST_F(PiecesOnPageTest, SpacingOfOnePieceClearsItsFlag)
{
    CPiece* pPiece = AddPiece(0, 0, 4000, 4000, 1);
    pPiece->m_bTooClose = TRUE;
    m_doc.CheckPieceSpacing();
    EXPECT_FALSE(pPiece->m_bTooClose);
}

TEST_F(PiecesOnPageTest, SpacingRecomputesTheBoxes)
{
    CPiece* pA = AddPiece(0, 0, 4000, 4000, 1);
    CPiece* pB = AddPiece(4100, 0, 8000, 4000, 2);
    // Stale boxes that are far apart: the fresh ones are what counts.
    pA->m_nMaxX = -100000;
    pA->m_nMinX = -200000;
    m_doc.CheckPieceSpacing();
    EXPECT_EQ(pA->m_nMaxX, 4000);
    EXPECT_TRUE(pA->m_bTooClose);
    EXPECT_TRUE(pB->m_bTooClose);
}

TEST_F(PiecesOnPageTest, MovedPieceIsJudgedByTheFirstOtherPieceThatIsNotClear)
{
    EXPECT_EQ(m_doc.CheckMovedPiece(), 0); // no piece at all
    AddPiece(0, 0, 4000, 4000, 1);
    AddPiece(20000, 0, 24000, 4000, 2);
    CPiece* pMoved = AddPiece(4100, 0, 8000, 4000, 3);
    EXPECT_EQ(m_doc.CheckMovedPiece(), 0); // none floating
    pMoved->m_nState = PIECE_FLOATING;
    EXPECT_EQ(m_doc.CheckMovedPiece(), 0);
    // Overlapping the piece later in the list does not matter once the first is too close.
    pMoved->Offset(14000, 500);
    pMoved->GetFirstCurve()->CalcBoundingBox();
    m_doc.PagePieces()[0]->Offset(14100, 0);
    m_doc.PagePieces()[0]->GetFirstCurve()->CalcBoundingBox();
    EXPECT_EQ(m_doc.CheckMovedPiece(), 0);
    m_doc.PagePieces()[0]->Offset(-14100, 0);
    m_doc.PagePieces()[0]->GetFirstCurve()->CalcBoundingBox();
    EXPECT_EQ(m_doc.CheckMovedPiece(), -1);
    pMoved->Offset(-8000, 10000);
    pMoved->GetFirstCurve()->CalcBoundingBox();
    EXPECT_EQ(m_doc.CheckMovedPiece(), 1);
}

TEST_F(PiecesOnPageTest, EmptyPiecesAndCurvesAreNeverMeasured)
{
    // Regression: a piece without curves was read out of range by the spacing check, the
    // move check and the building; a loose curve without points by the building.
    AddPiece(0, 0, 4000, 4000, 1);
    m_doc.PagePieces().push_back(std::make_unique<CPiece>());
    auto pNoPoints = std::make_unique<CPiece>();
    pNoPoints->m_arrCurves.push_back(std::make_unique<CCurve>());
    m_doc.PagePieces().push_back(std::move(pNoPoints));
    AddPiece(4100, 0, 8000, 4000, 2);
    Add({}, TOOL_PEN, 7);
    Add({{1000, 1000}}, TOOL_DRILL, 8);

    m_doc.CheckPieceSpacing();
    EXPECT_TRUE(m_doc.PagePieces()[0]->m_bTooClose);
    EXPECT_FALSE(m_doc.PagePieces()[1]->m_bTooClose);
    EXPECT_FALSE(m_doc.PagePieces()[2]->m_bTooClose);
    EXPECT_TRUE(m_doc.PagePieces()[3]->m_bTooClose);

    m_doc.BuildPieces();
    EXPECT_THAT(Labels(m_doc.PageCurves()), ElementsAre(7));
    EXPECT_THAT(Labels(m_doc.PagePieces()[0]->m_arrCurves), ElementsAre(1, 8));

    m_doc.PagePieces()[1]->m_nState = PIECE_FLOATING;
    EXPECT_EQ(m_doc.CheckMovedPiece(), 1);
    m_doc.PagePieces()[1]->m_nState = PIECE_NORMAL;
    m_doc.PagePieces()[3]->m_nState = PIECE_FLOATING;
    EXPECT_EQ(m_doc.CheckMovedPiece(), 0);
}

TEST_F(PiecesOnPageTest, NoOperationTakesAnUndoSnapshot)
{
    // The commands that call these take the one snapshot of the user's action themselves.
    Add(Rect(0, 0, 4000, 4000), TOOL_MILL3, 1);
    Add(Rect(4100, 0, 8000, 4000), TOOL_MILL3, 2);
    const std::size_t nSnapshots = g_arrUndo.size();
    m_doc.SetModifiedFlag(FALSE);
    m_doc.BuildPieces();
    m_doc.NumberPieces();
    m_doc.CheckPieceSpacing();
    m_doc.PagePieces()[0]->m_nState = PIECE_SELECTED;
    m_doc.PagePieces()[1]->m_nState = PIECE_SELECTED;
    m_doc.MergeSelectedPieces();
    m_doc.ClearPieceSelection();
    m_doc.CheckMovedPiece();
    m_doc.DissolvePieces();
    m_doc.AutoOuterContour();
    m_doc.BuildPieces();
    m_doc.PagePieces()[0]->m_nState = PIECE_SELECTED;
    m_doc.ReturnSelectedPieces();
    m_doc.PutAllPiecesBack();
    m_doc.DeleteSelectedPieces();
    EXPECT_EQ(g_arrUndo.size(), nSnapshots);
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(PiecesOnPageTest, OperationsStayOnTheCurrentPage)
{
    m_doc.m_nCurPage = 2;
    Add(Rect(0, 0, 4000, 4000), TOOL_MILL3, 1);
    m_doc.m_nCurPage = 0;
    Add(Rect(0, 0, 4000, 4000), TOOL_MILL3, 2);
    m_doc.BuildPieces();
    EXPECT_EQ(m_doc.m_arrPieces[0].size(), 1u);
    EXPECT_TRUE(m_doc.m_arrPieces[2].empty());
    EXPECT_EQ(m_doc.m_arrCurves[2].size(), 1u);
    m_doc.m_nCurPage = 2;
    m_doc.DissolvePieces();
    EXPECT_EQ(m_doc.m_arrPieces[0].size(), 1u);
}
} // namespace
