#include "input/input_provider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "core/operator_input.h"
#include "core/status_record.h"
#include "engine/sounds.h"
#include "input/device_thread.h"
#include "input/ftdi_remotes.h"
#include "input/game_pads.h"
#include "input/key_poll.h"
#include "input/remote_devices.h"
#include "input/remote_window.h"
#include "input/repeater_boards.h"
#include "input/serial_remotes.h"
#include "input/sound_settings.h"
#include "input/sound_window.h"

namespace kaq::input {
namespace {

class InputProvider final : public OperatorInput {
public:
    void PollInput() override { input::PollInput(); }
    void SendKey(int vk) override { input::SendKey(vk, true); }
    void ToggleScoreSheet() override { input::ToggleScoreSheet(); }

    void LoadRemoteSettings() override {
        LoadRemoteCodes();
        RemoteSettingsWindow();
        LoadSoundSettingsWindow();
    }
    bool ScoringRemoteCodesLoaded() override { return RemoteCodes().ScoringRemoteCodesLoaded; }
    bool ReplayRemoteCodesLoaded() override { return RemoteCodes().ReplayRemoteCodesLoaded; }

    void FactoryRemoteSettings() override {
        RemoteWindow* window = RemoteSettingsWindow();
        window->findChild<QCheckBox*>("chkOnlyThisRemote")->setChecked(true);
        window->findChild<QLabel*>("lblRemoteCode")->setText(kDefaultRemoteCode);
        // The sound window's factory choice; its repeater port is the engine's.
        engine::SoundModule().AutoMuteTicked = true;
        SoundSettingsWindow()->Refresh();
    }
    void FactoryRemoteKeys() override {
        for (QComboBox* box : RemoteSettingsWindow()->findChildren<QComboBox*>()) box->setCurrentIndex(0);
    }

    // --- remote receivers, repeater boards and game pads ---
    void WriteRelayRepeaters(const std::string& lights) override { input::WriteRelayRepeaters(lights); }
    void ShowRelayBoardCount(int relayBoards) override {
        Captions().RepeaterFound = QString::number(UsbRepeaterCount() + relayBoards);
    }
    void StartUp() override {
        ApplySoundScreenSettings();
        SoundSettingsWindow()->Refresh();
        ScanDevices();
    }
    void RescanGamePads() override { input::RescanGamePads(); }
    void CaptureStatus(StatusRecord& status) override {
        RemoteWindow* window = RemoteSettingsWindow();
        status.OnlyThisRemote = window->OnlyThisRemote() ? 1 : 0;
        status.RemoteCode = window->RemoteCode();
    }
    void RestoreStatus(const StatusRecord& status) override {
        RemoteSettingsWindow()->SetRemoteFilter(status.OnlyThisRemote != 0, status.RemoteCode);
        // The repeater port the engine restored shows.
        SoundSettingsWindow()->Refresh();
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
    static InputProvider provider;
    Provider<OperatorInput>::Install(&provider);
}

}  // namespace kaq::input
