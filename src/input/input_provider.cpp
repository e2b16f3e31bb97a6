#include "input/input_provider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "core/operator_input.h"
#include "core/status_record.h"
#include "engine/start_up.h"
#include "input/key_poll.h"
#include "input/net_remote.h"
#include "input/remote_devices.h"
#include "input/remote_window.h"
#include "input/replay_feed.h"

namespace kaq::input {
namespace {

class InputProvider final : public OperatorInput {
public:
    void PollInput() override { input::PollInput(); }
    void SendKey(int vk) override { input::SendKey(vk, true); }
    void ToggleScoreSheet() override { input::ToggleScoreSheet(); }

    void SendNetRemote(NetRemoteMessage kind, int param) override { input::SendNetRemote(kind, param); }
    void SendReplayData(ReplayMessage kind) override { input::SendReplayData(kind); }

    void SetStripPorts(int stripNumber) override { input::SetStripPorts(stripNumber); }
    void KeepRemoteListener() override { RestartRemoteListener(FindFreeRemoteSocket()); }

    void LoadRemoteSettings() override {
        LoadRemoteCodes();
        RemoteSettingsWindow();
    }
    void StartUp() override {
        StartNetRemotes();
        ApplyReplaySettings(engine::StartUpFiles().SoundSettings);
        ScanDevices();
    }
    void OpenReplayPort() override { input::OpenReplayPort(); }
    bool ScoringRemoteCodesLoaded() override { return RemoteCodes().ScoringRemoteCodesLoaded; }
    bool ReplayRemoteCodesLoaded() override { return RemoteCodes().ReplayRemoteCodesLoaded; }

    void CaptureStatus(StatusRecord& status) override {
        status.NetRemoteOn = NetRemote().NetRemoteOn;
        status.ReplayOn = Replay().On ? 1 : 0;
        status.ReplayComPortText = QString::number(Replay().ComPort);
    }
    void RestoreStatus(const StatusRecord& status) override {
        // The box's click handling tells a remote in control its new answer.
        RemoteSettingsWindow()->findChild<QCheckBox*>("chkNetRemote")->setChecked(status.NetRemoteOn);
        NetRemote().NetRemoteOn = status.NetRemoteOn;
        Replay().On = status.ReplayOn != 0;
        bool numeric = false;
        const int port = status.ReplayComPortText.trimmed().toInt(&numeric);
        if (numeric && port >= 1 && port <= 255) Replay().ComPort = port;
    }

    void FactoryRemoteSettings() override {
        RemoteWindow* window = RemoteSettingsWindow();
        window->findChild<QCheckBox*>("chkOnlyThisRemote")->setChecked(true);
        window->findChild<QLabel*>("lblRemoteCode")->setText(kDefaultRemoteCode);
    }
    void FactoryRemoteKeys() override {
        for (QComboBox* box : RemoteSettingsWindow()->findChildren<QComboBox*>()) box->setCurrentIndex(0);
    }

    void CloseSockets() override {
        CloseReplay();
        CloseNetRemotes();
    }
};

}  // namespace

void InstallInputProvider() {
    static InputProvider provider;
    Provider<OperatorInput>::Install(&provider);
}

}  // namespace kaq::input
