// The job of a framed page: whatever framing, merging or a click in piece selection left on
// the pieces, every preparation of an unchanged page gives the same job, and a closed contour
// that lies inside an outer contour of its tool is cut before that contour.
#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/DocTestUtil.h"
#include "document/PageHits.h"
#include "document/TAVIDoc.h"
#include "document/Undo.h"
#include "geometry/Curve.h"
#include "geometry/FrameParams.h"
#include "geometry/GeomUtil.h"
#include "geometry/MachineSegment.h"
#include "machine/JobPrepare.h"
#include "machine/JobRecord.h"
#include "platform/MessageBox.h"
#include "support/FrameReference.h"
#include "support/FrameSettingsScope.h"
#include "support/MachineSettingsScope.h"
#include "support/PlainNesting.h"
#include "support/ViewSettingsScope.h"

namespace
{
constexpr int kMm = 40; // units per millimetre

// A closed rectangle from (x, y), w × h units, starting at its lower left corner.
std::vector<CPoint> Rect(int x, int y, int w, int h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
}

// What a preparation gives: its result, the bytes the machine would receive and the records
// the simulation walks.
struct SJob
{
    int nResult = 0;
    std::vector<BYTE> bytes;
    std::vector<MachineSegment> records;

    bool operator==(const SJob&) const = default;
};

SJob Prepare(CTAVIDoc& doc)
{
    SJob job;
    job.nResult = PrepareMachineData(doc, 0, 0, FALSE);
    job.records = g_arrSegments;
    job.bytes.resize(g_arrSegments.size() * kJobRecordSize);
    for (std::size_t i = 0; i < g_arrSegments.size(); ++i)
    {
        const MachineSegment& seg = g_arrSegments[i];
        EncodeJobRecord(MakeJobRecord(seg.nX, seg.nY, seg.nSpeed, seg.nLook, seg.cType),
                        job.bytes.data() + i * kJobRecordSize);
    }
    return job;
}

// One click in piece selection on a pixel inside the piece's outline as drawn, as the view
// makes it: the page's hit test, then the selection of the piece hit toggled. The pixel is
// looked for on a copy of the piece, so that only the click runs hit tests on the page.
// False when no pixel of a coarse grid over the piece's box lies inside it, or the click hit
// nothing.
bool ClickPiece(CTAVIDoc& doc, const CPiece& piece)
{
    CPiece probe;
    probe.CopyFrom(&piece);
    for (int i = 1; i < 16; ++i)
    {
        for (int j = 1; j < 16; ++j)
        {
            const long long x =
                piece.m_nMinX + (static_cast<long long>(piece.m_nMaxX) - piece.m_nMinX) * i / 16;
            const long long y =
                piece.m_nMinY + (static_cast<long long>(piece.m_nMaxY) - piece.m_nMinY) * j / 16;
            const CPoint pt = WorldToScreen(static_cast<int>(x), static_cast<int>(y));
            if (!probe.HitTest(pt.x, pt.y))
                continue;
            CPageHits hits(doc);
            CPiece* pHit = hits.HitPiece(pt.x, pt.y);
            if (!pHit)
                return false;
            doc.TogglePieceSelection(pHit, FALSE);
            return true;
        }
    }
    return false;
}

// The index of the move that starts the milling of a path beginning at pt, or −1.
long FirstMoveTo(const std::vector<MachineSegment>& job, const CPoint& pt, int nTool)
{
    for (std::size_t i = 0; i + 1 < job.size(); ++i)
    {
        if (job[i].cType == SEG_MOVE && job[i].nX == pt.x * 4 && job[i].nY == pt.y * 4 &&
            job[i + 1].cType == static_cast<char>('0' + nTool))
            return static_cast<long>(i);
    }
    return -1;
}

// The path a job curve is milled along: its compensated path where it has one.
const CPointArray& CutPath(const CCurve& c)
{
    return c.m_nComp != COMP_NONE ? c.CompPts() : c.Pts();
}

bool CutEmpty(const CCurve& c)
{
    return CutPath(c).empty();
}

CPoint CutStart(const CCurve& c)
{
    return CutPath(c).front();
}

// The page's curves that could be outer contours, as the grouping finds them: copies, so
// that the page keeps the flags the job's grouping left.
std::vector<std::unique_ptr<CCurve>> Candidates(const CTAVIDoc& doc, std::vector<std::size_t>& anAt)
{
    std::vector<std::unique_ptr<CCurve>> cand;
    anAt.clear();
    const CCurveList& page = doc.PageCurves();
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        auto pCurve = std::make_unique<CCurve>();
        pCurve->Copy(page[i].get());
        pCurve->CalcBoundingBox();
        pCurve->AutoClose();
        pCurve->SetOutlineFlag();
        if (pCurve->m_bOutline)
        {
            cand.push_back(std::move(pCurve));
            anAt.push_back(i);
        }
    }
    return cand;
}

// The page's candidates and which is an inner cut of which: abInner[b][a] when candidate b
// lies in a and a not in b.
struct SNesting
{
    std::vector<std::size_t> anAt; // each candidate's place in the page's list
    std::vector<std::unique_ptr<CCurve>> cand;
    std::vector<std::vector<char>> abInner;
};

SNesting NestingOf(const CTAVIDoc& doc)
{
    SNesting n;
    n.cand = Candidates(doc, n.anAt);
    n.abInner.assign(n.cand.size(), std::vector<char>(n.cand.size(), 0));
    for (std::size_t b = 0; b < n.cand.size(); ++b)
        for (std::size_t a = 0; a < n.cand.size(); ++a)
            n.abInner[b][a] = a != b && PlainInnerTo(*n.cand[b], *n.cand[a]);
    return n;
}

