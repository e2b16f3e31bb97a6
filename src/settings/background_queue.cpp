/*
 * Passes jobs from the program's thread to a single worker and back. Post and each finished job
 * call StartNext, which starts a job only while running_ is false; generation_ marks the results
 * that a Stop has outdated.
 */
#include "settings/background_queue.h"

#include <QMetaObject>

namespace kaq::settings {

BackgroundQueue::BackgroundQueue(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
}

BackgroundQueue::~BackgroundQueue() {
    // The worker's lambda holds this, so it must have finished before the members are destroyed.
    Stop();
}

void BackgroundQueue::Post(Prepare prepare) {
    pending_.push_back(std::move(prepare));
    StartNext();
}

void BackgroundQueue::StartNext() {
    while (!running_ && !pending_.empty()) {
        Prepare prepare = std::move(pending_.front());
        pending_.pop_front();
        Work work = prepare ? prepare() : Work();
        if (!work) continue;
        running_ = true;
        const unsigned generation = generation_;
        pool_.start([this, generation, work = std::move(work)] {
            Apply apply = work();
            QMetaObject::invokeMethod(
                this,
                [this, generation, apply = std::move(apply)] {
                    // A result from before a stop belongs to nobody any more.
                    if (generation != generation_) return;
                    running_ = false;
                    if (apply) apply();
                    StartNext();
                },
                Qt::QueuedConnection);
        });
    }
    if (Idle()) emit idle();
}

void BackgroundQueue::Stop() {
    cancel_ = true;
    pending_.clear();
    pool_.waitForDone();
    // A result already queued carries the old number and returns before it clears running_, so
    // running_ is cleared here instead.
    ++generation_;
    running_ = false;
    cancel_ = false;
}

}  // namespace kaq::settings
