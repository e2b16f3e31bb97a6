#include "input/reset_all.h"

#include "board/reset_all.h"
#include "input/key_poll.h"
#include "input/remote_window.h"
#include "input/replay_feed.h"

namespace kaq::input {

void ResetAll() {
    board::ResetAll();
    KeyPoll() = {};
    RemoteCodes() = {};
    NetRemote() = {};
    Replay() = {};
    ReplaySent() = {};
}

}  // namespace kaq::input
