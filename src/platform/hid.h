#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kaq::platform {

struct HidDeviceInfo {
    std::string Path;
    std::uint16_t VendorId = 0;
    std::uint16_t ProductId = 0;
};

// One opened HID device. Input reports are returned with their report id first (0 for a
// device without numbered reports), as the scoring box's framing expects.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Waits up to timeoutMs for the next input report. Returns its length, 0 on time-out,
    // -1 when the device failed (unplugged).
    virtual int ReadReport(std::uint8_t* buffer, std::size_t size, int timeoutMs) = 0;
    // Sends a feature report (report id first). False when the device refused it.
    virtual bool SetFeature(const std::uint8_t* data, std::size_t size) = 0;
    // Drops every input report already queued.
    virtual void Flush() = 0;
    // A descriptor that polls readable while an input report waits (or once the device has
    // failed), so a loop can sleep until the next report; -1 when the device must be polled.
    // Asking for it may start a thread that takes the reports off the device as they come.
    virtual int ReadyFd() const { return -1; }
};

class HidBus {
public:
    virtual ~HidBus() = default;
    virtual std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId, std::uint16_t productId) = 0;
    // nullptr when the device cannot be opened (gone, no permission).
    virtual std::unique_ptr<HidDevice> Open(const std::string& path) = 0;
};

// The machine's HID devices through hidapi (hidraw).
HidBus& SystemHidBus();

}  // namespace kaq::platform
