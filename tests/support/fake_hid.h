#pragma once
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/hid.h"

namespace kaq::test {

// What one fake device holds; shared between the bus and every handle opened on it, so a
// test keeps feeding it after the code under test has opened it.
struct FakeHidDeviceState {
    std::deque<std::vector<std::uint8_t>> reports;  // input reports, report id first
    bool failed = false;                            // unplugged: reads give -1
    int opens = 0;
    int liveHandles = 0;
    int flushes = 0;
    std::vector<std::vector<std::uint8_t>> features;
};

class FakeHidDevice final : public platform::HidDevice {
public:
    explicit FakeHidDevice(std::shared_ptr<FakeHidDeviceState> s) : s_(std::move(s)) { ++s_->liveHandles; }
    ~FakeHidDevice() override { --s_->liveHandles; }
    int ReadReport(std::uint8_t* buffer, std::size_t size, int) override {
        if (s_->failed) return -1;
        if (s_->reports.empty()) return 0;
        auto report = std::move(s_->reports.front());
        s_->reports.pop_front();
        const std::size_t n = std::min(size, report.size());
        std::memcpy(buffer, report.data(), n);
        return static_cast<int>(n);
    }
    bool SetFeature(const std::uint8_t* data, std::size_t size) override {
        s_->features.emplace_back(data, data + size);
        return true;
    }
    void Flush() override {
        ++s_->flushes;
        s_->reports.clear();
    }

private:
    std::shared_ptr<FakeHidDeviceState> s_;
};

// A HID bus of devices the test plugs in and pulls out.
class FakeHidBus final : public platform::HidBus {
public:
    struct Entry {
        platform::HidDeviceInfo info;
        std::shared_ptr<FakeHidDeviceState> state;
        bool openable = true;
    };
    std::vector<Entry> devices;
    int enumerations = 0;

    std::shared_ptr<FakeHidDeviceState> Plug(std::uint16_t vendor, std::uint16_t product, bool openable = true) {
        auto state = std::make_shared<FakeHidDeviceState>();
        devices.push_back({{"/dev/hidraw" + std::to_string(devices.size()), vendor, product}, state, openable});
        return state;
    }
    void Unplug(const std::shared_ptr<FakeHidDeviceState>& state) {
        state->failed = true;
        std::erase_if(devices, [&](const Entry& e) { return e.state == state; });
    }

    std::vector<platform::HidDeviceInfo> Enumerate(std::uint16_t vendor, std::uint16_t product) override {
        ++enumerations;
        std::vector<platform::HidDeviceInfo> out;
        for (const auto& e : devices)
            if ((vendor == 0 || e.info.VendorId == vendor) && (product == 0 || e.info.ProductId == product))
                out.push_back(e.info);
        return out;
    }
    std::unique_ptr<platform::HidDevice> Open(const std::string& path) override {
        for (auto& e : devices)
            if (e.info.Path == path && e.openable) {
                ++e.state->opens;
                return std::make_unique<FakeHidDevice>(e.state);
            }
        return nullptr;
    }
};

// A scoring-box report: id 0, sequence, status 0, then `pairs` (A, B) sample pairs.
inline std::vector<std::uint8_t> BoxReport(int seq, int pairs = 31, std::uint8_t a = 0, std::uint8_t b = 0) {
    std::vector<std::uint8_t> r = {0, static_cast<std::uint8_t>(seq), 0};
    for (int i = 0; i < pairs; ++i) {
        r.push_back(a);
        r.push_back(b);
    }
    return r;
}

}  // namespace kaq::test
