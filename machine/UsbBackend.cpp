/*
 * Supplies the IUsbBackend used against real hardware. A stateless class passes each call and its
 * arguments unchanged to the matching libusb 0.1 function and returns that function's result as it
 * is, and a factory hands out an owned instance of it.
 */
#include "machine/UsbBackend.h"

#include <usb.h>

namespace
{
// Forwards each call to libusb 0.1.
class CLibUsbBackend final : public IUsbBackend
{
public:
    void Init() override { usb_init(); }
    int FindBusses() override { return usb_find_busses(); }
    int FindDevices() override { return usb_find_devices(); }
    usb_bus* GetBusses() override { return usb_get_busses(); }
    usb_dev_handle* Open(struct usb_device* pDev) override { return usb_open(pDev); }
    int Close(usb_dev_handle* hDev) override { return usb_close(hDev); }
    int ClaimInterface(usb_dev_handle* hDev, int nInterface) override
    {
        return usb_claim_interface(hDev, nInterface);
    }
    int ReleaseInterface(usb_dev_handle* hDev, int nInterface) override
    {
        return usb_release_interface(hDev, nInterface);
    }
    int BulkWrite(usb_dev_handle* hDev, int nEp, const char* pBytes, int nSize,
                  int nTimeoutMs) override
    {
        // libusb 0.1 returns the bytes transferred or a negative error code, so callers see short
        // transfers and failures alike.
        return usb_bulk_write(hDev, nEp, pBytes, nSize, nTimeoutMs);
    }
    int BulkRead(usb_dev_handle* hDev, int nEp, char* pBytes, int nSize, int nTimeoutMs) override
    {
        return usb_bulk_read(hDev, nEp, pBytes, nSize, nTimeoutMs);
    }
};
} // namespace

std::unique_ptr<IUsbBackend> CreateLibUsbBackend()
{
    return std::make_unique<CLibUsbBackend>();
}
