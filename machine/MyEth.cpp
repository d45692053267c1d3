#include "machine/MyEth.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "geometry/Settings.h"
#include "platform/MessageBox.h"

CMyEth g_MyEth;

namespace
{
using Clock = std::chrono::steady_clock;

// What an earlier transfer may leave behind: a late reply or a few late acknowledgements.
// More than this, or bytes still coming after this long, is a peer that keeps sending.
constexpr int kMaxStaleBytes = 4096;
constexpr auto kMaxStaleTime = std::chrono::milliseconds(100);

int RemainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void SetTimeout(int fd, int nOption, int nMs)
{
    timeval tv{};
    tv.tv_sec = nMs / 1000;
    tv.tv_usec = (nMs % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, nOption, &tv, sizeof(tv));
}

// Connects with a time-out: a machine that is switched off must not hold the caller
// for the system's much longer connect time-out.
bool ConnectWithTimeout(int fd, const sockaddr_in& addr, int nMs)
{
    const int nFlags = ::fcntl(fd, F_GETFL, 0);
    if (nFlags < 0 || ::fcntl(fd, F_SETFL, nFlags | O_NONBLOCK) < 0)
        return false;
    int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
    if (rc < 0 && errno == EINPROGRESS)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(nMs);
        pollfd pfd{fd, POLLOUT, 0};
        do
            rc = ::poll(&pfd, 1, RemainingMs(deadline));
        while (rc < 0 && errno == EINTR);
        if (rc <= 0)
            return false;
        int nError = 0;
        socklen_t nLen = sizeof(nError);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &nError, &nLen) < 0 || nError != 0)
            return false;
        rc = 0;
    }
    if (rc < 0)
        return false;
    return ::fcntl(fd, F_SETFL, nFlags) >= 0;
}
} // namespace

CMyEth::CMyEth(std::uint16_t nPort) : m_nPort(nPort) {}

CMyEth::~CMyEth()
{
    Close();
}

int CMyEth::Connect()
{
    std::lock_guard lock(m_cs);
    return ConnectLocked();
}

int CMyEth::ConnectLocked()
{
    if (m_bConnected)
        return 0;

    // A zero or broadcast address would reach this computer or nobody; treat it as a
    // machine that does not answer.
    ++m_nConnectAttempts;
    const DWORD dwIP = g_Settings.m_dwMachineIP.load();
    if (!IsUsableMachineIP(dwIP))
        return -1;

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        AfxMessageBox("Winsock创建失败!\n");
        return -1;
    }
    SetTimeout(fd, SO_SNDTIMEO, kLinkTimeoutMs);
    SetTimeout(fd, SO_RCVTIMEO, kLinkTimeoutMs);
    // Packets are small and each waits for its reply; do not hold them back.
    const int nOne = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nOne, sizeof(nOne));

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(m_nPort);
    // The lowest byte of the setting is the first octet, which is also the first byte
    // of an address in network order.
    const BYTE abyIP[4] = {static_cast<BYTE>(dwIP), static_cast<BYTE>(dwIP >> 8),
                           static_cast<BYTE>(dwIP >> 16), static_cast<BYTE>(dwIP >> 24)};
    std::memcpy(&addr.sin_addr.s_addr, abyIP, sizeof(abyIP));

    if (!ConnectWithTimeout(fd, addr, kLinkTimeoutMs))
    {
        ::close(fd);
        return -1;
    }
    m_socket = fd;
    m_bConnected = TRUE;
    ++m_nConnection;
    return 0;
}

void CMyEth::CloseSocketLocked()
{
    if (m_socket >= 0)
    {
        ::close(m_socket);
        m_socket = -1;
    }
    m_bConnected = FALSE;
}

int CMyEth::Disconnect()
{
    std::lock_guard lock(m_cs);
    CloseSocketLocked();
    return 0;
}

int CMyEth::Close()
{
    std::lock_guard lock(m_cs);
    CloseSocketLocked();
    return 0;
}

bool CMyEth::IsConnected()
{
    std::lock_guard lock(m_cs);
    return m_bConnected != FALSE;
}

void CMyEth::SetPortForTest(std::uint16_t nPort)
{
    std::lock_guard lock(m_cs);
    CloseSocketLocked();
    m_nPort = nPort;
}

std::size_t CMyEth::TakeMostStaleBytesForTest()
{
    std::lock_guard lock(m_cs);
    return std::exchange(m_nMostStaleBytes, 0);
}

int CMyEth::SendBlock(const void* pBuf, int nLen)
{
    std::lock_guard lock(m_cs);
    return SendBlockLocked(static_cast<const BYTE*>(pBuf), nLen);
}

bool CMyEth::BeginUpload()
{
    std::lock_guard lock(m_cs);
    m_bInUpload = false;
    m_bDropAfterUpload = false;
    if (OpenForTransfer() != 0)
        return false;
    m_bInUpload = true;
    m_nUploadConnection = m_nConnection;
    return true;
}

void CMyEth::EndUpload()
{
    std::lock_guard lock(m_cs);
    m_bInUpload = false;
    if (m_bDropAfterUpload)
        CloseSocketLocked();
    m_bDropAfterUpload = false;
}

void CMyEth::DropAfterBadReply()
{
    // Mid-upload the connection stays: a new one would see job bytes without their header.
    if (m_bInUpload)
        m_bDropAfterUpload = true;
    else
        CloseSocketLocked();
}

