/*
 * Runs queued work one item at a time on a single background thread. Run appends under the mutex
 * and wakes Loop, which takes items from the front and runs them with the mutex released, so
 * callers can queue more meanwhile. Wait and Stop watch the same queue and flags.
 */
#include "input/device_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/untraced.h"

namespace kaq::input {
namespace {

class DeviceThread {
public:
    ~DeviceThread() { Stop(); }

    void Run(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        // Not joinable before the first work and again after Stop has joined. The flag left by
        // that Stop must be cleared, or the new loop would end as soon as its queue ran empty.
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { Loop(); });
        }
        wake_.notify_one();
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        // An item leaves the queue before it runs, so an empty queue alone would not mean that its
        // work is done.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) return;
            stopping_ = true;
        }
        wake_.notify_one();
        // Joined without the mutex, which Loop needs to drain the queue and leave.
        thread_.join();
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) break;  // stopping, and nothing left
            std::function<void()> work = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            lock.unlock();
            work();
            work = nullptr;  // what it held (a closed device) goes here, not on the loop's thread
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
        idle_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    std::thread thread_;
    bool busy_ = false;
    bool stopping_ = false;
};

DeviceThread& Thread() {
    static DeviceThread thread;
    return thread;
}

}  // namespace

void RunOnDeviceThread(std::function<void()> work) {
    Thread().Run(std::move(work));
}

// Untraced: every reset waits, and a fuzz case gives the thread no work.
KAQ_UNTRACED void WaitForDeviceThread() {
    Thread().Wait();
}

void StopDeviceThread() {
    Thread().Stop();
}

}  // namespace kaq::input
