#include "machine/JobPrepare.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/TAVIDoc.h"
#include "geometry/Curve.h"
#include "geometry/CurvePrefetch.h"
#include "geometry/MachineSegment.h"
#include "geometry/Settings.h"
#include "machine/MotionPlan.h"
#include "platform/MessageBox.h"

namespace
{
// Pen and knife curves of at most one unit are not worth a motion.
constexpr double kMinOutputLength = 1.0;

bool IsLongEnough(const CCurve& curve)
{
    return curve.m_dLength > kMinOutputLength;
}

// The job's curves in the order of their output: pen, knife, drill holes, then each milling
// depth from SP6 down to SP3, and within a depth the inner cuts before the outer contours,
// so that a piece stays held by the sheet until its own outline is cut (optionally open
// slots before closed holes). Within a group the curves keep their list order.
enum OutputGroup : int
{
    GROUP_PEN,
    GROUP_KNIFE,
    GROUP_DRILL,
    // Three groups per depth: inner cuts (only the open ones when open slots go first),
    // the closed inner cuts (when open slots go first), the outer contours.
    GROUP_MILL_FIRST,
    GROUP_COUNT = GROUP_MILL_FIRST + 3 * 4,
};

int MillGroup(const CCurve& curve, bool bOpenFirst)
{
    const int nPart = curve.m_bOutline ? 2 : (bOpenFirst && curve.m_bClosed ? 1 : 0);
    return GROUP_MILL_FIRST + (TOOL_MILL6 - curve.m_nTool) * 3 + nPart;
}

} // namespace

void GroupPageForJob(CTAVIDoc& doc)
{
    doc.m_arrOutCurves.clear();

    doc.m_nMode = MODE_SEL_PIECE;
    // The whole page is grouped again from its geometry, as every later job finds it, so
    // that the first job after framing, merging or a click in piece selection does not take
    // the outline flags they left on the pieces. The curves still waiting in curve-order mode
    // come back first (the main window's mode refresh would return them only after the
    // grouping); the pieces give back their curves in piece order, which keeps the user's
    // piece order.
    doc.ReturnSeqCurves();
    doc.ClearPieceSelection();
    doc.DissolvePieces();
    doc.ClearCurveSelection();
    doc.PrepareCurves();
    doc.ResolveNestedContours();
    doc.MakePiecesFromContours();
    doc.FillPieces();
}

void FinishOutputCurves(CTAVIDoc& doc)
{
    doc.m_nMode = MODE_SEL_CURVE;
    doc.GetNotify().RefreshMode();
    doc.ClearPieceSelection();
    doc.DissolvePieces();
    doc.GetNotify().UpdateAllViews();

    CCurveList& out = doc.m_arrOutCurves;
    const CCurveList& page = doc.PageCurves();
    out.reserve(page.size());
    for (std::size_t i = 0; i < page.size(); ++i)
    {
        PrefetchCurveAhead(page, i);
        CCurve* pCurve = page[i].get();
        pCurve->CalcBoundingBox();
        pCurve->CheckClosed();
        pCurve->AutoClose();
        // The job's copies are never drawn: no screen copies.
        auto pCopy = std::make_unique<CCurve>();
        pCopy->CopyShape(pCurve);
        out.push_back(std::move(pCopy));
    }
}

void PrepareOutputCurves(CTAVIDoc& doc)
{
    GroupPageForJob(doc);
    FinishOutputCurves(doc);
}

void SmoothOutputCurves(CTAVIDoc& doc)
{
    for (auto& pCurve : doc.m_arrOutCurves)
    {
        if (pCurve->m_nTool > TOOL_PEN)
        {
            pCurve->Simplify();
            pCurve->Simplify();
            pCurve->Simplify();
        }
    }
}

void ApplySquareness(CTAVIDoc& doc)
{
    const int nPerpCorr = g_Settings.m_nPerpCorr;
    if (nPerpCorr == 100 || doc.m_arrOutCurves.empty())
        return;
    // Each step away from 100 is 0.02 degrees; the difference is formed in double so that a
    // wild value cannot overflow.
    const double a = (100.0 - nPerpCorr) * 0.02 * 3.1415926535 / 180;
    int w = doc.m_arrOutCurves.front()->m_nMaxX;
    for (const auto& pCurve : doc.m_arrOutCurves)
        w = std::max(w, pCurve->m_nMaxX);
    for (auto& pCurve : doc.m_arrOutCurves)
        pCurve->Slant(a, w);
}

