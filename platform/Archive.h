// A binary archive with the byte layout of the framework archives our project files and undo
// snapshots use: little-endian numbers, counts, length-prefixed strings, point arrays and
// tagged object references with one index counter shared by classes and objects.
//
// A storing archive writes into a memory buffer (GetBuffer/TakeBuffer); a loading archive
// reads from bytes the caller keeps alive for the archive's lifetime. Files are written by
// the caller with WriteFileAtomic and read with ReadWholeFile.
//
// Loading never trusts the bytes. Every malformed input (end of data inside a record, a count
// larger than the bytes left, an unknown class or schema, a tag that names nothing read yet or
// an object of the wrong class) throws CArchiveException before anything large is allocated.
// After an exception the archive must not be used again; objects created for the failed
// read have been deleted.
#pragma once

#include "platform/Object.h"
#include "platform/Types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// A failed archive operation: a cause to branch on and a reason to log.
class CArchiveException : public std::runtime_error
{
public:
    enum Cause
    {
        generic,      // misuse: writing to a loading archive or reading from a storing one
        endOfFile,    // the data ends inside a record
        badCount,     // a count or length larger than the bytes left could hold
        badClass,     // unknown class name, or an object of a class the caller did not ask for
        badSchema,    // a known class stored with another schema
        badIndex,     // a tag naming a class or object that was not read yet
        objectShared, // a reference to an object read earlier (every object sits in one list)
        tooDeep,      // objects nested deeper than any record of ours nests them
        badValue,     // a field outside the range its record allows
    };

    CArchiveException(Cause cause, const std::string& strReason)
        : std::runtime_error(strReason), m_cause(cause)
    {
    }

    Cause m_cause;
};

// A string as stored, its wide form not yet converted: for a field whose value is often
// dropped, so that only a value that is kept costs a conversion.
struct CStoredString
{
    std::string strBytes; // code-page bytes, or the UTF-16 units of the wide form, LE
    bool bWide = false;

    // The fewest code-page bytes the string can turn into (a surrogate pair becomes one).
    std::size_t MinCodePageBytes() const
    {
        return bWide ? (strBytes.size() / 2 + 1) / 2 : strBytes.size();
    }
    // The code-page bytes: the wide form converted, the narrow one as it is.
    std::string ToCodePage() const;
};

class CArchive
{
public:
    // A storing archive with an empty buffer.
    CArchive();
    // A loading archive over bytes that must outlive it.
    explicit CArchive(std::string_view bytes);
    // A temporary string would be gone before the archive reads it.
    explicit CArchive(std::string&&) = delete;

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_bStoring; }
    bool IsLoading() const { return !m_bStoring; }

    // Storing: what has been written so far.
    const std::string& GetBuffer() const { return m_strBuffer; }
    std::string TakeBuffer() { return std::move(m_strBuffer); }
    // Storing: room for nBytes in all, when the caller knows the likely size.
    void Reserve(std::size_t nBytes) { m_strBuffer.reserve(nBytes); }
    // Storing: the caller writes no object twice (each is owned by one list), so written
    // objects need not be remembered for back-references; the bytes are the same.
    void SetObjectsWrittenOnce() { m_bObjectsWrittenOnce = true; }

    // Loading: bytes consumed so far and bytes left.
    std::size_t GetPosition() const { return m_nPos; }
    std::size_t BytesLeft() const { return m_data.size() - m_nPos; }
    bool IsAtEnd() const { return m_nPos == m_data.size(); }
    // Loading: whether storing what was read would write the bytes read so far. A count,
    // string length or tag in a longer form than storing writes, a wide string, a class
    // described again, or a field its record notes (NoteNotAsStored) makes it false.
    bool IsAsStored() const { return m_bAsStored; }
    // Loading: for a record that writes a field otherwise than it was read.
    void NoteNotAsStored() { m_bAsStored = false; }
    // Loading: whether every string read so far had the stored bytes str.
    bool StringsReadAre(std::string_view str) const
    {
        return !m_bStringRead || (m_bStringsAlike && m_strFirstString == str);
    }

    // Numbers, little-endian. BOOL is int and UINT is DWORD, so they use these overloads.
    CArchive& operator<<(BYTE by);
    CArchive& operator<<(char ch);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(std::int16_t n);
    CArchive& operator<<(std::int32_t n);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(std::int64_t n);
    CArchive& operator<<(std::uint64_t n);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    CArchive& operator<<(const CPoint& pt); // int32 x, int32 y

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(std::int16_t& n);
    CArchive& operator>>(std::int32_t& n);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(std::int64_t& n);
    CArchive& operator>>(std::uint64_t& n);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(CPoint& pt);

    // Strings are stored as the bytes given (code-page bytes, not converted) behind a length
    // prefix: one byte below 255, else 0xFF and a WORD below 0xFFFE, else 0xFF, 0xFFFF and a
    // DWORD. Reading also accepts the wide form (0xFF, 0xFFFE, a length prefix counting
    // UTF-16 units, the units) and converts it to GBK bytes.
    CArchive& operator<<(const std::string& str);
    CArchive& operator<<(std::string_view str);
    CArchive& operator<<(const char* psz);
    CArchive& operator>>(std::string& str);
    // The same string without converting the wide form.
    CArchive& operator>>(CStoredString& str);

    void Write(const void* pData, std::size_t nBytes);
    // Throws endOfFile unless nBytes are left.
    void Read(void* pData, std::size_t nBytes);

    // A count: WORD below 0xFFFF, else 0xFFFF and a DWORD.
    void WriteCount(std::size_t nCount);
    // Refuses (badCount) a count whose items, each at least nMinItemBytes long, could not
    // fit in the bytes left.
    std::size_t ReadCount(std::size_t nMinItemBytes = 1);

    // A count, then each point as int32 x, int32 y.
    void WritePoints(const std::vector<CPoint>& aPts);
    void ReadPoints(std::vector<CPoint>& aPts);

    // One object reference: a null tag for null; the index of an object written earlier;
    // otherwise the class (new class description or class-index tag), the object's new
    // index and the object's Serialize record.
    void WriteObject(const CObject* pObj);
    // Reads one object reference and returns the new object, owned by the caller, or null
    // for a null tag. pClassRefRequested (null: any class) is the class the caller expects;
    // an object of another class throws badClass before it is created. A reference to an
    // object read earlier throws objectShared.
    std::unique_ptr<CObject> ReadObject(const CRuntimeClass* pClassRefRequested);

    // The same, typed: T must declare DECLARE_SERIAL itself (a class without it would be
    // checked against its base's description).
    template <class T> std::unique_ptr<T> ReadObjectAs()
    {
        static_assert(std::is_base_of_v<CObject, T>);
        std::unique_ptr<CObject> p = ReadObject(T::GetThisClass());
        return std::unique_ptr<T>(static_cast<T*>(p.release()));
    }

    // An object array: a count, then one reference per element.
    template <class T> void WriteObjectArray(const std::vector<std::unique_ptr<T>>& arr)
    {
        WriteCount(arr.size());
        for (const auto& p : arr)
            WriteObject(p.get());
    }
    template <class T> void WriteObjectArray(const std::vector<T*>& arr)
    {
        WriteCount(arr.size());
        for (const T* p : arr)
            WriteObject(p);
    }
    // Reads an object array of class T (or classes derived from it) into arr, replacing its
    // contents only when the whole array was read. A null element throws badIndex: the
    // lists of our documents never hold one.
    template <class T> void ReadObjectArray(std::vector<std::unique_ptr<T>>& arr)
    {
        std::size_t nCount = ReadCount(2);
        std::vector<std::unique_ptr<T>> aRead;
        // A count only bounds the references, not the records behind them: grow as read.
        aRead.reserve(std::min<std::size_t>(nCount, 4096));
        for (std::size_t i = 0; i < nCount; ++i)
        {
            std::unique_ptr<T> p = ReadObjectAs<T>();
            if (!p)
                throw CArchiveException(CArchiveException::badIndex, "null object in a list");
            aRead.push_back(std::move(p));
        }
        // Growing left up to half the list unused; a loaded page keeps what it holds.
        if (aRead.capacity() - aRead.size() > aRead.size() / 8)
            aRead.shrink_to_fit();
        arr = std::move(aRead);
    }

    // The class and object tags (exposed for tests and tools).
    static constexpr WORD wNullTag = 0x0000;
    static constexpr WORD wNewClassTag = 0xFFFF;
    static constexpr WORD wClassTag = 0x8000;
    static constexpr WORD wBigObjectTag = 0x7FFF;
    static constexpr DWORD dwBigClassTag = 0x80000000;
    static constexpr std::size_t nMaxClassName = 64;
    static constexpr int nMaxDepth = 64;

