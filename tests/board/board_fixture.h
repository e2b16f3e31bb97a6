#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "board/board_actions.h"
#include "board/board_procedures.h"
#include "board/board_widgets.h"
#include "board/scoreboard.h"
#include "core/kaq_state.h"
#include "core/services.h"
#include "engine/bout_hooks.h"
#include "engine/bout_view.h"
#include "support/fake_settings_windows.h"
#include "support/qt_printers.h"

namespace kaq::board::test {

// A scoreboard of one layout made current, with fresh shared state and every board action
// recording what it was asked to do, the settings windows' among them.
class BoardTest : public ::testing::Test {
protected:
    QStringList calls;
    kaq::test::FakeSettingsWindows settings{calls};
    ScopedProvider<SettingsWindows> settingsProvider{&settings};

    void SetUp() override { MakeBoard("DERIZ1920x1080"); }
    void TearDown() override {
        SetCurrentBoard(nullptr);
        board.reset();
        ResetBoardActions();
        ResetServices();
        engine::ResetBoutHooks();
        engine::BoutView() = engine::BoutViewState{};
        ResetSharedState();
        FencerDisplay() = FencerDisplayState{};
        UpNext() = UpNextState{};
    }

    void MakeBoard(const QString& layout) {
        SetCurrentBoard(nullptr);
        board.reset();
        ResetSharedState();
        ResetBoardActions();
        ResetServices();
        engine::ResetBoutHooks();
        engine::BoutView() = engine::BoutViewState{};
        calls.clear();
        auto& a = BoardActions();
        a.SendNetRemote = [this](int type, int param) { calls << QString("net %1 %2").arg(type).arg(param); };
        a.SendReplayData = [this](int type) { calls << QString("replay %1").arg(type); };
        Registered().SnapshotBoutStatus = [this] { calls << "snapshot"; };
        a.SendCyranoInfo = [this](char kind) { calls << QString("cyrano %1").arg(kind); };
        board.reset(CreateScoreboard(layout));
        ASSERT_NE(board, nullptr);
        SetCurrentBoard(board.get());
    }

    BoardLabel* L(const char* name) const { return board->Label(name); }
    bool Shown(const char* name) const {
        auto* w = qobject_cast<QWidget*>(board->Control(name));
        return w && w->isVisibleTo(board.get());
    }

    std::unique_ptr<Scoreboard> board;
};

}  // namespace kaq::board::test
