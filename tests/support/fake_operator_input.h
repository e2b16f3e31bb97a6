#pragma once
#include <QStringList>

#include "core/operator_input.h"

namespace kaq::test {

// Operator input as a test sees it: the keys it is asked to send, the score-sheet toggle and the
// messages to network remotes ("net <kind> <parameter>") and the video replay ("replay <kind>")
// go into the log, with the kinds as their stored numbers.
class FakeOperatorInput final : public OperatorInput {
public:
    explicit FakeOperatorInput(QStringList& log) : log_(log) {}

    void SendKey(int vk) override { log_ << QString("key %1").arg(vk); }
    void ToggleScoreSheet() override { log_ << "score sheet"; }
    void SendNetRemote(NetRemoteMessage kind, int param) override {
        log_ << QString("net %1 %2").arg(static_cast<int>(kind)).arg(param);
    }
    void SendReplayData(ReplayMessage kind) override { log_ << QString("replay %1").arg(static_cast<int>(kind)); }

private:
    QStringList& log_;
};

}  // namespace kaq::test
