/*
 * Tests the logic behind the entry window without its widgets: adding, removing and editing
 * fencers, clearing the list, stepping through the event types, and starting a competition with
 * Done. Type() plays the operator at the boxes, and the results are read from shared state such as
 * Competition(), Counts() and Lookups(). Most tests therefore begin with ClearList, which empties
 * the rows and offers the numbers 1 to 16 that Type() needs. Done then counts the rows, and either
 * one of the recording sheets logs a set-up or a message box refuses, answered from the fixture's
 * queue.
 */
#include "competition_fixture.h"

#include "competition/competitor_list.h"
#include "competition/name_format.h"
#include "engine/bout_actions.h"
#include "settings/picture_sync.h"

namespace kaq::competition::test {
namespace {

// One listed fencer, one club and two countries to match against. NameItems holds the text shown
// for the name of the same index, here "Smith, John A", so the two lists must be filled together.
void SomeLookups() {
    LookupLists& lists = Lookups();
    lists.FencerNames = {{"Smith", "John", "Allan"}};
    lists.NameItems = {NameItem(lists.FencerNames[0])};
    lists.Clubs = {{"Salle Rouge", "SR"}};
    lists.Countries = {{"FRA", "France", "fra.gif"}, {"ITA", "Italy", "ita.gif"}};
}

// --- Add ---

struct AddCase {
    // The first five fields are what the operator does; the rest is the record expected in the
    // slot afterwards. An empty club or country means the box keeps its placeholder, because
    // Type() puts it there.
    const char* what;
    NameOptions options;
    const char* name;
    const char* club;
    const char* country;
    // what the entry holds afterwards
    const char* display;
    const char* last;
    const char* first;
    const char* middle;
    const char* code;
    const char* flag;
    const char* clubName;
    const char* abbrev;
    bool listed;  // the name list grew by this name
};

class AddFencer : public CompetitionTest, public ::testing::WithParamInterface<AddCase> {};

// Fills slot 3 by way of the boxes and compares the whole record, then the name list and the row's
// text. The slot is dirtied first, so a field that Add forgets to write shows its old value.
TEST_P(AddFencer, TheEntryHoldsWhatWasTypedOrPicked) {
    const AddCase& c = GetParam();
    SomeLookups();
    Entry().ClearList();
    Counts().Names = c.options;
    // What the slot held before must not leak into the new entry.
    FencerRecord& f = Competition().Fencers[2];
    f.FlagName = "old.gif";
    f.ClubAbbrev = "OLD";
    f.FTFencerID = "ft-3";
    ASSERT_TRUE(Type(3, QString::fromUtf8(c.name), QString::fromUtf8(c.club), QString::fromUtf8(c.country))) << c.what;
    EXPECT_EQ(f.DisplayName, QString::fromUtf8(c.display)) << c.what;
    EXPECT_EQ(f.LastName, QString::fromUtf8(c.last)) << c.what;
    EXPECT_EQ(f.FirstName, QString::fromUtf8(c.first)) << c.what;
    EXPECT_EQ(f.MiddleName, QString::fromUtf8(c.middle)) << c.what;
    EXPECT_EQ(f.CountryCode, QString::fromUtf8(c.code)) << c.what;
    EXPECT_EQ(f.FlagName, QString::fromUtf8(c.flag)) << c.what;
    EXPECT_EQ(f.ClubName, QString::fromUtf8(c.clubName)) << c.what;
    EXPECT_EQ(f.ClubAbbrev, QString::fromUtf8(c.abbrev)) << c.what;
    // 0 marks a slot in use; an empty one holds -1.
    EXPECT_EQ(f.Withdrawn, 0);
    // FTFencerID is not typed in the window, so Add has to leave it alone.
    EXPECT_EQ(f.FTFencerID, "ft-3");
    // The list starts with one name. In these cases a new name joins it while full names are off
    // and stays out while they are on.
    EXPECT_EQ(Lookups().FencerNames.size(), c.listed ? 2u : 1u) << c.what;
    EXPECT_EQ(Lookups().NameItems.size(), static_cast<qsizetype>(Lookups().FencerNames.size()));
    EXPECT_EQ(Entry().RowName(2), QString::fromUtf8(c.display));
}

// Picking "Smith, John A" brings back the whole middle name Allan from the list, where typing
// "Doe, Jane Q" gives just the Q. A country is found by name or by code in lower case; Atlantis
// matches neither, so code and flag end up empty, and a club that is not listed keeps its name
// without an abbreviation.
INSTANTIATE_TEST_SUITE_P(Entries, AddFencer,
                         ::testing::Values(AddCase{"a listed name picked",
                                                   {},
                                                   "Smith, John A",
                                                   "Salle Rouge",
                                                   "France",
                                                   "J.Smith",
                                                   "Smith",
                                                   "John",
                                                   "Allan",
                                                   "FRA",
                                                   "fra.gif",
                                                   "Salle Rouge",
                                                   "SR",
                                                   false},
                                           AddCase{"a typed name, a code typed in lower case",
                                                   {},
                                                   "Doe, Jane Q",
                                                   "- Club",
                                                   "ita",
                                                   "J.Doe",
                                                   "Doe",
                                                   "Jane",
                                                   "Q",
                                                   "ITA",
                                                   "ita.gif",
                                                   "",
                                                   "",
                                                   true},
                                           AddCase{"a typed club and an unknown country",
                                                   {},
                                                   "Doe, Jane",
                                                   "New Club",
                                                   "Atlantis",
                                                   "J.Doe",
                                                   "Doe",
                                                   "Jane",
                                                   "",
                                                   "",
                                                   "",
                                                   "New Club",
                                                   "",
                                                   true},
                                           AddCase{"full names: no blank before a lone surname",
                                                   {true, false},
                                                   "Smith",
                                                   "",
                                                   "",
                                                   "Smith",
                                                   "Smith",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   false},
                                           AddCase{"full names, surname first",
                                                   {true, true},
                                                   "Doe, Jane Q",
                                                   "",
                                                   "",
                                                   "Doe Jane",
                                                   "Doe",
                                                   "Jane",
                                                   "Q",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   false},
                                           AddCase{"no comma: all of it is the surname",
                                                   {},
                                                   "John Smith",
                                                   "",
                                                   "",
                                                   "John Smith",
                                                   "John Smith",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   "",
                                                   true}));

// Blanks alone and a lone comma leave no surname, so they are refused like the placeholder. Each
// try gives one message, and neither the row nor the name list may change.
TEST_F(CompetitionTest, ThePlaceholderNameIsRefused) {
    SomeLookups();
    Entry().ClearList();
    for (const char* name : {"- Name", "  ", ","}) {
        messages.clear();
        EXPECT_FALSE(Type(1, name)) << name;
        ASSERT_EQ(messages.size(), 1u) << name;
        // rfind from position 0 finds the text only at the very start, so this compares the title
        // and leaves the wording after it open.
        EXPECT_EQ(messages[0].rfind("No Name: ", 0), 0u) << messages[0];
    }
    EXPECT_FALSE(Entry().RowFilled(0));
    EXPECT_EQ(Lookups().FencerNames.size(), 1u);
    EXPECT_EQ(Lookups().NameItems, QStringList{"Smith, John A"});
}

// After an Add the number moves to the lowest empty row, not simply one further: replacing fencer
// 1 while 1 and 2 are filled leads to 3.
TEST_F(CompetitionTest, AddMovesToTheFirstEmptyRowAndReplacesAFilledOne) {
    Entry().ClearList();
    ASSERT_TRUE(Type(1, "Able, Ann"));
    EXPECT_EQ(Entry().SelectedFencerNumber(), 2);
    EXPECT_EQ(Entry().TakeFocusRequest(), "cboName");
    ASSERT_TRUE(Type(2, "Baker, Bob"));
    ASSERT_TRUE(Type(1, "Cole, Cy"));
    EXPECT_EQ(Competition().Fencers[0].DisplayName, "C.Cole");
    EXPECT_EQ(Entry().SelectedFencerNumber(), 3);
    for (int n = 3; n <= 16; ++n) ASSERT_TRUE(Type(n, QString("Row%1, X").arg(n)));
    EXPECT_EQ(Entry().SelectedFencerNumber(), 16) << "no empty row: the number stays";
    EXPECT_EQ(Entry().CurrentTab(), 2);
}

// A number stands for a fencer in the bout orders and results, so removing one must not close the
// gap.
TEST_F(CompetitionTest, RemovingAFencerLeavesTheOthersTheirNumbers) {
    Entry().ClearList();
    for (int n = 1; n <= 5; ++n) ASSERT_TRUE(Type(n, QString("F%1, X").arg(n)));
    Competition().Fencers[2].FTFencerID = "ft-3";
    // A result already recorded between fencers of the pool. Its RightFencer is 4 and must still
    // be 4 after fencer 3 is removed, not moved down to 3.
    CompetitionData().Pool.BoutResults[1] = {1, 3, 4, 5, 2, -1, 0};
    EXPECT_TRUE(Entry().RemoveEnabled(2));
    Entry().RemoveRow(2);
    EXPECT_FALSE(Entry().RowFilled(2));
    EXPECT_EQ(Entry().RowName(2), "- Name");
    EXPECT_EQ(Entry().RowClub(2), "- Club");
    EXPECT_EQ(Entry().RowCountry(2), "- Country");
    EXPECT_FALSE(Entry().RemoveEnabled(2));
    // The slot is marked empty but keeps its FTFencerID, as it does on Clear List.
    EXPECT_EQ(Competition().Fencers[2].Withdrawn, -1);
    EXPECT_EQ(Competition().Fencers[2].FTFencerID, "ft-3");
    EXPECT_EQ(Competition().Fencers[3].DisplayName, "X.F4");
    EXPECT_EQ(CompetitionData().Pool.BoutResults[1].RightFencer, 4);
    // The row just emptied is the first free one, so the next name typed goes there.
    EXPECT_EQ(Entry().SelectedFencerNumber(), 3);
}

// With fencer 3 missing, a row's index and its place in the number box differ. Row index 3 is
// fencer 4, found at index 2 of the box.
TEST_F(CompetitionTest, EditingPicksTheRowsOwnFencerAcrossHoles) {
    Entry().ClearList();
    for (int n : {1, 2, 4, 5}) ASSERT_TRUE(Type(n, QString("F%1, X").arg(n)));
    // Set by hand in place of starting a pool, so that editing begins with a competition in
    // progress.
    Competition().CompetitionMode = CompetitionMode::Pool;
    Entry().EnableEditing();
    EXPECT_EQ(Entry().Numbers(), (QStringList{"1", "2", "4", "5"}));
    EXPECT_EQ(Entry().TakeFocusRequest(), "cboFencerNum");
    // While a competition is corrected, fencers may be renamed but not removed, and no other list
    // may be loaded over them.
    for (int row = 0; row < 16; ++row) EXPECT_FALSE(Entry().RemoveEnabled(row)) << row;
    EXPECT_FALSE(Entry().LoadListEnabled());

    Entry().PickRow(3);
    EXPECT_EQ(Entry().SelectedFencerNumber(), 4) << "row 4 is fencer 4, the third in the list";
    EXPECT_EQ(Entry().NameBox().Text, "X.F4");
    Entry().PickRow(2);
    EXPECT_EQ(Entry().SelectedFencerNumber(), 4) << "an empty row picks nobody";

    Entry().TypeName("Fourth, Xavier");
    ASSERT_TRUE(Entry().Add());
    EXPECT_EQ(Competition().Fencers[3].DisplayName, "X.Fourth");
    // The sheets are told the fencer's number, 4, so that they can show the new name.
    EXPECT_EQ(CountOf(calls, "ShowCorrectedName 4"), 1);
    // One correction ends the editing: the boxes are closed again and Done gets the focus. Another
    // correction needs EnableEditing once more.
    EXPECT_FALSE(Entry().Editing());
    EXPECT_FALSE(Entry().BoxesEnabled());
    EXPECT_EQ(Entry().TakeFocusRequest(), "cmdDone");
}

// --- Clear List ---

TEST_F(CompetitionTest, ClearListEndsEveryCompetitionAndRemovesTheStateFiles) {
    Entry().ClearList();
    for (int n = 1; n <= 4; ++n) ASSERT_TRUE(Type(n, QString("F%1, X").arg(n)));
    Competition().Fencers[1].FTFencerID = "ft-2";
    Competition().CompetitionMode = CompetitionMode::Pool;
    Competition().FencerCount = 4;
    Competition().TeamBout = 3;
    // Nonzero throughout, so a count that Clear List misses fails the loop over the nine counts
    // below.
    Counts() = {4, 6, 3, 2, 1, 16, 12, 5, 4};
    CompetitionData().Pool.PoolBoutOrder[0] = {1, 2, -1, 0};
    CompetitionData().Pool.BoutResults[1] = {1, 2, 1, 5, 3, -1, 0};
    CompetitionData().DE.DE16Bouts[2].Fields[0] = 2;
    CompetitionData().Team.TeamBouts[1].ScoreA = 5;
    engine::BoutView().ResetCaption = "Next";
    // Two of the three period options are off, as a competition may leave them; the clear must
    // enable them again.
    engine::BoutView().PeriodOptionEnabled = {true, false, false};
    // Empty files are enough, because only their removal is checked. Each is closed as its QFile
    // goes out of scope, before the clear.
    for (const char* name : {"status.kaq", "undo.kaq", "BoutStatus.kaq"}) {
        QFile file(DataFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The first ClearList has logged calls as well. Without this the single LoadTeamOrder expected
    // below could not be told from the earlier one.
    calls.clear();

    // Turned off so that finding it on afterwards proves the clear did it.
    settings::TheConfigScreen().UseCyranoEnabled = false;
    Entry().ClearList();

    for (const char* name : {"status.kaq", "undo.kaq", "BoutStatus.kaq"}) EXPECT_FALSE(DataFileExists(name)) << name;
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(Competition().FencerCount, 0);
    EXPECT_EQ(Competition().TeamBout, 0);
    // With the undo file gone there is no earlier bout to return to, so taking back a reset must
    // not be offered.
    EXPECT_FALSE(engine::Bout().UnresetAvailable);
    for (int row = 0; row < 16; ++row) {
        // Empty rows on the entry side and -1 in the fencer records have to agree; the FTFencerID
        // in a cleared record survives.
        EXPECT_FALSE(Entry().RowFilled(row));
        EXPECT_EQ(Competition().Fencers[row].Withdrawn, -1);
    }
    EXPECT_EQ(Competition().Fencers[1].FTFencerID, "ft-2");
    const CompetitionCounts& p = Counts();
    for (int count : {p.PoolSize, p.PoolBoutTotal, p.PoolBoutsToGo, p.CurrentPoolBout, p.BoutListIndex, p.DETableSize,
                      p.DEFencerCount, p.DE8BoutNumber, p.DE16BoutNumber})
        EXPECT_EQ(count, 0);
    // Whatever format the configuration shows (the pool here), the tableau and the team match go too.
    EXPECT_EQ(CompetitionData().Pool, PoolData{});
    // Comparing with default-built data covers the bouts that were not touched above, too.
    EXPECT_EQ(CompetitionData().DE.DE16Bouts, DEData{}.DE16Bouts);
    EXPECT_EQ(CompetitionData().Team.TeamBouts, TeamData{}.TeamBouts);
    EXPECT_EQ(CountOf(calls, "LoadTeamOrder"), 1);
    using settings::FormatOption;
    for (FormatOption o :
         {FormatOption::Pool, FormatOption::DE, FormatOption::Team, FormatOption::Relay, FormatOption::NineBouts})
        EXPECT_TRUE(settings::TheFormat().Enabled(o)) << settings::FormatOptionName(o);
    EXPECT_TRUE(settings::TheConfigScreen().LocalControlEnabled);
    EXPECT_TRUE(settings::TheConfigScreen().UseCyranoEnabled);
    EXPECT_EQ(engine::BoutView().ResetCaption, "Reset");
    EXPECT_EQ(engine::BoutView().PeriodOptionEnabled, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(Entry().Numbers().size(), 16);
    EXPECT_EQ(Entry().SelectedFencerNumber(), 1);
    EXPECT_EQ(Entry().NameBox().Text, "- Name");
    EXPECT_FALSE(Entry().EnableEditEnabled());
    EXPECT_TRUE(Entry().InputEnabled());
    EXPECT_TRUE(messages.empty());
}

// --- the event type ---

TEST_F(CompetitionTest, ChangeTypeStepsThroughTheSevenEventTypes) {
    struct Step {
        BoutType type;
        const char* caption;
    };
    // The captions are compared to the letter, including the blank after "Youth 10".
    const Step steps[] = {{BoutType::DeThreePeriods, "DE: 3 Periods"},
                          {BoutType::DeTwoPeriods, "DE: 2 Periods"},
                          {BoutType::DeBestOf3, "DE: Best 2 of 3"},
                          {BoutType::DeYouth10, "DE: Youth 10 "},
                          {BoutType::TeamRelay, "Team: Relay"},
                          {BoutType::TeamNineBouts, "Team: All 9"},
                          {BoutType::Pool, "Pool"}};
    // With the box set the nine-bout team match is captioned "Team: All 9". The second part clears
    // it, and the same event then reads "Team: 5 of 9".
    FormatOptions all9;
    all9.FenceAll9 = true;
    Settings().SetFormat(all9);
    for (const Step& step : steps) {
        Entry().ChangeType();
        EXPECT_EQ(Competition().BoutType, step.type) << step.caption;
        EXPECT_EQ(Entry().ChangeTypeCaption(), step.caption);
        EXPECT_NE(Competition().CompetitionMode, CompetitionMode::SingleBout);
    }
    all9.FenceAll9 = false;
    // Puts the format straight on the relay, one step before the nine bouts, instead of going
    // round the circle again.
    all9.Kind = FormatKind::Team;
    all9.Team = TeamFormat::Relay;
    Settings().SetFormat(all9);
    Entry().ChangeType();
    EXPECT_EQ(Entry().ChangeTypeCaption(), "Team: 5 of 9");
}

// --- Done ---

void Select(FormatKind kind) {
    FormatOptions format = Settings().Format();
    format.Kind = kind;
    Settings().SetFormat(format);
}

struct StartCase {
    FormatKind kind;
    // The fencer numbers to fill, which may leave gaps.
    std::vector<int> filled;
    const char* outcome;  // the set-up called, or the refusal "title: text"
    // fencerCount is the number of filled rows and poolSize the highest number among them, so the
    // two differ where there are gaps. poolBouts follows from the size: size * (size - 1) / 2.
    int fencerCount;
    int poolSize;
    int poolBouts;
};

class StartCompetition : public CompetitionTest, public ::testing::WithParamInterface<StartCase> {};

// Fills the rows, presses Done and checks either way out. The counts at the end are checked for
// refusals too, since they are worked out before the refusal.
TEST_P(StartCompetition, DoneCountsTheRowsAndStartsOrRefuses) {
    const StartCase& c = GetParam();
    Entry().ClearList();
    Entry().Open();
    for (int n : c.filled) ASSERT_TRUE(Type(n, QString("F%1, X").arg(n)));
    Select(c.kind);
    // Drops what ClearList and Open logged, so the set-up counted below comes from Done.
    calls.clear();
    Entry().Done();
    const std::string outcome = c.outcome;
    // A set-up is logged under a name beginning with SetUp, and no refusal title does, so the
    // expected outcome itself tells which branch applies.
    const bool started = outcome.rfind("SetUp", 0) == 0;
    if (started) {
        EXPECT_EQ(CountOf(calls, outcome), 1) << outcome;
        EXPECT_TRUE(messages.empty());
        // A start hands the board back: the window is hidden, no sheet is marked open and the main
        // timer runs again.
        EXPECT_FALSE(Entry().Shown());
        EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
        EXPECT_TRUE(MainAppTimerActive());
    } else {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], outcome);
        // Ok: the window stays for more fencers.
        EXPECT_TRUE(Entry().Shown());
        EXPECT_TRUE(Entry().InputEnabled());
        // The mode already follows the chosen format, although nothing was started.
        EXPECT_EQ(Competition().CompetitionMode, ModeOf(c.kind));
    }
    EXPECT_EQ(Competition().FencerCount, c.fencerCount);
    EXPECT_EQ(Counts().PoolSize, c.poolSize);
    EXPECT_EQ(Counts().PoolBoutTotal, c.poolBouts);
    EXPECT_EQ(Counts().PoolBoutsToGo, c.poolBouts);
}

// Fencers 1, 2, 3 and 5 make 4 fencers but a pool of 5 with 5*4/2 = 10 bouts. Eight fencers fit a
// DE table of 8 and a ninth calls for 16. Number 4 alone is refused, since fencers are counted and
// not numbers, yet gives size 4 and 6 bouts. The pool counts are filled in for DE and team as
// well.
INSTANTIATE_TEST_SUITE_P(
    Events, StartCompetition,
    ::testing::Values(
        StartCase{FormatKind::Pool, {1, 2, 3, 5}, "SetUpPool 5", 4, 5, 10},
        StartCase{FormatKind::Pool, {1}, "Enter more fencers: You need at least 2 fencers to form a pool.", 1, 1, 0},
        StartCase{FormatKind::DirectElimination, {1, 2, 3, 4, 5, 6, 7, 8}, "SetUpDETable 8", 8, 8, 28},
        StartCase{FormatKind::DirectElimination, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "SetUpDETable 16", 9, 9, 36},
        StartCase{FormatKind::DirectElimination,
                  {4},
                  "Need at least 2 fencers: You need at least 2 fencers for a DE.",
                  1,
                  4,
                  6},
        StartCase{FormatKind::Team, {1, 2, 3, 4, 5, 6}, "SetUpTeamMatch", 6, 6, 15},
        StartCase{FormatKind::Team,
                  {1, 2, 3, 4, 5},
                  "Not Enough Fencers: You need at least 6 fencers for 2 teams.",
                  5,
                  5,
                  10}));

// An empty list is not refused for having too few fencers, even with a team match selected: Done
// falls back to single bouts, closes the window and sets nothing up.
TEST_F(CompetitionTest, NoFencerMeansSingleBouts) {
    Entry().ClearList();
    Entry().Open();
    Select(FormatKind::Team);
    engine::BoutView().ResetCaption = "Next";
    Entry().Done();
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(Competition().BoutType, BoutType::SingleBout);
    EXPECT_EQ(engine::BoutView().ResetCaption, "Reset");
    EXPECT_FALSE(Entry().Shown());
    // Looks for the prefix rather than one name, so a set-up of whichever sheet would fail the
    // test.
    EXPECT_TRUE(calls.end() == std::find_if(calls.begin(), calls.end(),
                                            [](const std::string& s) { return s.rfind("SetUp", 0) == 0; }));
}

TEST_F(CompetitionTest, ARefusalAnsweredCancelFallsBackToSingleBoutsKeepingTheRows) {
    Entry().ClearList();
    Entry().Open();
    ASSERT_TRUE(Type(1, "Able, Ann"));
    Select(FormatKind::Pool);
    // An answer other than 1 presses the message box's Cancel. It must be queued before Done,
    // which waits for the box.
    answers = {2};
    Entry().Done();
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(Competition().FencerCount, 0);
    EXPECT_FALSE(Entry().Shown());
    // The typed names stay for a later try, unlike with the entry window's own Cancel, which
    // empties the list.
    EXPECT_TRUE(Entry().RowFilled(0));
}

// A refused team match answered Cancel leaves the single bouts it falls back to on one period, as
// its bouts, each a round, had it; a refused pool or DE leaves the periods as they were.
TEST_F(CompetitionTest, ARefusedTeamMatchFallsBackToOnePeriod) {
    struct Case {
        FormatKind kind;
        int option;
    };
    for (const Case& c :
         {Case{FormatKind::Team, 1}, Case{FormatKind::Pool, 3}, Case{FormatKind::DirectElimination, 3}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The passes share one state, so each begins by clearing what the one before left behind.
        Entry().ClearList();
        Entry().Open();
        ASSERT_TRUE(Type(1, "Able, Ann"));
        Select(c.kind);
        // Three periods are chosen just before Done, so a 1 afterwards can come only from the
        // fall-back. It is expected for the team match, while pool and DE keep the 3.
        engine::SelectPeriodOption(3);
        // Queued anew in each pass, as the message box takes the answer off the queue; an empty
        // queue would mean OK and leave the window open.
        answers = {2};
        Entry().Done();
        EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
        EXPECT_EQ(engine::BoutView().PeriodOption, c.option);
    }
}

// The first try, with one fencer, is answered OK and leaves a table of 8 and a count of 1 behind.
// Ten fencers need 16, so the second try must not go by the figures of the first.
TEST_F(CompetitionTest, ARefusedDEStartWorksTheTableOutAgainOnTheNextTry) {
    Entry().ClearList();
    Entry().Open();
    ASSERT_TRUE(Type(1, "Able, Ann"));
    Select(FormatKind::DirectElimination);
    Entry().Done();
    EXPECT_EQ(Counts().DETableSize, 8);
    EXPECT_EQ(Counts().DEFencerCount, 1);
    for (int n = 2; n <= 10; ++n) ASSERT_TRUE(Type(n, QString("F%1, X").arg(n)));
    // Clears the log so that the set-up counted below belongs to the second try.
    calls.clear();
    Entry().Done();
    EXPECT_EQ(CountOf(calls, "SetUpDETable 16"), 1);
    EXPECT_EQ(Counts().DEFencerCount, 10);
}

// Done also closes the window after a correction in a running competition. Counting again would
// put the bouts to go back to 10 and lose the three already fenced.
TEST_F(CompetitionTest, DoneOnARunningCompetitionLeavesItsCountsAndSetsNothingUp) {
    Entry().ClearList();
    Entry().Open();
    for (int n = 1; n <= 5; ++n) ASSERT_TRUE(Type(n, QString("F%1, X").arg(n)));
    Select(FormatKind::Pool);
    Entry().Done();
    // The pool is under way: three bouts fenced, one on the board.
    Counts().PoolBoutsToGo = 7;
    Counts().CurrentPoolBout = 4;
    engine::Bout().ScoreLeft = 2;
    Entry().Open();
    // Editing is switched on but no name is changed, so Done has nothing to carry over and merely
    // closes the window.
    Entry().EnableEditing();
    // The first Done logged "SetUpPool 5" itself; with the log cleared, a count of 0 means it was
    // not set up a second time.
    calls.clear();
    Entry().Done();
    EXPECT_EQ(Counts().PoolBoutsToGo, 7);
    EXPECT_EQ(Counts().PoolBoutTotal, 10);
    EXPECT_EQ(Competition().FencerCount, 5);
    EXPECT_EQ(CountOf(calls, "SetUpPool 5"), 0);
    EXPECT_FALSE(Entry().Shown());
}

// The pictures of the fencers just entered are fetched a few seconds after the window closes;
// while another window keeps it up, nothing is asked yet.
TEST_F(CompetitionTest, ClosingAfterDoneAsksForThePictures) {
    for (bool weaponWindowOpen : {true, false}) {
        SCOPED_TRACE(weaponWindowOpen ? "weapon window open" : "weapon window closed");
        // Forgets a request left by an earlier pass or test, so that RunRequested answers for this
        // Done alone.
        settings::ThePictureSync().Reset();
        Entry().ClearList();
        Entry().Open();
        for (int n = 1; n <= 3; ++n) ASSERT_TRUE(Type(n, QString("F%1, X").arg(n)));
        // Set after the names are typed and taken back after the check, so it affects Done and
        // nothing else.
        BoardFocus().Flags.TimeDefaultsOpen = weaponWindowOpen;
        Select(FormatKind::Pool);
        Entry().Done();
        EXPECT_EQ(settings::ThePictureSync().RunRequested(), !weaponWindowOpen);
        BoardFocus().Flags.TimeDefaultsOpen = false;
    }
    // The last pass leaves a request standing; it is dropped so that it does not reach the next
    // test.
    settings::ThePictureSync().Reset();
}

// The weapon window shares the board's input with this one. While it is open, Done starts the pool
// but must not hand the board back: the sheet stays marked open and the main timer stays stopped.
TEST_F(CompetitionTest, WithTheWeaponWindowOpenDoneAndCancelOnlyMoveTheFocus) {
    Entry().ClearList();
    Entry().Open();
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(Type(n, QString("F%1, X").arg(n)));
    BoardFocus().Flags.TimeDefaultsOpen = true;
    Select(FormatKind::Pool);
    Entry().Done();
    EXPECT_EQ(CountOf(calls, "SetUpPool 3"), 1) << "the competition still starts";
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
    EXPECT_FALSE(MainAppTimerActive());

    // Opened again with the flag still set, so that Cancel meets the same condition as Done did.
    Entry().Open();
    Entry().Cancel();
    EXPECT_TRUE(Entry().Shown()) << "Cancel leaves the window up";
    EXPECT_FALSE(Entry().RowFilled(0)) << "but the list is gone";
}

// Cancel is pressed on a window reopened over a started pool, so it has to end that competition as
// well as empty the rows, and then give the board its input and timer back.
TEST_F(CompetitionTest, CancelEmptiesTheListAndLeavesSingleBouts) {
    Entry().ClearList();
    Entry().Open();
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(Type(n, QString("F%1, X").arg(n)));
    Select(FormatKind::Pool);
    Entry().Done();
    Entry().Open();
    Entry().Cancel();
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::SingleBout);
    EXPECT_EQ(Competition().BoutType, BoutType::SingleBout);
    EXPECT_EQ(Competition().FencerCount, 0);
    EXPECT_FALSE(Entry().RowFilled(0));
    EXPECT_FALSE(Entry().Shown());
    EXPECT_FALSE(BoardFocus().Flags.SheetOpen);
    EXPECT_TRUE(MainAppTimerActive());
}

// Calls Open without a ClearList before it, to show that a fresh window fills its number box
// itself.
TEST_F(CompetitionTest, OpeningTheWindowTakesTheBoardsInput) {
    Entry().Open();
    EXPECT_TRUE(Entry().Shown());
    EXPECT_TRUE(BoardFocus().Flags.SheetOpen);
    EXPECT_FALSE(BoardFocus().BoardActive);
    EXPECT_EQ(Entry().Numbers().size(), 16) << "a fresh window runs Clear List";
    EXPECT_EQ(Entry().TakeFocusRequest(), "cmdDone");
    // Clear List on its own leaves the mode at single bouts, so Open has to take the mode from the
    // configured format after clearing.
    EXPECT_EQ(Competition().CompetitionMode, CompetitionMode::Pool) << "the configuration's format";
    // No competition has been started yet, so there is nothing to correct.
    EXPECT_FALSE(Entry().EnableEditEnabled());
}

}  // namespace
}  // namespace kaq::competition::test
