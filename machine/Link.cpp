/*
 * Runs the link's command protocol on top of the byte transfers a concrete link supplies: each
 * command builds its packet, exchanges it under m_cs and records a one-byte answer as
 * g_nMachineState. The default upload session hooks do nothing, and a stop by default goes through
 * the ordinary state exchange.
 */
#include "machine/Link.h"

#include <cstring>

CLink::~CLink() = default;

bool CLink::BeginUpload()
{
    return true;
}

void CLink::EndUpload() {}

int CLink::ExchangeStop(const BYTE* pPacket, int nPacket, BYTE* pReply)
{
    return Exchange(pPacket, nPacket, REPLY_STATE, 1, pReply);
}

int CLink::SendCmd(BYTE nCmd)
{
    return SendBare(nCmd, false);
}

int CLink::SendStop(BYTE nCmd)
{
    return SendBare(nCmd, true);
}

int CLink::SendBare(BYTE nCmd, bool bStop)
{
    BYTE abyPacket[kMaxPacket];
    const int nPacket = BuildCmdPacket(nCmd, nullptr, 0, abyPacket);
    std::lock_guard lock(m_cs);
    // -1 when the exchange failed outright, -2 when the reply was not exactly one byte; in both
    // cases the stored machine state is left as it was.
    const int nGot = bStop ? ExchangeStop(abyPacket, nPacket, m_abyReply.data())
                           : Exchange(abyPacket, nPacket, REPLY_STATE, 1, m_abyReply.data());
    if (nGot < 0)
        return -1;
    if (nGot != 1)
        return -2;
    g_nMachineState = m_abyReply[0];
    return 0;
}

int CLink::Transact(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply)
{
    if (nReplyLen < 1 || nReplyLen > kMaxReply || !pReply)
        return -1;
    BYTE abyPacket[kMaxPacket];
    const int nPacket = BuildCmdPacket(nCmd, pData, nLen, abyPacket);
    if (nPacket < 0)
        return -1;
    std::lock_guard lock(m_cs);
    // The reply lands in the link's own buffer, so a failure leaves the caller's untouched.
    if (Exchange(abyPacket, nPacket, REPLY_DATA, nReplyLen, m_abyReply.data()) != nReplyLen)
        return -1;
    std::memcpy(pReply, m_abyReply.data(), static_cast<std::size_t>(nReplyLen));
    // Only a one-byte reply is the state byte; longer data replies leave g_nMachineState as it
    // was.
    if (nReplyLen == 1)
        g_nMachineState = m_abyReply[0];
    return 0;
}
