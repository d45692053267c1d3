#include "machine/ParamBlock.h"

#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "geometry/Settings.h"
#include "machine/MyCommu.h"
#include "machine/Protocol.h"
#include "platform/FileUtil.h"

ParamBlock g_ParamBlock;

namespace
{
std::mutex g_mtxParamBlock;

// When unpacking keeps the working value instead of the block's.
enum class Keep
{
    Never,
    UnlessUsableScale, // a scale divides job coordinates: only one that fits its field
    UnlessNonZero,     // a divisor of the job output
    UnlessUsableIP,    // an address the link could never connect to
};

bool ScaleFits(double d)
{
    return std::isfinite(d) && d >= kMinPulsePerMm && d <= kMaxPulsePerMm;
}

CParamRange Range(double dMin, double dMax)
{
    return {true, dMin, dMax};
}

// The block's fields once: field, offset, block member, working value, range and the
// unpack rule. Every operation on the block walks this list.
template <class B, class S, class V> void ParamFields(B& b, S& s, V&& v)
{
    v(PF_X_PULSE_PER_MM, 0, b.dXPulsePerMm, s.m_dXPulsePerMm, Range(50, 500),
      Keep::UnlessUsableScale);
    v(PF_Y_PULSE_PER_MM, 8, b.dYPulsePerMm, s.m_dYPulsePerMm, Range(50, 500),
      Keep::UnlessUsableScale);
    v(PF_Z_PULSE_PER_MM, 16, b.dZPulsePerMm, s.m_dZPulsePerMm, Range(500, 5000),
      Keep::UnlessUsableScale);
    v(PF_MACHINE_IP, 24, b.dwMachineIP, s.m_dwMachineIP, CParamRange{}, Keep::UnlessUsableIP);
    v(PF_X_TRAVEL, 28, b.wXTravel, s.m_nXTravel, Range(500, 3000), Keep::Never);
    v(PF_Y_TRAVEL, 30, b.wYTravel, s.m_nYTravel, Range(500, 3000), Keep::Never);
    v(PF_X_OUT_PER_M, 32, b.wXOutPerM, s.m_nXOutPerM, Range(2000, 50000), Keep::UnlessNonZero);
    v(PF_Y_OUT_PER_M, 34, b.wYOutPerM, s.m_nYOutPerM, Range(2000, 50000), Keep::UnlessNonZero);
    v(PF_Z_IDLE_POS, 36, b.wZIdlePos, s.m_nZIdlePos, Range(0, 100), Keep::Never);
    // SP3 is milled last and deepest: each depth starts above the next one's least.
    v(PF_MILL_DEPTH_SP3, 38, b.wMillDepth[0], s.m_anMillDepth[0], Range(103, 400), Keep::Never);
    v(PF_MILL_DEPTH_SP4, 40, b.wMillDepth[1], s.m_anMillDepth[1], Range(102, 400), Keep::Never);
    v(PF_MILL_DEPTH_SP5, 42, b.wMillDepth[2], s.m_anMillDepth[2], Range(101, 400), Keep::Never);
    v(PF_MILL_DEPTH_SP6, 44, b.wMillDepth[3], s.m_anMillDepth[3], Range(100, 400), Keep::Never);
    v(PF_DRILL_DEPTH, 46, b.wDrillDepth, s.m_nDrillDepth, Range(100, 400), Keep::Never);
    v(PF_PEN_OFF_X, 48, b.byPenOffX, s.m_nPenOffX, Range(0, 100), Keep::Never);
    v(PF_PEN_OFF_Y, 49, b.byPenOffY, s.m_nPenOffY, Range(0, 100), Keep::Never);
    v(PF_KNIFE_OFF_X, 50, b.byKnifeOffX, s.m_nKnifeOffX, Range(0, 100), Keep::Never);
    v(PF_KNIFE_OFF_Y, 51, b.byKnifeOffY, s.m_nKnifeOffY, Range(0, 100), Keep::Never);
    v(PF_PERP_CORR, 52, b.byPerpCorr, s.m_nPerpCorr, Range(50, 150), Keep::Never);
    v(PF_DRAW_SPEED, 53, b.byDrawSpeed, s.m_nDrawSpeed, Range(1, 5), Keep::Never);
    v(PF_MILL_SPEED, 54, b.byMillSpeed, s.m_nMillSpeed, Range(5, 200), Keep::Never);
    v(PF_CUT_SPEED, 55, b.byCutSpeed, s.m_nCutSpeed, Range(1, 5), Keep::Never);
    v(PF_IDLE_SPEED, 56, b.byIdleSpeed, s.m_nIdleSpeed, Range(1, 5), Keep::Never);
    v(PF_PEN_PRESSURE, 57, b.byPenPressure, s.m_nPenPressure, Range(10, 90), Keep::Never);
    v(PF_KNIFE_PRESSURE, 58, b.byKnifePressure, s.m_nKnifePressure, Range(10, 90), Keep::Never);
    v(PF_AUTO_AIR_PUMP, 59, b.byAutoAirPump, s.m_bAutoAirPump, Range(0, 1), Keep::Never);
    v(PF_MOTOR_DELAY, 60, b.byMotorDelay, s.m_nMotorDelay, Range(0, 20), Keep::Never);
    v(PF_ACC_LEN, 61, b.byAccLen, s.m_nAccLen, Range(25, 160), Keep::UnlessNonZero);
}

template <class T> struct CValueOf
{
    using type = T;
};
template <class T> struct CValueOf<std::atomic<T>>
{
    using type = T;
};

// A visit of the list without a settings object needs one all the same.
template <class B, class V> void BlockFields(B& b, V&& v)
{
    ParamFields(b, std::as_const(g_Settings), std::forward<V>(v));
}

bool Kept(Keep keep, double dBlockValue)
{
    switch (keep)
    {
    case Keep::UnlessUsableScale:
        return !ScaleFits(dBlockValue);
    case Keep::UnlessNonZero:
        return dBlockValue == 0.0;
    case Keep::UnlessUsableIP:
        return !IsUsableMachineIP(static_cast<DWORD>(dBlockValue));
    case Keep::Never:
        break;
    }
    return false;
}

// Whether a field of type T holds the value as it is. Any address fits: one the link
// cannot use is kept out of the working value by unpacking.
template <class T> bool FitsField(double d)
{
    if constexpr (std::is_floating_point_v<T>)
        return ScaleFits(d);
    else
        return std::isfinite(d) && d >= 0.0 &&
               d <= static_cast<double>(std::numeric_limits<T>::max()) && d == std::trunc(d);
}

// An integer working value from a double: truncated, then its low bits, as a store into
// the machine's int would keep them.
template <class T> T ToWorking(double d)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(d);
    else
        return static_cast<T>(static_cast<long long>(d));
}
} // namespace

