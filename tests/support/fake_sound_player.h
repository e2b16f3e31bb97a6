#pragma once
#include <QByteArray>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sound_player.h"

namespace kaq::test {

// A sound player that decodes nothing and records every call as text ("play 2 once").
class FakeSoundPlayer final : public platform::SoundPlayer {
public:
    bool openResult = true;
    std::vector<std::string> calls;
    std::map<int, int> volume;  // sound -> last millibels
    // Told of every play and stop as it happens (sound, true for a play).
    std::function<void(int sound, bool play)> onPlayOrStop;

    bool Open() override { return open_ = openResult; }
    bool IsOpen() const override { return open_; }
    int Load(const QByteArray& wave) override {
        if (!open_ || !wave.startsWith("RIFF")) return -1;
        const int sound = next_++;
        calls.push_back("load " + std::to_string(sound));
        return sound;
    }
    void Unload(int sound) override { calls.push_back("unload " + std::to_string(sound)); }
    bool Play(int sound, bool looping) override {
        calls.push_back("play " + std::to_string(sound) + (looping ? " loop" : " once"));
        if (onPlayOrStop) onPlayOrStop(sound, true);
        return true;
    }
    bool Stop(int sound) override {
        calls.push_back("stop " + std::to_string(sound));
        if (onPlayOrStop) onPlayOrStop(sound, false);
        return true;
    }
    bool SetVolume(int sound, int millibels) override {
        volume[sound] = millibels;
        return true;
    }
    void SetFinishedHandler(FinishedHandler handler) override { handler_ = std::move(handler); }
    void Close() override { open_ = false; }

    // As the real player does when a play ends.
    void Finish(int sound) {
        if (handler_) handler_(sound);
    }

private:
    bool open_ = false;
    int next_ = 100;  // distinct from entry numbers, so a mix-up shows
    FinishedHandler handler_;
};

}  // namespace kaq::test
