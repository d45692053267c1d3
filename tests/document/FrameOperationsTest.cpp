#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "geometry/FrameParams.h"

using ::testing::ElementsAre;

namespace
{
// Default frame blocks and a 3 mm cutter for each test; the previous values come back.
class FrameOperationsTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        m_v1 = g_FrameV1;
        m_v2 = g_FrameV2;
        m_v3 = g_FrameV3;
        m_nDiameter = g_Settings.m_nDirllerDimension;
        g_FrameV1 = FrameParamsV1();
        g_FrameV2 = FrameParamsV2();
        g_FrameV3 = FrameParamsV3();
        g_Settings.m_nDirllerDimension = 300;
    }
    void TearDown() override
    {
        g_FrameV1 = m_v1;
        g_FrameV2 = m_v2;
        g_FrameV3 = m_v3;
        g_Settings.m_nDirllerDimension = m_nDiameter;
        DocTest::TearDown();
    }

    CTAVIDoc m_doc;

private:
    FrameParamsV1 m_v1;
    FrameParamsV2 m_v2;
    FrameParamsV3 m_v3;
    int m_nDiameter = 0;
};

std::vector<CPoint> Square(int x, int y, int size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
}

std::unique_ptr<CCurve> SelectedCurve(const std::vector<CPoint>& pts, BOOL bSelected,
                                      int nTool = TOOL_MILL3)
{
    auto pCurve = NewCurve(pts, nTool);
    pCurve->m_bSelected = bSelected;
    return pCurve;
}

std::unique_ptr<CPiece> PieceAt(int x, int nState)
{
    std::vector<std::unique_ptr<CCurve>> curves;
    curves.push_back(NewCurve(Square(x, 4000, 8000)));
    curves.push_back(NewCurve(Square(x + 1000, 5000, 2000), TOOL_MILL4));
    auto pPiece = NewPiece(std::move(curves));
    pPiece->m_nState = nState;
    return pPiece;
}

TEST_F(FrameOperationsTest, FrameAroundSelectedCurvesMakesANewPiece)
{
    CCurveList& curves = m_doc.PageCurves();
    curves.push_back(SelectedCurve(Square(4000, 4000, 8000), TRUE));
    curves.push_back(SelectedCurve(Square(30000, 0, 1000), FALSE));
    curves.push_back(SelectedCurve(Square(5000, 5000, 2000), TRUE, TOOL_MILL4));
    const CCurve* pOuter = curves[0].get();
    const CCurve* pLoose = curves[1].get();
    const CCurve* pInner = curves[2].get();
    g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;
    g_FrameV1.dBoxFromCentre = 20;
    g_FrameV1.dBoxFromBorder = 5;

    m_doc.AddFrameV1();

    EXPECT_TRUE(m_messages.Texts().empty());
    ASSERT_EQ(m_doc.PageCurves().size(), 1u);
    EXPECT_EQ(m_doc.PageCurves()[0].get(), pLoose);
    ASSERT_EQ(m_doc.PagePieces().size(), 1u);
    const CPiece& piece = *m_doc.PagePieces()[0];
    ASSERT_EQ(piece.m_arrCurves.size(), 5u) << "frame, the two curves, two boxes";
    EXPECT_EQ(piece.m_arrCurves[1].get(), pOuter) << "moved, not copied";
    EXPECT_EQ(piece.m_arrCurves[2].get(), pInner);
    EXPECT_EQ(piece.m_arrCurves[0]->m_nMinX, 2800);
    // The box is the union again: the frame's, which holds the boxes.
    EXPECT_EQ(piece.m_nMinX, 2800);
    EXPECT_EQ(piece.m_nMaxX, 13200);
    EXPECT_EQ(piece.m_nMinY, 2800);
    EXPECT_EQ(piece.m_nMaxY, 13200);
}

