#include "input/reset_all.h"

#include "board/reset_all.h"
#include "input/key_poll.h"
#include "input/remote_window.h"

namespace kaq::input {

void ResetAll() {
    board::ResetAll();
    KeyPoll() = {};
    RemoteCodes() = {};
    NetRemote() = {};
}

}  // namespace kaq::input
