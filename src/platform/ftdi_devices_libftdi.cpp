#include <ftdi.h>
#include <libusb.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/ftdi_devices.h"

namespace kaq::platform {
namespace {

// A read with nothing to fetch returns after the chip's latency time (16 ms); this bounds a
// read that gets no answer at all, and so the wait for the reader when the device closes.
constexpr int kReadTimeoutMs = 100;
constexpr int kReadChunk = 256;

// Lets the program's loop run a pass: it may be asleep waiting for an event.
void WakeLoop() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] {}, Qt::QueuedConnection);
}

class LibFtdiDevice final : public FtdiDevice {
public:
    explicit LibFtdiDevice(ftdi_context* ctx) : ctx_(ctx) { ctx_->usb_read_timeout = kReadTimeoutMs; }
    ~LibFtdiDevice() override {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        ftdi_usb_close(ctx_);
        ftdi_free(ctx_);
    }

    bool SetBaudRate(int baud) override { return ftdi_set_baudrate(ctx_, baud) == 0; }
    bool SetBitMode(std::uint8_t mask, std::uint8_t mode) override { return ftdi_set_bitmode(ctx_, mask, mode) == 0; }
    bool SetLine8N1() override { return ftdi_set_line_property(ctx_, BITS_8, STOP_BIT_1, NONE) == 0; }
    bool SetNoFlowControl() override { return ftdi_setflowctrl(ctx_, SIO_DISABLE_FLOW_CTRL) == 0; }
    bool SetEventCharacter(std::uint8_t character, bool enabled) override {
        return ftdi_set_event_char(ctx_, character, enabled ? 1 : 0) == 0;
    }
    bool SetErrorCharacter(std::uint8_t character, bool enabled) override {
        return ftdi_set_error_char(ctx_, character, enabled ? 1 : 0) == 0;
    }

    int QueuedBytes() override {
        StartReader();
        std::lock_guard lock(mutex_);
        if (gone_ && received_.empty()) return -1;
        return static_cast<int>(received_.size());
    }
    int Read(std::uint8_t* buffer, std::size_t size) override {
        StartReader();
        std::lock_guard lock(mutex_);
        if (gone_ && received_.empty()) return -1;
        const std::size_t n = std::min(size, received_.size());
        std::copy(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n), buffer);
        received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(n));
        return static_cast<int>(n);
    }
    bool Write(const std::uint8_t* data, std::size_t size) override {
        return ftdi_write_data(ctx_, data, static_cast<int>(size)) == static_cast<int>(size);
    }

private:
    // The USB read waits for the chip, so a thread of its own fetches what arrives; the program
    // only looks at what it fetched. Repeater boards are never read and get no thread.
    void StartReader() {
        if (reader_.joinable()) return;
        reader_ = std::thread([this] {
            std::uint8_t chunk[kReadChunk];
            while (!stop_) {
                const int n = ftdi_read_data(ctx_, chunk, kReadChunk);
                if (n < 0) {
                    std::lock_guard lock(mutex_);
                    gone_ = true;
                    break;
                }
                if (n == 0) continue;
                {
                    std::lock_guard lock(mutex_);
                    received_.insert(received_.end(), chunk, chunk + n);
                }
                WakeLoop();
            }
            WakeLoop();
        });
    }

    ftdi_context* ctx_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::uint8_t> received_;
    bool gone_ = false;
};

class LibFtdiDevices final : public FtdiDevices {
public:
    ~LibFtdiDevices() override {
        Forget();
        if (bus_) ftdi_free(bus_);
    }

    std::optional<int> Count() override {
        ftdi_context* ctx = ftdi_new();
        if (!ctx) return std::nullopt;
        ftdi_device_list* list = nullptr;
        // Vendor and product 0 ask for every FTDI device with one of the standard product IDs.
        const int found = ftdi_usb_find_all(ctx, &list, 0, 0);
        if (list) ftdi_list_free(&list);
        ftdi_free(ctx);
        if (found < 0) return std::nullopt;
        return found;
    }

    std::optional<std::vector<std::optional<std::string>>> List() override {
        Forget();
        if (!bus_) bus_ = ftdi_new();
        if (!bus_) return std::nullopt;
        ftdi_device_list* list = nullptr;
        if (ftdi_usb_find_all(bus_, &list, 0, 0) < 0) {
            if (list) ftdi_list_free(&list);
            return std::nullopt;
        }
        std::vector<std::optional<std::string>> descriptions;
        for (ftdi_device_list* at = list; at; at = at->next) {
            // Kept referenced until the next listing, so Open finds the very same device.
            devices_.push_back(libusb_ref_device(at->dev));
            char description[128] = {};
            if (ftdi_usb_get_strings(bus_, at->dev, nullptr, 0, description, sizeof description, nullptr, 0) == 0)
                descriptions.emplace_back(std::string(description));
            else
                descriptions.emplace_back(std::nullopt);
        }
        ftdi_list_free(&list);
        return descriptions;
    }

    std::unique_ptr<FtdiDevice> Open(int position) override {
        if (position < 0 || position >= static_cast<int>(devices_.size())) return nullptr;
        ftdi_context* ctx = ftdi_new();
        if (!ctx) return nullptr;
        if (ftdi_usb_open_dev(ctx, devices_[static_cast<std::size_t>(position)]) != 0) {
            ftdi_free(ctx);
            return nullptr;
        }
        return std::make_unique<LibFtdiDevice>(ctx);
    }

private:
    void Forget() {
        for (libusb_device* device : devices_) libusb_unref_device(device);
        devices_.clear();
    }

    // The listing's context lives as long as the program: the devices it found belong to it.
    ftdi_context* bus_ = nullptr;
    std::vector<libusb_device*> devices_;
};

}  // namespace

FtdiDevices& SystemFtdiDevices() {
    static LibFtdiDevices devices;
    return devices;
}

}  // namespace kaq::platform
