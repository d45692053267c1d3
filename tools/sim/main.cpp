// Runs the controller simulator as a program: listens on 127.0.0.1 until interrupted.
//   controller_sim [--port N] [--state N] [--progress N] [--fault KIND[:CMD]]
// KIND is one of silent, short, long, split, trailing, drop, late, close-after, stream;
// CMD limits it to one code. --progress: records a running job advances by at each status
// read (0 holds it). SIGUSR1 finishes the running job at once.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pthread.h>

#include "tools/sim/ControllerSim.h"

namespace
{
// Splits the argument at the first colon into a kind and an optional code, so "short:12" spoils
// every reply to code 12 and "drop" spoils the replies to any command. SetFault gets no skip and
// no count limit, so the fault starts with the first matching reply and never runs out. An unknown
// kind returns false without touching the simulator.
bool ParseFault(const std::string& strArg, CControllerSim& sim)
{
    const std::size_t nColon = strArg.find(':');
    // With no colon, nColon is npos and this substring is the whole argument.
    const std::string strKind = strArg.substr(0, nColon);
    int nCmd = CControllerSim::kAnyCommand;
    if (nColon != std::string::npos)
    {
        const std::string strCmd = strArg.substr(nColon + 1);
        // The word "chunk" selects the block chunks rather than a command code.
        nCmd = strCmd == "chunk" ? CControllerSim::kChunk : std::atoi(strCmd.c_str());
    }
    static const struct
    {
        const char* pszName;
        CControllerSim::Fault eFault;
    } aKinds[] = {
        {"silent", CControllerSim::Fault::Silent},
        {"short", CControllerSim::Fault::ShortReply},
        {"long", CControllerSim::Fault::LongReply},
        {"split", CControllerSim::Fault::SplitReply},
        {"trailing", CControllerSim::Fault::TrailingByte},
        {"drop", CControllerSim::Fault::Drop},
        {"late", CControllerSim::Fault::LateReply},
        {"close-after", CControllerSim::Fault::CloseAfterReply},
        {"stream", CControllerSim::Fault::Stream},
    };
    for (const auto& kind : aKinds)
    {
        if (strKind == kind.pszName)
        {
            sim.SetFault(kind.eFault, nCmd);
            return true;
        }
    }
    return false;
}

// Its return value is main's exit status, so each bad argument ends the program with code 2.
int Usage()
{
    std::fprintf(
        stderr,
        "usage: controller_sim [--port N] [--state N] [--progress N] "
        "[--fault silent|short|long|split|trailing|drop|late|close-after|stream[:CMD|:chunk]]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    CControllerSim sim;
    // Used when --port is absent; --port 0 lets Start pick a free port, which is printed below.
    long nPort = 5133;
    for (int i = 1; i < argc; ++i)
    {
        const std::string strArg = argv[i];
        // Every option takes a value, so an option given last without one is a usage error.
        if (i + 1 >= argc)
            return Usage();
        const std::string strValue = argv[++i];
        if (strArg == "--port")
        {
            char* pEnd = nullptr;
            nPort = std::strtol(strValue.c_str(), &pEnd, 10);
            // The end pointer must reach the terminator, so text after the digits, as in "80x", is
            // rejected.
            if (*pEnd != '\0' || nPort < 0 || nPort > 65535)
                return Usage();
        }
        else if (strArg == "--state")
            sim.SetState(static_cast<CControllerSim::Byte>(std::atoi(strValue.c_str())));
        else if (strArg == "--progress")
        {
            char* pEnd = nullptr;
            const long nRecords = std::strtol(strValue.c_str(), &pEnd, 10);
            if (*pEnd != '\0' || nRecords < 0 || nRecords > 1000000)
                return Usage();
            sim.SetProgressStep(static_cast<int>(nRecords));
        }
        else if (strArg == "--fault")
        {
            if (!ParseFault(strValue, sim))
                return Usage();
        }
        else
            return Usage();
    }

    // The signals are blocked before Start creates the serving thread, which inherits this mask,
    // so they all wait for sigwait here instead of killing the process or landing on that thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    if (!sim.Start(static_cast<std::uint16_t>(nPort)))
    {
        std::fprintf(stderr, "controller_sim: cannot listen on 127.0.0.1:%ld: %s\n", nPort,
                     std::strerror(errno));
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(sim.Port()));
    // Flushed at once so that a process reading stdout through a pipe learns the port without
    // waiting for a full buffer.
    std::fflush(stdout);

    int nSignal = 0;
    // SIGUSR1 finishes the job and goes on waiting; SIGINT, SIGTERM or a failing sigwait ends the
    // loop and stops the simulator.
    while (sigwait(&signals, &nSignal) == 0 && nSignal == SIGUSR1)
        sim.FinishJob();
    sim.Stop();
    return 0;
}
