/*
 * Converts the three frame parameter blocks to and from fixed-size little-endian byte images,
 * loads and saves them as files, and applies the V2 and V3 normalisations. One Fields overload per
 * block pairs each field with its byte offset, and that single list drives both CEncoder and
 * CDecoder. Decode starts from the block's current image and overlays the file's leading bytes, so
 * fields that a short file lacks keep their values.
 */
#include "geometry/FrameParams.h"

#include "platform/FileUtil.h"

#include <algorithm>
#include <bit>
#include <cmath>

FrameParamsV1 g_FrameV1;
FrameParamsV2 g_FrameV2;
FrameParamsV3 g_FrameV3;

namespace
{
// Each block lists its fields once, with their file offsets, in a Fields function; these
// visitors encode, decode and check them.

class CEncoder
{
public:
    // Starts zero-filled at the block's file size; Fields then writes every byte, since the
    // offsets leave no gap.
    explicit CEncoder(std::size_t nSize) : m_strBytes(nSize, '\0') {}

    void operator()(std::size_t nOffset, std::int32_t n)
    {
        Put(nOffset, static_cast<std::uint32_t>(n), 4);
    }
    void operator()(std::size_t nOffset, FrameSide n)
    {
        (*this)(nOffset, static_cast<std::int32_t>(n));
    }
    void operator()(std::size_t nOffset, double d)
    {
        // Stores the double's bit pattern unchanged, lowest byte first.
        Put(nOffset, std::bit_cast<std::uint64_t>(d), 8);
    }