ParamBytes EncodeParamBlock(const ParamBlock& block)
{
    ParamBytes bytes{};
    BYTE* p = bytes.data();
    BlockFields(
        block,
        [p](ParamField, std::size_t nOffset, const auto& field, const auto&, CParamRange, Keep)
        {
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<T, double>)
                PutLE64(p + nOffset, std::bit_cast<std::uint64_t>(field));
            else if constexpr (sizeof(T) == 4)
                PutLE32(p + nOffset, field);
            else if constexpr (sizeof(T) == 2)
                PutLE16(p + nOffset, field);
            else
                p[nOffset] = field;
        });
    return bytes;
}

ParamBlock DecodeParamBlock(const BYTE* p)
{
    ParamBlock block;
    BlockFields(block,
                [p](ParamField, std::size_t nOffset, auto& field, const auto&, CParamRange, Keep)
                {
                    using T = std::decay_t<decltype(field)>;
                    if constexpr (std::is_same_v<T, double>)
                        field = std::bit_cast<double>(GetLE64(p + nOffset));
                    else if constexpr (sizeof(T) == 4)
                        field = GetLE32(p + nOffset);
                    else if constexpr (sizeof(T) == 2)
                        field = GetLE16(p + nOffset);
                    else
                        field = p[nOffset];
                });
    return block;
}

CParamRange ParamFieldRange(ParamField nField)
{
    CParamRange found;
    const ParamBlock block;
    BlockFields(block,
                [&](ParamField nId, std::size_t, const auto&, const auto&, CParamRange range, Keep)
                {
                    if (nId == nField)
                        found = range;
                });
    return found;
}

bool ParamValueFitsField(ParamField nField, double dValue)
{
    bool bFits = false;
    const ParamBlock block;
    BlockFields(block,
                [&](ParamField nId, std::size_t, const auto& field, const auto&, CParamRange, Keep)
                {
                    if (nId == nField)
                        bFits = FitsField<std::decay_t<decltype(field)>>(dValue);
                });
    return bFits;
}

int FirstParamNotFitting(const ParamBlock& block)
{
    int nFirst = -1;
    BlockFields(block,
                [&](ParamField nId, std::size_t, const auto& field, const auto&, CParamRange, Keep)
                {
                    using T = std::decay_t<decltype(field)>;
                    if (nFirst < 0 && !FitsField<T>(static_cast<double>(field)))
                        nFirst = nId;
                });
    return nFirst;
}

