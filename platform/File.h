// An open file that readers take without caring where its bytes live: a file on disk
// (CDiskFile) or bytes in memory (CMemFile).
#pragma once

#include <cstddef>
#include <cstdint>

class CFile
{
public:
    virtual ~CFile();

    // Reads up to nCount bytes at the current position; returns the number read, 0 at the
    // end and -1 on a read error.
    virtual std::int64_t Read(void* pBuf, std::size_t nCount) = 0;
    // Writes nCount bytes at the current position; false when they could not all be written.
    virtual bool Write(const void* pBuf, std::size_t nCount) = 0;
    virtual void SeekToBegin() = 0;
    virtual std::uint64_t GetLength() const = 0;
};
