#include <fcntl.h>
#include <hidapi.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/hid.h"
#include "platform/hid_descriptor.h"
#include "platform/hid_report_reader.h"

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

// The device's hidraw node, read directly rather than through hidapi's handle. Once a loop asks
// for a descriptor to watch, a reader thread takes the reports off the node as they come.
class HidrawDevice final : public HidDevice {
public:
    HidrawDevice(int fd, bool numbered) : fd_(fd), numbered_(numbered) {}
    ~HidrawDevice() override {
        reader_.reset();  // its thread reads the descriptor
        ::close(fd_);
    }

    int ReadReport(std::uint8_t* buffer, std::size_t size, int timeoutMs) override {
        if (size < 2) return -1;
        if (reader_) return ReadQueued(buffer, size, timeoutMs);
        if (timeoutMs > 0) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, timeoutMs);
            if (ready < 0) return errno == EINTR ? 0 : -1;
            if (ready == 0) return 0;
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return -1;
        }
        // hidraw gives reports of unnumbered devices without an id byte: put the 0 in front.
        std::uint8_t* const into = numbered_ ? buffer : buffer + 1;
        const ssize_t n = ::read(fd_, into, numbered_ ? size : size - 1);
        if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
        if (n == 0) return 0;
        if (numbered_) return static_cast<int>(n);
        buffer[0] = 0;
        return static_cast<int>(n) + 1;
    }

    bool SetFeature(const std::uint8_t* data, std::size_t size) override {
        return ::ioctl(fd_, HIDIOCSFEATURE(size), data) >= 0;
    }

    void Flush() override {
        if (reader_) {
            reader_->Clear();
            return;
        }
        std::uint8_t scratch[256];
        while (::read(fd_, scratch, sizeof scratch) > 0) {}
    }

    int ReadyFd() const override {
        if (!reader_) reader_ = std::make_unique<HidReportReader>(fd_);
        return reader_->ReadyFd();
    }

private:
    int ReadQueued(std::uint8_t* buffer, std::size_t size, int timeoutMs) {
        if (timeoutMs > 0) {
            pollfd p{reader_->ReadyFd(), POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) == 0) return 0;
        }
        // hidraw gives reports of unnumbered devices without an id byte: put the 0 in front.
        if (numbered_) return reader_->Take(buffer, size);
        const int n = reader_->Take(buffer + 1, size - 1);
        if (n <= 0) return n;
        buffer[0] = 0;
        return n + 1;
    }

    int fd_;
    bool numbered_;
    mutable std::unique_ptr<HidReportReader> reader_;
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
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return nullptr;
        return std::make_unique<HidrawDevice>(fd, NumbersReports(path));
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
