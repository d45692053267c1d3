// The few libusb 0.1 calls the USB link makes, behind an interface so that tests can
// stand in for a controller that cannot be attached here.
#pragma once

#include <memory>

struct usb_bus;
struct usb_device;
struct usb_dev_handle;

class IUsbBackend
{
public:
    virtual ~IUsbBackend() = default;

    virtual void Init() = 0;
    virtual int FindBusses() = 0;
    virtual int FindDevices() = 0;
    virtual usb_bus* GetBusses() = 0;
    virtual usb_dev_handle* Open(struct usb_device* pDev) = 0;
    virtual int Close(usb_dev_handle* hDev) = 0;
    virtual int ClaimInterface(usb_dev_handle* hDev, int nInterface) = 0;
    virtual int ReleaseInterface(usb_dev_handle* hDev, int nInterface) = 0;
    virtual int BulkWrite(usb_dev_handle* hDev, int nEp, const char* pBytes, int nSize,
                          int nTimeoutMs) = 0;
    virtual int BulkRead(usb_dev_handle* hDev, int nEp, char* pBytes, int nSize,
                         int nTimeoutMs) = 0;
};

// The backend that calls libusb itself.
std::unique_ptr<IUsbBackend> CreateLibUsbBackend();
