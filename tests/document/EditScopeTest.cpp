// The edit scope: a committed edit is one undo step with fresh screen copies and a redraw;
// an edit left without Commit, by a refusal or an exception, leaves no trace at all.
#include <functional>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "DocTestUtil.h"
#include "document/EditScope.h"
#include "geometry/GeomUtil.h"

namespace
{
std::string Points(const CPointArray& pts)
{
    std::ostringstream out;
    for (const CPoint& pt : pts)
        out << pt.x << ',' << pt.y << ' ';
    return out.str();
}

// Every field of a curve an edit could touch, screen copies and break list included.
std::string DescribeCurve(const CCurve& c)
{
    std::ostringstream out;
    out << "pts " << Points(c.Pts()) << "scr " << Points(c.ScrPts()) << "comp "
        << Points(c.CompPts()) << "scrcomp " << Points(c.ScrCompPts()) << "brk " << c.BreakCount()
        << '/' << c.Breaks().size() << " comp" << c.m_nComp << " sel" << c.m_bSelected << " cl"
        << c.m_bClosed << " ol" << c.m_bOutline << " cw" << c.m_bClockwise << " t" << c.m_nTool
        << " src" << c.m_nSrcIndex << " pen" << static_cast<int>(c.m_nPen) << " box" << c.m_nMinX
        << ',' << c.m_nMaxX << ',' << c.m_nMinY << ',' << c.m_nMaxY << " wh" << c.m_nWidth << ','
        << c.m_nHeight << " len" << c.m_dLength;
    return out.str();
}

std::string DescribePiece(const CPiece& p)
{
    std::ostringstream out;
    out << "piece st" << p.m_nState << " ord" << p.m_nOrder << " close" << p.m_bTooClose << " box"
        << p.m_nMinX << ',' << p.m_nMaxX << ',' << p.m_nMinY << ',' << p.m_nMaxY;
    for (const auto& pCurve : p.m_arrCurves)
        out << " [" << DescribeCurve(*pCurve) << ']';
    return out.str();
}

std::vector<std::string> DescribeAll(const CTAVIDoc& doc)
{
    std::vector<std::string> lines;
    std::ostringstream head;
    head << "page" << doc.m_nCurPage << " mode" << doc.m_nMode << " seq" << doc.m_nSeqPage << " box"
         << doc.m_nMinX << ',' << doc.m_nMaxX << ',' << doc.m_nMinY << ',' << doc.m_nMaxY << " mod"
         << doc.IsModified();
    lines.push_back(head.str());
    for (std::size_t p = 0; p < PAGE_COUNT; ++p)
    {
        for (const auto& pCurve : doc.m_arrCurves[p])
            lines.push_back(std::to_string(p) + ": " + DescribeCurve(*pCurve));
        for (const auto& pPiece : doc.m_arrPieces[p])
            lines.push_back(std::to_string(p) + ": " + DescribePiece(*pPiece));
    }
    for (const auto& pPiece : doc.m_arrListPieces)
        lines.push_back("list: " + DescribePiece(*pPiece));
    for (const auto& pCurve : doc.m_arrSeqCurves)
        lines.push_back("seq: " + DescribeCurve(*pCurve));
    return lines;
}

std::vector<CPoint> Square(int x, int y, int s)
{
    return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}};
}

