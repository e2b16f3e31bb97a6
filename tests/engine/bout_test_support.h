#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/box_transport.h"
#include "engine/lamp_timers.h"
#include "engine/priority_draw.h"
#include "engine/reset_all.h"
#include "engine/sample_processing.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"
#include "support/fake_board_window.h"
#include "support/fake_competition_sheets.h"
#include "support/fake_double_strip.h"
#include "support/fake_ms_clock.h"
#include "support/mode_bout_formats.h"
#include "support/recording_neighbours.h"
#include "support/slot_sounds.h"
#include "support/snapshot_on_disk.h"

namespace kaq::engine::test {

using kaq::test::SnapshotOnDisk;

// The bout engine registered as at start-up, on fresh state, with every neighbour recording
// into `calls` what it was asked to do: the view and the board's windows, the remotes, the
// tournament link, the settings windows, the competition sheets, the double strip and the
// sound slots. Time runs only when the test moves the sample clock.
class BoutEngineTest : public ::testing::Test, protected kaq::test::RecordingNeighbours {
protected:
    kaq::test::FakeMsClock ms{1'000'000};
    kaq::test::FakeCompetitionSheets sheets{calls, kaq::test::BoutFormatOfModeInUse};
    ScopedProvider<CompetitionSheets> sheetsInstalled{&sheets};
    kaq::test::FakeDoubleStrip doubleStrip{calls};
    ScopedProvider<DoubleStrip> doubleStripInstalled{&doubleStrip};
    kaq::test::SlotSounds sounds{calls};
    bool& cyranoOn = link.on;
    kaq::test::FakeBoardWindow board{calls};
    ScopedProvider<BoardWindow> boardInstalled{&board};

    void SetUp() override { Fresh(); }
    void TearDown() override {
        DestroyToast();
        engine::ResetAll();
    }

    // Also called inside table loops to start each case afresh.
    void Fresh() {
        link.on = link.protocolOn = false;
        link.state = LinkState::Off;
        settings.autoEnd = false;
        settings.SetFormat(FormatOptions{});
        sheets.boutsToGo = 0;
        doubleStrip.linkActive = doubleStrip.serving = false;
        view.crawlRunning = view.upNextOpening = false;
        SoundModule().SoundOn = true;
        DestroyToast();
        engine::ResetAll();
        EmptyDataFolder();
        calls.clear();
    }

    void Log(std::string s) { calls.push_back(std::move(s)); }
    // The text of the operator's notice, empty when none was shown.
    static QString ToastShown() { return ToastWindow()->findChild<QLabel*>("lblMessage")->text(); }

    // The engine writes its status files and the crash-recovery snapshot into the data folder:
    // each case starts with it empty.
    static void EmptyDataFolder() {
        QDir(DataFolderPath()).removeRecursively();
        SetUpDataFolder();
    }
    static bool DataFileExists(const QString& name) { return QFile::exists(DataFolderPath() + name); }

    // A competition bout with the up-next panel in the given state; its opening and hiding are
    // logged as "OpenUpNextFrame" and "HideUpNextFrame".
    void ArrangeUpNext(CompetitionMode mode, BoutType boutType, int teamBout, bool crawl, bool opening, int left,
                       int right) {
        Competition().CompetitionMode = mode;
        Competition().BoutType = boutType;
        Competition().TeamBout = teamBout;
        view.crawlRunning = crawl;
        view.upNextOpening = opening;
        Bout().ScoreLeft = left;
        Bout().ScoreRight = right;
    }
    int Count(const std::string& s) const { return static_cast<int>(std::count(calls.begin(), calls.end(), s)); }

    // Moves the scoring box's sample clock on by `msOn` and runs one clock tick.
    void Tick(std::int64_t msOn) {
        Clock().SampleClock += 2 * msOn;
        UpdateClock();
    }
    // Runs the clock for `msOn` in ticks of at most `step` ms.
    void RunFor(std::int64_t msOn, std::int64_t step = 50) {
        for (std::int64_t done = 0; done < msOn; done += step) Tick(std::min(step, msOn - done));
    }
    void SetTime(std::int64_t msLeft) {
        auto& c = Clock();
        c.TimeLeftMs = c.TimeLeftAtStartMs = msLeft;
        c.ClockMins = static_cast<int>(msLeft / 60000);
        c.ClockSecs = static_cast<int>((msLeft / 1000) % 60);
    }
    QString ClockShown() const {
        const auto& v = BoutView();
        return v.MinsText + v.ColonText + v.SecsText;
    }
};

}  // namespace kaq::engine::test
