/*
 * A thread moves reports from the device into a fixed ring, and Take hands them out oldest first.
 * The mutex guards the ring and the failure flag. The ready descriptor is raised when the ring
 * stops being empty and drained when it empties again, so a poller sees the ring's state; a
 * failure ends the thread.
 */
#include "platform/hid_report_reader.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kaq::platform {

HidReportReader::HidReportReader(int deviceFd)
    : deviceFd_(deviceFd),
      readyFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      stopFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      slots_(kReports) {
    thread_ = std::thread([this] { Run(); });
}

HidReportReader::~HidReportReader() {
    const std::uint64_t one = 1;
    (void)!::write(stopFd_, &one, sizeof one);
    // The thread polls stopFd_ and may still signal readyFd_, so both are closed only after it has
    // ended.
    thread_.join();
    ::close(stopFd_);
    ::close(readyFd_);
}

void HidReportReader::Signal() {
    const std::uint64_t one = 1;
    (void)!::write(readyFd_, &one, sizeof one);
}

void HidReportReader::Run() {
    std::array<std::uint8_t, kReportBytes> report;
    for (;;) {
        pollfd fds[2] = {{deviceFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents) return;
        ssize_t n = -1;
        if (fds[0].revents & POLLIN) {
            n = ::read(deviceFd_, report.data(), report.size());
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        }
        std::lock_guard lock(mutex_);
        if (n <= 0) {  // unplugged or failed: the loop learns it once the queue is empty
            failed_ = true;
            Signal();
            return;
        }
        if (count_ == slots_.size()) {
            ++dropped_;
            continue;
        }
        // The index wraps: with head_ 1022 and count_ 3 the report goes into slot 1 (1025 % 1024).
        Slot& s = slots_[(head_ + count_) % slots_.size()];
        std::memcpy(s.Bytes.data(), report.data(), static_cast<std::size_t>(n));
        s.Length = static_cast<std::size_t>(n);
        if (count_++ == 0) Signal();
    }
    std::lock_guard lock(mutex_);
    failed_ = true;
    Signal();
}

int HidReportReader::Take(std::uint8_t* buffer, std::size_t size) {
    std::lock_guard lock(mutex_);
    if (count_ == 0) return failed_ ? -1 : 0;
    const Slot& s = slots_[head_];
    // A report longer than the buffer is cut, and its rest is lost with the slot.
    const std::size_t n = std::min(size, s.Length);
    std::memcpy(buffer, s.Bytes.data(), n);
    head_ = (head_ + 1) % slots_.size();
    // After a failure the signal stays up, so a poller still wakes to collect the -1.
    if (--count_ == 0 && !failed_) {
        std::uint64_t drained;
        (void)!::read(readyFd_, &drained, sizeof drained);
    }
    return static_cast<int>(n);
}

void HidReportReader::Clear() {
    std::lock_guard lock(mutex_);
    head_ = count_ = 0;
    if (!failed_) {
        std::uint64_t drained;
        (void)!::read(readyFd_, &drained, sizeof drained);
    }
}

}  // namespace kaq::platform
