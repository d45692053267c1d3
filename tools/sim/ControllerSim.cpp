/*
 * Simulates the controller on a loopback TCP socket for tests. Serve runs on its own thread and
 * polls an eventfd used for wakeups, the listening socket and at most one client. Received bytes
 * gather in m_abyInput, and ProcessInput splits them into packets (a length byte, a command byte,
 * then the payload) or into fixed-size chunks of a job upload. HandleCommand and HandleChunk
 * update the simulated state and build a reply, which SendReply sends, possibly altered by a
 * configured fault. The test thread's setters and getters share that state with the serve thread
 * under m_mtx.
 */
#include "tools/sim/ControllerSim.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
using Byte = CControllerSim::Byte;

// Every upload chunk has this size, however many records it holds; HandleChunk trims the padding
// of the last chunk.
constexpr int kChunkSize = 1400;
// The first two 32-bit fields of a record are taken as its X and Y position.
constexpr int kRecordSize = 12;
// More records than any upload buffer holds; a larger header is taken as no job.
constexpr int kMaxRecords = 1'000'000;
// Used before the second half of a split reply, before a trailing stray byte, and before a stream
// starts.
constexpr auto kReplyPause = std::chrono::milliseconds(30);
// Longer than the workstation's 1000 ms wait for a reply.
constexpr auto kLateReplyPause = std::chrono::milliseconds(1200);

// Little-endian: byte i holds bits 8i to 8i+7, so 0x01020304 is stored as 04 03 02 01.
void Put32(Byte* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<Byte>(v >> (8 * i));
}

void Put64(Byte* p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<Byte>(v >> (8 * i));
}

// Reads the four bytes from the highest down, then reinterprets the result as signed, so FF FF FF
// FF gives -1.
std::int32_t Get32(const Byte* p)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return static_cast<std::int32_t>(v);
}

// Copies the double's bit pattern through memcpy, then stores it as 8 little-endian bytes.
void PutDouble(Byte* p, double d)
{
    std::uint64_t v = 0;
    std::memcpy(&v, &d, sizeof(v));
    Put64(p, v);
}

// A data reply of the length asked for: cut short or padded with zeros.
std::vector<Byte> Sized(const Byte* p, std::size_t nHave, std::size_t nWant)
{
    // The zero-filled vector supplies the padding, and memcpy copies at most the shorter length:
    // 20 status bytes asked for as 8 give the first 8, and asked for as 24 give all 20 plus four
    // zeros.
    std::vector<Byte> reply(nWant, 0);
    std::memcpy(reply.data(), p, std::min(nHave, nWant));
    return reply;
}
} // namespace

CControllerSim::CControllerSim() : m_abyParams(DefaultParamBytes()) {}

CControllerSim::~CControllerSim()
{
    // Stop returns at once when no thread is running, so this also covers a simulator that was
    // never started.
    Stop();
}

// Three doubles at offsets 0, 8 and 16, four address bytes at 24, ten 16-bit little-endian values
// from 28 to 47, and fourteen single bytes from 48; any remaining bytes stay zero.
CControllerSim::ParamBytes CControllerSim::DefaultParamBytes()
{
    ParamBytes b{};
    PutDouble(&b[0], 160.0);
    PutDouble(&b[8], 160.0);
    PutDouble(&b[16], 2530.0);
    const Byte abyIP[4] = {127, 0, 0, 1};
    std::memcpy(&b[24], abyIP, 4);
    const std::uint16_t awValues[] = {1200, 900, 10000, 10000, 0, 130, 120, 110, 100, 130};
    for (std::size_t i = 0; i < std::size(awValues); ++i)
    {
        b[28 + 2 * i] = static_cast<Byte>(awValues[i]);
        b[29 + 2 * i] = static_cast<Byte>(awValues[i] >> 8);
    }
    const Byte abySmall[] = {50, 50, 50, 50, 100, 3, 5, 3, 3, 30, 30, 1, 10, 75};
    std::memcpy(&b[48], abySmall, sizeof(abySmall));
    return b;
}

