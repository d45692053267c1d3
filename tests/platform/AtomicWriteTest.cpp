// Saving by atomic replacement: read-only files are refused, the old file's permissions,
// owner and group survive, a symbolic link is written through, long names fit, temporaries
// left by a save that was killed are cleared, and the folder is synced after the rename.
// The cases that differ for an ordinary user run as one: as nobody when the tests run as
// root.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FileUtil.h"
#include "support/TempDir.h"

namespace
{
// The calls that make a save durable, in the order they happened, while recording is on.
bool g_bRecording = false;
std::vector<std::string> g_aCalls;
// Set in a child that plays a save killed at its last step.
bool g_bKillAtRename = false;
// Stages a race: called with each descriptor the save asks fstat about, before the answer,
// until it returns true. Another process could act at that moment.
std::function<bool(int)> g_fnBeforeFstat;

std::string PathOfFd(int fd)
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

std::string RealPath(const std::string& strPath)
{
    char buf[PATH_MAX];
    return ::realpath(strPath.c_str(), buf) ? std::string(buf) : std::string();
}

unsigned ModeOf(const std::string& strPath)
{
    struct stat st
    {
    };
    EXPECT_EQ(::lstat(strPath.c_str(), &st), 0) << strPath;
    return st.st_mode & 07777;
}

std::set<std::string> FolderEntries(const std::string& strFolder)
{
    std::set<std::string> names;
    if (DIR* pDir = ::opendir(strFolder.c_str()))
    {
        while (const dirent* pEntry = ::readdir(pDir))
        {
            const std::string strName = pEntry->d_name;
            if (strName != "." && strName != "..")
                names.insert(strName);
        }
        ::closedir(pDir);
    }
    return names;
}

std::string NameOf(const std::string& strPath)
{
    return strPath.substr(strPath.find_last_of('/') + 1);
}

// Sets the umask for one test and puts the old one back.
class CUmaskScope
{
public:
    explicit CUmaskScope(mode_t nMask) : m_nOld(::umask(nMask)) {}
    ~CUmaskScope() { ::umask(m_nOld); }

private:
    mode_t m_nOld;
};

bool IsWholeUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size())
    {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

struct CIdentity
{
    uid_t nUid;
    gid_t nGid;
    std::vector<gid_t> aGroups; // supplementary groups
};

CIdentity Nobody(std::vector<gid_t> aGroups = {})
{
    const passwd* pUser = ::getpwnam("nobody");
    return {pUser ? pUser->pw_uid : 65534, pUser ? pUser->pw_gid : 65534, std::move(aGroups)};
}

// Runs fnCase in a child process, as pAs when given (only root may change user). The
// child's failures print as usual and reach the test through its exit status.
void RunInChild(const CIdentity* pAs, const std::function<void()>& fnCase)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        if (pAs && (::setgroups(pAs->aGroups.size(), pAs->aGroups.data()) != 0 ||
                    ::setgid(pAs->nGid) != 0 || ::setuid(pAs->nUid) != 0))
        {
            std::perror("cannot change user");
            ::_exit(2);
        }
        // Only the child's own results count: the parent's came along with the fork.
        const ::testing::TestResult& result =
            *::testing::UnitTest::GetInstance()->current_test_info()->result();
        const int nBefore = result.total_part_count();
        fnCase();
        bool bFailed = false;
        for (int i = nBefore; i < result.total_part_count(); ++i)
            bFailed = bFailed || result.GetTestPartResult(i).failed();
        std::fflush(nullptr);
        ::_exit(bFailed ? 1 : 0);
    }
    int nStatus = 0;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0)
        << "the case failed in its child process (see above); status " << nStatus;
}

// Runs fnCase as an ordinary user: as nobody, member of aGroups, when the tests run as root,
// else as the current user.
void RunAsOrdinaryUser(const std::function<void()>& fnCase, std::vector<gid_t> aGroups = {})
{
    if (::geteuid() != 0)
        return RunInChild(nullptr, fnCase);
    const CIdentity nobody = Nobody(std::move(aGroups));
    RunInChild(&nobody, fnCase);
}

