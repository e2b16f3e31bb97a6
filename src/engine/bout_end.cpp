/*
 * Decides when a bout is complete, closes the matches of a best-of-3 bout, and moves the bout's
 * state into and out of a status record. BoutEndConditionHolds only reads the state, and
 * CheckBoutComplete turns its answer into the flasher and the auto-end timer. EndBestOf3Match
 * saves an undo record, books the result and prepares the next match, in that order, because each
 * step overwrites what the one before needs. CurrentBoutStatus fills a record from the live bout,
 * and ApplyBoutState puts a record on the board.
 */
#include "engine/bout_end.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/board_window.h"
#include "core/settings_windows.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/bout_windows.h"
#include "engine/clock_rules.h"
#include "engine/scoreboard_view.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"
#include "platform/untraced.h"

namespace kaq::engine {
namespace {

QString TwoDigits(std::int64_t v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// A score as the snapshot stores it. The scores a bout reaches are made once and shared: the
// snapshot is taken at every touch and would otherwise make both texts anew each time.
KAQ_UNTRACED QString ScoreText(int score) {
    static const std::array<QString, 100> texts = [] {
        std::array<QString, 100> made;
        for (int i = 0; i < 100; ++i) made[i] = QString::number(i);
        return made;
    }();
    // Scores outside the table, such as 100, get a text made for the call.
    if (score >= 0 && score < 100) return texts[score];
    return QString::number(score);
}

// A stored score text as a score: a whole number 0..99, anything else 0.
int ScoreFromText(const QString& text) {
    // Surrounding spaces are ignored. Empty or non-numeric text gives 0, while numbers out of
    // range are clamped: "120" becomes 99 and "-3" becomes 0.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::clamp(v, 0, 99) : 0;
}

// Compares exact milliseconds with the last reset: after a reset to 180 s, only 180000 counts as
// untouched, so a single millisecond of fencing makes this false.
bool NoTouchAndClockAsReset() {
    const auto& clock = Clock();
    const auto& bout = Bout();
    return clock.TimeLeftMs == static_cast<std::int64_t>(clock.ClockResetSecs) * 1000 && bout.ScoreLeft == 0 &&
           bout.ScoreRight == 0;
}

}  // namespace

void StopNextFlasher() {
    Bout().NextFlasherOn = false;
    BoutView().NextButtonColour = kNextButtonRest;
    View().ShowNextFlasher();
}

// Takes the holder as an argument instead of reading the bout, which lets EndBestOf3Match clear
// the marks before it clears the stored priority.
void ShowPriorityMarksFor(std::optional<Side> priority) {
    auto& view = BoutView();
    if (priority == Side::Left) {
        view.PriorityLeftColour = kPriorityHolder;
        view.PriorityRightColour = kPriorityOther;
    } else if (priority == Side::Right) {
        view.PriorityRightColour = kPriorityHolder;
        view.PriorityLeftColour = kPriorityOther;
    } else {
        view.PriorityLeftColour = kDarkGrey;
        view.PriorityRightColour = kDarkGrey;
    }
    View().ShowPriorityMarks();
}

// Tests the end of the bout by format without changing anything. A level score when time runs out
// does not end an individual bout unless someone holds priority.
bool BoutEndConditionHolds() {
    const auto& clock = Clock();
    const auto& bout = Bout();
    const auto& comp = Competition();
    const int top = std::max(bout.ScoreLeft, bout.ScoreRight);
    const bool differ = bout.ScoreLeft != bout.ScoreRight;
    const bool timeOut = clock.TimeLeftMs < 1;
    const bool minute = clock.PriorityMinute;
    const bool holder = bout.Priority.has_value();
    // TimeUpStep moves CurrentPeriod on when a period runs out, so after the last of three periods
    // this compares 4 with 3.
    const bool regulationOver = clock.CurrentPeriod > clock.PeriodCount;

    // Ends at the touch limit, on a lead once the last period has run out, when time runs out with
    // a priority holder, or on any lead in the priority minute. At 12-10 after period 2 of 3 the
    // bout goes on, because CurrentPeriod is then 3 and not above PeriodCount.
    auto deEnd = [&](int limit) {
        return top >= limit || (timeOut && regulationOver && differ) || (holder && timeOut) || (minute && differ);
    };
    switch (comp.BoutType) {
    case BoutType::Pool:
        return top >= Parameters().PoolMaxScore || (timeOut && differ) || (minute && holder && timeOut) ||
               (minute && differ);
    case BoutType::DeThreePeriods: return deEnd(15);
    case BoutType::DeTwoPeriods:
    case BoutType::DeYouth10: return deEnd(10);
    // Counts matches won, so the touches of the current match play no part.
    case BoutType::DeBestOf3: return bout.BestOf3WinsLeft >= 2 || bout.BestOf3WinsRight >= 2;
    case BoutType::TeamRelay: {
        // The target grows by 5 per bout, 20 in bout 4, with 5 when no bout number is set. Bouts
        // before the ninth end on time whatever the score; the ninth needs a lead or a priority
        // holder.
        const int limit = comp.TeamBout == 0 ? 5 : 5 * comp.TeamBout;
        if (top >= limit || comp.TeamBout > 9) return true;
        if (comp.TeamBout < 9) return timeOut;
        return (holder && timeOut) || (timeOut && differ);
    }
    case BoutType::TeamNineBouts:
        return top >= 5 || (timeOut && differ) || (minute && holder && timeOut) || (minute && holder && differ);
    default: return false;
    }
}

// Clears the flasher and then judges again, so a score that was corrected downwards stops it. The
// auto-end timer is started only if the bout is complete, the operator's box is ticked and the
// clock rules allow it.
void CheckBoutComplete() {
    auto& bout = Bout();
    if (bout.NextFlasherOn) {
        bout.NextFlasherOn = false;
        BoutView().NextButtonColour = kNextButtonRest;
        View().ShowNextFlasher();
    }
    if (BoutEndConditionHolds()) {
        bout.NextFlasherOn = true;
        View().ShowNextFlasher();
    }
    if (bout.NextFlasherOn && Settings().AutoEndTicked() && ClockRulesInUse().AutoEnd) {
        Settings().StartAutoEndTimer();
    }
}

bool BoutNotBegun() {
    return NoTouchAndClockAsReset() && Competition().CompetitionMode == CompetitionMode::SingleBout;
}

// Stricter than BoutNotBegun: a card, a later period or a later match marks the board as used even
// with no touch and a full clock, but the competition mode does not matter.
bool BoardBoutUntouched() {
    const auto& bout = Bout();
    return NoTouchAndClockAsReset() && Clock().CurrentPeriod == 1 && bout.BestOf3Match == 1 && bout.CardLeft == 0 &&
           bout.CardRight == 0 && bout.PCardLeft == 0 && bout.PCardRight == 0;
}

void EndBestOf3Match() {
    auto& clock = Clock();
    auto& bout = Bout();
    HaltRunningClock();

    // Taken before anything below changes the scores, wins, clock or priority, and after the halt,
    // when the time left no longer moves.
    bout.BestOf3Undo = BestOf3UndoRecord{
        static_cast<std::int16_t>(bout.ScoreLeft),       static_cast<std::int16_t>(bout.ScoreRight),
        static_cast<std::int32_t>(clock.TimeLeftMs),     PriorityCode(bout.Priority),
        static_cast<std::int16_t>(bout.CardLeft),        static_cast<std::int16_t>(bout.CardRight),
        static_cast<std::int16_t>(bout.BestOf3WinsLeft), static_cast<std::int16_t>(bout.BestOf3WinsRight),
        static_cast<std::int16_t>(bout.BestOf3Match),    clock.PriorityMinute};

    PlaySlotSound(kTimeExpiredSound);
    // While this is false, StartStopClock and ResetClock ignore the operator.
    BoardFocus().BoardActive = false;

    // The match goes to the side shown as winning, or to the priority holder when level.
    if (bout.ScoreLeft > bout.ScoreRight || (bout.ScoreLeft == bout.ScoreRight && bout.Priority == Side::Left)) {
        ++bout.MatchLeft;
    } else {
        ++bout.MatchRight;
    }

    int left = bout.ScoreLeft;
    int right = bout.ScoreRight;
    // The result table keeps the fencers' unflipped order, so a board showing 5-3 with sides
    // swapped is stored as 3-5. The priority holder is turned round too, to match the stored
    // scores, and is cleared further down.
    if (bout.SidesFlipped) {
        std::swap(left, right);
        if (bout.Priority) bout.Priority = Opposite(*bout.Priority);
    }
    // The table has one row per match; a match number outside 1..3 has no row to write.
    if (bout.BestOf3Match >= 1 && bout.BestOf3Match <= 3) {
        bout.BestOf3Scores[bout.BestOf3Match - 1] = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(right),
                                                     PriorityCode(bout.Priority)};
    }
    // Opened while the bout still holds the finished match's scores and clock, which the lines
    // below replace.
    Windows().ShowPause2of3();

