/*
 * Reads and writes one byte string through a single shared position, so reading back what was just
 * written needs SeekToBegin first.
 */
#include "platform/MemFile.h"

#include <algorithm>
#include <cstring>

std::int64_t CMemFile::Read(void* pBuf, std::size_t nCount)
{
    // A position at or past the end yields zero bytes rather than an underflowed count.
    const std::size_t nLeft = m_nPos < m_strBytes.size() ? m_strBytes.size() - m_nPos : 0;
    const std::size_t n = std::min(nCount, nLeft);
    if (n > 0)
        std::memcpy(pBuf, m_strBytes.data() + m_nPos, n);
    m_nPos += n;
    return static_cast<std::int64_t>(n);
}

bool CMemFile::Write(const void* pBuf, std::size_t nCount)
{
    if (nCount == 0)
        return true;
    if (m_nPos + nCount > m_strBytes.size())
        m_strBytes.resize(m_nPos + nCount);
    std::memcpy(m_strBytes.data() + m_nPos, pBuf, nCount);
    m_nPos += nCount;
    return true;
}