TEST_F(FrameOperationsTest, EachVariantFramesTheSelectedCurves)
{
    struct Case
    {
        const char* name;
        BOOL (CTAVIDoc::*pfnAdd)();
        std::size_t nCurves;
        int nFrameMinX;
    };
    const Case cases[] = {
        {"V1", &CTAVIDoc::AddFrameV1, 2, 2800},
        {"V2 with its two boxes", &CTAVIDoc::AddFrameV2, 4, 1540},
        {"V3", &CTAVIDoc::AddFrameV3, 2, 2400},
    };
    // The boxes inside the frame.
    g_FrameV2.dBoxDy = 30;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTAVIDoc doc;
        doc.PageCurves().push_back(SelectedCurve(Square(4000, 4000, 8000), TRUE));
        (doc.*c.pfnAdd)();
        ASSERT_EQ(doc.PagePieces().size(), 1u);
        const CPiece& piece = *doc.PagePieces()[0];
        EXPECT_EQ(piece.m_arrCurves.size(), c.nCurves);
        EXPECT_EQ(piece.m_arrCurves[0]->m_nMinX, c.nFrameMinX);
        EXPECT_EQ(piece.m_nMinX, c.nFrameMinX);
        EXPECT_TRUE(doc.PageCurves().empty());
    }
}

TEST_F(FrameOperationsTest, RefusedFrameStillMakesThePieceButNoBoxes)
{
    // Regression: the locating boxes used to be added around the bare curves after the
    // user had been told that the frame failed.
    m_doc.PageCurves().push_back(SelectedCurve(Square(4000, 4000, 8000), TRUE));
    g_FrameV1.dCornerRadius = 200;
    g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;

    m_doc.AddFrameV1();

    EXPECT_THAT(m_messages.Texts(), ElementsAre("圆角半径设置过大,创建外框失败"));
    ASSERT_EQ(m_doc.PagePieces().size(), 1u);
    const CPiece& piece = *m_doc.PagePieces()[0];
    ASSERT_EQ(piece.m_arrCurves.size(), 1u);
    EXPECT_EQ(piece.m_nMinX, 4000);
    EXPECT_TRUE(m_doc.PageCurves().empty());
}

TEST_F(FrameOperationsTest, NoSelectedCurveMakesNoPiece)
{
    m_doc.PageCurves().push_back(SelectedCurve(Square(4000, 4000, 8000), FALSE));
    m_doc.AddFrameV2();
    EXPECT_TRUE(m_doc.PagePieces().empty());
    EXPECT_EQ(m_doc.PageCurves().size(), 1u);
}

TEST_F(FrameOperationsTest, FrameAroundSelectedPiecesMergesThem)
{
    CPieceList& pieces = m_doc.PagePieces();
    pieces.push_back(PieceAt(0, PIECE_NORMAL));
    pieces.push_back(PieceAt(20000, PIECE_SELECTED));
    pieces.push_back(PieceAt(40000, PIECE_NORMAL));
    pieces.push_back(PieceAt(60000, PIECE_SELECTED));
    const CPiece* pFirst = pieces[1].get();
    const CCurve* pOwnOuter = pieces[1]->m_arrCurves[0].get();
    const CCurve* pBetween = pieces[2]->m_arrCurves[0].get();
    g_FrameV2.dBoxDy = 30;

    m_doc.AddFrameV2ToPieces();

    // The second selected piece is merged; the piece between the two lies in the frame and
    // joins it too.
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(pieces[1].get(), pFirst) << "stays in its place";
    EXPECT_EQ(pFirst->m_nState, PIECE_SELECTED);
    // Frame, the piece's own two curves, copies of the other's two, the two boxes, then the
    // piece the frame took.
    ASSERT_EQ(pFirst->m_arrCurves.size(), 9u);
    EXPECT_EQ(pFirst->m_arrCurves[1].get(), pOwnOuter);
    EXPECT_EQ(pFirst->m_arrCurves[3]->Pts().front(), CPoint(60000, 4000));
    EXPECT_EQ(pFirst->m_arrCurves[7].get(), pBetween);
    // Both pieces lie inside the frame: 20000..68000 plus margins and the cutter radius.
    EXPECT_EQ(pFirst->m_arrCurves[0]->m_nMinX, 20000 - 2400 - 60);
    EXPECT_EQ(pFirst->m_arrCurves[0]->m_nMaxX, 68000 + 1200 + 60);
    EXPECT_EQ(pFirst->m_nMinX, pFirst->m_arrCurves[0]->m_nMinX);
    for (std::size_t i = 0; i < pFirst->m_arrCurves.size(); ++i)
        EXPECT_EQ(pFirst->m_arrCurves[i]->m_bOutline, i == 0) << "curve " << i;
}

