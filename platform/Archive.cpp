/*
 * Implements a little-endian binary archive that either stores into a growing buffer or loads from
 * a byte view; the direction is fixed at construction and checked by every call. Strings and
 * counts use escalating length prefixes. Objects are written as a null tag, as a reference to an
 * earlier index, or as a class description or class index followed by the object's own Serialize
 * data. Loading rebuilds the same index numbering in m_aLoadMap and bounds every count by the
 * bytes left and nesting by nMaxDepth. It clears m_bAsStored whenever the input is encoded
 * differently from what storing would write.
 */
#include "platform/Archive.h"

#include "platform/TextCodec.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace
{
// Class names go into error reasons: keep them printable and short.
std::string Printable(std::string_view str)
{
    std::string out;
    for (char c : str.substr(0, CArchive::nMaxClassName))
        out.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    return out;
}

// The wide string form holds UTF-16 units; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::vector<WORD>& aUnits)
{
    std::string out;
    // Encodes one code point in 1 to 4 UTF-8 bytes chosen by its range; U+00E9 becomes C3 A9.
    auto put = [&out](std::uint32_t cp)
    {
        if (cp < 0x80)
            out.push_back(static_cast<char>(cp));
        else if (cp < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        else if (cp < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    };
    for (std::size_t i = 0; i < aUnits.size(); ++i)
    {
        std::uint32_t u = aUnits[i];
        // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, and both units are consumed.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < aUnits.size() && aUnits[i + 1] >= 0xDC00 &&
            aUnits[i + 1] < 0xE000)
        {
            put(0x10000 + ((u - 0xD800) << 10) + (aUnits[i + 1] - 0xDC00));
            ++i;
        }
        else if (u >= 0xD800 && u < 0xE000)
            put(0xFFFD);
        else
            put(u);
    }
    return out;
}

// Keeps the nesting depth right when a nested record throws.
class CDepthGuard
{
public:
    explicit CDepthGuard(int& nDepth) : m_nDepth(nDepth) { ++m_nDepth; }
    ~CDepthGuard() { --m_nDepth; }
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;

private:
    int& m_nDepth;
};
} // namespace

CArchive::CArchive() : m_bStoring(true) {}

// The null first entry keeps load index 0 for the null object, so the first class or object read
// gets index 1.
CArchive::CArchive(std::string_view bytes) : m_bStoring(false), m_data(bytes)
{
    m_aLoadMap.push_back({nullptr, false});
}

void CArchive::CheckStoring() const
{
    if (!m_bStoring)
        throw CArchiveException(CArchiveException::generic, "writing to a loading archive");
}

void CArchive::CheckLoading() const
{
    if (m_bStoring)
        throw CArchiveException(CArchiveException::generic, "reading from a storing archive");
}

// Appends the low nBytes bytes of v, least significant first; nBytes must be 1 to 8, and higher
// bits are dropped, so v 0x1234 with nBytes 1 writes 34.
void CArchive::WriteLE(std::uint64_t v, int nBytes)
{
    CheckStoring();
    char buf[8];
    for (int i = 0; i < nBytes; ++i)
        buf[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    m_strBuffer.append(buf, static_cast<std::size_t>(nBytes));
}

std::uint64_t CArchive::ReadLE(int nBytes)
{
    CheckLoading();
    // The bounds check comes first, so a short input throws endOfFile with m_nPos unchanged.
    if (BytesLeft() < static_cast<std::size_t>(nBytes))
        throw CArchiveException(CArchiveException::endOfFile,
                                "unexpected end of data at byte " + std::to_string(m_nPos));
    std::uint64_t v = 0;
    for (int i = 0; i < nBytes; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_data[m_nPos + i])) << (8 * i);
    m_nPos += static_cast<std::size_t>(nBytes);
    return v;
}

void CArchive::Write(const void* pData, std::size_t nBytes)
{
    CheckStoring();
    m_strBuffer.append(static_cast<const char*>(pData), nBytes);
}

void CArchive::Read(void* pData, std::size_t nBytes)
{
    CheckLoading();
    if (BytesLeft() < nBytes)
        throw CArchiveException(CArchiveException::endOfFile,
                                "unexpected end of data at byte " + std::to_string(m_nPos));
    if (nBytes)
        std::memcpy(pData, m_data.data() + m_nPos, nBytes);
    m_nPos += nBytes;
}

CArchive& CArchive::operator<<(BYTE by)
{
    WriteLE(by, 1);
    return *this;
}
CArchive& CArchive::operator<<(char ch)
{
    WriteLE(static_cast<unsigned char>(ch), 1);
    return *this;
}
CArchive& CArchive::operator<<(WORD w)
{
    WriteLE(w, 2);
    return *this;
}
CArchive& CArchive::operator<<(std::int16_t n)
{
    WriteLE(static_cast<std::uint16_t>(n), 2);
    return *this;
}
CArchive& CArchive::operator<<(std::int32_t n)
{
    WriteLE(static_cast<std::uint32_t>(n), 4);
    return *this;
}
CArchive& CArchive::operator<<(DWORD dw)
{
    WriteLE(dw, 4);
    return *this;
}
CArchive& CArchive::operator<<(std::int64_t n)
{
    WriteLE(static_cast<std::uint64_t>(n), 8);
    return *this;
}
CArchive& CArchive::operator<<(std::uint64_t n)
{
    WriteLE(n, 8);
    return *this;
}
CArchive& CArchive::operator<<(float f)
{
    // Floating values are stored as their bit patterns, so a read gives back exactly the value
    // written.
    WriteLE(std::bit_cast<std::uint32_t>(f), 4);
    return *this;
}
CArchive& CArchive::operator<<(double d)
{
    WriteLE(std::bit_cast<std::uint64_t>(d), 8);
    return *this;
}
// Each coordinate is narrowed to 32 bits, giving the 8-byte point that ReadCount(8) and the block
// copy in WritePoints assume.
CArchive& CArchive::operator<<(const CPoint& pt)
{
    *this << static_cast<std::int32_t>(pt.x) << static_cast<std::int32_t>(pt.y);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& by)
{
    by = static_cast<BYTE>(ReadLE(1));
    return *this;
}
CArchive& CArchive::operator>>(char& ch)
{
    ch = static_cast<char>(ReadLE(1));
    return *this;
}
CArchive& CArchive::operator>>(WORD& w)
{
    w = static_cast<WORD>(ReadLE(2));
    return *this;
}
CArchive& CArchive::operator>>(std::int16_t& n)
{
    n = static_cast<std::int16_t>(ReadLE(2));
    return *this;
}
CArchive& CArchive::operator>>(std::int32_t& n)
{
    // Going through uint32 makes the sign follow two's complement: FF FF FF FF reads as -1.
    n = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadLE(4)));
    return *this;
}
CArchive& CArchive::operator>>(DWORD& dw)
{
    dw = static_cast<DWORD>(ReadLE(4));
    return *this;
}
CArchive& CArchive::operator>>(std::int64_t& n)
{
    n = static_cast<std::int64_t>(ReadLE(8));
    return *this;
}
CArchive& CArchive::operator>>(std::uint64_t& n)
{
    n = ReadLE(8);
    return *this;
}
CArchive& CArchive::operator>>(float& f)
{
    f = std::bit_cast<float>(static_cast<std::uint32_t>(ReadLE(4)));
    return *this;
}
CArchive& CArchive::operator>>(double& d)
{
    d = std::bit_cast<double>(ReadLE(8));
    return *this;
}
CArchive& CArchive::operator>>(CPoint& pt)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    *this >> x >> y;
    pt = CPoint(x, y);
    return *this;
}

