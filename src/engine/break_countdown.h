#pragma once
#include <QString>
#include <cstdint>
#include <functional>

#include "engine/time_dialogs.h"

// The countdown behind the four break windows: the one-minute rest, the five- and ten-minute
// breaks and the "Still there?" wait before an automatic Reset/Next. One class for the four;
// what differs between them is in its BreakProfile.
namespace kaq::engine {

struct BreakProfile {
    BreakKind Kind;
    int DurationSecs;
    QString ObjectName;     // the window's name
    QString Title;          // window title
    QString Heading;        // Label1
    QString ButtonCaption;  // cmdCancelRest
    bool MinutesDisplay;    // "m:ss" rather than two-digit seconds
};

const BreakProfile& ProfileFor(BreakKind kind);

// The count follows the millisecond clock, not the number of timer ticks: a tick that comes
// late makes up the seconds that have passed.
class BreakCountdown {
public:
    explicit BreakCountdown(BreakKind kind);

    const BreakProfile& Profile() const { return profile_; }
    int SecondsGoneBy() const { return secondsGoneBy_; }
    int SecondsLeft() const { return profile_.DurationSecs - secondsGoneBy_; }
    // What lblSecondsGoneBy shows: "60" .. "00", or "10:00" .. "0:00".
    QString DisplayText() const;
    bool Counting() const { return counting_; }
    bool IsOpen() const { return TimeDialogIsOpen(Dialog()); }

    // The window became the active window. A fresh start (the break was not open) sets the
    // count (with the rest's head start); a re-activation of an open break keeps it.
    void Activate(std::int64_t nowMs);
    // The one-second timer's service: advances the count to the time that has passed and ends
    // the break at zero.
    void Tick(std::int64_t nowMs);
    // Cancel button or space bar.
    void Cancel();
    // The key handling of the window: true when the key closed the break. `ch` is the typed
    // character (0 for none).
    bool KeyPress(QChar ch);

    // The window's side: hide it, redraw the count, focus the cancel button.
    std::function<void()> Hide;
    std::function<void()> Redraw;

private:
    TimeDialog Dialog() const;
    void Close();
    void Expire();

    BreakProfile profile_;
    int secondsGoneBy_ = 0;
    bool counting_ = false;
    std::int64_t anchorMs_ = 0;  // clock reading when the count was last anchored
    int anchorSecs_ = 0;         // the count at that reading
};

}  // namespace kaq::engine
