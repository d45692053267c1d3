// The steps of the on-screen cutting simulation: 2-unit steps along every motion that is not
// a move, the last one ending on the motion's end point, in the order of the job.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "MotionTestUtil.h"
#include "geometry/GeomUtil.h"
#include "machine/SimSteps.h"

// Printing a step as its record index and two end points makes a failed comparison readable.
inline std::ostream& operator<<(std::ostream& os, const SimStep& s)
{
    return os << '#' << s.nIndex << " (" << s.nX0 << ',' << s.nY0 << ")-(" << s.nX1 << ',' << s.nY1
              << ')';
}

namespace
{
// Drains a stepper over the job, collecting each step until Next returns false. The defaults are
// 160 pulses per millimetre on both axes.
std::vector<SimStep> Walk(const std::vector<MachineSegment>& job, double dX = 160.0,
                          double dY = 160.0)
{
    CSimStepper stepper(job, dX, dY);
    std::vector<SimStep> steps;
    SimStep step;
    while (stepper.Next(step))
        steps.push_back(step);
    return steps;
}

// The walk written out as nested loops over records and steps, straight from the rule.
std::vector<SimStep> WalkByRule(const std::vector<MachineSegment>& job, double dX, double dY)
{
    std::vector<SimStep> steps;
    // Each motion runs from record i to record i + 1 and is skipped when its end record is a move.
    // So a job of fewer than two records gives no steps, and every step carries the index of its
    // start record.
    for (std::size_t i = 0; i + 1 < job.size(); ++i)
    {
        const MachineSegment& a = job[i];
        const MachineSegment& b = job[i + 1];
        if (b.cType == SEG_MOVE)
            continue;
        // Pulses become drawing units by 40 over the scale: 1600 pulses at 160 give 400 units.
        const double ax = a.nX * 40.0 / dX, ay = a.nY * 40.0 / dY;
        const double bx = b.nX * 40.0 / dX, by = b.nY * 40.0 / dY;
        const double dAngle = std::atan2(by - ay, bx - ax);
        const double dLength = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
        // Whole 2-unit steps, truncated: 400 units give 200, and 3 units give 1.
        const long long n = static_cast<long long>(dLength * 0.5);
        const int nIndex = static_cast<int>(i);
        const auto at = [&](long long k)
        {
            return CPoint(TruncToInt(ax + 2.0 * k * std::cos(dAngle)),
                          TruncToInt(ay + 2.0 * k * std::sin(dAngle)));
        };
        // With at most one whole step, the motion is a single step from start to end. So 3 units
        // give (0,0)-(3,0), and a drill hole of no length gives one step on the spot.
        if (n <= 1)
        {
            steps.push_back(
                {nIndex, TruncToInt(ax), TruncToInt(ay), TruncToInt(bx), TruncToInt(by)});
            continue;
        }
        // Each point is its exact position truncated toward zero, just as 1.75 and -1.75 units end
        // at 1 and -1.
        for (long long k = 0; k < n; ++k)
        {
            const CPoint p0 = at(k), p1 = at(k + 1);
            steps.push_back({nIndex, p0.x, p0.y, p1.x, p1.y});
        }
        // A last step joins the n-th point to the true end. For 400 units both are (400,0), so
        // that step has no length.
        const CPoint pn = at(n);
        steps.push_back({nIndex, pn.x, pn.y, TruncToInt(bx), TruncToInt(by)});
    }
    return steps;
}
} // namespace

// 160 steps per mm: four steps make one drawing unit.
TEST(SimStepsTest, TenMillimetresGoInTwoHundredStepsAndALastOneOnTheEndPoint)
{
    // The final move is skipped, so the 201 steps are 200 of 2 units and a last one on the end
    // point.
    const std::vector<MachineSegment> job = {Seg('M', 0, 0), Seg('2', 1600, 0), Seg('M', 1600, 0)};
    const std::vector<SimStep> steps = Walk(job);
    ASSERT_EQ(steps.size(), 201u);
    for (int k = 0; k < 200; ++k)
        EXPECT_EQ(steps[static_cast<std::size_t>(k)], (SimStep{0, 2 * k, 0, 2 * k + 2, 0}));
    EXPECT_EQ(steps.back(), (SimStep{0, 400, 0, 400, 0}));
}

TEST(SimStepsTest, ShortMotionsAreOneStepAndMovesAreNotShown)
{
    struct Case
    {
        const char* name;
        std::vector<MachineSegment> job;
        std::vector<SimStep> steps;
    } cases[] = {
        {"3 units", {Seg('M', 0, 0), Seg('3', 12, 0)}, {{0, 0, 0, 3, 0}}},
        {"a drill hole: no motion, one step on the spot",
         {Seg('M', 400, 400), Seg('7', 400, 400)},
         {{0, 100, 100, 100, 100}}},
        {"moves between curves are skipped",
         {Seg('M', 0, 0), Seg('2', 8, 0), Seg('M', 800, 800), Seg('2', 808, 800), Seg('M', 0, 0)},
         {{0, 0, 0, 2, 0}, {2, 200, 200, 202, 200}}},
        {"only the park move", {Seg('M', 4000, 0)}, {}},
        {"an empty job", {}, {}},
        {"a step ends where the truncation puts it",
         {Seg('M', 0, 0), Seg('0', 7, -7)},
         {{0, 0, 0, 1, -1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // In the third case each 8-pulse curve is 2 units, one step apiece, indexed 0 and 2 by
        // their start records. The motions ending on the moves at 1 and 3 give nothing.
        EXPECT_EQ(Walk(c.job), c.steps);
    }
}

TEST(SimStepsTest, StepsFollowEveryMotionAsTheRuleSays)
{
    // A fixed seed keeps the 20 random jobs the same on every run.
    std::mt19937 rng(20);
    std::uniform_int_distribution<int> coord(-12000, 12000);
    std::uniform_int_distribution<int> near(-30, 30);
    const char acTypes[] = {'M', '0', '1', '2', '3', '7'};
    for (int nJob = 0; nJob < 20; ++nJob)
    {
        std::vector<MachineSegment> job;
        for (int i = 0; i < 60; ++i)
        {
            const char cType = acTypes[static_cast<std::size_t>(rng() % std::size(acTypes))];
            // Short hops as well as long runs.
            const bool bShort = rng() % 3 == 0 && !job.empty();
            job.push_back(bShort ? Seg(cType, job.back().nX + near(rng), job.back().nY + near(rng))
                                 : Seg(cType, coord(rng), coord(rng)));
        }
        SCOPED_TRACE(nJob);
        // Even-numbered jobs use unequal, fractional scales, so each axis must convert with its
        // own factor.
        const double dX = nJob % 2 ? 160.0 : 123.7;
        const double dY = nJob % 2 ? 160.0 : 201.3;
        EXPECT_EQ(Walk(job, dX, dY), WalkByRule(job, dX, dY));
    }
}
