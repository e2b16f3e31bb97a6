#include "engine/time_defaults.h"

#include <cfenv>
#include <cmath>

#include "core/kaq_state.h"
#include "core/state_file.h"
#include "engine/engine_hooks.h"
#include "engine/lamp_timers.h"
#include "engine/weapon_timings.h"
#include "platform/cp1252.h"
#include "platform/settings_store.h"
#include "cipher/blowfish.h"

namespace kaq::engine {
namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kFourBlanks = QStringLiteral("    ");

QString Slot(int i) { return Defaults().DefaultSettings[i]; }

QString CheckText(int value) { return QString::number(value); }
QString OptionText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// Reads a combo into a value within [min, max], falling back outside it; the combo then
// shows the value used.
std::int64_t ReadCombo(QString& combo, std::int64_t min, std::int64_t max, std::int64_t fallback) {
    std::int64_t value = ComboNumber(combo);
    if (value < min || value > max) value = fallback;
    combo = QString::number(value);
    return value;
}

bool IsNumeric(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

QString Caption(const QString& timingTitle, const QString& strip, bool narrow) {
    const DefaultsState& d = Defaults();
    return (narrow ? d.ShortProductMark : d.AboutText) + kFourBlanks + d.VersionText + kFourBlanks + timingTitle +
           (narrow ? QStringLiteral("    Strip ") : QStringLiteral("      Strip ")) + strip;
}

}  // namespace

TimeDefaultsSettings& TimeDefaults() {
    static TimeDefaultsSettings s;
    return s;
}

ProgramParameters& Parameters() {
    static ProgramParameters p;
    return p;
}

DefaultsState& Defaults() {
    static DefaultsState d;
    return d;
}

std::int64_t ComboNumber(const QString& text) {
    const QString tail = text.right(6).trimmed();
    // The longest leading run that reads as a decimal number ("14 ms" is 14, "ms" is 0).
    int end = 0;
    if (end < tail.size() && (tail[end] == '+' || tail[end] == '-')) ++end;
    bool digits = false, point = false;
    for (; end < tail.size(); ++end) {
        const QChar c = tail[end];
        if (c.isDigit() && c.unicode() < 128) digits = true;
        else if (c == '.' && !point) point = true;
        else break;
    }
    if (!digits) return 0;
    const double value = tail.left(end).toDouble();
    // Halves go to the even neighbour.
    const int oldMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(oldMode);
    return static_cast<std::int64_t>(rounded);
}

void SetFIETimings() {
    TimeDefaultsSettings& c = TimeDefaults();
    c.cboFoilValidHitDur = "14";
    c.cboFoilBlockTime = "301";
    c.cboEpeeHitDur = "5";
    c.cboEpeeBlockTime = "45";
    c.cboSaberDur = "1";
    c.cboSaberBlockTime = "171";
    c.cboSaberWhipOverFrom = "4";
    c.cboSaberwhipOverTill = "15";
    Hooks().ShowTitle(Caption(Defaults().FIETimingTitle, Defaults().StripNumberText, Hooks().ScoreboardNarrow()));
}

void CollectParameterDefaults() {
    const TimeDefaultsSettings& c = TimeDefaults();
    auto& s = Defaults().DefaultSettings;
    s[0] = c.cboFoilValidHitDur;
    s[2] = c.cboFoilBlockTime;
    s[3] = c.cboEpeeHitDur;
    s[4] = c.cboEpeeBlockTime;
    s[5] = c.cboSaberDur;
    s[6] = c.cboSaberBlockTime;
    s[7] = c.cboSaberWhipOverFrom;
    s[8] = c.cboSaberwhipOverTill;
    s[22] = c.cboPCard;
    s[23] = CheckText(c.chkPcardHalt);
    s[24] = CheckText(c.chkAutoPpts);
}

void CollectTimeDefaults() {
    const TimeDefaultsSettings& c = TimeDefaults();
    auto& s = Defaults().DefaultSettings;
    s[9] = c.cboTimeExpDelay;
    s[10] = c.cboResetDelay;
    s[11] = c.cboPeriodLength;
}

void CollectStartUpDefaults() {
    const TimeDefaultsSettings& c = TimeDefaults();
    auto& s = Defaults().DefaultSettings;
    s[12] = CheckText(c.chkAutoEpeeDefault);
    s[13] = c.cboDefaultWeapon;
    s[14] = c.cboDEFormat;
    s[15] = c.cboTeamFormat;
    s[16] = CheckText(c.chkFenceAll9);
    s[17] = c.cboDefaultStrip;
    s[18] = CheckText(c.chkBlack);
    s[19] = OptionText(c.optTriangles);
    s[20] = OptionText(c.optNoTriangles);
    s[21] = c.cboMaxScorePool;
}

bool SaveDefaults() {
    platform::SettingsStore& store = platform::AppSettings();
    store.Set(kSettings, "Password", Defaults().SettingsPasswordDigest);
    for (int i = 1; i <= 9; ++i) {
        if (i == 2) continue;
        const QString key = "P" + QString::number(i);
        const QString text = Slot(i - 1);
        // The password makes every stored timing valid: one not saved now must not outlive it.
        const QString stored = text.isEmpty() ? QString() : cipher::EncipherValue(text);
        if (stored.isEmpty())
            store.Remove(kSettings, key);
        else
            store.Set(kSettings, key, stored);
    }

    if (Defaults().DataPath.isEmpty()) return false;
    QByteArray bytes;
    for (int i = 9; i < kDefaultSlotCount; ++i) {
        // The reader splits on quotes: a quote inside a text would cut it short.
        QString text = Slot(i);
        text.replace('"', '\'');
        bytes += '"' + platform::ToCp1252(text) + "\"\r\n";
    }
    return ReplaceFile(Defaults().DataPath + "defaults.kaq", bytes);
}

void ApplyTimeDefaults() {
    TimeDefaultsSettings& c = TimeDefaults();
    WeaponTimings& t = Timings();
    ProgramParameters& p = Parameters();

    t.FoilHitMs = static_cast<int>(ReadCombo(c.cboFoilValidHitDur, 2, 9999, 14));
    t.FoilLockoutMs = static_cast<int>(ReadCombo(c.cboFoilBlockTime, 2, 9999, 301));
    t.EpeeHitMs = static_cast<int>(ReadCombo(c.cboEpeeHitDur, 2, 9999, 5));
    t.EpeeLockoutMs = static_cast<int>(ReadCombo(c.cboEpeeBlockTime, 2, 9999, 46));
    t.SabreHitMs = static_cast<int>(ReadCombo(c.cboSaberDur, 1, 9999, 1));
    t.SabreLockoutMs = static_cast<int>(ReadCombo(c.cboSaberBlockTime, 2, 9999, 171));
    t.WhipOverFromMs = static_cast<int>(ReadCombo(c.cboSaberWhipOverFrom, 1, 9999, 4));
    t.WhipOverTillMs = static_cast<int>(
        ReadCombo(c.cboSaberwhipOverTill, t.WhipOverFromMs, t.WhipOverFromMs + 9999, t.WhipOverFromMs + 11));
    // A P-card interval of 0 would give a P-card at every start: keep it sensible.
    p.PCardMs = ReadCombo(c.cboPCard, 1, 9999, 60) * 1000;
    p.TimeExpDelaySecs = static_cast<int>(ReadCombo(c.cboTimeExpDelay, 1, 9999, 8));
    p.ResetDelaySecs = static_cast<int>(ReadCombo(c.cboResetDelay, 1, 9999, 2));
    p.PeriodLengthSecs = static_cast<int>(ReadCombo(c.cboPeriodLength, 5, 999999, 180));
    p.TimeExpDelayMs = std::int64_t(p.TimeExpDelaySecs) * 1000;
    p.ResetDelayMs = std::int64_t(p.ResetDelaySecs) * 1000;
    // The lamp reset and the time-up wait follow these delays. The SBC holds keep the length
    // they got at start-up: a broken circuit shows as long whatever the reset delay.
    SoftTimers& timers = LampTimers();
    timers.LampReset.IntervalMs = p.ResetDelayMs;
    timers.TimeExpWait.IntervalMs = p.TimeExpDelayMs;

    if (MainModule().StartingUp) {
        EngineHooks& hooks = Hooks();
        p.AutoEpeeScoringOn = c.chkAutoEpeeDefault == 1;

        const QStringList weapons = {"Foil", "Epee", "Saber"};
        if (const int w = static_cast<int>(weapons.indexOf(c.cboDefaultWeapon)); w >= 0) {
            Bout().Weapon = w;
            hooks.ShowWeapon(w);
        }
        if (const int periods = hooks.SelectedPeriodOption(); periods >= 1 && periods <= 3)
            Clock().PeriodCount = periods;

        if (c.cboDEFormat == "2 Periods") hooks.SelectConfigOption("opt2Periods");
        else if (c.cboDEFormat == "3 Periods") hooks.SelectConfigOption("opt3Periods");
        else if (c.cboDEFormat == "Best 2 of 3") hooks.SelectConfigOption("optBest2of3");
        if (c.cboTeamFormat == "Relay") hooks.SelectConfigOption("optTeamRelay");
        else if (c.cboTeamFormat == "Best 5 of 9") hooks.SelectConfigOption("optTeam5of9");
        hooks.SetConfigAll9(c.chkFenceAll9 == 1 ? 1 : 0);

        if (!Slot(17).isEmpty()) {
            c.cboDefaultStrip = Slot(17);
            hooks.SetStripChoice(Slot(17));
        }
        if (c.chkBlack != 1) c.chkBlack = 0;
        hooks.ShowBlackBackground(c.chkBlack == 1);

        // A pool maximum that is no sensible whole number keeps the usual 5.
        p.PoolMaxScore = static_cast<int>(ReadCombo(c.cboMaxScorePool, 1, 99, 5));
    }
    UpdateTitle();
}

bool TimingsAreFIE(const QDate& today) {
    const WeaponTimings& t = Timings();
    auto within = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    const bool newSabreRules = today >= QDate(2016, 8, 1);
    return within(t.FoilHitMs, 13, 15) && within(t.FoilLockoutMs, 275, 325) && within(t.EpeeHitMs, 2, 10) &&
           within(t.EpeeLockoutMs, 40, 50) && t.SabreHitMs == 1 &&
           (newSabreRules ? within(t.SabreLockoutMs, 160, 180) : within(t.SabreLockoutMs, 110, 130)) &&
           within(t.WhipOverFromMs, 4, 5) && within(t.WhipOverTillMs, 15, 20);
}

QString TitleText(const QDate& today, bool narrow) {
    const DefaultsState& d = Defaults();
    const QString timing = TimingsAreFIE(today) ? d.FIETimingTitle : d.NonStandardTimingTitle;
    const QString suffix = IsNumeric(d.StripName) ? QString() : " (" + d.StripNumberText + ")";
    return Caption(timing, d.StripName + suffix, narrow);
}

void UpdateTitle() { Hooks().ShowTitle(TitleText(QDate::currentDate(), Hooks().ScoreboardNarrow())); }

}  // namespace kaq::engine
