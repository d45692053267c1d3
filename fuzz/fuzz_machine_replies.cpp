// Plays the machine with arbitrary replies: the input is cut into replies (a length byte,
// then that many bytes; 255 stands for a time-out) handed to the USB link's reads, while
// the program runs its usual conversations: poll, status read, parameter read, origin
// query and parameter write. Nothing may crash, and the working values a parameter read
// leaves must still build a job.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <usb.h>

#include "geometry/MachineSegment.h"
#include "geometry/Settings.h"
#include "machine/MyCommu.h"
#include "machine/MyUSB.h"
#include "machine/ParamBlock.h"
#include "machine/Protocol.h"

namespace
{
// One controller on one bus whose reads come from the fuzzer's input.
class CReplyBackend : public IUsbBackend
{
public:
    CReplyBackend()
    {
        m_dev.descriptor.idVendor = kUsbVendorId;
        m_dev.descriptor.idProduct = kUsbProductId;
        m_bus.devices = &m_dev;
    }
    void SetInput(const std::uint8_t* p, std::size_t n)
    {
        m_p = p;
        m_nLeft = n;
    }

    void Init() override {}
    int FindBusses() override { return 1; }
    int FindDevices() override { return 1; }
    usb_bus* GetBusses() override { return &m_bus; }
    usb_dev_handle* Open(struct usb_device*) override
    {
        return reinterpret_cast<usb_dev_handle*>(&m_byHandle);
    }
    int Close(usb_dev_handle*) override { return 0; }
    int ClaimInterface(usb_dev_handle*, int) override { return 0; }
    int ReleaseInterface(usb_dev_handle*, int) override { return 0; }
    int BulkWrite(usb_dev_handle*, int, const char*, int nSize, int) override { return nSize; }
    int BulkRead(usb_dev_handle*, int, char* pBytes, int nSize, int) override
    {
        if (m_nLeft == 0)
            return -110;
        const std::size_t nLen = *m_p++;
        --m_nLeft;
        if (nLen == 255)
            return -110;
        const std::size_t nTake = std::min({nLen, m_nLeft, static_cast<std::size_t>(nSize)});
        std::memcpy(pBytes, m_p, nTake);
        m_p += std::min(nLen, m_nLeft);
        m_nLeft -= std::min(nLen, m_nLeft);
        return static_cast<int>(nTake);
    }

private:
    struct usb_bus m_bus
    {
    };
    struct usb_device m_dev
    {
    };
    char m_byHandle = 0;
    const std::uint8_t* m_p = nullptr;
    std::size_t m_nLeft = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    static CReplyBackend* s_pBackend = []
    {
        auto pBackend = std::make_unique<CReplyBackend>();
        CReplyBackend* p = pBackend.get();
        g_MyUSB.ReplaceBackendForTest(std::move(pBackend));
        g_Settings.m_nConnectVia = 1;
        return p;
    }();
    s_pBackend->SetInput(pData, nSize);

    g_MyCommu.SendCmd(CMD_POLL);
    BYTE abyStatus[kStatusReportSize];
    const BYTE abyStatusLen[1] = {kStatusReportSize};
    if (g_MyCommu.Transact(CMD_READ_STATUS, 1, abyStatusLen, kStatusReportSize, abyStatus) == 0)
        DecodeStatusReport(abyStatus);
    ReadMachineParams();
    if (!MachineScalesUsable())
        std::abort();
    BYTE abyStart[kStartPointSize];
    const BYTE abyStartLen[1] = {kStartPointSize};
    if (g_MyCommu.Transact(CMD_READ_START, 1, abyStartLen, kStartPointSize, abyStart) == 0)
        DecodeStartPoint(abyStart);
    SendMachineParams();
    return 0;
}
