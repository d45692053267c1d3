// Feeds arbitrary bytes to the archive reader: objects of two nesting classes, strings,
// counts and point arrays, until the data ends or the reader refuses it.
#include "platform/Archive.h"

#include <cstddef>
#include <cstdint>

namespace
{
// On loading it reads a tag string and then a point array; when storing it writes nothing, because
// only reading is exercised.
class CFuzzLeaf : public CObject
{
    DECLARE_SERIAL(CFuzzLeaf)
public:
    std::string m_strTag;
    std::vector<CPoint> m_aPts;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading())
        {
            ar >> m_strTag;
            ar.ReadPoints(m_aPts);
        }
    }
};
IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 1)

class CFuzzGroup : public CObject
{
    DECLARE_SERIAL(CFuzzGroup)
public:
    // The leaves arrive as one object array, and the last member may be an object of any
    // registered class, so groups can nest inside groups.
    std::vector<std::unique_ptr<CFuzzLeaf>> m_arrLeaves;
    std::unique_ptr<CObject> m_pAny;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsLoading())
        {
            ar.ReadObjectArray(m_arrLeaves);
            m_pAny = ar.ReadObject(nullptr);
        }
    }
};
IMPLEMENT_SERIAL(CFuzzGroup, CObject, 1)
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    CArchive ar(bytes);
    try
    {
        // Each round spends one kind byte. Its value modulo 4 picks the read, so a byte of 6 reads
        // a string and 7 reads a count.
        while (!ar.IsAtEnd())
        {
            BYTE byKind = 0;
            ar >> byKind;
            switch (byKind % 4)
            {
            case 0:
                ar.ReadObject(nullptr);
                break;
            case 1:
                ar.ReadObjectAs<CFuzzGroup>();
                break;
            case 2:
            {
                std::string str;
                ar >> str;
                break;
            }
            default:
                ar.ReadCount(1);
                break;
            }
        }
    }
    catch (const CArchiveException&)
    {
    }
    // An archive the reader refuses ends the input quietly, and libFuzzer expects 0 from every
    // run.
    return 0;
}
