/*
 * Builds the control panel's texts and the depth stored from a Z position, each purely from the
 * values the caller passes in. Texts pick Chinese or English through ChooseText, and numbers are
 * formatted through Format's fixed 96-byte buffer.
 */
#include "machine/MachineDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/MessageBox.h"

namespace
{
// printf formatting into a string; the program formats numbers in the C locale.
template <class... Args> std::string Format(const char* pszFormat, Args... args)
{
    // snprintf always terminates within the buffer, so the returned string comes from a terminated
    // array even when the text is cut.
    char szText[96];
    std::snprintf(szText, sizeof szText, pszFormat, args...);
    return szText;
}
} // namespace

std::string CommandFailedText(int nLanguage)
{
    return ChooseText(nLanguage, "与机器通讯失败，命令可能未执行。",
                      "Communication with the machine failed; the command may not have been "
                      "carried out.");
}

std::string StopNotSentText(int nLanguage)
{
    return ChooseText(nLanguage, "停止命令未能发送，机器可能仍在运动！",
                      "The stop command could not be sent; the machine may still be moving!");
}

std::string MachineStateText(BYTE bConnected, BYTE nState, const StatusReport& report,
                             int nLanguage)
{
    const std::string strNotConnected = ChooseText(nLanguage, "未连接...", "Not connected");
    // Connection is checked before the state, so a leftover state byte is not shown while
    // disconnected.
    if (bConnected == 0)
        return strNotConnected;
    switch (nState)
    {
    case MS_INIT:
        return "Init...";
    case MS_HOMING:
        return ChooseText(nLanguage, "正在寻找原点...", "Search Zp...");
    case MS_READY:
        return ChooseText(nLanguage, "准备就绪", "Ready");
    case MS_WORKING:
        return Format(ChooseText(nLanguage, "工作中...%d/%d", "Working...%d/%d").c_str(),
                      static_cast<int>(report.nDone), static_cast<int>(report.nTotal));
    case MS_PAUSED:
        return ChooseText(nLanguage, "暂停中..", "Paused");
    case MS_RAM_ERROR:
        return "Ram error";
    case MS_PROCESSING:
        return "Processing";
    default:
        return strNotConnected;
    }
}

std::string AxisPositionText(char cAxis, std::int32_t nSteps, double dStepsPerMm)
{
    // A zero, negative, NaN or infinite scale cannot convert steps, so dashes replace the number;
    // 1250 steps at 100 steps per mm gives "X:12.50mm".
    if (!std::isfinite(dStepsPerMm) || dStepsPerMm <= 0.0)
        return Format("%c:--mm", cAxis);
    return Format("%c:%.2fmm", cAxis, nSteps / dStepsPerMm);
}

std::string MillDepthText(int nDepth, int nLanguage)
{
    return Format(ChooseText(nLanguage, "铣：刀深%.1fmm", "Mill:%.1fmm").c_str(), nDepth / 10.0);
}

std::string DrillDepthText(int nDepth, int nLanguage)
{
    return Format(ChooseText(nLanguage, "钻：孔深%.1fmm", "Drill:%.1fmm").c_str(), nDepth / 10.0);
}

std::string DepthRefusedText(int nLanguage)
{
    return ChooseText(nLanguage,
                      "当前Z轴位置无法存为深度（低于零点、超出范围或Z轴每mm脉冲数无效），"
                      "未保存。",
                      "The Z position cannot be stored as a depth (below zero, too large, or "
                      "the Z steps per mm are invalid); nothing was saved.");
}

std::optional<int> DepthFromZPosition(ParamField nField, std::int32_t nPosZ, double dZPulsePerMm)
{
    const bool bDepthField =
        nField == PF_DRILL_DEPTH || (nField >= PF_MILL_DEPTH_SP3 && nField <= PF_MILL_DEPTH_SP6);
    // Only the drill depth and the four milling depth fields qualify, and the Z scale must itself
    // be a value its own field accepts.
    if (!bDepthField || !ParamValueFitsField(PF_Z_PULSE_PER_MM, dZPulsePerMm))
        return std::nullopt;
    // Steps to tenths of a millimetre, truncated toward zero: 1234 steps at 100 steps per mm is
    // 12.34 mm, 123.4 tenths, stored as 123.
    const double dDepth = std::trunc(nPosZ / dZPulsePerMm * 10);
    // Fitting the field also keeps the conversion to int defined.
    if (!ParamValueFitsField(nField, dDepth))
        return std::nullopt;
    return static_cast<int>(dDepth);
}
