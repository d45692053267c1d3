// Shared helpers of the plot-reader tests: loading text through a memory file and a
// compact dump of the record list.
#pragma once

#include <string>
#include <string_view>

#include "import/HpglFile.h"
#include "platform/MemFile.h"

inline int LoadText(CHpglFile& file, std::string_view text)
{
    CMemFile mem(text);
    return file.LoadFromStream(&mem);
}

// "M x,y" for a move, "P x,y,..." for points, "G" page, "L v" line type, "S n" pen.
inline std::string DumpRecords(const CHpglFile& file)
{
    std::string s;
    for (const HpglInstruction rec : file.m_arrInstructions)
    {
        if (!s.empty())
            s += ' ';
        switch (rec.nType)
        {
        case HI_MOVE:
            s += 'M';
            break;
        case HI_POINTS:
            s += 'P';
            break;
        case HI_PAGE:
            s += 'G';
            break;
        case HI_LINETYPE:
            s += 'L';
            break;
        case HI_PEN:
            s += 'S';
            break;
        default:
            s += '?';
            break;
        }
        for (std::size_t i = 0; i < rec.arrParams.size(); ++i)
            s += (i ? "," : "") + std::to_string(rec.arrParams[i]);
    }
    return s;
}

// Loads text with a record sink: the dump of the records handed over followed by those left
// in the list, which must be the dump of the same text read without one.
inline std::string LoadThroughSink(CHpglFile& file, std::string_view text, int& nResult)
{
    CHpglFile taken;
    file.m_recordSink = [&taken](const CHpglInstructionList& records, std::size_t nCount)
    {
        auto it = records.begin();
        for (std::size_t i = 0; i < nCount; ++i, ++it)
            taken.m_arrInstructions.Append((*it).nType, (*it).arrParams);
    };
    nResult = LoadText(file, text);
    for (const HpglInstruction rec : file.m_arrInstructions)
        taken.m_arrInstructions.Append(rec.nType, rec.arrParams);
    return DumpRecords(taken);
}
