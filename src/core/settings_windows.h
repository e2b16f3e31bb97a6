#pragma once
#include <QString>
#include <optional>

#include "core/provider.h"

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

// The medical and technician calls as the strip announces them on the network: each for the
// minute after it was raised (true) or cancelled (false), nothing afterwards.
struct AnnouncedCalls {
    std::optional<bool> Med;
    std::optional<bool> Tech;
};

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
    // The format captions of the competitor entry and quick set-up windows.
    virtual void SetChangeTypeCaptions(const QString& /*caption*/) {}
    // "Auto End" of the configuration window and the timer it starts.
    virtual bool AutoEndTicked() { return false; }
    virtual void StartAutoEndTimer() {}
    virtual void StopAutoEndTimer() {}

    // --- the saved status ---
    // Fields of the status record this subsystem owns: copied in when the status is saved and
    // applied when it is restored. Fields nobody owns keep the value they were loaded with.
    virtual void CaptureStatus(StatusRecord& /*status*/) {}
    virtual void RestoreStatus(const StatusRecord& /*status*/) {}

    // --- the strip ---
    // The strip list shows the strip chosen (start-up, restore).
    virtual void ShowStripChoice(const QString& /*strip*/) {}
    // The technician and medical calls of the configuration window.
    virtual void CallTech() {}
    virtual void CallMed() {}
    virtual kaq::AnnouncedCalls AnnouncedCalls() { return {}; }

    // The configuration window's Clear All / Undo button; the network command "ClearAll" runs the same.
    virtual void ClearAllOrUndo() {}

private:
    FormatOptions format_;
};

inline SettingsWindows& Settings() {
    return Provider<SettingsWindows>::Get();
}

}  // namespace kaq
