// The USB link to the machine controller: bulk transfers through libusb 0.1, opening and
// claiming the device around every single write or read under the link's lock.
#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "machine/Link.h"
#include "machine/Protocol.h"
#include "machine/UsbBackend.h"
#include "platform/Types.h"

constexpr int kUsbVendorId = 0xA728;
constexpr int kUsbProductId = 0x0302;
constexpr int kUsbInterface = 0;
constexpr int kUsbEpCmdOut = 0x02;
constexpr int kUsbEpReplyIn = 0x81;
constexpr int kUsbEpBlockOut = 0x03;
constexpr int kUsbCmdWriteTimeoutMs = 50;
constexpr int kUsbReplyTimeoutMs = 1000;
constexpr int kUsbBlockTimeoutMs = 1000;

class CMyUSB : public CLink
{
public:
    CMyUSB();
    // Test seam: runs on the given calls instead of libusb's.
    explicit CMyUSB(std::unique_ptr<IUsbBackend> pBackend);
    ~CMyUSB() override;

    CMyUSB(const CMyUSB&) = delete;
    CMyUSB& operator=(const CMyUSB&) = delete;

    int SendBlock(const void* pBuf, int nLen) override;

    // Test seam: closes the device, starts over on another backend and returns the old.
    std::unique_ptr<IUsbBackend> ReplaceBackendForTest(std::unique_ptr<IUsbBackend> pBackend);

private:
    // These run under m_cs, inside one transfer.
    usb_dev_handle* FindDevice();
    int Open();
    int OpenOnce();
    void Close();
    int WriteCmd(const BYTE* pBuf, int nLen);
    int ReadReply(BYTE* pBuf, int nLen);

    void StartBackend();
    int Exchange(const BYTE* pPacket, int nPacket, ReplyKind eKind, int nWant,
                 BYTE* pReply) override;

    usb_dev_handle* m_hDev = nullptr;
    int m_nLastFind = 0;
    std::unique_ptr<IUsbBackend> m_pBackend;
};

extern CMyUSB g_MyUSB;
