#pragma once
#include <string>
#include <vector>

#include "core/operator_input.h"

namespace kaq::test {

// Operator input without remotes: every key and message out is written into `log` ("SendKey 35",
// "ToggleScoreSheet", "NetRemote 2 5", "Replay 3", "Relay 4321IUYTREW", "RelayBoards 1").
class FakeOperatorInput final : public OperatorInput {
public:
    explicit FakeOperatorInput(std::vector<std::string>& log) : log_(log) {}

    void SendKey(int vk) override { Log("SendKey " + std::to_string(vk)); }
    void ToggleScoreSheet() override { Log("ToggleScoreSheet"); }
    void SendNetRemote(NetRemoteMessage kind, int param) override {
        Log("NetRemote " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(param));
    }
    void SendReplayData(ReplayMessage kind) override { Log("Replay " + std::to_string(static_cast<int>(kind))); }
    void WriteRelayRepeaters(const std::string& lights) override { Log("Relay " + lights); }
    void ShowRelayBoardCount(int relayBoards) override { Log("RelayBoards " + std::to_string(relayBoards)); }

private:
    void Log(std::string s) { log_.push_back(std::move(s)); }
    std::vector<std::string>& log_;
};

}  // namespace kaq::test
