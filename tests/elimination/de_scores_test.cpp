// Score corrections on the sheets (the winner decided again and moved on, ties put to the
// operator, refused corrections), the limits of every format, and the best-of-3 match fields.
#include "de_fixture.h"

namespace kaq::elimination::test {
namespace {

using DeScoresTest = DeTest;

// Box (column, index) of the sheet of 8.
constexpr PlaceRef Box(int column, int index) {
    return {column, index};
}

// Box (0, 0) holds the right fencer's score of bout 1, so typing 10 against the left fencer's 12
// turns the bout round. Bout 5 is on the board but not yet fenced, so seed 8 can still take seed
// 1's place there, in the record and on the strip.
TEST_F(DeScoresTest, ACorrectionMovesTheNewWinnerOnAndThePairOnTheBoard) {
    Start(8);
    Fence(12, 15);  // bout 1: seed 1 (right) wins
    for (int k = 0; k < 3; ++k) Fence(10, 15);
    ASSERT_EQ(Counts().DE8BoutNumber, 5);
    ASSERT_EQ(Shown(), std::make_pair(1, 5));
    de->Activate(8);
    de->EditScore(8, Box(0, 0), "10");
    // The reference stays bound to the record in the table, so the checks after the later edits
    // read the changed values.
    const DEBoutRecord& r = Data().DE8Bouts[1];
    // -1 marks the winning side and 0 the losing one.
    EXPECT_EQ(Field(r, LeftWon), -1);
    EXPECT_EQ(Field(r, RightWon), 0);
    EXPECT_EQ(Field(r, RightScore), 10);
    EXPECT_EQ(Name(8, 1, 0), kNames[7]);
    EXPECT_EQ(Field(Data().DE8Bouts[5], RightFencer), 8);
    EXPECT_EQ(Shown(), std::make_pair(8, 5));
    // Typing goes through "1" on the way back to "15": the winner changes and changes back.
    de->EditScore(8, Box(0, 0), "1");
    de->EditScore(8, Box(0, 0), "15");
    EXPECT_EQ(Field(r, RightWon), -1);
    EXPECT_EQ(Shown(), std::make_pair(1, 5));
    EXPECT_TRUE(prompter.asked.empty());
}

// The edit brings the right score down to the left fencer's 12. Answer 1 keeps seed 1 as the
// winner and answer 2 gives the bout to seed 8.
TEST_F(DeScoresTest, ATieAsksWhoWon) {
    struct Case {
        int answer;
        int winner;
    };
    for (const Case c : {Case{1, 1}, Case{2, 8}}) {
        // Each case needs bout 1 unfenced and an empty list of questions, so the fixture is set up
        // again inside the loop.
        SetUp();
        Start(8);
        Fence(12, 15);
        de->Activate(8);
        prompter.answers = {c.answer};
        de->EditScore(8, Box(0, 0), "12");
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0],
                  "Who Won?: Tied Score. Is ADAMS Anna still the winner between HILL Hope and "
                  "ADAMS Anna?");
        EXPECT_EQ(WinnerOf(Data().DE8Bouts[1]), c.winner);
        EXPECT_EQ(Field(Data().DE8Bouts[1], RightScore), 12);
        EXPECT_EQ(Name(8, 1, 0), kNames[c.winner - 1]);
    }
}

// Seed 1 already has a result in bout 5. Lowering 15 to 9 would put seed 1 below the left fencer's
// 10, so the edit is refused as a whole: the record, the sheet's text and bout 5 keep their
// values, and the operator gets one message.
TEST_F(DeScoresTest, AWinnerWhoHasFencedOnCannotBeReplaced) {
    Start(8);
    for (int k = 0; k < 5; ++k) Fence(10, 15);  // bouts 1..5, the right fencer each time
    de->Activate(8);
    de->EditScore(8, Box(0, 0), "9");
    const DEBoutRecord& r = Data().DE8Bouts[1];
    EXPECT_EQ(Field(r, RightWon), -1);
    EXPECT_EQ(Field(r, RightScore), 15);
    EXPECT_EQ(Sheet(8).Scores[0][0].Text, "15");
    EXPECT_EQ(Field(Data().DE8Bouts[5], RightFencer), 1);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_TRUE(prompter.asked[0].startsWith("DE Score: "));
    // A correction that keeps the winner is taken.
    de->EditScore(8, Box(0, 1), "14");
    EXPECT_EQ(Field(r, LeftScore), 14);
}

// Seed 2 first wins 15-11 from the left. The two edits pass through 15-15 and end at 15-11 for the
// right fencer, and the champion's place in column 3 follows.
TEST_F(DeScoresTest, TheFinalsCorrectionChangesOnlyItsOwnResultAndTheChampion) {
    Start(2);
    ASSERT_EQ(Counts().DE8BoutNumber, 7);
    Fence(15, 11);
    EXPECT_EQ(Name(8, 3, 0), kNames[1]);
    de->Activate(8);
    de->EditScore(8, Box(2, 0), "15");
    de->EditScore(8, Box(2, 1), "11");
    EXPECT_EQ(Name(8, 3, 0), kNames[0]);
    EXPECT_EQ(Field(Data().DE8Bouts[7], RightWon), -1);
}

TEST_F(DeScoresTest, TheTableOf16RewritesItsWinnerOnEveryNumericEntry) {
    Start(16);
    Fence(10, 15);
    de->Activate(16);
    Sheet(16);
    // The planted text shows that the name is written again even though the typed 10 equals the
    // stored score and the winner stays the same.
    const_cast<DeSheetModel&>(Sheet(16)).Names[1][0].Text = "stale";
    de->EditScore(16, Box(0, 1), "10");
    EXPECT_EQ(Name(16, 1, 0), kNames[0]);
    // Text that is not a number leaves the stored score alone.
    de->EditScore(16, Box(0, 1), "x");
    EXPECT_EQ(Field(Data().DE16Bouts[1], LeftScore), 10);
}

