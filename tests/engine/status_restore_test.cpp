#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <optional>

#include "bout_test_support.h"
#include "cipher/blowfish.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/layout_chooser.h"
#include "core/operator_input.h"
#include "core/settings_windows.h"
#include "core/soft_timer.h"
#include "core/splash_backdrop.h"
#include "core/state_file.h"
#include "core/status_store.h"
#include "core/stored_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_reset.h"
#include "engine/bout_setters.h"
#include "engine/repeater_output.h"
#include "engine/reset_all.h"
#include "engine/start_up.h"
#include "engine/status_files.h"
#include "engine/status_restore.h"
#include "engine/time_defaults.h"
#include "engine/undo_scoresheet.h"
#include "platform/settings_store.h"
#include "support/earlier_files.h"
#include "support/file_size_limit.h"
#include "support/legacy_sound_file.h"
#include "support/relabelled_status.h"
#include "support/wait_for.h"

namespace kaq::engine::test {
namespace {

// The bout engine with the real status files in the test's own data folder.
class StatusFilesTest : public BoutEngineTest {
protected:
    void SetUp() override {
        BoutEngineTest::SetUp();
        SetUpDataFolder();
        for (const QString& name : QDir(DataFolderPath()).entryList(QDir::Files))
            QFile::remove(DataFolderPath() + name);
        for (const QString& name : QDir(DataFolderPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(DataFolderPath() + name).removeRecursively();
        SetUpDataFolder();
        SavedStatus() = StatusRecord{};
        CompetitionData() = CompetitionFiles{};
        RestoredView() = RestoredBoardView{};
        StartUpFiles() = StartUpFileState{};
        RepeaterPorts() = RepeaterPortSettings{};
        Defaults().StripName.clear();
        platform::AppSettings().Remove("Settings", "Password");
        platform::AppSettings().Remove("Settings", "P1");
        platform::AppSettings().Remove("Security", "Password");
    }

    static QString File(const QString& name) { return DataFolderPath() + name; }
    static bool Exists(const QString& name) { return QFile::exists(File(name)); }
    static void Write(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(ReplaceFile(path, bytes)); }
    static BoutStatusRecord Snapshot() {
        const auto bytes = ReadWholeFile(File("BoutStatus.kaq"));
        if (!bytes) return {};
        return DecodeBoutStatus(*bytes).value_or(BoutStatusRecord{});
    }
    void Score(int left, int right) {
        Bout().ScoreLeft = left;
        Bout().ScoreRight = right;
    }
    // Two saves of a pool, the first at 3-1, the second at 4-1: their bytes.
    std::pair<QByteArray, QByteArray> SaveAPoolTwice() {
        Competition().CompetitionMode = CompetitionMode::Pool;
        Score(3, 1);
        EXPECT_TRUE(SaveStatus("status"));
        const QByteArray first = ReadWholeFile(File("status.kaq")).value_or("");
        Score(4, 1);
        EXPECT_TRUE(SaveStatus("status"));
        return {first, ReadWholeFile(File("status.kaq")).value_or("")};
    }
    // The copy beside status.kaq as an earlier version left it: the save before the last, not marked
    // as the last save.
    void KeepAsAnEarlierVersionsCopy(const QByteArray& saveBefore) {
        Write(PreviousStatusPath(), saveBefore);
        QFile::remove(PreviousStatusPath() + ".last");
    }
    // A status file as the program writes it, with the given record.
    static void WriteStatus(const QString& name, const StatusRecord& record) {
        StatusFileContent c;
        c.Record = record;
        Write(StateFilePath(name), EncodeStatusFile(c));
    }
};

TEST_F(StatusFilesTest, AFlippedRecordComesBackOnTheFencersOwnSides) {
    StatusRecord r;
    r.SidesFlipped = true;  // the board showed the right fencer on the left
    r.ScoreLeftText = "3";
    r.ScoreRightText = "5";
    r.CardLeft = 0;
    r.CardRight = 1;
    r.PriorityRight = true;
    r.PCardLeft = 2;
    r.Weapon = Weapon::Sabre;
    r.TimeLeftMs = 65432;
    WriteStatus("status", r);

    LoadStatus("status", true);
    EXPECT_EQ(Bout().ScoreLeft, 5);
    EXPECT_EQ(Bout().ScoreRight, 3);
    EXPECT_EQ(Bout().CardLeft, 1);
    EXPECT_EQ(Bout().CardRight, 0);
    EXPECT_EQ(Bout().Priority, Side::Left);
    EXPECT_EQ(BoutView().PriorityLeftColour, kPriorityHolder);
    EXPECT_EQ(Bout().PCardRight, 2);
    EXPECT_EQ(Bout().Weapon, Weapon::Sabre);
    EXPECT_EQ(ClockShown(), "1:05");
    // A single bout stays un-flipped and no longer restoring.
    EXPECT_FALSE(MainModule().RestoringStatus);
}

// A status may hold a clock as long as the time editor sets, or as the period set when that is
// longer: a clock the referee set above the period comes back; a longer one is damage.
TEST_F(StatusFilesTest, TheLongestClockRestoredFollowsTheEditorsLimitOrTheLongerPeriod) {
    const struct {
        const char* what;
        int periodSecs;
        std::int32_t clockMs;
        bool restored;
    } cases[] = {
        {"set to 9:00 over a period of 3:00", 180, 540000, true},
        {"at the editor's limit", 180, kLongestEditedClockMs, true},
        {"past the editor's limit with a period of 3:00", 180, kLongestEditedClockMs + 1, false},
        {"20:00 within a period of 20:00", 1200, 1200000, true},
        {"past a period of 20:00", 1200, 1200001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TimeDefaults().PeriodLengthSecs = c.periodSecs;
        ApplyTimeDefaults();
        Clock().TimeLeftMs = 65000;
        FileNotices().Last.clear();
        StatusRecord r;
        r.TimeLeftMs = c.clockMs;
        WriteStatus("status", r);
        QFile::remove(PreviousStatusPath());
        LoadStatus("status", false);
        EXPECT_EQ(Clock().TimeLeftMs, c.restored ? c.clockMs : 65000);
        EXPECT_EQ(FileNotices().Last.contains("could not be read"), !c.restored);
        MainModule().RestoringStatus = false;
    }
    TimeDefaults().PeriodLengthSecs = 180;
    ApplyTimeDefaults();
}

TEST_F(StatusFilesTest, TheRestoredClockShowsTenthsUnderTenSecondsAndHundredthsUnderOne) {
    const struct {
        std::int32_t ms;
        const char* shown;
    } cases[] = {{65432, "1:05"}, {10000, "0:10"}, {5432, "5.4"}, {999, "0.99"}, {543, "0.54"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        StatusRecord r;
        r.TimeLeftMs = c.ms;
        WriteStatus("status", r);
        QFile::remove(File("BoutStatus.kaq"));  // the crash copy of the case before
        LoadStatus("status", true);
        EXPECT_EQ(ClockShown(), QString(c.shown));
    }
}

TEST_F(StatusFilesTest, ARecordWithoutPriorityClearsTheLivePriority) {
    WriteStatus("status", StatusRecord{});
    Bout().Priority = Side::Right;
    LoadStatus("status", true);
    EXPECT_EQ(Bout().Priority, std::nullopt);
}

TEST_F(StatusFilesTest, TheRestoreSetsEveryFieldItCanUse) {
    StatusRecord r;
    r.LptRepeaterOn = 1;
    r.LptPortText = "&H";  // no port: the port stays, the rest still restores
    r.StripName = "# B3";
    r.BoutType = BoutType::TeamNineBouts;
    r.FenceAll9 = 1;
    r.TeamAScore = 20;
    r.TeamBScore = 18;
    r.CyranoOn = true;
    r.CyranoProtocolOn = true;
    r.PCardUndoPending = true;
    WriteStatus("status", r);
    LoadStatus("status", true);
    EXPECT_TRUE(RepeaterPorts().UseLptRepeater);
    EXPECT_EQ(RepeaterPorts().LptPort, 0x378);
    EXPECT_EQ(Defaults().StripName, "B3");
    EXPECT_EQ(Defaults().StripNumberText, "140");
    EXPECT_EQ(RestoredView().FormatText, "Team: All 9");
    EXPECT_EQ(Bout().MatchLeft, 18);
    EXPECT_EQ(Bout().MatchRight, 20);
    EXPECT_EQ(RestoredView().Links, (LinkBoxes{0, 1, 0}));
    EXPECT_EQ(BoutView().NonCombatCaption, "Undo P Card");
}

// Later subsystems keep their own fields of the record: each writes them when the status is saved
// and gets them back when it is restored, through its own interface.
struct NetRemoteSwitch : OperatorInput {
    bool on = false;
    void CaptureStatus(StatusRecord& s) override { s.NetRemoteOn = on; }
    void RestoreStatus(const StatusRecord& s) override { on = s.NetRemoteOn; }
};
struct AllNineBox : SettingsWindows {
    bool ticked = false;
    void CaptureStatus(StatusRecord& s) override { s.FenceAll9 = ticked ? 1 : 0; }
    void RestoreStatus(const StatusRecord& s) override { ticked = s.FenceAll9 == 1; }
};
struct NameOptions : CompetitionSheets {
    QString fullNames = "0";
    void CaptureStatus(StatusRecord& s) override { s.FullNamesText = fullNames; }
    void RestoreStatus(const StatusRecord& s) override { fullNames = s.FullNamesText; }
};

TEST_F(StatusFilesTest, LaterSubsystemsSaveAndRestoreTheirOwnFields) {
    NetRemoteSwitch input;
    AllNineBox settings;
    NameOptions sheets;
    ScopedProvider<OperatorInput> inputScope(&input);
    ScopedProvider<SettingsWindows> settingsScope(&settings);
    ScopedProvider<CompetitionSheets> sheetsScope(&sheets);

    input.on = settings.ticked = true;
    sheets.fullNames = "1";
    ASSERT_TRUE(SaveStatus("status"));
    input.on = settings.ticked = false;
    sheets.fullNames = "0";
    SavedStatus() = StatusRecord{};

    LoadStatus("status");
    EXPECT_TRUE(input.on);
    EXPECT_TRUE(settings.ticked);
    EXPECT_EQ(sheets.fullNames, "1");
}

// What the sheets are handed to set a restored competition up from; they keep a pool of five.
struct RestoredSheet : CompetitionSheets {
    std::optional<StatusFileContent> restored;
    void CaptureStatus(StatusRecord& status) override {
        status.PoolSize = 5;
        status.PoolBoutTotal = 10;
    }
    bool SetUpRestoredSheet(const StatusFileContent& content) override {
        restored = content;
        return CompetitionSheets::SetUpRestoredSheet(content);
    }
};

// Every mode saved and restored: the sheets are handed its own tables as they were saved, and
// no other mode's.
TEST_F(StatusFilesTest, EveryModeComesBackWithItsOwnTablesAndSheet) {
    RestoredSheet sheets;
    ScopedProvider<CompetitionSheets> sheetsScope(&sheets);
    CompetitionFiles filled;
    filled.Pool.BoutResults[3] = {3, 2, 1, 4, 5, 0, -1};
    filled.Pool.PoolBoutOrder[2][1] = 5;
    filled.DE.DE8Bouts[2].Fields[1] = 7;
    filled.DE.DE16Bouts[8].Fields[17] = -1;
    filled.DE.BestOf3Scores[1][0] = 5;
    filled.Team.TeamBouts[1].BoutNumber = 2;
    filled.Team.TeamBouts[1].FencerNameA = "ANNA";
    filled.Team.RelayOrder = {"3-6", "1-5", "2-4", "1-6", "3-4", "2-5", "1-4", "3-5", "2-6"};
    const struct {
        CompetitionMode mode;
        bool pool, de, team;
    } cases[] = {
        {CompetitionMode::SingleBout, false, false, false},
        {CompetitionMode::Pool, true, false, false},
        {CompetitionMode::DirectElimination, false, true, false},
        {CompetitionMode::Team, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Competition().CompetitionMode = c.mode;
        Competition().FencerCount = 2;
        CompetitionData() = filled;
        Bout().BestOf3Scores = filled.DE.BestOf3Scores;
        SavedStatus().DETableSize = 8;
        ASSERT_TRUE(SaveStatus("status"));

        CompetitionData() = CompetitionFiles{};
        Bout().BestOf3Scores = {};
        SavedStatus() = StatusRecord{};
        sheets.restored.reset();
        LoadStatus("status");
        EXPECT_EQ(SavedStatus().CompetitionMode, c.mode);
        ASSERT_TRUE(sheets.restored);
        EXPECT_EQ(sheets.restored->Record.CompetitionMode, c.mode);
        EXPECT_FALSE(MainModule().RestoringStatus);
        EXPECT_EQ(sheets.restored->Pool == filled.Pool, c.pool);
        EXPECT_EQ(sheets.restored->DE == filled.DE, c.de);
        EXPECT_EQ(sheets.restored->Team == filled.Team, c.team);
    }
}

TEST_F(StatusFilesTest, MissingFilesLeaveTheBoardAsItIs) {
    // First start: the status is created from the live state, nothing is restored.
    Score(2, 1);
    LoadStatus("status", true);
    ASSERT_TRUE(Exists("status.kaq"));
    EXPECT_EQ(Bout().ScoreLeft, 2);

    // An undo or unreset that was never saved changes nothing and creates nothing.
    Score(4, 4);
    for (const char* name : {"undo", "Undo", "UNRESET"}) {
        LoadStatus(name);
        EXPECT_EQ(Bout().ScoreLeft, 4) << name;
    }
    EXPECT_FALSE(Exists("undo.kaq"));
    EXPECT_FALSE(Exists("unreset.kaq"));
}

// Files of an earlier version, with no check, refused by the field checks; and one of this version
// with a byte changed since it was written.
TEST_F(StatusFilesTest, ABadStatusFileIsRejectedWholeAndKept) {
    StatusFileContent pool;
    pool.Record.CompetitionMode = CompetitionMode::Pool;
    pool.Record.ScoreLeftText = "9";
    const QByteArray good = kaq::test::EarlierStatusFile(pool);
    QByteArray badWeapon = kaq::test::EarlierStatusFile(StatusFileContent{});
    badWeapon[31] = 9;
    QByteArray changedByte = EncodeStatusFile(pool);
    changedByte[200] = static_cast<char>(changedByte[200] ^ 1);
    // The bout type's place: where a status of another type first differs.
    StatusFileContent relay;
    relay.Record.BoutType = BoutType::TeamRelay;
    const QByteArray single = kaq::test::EarlierStatusFile(StatusFileContent{});
    const QByteArray relayBytes = kaq::test::EarlierStatusFile(relay);
    qsizetype typeAt = 0;
    while (single[typeAt] == relayBytes[typeAt]) ++typeAt;
    QByteArray boutType0 = single, boutType9 = single;
    boutType0[typeAt] = 0;
    boutType9[typeAt] = 9;
    StatusFileContent team;
    team.Record.CompetitionMode = CompetitionMode::Team;
    // A team match whose current relay lies past its bouts, one whose second relay holds a score no
    // relay 2 reaches.
    StatusFileContent pastItsBouts = team;
    pastItsBouts.Record.TeamBout = 12;
    StatusFileContent relayTwoAt50 = team;
    relayTwoAt50.Team.TeamBouts[1] = {2, 3, 0, 50, 7, "B", "A", -1, 0};
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated in the pool tables", good.chopped(500)},
        {"a team status cut by its last byte", kaq::test::EarlierStatusFile(team).chopped(1)},
        {"a byte changed since it was written", changedByte},
        {"a team match at relay 12", EncodeStatusFile(pastItsBouts)},
        {"relay 2 at 50", EncodeStatusFile(relayTwoAt50)},
        {"a foreign file", QByteArray("<xml>not a status</xml>").repeated(600)},
        {"weapon 9", badWeapon},
        {"bout type 0", boutType0},
        {"bout type 9", boutType9},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(File("status.kaq"), c.bytes);
        Score(1, 2);
        Competition().CompetitionMode = CompetitionMode::SingleBout;
        Competition().BoutType = BoutType::DeThreePeriods;
        LoadStatus("status", true);
        EXPECT_EQ(Bout().ScoreLeft, 1);
        EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
        EXPECT_EQ(Competition().BoutType, BoutType::DeThreePeriods);
        EXPECT_FALSE(MainModule().RestoringStatus);
        EXPECT_TRUE(FileNotices().Last.contains("status.kaq could not be read"));
        EXPECT_TRUE(FileNotices().Last.contains("a copy was kept as status.kaq.rejected"));
        // Nothing stored is lost: the file stays, and a copy is kept for inspection.
        EXPECT_EQ(ReadWholeFile(File("status.kaq")).value_or("?"), c.bytes);
        EXPECT_EQ(ReadWholeFile(File("status.kaq.rejected")).value_or("?"), c.bytes);
    }

    // A status that cannot even be opened is told as such, without claiming a copy.
    QFile::remove(File("status.kaq"));
    QFile::remove(File("status.kaq.rejected"));
    ASSERT_TRUE(QDir().mkpath(File("status.kaq")));
    LoadStatus("status", true);
    EXPECT_TRUE(FileNotices().Last.contains("cannot be opened"));
    EXPECT_FALSE(FileNotices().Last.contains(".rejected"));
    QDir(File("status.kaq")).removeRecursively();
}

// A damaged status.kaq is read from its copy, which each save writes too: the last save comes back
// whole and the notice says nothing is lost. A copy an earlier version kept (the save before the
// last) still reads, told as losing what the last save held; with no copy the board keeps its values.
TEST_F(StatusFilesTest, ADamagedStatusFileIsRestoredFromItsCopy) {
    // Two saves of a pool on strip 7: 3-1, then 4-1.
    Defaults().StripName = "7";
    const auto [first, second] = SaveAPoolTwice();

    // Whole, but with a count no save writes.
    std::optional<StatusFileContent> miscounted = DecodeStatusFile(second);
    ASSERT_TRUE(miscounted);
    miscounted->Record.PoolBoutsToGo = -5;
    // A recorded bout of 5-4 with one bit flipped: 1028-4.
    std::optional<StatusFileContent> flipped = DecodeStatusFile(second);
    ASSERT_TRUE(flipped);
    flipped->Record.PoolSize = 2;
    flipped->Record.PoolBoutTotal = 1;
    flipped->Record.PoolMaxScore = 5;
    flipped->Pool.BoutResults[1] = {1, 2, 1, 4, 1028, 0, -1};
    const struct {
        const char* name;
        QByteArray bytes;
        const char* why = "";
    } damage[] = {
        {"one byte short", second.chopped(1)},
        {"cut in the middle", second.left(second.size() / 2)},
        {"empty", {}},
        {"a foreign file", QByteArray("<xml>not a status</xml>").repeated(600)},
        {"-5 bouts to go", EncodeStatusFile(*miscounted), "PoolBoutsToGo is -5"},
        {"a recorded bout of 1028-4", EncodeStatusFile(*flipped), "a recorded pool bout's right score is 1028"},
        {"named a team match, its check made to match",
         kaq::test::Relabelled(*DecodeStatusFile(second), CompetitionMode::Team, true),
         "the mode is not the one its tables were written in"},
    };
    enum class Copy { AsTheSavesLeftIt, AnEarlierVersions, None };
    const struct {
        const char* name;
        Copy copy;
        std::optional<QByteArray> restored;  // what status.kaq holds again; nothing: the damage stays
        int left;                            // the board's left score
        const char* told;
    } copies[] = {
        {"the copy as the saves left it", Copy::AsTheSavesLeftIt, second, 4,
         "Its copy, which holds the last save, was restored: nothing is lost"},
        {"an earlier version's copy, the save before", Copy::AnEarlierVersions, first, 3,
         "The status saved before it was restored: what the last save held is lost"},
        {"no copy", Copy::None, std::nullopt, 0, "The board keeps its values"},
    };
    for (const auto& copy : copies) {
        if (copy.copy == Copy::AnEarlierVersions) KeepAsAnEarlierVersionsCopy(first);
        if (copy.copy == Copy::None) DropPreviousStatus();
        for (const auto& d : damage) {
            SCOPED_TRACE(std::string(d.name) + ", " + copy.name);
            Write(File("status.kaq"), d.bytes);
            QFile::remove(File("BoutStatus.kaq"));  // no crash copy: the status file alone decides
            SavedStatus() = StatusRecord{};
            Score(0, 0);
            Competition().CompetitionMode = CompetitionMode::SingleBout;
            LoadStatus("status", true);
            EXPECT_EQ(ReadWholeFile(File("status.kaq.rejected")).value_or("?"), d.bytes);
            EXPECT_TRUE(FileNotices().Last.contains("status.kaq could not be read"));
            EXPECT_TRUE(FileNotices().Last.contains(d.why)) << FileNotices().Last.toStdString();
            EXPECT_TRUE(FileNotices().Last.contains(copy.told)) << FileNotices().Last.toStdString();
            EXPECT_EQ(Bout().ScoreLeft, copy.left);
            EXPECT_EQ(ReadWholeFile(File("status.kaq")).value_or("?"), copy.restored.value_or(d.bytes));
            if (copy.restored) {
                EXPECT_EQ(SavedStatus().StripName, "7");
                EXPECT_EQ(SavedStatus().CompetitionMode, CompetitionMode::Pool);
            } else {
                EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
            }
            MainModule().RestoringStatus = false;
        }
    }
}

// A save that would not read back whole (a score past any bout's) goes to status.kaq but never
// replaces the good copy beside it, which no longer holds the last save and is told so when read.
// The next save that reads whole is the copy again.
TEST_F(StatusFilesTest, ASaveThatDoesNotReadWholeLeavesTheLastGoodCopy) {
    const auto [first, second] = SaveAPoolTwice();
    ASSERT_EQ(ReadWholeFile(PreviousStatusPath()).value_or(""), second);
    Score(100, 1);
    ASSERT_TRUE(SaveStatus("status"));
    EXPECT_NE(ReadWholeFile(File("status.kaq")).value_or(""), second);
    EXPECT_EQ(ReadWholeFile(PreviousStatusPath()).value_or(""), second);
    QFile::remove(File("BoutStatus.kaq"));
    Score(0, 0);
    LoadStatus("status", true);
    EXPECT_EQ(Bout().ScoreLeft, 4);
    EXPECT_TRUE(FileNotices().Last.contains("what the last save held is lost")) << FileNotices().Last.toStdString();
    MainModule().RestoringStatus = false;

    Score(4, 2);
    ASSERT_TRUE(SaveStatus("status"));
    EXPECT_EQ(ReadWholeFile(PreviousStatusPath()).value_or(""), ReadWholeFile(File("status.kaq")).value_or("?"));
}

// status.kaq damaged and its copy read in its place: the crash copy is judged against the copy read.
// The copy is the last save: a crash copy written after it is a board of its bout and comes back
// over it, one written after a save before it, or after another competition's, is dropped, the
// copy's board coming back as it was saved. A copy an earlier version kept is the save before the
// last: a crash copy written after it, or after the damaged save when the mark beside the copy says
// that save held the same bout, comes back over it; one written after a damaged save that put the
// pool's next bout on the board is dropped. A crash copy scored past the pool's limit, or damaged,
// is refused and kept aside as ever.
TEST_F(StatusFilesTest, WithTheStatusDamagedTheCrashCopyIsJudgedAgainstTheCopyRead) {
    enum class Follows { TheLastSave, TheSaveBefore, AnotherSave };
    const struct {
        const char* name;
        bool earlierVersionsCopy;  // the copy is the save before, as an earlier version kept it
        bool nextBout;             // the last save put the pool's next bout on the board
        Follows follows;
        const char* right = "5";  // the crash copy's right score (the left is 2)
        bool damagedCopy = false;
        std::pair<int, int> board;
        int poolBout = 1;
        bool refused = false;
    } cases[] = {
        {"written after the last save", false, false, Follows::TheLastSave, "5", false, {2, 5}},
        {"written after the last save, of the next bout", false, true, Follows::TheLastSave, "5", false, {2, 5}, 2},
        {"written after the save before", false, false, Follows::TheSaveBefore, "5", false, {4, 1}},
        {"written after another save", false, false, Follows::AnotherSave, "5", false, {4, 1}},
        {"past the pool's limit", false, false, Follows::TheLastSave, "9", false, {4, 1}, 1, true},
        {"damaged", false, false, Follows::TheLastSave, "5", true, {4, 1}, 1, true},
        {"beside an earlier version's copy, written after that copy's save",
         true,
         false,
         Follows::TheSaveBefore,
         "5",
         false,
         {2, 5}},
        {"beside an earlier version's copy, written after the damaged save of the same bout",
         true,
         false,
         Follows::TheLastSave,
         "5",
         false,
         {2, 5}},
        {"beside an earlier version's copy, written after the damaged save of the next bout",
         true,
         true,
         Follows::TheLastSave,
         "5",
         false,
         {3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"status.kaq", "BoutStatus.kaq", "BoutStatus.kaq.rejected"}) QFile::remove(File(name));
        DropPreviousStatus();
        SavedStatus().PoolSize = 3;
        SavedStatus().PoolBoutTotal = 3;
        SavedStatus().CurrentPoolBout = 1;
        Competition().CompetitionMode = CompetitionMode::Pool;
        Score(3, 1);
        ASSERT_TRUE(SaveStatus("status"));
        const QByteArray first = ReadWholeFile(File("status.kaq")).value_or("");
        if (c.nextBout) SavedStatus().CurrentPoolBout = 2;
        Score(c.nextBout ? 0 : 4, c.nextBout ? 0 : 1);
        ASSERT_TRUE(SaveStatus("status"));
        const QByteArray second = ReadWholeFile(File("status.kaq")).value_or("");
        ASSERT_EQ(ReadWholeFile(PreviousStatusPath()).value_or(""), second);
        if (c.earlierVersionsCopy) {
            KeepAsAnEarlierVersionsCopy(first);
            if (!c.nextBout) Write(PreviousStatusPath() + ".bout", StatusSaveName(second).toLatin1());
        }

        QByteArray damaged = second;
        damaged[100] = static_cast<char>(damaged[100] ^ 1);
        Write(File("status.kaq"), damaged);
        BoutStatusRecord board;
        board.ScoreLeftText = "2";
        board.ScoreRightText = c.right;
        const QByteArray follows = c.follows == Follows::TheLastSave     ? second
                                   : c.follows == Follows::TheSaveBefore ? first
                                                                         : QByteArray("another save");
        QByteArray copy;
        EncodeCrashCopy({board, StatusSaveName(follows)}, copy);
        if (c.damagedCopy) copy[10] = static_cast<char>(copy[10] ^ 4);
        Write(File("BoutStatus.kaq"), copy);
        Score(0, 0);
        LoadStatus("status", true);
        EXPECT_TRUE(FileNotices().Last.contains(c.refused ? "BoutStatus.kaq could not be read"
                                                          : "status.kaq could not be read"))
            << FileNotices().Last.toStdString();
        EXPECT_EQ(std::make_pair(Bout().ScoreLeft, Bout().ScoreRight), c.board);
        EXPECT_EQ(SavedStatus().CurrentPoolBout, c.poolBout);
        EXPECT_EQ(Exists("BoutStatus.kaq.rejected"), c.refused);
        MainModule().RestoringStatus = false;
    }
}

TEST_F(StatusFilesTest, ACompetitionSavedOnceComesBackAfterOneDamagedFile) {
    // Each way a competition's status may stand with no save of its own before it.
    enum class Way { FirstSaveOverASingleBout, FirstSaveOfAFreshStrip, ReadWholeAtStartUpNotSavedSince };
    const struct {
        const char* name;
        Way way;
        bool savedAgainUnchanged;  // then saved once more with the same bytes (a Next, a new pool)
    } cases[] = {
        {"the first save over a single bout's status", Way::FirstSaveOverASingleBout, false},
        {"the first save of a strip with no status", Way::FirstSaveOfAFreshStrip, false},
        {"read whole at start-up and not saved since", Way::ReadWholeAtStartUpNotSavedSince, false},
        {"the first save over a single bout's status, saved again unchanged", Way::FirstSaveOverASingleBout, true},
        {"the first save of a strip with no status, saved again unchanged", Way::FirstSaveOfAFreshStrip, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(File("status.kaq"));
        QFile::remove(PreviousStatusPath());
        Defaults().StripName = "5";
        Competition().CompetitionMode = CompetitionMode::SingleBout;
        Score(0, 0);
        switch (c.way) {
        case Way::FirstSaveOverASingleBout: ASSERT_TRUE(SaveStatus("status")); [[fallthrough]];
        case Way::FirstSaveOfAFreshStrip:
            Competition().CompetitionMode = CompetitionMode::DirectElimination;
            Score(2, 1);
            ASSERT_TRUE(SaveStatus("status"));
            break;
        case Way::ReadWholeAtStartUpNotSavedSince: {
            StatusRecord de;
            de.StripName = "5";
            de.CompetitionMode = CompetitionMode::DirectElimination;
            de.ScoreLeftText = "2";
            de.ScoreRightText = "1";
            WriteStatus("status", de);
            LoadStatus("status", true);
            MainModule().RestoringStatus = false;
            break;
        }
        }
        const QByteArray saved = ReadWholeFile(File("status.kaq")).value_or("");
        if (c.savedAgainUnchanged) {
            ASSERT_TRUE(SaveStatus("status"));
            ASSERT_EQ(ReadWholeFile(File("status.kaq")).value_or(""), saved);
        }
        Write(File("status.kaq"), saved.chopped(1));
        QFile::remove(File("BoutStatus.kaq"));  // no crash copy: the status files alone decide
        SavedStatus() = StatusRecord{};
        Competition().CompetitionMode = CompetitionMode::SingleBout;
        Score(0, 0);
        LoadStatus("status", true);
        EXPECT_EQ(SavedStatus().CompetitionMode, CompetitionMode::DirectElimination);
        EXPECT_EQ(SavedStatus().StripName, "5");
        EXPECT_EQ(Bout().ScoreLeft, 2);
        EXPECT_EQ(Bout().ScoreRight, 1);
        // The copy is the last save itself: nothing is lost, and the notice says so.
        EXPECT_TRUE(FileNotices().Last.contains("Its copy, which holds the last save, was restored: nothing is lost"));
        EXPECT_FALSE(FileNotices().Last.contains("what the last save held is lost"));
        EXPECT_EQ(ReadWholeFile(File("status.kaq")).value_or("?"), saved);
        MainModule().RestoringStatus = false;
    }

    // A single bout saved over a damaged status is the last save, and its copy holds it.
    Competition().CompetitionMode = CompetitionMode::DirectElimination;
    ASSERT_TRUE(SaveStatus("status"));
    Write(File("status.kaq"), ReadWholeFile(File("status.kaq")).value_or("").chopped(1));
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    ASSERT_TRUE(SaveStatus("status"));
    Write(File("status.kaq"), ReadWholeFile(File("status.kaq")).value_or("").chopped(1));
    QFile::remove(File("BoutStatus.kaq"));
    LoadStatus("status", true);
    EXPECT_EQ(SavedStatus().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_TRUE(FileNotices().Last.contains("nothing is lost"));
    MainModule().RestoringStatus = false;
}

// Every save of status.kaq leaves a copy, a status begun afresh too: the save that follows Make
// Final's archive of the competition, or a strip's first. Damaged, it comes back whole from its
// copy, and the notice says nothing is lost; no finished competition comes back with it.
TEST_F(StatusFilesTest, AStatusBegunAfreshKeepsItselfAsItsCopy) {
    const struct {
        const char* name;
        std::optional<CompetitionMode> archived;  // the competition Make Final archived first
    } cases[] = {
        {"after a pool's Make Final", CompetitionMode::Pool},
        {"after a DE's Make Final", CompetitionMode::DirectElimination},
        {"after a team match's Make Final", CompetitionMode::Team},
        {"a strip's first start", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"status.kaq", "status.kaq.previous", "status.kaq.previous.last", "BoutStatus.kaq",
                                 "Data_2024-05-17_14-05.kaqs"})
            QFile::remove(File(name));
        Defaults().StripName = "3";
        if (c.archived) {
            Competition().CompetitionMode = *c.archived;
            Score(5, 3);
            ASSERT_TRUE(SaveStatus("status"));
            Score(5, 4);
            ASSERT_TRUE(SaveStatus("status"));
            ASSERT_TRUE(QFile::rename(File("status.kaq"), File("Data_2024-05-17_14-05.kaqs")));
        }
        Competition().CompetitionMode = CompetitionMode::SingleBout;
        Score(0, 0);
        ASSERT_TRUE(SaveStatus("status"));
        const QByteArray saved = ReadWholeFile(File("status.kaq")).value_or("");
        Write(File("status.kaq"), saved.chopped(1));

        SavedStatus() = StatusRecord{};
        Defaults().StripName.clear();
        Score(4, 4);
        LoadStatus("status", true);
        EXPECT_TRUE(FileNotices().Last.contains("Its copy, which holds the last save, was restored: nothing is lost"))
            << FileNotices().Last.toStdString();
        EXPECT_EQ(SavedStatus().CompetitionMode, CompetitionMode::SingleBout);
        EXPECT_EQ(SavedStatus().StripName, "3");
        EXPECT_EQ(Bout().ScoreLeft, 0);
        EXPECT_EQ(ReadWholeFile(File("status.kaq")).value_or("?"), saved);
        MainModule().RestoringStatus = false;
    }
}

TEST_F(StatusFilesTest, ABadCrashSnapshotIsSetAsideAndTheStatusStillRestores) {
    BoutStatusRecord touched;
    touched.ScoreLeftText = "7";
    // The 7 made a 6 since the copy was written.
    QByteArray changed;
    EncodeCrashCopy({touched, std::nullopt}, changed);
    changed.replace(
        "\x01\x00"
        "7",
        3,
        "\x01\x00"
        "6",
        3);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut short", EncodeBoutStatus(touched).chopped(3)},
        {"a byte changed since it was written", changed},
        {"a foreign file", QByteArray("not a snapshot at all")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StatusRecord r;
        r.ScoreLeftText = "2";
        r.ScoreRightText = "1";
        WriteStatus("status", r);
        Write(File("BoutStatus.kaq"), c.bytes);
        Score(0, 0);
        LoadStatus("status", true);
        EXPECT_EQ(Bout().ScoreLeft, 2);
        EXPECT_EQ(Bout().ScoreRight, 1);
        EXPECT_TRUE(FileNotices().Last.contains("BoutStatus.kaq could not be read"));
        EXPECT_EQ(ReadWholeFile(File("BoutStatus.kaq.rejected")).value_or("?"), c.bytes);
        EXPECT_NE(ReadWholeFile(File("BoutStatus.kaq")).value_or(""), c.bytes);
    }

    // Whatever became of the status (none yet, or one that cannot be read either), the crash copy
    // is refused with its own notice and kept aside.
    const QByteArray cut = EncodeBoutStatus(touched).chopped(18);
    for (const bool statusThere : {false, true}) {
        SCOPED_TRACE(statusThere ? "a damaged status" : "no status");
        QFile::remove(File("status.kaq"));
        QFile::remove(PreviousStatusPath());
        if (statusThere) Write(File("status.kaq"), QByteArray("not a status"));
        Write(File("BoutStatus.kaq"), cut);
        FileNotices() = {};
        LoadStatus("status", true);
        EXPECT_TRUE(FileNotices().Last.contains("BoutStatus.kaq could not be read"))
            << FileNotices().Last.toStdString();
        EXPECT_EQ(ReadWholeFile(File("BoutStatus.kaq.rejected")).value_or("?"), cut);
        MainModule().RestoringStatus = false;
    }
}

TEST_F(StatusFilesTest, UndoTakesTheUndoCopyNotTheCrashSnapshot) {
    Score(1, 0);
    ASSERT_TRUE(SaveStatus("undo"));
    Score(4, 2);
    SnapshotBoutStatus();
    ASSERT_TRUE(SaveStatus("status"));

    LoadStatus("undo");
    EXPECT_EQ(Bout().ScoreLeft, 1);
    EXPECT_EQ(Bout().ScoreRight, 0);
    // The crash copy now holds the board that was loaded.
    EXPECT_EQ(Snapshot().ScoreLeftText, "1");

    // At start-up the snapshot is merged and then deleted.
    Score(5, 5);
    SnapshotBoutStatus();
    Score(0, 0);
    LoadStatus("status", true);
    EXPECT_EQ(Bout().ScoreLeft, 5);
    // Whatever crash copy remains holds the restored board.
    EXPECT_EQ(Snapshot().ScoreLeftText, "5");
}

TEST_F(StatusFilesTest, AResetLeavesACrashCopyOfTheClearedBoard) {
    Clock().ClockHalted = true;
    BoardFocus().BoardActive = true;
    Score(3, 2);
    SnapshotBoutStatus();
    ResetBout();
    ASSERT_EQ(Bout().ScoreLeft, 0);
    EXPECT_EQ(Snapshot().ScoreLeftText, "0");
    EXPECT_EQ(Snapshot().ScoreRightText, "0");
    // The second reset brings the bout back, and so does its crash copy.
    ResetBout();
    EXPECT_EQ(Bout().ScoreLeft, 3);
    EXPECT_EQ(Snapshot().ScoreLeftText, "3");
}

// A competition's reset: while the sheet records the bout and moves the board on (its steps write
// the crash copy as they go), the crash copy keeps the bout just over; the status recording the bout
// is saved first, the crash copy of the cleared board after it. A crash at any point brings back
// either the bout over, still open, or the bout recorded and the board cleared: never a cleared
// board beside the bout still open, which would lose its result.
TEST_F(StatusFilesTest, AResetKeepsTheCrashCopyOfTheBoutUntilTheStatusRecordsIt) {
    struct RecordingSheets : CompetitionSheets {
        std::optional<BoutStatusRecord> copyWhileRecording;
        void AnswerBoutReset() override {
            ClearBoutState();
            SetPriority(std::nullopt);  // a setter writes the crash copy of what it changed
            copyWhileRecording = DecodeBoutStatus(ReadWholeFile(File("BoutStatus.kaq")).value_or(""));
        }
    } sheets;
    ScopedProvider<CompetitionSheets> installed(&sheets);
    Competition().CompetitionMode = CompetitionMode::Pool;
    Clock().ClockHalted = true;
    BoardFocus().BoardActive = true;
    Score(2, 5);
    Bout().NextFlasherOn = true;
    SnapshotBoutStatus();
    ResetBout();
    ASSERT_TRUE(sheets.copyWhileRecording.has_value()) << "no crash copy while the bout was recorded";
    EXPECT_EQ(sheets.copyWhileRecording->ScoreRightText.toStdString(), "5") << "the crash copy ran ahead of the status";
    EXPECT_EQ(Snapshot().ScoreRightText.toStdString(), "0") << "the cleared board has no crash copy after the reset";
    const auto status = ReadStatusFile(QStringLiteral("status"));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->Record.ScoreRightText.toStdString(), "0");
}

// Which file is newer is told by what the program wrote in them, never by their file times (a
// clock set back during a bout, a time server correcting it, moves those): a crash copy written
// after the status's last save is taken, one the status was saved after (as a reset saves the
// status recording its bout before the copy of the board it moved on to) is dropped, whatever
// times the two files carry.
TEST_F(StatusFilesTest, ACrashCopyIsToldNewerByTheSaveItFollowsNotByItsFileTime) {
    const struct {
        const char* name;
        bool writtenAfterTheSave;
        std::optional<int> secondsFromTheStatus;  // the copy's file time set so; as written when none
    } cases[] = {
        {"written after the save", true, std::nullopt},
        {"written after the save, dated 10 s before it", true, -10},
        {"written before the save", false, std::nullopt},
        {"written before the save, dated 60 s after it", false, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"status.kaq", "status.kaq.previous", "BoutStatus.kaq"}) QFile::remove(File(name));
        if (c.writtenAfterTheSave) {
            Score(0, 0);
            ASSERT_TRUE(SaveStatus("status"));
            Score(1, 2);
            SnapshotBoutStatus();
        } else {
            Score(2, 5);
            SnapshotBoutStatus();
            Score(0, 0);
            ASSERT_TRUE(SaveStatus("status"));
        }
        if (c.secondsFromTheStatus) {
            QFile copy(File("BoutStatus.kaq"));
            ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
            ASSERT_TRUE(copy.setFileTime(QFileInfo(File("status.kaq")).lastModified().addSecs(*c.secondsFromTheStatus),
                                         QFileDevice::FileModificationTime));
        }
        Score(7, 7);
        LoadStatus("status", true);
        EXPECT_EQ(std::make_pair(Bout().ScoreLeft, Bout().ScoreRight),
                  c.writtenAfterTheSave ? std::make_pair(1, 2) : std::make_pair(0, 0));
        EXPECT_FALSE(Exists("BoutStatus.kaq.rejected"));
        MainModule().RestoringStatus = false;
    }
}

// A crash copy holds a bout of the status it follows: a score past what a bout of that competition
// reaches (16 or 99 in a DE, whose bouts end at 15 at most; 6 in a pool to 5) is no board the strip
// showed. The copy is refused with its notice and kept aside, and the status alone is restored:
// nothing is recorded from it.
TEST_F(StatusFilesTest, ACrashCopyPastItsCompetitionsBoutsIsRefused) {
    const struct {
        const char* name;
        CompetitionMode mode;
        const char* left;
        const char* right;
        bool taken;
    } cases[] = {
        {"a DE at 16-14", CompetitionMode::DirectElimination, "16", "14", false},
        {"a DE at 99-3", CompetitionMode::DirectElimination, "3", "99", false},
        {"a DE at 15-14", CompetitionMode::DirectElimination, "15", "14", true},
        {"a pool to 5 at 6-2", CompetitionMode::Pool, "6", "2", false},
        {"a pool to 5 at 5-4", CompetitionMode::Pool, "5", "4", true},
        {"a single bout at 16-14", CompetitionMode::SingleBout, "16", "14", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"status.kaq", "status.kaq.previous", "BoutStatus.kaq", "BoutStatus.kaq.rejected"})
            QFile::remove(File(name));
        StatusRecord status;
        status.CompetitionMode = c.mode;
        status.BoutType = c.mode == CompetitionMode::DirectElimination ? BoutType::DeThreePeriods
                          : c.mode == CompetitionMode::Pool            ? BoutType::Pool
                                                                       : BoutType::SingleBout;
        status.PoolMaxScore = 5;
        status.ScoreLeftText = "2";
        status.ScoreRightText = "1";
        WriteStatus("status", status);
        BoutStatusRecord copy;
        copy.ScoreLeftText = c.left;
        copy.ScoreRightText = c.right;
        const QByteArray copyBytes = EncodeBoutStatus(copy);
        Write(File("BoutStatus.kaq"), copyBytes);
        FileNotices() = {};
        LoadStatus("status", true);
        if (c.taken) {
            EXPECT_EQ(SavedStatus().ScoreLeftText, c.left);
            EXPECT_EQ(SavedStatus().ScoreRightText, c.right);
            EXPECT_FALSE(Exists("BoutStatus.kaq.rejected"));
        } else {
            EXPECT_EQ(SavedStatus().ScoreLeftText, "2");
            EXPECT_EQ(SavedStatus().ScoreRightText, "1");
            EXPECT_TRUE(FileNotices().Last.contains("BoutStatus.kaq could not be read"))
                << FileNotices().Last.toStdString();
            EXPECT_EQ(ReadWholeFile(File("BoutStatus.kaq.rejected")).value_or("?"), copyBytes);
        }
        MainModule().RestoringStatus = false;
    }
}

// The same snapshot twice is written once, but never trusted to a file that went or changed
// since: removed, or replaced by other bytes of the same size.
TEST_F(StatusFilesTest, AnUnchangedSnapshotStillReplacesACrashCopyThatWentOrChanged) {
    Score(3, 2);
    SnapshotBoutStatus();
    const QByteArray written = ReadWholeFile(File("BoutStatus.kaq")).value_or("");
    ASSERT_FALSE(written.isEmpty());
    SnapshotBoutStatus();
    EXPECT_EQ(ReadWholeFile(File("BoutStatus.kaq")).value_or(""), written);

    QFile::remove(File("BoutStatus.kaq"));
    SnapshotBoutStatus();
    EXPECT_EQ(ReadWholeFile(File("BoutStatus.kaq")).value_or(""), written);

    QByteArray other = written;
    other[0] = static_cast<char>(other[0] ^ 1);
    QFile file(File("BoutStatus.kaq"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(other), other.size());
    file.close();
    // Written within the same instant as the snapshot, the time alone could not tell.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    file.close();
    SnapshotBoutStatus();
    EXPECT_EQ(ReadWholeFile(File("BoutStatus.kaq")).value_or(""), written);
    EXPECT_EQ(Snapshot().ScoreLeftText, "3");
}

TEST_F(StatusFilesTest, AWriteThatFailsIsToldAndScoringGoesOn) {
    // A folder in the file's place: the replacement cannot be renamed over it.
    ASSERT_TRUE(QDir().mkpath(File("status.kaq/inside")));
    ASSERT_TRUE(QDir().mkpath(File("BoutStatus.kaq/inside")));
    EXPECT_FALSE(SaveStatus("status"));
    EXPECT_TRUE(FileNotices().Last.contains("Could not save status.kaq"));
    BoardFocus().BoardActive = true;
    AddTouchLeft();
    EXPECT_EQ(Bout().ScoreLeft, 1);
    EXPECT_TRUE(QFileInfo(File("status.kaq/inside")).isDir());
}

TEST_F(StatusFilesTest, StartUpReadsTheSettingsFiles) {
    Write(File("StripNames.kaq"), "RED, BLUE\r\n");
    SoundSettingsFile sounds;
    sounds.SoundFiles = DefaultSoundFileNames();
    sounds.VolumeLevel = 4;
    sounds.LptPort = 0x3BC;
    Write(File("sounds/sounds.kaq"), WriteSoundSettings(sounds));
    Write(File("defaults.kaq"), "\"6\"\r\n\"2\"\r\n\"240\"\r\n");
    cipher::UseStoredValueKey();
    platform::AppSettings().Set("Settings", "P1", cipher::EncipherValue("13"));

    struct Case {
        const char* name;
        bool sameDigest;
        int foilHit;
    };
    for (const Case c : {Case{"password unchanged", true, 13}, Case{"password changed", false, 14}}) {
        SCOPED_TRACE(c.name);
        platform::AppSettings().Set("Security", "Password", PasswordDigest("secret"));
        platform::AppSettings().Set("Settings", "Password", PasswordDigest(c.sameDigest ? "secret" : "other"));
        StartUp();
        const StartUpFileState& st = StartUpFiles();
        EXPECT_EQ(st.StripChoices.size(), 127 + 104 + 2);
        EXPECT_EQ(st.StripChoices.last(), "BLUE");
        EXPECT_EQ(st.StartVolumeLevel, 4);
        EXPECT_TRUE(st.SoundFileLoaded);
        EXPECT_TRUE(st.ConfigFileLoaded);
        EXPECT_EQ(RepeaterPorts().LptPort, 0x3BC);
        EXPECT_EQ(Parameters().PeriodLengthSecs, 240);
        EXPECT_EQ(Parameters().TimeExpDelaySecs, 6);
        EXPECT_EQ(TimeDefaults().FoilHitMs, c.foilHit);
        // A second run (the factory reset) fills its lists afresh.
        EXPECT_EQ(st.ChoiceLists["cboFoilBlockTime"].size(), 51);
        EXPECT_EQ(st.DoubleStripPorts.size(), 11);
    }
}

TEST_F(StatusFilesTest, StartUpWithoutSettingsFilesTakesTheDefaults) {
    StartUp();
    const StartUpFileState& st = StartUpFiles();
    EXPECT_FALSE(st.SoundFileLoaded);
    EXPECT_FALSE(st.ConfigFileLoaded);
    EXPECT_EQ(st.SoundFiles, DefaultSoundFileNames());
    EXPECT_EQ(st.StartVolumeLevel, 7);
    EXPECT_EQ(st.StripChoices.size(), 231);
    EXPECT_EQ(TimeDefaults().FoilLockoutMs, 301);
    EXPECT_FALSE(Exists("sounds/sounds.kaq"));
    EXPECT_EQ(platform::AppSettings().Get("Security", "Password"), PasswordDigest(kDefaultAccessPassword));
    EXPECT_TRUE(Exists("status.kaq"));
    // A period of ten minutes shows its minutes whole.
    Write(File("defaults.kaq"), "\"5\"\r\n\"3\"\r\n\"600\"\r\n");
    QFile::remove(File("status.kaq"));
    StartUp();
    EXPECT_EQ(ClockShown(), "10:00");
}

// The remote settings' load, before the start-up, starts the sheets' one close (750 ms on): it
// comes before the start-up restores its status, however soon the splash lets the restore run, so
// that the sheet the status brings back stays up.
TEST_F(StatusFilesTest, TheSheetsCloseOnceBeforeTheStatusBringsItsSheetBack) {
    StatusRecord pool;
    pool.CompetitionMode = CompetitionMode::Pool;
    WriteStatus("status", pool);
    StartUndoScoresheetTimer();
    calls.clear();
    StartUp();
    ms.Advance(1000);
    SoftTimer::ServeDue();
    kaq::test::CallLog sheetCalls;
    for (const std::string& call : calls)
        if (call == "Sheets.HideSheets" || call.rfind("Sheets.SetUpRestoredSheet", 0) == 0) sheetCalls.push_back(call);
    EXPECT_EQ(sheetCalls, kaq::test::CallLog({"Sheets.HideSheets", "Sheets.SetUpRestoredSheet 1"}));
}

// Start-up brings the splash in front and waits for it to shrink away, setting the start
// volume again on every pass; afterwards the backdrop stays, behind everything, only when
// "Black Background" (line 10 of defaults.kaq) is ticked.
TEST_F(StatusFilesTest, StartUpWaitsForTheSplashThenKeepsTheBackdropAsBlackBackgroundSays) {
    const auto clockOnVolume = [this] {
        const SoundModuleState& table = SoundModule();
        return sounds.player.volume[table.Sounds[table.SoundBuffers[kClockOnSound]].Buffer];
    };
    for (const bool black : {false, true}) {
        SCOPED_TRACE(black ? "black background" : "no black background");
        ResetLayoutChooser();
        ChooserEnvironment().ShiftHeld = [] { return false; };
        ChooseRez();
        QByteArray defaults;
        for (const char* line : {"5", "3", "180", "Foil", "0", "3 Periods", "Relay", "0", "1", black ? "1" : "0"})
            defaults += '"' + QByteArray(line) + "\"\r\n";
        Write(File("defaults.kaq"), defaults);
        // A slot turned down while the splash is up gets the start volume back.
        QTimer::singleShot(0, [] { SetVolume(kClockOnSound, 0); });
        StartUp();
        EXPECT_GT(SplashAnimation()->Ticks(), 0) << "the splash shrank during start-up";
        EXPECT_FALSE(SplashAnimation()->OnShow());
        EXPECT_FALSE(BackdropWindow()->Splash1()->isVisibleTo(BackdropWindow()));
        EXPECT_FALSE(BackdropWindow()->Splash2()->isVisibleTo(BackdropWindow()));
        EXPECT_EQ(TimeDefaults().BlackBackground, black);
        EXPECT_EQ(BackdropWindow()->isVisible(), black);
        EXPECT_EQ(clockOnVolume(), VolumeLevelToMillibels(StartUpFiles().StartVolumeLevel));
    }
    ResetLayoutChooser();
}

TEST_F(StatusFilesTest, ALegacySoundFileIsRewrittenWithItsOwnVolume) {
    Write(File("sounds/sounds.kaq"), kaq::test::LegacySoundFile(3));
    StartUp();
    const auto rewritten = ParseSoundSettings(ReadWholeFile(File("sounds/sounds.kaq")).value_or(""));
    ASSERT_TRUE(rewritten);
    EXPECT_FALSE(rewritten->Legacy);
    EXPECT_EQ(rewritten->VolumeLevel, 3);
    EXPECT_EQ(rewritten->SoundFiles[10], "n10.wav");
    EXPECT_EQ(rewritten->SoundFiles[11], "ir_begin.wav");
}

TEST_F(StatusFilesTest, ALegacySoundFileThatCannotBeRewrittenIsToldAndStillApplies) {
    const QByteArray bytes = kaq::test::LegacySoundFile(3);
    Write(File("sounds/sounds.kaq"), bytes);
    ASSERT_TRUE(SaveStatus("status"));  // a write that works: earlier failures are forgotten
    {
        const kaq::test::FileSizeLimit full(16);
        LoadSoundSettings();
    }
    EXPECT_TRUE(FileNotices().Last.contains("Could not save sounds.kaq"));
    EXPECT_EQ(StartUpFiles().StartVolumeLevel, 3);
    EXPECT_EQ(StartUpFiles().SoundFiles[11], "ir_begin.wav");
    EXPECT_EQ(ReadWholeFile(File("sounds/sounds.kaq")).value_or(""), bytes);
}

TEST_F(StatusFilesTest, ADamagedSoundFileIsLeftAsItIsAndTheDefaultSoundsAreUsed) {
    QByteArray oneLineShort = kaq::test::LegacySoundFile(3);
    oneLineShort.chop(QByteArray("50101\r\n").size() + QByteArray("False\r\n").size());
    const QByteArray cases[] = {
        "\x8f\x03garbage\xff\x00more",                                                   // random bytes
        "hello world",                                                                   // one mistyped word
        QByteArray(kaq::test::LegacySoundFile(3)).replace("n4.wav", "n4.txt"),           // a name that is no sound
        QByteArray(kaq::test::LegacySoundFile(3)).replace("\r\n3\r\n", "\r\nloud\r\n"),  // no volume
        oneLineShort,
        kaq::test::LegacySoundFile(3) + "x.wav\r\ny.wav\r\n",  // two lines too many
    };
    for (const QByteArray& bytes : cases) {
        DestroyToast();
        Write(File("sounds/sounds.kaq"), bytes);
        LoadSoundSettings();
        EXPECT_EQ(ReadWholeFile(File("sounds/sounds.kaq")).value_or(""), bytes) << bytes.toStdString();
        EXPECT_EQ(StartUpFiles().SoundFiles, DefaultSoundFileNames()) << bytes.toStdString();
        EXPECT_EQ(StartUpFiles().StartVolumeLevel, 7) << bytes.toStdString();
        EXPECT_TRUE(ToastShown().contains("sounds.kaq could not be read")) << bytes.toStdString();
    }
}

// A real crash: a second process scores through the engine, is killed with SIGKILL, and this
// process starts afresh from the files it left.
TEST_F(StatusFilesTest, ACrashAfterTouchesKeepsTheScore) {
    QProcess scorer;
    scorer.start(QCoreApplication::applicationDirPath() + "/crash_scorer", {});
    ASSERT_TRUE(scorer.waitForStarted(kaq::test::kPatienceMs));
    ASSERT_TRUE(scorer.waitForReadyRead(kaq::test::kPatienceMs)) << scorer.readAllStandardError().toStdString();
    EXPECT_EQ(scorer.readAllStandardOutput().trimmed(), "scored 3 1");
    scorer.kill();  // SIGKILL: no shutdown path runs
    ASSERT_TRUE(scorer.waitForFinished(kaq::test::kPatienceMs));
    EXPECT_EQ(scorer.exitStatus(), QProcess::CrashExit);

    // The status file was written before the touches; only the snapshot holds them.
    const auto status = DecodeStatusFile(ReadWholeFile(File("status.kaq")).value_or(""));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Record.ScoreLeftText, "0");
    ASSERT_TRUE(Exists("BoutStatus.kaq"));

    engine::ResetAll();
    StartUp();
    EXPECT_EQ(Bout().ScoreLeft, 3);
    EXPECT_EQ(Bout().ScoreRight, 1);
    EXPECT_EQ(Bout().CardRight, 1);
    EXPECT_EQ(Snapshot().ScoreLeftText, "3");
}

}  // namespace
}  // namespace kaq::engine::test

namespace kaq::engine::test {
namespace {

// A restored record puts the bout format back: its caption, whether P-cards apply and the
// configuration window's format options; the options of the other kinds stay as they were.
TEST_F(StatusFilesTest, TheRestoredBoutTypeChoosesItsFormat) {
    struct Case {
        BoutType boutType;
        const char* caption;
        bool nonCombat;
        FormatOptions format;
    };
    using enum FormatKind;
    const FormatOptions before{Team, DeFormat::Youth10, TeamFormat::NineBouts, false};
    const Case cases[] = {
        {BoutType::SingleBout, "", true, {Pool, DeFormat::Youth10, TeamFormat::NineBouts}},
        {BoutType::Pool, "Pool", false, {Pool, DeFormat::Youth10, TeamFormat::NineBouts}},
        {BoutType::DeThreePeriods,
         "DE: 3 Periods",
         true,
         {DirectElimination, DeFormat::ThreePeriods, TeamFormat::NineBouts}},
        {BoutType::DeTwoPeriods,
         "DE: 2 Periods",
         true,
         {DirectElimination, DeFormat::TwoPeriods, TeamFormat::NineBouts}},
        {BoutType::DeBestOf3, "DE: Best 2 of 3", false, {DirectElimination, DeFormat::BestOf3, TeamFormat::NineBouts}},
        {BoutType::TeamRelay, "Team: Relay", true, {Team, DeFormat::Youth10, TeamFormat::Relay}},
        {BoutType::TeamNineBouts, "Team: 5 of 9", false, {Team, DeFormat::Youth10, TeamFormat::NineBouts}},
        {BoutType::DeYouth10, "DE: Youth 10", true, {DirectElimination, DeFormat::Youth10, TeamFormat::NineBouts}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.boutType));
        Settings().SetFormat(before);
        StatusRecord r;
        r.BoutType = c.boutType;
        r.PeriodCount = 3;
        WriteStatus("status", r);
        LoadStatus("status", true);
        EXPECT_EQ(RestoredView().FormatText, c.caption);
        EXPECT_EQ(BoutView().NonCombatEnabled, c.nonCombat);
        EXPECT_EQ(Settings().Format(), c.format);
    }
}

}  // namespace
}  // namespace kaq::engine::test
