#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace kaq::platform {

// Reads a hidraw node on a thread of its own, blocked on the read, so reports are taken off the
// kernel's short queue (64 reports) as they arrive even while the loop is busy. They wait here,
// in order, in a queue of a second's worth; an event descriptor polls readable while any waits.
// A full queue drops the newest report, which the reader of the sequence numbers sees as a gap.
class HidReportReader {
public:
    static constexpr std::size_t kReports = 1024;
    static constexpr std::size_t kReportBytes = 1024;

    explicit HidReportReader(int deviceFd);
    ~HidReportReader();
    HidReportReader(const HidReportReader&) = delete;
    HidReportReader& operator=(const HidReportReader&) = delete;

    // The oldest report as the node gave it: its length, 0 when none waits, -1 once the device
    // failed and every report before the failure was taken.
    int Take(std::uint8_t* buffer, std::size_t size);
    void Clear();
    int ReadyFd() const { return readyFd_; }
    long Dropped() const { return dropped_; }

private:
    struct Slot {
        std::array<std::uint8_t, kReportBytes> Bytes;
        std::size_t Length = 0;
    };
    void Run();
    void Signal();

    const int deviceFd_;
    const int readyFd_;  // readable while a report waits (or the device failed)
    const int stopFd_;
    std::mutex mutex_;
    std::vector<Slot> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    bool failed_ = false;
    std::atomic<long> dropped_{0};
    std::thread thread_;
};

}  // namespace kaq::platform
