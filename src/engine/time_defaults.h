#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

// The weapon-parameter and start-up-defaults settings, their stored form and the title line.
namespace kaq::engine {

// The controls of the weapon-parameter window, which are the editable copies of the live
// values: combo texts as shown, check boxes as 0/1, options as true/false. The settings
// window edits this struct; ApplyTimeDefaults turns it into the live values.
struct TimeDefaultsSettings {
    QString cboFoilValidHitDur;
    QString cboFoilBlockTime;
    QString cboEpeeHitDur;
    QString cboEpeeBlockTime;
    QString cboSaberDur;
    QString cboSaberBlockTime;
    QString cboSaberWhipOverFrom;
    QString cboSaberwhipOverTill;
    QString cboPCard = "60";
    QString cboTimeExpDelay = "5";
    QString cboResetDelay = "3";
    QString cboPeriodLength = "180";
    QString cboDefaultWeapon = "Foil";
    QString cboDEFormat = "3 Periods";
    QString cboTeamFormat = "Relay";
    QString cboDefaultStrip = "1";
    QString cboMaxScorePool = "5";
    int chkAutoEpeeDefault = 0;
    int chkFenceAll9 = 0;
    int chkBlack = 0;            // "Black Background"
    int chkPcardHalt = 0;        // "Auto Halt"
    int chkAutoPpts = 0;         // "Auto Penalty Pts"
    int chkLimitHitSounds = 0;   // "Limit hit sounds to 2 Seconds maximum"
    int chkNoBox = 0;            // "Interface Disabled"
    bool optTriangles = true;
    bool optNoTriangles = false;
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

// The FIE values into the eight timing controls and the FIE title on the scoreboard.
void SetFIETimings();
// Slots 0, 2..8 and 22..24 from their controls.
void CollectParameterDefaults();
// Slots 9..11.
void CollectTimeDefaults();
// Slots 12..21.
void CollectStartUpDefaults();
// The eight timing controls from slots 0 and 2..8 (the registry copies read at start-up), also
// from those left empty.
void TimingsFromSlots();
// Slots 9..24 (read from defaults.kaq) into their controls; the pool maximum is live at once.
void DefaultsFromSlots();
// The registry copies of the timings (with the password digest) and defaults.kaq. False when
// defaults.kaq could not be written; the file then keeps its earlier contents.
bool SaveDefaults();
// The controls into the live values, corrected texts back into the controls, the start-up
// choices while starting up; then the title.
void ApplyTimeDefaults();
// Shows the title line.
void UpdateTitle();

// The title line for the live timings on `today`, full or for a narrow scoreboard.
QString TitleText(const QDate& today, bool narrow);
// The live timings lie within the FIE tolerances on `today`.
bool TimingsAreFIE(const QDate& today);
// A combo's number: the number at the start of its last six characters, rounded half to even;
// 0 for an empty or non-numeric text.
std::int64_t ComboNumber(const QString& text);

}  // namespace kaq::engine
