/*
 * Runs the count behind each break window from a clock reading rather than from ticks. Activate
 * anchors the count and marks the dialog open, Tick works out the seconds gone from that anchor,
 * and expiry and cancelling both end in Close, which resets the count and restarts the main timer.
 * What differs between the breaks comes from the profile table and from switches on its kind. The
 * window takes part only through the optional Hide and Redraw callbacks.
 */
#include "engine/break_countdown.h"

#include <algorithm>

#include "core/board_window.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/settings_windows.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/lamp_timers.h"
#include "engine/sounds.h"
#include "engine/time_defaults.h"

namespace kaq::engine {
namespace {

// Rest must stay the first row, because ProfileFor falls back to it for a kind the table lacks.
const BreakProfile kProfiles[] = {
    {BreakKind::Rest, 60, "frmRestPeriod", "Rest Period", "Rest Period", "Cancel Rest", false},
    {BreakKind::FiveMinutes, 300, "frm5Mins", "5 Minute Timer", "Rest Period", "Cancel Rest", true},
    {BreakKind::TenMinutes, 600, "frm10Mins", "10 Minute Timer", "Rest Period", "Cancel Rest", true},
    {BreakKind::AutoReset, 30, "frmAutoReset", "Still there?", "Reset/Next In:", "Cancel Reset", false},
};

QString TwoDigits(int v) {
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

}  // namespace

const BreakProfile& ProfileFor(BreakKind kind) {
    for (const auto& s : kProfiles)
        if (s.Kind == kind) return s;
    return kProfiles[0];
}

BreakCountdown::BreakCountdown(BreakKind kind) : profile_(ProfileFor(kind)) {}

TimeDialog BreakCountdown::Dialog() const {
    switch (profile_.Kind) {
    case BreakKind::FiveMinutes: return TimeDialog::FiveMinutes;
    case BreakKind::TenMinutes: return TimeDialog::TenMinutes;
    case BreakKind::AutoReset: return TimeDialog::AutoReset;
    default: return TimeDialog::Rest;
    }
}

QString BreakCountdown::DisplayText() const {
    const int left = std::max(0, SecondsLeft());
    if (profile_.MinutesDisplay) return QString::number(left / 60) + ":" + TwoDigits(left % 60);
    return TwoDigits(left);
}

void BreakCountdown::Activate(std::int64_t nowMs) {
    auto& clock = Clock();
    // Read before the dialog is marked open below; afterwards a fresh start would look like a
    // re-activation.
    const bool fresh = !IsOpen();
    if (fresh) {
        switch (profile_.Kind) {
        // With a delay of 10 s the rest opens showing 50; a delay of 75 s is capped at 59 and
        // shows 01.
        case BreakKind::Rest:
            // A rest after the time-expiry wait counts the wait as gone, leaving at least 1 s.
            secondsGoneBy_ = clock.RestFromZero ? 0 : std::min(Parameters().TimeExpDelaySecs, 59);
            // A negative delay counts as none, so the display cannot start above 60.
            secondsGoneBy_ = std::max(secondsGoneBy_, 0);
            break;
        case BreakKind::FiveMinutes:
        case BreakKind::TenMinutes: secondsGoneBy_ = 0; break;
        case BreakKind::AutoReset: break;  // 0 after loading and after every close
        }
        anchorMs_ = nowMs;
        anchorSecs_ = secondsGoneBy_;
    }
    if (profile_.Kind == BreakKind::Rest) LampTimers().TimeExpWait.Expired = false;
    // RestFromZero holds for one opening: it has been used above, and the next rest gets its head
    // start again unless the flag is set anew.
    if (profile_.Kind == BreakKind::Rest || profile_.Kind == BreakKind::AutoReset) clock.RestFromZero = false;
    MarkTimeDialogOpen(Dialog(), true);
    BoardFocus().BoardActive = false;
    if (Redraw) Redraw();
    // The link reads the pause from the open dialog.
    if (profile_.Kind == BreakKind::Rest) RaiseBoutChange({BoutPart::Report});
    counting_ = true;
}

void BreakCountdown::Tick(std::int64_t nowMs) {
    if (!counting_) return;
    // A clock reading earlier than the anchor counts as no time passed.
    const std::int64_t elapsed = std::max<std::int64_t>(0, nowMs - anchorMs_);
    // Anchored at 10 s gone, a tick 2500 ms later gives 12. One that comes 90 s later would give
    // 100 and is held at the rest's 60.
    const int due = std::min<std::int64_t>(profile_.DurationSecs, anchorSecs_ + elapsed / 1000);
    // Ticks within the same second end here, so the redraw and the change notice come at most once
    // per second counted.
    if (due <= secondsGoneBy_) return;
    secondsGoneBy_ = due;
    if (Redraw) Redraw();
    if (profile_.Kind != BreakKind::AutoReset) RaiseBoutChange({{BoutPart::Break}, SecondsLeft()});
    if (secondsGoneBy_ >= profile_.DurationSecs) Expire();
}

void BreakCountdown::Expire() {
    if (profile_.Kind == BreakKind::AutoReset) {
        PlaySlotSound(kTimeExpiredSound);
        // Stops the count before the reset, so a tick arriving during it cannot expire the break a
        // second time.
        counting_ = false;
        // Reset/Next acts while this dialog still holds the input, then the window closes.
        ResetBout();
        Close();
        // Must follow Close, which starts this same timer for an automatic reset; the other way
        // round it would be left running.
        Settings().StopAutoEndTimer();
        return;
    }
    Close();
    PlaySlotSound(kTimeExpiredSound);
}

void BreakCountdown::Cancel() {
    // Cancelling a break that is already closed does nothing, so the main timer is not restarted
    // and no change is raised twice.
    if (!IsOpen() && !counting_) return;
    Close();
}

void BreakCountdown::Close() {
    counting_ = false;
    // Comes before the notices below, because the link reads the pause from the open dialog and
    // must find it closed.
    MarkTimeDialogOpen(Dialog(), false);
    StartMainAppTimer();
    // Activate does not set the count for the automatic reset, so its next opening relies on this
    // zero.
    secondsGoneBy_ = 0;
    anchorSecs_ = 0;
    SetScoringDisarmed(false);
    FlushKeys();
    if (Hide) Hide();
    if (Redraw) Redraw();
    switch (profile_.Kind) {
    case BreakKind::Rest: RaiseBoutChange({{BoutPart::Break, BoutPart::Report}, 0}); break;
    case BreakKind::FiveMinutes:
    case BreakKind::TenMinutes:
        Board().FocusNothing();
        RaiseBoutChange({{BoutPart::Break}, 0});
        break;
    case BreakKind::AutoReset:
        // The question comes back when the auto-end wait runs out again.
        Settings().StartAutoEndTimer();
        break;
    }
}

bool BreakCountdown::KeyPress(QChar ch) {
    if (ch == QChar(' ')) {
        Cancel();
        return true;
    }
    // Opening the configuration leaves the break running, hence the false returned below.
    if (profile_.Kind == BreakKind::TenMinutes && (ch == QChar('C') || ch == QChar('c')) &&
        Competition().CompetitionMode == CompetitionMode::SingleBout) {
        Settings().ShowConfig();
    }
    return false;
}

}  // namespace kaq::engine
