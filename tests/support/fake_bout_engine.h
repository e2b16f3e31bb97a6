/*
 * Stands in for the bout engine by turning each command into one line of a shared log and each
 * state question into the value of a public field. No command changes a field, so the state stays
 * as the test set it, whatever calls come between.
 */
#pragma once
#include <string>

#include "core/bout_engine.h"
#include "support/call_log.h"

namespace kaq::test {

// The bout engine as a log of what it was asked ("Engine.SaveStatus status", "Engine.PlaySound
// 10"); the questions answer from the members. A test that needs an operation to change state
// too derives from it.
class FakeBoutEngine : public BoutEngine {
public:
    explicit FakeBoutEngine(CallLog& log) : log_(log) {}

    void PollBoxAndClock() override { Log("PollBoxAndClock"); }
    // Stays true once set, even after PollBoxAndClock; a test that wants the data used up must
    // clear the field itself.
    bool BoxDataPending() override { return boxDataPending; }
    bool BoxLinkOpen() override { return boxLinkOpen; }
    // Needs both fields: with `boxWakesLoop` true and `boxLinkOpen` false the answer is still
    // false, so a closed link never counts as waking the loop.
    bool BoxWakesLoop() override { return boxLinkOpen && boxWakesLoop; }
    bool ClockRunning() override { return clockRunning; }
    bool TimeExpired() override { return timeExpired; }
    void BeginLoopPass() override { Log("BeginLoopPass"); }
    void DecideTimeOut() override { Log("DecideTimeOut"); }

    void StartUp() override { Log("StartUp"); }
    void SnapshotBoutStatus() override { Log("SnapshotBoutStatus"); }
    bool BoutNotBegun() override { return boutNotBegun; }
    void PlaySound(int slot) override { Log("PlaySound " + std::to_string(slot)); }
    // The entry is written before the answer, so a save made to fail through `saveWorks` still
    // shows in the log.
    bool SaveStatus(const QString& name) override {
        Log("SaveStatus " + name.toStdString());
        return saveWorks;
    }
    void ShowSavedStatus() override { Log("ShowSavedStatus"); }

    bool SoundFileLoaded() override { return soundFileLoaded; }
    bool ConfigFileLoaded() override { return configFileLoaded; }
    QString AboutHeading() override { return aboutHeading; }
    int HidBufferCount() override { return hidBufferCount; }
    void RestartLostFrameCount() override { Log("RestartLostFrameCount"); }
    void RestartNakCount() override { Log("RestartNakCount"); }

    void FactoryScoringSettings() override { Log("FactoryScoringSettings"); }
    void FactoryRepeaterSettings() override { Log("FactoryRepeaterSettings"); }
    // The record is left untouched; a test that needs factory values in it must override this.
    void PutFactoryBout(StatusRecord& /*status*/) override { Log("PutFactoryBout"); }

    void CloseScoringDevice() override { Log("CloseScoringDevice"); }
    void ReleaseSounds() override { Log("ReleaseSounds"); }
    void SwitchLampsOff() override { Log("SwitchLampsOff"); }

    bool boxDataPending = false;
    bool boxLinkOpen = false;
    bool boxWakesLoop = false;
    bool clockRunning = false;
    bool timeExpired = false;
    bool boutNotBegun = false;
    bool saveWorks = true;
    bool soundFileLoaded = false;
    bool configFileLoaded = false;
    QString aboutHeading = QStringLiteral("KAQ");
    int hidBufferCount = 0;

protected:
    // Protected so that a derived fake can override an operation and still log it under the same
    // "Engine." prefix.
    void Log(const std::string& call) { log_.push_back("Engine." + call); }

private:
    CallLog& log_;
};

}  // namespace kaq::test
