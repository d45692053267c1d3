// The one entry point for every sender to the machine: picks the Ethernet or the USB link
// from the settings on each call, and holds the session lock that keeps the status-poll
// thread out of a sequence of transfers.
#pragma once

#include <mutex>

#include "machine/Link.h"
#include "platform/Types.h"

class CMyCommu
{
public:
    CMyCommu(CLink& eth, CLink& usb);

    // 0 success, -1 link or send failure, -2 the reply was not one state byte.
    int SendCmd(BYTE nCmd);
    // A jog stop, job stop or pause: a packet that could not go out over the Ethernet
    // connection it found, or met it closed with no reply byte, goes out again over a fresh
    // one. Results as SendCmd; -1 means the stop did not go out.
    int SendStop(BYTE nCmd);
    // Sends nLen payload bytes (0 to 62) and expects exactly nReplyLen bytes (1 to 62);
    // 0 success, -1 any failure.
    int Transact(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply);
    // Sends raw job bytes without a packet header; nLen on success, -1 on failure.
    int SendBlock(const void* pBuf, int nLen);

    // The link the settings choose now.
    CLink& ActiveLink();

    // Held by a user command sequence for its whole length; the poll thread only tries it.
    std::unique_lock<std::recursive_mutex> LockSession();
    std::unique_lock<std::recursive_mutex> TryLockSession();

    // A job upload: one session on one link and, over Ethernet, one connection. When that
    // connection breaks, every later transfer of the upload fails without sending; the
    // next upload starts afresh.
    class CUpload
    {
    public:
        CUpload(CUpload&& other) noexcept;
        CUpload& operator=(CUpload&&) = delete;
        CUpload(const CUpload&) = delete;
        CUpload& operator=(const CUpload&) = delete;
        ~CUpload();

        int SendCmd(BYTE nCmd);
        int Transact(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply);
        int SendBlock(const void* pBuf, int nLen);

    private:
        friend class CMyCommu;
        CUpload(std::unique_lock<std::recursive_mutex> session, CLink& link);

        std::unique_lock<std::recursive_mutex> m_session;
        CLink* m_pLink;
        bool m_bOpen;
    };
    CUpload BeginUpload();

private:
    CLink& m_eth;
    CLink& m_usb;
    std::recursive_mutex m_mtxSession;
};

extern CMyCommu g_MyCommu;
