#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include "core/vocabulary.h"

namespace kaq::board {
class RemoteEndpoint;
}

// The network remotes: the messages that let a remote mirror the scoreboard (names and pictures,
// scores and flags, lamps, clock, handshake, status-file path, break countdown, P-cards), who has
// control, and the endpoint's slots they travel through. The commands a remote sends are in
// net_commands.h.
namespace kaq::input {

// The highest slot of the endpoint (wskTCPConx(0..50)).
inline constexpr int kMaxNetRemoteSocket = 50;
// The volatile messages (scores, lamps, clock) go again this often (as ProtocolMs gives it,
// core/protocol_time.h).
inline constexpr std::int64_t kNetRemoteRefreshMs = 10000;

// The bytes of one message as the bout stands now: types 1 to 4 and 6 to 8 with their
// `param` (the event code of types 2 and 3, the seconds left of type 7). Empty for the handshake
// reply and any other type.
QByteArray NetRemoteMessageBytes(NetRemoteMessage kind, int param);
// The handshake reply: "Okay", "Nope" or "Cant".
QByteArray HandshakeBytes(QByteArrayView reply);

// Builds the message and writes it to every connected remote, the lowest slot first. The
// handshake reply goes only to the asking slot `param`, when it is connected: "Cant" while
// network remotes are not allowed; "Okay" when nobody or that slot already has control (it
// gets control and its time-out starts); else "Nope".
void SendNetRemote(NetRemoteMessage kind, int param = net_event::Other);

// The endpoint of this run, made on first use.
board::RemoteEndpoint& NetRemoteEndpoint();
// Makes the endpoint listen again when it does not: nothing before the network has started (the
// announcement's first tick). With every slot taken it listens all the same: a new remote takes
// the slot of the connection heard from longest ago, never the controller's.
void RestartRemoteListener();
// The program drops the connection of a slot; a remote in control loses it.
void CloseNetRemoteSocket(int slot);
// Nobody has control.
void ReleaseNetRemoteControl();

// The announcement and the listener move to the ports of strip `stripNumber`, and a remote in
// control loses it. A number outside 1..32767 leaves the ports as they are.
void SetStripPorts(int stripNumber);

// Start-up: the logo's network path, and the 10 s refresh of the volatile messages. No listener
// yet: the announcement's second tick makes the first. On a slow start that tick comes while the
// start still runs, and a remote granted control then keeps it: control ends only with the
// controller's connection, which the remote sees.
void StartNetRemotes();
// Shutdown: every connection, the listener and the announcement close; nobody has control.
void CloseNetRemotes();

}  // namespace kaq::input