// What a prepared job got wrong in the nesting of its contours (the page keeps the flags the
// job's grouping left, and the job's curves are its copies in the same order):
// - a contour is an outer contour exactly when no other lies around it as its inner cut
//   would (it lies in that one, which does not lie in it back); two that lie in each other
//   both stay outer;
// - an inner contour is cut before a contour it lies in where that is an outer contour of its
//   tool; curves whose start another curve of the tool shares cannot be told apart in the job
//   and are left out of the order;
// - a closed milled contour is compensated on the side of its role, where it is at all.
std::vector<std::string> NestingFaults(const CTAVIDoc& doc, const std::vector<MachineSegment>& job,
                                       const SNesting& nesting)
{
    const CCurveList& page = doc.PageCurves();
    const CCurveList& out = doc.m_arrOutCurves;
    std::vector<std::string> wrong;
    if (out.size() != page.size())
        return {"the job's curves are not the page's"};
    const auto& anAt = nesting.anAt;
    const auto& cand = nesting.cand;
    auto startShared = [&](const CCurve& c)
    {
        return CutEmpty(c) || std::count_if(out.begin(), out.end(),
                                            [&](const auto& p) {
                                                return p->m_nTool == c.m_nTool && !CutEmpty(*p) &&
                                                       CutStart(*p) == CutStart(c);
                                            }) > 1;
    };
    auto where = [](const CCurve& c)
    {
        std::ostringstream os;
        os << '(' << c.Pts().front().x << ',' << c.Pts().front().y << ')';
        return os.str();
    };
    for (std::size_t b = 0; b < cand.size(); ++b)
    {
        const CCurve& inner = *page[anAt[b]];
        bool bInner = false;
        for (std::size_t a = 0; a < cand.size(); ++a)
        {
            if (!nesting.abInner[b][a])
                continue;
            bInner = true;
            const CCurve& outer = *page[anAt[a]];
            const CCurve& outerCut = *out[anAt[a]];
            const CCurve& innerCut = *out[anAt[b]];
            if (inner.m_bOutline || !outer.m_bOutline || outer.m_nTool != inner.m_nTool ||
                outer.m_nTool < TOOL_MILL3 || outer.m_nTool > TOOL_MILL6 || startShared(outerCut) ||
                startShared(innerCut))
                continue;
            const long nOuter = FirstMoveTo(job, CutStart(outerCut), outer.m_nTool);
            const long nInner = FirstMoveTo(job, CutStart(innerCut), inner.m_nTool);
            if (nOuter < 0 || nInner < 0 || nInner > nOuter)
            {
                std::ostringstream os;
                os << "contour from " << where(inner) << " at record " << nInner
                   << ", its outer contour from " << where(outer) << " at record " << nOuter;
                wrong.push_back(os.str());
            }
        }
        if (bInner && inner.m_bOutline)
            wrong.push_back("contour from " + where(inner) +
                            " lies in another but is an outer contour");
        if (!bInner && !inner.m_bOutline)
            wrong.push_back("contour from " + where(inner) + " lies in none but is an inner curve");
    }
    for (const auto& pCurve : page)
    {
        if (pCurve->m_nTool < TOOL_MILL3 || pCurve->m_nTool > TOOL_MILL6 || !pCurve->m_bClosed)
            continue;
        if ((pCurve->m_nComp == COMP_OUTSIDE && !pCurve->m_bOutline) ||
            (pCurve->m_nComp == COMP_INSIDE && pCurve->m_bOutline))
            wrong.push_back("contour from " + where(*pCurve) + " is compensated against its role");
    }
    return wrong;
}

class FramedJobTest : public ::testing::Test
{
protected:
    ~FramedJobTest() override
    {
        g_arrUndo.clear();
        g_nUndoPos = 0;
    }

    CMachineSettingsScope m_machine;
    CFrameSettingsScope m_frames;
    CViewSettingsScope m_view;
    CMessageBoxRecorder m_messages;
};

// ---- Three pages that showed it ------------------------------------------------------

// A 200 × 150 mm SP3 piece with a 10 × 10 mm SP3 hole in its middle, at (x, y).
void AddPieceWithHole(CTAVIDoc& doc, int x, int y)
{
    doc.PageCurves().push_back(NewCurve(Rect(x, y, 200 * kMm, 150 * kMm), TOOL_MILL3));
    doc.PageCurves().push_back(
        NewCurve(Rect(x + 95 * kMm, y + 70 * kMm, 10 * kMm, 10 * kMm), TOOL_MILL3));
}

// The start of a curve of the only piece, taken before the job dissolves it.
CPoint StartOf(const CTAVIDoc& doc, std::size_t nCurve)
{
    return doc.PagePieces().at(0)->m_arrCurves.at(nCurve)->Pts().front();
}

// The starts of the frame and the two locating boxes of a framed piece.
struct SFramedStarts
{
    CPoint frame, box1, box2;
};

// A piece with a hole at (x, y), framed in piece selection by addFrame; false when it did not
// become one piece of frame, outline, hole and two boxes.
template <class AddFrame>
bool FramePieceWithHole(CTAVIDoc& doc, int x, int y, AddFrame addFrame, SFramedStarts& starts)
{
    AddPieceWithHole(doc, x, y);
    EnterPieceSelection(doc);
    if (doc.PagePieces().size() != 1u)
        return false;
    doc.PagePieces()[0]->m_nState = PIECE_SELECTED;
    addFrame(doc);
    if (doc.PagePieces()[0]->m_arrCurves.size() != 5u)
        return false;
    starts = {StartOf(doc, 0), StartOf(doc, 3), StartOf(doc, 4)};
    return true;
}

