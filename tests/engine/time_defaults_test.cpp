#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "core/kaq_state.h"
#include "engine/engine_hooks.h"
#include "engine/lamp_timers.h"
#include "engine/time_defaults.h"
#include "engine/weapon_timings.h"
#include "platform/settings_store.h"
#include "cipher/blowfish.h"

namespace kaq::engine {
namespace {

class TimeDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        ResetHooks();
        TimeDefaults() = TimeDefaultsSettings{};
        Parameters() = ProgramParameters{};
        Defaults() = DefaultsState{};
        Timings() = WeaponTimings{};
        Hooks().ShowTitle = [this](const QString& t) { titles.push_back(t); };
        SetFIETimings();
    }
    std::vector<QString> titles;
};

TEST_F(TimeDefaultsTest, ComboTextsBecomeLiveValuesWithinTheirRanges) {
    struct Case {
        QString TimeDefaultsSettings::*combo;
        QString text;
        std::function<std::int64_t()> live;
        std::int64_t value;
        QString shown;
    };
    auto foilHit = [] { return Timings().FoilHitMs; };
    auto whipTill = [] { return Timings().WhipOverTillMs; };
    const Case cases[] = {
        {&TimeDefaultsSettings::cboFoilValidHitDur, "13", foilHit, 13, "13"},
        {&TimeDefaultsSettings::cboFoilValidHitDur, "14.5", foilHit, 14, "14"},  // half to even
        {&TimeDefaultsSettings::cboFoilValidHitDur, "15.5", foilHit, 16, "16"},
        {&TimeDefaultsSettings::cboFoilValidHitDur, "  13 ms", foilHit, 13, "13"},
        {&TimeDefaultsSettings::cboFoilValidHitDur, "1234567", foilHit, 14, "14"},  // reads 234567
        {&TimeDefaultsSettings::cboFoilValidHitDur, "1", foilHit, 14, "14"},
        {&TimeDefaultsSettings::cboFoilValidHitDur, "fast", foilHit, 14, "14"},
        {&TimeDefaultsSettings::cboFoilBlockTime, "", [] { return Timings().FoilLockoutMs; }, 301, "301"},
        {&TimeDefaultsSettings::cboEpeeHitDur, "0", [] { return Timings().EpeeHitMs; }, 5, "5"},
        {&TimeDefaultsSettings::cboEpeeBlockTime, "", [] { return Timings().EpeeLockoutMs; }, 46, "46"},
        {&TimeDefaultsSettings::cboSaberDur, "0.4", [] { return Timings().SabreHitMs; }, 1, "1"},
        {&TimeDefaultsSettings::cboSaberBlockTime, "-170", [] { return Timings().SabreLockoutMs; }, 171, "171"},
        {&TimeDefaultsSettings::cboSaberWhipOverFrom, "0", [] { return Timings().WhipOverFromMs; }, 4, "4"},
        {&TimeDefaultsSettings::cboSaberwhipOverTill, "3", whipTill, 15, "15"},  // below its start
        {&TimeDefaultsSettings::cboSaberwhipOverTill, "10003", whipTill, 10003, "10003"},
        {&TimeDefaultsSettings::cboSaberwhipOverTill, "10004", whipTill, 15, "15"},
        {&TimeDefaultsSettings::cboPCard, "90", [] { return Parameters().PCardMs; }, 90000, "90"},
        {&TimeDefaultsSettings::cboPCard, "0", [] { return Parameters().PCardMs; }, 60000, "60"},
        {&TimeDefaultsSettings::cboPCard, "", [] { return Parameters().PCardMs; }, 60000, "60"},
        {&TimeDefaultsSettings::cboTimeExpDelay, "0", [] { return Parameters().TimeExpDelayMs; }, 8000, "8"},
        {&TimeDefaultsSettings::cboResetDelay, "3", [] { return Parameters().ResetDelayMs; }, 3000, "3"},
        {&TimeDefaultsSettings::cboResetDelay, "x", [] { return Parameters().ResetDelayMs; }, 2000, "2"},
        {&TimeDefaultsSettings::cboPeriodLength, "4", [] { return std::int64_t(Parameters().PeriodLengthSecs); }, 180, "180"},
        {&TimeDefaultsSettings::cboPeriodLength, "999999", [] { return std::int64_t(Parameters().PeriodLengthSecs); }, 999999, "999999"},
    };
    for (const auto& c : cases) {
        SetUp();
        TimeDefaults().*c.combo = c.text;
        ApplyTimeDefaults();
        EXPECT_EQ(c.live(), c.value) << c.text.toStdString();
        EXPECT_EQ(TimeDefaults().*c.combo, c.shown) << c.text.toStdString();
    }
}

