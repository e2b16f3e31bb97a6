#pragma once
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QSlider>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/kaq_state.h"
#include "core/services.h"
#include "core/soft_timer.h"
#include "engine/bout_hooks.h"
#include "engine/bout_view.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"
#include "input/input_hooks.h"
#include "input/key_poll.h"
#include "input/remote_window.h"
#include "platform/key_state.h"
#include "input/remote_devices.h"
#include "support/fake_competition_sheets.h"
#include "support/fake_ftdi_devices.h"
#include "support/fake_ms_clock.h"
#include "support/fake_settings_windows.h"
#include "support/fake_tournament_link.h"
#include "support/qt_printers.h"

namespace kaq::input::test {

// A stand-in scoreboard with just the controls the key poll and the dispatcher reach by name:
// nine command buttons in a row with their markers, the command and volume sliders and the
// period options.
class FakeBoard : public QWidget {
public:
    FakeBoard() {
        setObjectName("FakeBoard");
        setGeometry(100, 100, 900, 300);
        for (int i = 0; i < 9; ++i) {
            auto* button = new QPushButton(this);
            button->setObjectName(QString("Command(%1)").arg(i));
            button->setGeometry(i * 100, 200, 80, 40);
            auto* marker = new QWidget(this);
            marker->setObjectName(QString("Highlight(%1)").arg(i));
            marker->hide();
        }
        auto slider = [this](const char* name) {
            auto* s = new QSlider(this);
            s->setObjectName(name);
            s->setRange(0, 10);
            return s;
        };
        slider("sldCmdSel")->setValue(4);
        slider("sldSound_Volume")->setValue(5);
        for (int i = 1; i <= 3; ++i) {
            auto* option = new QRadioButton(QString::number(i), this);
            option->setObjectName(QString("optPeriods%1").arg(i));
        }
    }
    QSlider* Selector() const { return findChild<QSlider*>("sldCmdSel"); }
    QSlider* Volume() const { return findChild<QSlider*>("sldSound_Volume"); }
    QWidget* Marker(int i) const { return findChild<QWidget*>(QString("Highlight(%1)").arg(i)); }
    // The one marker set visible, -1 for none, -2 for several.
    int Marked() const {
        int found = -1;
        for (int i = 0; i < 9; ++i)
            if (!Marker(i)->isHidden()) found = found == -1 ? i : -2;
        return found;
    }
    QPoint CommandCentre(int i) const {
        auto* b = findChild<QWidget*>(QString("Command(%1)").arg(i));
        return b->mapToGlobal(QPoint(b->width() / 2, b->height() / 2));
    }
};

// Fresh shared state, the fake board as the scoreboard, every outside operation recorded by
// name into `calls`, and the program's clock in the test's hand.
class InputTest : public ::testing::Test {
protected:
    kaq::test::FakeMsClock ms{1'000'000};
    kaq::test::FakeFtdiDevices ftdi;  // none attached: the hot-plug check never reaches the USB layer
    std::unique_ptr<FakeBoard> board;
    QStringList calls;
    std::vector<std::string> configSet;   // selected configuration options
    kaq::test::FakeSettingsWindows settings{calls};
    kaq::test::FakeCompetitionSheets sheets{calls};
    kaq::test::FakeTournamentLink link{calls};
    ScopedProvider<SettingsWindows> settingsProvider{&settings};
    ScopedProvider<CompetitionSheets> sheetsProvider{&sheets};
    ScopedProvider<TournamentLink> linkProvider{&link};

    void SetUp() override {
        ResetSharedState();
        ResetServices();
        engine::ResetBoutHooks();
        engine::ResetTimeDialogs();
        engine::BoutView() = engine::BoutViewState{};
        engine::TimeDefaults() = engine::TimeDefaultsSettings{};
        engine::Parameters() = engine::ProgramParameters{};
        ResetInputHooks();
        ResetKeyPoll();
        NetRemote() = NetRemoteState{};
        SharedTimers() = SharedTimerState{};
        platform::Keys().Clear();
        UseFtdiDevices(&ftdi);
        board = std::make_unique<FakeBoard>();
        Registered().ScoreboardForm = [this]() -> QWidget* { return board.get(); };
        Registered().PollInput = [] { PollInput(); };
        Registered().FlushKeys = [] { FlushKeys(); };
        Registered().StartMainAppTimer = [this] { Log("StartMainAppTimer"); };
        Registered().UpdatePeriodDisplay = [this] { Log("UpdatePeriodDisplay"); };
        Registered().SnapshotBoutStatus = [this] { Log("SnapshotBoutStatus"); };
        Registered().SendNetRemote = [this](int t, int p) { Log("NetRemote " + std::to_string(t) + " " + std::to_string(p)); };
        RecordHooks();
        auto& bh = engine::BoutHooksRef();
        bh.ConfigOptionSet = [this](const QString& name) { return IsSet(name.toStdString()); };
        bh.SelectConfigOption = [this](const QString& name) { SelectOption(name.toStdString()); };
    }

