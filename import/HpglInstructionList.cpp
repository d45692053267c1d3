#include "import/HpglInstructionList.h"

#include <cstring>
#include <stdexcept>

void CHpglInstructionList::NewRecordBlock()
{
    m_aRecordBlocks.push_back(std::make_unique_for_overwrite<Record[]>(kRecordsPerBlock));
    m_pRecords = m_aRecordBlocks.back().get();
    m_nRecordCapacity += kRecordsPerBlock;
}

void CHpglInstructionList::NewValueBlock(std::size_t nCount, std::size_t nKeep)
{
    // A record larger than a block gets a block of its own, with room to grow.
    const std::size_t nNeed = nKeep + nCount;
    const std::size_t nCapacity = nNeed <= kValuesPerBlock ? kValuesPerBlock : 2 * nNeed;
    // The block index shares a word with the record type.
    if (m_aValueBlocks.size() >= (std::size_t{1} << 24) || nCapacity > UINT32_MAX)
        throw std::length_error("plot record list too long");
    auto pBlock = std::make_unique_for_overwrite<int[]>(nCapacity);
    if (nKeep > 0)
        std::memcpy(pBlock.get(), m_pBlock + m_nBlockUsed - nKeep, nKeep * sizeof(int));
    m_pBlock = pBlock.get();
    m_nBlockTag = static_cast<std::uint32_t>(m_aValueBlocks.size() << 8);
    m_aValueBlocks.push_back(std::move(pBlock));
    m_nBlockUsed = nKeep;
    m_nBlockCapacity = nCapacity;
}

void CHpglInstructionList::AppendPairToBack(int x, int y)
{
    if (m_nRecords == 0)
        return;
    Record& rec = m_pRecords[(m_nRecords - 1) % kRecordsPerBlock];
    // The record's values so far move along if the block is full.
    if (m_nBlockCapacity - m_nBlockUsed < 2)
    {
        NewValueBlock(2, (*this)[m_nRecords - 1].arrParams.size());
        rec.nTypeBlock = m_nBlockTag | (rec.nTypeBlock & 0xFF);
    }
    m_pBlock[m_nBlockUsed] = x;
    m_pBlock[m_nBlockUsed + 1] = y;
    m_nBlockUsed += 2;
    m_nValues += 2;
    rec.nEnd = static_cast<std::uint32_t>(m_nBlockUsed);
}

void CHpglInstructionList::DropAllButLast()
{
    if (m_nRecords <= 1)
        return;
    // The last record is in the last record block, its values in the last value block.
    const std::size_t iLast = m_nRecords - 1;
    Record rec = m_pRecords[iLast % kRecordsPerBlock];
    const std::uint32_t nBegin = BeginOf(iLast);
    const std::size_t nCount = rec.nEnd - nBegin;
    std::memmove(m_pBlock, m_pBlock + nBegin, nCount * sizeof(int));
    std::unique_ptr<Record[]> pRecords = std::move(m_aRecordBlocks.back());
    std::unique_ptr<int[]> pValues = std::move(m_aValueBlocks.back());
    m_aRecordBlocks.clear();
    m_aValueBlocks.clear();
    m_aRecordBlocks.push_back(std::move(pRecords));
    m_aValueBlocks.push_back(std::move(pValues));
    m_nRecordCapacity = kRecordsPerBlock;
    m_nBlockTag = 0;
    m_nBlockUsed = nCount;
    m_nRecords = 1;
    m_nValues = nCount;
    rec.nTypeBlock &= 0xFF;
    rec.nEnd = static_cast<std::uint32_t>(nCount);
    m_pRecords[0] = rec;
}

void CHpglInstructionList::clear()
{
    m_aRecordBlocks.clear();
    m_aValueBlocks.clear();
    m_nRecords = 0;
    m_nValues = 0;
    m_nRecordCapacity = 0;
    m_pRecords = nullptr;
    m_pBlock = nullptr;
    m_nBlockTag = 0;
    m_nBlockUsed = 0;
    m_nBlockCapacity = 0;
}
