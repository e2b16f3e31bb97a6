#include "core/soft_timer.h"

#include <QPointer>
#include <vector>

#include "core/ms_timer.h"

namespace kaq {
namespace {

std::vector<SoftTimer*>& AllTimers() {
    static std::vector<SoftTimer*> timers;
    return timers;
}

}  // namespace

SoftTimer::SoftTimer(QObject* parent) : QObject(parent) {
    checker_.setInterval(10);
    connect(&checker_, &QTimer::timeout, this, &SoftTimer::check);
    AllTimers().push_back(this);
}

SoftTimer::~SoftTimer() { std::erase(AllTimers(), this); }

void SoftTimer::start(std::int64_t intervalMs) {
    dueMs_ = GetMsTimer() + intervalMs;
    active_ = true;
    checker_.start();
}

void SoftTimer::stop() {
    active_ = false;
    checker_.stop();
}

void SoftTimer::check() {
    if (!active_ || GetMsTimer() < dueMs_) return;
    stop();
    emit timeout();
}

void SoftTimer::ServeDue() {
    // A timeout may delete or arm other timers: walk a guarded copy.
    std::vector<QPointer<SoftTimer>> due;
    for (SoftTimer* t : AllTimers()) due.emplace_back(t);
    for (const auto& t : due)
        if (t) t->check();
}

}  // namespace kaq