TEST_F(TimeDefaultsTest, StartUpChoicesApplyOnlyWhileStartingUp) {
    TimeDefaultsSettings& c = TimeDefaults();
    c.chkAutoEpeeDefault = 1;
    c.cboDefaultWeapon = "Saber";
    c.cboDEFormat = "Best 2 of 3";
    c.cboTeamFormat = "Relay";
    c.chkFenceAll9 = 1;
    c.chkBlack = 2;
    c.cboMaxScorePool = "4";
    Defaults().DefaultSettings[17] = "A3";
    std::vector<QString> options;
    std::vector<int> weapons;
    QString strip;
    int all9 = -1;
    std::optional<bool> black;
    Hooks().SelectConfigOption = [&](const QString& o) { options.push_back(o); };
    Hooks().ShowWeapon = [&](int w) { weapons.push_back(w); };
    Hooks().SetStripChoice = [&](const QString& s) { strip = s; };
    Hooks().SetConfigAll9 = [&](int v) { all9 = v; };
    Hooks().ShowBlackBackground = [&](bool v) { black = v; };
    Hooks().SelectedPeriodOption = [] { return 3; };

    ApplyTimeDefaults();
    EXPECT_EQ(Bout().Weapon, 0);
    EXPECT_TRUE(options.empty());
    EXPECT_FALSE(black.has_value());

    MainModule().StartingUp = true;
    ApplyTimeDefaults();
    EXPECT_TRUE(Parameters().AutoEpeeScoringOn);
    EXPECT_EQ(Bout().Weapon, 2);
    EXPECT_EQ(weapons, std::vector<int>{2});
    EXPECT_EQ(Clock().PeriodCount, 3);
    EXPECT_EQ(options, (std::vector<QString>{"optBest2of3", "optTeamRelay"}));
    EXPECT_EQ(all9, 1);
    EXPECT_EQ(strip, "A3");
    EXPECT_EQ(c.cboDefaultStrip, "A3");
    EXPECT_EQ(c.chkBlack, 0);
    EXPECT_EQ(black, false);
    EXPECT_EQ(Parameters().PoolMaxScore, 4);

    c.cboDefaultWeapon = "Sabre";  // not one of the three: the weapon stays
    c.cboMaxScorePool = "many";
    ApplyTimeDefaults();
    EXPECT_EQ(Bout().Weapon, 2);
    EXPECT_EQ(Parameters().PoolMaxScore, 5);
}

