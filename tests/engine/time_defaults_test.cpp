/*
 * Checks how the scoreboard's stored defaults travel: texts in the DefaultSettings slots are read
 * into TimeDefaults(), ApplyTimeDefaults turns those into live timings, parameters, lamp timers
 * and title, and the Collect functions write the settings back into the slots for SaveDefaults to
 * put in defaults.kaq and the registry. All of this state sits behind global accessors, so the
 * fixture resets it before each test and the table-driven tests do so again before a case where
 * leftovers would matter. Within a case the order is fixed: fill the slots, read them, apply, then
 * collect. What the program would display lands as text lines in one shared list, which the tests
 * compare by content and order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "cipher/blowfish.h"
#include "core/kaq_state.h"
#include "core/layout_chooser.h"
#include "core/splash_backdrop.h"
#include "engine/bout_data.h"
#include "engine/lamp_timers.h"
#include "engine/reset_all.h"
#include "engine/time_defaults.h"
#include "engine/weapon_timings.h"
#include "platform/settings_store.h"
#include "support/fake_settings_windows.h"
#include "support/fake_view.h"

namespace kaq::engine {
namespace {

// Member order matters: the two fakes are built on the list of shown lines, and each provider is
// given the address of its fake. C++ constructs members in declaration order and destroys them in
// reverse, so the list outlives the fakes and each fake outlives its provider.
class TimeDefaultsTest : public ::testing::Test {
protected:
    // Also called directly by the loops over stored texts, so that a case can't inherit corrected
    // values from the one before. It must therefore stay repeatable within one test and not rely
    // on TearDown having run in between.
    void SetUp() override {
        engine::ResetAll();
        shown.clear();
        settingsWindows.SetFormat(FormatOptions{});
        TimeDefaults() = TimeDefaultsSettings{};
        Parameters() = ProgramParameters{};
        Defaults() = DefaultsState{};
        Timings() = WeaponTimings{};
        SetFIETimings();
    }
    // Only the start-up test works the layout chooser, but resetting it here rather than in that
    // test's body means it also happens when an ASSERT leaves the body early.
    void TearDown() override { ResetLayoutChooser(); }
    int Titles() const {
        // rfind with a start position of 0 can match only at index 0, which makes it a prefix
        // test.
        return static_cast<int>(std::count_if(shown.begin(), shown.end(),
                                              [](const std::string& s) { return s.rfind("ShowTitle ", 0) == 0; }));
    }
    // What was shown besides the title lines.
    std::vector<std::string> ShownBesidesTitles() const {
        std::vector<std::string> rest;
        for (const std::string& s : shown)
            if (s.rfind("ShowTitle ", 0) != 0) rest.push_back(s);
        return rest;
    }

    std::vector<std::string> shown;
    test::FakeView view{shown};
    ScopedProvider<ScoreboardView> viewInstalled{&view};
    test::FakeSettingsWindows settingsWindows{shown};
    ScopedProvider<SettingsWindows> settingsInstalled{&settingsWindows};
};

// Fills every slot from the settings, as "Save -All- as Defaults" does.
void CollectAll() {
    // The first call covers the timing slots 0 to 8, the ones saved to the registry; the other two
    // share the remaining slots, the weapon and the two formats at 13 to 15 belonging to the last.
    CollectParameterDefaults();
    CollectTimeDefaults();
    CollectStartUpDefaults();
}

// A stored text is read as the number at the start of its last six characters, rounded half
// to even; ApplyTimeDefaults then keeps it within its range, and the corrected value is what is
// stored again.
TEST_F(TimeDefaultsTest, StoredTextsBecomeLiveValuesWithinTheirRanges) {
    // One stored text and what must come of it. The live value may be in another unit than the
    // setting: "90" in slot 22 gives a setting of 90 seconds, a live value of 90000 ms, and "90"
    // when collected again.
    struct Case {
        int slot;
        QString text;
        std::function<std::int64_t()> live;
        std::int64_t value;
        // A pointer to member lets each row name the setting it checks, so a single loop serves
        // settings of different names.
        int TimeDefaultsSettings::*setting;
        int shown;
    };
    using S = TimeDefaultsSettings;
    // These lambdas read the global when called, not when the table is built, so they see the
    // value left by ApplyTimeDefaults. std::function widens the results to 64 bits.
    auto foilHit = [] { return Timings().FoilHitMs; };
    auto whipTill = [] { return Timings().WhipOverTillMs; };
    auto pCard = [] { return Parameters().PCardMs; };
    auto periodLength = [] { return std::int64_t(Parameters().PeriodLengthSecs); };
    // An out-of-range text yields the slot's own fallback, not the nearest bound: 10003 is
    // accepted for slot 8, while 10004 gives 15. Rounding comes before the range check, so "0.4"
    // becomes 0 and then 1. The fallback can also differ from the value of untouched settings: an
    // unreadable reset delay gives 2 seconds, whereas fresh settings give 3.
    const Case cases[] = {
        {0, "13", foilHit, 13, &S::FoilHitMs, 13},
        {0, "14.5", foilHit, 14, &S::FoilHitMs, 14},  // half to even
        {0, "15.5", foilHit, 16, &S::FoilHitMs, 16},
        {0, "  13 ms", foilHit, 13, &S::FoilHitMs, 13},
        {0, "1234567", foilHit, 14, &S::FoilHitMs, 14},  // reads 234567
        {0, "1", foilHit, 14, &S::FoilHitMs, 14},
        {0, "fast", foilHit, 14, &S::FoilHitMs, 14},
        {2, "", [] { return Timings().FoilLockoutMs; }, 301, &S::FoilLockoutMs, 301},
        {2, "400", [] { return Timings().FoilLockoutMs; }, 400, &S::FoilLockoutMs, 400},
        {3, "0", [] { return Timings().EpeeHitMs; }, 5, &S::EpeeHitMs, 5},
        {4, "", [] { return Timings().EpeeLockoutMs; }, 46, &S::EpeeLockoutMs, 46},
        {5, "0.4", [] { return Timings().SabreHitMs; }, 1, &S::SabreHitMs, 1},
        {6, "-170", [] { return Timings().SabreLockoutMs; }, 171, &S::SabreLockoutMs, 171},
        {7, "0", [] { return Timings().WhipOverFromMs; }, 4, &S::WhipOverFromMs, 4},
        {8, "3", whipTill, 15, &S::WhipOverTillMs, 15},  // below its start
        {8, "10003", whipTill, 10003, &S::WhipOverTillMs, 10003},
        {8, "10004", whipTill, 15, &S::WhipOverTillMs, 15},
        {22, "90", pCard, 90000, &S::PCardSecs, 90},
        {22, "0", pCard, 60000, &S::PCardSecs, 60},
        {22, "", pCard, 60000, &S::PCardSecs, 60},
        {9, "0", [] { return Parameters().TimeExpDelayMs; }, 8000, &S::TimeExpDelaySecs, 8},
        {10, "3", [] { return Parameters().ResetDelayMs; }, 3000, &S::ResetDelaySecs, 3},
        {10, "x", [] { return Parameters().ResetDelayMs; }, 2000, &S::ResetDelaySecs, 2},
        {11, "4", periodLength, 180, &S::PeriodLengthSecs, 180},
        {11, "999999", periodLength, 999999, &S::PeriodLengthSecs, 999999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        SetUp();
        // Fills all slots with valid texts first, so that only the one replaced next is unusual.
        // It matters for slot 8, whose lower limit depends on the value in slot 7.
        CollectAll();
        Defaults().DefaultSettings[c.slot] = c.text;
        TimingsFromSlots();
        DefaultsFromSlots();
        ApplyTimeDefaults();
        EXPECT_EQ(c.live(), c.value);
        EXPECT_EQ(TimeDefaults().*c.setting, c.shown);
        // Collecting once more shows that the correction reached the settings themselves and not
        // just the live value: "1234567" comes back as "14".
        CollectAll();
        EXPECT_EQ(Defaults().DefaultSettings[c.slot], QString::number(c.shown));
    }
}

TEST_F(TimeDefaultsTest, StartUpChoicesApplyOnlyWhileStartingUp) {
    // A reference to the global settings, so what is assigned here is what gets applied, and the
    // later check of DefaultStrip sees what ApplyTimeDefaults wrote into it.
    TimeDefaultsSettings& c = TimeDefaults();
    c.AutoEpeeDefault = true;
    c.DefaultWeapon = Weapon::Sabre;
    c.DefaultDeFormat = DeFormat::BestOf3;
    c.DefaultTeamFormat = TeamFormat::Relay;
    c.FenceAll9 = true;
    c.BlackBackground = true;
    c.PoolMaxScore = 4;
    // The strip is given only as slot text; its setting is filled from there when the start-up
    // choices are applied.
    Defaults().DefaultSettings[17] = "A3";
    view.selectedPeriod = 3;
    // The De and Team choices and the last flag differ from the defaults set above, so a change is
    // visible. The Pool kind has no default and must survive.
    settingsWindows.SetFormat({FormatKind::Pool, DeFormat::TwoPeriods, TeamFormat::NineBouts, false});
    // The backdrop of a start after its splash, hidden so far.
    ChooserEnvironment().ShiftHeld = [] { return false; };
    ChooserEnvironment().ScreenSize = [] { return QSize(1280, 1024); };
    ChooseRez();
    FinishSplash();
    // Hidden on purpose, so that a visible backdrop further down can only come from applying
    // BlackBackground.
    ShowBackdrop(false);

    ApplyTimeDefaults();
    EXPECT_EQ(Bout().Weapon, Weapon::Foil);
    EXPECT_EQ(Settings().Format().De, DeFormat::TwoPeriods);
    // Title lines are left out because applying shows the title even when not starting up.
    EXPECT_TRUE(ShownBesidesTitles().empty());
    EXPECT_FALSE(BackdropWindow()->isVisible());

    MainModule().StartingUp = true;
    ApplyTimeDefaults();
    EXPECT_TRUE(Parameters().AutoEpeeScoringOn);
    EXPECT_EQ(Bout().Weapon, Weapon::Sabre);
    EXPECT_EQ(Clock().PeriodCount, 3);
    const FormatOptions format = Settings().Format();
    EXPECT_EQ(format.Kind, FormatKind::Pool);
    EXPECT_EQ(format.De, DeFormat::BestOf3);
    EXPECT_EQ(format.Team, TeamFormat::Relay);
    EXPECT_TRUE(format.FenceAll9);
    EXPECT_EQ(Defaults().StripName, "A3");
    // Both content and order count: the weapon is shown before the strip choice, and nothing else
    // besides titles.
    EXPECT_EQ(ShownBesidesTitles(), (std::vector<std::string>{"ShowWeapon 2", "ShowStripChoice A3"}));
    EXPECT_EQ(c.DefaultStrip, "A3");
    EXPECT_TRUE(BackdropWindow()->isVisible());
    EXPECT_EQ(Parameters().PoolMaxScore, 4);

    // Stored texts that name no weapon and no whole pool maximum: the weapon stays, the pool
    // maximum falls back.
    Defaults().DefaultSettings[13] = "Sabre";
    Defaults().DefaultSettings[21] = "many";
    DefaultsFromSlots();
    shown.clear();
    ApplyTimeDefaults();
    EXPECT_EQ(Bout().Weapon, Weapon::Sabre);
    // The weapon was sabre already, so its value alone proves little; the missing line shows that
    // it was not set again.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "ShowWeapon 2"), 0);
    EXPECT_EQ(Parameters().PoolMaxScore, 5);

    // A pool maximum outside the list the window offers (1 to 15) falls back as well: no status
    // the strip saves holds a pool limit it would refuse to read.
    for (const auto& [stored, taken] :
         {std::pair("15", 15), std::pair("1", 1), std::pair("16", 5), std::pair("99", 5), std::pair("0", 5)}) {
        Defaults().DefaultSettings[21] = stored;
        DefaultsFromSlots();
        ApplyTimeDefaults();
        EXPECT_EQ(Parameters().PoolMaxScore, taken) << stored;
    }
}

// What start-up reads from defaults.kaq is saved again as it was read, except what
// ApplyTimeDefaults corrected and check boxes and options, which keep their value when their
// text is none of theirs.
TEST_F(TimeDefaultsTest, StoredDefaultsAreSavedAgainAsRead) {
    // The sixteen texts stand for slots 9 to 24 in order. In the last case "2.5" rounds to 2,
    // "4.5" to 4 and "abc" falls back to 180, while "Sabre", "Best of 3" and "relay" match no
    // choice yet are saved unchanged. "TRUE" and "false" are not recognised either, so those
    // options keep their defaults and are saved as "True" and "False".
    struct Case {
        const char* name;
        QStringList read;
        QStringList saved;
    } cases[] = {
        {"every item one of its list",
         {"8", "2", "240", "1", "Saber", "2 Periods", "Best 5 of 9", "1", "A3", "1", "False", "True", "10", "45", "1",
          "0"},
         {"8", "2", "240", "1", "Saber", "2 Periods", "Best 5 of 9", "1", "A3", "1", "False", "True", "10", "45", "1",
          "0"}},
        {"a file of three lines",
         {"6", "2", "240"},
         {"6", "2", "240", "0", "", "", "", "0", "", "0", "True", "False", "5", "60", "0", "0"}},
        {"texts outside the lists",
         {"5 s", "2.5", "abc", "2", "Sabre", "Best of 3", "relay", "yes", "Piste é", "-1", "TRUE", "false", "4.5", "15",
          "1", "1"},
         {"5", "2", "180", "0", "Sabre", "Best of 3", "relay", "0", "Piste é", "0", "True", "False", "4", "15", "1",
          "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto& stored = Defaults().DefaultSettings;
        // Lines absent from a short file become empty texts, which is why the three-line case ends
        // in fallbacks for the numbers and empty strings for the choices.
        for (int i = 0; i < 16; ++i) stored[9 + i] = i < c.read.size() ? c.read[i] : QString();
        DefaultsFromSlots();
        // Needed because the weapon, formats and strip are taken over only while this flag is set.
        MainModule().StartingUp = true;
        ApplyTimeDefaults();
        MainModule().StartingUp = false;
        CollectAll();
        // List equality includes the length, so this also pins the slot table at 25 entries.
        EXPECT_EQ(QStringList(stored.begin() + 9, stored.end()), c.saved);
    }

    // A choice made after reading one that named none is stored by its text.
    TimeDefaults().DefaultWeapon = Weapon::Epee;
    TimeDefaults().DefaultTeamFormat = TeamFormat::Relay;
    CollectStartUpDefaults();
    EXPECT_EQ(Defaults().DefaultSettings[13], "Epee");
    // The format was not chosen anew, so it keeps the unmatched text read in the last case, while
    // its two neighbours get the text of their new choice.
    EXPECT_EQ(Defaults().DefaultSettings[14], "Best of 3");
    EXPECT_EQ(Defaults().DefaultSettings[15], "Relay");
}

// Choosing a strip names the strip, writes the title line with its number where the name is
// not one, and has the strip list show it.
TEST_F(TimeDefaultsTest, ChoosingAStripNamesItInTheTitle) {
    const struct {
        const char* strip;
        const char* numberText;
        const char* titleEnd;
    } cases[] = {{"7", "7", "Strip 7"}, {"B3", "140", "Strip B3 (140)"}};
    for (const auto& c : cases) {
        shown.clear();
        SetStripChoice(c.strip);
        EXPECT_EQ(Defaults().StripName, c.strip);
        EXPECT_EQ(Defaults().StripNumberText, c.numberText);
        // An ASSERT, because the lines after it index the list: the title must come first and the
        // strip list second.
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_TRUE(QString::fromStdString(shown[0]).endsWith(c.titleEnd)) << shown[0];
        EXPECT_EQ(shown[1], std::string("ShowStripChoice ") + c.strip);
    }
}

TEST_F(TimeDefaultsTest, DefaultsFileIsSixteenQuotedLinesReplacedWhole) {
    QTemporaryDir dir;
    Defaults().DataPath = dir.path() + "/";
    QFile old(dir.filePath("defaults.kaq"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Far longer than the new content, so a save that wrote over the start of the old file without
    // cutting it off would leave a tail of x.
    old.write(QByteArray(4000, 'x'));
    old.close();

    TimeDefaultsSettings& c = TimeDefaults();
    c.TimeExpDelaySecs = 8;
    c.ResetDelaySecs = 2;
    c.PeriodLengthSecs = 180;
    c.AutoEpeeDefault = true;
    c.DefaultWeapon = Weapon::Epee;
    c.DefaultDeFormat = DeFormat::ThreePeriods;
    c.DefaultTeamFormat = TeamFormat::Relay;
    c.DefaultStrip = "Piste é";
    c.Triangles = false;
    c.NoTriangles = true;
    c.PoolMaxScore = 5;
    c.PCardSecs = 60;
    c.PCardAutoHalt = true;
    CollectAll();
    ASSERT_TRUE(SaveDefaults());

    QFile f(dir.filePath("defaults.kaq"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds slots 9 to 24 only, each quoted and ended by CR LF. The accented letter is
    // the single byte E9, not its two-byte UTF-8 form, and the file is opened without text mode so
    // that the line ends are compared as stored.
    const QByteArray expected =
        "\"8\"\r\n\"2\"\r\n\"180\"\r\n\"1\"\r\n\"Epee\"\r\n\"3 Periods\"\r\n\"Relay\"\r\n\"0\"\r\n"
        "\"Piste \xE9\"\r\n\"0\"\r\n\"False\"\r\n\"True\"\r\n\"5\"\r\n\"60\"\r\n\"1\"\r\n\"0\"\r\n";
    EXPECT_EQ(f.readAll(), expected);
    // No second file, such as a temporary copy, may remain beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"defaults.kaq"});
}

TEST_F(TimeDefaultsTest, TimingsRoundTripThroughTheRegistryWithThePassword) {
    cipher::UseStoredValueKey();
    platform::SettingsStore& store = platform::AppSettings();
    // P2 corresponds to slot 1, which holds no timing here; the marker shows that saving passes
    // over it.
    store.Set("Settings", "P2", "untouched");
    Defaults().SettingsPasswordDigest = "0123456789ABCDEF0123456789ABCDEF";
    TimeDefaults().SabreLockoutMs = 170;
    CollectParameterDefaults();
    EXPECT_FALSE(SaveDefaults());  // no data folder: the registry part is still written

    EXPECT_EQ(store.Get("Settings", "Password"), Defaults().SettingsPasswordDigest);
    // Entry i - 1 belongs to key P followed by i, so the null pointer merely keeps the positions
    // aligned. The loop skips it before a QString could be made from it.
    const char* expected[] = {"14", nullptr, "301", "5", "45", "1", "170", "4", "15"};
    for (int i = 1; i <= 9; ++i) {
        const QString stored = store.Get("Settings", "P" + QString::number(i));
        if (i == 2) {
            EXPECT_EQ(stored, "untouched");
            continue;
        }
        // Enciphered values have one length whatever the number, "1" as well as "301", whereas the
        // password digest above is stored as it stands.
        EXPECT_EQ(stored.size(), 16) << i;
        EXPECT_EQ(cipher::DecipherValue(stored), QString(expected[i - 1])) << i;
    }

    // Saved with empty timing slots, the earlier timings go with the new password.
    Defaults() = DefaultsState{};
    Defaults().SettingsPasswordDigest = "FEDCBA9876543210FEDCBA9876543210";
    SaveDefaults();
    // Empty slots must clear the old entries instead of leaving them, so timings saved earlier
    // can't linger under the new password.
    for (int i : {1, 3, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(store.Get("Settings", "P" + QString::number(i)).isEmpty()) << i;
    EXPECT_EQ(store.Get("Settings", "P2"), "untouched");
    // Neither save touched this entry, so the test removes what it added.
    store.Remove("Settings", "P2");
}

// The same lockout can be standard on one day and not on the next: 171 counts from 1 August 2016,
// 120 only before it. From then on 160 is accepted too, but 181 is not. The date is passed in, so
// the outcome doesn't depend on the day the test runs.
TEST_F(TimeDefaultsTest, TitleTellsFIETimingsByTheDateOfTheSabreRules) {
    Defaults().StripName = "12";
    Defaults().StripNumberText = "12";
    struct Case {
        int sabreLockout;
        QDate today;
        bool fie;
    } cases[] = {
        {171, QDate(2016, 8, 1), true},  {171, QDate(2016, 7, 31), false}, {120, QDate(2016, 7, 31), true},
        {120, QDate(2024, 3, 1), false}, {160, QDate(2024, 3, 1), true},   {181, QDate(2024, 3, 1), false},
    };
    for (const auto& c : cases) {
        TimeDefaults().SabreLockoutMs = c.sabreLockout;
        // Carries the changed lockout into the live timings before the title is asked for.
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
    // With true as second argument the title takes its short form: a shorter program name and four
    // spaces before the strip instead of six.
    EXPECT_EQ(TitleText(today, true), "KAQ    Version 2    T2016 FIE Timing Rules    Strip A3 (130)");
    // Each application shows the title line.
    EXPECT_EQ(Titles(), 2);
}

}  // namespace
}  // namespace kaq::engine

namespace kaq::engine {
namespace {

// The lamps go out after the operator's reset delay, and scoring re-arms after the
// time-expiration delay: the timers must take the applied values. The SBC lamps keep their
// 3 s hold whatever the reset delay.
TEST_F(TimeDefaultsTest, AppliedDelaysDriveTheLampTimers) {
    // SetUp does not assign the lamp timers itself, so they start fresh here and the intervals
    // checked come from the apply call.
    LampTimers() = SoftTimers{};
    // Both delays differ from the start-up values of 3 and 5 seconds, and 5 also differs from the
    // 3 second hold, so a timer fed from the wrong source would show.
    TimeDefaults().ResetDelaySecs = 5;
    TimeDefaults().TimeExpDelaySecs = 7;
    ApplyTimeDefaults();
    EXPECT_EQ(LampTimers().LampReset.IntervalMs, 5000);
    EXPECT_EQ(LampTimers().SBCLeftHold.IntervalMs, 3000);
    EXPECT_EQ(LampTimers().SBCRightHold.IntervalMs, 3000);
    EXPECT_EQ(LampTimers().TimeExpWait.IntervalMs, 7000);
}

// Fresh settings give 3 and 5 seconds, not the 2 and 8 that replace an unusable stored text; the
// two sets of values are separate and must be changed separately.
TEST_F(TimeDefaultsTest, TheWindowStartsWithTheStartUpDelays) {
    TimeDefaults() = TimeDefaultsSettings{};
    ApplyTimeDefaults();
    EXPECT_EQ(Parameters().ResetDelayMs, 3000);
    EXPECT_EQ(Parameters().TimeExpDelayMs, 5000);
}

}  // namespace
}  // namespace kaq::engine
