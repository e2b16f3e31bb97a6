#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/settings_windows.h"
#include "core/vocabulary.h"

// The weapon-parameter and start-up-defaults settings, their stored form and the title line.
namespace kaq::engine {

// The settings of the weapon-parameter window, which are the editable copies of the live
// values; the settings window edits this struct and ApplyTimeDefaults turns it into the live
// values, correcting those out of range. A timing of 0 is one never set, which falls back.
// A start-up choice is empty when its stored text names none of the list's items: it then
// changes nothing at start-up, and saving writes the stored text again as it was read.
struct TimeDefaultsSettings {
    // Weapon timings, ms.
    int FoilHitMs = 0;       // cboFoilValidHitDur
    int FoilLockoutMs = 0;   // cboFoilBlockTime
    int EpeeHitMs = 0;       // cboEpeeHitDur
    int EpeeLockoutMs = 0;   // cboEpeeBlockTime
    int SabreHitMs = 0;      // cboSaberDur
    int SabreLockoutMs = 0;  // cboSaberBlockTime
    int WhipOverFromMs = 0;  // cboSaberWhipOverFrom
    int WhipOverTillMs = 0;  // cboSaberwhipOverTill

    // P card and program parameters, s.
    int PCardSecs = 60;            // cboPCard
    bool PCardAutoHalt = false;    // chkPcardHalt "Auto Halt"
    bool PCardAutoPoints = false;  // chkAutoPpts "Auto Penalty Pts"
    int TimeExpDelaySecs = 5;      // cboTimeExpDelay
    int ResetDelaySecs = 3;        // cboResetDelay
    int PeriodLengthSecs = 180;    // cboPeriodLength

    // Start-up choices.
    bool AutoEpeeDefault = false;                                      // chkAutoEpeeDefault
    std::optional<Weapon> DefaultWeapon = Weapon::Foil;                // cboDefaultWeapon
    std::optional<DeFormat> DefaultDeFormat = DeFormat::ThreePeriods;  // cboDEFormat
    std::optional<TeamFormat> DefaultTeamFormat = TeamFormat::Relay;   // cboTeamFormat
    bool FenceAll9 = false;                                            // chkFenceAll9
    QString DefaultStrip = QStringLiteral("1");                        // cboDefaultStrip: a strip number or name
    bool BlackBackground = false;                                      // chkBlack
    bool Triangles = true;                                             // optTriangles
    bool NoTriangles = false;                                          // optNoTriangles
    int PoolMaxScore = 5;                                              // cboMaxScorePool

    // Not stored.
    bool LimitHitSounds = false;  // chkLimitHitSounds "Limit hit sounds to 2 Seconds maximum"
    bool NoBox = false;           // chkNoBox "Interface Disabled"
};

TimeDefaultsSettings& TimeDefaults();

// The live program parameters the bout runs on (the weapon timings are in Timings()).
struct ProgramParameters {
    std::int64_t PCardMs = 60000;
    int TimeExpDelaySecs = 5;
    std::int64_t TimeExpDelayMs = 5000;
    int ResetDelaySecs = 3;
    std::int64_t ResetDelayMs = 3000;
    int PeriodLengthSecs = 180;
    bool AutoEpeeScoringOn = false;
    int PoolMaxScore = 5;
};

ProgramParameters& Parameters();

inline constexpr int kDefaultSlotCount = 25;

// The stored form of the defaults and the parts of the title line.
struct DefaultsState {
    std::array<QString, kDefaultSlotCount> DefaultSettings;
    // The access-password digest read at start-up; binds the stored timings to it.
    QString SettingsPasswordDigest;
    QString DataPath;  // folder of defaults.kaq, ending in '/'
    QString AboutText = "KAQ Fencing Scoreboard";
    QString VersionText = "Version 2";
    QString ShortProductMark = "KAQ";
    QString FIETimingTitle = "T2016 FIE Timing Rules";
    QString NonStandardTimingTitle = "Non-Standard Timing Rules";
    QString StripName;
    QString StripNumberText;
};

DefaultsState& Defaults();

// The FIE values into the eight timing settings and the FIE title on the scoreboard.
void SetFIETimings();
// Slots 0, 2..8 and 22..24 from their settings.
void CollectParameterDefaults();
// Slots 9..11.
void CollectTimeDefaults();
// Slots 12..21.
void CollectStartUpDefaults();
// The eight timings from slots 0 and 2..8 (the registry copies read at start-up), also from
// those left empty, which read as 0.
void TimingsFromSlots();
// Slots 9..24 (read from defaults.kaq) into their settings; the pool maximum is live at once.
void DefaultsFromSlots();
// The registry copies of the timings (with the password digest) and defaults.kaq. False when
// defaults.kaq could not be written; the file then keeps its earlier contents.
bool SaveDefaults();
// The settings into the live values, corrected values back into the settings, the start-up
// choices while starting up; then the title.
void ApplyTimeDefaults();
// Shows the title line.
void UpdateTitle();
// The strip of this run: its name and number text, the title line, and the configuration
// window's strip list showing it.
void SetStripChoice(const QString& strip);

// The title line for the live timings on `today`, full or for a narrow scoreboard.
QString TitleText(const QDate& today, bool narrow);
// The live timings lie within the FIE tolerances on `today`.
bool TimingsAreFIE(const QDate& today);
// A combo's number: the number at the start of its last six characters, rounded half to even;
// 0 for an empty or non-numeric text.
std::int64_t ComboNumber(const QString& text);
// The text of a start-up choice, as its list shows it and defaults.kaq stores it; empty for the
// youth DE format, which the list does not offer.
QString ChoiceText(Weapon choice);
QString ChoiceText(DeFormat choice);
QString ChoiceText(TeamFormat choice);

}  // namespace kaq::engine