bool CControllerSim::Start(std::uint16_t nPort)
{
    // A joinable thread means Start already succeeded, so a second call fails without opening
    // anything.
    if (m_thread.joinable())
        return false;
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return false;
    // SO_REUSEADDR lets a fixed port be bound again while an earlier connection on it is still in
    // TIME_WAIT.
    const int nOne = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &nOne, sizeof(nOne));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(nPort);
    // Loopback only: the simulator never listens on a real network.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // With port 0 the kernel picks a free port, and getsockname reads it back so that m_nPort
    // holds the actual number.
    socklen_t nLen = sizeof(addr);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) < 0 ||
        ::listen(m_listenFd, 4) < 0 ||
        ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &nLen) < 0)
    {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_nPort = ntohs(addr.sin_port);
    // The eventfd is non-blocking and exists only to wake poll in Serve; Stop and
    // SetRefuseConnections write to it.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0)
    {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    // The flag is reset before the thread starts, so the simulator can run again after a Stop.
    m_bStop = false;
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void CControllerSim::Stop()
{
    if (!m_thread.joinable())
        return;
    // Setting the flag and then writing the eventfd wakes poll at once, instead of after up to
    // 1000 ms, and the loop then sees m_bStop.
    m_bStop = true;
    const std::uint64_t nOne = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &nOne, sizeof(nOne));
    m_thread.join();
    // The client is closed only after the join, because the serve thread uses m_clientFd without
    // the lock.
    CloseClient();
    ::close(m_listenFd);
    ::close(m_wakeFd);
    m_listenFd = -1;
    m_wakeFd = -1;
}

void CControllerSim::SetFault(Fault eFault, int nCmd, int nSkip, int nCount)
{
    std::lock_guard lock(m_mtx);
    // A new rule replaces any earlier one, including what is left of its skip and count.
    m_fault = FaultRule{eFault, nCmd, nSkip, nCount};
}

void CControllerSim::ClearFault()
{
    std::lock_guard lock(m_mtx);
    m_fault = FaultRule{};
}

void CControllerSim::SetRefuseConnections(bool bRefuse)
{
    m_bRefuse = bRefuse;
    // The write wakes Serve, so an open client is closed at the top of the next loop rather than
    // after the poll timeout; before Start the eventfd is -1 and nothing is written.
    if (m_wakeFd >= 0)
    {
        const std::uint64_t nOne = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &nOne, sizeof(nOne));
    }
}

void CControllerSim::SetState(Byte byState)
{
    std::lock_guard lock(m_mtx);
    m_byState = byState;
}

CControllerSim::Byte CControllerSim::State() const
{
    std::lock_guard lock(m_mtx);
    return m_byState;
}

void CControllerSim::SetParamBytes(const ParamBytes& bytes)
{
    std::lock_guard lock(m_mtx);
    m_abyParams = bytes;
}

CControllerSim::ParamBytes CControllerSim::GetParamBytes() const
{
    std::lock_guard lock(m_mtx);
    return m_abyParams;
}

void CControllerSim::SetStartPoint(std::int32_t nX, std::int32_t nY)
{
    std::lock_guard lock(m_mtx);
    m_nStartX = nX;
    m_nStartY = nY;
}

void CControllerSim::SetPosition(std::int32_t nX, std::int32_t nY, std::int32_t nZ)
{
    std::lock_guard lock(m_mtx);
    m_nPosX = nX;
    m_nPosY = nY;
    m_nPosZ = nZ;
}

void CControllerSim::SetProgressStep(int nRecords)
{
    std::lock_guard lock(m_mtx);
    // Negative values become 0, and a step of 0 means status reads never advance the job.
    m_nProgressStep = std::max(0, nRecords);
}

void CControllerSim::FinishJob()
{
    std::lock_guard lock(m_mtx);
    // Only state 6 or 7 is affected; like a status read that reaches the end, this sets done to
    // total, the position to the last record's X and Y, and the state to 4.
    if (m_byState != 6 && m_byState != 7)
        return;
    m_nDone = m_nTotal;
    // The size check keeps the read inside the job: a total of 3 needs at least 36 bytes, and the
    // last record starts at byte 24.
    if (m_nTotal > 0 && static_cast<std::size_t>(m_nTotal) * kRecordSize <= m_abyJob.size())
    {
        const std::size_t nAt = static_cast<std::size_t>(m_nTotal - 1) * kRecordSize;
        m_nPosX = Get32(m_abyJob.data() + nAt);
        m_nPosY = Get32(m_abyJob.data() + nAt + 4);
    }
    m_byState = 4;
}