    void TearDown() override {
        DestroyRemoteWindow();
        UseFtdiDevices(nullptr);
        board.reset();
        ResetInputHooks();
        ResetKeyPoll();
        ResetServices();
        engine::ResetBoutHooks();
        platform::Keys().Clear();
        ResetSharedState();
    }

    void Log(const std::string& s) { calls << QString::fromStdString(s); }
    int Count(const char* s) const { return static_cast<int>(calls.count(s)); }
    bool IsSet(const std::string& name) const {
        return std::find(configSet.begin(), configSet.end(), name) != configSet.end();
    }
    // Options of one group exclude each other, as on the configuration window.
    void SelectOption(const std::string& name) {
        static const std::vector<std::vector<std::string>> groups = {
            {"opt3Periods", "opt2Periods", "optY10", "optBest2of3"}, {"optPool", "optDE", "optTeam"}};
        for (const auto& group : groups)
            if (std::find(group.begin(), group.end(), name) != group.end())
                std::erase_if(configSet, [&group](const std::string& s) {
                    return std::find(group.begin(), group.end(), s) != group.end();
                });
        configSet.push_back(name);
    }

    void RecordHooks() {
        auto& h = Hooks();
        auto rec = [this](const char* name) { return [this, name] { Log(name); }; };
        h.AddTouchLeft = rec("AddTouchLeft");
        h.AddTouchRight = rec("AddTouchRight");
        h.RemoveTouchLeft = rec("RemoveTouchLeft");
        h.RemoveTouchRight = rec("RemoveTouchRight");
        h.NextCardLeft = rec("NextCardLeft");
        h.NextCardRight = rec("NextCardRight");
        h.StartStopClock = rec("StartStopClock");
        h.ToggleMute = rec("ToggleMute");
        h.NextWeapon = rec("NextWeapon");
        h.SetPeriods = rec("SetPeriods");
        h.ToggleNonCombativity = rec("ToggleNonCombativity");
        h.ResetBout = rec("ResetBout");
        h.RunPriority = rec("RunPriority");
        h.StepMinutes = rec("StepMinutes");
        h.StepSeconds = rec("StepSeconds");
        h.AddTenSeconds = rec("AddTenSeconds");
        h.ResetClock = rec("ResetClock");
        h.ShowRestPeriod = rec("ShowRestPeriod");
        h.UpdateClock = [this] {
            Log("UpdateClock");
            auto& c = Clock();
            c.PClockElapsedMs = c.PClockMarkMs - c.TimeLeftMs;
        };
        h.SetVolume = [this](int slot, int level) { Log("SetVolume " + std::to_string(slot) + " " + std::to_string(level)); };
        h.SoundCount = [] { return 3; };
        h.PlaySound = [this](int slot) { Log("PlaySound " + std::to_string(slot)); };
        h.ShowPCardIndicators = rec("ShowPCardIndicators");
        h.ShowShotClock = [] {};
        h.FlipSides = rec("FlipSides");
        h.SelectPeriodOption = [this](int n) {
            engine::BoutView().PeriodOption = n;
            Log("SelectPeriodOption " + std::to_string(n));
        };
        h.ShowTaskbar = [this](bool show) {
            MainModule().TaskbarShown = show;
            Log(show ? "ShowTaskbar on" : "ShowTaskbar off");
        };
        h.ShowConfirm = [this](int mode) { Log("ShowConfirm " + std::to_string(mode)); };
        h.ToggleDiagnostics = rec("ToggleDiagnostics");
        h.ShowToast = [this](const QString& text, const QString&) { Log("Toast " + text.toStdString()); };
        h.ShowAutoOkMessage = [this](const QString& text, const QString& title) {
            Log("Message " + title.toStdString() + ": " + text.toStdString());
        };
        h.ShowTimeLeft = rec("ShowTimeLeft");
        h.Show5Mins = rec("Show5Mins");
        h.Show10Mins = rec("Show10Mins");
    }

    // A keyboard key pressed and let go (what the key-event filter records).
    static void Tap(int vk) {
        platform::Keys().Press(vk);
        platform::Keys().Release(vk);
    }
    // Moves the clock on and polls once.
    void PollAfter(std::int64_t msOn) {
        ms.Advance(msOn);
        PollInput();
    }
    // Polls until nothing more is pending and the last combination is dispatched.
    void Settle() {
        for (int i = 0; i < 8; ++i) PollAfter(40);
    }
};

}  // namespace kaq::input::test