void BuildMachineSegments(CTAVIDoc& doc, int nBaseX, int nBaseY, BOOL bForMachine)
{
    const CCurveList& curves = doc.m_arrOutCurves;
    if (curves.empty())
        return;

    // One walk sorts the curves into their groups and measures them, as the tool-by-tool
    // walks would: pen, knife and milling curves are measured before their output (which
    // also drops repeated points); drill holes are output before any measuring touches
    // their points, and measured afterwards, as the milling walks measure every curve.
    const bool bOpenFirst = g_Settings.m_bNoCloseCurveFirst;
    std::array<std::vector<const CCurve*>, GROUP_COUNT> aGroups;
    std::size_t nRecords = 1; // the park move
    for (std::size_t i = 0; i < curves.size(); ++i)
    {
        PrefetchCurveAhead(curves, i);
        CCurve& curve = *curves[i];
        if (curve.m_nTool == TOOL_DRILL)
        {
            aGroups[GROUP_DRILL].push_back(&curve);
            nRecords += 2;
            continue;
        }
        curve.CalcLength();
        if (!IsLongEnough(curve))
            continue;
        int nGroup = -1;
        if (curve.m_nTool == TOOL_PEN)
            nGroup = GROUP_PEN;
        else if (curve.m_nTool == TOOL_KNIFE)
            nGroup = GROUP_KNIFE;
        else if (curve.m_nTool >= TOOL_MILL3 && curve.m_nTool <= TOOL_MILL6)
            nGroup = MillGroup(curve, bOpenFirst);
        if (nGroup < 0)
            continue;
        aGroups[static_cast<std::size_t>(nGroup)].push_back(&curve);
        nRecords += nGroup >= GROUP_MILL_FIRST && curve.m_nComp != COMP_NONE
                        ? curve.CompPts().size()
                        : curve.Pts().size();
    }
    // The list is sized once instead of being copied as it grows.
    g_arrSegments.reserve(g_arrSegments.size() + nRecords);

    for (const CCurve* pCurve : aGroups[GROUP_PEN])
        pCurve->OutputPen(nBaseX, nBaseY, bForMachine);
    for (const CCurve* pCurve : aGroups[GROUP_KNIFE])
        pCurve->OutputKnife(nBaseX, nBaseY, bForMachine);
    for (const CCurve* pCurve : aGroups[GROUP_DRILL])
        pCurve->OutputDrill(nBaseX, nBaseY, bForMachine);
    for (const auto& pCurve : curves)
    {
        if (pCurve->m_nTool == TOOL_DRILL)
            pCurve->CalcLength();
    }
    for (std::size_t nGroup = GROUP_MILL_FIRST; nGroup < GROUP_COUNT; ++nGroup)
    {
        for (const CCurve* pCurve : aGroups[nGroup])
            pCurve->OutputMill(nBaseX, nBaseY, bForMachine);
    }

    // The park move: back to y 0 without going left of the origin.
    std::int32_t nParkX = 0;
    for (const MachineSegment& seg : g_arrSegments)
        nParkX = std::max(nParkX, seg.nX);
    MachineSegment park;
    park.nX = nParkX;
    park.nY = 0;
    park.cType = SEG_MOVE;
    g_arrSegments.push_back(park);
}

