#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>

#include "core/bout_engine.h"
#include "core/main_loop.h"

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

// Runs the main loop's passes for `windowMs` of real time with no event but the one that ends
// them, and returns how many passes there were: one when the loop slept throughout, about one
// every 10 ms while the polls asked for the next pass. `atEnd` runs at that last event, before
// the pass it brings, to see what the passes without events did.
inline int PassesWithoutEvents(int windowMs, const std::function<void()>& atEnd = {}) {
    bool ended = false;
    QObject context;
    QTimer::singleShot(windowMs, &context, [&] {
        ended = true;
        if (atEnd) atEnd();
    });
    int passes = 0;
    while (!ended) {
        PollOnce();
        ++passes;
    }
    return passes;
}

}  // namespace kaq::test
