#include "platform/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace
{
void SetError(std::string* pstrError, const std::string& strWhat)
{
    if (pstrError)
        *pstrError = strWhat + ": " + std::strerror(errno);
}
} // namespace

int OpenFileForReading(const std::string& strPath, std::string* pstrError)
{
    const int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        SetError(pstrError, "cannot open " + strPath);
        return -1;
    }
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        if (pstrError)
            *pstrError = "not a regular file: " + strPath;
        ::close(fd);
        return -1;
    }
    const int nFlags = ::fcntl(fd, F_GETFL);
    if (nFlags < 0 || ::fcntl(fd, F_SETFL, nFlags & ~O_NONBLOCK) != 0)
    {
        SetError(pstrError, "cannot read " + strPath);
        ::close(fd);
        return -1;
    }
    return fd;
}

namespace
{
// Reads up to strBytes.size() bytes; shrinks strBytes to what the file held.
bool ReadInto(int fd, const std::string& strPath, std::string& strBytes, std::string* pstrError)
{
    std::size_t nDone = 0;
    while (nDone < strBytes.size())
    {
        const ssize_t n = ::read(fd, strBytes.data() + nDone, strBytes.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            SetError(pstrError, "cannot read " + strPath);
            strBytes.clear();
            return false;
        }
        if (n == 0)
            break; // the file shrank while we read it
        nDone += static_cast<std::size_t>(n);
    }
    strBytes.resize(nDone);
    return true;
}
} // namespace

bool ReadWholeFile(const std::string& strPath, std::string& strBytes, std::size_t nMaxBytes,
                   std::string* pstrError)
{
    strBytes.clear();
    const int fd = OpenFileForReading(strPath, pstrError);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
    {
        SetError(pstrError, "cannot read " + strPath);
        ::close(fd);
        return false;
    }
    if (static_cast<std::size_t>(st.st_size) > nMaxBytes)
    {
        if (pstrError)
            *pstrError = "file too large: " + strPath;
        ::close(fd);
        return false;
    }
    strBytes.resize(static_cast<std::size_t>(st.st_size));
    const bool bRead = ReadInto(fd, strPath, strBytes, pstrError);
    ::close(fd);
    return bRead;
}

bool ReadFileHead(const std::string& strPath, std::string& strBytes, std::size_t nMaxBytes,
                  std::string* pstrError)
{
    strBytes.clear();
    const int fd = OpenFileForReading(strPath, pstrError);
    if (fd < 0)
        return false;
    strBytes.resize(nMaxBytes);
    const bool bRead = ReadInto(fd, strPath, strBytes, pstrError);
    ::close(fd);
    return bRead;
}

bool WriteFileAtomic(const std::string& strPath, std::string_view bytes, std::string* pstrError)
{
    std::string strTemp = strPath + ".tmpXXXXXX";
    int fd = ::mkstemp(strTemp.data());
    if (fd < 0)
    {
        SetError(pstrError, "cannot create a temporary file beside " + strPath);
        return false;
    }
    std::size_t nDone = 0;
    while (nDone < bytes.size())
    {
        ssize_t n = ::write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            SetError(pstrError, "cannot write " + strPath);
            ::close(fd);
            ::unlink(strTemp.c_str());
            return false;
        }
        nDone += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file 0600; saved files get the usual permissions.
    ::fchmod(fd, 0644);
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        SetError(pstrError, "cannot write " + strPath);
        ::unlink(strTemp.c_str());
        return false;
    }
    if (::rename(strTemp.c_str(), strPath.c_str()) != 0)
    {
        SetError(pstrError, "cannot replace " + strPath);
        ::unlink(strTemp.c_str());
        return false;
    }
    return true;
}

bool FileExists(const std::string& strPath)
{
    struct stat st
    {
    };
    return ::stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFileAt(const std::string& strPath)
{
    return ::unlink(strPath.c_str()) == 0;
}

std::string UserDataDir()
{
    std::string strBase;
    const char* pszXdg = std::getenv("XDG_CONFIG_HOME");
    if (pszXdg && *pszXdg == '/')
    {
        strBase = pszXdg;
    }
    else
    {
        const char* pszHome = std::getenv("HOME");
        strBase = std::string(pszHome && *pszHome ? pszHome : "/tmp") + "/.config";
    }
    if (strBase.back() != '/')
        strBase += '/';
    std::string strDir = strBase + "tavi/";
    std::error_code ec;
    std::filesystem::create_directories(strDir, ec);
    return strDir;
}

std::string ExecutableDir()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return "./";
    std::string strDir = exe.parent_path().string();
    if (strDir.empty() || strDir.back() != '/')
        strDir += '/';
    return strDir;
}

std::string FolderOf(const std::string& strPath)
{
    std::size_t nSlash = strPath.find_last_of('/');
    if (nSlash == std::string::npos)
        return std::string();
    return strPath.substr(0, nSlash + 1);
}
