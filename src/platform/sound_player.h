#pragma once
#include <QByteArray>
#include <chrono>
#include <functional>

namespace kaq::platform {

// Decoded sounds, each on its own output channel: playing a sound again restarts it and a
// sound never overlaps itself.
class SoundPlayer {
public:
    using FinishedHandler = std::function<void(int sound)>;

    virtual ~SoundPlayer() = default;
    // Opens the default output device. False when there is none; every later call is then
    // harmless and plays nothing.
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;
    // Decodes a whole wave file held in memory. A sound number (0 or more), or -1 when the
    // device is closed or the bytes are not a readable wave file.
    virtual int Load(const QByteArray& waveFile) = 0;
    // Stops the sound and releases it; its number may be handed out again.
    virtual void Unload(int sound) = 0;
    // Starts from the beginning, once or looping; a sound still playing restarts.
    virtual bool Play(int sound, bool looping) = 0;
    // Stops the sound; the next play starts from the beginning.
    virtual bool Stop(int sound) = 0;
    // Attenuation in hundredths of a decibel, 0 full volume down to -10000.
    virtual bool SetVolume(int sound, int millibels) = 0;
    // Called on the main thread, through its event loop, each time a play ends by itself or
    // is stopped. Not called for a play cut short by a restart or an unload.
    virtual void SetFinishedHandler(FinishedHandler handler) = 0;
    virtual void Close() = 0;
};

// Gain 10^(mB/2000) on the mixer's 0..128 scale, clamped.
int MillibelsToMixerVolume(int millibels);

// The machine's sound output through SDL2_mixer.
SoundPlayer& SystemSoundPlayer();

// An open output wakes the machine at every buffer, silent or not: after this long without a
// sound it is closed, and a sound asked for opens it again off the caller's thread.
inline constexpr int kSoundIdleCloseMs = 30000;
void SetSoundIdleClose(std::chrono::milliseconds idle);
// The machine's output is open (a sound plays, or one played within the idle time).
bool SoundOutputRunning();

}  // namespace kaq::platform
