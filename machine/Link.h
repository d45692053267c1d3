// What the two links to the machine share: the command packet, the reply-length rules and
// the state byte. A link only moves bytes (Exchange, SendBlock); every transfer runs whole
// under the link's lock.
#pragma once

#include <array>
#include <mutex>

#include "machine/Protocol.h"
#include "platform/Types.h"

class CLink
{
public:
    virtual ~CLink();

    // A packet without payload, answered by the state byte. 0 success, -1 the link cannot
    // be opened or the packet did not go out whole, -2 the reply was not one byte.
    int SendCmd(BYTE nCmd);
    // A stop (jog stop, job stop, pause): as SendCmd, but one that could not go out over
    // the connection it found, or met it closed with no reply byte, goes out again over a
    // fresh one, where the link keeps one. -1 then means that the stop did not go out and
    // the machine may still be moving.
    int SendStop(BYTE nCmd);
    // A packet with nLen payload bytes (0 to 62) answered by exactly nReplyLen bytes (1 to
    // 62), copied to pReply only on success; a one-byte reply is the state byte. 0 success,
    // -1 any failure.
    int Transact(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply);
    // The raw job bytes, without a packet header: nLen on success, -1 on failure.
    virtual int SendBlock(const void* pBuf, int nLen) = 0;

    // An upload is one session: from BeginUpload to EndUpload every transfer goes over the
    // connection open at its start or fails, and nothing else ends that connection half-way.
    // BeginUpload is false when the machine cannot be reached.
    virtual bool BeginUpload();
    virtual void EndUpload();

protected:
    enum ReplyKind
    {
        REPLY_STATE, // the state byte of a bare command: any longer reply must show
        REPLY_DATA,  // the nWant bytes of a data read or an acknowledged packet
    };

    // Sends the packet and collects the reply into pReply (room for kReplyBufferSize
    // bytes). Returns the bytes received, which differ from nWant when the reply was short,
    // late or long, or -1 when the packet did not go out whole. Runs under m_cs.
    virtual int Exchange(const BYTE* pPacket, int nPacket, ReplyKind eKind, int nWant,
                         BYTE* pReply) = 0;
    // The exchange of a stop; a link that keeps a connection tries a fresh one when the
    // packet did not go out. Runs under m_cs.
    virtual int ExchangeStop(const BYTE* pPacket, int nPacket, BYTE* pReply);

    static constexpr int kReplyBufferSize = 64;

    std::mutex m_cs;

private:
    int SendBare(BYTE nCmd, bool bStop);

    std::array<BYTE, kReplyBufferSize> m_abyReply{};
};