class EditScopeTest : public DocTest
{
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        m_doc.SetNotify(&m_notify);
        // Page 0: an outer contour with a hole, a selected open line with compensation.
        auto pOuter = NewCurve(Square(0, 0, 400), TOOL_MILL3);
        pOuter->m_bOutline = TRUE;
        pOuter->CalcOutsideCompensation();
        m_doc.PageCurves().push_back(std::move(pOuter));
        m_doc.PageCurves().push_back(NewCurve(Square(100, 100, 40), TOOL_KNIFE));
        auto pLine = NewCurve({{500, 0}, {900, 10}}, TOOL_PEN);
        pLine->m_bSelected = TRUE;
        pLine->AddBreak(1);
        m_doc.PageCurves().push_back(std::move(pLine));
        m_doc.UpdateScreenPts();
        // Page 2 holds a piece; the unplaced list another.
        std::vector<std::unique_ptr<CCurve>> curves;
        curves.push_back(NewCurve(Square(2000, 2000, 100)));
        m_doc.m_arrPieces[2].push_back(NewPiece(std::move(curves)));
        m_doc.m_arrPieces[2].back()->m_nState = PIECE_SELECTED;
        std::vector<std::unique_ptr<CCurve>> listCurves;
        listCurves.push_back(NewCurve(Square(0, 0, 10)));
        m_doc.m_arrListPieces.push_back(NewPiece(std::move(listCurves)));
        m_doc.m_nMode = MODE_SEL_CURVE;
        // Some history with a redo state in it.
        m_doc.SaveUndoSnapshot();
        m_doc.SaveUndoSnapshot();
        m_doc.SaveUndoSnapshot();
        g_nUndoPos = 1;
        m_doc.SetModifiedFlag(FALSE);
        m_notify.m_aCalls.clear();
    }

    // Changes everything an edit can change.
    void EditEverything()
    {
        m_doc.m_arrCurves[0][0]->Move(7, 9);
        m_doc.m_arrCurves[0][2]->m_bSelected = FALSE;
        m_doc.SelectAllCurves();
        m_doc.BuildPieces();
        m_doc.MoveSelectedX(30);
        m_doc.m_arrPieces[2].clear();
        m_doc.PutAllPiecesBack();
        m_doc.m_arrListPieces.clear();
        m_doc.m_nCurPage = 3;
        m_doc.m_nMode = MODE_MEASURE;
        m_doc.m_nMinX = -5;
        m_doc.SetModifiedFlag(TRUE);
    }

    // Runs fnEdit in a scope left without Commit, once by returning and once by an exception:
    // the document, its bytes and the undo list must be as before each time.
    void ExpectLeavingWithoutCommitRestores(const std::function<void()>& fnEdit)
    {
        const std::vector<std::string> before = DescribeAll(m_doc);
        const std::string bytesBefore = m_doc.SaveToBytes();
        const std::vector<std::string> undoBefore = g_arrUndo;
        const int nUndoPosBefore = g_nUndoPos;

        enum class Leave
        {
            Return,
            Throw,
        };
        for (Leave leave : {Leave::Return, Leave::Throw})
        {
            SCOPED_TRACE(leave == Leave::Return ? "return" : "throw");
            m_notify.m_aCalls.clear();
            try
            {
                CEditScope edit(m_doc);
                fnEdit();
                ASSERT_NE(DescribeAll(m_doc), before);
                if (leave == Leave::Throw)
                    throw std::runtime_error("refused");
            }
            catch (const std::runtime_error&)
            {
            }
            // What the page shows and what a save would write are as before. The curves are
            // copies; their addresses tell nothing, as the allocator may hand back a freed one.
            EXPECT_EQ(DescribeAll(m_doc), before);
            EXPECT_EQ(m_doc.SaveToBytes(), bytesBefore);
            EXPECT_EQ(g_arrUndo, undoBefore);
            EXPECT_EQ(g_nUndoPos, nUndoPosBefore);
            EXPECT_EQ(m_notify.m_aCalls, std::vector<std::string>{"UpdateAllViews"});
        }
    }

    CNotifyRecorder m_notify;
    CTAVIDoc m_doc;
};

TEST_F(EditScopeTest, CommitTakesOneSnapshotRebuildsScreenCopiesAndRedraws)
{
    const std::vector<std::string> undoBefore = g_arrUndo;
    {
        CEditScope edit(m_doc);
        m_doc.MoveSelectedX(40);
        g_Settings.m_dScale = 2.0; // the view changed too: screen copies must follow
        edit.Commit();
        EXPECT_TRUE(edit.IsCommitted());
    }
    // The redo state went, the edit's snapshot came.
    ASSERT_EQ(g_arrUndo.size(), 3u);
    EXPECT_EQ(g_arrUndo[1], undoBefore[1]);
    EXPECT_EQ(g_nUndoPos, 2);
    EXPECT_EQ(g_arrUndo.back(), m_doc.SaveToBytes());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_notify.m_aCalls, std::vector<std::string>{"UpdateAllViews"});
    const CCurve& line = *m_doc.PageCurves()[2];
    EXPECT_EQ(line.Pts()[0], CPoint(540, 0));
    EXPECT_EQ(line.ScrPts()[0], WorldToScreen(540, 0));
}

