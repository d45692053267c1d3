#include "platform/FileUtil.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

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

namespace
{
constexpr int kMaxLinkHops = 40;
// Marks a temporary as one of ours; the random letters and digits that end its name follow.
constexpr std::string_view kTempMark = ".tavisave-";
constexpr std::size_t kTempRandomChars = 6;
constexpr std::string_view kTempAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The file a save writes: symbolic links are followed, so the link stays and its target
// gets the bytes; a dangling link gives the path it points to. False on a loop of links.
bool ResolveSaveTarget(const std::string& strPath, std::string& strTarget, std::string* pstrError)
{
    strTarget = strPath;
    for (int nHops = 0; nHops < kMaxLinkHops; ++nHops)
    {
        struct stat st
        {
        };
        if (::lstat(strTarget.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true; // a new file, or a path whose fault the write will report
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(strTarget.c_str(), buf, sizeof buf);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf)
        {
            if (n > 0)
                errno = ENAMETOOLONG;
            SetError(pstrError, "cannot follow the link " + strPath);
            return false;
        }
        const std::string strNext(buf, static_cast<std::size_t>(n));
        strTarget = strNext.front() == '/' ? strNext : FolderOf(strTarget) + strNext;
    }
    errno = ELOOP;
    SetError(pstrError, "cannot follow the link " + strPath);
    return false;
}

// The target's name is hashed into its temporaries' names, so a save recognises its own
// leftovers even when the name had to be shortened to fit.
std::uint64_t HashName(std::string_view name)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const char ch : name)
    {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    return h;
}

bool IsTempOf(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kTempRandomChars || !name.starts_with(prefix))
        return false;
    return name.substr(prefix.size()).find_first_not_of(kTempAlphabet) == std::string_view::npos;
}

