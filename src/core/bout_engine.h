#pragma once
#include <QString>

#include "core/bout_change.h"
#include "core/provider.h"

// What the main module asks of the bout engine, which is built after it. The engine installs
// its own at start-up; the defaults are a strip with no box, no clock and no sounds.
namespace kaq {

struct StatusRecord;

class BoutEngine {
public:
    virtual ~BoutEngine() = default;

    // --- the loop ---
    virtual void PollBoxAndClock() {}
    // Scoring-box reports wait to be processed: the loop then does not idle.
    virtual bool BoxDataPending() { return false; }
    // The box is open: its reports arrive every millisecond or so.
    virtual bool BoxLinkOpen() { return false; }
    // The open box wakes the loop when its next report comes: no millisecond polling is needed.
    virtual bool BoxWakesLoop() { return false; }
    virtual bool ClockRunning() { return false; }
    // The clock has run out: the loop ends its inner pass and asks for the decision.
    virtual bool TimeExpired() { return false; }
    // A pass begins: a run-out clock gets the next period's time and the bout is reported, unless
    // the bout is over.
    virtual void BeginLoopPass() {}
    // The clock ran out: the next period, a priority minute or the end of the bout.
    virtual void DecideTimeOut() {}

    // --- start-up and the bout ---
    virtual void StartUp() {}
    virtual void SnapshotBoutStatus() {}
    // The bout changed: its parts reach the remotes, the replay feed and the link.
    virtual void RaiseBoutChange(const BoutChange& /*change*/) {}
    // A single bout with no touch yet on a clock as reset: quitting leaves no status behind.
    virtual bool BoutNotBegun() { return true; }
    // The sound of a sound slot (0 intro, 10 exit, 11 message alert ...).
    virtual void PlaySound(int /*slot*/) {}
    // Writes the named status file ("status", "undo", "unreset"); false when nothing was written.
    virtual bool SaveStatus(const QString& /*name*/) { return false; }
    // The saved status put back on the board (the factory reset's last step).
    virtual void ShowSavedStatus() {}

    // --- the About window ---
    virtual bool SoundFileLoaded() { return false; }   // sounds.kaq was read
    virtual bool ConfigFileLoaded() { return false; }  // defaults.kaq was read
    // The program's credit line and release label.
    virtual QString AboutHeading() { return QStringLiteral("KAQ"); }
    virtual int HidBufferCount() { return 0; }
    // The lost-frame and no-box counters count from -1 again.
    virtual void RestartLostFrameCount() {}
    virtual void RestartNakCount() {}

    // --- factory reset ---
    // Automatic épée scoring on and the touch sounds auto-muted.
    virtual void FactoryScoringSettings() {}
    // The parallel-port repeater on at 378 with the lamp byte 0 written there.
    virtual void FactoryRepeaterSettings() {}
    // The bout's fields of the factory status: an empty bout on the clock as start-up left it,
    // and no best-of-3 match to undo.
    virtual void PutFactoryBout(StatusRecord& /*status*/) {}

    // --- shutdown, in the order it calls them ---
    virtual void CloseScoringDevice() {}
    virtual void ReleaseSounds() {}
    virtual void SwitchLampsOff() {}  // all lamp flags off, repeaters written dark
};

inline BoutEngine& Engine() {
    return Provider<BoutEngine>::Get();
}

}  // namespace kaq
