/*
 * Reads a regular file through a POSIX descriptor that OpenRead gets from OpenFileForReading and
 * Close releases; with none open, Read returns -1, SeekToBegin does nothing and GetLength returns
 * 0.
 */
#include "platform/DiskFile.h"

#include "platform/FileUtil.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

CDiskFile::~CDiskFile()
{
    Close();
}

bool CDiskFile::OpenRead(const std::string& strPath)
{
    Close();
    m_fd = OpenFileForReading(strPath);
    return m_fd >= 0;
}

void CDiskFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::int64_t CDiskFile::Read(void* pBuf, std::size_t nCount)
{
    if (m_fd < 0)
        return -1;
    for (;;)
    {
        ssize_t n = ::read(m_fd, pBuf, nCount);
        // A read interrupted by a signal is retried, not reported as -1.
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

bool CDiskFile::Write(const void*, std::size_t)
{
    return false;
}

void CDiskFile::SeekToBegin()
{
    if (m_fd >= 0)
        ::lseek(m_fd, 0, SEEK_SET);
}

std::uint64_t CDiskFile::GetLength() const
{
    struct stat st
    {
    };
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || st.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}
