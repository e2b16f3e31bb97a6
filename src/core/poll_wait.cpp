#include "core/poll_wait.h"

#include "core/main_loop.h"

namespace kaq {
namespace {

int gDepth = 0;

}  // namespace

bool PollUntil(const std::function<bool()>& answered) {
    ++gDepth;
    bool stopped = false;
    while (!answered()) {
        if (LoopStopRequested()) {
            stopped = true;
            break;
        }
        PollOnce();
    }
    --gDepth;
    return !stopped;
}

int PollWaitDepth() {
    return gDepth;
}

}  // namespace kaq