CArchive& CArchive::operator<<(const std::string& str)
{
    return *this << std::string_view(str);
}

CArchive& CArchive::operator<<(const char* psz)
{
    return *this << std::string_view(psz ? psz : "");
}

// Lengths under 255 take one byte; under 65534, 0xFF then 16 bits; otherwise 0xFF, 0xFFFF and 32
// bits, so 300 bytes are prefixed FF 2C 01. The 16-bit form stops below 0xFFFE because
// ReadStringLength takes 0xFFFE as the wide marker and 0xFFFF as the 32-bit escape.
CArchive& CArchive::operator<<(std::string_view str)
{
    CheckStoring();
    const std::size_t n = str.size();
    if (n < 0xFF)
        WriteLE(n, 1);
    else if (n < 0xFFFE)
    {
        WriteLE(0xFF, 1);
        WriteLE(n, 2);
    }
    else if (n < 0xFFFFFFFFu)
    {
        WriteLE(0xFF, 1);
        WriteLE(0xFFFF, 2);
        WriteLE(n, 4);
    }
    else
        throw CArchiveException(CArchiveException::generic, "string too long to store");
    Write(str.data(), n);
    return *this;
}

// Reverses that prefix. After a 16-bit 0xFFFE the real length follows as a second prefix and
// counts two-byte units; bInsideWide allows that marker only once, so a chain of markers throws
// instead of recursing.
std::size_t CArchive::ReadStringLength(bool bInsideWide, bool& bWide)
{
    BYTE by = 0;
    *this >> by;
    if (by < 0xFF)
        return by;
    WORD w = 0;
    *this >> w;
    if (w == 0xFFFE)
    {
        if (bInsideWide)
            throw CArchiveException(CArchiveException::badCount,
                                    "wide string marker inside a wide string length");
        bWide = true;
        return ReadStringLength(true, bWide);
    }
    if (w < 0xFFFE)
    {
        // A length written in a longer form than storing would choose, such as FF 10 00 for 16,
        // clears m_bAsStored.
        if (w < 0xFF)
            m_bAsStored = false;
        return w;
    }
    DWORD dw = 0;
    *this >> dw;
    if (dw == 0xFFFFFFFFu)
        throw CArchiveException(CArchiveException::badCount, "string length beyond 4 GiB");
    if (dw < 0xFFFE)
        m_bAsStored = false;
    return dw;
}

