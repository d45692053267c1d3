/*
 * Loads a plot from a path or from a file the caller owns. Load checks the size, resets pen, label
 * and list state, loads fonts, then Tokenize fills m_arrInstructions. With a sink, the records
 * still in the list are handed over at the end. ClearInstructions resets the list together with
 * its counters.
 */
#include "import/HpglFile.h"

#include "platform/DiskFile.h"

CHpglFile::CHpglFile() = default;

CHpglFile::~CHpglFile()
{
    ClearInstructions();
}

int CHpglFile::LoadFile()
{
    // Linux has no share modes: the file is only opened for reading.
    CDiskFile file;
    if (!file.OpenRead(m_strPathName))
        return 1;
    return Load(file);
}

int CHpglFile::LoadFromStream(CFile* pFile)
{
    if (!pFile)
        return 1;
    return Load(*pFile);
}

int CHpglFile::Load(CFile& file)
{
    const std::uint64_t nLength = file.GetLength();
    // Refused before SetDefaults, so the previous load's records and pen state stay in place.
    if (nLength < kMinFileBytes || nLength > kMaxFileBytes)
        return -2;

    SetDefaults();
    LoadFonts();
    file.SeekToBegin();
    const int nResult = Tokenize(file, nLength);
    if (nResult == 0 && m_recordSink && !m_arrInstructions.empty())
        HandOverRecords(m_arrInstructions.size());
    return nResult;
}

void CHpglFile::HandOverRecords(std::size_t nCount)
{
    m_recordSink(m_arrInstructions, nCount);
    m_nRecordsHandedOver += nCount;
    // Handing over everything empties the list; otherwise the last record stays, since a label
    // stroke may still extend it.
    if (nCount == m_arrInstructions.size())
        m_arrInstructions.clear();
    else
        m_arrInstructions.DropAllButLast();
}

void CHpglFile::ResetLabelSettings()
{
    m_dCharWidth = 0.285;
    m_dCharHeight = 0.375;
    m_cTerminator = 3;
    m_cTermMode = 1;
    m_dDirection = 0.0;
    m_nLabelOrigin = 1;
}

void CHpglFile::SetDefaults()
{
    ClearInstructions();
    m_nPenX = 0;
    m_nPenY = 0;
    ResetLabelSettings();
    m_bPenDown = FALSE;
}

void CHpglFile::ClearInstructions()
{
    m_arrInstructions.clear();
    m_nPointValues = 0;
    m_nRecordsHandedOver = 0;
    m_bOutputFull = false;
}
