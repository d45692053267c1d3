/*
 * Sends and receives over the USB link to the machine controller. Every bulk write or read finds
 * the device by its vendor and product id, claims its interface, makes that single transfer, then
 * releases and closes it again. Exchange writes a command and then reads its reply, each in its
 * own open-and-close cycle under the link's lock. The backend is started on construction and again
 * after a test swap.
 */
#include "machine/MyUSB.h"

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
    // Any result other than 1 makes the next Open scan the buses again before trying.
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
            // The first device with matching ids is the one opened; later ones are never reached.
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
    // The handle is closed and cleared, so the next Open starts from a fresh search.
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
    // A second scan within one call would find nothing new, so the open fails here.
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
    // Closing here means the reply read must open and claim the device again.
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

int CMyUSB::Exchange(const BYTE* pPacket, int nPacket, ReplyKind eKind, int nWant, BYTE* pReply)
{
    if (WriteCmd(pPacket, nPacket) != nPacket)
        return -1;
    // A bare command reads whatever comes, so that a longer reply shows; a data read asks
    // for exactly its length.
    if (eKind == REPLY_DATA)
        DelayMicroseconds(10);
    // With REPLY_DATA and nWant 4, exactly 4 bytes are asked for.
    const int nRead = ReadReply(pReply, eKind == REPLY_STATE ? kReplyBufferSize : nWant);
    // A failed read counts as zero bytes, so the caller sees a short reply.
    return nRead < 0 ? 0 : nRead;
}

int CMyUSB::SendBlock(const void* pBuf, int nLen)
{
    std::lock_guard lock(m_cs);
    // A zero length with a null buffer still goes through as an empty write.
    if (nLen < 0 || (nLen > 0 && !pBuf))
        return -1;
    if (Open() != 0)
        return -1;
    const int nResult = m_pBackend->BulkWrite(
        m_hDev, kUsbEpBlockOut, static_cast<const char*>(pBuf), nLen, kUsbBlockTimeoutMs);
    Close();
    return nResult;
}
