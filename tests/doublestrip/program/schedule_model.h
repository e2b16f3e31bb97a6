#pragma once
// What a seeded schedule of two strips (schedule_test.cpp) knows without looking at the programs:
// its random choices, drawn from the seed alone, and the bouts it fenced in each competition with
// the score each was fenced to; and what the master's saved status records, compared with them.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/status_record.h"
#include "elimination/de_bracket.h"
#include "support/schedule_seeds.h"

namespace kaq::doublestrip::schedule {

using kaq::test::ScheduleDraws;

// A bout of one competition as the schedule fences it. The score is drawn once, when either
// strip first fences it: a bout fenced again (a partner's result entered by hand on the master) is
// fenced to the same score.
struct PlannedBout {
    int RightScore = 0;
    int LeftScore = 0;
    QString FencedOn;     // "master", "partner" or "before" (recorded in the status the schedule began with)
    bool ByHand = false;  // the organiser enters the partner's result on the master
};

// A bout as the master records it, its fencers by name, right first.
struct RecordedBout {
    QString Right;
    QString Left;
    int RightScore = 0;
    int LeftScore = 0;
    QString Where;  // "row 4", "bout 3 of 16"
};

// The bouts of one competition: planned, fenced, and checked against the master's records.
class Competition {
public:
    Competition(int number, int touchLimit) : number_(number), limit_(touchLimit) {}
    int Number() const { return number_; }
    int TouchLimit() const { return limit_; }

    // The bout of `right` against `left`, its score drawn now if it has none yet: a winner on
    // either side with the limit, the other below it (in a tableau at most 4, which keeps a bout
    // to a few keys).
    PlannedBout& Plan(const QString& right, const QString& left, ScheduleDraws& draws);
    const PlannedBout* Find(const QString& right, const QString& left) const;
    PlannedBout* Find(const QString& right, const QString& left);
    // A bout recorded before the schedule began.
    void Before(const QString& right, const QString& left, int rightScore, int leftScore);
    void Fenced(const QString& right, const QString& left, const QString& strip);

    // What the master records that no bout of this competition was fenced to: a bout nobody
    // fenced, or fenced to another score; and a bout recorded twice. Empty when nothing.
    QStringList Unfenced(const std::vector<RecordedBout>& records) const;
    // The same, and every bout fenced here recorded once.
    QStringList NotRecordedOnce(const std::vector<RecordedBout>& records) const;

private:
    int number_;
    int limit_;
    std::map<std::pair<QString, QString>, PlannedBout> bouts_;
};

// Every bout the master's status records as fenced: the pool's fenced rows, or the decided bouts
// of its tableaux between two fencers (a bye is not a bout).
std::vector<RecordedBout> Records(const StatusFileContent& status);

// The bout on the master's board by fencer numbers (right first), as its status saves it; nothing
// when it has none (it waits, its competition is over, or the bout is a bye).
std::optional<std::pair<int, int>> BoutOnTheBoard(const StatusFileContent& status);

// Whether every bout of the master's competition is recorded (its Make Final is all that is left),
// and whether its table of 16 is (its hand-over to the table of 8 is next).
bool AllRecorded(const StatusFileContent& status);
bool TableOfSixteenDone(const StatusFileContent& status);

// The display name of fencer `number` in `status`, "" for none.
QString NameOf(const StatusFileContent& status, int number);

}  // namespace kaq::doublestrip::schedule
