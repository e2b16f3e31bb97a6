#pragma once
// What a seeded schedule of the link fences: a pool of four, a DE of eight or a team match, each
// assigned bout by bout under the Cyrano protocol by a server that keeps its own match pointer,
// and the draws that choose every step from one seed.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "link/cyrano_message.h"
#include "link/fake_cyrano_server.h"
#include "support/schedule_seeds.h"

namespace kaq::link::test {

using kaq::test::ScheduleDraws;
using kaq::test::ScheduleSeed;

enum class ScheduleKind { Pool, DE, Team };

inline const char* KindName(ScheduleKind kind) {
    switch (kind) {
    case ScheduleKind::Pool: return "pool";
    case ScheduleKind::DE: return "de";
    case ScheduleKind::Team: return "team";
    }
    return "";
}

inline std::optional<ScheduleKind> KindNamed(const QString& name) {
    for (const ScheduleKind k : {ScheduleKind::Pool, ScheduleKind::DE, ScheduleKind::Team})
        if (name == QLatin1String(KindName(k))) return k;
    return std::nullopt;
}

struct ScheduleFencer {
    QString Id, Name, Nation;
};

// The outcome of a bout as a report tells it: each side's score and status, right first.
struct BoutOutcome {
    int Right = 0, Left = 0;
    QString RightStatus = QStringLiteral("U"), LeftStatus = QStringLiteral("U");
    bool operator==(const BoutOutcome&) const = default;
    QString Text() const { return QStringLiteral("%1%2-%3%4").arg(Right).arg(RightStatus).arg(Left).arg(LeftStatus); }
};

// One match of the assignment as the server keeps it.
struct ScheduleMatch {
    QString Match, Round;  // the header's Match and Round fields
    ScheduleFencer Right, Left;
    int StartRight = 0, StartLeft = 0;  // the score it is first shown with (a relay: the match's so far)
    int Limit = 5;                      // the touches that end it
    bool Decides = true;                // its end names a winner (a relay but the last does not)

    QString Name() const {
        return (Round.isEmpty() ? QStringLiteral("match %1").arg(Match) : QStringLiteral("relay %1").arg(Round)) +
               QStringLiteral(" (%1 v %2)").arg(Right.Id, Left.Id);
    }
    // The result of the bout fenced to `right`-`left`.
    BoutOutcome Outcome(int right, int left) const {
        BoutOutcome o{right, left};
        if (Decides && right != left) {
            o.RightStatus = right > left ? QStringLiteral("V") : QStringLiteral("D");
            o.LeftStatus = right > left ? QStringLiteral("D") : QStringLiteral("V");
        }
        return o;
    }
};

// The competition the server assigns, match by match: a DE's later bouts and a team's later
// relays are made from the results the server took.
class ScheduleCompetition {
public:
    explicit ScheduleCompetition(ScheduleKind kind) : kind_(kind) {}

    ScheduleKind Kind() const { return kind_; }
    QString Competition() const { return kind_ == ScheduleKind::Team ? QStringLiteral("TEQ") : QStringLiteral("EVT1"); }
    int MatchCount() const { return kind_ == ScheduleKind::Pool ? 6 : kind_ == ScheduleKind::DE ? 7 : 9; }

    // Match `i` (0-based), given the results of the matches before it.
    ScheduleMatch MatchAt(int i, const std::vector<BoutOutcome>& results) const {
        ScheduleMatch m;
        switch (kind_) {
        case ScheduleKind::Pool: {
            static constexpr int kPairs[6][2] = {{1, 4}, {2, 3}, {1, 3}, {2, 4}, {3, 4}, {1, 2}};
            m.Match = QString::number(i + 1);
            m.Right = PoolFencer(kPairs[i][0]);
            m.Left = PoolFencer(kPairs[i][1]);
            m.Limit = 5;
            break;
        }
        case ScheduleKind::DE: {
            // Quarter-finals by seed, then the winners of bouts 1 and 2, 3 and 4, 5 and 6.
            static constexpr int kSeeds[4][2] = {{1, 8}, {4, 5}, {3, 6}, {2, 7}};
            m.Match = QString::number(i + 1);
            if (i < 4) {
                m.Right = DEFencer(kSeeds[i][0]);
                m.Left = DEFencer(kSeeds[i][1]);
            } else {
                const int first = 2 * (i - 4);
                m.Right = WinnerOf(first, results);
                m.Left = WinnerOf(first + 1, results);
            }
            m.Limit = 15;
            break;
        }
        case ScheduleKind::Team: {
            static constexpr int kRight[9] = {3, 1, 2, 1, 3, 2, 1, 2, 3};
            static constexpr int kLeft[9] = {6, 5, 4, 6, 4, 5, 4, 6, 5};
            m.Match = QStringLiteral("1");
            m.Round = QString::number(i + 1);
            m.Right = {QStringLiteral("A%1").arg(kRight[i]), QStringLiteral("ALPHA Ann%1").arg(kRight[i]), "USA"};
            m.Left = {QStringLiteral("B%1").arg(kLeft[i]), QStringLiteral("BETA Bob%1").arg(kLeft[i]), "FRA"};
            if (i > 0) {
                m.StartRight = results[i - 1].Right;
                m.StartLeft = results[i - 1].Left;
            }
            m.Limit = 5 * (i + 1);
            m.Decides = i == 8;
            break;
        }
        }
        return m;
    }

