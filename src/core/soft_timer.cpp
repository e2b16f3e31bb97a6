#include "core/soft_timer.h"

#include <QPointer>
#include <algorithm>
#include <limits>
#include <vector>

#include "core/ms_timer.h"
#include "platform/untraced.h"

namespace kaq {
namespace {

std::vector<SoftTimer*>& AllTimers() {
    static std::vector<SoftTimer*> timers;
    return timers;
}

}  // namespace

SoftTimer::SoftTimer(QObject* parent) : QObject(parent) {
    checker_.setSingleShot(true);
    checker_.setTimerType(Qt::PreciseTimer);
    connect(&checker_, &QTimer::timeout, this, &SoftTimer::check);
    AllTimers().push_back(this);
}

SoftTimer::~SoftTimer() {
    std::erase(AllTimers(), this);
}

// start, stop and WakeWhenDue are untraced: whether the machine's timer is set again depends on
// the clock and not on any input, and every command of a network remote restarts a timer.
KAQ_UNTRACED void SoftTimer::start(std::int64_t intervalMs) {
    dueMs_ = GetMsTimer() + intervalMs;
    active_ = true;
    WakeWhenDue();
}

KAQ_UNTRACED void SoftTimer::stop() {
    active_ = false;
    checker_.stop();
}

void SoftTimer::check() {
    if (!active_) return;
    if (GetMsTimer() < dueMs_) {
        WakeWhenDue();  // the machine's timer and the millisecond clock round apart
        return;
    }
    stop();
    emit timeout();
}

KAQ_UNTRACED void SoftTimer::WakeWhenDue() {
    // One wake-up at the due time: a timer checked every few milliseconds would keep an idle
    // program awake for as long as it is armed.
    const std::int64_t left = std::clamp<std::int64_t>(dueMs_ - GetMsTimer(), 0, std::numeric_limits<int>::max());
    // A wake-up already set for no later stays: waking early only sets the next one (check), and
    // a timer re-armed often (each command of a remote) is not taken from the machine and given
    // back each time.
    if (checker_.isActive() && checker_.remainingTime() <= left) return;
    checker_.start(static_cast<int>(left));
}

void SoftTimer::ServeDue() {
    // A timeout may delete or arm other timers: walk a guarded copy.
    std::vector<QPointer<SoftTimer>> due;
    for (SoftTimer* t : AllTimers()) due.emplace_back(t);
    for (const auto& t : due)
        if (t) t->check();
}

}  // namespace kaq