namespace
{
// What the part of the preparation that reads the machine values found.
enum MachineJobResult
{
    MACHINE_JOB_READY,
    MACHINE_JOB_BAD_SCALES,
    MACHINE_JOB_NO_DATA,
    MACHINE_JOB_TOO_MANY,
    MACHINE_JOB_BEYOND_X,
    MACHINE_JOB_BEYOND_Y,
};

// Every step that reads machine values, run while the caller holds the lock under which a
// parameter read replaces them: the whole job is built from one set of values.
MachineJobResult BuildMachineJobLocked(CTAVIDoc& doc, int nBaseX, int nBaseY, BOOL bForMachine)
{
    if (!MachineScalesUsable())
        return MACHINE_JOB_BAD_SCALES;
    ApplySquareness(doc);
    BuildMachineSegments(doc, nBaseX, nBaseY, bForMachine);
    if (g_arrSegments.empty())
        return MACHINE_JOB_NO_DATA;

    RunMotionPlanning();
    if (g_arrSegments.size() >= static_cast<std::size_t>(kMaxJobSegments))
        return MACHINE_JOB_TOO_MANY;

    CalcMotionMaxXY();
    // A position that did not fit 32 bits was clamped: the job lies beyond the travel on
    // that axis whatever the clamped value says.
    const double dTravelX = g_Settings.m_nXTravel * g_Settings.m_dXPulsePerMm;
    if (g_bJobOverflowX || g_nJobMaxX > dTravelX)
        return MACHINE_JOB_BEYOND_X;
    const double dTravelY = g_Settings.m_nYTravel * g_Settings.m_dYPulsePerMm;
    if (g_bJobOverflowY || g_nJobMaxY > dTravelY)
        return MACHINE_JOB_BEYOND_Y;
    return MACHINE_JOB_READY;
}

std::string CompensationRolesQuestion(int nLanguage, std::size_t nCurves)
{
    const std::string strCount = std::to_string(nCurves);
    const std::string strChinese = strCount +
                                   " 条闭合铣切轮廓的刀补方向与其作用相反(设置刀补后页面已修改)。\n"
                                   "是: 按作用重新设置刀补(外轮廓外刀补,内切线内刀补)\n"
                                   "否: 按现有刀补加工\n"
                                   "取消: 停止加工";
    const std::string strEnglish =
        nCurves == 1 ? "1 closed milled contour is compensated on the side opposite to its role "
                       "(the page changed after the compensation was set).\n"
                       "Yes: compensate it again on its role's side (outer contours outside, "
                       "inner cuts inside)\n"
                       "No: cut it as set\n"
                       "Cancel: stop"
                     : strCount + " closed milled contours are compensated on the side opposite "
                                  "to their role (the page changed after the compensation was "
                                  "set).\n"
                                  "Yes: compensate them again on their role's side (outer "
                                  "contours outside, inner cuts inside)\n"
                                  "No: cut them as set\n"
                                  "Cancel: stop";
    return ChooseText(nLanguage, strChinese, strEnglish);
}

// A page edited after its compensation was set can leave a contour compensated for the role
// it had then: a window whose frame was deleted is an outer contour still cut inside, and the
// piece comes out a cutter diameter too small. The user decides, once, on the page as the job
// groups it; a No holds for as long as the page stays as it was, so that repeat cutting and
// later jobs of that page go on without asking. False when the user stopped the job.
bool AgreeOnCompensationRoles(CTAVIDoc& doc, int nLanguage)
{
    const std::vector<CCurve*> against = doc.FindCompensationAgainstRole();
    if (against.empty())
    {
        // The page the No was for had such contours: this is another one.
        doc.ForgetCompensationAsSet();
        return true;
    }
    if (doc.IsCompensationKeptAsSet())
        return true;
    switch (AfxMessageBox(CompensationRolesQuestion(nLanguage, against.size()),
                          MB_YESNOCANCEL | MB_ICONQUESTION))
    {
    case IDYES:
        // On the page's curves, so that the view shows it and the next job does not ask.
        doc.ReapplyCompensationByRole(against);
        doc.ForgetCompensationAsSet();
        return true;
    case IDNO:
        // For the page as grouped here: a later job of the unchanged page, in whatever order
        // the dissolved pieces left it, groups it into the same curves again.
        doc.KeepCompensationAsSet();
        return true;
    default:
        doc.ForgetCompensationAsSet();
        return false;
    }
}
} // namespace

int PrepareMachineData(CTAVIDoc& doc, int nBaseX, int nBaseY, BOOL bForMachine)
{
    ClearMotionList();
    const int nLanguage = g_Settings.m_nLanguage;
    const std::string strBadScales =
        ChooseText(nLanguage, "机器参数无效，无法生成加工数据!",
                   "Invalid machine parameters: cannot prepare the job!");
    // Steps per mm, output per metre and acceleration length scale or divide every
    // position; a machine that reported nonsense for them gets no job, and the page is
    // left alone.
    if (!MachineScalesUsable())
    {
        AfxMessageBox(strBadScales);
        return JOB_NO_DATA;
    }

    GroupPageForJob(doc);
    const bool bGoOn = AgreeOnCompensationRoles(doc, nLanguage);
    // Stopped or not, the page ends as after any preparation: in curve selection, no pieces.
    FinishOutputCurves(doc);
    if (!bGoOn)
        return JOB_CANCELLED;
    SmoothOutputCurves(doc);
    MachineJobResult nResult;
    {
        // The poll thread may unpack a new parameter block at any moment; reading the values
        // one by one could mix two blocks in one job. Nothing in here shows a message or
        // calls the main window.
        std::lock_guard machineValues(g_Settings.m_mtxMachine);
        nResult = BuildMachineJobLocked(doc, nBaseX, nBaseY, bForMachine);
    }

    switch (nResult)
    {
    case MACHINE_JOB_READY:
        return JOB_READY;
    case MACHINE_JOB_BAD_SCALES:
        AfxMessageBox(strBadScales);
        return JOB_NO_DATA;
    case MACHINE_JOB_NO_DATA:
        AfxMessageBox("Error:No data！");
        return JOB_NO_DATA;
    case MACHINE_JOB_TOO_MANY:
        if (bForMachine)
            AfxMessageBox("Our of memory！");
        return JOB_TOO_MANY_SEGMENTS;
    case MACHINE_JOB_BEYOND_X:
        if (bForMachine)
            AfxMessageBox(ChooseText(nLanguage, "加工数据X向超出机械幅面！", "X Out of Size"));
        return JOB_BEYOND_X_TRAVEL;
    case MACHINE_JOB_BEYOND_Y:
        if (bForMachine)
            AfxMessageBox(ChooseText(nLanguage, "加工数据Y向超出机械幅面！", "Y Out of Size"));
        return JOB_BEYOND_Y_TRAVEL;
    }
    return JOB_NO_DATA;
}
