/*
 * Puts the board's and the input's shared state back to its starting values, ending device
 * activity before renewing the state that goes with it.
 */
#include "input/reset_all.h"

#include "board/reset_all.h"
#include "core/reset_all.h"
#include "input/ftdi_remotes.h"
#include "input/game_pads.h"
#include "input/key_poll.h"
#include "input/remote_command_notice.h"
#include "input/remote_devices.h"
#include "input/remote_window.h"
#include "input/replay_feed.h"
#include "input/serial_remotes.h"

namespace kaq::input {

KAQ_UNTRACED void ResetAll() {
    board::ResetAll();
    MakeFresh<KeyPoll>();
    MakeFresh<RemoteCodes>();
    MakeFresh<NetRemote>();
    CancelRemoteCommand();
    // A scan under way ends here, not in the next test's event loop.
    ForgetFtdiDevices();
    // The serial devices are closed before their state is renewed, and the game pads below follow
    // the same order.
    CloseSerialDevices();
    MakeFresh<SerialRemotes>();
    MakeFresh<Captions>();
    ReleaseGamePads();
    MakeFresh<GamePadState>();
    MakeFresh<Replay>();
    MakeFresh<ReplaySent>();
}

}  // namespace kaq::input