TEST_F(FrameOperationsTest, FrameAroundPiecesNeedsASelectedPiece)
{
    m_doc.PagePieces().push_back(PieceAt(0, PIECE_NORMAL));
    m_doc.AddFrameV3ToPieces();
    EXPECT_EQ(m_doc.PagePieces()[0]->m_arrCurves.size(), 2u);
}

// The old outline kept its outer-contour flag inside the new frame until the pieces were
// built again, so the first job after framing milled it after the frame and every later job
// before. A contour that the frame encloses is an inner cut from the start.
TEST_F(FrameOperationsTest, TheFrameTakesOverTheOuterContour)
{
    struct Case
    {
        const char* name;
        bool bAroundPieces;
        BOOL (CTAVIDoc::*pfnAdd)();
    };
    const Case cases[] = {
        {"V1 with its boxes", false, &CTAVIDoc::AddFrameV1},
        {"V2 with its boxes", false, &CTAVIDoc::AddFrameV2},
        {"V3", false, &CTAVIDoc::AddFrameV3},
        {"V2 around two merged pieces", true, &CTAVIDoc::AddFrameV2ToPieces},
        {"V3 around a piece", true, &CTAVIDoc::AddFrameV3ToPieces},
    };
    // Locating boxes in the frame's band, near its centre line.
    g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;
    g_FrameV1.dBoxFromCentre = 20;
    g_FrameV1.dBoxFromBorder = 5;
    g_FrameV2.dBoxDy = 20;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTAVIDoc doc;
        if (c.bAroundPieces)
        {
            doc.PagePieces().push_back(PieceAt(0, PIECE_SELECTED));
            doc.PagePieces().push_back(PieceAt(20000, PIECE_SELECTED));
            for (const auto& pPiece : doc.PagePieces())
                pPiece->m_arrCurves[0]->m_bOutline = TRUE;
        }
        else
        {
            doc.PageCurves().push_back(SelectedCurve(Square(4000, 4000, 8000), TRUE));
            doc.PageCurves().back()->m_bOutline = TRUE;
            doc.PageCurves().push_back(SelectedCurve(Square(5000, 5000, 2000), TRUE, TOOL_MILL4));
        }
        (doc.*c.pfnAdd)();
        ASSERT_EQ(doc.PagePieces().size(), 1u);
        const auto& curves = doc.PagePieces()[0]->m_arrCurves;
        EXPECT_TRUE(curves[0]->m_bOutline) << "the frame";
        for (std::size_t i = 1; i < curves.size(); ++i)
            EXPECT_FALSE(curves[i]->m_bOutline) << "curve " << i << " of " << curves.size();
    }

    // Without a frame the piece's own outline stays its outer contour.
    m_doc.PageCurves().push_back(SelectedCurve(Square(4000, 4000, 8000), TRUE));
    m_doc.PageCurves().back()->m_bOutline = TRUE;
    g_FrameV1.dCornerRadius = 200;
    m_doc.AddFrameV1();
    ASSERT_EQ(m_doc.PagePieces().size(), 1u);
    EXPECT_TRUE(m_doc.PagePieces()[0]->m_arrCurves[0]->m_bOutline);
}

