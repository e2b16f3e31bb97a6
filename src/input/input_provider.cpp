/*
 * Implements the OperatorInput interface by forwarding requests to the functions and windows of
 * the input code, so callers elsewhere need only the interface. InstallInputProvider registers the
 * single instance, which keeps no data of its own: the settings live in the remote and sound
 * windows and in the shared records behind NetRemote(), Replay() and the engine. CaptureStatus and
 * RestoreStatus carry settings to and from a StatusRecord, and the factory methods put preset
 * choices into the same windows.
 */
#include "input/input_provider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "board/remote_endpoint.h"
#include "core/operator_input.h"
#include "core/status_record.h"
#include "engine/sounds.h"
#include "engine/start_up.h"
#include "input/device_thread.h"
#include "input/ftdi_remotes.h"
#include "input/game_pads.h"
#include "input/key_poll.h"
#include "input/net_remote.h"
#include "input/remote_devices.h"
#include "input/remote_window.h"
#include "input/repeater_boards.h"
#include "input/replay_feed.h"
#include "input/serial_remotes.h"
#include "input/sound_settings.h"
#include "input/sound_window.h"

namespace kaq::input {
namespace {

class InputProvider final : public OperatorInput {
public:
    // The input:: prefix matters wherever a member and a function share a name: the member hides
    // the function, and without the prefix this call would invoke itself without end.
    void PollInput() override { input::PollInput(); }
    void SendKey(int vk) override { input::SendKey(vk, true); }
    void ToggleScoreSheet() override { input::ToggleScoreSheet(); }

    void SendNetRemote(NetRemoteMessage kind, int param) override { input::SendNetRemote(kind, param); }
    void HoldNetRemote() override { NetRemoteEndpoint().Gather(); }
    void SendHeldNetRemote() override { NetRemoteEndpoint().Flush(); }
    void SendReplayData(ReplayMessage kind) override { input::SendReplayData(kind); }

    void SetStripPorts(int stripNumber) override { input::SetStripPorts(stripNumber); }
    void KeepRemoteListener() override { RestartRemoteListener(); }

    void LoadRemoteSettings() override {
        LoadRemoteCodes();
        RemoteSettingsWindow();
        LoadSoundSettingsWindow();
    }
    void StartUp() override {
        StartNetRemotes();
        ApplySoundScreenSettings();
        // The window pointer is used unchecked, so the sound window must exist by now;
        // LoadRemoteSettings is the method that loads it.
        SoundSettingsWindow()->Refresh();
        ScanDevices();
    }
    void OpenReplayPort() override { input::OpenReplayPort(); }
    bool ScoringRemoteCodesLoaded() override { return RemoteCodes().ScoringRemoteCodesLoaded; }
    bool ReplayRemoteCodesLoaded() override { return RemoteCodes().ReplayRemoteCodesLoaded; }

    void CaptureStatus(StatusRecord& status) override {
        RemoteWindow* window = RemoteSettingsWindow();
        // The two yes/no answers are stored as 1 or 0 and the replay port as text; RestoreStatus
        // takes any non-zero value as yes and parses the port.
        status.OnlyThisRemote = window->OnlyThisRemote() ? 1 : 0;
        status.RemoteCode = window->RemoteCode();
        status.NetRemoteOn = NetRemote().NetRemoteOn;
        status.ReplayOn = Replay().On ? 1 : 0;
        status.ReplayComPortText = QString::number(Replay().ComPort);
    }
    void RestoreStatus(const StatusRecord& status) override {
        // The box's click handling tells a remote in control its new answer.
        RemoteSettingsWindow()->findChild<QCheckBox*>("chkNetRemote")->setChecked(status.NetRemoteOn);
        // Assigned outright as well: setChecked signals nothing when the box already has that
        // state, so the box alone might not bring the flag into line.
        NetRemote().NetRemoteOn = status.NetRemoteOn;
        Replay().On = status.ReplayOn != 0;
        bool numeric = false;
        const int port = status.ReplayComPortText.trimmed().toInt(&numeric);
        // Anything but a whole number from 1 to 255 leaves the present port alone: " 7 " is
        // trimmed and gives 7, while an empty text, "COM7" or "256" changes nothing.
        if (numeric && port >= 1 && port <= 255) Replay().ComPort = port;
        RemoteSettingsWindow()->SetRemoteFilter(status.OnlyThisRemote != 0, status.RemoteCode);
        // The repeater port the engine restored shows.
        SoundSettingsWindow()->Refresh();
    }

    void FactoryRemoteSettings() override {
        RemoteWindow* window = RemoteSettingsWindow();
        // The object names here must match those the window gives its widgets: findChild returns
        // null for an unknown name, and the result is used at once.
        window->findChild<QCheckBox*>("chkOnlyThisRemote")->setChecked(true);
        window->findChild<QLabel*>("lblRemoteCode")->setText(kDefaultRemoteCode);
        // The sound window's factory choice; its repeater port is the engine's.
        engine::SoundModule().AutoMuteTicked = true;
        SoundSettingsWindow()->Refresh();
    }
    void FactoryRemoteKeys() override {
        // findChildren searches the whole window, so a combo box added there for another purpose
        // would also go back to its first entry.
        for (QComboBox* box : RemoteSettingsWindow()->findChildren<QComboBox*>()) box->setCurrentIndex(0);
    }

    void CloseSockets() override {
        CloseReplay();
        CloseNetRemotes();
    }
    // --- remote receivers, repeater boards and game pads ---
    void WriteRelayRepeaters(const std::string& lights) override { input::WriteRelayRepeaters(lights); }
    void ShowRelayBoardCount(int relayBoards) override {
        // One total covers both kinds: 2 USB repeaters and 1 relay board show as "3".
        Captions().RepeaterFound = QString::number(UsbRepeaterCount() + relayBoards);
    }
    void UnloadWindows() override {
        DestroySoundWindow();
        DestroyRemoteWindow();
    }
    void ReleaseGamePads() override { input::ReleaseGamePads(); }
    void CloseFTDIDevices() override {
        CloseSerialDevices();
        input::CloseFTDIDevices();
        StopDeviceThread();
    }
};

}  // namespace

void InstallInputProvider() {
    // Static because only its address is handed over, so the object has to outlive this call; a
    // repeated call passes the same object.
    static InputProvider provider;
    Provider<OperatorInput>::Install(&provider);
}

}  // namespace kaq::input
