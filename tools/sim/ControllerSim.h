// A stand-in for the machine controller: answers every command of the machine protocol on
// 127.0.0.1 as a machine would, keeps what it was sent, and misbehaves on request.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CControllerSim
{
public:
    using Byte = std::uint8_t;
    using ParamBytes = std::array<Byte, 62>;

    enum class Fault
    {
        None,
        Silent,          // reads the command, answers nothing
        ShortReply,      // one byte less than expected
        LongReply,       // one byte more, in the same send
        SplitReply,      // the reply in two sends with a pause between
        TrailingByte,    // the right reply, then a stray byte a little later
        Drop,            // closes the connection instead of answering
        LateReply,       // answers after the link's time-out has passed
        CloseAfterReply, // answers, then closes the connection
        Stream,          // answers, then sends bytes without end on that connection
    };

    // Stands for the block chunks in a fault's command filter.
    static constexpr int kChunk = 256;
    static constexpr int kAnyCommand = -1;

    struct Command
    {
        Byte byCmd = 0;
        std::vector<Byte> abyPayload;
        int nConnection = 0; // which connection it came on, counting from 1
    };

    CControllerSim();
    ~CControllerSim();

    CControllerSim(const CControllerSim&) = delete;
    CControllerSim& operator=(const CControllerSim&) = delete;

    // Listens on 127.0.0.1:nPort (0 picks a free port) and serves on a thread of its own.
    bool Start(std::uint16_t nPort = 0);
    void Stop();
    std::uint16_t Port() const { return m_nPort; }

    // Misbehaves on the replies to nCmd (a code, kChunk or kAnyCommand): lets nSkip of them
    // pass, then spoils nCount of them (-1: all that follow).
    void SetFault(Fault eFault, int nCmd = kAnyCommand, int nSkip = 0, int nCount = -1);
    void ClearFault();
    // A machine that has gone away: connections are accepted and closed at once, and the
    // one open now is closed.
    void SetRefuseConnections(bool bRefuse);

    void SetState(Byte byState);
    Byte State() const;
    void SetParamBytes(const ParamBytes& bytes);
    ParamBytes GetParamBytes() const;
    void SetStartPoint(std::int32_t nX, std::int32_t nY);
    void SetPosition(std::int32_t nX, std::int32_t nY, std::int32_t nZ);
    // Records a running job advances by at each status read; 0 holds it where it is.
    void SetProgressStep(int nRecords);
    // The job running or paused now ends at once, all its records done, as a machine whose
    // job has finished: the machine is ready again.
    void FinishJob();

    std::vector<Command> Commands() const;
    std::size_t CommandCount() const;
    // The record bytes of the last complete job block, without the padding.
    std::vector<Byte> JobBytes() const;
    // Every chunk byte received, padding included.
    std::vector<Byte> ChunkBytes() const;
    // The connection each chunk came on, in order.
    std::vector<int> ChunkConnections() const;
    int ChunkCount() const;
    int Connections() const;
    // Bytes sent by the Stream fault, over every connection.
    std::size_t StreamedBytes() const;
    void ClearLog();

    // Waits until at least nCount commands were logged; false on time-out.
    bool WaitForCommands(std::size_t nCount, std::chrono::milliseconds timeout) const;

    // The block a fresh machine reports: the usual defaults, address 127.0.0.1.
    static ParamBytes DefaultParamBytes();

private:
    struct FaultRule
    {
        Fault eFault = Fault::None;
        int nCmd = kAnyCommand;
        int nSkip = 0;
        int nCount = 0;
    };

    void Serve();
    void AcceptClient();
    void CloseClient();
    bool ReadClient();
    // Handles complete packets and chunks in the input; false when the client was dropped.
    bool ProcessInput();
    std::vector<Byte> HandleCommand(Byte byCmd, const std::vector<Byte>& abyPayload);
    std::vector<Byte> HandleChunk(const Byte* pChunk);
    Fault TakeFault(int nCmd);
    bool SendReply(const std::vector<Byte>& abyReply, Fault eFault);
    bool SendRaw(const Byte* p, std::size_t n);
    // One burst of the Stream fault, as much as the connection takes at once; false when
    // the connection is gone.
    bool StreamBurst();

    mutable std::mutex m_mtx;
    mutable std::condition_variable m_cvLog;
    int m_listenFd = -1;
    int m_clientFd = -1;
    int m_wakeFd = -1;
    std::uint16_t m_nPort = 0;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bRefuse{false};
    std::vector<Byte> m_abyInput;
    // The Stream fault: the open connection streams from this time on.
    bool m_bStreaming = false;
    std::chrono::steady_clock::time_point m_streamFrom;
    std::atomic<std::size_t> m_nStreamed{0};

    // Machine state, guarded by m_mtx.
    Byte m_byState = 4;
    ParamBytes m_abyParams{};
    std::int32_t m_nStartX = 0;
    std::int32_t m_nStartY = 0;
    std::int32_t m_nPosX = 0;
    std::int32_t m_nPosY = 0;
    std::int32_t m_nPosZ = 0;
    std::int32_t m_nDone = 0;
    std::int32_t m_nTotal = 0;
    int m_nProgressStep = 1000;
    int m_nHeaderRecords = 0;
    int m_nChunksLeft = 0;
    std::vector<Byte> m_abyBlock;
    std::vector<Byte> m_abyJob;
    bool m_bJobLoaded = false;
    FaultRule m_fault;

    // What was received, guarded by m_mtx.
    std::vector<Command> m_aCommands;
    std::vector<Byte> m_abyChunks;
    std::vector<int> m_anChunkConnections;
    int m_nChunks = 0;
    int m_nConnections = 0;
};
