// The main window against the controller simulator on 127.0.0.1, for the tests of the
// machine commands, the start procedure, repeat cutting and the cutting simulation.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QLabel>

#include "app/commands/MachineCommands.h"
#include "app/dialogs/DlgDemoCtrl.h"
#include "app/panel/MyDlgBar.h"
#include "app/view/Simulation.h"
#include "geometry/MachineSegment.h"
#include "machine/JobRecord.h"
#include "machine/MyEth.h"
#include "machine/StatusPoll.h"
#include "tests/app/FrameTestUtil.h"
#include "tests/machine/SimLinkFixture.h"

class MachineFrameTest : public FrameTest
{
protected:
    void SetUp() override
    {
        ResetLinkGlobals();
        ASSERT_TRUE(m_sim.Start());
        g_MyEth.SetPortForTest(m_sim.Port());
        FrameTest::SetUp();
        ShowFrame();
        m_pMachine = CMachineCommands::Of(Frame());
        m_pSimulation = CSimulationCommands::Of(Frame());
        m_pPanel = qobject_cast<CMyDlgBar*>(Frame().ControlPanel());
        ASSERT_NE(m_pMachine, nullptr);
        ASSERT_NE(m_pSimulation, nullptr);
        ASSERT_NE(m_pPanel, nullptr);
        SetMachine(1, MS_READY);
    }

    void TearDown() override
    {
        FrameTest::TearDown();
        EXPECT_EQ(g_pSimThread, nullptr);
        EXPECT_EQ(g_pRepeatThread, nullptr);
        g_StatusPoll.Stop();
        g_StatusPoll.SetTimingsForTest(PollTimings{});
        g_MyEth.Disconnect();
        g_MyEth.SetPortForTest(kMachinePort);
        m_sim.Stop();
        g_arrSegments.clear();
        ResetLinkGlobals();
    }

    // Waits for the window and the workers with the event loop running. The waits are long:
    // they end as soon as the condition holds, and a loaded machine must not fail them.
    static bool PumpUntil(const std::function<bool()>& done, int nMs = kWaitMs)
    {
        return ::PumpUntil(done, nMs);
    }
    // Waits for a worker without running the event loop, as the user-interface thread does
    // while it is busy.
    static bool WaitWithoutEvents(const std::function<bool()>& done, int nMs = kWaitMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMs);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    }
    // The worker thread waits for the window to handle its message.
    bool WaitsOnWindow(const std::thread* pThread)
    {
        return pThread && Frame().EventPort().IsWaiting(pThread->get_id());
    }

    static constexpr int kWaitMs = 30000;

    // The machine as the poll would leave it, and the panel and buttons refreshed.
    void SetMachine(BYTE bConnected, BYTE nState)
    {
        g_bMachineConnected = bConnected;
        g_nMachineState = nState;
        Refresh();
    }
    void Refresh()
    {
        m_pPanel->OnTimer();
        Frame().Actions().RefreshAll();
    }
    QString StateText() const { return m_pPanel->ControlAs<QLabel>(IDC_STATE)->text(); }

    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const auto& cmd : m_sim.Commands())
            codes.push_back(cmd.byCmd);
        return codes;
    }
    // Commands of a code; codes 32 to 34 mean a command without payload and a data read with
    // one, so these count as commands only without payload (CMD_RUN is not a status read).
    int CountOf(int nCode) const
    {
        const auto commands = m_sim.Commands();
        return static_cast<int>(std::count_if(
            commands.begin(), commands.end(),
            [nCode](const auto& cmd) {
                return cmd.byCmd == nCode && (nCode < 32 || nCode > 34 || cmd.abyPayload.empty());
            }));
    }
    // Data reads of code 32 to 34 (the parameter block, the status, the origin).
    int ReadsOf(int nCode) const
    {
        const auto commands = m_sim.Commands();
        return static_cast<int>(std::count_if(
            commands.begin(), commands.end(),
            [nCode](const auto& cmd) { return cmd.byCmd == nCode && cmd.abyPayload.size() == 1; }));
    }
    std::vector<std::string> Messages() const { return m_messages.Texts(); }

    // The upload bytes of the job now in the segment list.
    static std::vector<BYTE> PreparedJobBytes()
    {
        std::vector<BYTE> bytes(g_arrSegments.size() * kJobRecordSize);
        for (std::size_t i = 0; i < g_arrSegments.size(); ++i)
        {
            const MachineSegment& seg = g_arrSegments[i];
            EncodeJobRecord(MakeJobRecord(seg.nX, seg.nY, seg.nSpeed, seg.nLook, seg.cType),
                            bytes.data() + i * kJobRecordSize);
        }
        return bytes;
    }

    // A page of two knife cuts and a milled square, well inside the machine's travel.
    void FillPage()
    {
        Doc().PageCurves().push_back(MakeCurve({{4000, 4000}, {12000, 4000}}, TOOL_KNIFE));
        Doc().PageCurves().push_back(MakeCurve({{4000, 8000}, {4000, 12000}}, TOOL_KNIFE));
        Doc().PageCurves().push_back(MakeCurve(SquarePts(16000, 4000, 6000), TOOL_MILL3));
    }

    // A window compensated inside its frame, then the frame deleted: the window is an outer
    // contour now, still compensated inside, and the job asks about it (kAgainstRoleQuestion).
    void FillPageWithAnUnframedWindow()
    {
        CTAVIDoc& doc = Doc();
        doc.PageCurves().push_back(MakeCurve(SquarePts(4000, 4000, 8000), TOOL_MILL3));
        doc.PageCurves().push_back(MakeCurve(SquarePts(6000, 6000, 2000), TOOL_MILL3));
        doc.m_nMode = MODE_SEL_PIECE;
        doc.ClearCurveSelection();
        doc.BuildPieces();
        doc.CheckPieceSpacing();
        doc.ApplyToolCompensation(TRUE, TRUE);
        doc.m_nMode = MODE_SEL_CURVE;
        doc.ClearPieceSelection();
        doc.DissolvePieces();
        for (auto& pCurve : doc.PageCurves())
            pCurve->m_bSelected = pCurve->Pts().front() == CPoint(4000, 4000);
        doc.DeleteSelectedCurves();
    }
    // The window of FillPageWithAnUnframedWindow.
    CCurve* Window()
    {
        for (auto& pCurve : Doc().PageCurves())
            if (pCurve->Pts().front() == CPoint(6000, 6000))
                return pCurve.get();
        return nullptr;
    }
    static constexpr const char* kAgainstRoleQuestion =
        "1 条闭合铣切轮廓的刀补方向与其作用相反(设置刀补后页面已修改)。\n"
        "是: 按作用重新设置刀补(外轮廓外刀补,内切线内刀补)\n"
        "否: 按现有刀补加工\n"
        "取消: 停止加工";

    CControllerSim m_sim;
    CMachineCommands* m_pMachine = nullptr;
    CSimulationCommands* m_pSimulation = nullptr;
    CMyDlgBar* m_pPanel = nullptr;
};