    // The server's DISP of `m` at `right`-`left`, in `state`, each fencer with his status.
    QByteArray Disp(const ScheduleMatch& m, const BoutOutcome& at, const QString& state) const {
        const bool team = kind_ == ScheduleKind::Team;
        const QString phase = kind_ == ScheduleKind::DE ? QStringLiteral("3") : QStringLiteral("1");
        const QString tableau = kind_ == ScheduleKind::Pool ? QStringLiteral("P4")
                                : kind_ == ScheduleKind::DE ? "T8"
                                                            : "T4";
        const auto part = [](const ScheduleFencer& f, int score, const QString& status) {
            return QStringList{f.Id, f.Name, f.Nation, QString::number(score), status, "0", "0", "0", "0", "0", "N"};
        };
        return Efp1({"DISP", "1", Competition(), phase, tableau, m.Match, team ? m.Round : QStringLiteral("1"), "10:30",
                     "3:00", team ? "T" : "I", team ? "S" : "E", "N", state, "R17", "SMITH John", "USA"},
                    part(m.Right, at.Right, at.RightStatus), part(m.Left, at.Left, at.LeftStatus));
    }

    QByteArray Hello() const { return Efp1({"HELLO", "1", Competition()}); }

    // A report names match `m`: its pool or tableau, its number (a relay's too) and its two
    // fencers on their sides.
    bool Names(const CyranoRecord& r, const ScheduleMatch& m) const {
        const QString phase = kind_ == ScheduleKind::DE ? QStringLiteral("3") : QStringLiteral("1");
        return Field(r, H::Competition) == Competition() && Field(r, H::Phase) == phase &&
               Field(r, H::Match) == m.Match && (m.Round.isEmpty() || Field(r, H::Round) == m.Round) &&
               Field(r.RightFencer, F::Id) == m.Right.Id && Field(r.LeftFencer, F::Id) == m.Left.Id;
    }

private:
    static ScheduleFencer PoolFencer(int n) {
        static const char* kNames[4][2] = {
            {"DOE Jane", "FRA"}, {"ROE Ann", "GER"}, {"POE Max", "ITA"}, {"LEE Kim", "KOR"}};
        return {QString::number(100 + n), kNames[n - 1][0], kNames[n - 1][1]};
    }
    static ScheduleFencer DEFencer(int seed) {
        return {QString::number(200 + seed), QStringLiteral("SEED Number%1").arg(seed), QStringLiteral("CAN")};
    }
    ScheduleFencer WinnerOf(int bout, const std::vector<BoutOutcome>& results) const {
        const ScheduleMatch m = MatchAt(bout, results);
        return results[bout].Right > results[bout].Left ? m.Right : m.Left;
    }

    ScheduleKind kind_;
};

// A report as the schedule prints it: command, state, match, round and each side.
inline QString ReportText(const CyranoRecord& r) {
    return QStringLiteral("%1 %2 match %3/%4 %5 %6%7 - %8 %9%10")
        .arg(Field(r, H::Command), Field(r, H::State), Field(r, H::Match), Field(r, H::Round),
             Field(r.RightFencer, F::Id), Field(r.RightFencer, F::Score), Field(r.RightFencer, F::Status),
             Field(r.LeftFencer, F::Id), Field(r.LeftFencer, F::Score), Field(r.LeftFencer, F::Status));
}

}  // namespace kaq::link::test
