/*
 * Hooks the input code into the shared service table by replacing its function objects. Where an
 * entry already has work to do, that function is copied into the new lambda and runs first, with
 * the remote part after it. Those entries are called without a test, so they must be filled before
 * this runs, and a second run would wrap them again.
 */
#include "input/register_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "core/services.h"
#include "input/key_poll.h"
#include "input/remote_window.h"

namespace kaq::input {

void RegisterInput() {
    Services& services = Registered();
    services.PollInput = [] { PollInput(); };

    auto loadWindows = services.LoadSettingsWindows;
    services.LoadSettingsWindows = [loadWindows] {
        loadWindows();
        LoadRemoteCodes();
        // Called for its side effect: the first look-up creates the window and reads its settings
        // file.
        RemoteSettingsWindow();
    };
    auto found = services.StartUpFound;
    services.StartUpFound = [found] {
        StartUpFindings findings = found();
        findings.ScoringRemoteCodesLoaded = RemoteCodes().ScoringRemoteCodesLoaded;
        findings.ReplayRemoteCodesLoaded = RemoteCodes().ReplayRemoteCodesLoaded;
        return findings;
    };
    auto factoryInput = services.FactoryInputSettings;
    services.FactoryInputSettings = [factoryInput] {
        factoryInput();
        RemoteWindow* window = RemoteSettingsWindow();
        window->findChild<QCheckBox*>("chkOnlyThisRemote")->setChecked(true);
        window->findChild<QLabel*>("lblRemoteCode")->setText(kDefaultRemoteCode);
    };
    services.FactoryRemoteKeys = [] {
        for (QComboBox* box : RemoteSettingsWindow()->findChildren<QComboBox*>()) box->setCurrentIndex(0);
    };
}

}  // namespace kaq::input