// Prepares the page three times, runs check on each job and expects the three the same.
template <class Check> void ExpectTheSameJobThreeTimes(CTAVIDoc& doc, Check check)
{
    std::vector<SJob> jobs;
    for (int i = 0; i < 3; ++i)
    {
        jobs.push_back(Prepare(doc));
        SCOPED_TRACE(i + 1);
        ASSERT_EQ(jobs.back().nResult, JOB_READY);
        check(jobs.back());
    }
    EXPECT_TRUE(jobs[0] == jobs[1]);
    EXPECT_TRUE(jobs[1] == jobs[2]);
}

// V2 with a 6 mm cutter and its boxes 30 mm from the centre line: the two boxes lie in the
// frame's band beside the piece, large enough to be outer contours but inner cuts of the
// frame, milled before it. The first job after framing milled them after it.
TEST_F(FramedJobTest, BoxesInsideAV2FrameAreMilledBeforeItFromTheFirstJob)
{
    g_Settings.m_nDirllerDimension = 600;
    g_FrameV2.dBoxDy = 30;
    CTAVIDoc doc;
    SFramedStarts at;
    ASSERT_TRUE(FramePieceWithHole(
        doc, 120 * kMm, 200 * kMm, [](CTAVIDoc& d) { d.AddFrameV2ToPieces(); }, at))
        << "frame, outline, hole, 2 boxes";

    ExpectTheSameJobThreeTimes(
        doc,
        [&](const SJob& job)
        {
            const long nFrame = FirstMoveTo(job.records, at.frame, TOOL_MILL3);
            ASSERT_GE(nFrame, 0);
            EXPECT_LT(FirstMoveTo(job.records, at.box1, TOOL_MILL3), nFrame);
            EXPECT_LT(FirstMoveTo(job.records, at.box2, TOOL_MILL3), nFrame);
            EXPECT_EQ(NestingFaults(doc, job.records, NestingOf(doc)), std::vector<std::string>{});
        });
}

// V1 with the boxes on the left, 20 mm from the centre line: the boxes lie in the frame's
// band and are large enough to be outer contours, but are inner cuts of the frame, milled
// before it. A click on the framed piece runs its outline search, which changes the flags it
// leaves on the piece: the job does not change.
TEST_F(FramedJobTest, AClickOnAV1FramedPieceDoesNotChangeItsJob)
{
    g_FrameV1.nBoxSide = FRAME_SIDE_LEFT;
    g_FrameV1.dBoxFromCentre = 20;
    g_FrameV1.dBoxFromBorder = 5;
    for (bool bClick : {false, true})
    {
        SCOPED_TRACE(bClick ? "with a click" : "without a click");
        CTAVIDoc doc;
        SFramedStarts at;
        ASSERT_TRUE(FramePieceWithHole(
            doc, 120 * kMm, 400 * kMm, [](CTAVIDoc& d) { d.AddFrameV1ToPieces(); }, at))
            << "frame, outline, hole, 2 boxes";
        if (bClick)
        {
            ASSERT_TRUE(ClickPiece(doc, *doc.PagePieces()[0]));
        }

        ExpectTheSameJobThreeTimes(
            doc,
            [&](const SJob& job)
            {
                const long nFrame = FirstMoveTo(job.records, at.frame, TOOL_MILL3);
                ASSERT_GE(nFrame, 0);
                EXPECT_LT(FirstMoveTo(job.records, at.box1, TOOL_MILL3), nFrame);
                EXPECT_LT(FirstMoveTo(job.records, at.box2, TOOL_MILL3), nFrame);
                EXPECT_EQ(NestingFaults(doc, job.records, NestingOf(doc)),
                          std::vector<std::string>{});
            });
    }
}

// A V3 frame around piece A takes a small piece B 7.5 mm to its right inside its margin.
// B's outline is then an inner cut of the frame and must be cut first: the first job cut it
// after the frame had freed the sheet around it.
TEST_F(FramedJobTest, APieceInsideTheFrameOfAnotherIsCutBeforeThatFrame)
{
    CTAVIDoc doc;
    const int x = 120 * kMm, y = 200 * kMm;
    doc.PageCurves().push_back(NewCurve(Rect(x, y, 200 * kMm, 150 * kMm), TOOL_MILL3));
    const CPoint b(x + 200 * kMm + 300, y + 65 * kMm);
    doc.PageCurves().push_back(NewCurve(Rect(b.x, b.y, 20 * kMm, 20 * kMm), TOOL_MILL3));
    EnterPieceSelection(doc);
    ASSERT_EQ(doc.PagePieces().size(), 2u);
    doc.PagePieces()[0]->m_nState = PIECE_SELECTED;
    doc.AddFrameV3ToPieces();
    const CPoint frame = StartOf(doc, 0);
    ASSERT_GT(doc.PagePieces()[0]->m_arrCurves[0]->m_nMaxX, b.x + 20 * kMm) << "B is inside";

    ExpectTheSameJobThreeTimes(doc,
                               [&](const SJob& job)
                               {
                                   const long nFrame = FirstMoveTo(job.records, frame, TOOL_MILL3);
                                   ASSERT_GE(nFrame, 0);
                                   EXPECT_LT(FirstMoveTo(job.records, b, TOOL_MILL3), nFrame);
                                   EXPECT_EQ(NestingFaults(doc, job.records, NestingOf(doc)),
                                             std::vector<std::string>{});
                               });
}

