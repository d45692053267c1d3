#include "import/HpglInstructionList.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

CHpglInstructionList::Record& CHpglInstructionList::NewRecord()
{
    if (m_nRecords == m_aRecordBlocks.size() * kRecordsPerBlock)
        m_aRecordBlocks.push_back(std::make_unique_for_overwrite<Record[]>(kRecordsPerBlock));
    Record& rec = m_aRecordBlocks[m_nRecords / kRecordsPerBlock][m_nRecords % kRecordsPerBlock];
    ++m_nRecords;
    return rec;
}

int* CHpglInstructionList::ReserveValues(std::size_t nCount, std::size_t nKeep)
{
    if (m_aValueBlocks.empty() || m_nBlockCapacity - m_nBlockUsed < nCount)
    {
        // A record larger than a block gets a block of its own, with room to grow.
        const std::size_t nNeed = nKeep + nCount;
        const std::size_t nCapacity = nNeed <= kValuesPerBlock ? kValuesPerBlock : 2 * nNeed;
        // The block index shares a word with the record type.
        if (m_aValueBlocks.size() >= (std::size_t{1} << 24) || nCapacity > UINT32_MAX)
            throw std::length_error("plot record list too long");
        auto pBlock = std::make_unique_for_overwrite<int[]>(nCapacity);
        if (nKeep > 0)
            std::memcpy(pBlock.get(), m_aValueBlocks.back().get() + m_nBlockUsed - nKeep,
                        nKeep * sizeof(int));
        m_aValueBlocks.push_back(std::move(pBlock));
        m_nBlockUsed = nKeep;
        m_nBlockCapacity = nCapacity;
    }
    return m_aValueBlocks.back().get() + m_nBlockUsed;
}

int* CHpglInstructionList::AppendUninitialized(UINT nType, std::size_t nCount)
{
    int* pValues = ReserveValues(nCount, 0);
    m_nBlockUsed += nCount;
    m_nValues += nCount;
    Record& rec = NewRecord();
    rec.nTypeBlock = static_cast<std::uint32_t>((m_aValueBlocks.size() - 1) << 8) | (nType & 0xFF);
    rec.nEnd = static_cast<std::uint32_t>(m_nBlockUsed);
    return pValues;
}

void CHpglInstructionList::Append(UINT nType, std::span<const int> params)
{
    int* pValues = AppendUninitialized(nType, params.size());
    if (!params.empty())
        std::memcpy(pValues, params.data(), params.size() * sizeof(int));
}

void CHpglInstructionList::AppendPairToBack(int x, int y)
{
    if (m_nRecords == 0)
        return;
    Record& rec =
        m_aRecordBlocks[(m_nRecords - 1) / kRecordsPerBlock][(m_nRecords - 1) % kRecordsPerBlock];
    // The record's values so far move along if the block is full.
    const HpglInstruction last = (*this)[m_nRecords - 1];
    const std::size_t nBlocks = m_aValueBlocks.size();
    int* pValues = ReserveValues(2, last.arrParams.size());
    pValues[0] = x;
    pValues[1] = y;
    m_nBlockUsed += 2;
    m_nValues += 2;
    if (m_aValueBlocks.size() != nBlocks)
        rec.nTypeBlock =
            static_cast<std::uint32_t>((m_aValueBlocks.size() - 1) << 8) | (rec.nTypeBlock & 0xFF);
    rec.nEnd = static_cast<std::uint32_t>(m_nBlockUsed);
}

void CHpglInstructionList::clear()
{
    m_aRecordBlocks.clear();
    m_aValueBlocks.clear();
    m_nRecords = 0;
    m_nValues = 0;
    m_nBlockUsed = 0;
    m_nBlockCapacity = 0;
}
