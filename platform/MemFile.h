// A file held in memory: written and read like a file on disk, e.g. HP-GL text that is
// built in memory and handed to the plot reader.
#pragma once

#include <string>
#include <string_view>

#include "platform/File.h"

class CMemFile : public CFile
{
public:
    CMemFile() = default;
    explicit CMemFile(std::string_view bytes) : m_strBytes(bytes) {}

    std::int64_t Read(void* pBuf, std::size_t nCount) override;
    // Overwrites from the current position and grows the file as needed.
    bool Write(const void* pBuf, std::size_t nCount) override;
    void SeekToBegin() override { m_nPos = 0; }
    std::uint64_t GetLength() const override { return m_strBytes.size(); }

    const std::string& Bytes() const { return m_strBytes; }

private:
    std::string m_strBytes;
    std::size_t m_nPos = 0;
};
