/*
 * Edits private copies of the two clock times and writes them to the live clock only on
 * acceptance. Load fills the copies, then held buttons, sliders, halt history and keyed values
 * change them, and Accept stores them, appends a halt row and refreshes the board. The caller
 * supplies the time to Activate, Tick and the press and release handlers, so the repeat advances
 * only when Tick is called. Accept and Cancel both end in Close, which drops the open mark and
 * restarts the main timer.
 */
#include "engine/time_editor.h"

#include <algorithm>

#include "core/board_window.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_view.h"
#include "engine/bout_windows.h"
#include "engine/p_clock.h"
#include "engine/scoreboard_view.h"
#include "engine/sounds.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/time_dialogs.h"

namespace kaq::engine {
namespace {

// Last usable row of the halt table. Row 0 holds the number of halts in its first column, so the
// halts themselves start at row 1.
constexpr int kMaxHaltRow = 1023;

QString Padded(std::int64_t v, int width) {
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

std::int64_t ClampEdit(std::int64_t ms) {
    return std::clamp<std::int64_t>(ms, 0, kMaxEditMs);
}

}  // namespace

QString EditorClockText(std::int64_t ms) {
    const std::int64_t t = std::max<std::int64_t>(0, ms);
    return QString::number(t / 60000) + ":" + Padded((t % 60000) / 1000, 2) + "." + Padded(t % 1000, 3);
}

QString EditorPClockText(std::int64_t ms) {
    const std::int64_t t = std::max<std::int64_t>(0, ms);
    return Padded(t / 1000, 2) + "." + Padded(t % 1000, 3);
}

// The tests run in ascending order because a later match overrides an earlier one. A hold of
// exactly 5000 ms still steps by 100, and 5001 ms steps by 500.
int StepForHold(std::int64_t heldMs) {
    int step = 1;
    if (heldMs > 999) step = 10;
    if (heldMs > 2999) step = 100;
    if (heldMs > 5000) step = 500;
    return step;
}

// Digits are cut off, never rounded: 9870 ms shows 9.8 and 450 ms shows 0.45. The minutes are
// tested too, so 69500 ms shows 1:09 and not a tenths display.
ClockCaptions AcceptedClockCaptions(std::int64_t ms) {
    const std::int64_t t = std::max<std::int64_t>(0, ms);
    const std::int64_t mins = t / 60000;
    const std::int64_t secs = (t / 1000) % 60;
    if (secs > 9 || mins != 0) return {QString::number(mins), ":", Padded(secs, 2)};
    const std::int64_t tenths = (t / 100) % 600 - secs * 10;
    if (secs == 0) return {"0", ".", Padded(t / 10, 2)};
    return {QString::number(secs), ".", QString::number(tenths)};
}

TimeEditor& TheTimeEditor() {
    static TimeEditor editor;
    return editor;
}

void TimeEditor::Load() {
    const auto& clock = Clock();
    *this = TimeEditor{};
    mainSliderMax_ = Parameters().PeriodLengthSecs * 1000;
    editMs_ = ClampEdit(clock.TimeLeftMs);
    // The clock stores time used, the editor shows time left: a 60000 ms card with 45000 ms
    // elapsed loads as 15000.
    pClockMs_ = ClampEdit(Parameters().PCardMs - clock.PClockElapsedMs);
    haltIndex_ = HaltCount();
}

void TimeEditor::Activate(std::int64_t nowMs) {
    haltIndex_ = HaltCount();
    increaseHeld_ = decreaseHeld_ = false;
    stepMs_ = 1;
    lastTickMs_ = nowMs;
    MarkTimeDialogOpen(TimeDialog::Editor, true);
    BoardFocus().BoardActive = false;
}

bool TimeEditor::IsOpen() const {
    return TimeDialogIsOpen(TimeDialog::Editor);
}

// The clamp keeps a stored count outside the table from becoming a row index.
int TimeEditor::HaltCount() const {
    return std::clamp(Clock().HaltHistory[0][0], 0, kMaxHaltRow);
}

QString TimeEditor::ResetCaption() const {
    return "Reset to " + QString::number(static_cast<double>(Parameters().PCardMs) / 1000.0, 'g', 12) + " secs";
}

// Sliders show what they can; a value outside their range leaves the edited value as it is.
int TimeEditor::MainSliderValue() const {
    return static_cast<int>(std::clamp<std::int64_t>(editMs_, 0, mainSliderMax_));
}
int TimeEditor::PSliderMax() const {
    return static_cast<int>(std::max<std::int64_t>(0, Parameters().PCardMs));
}
int TimeEditor::PSliderValue() const {
    return static_cast<int>(std::clamp<std::int64_t>(pClockMs_, 0, PSliderMax()));
}

// The 33 ms gate is restarted even when nothing is held. With both directions held the two steps
// cancel out and the result is false.
bool TimeEditor::Tick(std::int64_t nowMs) {
    if (keyEntryOpen_ || nowMs < lastTickMs_ + kRepeatTickMs) return false;
    lastTickMs_ = nowMs;
    if (!increaseHeld_ && !decreaseHeld_) return false;
    stepMs_ = StepForHold(nowMs - pressTimeMs_);
    // The repeat works on the P-clock after it was keyed in, else on the main clock.
    std::int64_t& target = keyInP_ ? pClockMs_ : editMs_;
    const std::int64_t before = target;
    if (increaseHeld_) target += stepMs_;
    if (decreaseHeld_ && target > 0) target -= stepMs_;
    // A step may be larger than what is left: 300 ms less a step of 500 gives -200, which becomes
    // 0.
    target = ClampEdit(target);
    return target != before;
}

void TimeEditor::PressIncrease(std::int64_t nowMs) {
    pressTimeMs_ = nowMs;
    increaseHeld_ = true;
}

void TimeEditor::PressDecrease(std::int64_t nowMs) {
    pressTimeMs_ = nowMs;
    decreaseHeld_ = true;
}

// Backdating the last tick by more than the repeat interval lets the next pass through the gate
// without waiting.
void TimeEditor::ReleaseIncrease(std::int64_t nowMs) {
    increaseHeld_ = false;
    lastTickMs_ = nowMs - 200;
}

void TimeEditor::ReleaseDecrease(std::int64_t nowMs) {
    decreaseHeld_ = false;
    lastTickMs_ = nowMs - 200;
}

void TimeEditor::KeyDown(std::int64_t nowMs) {
    // A key held on the keyboard repeats its key-down, and each one starts the hold afresh:
    // only a held mouse button speeds the repeat up.
    pressTimeMs_ = nowMs;
}

// Sets only the direction; the step size comes from the press time that KeyDown stores, so KeyDown
// has to come first. A null character drops both holds, and other characters leave them unchanged.
void TimeEditor::KeyPress(QChar ch) {
    const char16_t c = ch.unicode();
    if (c == u'+' || c == u'=' || c == u'k') {
        increaseHeld_ = true;
    } else if (c == u'-' || c == u'_' || c == u'm') {
        decreaseHeld_ = true;
    } else if (c == 0) {
        increaseHeld_ = decreaseHeld_ = false;
    }
}

void TimeEditor::KeyUp(bool autoRepeat) {
    if (autoRepeat) return;
    increaseHeld_ = decreaseHeld_ = false;
}

void TimeEditor::MainSliderMoved(int value) {
    editMs_ = ClampEdit(value);
}

void TimeEditor::PSliderMoved(int value) {
    pClockMs_ = ClampEdit(value);
}

// The guard stops at row 1, because row 0 is the count and not a halt.
void TimeEditor::PrevHalt() {
    if (!PrevHaltEnabled()) return;
    --haltIndex_;
    ShowHaltEntry();
}

void TimeEditor::NextHalt() {
    if (!NextHaltEnabled()) return;
    ++haltIndex_;
    ShowHaltEntry();
}

// A row holds the main time left, then that time plus the P-clock time used, so their difference
// is the time used. A row of 120000 and 135000 means 15000 used, which leaves 45000 of a 60000 ms
// card.
void TimeEditor::ShowHaltEntry() {
    const auto& entry = Clock().HaltHistory[haltIndex_];
    editMs_ = ClampEdit(entry[0]);
    pClockMs_ = std::max<std::int64_t>(0, Parameters().PCardMs - (static_cast<std::int64_t>(entry[1]) - editMs_));
    pClockMs_ = ClampEdit(pClockMs_);
}

void TimeEditor::ResetPClock() {
    pClockMs_ = ClampEdit(Parameters().PCardMs);
}

// Reads the newest row whichever halt is being previewed, and leaves the main time alone. With no
// halts recorded nothing changes.
void TimeEditor::RevertPClock() {
    const int n = HaltCount();
    if (n < 1) return;
    const auto& entry = Clock().HaltHistory[n];
    const std::int64_t gone = static_cast<std::int64_t>(entry[1]) - entry[0];
    pClockMs_ = ClampEdit(std::max<std::int64_t>(0, Parameters().PCardMs - gone));
}

// The target marks outlast the entry: after a P-clock entry the held buttons go on stepping the
// P-clock until the main clock is keyed in or the P slider is clicked.
void TimeEditor::BeginKeyIn(bool mainClock) {
    keyInMain_ = mainClock;
    keyInP_ = !mainClock;
    keyEntryOpen_ = true;
}

// The value goes to whichever target is still marked, limited to the editing range.
void TimeEditor::KeyedValue(std::int64_t ms) {
    keyEntryOpen_ = false;
    if (keyInMain_) editMs_ = ClampEdit(ms);
    if (keyInP_) pClockMs_ = ClampEdit(ms);
}

void TimeEditor::Accept() {
    auto& clock = Clock();
    auto& view = BoutView();
    const std::int64_t pCardMs = Parameters().PCardMs;
    // Read before the live clock is overwritten, because FollowPClockBand below is told whether
    // time was left before the change.
    const bool hadPClockLeft = PClockRemainingMs() > 0;

    const std::int64_t t = editMs_;
    clock.TimeLeftMs = t;
    clock.TimeLeftAtStartMs = t;
    clock.ClockMins = static_cast<int>(t / 60000);
    clock.ClockSecs = static_cast<int>((t / 1000) % 60);
    ShowClockCaptions(AcceptedClockCaptions(t));

    const std::int64_t v = pClockMs_;
    clock.PClockElapsedMs = pCardMs - v;
    // Keeps the mark equal to time left plus time used. With 90000 left on the main clock and
    // 40000 of a 60000 ms card, 20000 is used and the mark is 110000.
    clock.PClockMarkMs = t + clock.PClockElapsedMs;
    view.ShotClockText = ShotClockHundredthsText(v);
    FollowPClockBand(pCardMs - clock.PClockElapsedMs, hadPClockLeft);
    View().ShowShotClock();

    RaiseBoutChange({BoutPart::Clock, BoutPart::PCards, BoutPart::Stopwatch});

    auto& history = clock.HaltHistory;
    // A negative count is treated as 0. Once the table is full the count stays at 1023 and each
    // accepted edit overwrites that last row.
    const int n = std::min(std::max(history[0][0], 0) + 1, kMaxHaltRow);
    history[0][0] = n;
    // The accepted times become the newest halt, so a later RevertPClock returns to them unless
    // another halt follows. Both columns must come from the updated clock.
    history[n][0] = static_cast<std::int32_t>(clock.TimeLeftMs);
    history[n][1] = static_cast<std::int32_t>(clock.PClockMarkMs);

    UpdateClock();
    SnapshotBoutStatus();
    CheckBoutComplete();
    // Cleared only when time is left, and after the completion check, so that check still sees the
    // earlier flag.
    if (clock.TimeLeftMs > 0) clock.TimeExpired = false;
    Close();
}

void TimeEditor::Cancel() {
    Close();
}

// The editor's own mark is cleared here, but TimeDialogOpen stays set if another time window is
// still open.
void TimeEditor::Close() {
    increaseHeld_ = decreaseHeld_ = false;
    keyEntryOpen_ = false;
    MarkTimeDialogOpen(TimeDialog::Editor, false);
    Windows().HideTimeEditor();
    FlushKeys();
    StartMainAppTimer();
    Board().FocusNothing();
}

bool KeyTimeEntry::KeyDown(int vk) {
    if (vk >= 48 && vk <= 57) {
        if (digits_.size() >= kMaxDigits) return false;
        // The key codes 48 to 57 equal the character codes of 0 to 9, so the code is stored
        // directly as the digit.
        digits_.append(QChar(vk));
        return true;
    }
    if (vk == 8 && !digits_.isEmpty()) {
        digits_.chop(1);
        return true;
    }
    return false;
}

// Leading zeros give the fixed six places that the three fields are cut from: 1234 becomes 001234,
// read as 0 minutes, 01 seconds and 234 ms.
QString KeyTimeEntry::Padded() const {
    return QString(kMaxDigits - digits_.size(), QChar('0')) + digits_;
}
QString KeyTimeEntry::Mins() const {
    return Padded().left(1);
}
QString KeyTimeEntry::Secs() const {
    return Padded().mid(1, 2);
}
QString KeyTimeEntry::Mils() const {
    return Padded().right(3);
}

// Seconds are not carried into minutes first: 75000 is read as 0, 75 and 000, giving 75000 ms. The
// largest entry, 999999, gives 639999 ms, and KeyedValue applies the limit.
std::int64_t KeyTimeEntry::ValueMs() const {
    return Mins().toLongLong() * 60000 + Secs().toLongLong() * 1000 + Mils().toLongLong();
}

}  // namespace kaq::engine
