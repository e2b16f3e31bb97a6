#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <optional>
#include <string>

#include "core/board_window.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/double_strip.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "core/soft_timer.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/bout_view.h"
#include "engine/scoreboard_view.h"
#include "engine/start_up.h"
#include "engine/time_defaults.h"
#include "settings/competition_format.h"
#include "settings/config_screen.h"
#include "settings/reset_all.h"
#include "settings/settings_provider.h"
#include "support/call_log.h"
#include "support/fake_board_window.h"
#include "support/fake_competition_sheets.h"
#include "support/mode_bout_formats.h"
#include "support/fake_double_strip.h"
#include "support/fake_ms_clock.h"
#include "support/fake_operator_input.h"
#include "support/fake_tournament_link.h"
#include "support/fake_view.h"

namespace kaq::settings::test {

using kaq::test::CallLog;

// Operator input that also answers message boxes: while one waits, each poll presses the
// button `answer` names (1 the first, 2 the second) and writes "Asked <title>" into the log.
class AnsweringInput final : public kaq::test::FakeOperatorInput {
public:
    explicit AnsweringInput(CallLog& log) : FakeOperatorInput(log), log_(log) {}
    int answer = 1;
    void PollInput() override {
        QWidget* box = OpenMessageBox();
        if (!box || !box->isVisible()) return;
        log_.push_back("Asked " + box->windowTitle().toStdString());
        box->findChild<QPushButton*>(answer == 1 ? "OKButton" : "CancelButton")->click();
    }

private:
    CallLog& log_;
};

// The settings subsystem installed as the program installs it, on fresh state, with every
// neighbour it calls recording into `calls`. The program's clock moves only when told.
class SettingsTest : public ::testing::Test {
protected:
    CallLog calls;
    kaq::test::FakeMsClock ms{1'000'000};
    kaq::test::FakeView view{calls};
    ScopedProvider<engine::ScoreboardView> viewInstalled{&view};
    kaq::test::FakeBoutWindows windows{calls};
    ScopedProvider<engine::BoutWindows> windowsInstalled{&windows};
    AnsweringInput input{calls};
    ScopedProvider<OperatorInput> inputInstalled{&input};
    kaq::test::FakeTournamentLink link{calls};
    ScopedProvider<TournamentLink> linkInstalled{&link};
    kaq::test::FakeCompetitionSheets sheets{calls, kaq::test::BoutFormatOfModeInUse};
    ScopedProvider<CompetitionSheets> sheetsInstalled{&sheets};
    kaq::test::FakeDoubleStrip doubleStrip{calls};
    ScopedProvider<DoubleStrip> doubleStripInstalled{&doubleStrip};
    kaq::test::FakeBoardWindow board{calls};
    ScopedProvider<BoardWindow> boardInstalled{&board};

    void SetUp() override {
        InstallSettingsProvider();
        Fresh();
    }
    void TearDown() override {
        Fresh();
        Provider<SettingsWindows>::Install(nullptr);
    }

    // Also called inside table loops to start each case afresh.
    void Fresh() {
        DestroyToast();
        StopMainAppTimer();
        settings::ResetAll();
        engine::BoutView() = engine::BoutViewState{};
        engine::Defaults().StripName.clear();
        engine::Defaults().StripNumberText.clear();
        engine::StartUpFiles().StripNames.clear();
        SavedStatus() = StatusRecord{};
        CompetitionData() = CompetitionFiles{};
        TheFormat().Reset();
        TheConfigScreen().Reset();
        link.on = link.keyPadVisible = link.fencingTimeConnected = false;
        link.state = LinkState::Off;
        sheets.deTableSize = 0;
        sheets.teamSheetVisible = false;
        doubleStrip.windowVisible = false;
        input.answer = 1;
        QDir(DataFolderPath()).removeRecursively();
        SetUpDataFolder();
        calls.clear();
    }

    // Moves the program's clock on and fires what fell due.
    void Advance(std::int64_t msOn) {
        ms.Advance(msOn);
        SoftTimer::ServeDue();
    }
    int Count(const std::string& call) const { return kaq::test::CountOf(calls, call); }
    CallLog CallsStarting(const std::string& prefix) const {
        CallLog found;
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0) found.push_back(c);
        return found;
    }
    // The last "ShowMatchCounters" / "ShowPLabels" the board was told: true shown, false hidden.
    std::optional<bool> LastShown(const std::string& what) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (*it == what + " on") return true;
            if (*it == what + " off") return false;
        }
        return std::nullopt;
    }
    static QString ToastShown() { return ToastWindow()->findChild<QLabel*>("lblMessage")->text(); }
};

}  // namespace kaq::settings::test
