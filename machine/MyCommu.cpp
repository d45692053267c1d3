/*
 * Forwards each call to the link the settings choose at that moment and folds results: Transact
 * gives 0 or -1, SendBlock gives nLen or -1. BeginUpload instead takes the session lock and picks
 * the link once, handing both to a CUpload that owns them until it is destroyed.
 */
#include "machine/MyCommu.h"

#include <utility>

#include "geometry/Settings.h"
#include "machine/MyEth.h"
#include "machine/MyUSB.h"

CMyCommu g_MyCommu(g_MyEth, g_MyUSB);

CMyCommu::CMyCommu(CLink& eth, CLink& usb) : m_eth(eth), m_usb(usb) {}

CLink& CMyCommu::ActiveLink()
{
    return g_Settings.UsesUsb() ? m_usb : m_eth;
}

int CMyCommu::SendCmd(BYTE nCmd)
{
    return ActiveLink().SendCmd(nCmd);
}

int CMyCommu::SendStop(BYTE nCmd)
{
    return ActiveLink().SendStop(nCmd);
}

int CMyCommu::Transact(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply)
{
    // Any nonzero result of the link becomes -1.
    return ActiveLink().Transact(nCmd, nLen, pData, nReplyLen, pReply) == 0 ? 0 : -1;
}

int CMyCommu::SendBlock(const void* pBuf, int nLen)
{
    // A partial send counts as failure.
    return ActiveLink().SendBlock(pBuf, nLen) == nLen ? nLen : -1;
}

std::unique_lock<std::recursive_mutex> CMyCommu::LockSession()
{
    return std::unique_lock(m_mtxSession);
}

std::unique_lock<std::recursive_mutex> CMyCommu::TryLockSession()
{
    return std::unique_lock(m_mtxSession, std::try_to_lock);
}

CMyCommu::CUpload CMyCommu::BeginUpload()
{
    // The link is chosen once: a change of the setting mid-upload must not split the job.
    return CUpload(LockSession(), ActiveLink());
}

CMyCommu::CUpload::CUpload(std::unique_lock<std::recursive_mutex> session, CLink& link)
    : m_session(std::move(session)), m_pLink(&link), m_bOpen(link.BeginUpload())
{
}

CMyCommu::CUpload::CUpload(CUpload&& other) noexcept
    : m_session(std::move(other.m_session)), m_pLink(other.m_pLink), m_bOpen(other.m_bOpen)
{
    // A moved-from upload must neither send nor end the link's upload in its destructor.
    other.m_pLink = nullptr;
    other.m_bOpen = false;
}

CMyCommu::CUpload::~CUpload()
{
    // Runs even when the link's BeginUpload failed; the session lock is released only afterwards,
    // when m_session is destroyed.
    if (m_pLink)
        m_pLink->EndUpload();
}

int CMyCommu::CUpload::SendCmd(BYTE nCmd)
{
    // Once the link refused to open the upload, every transfer of it fails without sending.
    return m_bOpen ? m_pLink->SendCmd(nCmd) : -1;
}

int CMyCommu::CUpload::Transact(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply)
{
    if (!m_bOpen)
        return -1;
    return m_pLink->Transact(nCmd, nLen, pData, nReplyLen, pReply) == 0 ? 0 : -1;
}

int CMyCommu::CUpload::SendBlock(const void* pBuf, int nLen)
{
    if (!m_bOpen)
        return -1;
    return m_pLink->SendBlock(pBuf, nLen) == nLen ? nLen : -1;
}
