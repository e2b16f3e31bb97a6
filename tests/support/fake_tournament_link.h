#pragma once
#include <QStringList>

#include "core/tournament_link.h"

namespace kaq::test {

// The tournament link switched on or off by the test; the reports it is asked to send and the
// key pad it is asked to show go into the log.
class FakeTournamentLink final : public TournamentLink {
public:
    explicit FakeTournamentLink(QStringList& log) : log_(log) {}

    bool on = false;
    bool protocolOn = false;
    bool keyPadButtonEnabled = false;

    bool On() override { return on; }
    bool ProtocolOn() override { return protocolOn; }
    void SendInfo(char kind) override { log_ << QString("link %1").arg(kind); }
    void ShowKeyPad() override { log_ << "key pad"; }
    bool KeyPadButtonEnabled() override { return keyPadButtonEnabled; }

private:
    QStringList& log_;
};

}  // namespace kaq::test
