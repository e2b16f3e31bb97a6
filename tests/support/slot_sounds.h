#pragma once
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "engine/sounds.h"
#include "support/call_log.h"
#include "support/fake_sound_player.h"

namespace kaq::test {

// The engine's sound table on a fake player with a tone in every sound slot, so a test sees
// which slot played or stopped: "PlaySound 8" and "StopSound 1" are written into `log` as they
// happen. The table goes back to its start when this ends.
class SlotSounds {
public:
    explicit SlotSounds(CallLog& log) : log_(log) {
        engine::SoundModule() = engine::SoundModuleState{};
        engine::InitSound(&player);
        const QString tone = dir_.filePath("tone.wav");
        QFile file(tone);
        if (file.open(QIODevice::WriteOnly)) file.write(engine::ToneWave(440, 20));
        file.close();
        for (int slot = 0; slot < engine::kSoundSlotCount; ++slot) engine::LoadSlotSound(slot, tone);
        player.onPlayOrStop = [this](int sound, bool play) {
            log_.push_back((play ? "PlaySound " : "StopSound ") + std::to_string(SlotOf(sound)));
        };
    }
    ~SlotSounds() {
        player.onPlayOrStop = {};
        engine::FreeAllSounds();
        engine::SoundModule() = engine::SoundModuleState{};
    }
    SlotSounds(const SlotSounds&) = delete;
    SlotSounds& operator=(const SlotSounds&) = delete;

    FakeSoundPlayer player;

private:
    static int SlotOf(int sound) {
        const engine::SoundModuleState& table = engine::SoundModule();
        for (int slot = 0; slot < engine::kSoundSlotCount; ++slot) {
            const int entry = table.SoundBuffers[slot];
            if (entry >= 0 && table.Sounds[entry].Buffer == sound) return slot;
        }
        return -1;
    }

    CallLog& log_;
    QTemporaryDir dir_;
};

}  // namespace kaq::test