// A leftover is a regular file with no other name. A hard link under a temporary's name
// belongs to the file it names, as a symbolic link's target does; a file with no name left
// was removed meanwhile, and the name may already be a new save's.
bool MayBeLeftover(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

// Opens a leftover temporary so that its lock can be tried. A save gives its temporary the
// target's mode before the rename, so one that was killed may leave it without the owner's
// read bit, or without any owner bit when only the group may write the target. One of our
// own is then made readable; nModeBack tells the mode to give back if it is still in use.
int OpenLeftover(int fdDir, const char* pszName, std::optional<mode_t>& nModeBack)
{
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    for (const int nAccess : {O_RDONLY, O_WRONLY})
    {
        const int fd = ::openat(fdDir, pszName, nAccess | kFlags);
        if (fd >= 0 || errno != EACCES)
            return fd;
    }
    // A descriptor that only names the file cannot hold a lock, but it lets the mode be
    // changed without following a link put in its place.
    const int fdPath = ::openat(fdDir, pszName, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fdPath < 0)
        return -1;
    int fd = -1;
    struct stat st
    {
    };
    const std::string strSelf = "/proc/self/fd/" + std::to_string(fdPath);
    if (::fstat(fdPath, &st) == 0 && MayBeLeftover(st) && st.st_uid == ::geteuid() &&
        ::chmod(strSelf.c_str(), (st.st_mode & 07777) | S_IRUSR) == 0)
    {
        fd = ::open(strSelf.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            nModeBack = st.st_mode & 07777;
        else
            ::chmod(strSelf.c_str(), st.st_mode & 07777);
    }
    ::close(fdPath);
    return fd;
}

// Removes the temporaries that saves of the same target left when they were killed. A save
// holds a lock on its temporary while it writes, so one still running is left alone.
void RemoveStaleTemps(const std::string& strFolder, std::string_view prefixName)
{
    DIR* pDir = ::opendir(strFolder.empty() ? "." : strFolder.c_str());
    if (!pDir)
        return;
    std::vector<std::string> aNames;
    while (const dirent* pEntry = ::readdir(pDir))
    {
        if (IsTempOf(pEntry->d_name, prefixName))
            aNames.emplace_back(pEntry->d_name);
    }
    const int fdDir = ::dirfd(pDir);
    for (const std::string& strName : aNames)
    {
        std::optional<mode_t> nModeBack;
        const int fd = OpenLeftover(fdDir, strName.c_str(), nModeBack);
        if (fd < 0)
            continue;
        struct stat st
        {
        };
        if (::fstat(fd, &st) == 0 && MayBeLeftover(st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(fdDir, strName.c_str(), 0);
        else if (nModeBack)
            ::fchmod(fd, *nModeBack); // still in use, or not a leftover after all
        ::close(fd);
    }
    ::closedir(pDir);
}

// Creates and locks a new temporary; the lock tells other saves that it is in use.
int CreateTemp(const std::string& strPrefix, mode_t nMode, std::string& strTemp)
{
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kTempAlphabet.size() - 1);
    for (int nTry = 0; nTry < 100; ++nTry)
    {
        strTemp = strPrefix;
        for (std::size_t i = 0; i < kTempRandomChars; ++i)
            strTemp += kTempAlphabet[pick(rng)];
        const int fd = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, nMode);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // A save that cleared leftovers just now may have taken this one for stale: it
        // holds the lock or has removed the file already.
        const bool bLocked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (!bLocked && errno != EWOULDBLOCK)
            return fd; // no locks on this file system: no save removes a temporary there
        struct stat st
        {
        };
        if (bLocked && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Gives the temporary the old file's owner, group and mode. Only root may give a file away,
// but a member of the old group may give it that group, which keeps the colleagues who share
// the file able to write it; when neither is allowed the saver's own stay. The owner goes
// first, since a change of owner clears the set-id bits. A file system that refuses every
// change of mode (FAT mounted for another user) does no harm when the mode is right already.
bool KeepOwnerAndMode(int fd, const struct stat& stOld)
{
    if (::fchown(fd, stOld.st_uid, stOld.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), stOld.st_gid) != 0)
    {
        // neither is allowed: the saver's own stay, and the save goes on
    }
    const mode_t nMode = stOld.st_mode & 07777;
    if (::fchmod(fd, nMode) == 0)
        return true;
    const int nError = errno;
    struct stat st
    {
    };
    if (::fstat(fd, &st) == 0 && (st.st_mode & 07777) == nMode)
        return true;
    errno = nError;
    return false;
}

// Makes the rename itself durable.
bool SyncFolder(const std::string& strFolder, const std::string& strPath, std::string* pstrError)
{
    const int fd =
        ::open(strFolder.empty() ? "." : strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // a folder we may not read cannot be synced; the file is in place
    // Some file systems cannot sync a folder at all.
    const bool bSynced = ::fsync(fd) == 0 || errno == EINVAL;
    if (!bSynced)
        SetError(pstrError, "cannot sync the folder of " + strPath);
    ::close(fd);
    return bSynced;
}
} // namespace

std::string AtomicTempPrefix(const std::string& strPath)
{
    const std::string strFolder = FolderOf(strPath);
    const std::string_view name = std::string_view(strPath).substr(strFolder.size());
    char szHash[17];
    std::snprintf(szHash, sizeof szHash, "%016llx",
                  static_cast<unsigned long long>(HashName(name)));
    // "." name "~" hash mark and the random letters make one name of at most NAME_MAX bytes.
    const std::size_t nFixed = 2 + 16 + kTempMark.size() + kTempRandomChars;
    std::size_t nKeep = std::min(name.size(), static_cast<std::size_t>(NAME_MAX) - nFixed);
    // Cut between characters, never inside a UTF-8 sequence.
    while (nKeep > 0 && nKeep < name.size() &&
           (static_cast<unsigned char>(name[nKeep]) & 0xC0) == 0x80)
        --nKeep;
    return strFolder + "." + std::string(name.substr(0, nKeep)) + "~" + szHash +
           std::string(kTempMark);
}

bool WriteFileAtomic(const std::string& strPath, std::string_view bytes, std::string* pstrError)
{
    std::string strTarget;
    if (!ResolveSaveTarget(strPath, strTarget, pstrError))
        return false;
    struct stat stOld
    {
    };
    const bool bReplace = ::stat(strTarget.c_str(), &stOld) == 0;
    if (bReplace)
    {
        if (!S_ISREG(stOld.st_mode))
        {
            if (pstrError)
                *pstrError = "not a regular file: " + strPath;
            return false;
        }
        // The rename needs only the folder's permission; the file's own decides. Root may
        // write anything, so for root the mode's write bits decide.
        if ((stOld.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            ::faccessat(AT_FDCWD, strTarget.c_str(), W_OK, AT_EACCESS) != 0)
        {
            errno = EACCES;
            SetError(pstrError, "the file is read-only: " + strPath);
            return false;
        }
    }
    const std::string strFolder = FolderOf(strTarget);
    const std::string strPrefix = AtomicTempPrefix(strTarget);
    RemoveStaleTemps(strFolder, std::string_view(strPrefix).substr(strFolder.size()));

    // A new file gets the usual mode under the umask. A replaced one stays readable and
    // writable by its saver while it is written, and gets the old file's below.
    std::string strTemp;
    const int fd = CreateTemp(strPrefix, bReplace ? 0600 : 0666, strTemp);
    if (fd < 0)
    {
        SetError(pstrError, "cannot create a temporary file beside " + strPath);
        return false;
    }
    auto fail = [&](const std::string& strWhat)
    {
        SetError(pstrError, strWhat);
        ::unlink(strTemp.c_str());
        ::close(fd);
        return false;
    };
    std::size_t nDone = 0;
    while (nDone < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("cannot write " + strPath);
        nDone += static_cast<std::size_t>(n);
    }
    if (bReplace && !KeepOwnerAndMode(fd, stOld))
        return fail("cannot write " + strPath);
    if (::fsync(fd) != 0)
        return fail("cannot write " + strPath);
    // The temporary stays open, and so locked, until it has become the target.
    if (::rename(strTemp.c_str(), strTarget.c_str()) != 0)
        return fail("cannot replace " + strPath);
    ::close(fd);
    return SyncFolder(strFolder, strPath, pstrError);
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
