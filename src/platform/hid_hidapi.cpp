#include <hidapi.h>

#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "platform/hid.h"
#include "platform/hid_descriptor.h"

namespace kaq::platform {
namespace {

// Whether the device at a hidraw path ("/dev/hidrawN") numbers its reports, from the report
// descriptor the kernel shows for it. Unreadable: taken as unnumbered, the common case.
bool NumbersReports(const std::string& path) {
    const QString node = QFileInfo(QString::fromStdString(path)).fileName();
    QFile file(QStringLiteral("/sys/class/hidraw/%1/device/report_descriptor").arg(node));
    if (node.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray descriptor = file.readAll();
    return DescriptorNumbersReports(reinterpret_cast<const std::uint8_t*>(descriptor.constData()),
                                    static_cast<std::size_t>(descriptor.size()));
}

class HidapiDevice final : public HidDevice {
public:
    HidapiDevice(hid_device* handle, bool numbered) : handle_(handle), numbered_(numbered) {}
    ~HidapiDevice() override { hid_close(handle_); }

    int ReadReport(std::uint8_t* buffer, std::size_t size, int timeoutMs) override {
        if (size < 2) return -1;
        if (numbered_) return hid_read_timeout(handle_, buffer, size, timeoutMs);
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
        while (hid_read_timeout(handle_, scratch, sizeof scratch, 0) > 0) {}
    }

private:
    hid_device* handle_;
    bool numbered_;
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
        for (auto* d = list; d; d = d->next) found.push_back({d->path ? d->path : "", d->vendor_id, d->product_id});
        hid_free_enumeration(list);
        return found;
    }

    std::unique_ptr<HidDevice> Open(const std::string& path) override {
        if (!ok_) return nullptr;
        hid_device* handle = hid_open_path(path.c_str());
        if (!handle) return nullptr;
        return std::make_unique<HidapiDevice>(handle, NumbersReports(path));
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
