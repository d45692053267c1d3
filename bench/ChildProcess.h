// Child processes for the benchmarks that time a whole program run: a benchmark program
// starts itself (or another program) again and times the child from spawn to exit.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace bench
{
struct ChildResult
{
    bool bOk = false;
    double dWallMs = 0.0;
    std::string strOutput;
};

// Runs argv[0] with its arguments and waits for it; stdout is collected when asked for,
// everything else goes to /dev/null.
inline ChildResult RunChild(const std::vector<std::string>& aArgs, bool bCapture)
{
    ChildResult result;
    int aPipe[2] = {-1, -1};
    if (bCapture && ::pipe(aPipe) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (bCapture)
    {
        posix_spawn_file_actions_adddup2(&actions, aPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, aPipe[0]);
        posix_spawn_file_actions_addclose(&actions, aPipe[1]);
    }
    else
    {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& s : aArgs)
        argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);

    const auto tStart = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int nSpawn = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (bCapture)
        ::close(aPipe[1]);
    if (nSpawn != 0)
    {
        if (bCapture)
            ::close(aPipe[0]);
        return result;
    }
    if (bCapture)
    {
        char buf[256];
        ssize_t n;
        while ((n = ::read(aPipe[0], buf, sizeof buf)) > 0)
            result.strOutput.append(buf, static_cast<std::size_t>(n));
        ::close(aPipe[0]);
    }
    int nStatus = 0;
    const bool bWaited = ::waitpid(pid, &nStatus, 0) == pid;
    const auto tEnd = std::chrono::steady_clock::now();
    result.dWallMs = std::chrono::duration<double, std::milli>(tEnd - tStart).count();
    result.bOk = bWaited && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
    return result;
}

inline std::string SelfPath()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// The full path of an installed program, or empty.
inline std::string FindInPath(const char* pszName)
{
    const char* pszPath = std::getenv("PATH");
    std::string strPath = pszPath ? pszPath : "/usr/bin:/bin";
    std::size_t nStart = 0;
    while (nStart <= strPath.size())
    {
        const std::size_t nEnd = std::min(strPath.find(':', nStart), strPath.size());
        const std::string strFile = strPath.substr(nStart, nEnd - nStart) + "/" + pszName;
        if (::access(strFile.c_str(), X_OK) == 0)
            return strFile;
        nStart = nEnd + 1;
    }
    return std::string();
}

// One round of an interleaved comparison: both sides run, and the one that goes first swaps
// at every round, so that neither always runs in the other's wake. False when a side failed
// (the other may then not have run).
template <class RunA, class RunB> bool RunInTurns(bool& bBFirst, RunA runA, RunB runB)
{
    const bool bOk = bBFirst ? runB() && runA() : runA() && runB();
    bBFirst = !bBFirst;
    return bOk;
}

// The benchmarks of a program that has its own main for its child runs.
inline int RunBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