private:
    void CheckStoring() const;
    void CheckLoading() const;
    void WriteLE(std::uint64_t v, int nBytes);
    std::uint64_t ReadLE(int nBytes);
    std::size_t ReadStringLength(bool bInsideWide, bool& bWide);
    // Writes a tag that is an index below 0x7FFF as a WORD, else 0x7FFF and a DWORD;
    // dwFlag is 0 for objects and dwBigClassTag for classes.
    void WriteIndexTag(DWORD dwIndex, DWORD dwFlag);
    DWORD NextIndex();
    const CRuntimeClass* ReadClassDescription(const CRuntimeClass* pClassRefRequested);

    bool m_bStoring;
    std::string m_strBuffer;
    std::string_view m_data;
    std::size_t m_nPos = 0;

    // Storing: index of every class and object written. Open addressing in one array: a
    // project writes an entry for every curve, and a node per entry would cost an
    // allocation each.
    class CStoreMap
    {
    public:
        // The index stored for p, or 0 (the null tag, never stored).
        DWORD Find(const void* p) const;
        void Insert(const void* p, DWORD dwIndex);
        // The index of p, to be read or set: 0 when p is new. One probe for an object's
        // lookup and its insertion, each a likely cache miss in a large table; the reference
        // stays valid across one further Insert.
        DWORD& FindOrAdd(const void* p);

    private:
        struct Slot
        {
            const void* p = nullptr;
            DWORD dwIndex = 0;
        };
        std::size_t SlotOf(const void* p) const;
        // Room for nMore entries without the table growing past half full.
        void Reserve(std::size_t nMore);

        std::vector<Slot> m_aSlots; // a power of two long, at most half full
        std::size_t m_nUsed = 0;
    };
    CStoreMap m_storeMap;
    bool m_bObjectsWrittenOnce = false;
    DWORD m_nStoreCount = 1;
    // Loading: for index i, the class it names and whether it is a class description.
    struct LoadEntry
    {
        const CRuntimeClass* pClass;
        bool bIsClass;
    };
    std::vector<LoadEntry> m_aLoadMap; // entry 0 is the null tag
    int m_nDepth = 0;
    bool m_bAsStored = true;
    // The classes described so far, while each was described once.
    std::vector<const CRuntimeClass*> m_aDescribed;
    std::string_view m_strFirstString;
    bool m_bStringRead = false;
    bool m_bStringsAlike = true;
};