// Curves still waiting in curve-order mode go back to the page before it is regrouped, so
// they join their pieces in the first job as in every later one.
TEST_F(FramedJobTest, CurvesWaitingForTheirOrderJoinTheirPiecesInTheFirstJob)
{
    CTAVIDoc doc;
    const int nSize = 60 * kMm;
    for (int x : {100 * kMm, 200 * kMm})
    {
        doc.PageCurves().push_back(NewCurve(Rect(x, 100 * kMm, nSize, nSize), TOOL_MILL3));
        doc.PageCurves().push_back(
            NewCurve(Rect(x + 20 * kMm, 120 * kMm, 10 * kMm, 10 * kMm), TOOL_MILL3));
    }
    const CPoint hole1 = doc.PageCurves()[1]->Pts().front();
    const CPoint hole2 = doc.PageCurves()[3]->Pts().front();
    doc.PageCurves()[3]->m_bSelected = TRUE;
    doc.m_nMode = MODE_CURVE_ORDER;
    ASSERT_TRUE(doc.StartCurveOrder());
    ASSERT_EQ(doc.m_arrSeqCurves.size(), 1u);

    ExpectTheSameJobThreeTimes(doc,
                               [&](const SJob& job)
                               {
                                   EXPECT_TRUE(doc.m_arrSeqCurves.empty());
                                   // The pieces' inner cuts in the pieces' order.
                                   EXPECT_LT(FirstMoveTo(job.records, hole1, TOOL_MILL3),
                                             FirstMoveTo(job.records, hole2, TOOL_MILL3));
                               });
}

// The pieces give their curves back in their order before the page is grouped again, so
// every job keeps the cut order the user gave the pieces.
TEST_F(FramedJobTest, EveryJobKeepsThePiecesOrder)
{
    CTAVIDoc doc;
    const int nSize = 60 * kMm;
    std::vector<CPoint> outlines, holes;
    for (int x : {100 * kMm, 250 * kMm, 400 * kMm})
    {
        doc.PageCurves().push_back(NewCurve(Rect(x, 100 * kMm, nSize, nSize), TOOL_MILL3));
        doc.PageCurves().push_back(
            NewCurve(Rect(x + 20 * kMm, 120 * kMm, 10 * kMm, 10 * kMm), TOOL_MILL3));
        outlines.push_back(doc.PageCurves()[doc.PageCurves().size() - 2]->Pts().front());
        holes.push_back(doc.PageCurves().back()->Pts().front());
    }
    EnterPieceSelection(doc);
    ASSERT_EQ(doc.PagePieces().size(), 3u);
    doc.PagePieces()[1]->m_nState = PIECE_SELECTED;
    doc.AddFrameV3ToPieces();
    outlines[1] = doc.PagePieces()[1]->m_arrCurves[0]->Pts().front();
    doc.ClearPieceSelection();
    // Piece-order mode: the last piece is put first.
    doc.m_nMode = MODE_PIECE_ORDER;
    doc.BuildPieces();
    doc.NumberPieces();
    ASSERT_TRUE(doc.MovePieceToOrder(doc.PagePieces()[2].get(), 0));

    ExpectTheSameJobThreeTimes(
        doc,
        [&](const SJob& job)
        {
            for (const std::vector<CPoint>* pStarts : {&holes, &outlines})
            {
                const std::vector<CPoint>& starts = *pStarts;
                const long n0 = FirstMoveTo(job.records, starts[2], TOOL_MILL3);
                const long n1 = FirstMoveTo(job.records, starts[0], TOOL_MILL3);
                const long n2 = FirstMoveTo(job.records, starts[1], TOOL_MILL3);
                EXPECT_GE(n0, 0);
                EXPECT_LT(n0, n1);
                EXPECT_LT(n1, n2);
            }
        });
}

// A V1 frame whose left edge runs along the piece's outline (margin 0): the outline does not
// hold the frame's points and the frame holds the outline's on its edge, so which contour
// contains which is no longer a chain of points inside. A strip inside the piece is an inner
// cut of it in every job; the first job milled it as an island of its own.
TEST_F(FramedJobTest, AFrameAlongTheOutlineKeepsAStripInsideThePieceAnInnerCut)
{
    g_Settings.m_nDirllerDimension = 600;
    g_FrameV1.dMarginLeft = 0;
    g_FrameV1.dMarginTop = 1.5;
    g_FrameV1.bClockwise = 1;
    CTAVIDoc doc;
    const int x = 120 * kMm, y = 300 * kMm;
    doc.PageCurves().push_back(NewCurve(Rect(x, y, 265 * kMm, 131 * kMm), TOOL_MILL3));
    const CPoint strip(x + 100 * kMm, y + 61 * kMm);
    doc.PageCurves().push_back(NewCurve(Rect(strip.x, strip.y, 65 * kMm, 9 * kMm), TOOL_MILL3));
    EnterPieceSelection(doc);
    ASSERT_EQ(doc.PagePieces().size(), 1u);
    doc.PagePieces()[0]->m_nState = PIECE_SELECTED;
    doc.AddFrameV1ToPieces();
    ASSERT_EQ(doc.PagePieces()[0]->m_arrCurves.size(), 3u) << "frame, outline, strip";

    ExpectTheSameJobThreeTimes(doc,
                               [&](const SJob& job)
                               {
                                   for (const auto& pCurve : doc.m_arrOutCurves)
                                   {
                                       if (!pCurve->Pts().empty() && pCurve->Pts().front() == strip)
                                       {
                                           EXPECT_FALSE(pCurve->m_bOutline) << "the strip";
                                       }
                                   }
                                   EXPECT_EQ(NestingFaults(doc, job.records, NestingOf(doc)),
                                             std::vector<std::string>{});
                               });
}

