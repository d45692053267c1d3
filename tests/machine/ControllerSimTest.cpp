// The simulator as a peer: a job run moves its state as a machine's would.
#include <gtest/gtest.h>

#include "SimLinkFixture.h"
#include "machine/JobUpload.h"
#include "machine/MyCommu.h"

using ControllerSimTest = SimLinkTest;

// Runs the simulator through a fixed command sequence and, after each command, checks the state it
// reports in g_nMachineState, as a machine would.
TEST_F(ControllerSimTest, RunPauseResumeStop)
{
    struct Step
    {
        BYTE nCmd;
        BYTE nState;
    };
    // Without a job the run command leaves the machine ready.
    EXPECT_EQ(g_MyCommu.SendCmd(CMD_RUN), 0);
    EXPECT_EQ(g_nMachineState, MS_READY);

    // Ten identical job records give the simulator a job, so the run starts at once and the state
    // becomes working.
    ASSERT_EQ(SendMachineData(std::vector<JobRecord>(10, MakeJobRecord(1, 2, 3, 4, '2'))), 0);
    EXPECT_EQ(g_nMachineState, MS_WORKING);
    // After stop, pause and run both leave the machine ready, the same as the first run command
    // sent without a job.
    for (const Step& step :
         {Step{CMD_PAUSE, MS_PAUSED}, Step{CMD_RUN, MS_WORKING}, Step{CMD_PAUSE, MS_PAUSED},
          Step{CMD_STOP, MS_READY}, Step{CMD_PAUSE, MS_READY}, Step{CMD_RUN, MS_READY}})
    {
        // Labels any failure with the numeric command, so a failing step can be told apart from
        // the others.
        SCOPED_TRACE(static_cast<int>(step.nCmd));
        EXPECT_EQ(g_MyCommu.SendCmd(step.nCmd), 0);
        EXPECT_EQ(g_nMachineState, step.nState);
    }
}

TEST_F(ControllerSimTest, SetStartTakesTheCurrentPosition)
{
    // The position is set on the simulator itself, so set-start must take it from there; the
    // negative Y checks that the sign survives the reply.
    m_sim.SetPosition(321, -654, 0);
    EXPECT_EQ(g_MyCommu.SendCmd(CMD_SET_START), 0);
    BYTE abyReply[kStartPointSize];
    // The single request byte is the reply length expected, kStartPointSize.
    const BYTE abyLen[1] = {kStartPointSize};
    ASSERT_EQ(g_MyCommu.Transact(CMD_READ_START, 1, abyLen, kStartPointSize, abyReply), 0);
    EXPECT_EQ(DecodeStartPoint(abyReply).nX, 321);
    EXPECT_EQ(DecodeStartPoint(abyReply).nY, -654);
}
