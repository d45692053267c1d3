// CHpglInstructionList holds the records of one plot read in input order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "import/HpglInstruction.h"

// A plot of half a million pen-down commands makes a million records of a few values each.
// They live in an arena of 64 KB blocks: record headers of 8 bytes in some, the values of
// consecutive records end to end in others, so reading such a plot costs a few hundred
// allocations instead of two heap records and two arrays per command, nothing is copied as
// the list grows, and the blocks go back to the ordinary heap once the reader is done (a
// reader with a record sink keeps only a block or two, dropping records as it hands them
// over).
class CHpglInstructionList
{
    static constexpr std::size_t kRecordsPerBlock = 8192;
    static constexpr std::size_t kValuesPerBlock = 16384;

    struct Record
    {
        std::uint32_t nTypeBlock; // the type in the low byte, the values' block above it
        std::uint32_t nEnd;       // one past the record's last value in that block
    };

public:
    // Walks the records in order, keeping its place in the blocks; jumps look it up again.
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = HpglInstruction;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = HpglInstruction;

        const_iterator() = default;
        const_iterator(const CHpglInstructionList* pList, std::size_t i) : m_pList(pList)
        {
            Seek(i);
        }
        HpglInstruction operator*() const
        {
            return {m_pRec->nTypeBlock & 0xFF,
                    std::span<const int>(m_pList->m_aValueBlocks[m_pRec->nTypeBlock >> 8].get() +
                                             m_nBegin,
                                         m_pRec->nEnd - m_nBegin)};
        }
        HpglInstruction operator[](difference_type n) const
        {
            return (*m_pList)[m_i + static_cast<std::size_t>(n)];
        }
        const_iterator& operator++()
        {
            const std::uint32_t nBlock = m_pRec->nTypeBlock >> 8;
            const std::uint32_t nEnd = m_pRec->nEnd;
            if (++m_i < m_pList->m_nRecords)
            {
                m_pRec = m_i % kRecordsPerBlock == 0
                             ? m_pList->m_aRecordBlocks[m_i / kRecordsPerBlock].get()
                             : m_pRec + 1;
                m_nBegin = m_pRec->nTypeBlock >> 8 == nBlock ? nEnd : 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator it = *this;
            ++*this;
            return it;
        }
        const_iterator& operator--()
        {
            Seek(m_i - 1);
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator it = *this;
            Seek(m_i - 1);
            return it;
        }
        const_iterator& operator+=(difference_type n)
        {
            Seek(m_i + static_cast<std::size_t>(n));
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            Seek(m_i - static_cast<std::size_t>(n));
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.m_i) - static_cast<difference_type>(b.m_i);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.m_i == b.m_i;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b)
        {
            return a.m_i <=> b.m_i;
        }

    private:
        void Seek(std::size_t i)
        {
            m_i = i;
            if (i < m_pList->m_nRecords)
            {
                m_pRec = &m_pList->RecordAt(i);
                m_nBegin = m_pList->BeginOf(i);
            }
        }

        const CHpglInstructionList* m_pList = nullptr;
        std::size_t m_i = 0;
        const Record* m_pRec = nullptr;
        std::uint32_t m_nBegin = 0;
    };

    std::size_t size() const { return m_nRecords; }
    bool empty() const { return m_nRecords == 0; }
    HpglInstruction operator[](std::size_t i) const
    {
        const Record& rec = RecordAt(i);
        const std::uint32_t nBegin = BeginOf(i);
        return {rec.nTypeBlock & 0xFF,
                std::span<const int>(m_aValueBlocks[rec.nTypeBlock >> 8].get() + nBegin,
                                     rec.nEnd - nBegin)};
    }
    HpglInstruction front() const { return (*this)[0]; }
    HpglInstruction back() const { return (*this)[m_nRecords - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_nRecords); }

    // All parameter values of all records.
    std::size_t ParamCount() const { return m_nValues; }

    // Record types are HpglInstrType values, which fit a byte.
    void Append(UINT nType, std::span<const int> params)
    {
        int* pValues = AppendUninitialized(nType, params.size());
        for (std::size_t i = 0; i < params.size(); ++i)
            pValues[i] = params[i];
    }
    void Append(UINT nType, std::initializer_list<int> params = {})
    {
        Append(nType, std::span<const int>(params.begin(), params.size()));
    }
    // Appends a record of nCount parameters and returns them for the caller to fill in.
    int* AppendUninitialized(UINT nType, std::size_t nCount)
    {
        if (m_nBlockCapacity - m_nBlockUsed < nCount || !m_pBlock)
            NewValueBlock(nCount, 0);
        int* pValues = m_pBlock + m_nBlockUsed;
        m_nBlockUsed += nCount;
        m_nValues += nCount;
        if (m_nRecords == m_nRecordCapacity)
            NewRecordBlock();
        Record& rec = m_pRecords[m_nRecords % kRecordsPerBlock];
        ++m_nRecords;
        rec.nTypeBlock = m_nBlockTag | (nType & 0xFF);
        rec.nEnd = static_cast<std::uint32_t>(m_nBlockUsed);
        return pValues;
    }
    // Adds an x, y pair to the last record (label strokes grow their open polyline).
    void AppendPairToBack(int x, int y);
    // Forgets every record but the last, which keeps its values; the blocks the last record
    // lives in stay for the records to come, the others go back to the heap.
    void DropAllButLast();

    void clear();

private:
    const Record& RecordAt(std::size_t i) const
    {
        return m_aRecordBlocks[i / kRecordsPerBlock][i % kRecordsPerBlock];
    }
    // Where record i's values start in their block: after the previous record's, unless
    // that one lies in another block.
    std::uint32_t BeginOf(std::size_t i) const
    {
        if (i == 0)
            return 0;
        const Record& prev = RecordAt(i - 1);
        return prev.nTypeBlock >> 8 == RecordAt(i).nTypeBlock >> 8 ? prev.nEnd : 0;
    }
    void NewRecordBlock();
    // Starts a value block with room for nCount more values; the last nKeep values in use
    // move along into it.
    void NewValueBlock(std::size_t nCount, std::size_t nKeep);

    std::vector<std::unique_ptr<Record[]>> m_aRecordBlocks;
    // The values are written once by whoever appends them, so blocks are not cleared.
    std::vector<std::unique_ptr<int[]>> m_aValueBlocks;
    std::size_t m_nRecords = 0;
    std::size_t m_nValues = 0;
    std::size_t m_nRecordCapacity = 0; // records that the record blocks hold
    Record* m_pRecords = nullptr;      // the last record block
    int* m_pBlock = nullptr;           // the last value block
    std::uint32_t m_nBlockTag = 0;     // its index, shifted into place for a record
    std::size_t m_nBlockUsed = 0;      // values in use in the last value block
    std::size_t m_nBlockCapacity = 0;  // size of the last value block
};
