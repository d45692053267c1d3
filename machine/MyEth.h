// The TCP link to the machine controller: one client connection, opened on demand and
// kept across transfers, over which every transfer runs whole under the link's lock. A
// connection whose reply came late or with the wrong length is dropped, so that no late
// byte is taken as part of a later answer; during an upload only when it ends. A peer that
// keeps sending unasked is dropped at once and the transfer fails (a stop goes out again
// over a fresh connection, as does one that meets the connection closed unanswered), so no
// transfer holds the lock much longer than the connect, send and receive time-outs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "machine/Link.h"
#include "machine/Protocol.h"
#include "platform/Types.h"

constexpr int kEthChunkSize = 1400;

class CMyEth : public CLink
{
public:
    // The port is the machine's; tests may give another one.
    explicit CMyEth(std::uint16_t nPort = kMachinePort);
    ~CMyEth() override;

    CMyEth(const CMyEth&) = delete;
    CMyEth& operator=(const CMyEth&) = delete;

    int Connect();
    int Disconnect();
    int Close();

    int SendBlock(const void* pBuf, int nLen) override;
    // Connects (or finds the connection still good) and ties the upload to it.
    bool BeginUpload() override;
    void EndUpload() override;

    bool IsConnected();
    // Test seam: drops the connection and talks to another port of the same address.
    void SetPortForTest(std::uint16_t nPort);
    // Test seam: the most bytes one transfer dropped as left-overs before its packet, since
    // the last call.
    std::size_t TakeMostStaleBytesForTest();

private:
    int Exchange(const BYTE* pPacket, int nPacket, ReplyKind eKind, int nWant,
                 BYTE* pReply) override;
    int ExchangeStop(const BYTE* pPacket, int nPacket, BYTE* pReply) override;
    int ConnectLocked();
    void CloseSocketLocked();
    int SendBlockLocked(const BYTE* pBuf, int nLen);

    // Connects when needed and drops what an earlier reply left behind. During an upload
    // it never connects: only the upload's own connection will do.
    int OpenForTransfer();
    // After a reply that was late or of the wrong length: the connection cannot be trusted
    // to be in step any more.
    void DropAfterBadReply();
    enum StaleBytes
    {
        STALE_CLEARED, // nothing left: the connection is ready for a packet
        STALE_CLOSED,  // the machine has closed the connection
        STALE_FLOOD,   // bytes keep coming: the peer is faulty
    };
    // Drops what an earlier reply left behind, within a bound of bytes and time.
    StaleBytes DiscardStaleBytes();
    bool SendAll(const BYTE* pBuf, int nLen);
    // Collects a reply of nWant bytes into pReply (kReplyBufferSize bytes) within the
    // time-out; returns the bytes collected, which exceed nWant when the machine sent more
    // at once.
    int ReceiveReply(int nWant, BYTE* pReply);

    int m_socket = -1;
    BOOL m_bConnected = FALSE;
    std::uint16_t m_nPort;
    // Counts connections, so an upload knows its own.
    unsigned m_nConnection = 0;
    // Counts attempts to connect, so a stop knows whether it already tried a fresh one.
    unsigned m_nConnectAttempts = 0;
    // The last exchange found the connection closed before any reply byte came.
    bool m_bClosedUnanswered = false;
    bool m_bInUpload = false;
    unsigned m_nUploadConnection = 0;
    bool m_bDropAfterUpload = false;
    std::size_t m_nMostStaleBytes = 0;
    std::array<BYTE, kReplyBufferSize> m_abyAck{};
    std::array<BYTE, kEthChunkSize> m_abyChunk{};
};

extern CMyEth g_MyEth;
