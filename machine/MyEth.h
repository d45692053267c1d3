// The TCP link to the machine controller: one client connection, opened on demand and
// kept across transfers, over which every transfer runs whole under the link's lock.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "machine/Protocol.h"
#include "platform/Types.h"

constexpr int kEthChunkSize = 1400;

class CMyEth
{
public:
    // The port is the machine's; tests may give another one.
    explicit CMyEth(std::uint16_t nPort = kMachinePort);
    ~CMyEth();

    CMyEth(const CMyEth&) = delete;
    CMyEth& operator=(const CMyEth&) = delete;

    int Connect();
    int Disconnect();
    int Close();

    int SendCmd(BYTE nCmd);
    int Transact(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply);
    int SendBlock(const void* pBuf, int nLen);

    bool IsConnected();
    // Test seam: drops the connection and talks to another port of the same address.
    void SetPortForTest(std::uint16_t nPort);

private:
    int ConnectLocked();
    void CloseSocketLocked();
    int SendCmdLocked(BYTE nCmd);
    int TransactLocked(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply);
    int SendBlockLocked(const BYTE* pBuf, int nLen);

    // Connects when needed and drops what an earlier reply left behind.
    int OpenForTransfer();
    // False when the machine has closed the connection.
    bool DiscardStaleBytes();
    bool SendAll(const BYTE* pBuf, int nLen);
    // Collects a reply of nWant bytes into m_abyReply within the time-out; returns the
    // bytes collected, which exceed nWant when the machine sent more at once.
    int ReceiveReply(int nWant);

    std::mutex m_cs;
    int m_socket = -1;
    BOOL m_bConnected = FALSE;
    std::uint16_t m_nPort;
    std::array<BYTE, 64> m_abyReply{};
    std::array<BYTE, kEthChunkSize> m_abyChunk{};
};

extern CMyEth g_MyEth;