// A 200 × 100 mm piece framed with V1 (30 mm margins) beside a 30 × 6 mm slot drawn in the
// frame's band: the frame takes the slot, the compensation command gives it inside
// compensation, and the job cuts it as a hole of the frame's piece, before the frame. Framing
// left the slot a piece of its own and compensated it outside: a cutter diameter too large.
TEST_F(FramedJobTest, ASlotInTheFrameBandIsAHoleFromFramingToTheJob)
{
    g_Settings.m_nDirllerDimension = 400;
    CTAVIDoc doc;
    const int x = 200 * kMm, y = 300 * kMm;
    doc.PageCurves().push_back(NewCurve(Rect(x, y, 200 * kMm, 100 * kMm), TOOL_MILL3));
    doc.PageCurves().push_back(
        NewCurve(Rect(x - 20 * kMm, y + 30 * kMm, 6 * kMm, 30 * kMm), TOOL_MILL3));
    const CCurve* pSlot = doc.PageCurves()[1].get();
    EnterPieceSelection(doc);
    ASSERT_EQ(doc.PagePieces().size(), 2u);
    for (auto& pPiece : doc.PagePieces())
    {
        if (pPiece->GetFirstCurve() != pSlot)
            pPiece->m_nState = PIECE_SELECTED;
    }
    doc.AddFrameV1ToPieces();
    ASSERT_EQ(doc.PagePieces().size(), 1u) << "the frame takes the slot";
    EXPECT_FALSE(pSlot->m_bOutline);

    // "设置刀补" with both checks.
    EnterPieceSelection(doc);
    doc.ApplyToolCompensation(TRUE, TRUE);
    EXPECT_FALSE(pSlot->m_bOutline);
    EXPECT_EQ(pSlot->m_nComp, COMP_INSIDE);

    const CCurve* pFrame = doc.PagePieces()[0]->GetFirstCurve();
    ExpectTheSameJobThreeTimes(doc,
                               [&](const SJob& job)
                               {
                                   EXPECT_FALSE(pSlot->m_bOutline);
                                   EXPECT_EQ(pSlot->m_nComp, COMP_INSIDE);
                                   EXPECT_TRUE(pFrame->m_bOutline);
                                   EXPECT_EQ(NestingFaults(doc, job.records, NestingOf(doc)),
                                             std::vector<std::string>{});
                               });
    EXPECT_TRUE(m_messages.Texts().empty());
}

// ---- Random framed pages ---------------------------------------------------------------

enum class Variant
{
    V1,
    V2,
    V3,
};

BOOL FramePieces(CTAVIDoc& doc, Variant v)
{
    if (v == Variant::V1)
        return doc.AddFrameV1ToPieces();
    if (v == Variant::V2)
        return doc.AddFrameV2ToPieces();
    return doc.AddFrameV3ToPieces();
}

BOOL FrameCurves(CTAVIDoc& doc, Variant v)
{
    if (v == Variant::V1)
        return doc.AddFrameV1();
    if (v == Variant::V2)
        return doc.AddFrameV2();
    return doc.AddFrameV3();
}

// The builders of the variant, as the frame command runs them on a piece.
int RunBuilders(CPiece& piece, Variant v)
{
    if (v == Variant::V1)
    {
        const int nResult = piece.CreateOutlineV1();
        if (nResult == 0)
            piece.AddLocatingBoxesV1();
        return nResult;
    }
    return v == Variant::V2 ? piece.CreateOutlineV2() : piece.CreateOutlineV3();
}

// The page as a frame command around the selected pieces or curves finds it, for the
// reference.
frame_reference::SPage ReferencePage(const CTAVIDoc& doc, bool bAroundPieces,
                                     std::vector<const CCurve*>& own)
{
    using frame_reference::Grouped;
    frame_reference::SPage page;
    own.clear();
    for (const auto& pPiece : doc.PagePieces())
    {
        const bool bOwn = bAroundPieces && pPiece->m_nState == PIECE_SELECTED;
        if (!bOwn)
            page.pieces.emplace_back();
        for (const auto& pCurve : pPiece->m_arrCurves)
        {
            if (bOwn)
                own.push_back(pCurve.get());
            else
                page.pieces.back().push_back(Grouped(*pCurve));
        }
    }
    for (const auto& pCurve : doc.PageCurves())
    {
        if (!bAroundPieces && pCurve->m_bSelected)
            own.push_back(pCurve.get());
        else
            page.loose.push_back(Grouped(*pCurve));
    }
    for (const CCurve* pCurve : own)
        page.own.push_back(Grouped(*pCurve));
    return page;
}

class CRandomPage
{
public:
    CRandomPage(unsigned nSeed, bool bNarrow) : m_rng(nSeed), m_bNarrow(bNarrow) {}

    // Builds a page, frames it and perhaps merges, frames again and clicks; the steps taken
    // are described in m_strSteps.
    void Make(CTAVIDoc& doc)
    {
        RandomSettings();
        AddPieces(doc);
        EnterPieceSelection(doc);
        FrameOnce(doc);
        if (Chance(2))
        {
            if (doc.m_nMode != MODE_SEL_PIECE)
                EnterPieceSelection(doc);
            if (SelectFramedAndOthers(doc))
            {
                const Variant v = PickVariant();
                m_strSteps += " merged and framed again " + Name(v);
                Frame(doc, v, true, [&] { return FramePieces(doc, v); });
            }
        }
        if (Chance(2))
        {
            // "设置刀补" with both checks: piece selection, then the compensation.
            EnterPieceSelection(doc);
            doc.ApplyToolCompensation(TRUE, TRUE);
            m_bCompensated = true;
            m_strSteps += " compensated";
        }
        if (Chance(2))
        {
            if (doc.m_nMode != MODE_SEL_PIECE)
                EnterPieceSelection(doc);
            if (!doc.PagePieces().empty())
            {
                const std::size_t k = Pick(doc.PagePieces().size());
                m_bClicked = ClickPiece(doc, *doc.PagePieces()[k]);
                m_strSteps += m_bClicked ? " clicked" : " missed";
            }
        }
    }