// From now on the kernel refuses this process every change of mode or owner, as a FAT file
// system mounted for another user does.
bool RefuseModeAndOwnerChanges()
{
    std::vector<sock_filter> aFilter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    const long aCalls[] = {
        SYS_fchmod,    SYS_fchmodat, SYS_fchown, SYS_fchownat,
#ifdef SYS_fchmodat2
        SYS_fchmodat2,
#endif
#ifdef SYS_chmod
        SYS_chmod,     SYS_chown,    SYS_lchown,
#endif
    };
    for (const long nCall : aCalls)
    {
        aFilter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(nCall), 0, 1));
        aFilter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
    }
    aFilter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog prog{static_cast<unsigned short>(aFilter.size()), aFilter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}
} // namespace

// The save's own calls reach these first; they note what was synced and renamed.
extern "C" int fsync(int fd)
{
    using Fn = int (*)(int);
    static const Fn pReal = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fsync"));
    if (g_bRecording)
        g_aCalls.push_back("fsync " + PathOfFd(fd));
    return pReal(fd);
}

extern "C" int rename(const char* pszFrom, const char* pszTo) noexcept
{
    using Fn = int (*)(const char*, const char*);
    static const Fn pReal = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "rename"));
    if (g_bKillAtRename)
        std::raise(SIGKILL);
    if (g_bRecording)
        g_aCalls.push_back("rename " + RealPath(FolderOf(pszTo)) + "/" + NameOf(pszTo));
    return pReal(pszFrom, pszTo);
}

extern "C" int fstat(int fd, struct stat* pSt) noexcept
{
    using Fn = int (*)(int, struct stat*);
    static const Fn pReal = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fstat"));
    if (g_fnBeforeFstat)
    {
        // Out of the way while it runs, so that its own calls go straight through.
        std::function<bool(int)> fnStage = std::move(g_fnBeforeFstat);
        g_fnBeforeFstat = nullptr;
        if (!fnStage(fd))
            g_fnBeforeFstat = std::move(fnStage);
    }
    return pReal(fd, pSt);
}

// Renaming over a file needs only the folder's permission, so a file marked read-only was
// replaced without a word. It is judged by its mode, which also holds for root.
TEST(AtomicWrite, AReadOnlyFileIsRefusedAndKept)
{
    CTempDir dir;
    for (const unsigned nMode : {0444u, 0400u, 0555u, 0000u})
    {
        SCOPED_TRACE(nMode);
        const std::string strPath = dir.File("ro-" + std::to_string(nMode) + ".mprj3");
        WriteTestFile(strPath, "old");
        ASSERT_EQ(::chmod(strPath.c_str(), nMode), 0);
        std::string strError;
        EXPECT_FALSE(WriteFileAtomic(strPath, "new", &strError));
        EXPECT_NE(strError.find("read-only"), std::string::npos) << strError;
        EXPECT_EQ(ModeOf(strPath), nMode);
        ::chmod(strPath.c_str(), 0600);
        EXPECT_EQ(ReadTestFile(strPath), "old");
    }
    // Nothing but the files themselves is left in the folder.
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 4u);
}

// Saving made every file 0644; the old file's mode stays, a new file gets the usual mode
// under the umask.
TEST(AtomicWrite, TheOldFilesModeIsKeptAndANewFileFollowsTheUmask)
{
    CTempDir dir;
    for (const unsigned nMode : {0600u, 0640u, 0664u, 0604u, 0755u, 0200u})
    {
        SCOPED_TRACE(nMode);
        const std::string strPath = dir.File("m" + std::to_string(nMode));
        WriteTestFile(strPath, "old");
        ASSERT_EQ(::chmod(strPath.c_str(), nMode), 0);
        ASSERT_TRUE(WriteFileAtomic(strPath, "new"));
        EXPECT_EQ(ModeOf(strPath), nMode);
        ::chmod(strPath.c_str(), 0600);
        EXPECT_EQ(ReadTestFile(strPath), "new");
    }
    for (const auto& [nMask, nExpected] : {std::pair{022u, 0644u}, {077u, 0600u}, {002u, 0664u}})
    {
        SCOPED_TRACE(nMask);
        CUmaskScope mask(nMask);
        const std::string strPath = dir.File("new" + std::to_string(nMask));
        ASSERT_TRUE(WriteFileAtomic(strPath, "x"));
        EXPECT_EQ(ModeOf(strPath), nExpected);
    }
}

