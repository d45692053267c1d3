// A file on disk opened for reading; only regular files open, so a reader never waits on
// a pipe or device.
#pragma once

#include <string>

#include "platform/File.h"

class CDiskFile : public CFile
{
public:
    CDiskFile() = default;
    ~CDiskFile() override;
    CDiskFile(const CDiskFile&) = delete;
    CDiskFile& operator=(const CDiskFile&) = delete;

    bool OpenRead(const std::string& strPath);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    std::int64_t Read(void* pBuf, std::size_t nCount) override;
    // The file is open for reading only: always false.
    bool Write(const void* pBuf, std::size_t nCount) override;
    void SeekToBegin() override;
    std::uint64_t GetLength() const override;

private:
    int m_fd = -1;
};
