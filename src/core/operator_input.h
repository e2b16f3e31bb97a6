#pragma once
#include <string>

#include "core/provider.h"
#include "core/vocabulary.h"

class QKeyEvent;

// What the main module, the engine and the board ask of operator input (keys, remote receivers,
// lamp repeaters on USB, game pads, network remotes and the video-replay feed), which is built
// after them. Input installs its own; the defaults are a strip with no remote of any kind.
namespace kaq {

struct StatusRecord;

class OperatorInput {
public:
    virtual ~OperatorInput() = default;

    // --- the loop and keys ---
    virtual void PollInput() {}
    // A synthetic key-down by virtual-key code, seen by the next key scan.
    virtual void SendKey(int /*vk*/) {}
    // Score-sheet mode on or off (the board's score-sheet key).
    virtual void ToggleScoreSheet() {}

    // --- messages out ---
    virtual void SendNetRemote(NetRemoteMessage /*kind*/, int /*param*/ = net_event::Other) {}
    // The network remotes' messages from here until SendHeldNetRemote wait, then go to each
    // remote as one write in the order raised.
    virtual void HoldNetRemote() {}
    virtual void SendHeldNetRemote() {}
    virtual void SendReplayData(ReplayMessage /*kind*/) {}
    // The lamp string to the USB repeater boards.
    virtual void WriteRelayRepeaters(const std::string& /*lights*/) {}
    // The number of HID relay boards the last scan found (the sound window adds its USB ones).
    virtual void ShowRelayBoardCount(int /*relayBoards*/) {}

    // --- the strip ---
    // The network-remote announcement and listener move to this strip's ports; a remote in control loses it.
    virtual void SetStripPorts(int /*stripNumber*/) {}
    // The board's announcement tick, once the network has started: the network remotes get a
    // listener again when none is left.
    virtual void KeepRemoteListener() {}

    // --- start-up, in the order it calls them ---
    // The remote code tables and the remote settings window, loaded hidden.
    virtual void LoadRemoteSettings() {}
    // The network remotes (no listener yet, the strip's ports, the refresh), the replay
    // settings of sounds.kaq and the scan for remote receivers and repeaters.
    virtual void StartUp() {}
    // The video-replay output: the serial port, opened when it exists, or the network socket;
    // its re-sends start.
    virtual void OpenReplayPort() {}
    // What the About window reports of start-up.
    virtual bool ScoringRemoteCodesLoaded() { return false; }
    virtual bool ReplayRemoteCodesLoaded() { return false; }

    // --- the saved status ---
    // Fields of the status record this subsystem owns: copied in when the status is saved and
    // applied when it is restored. Fields nobody owns keep the value they were loaded with.
    virtual void CaptureStatus(StatusRecord& /*status*/) {}
    virtual void RestoreStatus(const StatusRecord& /*status*/) {}

    // --- factory reset ---
    // The remote window's factory choices: only this remote, code 6E.
    virtual void FactoryRemoteSettings() {}
    // The nine remote keys back to their first entries.
    virtual void FactoryRemoteKeys() {}

    // --- shutdown, in the order it calls them ---
    virtual void CloseSockets() {}  // network remotes and the replay feed
    virtual void UnloadWindows() {}
    virtual void ReleaseGamePads() {}
    virtual void CloseFTDIDevices() {}
};

inline OperatorInput& Input() {
    return Provider<OperatorInput>::Get();
}

}  // namespace kaq