    std::string m_strSteps;
    bool m_bClicked = false;
    bool m_bCompensated = false;
    std::vector<CPoint> m_aFrameStarts; // of every frame built
    int m_nFrameTries = 0;              // frame commands whose builders built a frame
    int m_nRefused = 0;                 // of them, refused by the command
    std::vector<std::string> m_aReferenceFaults;

private:
    int Between(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rng); }
    std::size_t Pick(std::size_t n)
    {
        return static_cast<std::size_t>(Between(0, static_cast<int>(n) - 1));
    }
    bool Chance(int n) { return Between(1, n) == 1; }
    Variant PickVariant() { return static_cast<Variant>(Between(0, 2)); }
    static std::string Name(Variant v)
    {
        return v == Variant::V1 ? "V1" : (v == Variant::V2 ? "V2" : "V3");
    }

    void RandomSettings()
    {
        g_Settings.m_nDirllerDimension = Chance(2) ? 300 : 600;
        g_FrameV1 = FrameParamsV1();
        g_FrameV1.nBoxSide = static_cast<FrameSide>(Between(0, 4));
        g_FrameV1.nNotchSide = static_cast<FrameSide>(Between(0, 4));
        // Far boxes lie beyond most frames, which are then refused; near ones inside. Boxes
        // 27 mm from the border cut into the piece at a 30 mm margin; 5 mm from it they lie
        // in the band.
        g_FrameV1.dBoxFromCentre = Chance(4) ? 312.5 : 20.0;
        g_FrameV1.dBoxFromBorder = Chance(4) ? 27.0 : 5.0;
        g_FrameV2 = FrameParamsV2();
        g_FrameV2.dBoxDy = Chance(4) ? 160.0 : 30.0;
        g_FrameV3 = FrameParamsV3();
        if (m_bNarrow)
            NarrowMargins();
    }

    // Margins of 0 to 3 mm put the frame's edges on or near the outline, and a gap as wide as
    // the right margin puts them on the next piece's outline. Mostly with square corners, no
    // notches and V2's slots in a margin wide enough, so that the frames touch the outline;
    // now and then a rounded corner or notches that cut into it, and the frame is refused. A
    // V1 frame drawn clockwise from its left edge starts on the outline.
    void NarrowMargins()
    {
        const double aMargins[] = {0.0, 0.5, 1.5, 3.0};
        auto margin = [&] { return aMargins[Pick(std::size(aMargins))]; };
        g_FrameV1.dMarginLeft = Chance(2) ? 0.0 : margin();
        g_FrameV1.dMarginRight = margin();
        g_FrameV1.dMarginTop = margin();
        g_FrameV1.dMarginBottom = margin();
        g_FrameV1.bRoundLT = Chance(4);
        g_FrameV1.bRoundLB = Chance(4);
        g_FrameV1.bRoundRT = Chance(4);
        g_FrameV1.bRoundRB = Chance(4);
        g_FrameV1.bClockwise = !Chance(4);
        if (!Chance(4))
            g_FrameV1.nNotchSide = FRAME_SIDE_NONE;
        // No box fits in so narrow a band.
        if (!Chance(4))
            g_FrameV1.nBoxSide = FRAME_SIDE_NONE;
        g_FrameV2.dMarginLeft = Chance(4) ? margin() : 30.0;
        g_FrameV2.dMarginRight = margin();
        g_FrameV2.dMarginTop = margin();
        g_FrameV2.dMarginBottom = margin();
        g_FrameV2.dRadiusRT = Chance(4) ? 10.0 : 0.0;
        g_FrameV2.dRadiusRB = Chance(4) ? 10.0 : 0.0;
        // The boxes, 30 mm from the frame's left edge, fit only in the wide left band.
        if (g_FrameV2.dMarginLeft < 30.0)
            g_FrameV2.dBoxDx = 0;
        g_FrameV3.dMarginLeft = margin();
        g_FrameV3.dMarginRight = margin();
        g_FrameV3.dMarginTop = margin();
        g_FrameV3.dMarginBottom = margin();
        g_FrameV3.bRoundRT = Chance(4);
        g_FrameV3.bRoundRB = Chance(4);
        m_nTouchGap = static_cast<int>(g_FrameV1.dMarginRight * kMm);
    }

    // One to four pieces in a row, with holes, slots, drill holes and pen lines inside, gaps
    // that a frame's margin may or may not bridge, a small loose square now and then, and
    // the list in drawing order or shuffled.
    void AddPieces(CTAVIDoc& doc)
    {
        CCurveList& curves = doc.PageCurves();
        const int nPieces = Between(1, 4);
        int x = 100 * kMm;
        m_aSpans.clear();
        for (int p = 0; p < nPieces; ++p)
        {
            const int w = Between(40, 180) * kMm;
            const int h = Between(40, 160) * kMm;
            const int y = (300 + Between(0, 60)) * kMm;
            curves.push_back(NewCurve(Rect(x, y, w, h), TOOL_MILL3));
            if (Chance(5))
            {
                // Drawn twice, as imports often give it: from another corner, or backwards.
                CPointArray twice = Rect(x, y, w, h);
                twice.pop_back();
                std::rotate(twice.begin(), twice.begin() + Between(0, 3), twice.end());
                if (Chance(2))
                    std::reverse(twice.begin(), twice.end());
                twice.push_back(twice.front());
                curves.push_back(NewCurve(twice, TOOL_MILL3));
            }
            const int nInner = Between(0, 3);
            for (int i = 0; i < nInner; ++i)
            {
                const int ix = x + Between(5, w / kMm - 30) * kMm;
                const int iy = y + Between(5, h / kMm - 30) * kMm;
                switch (Between(0, 3))
                {
                case 0:
                {
                    // 10 mm holes are too small to be outer contours, 25 mm ones and
                    // 65 × 9 mm strips are not.
                    const int nKind = Between(0, m_bNarrow ? 2 : 1);
                    const int sw = (nKind == 0 ? 10 : (nKind == 1 ? 25 : 65)) * kMm;
                    const int sh = (nKind == 0 ? 10 : (nKind == 1 ? 25 : 9)) * kMm;
                    curves.push_back(
                        NewCurve(Rect(ix, iy, sw, sh), Between(TOOL_MILL3, TOOL_MILL5)));
                    break;
                }
                case 1:
                    curves.push_back(NewCurve({{ix, iy}, {ix + 20 * kMm, iy}}, TOOL_MILL4));
                    break;
                case 2:
                    curves.push_back(NewCurve({{ix, iy}}, TOOL_DRILL));
                    break;
                default:
                    curves.push_back(NewCurve({{ix, iy}, {ix, iy + 20 * kMm}}, TOOL_PEN));
                    break;
                }
            }
            m_aSpans.push_back({x, x + w});
            const int aGaps[] = {5 * kMm, 300, 15 * kMm, 40 * kMm, 80 * kMm, m_nTouchGap};
            x += w + aGaps[Pick(std::size(aGaps) - (m_nTouchGap >= 0 ? 0 : 1))];
        }
        if (Chance(4))
            curves.push_back(NewCurve(Rect(x, 300 * kMm, 10 * kMm, 10 * kMm), TOOL_MILL3));
        if (Chance(2))
            std::shuffle(curves.begin(), curves.end(), m_rng);
    }

    // Each piece selected with even odds, at least one.
    bool SelectSomePieces(CTAVIDoc& doc)
    {
        CPieceList& pieces = doc.PagePieces();
        if (pieces.empty())
            return false;
        doc.ClearPieceSelection();
        for (auto& pPiece : pieces)
            pPiece->m_nState = Chance(2) ? PIECE_SELECTED : PIECE_NORMAL;
        pieces[Pick(pieces.size())]->m_nState = PIECE_SELECTED;
        return true;
    }

    // The framed piece and, with even odds each, the others, at least one of them when
    // there are others.
    bool SelectFramedAndOthers(CTAVIDoc& doc)
    {
        CPieceList& pieces = doc.PagePieces();
        auto itFramed = std::find_if(pieces.begin(), pieces.end(),
                                     [&](const auto& p) { return p.get() == m_pFramed; });
        if (itFramed == pieces.end())
            return false;
        doc.ClearPieceSelection();
        std::vector<CPiece*> others;
        for (auto& pPiece : pieces)
        {
            if (pPiece.get() != m_pFramed)
                others.push_back(pPiece.get());
        }
        for (CPiece* pOther : others)
            pOther->m_nState = Chance(2) ? PIECE_SELECTED : PIECE_NORMAL;
        if (!others.empty())
            others[Pick(others.size())]->m_nState = PIECE_SELECTED;
        m_pFramed->m_nState = PIECE_SELECTED;
        return true;
    }

    // Runs a frame command and notes the start of the frame it built: a piece's first curve
    // that was not on the page before. The reference checks the frame the builders give:
    // built, it keeps out of its piece; refused, it would not.
    template <class Command>
    void Frame(CTAVIDoc& doc, Variant v, bool bAroundPieces, Command command)
    {
        std::vector<const CCurve*> own;
        const frame_reference::SPage page = ReferencePage(doc, bAroundPieces, own);
        const frame_reference::SFrame trial =
            own.empty() ? frame_reference::SFrame{}
                        : frame_reference::BuildAround(own, [v](CPiece& piece)
                                                       { return RunBuilders(piece, v); });
        std::vector<const CCurve*> before;
        for (const auto& pCurve : doc.PageCurves())
            before.push_back(pCurve.get());
        for (const auto& pPiece : doc.PagePieces())
            for (const auto& pCurve : pPiece->m_arrCurves)
                before.push_back(pCurve.get());
        const BOOL bBuilt = command();
        for (const auto& pPiece : doc.PagePieces())
        {
            const CCurve* pFirst = pPiece->GetFirstCurve();
            if (std::find(before.begin(), before.end(), pFirst) == before.end() &&
                !pFirst->Pts().empty())
            {
                m_aFrameStarts.push_back(pFirst->Pts().front());
                // The frame is the one the builders give around the curves themselves.
                if (pFirst->Pts() != trial.frame)
                    m_aReferenceFaults.push_back("the frame differs from the builders'");
            }
        }
        if (trial.frame.empty())
            return;
        ++m_nFrameTries;
        // A margin of half a unit either side of the tolerance, for the sampling.
        if (bBuilt)
        {
            const std::string strWhy = frame_reference::FirstIntrusion(trial, page, 4.5);
            if (!strWhy.empty())
                m_aReferenceFaults.push_back("built, but " + strWhy);
        }
        else
        {
            ++m_nRefused;
            if (frame_reference::FirstIntrusion(trial, page, 3.5).empty())
                m_aReferenceFaults.push_back("refused, but it keeps out of its piece");
        }
    }

    void FrameOnce(CTAVIDoc& doc)
    {
        const Variant v = PickVariant();
        if (Chance(2))
        {
            if (!SelectSomePieces(doc))
                return;
            m_strSteps += "framed " + Name(v) + " around pieces";
            Frame(doc, v, true, [&] { return FramePieces(doc, v); });
            const CPieceList& pieces = doc.PagePieces();
            const auto it =
                std::find_if(pieces.begin(), pieces.end(),
                             [](const auto& p) { return p->m_nState == PIECE_SELECTED; });
            m_pFramed = it == pieces.end() ? nullptr : it->get();
            return;
        }
        // Around the curves of a run of neighbouring pieces, in curve selection.
        EnterCurveSelection(doc);
        const std::size_t a = Pick(m_aSpans.size());
        const std::size_t b = a + Pick(m_aSpans.size() - a);
        for (auto& pCurve : doc.PageCurves())
        {
            pCurve->CalcBoundingBox();
            pCurve->m_bSelected =
                pCurve->m_nMinX >= m_aSpans[a].first && pCurve->m_nMaxX <= m_aSpans[b].second;
        }
        m_strSteps += "framed " + Name(v) + " around curves";
        const std::size_t nBefore = doc.PagePieces().size();
        Frame(doc, v, false, [&] { return FrameCurves(doc, v); });
        m_pFramed = doc.PagePieces().size() > nBefore ? doc.PagePieces().back().get() : nullptr;
        // The view shows a V1 or V2 frame in piece selection at once; V3 stays in curve
        // selection.
        if (v != Variant::V3)
            EnterPieceSelection(doc);
    }

    std::mt19937 m_rng;
    bool m_bNarrow;                            // frames with margins of 0 to 3 mm
    std::vector<std::pair<int, int>> m_aSpans; // each piece's x range
    int m_nTouchGap = -1;                      // a gap as wide as a frame's margin, or −1
    CPiece* m_pFramed = nullptr;
};

