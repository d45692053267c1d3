#include "machine/ParamBlock.h"

#include <bit>
#include <cmath>

#include "geometry/Settings.h"
#include "machine/MyCommu.h"
#include "machine/Protocol.h"
#include "platform/FileUtil.h"

ParamBlock g_ParamBlock;

namespace
{
std::mutex g_mtxParamBlock;

void PutDouble(BYTE* p, double d)
{
    PutLE64(p, std::bit_cast<std::uint64_t>(d));
}

double GetDouble(const BYTE* p)
{
    return std::bit_cast<double>(GetLE64(p));
}

// A scale divides job coordinates; anything but a positive finite number breaks the job.
bool IsUsableScale(double d)
{
    return std::isfinite(d) && d > 0.0;
}
} // namespace

ParamBytes EncodeParamBlock(const ParamBlock& block)
{
    ParamBytes bytes{};
    BYTE* p = bytes.data();
    PutDouble(p + 0, block.dXPulsePerMm);
    PutDouble(p + 8, block.dYPulsePerMm);
    PutDouble(p + 16, block.dZPulsePerMm);
    PutLE32(p + 24, block.dwMachineIP);
    PutLE16(p + 28, block.wXTravel);
    PutLE16(p + 30, block.wYTravel);
    PutLE16(p + 32, block.wXOutPerM);
    PutLE16(p + 34, block.wYOutPerM);
    PutLE16(p + 36, block.wZIdlePos);
    for (int i = 0; i < 4; ++i)
        PutLE16(p + 38 + 2 * i, block.wMillDepth[static_cast<std::size_t>(i)]);
    PutLE16(p + 46, block.wDrillDepth);
    p[48] = block.byPenOffX;
    p[49] = block.byPenOffY;
    p[50] = block.byKnifeOffX;
    p[51] = block.byKnifeOffY;
    p[52] = block.byPerpCorr;
    p[53] = block.byDrawSpeed;
    p[54] = block.byMillSpeed;
    p[55] = block.byCutSpeed;
    p[56] = block.byIdleSpeed;
    p[57] = block.byPenPressure;
    p[58] = block.byKnifePressure;
    p[59] = block.byAutoAirPump;
    p[60] = block.byMotorDelay;
    p[61] = block.byAccLen;
    return bytes;
}

ParamBlock DecodeParamBlock(const BYTE* p)
{
    ParamBlock block;
    block.dXPulsePerMm = GetDouble(p + 0);
    block.dYPulsePerMm = GetDouble(p + 8);
    block.dZPulsePerMm = GetDouble(p + 16);
    block.dwMachineIP = GetLE32(p + 24);
    block.wXTravel = GetLE16(p + 28);
    block.wYTravel = GetLE16(p + 30);
    block.wXOutPerM = GetLE16(p + 32);
    block.wYOutPerM = GetLE16(p + 34);
    block.wZIdlePos = GetLE16(p + 36);
    for (int i = 0; i < 4; ++i)
        block.wMillDepth[static_cast<std::size_t>(i)] = GetLE16(p + 38 + 2 * i);
    block.wDrillDepth = GetLE16(p + 46);
    block.byPenOffX = p[48];
    block.byPenOffY = p[49];
    block.byKnifeOffX = p[50];
    block.byKnifeOffY = p[51];
    block.byPerpCorr = p[52];
    block.byDrawSpeed = p[53];
    block.byMillSpeed = p[54];
    block.byCutSpeed = p[55];
    block.byIdleSpeed = p[56];
    block.byPenPressure = p[57];
    block.byKnifePressure = p[58];
    block.byAutoAirPump = p[59];
    block.byMotorDelay = p[60];
    block.byAccLen = p[61];
    return block;
}

ParamBlock GetParamBlock()
{
    std::lock_guard lock(g_mtxParamBlock);
    return g_ParamBlock;
}

void SetParamBlock(const ParamBlock& block)
{
    std::lock_guard lock(g_mtxParamBlock);
    g_ParamBlock = block;
}

int ReadMachineParams()
{
    const BYTE abyLen[1] = {kParamBlockSize};
    BYTE abyReply[kParamBlockSize];
    if (g_MyCommu.Transact(CMD_READ_PARAMS, 1, abyLen, kParamBlockSize, abyReply) != 0)
        return -1;
    SetParamBlock(DecodeParamBlock(abyReply));
    UnpackMachineParams();
    // Marked connected only once the working values are in, so a reader that sees the
    // flag also sees the machine's values.
    g_bMachineConnected = 1;
    return 0;
}

int SendMachineParams()
{
    PackMachineParams();
    const ParamBytes bytes = EncodeParamBlock(GetParamBlock());
    BYTE abyReply[1];
    return g_MyCommu.Transact(CMD_WRITE_PARAMS, kParamBlockSize, bytes.data(), 1, abyReply);
}

