#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

#include "core/main_loop.h"

namespace kaq::test {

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