CArchive& CArchive::operator>>(CStoredString& str)
{
    CheckLoading();
    bool bWide = false;
    const std::size_t nLen = ReadStringLength(false, bWide);
    const std::size_t nUnit = bWide ? 2 : 1;
    // Dividing BytesLeft() by the unit size, instead of multiplying nLen, keeps the check from
    // overflowing on a huge length.
    if (nLen > BytesLeft() / nUnit)
        throw CArchiveException(CArchiveException::badCount,
                                "string of " + std::to_string(nLen) + " characters with only " +
                                    std::to_string(BytesLeft()) + " bytes left");
    const std::string_view stored = m_data.substr(m_nPos, nLen * nUnit);
    if (bWide)
        m_bAsStored = false; // storing writes the code-page form
    // The first string's bytes are kept and each later one is compared with them; m_bStringsAlike
    // turns false at the first difference and stays so.
    if (!m_bStringRead)
    {
        m_strFirstString = stored;
        m_bStringRead = true;
    }
    else if (stored != m_strFirstString)
        m_bStringsAlike = false;
    str.bWide = bWide;
    str.strBytes.assign(stored);
    m_nPos += nLen * nUnit;
    return *this;
}

CArchive& CArchive::operator>>(std::string& str)
{
    CStoredString stored;
    *this >> stored;
    str = stored.bWide ? stored.ToCodePage() : std::move(stored.strBytes);
    return *this;
}

std::string CStoredString::ToCodePage() const
{
    if (!bWide)
        return strBytes;
    // Units are rebuilt from little-endian byte pairs, turned into UTF-8 and passed to Utf8ToGbk.
    std::vector<WORD> aUnits(strBytes.size() / 2);
    for (std::size_t i = 0; i < aUnits.size(); ++i)
        aUnits[i] = static_cast<WORD>(static_cast<unsigned char>(strBytes[2 * i]) |
                                      (static_cast<unsigned char>(strBytes[2 * i + 1]) << 8));
    return Utf8ToGbk(Utf16ToUtf8(aUnits));
}

