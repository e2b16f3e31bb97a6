#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/reset_all.h"
#include "board/scoreboard.h"
#include "board/scoreboard_view_provider.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "engine/bout_view.h"
#include "support/call_log.h"
#include "support/fake_competition_sheets.h"
#include "support/mode_bout_formats.h"
#include "support/fake_operator_input.h"
#include "support/fake_settings_windows.h"
#include "support/fake_tournament_link.h"
#include "support/snapshot_on_disk.h"

namespace kaq::board::test {

// A scoreboard of one layout made current and drawn by the engine's view, with fresh shared
// state, and the later subsystems as fakes that record what the board asked of them.
class BoardTest : public ::testing::Test {
protected:
    kaq::test::CallLog calls;
    kaq::test::FakeSettingsWindows settings{calls};
    kaq::test::FakeOperatorInput input{calls};
    kaq::test::FakeTournamentLink link{calls};
    // Each mode's bout as its sheet answers in the program.
    kaq::test::FakeCompetitionSheets sheets{calls, kaq::test::BoutFormatOfModeInUse};
    ScopedProvider<SettingsWindows> settingsProvider{&settings};
    ScopedProvider<OperatorInput> inputProvider{&input};
    ScopedProvider<TournamentLink> linkProvider{&link};
    ScopedProvider<CompetitionSheets> sheetsProvider{&sheets};
    // The bout operations a click calls draw through the board's own view, as in the program.
    ScoreboardViewProvider view;
    ScopedProvider<engine::ScoreboardView> viewProvider{&view};

    void SetUp() override { MakeBoard("DERIZ1920x1080"); }
    void TearDown() override {
        SetCurrentBoard(nullptr);
        board.reset();
        StopMainAppTimer();
        board::ResetAll();
    }

    void MakeBoard(const QString& layout) {
        SetCurrentBoard(nullptr);
        board.reset();
        StopMainAppTimer();
        board::ResetAll();
        calls.clear();
        kaq::test::ForgetSnapshot();
        board.reset(CreateScoreboard(layout));
        ASSERT_NE(board, nullptr);
        SetCurrentBoard(board.get());
    }

    BoardLabel* L(const char* name) const { return board->Label(name); }
    bool Shown(const char* name) const {
        auto* w = qobject_cast<QWidget*>(board->Control(name));
        return w && w->isVisibleTo(board.get());
    }

    bool Called(const std::string& call) const { return kaq::test::CountOf(calls, call) > 0; }

    std::unique_ptr<Scoreboard> board;
};

}  // namespace kaq::board::test