// Whether a contour of the page lies in another with one of its points on that one's edge:
// the case where a point test alone cannot tell them apart.
bool HasContourOnAnothersEdge(const SNesting& nesting)
{
    const auto& cand = nesting.cand;
    for (std::size_t b = 0; b < cand.size(); ++b)
        for (std::size_t a = 0; a < cand.size(); ++a)
            if (nesting.abInner[b][a] &&
                !std::all_of(cand[b]->Pts().begin(), cand[b]->Pts().end(),
                             [&](const CPoint& pt) { return cand[a]->PointInPolygon(pt.x, pt.y); }))
                return true;
    return false;
}

struct SRandomRun
{
    int nFirstDiffers = 0;
    int nLaterDiffer = 0;
    int nNestingFaults = 0;
    int nClicked = 0;
    int nFramed = 0;
    int nCompensated = 0;
    int nOnAnothersEdge = 0;
    int nFrameTries = 0; // frame commands whose builders built a frame
    int nRefused = 0;    // of them, refused as cutting into their piece
    std::vector<std::string> failures;
};

// Prepares each of nPages random framed pages three times.
SRandomRun RunRandomPages(int nPages, unsigned nSeedBase, bool bNarrow)
{
    SRandomRun run;
    for (int nPage = 0; nPage < nPages; ++nPage)
    {
        CTAVIDoc doc;
        CRandomPage page(static_cast<unsigned>(nPage) * 7919u + nSeedBase, bNarrow);
        page.Make(doc);
        run.nClicked += page.m_bClicked;
        run.nFramed += !page.m_aFrameStarts.empty();
        run.nCompensated += page.m_bCompensated;
        run.nFrameTries += page.m_nFrameTries;
        run.nRefused += page.m_nRefused;
        for (const std::string& f : page.m_aReferenceFaults)
            run.failures.push_back("page " + std::to_string(nPage) + ": " + page.m_strSteps +
                                   "; the reference: " + f);
        const SJob first = Prepare(doc);
        const SNesting nesting = NestingOf(doc);
        std::vector<std::string> wrong = NestingFaults(doc, first.records, nesting);
        run.nOnAnothersEdge += HasContourOnAnothersEdge(nesting);
        const SJob second = Prepare(doc);
        const SJob third = Prepare(doc);
        for (const SJob* pJob : {&first, &second, &third})
        {
            if (pJob->nResult != JOB_READY)
                wrong.push_back("result " + std::to_string(pJob->nResult));
        }
        if (!(first == second))
            ++run.nFirstDiffers;
        if (!(second == third))
            ++run.nLaterDiffer;
        if (!wrong.empty())
            ++run.nNestingFaults;
        if (!(first == second) || !(second == third) || !wrong.empty())
        {
            std::string s = "page " + std::to_string(nPage) + ": " + page.m_strSteps;
            for (const std::string& w : wrong)
                s += "; " + w;
            run.failures.push_back(s);
        }
    }
    return run;
}

