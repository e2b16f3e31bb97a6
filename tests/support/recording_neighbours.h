#pragma once

#include "core/provider.h"
#include "support/call_log.h"
#include "support/fake_operator_input.h"
#include "support/fake_settings_windows.h"
#include "support/fake_tournament_link.h"
#include "support/fake_view.h"

namespace kaq::test {

// The engine's neighbours as recording fakes, installed for as long as the object lives: the
// view and the board's windows, the remotes, the tournament link and the settings windows, each
// writing what it was asked into `calls`.
struct RecordingNeighbours {
    CallLog calls;
    FakeView view{calls};
    ScopedProvider<engine::ScoreboardView> viewInstalled{&view};
    FakeBoutWindows windows{calls};
    ScopedProvider<engine::BoutWindows> windowsInstalled{&windows};
    FakeOperatorInput input{calls};
    ScopedProvider<OperatorInput> inputInstalled{&input};
    FakeTournamentLink link{calls};
    ScopedProvider<TournamentLink> linkInstalled{&link};
    FakeSettingsWindows settings{calls};
    ScopedProvider<SettingsWindows> settingsInstalled{&settings};
};

}  // namespace kaq::test
