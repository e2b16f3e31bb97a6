#pragma once
#include <QString>
#include <functional>

class QWidget;

// The program-wide commands a network remote may give (turn the PC off, quit, switch edition,
// Clear All) wait behind a notice on the board that names the command and the remote's address.
// The operator's Esc or a click on Cancel drops the command; untouched for 10 s (as ProtocolMs
// gives it, core/protocol_time.h) it is carried out. The notice takes no input from the board, so
// scoring goes on while it is up.
namespace kaq::input {

inline constexpr int kRemoteCommandDelayMs = 10000;

// Puts up the notice for `command` from `address`; `carryOut` runs when it has been up for
// that long without a cancel. A command given while another waits replaces it.
void AnnounceRemoteCommand(const QString& command, const QString& address, std::function<void()> carryOut);
// A command waits behind the notice.
bool RemoteCommandWaiting();
// Drops the waiting command and takes the notice down.
void CancelRemoteCommand();

// The notice's window (created on first use), for tests; its controls are lblRemoteCommand and
// cmdCancel.
QWidget* RemoteCommandNotice();
void DestroyRemoteCommandNotice();

}  // namespace kaq::input
