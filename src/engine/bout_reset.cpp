#include "engine/bout_reset.h"

#include "core/competition_sheets.h"
#include "core/double_strip.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/settings_windows.h"
#include "core/tournament_link.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_view.h"
#include "engine/bout_windows.h"
#include "engine/lamp_timers.h"
#include "engine/priority_draw.h"
#include "engine/scoreboard_view.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"

namespace kaq::engine {
namespace {

QString TwoDigits(std::int64_t v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

void ClockToPeriodLength() {
    auto& clock = Clock();
    const int secs = Parameters().PeriodLengthSecs;
    clock.ClockResetSecs = secs;
    clock.ClockMins = secs / 60;
    clock.ClockSecs = secs % 60;
    clock.TimeLeftMs = clock.TimeLeftAtStartMs = clock.PClockMarkMs = 1000LL * secs;
    clock.HaltHistory[0][0] = 1;
    clock.HaltHistory[1][0] = static_cast<std::int32_t>(clock.TimeLeftMs);
    clock.HaltHistory[1][1] = static_cast<std::int32_t>(clock.PClockMarkMs);
}

void ShotClockAtRest() {
    auto& view = BoutView();
    view.NonCombatBorder = kDarkGrey;
    view.ShotClockVisible = false;
    view.ShotClockColour = kWhite;
    view.LogoVisible = true;
    Clock().PClockState = 0;
    View().ShowShotClock();
}

void StoreCardsNone() {
    auto& bout = Bout();
    auto& view = BoutView();
    bout.CardLeft = bout.CardRight = 0;
    view.CardLeftColour = view.CardRightColour = kCardNone;
    View().ShowCards();
}

// The board of a new bout; for a bout `arriving` whole, without a word to the link (and without
// scoring an épée touch of the earlier bout still lit).
void ClearBoard(bool arriving) {
    auto& clock = Clock();
    auto& bout = Bout();
    auto& view = BoutView();
    LampState& lamps = Lamps();

    OneShotTimer& wait = LampTimers().TimeExpWait;
    wait.On = false;
    wait.Armed = false;
    SetScoringDisarmed(false);

    lamps.PeriodTimeUp = false;
    clock.BoutOver = false;
    clock.TimeUpDecided = false;
    clock.PriorityMinute = false;
    clock.PClockElapsedMs = 0;
    ClockToPeriodLength();
    ShowClockCaptions(ClockCaptionsFor(clock.TimeLeftMs, clock.TimeExpired, false));
    if (!arriving) RaiseBoutChange({BoutPart::Stopwatch});

    StoreCardsNone();
    // A touch of the earlier bout still lit is not scored into the bout arriving.
    if (arriving)
        PutLampsOut();
    else
        ResetLights();
    ForgetDoubleVerdict();
    PriorityDraw().Visible = false;
    Windows().HidePriorityWindow();

    bout.Priority.reset();
    bout.PCardLeft = bout.PCardRight = 0;
    // A P-card left pending by the previous bout must not be "undone" into this one.
    bout.PCardUndoPending = false;
    view.NonCombatCaption = "P Card";
    ShotClockAtRest();
    View().ShowPCardIndicators();
    view.PriorityLeftColour = view.PriorityRightColour = kDarkGrey;
    View().ShowPriorityMarks();

    bout.BestOf3MatchEnded = false;
    clock.HalfTimeBreakDone = false;
    clock.TimeExpired = false;

    bout.ScoreLeft = bout.ScoreRight = 0;
    bout.MatchLeft = bout.MatchRight = 0;
    View().ShowScores();

    clock.CurrentPeriod = 1;
    bout.BestOf3Match = 1;
    bout.BestOf3WinsLeft = bout.BestOf3WinsRight = 0;

    const FormatOptions format = Settings().Format();
    if (format.Kind == FormatKind::DirectElimination && format.De == DeFormat::BestOf3) view.PeriodOption = 1;
    SetPeriods();
    view.PeriodOptionColours = {kWhite, kDarkGrey, kDarkGrey};
    View().ShowPeriodOptions();
    StopNextFlasher();
}

}  // namespace

void StartRelayBout() {
    auto& clock = Clock();
    auto& bout = Bout();

    clock.PriorityMinute = false;
    ClockToPeriodLength();
    ShowClockCaptions({QString::number(clock.ClockMins), ":", TwoDigits(clock.ClockSecs)});

    StoreCardsNone();
    ResetLights();
    clock.CurrentPeriod = 0;
    bout.BestOf3Match = 1;
    bout.BestOf3WinsLeft = bout.BestOf3WinsRight = 0;

    StopNextFlasher();
    ShotClockAtRest();
    OneShotTimer& lampReset = LampTimers().LampReset;
    lampReset.Expired = true;
    lampReset.Armed = false;
    lampReset.On = false;
    RaiseWholeBoard();
}

void ResetBout() {
    const auto& focus = BoardFocus();
    auto& bout = Bout();
    if (!Clock().ClockHalted) return;
    if (!focus.BoardActive && !focus.Flags.SheetOpen && !bout.BestOf3MatchEnded && !focus.Flags.TimeDialogOpen) return;

    const bool singleBout = Competition().CompetitionMode == CompetitionMode::SingleBout;
    // A competition reset before the bout is over changes nothing at all: the board stays as it
    // is (flipped or not) and the undo copy of the last real reset stays for a sheet's Back.
    if (!singleBout && !bout.NextFlasherOn) return;

    Settings().StopAutoEndTimer();
    if (bout.SidesFlipped) FlipSides();
    SaveStatus("undo");

    if (View().CrawlRunning()) View().HideUpNextFrame();
    LetWindowsCatchUp();

    if (singleBout) {
        if (bout.UnresetAvailable && !Link().On()) {
            LoadStatus("unreset");
            Competition().CompetitionMode = CompetitionMode::SingleBout;
            bout.UnresetAvailable = false;
            BoutView().PeriodOptionEnabled = {true, true, true};
            View().ShowPeriodOptions();
            SnapshotBoutStatus();
            return;
        }
        SaveStatus("unreset");
        ClearBoutState();
        bout.UnresetAvailable = true;
        View().ShowFencers(0, 0);
        RaiseBoutChange({BoutPart::Flags, BoutPart::Lamps, BoutPart::Clock, BoutPart::PCards, BoutPart::Names});
    } else {
        // The sheet in use moves the board on (a team match to its next relay bout) and answers.
        // The crash copy keeps the bout just over until the status that records it is saved: a
        // crash meanwhile brings the bout back over, never a cleared board beside a bout still
        // open.
        const SnapshotHold hold;
        Sheets().AnswerBoutReset();
    }

    if (bout.SidesFlipped) FlipSides();
    SaveStatus("status");
    // The crash copy must hold the new board: a crash now must not bring the last bout back.
    SnapshotBoutStatus();
    RaiseBoutChange({BoutPart::Report});
    if (singleBout && !Link().On()) DoubleStripLink().Offer();
}

void ClearBoutState() {
    ClearBoard(false);
}

void LoadArrivingBout() {
    // A running clock stops without the halt's sound and reports: the new bout's clock starts at
    // its period length.
    auto& clock = Clock();
    if (!clock.ClockHalted) {
        clock.ClockHalted = true;
        clock.ClockStartMs = 0;
        BoutView().StartCaption = "Start";
        BoutView().DigitColour = kHaltedDigits;
    }
    ClearBoard(true);
    RaiseWholeBoard();
    SnapshotBoutStatus();
}

}  // namespace kaq::engine
