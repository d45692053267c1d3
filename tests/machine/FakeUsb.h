// A stand-in for libusb: one bus whose device list changes only when the buses are
// scanned, scripted replies, and a record of every call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <usb.h>

#include "machine/UsbBackend.h"

// Implements IUsbBackend for tests. Each call is appended to m_aCalls by name, so a test can
// compare whole call sequences. Writes report their full size unless results are queued in
// m_aWriteResults. Reads take their data and result from m_aReadScripts, and report a time-out
// once the scripts run out.
class CFakeUsb : public IUsbBackend
{
public:
    // One bulk transfer as requested, kept so a test can check its endpoint, size and time-out.
    struct Transfer
    {
        int nEp = 0;
        std::vector<unsigned char> abyData; // written bytes; for a read, empty
        int nSize = 0;
        int nTimeoutMs = 0;
    };
    struct ReadScript
    {
        int nResult = 0; // bytes delivered, or a negative error
        std::vector<unsigned char> abyData;
    };

    // The single bus lives as long as the fake; value-initialised, its device list starts null, so
    // the bus shows no device until the first scan.
    CFakeUsb() : m_pBus(std::make_unique<usb_bus>()) {}

    // Plugs in a device; it becomes visible with the next scan of the buses.
    void Plug(int nVendor, int nProduct)
    {
        // The device is owned by m_apDevices for the fake's whole life, so its pointer stays valid
        // on the bus list even after UnplugAll.
        auto pDev = std::make_unique<struct usb_device>();
        pDev->descriptor.idVendor = static_cast<std::uint16_t>(nVendor);
        pDev->descriptor.idProduct = static_cast<std::uint16_t>(nProduct);
        m_apPlugged.push_back(pDev.get());
        m_apDevices.push_back(std::move(pDev));
    }
    // Every device goes away: list entries stay until the next scan but cannot be opened.
    void UnplugAll() { m_apPlugged.clear(); }

    void Init() override { m_aCalls.push_back("init"); }
    int FindBusses() override
    {
        m_aCalls.push_back("find_busses");
        return 1;
    }
    // Rebuilds the visible list and returns the number of changes, as libusb does.
    int FindDevices() override
    {
        m_aCalls.push_back("find_devices");
        // The old list is copied first, because relinking below overwrites each device's next
        // pointer.
        std::vector<struct usb_device*> apOld;
        for (struct usb_device* p = m_pBus->devices; p; p = p->next)
            apOld.push_back(p);
        int nChanges = 0;
        for (struct usb_device* p : apOld)
            nChanges += std::count(m_apPlugged.begin(), m_apPlugged.end(), p) == 0;
        for (struct usb_device* p : m_apPlugged)
            nChanges += std::count(apOld.begin(), apOld.end(), p) == 0;
        m_pBus->devices = nullptr;
        // Walking backwards and prepending leaves the list in plug order, with the first device
        // plugged at its head.
        for (auto it = m_apPlugged.rbegin(); it != m_apPlugged.rend(); ++it)
        {
            (*it)->next = m_pBus->devices;
            m_pBus->devices = *it;
        }
        return nChanges;
    }
    usb_bus* GetBusses() override { return m_pBus.get(); }
    usb_dev_handle* Open(struct usb_device* pDev) override
    {
        m_aCalls.push_back("open");
        // Opening fails when m_bOpenFails is set, or when the device is still listed but no longer
        // plugged.
        if (m_bOpenFails || std::count(m_apPlugged.begin(), m_apPlugged.end(), pDev) == 0)
            return nullptr;
        m_pOpened = pDev;
        ++m_nOpen;
        // The handle is only the address of a member byte: it identifies the open device and the
        // fake never reads through it.
        return reinterpret_cast<usb_dev_handle*>(&m_byHandle);
    }
    int Close(usb_dev_handle*) override
    {
        m_aCalls.push_back("close");
        // m_nOpen counts opens minus closes, so a test can check that every successful open was
        // closed.
        --m_nOpen;
        return 0;
    }
    int ClaimInterface(usb_dev_handle*, int nInterface) override
    {
        m_aCalls.push_back("claim " + std::to_string(nInterface));
        // A set m_bClaimFails makes every claim return a negative result.
        return m_bClaimFails ? -16 : 0;
    }
    int ReleaseInterface(usb_dev_handle*, int nInterface) override
    {
        m_aCalls.push_back("release " + std::to_string(nInterface));
        return 0;
    }
    int BulkWrite(usb_dev_handle*, int nEp, const char* pBytes, int nSize, int nTimeoutMs) override
    {
        m_aCalls.push_back("write");
        m_aWrites.push_back(
            Transfer{nEp, std::vector<unsigned char>(pBytes, pBytes + nSize), nSize, nTimeoutMs});
        // Queued results are used once each, in order; after that every write reports the full
        // size.
        if (!m_aWriteResults.empty())
        {
            const int nResult = m_aWriteResults.front();
            m_aWriteResults.pop_front();
            return nResult;
        }
        return nSize;
    }
    int BulkRead(usb_dev_handle*, int nEp, char* pBytes, int nSize, int nTimeoutMs) override
    {
        m_aCalls.push_back("read");
        m_aReads.push_back(Transfer{nEp, {}, nSize, nTimeoutMs});
        if (m_aReadScripts.empty())
            return -110; // time-out
        const ReadScript script = m_aReadScripts.front();
        m_aReadScripts.pop_front();
        // At most nSize bytes are copied, but the scripted result is returned unchanged, so a
        // script can report a count that differs from the bytes delivered.
        const std::size_t nCopy =
            std::min<std::size_t>(script.abyData.size(), static_cast<std::size_t>(nSize));
        std::copy_n(script.abyData.begin(), nCopy, pBytes);
        return script.nResult;
    }

    void QueueRead(std::vector<unsigned char> abyData)
    {
        // A queued read reports its whole length, so it stands for a complete, successful read.
        const int nResult = static_cast<int>(abyData.size());
        m_aReadScripts.push_back(ReadScript{nResult, std::move(abyData)});
    }

    std::vector<std::string> m_aCalls;
    std::vector<Transfer> m_aWrites;
    std::vector<Transfer> m_aReads;
    std::deque<ReadScript> m_aReadScripts;
    std::deque<int> m_aWriteResults;
    bool m_bOpenFails = false;
    bool m_bClaimFails = false;
    int m_nOpen = 0;
    struct usb_device* m_pOpened = nullptr; // the device opened last

private:
    std::unique_ptr<usb_bus> m_pBus;
    std::vector<std::unique_ptr<struct usb_device>> m_apDevices;
    // The devices plugged now, in plug order; FindDevices copies this onto the bus list.
    std::vector<struct usb_device*> m_apPlugged;
    char m_byHandle = 0;
};