TEST_F(FrameOperationsTest, CompensationFollowsTheChecks)
{
    // A 200 mm contour with a closed hole, an open cut, a pen line and a drill point.
    auto makePiece = []
    {
        std::vector<std::unique_ptr<CCurve>> curves;
        curves.push_back(NewCurve(Square(4000, 4000, 8000)));
        curves[0]->m_bOutline = TRUE;
        curves.push_back(NewCurve(Square(6000, 6000, 2000), TOOL_MILL4));
        curves.push_back(NewCurve({{5000, 5000}, {9000, 5000}, {9000, 9000}}, TOOL_MILL5));
        curves[2]->m_nComp = COMP_INSIDE;
        curves[2]->EditCompPts() = {{1, 1}, {2, 2}};
        curves.push_back(NewCurve(Square(7000, 7000, 500), TOOL_PEN));
        curves.push_back(NewCurve({{8000, 8000}}, TOOL_DRILL));
        return NewPiece(std::move(curves));
    };
    struct Case
    {
        const char* name;
        BOOL bOuter, bInner;
        int nOuterComp, nHoleComp;
    };
    const Case cases[] = {
        {"both", TRUE, TRUE, COMP_OUTSIDE, COMP_INSIDE},
        {"outer only", TRUE, FALSE, COMP_OUTSIDE, COMP_NONE},
        {"inner only", FALSE, TRUE, COMP_NONE, COMP_INSIDE},
        {"neither", FALSE, FALSE, COMP_NONE, COMP_NONE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTAVIDoc doc;
        doc.PagePieces().push_back(makePiece());
        // An open milling curve outside the piece stays loose whatever the grouping.
        doc.PageCurves().push_back(NewCurve({{40000, 0}, {41000, 0}, {41000, 1000}}));
        // Compensation from an earlier run, to be replaced or removed.
        for (auto& pCurve : doc.PagePieces()[0]->m_arrCurves)
            if (pCurve->m_nTool == TOOL_MILL3 || pCurve->m_nTool == TOOL_MILL4)
            {
                pCurve->m_nComp = COMP_INSIDE;
                pCurve->EditCompPts() = {{1, 1}, {2, 2}};
            }

        doc.ApplyToolCompensation(c.bOuter, c.bInner);

        ASSERT_EQ(doc.PagePieces().size(), 1u);
        const auto& curves = doc.PagePieces()[0]->m_arrCurves;
        ASSERT_EQ(curves.size(), 5u);
        EXPECT_EQ(curves[0]->m_nComp, c.nOuterComp);
        EXPECT_EQ(curves[0]->CompPts().size() > 2, c.nOuterComp != COMP_NONE);
        EXPECT_EQ(curves[1]->m_nComp, c.nHoleComp);
        EXPECT_EQ(curves[1]->CompPts().size() > 2, c.nHoleComp != COMP_NONE);
        EXPECT_EQ(curves[1]->ScrCompPts().empty(), c.nHoleComp == COMP_NONE);
        // The open cut keeps what it had; pen and drill curves are not touched.
        EXPECT_EQ(curves[2]->m_nComp, COMP_INSIDE);
        EXPECT_EQ(curves[2]->CompPts().size(), 2u);
        EXPECT_EQ(curves[3]->m_nComp, COMP_NONE);
        EXPECT_TRUE(curves[3]->CompPts().empty());
        EXPECT_EQ(curves[4]->m_nComp, COMP_NONE);
        // Loose curves are not touched.
        EXPECT_EQ(doc.PageCurves()[0]->m_nComp, COMP_NONE);
        EXPECT_TRUE(doc.PageCurves()[0]->CompPts().empty());
    }
}
// An open inner cut gets no path, so nothing cleans it: its second point, 3 units from its
// start, which the clean-up would drop, stays whatever the checks say.
TEST_F(FrameOperationsTest, CompensationLeavesAnOpenInnerCutAsDrawn)
{
    const std::vector<CPoint> cut = {{6000, 6000}, {6003, 6000}, {8000, 6000}, {8000, 8000}};
    for (BOOL bChecks : {TRUE, FALSE})
    {
        SCOPED_TRACE(bChecks);
        CTAVIDoc doc;
        doc.PageCurves().push_back(NewCurve(Square(4000, 4000, 8000)));
        doc.PageCurves().push_back(NewCurve(cut, TOOL_MILL4));
        EnterPieceSelection(doc);
        doc.ApplyToolCompensation(bChecks, bChecks);
        ASSERT_EQ(doc.PagePieces().size(), 1u);
        const auto& curves = doc.PagePieces()[0]->m_arrCurves;
        ASSERT_EQ(curves.size(), 2u);
        EXPECT_EQ(curves[1]->Pts(), cut);
        EXPECT_EQ(curves[1]->m_nComp, COMP_NONE);
    }
}
} // namespace
