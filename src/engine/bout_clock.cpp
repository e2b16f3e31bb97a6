/*
 * Counts the bout's time down from the scoring box's sample clock and drives what follows from it:
 * captions, P-clock, time-up, breaks and resets. UpdateClock runs the tick; it works on the state
 * behind Clock() and Bout(), puts texts and colours into BoutView(), has View() redraw them and
 * reports changes through RaiseBoutChange. A run is measured from the two values a start and a
 * halt leave behind, TimeLeftAtStartMs and ClockStartMs, so halts of a running clock go through
 * HaltClockBranch. Resets set the time left, the start base and the P-clock mark together.
 */
#include "engine/bout_clock.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/weapon_timings.h"

#include <algorithm>

#include "core/board_window.h"
#include "core/double_strip.h"
#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "core/tournament_link.h"
#include "engine/bout_end.h"
#include "engine/bout_view.h"
#include "engine/box_transport.h"
#include "engine/clock_rules.h"
#include "engine/clock_steps.h"
#include "engine/lamp_timers.h"
#include "engine/p_clock.h"
#include "engine/scoreboard_view.h"
#include "engine/sounds.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"

namespace kaq::engine {
namespace {

// Last row of HaltHistory that is written. Once the count reaches it, further halts overwrite this
// row and stay inside the array.
constexpr int kMaxHaltRow = 1023;

QString TwoDigits(std::int64_t v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Never negative, so the P-clock texts and the comparison with the period's time can use it
// directly.
std::int64_t PClockToGo() {
    return std::max<std::int64_t>(0, PClockRemainingMs());
}

// Whole minutes and seconds, rounded down: 125300 ms gives 2 and 5. HaltClockBranch later reads
// these fields to decide whether to show hundredths.
void SetMinsSecs(std::int64_t timeLeftMs) {
    auto& clock = Clock();
    clock.ClockMins = static_cast<int>(timeLeftMs / 1000 / 60);
    clock.ClockSecs = static_cast<int>((timeLeftMs / 1000) % 60);
}

// Starts the break once the score calls for it. StartPeriodBreak sets HalfTimeBreakDone, which
// keeps the next tick from starting it again while the score still qualifies. The sabre test
// doubles the score to stay in whole numbers: with three periods 2 * 8 = 16 reaches 15, while 2 *
// 7 = 14 does not.
void HalfTimeBreakTest() {
    const auto& clock = Clock();
    const auto& bout = Bout();
    if (clock.HalfTimeBreakDone || !ClockRulesInUse().HalfTimeBreak) return;
    const int top = std::max(bout.ScoreLeft, bout.ScoreRight);
    bool start = false;
    if (bout.Weapon == Weapon::Sabre) {
        // 2.5 touches per period: 8 of 15 in three periods, 5 of 10 in two.
        if (clock.CurrentPeriod == 1 && clock.PeriodCount > 1) start = 2 * top >= 5 * clock.PeriodCount;
    } else if (Settings().Format().De == DeFormat::Youth10 && clock.CurrentPeriod == 1) {
        start = bout.ScoreLeft == 5 || bout.ScoreRight == 5;
    }
    if (start) StartPeriodBreak();
}

// Ends the current match at five touches, when the bout is over, or on a lead in the priority
// minute. BestOf3MatchEnded, set by EndBestOf3Match, keeps later ticks from closing the same match
// twice.
void BestOf3Test() {
    const auto& clock = Clock();
    const auto& bout = Bout();
    if (bout.BestOf3MatchEnded || !ClockRulesInUse().BestOf3Matches) return;
    const bool over = bout.ScoreLeft == 5 || bout.ScoreRight == 5 || clock.BoutOver ||
                      (clock.PriorityMinute && bout.ScoreLeft != bout.ScoreRight);
    if (!over) return;
    HaltRunningClock();
    EndBestOf3Match();
}

// The score below which both fencers must be for the panel to close. A relay's target is 5 touches
// per bout, so this is two short of it: bout 4 runs to 20 and gives 18. The 0 for other formats
// means that no score lies below it.
int UpNextThreshold() {
    const auto& comp = Competition();
    if (comp.CompetitionMode == CompetitionMode::Pool || comp.BoutType == BoutType::TeamNineBouts) return 3;
    if (comp.BoutType == BoutType::TeamRelay) return 5 * comp.TeamBout - 2;
    return 0;
}

// Opens the panel in the last minute, unless a double-strip link is active or being served, and
// hides it once the crawl runs and UpNextShouldClose holds, for instance after time was put back.
void UpNextStep() {
    if (!UpNextApplies()) return;
    const bool crawl = View().CrawlRunning();
    if (!View().UpNextOpening() && !crawl && Clock().TimeLeftMs < kUpNextMs) {
        if (!DoubleStripLink().LinkActive() && !DoubleStripLink().Serving()) View().OpenUpNextFrame();
    } else if (crawl && UpNextShouldClose()) {
        View().HideUpNextFrame();
    }
}

// `hadTimeLeft`: the P-clock had time left at the tick before.
void ShotClockStep(std::int64_t toGoMs, bool hadTimeLeft) {
    // The P-clock is shown only if it would run out before the period does: with 45 s to go on it
    // and 30 s left in the period it stays hidden and the band returns to normal.
    auto& clock = Clock();
    auto& view = BoutView();
    const bool shown =
        (clock.PeriodCount > 1 || Competition().BoutType == BoutType::TeamRelay) && toGoMs < clock.TimeLeftMs;
    if (!shown) {
        if (SwitchPClockBand(PClockBand::Normal)) RaiseBoutChange({BoutPart::PCards});
        return;
    }
    const QString text = ShotClockTenthsText(toGoMs);
    view.ShotClockText = text;
    if (FollowPClockBand(PClockRemainingMs(), hadTimeLeft)) RaiseBoutChange({BoutPart::PCards});
    // The text changes once per tenth of a second, so comparing it with the last one keeps the
    // remotes from being told at every poll.
    if (view.ShotClockVisible && text != Clock().LastShotClockText) RaiseBoutChange({BoutPart::PCards});
    Clock().LastShotClockText = text;
    View().ShowShotClock();
}

// Ends the period. Scoring is disarmed first, which also makes StartStopClock refuse a new start.
void TimeUpStep() {
    auto& clock = Clock();
    auto& view = BoutView();
    view.ColonText = ":";
    SetScoringDisarmed(true);
    PlaySlotSound(kTimeExpiredSound);
    // Must come before the halt, which stores the time left as the base of the next run and in the
    // halt history.
    clock.TimeLeftMs = 0;
    HaltRunningClock();
    // With a priority holder, the next ResetClockToPeriod gives 60 s instead of a full period,
    // unless the bout is over.
    if (Bout().Priority) clock.PriorityMinute = true;
    LampState& lamps = Lamps();
    // PeriodTimeUp lets the period advance only once per time-up. The number may pass PeriodCount:
    // 4 after the third of three periods is what BoutEndConditionHolds reads as regulation time
    // over.
    if (!lamps.PeriodTimeUp && !ClockRulesInUse().BoutIsOneRound) ++clock.CurrentPeriod;
    lamps.PeriodTimeUp = true;
    LampTimers().TimeExpWait.Request();
    Board().UpdatePeriodDisplay();
    SnapshotBoutStatus();
}

void DrawTickDigits() {
    auto& clock = Clock();
    SetMinsSecs(clock.TimeLeftMs);
    ClockCaptions captions = ClockCaptionsFor(clock.TimeLeftMs, clock.TimeExpired, clock.ClockHalted);
    if (clock.TimeExpired) captions = {"0", ":", "00"};
    ShowClockCaptions(captions);
}

// Reports only when the visible text has changed: once a second from 10 s up, once a tenth below.
// The status snapshot is taken at the same pace.
void ReportTick() {
    const auto& view = BoutView();
    const QString t = view.MinsText + view.ColonText + view.SecsText;
    if (t == Clock().LastClockText) return;
    RaiseBoutChange({BoutPart::ClockTick});
    Clock().LastClockText = t;
    SnapshotBoutStatus();
}

void StartClock() {
    auto& clock = Clock();
    auto& bout = Bout();
    auto& view = BoutView();
    CatchUpSampleClock();
    // SampleClock counts half-milliseconds, so 10000 becomes 5000 ms. It is caught up first
    // because every later reading of this run is measured from this mark.
    clock.ClockStartMs = clock.SampleClock / 2;
    view.StartCaption = "Halt";
    clock.ClockHalted = false;
    if (bout.PCardUndoPending) {
        // Fencing again makes the P-card final and restarts the P-clock from zero.
        bout.PCardUndoPending = false;
        view.ShotClockColour = kWhite;
        view.ShotClockVisible = false;
        view.NonCombatBorder = kDarkGrey;
        view.NonCombatCaption = "P Card";
        // With the mark at the current time left, the elapsed P-clock time comes out as zero.
        clock.PClockMarkMs = clock.TimeLeftMs;
        RaiseBoutChange({BoutPart::PCards});
        View().ShowShotClock();
    }
    Lamps().AutoScoredTouch = false;
    PlaySlotSound(kClockOnSound);
    view.DigitColour = kRunningDigits;
    View().ShowClock();
    RaiseBoutChange({{BoutPart::Flags}, net_event::ClockStarted});
    // The start is the running clock's first moment, drawn and reported as its tick: the time it
    // starts from is told even when the loop's next tick already finds a millisecond gone.
    DrawTickDigits();
    // Reads the captions, so it has to follow the drawing.
    ReportTick();
}

void HaltClockBranch() {
    auto& clock = Clock();
    auto& view = BoutView();

    auto& history = clock.HaltHistory;
    // A reset leaves the count at 1 with the full period in row 1, so the first halt after it goes
    // into row 2.
    const int n = std::min(history[0][0] + 1, kMaxHaltRow);
    history[0][0] = n;
    history[n][0] = static_cast<std::int32_t>(clock.TimeLeftMs);
    history[n][1] = static_cast<std::int32_t>(clock.PClockMarkMs);

    // The next run counts down from here. Left at the old base, a restart would give back the time
    // already fenced.
    clock.TimeLeftAtStartMs = clock.TimeLeftMs;
    clock.ClockStartMs = 0;
    view.StartCaption = "Start";
    clock.ClockHalted = true;
    PlaySlotSound(kClockOffSound);
    view.DigitColour = kHaltedDigits;
    // The link reads the stopwatch as the board showed it at the halt, before the hundredths.
    RaiseBoutChange({BoutPart::Report});
    view.ShotClockText = ShotClockHundredthsText(PClockToGo());
    // Below 10 s the halted board shows hundredths: the remotes' clock is drawn again.
    const bool hundredths = clock.ClockSecs < 10 && clock.ClockMins == 0 && !clock.TimeExpired;
    // At 7430 ms, ClockSecs is 7 and (7430 - 7000) / 10 gives "43". MinsText already holds the
    // "7", since the tick puts the seconds there below 10 s, so the board reads 7.43.
    if (hundredths) {
        view.ColonText = ".";
        view.SecsText = TwoDigits((clock.TimeLeftMs - 1000LL * clock.ClockSecs) / 10);
    }
    RaiseBoutChange(hundredths
                        ? BoutChange{{BoutPart::Flags, BoutPart::Clock, BoutPart::PCards}, net_event::ClockHalted}
                        : BoutChange{{BoutPart::Flags, BoutPart::PCards}, net_event::ClockHalted});
    View().ShowClock();
    View().ShowShotClock();
}

// Starting or halting ends the chance to take back a reset.
void AfterStartStop() {
    Bout().UnresetAvailable = false;
    RaiseBoutChange({BoutPart::ClockRun});
}

}  // namespace

// Keep in step with UpNextThreshold: a format accepted here but missing there gets threshold 0,
// and its panel would not close by score.
bool UpNextApplies() {
    const auto& comp = Competition();
    return comp.CompetitionMode == CompetitionMode::Pool || comp.BoutType == BoutType::TeamNineBouts ||
           comp.BoutType == BoutType::TeamRelay;
}

bool UpNextShouldClose() {
    const int threshold = UpNextThreshold();
    const auto& bout = Bout();
    return bout.ScoreLeft < threshold && bout.ScoreRight < threshold && Clock().TimeLeftMs > kUpNextMs;
}

// Below 10 s the Mins caption carries the seconds. Digits are cut off, not rounded: 9870 ms gives
// "9.8" running and "9.87" halted, and 9999 ms never shows as 10. 125300 ms gives "2:05".
ClockCaptions ClockCaptionsFor(std::int64_t timeLeftMs, bool timeExpired, bool hundredths) {
    const std::int64_t t = std::max<std::int64_t>(0, timeLeftMs);
    const std::int64_t mins = t / 1000 / 60;
    const std::int64_t secs = (t / 1000) % 60;
    if (secs >= 10 || mins > 0 || timeExpired) return {QString::number(mins), ":", TwoDigits(secs)};
    const std::int64_t f = t - 1000 * secs;
    return {QString::number(secs), ".", hundredths ? TwoDigits(f / 10) : QString::number(f / 100)};
}

QString MinutesSecondsText(std::int64_t timeLeftMs) {
    const std::int64_t t = std::max<std::int64_t>(0, timeLeftMs);
    return QString::number(t / 1000 / 60) + ":" + TwoDigits((t / 1000) % 60);
}

// Cuts off below a tenth, so 45326 ms is 453 tenths, "45.3".
QString ShotClockTenthsText(std::int64_t toGoMs) {
    const std::int64_t tenths = std::max<std::int64_t>(0, toGoMs) / 100;
    return TwoDigits(tenths / 10) + "." + QString::number(tenths % 10);
}

QString ShotClockHundredthsText(std::int64_t toGoMs) {
    // Adding 5 rounds to the nearest hundredth, unlike the tenths text. 45996 ms therefore reads
    // "45.9" while running and "46.00" when halted.
    const std::int64_t hundredths = (std::max<std::int64_t>(0, toGoMs) + 5) / 10;
    return TwoDigits(hundredths / 100) + "." + TwoDigits(hundredths % 100);
}

// The lamp and score tests also run while the clock is halted. Either score test may halt the
// clock itself, and the rest of the tick is then skipped.
void UpdateClock() {
    CheckAutoReset();
    HalfTimeBreakTest();
    BestOf3Test();

    auto& clock = Clock();
    // Read before the elapsed time is renewed, so that ShotClockStep can tell the moment the
    // P-clock runs out from the ticks after it.
    const bool pTimeLeftBefore = PClockRemainingMs() > 0;
    clock.PClockElapsedMs = clock.PClockMarkMs - clock.TimeLeftMs;
    const std::int64_t toGo = PClockToGo();
    if (clock.ClockHalted) return;

    // Worked out afresh from the start of the run, so late polls add no error. With 180000 at the
    // start, ClockStartMs 5000 and SampleClock 15000, it is 180000 - (7500 - 5000) = 177500.
    clock.TimeLeftMs = clock.TimeLeftAtStartMs - (clock.SampleClock / 2 - clock.ClockStartMs);
    clock.TimeExpired = CheckTimeUp(clock.TimeLeftMs);
    // A late poll can find the time below zero; what follows sees exactly 0.
    if (clock.TimeLeftMs < 1) clock.TimeLeftMs = 0;

    UpNextStep();
    ShotClockStep(toGo, pTimeLeftBefore);
    // The time-up step halts the clock whatever window is up, so it runs once per period.
    if (clock.TimeExpired) TimeUpStep();
    DrawTickDigits();
    ReportTick();
}

bool CheckTimeUp(std::int64_t msLeft) {
    auto& clock = Clock();
    if (msLeft >= 1) {
        clock.TimeExpired = false;
        clock.TimeUpDecided = false;
        return false;
    }
    clock.TimeExpired = true;
    Board().SetCommandSlider(5);
    // TimeExpired is already set, so a command handled in this poll finds the time up. The scores
    // are compared only afterwards and include whatever it changed.
    Input().PollInput();
    const auto& bout = Bout();
    clock.TimeUpDecided = bout.Priority || bout.ScoreLeft != bout.ScoreRight;
    return true;
}

void StartStopClock() {
    if (!BoardFocus().BoardActive) return;
    if (Clock().ClockHalted) {
        const LampState& lamps = Lamps();
        if (!lamps.ScoringDisarmed && !lamps.TouchShowing) StartClock();
    } else {
        HaltClockBranch();
    }
    AfterStartStop();
}

// Does nothing on a halted clock, so callers need not check first and a repeated call adds no halt
// row, sound or report.
void HaltRunningClock() {
    if (Clock().ClockHalted) return;
    HaltClockBranch();
    AfterStartStop();
}

void HaltClockForTouch() {
    if (Clock().ClockHalted) return;
    HaltRunningClock();
    // Set after the halt, because the halt history records the mark the P-clock had been running
    // from.
    Clock().PClockMarkMs = Clock().TimeLeftMs;
}

void ResetClock() {
    if (!Clock().ClockHalted || !BoardFocus().BoardActive) return;
    ResetClockToPeriod();
}

void StartPeriodBreak() {
    auto& clock = Clock();
    HaltRunningClock();
    if (clock.PeriodCount > 1) {
        // Capped at the last period: a break taken in period 3 of 3 stays in 3.
        clock.CurrentPeriod = std::min(clock.CurrentPeriod + 1, clock.PeriodCount);
        Board().UpdatePeriodDisplay();
    }
    PlaySlotSound(kTimeExpiredSound);
    ResetClockToPeriod();
    // Set before ShowRestPeriod, which opens the rest minute this flag applies to.
    clock.RestFromZero = true;
    clock.HalfTimeBreakDone = true;
    ShowRestPeriod();
    SnapshotBoutStatus();
}

void ResetClockToPeriod() {
    auto& clock = Clock();
    BoutView().StartCaption = "Start";
    // The priority minute gives 60 s only while the bout is undecided; otherwise the full period
    // length is used.
    clock.ClockResetSecs = (clock.PriorityMinute && !clock.BoutOver) ? 60 : Parameters().PeriodLengthSecs;
    const std::int64_t ms = 1000LL * clock.ClockResetSecs;
    clock.TimeLeftMs = ms;
    clock.TimeLeftAtStartMs = ms;
    clock.PClockMarkMs = ms;
    clock.PClockElapsedMs = 0;
    SetMinsSecs(ms);
    // Starts the halt history again, with the full period as its first row.
    clock.HaltHistory[0][0] = 1;
    clock.HaltHistory[1][0] = static_cast<std::int32_t>(ms);
    ShowClockCaptions(ClockCaptionsFor(ms, clock.TimeExpired, false));
    clock.TimeExpired = false;
    clock.BoutOver = false;
    clock.TimeUpDecided = false;
    ApplyPClockBand(PClockBand::Normal, true);
    // ApplyPClockBand changes only the display, so the stored band is put back beside it.
    clock.PClockState = 0;
    RaiseBoutChange({BoutPart::Clock, BoutPart::PCards, BoutPart::Stopwatch});
}

// Sets border, text and logo together: the logo is hidden whenever the P-clock is visible.
// `whiteText` matters only for the normal band.
void ApplyPClockBand(PClockBand band, bool whiteText) {
    auto& view = BoutView();
    switch (band) {
    case PClockBand::Warning:
        view.NonCombatBorder = kBandWarning;
        view.ShotClockVisible = true;
        view.ShotClockColour = kBandWarning;
        view.LogoVisible = false;
        break;
    case PClockBand::Expired:
        view.NonCombatBorder = kBandExpired;
        view.ShotClockVisible = true;
        view.ShotClockColour = kBandExpired;
        view.LogoVisible = false;
        break;
    case PClockBand::Normal:
        view.NonCombatBorder = kDarkGrey;
        view.ShotClockVisible = false;
        view.ShotClockColour = whiteText ? kWhite : kShotClockNormalText;
        view.LogoVisible = true;
        break;
    }
    View().ShowShotClock();
}

void ShowClockCaptions(const ClockCaptions& captions) {
    auto& view = BoutView();
    const ClockCaptions shown{view.MinsText, view.ColonText, view.SecsText};
    // HaltClockBranch writes its hundredths straight into these captions and calls ShowClock
    // itself; going by the shown texts, the next differing caption is still drawn.
    if (shown == captions) return;
    view.MinsText = captions.Mins;
    view.ColonText = captions.Colon;
    view.SecsText = captions.Secs;
    View().ShowClock();
}

// Change the flag through here so that the board's label matches the flag StartStopClock checks.
void SetScoringDisarmed(bool disarmed) {
    Lamps().ScoringDisarmed = disarmed;
    BoutView().ScoringDisarmedShown = disarmed;
    View().ShowScoringDisarmed(disarmed);
}

}  // namespace kaq::engine
