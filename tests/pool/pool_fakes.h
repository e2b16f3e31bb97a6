#pragma once
#include <QString>
#include <vector>

#include "core/double_strip.h"
#include "core/tournament_link.h"

namespace kaq::pool::test {

// The tournament link as the test sets it; what the pool asks of it is kept in `calls`.
class RecordingLink final : public TournamentLink {
public:
    bool on = true;
    bool protocolOn = false;
    QString state = QStringLiteral("F");
    std::vector<QString> calls;

    bool On() override { return on; }
    QString State() override { return state; }
    bool ProtocolOn() override { return protocolOn; }
    void SendInfo(char kind) override { calls.push_back(QStringLiteral("Info ") + QLatin1Char(kind)); }
    void SyncToMatch(int index) override { calls.push_back(QStringLiteral("Sync %1").arg(index)); }
    void SendNext() override { calls.push_back(QStringLiteral("Next")); }
    void StepBack() override { calls.push_back(QStringLiteral("StepBack")); }
    void AwaitAssignment(bool forgetPair) override {
        calls.push_back(forgetPair ? QStringLiteral("Await, forget pair") : QStringLiteral("Await"));
    }
    void EndAssignment() override { calls.push_back(QStringLiteral("EndAssignment")); }
    QString TournamentId() override { return QStringLiteral("T-7"); }
    QString EventId() override { return QStringLiteral("E<1>"); }
    QString PoolId() override { return QStringLiteral("P&2"); }
};

// A partner strip fencing the bout the test names.
class PartnerStrip final : public DoubleStrip {
public:
    int right = 0;
    int left = 0;
    int row = 0;
    bool masterWaiting = false;

    bool LinkActive() override { return true; }
    int PartnerBoutNumber() override { return row; }
    int PartnerRight() override { return right; }
    int PartnerLeft() override { return left; }
    QString TargetStrip() override { return QStringLiteral("B2"); }
    void SetMasterWaiting(bool waiting) override { masterWaiting = waiting; }
};

}  // namespace kaq::pool::test