std::vector<CControllerSim::Command> CControllerSim::Commands() const
{
    std::lock_guard lock(m_mtx);
    return m_aCommands;
}

std::size_t CControllerSim::CommandCount() const
{
    std::lock_guard lock(m_mtx);
    return m_aCommands.size();
}

std::vector<Byte> CControllerSim::JobBytes() const
{
    std::lock_guard lock(m_mtx);
    return m_abyJob;
}

std::vector<Byte> CControllerSim::ChunkBytes() const
{
    std::lock_guard lock(m_mtx);
    return m_abyChunks;
}

std::vector<int> CControllerSim::ChunkConnections() const
{
    std::lock_guard lock(m_mtx);
    return m_anChunkConnections;
}

int CControllerSim::ChunkCount() const
{
    std::lock_guard lock(m_mtx);
    return m_nChunks;
}

int CControllerSim::Connections() const
{
    std::lock_guard lock(m_mtx);
    return m_nConnections;
}

std::size_t CControllerSim::StreamedBytes() const
{
    return m_nStreamed;
}

// Only the command and chunk logs are cleared; the job, the state and the connection count are
// kept.
void CControllerSim::ClearLog()
{
    std::lock_guard lock(m_mtx);
    m_aCommands.clear();
    m_abyChunks.clear();
    m_anChunkConnections.clear();
    m_nChunks = 0;
}

bool CControllerSim::WaitForCommands(std::size_t nCount, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mtx);
    // The condition variable is notified for each logged command and chunk; false means fewer than
    // nCount commands had arrived when the timeout ran out.
    return m_cvLog.wait_for(lock, timeout, [&] { return m_aCommands.size() >= nCount; });
}

void CControllerSim::Serve()
{
    while (!m_bStop)
    {
        if (m_bRefuse && m_clientFd >= 0)
            CloseClient();
        // A streaming connection is also watched for room to send, once its stream began.
        int nTimeoutMs = 1000;
        short nClientEvents = POLLIN;
        // Until m_streamFrom, poll only sleeps until that moment, with 1 ms added so truncation
        // cannot wake it early (12 ms left gives a 13 ms timeout); after that POLLOUT is watched
        // as well.
        if (m_bStreaming)
        {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  m_streamFrom - std::chrono::steady_clock::now())
                                  .count();
            if (wait > 0)
                nTimeoutMs = static_cast<int>(wait) + 1;
            else
                nClientEvents |= POLLOUT;
        }
        pollfd aFds[3] = {
            {m_wakeFd, POLLIN, 0}, {m_listenFd, POLLIN, 0}, {m_clientFd, nClientEvents, 0}};
        // The client slot is left out of poll while no client is connected.
        const nfds_t nFds = m_clientFd >= 0 ? 3 : 2;
        const int rc = ::poll(aFds, nFds, nTimeoutMs);
        // EINTR only retries; any other poll error ends the thread.
        if (rc < 0 && errno != EINTR)
            break;
        if (rc <= 0)
            continue;
        // Reading the eventfd resets its counter, so it stops being readable and poll does not
        // spin.
        if (aFds[0].revents)
        {
            std::uint64_t nValue = 0;
            [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &nValue, sizeof(nValue));
        }
        // A pending connection is handled first, and the client's events wait for the next turn of
        // the loop.
        if (aFds[1].revents & POLLIN)
            AcceptClient();
        else if (nFds == 3 && (aFds[2].revents & ~POLLOUT))
        {
            // Any client event other than POLLOUT, whether data, hang-up or error, goes to recv,
            // which reports a close or an error.
            if (!ReadClient() || !ProcessInput())
                CloseClient();
        }
        else if (nFds == 3 && (aFds[2].revents & POLLOUT))
        {
            if (!StreamBurst())
                CloseClient();
        }
    }
}

