#pragma once
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board_window_provider.h"
#include "board/layout_geometry.h"
#include "board/scoreboard.h"
#include "board/scoreboard_view_provider.h"
#include "core/about.h"
#include "core/data_folder.h"
#include "core/diagnostics.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/operator_input.h"
#include "core/shutdown.h"
#include "core/soft_timer.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/engine_wiring.h"
#include "engine/priority_draw.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"
#include "engine/undo_scoresheet.h"
#include "input/key_poll.h"
#include "input/remote_devices.h"
#include "input/remote_window.h"
#include "input/reset_all.h"
#include "input/sound_window.h"
#include "platform/key_state.h"
#include "support/call_log.h"
#include "support/fake_competition_sheets.h"
#include "support/fake_ftdi_devices.h"
#include "support/fake_game_controllers.h"
#include "support/fake_ms_clock.h"
#include "support/fake_operator_input.h"
#include "support/fake_serial_ports.h"
#include "support/fake_settings_windows.h"
#include "support/fake_sound_player.h"
#include "support/fake_tournament_link.h"
#include "support/fake_view.h"
#include "support/mode_bout_formats.h"

namespace kaq::input::test {

// The scoreboard in use while a test runs: a real layout, with the command selector at 4, the
// volume at 5 and no command marked, and the controls the key poll and the dispatcher reach by
// name at hand.
class TestBoard : public board::Scoreboard {
public:
    TestBoard() : Scoreboard(*board::FindLayout("DERIZ1024x768")) {
        move(100, 100);
        Selector()->setValue(4);
        Volume()->setValue(5);
        for (int i = 0; i < 9; ++i) Marker(i)->hide();
        board::SetCurrentBoard(this);
    }
    ~TestBoard() override { board::SetCurrentBoard(nullptr); }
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

// What the operator sees change: the bout, the clock, the sound and the windows, compared with
// an earlier look.
struct BoutLook {
    int scoreLeft, scoreRight, cardLeft, cardRight, pCardLeft, pCardRight;
    Weapon weapon;
    std::optional<Side> priority;
    bool flipped, halted, soundOn, taskbarShown, boardActive, confirmShown, diagnosticsShown;
    std::int64_t timeLeftMs;
    int periods, period;
    QString toast;

    static QString ToastText() { return ToastWindow()->findChild<QLabel*>("lblMessage")->text(); }
    static BoutLook Now() {
        const auto& b = engine::Bout();
        const auto& c = engine::Clock();
        return {b.ScoreLeft,
                b.ScoreRight,
                b.CardLeft,
                b.CardRight,
                b.PCardLeft,
                b.PCardRight,
                b.Weapon,
                b.Priority,
                b.SidesFlipped,
                c.ClockHalted,
                engine::SoundModule().SoundOn,
                MainModule().TaskbarShown,
                BoardFocus().BoardActive,
                ConfirmWindow()->isVisible(),
                DiagnosticsVisible(),
                c.TimeLeftMs,
                c.PeriodCount,
                c.CurrentPeriod,
                ToastText()};
    }
    // Each change in words, in a fixed order ("score 2-1", "time 3:10", ...).
    kaq::test::CallLog ChangesSince(const BoutLook& before) const {
        QStringList out;
        auto pair = [](int l, int r) { return QString("%1-%2").arg(l).arg(r); };
        if (scoreLeft != before.scoreLeft || scoreRight != before.scoreRight)
            out << "score " + pair(scoreLeft, scoreRight);
        if (cardLeft != before.cardLeft || cardRight != before.cardRight) out << "cards " + pair(cardLeft, cardRight);
        if (pCardLeft != before.pCardLeft || pCardRight != before.pCardRight)
            out << "P-cards " + pair(pCardLeft, pCardRight);
        if (weapon != before.weapon) out << QString("weapon %1").arg(static_cast<int>(weapon));
        if (priority != before.priority) {
            out << (priority == Side::Left    ? "priority left"
                    : priority == Side::Right ? "priority right"
                                              : "no priority");
        }
        if (flipped != before.flipped) out << "sides flipped";
        if (halted != before.halted) out << (halted ? "clock halted" : "clock running");
        if (timeLeftMs != before.timeLeftMs) out << "time " + engine::MinutesSecondsText(timeLeftMs);
        if (periods != before.periods) out << QString("%1 periods").arg(periods);
        if (period != before.period) out << QString("period %1").arg(period);
        if (soundOn != before.soundOn) out << (soundOn ? "sound on" : "sound off");
        if (taskbarShown != before.taskbarShown) out << (taskbarShown ? "taskbar shown" : "taskbar hidden");
        if (boardActive != before.boardActive) out << (boardActive ? "board active" : "board inactive");
        if (confirmShown != before.confirmShown) out << QString("confirm %1").arg(Confirm().ConfirmMode);
        if (diagnosticsShown != before.diagnosticsShown) out << "diagnostics";
        if (toast != before.toast) out << "toast " + toast;
        kaq::test::CallLog changes;
        for (const QString& change : out) changes.push_back(change.toStdString());
        return changes;
    }
};

// Operator input as the tests run it: the key poll is input's own and each poll also answers
// what waits for the operator; every key and message out is written into `sent`.
class PolledInput final : public kaq::test::FakeOperatorInput {
public:
    PolledInput(kaq::test::CallLog& sent, std::function<void()> answer)
        : FakeOperatorInput(sent), answer_(std::move(answer)) {}
    void PollInput() override {
        input::PollInput();
        answer_();
    }

private:
    std::function<void()> answer_;
};

// Fresh shared state, a real board as the scoreboard, the program's clock in the test's hand,
// the sounds loaded on a recording player, and the later subsystems as recording fakes: what
// they were asked, and which of the engine's windows opened, goes into `calls`; the messages to
// network remotes and the video replay go into `sent`. A wait for the operator (a message box,
// the priority draw) is
// answered at its first poll: the box closed, the draw won by the left fencer.
class InputTest : public ::testing::Test {
protected:
    kaq::test::FakeMsClock ms{1'000'000};
    kaq::test::FakeFtdiDevices ftdi;    // none attached: the hot-plug check never reaches the USB layer
    kaq::test::FakeSerialPorts serial;  // none: no scan ever writes to the machine's ports
    kaq::test::FakeGameControllers pads;
    kaq::test::FakeSoundPlayer player;
    std::unique_ptr<TestBoard> board;
    kaq::test::CallLog calls;
    kaq::test::CallLog sent;
    kaq::test::FakeSettingsWindows settings{calls};
    kaq::test::FakeCompetitionSheets sheets{calls, kaq::test::BoutFormatOfModeInUse};
    kaq::test::FakeTournamentLink link{calls};
    PolledInput input{sent, [this] { AnswerWhatWaits(); }};
    ScopedProvider<SettingsWindows> settingsProvider{&settings};
    ScopedProvider<OperatorInput> inputProvider{&input};
    ScopedProvider<CompetitionSheets> sheetsProvider{&sheets};
    ScopedProvider<TournamentLink> linkProvider{&link};
    kaq::test::FakeBoutWindows windows{calls};
    ScopedProvider<engine::BoutWindows> windowsProvider{&windows};
    // The board's own view, as the program installs it; with no scoreboard made current it
    // draws nothing and sends what the board sends.
    board::ScoreboardViewProvider view;
    ScopedProvider<engine::ScoreboardView> viewProvider{&view};
    board::BoardWindowProvider boardWindow;
    ScopedProvider<kaq::BoardWindow> boardWindowProvider{&boardWindow};