    // Keeps BestOf3Test from closing the match again at a later tick.
    bout.BestOf3MatchEnded = true;
    clock.BoutOver = false;
    clock.PriorityMinute = false;
    clock.TimeUpDecided = false;
    ShowPriorityMarksFor(std::nullopt);

    const int secs = Parameters().PeriodLengthSecs;
    clock.ClockMins = secs / 60;
    clock.ClockSecs = secs % 60;
    clock.ClockResetSecs = secs;
    // Time left, start base and P-clock mark must agree: the next start then counts down from the
    // full period with no P-clock time elapsed.
    clock.TimeLeftMs = clock.TimeLeftAtStartMs = clock.PClockMarkMs = 1000LL * secs;
    clock.TimeExpired = false;
    ShowClockCaptions({QString::number(clock.ClockMins), ":", TwoDigits(clock.ClockSecs)});

    bout.Priority.reset();
    bout.ScoreLeft = 0;
    bout.ScoreRight = 0;
    View().ShowScores();
    // Becomes 4 after a third match, a number the range check above keeps out of the table.
    ++bout.BestOf3Match;
    Board().UpdatePeriodDisplay();
    // The next match as the board now shows it, its fresh clock and its scores together: told
    // before the scores went back, the server and the remotes kept the last match's.
    RaiseBoutChange({BoutPart::Clock, BoutPart::Scores, BoutPart::Stopwatch});
}

// Puts a record on the board, clock first, then cards, scores and P-cards. Should both priority
// flags be set, the right side wins. The record's SidesFlipped is not read here.
void ApplyBoutState(const BoutStatusRecord& state) {
    auto& clock = Clock();
    auto& bout = Bout();
    auto& view = BoutView();

    // A record without a holder means no priority: the live value belongs to another bout.
    bout.Priority = state.PriorityRight ? std::optional(Side::Right)
                                        : (state.PriorityLeft ? std::optional(Side::Left) : std::nullopt);
    ShowPriorityMarksFor(bout.Priority);

    clock.PeriodCount = state.PeriodCount;
    // The period options cover 1 to 3. Another count is still kept in the clock but leaves the
    // shown option as it was.
    if (state.PeriodCount >= 1 && state.PeriodCount <= 3) {
        view.PeriodOption = state.PeriodCount;
        View().ShowPeriodOptions();
    }
    clock.CurrentPeriod = state.CurrentPeriod;
    clock.PriorityMinute = state.PriorityMinute;
    clock.BoutOver = state.BoutOver;
    // Negative times become 0, which the clock treats as run out.
    clock.TimeLeftMs = std::max<std::int32_t>(0, state.TimeLeftMs);
    clock.TimeLeftAtStartMs = std::max<std::int32_t>(0, state.TimeLeftAtStartMs);

    clock.ClockMins = static_cast<int>(clock.TimeLeftMs / 1000 / 60);
    clock.ClockSecs = static_cast<int>((clock.TimeLeftMs / 1000) % 60);
    // Tenths below ten seconds, hundredths in the last second.
    ClockCaptions captions = ClockCaptionsFor(clock.TimeLeftMs, clock.TimeExpired, clock.TimeLeftMs < 1000);
    if (clock.TimeExpired) captions = {"0", ":", "00"};
    ShowClockCaptions(captions);

    // Set directly: cycling from the value below only acts while the board or a sheet has
    // control, and a restore may come when neither has.
    SetCardLeft(state.CardLeft);
    SetCardRight(state.CardRight);

    bout.ScoreLeft = ScoreFromText(state.ScoreLeftText);
    bout.ScoreRight = ScoreFromText(state.ScoreRightText);
    View().ShowScores();

    clock.PClockMarkMs = state.PClockMarkMs;
    // Forces the level into the known range, 0 for none to 4 for black.
    bout.PCardLeft = std::clamp<int>(state.PCardLeft, 0, 4);
    bout.PCardRight = std::clamp<int>(state.PCardRight, 0, 4);
    View().ShowPCardIndicators();

    // Runs a whole tick on the loaded values, so the time, scores and P-clock mark must be in
    // place before it.
    UpdateClock();
    // UpdateClock works out the elapsed time before it moves a running clock on, so it is worked
    // out again from the final time left.
    clock.PClockElapsedMs = clock.PClockMarkMs - clock.TimeLeftMs;
    SetWeapon(state.Weapon, WeaponChange::LoadingBout);
}

// Copies the live bout into a record without changing it. Times are narrowed to 32-bit
// milliseconds, which leaves ample room for a period: 180000 for three minutes.
BoutStatusRecord CurrentBoutStatus() {
    const auto& clock = Clock();
    const auto& bout = Bout();
    BoutStatusRecord r;
    r.PeriodCount = static_cast<std::int16_t>(clock.PeriodCount);
    r.CurrentPeriod = static_cast<std::int16_t>(clock.CurrentPeriod);
    r.BoutOver = clock.BoutOver;
    r.PriorityMinute = clock.PriorityMinute;
    r.ScoreLeftText = ScoreText(bout.ScoreLeft);
    r.ScoreRightText = ScoreText(bout.ScoreRight);
    r.CardLeft = static_cast<std::int16_t>(bout.CardLeft);
    r.CardRight = static_cast<std::int16_t>(bout.CardRight);
    // The optional holder becomes two flags, of which at most one is true. Both false means no
    // priority, which is how ApplyBoutState reads them back.
    r.PriorityRight = bout.Priority == Side::Right;
    r.PriorityLeft = bout.Priority == Side::Left;
    r.TimeLeftMs = static_cast<std::int32_t>(clock.TimeLeftMs);
    r.TimeLeftAtStartMs = static_cast<std::int32_t>(clock.TimeLeftAtStartMs);
    r.Weapon = bout.Weapon;
    r.SidesFlipped = bout.SidesFlipped;
    r.PClockState = static_cast<std::int16_t>(clock.PClockState);
    r.PClockMarkMs = static_cast<std::int32_t>(clock.PClockMarkMs);
    return r;
}

}  // namespace kaq::engine