void CArchive::WriteCount(std::size_t nCount)
{
    // Counts below 0xFFFF take two bytes; larger ones write FFFF then 32 bits, so 70000 becomes FF
    // FF 70 11 01 00.
    if (nCount < 0xFFFF)
        WriteLE(nCount, 2);
    else if (nCount <= 0xFFFFFFFFu)
    {
        WriteLE(0xFFFF, 2);
        WriteLE(nCount, 4);
    }
    else
        throw CArchiveException(CArchiveException::generic, "count too large to store");
}

// nMinItemBytes is the least stored size of one item, and zero is taken as 1. A count whose items
// could not fit in the bytes left throws before the caller allocates: 1000 points with 100 bytes
// left fail because 100 / 8 is 12. A 32-bit count below 0xFFFF clears m_bAsStored.
std::size_t CArchive::ReadCount(std::size_t nMinItemBytes)
{
    WORD w = 0;
    *this >> w;
    std::size_t nCount = w;
    if (w == 0xFFFF)
    {
        DWORD dw = 0;
        *this >> dw;
        nCount = dw;
        if (nCount < 0xFFFF)
            m_bAsStored = false;
    }
    if (nMinItemBytes == 0)
        nMinItemBytes = 1;
    if (nCount > BytesLeft() / nMinItemBytes)
        throw CArchiveException(CArchiveException::badCount,
                                "count of " + std::to_string(nCount) + " with only " +
                                    std::to_string(BytesLeft()) + " bytes left");
    return nCount;
}

namespace
{
// Point arrays are copied as one block where the memory layout is the file layout.
constexpr bool kPointsAreFileLayout =
    std::endian::native == std::endian::little && sizeof(CPoint) == 8 && offsetof(CPoint, x) == 0 &&
    offsetof(CPoint, y) == 4 && std::is_trivially_copyable_v<CPoint>;
} // namespace

void CArchive::WritePoints(const std::vector<CPoint>& aPts)
{
    WriteCount(aPts.size());
    if constexpr (kPointsAreFileLayout)
    {
        if (!aPts.empty())
            Write(aPts.data(), aPts.size() * sizeof(CPoint));
    }
    else
    {
        for (const CPoint& pt : aPts)
            *this << pt;
    }
}

void CArchive::ReadPoints(std::vector<CPoint>& aPts)
{
    const std::size_t nCount = ReadCount(8);
    // Points are read into a fresh vector and moved in at the end, so aPts keeps its old contents
    // when the read throws.
    std::vector<CPoint> aRead(nCount);
    if constexpr (kPointsAreFileLayout)
    {
        if (nCount)
            Read(aRead.data(), nCount * sizeof(CPoint));
    }
    else
    {
        for (CPoint& pt : aRead)
            *this >> pt;
    }
    aPts = std::move(aRead);
}

DWORD CArchive::NextIndex()
{
    // Throws rather than hand out an index of 0x7FFFFFFF or more.
    if (m_nStoreCount >= 0x7FFFFFFFu)
        throw CArchiveException(CArchiveException::generic, "too many objects in one archive");
    return m_nStoreCount++;
}

void CArchive::WriteIndexTag(DWORD dwIndex, DWORD dwFlag)
{
    // Indices below wBigObjectTag fit the 16-bit tag, with the class flag folded in as wClassTag;
    // larger ones write the escape tag and then a 32-bit tag that carries dwFlag itself.
    if (dwIndex < wBigObjectTag)
        WriteLE(dwIndex | (dwFlag ? wClassTag : 0u), 2);
    else
    {
        WriteLE(wBigObjectTag, 2);
        WriteLE(dwIndex | dwFlag, 4);
    }
}

std::size_t CArchive::CStoreMap::SlotOf(const void* p) const
{
    // Heap addresses differ in their middle bits; the multiplication spreads them.
    const auto u = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    std::size_t i = static_cast<std::size_t>(((u >> 4) * 0x9E3779B97F4A7C15ull) >> 32);
    const std::size_t nMask = m_aSlots.size() - 1;
    // Linear probing stops at p's slot or at the first empty one. It always ends because Reserve
    // keeps the table at most half full, and the mask works because the size stays a power of two.
    for (i &= nMask; m_aSlots[i].p && m_aSlots[i].p != p; i = (i + 1) & nMask)
    {
    }
    return i;
}

