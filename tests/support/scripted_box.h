#pragma once
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/box_transport.h"
#include "platform/hid.h"

namespace kaq::test {

inline std::int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A scoring box fed from another thread, as the device's reader thread feeds the real one:
// reports wait in a bounded queue (a full queue drops the report) and an event descriptor polls
// readable while any waits.
class ScriptedBoxState {
public:
    static constexpr std::size_t kReportBytes = 96;

    explicit ScriptedBoxState(std::size_t capacity = 4096)
        : eventFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), slots_(capacity) {}
    ~ScriptedBoxState() { ::close(eventFd_); }
    ScriptedBoxState(const ScriptedBoxState&) = delete;
    ScriptedBoxState& operator=(const ScriptedBoxState&) = delete;

    // Queues one report (report id first), stamped with the time it arrived.
    void Deliver(const std::uint8_t* report, std::size_t length) {
        std::lock_guard lock(mutex_);
        if (count_ == slots_.size()) {
            ++dropped_;
            return;
        }
        Slot& s = slots_[(head_ + count_) % slots_.size()];
        s.length = std::min(length, kReportBytes);
        std::memcpy(s.bytes.data(), report, s.length);
        s.arrivedNs = SteadyNowNs();
        if (count_++ == 0) {
            const std::uint64_t one = 1;
            (void)!::write(eventFd_, &one, sizeof one);
        }
    }

    // Takes the oldest report: its length, 0 when none waits, -1 once unplugged.
    int Take(std::uint8_t* buffer, std::size_t size) {
        std::lock_guard lock(mutex_);
        if (failed_) return -1;
        if (count_ == 0) return 0;
        const Slot& s = slots_[head_];
        const std::size_t n = std::min(size, s.length);
        std::memcpy(buffer, s.bytes.data(), n);
        if (onTaken) onTaken(s.arrivedNs);
        head_ = (head_ + 1) % slots_.size();
        if (--count_ == 0) {
            std::uint64_t drained;
            (void)!::read(eventFd_, &drained, sizeof drained);
        }
        return static_cast<int>(n);
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        head_ = count_ = 0;
        std::uint64_t drained;
        (void)!::read(eventFd_, &drained, sizeof drained);
    }

    void Unplug() {
        std::lock_guard lock(mutex_);
        failed_ = true;
        const std::uint64_t one = 1;
        (void)!::write(eventFd_, &one, sizeof one);
    }

    long Dropped() {
        std::lock_guard lock(mutex_);
        return dropped_;
    }
    // The reports waiting to be taken, and how many the queue holds.
    std::size_t Waiting() {
        std::lock_guard lock(mutex_);
        return count_;
    }
    std::size_t Capacity() const { return slots_.size(); }
    int EventFd() const { return eventFd_; }

    // Called on the reading thread with each report's arrival time as it is taken.
    std::function<void(std::int64_t arrivedNs)> onTaken;

private:
    struct Slot {
        std::array<std::uint8_t, kReportBytes> bytes{};
        std::size_t length = 0;
        std::int64_t arrivedNs = 0;
    };
    const int eventFd_;
    std::mutex mutex_;
    std::vector<Slot> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    long dropped_ = 0;
    bool failed_ = false;
};

class ScriptedBoxDevice final : public platform::HidDevice {
public:
    explicit ScriptedBoxDevice(std::shared_ptr<ScriptedBoxState> s) : s_(std::move(s)) {}
    int ReadReport(std::uint8_t* buffer, std::size_t size, int) override { return s_->Take(buffer, size); }
    bool SetFeature(const std::uint8_t*, std::size_t) override { return true; }
    void Flush() override { s_->Clear(); }
    int ReadyFd() const override { return s_->EventFd(); }

private:
    std::shared_ptr<ScriptedBoxState> s_;
};

// A bus with the one scripted box on it.
class ScriptedBoxBus final : public platform::HidBus {
public:
    explicit ScriptedBoxBus(std::size_t capacity = 4096) : box(std::make_shared<ScriptedBoxState>(capacity)) {}
    std::shared_ptr<ScriptedBoxState> box;

    std::vector<platform::HidDeviceInfo> Enumerate(std::uint16_t, std::uint16_t) override {
        return {{"/dev/hidraw-scripted", engine::kBoxVendorId, engine::kBoxProductId}};
    }
    std::unique_ptr<platform::HidDevice> Open(const std::string&) override {
        return std::make_unique<ScriptedBoxDevice>(box);
    }
};

}  // namespace kaq::test
