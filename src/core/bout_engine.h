#pragma once
#include <QString>

#include "core/provider.h"

// What the main module asks of the bout engine, which is built after it. The engine installs
// its own at start-up; the defaults are a strip with no box, no clock and no sounds.
namespace kaq {

class BoutEngine {
public:
    virtual ~BoutEngine() = default;

    // --- the loop ---
    virtual void PollBoxAndClock() {}
    // Scoring-box reports wait to be processed: the loop then does not idle.
    virtual bool BoxDataPending() { return false; }
    // The box is open: its reports arrive every millisecond or so.
    virtual bool BoxLinkOpen() { return false; }

    // --- start-up and the bout ---
    virtual void StartUp() {}
    virtual void ResetClock() {}
    virtual void CheckBoutComplete() {}
    virtual void RunPriority() {}
    virtual void UpdateRepeaterLights() {}
    virtual void SnapshotBoutStatus() {}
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

    // --- shutdown, in the order it calls them ---
    virtual void CloseScoringDevice() {}
    virtual void ReleaseSounds() {}
    virtual void SwitchLampsOff() {}  // all lamp flags off, repeaters written dark
};

inline BoutEngine& Engine() {
    return Provider<BoutEngine>::Get();
}

}  // namespace kaq