ParamValues GetMachineWorkingValues()
{
    ParamValues values{};
    CSettings& s = g_Settings;
    std::lock_guard lock(s.m_mtxMachine);
    ParamBlock block;
    ParamFields(
        block, s,
        [&](ParamField nId, std::size_t, const auto&, const auto& working, CParamRange, Keep)
        {
            using W = typename CValueOf<std::decay_t<decltype(working)>>::type;
            values[nId] = static_cast<double>(static_cast<W>(working));
        });
    return values;
}

void SetMachineWorkingValues(const ParamValues& values)
{
    CSettings& s = g_Settings;
    std::lock_guard lock(s.m_mtxMachine);
    ParamBlock block;
    ParamFields(block, s,
                [&](ParamField nId, std::size_t, const auto&, auto& working, CParamRange, Keep)
                {
                    using W = typename CValueOf<std::decay_t<decltype(working)>>::type;
                    working = ToWorking<W>(values[nId]);
                });
}

void UnpackParamBlock(const ParamBlock& block, ParamValues& values)
{
    BlockFields(
        block,
        [&](ParamField nId, std::size_t, const auto& field, const auto&, CParamRange, Keep keep)
        {
            const double d = static_cast<double>(field);
            if (!Kept(keep, d))
                values[nId] = d;
        });
}

ParamBlock PackParamValues(const ParamValues& values)
{
    ParamBlock block;
    ParamFields(
        block, std::as_const(g_Settings),
        [&](ParamField nId, std::size_t, auto& field, const auto& working, CParamRange, Keep)
        {
            using T = std::decay_t<decltype(field)>;
            using W = typename CValueOf<std::decay_t<decltype(working)>>::type;
            // Through the working value's own type, so an int keeps its low bits.
            field = static_cast<T>(ToWorking<W>(values[nId]));
        });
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
    // The reply is checked as a file is: garbage of the right length is no machine. An
    // address the link cannot use is no reason to refuse it: unpacking keeps the program's
    // own, so that a machine holding such an address can still be reached and repaired.
    const ParamBlock block = DecodeParamBlock(abyReply);
    if (FirstParamNotFitting(block) >= 0)
        return -1;
    SetParamBlock(block);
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
    std::lock_guard lock(g_Settings.m_mtxMachine);
    ParamValues values = GetMachineWorkingValues();
    UnpackParamBlock(block, values);
    SetMachineWorkingValues(values);
}

void PackMachineParams()
{
    SetParamBlock(PackParamValues(GetMachineWorkingValues()));
}

bool SaveMachineParamFile(const std::string& strPath, std::string* pstrError)
{
    return SaveParamBlockFile(strPath, GetParamBlock(), pstrError);
}

bool SaveParamBlockFile(const std::string& strPath, const ParamBlock& block, std::string* pstrError)
{
    const ParamBytes bytes = EncodeParamBlock(block);
    return WriteFileAtomic(
        strPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        pstrError);
}

ParamFileResult ReadMachineParamFile(const std::string& strPath, ParamBlock* pBlock,
                                     std::string* pstrError)
{
    std::string strBytes;
    if (!ReadFileHead(strPath, strBytes, kParamBlockSize, pstrError))
        return ParamFileResult::CannotRead;
    if (strBytes.size() != static_cast<std::size_t>(kParamBlockSize))
    {
        // Part of a block over the old one would mix two machines' values.
        if (pstrError)
            *pstrError = strPath + " is shorter than a parameter block";
        return ParamFileResult::TooShort;
    }
    const ParamBlock block = DecodeParamBlock(reinterpret_cast<const BYTE*>(strBytes.data()));
    // A backup holds what its machine held, which may lie outside the dialog's ranges; only
    // a value its field cannot hold marks the file as no block at all.
    if (FirstParamNotFitting(block) >= 0)
    {
        if (pstrError)
            *pstrError = strPath + " holds a value that does not fit its field";
        return ParamFileResult::DoesNotFit;
    }
    if (pBlock)
        *pBlock = block;
    return ParamFileResult::Loaded;
}

ParamFileResult LoadMachineParamFile(const std::string& strPath, std::string* pstrError)
{
    ParamBlock block;
    const ParamFileResult result = ReadMachineParamFile(strPath, &block, pstrError);
    if (result != ParamFileResult::Loaded)
        return result;
    SetParamBlock(block);
    UnpackMachineParams();
    return result;
}
