// Feeds arbitrary bytes to the plot reader the way the text tool does (a memory file),
// with a tiny stroke font so that labels are stroked too; the same bytes are read again
// in tiny chunks, which must give the same records, and are also run as one glyph's shape
// program.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "geometry/Settings.h"
#include "import/HpglFile.h"
#include "platform/MemFile.h"

namespace
{
std::string g_strFontDir;

void PutU16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& s, std::uint32_t v)
{
    PutU16(s, v & 0xFFFF);
    PutU16(s, v >> 16);
}

void WriteFile(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream(strPath, std::ios::binary) << strBytes;
}

// Latin: the blank, 'A' (vectors, displacements, a list, skipped codes) and 'B' whose
// row points past the file. Chinese: 0xA1A1 empty and 0xB0A1 with vectors.
void WriteTinyFonts(const std::string& strDir)
{
    const std::string strA = {0, 2, 8,  8, 21, 1, 0x3A, 0x1F, 14, 0x40, 9, 1,
                              2, 3, -4, 0, 0,  3, 5,    4,    6,  0x28, 0};
    std::string en;
    PutU16(en, 4);
    PutU16(en, 22);
    PutU16(en, 7);
    PutU32(en, 3);
    const std::uint32_t nShapes = 10 + 3 * 10;
    const std::uint16_t aCodes[3] = {' ', 'A', 'B'};
    const std::uint16_t aLens[3] = {2, static_cast<std::uint16_t>(strA.size()), 40};
    const std::uint32_t aOffsets[3] = {nShapes, nShapes + 2, 900000};
    for (int i = 0; i < 3; ++i)
    {
        PutU16(en, aCodes[i]);
        PutU16(en, aLens[i]);
        PutU16(en, 20);
        PutU32(en, aOffsets[i]);
    }
    en += std::string(2, '\0') + strA;
    WriteFile(strDir + "fon_en.bin", en);

    const std::string strHz = {0, 1, 0x2A, 0x4E, 2, 0x6C, 1, 8, -3, 5, 0};
    std::string hz;
    PutU16(hz, 16);
    PutU16(hz, 16);
    PutU32(hz, 2);
    PutU16(hz, 0xA1A1);
    PutU16(hz, 0);
    PutU32(hz, 24);
    PutU16(hz, 0xB0A1);
    PutU16(hz, static_cast<unsigned>(strHz.size()));
    PutU32(hz, 24);
    hz += strHz;
    WriteFile(strDir + "fon_hz.bin", hz);
}

bool SameRecords(const CHpglFile& a, const CHpglFile& b)
{
    const CHpglInstructionList& ra = a.m_arrInstructions;
    const CHpglInstructionList& rb = b.m_arrInstructions;
    if (ra.size() != rb.size())
        return false;
    for (std::size_t i = 0; i < ra.size(); ++i)
    {
        const HpglInstruction x = ra[i];
        const HpglInstruction y = rb[i];
        if (x.nType != y.nType || !std::equal(x.arrParams.begin(), x.arrParams.end(),
                                              y.arrParams.begin(), y.arrParams.end()))
            return false;
    }
    return true;
}

void RemoveFonts()
{
    std::error_code ec;
    std::filesystem::remove_all(g_strFontDir, ec);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string strTemplate = "/tmp/fuzz_hpgl_XXXXXX";
    if (!::mkdtemp(strTemplate.data()))
        std::abort();
    g_strFontDir = strTemplate + "/";
    WriteTinyFonts(g_strFontDir);
    std::atexit(RemoveFonts);
    g_Settings.m_strFontEnPath = g_strFontDir + "fon_en.bin";
    g_Settings.m_strFontHzPath = g_strFontDir + "fon_hz.bin";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);
    CMemFile file(bytes);
    CHpglFile reader;
    const int nResult = reader.LoadFromStream(&file);

    CMemFile again(bytes);
    CHpglFile cut;
    cut.m_nReadChunk = 1 + nSize % 7;
    if (cut.LoadFromStream(&again) != nResult || !SameRecords(reader, cut) ||
        cut.m_strLabel != reader.m_strLabel)
        std::abort();

    // Handed over to a sink as they are read, followed by what a failed read left, the
    // records are the same.
    CMemFile streamedBytes(bytes);
    CHpglFile streamed;
    streamed.m_nReadChunk = 1 + nSize % 5;
    CHpglFile taken;
    streamed.m_recordSink = [&taken](const CHpglInstructionList& records, std::size_t nCount)
    {
        auto it = records.begin();
        for (std::size_t i = 0; i < nCount; ++i, ++it)
            taken.m_arrInstructions.Append((*it).nType, (*it).arrParams);
    };
    if (streamed.LoadFromStream(&streamedBytes) != nResult)
        std::abort();
    for (const HpglInstruction rec : streamed.m_arrInstructions)
        taken.m_arrInstructions.Append(rec.nType, rec.arrParams);
    if (!SameRecords(reader, taken))
        std::abort();

    const WORD nLen = static_cast<WORD>(nSize > 0xFFFF ? 0xFFFF : nSize);
    reader.DrawGlyph(100, 100, pData, nLen, 0, 0, nSize > 0 ? pData[0] : 16, 30.0);
    return 0;
}
