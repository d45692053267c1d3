#include "machine/MyUSB.h"

#include <cstring>

#include <usb.h>

#include "geometry/GeomUtil.h"

CMyUSB g_MyUSB;

CMyUSB::CMyUSB() : CMyUSB(CreateLibUsbBackend()) {}

CMyUSB::CMyUSB(std::unique_ptr<IUsbBackend> pBackend) : m_pBackend(std::move(pBackend))
{
    StartBackend();
}

CMyUSB::~CMyUSB()
{
    std::lock_guard lock(m_cs);
    Close();
}

void CMyUSB::StartBackend()
{
    m_pBackend->Init();
    m_pBackend->FindBusses();
    m_nLastFind = m_pBackend->FindDevices();
}

std::unique_ptr<IUsbBackend> CMyUSB::ReplaceBackendForTest(std::unique_ptr<IUsbBackend> pBackend)
{
    std::lock_guard lock(m_cs);
    Close();
    std::swap(m_pBackend, pBackend);
    StartBackend();
    return pBackend;
}

usb_dev_handle* CMyUSB::FindDevice()
{
    for (struct usb_bus* pBus = m_pBackend->GetBusses(); pBus; pBus = pBus->next)
    {
        for (struct usb_device* pDev = pBus->devices; pDev; pDev = pDev->next)
        {
            if (pDev->descriptor.idVendor == kUsbVendorId &&
                pDev->descriptor.idProduct == kUsbProductId)
                return m_pBackend->Open(pDev);
        }
    }
    return nullptr;
}

int CMyUSB::OpenOnce()
{
    m_hDev = FindDevice();
    if (!m_hDev)
        return -1;
    if (m_pBackend->ClaimInterface(m_hDev, kUsbInterface) < 0)
    {
        m_pBackend->Close(m_hDev);
        m_hDev = nullptr;
        return -1;
    }
    return 0;
}

int CMyUSB::Open()
{
    if (m_hDev)
        return 0;
    bool bRescanned = false;
    if (m_nLastFind != 1)
    {
        m_nLastFind = m_pBackend->FindDevices();
        bRescanned = true;
    }
    if (OpenOnce() == 0)
        return 0;
    if (bRescanned)
        return -1;
    // A controller that was unplugged and plugged back in is only found after the buses
    // have been scanned again.
    m_nLastFind = m_pBackend->FindDevices();
    return OpenOnce();
}

void CMyUSB::Close()
{
    if (!m_hDev)
        return;
    m_pBackend->ReleaseInterface(m_hDev, kUsbInterface);
    m_pBackend->Close(m_hDev);
    m_hDev = nullptr;
}

int CMyUSB::WriteCmd(const BYTE* pBuf, int nLen)
{
    if (Open() != 0)
        return -1;
    const int nResult = m_pBackend->BulkWrite(
        m_hDev, kUsbEpCmdOut, reinterpret_cast<const char*>(pBuf), nLen, kUsbCmdWriteTimeoutMs);
    Close();
    return nResult;
}

int CMyUSB::ReadReply(BYTE* pBuf, int nLen)
{
    if (Open() != 0)
        return -1;
    const int nResult = m_pBackend->BulkRead(m_hDev, kUsbEpReplyIn, reinterpret_cast<char*>(pBuf),
                                             nLen, kUsbReplyTimeoutMs);
    Close();
    return nResult;
}

int CMyUSB::SendCmd(BYTE nCmd)
{
    std::lock_guard lock(m_cs);
    return SendCmdLocked(nCmd);
}

int CMyUSB::Transact(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply)
{
    std::lock_guard lock(m_cs);
    return TransactLocked(nCmd, nLen, pData, nReplyLen, pReply);
}

int CMyUSB::SendCmdLocked(BYTE nCmd)
{
    const BYTE abyPacket[2] = {2, nCmd};
    if (WriteCmd(abyPacket, 2) != 2)
        return -1;
    if (ReadReply(m_abyReply.data(), static_cast<int>(m_abyReply.size())) != 1)
        return -2;
    g_nMachineState = m_abyReply[0];
    return 0;
}

int CMyUSB::TransactLocked(BYTE nCmd, int nLen, const BYTE* pData, int nReplyLen, BYTE* pReply)
{
    if (nReplyLen < 1 || nReplyLen > kMaxReply || !pReply)
        return -1;
    BYTE abyPacket[kMaxPacket];
    const int nPacket = BuildCmdPacket(nCmd, pData, nLen, abyPacket);
    if (nPacket < 0)
        return -1;
    if (WriteCmd(abyPacket, nPacket) != nPacket)
        return -1;
    DelayMicroseconds(10);
    // Read into the link's own buffer so a failed read leaves the caller's untouched.
    if (ReadReply(m_abyReply.data(), nReplyLen) != nReplyLen)
        return -1;
    std::memcpy(pReply, m_abyReply.data(), static_cast<std::size_t>(nReplyLen));
    if (nReplyLen == 1)
        g_nMachineState = m_abyReply[0];
    return 0;
}

int CMyUSB::SendBlock(const void* pBuf, int nLen)
{
    std::lock_guard lock(m_cs);
    if (nLen < 0 || (nLen > 0 && !pBuf))
        return -1;
    if (Open() != 0)
        return -1;
    const int nResult = m_pBackend->BulkWrite(
        m_hDev, kUsbEpBlockOut, static_cast<const char*>(pBuf), nLen, kUsbBlockTimeoutMs);
    Close();
    return nResult;
}
