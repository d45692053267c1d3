// Uploads a full job of 50,000 records to the controller simulator over loopback: five
// headers, 429 acknowledged chunks and the run command.
#include <vector>

#include <benchmark/benchmark.h>

#include "geometry/Settings.h"
#include "machine/JobUpload.h"
#include "machine/MyEth.h"
#include "tools/sim/ControllerSim.h"

namespace
{
void BM_UploadFullJob(benchmark::State& state)
{
    CControllerSim sim;
    // Without a listening simulator the benchmark is skipped rather than timed.
    if (!sim.Start())
    {
        state.SkipWithError("the simulator cannot listen on 127.0.0.1");
        return;
    }
    g_Settings.m_dwMachineIP = 0x0100007Fu; // 127.0.0.1
    g_Settings.m_nConnectVia = LINK_ETHERNET;
    // Uploads go to the simulator's port during the run. The usual machine port is set back after
    // the loop, before the simulator stops.
    g_MyEth.SetPortForTest(sim.Port());

    std::vector<JobRecord> job;
    job.reserve(kMaxJobRecords);
    // Every 50th record is of type 'M' and the rest '2'. x advances 16 per record, and y wraps
    // every 1000 records.
    for (int i = 0; i < kMaxJobRecords; ++i)
        job.push_back(MakeJobRecord(i * 16, (i % 1000) * 16, 3, 20, i % 50 == 0 ? 'M' : '2'));

    for (auto _ : state)
    {
        // Any non-zero result ends the run with an error instead of timing a failed upload.
        if (SendMachineData(job) != 0)
        {
            state.SkipWithError("the upload failed");
            break;
        }
        sim.ClearLog();
    }
    state.SetBytesProcessed(state.iterations() * kMaxJobRecords * kJobRecordSize);

    g_MyEth.SetPortForTest(kMachinePort);
    sim.Stop();
}
} // namespace

BENCHMARK(BM_UploadFullJob)->Unit(benchmark::kMillisecond);