TEST_F(DeScoresTest, ScoresOutsideTheFormatsLimitAreRefused) {
    struct Case {
        BoutType type;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {BoutType::DeThreePeriods, "15", true},   {BoutType::DeThreePeriods, "16", false},
        {BoutType::DeThreePeriods, "-1", false},  {BoutType::DeThreePeriods, "", false},
        {BoutType::DeThreePeriods, "x", false},   {BoutType::DeTwoPeriods, "10", true},
        {BoutType::DeTwoPeriods, "11", false},    {BoutType::DeYouth10, "11", false},
        {BoutType::DeBestOf3, "2", true},         {BoutType::DeBestOf3, "3", false},
        {BoutType::DeThreePeriods, "14.5", true},
    };
    // Without a DE format chosen the limit is the longest bout's.
    Competition().BoutType = BoutType::SingleBout;
    EXPECT_EQ(DeTableau::ScoreLimit(), 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " '" << c.text << "'");
        SetUp();
        Start(8, c.type);
        // A best-of-3 score counts matches won, so the right fencer's wins are set to agree with
        // the 0-2 fenced next.
        if (c.type == BoutType::DeBestOf3) engine::Bout().BestOf3WinsRight = 2;
        Fence(0, c.type == BoutType::DeBestOf3 ? 2 : DeTableau::ScoreLimit());
        de->Show(8);
        // A locked box ignores an edit, which would make the acceptance checks below meaningless.
        ASSERT_FALSE(Sheet(8).Scores[0][0].Locked);
        de->EditScore(8, Box(0, 0), c.text);
        // Leaving the box gives the verdict: a refusal returns false, tells the operator the limit
        // and puts the focus back on the score.
        EXPECT_EQ(de->LeaveScore(8, Box(0, 0)), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(prompter.asked.back(),
                      QStringLiteral("DE Score: Please insert a number less than or equal to %1.")
                          .arg(DeTableau::ScoreLimit()));
            EXPECT_EQ(Sheet(8).Focus, DeControl::Score);
            // Done stops at the first refused box, a filled one; an empty box passes there.
            de->Done(8);
            EXPECT_EQ(Sheet(8).Visible, !QString(c.text).isEmpty());
        }
    }
}

TEST_F(DeScoresTest, MatchFieldsPackUnpackAndFormat) {
    struct Case {
        // A row holds the left score, the right score and the priority, -1 for left and 1 for
        // right. When the right fencer won the bout, {3, 5, 0} prints as 5-3 and {4, 4, 1} as
        // 4p-4; a row of zeros is left out of the text.
        MatchTable table;
        // -1 prints the right fencer's scores first and 0 the left fencer's; the value 1 gives an
        // empty text.
        int rightWon;
        const char* text;
    };
    const Case cases[] = {
        {{{{3, 5, 0}, {5, 2, 0}, {4, 5, 0}}}, -1, "5-3, 2-5, 5-4"},
        {{{{5, 3, 0}, {5, 2, 0}, {0, 0, 0}}}, 0, "5-3, 5-2"},
        {{{{5, 3, 0}, {4, 4, -1}, {0, 0, 0}}}, 0, "5-3, 4p-4"},
        {{{{2, 5, 0}, {4, 4, 1}, {5, 5, 1}}}, -1, "5-2, 4p-4, 5p-5"},
        {{{{5, 3, 0}, {5, 2, 0}, {0, 0, 0}}}, 1, ""},
    };
    for (const Case& c : cases) {
        DEBoutRecord r;
        // The match winners are stored as fencer numbers, so both fencers must be in the record
        // before PackMatches works the winners out.
        Set(r, LeftFencer, 4);
        Set(r, RightFencer, 5);
        PackMatches(r, c.table);
        EXPECT_EQ(UnpackMatches(r), c.table);
        EXPECT_EQ(FormatMatchScores(r, c.rightWon), c.text);
    }
    // A level match without priority: matches 1 and 2 keep their winner, match 3 is unfenced.
    DEBoutRecord r;
    Set(r, LeftFencer, 4);
    Set(r, RightFencer, 5);
    // Set beforehand so that the 5 found after packing can be told from a winner worked out of the
    // 0-0 row.
    Set(r, Match2Winner, 5);
    PackMatches(r, {{{5, 3, 0}, {0, 0, 0}, {0, 0, 0}}});
    EXPECT_EQ(Field(r, Match1Winner), 4);
    EXPECT_EQ(Field(r, Match2Winner), 5);
    EXPECT_EQ(Field(r, Match3Winner), -1);
}

// A marker must match letter for letter: "- Bye" and "- Defaulted -" rule a bout out, while "-
// bye" and "- DEFAULTED -" pass as ordinary names. An empty name beside a fencer still counts as a
// real bout.
TEST_F(DeScoresTest, IsRealBoutTellsByesAndDefaultsExactly) {
    struct Case {
        const char* a;
        const char* b;
        bool real;
    };
    const Case cases[] = {{"", "ADAMS Anna", true},
                          {"- Bye", "", false},
                          {"", "- Defaulted -", false},
                          {"- bye", "- DEFAULTED -", true},
                          {"ADAMS Anna", "FOX Fay", true}};
    for (const Case& c : cases) EXPECT_EQ(IsRealBout(c.a, c.b), c.real) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace kaq::elimination::test
