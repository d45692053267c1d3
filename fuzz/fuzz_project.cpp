// Feeds arbitrary bytes to the project loader. A project that loads must save and load
// again to the same bytes, and save to the bytes read when the reader says they are what a
// save writes; a refused one must leave the document as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/TAVIDoc.h"
#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static CTAVIDoc* s_pDoc = new CTAVIDoc;
    static CTAVIDoc* s_pAgain = new CTAVIDoc;
    static const std::string s_strEmpty = s_pDoc->SaveToBytes();
    CTAVIDoc& doc = *s_pDoc;

    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    const std::string strBefore = doc.SaveToBytes();
    const std::string strTagBefore = g_strTag;
    bool bAsStored = false;
    try
    {
        CArchive ar(bytes);
        doc.Serialize(ar);
        bAsStored = ar.IsAsStored();
    }
    catch (const CArchiveException&)
    {
        if (doc.SaveToBytes() != strBefore || g_strTag != strTagBefore)
            std::abort();
        return 0;
    }

    const std::string strSaved = doc.SaveToBytes();
    // Bytes the reader takes for a save's are kept as the project's undo snapshot.
    if (bAsStored && strSaved != bytes)
        std::abort();
    CTAVIDoc& again = *s_pAgain;
    try
    {
        CArchive ar(strSaved);
        again.Serialize(ar);
    }
    catch (const CArchiveException&)
    {
        std::abort();
    }
    if (again.SaveToBytes() != strSaved)
        std::abort();

    // Start the next input from an empty project.
    CArchive ar(s_strEmpty);
    doc.Serialize(ar);
    return 0;
}