void ExpectEveryJobTheSame(const SRandomRun& run, int nPages)
{
    ::testing::Test::RecordProperty("frames_built_by_the_builders", run.nFrameTries);
    ::testing::Test::RecordProperty("frames_refused", run.nRefused);
    // The reference saw frames both built and refused.
    EXPECT_GT(run.nRefused, 0);
    EXPECT_GT(run.nFrameTries - run.nRefused, nPages / 3);
    EXPECT_EQ(run.nFirstDiffers, 0) << "of " << nPages << " pages";
    EXPECT_EQ(run.nLaterDiffer, 0) << "of " << nPages << " pages";
    EXPECT_EQ(run.nNestingFaults, 0) << "of " << nPages << " pages";
    for (std::size_t i = 0; i < std::min<std::size_t>(run.failures.size(), 10); ++i)
        ADD_FAILURE() << run.failures[i];
}

// Random framed pages, each prepared three times: the three jobs are the same, and the
// inner contours of each job are cut before their outer contours.
TEST_F(FramedJobTest, RandomFramedPagesGiveTheSameJobAtEveryPreparation)
{
    constexpr int kPages = 300;
    const SRandomRun run = RunRandomPages(kPages, 17u, false);
    ExpectEveryJobTheSame(run, kPages);
    // The pages did take the paths the test is about.
    EXPECT_GT(run.nClicked, kPages / 5);
    EXPECT_GT(run.nFramed, kPages / 2);
    EXPECT_GT(run.nCompensated, kPages / 3);
}

// The same with margins of 0 to 3 mm, and gaps between the pieces as wide as a margin:
// frames whose edges run along their own outline or a neighbour's.
TEST_F(FramedJobTest, RandomPagesFramedWithNarrowMarginsGiveTheSameJobAtEveryPreparation)
{
    constexpr int kPages = 300;
    const SRandomRun run = RunRandomPages(kPages, 29u, true);
    ExpectEveryJobTheSame(run, kPages);
    EXPECT_GT(run.nOnAnothersEdge, kPages / 20) << "pages with a contour on another's edge";
    EXPECT_GT(run.nFramed, kPages / 3);
    EXPECT_GT(run.nCompensated, kPages / 3);
}
} // namespace
