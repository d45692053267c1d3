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

// The same closed contour from every nStep-th point, each way round.
std::vector<CPoints> Starts(const CPoints& closed, std::size_t nStep = 1)
{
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
    std::size_t nStartStep = 1; // every start point, or every nStep-th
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
    {
        SCOPED_TRACE("compensated");
        doc.ApplyToolCompensation(TRUE, TRUE);
        ExpectRoles(doc, row, true, true);
    }
    std::vector<MachineSegment> first;
    for (int nJob = 0; nJob < (bSameJob ? 3 : 1); ++nJob)
    {
        SCOPED_TRACE("job " + std::to_string(nJob + 1));
        ASSERT_EQ(PrepareMachineData(doc, 0, 0, FALSE), JOB_READY);
        ExpectRoles(doc, row, false, true);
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
} // namespace