// Saving through a symbolic link replaced the link with a plain file and left its target
// as it was; the save goes to the target and the link stays.
TEST(AtomicWrite, ASymbolicLinkIsWrittenThrough)
{
    CTempDir dir;
    ASSERT_EQ(::mkdir(dir.File("real").c_str(), 0755), 0);
    WriteTestFile(dir.File("real/a.mprj3"), "old");
    WriteTestFile(dir.File("real/ro.mprj3"), "old");
    ASSERT_EQ(::chmod(dir.File("real/ro.mprj3").c_str(), 0444), 0);
    ASSERT_EQ(::symlink("real/a.mprj3", dir.File("relative.mprj3").c_str()), 0);
    ASSERT_EQ(::symlink(dir.File("real/a.mprj3").c_str(), dir.File("absolute.mprj3").c_str()), 0);
    ASSERT_EQ(::symlink("relative.mprj3", dir.File("chain.mprj3").c_str()), 0);
    ASSERT_EQ(::symlink("real/new.mprj3", dir.File("dangling.mprj3").c_str()), 0);
    ASSERT_EQ(::symlink("real/ro.mprj3", dir.File("toreadonly.mprj3").c_str()), 0);
    ASSERT_EQ(::symlink("loop2", dir.File("loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", dir.File("loop2").c_str()), 0);

    const struct
    {
        const char* pszLink;
        const char* pszTarget;
    } aCases[] = {
        {"relative.mprj3", "real/a.mprj3"},
        {"absolute.mprj3", "real/a.mprj3"},
        {"chain.mprj3", "real/a.mprj3"},
        {"dangling.mprj3", "real/new.mprj3"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszLink);
        const std::string strBytes = std::string("through ") + c.pszLink;
        ASSERT_TRUE(WriteFileAtomic(dir.File(c.pszLink), strBytes));
        struct stat st
        {
        };
        ASSERT_EQ(::lstat(dir.File(c.pszLink).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(ReadTestFile(dir.File(c.pszTarget)), strBytes);
    }
    EXPECT_FALSE(WriteFileAtomic(dir.File("toreadonly.mprj3"), "new"));
    EXPECT_EQ(ReadTestFile(dir.File("real/ro.mprj3")), "old");
    std::string strError;
    EXPECT_FALSE(WriteFileAtomic(dir.File("loop1"), "x", &strError));
    EXPECT_FALSE(strError.empty());
    // No temporary is left beside the links or the targets.
    EXPECT_EQ(FolderEntries(dir.File("real")),
              (std::set<std::string>{"a.mprj3", "new.mprj3", "ro.mprj3"}));
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 8u);
}

// The temporary was the target's name plus ten characters, so a valid name of 250 or more
// characters could not be saved.
TEST(AtomicWrite, ANameAsLongAsTheFileSystemAllowsCanBeSaved)
{
    CTempDir dir;
    std::string strHanzi;
    while (strHanzi.size() + 3 <= 249)
        strHanzi += "\xE5\x9B\xBE"; // 图
    for (const std::string& strName :
         {std::string(250, 'a'), std::string(NAME_MAX, 'b'), strHanzi + ".mprj3"})
    {
        SCOPED_TRACE(strName.size());
        const std::string strPath = dir.File(strName);
        ASSERT_TRUE(WriteFileAtomic(strPath, "first"));
        ASSERT_TRUE(WriteFileAtomic(strPath, "second"));
        EXPECT_EQ(ReadTestFile(strPath), "second");
        const std::string strTempName = NameOf(AtomicTempPrefix(strPath)) + "Ab12Z9";
        EXPECT_LE(strTempName.size(), static_cast<std::size_t>(NAME_MAX));
        EXPECT_TRUE(IsWholeUtf8(strTempName));
    }
    EXPECT_EQ(FolderEntries(dir.Path()).size(), 3u);
}

// A save killed midway left its temporary, as large as the project, beside the target for
// good. The next save to the same target removes such leftovers, and only those.
TEST(AtomicWrite, TemporariesLeftByAKilledSaveAreRemovedByTheNextSave)
{
    CTempDir dir;
    const std::string strTarget = dir.File("job.mprj3");
    const std::string strOther = dir.File("job2.mprj3");
    const std::string strPrefix = AtomicTempPrefix(strTarget);
    ASSERT_EQ(FolderOf(strPrefix), dir.Path());
    ASSERT_NE(NameOf(strPrefix).find("job.mprj3"), std::string::npos); // tells whose it is

    // Two saves that were killed.
    WriteTestFile(strPrefix + "Ab12Z9", std::string(1 << 20, 'x'));
    WriteTestFile(strPrefix + "000000", "y");
    // What must stay: a save of the same target still writing, the leftover of another
    // target, files that only look alike, a folder and a link of that name.
    const std::string strBusy = strPrefix + "bUsY42";
    WriteTestFile(strBusy, "busy");
    const int fdBusy = ::open(strBusy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fdBusy, 0);
    ASSERT_EQ(::flock(fdBusy, LOCK_EX), 0);
    const std::vector<std::string> aKept = {
        NameOf(AtomicTempPrefix(strOther)) + "Ab12Z9",
        NameOf(strPrefix) + "Ab12",
        NameOf(strPrefix) + "Ab12Z9x",
        NameOf(strPrefix) + "Ab-2Z9",
        "job.mprj3.tmpAb12Z9",
        "job.mprj3~",
        "user.txt",
    };
    for (const std::string& strName : aKept)
        WriteTestFile(dir.File(strName), "keep");
    ASSERT_EQ(::mkdir((strPrefix + "folder").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("user.txt", (strPrefix + "linked").c_str()), 0);

    ASSERT_TRUE(WriteFileAtomic(strTarget, "saved"));
    EXPECT_EQ(ReadTestFile(strTarget), "saved");

    std::set<std::string> expected(aKept.begin(), aKept.end());
    expected.insert(
        {"job.mprj3", NameOf(strBusy), NameOf(strPrefix) + "folder", NameOf(strPrefix) + "linked"});
    EXPECT_EQ(FolderEntries(dir.Path()), expected);
    EXPECT_EQ(ReadTestFile(dir.File("user.txt")), "keep");

    // Once the other save has ended, its leftover goes too.
    ::close(fdBusy);
    ASSERT_TRUE(WriteFileAtomic(strTarget, "again"));
    EXPECT_EQ(FolderEntries(dir.Path()).count(NameOf(strBusy)), 0u);
}

// Without a sync of the folder after the rename, a power cut right after a save could bring
// back the old file.
TEST(AtomicWrite, TheFileAndThenTheFolderAreSynced)
{
    CTempDir dir;
    const std::string strTarget = dir.File("setting.ini");
    for (const bool bExisting : {false, true})
    {
        SCOPED_TRACE(bExisting);
        g_aCalls.clear();
        g_bRecording = true;
        const bool bSaved = WriteFileAtomic(strTarget, "x");
        g_bRecording = false;
        ASSERT_TRUE(bSaved);
        const std::string strFolder = RealPath(dir.Path());
        ASSERT_EQ(g_aCalls.size(), 3u) << ::testing::PrintToString(g_aCalls);
        EXPECT_EQ(g_aCalls[0].rfind("fsync " + strFolder + "/", 0), 0u) << g_aCalls[0];
        EXPECT_EQ(g_aCalls[1], "rename " + strFolder + "/setting.ini");
        EXPECT_EQ(g_aCalls[2], "fsync " + strFolder);
    }
}

// A save replaced the file with one of the saver's own, so a colleague's group-writable file
// (root:100, 0666) became nobody's and could lock the group out. Root gives the file back to
// its owner; an ordinary user keeps at least its group when a member of it, and saves all
// the same when not.
TEST(AtomicWrite, TheOwnerAndGroupAreKeptWhereTheSystemAllows)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "staging another user's file takes root";
    const CIdentity nobody = Nobody();
    const struct
    {
        const char* pszCase;
        uid_t nUid; // the file before the save
        gid_t nGid;
        unsigned nMode;
        std::optional<gid_t> nFolderGroup; // a set-group-id folder of this group
        bool bByRoot;                      // else saved by nobody
        std::vector<gid_t> aGroups;        // nobody's groups
        uid_t nUidAfter;
        gid_t nGidAfter;
    } aCases[] = {
        {"a member of the group", 0, 100, 0666, {}, false, {100}, nobody.nUid, 100},
        {"only the group may write", 0, 100, 0464, {}, false, {100}, nobody.nUid, 100},
        {"not a member of the group", 0, 100, 0666, {}, false, {}, nobody.nUid, nobody.nGid},
        {"root saves another's file", nobody.nUid, 100, 0640, {}, true, {}, nobody.nUid, 100},
        {"root saves a set-group-id file", nobody.nUid, 100, 02775, {}, true, {}, nobody.nUid, 100},
        {"a member, set-group-id folder", 0, 300, 0666, 100, false, {300}, nobody.nUid, 300},
        {"not a member, set-group-id folder", 0, 300, 0666, 100, false, {}, nobody.nUid, 100},
    };
    CTempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        const std::string strFolder = dir.File(c.pszCase);
        ASSERT_EQ(::mkdir(strFolder.c_str(), 0777), 0);
        ASSERT_EQ(::chown(strFolder.c_str(), 0, c.nFolderGroup.value_or(0)), 0);
        ASSERT_EQ(::chmod(strFolder.c_str(), c.nFolderGroup ? 02777 : 0777), 0);
        const std::string strPath = strFolder + "/shared.mprj3";
        WriteTestFile(strPath, "old");
        ASSERT_EQ(::chown(strPath.c_str(), c.nUid, c.nGid), 0);
        ASSERT_EQ(::chmod(strPath.c_str(), c.nMode), 0);

        const auto save = [&]
        {
            std::string strError;
            EXPECT_TRUE(WriteFileAtomic(strPath, "new", &strError)) << strError;
        };
        if (c.bByRoot)
            save();
        else
            RunAsOrdinaryUser(save, c.aGroups);
        struct stat st
        {
        };
        ASSERT_EQ(::stat(strPath.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.nUidAfter);
        EXPECT_EQ(st.st_gid, c.nGidAfter);
        EXPECT_EQ(st.st_mode & 07777, c.nMode);
        EXPECT_EQ(ReadTestFile(strPath), "new");
        EXPECT_EQ(FolderEntries(strFolder), std::set<std::string>{"shared.mprj3"});
    }
}

// A save killed after giving its temporary a mode without the owner's read bit (0200) left
// a temporary that its saver's next save could not open to try its lock, and so kept for
// good. The same holds for a mode that gives the owner nothing, which the temporary of a
// colleague's file only the group may write gets. A temporary still in use stays as it is.
TEST(AtomicWrite, TheSaversNextSaveRemovesTheTemporaryOfAKilledSave)
{
    constexpr gid_t kGroup = 100;
    const struct
    {
        const char* pszCase;
        bool bColleagues; // root:kGroup, saved by a member of the group; else the saver's own
        unsigned nMode;
    } aCases[] = {
        {"own file, the owner may only write", false, 0200},
        {"own file, the group may write too", false, 0260},
        {"own file", false, 0600},
        {"a colleague's file, only the group may write", true, 0060},
        {"a colleague's file, the group may only write", true, 0020},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszCase);
        if (c.bColleagues && ::geteuid() != 0)
            continue; // staging another user's file takes root
        CTempDir dir;
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
        const std::string strTarget = dir.File("job.mprj3");
        const std::string strBusy = AtomicTempPrefix(strTarget) + "bUsY42";
        if (c.bColleagues)
        {
            WriteTestFile(strTarget, "old");
            ASSERT_EQ(::chown(strTarget.c_str(), 0, kGroup), 0);
            ASSERT_EQ(::chmod(strTarget.c_str(), c.nMode), 0);
        }
        RunAsOrdinaryUser(
            [&]
            {
                if (!c.bColleagues)
                {
                    WriteTestFile(strTarget, "old");
                    ASSERT_EQ(::chmod(strTarget.c_str(), c.nMode), 0);
                }
                std::fflush(nullptr);
                const pid_t pid = ::fork();
                ASSERT_GE(pid, 0);
                if (pid == 0)
                {
                    g_bKillAtRename = true;
                    WriteFileAtomic(strTarget, "lost");
                    ::_exit(0);
                }
                int nStatus = 0;
                ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
                ASSERT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL) << nStatus;
                const std::set<std::string> names = FolderEntries(dir.Path());
                ASSERT_EQ(names.size(), 2u);
                const std::string strLeftover =
                    dir.File(*names.begin() == "job.mprj3" ? *names.rbegin() : *names.begin());
                EXPECT_EQ(ModeOf(strLeftover), c.nMode);

                // Another save of the same target, still writing, holds its temporary.
                const int fdBusy =
                    ::open(strBusy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                ASSERT_GE(fdBusy, 0);
                ASSERT_EQ(::flock(fdBusy, LOCK_EX), 0);
                ASSERT_EQ(::fchmod(fdBusy, c.nMode), 0);
                EXPECT_TRUE(WriteFileAtomic(strTarget, "saved"));
                EXPECT_EQ(FolderEntries(dir.Path()),
                          (std::set<std::string>{"job.mprj3", NameOf(strBusy)}));
                EXPECT_EQ(ModeOf(strBusy), c.nMode);
                ::close(fdBusy);
            },
            {kGroup});
        EXPECT_EQ(ModeOf(strTarget), c.nMode);
        ::chmod(strTarget.c_str(), 0600);
        EXPECT_EQ(ReadTestFile(strTarget), "saved");
    }
}

// To try the lock of a temporary its owner may neither read nor write, the sweep makes it
// readable first. One that another save still holds must get its mode back: that save has
// given it the target's mode already, and its rename would carry the sweep's to the target.
TEST(AtomicWrite, ATemporaryStillInUseGetsBackTheModeTheSweepGaveIt)
{
    CTempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    RunAsOrdinaryUser(
        [&]
        {
            const std::string strTarget = dir.File("job.mprj3");
            const std::string strBusy = AtomicTempPrefix(strTarget) + "bUsY42";
            WriteTestFile(strTarget, "old");
            for (const unsigned nMode : {0020u, 0060u, 0066u})
            {
                SCOPED_TRACE(nMode);
                const int fdBusy =
                    ::open(strBusy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                ASSERT_GE(fdBusy, 0);
                ASSERT_EQ(::flock(fdBusy, LOCK_EX), 0);
                // Watched while its owner may still read it; the sweep's change shows even
                // when it was put back.
                const int fdWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
                ASSERT_GE(fdWatch, 0);
                ASSERT_GE(::inotify_add_watch(fdWatch, strBusy.c_str(), IN_ATTRIB), 0);
                ASSERT_EQ(::fchmod(fdBusy, nMode), 0);
                char buf[4096];
                while (::read(fdWatch, buf, sizeof buf) > 0)
                {
                }

                EXPECT_TRUE(WriteFileAtomic(strTarget, "saved"));
                EXPECT_GT(::read(fdWatch, buf, sizeof buf), 0)
                    << "the sweep never tried " << strBusy;
                ::close(fdWatch);
                EXPECT_EQ(ModeOf(strBusy), nMode);
                EXPECT_EQ(FolderEntries(dir.Path()),
                          (std::set<std::string>{"job.mprj3", NameOf(strBusy)}));
                EXPECT_EQ(ReadTestFile(strTarget), "saved");
                ::close(fdBusy);
                ASSERT_EQ(::unlink(strBusy.c_str()), 0);
            }
        });
}

// A name shaped like a temporary that is a hard link to another of the saver's files was
// taken for a leftover: the sweep made that file readable (0000 became 0400) and removed
// the link. A name with more than one link is left alone, as a symbolic link is.
TEST(AtomicWrite, AHardLinkNamedLikeATemporaryIsLeftAlone)
{
    CTempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    for (const unsigned nMode : {0000u, 0200u, 0600u})
    {
        SCOPED_TRACE(nMode);
        const auto fnCase = [&](const std::string& strName)
        {
            const std::string strFolder = dir.File(strName) + "/";
            ASSERT_EQ(::mkdir(strFolder.c_str(), 0700), 0);
            const std::string strTarget = strFolder + "job.mprj3";
            const std::string strOther = strFolder + "notes.txt";
            const std::string strLink = AtomicTempPrefix(strTarget) + "Ab12Z9";
            WriteTestFile(strTarget, "old");
            WriteTestFile(strOther, "notes");
            ASSERT_EQ(::link(strOther.c_str(), strLink.c_str()), 0);
            // Watched while its owner may still read it, the file reports every later
            // change of its mode or of its links, even one that was put back.
            const int fdWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            ASSERT_GE(fdWatch, 0);
            ASSERT_GE(::inotify_add_watch(fdWatch, strOther.c_str(), IN_ATTRIB), 0);
            ASSERT_EQ(::chmod(strOther.c_str(), nMode), 0);
            char buf[4096];
            while (::read(fdWatch, buf, sizeof buf) > 0)
            {
            }

            EXPECT_TRUE(WriteFileAtomic(strTarget, "saved"));
            EXPECT_LT(::read(fdWatch, buf, sizeof buf), 0) << "the sweep changed " << strOther;
            ::close(fdWatch);
            EXPECT_EQ(ModeOf(strOther), nMode);
            EXPECT_EQ(FolderEntries(strFolder),
                      (std::set<std::string>{"job.mprj3", "notes.txt", NameOf(strLink)}));
            struct stat stOther
            {
            };
            struct stat stLink
            {
            };
            ASSERT_EQ(::stat(strOther.c_str(), &stOther), 0);
            ASSERT_EQ(::stat(strLink.c_str(), &stLink), 0);
            EXPECT_EQ(stLink.st_ino, stOther.st_ino);
            ASSERT_EQ(::chmod(strOther.c_str(), 0600), 0);
            EXPECT_EQ(ReadTestFile(strOther), "notes");
            EXPECT_EQ(ReadTestFile(strTarget), "saved");
        };
        RunAsOrdinaryUser([&] { fnCase("user" + std::to_string(nMode)); });
        if (::geteuid() == 0)
            fnCase("root" + std::to_string(nMode)); // root opens the link whatever its mode
    }
}

// The sweep opens a leftover, then looks at it. When another save's sweep removed the file in
// between and a new save's temporary took the name, the sweep removed that temporary from
// under its save, whose lock is on the new file. A file with no link left is left alone.
TEST(AtomicWrite, TheSweepLeavesAloneANameWhoseFileWasRemovedAfterItsOpen)
{
    CTempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    // The sweep reads the first leftover as it is; the second, unless it runs as root, only
    // through a descriptor that names the file until it has made it readable.
    for (const unsigned nMode : {0600u, 0000u})
    {
        SCOPED_TRACE(nMode);
        const auto fnCase = [&](const std::string& strName)
        {
            const std::string strFolder = dir.File(strName) + "/";
            ASSERT_EQ(::mkdir(strFolder.c_str(), 0700), 0);
            const std::string strTarget = strFolder + "job.mprj3";
            const std::string strTemp = AtomicTempPrefix(strTarget) + "Ab12Z9";
            WriteTestFile(strTarget, "old");
            WriteTestFile(strTemp, "leftover");
            ASSERT_EQ(::chmod(strTemp.c_str(), nMode), 0);
            int fdNew = -1;
            g_fnBeforeFstat = [&](int fd)
            {
                if (NameOf(PathOfFd(fd)) != NameOf(strTemp))
                    return false;
                // Another save's sweep removes the leftover; a new save takes its name.
                EXPECT_EQ(::unlink(strTemp.c_str()), 0);
                fdNew = ::open(strTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                EXPECT_EQ(::flock(fdNew, LOCK_EX), 0);
                EXPECT_EQ(::write(fdNew, "new", 3), 3);
                return true;
            };
            EXPECT_TRUE(WriteFileAtomic(strTarget, "saved"));
            const bool bStaged = !g_fnBeforeFstat;
            g_fnBeforeFstat = nullptr;
            ASSERT_TRUE(bStaged) << "the sweep never looked at " << strTemp;
            ASSERT_GE(fdNew, 0);

            ASSERT_EQ(FolderEntries(strFolder),
                      (std::set<std::string>{"job.mprj3", NameOf(strTemp)}));
            struct stat stNew
            {
            };
            ASSERT_EQ(::fstat(fdNew, &stNew), 0);
            EXPECT_EQ(stNew.st_nlink, 1u);
            EXPECT_EQ(ModeOf(strTemp), 0600u);
            ::close(fdNew);
            EXPECT_EQ(ReadTestFile(strTemp), "new");
            EXPECT_EQ(ReadTestFile(strTarget), "saved");
        };
        RunAsOrdinaryUser([&] { fnCase("user" + std::to_string(nMode)); });
        if (::geteuid() == 0)
            fnCase("root" + std::to_string(nMode));
    }
}

// A save's sweep may take the temporary another save has just created for a leftover, and
// remove it before that save locks it. The save then wrote into a file no rename could
// reach, and failed; it takes another name instead.
TEST(AtomicWrite, ASaveWhoseNewTemporaryWasRemovedTakesAnotherName)
{
    CTempDir dir;
    const std::string strTarget = dir.File("job.mprj3");
    const std::string strPrefixName = NameOf(AtomicTempPrefix(strTarget));
    WriteTestFile(strTarget, "old");
    std::string strRemoved;
    // The save locks before it looks, so the removal comes just before the look; the save
    // finds the same as when the other sweep had locked, removed and let go first.
    g_fnBeforeFstat = [&](int fd)
    {
        const std::string strName = NameOf(PathOfFd(fd));
        if (!strName.starts_with(strPrefixName))
            return false;
        EXPECT_EQ(::unlink(dir.File(strName).c_str()), 0);
        strRemoved = strName;
        return true;
    };
    std::string strError;
    EXPECT_TRUE(WriteFileAtomic(strTarget, "saved", &strError)) << strError;
    g_fnBeforeFstat = nullptr;
    ASSERT_FALSE(strRemoved.empty()) << "the save never looked at its temporary";
    EXPECT_EQ(ReadTestFile(strTarget), "saved");
    EXPECT_EQ(FolderEntries(dir.Path()), std::set<std::string>{"job.mprj3"});
}

// On a file system that refuses every change of mode and owner (FAT mounted for another
// user) each save failed, though the new file had the right mode already. Only a mode that
// would differ from the old file's fails the save, and leaves the old file as it was.
TEST(AtomicWrite, AFileSystemThatRefusesModeChangesFailsOnlyADifferentMode)
{
    CTempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    RunAsOrdinaryUser(
        [&]
        {
            CUmaskScope mask(022);
            const std::pair<unsigned, bool> aCases[] = {{0600u, true}, {0644u, false}};
            for (const auto& [nMode, bSaved] : aCases)
            {
                const std::string strPath = dir.File("m" + std::to_string(nMode));
                WriteTestFile(strPath, "old");
                ASSERT_EQ(::chmod(strPath.c_str(), nMode), 0);
            }
            ASSERT_TRUE(RefuseModeAndOwnerChanges()) << std::strerror(errno);
            for (const auto& [nMode, bSaved] : aCases)
            {
                SCOPED_TRACE(nMode);
                const std::string strPath = dir.File("m" + std::to_string(nMode));
                std::string strError;
                EXPECT_EQ(WriteFileAtomic(strPath, "new", &strError), bSaved) << strError;
                EXPECT_EQ(ReadTestFile(strPath), bSaved ? "new" : "old");
                EXPECT_EQ(ModeOf(strPath), nMode);
                if (!bSaved)
                {
                    EXPECT_EQ(strError.rfind("cannot write", 0), 0u) << strError;
                }
            }
            EXPECT_EQ(FolderEntries(dir.Path()).size(), 2u);
        });
}
