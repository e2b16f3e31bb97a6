// The end owed and the bout told follow what the sheet of the mode records of their bout, in a
// pool, a DE and a team match (its sides as swapped or not): once recorded, the end goes as
// recorded, corrected when the record is; an undo whose tables no longer record it (Back) withdraws
// both, and the status saved keeps neither; an end of a bout the match list no longer holds goes as
// it went.
#include <gtest/gtest.h>

#include <functional>

#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "elimination/de_bracket.h"
#include "elimination/imported_tables.h"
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
    // The strip restarted from a status owing `end` (as it told its bout) of `match`, the match
    // list holding `listed`; its start over.
    void Restart(CompetitionMode mode, const CyranoRecord& match, const std::vector<CyranoRecord>& listed,
                 const QString& end) {
        Competition().CompetitionMode = mode;
        CompetitionData().CyranoMatches = listed;
        StatusRecord saved;
        saved.CyranoOn = saved.CyranoProtocolOn = true;
        saved.CompetitionMode = mode;
        saved.LinkEndUnanswered = saved.LinkBoutEnded = end;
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

}  // namespace
}  // namespace kaq::link::test
