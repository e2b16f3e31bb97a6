/*
 * Waits by running main-loop passes inside the caller, with the nesting depth kept in MainModule.
 */
#include "core/poll_wait.h"

#include "core/kaq_state.h"
#include "core/main_loop.h"

namespace kaq {

bool PollUntil(const std::function<bool()>& answered) {
    ++MainModule().PollWaitDepth;
    bool stopped = false;
    // Tested before the stop request, so an answer already in returns true without polling.
    while (!answered()) {
        if (LoopStopRequested()) {
            stopped = true;
            break;
        }
        PollOnce();
    }
    --MainModule().PollWaitDepth;
    return !stopped;
}

int PollWaitDepth() {
    return MainModule().PollWaitDepth;
}

}  // namespace kaq
