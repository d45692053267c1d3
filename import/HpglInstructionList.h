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
// the list grows, and the blocks go back to the ordinary heap for the page's curves and
// snapshot once the reader is done.
class CHpglInstructionList
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = HpglInstruction;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = HpglInstruction;

        const_iterator() = default;
        const_iterator(const CHpglInstructionList* pList, std::size_t i) : m_pList(pList), m_i(i) {}
        HpglInstruction operator*() const { return (*m_pList)[m_i]; }
        HpglInstruction operator[](difference_type n) const
        {
            return (*m_pList)[m_i + static_cast<std::size_t>(n)];
        }
        const_iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator it = *this;
            ++m_i;
            return it;
        }
        const_iterator& operator--()
        {
            --m_i;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator it = *this;
            --m_i;
            return it;
        }
        const_iterator& operator+=(difference_type n)
        {
            m_i += static_cast<std::size_t>(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            m_i -= static_cast<std::size_t>(n);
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
        const CHpglInstructionList* m_pList = nullptr;
        std::size_t m_i = 0;
    };

    std::size_t size() const { return m_nRecords; }
    bool empty() const { return m_nRecords == 0; }
    HpglInstruction operator[](std::size_t i) const
    {
        const Record& rec = RecordAt(i);
        const std::uint32_t nBlock = rec.nTypeBlock >> 8;
        std::uint32_t nBegin = 0;
        if (i > 0)
        {
            const Record& prev = RecordAt(i - 1);
            if (prev.nTypeBlock >> 8 == nBlock)
                nBegin = prev.nEnd;
        }
        return {rec.nTypeBlock & 0xFF,
                std::span<const int>(m_aValueBlocks[nBlock].get() + nBegin, rec.nEnd - nBegin)};
    }
    HpglInstruction front() const { return (*this)[0]; }
    HpglInstruction back() const { return (*this)[m_nRecords - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_nRecords); }

    // All parameter values of all records.
    std::size_t ParamCount() const { return m_nValues; }

    // Record types are HpglInstrType values, which fit a byte.
    void Append(UINT nType, std::span<const int> params);
    void Append(UINT nType, std::initializer_list<int> params = {})
    {
        Append(nType, std::span<const int>(params.begin(), params.size()));
    }
    // Appends a record of nCount parameters and returns them for the caller to fill in.
    int* AppendUninitialized(UINT nType, std::size_t nCount);
    // Adds an x, y pair to the last record (label strokes grow their open polyline).
    void AppendPairToBack(int x, int y);

    void clear();

private:
    static constexpr std::size_t kRecordsPerBlock = 8192;
    static constexpr std::size_t kValuesPerBlock = 16384;

    struct Record
    {
        std::uint32_t nTypeBlock; // the type in the low byte, the values' block above it
        std::uint32_t nEnd;       // one past the record's last value in that block
    };

    const Record& RecordAt(std::size_t i) const
    {
        return m_aRecordBlocks[i / kRecordsPerBlock][i % kRecordsPerBlock];
    }
    Record& NewRecord();
    // Room for nCount more values that follow the values in use without a gap; with
    // nKeep > 0 the last nKeep values in use move along into a new block when needed.
    int* ReserveValues(std::size_t nCount, std::size_t nKeep);

    std::vector<std::unique_ptr<Record[]>> m_aRecordBlocks;
    // The values are written once by whoever appends them, so blocks are not cleared.
    std::vector<std::unique_ptr<int[]>> m_aValueBlocks;
    std::size_t m_nRecords = 0;
    std::size_t m_nValues = 0;
    std::size_t m_nBlockUsed = 0;     // values in use in the last value block
    std::size_t m_nBlockCapacity = 0; // size of the last value block
};
