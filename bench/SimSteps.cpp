// Walking a machine job in the simulation's 2-unit steps: jobs of 6,000 and 60,000 records
// of short and longer motions (the step count grows with the length drawn), to show that a
// step costs the same whatever the size of the job.
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "geometry/MachineSegment.h"
#include "machine/SimSteps.h"

namespace
{
constexpr double kPulsePerMm = 160.0;

// Curves of 30 records each after a move, every motion 0.5 to 5 mm long in any direction.
std::vector<MachineSegment> MakeJob(int nRecords)
{
    std::mt19937 rng(120);
    std::uniform_real_distribution<double> length(80.0, 800.0); // steps
    std::uniform_real_distribution<double> turn(-1.2, 1.2);
    std::vector<MachineSegment> job;
    job.reserve(static_cast<std::size_t>(nRecords));
    double x = 20000, y = 20000, dir = 0;
    for (int i = 0; i < nRecords; ++i)
    {
        MachineSegment seg;
        if (i % 30 == 0)
        {
            x = 20000 + (i / 30 % 50) * 3000;
            y = 20000 + (i / 1500) * 3000;
            seg.cType = SEG_MOVE;
        }
        else
        {
            dir += turn(rng);
            const double d = length(rng);
            x += d * std::cos(dir);
            y += d * std::sin(dir);
            seg.cType = i % 3 == 0 ? SEG_KNIFE : SEG_MILL3;
        }
        seg.nX = static_cast<std::int32_t>(x);
        seg.nY = static_cast<std::int32_t>(y);
        job.push_back(seg);
    }
    return job;
}

void BM_SimStepsOfAJob(benchmark::State& state)
{
    const std::vector<MachineSegment> job = MakeJob(static_cast<int>(state.range(0)));
    std::int64_t nSteps = 0;
    for (auto _ : state)
    {
        CSimStepper stepper(job, kPulsePerMm, kPulsePerMm);
        SimStep step;
        std::int64_t n = 0;
        while (stepper.Next(step))
        {
            benchmark::DoNotOptimize(step);
            ++n;
        }
        nSteps += n;
        state.counters["steps"] = static_cast<double>(n);
    }
    state.SetItemsProcessed(nSteps);
    state.counters["time_per_step"] = benchmark::Counter(
        static_cast<double>(nSteps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_SimStepsOfAJob)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);