    void SetUp() override {
        input::ResetAll();
        engine::SoundModule() = engine::SoundModuleState{};
        LoadSounds();
        platform::Keys().Clear();
        UseFtdiDevices(&ftdi);
        UseSerialPorts(&serial);
        UseGameControllers(&pads);
        StopMainAppTimer();
        board = std::make_unique<TestBoard>();
    }

    void TearDown() override {
        DestroyRemoteWindow();
        DestroySoundWindow();
        DestroyToast();
        DestroyShutdownWindows();
        DestroyAboutWindows();
        DestroyDiagnosticsWindow();
        input::ResetAll();
        UseFtdiDevices(nullptr);
        UseSerialPorts(nullptr);
        UseGameControllers(nullptr);
        board.reset();
        platform::Keys().Clear();
        input::ResetAll();
        engine::SoundModule() = engine::SoundModuleState{};
    }

    // The default sounds in every slot, played on the recording player.
    void LoadSounds() {
        engine::InitSound(&player);
        const QString folder = SoundsFolderPath();
        engine::WriteDefaultSounds(folder);
        const auto& names = engine::DefaultSoundFiles();
        for (int slot = 0; slot < static_cast<int>(names.size()); ++slot)
            engine::LoadSlotSound(slot, folder + names[slot]);
        player.calls.clear();
    }
    // The player's sound of a slot.
    static int PlayerSound(int slot) { return engine::SoundModule().Sounds[engine::SlotBuffer(slot)].Buffer; }
    int Plays(int slot) const {
        const std::string play = "play " + std::to_string(PlayerSound(slot)) + " once";
        return static_cast<int>(std::count(player.calls.begin(), player.calls.end(), play));
    }

    void AnswerWhatWaits() {
        if (QWidget* box = OpenMessageBox()) {
            const QString text = box->findChild<QLabel*>("lblMessage")->text();
            calls.push_back(("message " + box->windowTitle() + ": " + text).toStdString());
            box->close();
        }
        if (engine::PriorityDraw().Visible && !engine::PriorityDraw().PendingSide) {
            engine::PriorityPickLeft();
            ms.Advance(engine::kPickDecisionMs);
        }
    }

    // A log's entries one after another, with "|" between them.
    static std::string Joined(const kaq::test::CallLog& log) {
        std::string out;
        for (const auto& entry : log) out += (out.empty() ? "" : "|") + entry;
        return out;
    }
    static kaq::test::CallLog Both(kaq::test::CallLog first, const kaq::test::CallLog& then) {
        first.insert(first.end(), then.begin(), then.end());
        return first;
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
