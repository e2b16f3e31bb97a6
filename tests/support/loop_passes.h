#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

#include "core/bout_engine.h"
#include "core/main_loop.h"
#include "support/wait_for.h"

namespace kaq::test {

// A bout engine whose box poll, at each pass of the loop, does what the test needs (moves the
// program's time on, drives the box); the box counts as closed.
class PassingEngine final : public BoutEngine {
public:
    explicit PassingEngine(std::function<void()> poll) : poll_(std::move(poll)) {}
    void PollBoxAndClock() override { poll_(); }

private:
    std::function<void()> poll_;
};

// Runs the main loop's passes with no event but the looks that end them, and returns how many
// passes there were besides those the extra looks brought: one when the loop slept throughout,
// about one every 10 ms while the polls asked for the next pass. The first look comes `windowMs`
// of real time on; the passes end at the first look at which `done` (given the passes so far)
// holds, and while it does not, another look follows every 10 ms, for at most kPatienceMs: a busy
// machine makes fewer passes in a window, so a state the passes bring about is waited for rather
// than expected by a time. `atEnd` runs at the last look, before the pass it brings, to see what
// the passes without events did.
inline int PassesWithoutEvents(int windowMs, const std::function<void()>& atEnd = {},
                               const std::function<bool(int passes)>& done = {}) {
    bool ended = false;
    int passes = 0, looks = 0;
    QElapsedTimer all;
    all.start();
    QObject context;
    std::function<void()> look = [&] {
        if (done && !done(passes - looks) && all.elapsed() < kPatienceMs) {
            ++looks;
            QTimer::singleShot(10, &context, look);
            return;
        }
        ended = true;
        if (atEnd) atEnd();
    };
    QTimer::singleShot(windowMs, &context, look);
    while (!ended) {
        PollOnce();
        ++passes;
    }
    return passes - looks;
}

}  // namespace kaq::test