    std::string m_strBytes;

private:
    void Put(std::size_t nOffset, std::uint64_t v, int nBytes)
    {
        // Little-endian: byte i holds bits 8i to 8i+7, so the int 1 becomes 01 00 00 00.
        for (int i = 0; i < nBytes; ++i)
            m_strBytes[nOffset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
};

class CDecoder
{
public:
    explicit CDecoder(std::string_view bytes) : m_bytes(bytes) {}

    void operator()(std::size_t nOffset, std::int32_t& n)
    {
        n = static_cast<std::int32_t>(Get(nOffset, 4));
    }
    void operator()(std::size_t nOffset, FrameSide& n)
    {
        n = static_cast<FrameSide>(static_cast<std::int32_t>(Get(nOffset, 4)));
    }
    void operator()(std::size_t nOffset, double& d)
    {
        // The field is still assigned when it is not finite; m_bFinite only records it, and Decode
        // then discards the whole copy.
        d = std::bit_cast<double>(Get(nOffset, 8));
        if (!std::isfinite(d))
            m_bFinite = false;
    }

    // Sticky: once any double field decodes to NaN or an infinity, it stays false for the rest of
    // the walk.
    bool m_bFinite = true;

private:
    std::uint64_t Get(std::size_t nOffset, int nBytes) const
    {
        std::uint64_t v = 0;
        for (int i = 0; i < nBytes; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[nOffset + i]))
                 << (8 * i);
        return v;
    }

    std::string_view m_bytes;
};

// The null pointer only selects the overload; B may be const, as in Encode. The offsets run
// without gaps to 136 + 8 = 144, which is kFileSize.
template <class B, class V> void Fields(B& b, V& v, const FrameParamsV1*)
{
    v(0, b.bRoundLT);
    v(4, b.bRoundLB);
    v(8, b.bRoundRT);
    v(12, b.bRoundRB);
    v(16, b.bArcNotch);
    v(20, b.bClockwise);
    v(24, b.dNotchWidth);
    v(32, b.dNotchDepth);
    v(40, b.dNotchSpacing);
    v(48, b.nNotchLimit);
    v(52, b.nNotchSide);
    v(56, b.dNotchRadius);
    v(64, b.dBoxAlong);
    v(72, b.dBoxAcross);
    v(80, b.dBoxFromBorder);
    v(88, b.dBoxFromCentre);
    v(96, b.nBoxSide);
    v(100, b.bBoxArcEnds);
    v(104, b.dCornerRadius);
    v(112, b.dMarginTop);
    v(120, b.dMarginBottom);
    v(128, b.dMarginLeft);
    v(136, b.dMarginRight);
}

// Doubles fill bytes 0 to 152 and the two flags sit at 152 and 156, ending at 160, which is
// kFileSize.
template <class B, class V> void Fields(B& b, V& v, const FrameParamsV2*)
{
    v(0, b.dMarginLeft);
    v(8, b.dMarginRight);
    v(16, b.dMarginTop);
    v(24, b.dMarginBottom);
    v(32, b.dRadiusRT);
    v(40, b.dRadiusRB);
    v(48, b.dBoxDx);
    v(56, b.dBoxDy);
    v(64, b.dBoxW);
    v(72, b.dBoxH);
    v(80, b.dSlotRadius);
    v(88, b.dSlotDepth);
    v(96, b.dSlotWidth);
    v(104, b.dSlotT3);
    v(112, b.dSlotT2);
    v(120, b.dSlotT1);
    v(128, b.dSlotB1);
    v(136, b.dSlotB2);
    v(144, b.dSlotB3);
    v(152, b.bBoxArcEnds);
    v(156, b.bSlotArcBottom);
}

// The head ends at 80 + 8 = 88, which is kHeadSize; slot i then starts at 88 + 40i, so slot 19
// ends at 888, which is kFileSize.
template <class B, class V> void Fields(B& b, V& v, const FrameParamsV3*)
{
    v(0, b.bRoundRT);
    v(4, b.bRoundRB);
    v(8, b.dCornerRadius);
    v(16, b.dMarginTop);
    v(24, b.dMarginBottom);
    v(32, b.dMarginLeft);
    v(40, b.dMarginRight);
    v(48, b.nReserved);
    v(52, b.bNewArcBottom);
    v(56, b.dNewDist);
    v(64, b.dNewWidth);
    v(72, b.dNewDepth);
    v(80, b.dNewRadius);
    for (std::size_t i = 0; i < b.aSlots.size(); ++i)
    {
        auto& slot = b.aSlots[i];
        const std::size_t nBase = FrameParamsV3::kHeadSize + i * SlotEntry::kSize;
        v(nBase + 0, slot.bUsed);
        v(nBase + 4, slot.bArcBottom);
        v(nBase + 8, slot.dDist);
        v(nBase + 16, slot.dWidth);
        v(nBase + 24, slot.dDepth);
        v(nBase + 32, slot.dRadius);
    }
}

template <class B> std::string Encode(const B& block)
{
    CEncoder enc(B::kFileSize);
    Fields(block, enc, static_cast<const B*>(nullptr));
    return std::move(enc.m_strBytes);
}

// False, and the block unchanged, when the bytes give a field a NaN or an infinity.
template <class B> bool Decode(std::string_view bytes, B& block)
{
    // A short file overlays only the leading bytes, a field it cuts through included.
    std::string strBytes = Encode(block);
    // Example for V1 with a 60-byte file: dNotchRadius at 56 gets four new low bytes and keeps its
    // old high four, and every later field keeps its value.
    const std::size_t nLen = std::min(bytes.size(), B::kFileSize);
    strBytes.replace(0, nLen, bytes.substr(0, nLen));
    B read = block;
    CDecoder dec(strBytes);
    Fields(read, dec, static_cast<const B*>(nullptr));
    if (!dec.m_bFinite)
        return false;
    block = read;
    return true;
}

// Reads no more than the block's size: bytes beyond it are ignored, whatever the file's size.
template <class B> FrameFileResult Load(const std::string& strPath, B& block)
{
    std::string strBytes;
    // ReadFileHead is asked for at most kFileSize bytes; a failed read maps to CannotOpen and
    // leaves the block untouched.
    if (!ReadFileHead(strPath, strBytes, B::kFileSize))
        return FrameFileResult::CannotOpen;
    // Calls the block's own FromBytes, so V3 loads are compacted as well.
    return block.FromBytes(strBytes) ? FrameFileResult::Loaded : FrameFileResult::NotFinite;
}
} // namespace

void FrameParamsV1::SetDefaults()
{
    const FrameSide nNotch = nNotchSide;
    const FrameSide nBox = nBoxSide;
    *this = FrameParamsV1();
    nNotchSide = nNotch;
    nBoxSide = nBox;
}

std::string FrameParamsV1::ToBytes() const
{
    return Encode(*this);
}
bool FrameParamsV1::FromBytes(std::string_view bytes)
{
    return Decode(bytes, *this);
}
FrameFileResult FrameParamsV1::LoadFile(const std::string& strPath)
{
    return Load(strPath, *this);
}
bool FrameParamsV1::SaveFile(const std::string& strPath, std::string* pstrError) const
{
    return WriteFileAtomic(strPath, ToBytes(), pstrError);
}

void FrameParamsV2::NormalizeParams()
{
    // Caps the radius at depth minus half the width: depth 24 and width 10 give at most 19.
    if (dSlotRadius > dSlotDepth - dSlotWidth / 2)
        dSlotRadius = dSlotDepth - dSlotWidth / 2;

    // A zero spacing ends its row: zero in d1 clears d2 and d3, and zero in d2 clears d3.
    auto dropAfterMissing = [](double& d1, double& d2, double& d3)
    {
        if (d1 == 0)
            d2 = d3 = 0;
        else if (d2 == 0)
            d3 = 0;
    };
    dropAfterMissing(dSlotT1, dSlotT2, dSlotT3);
    dropAfterMissing(dSlotB1, dSlotB2, dSlotB3);

    // A slot needs its width plus a radius on each side: radius 10 and width 10 give m = 30, and
    // spacings below 30 become 0.
    const double m = 2 * dSlotRadius + dSlotWidth;
    for (double* p : {&dSlotT3, &dSlotT2, &dSlotT1, &dSlotB3, &dSlotB2, &dSlotB1})
        if (*p < m)
            *p = 0;
}

std::string FrameParamsV2::ToBytes() const
{
    return Encode(*this);
}
bool FrameParamsV2::FromBytes(std::string_view bytes)
{
    return Decode(bytes, *this);
}
FrameFileResult FrameParamsV2::LoadFile(const std::string& strPath)
{
    return Load(strPath, *this);
}
bool FrameParamsV2::SaveFile(const std::string& strPath, std::string* pstrError) const
{
    return WriteFileAtomic(strPath, ToBytes(), pstrError);
}

void FrameParamsV3::SetDefaults()
{
    const std::int32_t bArc = bNewArcBottom;
    const auto aKept = aSlots;
    *this = FrameParamsV3();
    bNewArcBottom = bArc;
    aSlots = aKept;
}

int FrameParamsV3::UsedSlotCount() const
{
    int n = 0;
    // Counts only the leading run; an entry in use that follows a free one is not counted.
    while (n < kMaxSlots && aSlots[n].bUsed)
        ++n;
    return n;
}

bool FrameParamsV3::AddSlot(const SlotEntry& slot)
{
    const int nFree = UsedSlotCount();
    if (nFree >= kMaxSlots)
        return false;
    SlotEntry& entry = aSlots[static_cast<std::size_t>(nFree)];
    entry = slot;
    entry.bUsed = 1;
    // The sort never moves an entry past one of equal distance, so the new entry stands
    // behind its twin, which the normalisation then removes.
    SortSlots();
    NormalizeSlots();
    return true;
}

bool FrameParamsV3::DeleteSlot(int nRow)
{
    // Only rows in the leading run of used entries can be deleted.
    if (nRow < 0 || nRow >= UsedSlotCount())
        return false;
    // An overlapping copy toward the front, which std::copy allows; every later entry, used or
    // not, moves up one place.
    std::copy(aSlots.begin() + nRow + 1, aSlots.end(), aSlots.begin() + nRow);
    aSlots[kMaxSlots - 1].bUsed = 0;
    return true;
}

void FrameParamsV3::NormalizeSlots()
{
    // Any nonzero flag becomes exactly 1, and a corner radius below 10 is raised to 10.
    if (bRoundRT)
        bRoundRT = 1;
    if (bRoundRB)
        bRoundRB = 1;
    if (dCornerRadius < 10)
        dCornerRadius = 10;

    int i = 0;
    while (i < kMaxSlots && aSlots[i].bUsed)
    {
        // Only neighbours are compared, which finds every duplicate once SortSlots has made them
        // adjacent: 50, 50, 50, 20 becomes 50, 20.
        if (i + 1 < kMaxSlots && aSlots[i + 1].bUsed && aSlots[i].dDist == aSlots[i + 1].dDist)
        {
            std::copy(aSlots.begin() + i + 1, aSlots.end(), aSlots.begin() + i);
            aSlots[kMaxSlots - 1].bUsed = 0;
            continue; // the entry that moved up is compared next
        }
        ++i;
    }
}

void FrameParamsV3::SortSlots()
{
    const int nUsed = UsedSlotCount();
    // Bubble sort over the used run; kMaxSlots passes suffice for at most 20 entries, and the
    // strict > leaves equal distances in their order.
    for (int nPass = 0; nPass < kMaxSlots; ++nPass)
        for (int j = 0; j + 1 < nUsed; ++j)
            if (aSlots[j + 1].dDist > aSlots[j].dDist)
                std::swap(aSlots[j], aSlots[j + 1]);
}

void FrameParamsV3::CompactSlots()
{
    // Partitions all 20 entries, not only the counted run, so used entries after a free gap move
    // forward; it does not sort them.
    std::stable_partition(aSlots.begin(), aSlots.end(),
                          [](const SlotEntry& slot) { return slot.bUsed != 0; });
}

std::string FrameParamsV3::ToBytes() const
{
    return Encode(*this);
}

bool FrameParamsV3::FromBytes(std::string_view bytes)
{
    if (!Decode(bytes, *this))
        return false;
    CompactSlots();
    return true;
}

FrameFileResult FrameParamsV3::LoadFile(const std::string& strPath)
{
    return Load(strPath, *this);
}
bool FrameParamsV3::SaveFile(const std::string& strPath, std::string* pstrError) const
{
    return WriteFileAtomic(strPath, ToBytes(), pstrError);
}
