#include <hidapi.h>

#include <cstring>

#include "platform/hid.h"

namespace kaq::platform {
namespace {

class HidapiDevice final : public HidDevice {
public:
    explicit HidapiDevice(hid_device* handle) : handle_(handle) {}
    ~HidapiDevice() override { hid_close(handle_); }

    int ReadReport(std::uint8_t* buffer, std::size_t size, int timeoutMs) override {
        if (size < 2) return -1;
        // hidraw gives reports of unnumbered devices without an id byte: put the 0 in front.
        const int n = hid_read_timeout(handle_, buffer + 1, size - 1, timeoutMs);
        if (n <= 0) return n;
        buffer[0] = 0;
        return n + 1;
    }

    bool SetFeature(const std::uint8_t* data, std::size_t size) override {
        return hid_send_feature_report(handle_, data, size) >= 0;
    }

    void Flush() override {
        std::uint8_t scratch[256];
        while (hid_read_timeout(handle_, scratch, sizeof scratch, 0) > 0) {
        }
    }

private:
    hid_device* handle_;
};

class HidapiBus final : public HidBus {
public:
    HidapiBus() { ok_ = hid_init() == 0; }
    ~HidapiBus() override {
        if (ok_) hid_exit();
    }

    std::vector<HidDeviceInfo> Enumerate(std::uint16_t vendorId, std::uint16_t productId) override {
        std::vector<HidDeviceInfo> found;
        if (!ok_) return found;
        hid_device_info* list = hid_enumerate(vendorId, productId);
        for (auto* d = list; d; d = d->next)
            found.push_back({d->path ? d->path : "", d->vendor_id, d->product_id});
        hid_free_enumeration(list);
        return found;
    }

    std::unique_ptr<HidDevice> Open(const std::string& path) override {
        if (!ok_) return nullptr;
        hid_device* handle = hid_open_path(path.c_str());
        if (!handle) return nullptr;
        return std::make_unique<HidapiDevice>(handle);
    }

private:
    bool ok_ = false;
};

}  // namespace

HidBus& SystemHidBus() {
    static HidapiBus bus;
    return bus;
}

}  // namespace kaq::platform
