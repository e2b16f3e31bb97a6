#pragma once
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "engine/box_transport.h"
#include "input/device_thread.h"
#include "input/ftdi_remotes.h"
#include "input/input_fixture.h"
#include "input/remote_devices.h"
#include "input/remote_window.h"
#include "support/fake_hid.h"

namespace kaq::input::test {

// The remote receivers, repeater boards and game pads on fake buses, with the board active, the
// clock halted and the remote window answering to every transmitter.
class DevicesTest : public InputTest {
protected:
    kaq::test::FakeHidBus hid;

    void SetUp() override {
        InputTest::SetUp();
        engine::SetHidBus(&hid);
        BoardFocus().BoardActive = true;
        engine::Clock().ClockHalted = true;
        // The remote window as a first start makes it: no key assigned.
        QFile::remove(DataFolderPath() + kRemoteSettingsFile);
        DestroyRemoteWindow();
        RemoteSettingsWindow()->SetRemoteFilter(false, kDefaultRemoteCode);
        ClearKeysSent();
    }
    void TearDown() override {
        input::ResetAll();
        engine::ResetBoxLink();
        engine::SetHidBus(nullptr);
        InputTest::TearDown();
    }

    // The receivers and boards plugged in now, opened as the program opens them.
    void Scan() {
        ScanDevices();
        FinishDeviceScan();
    }
    // The scoring box's scan, which opens the HID relay boards.
    void OpenRelayBoards() { engine::OpenScoringDevice(); }

    // Bytes arrive at a receiver; then one poll of the receivers.
    void Receive(const std::shared_ptr<kaq::test::FakeFtdiDeviceState>& receiver, const std::string& bytes) {
        receiver->Receive(bytes);
        PollRemoteReceivers();
    }
    // The message of transmitter `code` for `key`.
    static std::string Message(const std::string& key, const std::string& code = "6E") {
        return "N" + code + "00" + key;
    }

    // The synthetic keys and score-sheet toggles sent since the last look.
    kaq::test::CallLog KeysSent() {
        kaq::test::CallLog keys;
        for (const std::string& s : sent)
            if (s.rfind("SendKey ", 0) == 0 || s == "ToggleScoreSheet") keys.push_back(s);
        sent.clear();
        return keys;
    }
    void ClearKeysSent() { sent.clear(); }

    static void Assign(int key, int item) {
        RemoteSettingsWindow()->findChild<QComboBox*>(QString("cboRemotekey(%1)").arg(key))->setCurrentIndex(item);
    }
};

}  // namespace kaq::input::test