CMyEth::StaleBytes CMyEth::DiscardStaleBytes()
{
    // Left-overs of an earlier reply would be taken for the answer to this packet.
    BYTE abyScratch[256];
    const Clock::time_point deadline = Clock::now() + kMaxStaleTime;
    int nDiscarded = 0;
    StaleBytes eResult = STALE_CLEARED;
    for (;;)
    {
        const ssize_t n = ::recv(m_socket, abyScratch, sizeof(abyScratch), MSG_DONTWAIT);
        if (n > 0)
            nDiscarded += static_cast<int>(n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
        {
            eResult = STALE_CLOSED;
            break;
        }
        else if (errno != EINTR)
            break;
        if (nDiscarded > kMaxStaleBytes || Clock::now() >= deadline)
        {
            eResult = STALE_FLOOD;
            break;
        }
    }
    m_nMostStaleBytes = std::max(m_nMostStaleBytes, static_cast<std::size_t>(nDiscarded));
    return eResult;
}

int CMyEth::OpenForTransfer()
{
    if (m_bInUpload)
    {
        // The upload's connection broke: nothing more of it goes out.
        if (!m_bConnected || m_nConnection != m_nUploadConnection)
            return -1;
        if (DiscardStaleBytes() == STALE_CLEARED)
            return 0;
        CloseSocketLocked();
        return -1;
    }
    if (ConnectLocked() != 0)
        return -1;
    switch (DiscardStaleBytes())
    {
    case STALE_CLEARED:
        return 0;
    case STALE_FLOOD:
        // Nothing goes out over it: a packet would only add to the confusion.
        CloseSocketLocked();
        return -1;
    case STALE_CLOSED:
        break;
    }
    // The machine closed the connection since the last transfer: open a new one.
    CloseSocketLocked();
    return ConnectLocked();
}

bool CMyEth::SendAll(const BYTE* pBuf, int nLen)
{
    int nSent = 0;
    while (nSent < nLen)
    {
        const ssize_t n =
            ::send(m_socket, pBuf + nSent, static_cast<std::size_t>(nLen - nSent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A connection the machine has reset is of no further use.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                CloseSocketLocked();
            return false;
        }
        nSent += static_cast<int>(n);
    }
    return true;
}

int CMyEth::ReceiveReply(int nWant, BYTE* pReply)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kLinkTimeoutMs);
    int nGot = 0;
    while (nGot < nWant)
    {
        pollfd pfd{m_socket, POLLIN, 0};
        const int rc = ::poll(&pfd, 1, RemainingMs(deadline));
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc <= 0)
            break;
        // Ask for everything the buffer holds, so a reply longer than expected is seen.
        const ssize_t n = ::recv(m_socket, pReply + nGot,
                                 static_cast<std::size_t>(kReplyBufferSize - nGot), MSG_DONTWAIT);
        if (n > 0)
            nGot += static_cast<int>(n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
        {
            // Closed by the machine: the next transfer connects again.
            CloseSocketLocked();
            break;
        }
    }
    return nGot;
}

int CMyEth::Exchange(const BYTE* pPacket, int nPacket, ReplyKind, int nWant, BYTE* pReply)
{
    m_bClosedUnanswered = false;
    if (OpenForTransfer() != 0)
        return -1;
    if (!SendAll(pPacket, nPacket))
        return -1;
    const int nGot = ReceiveReply(nWant, pReply);
    // The reply read closes the connection only when the machine has closed it.
    m_bClosedUnanswered = nGot == 0 && !m_bConnected;
    if (nGot != nWant && m_bConnected)
        DropAfterBadReply();
    return nGot;
}

int CMyEth::ExchangeStop(const BYTE* pPacket, int nPacket, BYTE* pReply)
{
    const unsigned nAttempts = m_nConnectAttempts;
    const int nGot = Exchange(pPacket, nPacket, REPLY_STATE, 1, pReply);
    // A stop must reach the machine. One that could not go out over the connection it found
    // (flooded, or broken since) did not go out; nor did one that met the connection closed
    // with no reply byte: it went into a connection the machine was closing after its last
    // answer. Such a stop goes out again over a fresh connection, within the same
    // time-outs. One that got a reply byte reached the machine, and one that met the
    // time-out may have: neither is sent twice. One that already tried a fresh connection
    // is not tried again, and mid-upload only the upload's connection will do.
    if (nGot >= 0 && !m_bClosedUnanswered)
        return nGot;
    if (m_nConnectAttempts != nAttempts || m_bInUpload)
        return -1;
    CloseSocketLocked();
    if (ConnectLocked() != 0)
        return -1;
    const int nRetry = Exchange(pPacket, nPacket, REPLY_STATE, 1, pReply);
    return m_bClosedUnanswered ? -1 : nRetry;
}

int CMyEth::SendBlockLocked(const BYTE* pBuf, int nLen)
{
    if (nLen < 0 || (nLen > 0 && !pBuf))
        return -1;
    if (OpenForTransfer() != 0)
        return -1;
    for (int nOffset = 0; nOffset < nLen; nOffset += kEthChunkSize)
    {
        const int nData = std::min(kEthChunkSize, nLen - nOffset);
        std::memcpy(m_abyChunk.data(), pBuf + nOffset, static_cast<std::size_t>(nData));
        std::memset(m_abyChunk.data() + nData, 0, static_cast<std::size_t>(kEthChunkSize - nData));
        if (!SendAll(m_abyChunk.data(), kEthChunkSize))
            return -1;
        if (ReceiveReply(1, m_abyAck.data()) != 1)
        {
            if (m_bConnected)
                DropAfterBadReply();
            return -1;
        }
        g_nMachineState = m_abyAck[0];
    }
    return nLen;
}
