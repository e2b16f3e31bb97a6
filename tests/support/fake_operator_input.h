#pragma once
#include <string>
#include <vector>

#include "core/operator_input.h"

namespace kaq::test {

// Operator input without remotes: every poll, key and message out, and each start-up, factory
// and shutdown step, is written into `log` ("PollInput", "SendKey 35", "ToggleScoreSheet",
// "NetRemote 2 5", "Replay 3", "Relay 4321IUYTREW", "RelayBoards 1", "SetStripPorts 7",
// "CloseSockets"); the remote
// code tables count as loaded as the test sets them.
class FakeOperatorInput : public OperatorInput {
public:
    explicit FakeOperatorInput(std::vector<std::string>& log) : log_(log) {}

    bool scoringRemoteCodesLoaded = false;
    bool replayRemoteCodesLoaded = false;

    void PollInput() override { Log("PollInput"); }
    void SendKey(int vk) override { Log("SendKey " + std::to_string(vk)); }
    void ToggleScoreSheet() override { Log("ToggleScoreSheet"); }
    void SendNetRemote(NetRemoteMessage kind, int param) override {
        Log("NetRemote " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(param));
    }
    void SendReplayData(ReplayMessage kind) override { Log("Replay " + std::to_string(static_cast<int>(kind))); }
    void WriteRelayRepeaters(const std::string& lights) override { Log("Relay " + lights); }
    void ShowRelayBoardCount(int relayBoards) override { Log("RelayBoards " + std::to_string(relayBoards)); }
    void SetStripPorts(int stripNumber) override { Log("SetStripPorts " + std::to_string(stripNumber)); }

    void LoadRemoteSettings() override { Log("LoadRemoteSettings"); }
    void StartUp() override { Log("StartUp"); }
    void OpenReplayPort() override { Log("OpenReplayPort"); }
    bool ScoringRemoteCodesLoaded() override { return scoringRemoteCodesLoaded; }
    bool ReplayRemoteCodesLoaded() override { return replayRemoteCodesLoaded; }

    void FactoryRemoteSettings() override { Log("FactoryRemoteSettings"); }
    void FactoryRemoteKeys() override { Log("FactoryRemoteKeys"); }

    void CloseSockets() override { Log("CloseSockets"); }
    void UnloadWindows() override { Log("UnloadWindows"); }
    void ReleaseGamePads() override { Log("ReleaseGamePads"); }
    void CloseFTDIDevices() override { Log("CloseFTDIDevices"); }

private:
    void Log(std::string s) { log_.push_back(std::move(s)); }
    std::vector<std::string>& log_;
};

}  // namespace kaq::test