void CControllerSim::AcceptClient()
{
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    {
        std::lock_guard lock(m_mtx);
        // Refused connections are counted too, so a test can see that a retry reached the
        // simulator.
        ++m_nConnections;
    }
    if (m_bRefuse)
    {
        ::close(fd);
        return;
    }
    // One workstation at a time: a new connection replaces the old one.
    CloseClient();
    // TCP_NODELAY sends each small reply at once instead of holding it to combine with later data.
    const int nOne = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nOne, sizeof(nOne));
    m_clientFd = fd;
}

void CControllerSim::CloseClient()
{
    if (m_clientFd >= 0)
        ::close(m_clientFd);
    m_clientFd = -1;
    // The input and the stream flag are reset, so bytes from the old connection are never joined
    // with those of the new one.
    m_abyInput.clear();
    m_bStreaming = false;
    // A block cut off with its connection is lost; the next connection starts afresh.
    std::lock_guard lock(m_mtx);
    m_nChunksLeft = 0;
}

bool CControllerSim::ReadClient()
{
    Byte abyBuf[4096];
    const ssize_t n = ::recv(m_clientFd, abyBuf, sizeof(abyBuf), 0);
    // A recv result of 0 (peer closed) or an error returns false; only EINTR keeps the connection.
    if (n <= 0)
        return n < 0 && errno == EINTR;
    m_abyInput.insert(m_abyInput.end(), abyBuf, abyBuf + n);
    return true;
}

bool CControllerSim::ProcessInput()
{
    // Loops until the input holds no complete packet or chunk; it returns false only when sending
    // fails or a fault asks for the connection to be closed.
    for (;;)
    {
        std::vector<Byte> reply;
        Fault eFault = Fault::None;
        std::size_t nUsed = 0;
        {
            std::lock_guard lock(m_mtx);
            bool bChunk = m_nChunksLeft > 0;
            // The upload repeats its header; before the first chunk a header packet is
            // taken as one again.
            if (bChunk && m_abyBlock.empty() && !m_abyInput.empty() && m_abyInput[0] == 6)
            {
                if (m_abyInput.size() < 2)
                    return true;
                // A header packet is 6 bytes, 2 plus a 4-byte count, with command 51; any other
                // data starting with 6 is chunk data.
                bChunk = m_abyInput[1] != 51;
            }
            if (bChunk)
            {
                // A chunk is handled only once all 1400 bytes are present.
                if (m_abyInput.size() < static_cast<std::size_t>(kChunkSize))
                    return true;
                reply = HandleChunk(m_abyInput.data());
                nUsed = kChunkSize;
                eFault = TakeFault(kChunk);
            }
            else
            {
                if (m_abyInput.empty())
                    return true;
                // The first byte is the whole packet length, including itself and the command
                // byte: 6 means a 4-byte payload.
                const std::size_t nPacket = m_abyInput[0];
                if (nPacket < 2)
                {
                    m_abyInput.erase(m_abyInput.begin()); // not a packet: skip the byte
                    continue;
                }
                if (m_abyInput.size() < nPacket)
                    return true;
                const Byte byCmd = m_abyInput[1];
                std::vector<Byte> payload(m_abyInput.begin() + 2,
                                          m_abyInput.begin() + static_cast<long>(nPacket));
                // Each command is logged with the number of the connection that sent it, and
                // waiters are notified before it is handled.
                m_aCommands.push_back(Command{byCmd, payload, m_nConnections});
                m_cvLog.notify_all();
                reply = HandleCommand(byCmd, payload);
                nUsed = nPacket;
                eFault = TakeFault(byCmd);
            }
        }
        // The used bytes are removed and the reply is sent outside the lock, so test getters are
        // not blocked during a fault's pauses.
        m_abyInput.erase(m_abyInput.begin(), m_abyInput.begin() + static_cast<long>(nUsed));
        if (!SendReply(reply, eFault))
            return false;
    }
}

CControllerSim::Fault CControllerSim::TakeFault(int nCmd)
{
    // Called with m_mtx held. For a matching command the first nSkip matches pass, then nCount
    // matches get the fault, and a negative count means every later match. With skip 1 and count
    // 2, the second and third matches are faulted.
    FaultRule& rule = m_fault;
    if (rule.eFault == Fault::None || (rule.nCmd != kAnyCommand && rule.nCmd != nCmd))
        return Fault::None;
    if (rule.nSkip > 0)
    {
        --rule.nSkip;
        return Fault::None;
    }
    if (rule.nCount == 0)
        return Fault::None;
    if (rule.nCount > 0)
        --rule.nCount;
    return rule.eFault;
}