void UnpackMachineParams()
{
    const ParamBlock block = GetParamBlock();
    CSettings& s = g_Settings;
    std::lock_guard lock(s.m_mtxMachine);
    if (IsUsableScale(block.dXPulsePerMm))
        s.m_dXPulsePerMm = block.dXPulsePerMm;
    if (IsUsableScale(block.dYPulsePerMm))
        s.m_dYPulsePerMm = block.dYPulsePerMm;
    if (IsUsableScale(block.dZPulsePerMm))
        s.m_dZPulsePerMm = block.dZPulsePerMm;
    if (IsUsableMachineIP(block.dwMachineIP))
        s.m_dwMachineIP = block.dwMachineIP;
    s.m_nXTravel = block.wXTravel;
    s.m_nYTravel = block.wYTravel;
    // The output corrections and the acceleration length are divisors of the job output.
    if (block.wXOutPerM != 0)
        s.m_nXOutPerM = block.wXOutPerM;
    if (block.wYOutPerM != 0)
        s.m_nYOutPerM = block.wYOutPerM;
    s.m_nZIdlePos = block.wZIdlePos;
    for (std::size_t i = 0; i < 4; ++i)
        s.m_anMillDepth[i] = block.wMillDepth[i];
    s.m_nDrillDepth = block.wDrillDepth;
    s.m_nPenOffX = block.byPenOffX;
    s.m_nPenOffY = block.byPenOffY;
    s.m_nKnifeOffX = block.byKnifeOffX;
    s.m_nKnifeOffY = block.byKnifeOffY;
    s.m_nPerpCorr = block.byPerpCorr;
    s.m_nDrawSpeed = block.byDrawSpeed;
    s.m_nMillSpeed = block.byMillSpeed;
    s.m_nCutSpeed = block.byCutSpeed;
    s.m_nIdleSpeed = block.byIdleSpeed;
    s.m_nPenPressure = block.byPenPressure;
    s.m_nKnifePressure = block.byKnifePressure;
    s.m_bAutoAirPump = block.byAutoAirPump;
    s.m_nMotorDelay = block.byMotorDelay;
    if (block.byAccLen != 0)
        s.m_nAccLen = block.byAccLen;
}

void PackMachineParams()
{
    ParamBlock block;
    {
        CSettings& s = g_Settings;
        std::lock_guard lock(s.m_mtxMachine);
        block.dXPulsePerMm = s.m_dXPulsePerMm;
        block.dYPulsePerMm = s.m_dYPulsePerMm;
        block.dZPulsePerMm = s.m_dZPulsePerMm;
        block.dwMachineIP = s.m_dwMachineIP;
        block.wXTravel = static_cast<WORD>(s.m_nXTravel);
        block.wYTravel = static_cast<WORD>(s.m_nYTravel);
        block.wXOutPerM = static_cast<WORD>(s.m_nXOutPerM);
        block.wYOutPerM = static_cast<WORD>(s.m_nYOutPerM);
        block.wZIdlePos = static_cast<WORD>(s.m_nZIdlePos);
        for (std::size_t i = 0; i < 4; ++i)
            block.wMillDepth[i] = static_cast<WORD>(s.m_anMillDepth[i]);
        block.wDrillDepth = static_cast<WORD>(s.m_nDrillDepth);
        block.byPenOffX = static_cast<BYTE>(s.m_nPenOffX);
        block.byPenOffY = static_cast<BYTE>(s.m_nPenOffY);
        block.byKnifeOffX = static_cast<BYTE>(s.m_nKnifeOffX);
        block.byKnifeOffY = static_cast<BYTE>(s.m_nKnifeOffY);
        block.byPerpCorr = static_cast<BYTE>(s.m_nPerpCorr);
        block.byDrawSpeed = static_cast<BYTE>(s.m_nDrawSpeed);
        block.byMillSpeed = static_cast<BYTE>(s.m_nMillSpeed);
        block.byCutSpeed = static_cast<BYTE>(s.m_nCutSpeed);
        block.byIdleSpeed = static_cast<BYTE>(s.m_nIdleSpeed);
        block.byPenPressure = static_cast<BYTE>(s.m_nPenPressure);
        block.byKnifePressure = static_cast<BYTE>(s.m_nKnifePressure);
        block.byAutoAirPump = static_cast<BYTE>(s.m_bAutoAirPump);
        block.byMotorDelay = static_cast<BYTE>(s.m_nMotorDelay);
        block.byAccLen = static_cast<BYTE>(s.m_nAccLen);
    }
    SetParamBlock(block);
}

bool SaveMachineParamFile(const std::string& strPath, std::string* pstrError)
{
    const ParamBytes bytes = EncodeParamBlock(GetParamBlock());
    return WriteFileAtomic(
        strPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        pstrError);
}

bool LoadMachineParamFile(const std::string& strPath, std::string* pstrError)
{
    std::string strBytes;
    if (!ReadFileHead(strPath, strBytes, kParamBlockSize, pstrError))
        return false;
    if (strBytes.size() != static_cast<std::size_t>(kParamBlockSize))
    {
        // Part of a block over the old one would mix two machines' values.
        if (pstrError)
            *pstrError = strPath + " is shorter than a parameter block";
        return false;
    }
    SetParamBlock(DecodeParamBlock(reinterpret_cast<const BYTE*>(strBytes.data())));
    UnpackMachineParams();
    return true;
}
