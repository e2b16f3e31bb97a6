// The end owed and the bout told follow what the sheet of the mode records of their bout, in a
// pool, a DE and a team match (its sides as swapped or not): once recorded, the end goes as
// recorded, corrected when the record is; an undo whose tables no longer record it (Back) withdraws
// both, and the status saved keeps neither; an end of a bout the match list no longer holds goes as
// it went.
#include <gtest/gtest.h>

#include <functional>

#include "competition/competition_state.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "elimination/de_bracket.h"
#include "elimination/imported_tables.h"
#include "engine/bout_data.h"
#include "engine/status_files.h"
#include "link/link_fixture.h"

namespace kaq::link::test {
namespace {

// The match the server showed: `header` from the event on, the right fencer 101, the left 104.
CyranoRecord Match(const QStringList& header) {
    CyranoRecord m = Msg("DISP", {{H::Competition, header[0]},
                                  {H::Phase, header[1]},
                                  {H::PoolTableau, header[2]},
                                  {H::Match, header[3]},
                                  {H::Round, header[4]},
                                  {H::Type, header[5]}});
    Field(m.RightFencer, F::Id) = "101";
    Field(m.LeftFencer, F::Id) = "104";
    return m;
}

// The end of `match` at `right`-`left`, each fencer's status as given.
QString End(CyranoRecord m, int right, const char* rightStatus, int left, const char* leftStatus) {
    Field(m, H::Command) = "INFO";
    Field(m, H::State) = "E";
    Field(m.RightFencer, F::Score) = QString::number(right);
    Field(m.RightFencer, F::Status) = rightStatus;
    Field(m.LeftFencer, F::Score) = QString::number(left);
    Field(m.LeftFencer, F::Status) = leftStatus;
    return SerializeCyranoMessage(m, 'E');
}

void RecordPoolRow(int right, int left) {
    CompetitionData().Pool.BoutResults[1] = {1,
                                             2,
                                             1,
                                             static_cast<std::int16_t>(left),
                                             static_cast<std::int16_t>(right),
                                             static_cast<std::int16_t>(left > right ? -1 : 0),
                                             static_cast<std::int16_t>(right > left ? -1 : 0)};
}

void RecordFinal(int right, int left) {
    using namespace elimination;
    DEBoutRecord& final = CompetitionData().DE.DE8Bouts[kImportedFinal];
    Set(final, RightFencer, 1);
    Set(final, LeftFencer, 2);
    Set(final, RightScore, right);
    Set(final, LeftScore, left);
    Set(final, RightWon, right > left ? -1 : 0);
    Set(final, LeftWon, left > right ? -1 : 0);
}

// Relay 3 at the match's score `right`-`left`; team A is fencer 1's, on the left when the sides
// are swapped.
void RecordRelay(int right, int left) {
    const bool swapped = SavedStatus().TeamSidesSwapped;
    TeamBoutRecord& r = CompetitionData().Team.TeamBouts[2];
    r.BoutNumber = 3;
    r.FencerA = static_cast<std::int16_t>(swapped ? 1 : 0);
    r.FencerB = static_cast<std::int16_t>(swapped ? 0 : 1);
    r.ScoreA = static_cast<std::int16_t>(swapped ? left : right);
    r.ScoreB = static_cast<std::int16_t>(swapped ? right : left);
    r.WonA = static_cast<std::int16_t>(r.ScoreA > r.ScoreB ? -1 : 0);
    r.WonB = static_cast<std::int16_t>(r.ScoreB > r.ScoreA ? -1 : 0);
}

struct Kind {
    const char* name;
    CompetitionMode mode;
    QStringList header;
    bool swapped;
    std::function<void(int, int)> record;  // the sheet records the bout at right-left
    const char* rightStatus;               // the end's statuses at 5-2
    const char* leftStatus;
};

class RecordedEnd : public LinkTest {
protected:
    RecordingSheets sheets;

