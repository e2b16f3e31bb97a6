#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ftdi_devices.h"

namespace kaq::test {

// What one fake FTDI device holds; shared between the bus and every handle opened on it, so a
// test keeps feeding it after the code under test has opened it.
struct FakeFtdiDeviceState {
    std::optional<std::string> description;  // nullopt: the description cannot be read
    bool openable = true;
    bool baudTaken = true;     // SetBaudRate's answer
    bool bitModeTaken = true;  // SetBitMode's answer
    bool gone = false;         // unplugged: status and reads give -1
    std::deque<std::uint8_t> received;
    std::vector<std::vector<std::uint8_t>> writes;
    std::vector<std::string> settings;  // "baud 9600", "bitmode FF FF", "8N1", "no flow", "event 7E on", "error 00 off"
    int opens = 0;
    int liveHandles = 0;
    int reads = 0;  // Read calls

    void Receive(const std::string& bytes) { received.insert(received.end(), bytes.begin(), bytes.end()); }
};

class FakeFtdiDevice final : public platform::FtdiDevice {
public:
    explicit FakeFtdiDevice(std::shared_ptr<FakeFtdiDeviceState> s) : s_(std::move(s)) { ++s_->liveHandles; }
    ~FakeFtdiDevice() override { --s_->liveHandles; }

    bool SetBaudRate(int baud) override {
        s_->settings.push_back("baud " + std::to_string(baud));
        return s_->baudTaken;
    }
    bool SetBitMode(std::uint8_t mask, std::uint8_t mode) override {
        s_->settings.push_back("bitmode " + Hex(mask) + " " + Hex(mode));
        return s_->bitModeTaken;
    }
    bool SetLine8N1() override {
        s_->settings.push_back("8N1");
        return true;
    }
    bool SetNoFlowControl() override {
        s_->settings.push_back("no flow");
        return true;
    }
    bool SetEventCharacter(std::uint8_t character, bool enabled) override {
        s_->settings.push_back("event " + Hex(character) + (enabled ? " on" : " off"));
        return true;
    }
    bool SetErrorCharacter(std::uint8_t character, bool enabled) override {
        s_->settings.push_back("error " + Hex(character) + (enabled ? " on" : " off"));
        return true;
    }
    int QueuedBytes() override { return s_->gone ? -1 : static_cast<int>(s_->received.size()); }
    int Read(std::uint8_t* buffer, std::size_t size) override {
        ++s_->reads;
        if (s_->gone) return -1;
        std::size_t n = 0;
        while (n < size && !s_->received.empty()) {
            buffer[n++] = s_->received.front();
            s_->received.pop_front();
        }
        return static_cast<int>(n);
    }
    bool Write(const std::uint8_t* data, std::size_t size) override {
        if (s_->gone) return false;
        s_->writes.emplace_back(data, data + size);
        return true;
    }

    static std::string Hex(std::uint8_t v) {
        static const char digits[] = "0123456789ABCDEF";
        return {digits[v >> 4], digits[v & 15]};
    }

private:
    std::shared_ptr<FakeFtdiDeviceState> s_;
};

// FTDI devices the test plugs in and out. Count answers from `counts` when the test gives it
// (each question takes the next entry, the last one standing once the list is used up),
// otherwise with the devices plugged in; without a USB layer (`usable` false) every question
// fails.
class FakeFtdiDevices final : public platform::FtdiDevices {
public:
    std::vector<std::optional<int>> counts;
    int questions = 0;
    bool usable = true;
    std::vector<std::shared_ptr<FakeFtdiDeviceState>> devices;
    int listings = 0;

    std::shared_ptr<FakeFtdiDeviceState> Plug(std::optional<std::string> description, bool openable = true) {
        auto state = std::make_shared<FakeFtdiDeviceState>();
        state->description = std::move(description);
        state->openable = openable;
        devices.push_back(state);
        return state;
    }
    void Unplug(const std::shared_ptr<FakeFtdiDeviceState>& state) {
        state->gone = true;
        std::erase(devices, state);
    }

    std::optional<int> Count() override {
        const std::size_t at = static_cast<std::size_t>(questions++);
        if (!usable) return std::nullopt;
        if (counts.empty()) return static_cast<int>(devices.size());
        return counts[at < counts.size() ? at : counts.size() - 1];
    }
    std::optional<std::vector<std::optional<std::string>>> List() override {
        ++listings;
        listed_ = devices;
        if (!usable) return std::nullopt;
        std::vector<std::optional<std::string>> out;
        for (const auto& d : listed_) out.push_back(d->description);
        return out;
    }
    std::unique_ptr<platform::FtdiDevice> Open(int position) override {
        if (position < 0 || position >= static_cast<int>(listed_.size())) return nullptr;
        auto& state = listed_[static_cast<std::size_t>(position)];
        if (!state->openable || state->gone) return nullptr;
        ++state->opens;
        return std::make_unique<FakeFtdiDevice>(state);
    }

private:
    std::vector<std::shared_ptr<FakeFtdiDeviceState>> listed_;
};

}  // namespace kaq::test
