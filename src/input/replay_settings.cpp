/*
 * Holds the replay settings in one static object, made on first use.
 */
#include "input/replay_settings.h"

namespace kaq::input {

ReplaySettings& Replay() {
    static ReplaySettings settings;
    return settings;
}

}  // namespace kaq::input
