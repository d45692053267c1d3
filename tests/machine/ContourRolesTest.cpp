// Which contour lies in which, which piece it joins and which side it is compensated on follow
// one rule at every step: building the pieces, the compensation command and every job give a
// page's contours the same roles, whatever the order of the list, the point a contour starts
// at or the way it runs.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/DocTestUtil.h"
#include "document/TAVIDoc.h"
#include "geometry/MachineSegment.h"
#include "machine/JobPrepare.h"
#include "platform/Archive.h"
#include "platform/MessageBox.h"
#include "support/FrameSettingsScope.h"
#include "support/MachineSettingsScope.h"

namespace
{
using CPoints = std::vector<CPoint>;

// A closed axis rectangle from its corner (x0, y0) to (x1, y1).
CPoints Box(int x0, int y0, int x1, int y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

CPoints Closed(CPoints pts)
{
    pts.push_back(pts.front());
    return pts;
}

// A closed rectangle with rounded corners of radius r, each corner in n steps.
CPoints RoundedBox(int x0, int y0, int x1, int y1, int r, int n)
{
    CPoints pts;
    const int aCentre[4][2] = {
        {x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int c = 0; c < 4; ++c)
    {
        for (int i = 0; i <= n; ++i)
        {
            const double a = 3.1415926535 * 0.5 * (c - 1 + static_cast<double>(i) / n);
            pts.push_back(CPoint(aCentre[c][0] + static_cast<int>(std::lround(r * std::cos(a))),
                                 aCentre[c][1] + static_cast<int>(std::lround(r * std::sin(a)))));
        }
    }
    return Closed(pts);
}

// The start step of a contour taken only as drawn.
constexpr std::size_t kAsDrawn = 0;

// The same closed contour from every nStep-th point, each way round; only as drawn for
// kAsDrawn.
std::vector<CPoints> Starts(const CPoints& closed, std::size_t nStep = 1)
{
    if (nStep == kAsDrawn)
        return {closed};
    CPoints ring(closed.begin(), closed.end() - 1);
    std::vector<CPoints> v;
    for (bool bReversed : {false, true})
    {
        CPoints r = ring;
        if (bReversed)
            std::reverse(r.begin(), r.end());
        for (std::size_t k = 0; k < r.size(); k += nStep)
        {
            CPoints s = r;
            std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(k), s.end());
            v.push_back(Closed(s));
        }
    }
    return v;
}

// A contour the row asks nothing of.
constexpr int kAny = -1;

struct SContour
{
    CPoints pts;
    // The contour whose piece holds this one, by its place in the row; itself for an outer
    // contour, or kAny.
    int nPiece;
    std::size_t nStartStep = 1; // every start point, every nStep-th, or kAsDrawn
};

struct SRow
{
    const char* pszName;
    std::vector<SContour> contours;
};

// Names a contour on the page by its place in the row.
int Label(const CCurve& c)
{
    return c.m_nSrcIndex;
}

const CPiece* PieceOf(const CTAVIDoc& doc, int nLabel)
{
    for (const auto& pPiece : doc.PagePieces())
    {
        for (const auto& pCurve : pPiece->m_arrCurves)
        {
            if (Label(*pCurve) == nLabel)
                return pPiece.get();
        }
    }
    return nullptr;
}

const CCurve* CurveOf(const CTAVIDoc& doc, int nLabel)
{
    for (const auto& pCurve : doc.PageCurves())
    {
        if (Label(*pCurve) == nLabel)
            return pCurve.get();
    }
    for (const auto& pPiece : doc.PagePieces())
    {
        for (const auto& pCurve : pPiece->m_arrCurves)
        {
            if (Label(*pCurve) == nLabel)
                return pCurve.get();
        }
    }
    return nullptr;
}

// The job's copy of a curve: the job's curves are the page's, in the page's order.
const CCurve& JobCurveOf(const CTAVIDoc& doc, int nLabel)
{
    const CCurveList& page = doc.PageCurves();
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        if (Label(*page[i]) == nLabel)
            return *doc.m_arrOutCurves.at(i);
    }
    throw std::out_of_range("no such curve");
}

// The record at which the job starts milling the path of a curve, or −1.
long FirstRecordOf(const std::vector<MachineSegment>& job, const CCurve& c)
{
    const CPointArray& path = c.m_nComp != COMP_NONE ? c.CompPts() : c.Pts();
    if (path.empty())
        return -1;
    for (std::size_t i = 0; i + 1 < job.size(); ++i)
    {
        if (job[i].cType == SEG_MOVE && job[i].nX == path.front().x * 4 &&
            job[i].nY == path.front().y * 4 &&
            job[i + 1].cType == static_cast<char>('0' + c.m_nTool))
            return static_cast<long>(i);
    }
    return -1;
}

class ContourRolesTest : public ::testing::Test
{
protected:
    CMachineSettingsScope m_machine;
    CFrameSettingsScope m_frames{400}; // a 4 mm cutter
    CMessageBoxRecorder m_messages;
};

// Every contour of the row where the row puts it: grouped as built (pieces stand), after the
// compensation command (with its sides), and in the job (the page keeps the job's flags).
void ExpectRoles(const CTAVIDoc& doc, const SRow& row, bool bGrouped, bool bCompensated)
{
    for (std::size_t i = 0; i < row.contours.size(); ++i)
    {
        const int nLabel = static_cast<int>(i);
        if (row.contours[i].nPiece == kAny)
            continue;
        const bool bOuter = row.contours[i].nPiece == nLabel;
        SCOPED_TRACE("contour " + std::to_string(i));
        const CCurve* pCurve = CurveOf(doc, nLabel);
        ASSERT_NE(pCurve, nullptr);
        EXPECT_EQ(pCurve->m_bOutline != FALSE, bOuter);
        if (bGrouped)
        {
            const CPiece* pPiece = PieceOf(doc, nLabel);
            ASSERT_NE(pPiece, nullptr) << "in no piece";
            EXPECT_EQ(Label(*pPiece->GetFirstCurve()), row.contours[i].nPiece);
        }
        if (bCompensated)
        {
            EXPECT_EQ(pCurve->m_nComp, bOuter ? COMP_OUTSIDE : COMP_INSIDE);
        }
    }
}

void CheckRow(const SRow& row, const std::vector<CPoints>& variant,
              const std::vector<std::size_t>& order, bool bSameJob)
{
    CTAVIDoc doc;
    for (std::size_t k : order)
    {
        doc.PageCurves().push_back(NewCurve(variant[k], TOOL_MILL3));
        doc.PageCurves().back()->m_nSrcIndex = static_cast<int>(k);
    }
    {
        SCOPED_TRACE("built");
        doc.BuildPieces();
        ExpectRoles(doc, row, true, false);
    }
    // Nothing moves a drawn point, which would move the contour in or out of another.
    auto expectAsDrawn = [&]
    {
        for (std::size_t k = 0; k < variant.size(); ++k)
        {
            const CCurve* pCurve = CurveOf(doc, static_cast<int>(k));
            ASSERT_NE(pCurve, nullptr);
            EXPECT_TRUE(pCurve->Pts() == variant[k]) << "contour " << k << " moved";
        }
    };
    {
        SCOPED_TRACE("compensated");
        doc.ApplyToolCompensation(TRUE, TRUE);
        ExpectRoles(doc, row, true, true);
        expectAsDrawn();
    }
    std::vector<MachineSegment> first;
    for (int nJob = 0; nJob < (bSameJob ? 3 : 1); ++nJob)
    {
        SCOPED_TRACE("job " + std::to_string(nJob + 1));
        ASSERT_EQ(PrepareMachineData(doc, 0, 0, FALSE), JOB_READY);
        ExpectRoles(doc, row, false, true);
        expectAsDrawn();
        if (nJob == 0)
            first = g_arrSegments;
        else
            EXPECT_TRUE(g_arrSegments == first);
        // An inner cut is milled before the contour whose piece holds it.
        for (std::size_t i = 0; i < row.contours.size(); ++i)
        {
            const int nOuter = row.contours[i].nPiece;
            if (nOuter == static_cast<int>(i) || nOuter == kAny)
                continue;
            const long nInner = FirstRecordOf(g_arrSegments, JobCurveOf(doc, static_cast<int>(i)));
            const long nOuterAt = FirstRecordOf(g_arrSegments, JobCurveOf(doc, nOuter));
            EXPECT_GE(nInner, 0);
            EXPECT_LT(nInner, nOuterAt) << "contour " << i << " is cut after its outer contour";
        }
    }
}

TEST_F(ContourRolesTest, EveryOrderStartAndDirectionGivesTheSameRoles)
{
    const CPoints aL =
        Closed({{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}});
    const CPoints aU = Closed({{0, 0},
                               {6000, 0},
                               {6000, 6000},
                               {4000, 6000},
                               {4000, 2000},
                               {2000, 2000},
                               {2000, 6000},
                               {0, 6000}});
    // Simplifying merges its three short segments at (2010, 1990), and the edge from
    // (1990, 2500) would run 9 units into the L's notch.
    const CPoints aPocket =
        Closed({{1990, 2500}, {1990, 1990}, {2010, 1990}, {2010, 1975}, {2500, 1975}, {500, 500}});
    const CPoints aTwin = RoundedBox(0, 0, 5000, 3000, 40, 6);
    // Flush with the outer rectangle's right edge, a zero-width spike 5 units beyond it.
    const CPoints aSpiked = Closed({{11720, 1000},
                                    {17440, 1000},
                                    {17440, 3520},
                                    {17445, 3520},
                                    {17440, 3520},
                                    {17440, 6040},
                                    {11720, 6040}});
    // Its middle pentagon winds twice: inside by the winding number, outside by even-odd.
    const CPoints aStar =
        Closed({{20000, 30000}, {14122, 11910}, {29511, 23090}, {10489, 23090}, {25878, 11910}});
    // Across the open top of the U's slot, dy above it: the bridge meets no edge of the U.
    auto bridge = [](int dy)
    {
        return Closed({{2000, 6000 + dy},
                       {4000, 6000 + dy},
                       {5000, 5000},
                       {5000, 1000},
                       {1000, 1000},
                       {1000, 5000}});
    };
    const SRow rows[] = {
        {"a square in the notch of an L", {{aL, 0}, {Box(2000, 2000, 3200, 3200), 1}}},
        {"and a rectangle sharing the square's right edge",
         {{aL, 0}, {Box(2000, 2000, 3200, 3200), 1}, {Box(3200, 2000, 3800, 3200), 2}}},
        {"a piece filling a U's slot", {{aU, 0}, {Box(2000, 2000, 4000, 5000), 1}}},
        {"a triangle whose first points lie on a slit",
         {{Closed({{-100, -100}, {2000, 2000}, {4100, 4100}, {2000, 2000}}), kAny},
          {Closed({{0, 0}, {1000, 1000}, {2000, 2000}, {4000, 0}}), 1}}},
        {"a rectangle twice", {{Box(0, 0, 4000, 3000), 0}, {Box(0, 0, 4000, 3000), 1}}},
        {"beside two copies of a rectangle",
         {{Box(4000, 0, 8000, 3000), 0}, {Box(0, 0, 4000, 3000), 1}, {Box(0, 0, 4000, 3000), 2}}},
        {"a rectangle on the bottom edge of an F",
         {{Closed({{0, 3}, {0, 0}, {8000, 0}, {8000, 4000}, {0, 4000}}), 0},
          {Box(2000, 0, 6000, 2000), 0}}},
        {"198 x 62 mm rounded rectangles with 1 and 4 mm corners",
         {{RoundedBox(0, 0, 7920, 2480, 40, 6), 0, 4},
          {RoundedBox(0, 0, 7920, 2480, 160, 6), 0, 4}}},
        {"a pocket 10 units from the notch of an L", {{aL, 0}, {aPocket, 0}}},
        {"a rectangle with 1 mm corners twice", {{aTwin, 0, kAsDrawn}, {aTwin, 1}}},
        {"a rectangle with a spike on the edge of another",
         {{Box(10720, 0, 17440, 7040), 0}, {aSpiked, 1}}},
        {"a square in the middle of a pentagram",
         {{aStar, 0}, {Box(19500, 19500, 20500, 20500), 0}}},
        {"a contour bridging a U's slot 3 units above it", {{aU, 0}, {bridge(3), 1}}},
        {"a contour bridging a U's slot at its ends", {{aU, 0}, {bridge(0), 1}}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.pszName);
        const bool bSameJob = std::string(row.pszName).rfind("beside", 0) == 0;
        std::vector<std::vector<CPoints>> starts;
        for (const SContour& c : row.contours)
            starts.push_back(Starts(c.pts, c.nStartStep));
        // Every start and direction of every contour, each in every list order.
        std::vector<std::size_t> pick(starts.size(), 0);
        const bool bFailedBefore = HasFailure();
        for (bool bMore = true; bMore && (bFailedBefore || !HasFailure());)
        {
            std::vector<CPoints> variant;
            std::ostringstream os;
            for (std::size_t i = 0; i < starts.size(); ++i)
            {
                variant.push_back(starts[i][pick[i]]);
                os << "contour " << i << " variant " << pick[i] << "; ";
            }
            std::vector<std::size_t> order(starts.size());
            std::iota(order.begin(), order.end(), 0);
            do
            {
                std::ostringstream os2;
                for (std::size_t k : order)
                    os2 << k;
                SCOPED_TRACE(os.str() + "order " + os2.str());
                CheckRow(row, variant, order, bSameJob);
            } while (std::next_permutation(order.begin(), order.end()) &&
                     (bFailedBefore || !HasFailure()));
            bMore = false;
            for (std::size_t i = 0; i < pick.size() && !bMore; ++i)
            {
                if (++pick[i] < starts[i].size())
                    bMore = true;
                else
                    pick[i] = 0;
            }
        }
    }
    EXPECT_TRUE(m_messages.Texts().empty());
}

// What "设置刀补" and the job after it give a page: every curve's points, side and path,
// whatever the curves' order, and the job's records.
struct SCompensated
{
    std::vector<std::string> curves;
    std::vector<MachineSegment> job;
};

SCompensated CompensateAndPrepare(CTAVIDoc& doc)
{
    EnterPieceSelection(doc);
    doc.ApplyToolCompensation(TRUE, TRUE);
    SCompensated result;
    for (const auto& pPiece : doc.PagePieces())
    {
        for (const auto& pCurve : pPiece->m_arrCurves)
        {
            std::ostringstream os;
            for (const CPoint& pt : pCurve->Pts())
                os << pt << ' ';
            os << "comp " << pCurve->m_nComp << ": ";
            for (const CPoint& pt : pCurve->CompPts())
                os << pt << ' ';
            result.curves.push_back(os.str());
        }
    }
    std::sort(result.curves.begin(), result.curves.end());
    EXPECT_EQ(PrepareMachineData(doc, 0, 0, FALSE), JOB_READY);
    result.job = g_arrSegments;
    return result;
}

// The clean-up the paths are worked out from leaves the points as drawn, so running the
// command again, or again on the project saved and opened (which forgets compensation),
// finds the same page and gives the same paths and the same job, from whichever point and
// either way round the contours are drawn.
TEST_F(ContourRolesTest, CompensatingAgainGivesTheSamePathsAndJob)
{
    struct SPage
    {
        const char* pszName;
        CPoints outer, inner;
    };
    const SPage pages[] = {
        {"a pocket 10 units from the notch of an L",
         Closed({{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}}),
         Closed(
             {{1990, 2500}, {1990, 1990}, {2010, 1990}, {2010, 1975}, {2500, 1975}, {500, 500}})},
        {"a rectangle with a spike on the edge of another", Box(10720, 0, 17440, 7040),
         Closed({{11720, 1000},
                 {17440, 1000},
                 {17440, 3520},
                 {17445, 3520},
                 {17440, 3520},
                 {17440, 6040},
                 {11720, 6040}})},
    };
    for (const SPage& page : pages)
    {
        SCOPED_TRACE(page.pszName);
        const std::vector<CPoints> outers = Starts(page.outer), inners = Starts(page.inner);
        const bool bFailedBefore = HasFailure();
        for (std::size_t k = 0; k < outers.size() * inners.size(); ++k)
        {
            const std::size_t nOuter = k / inners.size(), nInner = k % inners.size();
            SCOPED_TRACE("outer variant " + std::to_string(nOuter) + ", inner variant " +
                         std::to_string(nInner));
            CTAVIDoc doc;
            doc.PageCurves().push_back(NewCurve(outers[nOuter], TOOL_MILL3));
            doc.PageCurves().push_back(NewCurve(inners[nInner], TOOL_MILL3));
            const SCompensated once = CompensateAndPrepare(doc);
            ASSERT_EQ(once.curves.size(), 2u);
            {
                SCOPED_TRACE("twice");
                const SCompensated twice = CompensateAndPrepare(doc);
                EXPECT_EQ(twice.curves, once.curves);
                EXPECT_TRUE(twice.job == once.job);
            }
            {
                SCOPED_TRACE("saved and opened");
                const std::string strBytes = doc.SaveToBytes();
                CTAVIDoc opened;
                CArchive ar(strBytes);
                opened.Serialize(ar);
                const SCompensated reopened = CompensateAndPrepare(opened);
                EXPECT_EQ(reopened.curves, once.curves);
                EXPECT_TRUE(reopened.job == once.job);
            }
            if (!bFailedBefore && HasFailure())
                break;
        }
    }
    EXPECT_TRUE(m_messages.Texts().empty());
}
} // namespace