std::vector<Byte> CControllerSim::HandleCommand(Byte byCmd, const std::vector<Byte>& abyPayload)
{
    // Codes 32 to 34 with one payload byte read data of that length.
    if (abyPayload.size() == 1 && byCmd >= 32 && byCmd <= 34)
    {
        // The payload byte is the requested length, so a reply is at most 255 bytes.
        const std::size_t nWant = abyPayload[0];
        if (byCmd == 32)
            return Sized(m_abyParams.data(), m_abyParams.size(), nWant);
        if (byCmd == 34)
        {
            Byte abyStart[8];
            Put32(abyStart, static_cast<std::uint32_t>(m_nStartX));
            Put32(abyStart + 4, static_cast<std::uint32_t>(m_nStartY));
            return Sized(abyStart, sizeof(abyStart), nWant);
        }
        // A running job moves on at every status read, so a poller sees it progress.
        if (m_byState == 6 && m_nTotal > 0 && m_nProgressStep > 0)
        {
            m_nDone = std::min(m_nTotal, m_nDone + m_nProgressStep);
            // nAt is where the last done record starts; the check keeps the position read inside
            // the job bytes.
            const std::size_t nAt = static_cast<std::size_t>(m_nDone - 1) * kRecordSize;
            if (nAt + kRecordSize <= m_abyJob.size())
            {
                m_nPosX = Get32(m_abyJob.data() + nAt);
                m_nPosY = Get32(m_abyJob.data() + nAt + 4);
            }
            if (m_nDone == m_nTotal)
                m_byState = 4;
        }
        Byte abyStatus[20];
        Put32(abyStatus, static_cast<std::uint32_t>(m_nPosX));
        Put32(abyStatus + 4, static_cast<std::uint32_t>(m_nPosY));
        Put32(abyStatus + 8, static_cast<std::uint32_t>(m_nPosZ));
        Put32(abyStatus + 12, static_cast<std::uint32_t>(m_nDone));
        Put32(abyStatus + 16, static_cast<std::uint32_t>(m_nTotal));
        return Sized(abyStatus, sizeof(abyStatus), nWant);
    }

    // Parameters are replaced only when the payload is exactly the block's size; otherwise nothing
    // changes and the state byte is still returned.
    if (byCmd == 50 && abyPayload.size() == m_abyParams.size())
        std::copy(abyPayload.begin(), abyPayload.end(), m_abyParams.begin());
    else if (byCmd == 51 && abyPayload.size() == 4)
    {
        const std::int32_t n = Get32(abyPayload.data());
        // An out-of-range count gives 0 records and 0 chunks, so the bytes that follow are parsed
        // as packets.
        m_nHeaderRecords = (n > 0 && n <= kMaxRecords) ? n : 0;
        // Rounds up: 200 records are 2400 bytes, which need 2 chunks.
        m_nChunksLeft = (m_nHeaderRecords * kRecordSize + kChunkSize - 1) / kChunkSize;
        m_abyBlock.clear();
    }
    else if (abyPayload.empty())
    {
        switch (byCmd)
        {
        case 16: // set start
            m_nStartX = m_nPosX;
            m_nStartY = m_nPosY;
            break;
        case 17: // go home
            m_nPosX = m_nPosY = 0;
            break;
        case 32: // stop
            if (m_byState == 6 || m_byState == 7)
                m_byState = 4;
            break;
        // A loaded job starts only once, because m_bJobLoaded is cleared; running it again needs a
        // new upload.
        case 33: // run or resume
            if (m_byState == 7)
                m_byState = 6;
            else if (m_byState == 4 && m_bJobLoaded)
            {
                m_byState = 6;
                m_nDone = 0;
                m_nTotal = static_cast<std::int32_t>(m_abyJob.size() / kRecordSize);
                m_bJobLoaded = false;
            }
            break;
        case 34: // pause
            if (m_byState == 6)
                m_byState = 7;
            break;
        default:
            break;
        }
    }
    // Every command that is not a read is answered with one byte, the state after the command.
    return {m_byState};
}

