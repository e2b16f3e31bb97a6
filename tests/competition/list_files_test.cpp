/*
 * Saves and loads competitor lists through the entry window and checks what reaches the rows, the
 * competition state and the disk. ChooseFile or CancelSelector settles the outcome of the file
 * window beforehand, answers holds the replies to questions, and messages records what the
 * operator was told. Loading during a running competition asks first, then has a file chosen, then
 * reads it; a load that stops at one of these steps must leave rows, mode and status file as they
 * were.
 */
#include "competition_fixture.h"

#include "competition/competitor_list.h"
#include "core/state_file.h"

namespace kaq::competition::test {
namespace {

// The defaulted comparison lets whole lists be checked with a single EXPECT_EQ.
struct Row {
    QString name, club, country;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows() {
    std::vector<Row> rows;
    // Empty rows are included, so a comparison also notices a row filled where nothing stood
    // before.
    for (int i = 0; i < FencerEntry::kRows; ++i)
        rows.push_back({Entry().RowName(i), Entry().RowClub(i), Entry().RowCountry(i)});
    return rows;
}

class ListFiles : public CompetitionTest {
protected:
    void SetUp() override {
        CompetitionTest::SetUp();
        Lookups().Clubs = {{"Salle Rouge", "SR"}};
        Lookups().Countries = {{"FRA", "France", "fra.gif"}, {"ITA", "Italy", "ita.gif"}};
        Entry().Open();
    }
    // Covers text that is hard to store: quotes and commas inside fields, an empty club, a country
    // missing from the lookups, a name alone, accented letters and a country code in small
    // letters. Type counts from 1 but Competition().Fencers from 0, so the second name typed is
    // Fencers[1].
    void TypeFive() {
        ASSERT_TRUE(Type(1, "Able, Ann", "Salle Rouge", "FRA"));
        ASSERT_TRUE(Type(2, "O\"Brien, Bob", "Club \"A, B\"", "ITA"));
        ASSERT_TRUE(Type(3, "Cole, Cy Z", "", "Atlantis"));
        ASSERT_TRUE(Type(4, "Dunn, Di"));
        ASSERT_TRUE(Type(5, "Évian, Élodie", "Salle Rouge", "fra"));
    }
    // A list with a status file beside it, as in a running pool.
    void RunningPool() {
        TypeFive();
        Competition().CompetitionMode = CompetitionMode::Pool;
        Competition().FencerCount = 5;
        QFile status(DataFile("status.kaq"));
        ASSERT_TRUE(status.open(QIODevice::WriteOnly));
        status.write("saved");
    }
    void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(ListFiles, FiveFencersSavedClearedAndLoadedComeBackUnchangedAndStartAPool) {
    TypeFive();
    const std::vector<Row> typed = Rows();
    // A copy taken before ClearList, so that the loaded records can be compared with those typed.
    const auto fencers = Competition().Fencers;
    ChooseFile(DataFile("tuesday"));
    Entry().SaveList();
    ASSERT_TRUE(DataFileExists("tuesday.tvl")) << "the extension is added to a bare name";
    EXPECT_TRUE(messages.empty());

    Entry().ClearList();
    EXPECT_FALSE(Entry().RowFilled(0));
    ChooseFile(DataFile("tuesday.tvl"));
    Entry().LoadList();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(Rows(), typed);
    for (int i = 0; i < 5; ++i) {
        const FencerRecord& f = Competition().Fencers[i];
        EXPECT_EQ(f.DisplayName, fencers[i].DisplayName) << i;
        EXPECT_EQ(f.LastName, fencers[i].LastName) << i;
        EXPECT_EQ(f.ClubName, fencers[i].ClubName) << i;
        EXPECT_EQ(f.CountryCode, fencers[i].CountryCode) << i;
        EXPECT_EQ(f.FlagName, fencers[i].FlagName) << i;
    }
    EXPECT_EQ(Competition().Fencers[1].LastName, "O\"Brien");
    EXPECT_EQ(Competition().Fencers[1].ClubName, "Club \"A, B\"");
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    EXPECT_EQ(Counts().FencerListSource, "KAQ");

    Entry().Done();
    EXPECT_EQ(CountOf(calls, "SetUpPool 5"), 1);
    EXPECT_EQ(Competition().FencerCount, 5);
    // Five fencers who each meet the others once give 5 * 4 / 2 = 10 bouts.
    EXPECT_EQ(Counts().PoolBoutsToGo, 10);
}

TEST_F(ListFiles, AnExistingFileIsOverwrittenOnlyWhenTheOperatorSaysSo) {
    TypeFive();
    WriteFile(DataFile("kept.tvl"), "old");
    ChooseFile(DataFile("kept.tvl"));
    // Reply 2 keeps the existing file; reply 1, used further down, overwrites it.
    answers = {2};
    Entry().SaveList();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Overwrite?: File exists, Overwrite?");
    EXPECT_EQ(ReadWholeFile(DataFile("kept.tvl")), QByteArray("old"));

    answers = {1};
    Entry().SaveList();
    EXPECT_EQ(ReadWholeFile(DataFile("kept.tvl")),
              EncodeCompetitorList(Competition().Fencers, Competition().BoutType, false));
}

TEST_F(ListFiles, ACancelledChoiceChangesNothing) {
    RunningPool();
    const std::vector<Row> before = Rows();
    // No reply is queued, yet loading goes on past the question to the file window, as the cancel
    // result below shows.
    CancelSelector();
    Entry().LoadList();
    ASSERT_EQ(messages.size(), 1u) << "the question about the running competition";
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    EXPECT_EQ(Competition().FencerCount, 5);
    EXPECT_TRUE(DataFileExists("status.kaq"));
    EXPECT_EQ(ExploreIn()->Result(), kCancelAndExit);

    Entry().SaveList();
    EXPECT_EQ(ExploreOut()->Result(), kCancelAndExit);
    EXPECT_TRUE(QDir(DataFolderPath()).entryList({"*.tvl"}).isEmpty());
}

TEST_F(ListFiles, KeepingTheRunningCompetitionAsksBeforeChoosing) {
    RunningPool();
    // A list without fencers: had it been loaded, row 0 would be empty, so a filled row 0 shows
    // that the old list stayed.
    WriteFile(DataFile("other.tvl"), EncodeCompetitorList({}, BoutType::Pool, false));
    ChooseFile(DataFile("other.tvl"));
    answers = {2};
    Entry().LoadList();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("A competition is running"), std::string::npos);
    EXPECT_TRUE(Entry().RowFilled(0));
    EXPECT_FALSE(ExploreIn()->isVisible());
    EXPECT_TRUE(DataFileExists("status.kaq"));
}

struct BadFile {
    const char* name;
    QByteArray bytes;
    const char* told;
};

class BadListFiles : public ListFiles, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadListFiles, AreReportedAndTheListIsKept) {
    RunningPool();
    const std::vector<Row> before = Rows();
    const QString path = DataFile(GetParam().name);
    WriteFile(path, GetParam().bytes);
    ChooseFile(path);
    Entry().LoadList();
    // The first message is the question about the running competition, the second the report on
    // the file.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find(GetParam().told), std::string::npos) << messages[1];
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool);
    EXPECT_TRUE(DataFileExists("status.kaq"));
}

// short.tvl holds 2 quoted fields where 128 are needed. huge.tvl has 130 commas, enough for 131
// fields, so it is not short of fields and the 2000 characters of its first one are reported
// instead. pool.PFTI gets the more general message.
INSTANTIATE_TEST_SUITE_P(Files, BadListFiles,
                         ::testing::Values(BadFile{"short.tvl", "\"Able\"\r\n\"Ann\"\r\n",
                                                   "is damaged: it ends after 2 of the 128"},
                                           BadFile{"pool.PFTI", "<xml/>", "could not be loaded"},
                                           BadFile{"huge.tvl", QByteArray(2000, 'x') + QByteArray(",").repeated(130),
                                                   "is damaged: field 1 is 2000 characters long"}));

TEST_F(ListFiles, AListInCapitalsIsListedAndRead) {
    std::array<FencerRecord, 16> fencers{};
    fencers[0].LastName = "Able";
    fencers[0].FirstName = "Ann";
    // The stored display name and flag are not used: loading builds the name from first and last
    // name, in the order FullNames asks for, and finds the flag through the country code ITA.
    fencers[0].DisplayName = "whatever";
    fencers[0].CountryCode = "ITA";
    fencers[0].FlagName = "saved.gif";
    WriteFile(DataFile("LIST.TVL"), EncodeCompetitorList(fencers, BoutType::DeBestOf3, false));
    ChooseFile(DataFile("LIST.TVL"));
    Counts().Names.FullNames = true;
    Entry().LoadList();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Competition().Fencers[0].DisplayName, "Ann Able");
    EXPECT_EQ(Competition().Fencers[0].FlagName, "ita.gif");
    EXPECT_EQ(Entry().RowCountry(0), "Italy");
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::DirectElimination);
    EXPECT_EQ(Settings().Format().De, DeFormat::BestOf3);
    EXPECT_EQ(Competition().BoutType, BoutType::DeBestOf3);
    // One fencer was loaded, so the selection stands at number 2, the first free row.
    EXPECT_EQ(Entry().SelectedFencerNumber(), 2);
}

TEST_F(ListFiles, ATeamListSetsFenceAll9) {
    std::array<FencerRecord, 16> fencers{};
    for (int i = 0; i < 6; ++i) fencers[i].DisplayName = fencers[i].LastName = QString("T%1").arg(i + 1);
    // The last argument, true here, is stored in the list and comes back as FenceAll9, while the
    // bout type brings back the team format and mode.
    WriteFile(DataFile("team.tvl"), EncodeCompetitorList(fencers, BoutType::TeamNineBouts, true));
    ChooseFile(DataFile("team.tvl"));
    Entry().LoadList();
    EXPECT_TRUE(Settings().Format().FenceAll9);
    EXPECT_EQ(Settings().Format().Team, TeamFormat::NineBouts);
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Team);
    EXPECT_EQ(Entry().ChangeTypeCaption(), "Team: All 9");
}

}  // namespace
}  // namespace kaq::competition::test
