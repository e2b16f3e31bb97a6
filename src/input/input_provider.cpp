#include "input/input_provider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "core/operator_input.h"
#include "input/key_poll.h"
#include "input/remote_window.h"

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
    }
    bool ScoringRemoteCodesLoaded() override { return RemoteCodes().ScoringRemoteCodesLoaded; }
    bool ReplayRemoteCodesLoaded() override { return RemoteCodes().ReplayRemoteCodesLoaded; }

    void FactoryRemoteSettings() override {
        RemoteWindow* window = RemoteSettingsWindow();
        window->findChild<QCheckBox*>("chkOnlyThisRemote")->setChecked(true);
        window->findChild<QLabel*>("lblRemoteCode")->setText(kDefaultRemoteCode);
    }
    void FactoryRemoteKeys() override {
        for (QComboBox* box : RemoteSettingsWindow()->findChildren<QComboBox*>()) box->setCurrentIndex(0);
    }
};

}  // namespace

void InstallInputProvider() {
    static InputProvider provider;
    Provider<OperatorInput>::Install(&provider);
}

}  // namespace kaq::input