std::vector<Byte> CControllerSim::HandleChunk(const Byte* pChunk)
{
    // Each chunk is kept in the log with its connection number and added to the block being built.
    m_abyChunks.insert(m_abyChunks.end(), pChunk, pChunk + kChunkSize);
    m_anChunkConnections.push_back(m_nConnections);
    m_abyBlock.insert(m_abyBlock.end(), pChunk, pChunk + kChunkSize);
    ++m_nChunks;
    if (--m_nChunksLeft == 0)
    {
        // The last chunk's padding is cut off: 200 records arrive as 2800 bytes and are trimmed to
        // 2400.
        m_abyBlock.resize(static_cast<std::size_t>(m_nHeaderRecords) * kRecordSize);
        m_abyJob = std::move(m_abyBlock);
        // Clearing after the move leaves the block in a defined empty state for the next upload.
        m_abyBlock.clear();
        m_bJobLoaded = true;
    }
    m_cvLog.notify_all();
    return {m_byState};
}

bool CControllerSim::SendRaw(const Byte* p, std::size_t n)
{
    // Loops over partial sends; MSG_NOSIGNAL makes a closed peer return an error instead of
    // raising SIGPIPE.
    while (n > 0)
    {
        const ssize_t nSent = ::send(m_clientFd, p, n, MSG_NOSIGNAL);
        if (nSent < 0 && errno == EINTR)
            continue;
        if (nSent <= 0)
            return false;
        p += nSent;
        n -= static_cast<std::size_t>(nSent);
    }
    return true;
}

bool CControllerSim::SendReply(const std::vector<Byte>& abyReply, Fault eFault)
{
    // A false return makes the caller close the connection.
    switch (eFault)
    {
    case Fault::None:
        return SendRaw(abyReply.data(), abyReply.size());
    case Fault::Silent:
        return true;
    case Fault::ShortReply:
        // The last byte of the reply is withheld.
        return SendRaw(abyReply.data(), abyReply.size() - 1);
    case Fault::LongReply:
    {
        std::vector<Byte> longer = abyReply;
        longer.push_back(0xEE);
        return SendRaw(longer.data(), longer.size());
    }
    case Fault::SplitReply:
    {
        // The first part is rounded up, so 5 bytes go out as 3 and then 2.
        const std::size_t nFirst = (abyReply.size() + 1) / 2;
        if (!SendRaw(abyReply.data(), nFirst))
            return false;
        std::this_thread::sleep_for(kReplyPause);
        return SendRaw(abyReply.data() + nFirst, abyReply.size() - nFirst);
    }
    case Fault::TrailingByte:
    {
        if (!SendRaw(abyReply.data(), abyReply.size()))
            return false;
        std::this_thread::sleep_for(kReplyPause);
        const Byte byStray = 0xEE;
        return SendRaw(&byStray, 1);
    }
    case Fault::Drop:
        // No reply is sent and the connection is closed.
        return false;
    case Fault::LateReply:
        std::this_thread::sleep_for(kLateReplyPause);
        return SendRaw(abyReply.data(), abyReply.size());
    case Fault::CloseAfterReply:
        // The send result does not matter, because the connection is closed either way.
        SendRaw(abyReply.data(), abyReply.size());
        return false;
    case Fault::Stream:
        // The reply arrives on its own; the stream follows a little later, and a later
        // reply does not put it off.
        if (!m_bStreaming)
            m_streamFrom = std::chrono::steady_clock::now() + kReplyPause;
        m_bStreaming = true;
        return SendRaw(abyReply.data(), abyReply.size());
    }
    return false;
}

bool CControllerSim::StreamBurst()
{
    // Large bursts: the stream outpaces anything that reads it in small pieces.
    static const std::vector<Byte> abyBurst(64 * 1024, 0xEE);
    // Non-blocking, so a full socket buffer does not stall the serve loop.
    const ssize_t n =
        ::send(m_clientFd, abyBurst.data(), abyBurst.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n > 0)
        m_nStreamed += static_cast<std::size_t>(n);
    // Would-block and EINTR keep the connection, and any other failure closes it.
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}
