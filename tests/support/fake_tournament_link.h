#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/tournament_link.h"

namespace kaq::test {

// The tournament link as the test sets it (off by default); every report, the key pad shown and
// the shutdown's steps are written into `log` ("Cyrano F", a change of its own "Cyrano own F", the
// clock given a value "Cyrano clock", "ShowKeyPad", "ShowTrafficMonitor", "WriteEndLog",
// "CloseLink").
class FakeTournamentLink final : public TournamentLink {
public:
    explicit FakeTournamentLink(std::vector<std::string>& log) : log_(log) {}

    bool on = false;
    bool protocolOn = false;
    LinkState state = LinkState::Off;
    bool keyPadVisible = false;
    bool keyPadButtonEnabled = false;
    bool fencingTimeConnected = false;
    AssignedMatch match;
    std::function<void(char)> onInfo;  // what the test looks at as a report of a kind is asked for

    bool On() override { return on; }
    bool ProtocolOn() override { return protocolOn; }
    LinkState State() override { return state; }
    void SendInfo(char kind) override {
        Log(std::string("Cyrano ") + kind);
        if (onInfo) onInfo(kind);
    }
    void BoutChanged(ChangeSender by, LinkReport report) override {
        Log(std::string(by == ChangeSender::Link ? "Cyrano own " : "Cyrano ") +
            (report == LinkReport::NewStopwatch ? "clock" : "F"));
    }
    AssignedMatch Match() override { return match; }
    void ShowTrafficMonitor() override { Log("ShowTrafficMonitor"); }
    void ShowKeyPad() override { Log("ShowKeyPad"); }
    bool KeyPadVisible() override { return keyPadVisible; }
    bool KeyPadButtonEnabled() override { return keyPadButtonEnabled; }
    void DismissKeyPad() override { Log("DismissKeyPad"); }
    bool FencingTimeConnected() override { return fencingTimeConnected; }
    void ForgetCompletedAssignment() override { Log("ForgetCompletedAssignment"); }
    void WriteEndLog() override { Log("WriteEndLog"); }
    void Close() override { Log("CloseLink"); }

private:
    void Log(std::string s) { log_.push_back(std::move(s)); }
    std::vector<std::string>& log_;
};

}  // namespace kaq::test