DWORD CArchive::CStoreMap::Find(const void* p) const
{
    return m_aSlots.empty() ? 0 : m_aSlots[SlotOf(p)].dwIndex;
}

void CArchive::CStoreMap::Reserve(std::size_t nMore)
{
    if (2 * (m_nUsed + nMore) <= m_aSlots.size())
        return;
    // Growth rehashes every used slot into the new table, since a slot's position depends on the
    // mask and so on the size.
    std::vector<Slot> aOld(std::max<std::size_t>(64, 2 * m_aSlots.size()));
    aOld.swap(m_aSlots);
    for (const Slot& slot : aOld)
    {
        if (slot.p)
            m_aSlots[SlotOf(slot.p)] = slot;
    }
}

DWORD& CArchive::CStoreMap::FindOrAdd(const void* p)
{
    // Reserving for two entries means the class Insert that WriteObject may make next does not
    // grow the table, so the returned reference stays valid until WriteObject fills it in.
    Reserve(2);
    Slot& slot = m_aSlots[SlotOf(p)];
    if (!slot.p)
    {
        slot.p = p;
        ++m_nUsed;
    }
    return slot.dwIndex;
}

void CArchive::CStoreMap::Insert(const void* p, DWORD dwIndex)
{
    Reserve(1);
    Slot& slot = m_aSlots[SlotOf(p)];
    if (!slot.p)
        ++m_nUsed;
    slot = {p, dwIndex};
}

