#include "machine/MyCommu.h"

#include "geometry/Settings.h"
#include "machine/MyEth.h"
#include "machine/MyUSB.h"

CMyCommu g_MyCommu;

int CMyCommu::SendCmd(BYTE nCmd)
{
    if (g_Settings.UsesUsb())
        return g_MyUSB.SendCmd(nCmd);
    return g_MyEth.SendCmd(nCmd);
}

int CMyCommu::Transact(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply)
{
    const int nResult = g_Settings.UsesUsb()
                            ? g_MyUSB.Transact(nCmd, nLen, pData, nReplyLen, pReply)
                            : g_MyEth.Transact(nCmd, nLen, pData, nReplyLen, pReply);
    return nResult == 0 ? 0 : -1;
}

int CMyCommu::SendBlock(const void* pBuf, int nLen)
{
    const int nResult =
        g_Settings.UsesUsb() ? g_MyUSB.SendBlock(pBuf, nLen) : g_MyEth.SendBlock(pBuf, nLen);
    return nResult == nLen ? nLen : -1;
}

std::unique_lock<std::recursive_mutex> CMyCommu::LockSession()
{
    return std::unique_lock(m_mtxSession);
}

std::unique_lock<std::recursive_mutex> CMyCommu::TryLockSession()
{
    return std::unique_lock(m_mtxSession, std::try_to_lock);
}
