#include "engine/time_defaults.h"

#include <QDateTime>
#include <algorithm>
#include <cfenv>
#include <cmath>

#include "cipher/blowfish.h"
#include "core/kaq_state.h"
#include "core/layout_chooser.h"
#include "core/settings_windows.h"
#include "core/state_file.h"
#include "core/status_store.h"
#include "core/stored_clock.h"
#include "core/touch_limit.h"
#include "engine/bout_data.h"
#include "engine/lamp_timers.h"
#include "engine/scoreboard_view.h"
#include "engine/start_up.h"
#include "engine/weapon_timings.h"
#include "platform/cp1252.h"
#include "platform/settings_store.h"

namespace kaq::engine {
namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kFourBlanks = QStringLiteral("    ");

QString Slot(int i) {
    return Defaults().DefaultSettings[i];
}

QString CheckText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
QString OptionText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A stored combo text as its number; the six characters it reads keep it well within an int.
int SlotNumber(const QString& text) {
    return static_cast<int>(ComboNumber(text));
}

// A stored check box: "0" or "1"; any other text leaves the setting as it was.
bool SlotCheck(const QString& text, bool current) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && (v == 0 || v == 1) ? v == 1 : current;
}

// A stored option: "True" or "False" in any case; any other text leaves the setting as it was.
bool SlotOption(const QString& text, bool current) {
    if (text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    return current;
}

template <typename Choice>
struct ChoiceName {
    Choice choice;
    const char* text;
};
constexpr ChoiceName<Weapon> kWeaponNames[] = {
    {Weapon::Foil, "Foil"}, {Weapon::Epee, "Epee"}, {Weapon::Sabre, "Saber"}};
constexpr ChoiceName<DeFormat> kDeFormatNames[] = {
    {DeFormat::ThreePeriods, "3 Periods"}, {DeFormat::TwoPeriods, "2 Periods"}, {DeFormat::BestOf3, "Best 2 of 3"}};
constexpr ChoiceName<TeamFormat> kTeamFormatNames[] = {{TeamFormat::Relay, "Relay"},
                                                       {TeamFormat::NineBouts, "Best 5 of 9"}};

template <typename Choice, std::size_t N>
QString TextOf(const ChoiceName<Choice> (&names)[N], Choice choice) {
    for (const auto& n : names)
        if (n.choice == choice) return QString::fromLatin1(n.text);
    return QString();
}

// The choice a stored text names exactly; none for any other text.
template <typename Choice, std::size_t N>
std::optional<Choice> ChoiceOf(const ChoiceName<Choice> (&names)[N], const QString& text) {
    for (const auto& n : names)
        if (text == QLatin1String(n.text)) return n.choice;
    return std::nullopt;
}

// The slot of a start-up choice: a choice's text, or the stored text kept when it named none.
template <typename Choice>
void CollectChoice(QString& slot, const std::optional<Choice>& choice) {
    if (choice) slot = ChoiceText(*choice);
}

// Keeps a setting within [min, max], falling back outside it; the setting then holds the
// value used.
int Corrected(int& setting, int min, int max, int fallback) {
    if (setting < min || setting > max) setting = fallback;
    return setting;
}

bool IsNumeric(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// The board's title, made at its length at once: a named strip has its number after it in
// brackets (`stripNumber`), a numbered one none.
QString Caption(const QString& timingTitle, const QString& strip, bool narrow, const QString* stripNumber = nullptr) {
    const DefaultsState& d = Defaults();
    const QString& mark = narrow ? d.ShortProductMark : d.AboutText;
    const QLatin1String stripWord = narrow ? QLatin1String("    Strip ") : QLatin1String("      Strip ");
    QString title;
    title.reserve(mark.size() + 2 * kFourBlanks.size() + d.VersionText.size() + timingTitle.size() + stripWord.size() +
                  strip.size() + (stripNumber ? stripNumber->size() + 3 : 0));
    title.append(mark).append(kFourBlanks).append(d.VersionText).append(kFourBlanks).append(timingTitle);
    title.append(stripWord).append(strip);
    if (stripNumber) title.append(QLatin1String(" (")).append(*stripNumber).append(QLatin1Char(')'));
    return title;
}

// Today's local date, looked up again only once the second the last look-up gave falls outside
// that day (midnight passed, or the clock was set back): the title is made again with every
// strip change, and the zone rules need not be read for each.
QDate Today() {
    static QDate day;
    static qint64 dayFrom = 0;  // the day's first second since the epoch
    static qint64 dayTill = 0;  // the next day's first second
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (!day.isValid() || now < dayFrom || now >= dayTill) {
        day = QDate::currentDate();
        dayFrom = day.startOfDay().toSecsSinceEpoch();
        dayTill = day.addDays(1).startOfDay().toSecsSinceEpoch();
    }
    return day;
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
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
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

QString ChoiceText(Weapon choice) {
    return TextOf(kWeaponNames, choice);
}
QString ChoiceText(DeFormat choice) {
    return TextOf(kDeFormatNames, choice);
}
QString ChoiceText(TeamFormat choice) {
    return TextOf(kTeamFormatNames, choice);
}

void SetFIETimings() {
    TimeDefaultsSettings& c = TimeDefaults();
    c.FoilHitMs = 14;
    c.FoilLockoutMs = 301;
    c.EpeeHitMs = 5;
    c.EpeeLockoutMs = 45;
    c.SabreHitMs = 1;
    c.SabreLockoutMs = 171;
    c.WhipOverFromMs = 4;
    c.WhipOverTillMs = 15;
    View().ShowTitle(Caption(Defaults().FIETimingTitle, Defaults().StripNumberText, View().ScoreboardNarrow()));
}

void CollectParameterDefaults() {
    const TimeDefaultsSettings& c = TimeDefaults();
    auto& s = Defaults().DefaultSettings;
    s[0] = QString::number(c.FoilHitMs);
    s[2] = QString::number(c.FoilLockoutMs);
    s[3] = QString::number(c.EpeeHitMs);
    s[4] = QString::number(c.EpeeLockoutMs);
    s[5] = QString::number(c.SabreHitMs);
    s[6] = QString::number(c.SabreLockoutMs);
    s[7] = QString::number(c.WhipOverFromMs);
    s[8] = QString::number(c.WhipOverTillMs);
    s[22] = QString::number(c.PCardSecs);
    s[23] = CheckText(c.PCardAutoHalt);
    s[24] = CheckText(c.PCardAutoPoints);
}

void CollectTimeDefaults() {
    const TimeDefaultsSettings& c = TimeDefaults();
    auto& s = Defaults().DefaultSettings;
    s[9] = QString::number(c.TimeExpDelaySecs);
    s[10] = QString::number(c.ResetDelaySecs);
    s[11] = QString::number(c.PeriodLengthSecs);
}

void CollectStartUpDefaults() {
    const TimeDefaultsSettings& c = TimeDefaults();
    auto& s = Defaults().DefaultSettings;
    s[12] = CheckText(c.AutoEpeeDefault);
    CollectChoice(s[13], c.DefaultWeapon);
    CollectChoice(s[14], c.DefaultDeFormat);
    CollectChoice(s[15], c.DefaultTeamFormat);
    s[16] = CheckText(c.FenceAll9);
    s[17] = c.DefaultStrip;
    s[18] = CheckText(c.BlackBackground);
    s[19] = OptionText(c.Triangles);
    s[20] = OptionText(c.NoTriangles);
    s[21] = QString::number(c.PoolMaxScore);
}

void TimingsFromSlots() {
    TimeDefaultsSettings& c = TimeDefaults();
    c.FoilHitMs = SlotNumber(Slot(0));
    c.FoilLockoutMs = SlotNumber(Slot(2));
    c.EpeeHitMs = SlotNumber(Slot(3));
    c.EpeeLockoutMs = SlotNumber(Slot(4));
    c.SabreHitMs = SlotNumber(Slot(5));
    c.SabreLockoutMs = SlotNumber(Slot(6));
    c.WhipOverFromMs = SlotNumber(Slot(7));
    c.WhipOverTillMs = SlotNumber(Slot(8));
}

void DefaultsFromSlots() {
    TimeDefaultsSettings& c = TimeDefaults();
    c.TimeExpDelaySecs = SlotNumber(Slot(9));
    c.ResetDelaySecs = SlotNumber(Slot(10));
    c.PeriodLengthSecs = SlotNumber(Slot(11));
    c.AutoEpeeDefault = SlotCheck(Slot(12), c.AutoEpeeDefault);
    c.DefaultWeapon = ChoiceOf(kWeaponNames, Slot(13));
    c.DefaultDeFormat = ChoiceOf(kDeFormatNames, Slot(14));
    c.DefaultTeamFormat = ChoiceOf(kTeamFormatNames, Slot(15));
    c.FenceAll9 = SlotCheck(Slot(16), c.FenceAll9);
    c.DefaultStrip = Slot(17);
    c.BlackBackground = SlotCheck(Slot(18), c.BlackBackground);
    c.Triangles = SlotOption(Slot(19), c.Triangles);
    c.NoTriangles = SlotOption(Slot(20), c.NoTriangles);
    const QString pool = Slot(21).isEmpty() ? QStringLiteral("5") : Slot(21);
    c.PoolMaxScore = SlotNumber(pool);
    bool ok = false;
    const int wholePool = pool.trimmed().toInt(&ok);
    if (ok && IsPoolLimit(wholePool)) Parameters().PoolMaxScore = wholePool;
    c.PCardSecs = Slot(22).isEmpty() ? 60 : SlotNumber(Slot(22));
    c.PCardAutoHalt = SlotCheck(Slot(23), c.PCardAutoHalt);
    c.PCardAutoPoints = SlotCheck(Slot(24), c.PCardAutoPoints);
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

    t.FoilHitMs = Corrected(c.FoilHitMs, 2, 9999, 14);
    t.FoilLockoutMs = Corrected(c.FoilLockoutMs, 2, 9999, 301);
    t.EpeeHitMs = Corrected(c.EpeeHitMs, 2, 9999, 5);
    t.EpeeLockoutMs = Corrected(c.EpeeLockoutMs, 2, 9999, 46);
    t.SabreHitMs = Corrected(c.SabreHitMs, 1, 9999, 1);
    t.SabreLockoutMs = Corrected(c.SabreLockoutMs, 2, 9999, 171);
    t.WhipOverFromMs = Corrected(c.WhipOverFromMs, 1, 9999, 4);
    t.WhipOverTillMs = Corrected(c.WhipOverTillMs, t.WhipOverFromMs, t.WhipOverFromMs + 9999, t.WhipOverFromMs + 11);
    // A P-card interval of 0 would give a P-card at every start: keep it sensible.
    p.PCardMs = std::int64_t(Corrected(c.PCardSecs, 1, 9999, 60)) * 1000;
    p.TimeExpDelaySecs = Corrected(c.TimeExpDelaySecs, 1, 9999, 8);
    p.ResetDelaySecs = Corrected(c.ResetDelaySecs, 1, 9999, 2);
    p.PeriodLengthSecs = Corrected(c.PeriodLengthSecs, 5, 999999, 180);
    LongestClockMs() = std::max<std::int32_t>(kLongestEditedClockMs, p.PeriodLengthSecs * 1000);
    p.TimeExpDelayMs = std::int64_t(p.TimeExpDelaySecs) * 1000;
    p.ResetDelayMs = std::int64_t(p.ResetDelaySecs) * 1000;
    // The lamp reset and the time-up wait follow these delays. The SBC holds keep the length
    // they got at start-up: a broken circuit shows as long whatever the reset delay.
    SoftTimers& timers = LampTimers();
    timers.LampReset.IntervalMs = p.ResetDelayMs;
    timers.TimeExpWait.IntervalMs = p.TimeExpDelayMs;

    if (MainModule().StartingUp) {
        p.AutoEpeeScoringOn = c.AutoEpeeDefault;

        if (c.DefaultWeapon) {
            Bout().Weapon = *c.DefaultWeapon;
            View().ShowWeapon(*c.DefaultWeapon);
        }
        if (const int periods = View().SelectedPeriodOption(); periods >= 1 && periods <= 3)
            Clock().PeriodCount = periods;

        FormatOptions format = Settings().Format();
        if (c.DefaultDeFormat) format.De = *c.DefaultDeFormat;
        if (c.DefaultTeamFormat) format.Team = *c.DefaultTeamFormat;
        format.FenceAll9 = c.FenceAll9;
        Settings().SetFormat(format);

        if (!Slot(17).isEmpty()) {
            c.DefaultStrip = Slot(17);
            SetStripChoice(Slot(17));
        }
        ShowBackdrop(c.BlackBackground);

        // A pool maximum that is none the window offers keeps the usual 5.
        p.PoolMaxScore = Corrected(c.PoolMaxScore, kFewestPoolTouches, kMostPoolTouches, 5);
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
    const QString& timing = TimingsAreFIE(today) ? d.FIETimingTitle : d.NonStandardTimingTitle;
    return Caption(timing, d.StripName, narrow, IsNumeric(d.StripName) ? nullptr : &d.StripNumberText);
}

void UpdateTitle() {
    View().ShowTitle(TitleText(Today(), View().ScoreboardNarrow()));
}

void SetStripChoice(const QString& strip) {
    Defaults().StripName = strip;
    Defaults().StripNumberText = StripNumberTextFor(strip, StartUpFiles().StripNames);
    UpdateTitle();
    Settings().ShowStripChoice(strip);
}

}  // namespace kaq::engine