    void SetUp() override {
        LinkTest::SetUp();
        SetUpDataFolder();
    }
    // The strip restarted from a status owing `end` of `match` and telling its bout as `boutTold` (as
    // the end told it when empty), the match list holding `listed`; its start over.
    void Restart(CompetitionMode mode, const CyranoRecord& match, const std::vector<CyranoRecord>& listed,
                 const QString& end, const QString& boutTold = {}) {
        Competition().CompetitionMode = mode;
        CompetitionData().CyranoMatches = listed;
        StatusRecord saved;
        saved.CyranoOn = saved.CyranoProtocolOn = true;
        saved.CompetitionMode = mode;
        saved.LinkEndUnanswered = end;
        saved.LinkBoutEnded = boutTold.isEmpty() ? end : boutTold;
        saved.LinkServerHost = kServer;
        CyranoRecord told = match;
        saved.LinkMatchTold = SerializeCyranoMessage(told, 'F');
        // The start restores the status as any restore does, the sheet's tables last: it takes the
        // record up whole, an end owed whose bout its sheet has not recorded yet included.
        MainModule().StartingUp = true;
        provider->RestoreStatus(saved);
        provider->TablesRestored();
        MainModule().StartingUp = false;
        Advance(0);
    }
    StatusRecord Saved() {
        StatusRecord s;
        provider->CaptureStatus(s);
        return s;
    }
    // The ends sent from `from` on, each as "right-score right-status left-score left-status".
    QStringList EndsSent(std::size_t from) const {
        QStringList out;
        for (const CyranoRecord& r : SentRecords(from))
            if (Field(r, H::State) == "E")
                out << QStringList{Field(r.RightFencer, F::Score), Field(r.RightFencer, F::Status),
                                   Field(r.LeftFencer, F::Score), Field(r.LeftFencer, F::Status)}
                           .join(' ');
        return out;
    }
};

TEST_F(RecordedEnd, TheEndOwedAndTheBoutToldFollowTheRecordOfTheirBout) {
    const Kind kinds[] = {
        {"a pool's bout", CompetitionMode::Pool, {"EVT1", "1", "P4", "1", "1", "I"}, false, RecordPoolRow, "V", "D"},
        {"a DE bout",
         CompetitionMode::DirectElimination,
         {"EVT1", "3", "T16", "12", "1", "I"},
         false,
         RecordFinal,
         "V",
         "D"},
        {"a relay", CompetitionMode::Team, {"TEQ", "1", "T4", "1", "3", "T"}, false, RecordRelay, "U", "U"},
        {"a relay, the team sides swapped",
         CompetitionMode::Team,
         {"TEQ", "1", "T4", "1", "3", "T"},
         true,
         RecordRelay,
         "U",
         "U"},
    };
    for (const Kind& k : kinds) {
        for (const bool takenBack : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (takenBack ? ", taken back" : ", corrected"));
            link().Reset();
            CompetitionData() = CompetitionFiles{};
            Competition().Fencers[0].FTFencerID = "101";
            Competition().Fencers[1].FTFencerID = "104";
            SavedStatus().TeamSidesSwapped = k.swapped;
            const CyranoRecord match = Match(k.header);
            std::vector<CyranoRecord> listed{match};
            if (k.mode == CompetitionMode::Team) {
                listed.assign(9, CyranoRecord{});
                listed[2] = match;
            }
            const QString end = End(match, 5, k.rightStatus, 2, k.leftStatus);
            const std::size_t started = socket.sent.size();
            Restart(k.mode, match, listed, end);
            EXPECT_EQ(EndsSent(started).join(", ").toStdString(),
                      QStringLiteral("5 %1 2 %2").arg(k.rightStatus, k.leftStatus).toStdString())
                << "the end owed did not go as the start ended";
            // Not recorded yet (the start records a bout it finds ended), then recorded as it ended.
            EXPECT_EQ(Saved().LinkEndUnanswered, end);
            k.record(5, 2);
            EXPECT_EQ(Saved().LinkEndUnanswered, end);

            const std::size_t from = socket.sent.size();
            if (takenBack) {
                // An undo's status puts the tables back without the bout's record.
                CompetitionData().Pool = {};
                CompetitionData().DE = {};
                CompetitionData().Team = {};
                provider->TablesRestored();
                const StatusRecord saved = Saved();
                EXPECT_TRUE(saved.LinkEndUnanswered.isEmpty()) << saved.LinkEndUnanswered.toStdString();
                EXPECT_TRUE(saved.LinkBoutEnded.isEmpty()) << saved.LinkBoutEnded.toStdString();
                Advance(5001);
                EXPECT_EQ(EndsSent(from).join(", ").toStdString(), "");
            } else {
                k.record(5, 3);
                Advance(5001);
                const QString corrected = QStringLiteral("5 %1 3 %2").arg(k.rightStatus, k.leftStatus);
                EXPECT_EQ(EndsSent(from).join(", ").toStdString(), corrected.toStdString());
                const StatusRecord saved = Saved();
                EXPECT_TRUE(saved.LinkEndUnanswered.contains("|5|" + QString(k.rightStatus) + "|"))
                    << saved.LinkEndUnanswered.toStdString();
                EXPECT_TRUE(saved.LinkBoutEnded.contains("|3|" + QString(k.leftStatus) + "|"))
                    << saved.LinkBoutEnded.toStdString();
            }
        }
    }
}

// A pool bout whose end is owed is corrected on the sheet: the winner alone (a 4-4 tie the sheet
// gives to the other fencer), or the scores of an end that went from a turned board (5-2 made 5-3,
// the end naming the fencers the other way round). The end goes again as corrected, each fencer on
// the side it named him, a tie's priority naming its winner; the status keeps it so, and the bout
// told, each fencer on his own side, is corrected with it.
TEST_F(RecordedEnd, TheEndOwedFollowsTheWinnerAloneAndATurnedBoardSideForSide) {
    const CyranoRecord match = Match({"EVT1", "1", "P4", "1", "1", "I"});
    // The end of `match` as it went: 101's part and 104's, 104's on the right when `turned`.
    const auto end = [&](bool turned, int score101, const char* status101, int score104, const char* status104,
                         const char* priority) {
        CyranoRecord m = match;
        Field(m, H::Command) = "INFO";
        Field(m, H::State) = "E";
        Field(m, H::Priority) = priority;
        Field(m.RightFencer, F::Score) = QString::number(score101);
        Field(m.RightFencer, F::Status) = status101;
        Field(m.LeftFencer, F::Score) = QString::number(score104);
        Field(m.LeftFencer, F::Status) = status104;
        if (turned) std::swap(m.RightFencer, m.LeftFencer);
        return SerializeCyranoMessage(m, 'E');
    };
    // "right-id score status, left-id score status, priority" of a message.
    const auto told = [](const CyranoRecord& r) {
        return QStringLiteral("%1 %2 %3, %4 %5 %6, %7")
            .arg(Field(r.RightFencer, F::Id), Field(r.RightFencer, F::Score), Field(r.RightFencer, F::Status),
                 Field(r.LeftFencer, F::Id), Field(r.LeftFencer, F::Score), Field(r.LeftFencer, F::Status),
                 Field(r, H::Priority))
            .toStdString();
    };
    const struct {
        const char* what;
        QString owed, told;  // as they went
        int recorded101, recorded104;
        bool won101;
        const char* resent;  // the end owed as it goes again
        const char* toldNow;
    } cases[] = {
        {"a tie given to the other fencer", end(false, 4, "V", 4, "D", "R"), end(false, 4, "V", 4, "D", "R"), 4, 4,
         false, "101 4 D, 104 4 V, L", "101 4 D, 104 4 V, L"},
        {"a turned board's end made 5-3", end(true, 5, "V", 2, "D", "N"), end(false, 5, "V", 2, "D", "N"), 5, 3, true,
         "104 3 D, 101 5 V, N", "101 5 V, 104 3 D, N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link().Reset();
        CompetitionData() = CompetitionFiles{};
        Competition().Fencers[0].FTFencerID = "101";
        Competition().Fencers[1].FTFencerID = "104";
        Restart(CompetitionMode::Pool, match, {match}, c.owed, c.told);
        CompetitionData().Pool.BoutResults[1] = {1,
                                                 2,
                                                 1,
                                                 static_cast<std::int16_t>(c.recorded104),
                                                 static_cast<std::int16_t>(c.recorded101),
                                                 static_cast<std::int16_t>(c.won101 ? 0 : -1),
                                                 static_cast<std::int16_t>(c.won101 ? -1 : 0)};
        const std::size_t from = socket.sent.size();
        Advance(5001);
        const std::vector<CyranoRecord> again = SentRecords(from);
        ASSERT_EQ(again.size(), 1u) << "the end owed did not go again";
        EXPECT_EQ(told(again[0]), c.resent);
        const StatusRecord saved = Saved();
        EXPECT_EQ(told(*AcceptDatagram(platform::ToCp1252(saved.LinkEndUnanswered)).Record), c.resent);
        EXPECT_EQ(told(*AcceptDatagram(platform::ToCp1252(saved.LinkBoutEnded)).Record), c.toldNow);
    }
}

// A pool of four fenced bout after bout: each bout's end goes before its sheet records it, and is
// ACKed once recorded. Every end, the ends after the first recorded bout too, is in the status saved
// as it leaves (the end owed and the bout told, the ends before it told before), and goes again
// until its own ACK.
TEST_F(RecordedEnd, EachEndSurvivesTheSaveThatMakesIt) {
    // A pool of four with bouts to go.
    struct BoutsToFence final : CompetitionSheets {
        int BoutsToGo() override { return 1; }
        void CaptureStatus(StatusRecord& status) override {
            status.PoolSize = 4;
            status.PoolBoutTotal = 6;
        }
    } toFence;
    const ScopedProvider<CompetitionSheets> sheetsInstalled(&toFence);
    Cyrano();
    d().SendTo = kServer;
    d().CyranoState = LinkState::Active;
    Competition().CompetitionMode = CompetitionMode::Pool;
    CompetitionData() = CompetitionFiles{};
    const int pairs[3][2] = {{1, 4}, {2, 3}, {1, 3}};
    for (int n = 1; n <= 4; ++n) Competition().Fencers[n - 1].FTFencerID = QString::number(100 + n);
    std::vector<CyranoRecord> matches;
    for (int k = 0; k < 3; ++k) {
        CyranoRecord m = Match({"EVT1", "1", "P4", QString::number(k + 1), "1", "I"});
        Field(m.RightFencer, F::Id) = QString::number(100 + pairs[k][0]);
        Field(m.LeftFencer, F::Id) = QString::number(100 + pairs[k][1]);
        matches.push_back(m);
        CompetitionData().Pool.PoolBoutOrder[k] = {static_cast<std::int16_t>(pairs[k][0]),
                                                   static_cast<std::int16_t>(pairs[k][1]), 0, 0};
    }
    CompetitionData().CyranoMatches = matches;
    const auto told = [](const QString& text) {
        const std::optional<CyranoRecord> r = AcceptDatagram(platform::ToCp1252(text)).Record;
        if (!r) return std::string("none");
        return QStringLiteral("match %1 %2 %3")
            .arg(Field(*r, H::Match), Field(r->RightFencer, F::Score), Field(r->LeftFencer, F::Score))
            .toStdString();
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        competition::Counts().CurrentPoolBout = k + 1;
        engine::Bout().ScoreRight = 5;
        engine::Bout().ScoreLeft = k;
        engine::Bout().NextFlasherOn = true;
        const std::size_t from = socket.sent.size();
        link().SendCyranoInfo('E');
        ASSERT_EQ(EndsSent(from).join(", ").toStdString(), QStringLiteral("5 V %1 D").arg(k).toStdString());
        QString why;
        const std::optional<StatusFileContent> saved = ReadStatusFile(QStringLiteral("status"), nullptr, &why);
        ASSERT_TRUE(saved) << why.toStdString();
        const std::string ended = QStringLiteral("match %1 5 %2").arg(k + 1).arg(k).toStdString();
        EXPECT_EQ(told(saved->Record.LinkEndUnanswered), ended) << "the end owed was not saved as it left";
        EXPECT_EQ(told(saved->Record.LinkBoutEnded), ended);
        QStringList before;
        for (const QString& end : saved->Record.LinkEndsBefore) before << QString::fromStdString(told(end));
        QStringList expected;
        for (int j = 0; j < k; ++j) expected << QStringLiteral("match %1 5 %2").arg(j + 1).arg(j);
        EXPECT_EQ(before, expected);
        // The sheet records the bout; its end goes again until its ACK.
        CompetitionData().Pool.BoutResults[static_cast<std::size_t>(k + 1)] = {static_cast<std::int16_t>(k + 1),
                                                                               static_cast<std::int16_t>(pairs[k][1]),
                                                                               static_cast<std::int16_t>(pairs[k][0]),
                                                                               static_cast<std::int16_t>(k),
                                                                               5,
                                                                               0,
                                                                               -1};
        engine::SaveStatus(QStringLiteral("status"));
        const std::size_t again = socket.sent.size();
        Advance(5001);
        EXPECT_EQ(EndsSent(again).join(", ").toStdString(), QStringLiteral("5 V %1 D").arg(k).toStdString());
        CyranoRecord ack = matches[static_cast<std::size_t>(k)];
        Field(ack, H::Command) = "ACK";
        Receive(ack);
    }
}

// The end owed of match 1 while the list holds match 2 alone (the server moved on): nothing the
// tables hold is its record, and it goes as it went, whatever they hold.
TEST_F(RecordedEnd, AnEndOfABoutTheListNoLongerHoldsGoesAsItWent) {
    const CyranoRecord first = Match({"EVT1", "1", "P4", "1", "1", "I"});
    CyranoRecord second = Match({"EVT1", "1", "P4", "2", "1", "I"});
    Field(second.RightFencer, F::Id) = "102";
    Field(second.LeftFencer, F::Id) = "103";
    const QString end = End(first, 5, "V", 2, "D");
    Restart(CompetitionMode::Pool, first, {first}, end);
    RecordPoolRow(5, 2);
    EXPECT_EQ(Saved().LinkEndUnanswered, end);
    CompetitionData().CyranoMatches = {second};
    CompetitionData().Pool = {};
    EXPECT_EQ(Saved().LinkEndUnanswered, end);
    const std::size_t from = socket.sent.size();
    Advance(5001);
    EXPECT_EQ(EndsSent(from).join(", ").toStdString(), "5 V 2 D");
}

// The sheet corrects the bout of the end owed to 5-3 and the end goes again so; then the list holds
// match 2 alone (the server moved on): the end stands as it last went, corrected, and so does the
// bout it tells.
TEST_F(RecordedEnd, AnEndCorrectedBeforeTheListHeldAnotherBoutGoesAsItLastWent) {
    const CyranoRecord first = Match({"EVT1", "1", "P4", "1", "1", "I"});
    CyranoRecord second = Match({"EVT1", "1", "P4", "2", "1", "I"});
    Field(second.RightFencer, F::Id) = "102";
    Field(second.LeftFencer, F::Id) = "103";
    Restart(CompetitionMode::Pool, first, {first}, End(first, 5, "V", 2, "D"));
    RecordPoolRow(5, 3);
    std::size_t from = socket.sent.size();
    Advance(5001);
    EXPECT_EQ(EndsSent(from).join(", ").toStdString(), "5 V 3 D");
    CompetitionData().CyranoMatches = {second};
    CompetitionData().Pool = {};
    from = socket.sent.size();
    Advance(5001);
    EXPECT_EQ(EndsSent(from).join(", ").toStdString(), "5 V 3 D");
    const StatusRecord saved = Saved();
    EXPECT_EQ(saved.LinkEndUnanswered, End(first, 5, "V", 3, "D"));
    EXPECT_EQ(saved.LinkBoutEnded, End(first, 5, "V", 3, "D"));
}

}  // namespace
}  // namespace kaq::link::test
