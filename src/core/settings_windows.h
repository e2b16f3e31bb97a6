#pragma once
#include <QString>
#include <QStringList>

#include "core/provider.h"
#include "core/vocabulary.h"

// What the rest of the program asks of the configuration and settings windows, which are built
// after it. The settings subsystem installs its own; until then the defaults keep the format
// choices themselves, so a single bout, its periods and best-of-3 work without those windows.
namespace kaq {

struct StatusRecord;

// The configuration window's competition format: one of optPool, optDE and optTeam; one of the
// four DE formats; one of the two team formats; and "Fence All 9".
enum class FormatKind { Pool, DirectElimination, Team };
enum class DeFormat { ThreePeriods, TwoPeriods, Youth10, BestOf3 };
enum class TeamFormat { Relay, NineBouts };

struct FormatOptions {
    FormatKind Kind = FormatKind::Pool;
    DeFormat De = DeFormat::ThreePeriods;
    TeamFormat Team = TeamFormat::Relay;
    bool FenceAll9 = false;

    friend bool operator==(const FormatOptions&, const FormatOptions&) = default;
};

// The competition mode of the configuration's selected option.
inline CompetitionMode ModeOf(FormatKind kind) {
    switch (kind) {
    case FormatKind::Pool: return CompetitionMode::Pool;
    case FormatKind::DirectElimination: return CompetitionMode::DirectElimination;
    case FormatKind::Team: return CompetitionMode::Team;
    }
    return CompetitionMode::Pool;
}

class SettingsWindows {
public:
    virtual ~SettingsWindows() = default;

    // frmConfig, shown without waiting.
    virtual void ShowConfig() {}
    // Loads the settings windows hidden at start-up, so later code finds them loaded.
    virtual void PreloadWindows() {}

    // --- the competition format ---
    virtual FormatOptions Format() { return format_; }
    // Selects the options as given; the windows run their click handling for what changed.
    virtual void SetFormat(const FormatOptions& format) { format_ = format; }
    // "Auto End" of the configuration window and the timer it starts.
    virtual bool AutoEndTicked() { return false; }
    virtual void StartAutoEndTimer() {}
    virtual void StopAutoEndTimer() {}
    // A sheet put up since the link asked the sheets closed: that close is not for it.
    virtual void KeepSheetsUp() {}

    // --- loading and unloading ---
    // Before start-up: loads the weapon-parameter window hidden, whose controls are live
    // parameters of the bout (the 2 s limit of the hit sound is on from here).
    virtual void LoadSettingsWindows() {}
    // Start-up has read the saved picture sources (FtpDefaults.kaq): they are applied, the
    // sources are checked and the picture lists built, all without waiting for the network.
    virtual void ApplyPictureSources() {}
    // The quit: checks and picture transfers under way stop, the settings windows go.
    virtual void UnloadWindows() {}

    // --- the saved status ---
    // Fields of the status record this subsystem owns: copied in when the status is saved and
    // applied when it is restored. Fields nobody owns keep the value they were loaded with.
    // The defaults keep "Fence All 9" as the field FenceAll9.
    virtual void CaptureStatus(StatusRecord& status);
    virtual void RestoreStatus(const StatusRecord& status);

    // --- the strip ---
    // The strip list shows the strip chosen (start-up, restore).
    virtual void ShowStripChoice(const QString& /*strip*/) {}
    // The technician and medical calls of the configuration window.
    virtual void CallTech() {}
    virtual void CallMed() {}
    // What the strip announcement adds about the calls: one datagram text per call whose
    // announcement runs (60 s after its last press), the call or its cancellation.
    virtual QStringList CallAnnouncements() { return {}; }

    // The configuration window's Clear All / Undo button; the network command "ClearAll" runs the same.
    virtual void ClearAllOrUndo() {}

    // The scoring-box link colour (a Windows colour value) on the configuration window's About
    // button.
    virtual void ShowAboutColour(unsigned /*bgr*/) {}

private:
    FormatOptions format_;
};

inline SettingsWindows& Settings() {
    return Provider<SettingsWindows>::Get();
}

}  // namespace kaq
