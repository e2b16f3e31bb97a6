#include "engine/bout_setters.h"

#include <algorithm>

#include "core/board_window.h"
#include "core/stored_clock.h"
#include "core/touch_limit.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_view.h"
#include "engine/scoreboard_view.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"

// The weapon's and the cards' setters live in bout_actions.cpp beside the keys they share their
// outputs with. Every setter of what the crash copy holds (scores, cards, priority, sides, clock,
// weapon, periods) writes it: a start takes the board from that copy, so a crash right after a
// setter must not bring back the board before it.
namespace kaq::engine {
namespace {

constexpr int kMaxPCard = 4;

// A score a bout of the competition on the strip can reach: the status files refuse any other,
// so the board never shows one.
bool IsScore(int score) {
    const CompetitionState& c = Competition();
    return score >= 0 && score <= MostTouchesOf(c.CompetitionMode, Parameters().PoolMaxScore, c.TeamBout);
}

std::optional<int> NumberIn(const QString& text, int low, int high) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < low || n > high) return std::nullopt;
    return n;
}

// The replay feed's bout record (scores, cards, priority, period) and the network remotes' scores
// go at once when what they carry changes, as they do for a touch; not for the recorded bouts
// that pass through the board while the live one is set aside.
void SendBoutRecord() {
    if (!Bout().SetAside) RaiseBoutChange({BoutPart::BoutRecord, BoutPart::Flags});
}

}  // namespace

void SetScores(std::optional<int> left, std::optional<int> right) {
    auto& bout = Bout();
    if (left && IsScore(*left)) bout.ScoreLeft = *left;
    if (right && IsScore(*right)) bout.ScoreRight = *right;
    View().ShowScores();
    SnapshotBoutStatus();
    SendBoutRecord();
}

void SetMatchScores(int left, int right) {
    auto& bout = Bout();
    bout.MatchLeft = left;
    bout.MatchRight = right;
    View().ShowScores();
}

void SetPCards(int left, int right) {
    auto& bout = Bout();
    bout.PCardLeft = std::clamp(left, 0, kMaxPCard);
    bout.PCardRight = std::clamp(right, 0, kMaxPCard);
    View().ShowPCardIndicators();
}

void SetPriority(std::optional<Side> holder) {
    Bout().Priority = holder;
    ShowPriorityMarksFor(holder);
    SnapshotBoutStatus();
    SendBoutRecord();
}

void ExchangeSideValues() {
    auto& bout = Bout();
    auto& view = BoutView();
    std::swap(bout.ScoreLeft, bout.ScoreRight);
    std::swap(bout.CardLeft, bout.CardRight);
    std::swap(view.CardLeftColour, view.CardRightColour);
    if (bout.Priority) bout.Priority = *bout.Priority == Side::Left ? Side::Right : Side::Left;
    ShowPriorityMarksFor(bout.Priority);
    View().ShowScores();
    View().ShowCards();
    SnapshotBoutStatus();
}

bool SetClockFromText(const QString& stopwatch) {
    const qsizetype colon = stopwatch.indexOf(QLatin1Char(':'));
    if (colon < 0) return false;
    const std::optional<int> m = NumberIn(stopwatch.left(colon), 0, 99);
    const std::optional<int> s = NumberIn(stopwatch.mid(colon + 1), 0, 59);
    if (!m || !s) return false;
    // A clock the strip could not write into its files (and read back) is not taken.
    const std::int64_t ms = *m * 60000LL + *s * 1000LL;
    if (ms > LongestClockMs()) return false;
    ClockState& clock = Clock();
    clock.TimeLeftMs = ms;
    clock.PClockMarkMs = clock.TimeLeftMs;
    // The replay feed's and the remotes' clock records read the minutes and seconds last drawn.
    clock.ClockMins = *m;
    clock.ClockSecs = *s;
    ShowClockCaptions({QString::number(*m), QStringLiteral(":"), QString::number(*s).rightJustified(2, '0')});
    clock.TimeLeftAtStartMs = clock.TimeLeftMs;
    // A halt at the new time, so that taking a touch back puts the P-clock back no further.
    auto& history = clock.HaltHistory;
    const int n = std::min(history[0][0] + 1, static_cast<int>(history.size()) - 2);
    history[0][0] = n;
    history[n][0] = static_cast<std::int32_t>(clock.TimeLeftMs);
    history[n][1] = static_cast<std::int32_t>(clock.PClockMarkMs);
    if (clock.TimeLeftMs > 0) clock.TimeExpired = false;
    RaiseBoutChange({BoutPart::ClockTime});
    SnapshotBoutStatus();
    return true;
}

