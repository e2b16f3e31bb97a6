/*
 * Counts the wins of a best-of-3 bout from its stored match scores and from them either runs the
 * one-minute rest or shows the bout as decided. Activation and a corrected box both lead through
 * CalcWins to CountOnce, which may stop to ask about a tied match and then starts again. Tick lets
 * the rest run down and ends it through CancelRest, while Undo leads back into the match just
 * fenced. Both leave through Close, which raises generation_ so that a count still waiting for an
 * answer knows its pause has gone. The displayed win strings in view_ also drive decisions, so
 * ShowWins has to refresh them first.
 */
#include "engine/best_of3_pause.h"

#include <algorithm>

#include "core/board_window.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_reset.h"
#include "engine/bout_view.h"
#include "engine/bout_windows.h"
#include "engine/scoreboard_view.h"
#include "engine/sounds.h"
#include "engine/status_files.h"
#include "engine/time_dialogs.h"
#include "engine/undo_scoresheet.h"

namespace kaq::engine {
namespace {

constexpr int kRestSecs = 60;
constexpr int kMaxBoxScore = 99;

QString TwoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// BestOf3Match is the match to be fenced next, so the rows before it are complete: match 1 gives 0
// rows, match 3 gives 2, and 4 gives all three. The clamp also keeps every loop over these rows
// inside the table.
int RowsFenced() {
    return std::clamp(Bout().BestOf3Match - 1, 0, 3);
}

}  // namespace

BestOf3Pause& ThePause() {
    static BestOf3Pause pause;
    return pause;
}

bool BestOf3Pause::IsOpen() const {
    return TimeDialogIsOpen(TimeDialog::Pause2of3);
}

void BestOf3Pause::Forget() {
    *this = BestOf3Pause{};
}

void BestOf3Pause::Activate(const QString& shownLeftName, const QString& shownRightName, std::int64_t nowMs) {
    view_.LeftName = shownLeftName;
    view_.RightName = shownRightName;
    // Must come before the dialog is marked open. CountOnce takes a closed dialog as a new pause
    // and sets the rest back to 60; a later activation finds it open and leaves the running
    // countdown alone.
    Recalc(nowMs);
    MarkTimeDialogOpen(TimeDialog::Pause2of3, true);
    // Ordinary touches are refused while this is false, so the scoring keys cannot change the bout
    // under the pause.
    BoardFocus().BoardActive = false;
    Windows().RedrawPause2of3();
}

void BestOf3Pause::Recalc(std::int64_t nowMs) {
    const auto& bout = Bout();
    const int rows = RowsFenced();
    // Set before the count, because CountOnce may lower it again when it drops a third match.
    view_.RowsShown = rows;
    for (int r = 0; r < rows; ++r) {
        const auto& row = bout.BestOf3Scores[r];
        const int shownLeft = bout.SidesFlipped ? row[1] : row[0];
        const int shownRight = bout.SidesFlipped ? row[0] : row[1];
        view_.BoxLeft[r] = QString::number(shownLeft);
        view_.BoxRight[r] = QString::number(shownRight);
    }
    // With no match fenced there is nothing to count, and the title, the rest and the win counts
    // stay as they are.
    if (rows > 0) CalcWins(nowMs);
    RaiseBoutChange({BoutPart::Flags, BoutPart::Lamps, BoutPart::Clock});
    Windows().RedrawPause2of3();
}

bool BestOf3Pause::CommitBox(int row, bool shownLeft, const QString& text, std::int64_t nowMs) {
    // While a status is being restored the text is reported as accepted, but it is neither stored
    // nor counted.
    if (MainModule().RestoringStatus) return true;
    if (row < 0 || row > 2) return false;
    const QString t = text.trimmed();
    int value = 0;
    if (!t.isEmpty()) {
        bool ok = false;
        value = t.toInt(&ok);
        if (!ok || value < 0 || value > kMaxBoxScore) return false;
    }
    auto& bout = Bout();
    // Translates the displayed side into the stored column. With the sides flipped, the box shown
    // on the left belongs to column 1; unflipped it is column 0.
    const int column = (shownLeft != bout.SidesFlipped) ? 0 : 1;
    bout.BestOf3Scores[row][column] = static_cast<std::int16_t>(value);
    (shownLeft ? view_.BoxLeft : view_.BoxRight)[row] = QString::number(value);
    CalcWins(nowMs);
    Windows().RedrawPause2of3();
    return true;
}

// Ends when CountOnce returns true. A false return follows a question, whose answer is by then
// stored in the row, so the next pass can count that row without asking.
void BestOf3Pause::CalcWins(std::int64_t nowMs) {
    // A tie answered during the count changes the table: count again with its decision.
    while (!CountOnce(nowMs)) {}
}

// One pass over the fenced rows, starting from zero wins. Returns false when the table has to be
// counted again, and true when the pass is finished or was abandoned because the pause closed. A
// question already open makes a nested pass skip an undecided tie, which then counts for neither
// side.
bool BestOf3Pause::CountOnce(std::int64_t nowMs) {
    auto& bout = Bout();
    int winsLeft = 0;
    int winsRight = 0;
    // Fixed before the loop, so lowering BestOf3Match inside it does not change how many rows this
    // pass visits.
    const int bound = RowsFenced();
    for (int r = 0; r < bound; ++r) {
        auto& row = bout.BestOf3Scores[r];
        if (row[0] > row[1]) {
            ++winsLeft;
            // A clear score needs no decision. Dropping the old one means that a later correction
            // back to a tie asks again instead of reusing a stale answer.
            row[2] = PriorityCode(std::nullopt);
        } else if (row[0] < row[1]) {
            ++winsRight;
            row[2] = PriorityCode(std::nullopt);
        } else if (PriorityFromCode(row[2]) == Side::Left) {
            ++winsLeft;
        } else if (PriorityFromCode(row[2]) == Side::Right) {
            ++winsRight;
        } else if (!asking_) {
            // The question waits with the program polling: this window may be left meanwhile.
            const int generation = generation_;
            const QString text = QStringLiteral("Tied Score in Bout ") + QString::number(r + 1) + " between " +
                                 view_.LeftName + " and " + view_.RightName + ". " + "Which fencer won?";
            // Boxes can be corrected while the question is open, and each correction counts again.
            // This flag keeps those counts from opening a second question.
            asking_ = true;
            const int answer =
                ShowMessage(text, QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Who Won?"));
            asking_ = false;
            // The pause was left while the question was open. Returning true ends the loop in
            // CalcWins without touching the win counts or the view.
            if (generation != generation_) return true;
            auto& again = bout.BestOf3Scores[r];
            // The scores are looked at again because a correction may have broken the tie
            // meanwhile. The answer is then dropped and the recount goes by the new scores.
            if (again[0] == again[1] && again[2] == PriorityCode(std::nullopt)) {
                const bool shownLeftWon = answer == 1;
                // The answer names a displayed side, the row stores the un-flipped one. On a
                // flipped board the answer "Left" is therefore stored as Side::Right.
                const bool leftWon = shownLeftWon != bout.SidesFlipped;
                again[2] = PriorityCode(leftWon ? Side::Left : Side::Right);
            }
            return false;
        }
        // Three wins need all three rows, so this can only happen on the last one. Rows of 5-3,
        // 5-2 and 5-4 with BestOf3Match at 4 first count 3-0, then become 2-0 with BestOf3Match at
        // 3, which makes RowsFenced agree with the two rows left.
        if (winsLeft == 3 || winsRight == 3) {
            // A third match after a fencer already had two wins does not count.
            bout.BestOf3Scores[2] = {0, 0, 0};
            view_.RowsShown = std::min(view_.RowsShown, 2);
            winsLeft = std::min(winsLeft, 2);
            winsRight = std::min(winsRight, 2);
            bout.BestOf3Match = std::max(1, bout.BestOf3Match - 1);
        }
    }
    bout.BestOf3WinsLeft = winsLeft;
    bout.BestOf3WinsRight = winsRight;
    // Needed before the branch below, which finds the winner by comparing the displayed strings
    // with "2". The cap above ensures that a winner never shows "3".
    ShowWins();

    if (winsLeft > 1 || winsRight > 1) {
        view_.Title = "Bout Over";
        if (view_.LeftWins == "2") view_.WinnerName = view_.LeftName;
        if (view_.RightWins == "2") view_.WinnerName = view_.RightName;
        view_.Decided = true;
        SetCounting(false, nowMs);
        view_.CancelCaption = "Next Bout";
        view_.CancelRed = true;
        view_.UndoRed = false;
        CheckBoutComplete();
    } else {
        // A new pause starts with the full rest. Clearing counting_ makes SetCounting take a fresh
        // anchor from nowMs.
        if (!IsOpen()) {
            secondsGoneBy_ = 0;
            view_.Countdown = TwoDigits(kRestSecs);
            counting_ = false;
        }
        view_.Decided = false;
        view_.CancelCaption = "Cancel Rest";
        view_.CancelRed = false;
        view_.Title = "Next: Bout " + QString::number(bout.BestOf3Match);
        SetCounting(true, nowMs);
    }
    return true;
}

// The anchor is taken only when counting goes from off to on. A recount during the rest therefore
// does not restart it, and a rest stopped by a decided score resumes where it stood: 20 seconds
// gone stay 20 if a correction reopens the bout.
void BestOf3Pause::SetCounting(bool on, std::int64_t nowMs) {
    if (on && !counting_) {
        anchorMs_ = nowMs;
        anchorSecs_ = secondsGoneBy_;
    }
    counting_ = on;
}

// MatchLeft and MatchRight follow the display, unlike the win counts they come from. Stored wins
// of 2-0 on a flipped board are shown as 0-2.
void BestOf3Pause::ShowWins() {
    auto& bout = Bout();
    const int shownLeft = bout.SidesFlipped ? bout.BestOf3WinsRight : bout.BestOf3WinsLeft;
    const int shownRight = bout.SidesFlipped ? bout.BestOf3WinsLeft : bout.BestOf3WinsRight;
    view_.LeftWins = QString::number(shownLeft);
    view_.RightWins = QString::number(shownRight);
    bout.MatchLeft = shownLeft;
    bout.MatchRight = shownRight;
    engine::View().ShowScores();
}

void BestOf3Pause::Tick(std::int64_t nowMs) {
    if (!counting_) return;
    // Time is measured from the anchor instead of adding one per call. Anchored at 10 seconds
    // gone, a tick 3400 ms later gives 13 and shows "47". A clock that steps backwards counts as
    // no time passed.
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - anchorMs_);
    const int due = static_cast<int>(std::min<std::int64_t>(kRestSecs, anchorSecs_ + elapsed / 1000));
    // Several ticks within one second change nothing and send nothing.
    if (due <= secondsGoneBy_) return;
    secondsGoneBy_ = due;
    view_.Countdown = TwoDigits(kRestSecs - secondsGoneBy_);
    Windows().RedrawPause2of3();
    // Taken before CancelRest, which sets secondsGoneBy_ to 0; read afterwards, the change below
    // would announce 60 seconds instead of 0.
    const int left = kRestSecs - secondsGoneBy_;
    if (secondsGoneBy_ >= kRestSecs) {
        PlaySlotSound(kTimeExpiredSound);
        counting_ = false;
        CancelRest();
    }
    RaiseBoutChange({{BoutPart::Break}, left});
}

void BestOf3Pause::CancelRest() {
    auto& bout = Bout();
    // Saved before anything below changes, so this status still holds the pause; "status" is
    // written at the end with the bout as it is left.
    SaveStatus("undo");
    secondsGoneBy_ = 0;
    view_.Countdown = TwoDigits(kRestSecs);
    SetScoringDisarmed(false);
    Windows().HidePause2of3();
    if (view_.LeftWins == "2" || view_.RightWins == "2") {
        // The bout's final score is the number of matches won.
        bout.BestOf3Decided = true;
        bout.ScoreLeft = view_.LeftWins.toInt();
        bout.ScoreRight = view_.RightWins.toInt();
        engine::View().ShowScores();
        // The final score is stored and shown before this call, and the win counts and rows are
        // cleared only after it, so the reset runs with the result still in place.
        ResetBout();
        bout.BestOf3WinsLeft = 0;
        bout.BestOf3WinsRight = 0;
        view_.LeftWins = "0";
        view_.RightWins = "0";
        for (int r = 0; r < 3; ++r) {
            bout.BestOf3Scores[r] = {0, 0, 0};
            view_.BoxLeft[r] = "0";
            view_.BoxRight[r] = "0";
        }
        view_.RowsShown = 0;
        bout.BestOf3Match = 1;
    }
    counting_ = false;
    bout.BestOf3Decided = false;
    SaveStatus("status");
    Close(true);
}

// Common exit of CancelRest and Undo. Raising generation_ invalidates a tie question that is still
// open. After an Undo no end of the break is announced, because the match resumes.
void BestOf3Pause::Close(bool countdownEnded) {
    FlushKeys();
    Bout().BestOf3MatchEnded = false;
    MarkTimeDialogOpen(TimeDialog::Pause2of3, false);
    ++generation_;
    StartMainAppTimer();
    if (countdownEnded) RaiseBoutChange({{BoutPart::Break}, 0});
    Windows().RedrawPause2of3();
}

void BestOf3Pause::Undo() {
    auto& bout = Bout();
    auto& clock = Clock();
    // A copy, so that none of the calls below can alter the record while it is being applied.
    const BestOf3UndoRecord u = bout.BestOf3Undo;

    view_.Decided = false;
    clock.PriorityMinute = u.PriorityMinute;
    clock.BoutOver = false;
    clock.TimeUpDecided = false;
    bout.BestOf3Match = u.BestOf3Match;
    bout.Priority = PriorityFromCode(u.Priority);
    ShowPriorityMarksFor(bout.Priority);

    bout.ScoreLeft = u.ScoreLeft;
    bout.ScoreRight = u.ScoreRight;

    // The record holds the board as displayed; the win counts are un-flipped.
    const bool shownLeftWon =
        u.ScoreLeft > u.ScoreRight || (u.ScoreLeft == u.ScoreRight && bout.Priority == Side::Left);
    const bool shownRightWon =
        u.ScoreLeft < u.ScoreRight || (u.ScoreLeft == u.ScoreRight && bout.Priority == Side::Right);
    // A tie without priority had no winner, so no win is taken back.
    if (shownLeftWon || shownRightWon) {
        // With flipped sides and a record of 5-3, the displayed left fencer won, and the win comes
        // off BestOf3WinsRight.
        const bool leftWon = shownLeftWon != bout.SidesFlipped;
        int& wins = leftWon ? bout.BestOf3WinsLeft : bout.BestOf3WinsRight;
        wins = std::max(0, wins - 1);
    }

    // The deciding touch is taken back.
    if (bout.ScoreLeft == 5) bout.ScoreLeft = 4;
    // A 5-3 becomes 4-3, while a match that ended on time at 4-2 keeps its score.
    if (bout.ScoreRight == 5) bout.ScoreRight = 4;
    // The priority minute starts from equal scores, so both sides go back to the lower one: 3-2
    // becomes 2-2.
    if (clock.PriorityMinute) {
        const int lower = std::min(bout.ScoreLeft, bout.ScoreRight);
        bout.ScoreLeft = bout.ScoreRight = lower;
    }
    // The resumed match gets its scores anew when it ends; the range test protects the index into
    // the table.
    if (bout.BestOf3Match >= 1 && bout.BestOf3Match <= 3) {
        bout.BestOf3Scores[bout.BestOf3Match - 1][0] = 0;
        bout.BestOf3Scores[bout.BestOf3Match - 1][1] = 0;
    }
    ShowWins();

    // A match that ended at 0:00 resumes with 1 ms, so it is not taken as expired.
    clock.TimeLeftAtStartMs = u.TimeLeftMs;
    clock.TimeLeftMs = u.TimeLeftMs == 0 ? 1 : u.TimeLeftMs;
    clock.PClockMarkMs = clock.TimeLeftMs;
    // For the captions 125400 ms is split into 2 minutes and 5 seconds.
    clock.ClockMins = static_cast<int>(clock.TimeLeftMs / 60000);
    clock.ClockSecs = static_cast<int>((clock.TimeLeftMs / 1000) % 60);
    ShowClockCaptions(ClockCaptionsFor(clock.TimeLeftMs, clock.TimeExpired, true));
    SnapshotBoutStatus();
    RaiseBoutChange({BoutPart::Clock});

    // Cards by value: the card commands act only while the board has the input.
    SetCardLeft(u.CardLeft);
    SetCardRight(u.CardRight);

    Board().UpdatePeriodDisplay();
    CheckBoutComplete();
    Windows().HidePause2of3();
    counting_ = false;
    secondsGoneBy_ = 0;
    view_.Countdown = TwoDigits(kRestSecs);
    Close(false);
    // The sheets of the competition close behind the Undo as after a sheet's own Undo.
    StartUndoScoresheetTimer();
}

bool BestOf3Pause::KeyPress(QChar ch) {
    const QChar c = ch.toUpper();
    if (c == QChar(27)) {
        Undo();
        return true;
    }
    if (c == QChar('N') || c == QChar('G')) {
        // Asks the stored win counts, which need no side translation here because a second win on
        // either side decides the bout.
        if (Bout().BestOf3WinsLeft > 1 || Bout().BestOf3WinsRight > 1) {
            CancelRest();
        } else {
            Undo();
        }
        return true;
    }
    return false;
}

}  // namespace kaq::engine
