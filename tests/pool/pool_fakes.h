#pragma once
#include <QString>
#include <vector>

#include "core/double_strip.h"
#include "core/tournament_link.h"
#include "pool/pool_progress.h"

namespace kaq::pool::test {

// The tournament link as the test sets it; what the pool asks of it is kept in `calls`.
class RecordingLink final : public TournamentLink {
public:
    bool on = true;
    bool protocolOn = false;
    LinkState state = LinkState::Fencing;
    std::vector<QString> calls;

    bool On() override { return on; }
    LinkState State() override { return state; }
    bool ProtocolOn() override { return protocolOn; }
    void SendInfo(char kind) override { calls.push_back(QStringLiteral("Info ") + QLatin1Char(kind)); }
    void BoutChanged(ChangeSender, LinkReport) override { SendInfo('F'); }
    void SyncToMatch(int index) override { calls.push_back(QStringLiteral("Sync %1").arg(index)); }
    void SendNext() override { calls.push_back(QStringLiteral("Next")); }
    void StepBack() override { calls.push_back(QStringLiteral("StepBack")); }
    void AwaitAssignment(bool forgetPair) override {
        calls.push_back(forgetPair ? QStringLiteral("Await, forget pair") : QStringLiteral("Await"));
    }
    void EndAssignment() override { calls.push_back(QStringLiteral("EndAssignment")); }
    QString TournamentId() override { return QStringLiteral("T-7"); }
    QString EventId() override { return QStringLiteral("E<1>"); }
    QString MatchId() override { return QStringLiteral("P&2"); }
};

// What the double strip reads of the pool when a bout is completed: the row put up for this
// strip (counted from 1; past the last row when none) and the bouts still open.
struct PoolAtCompletion {
    int CurrentBout = 0;
    int OpenBouts = 0;
};

// A partner strip fencing the bout the test names; a completed bout is answered with `answer`,
// and what the pool then shows is kept.
class PartnerStrip final : public DoubleStrip {
public:
    SheetBout partner;
    std::vector<int> away;  // rows a lost link took away
    HandOutAnswer answer;
    std::vector<PoolAtCompletion> completed;

    bool LinkActive() override { return true; }
    SheetBout PartnerBout() override { return partner; }
    std::vector<int> BoutsAway() override { return away; }
    HandOutAnswer BoutCompleted() override {
        completed.push_back({competition::Counts().CurrentPoolBout, PoolBoutsToGo()});
        return answer;
    }
};

}  // namespace kaq::pool::test