TEST_F(EditScopeTest, AnEditOutsideTheUndoListTakesNoSnapshot)
{
    const std::vector<std::string> undoBefore = g_arrUndo;
    {
        CEditScope edit(m_doc, CEditScope::Undo::None);
        m_doc.SelectAllCurves();
        edit.Commit();
    }
    EXPECT_EQ(g_arrUndo, undoBefore);
    EXPECT_EQ(g_nUndoPos, 1);
    EXPECT_EQ(m_doc.CountSelectedCurves(), 3);
    EXPECT_EQ(m_notify.m_aCalls, std::vector<std::string>{"UpdateAllViews"});
}

TEST_F(EditScopeTest, AnEditThatFoundNothingToDoLeavesTheDocumentAsItIs)
{
    const std::vector<std::string> undoBefore = g_arrUndo;
    const std::vector<std::string> before = DescribeAll(m_doc);
    const CCurve* pFirst = m_doc.PageCurves()[0].get();
    {
        CEditScope edit(m_doc);
        edit.Dismiss();
    }
    // The same curves, not copies of them: pointers held elsewhere stay good.
    EXPECT_EQ(m_doc.PageCurves()[0].get(), pFirst);
    EXPECT_EQ(DescribeAll(m_doc), before);
    EXPECT_EQ(g_arrUndo, undoBefore);
    EXPECT_EQ(g_nUndoPos, 1);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_notify.m_aCalls.empty());
}

TEST_F(EditScopeTest, LeavingWithoutCommitRestoresEverything)
{
    ExpectLeavingWithoutCommitRestores([this] { EditEverything(); });
}

// Curves waiting for their order belong to the page they were taken from: a failed edit
// puts them back into the waiting list, in their order, with their page.
TEST_F(EditScopeTest, LeavingWithoutCommitKeepsTheCurvesWaitingForTheirOrder)
{
    // Page 1: three squares, the first and the last waiting in curve order.
    m_doc.m_nCurPage = 1;
    for (int i = 0; i < 3; ++i)
    {
        m_doc.PageCurves().push_back(NewCurve(Square(1000 + 200 * i, 1000, 100), TOOL_MILL3 + i));
        m_doc.PageCurves().back()->m_bSelected = i != 1;
    }
    m_doc.UpdateScreenPts();
    ASSERT_TRUE(m_doc.StartCurveOrder());
    m_doc.m_nMode = MODE_CURVE_ORDER;
    ASSERT_EQ(m_doc.m_arrSeqCurves.size(), 2u);

    ExpectLeavingWithoutCommitRestores(
        [this]
        {
            // A click orders the first, the mode refresh returns the other, and curve order
            // starts again with page 0's selected line.
            const CPoint hit = WorldToScreen(1000, 1000);
            ASSERT_TRUE(m_doc.PickSeqCurveAt(hit.x, hit.y));
            m_doc.ReturnSeqCurves();
            m_doc.m_nCurPage = 0;
            ASSERT_TRUE(m_doc.StartCurveOrder());
        });
    EXPECT_EQ(m_doc.m_arrSeqCurves.size(), 2u);
}

TEST_F(EditScopeTest, ASnapshotTakenInsideAFailedEditIsDropped)
{
    const std::vector<std::string> undoBefore = g_arrUndo;
    g_nUndoPos = 2;
    {
        CEditScope edit(m_doc);
        m_doc.DeleteSelectedCurves();
        m_doc.SaveUndoSnapshot();
    }
    EXPECT_EQ(g_arrUndo, undoBefore);
    EXPECT_EQ(g_nUndoPos, 2);
    EXPECT_EQ(m_doc.PageCurves().size(), 3u);
}
} // namespace