TEST_F(TimeDefaultsTest, DefaultsFileIsSixteenQuotedLinesReplacedWhole) {
    QTemporaryDir dir;
    Defaults().DataPath = dir.path() + "/";
    QFile old(dir.filePath("defaults.kaq"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4000, 'x'));
    old.close();

    TimeDefaultsSettings& c = TimeDefaults();
    c.cboTimeExpDelay = "8";
    c.cboResetDelay = "2";
    c.cboPeriodLength = "180";
    c.chkAutoEpeeDefault = 1;
    c.cboDefaultWeapon = "Epee";
    c.cboDEFormat = "3 Periods";
    c.cboTeamFormat = "Relay";
    c.cboDefaultStrip = "Piste é";
    c.optTriangles = false;
    c.optNoTriangles = true;
    c.cboMaxScorePool = "5";
    c.cboPCard = "60";
    c.chkPcardHalt = 1;
    CollectParameterDefaults();
    CollectTimeDefaults();
    CollectStartUpDefaults();
    ASSERT_TRUE(SaveDefaults());

    QFile f(dir.filePath("defaults.kaq"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expected =
        "\"8\"\r\n\"2\"\r\n\"180\"\r\n\"1\"\r\n\"Epee\"\r\n\"3 Periods\"\r\n\"Relay\"\r\n\"0\"\r\n"
        "\"Piste \xE9\"\r\n\"0\"\r\n\"False\"\r\n\"True\"\r\n\"5\"\r\n\"60\"\r\n\"1\"\r\n\"0\"\r\n";
    EXPECT_EQ(f.readAll(), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"defaults.kaq"});
}

TEST_F(TimeDefaultsTest, TimingsRoundTripThroughTheRegistryWithThePassword) {
    cipher::UseStoredValueKey();
    platform::SettingsStore& store = platform::AppSettings();
    store.Set("Settings", "P2", "untouched");
    Defaults().SettingsPasswordDigest = "0123456789ABCDEF0123456789ABCDEF";
    TimeDefaults().cboSaberBlockTime = "170";
    CollectParameterDefaults();
    EXPECT_FALSE(SaveDefaults());  // no data folder: the registry part is still written

    EXPECT_EQ(store.Get("Settings", "Password"), Defaults().SettingsPasswordDigest);
    const char* expected[] = {"14", nullptr, "301", "5", "45", "1", "170", "4", "15"};
    for (int i = 1; i <= 9; ++i) {
        const QString stored = store.Get("Settings", "P" + QString::number(i));
        if (i == 2) {
            EXPECT_EQ(stored, "untouched");
            continue;
        }
        EXPECT_EQ(stored.size(), 16) << i;
        EXPECT_EQ(cipher::DecipherValue(stored), QString(expected[i - 1])) << i;
    }

    // Saved with empty timing slots, the earlier timings go with the new password.
    Defaults() = DefaultsState{};
    Defaults().SettingsPasswordDigest = "FEDCBA9876543210FEDCBA9876543210";
    SaveDefaults();
    for (int i : {1, 3, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(store.Get("Settings", "P" + QString::number(i)).isEmpty()) << i;
    EXPECT_EQ(store.Get("Settings", "P2"), "untouched");
    store.Remove("Settings", "P2");
}

TEST_F(TimeDefaultsTest, TitleTellsFIETimingsByTheDateOfTheSabreRules) {
    Defaults().StripName = "12";
    Defaults().StripNumberText = "12";
    struct Case {
        const char* sabreLockout;
        QDate today;
        bool fie;
    } cases[] = {
        {"171", QDate(2016, 8, 1), true},  {"171", QDate(2016, 7, 31), false},
        {"120", QDate(2016, 7, 31), true}, {"120", QDate(2024, 3, 1), false},
        {"160", QDate(2024, 3, 1), true},  {"181", QDate(2024, 3, 1), false},
    };
    for (const auto& c : cases) {
        TimeDefaults().cboSaberBlockTime = c.sabreLockout;
        ApplyTimeDefaults();
        const QString title = TitleText(c.today, false);
        EXPECT_EQ(TimingsAreFIE(c.today), c.fie) << c.sabreLockout;
        EXPECT_EQ(title, QString("KAQ Fencing Scoreboard    Version 2    ") +
                             (c.fie ? "T2016 FIE Timing Rules" : "Non-Standard Timing Rules") + "      Strip 12")
            << c.sabreLockout;
    }
}

TEST_F(TimeDefaultsTest, TitleEndsWithTheStripNumberForANamedStrip) {
    Defaults().StripName = "A3";
    Defaults().StripNumberText = "130";
    ApplyTimeDefaults();
    const QDate today(2024, 1, 1);
    EXPECT_TRUE(TitleText(today, false).endsWith("T2016 FIE Timing Rules      Strip A3 (130)"));
    EXPECT_EQ(TitleText(today, true), "KAQ    Version 2    T2016 FIE Timing Rules    Strip A3 (130)");
    // Each application shows the title line.
    EXPECT_EQ(titles.size(), 2u);
}

}  // namespace
}  // namespace kaq::engine

namespace kaq::engine {
namespace {

// The lamps go out after the operator's reset delay, and scoring re-arms after the
// time-expiration delay: the timers must take the applied values. The SBC lamps keep their
// 3 s hold whatever the reset delay.
TEST_F(TimeDefaultsTest, AppliedDelaysDriveTheLampTimers) {
    LampTimers() = SoftTimers{};
    TimeDefaults().cboResetDelay = "5";
    TimeDefaults().cboTimeExpDelay = "7";
    ApplyTimeDefaults();
    EXPECT_EQ(LampTimers().LampReset.IntervalMs, 5000);
    EXPECT_EQ(LampTimers().SBCLeftHold.IntervalMs, 3000);
    EXPECT_EQ(LampTimers().SBCRightHold.IntervalMs, 3000);
    EXPECT_EQ(LampTimers().TimeExpWait.IntervalMs, 7000);
}

TEST_F(TimeDefaultsTest, TheWindowStartsWithTheStartUpDelays) {
    TimeDefaults() = TimeDefaultsSettings{};
    ApplyTimeDefaults();
    EXPECT_EQ(Parameters().ResetDelayMs, 3000);
    EXPECT_EQ(Parameters().TimeExpDelayMs, 5000);
}

}  // namespace
}  // namespace kaq::engine