void SetPClockMark(std::int64_t timeLeftMs) {
    Clock().PClockMarkMs = timeLeftMs;
    SnapshotBoutStatus();
}

void SetCurrentPeriod(int period) {
    Clock().CurrentPeriod = period;
    Board().UpdatePeriodDisplay();
    SnapshotBoutStatus();
}

void ForgetTimeUp() {
    ClockState& clock = Clock();
    clock.TimeExpired = clock.BoutOver = clock.TimeUpDecided = false;
    SnapshotBoutStatus();
}

void SetClockHalted(bool halted) {
    Clock().ClockHalted = halted;
}

void StageClock(std::int64_t timeLeftMs, std::int64_t pClockElapsedMs) {
    ClockState& clock = Clock();
    clock.TimeLeftMs = timeLeftMs;
    clock.PClockElapsedMs = pClockElapsedMs;
    SnapshotBoutStatus();
}

void StagePeriods(int current, int count) {
    ClockState& clock = Clock();
    clock.CurrentPeriod = current;
    clock.PeriodCount = count;
    SnapshotBoutStatus();
}

void ForgetUnreset() {
    Bout().UnresetAvailable = false;
}

void SetResetCaption(const QString& caption) {
    BoutView().ResetCaption = caption;
    View().ShowNextFlasher();
}

void EnablePeriodOptions(bool one, bool two, bool three) {
    BoutView().PeriodOptionEnabled = {one, two, three};
    View().ShowPeriodOptions();
}

void LoadRecordedBout(const RecordedBout& recorded) {
    auto& bout = Bout();
    bout.ScoreLeft = recorded.Left;
    bout.ScoreRight = recorded.Right;
    if (recorded.BestOf3) bout.BestOf3Scores = *recorded.BestOf3;
    if (recorded.Left == recorded.Right) bout.Priority = recorded.Winner;
    SnapshotBoutStatus();
}

void ClearBestOf3Scores() {
    Bout().BestOf3Scores = {};
}

void RestoreBestOf3Scores(const BestOf3Table& scores) {
    Bout().BestOf3Scores = scores;
}

void StartAtFirstMatch() {
    Bout().BestOf3Match = 1;
}

BoutAside SetBoutAside() {
    auto& bout = Bout();
    bout.SetAside = true;
    return {CurrentBoutStatus(),  bout.PCardLeft,        bout.PCardRight,   bout.BestOf3Match,
            bout.BestOf3WinsLeft, bout.BestOf3WinsRight, bout.BestOf3Scores};
}

void PutBoutBack(const BoutAside& kept, bool bestOf3) {
    ApplyBoutState(kept.Status);
    auto& bout = Bout();
    bout.PCardLeft = kept.PCardLeft;
    bout.PCardRight = kept.PCardRight;
    bout.BestOf3Scores = kept.BestOf3Scores;
    bout.BestOf3Match = kept.BestOf3Match;
    bout.BestOf3WinsLeft = kept.BestOf3WinsLeft;
    bout.BestOf3WinsRight = kept.BestOf3WinsRight;
    if (bestOf3) {
        bout.MatchLeft = kept.BestOf3WinsLeft;
        bout.MatchRight = kept.BestOf3WinsRight;
    }
    View().ShowScores();
    bout.SetAside = false;
    SnapshotBoutStatus();
}

}  // namespace kaq::engine