void CArchive::WriteObject(const CObject* pObj)
{
    CheckStoring();
    if (!pObj)
    {
        WriteLE(wNullTag, 2);
        return;
    }
    // With m_bObjectsWrittenOnce set, dwObject binds to a local zero, so nothing is remembered and
    // a repeated object is written in full each time. Otherwise it binds into the map, and a
    // nonzero value means the object was already written.
    DWORD dwUnremembered = 0;
    DWORD& dwObject = m_bObjectsWrittenOnce ? dwUnremembered : m_storeMap.FindOrAdd(pObj);
    if (dwObject)
    {
        WriteIndexTag(dwObject, 0);
        return;
    }
    const CRuntimeClass* pClass = pObj->GetRuntimeClass();
    if (pClass->m_wSchema == 0xFFFF)
        throw CArchiveException(CArchiveException::generic, std::string("class ") +
                                                                pClass->m_lpszClassName +
                                                                " is not serialisable");
    // A known class is referred to by its index; a new one is described by tag, schema, 16-bit
    // name length and name bytes, then given the next index.
    if (const DWORD dwClass = m_storeMap.Find(pClass))
        WriteIndexTag(dwClass, dwBigClassTag);
    else
    {
        const std::string_view strName(pClass->m_lpszClassName);
        WriteLE(wNewClassTag, 2);
        WriteLE(pClass->m_wSchema, 2);
        WriteLE(strName.size(), 2);
        Write(strName.data(), strName.size());
        m_storeMap.Insert(pClass, NextIndex());
    }
    // The object takes its index after its class and before Serialize, so nested objects get later
    // indices, the order in which ReadObject appends entries to m_aLoadMap.
    dwObject = NextIndex();
    // Records only write; the object itself is not changed.
    const_cast<CObject*>(pObj)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClassDescription(const CRuntimeClass* pClassRefRequested)
{
    WORD wSchema = 0;
    WORD nLen = 0;
    *this >> wSchema >> nLen;
    // A name length of 0 or over nMaxClassName is refused before any name bytes are taken.
    if (nLen == 0 || nLen > nMaxClassName)
        throw CArchiveException(CArchiveException::badClass,
                                "class name of " + std::to_string(nLen) + " bytes");
    if (nLen > BytesLeft())
        throw CArchiveException(CArchiveException::endOfFile,
                                "unexpected end of data in a class name");
    const std::string_view strName = m_data.substr(m_nPos, nLen);
    m_nPos += nLen;
    const CRuntimeClass* pClass = CRuntimeClass::Find(strName);
    // A class whose file was not linked in has not registered, but the caller names it.
    if (!pClass && pClassRefRequested && strName == pClassRefRequested->m_lpszClassName)
        pClass = pClassRefRequested;
    if (!pClass || !pClass->m_pfnCreateObject)
        throw CArchiveException(CArchiveException::badClass,
                                "unknown class \"" + Printable(strName) + "\"");
    if (pClass->m_wSchema != wSchema)
        throw CArchiveException(CArchiveException::badSchema,
                                "class " + Printable(strName) + " stored with schema " +
                                    std::to_string(wSchema) + ", expected " +
                                    std::to_string(pClass->m_wSchema));
    if (m_bAsStored)
    {
        // Storing describes a class once and tags its later objects with its index.
        if (std::find(m_aDescribed.begin(), m_aDescribed.end(), pClass) != m_aDescribed.end())
            m_bAsStored = false;
        else
            m_aDescribed.push_back(pClass);
    }
    m_aLoadMap.push_back({pClass, true});
    return pClass;
}

std::unique_ptr<CObject> CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckLoading();
    WORD wTag = 0;
    *this >> wTag;
    DWORD dwTag = 0;
    // A 32-bit tag whose index would have fit the 16-bit form clears m_bAsStored. A 16-bit tag has
    // its class bit moved up 16 places and keeps the rest as the index.
    if (wTag == wBigObjectTag)
    {
        *this >> dwTag;
        if ((dwTag & ~dwBigClassTag) < wBigObjectTag)
            m_bAsStored = false;
    }
    else
        dwTag = (static_cast<DWORD>(wTag & wClassTag) << 16) | (wTag & ~wClassTag & 0xFFFFu);

    auto checkKind = [pClassRefRequested](const CRuntimeClass* pClass)
    {
        if (pClassRefRequested && !pClass->IsDerivedFrom(pClassRefRequested))
            throw CArchiveException(CArchiveException::badClass,
                                    std::string("object of class ") + pClass->m_lpszClassName +
                                        " where " + pClassRefRequested->m_lpszClassName +
                                        " was expected");
    };

    if (!(dwTag & dwBigClassTag))
    {
        // Apart from 0 for null, an object reference must name an object already read, and even
        // then it throws objectShared, so loading accepts each object only once and in full.
        // checkKind runs first, so a reference of the wrong class reports badClass.
        if (dwTag == 0)
            return nullptr;
        if (dwTag >= m_aLoadMap.size() || m_aLoadMap[dwTag].bIsClass)
            throw CArchiveException(CArchiveException::badIndex, "reference to object " +
                                                                     std::to_string(dwTag) +
                                                                     ", which was not read");
        checkKind(m_aLoadMap[dwTag].pClass);
        throw CArchiveException(CArchiveException::objectShared,
                                "object " + std::to_string(dwTag) + " is stored twice");
    }

    const CRuntimeClass* pClass = nullptr;
    // A class comes either as a new description or as the index of one read earlier, and that
    // index must point to a class entry, not an object.
    if (wTag == wNewClassTag)
        pClass = ReadClassDescription(pClassRefRequested);
    else
    {
        const DWORD dwClass = dwTag & ~dwBigClassTag;
        if (dwClass == 0 || dwClass >= m_aLoadMap.size() || !m_aLoadMap[dwClass].bIsClass)
            throw CArchiveException(CArchiveException::badIndex, "reference to class " +
                                                                     std::to_string(dwClass) +
                                                                     ", which was not read");
        pClass = m_aLoadMap[dwClass].pClass;
    }
    checkKind(pClass);
    // Depth is checked before the object is created; CDepthGuard then lowers it again even when
    // Serialize throws.
    if (m_nDepth >= nMaxDepth)
        throw CArchiveException(CArchiveException::tooDeep, "objects nested too deeply");

    std::unique_ptr<CObject> pObj = pClass->CreateObject();
    // The object's entry is appended before Serialize, so the objects it reads take later indices,
    // as they did when stored.
    m_aLoadMap.push_back({pClass, false});
    CDepthGuard guard(m_nDepth);
    pObj->Serialize(*this);
    return pObj;
}
