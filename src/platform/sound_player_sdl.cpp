#include <SDL.h>
#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/mixer.h"
#include "platform/sound_player.h"

namespace kaq::platform {

int MillibelsToMixerVolume(int millibels) {
    if (millibels > 0) millibels = 0;
    if (millibels < -10000) millibels = -10000;
    const double gain = std::pow(10.0, millibels / 2000.0);
    const int volume = static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
    return volume < 0 ? 0 : (volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume);
}

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// A small buffer keeps the hit sound close to the touch.
constexpr int kFrames = 512;

// Each sound number is also its mixer channel, so a sound only ever cuts itself off.
//
// An open output wakes the machine at every buffer even when it plays silence, so the output is
// closed once nothing has played for a while, and opened again when a sound is asked for. Opening
// and closing a device may take a while: a thread of its own does both, and the loop never
// waits on it. What the loop asks meanwhile (plays, stops, volumes) is kept and applied as the
// output opens. Mixer calls are made only while the output is open, under the state's lock.
class SdlSoundPlayer final : public SoundPlayer {
public:
    ~SdlSoundPlayer() override { Close(); }

    bool Open() override {
        if (open_) return true;
        QuietSoundLibraryErrors();
        // SDL would otherwise catch SIGINT and SIGTERM for an event queue nobody reads, and the
        // program would no longer end on Ctrl+C, `kill` or the system's shutdown.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (!OpenOutput()) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        {
            std::lock_guard lock(mutex_);
            output_ = Output::Open;
            lastSoundAt_ = SteadyClock::now();
            quit_ = false;
            ApplyToOpenOutput();
        }
        open_ = true;
        keeper_ = std::thread([this] { KeepOutput(); });
        return true;
    }

    bool IsOpen() const override { return open_; }

    int Load(const QByteArray& waveFile) override {
        if (!open_ || waveFile.isEmpty()) return -1;
        // Decoding converts to the output's format: the output must be open.
        std::unique_lock lock(mutex_);
        WaitForOpenOutput(lock);
        if (output_ != Output::Open) return -1;
        SDL_RWops* rw = SDL_RWFromConstMem(waveFile.constData(), static_cast<int>(waveFile.size()));
        if (!rw) return -1;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk) return -1;
        int sound = 0;
        while (sound < static_cast<int>(sounds_.size()) && sounds_[sound].Chunk) ++sound;
        if (sound == static_cast<int>(sounds_.size())) {
            sounds_.emplace_back();
            {
                std::lock_guard gen(genMutex_);
                generations_.resize(sounds_.size(), 0);
            }
            Mix_AllocateChannels(static_cast<int>(sounds_.size()));
        }
        sounds_[sound] = SoundState{chunk, MIX_MAX_VOLUME};
        Mix_Volume(sound, MIX_MAX_VOLUME);
        return sound;
    }

    void Unload(int sound) override {
        std::lock_guard lock(mutex_);
        if (!Valid(sound)) return;
        if (output_ == Output::Open) Mix_HaltChannel(sound);
        Supersede(sound);  // the halt above is no end of play for anyone
        Mix_FreeChunk(sounds_[sound].Chunk);
        sounds_[sound] = SoundState{};
    }

    bool Play(int sound, bool looping) override {
        std::lock_guard lock(mutex_);
        if (!Valid(sound)) return false;
        lastSoundAt_ = SteadyClock::now();
        // A play cut short by this restart reported its end under the old generation.
        if (output_ == Output::Open) {
            const bool ok = Mix_PlayChannel(sound, sounds_[sound].Chunk, looping ? -1 : 0) == sound;
            Supersede(sound);
            return ok;
        }
        Supersede(sound);
        sounds_[sound].Asked = looping ? Waiting::Loop : Waiting::Once;
        wake_.notify_all();
        return true;
    }

    bool Stop(int sound) override {
        std::unique_lock lock(mutex_);
        if (!Valid(sound)) return false;
        if (output_ == Output::Open) {
            Mix_HaltChannel(sound);
            return true;
        }
        // A play still waiting for the output ends here, and says so as a halted one would.
        if (std::exchange(sounds_[sound].Asked, Waiting::None) != Waiting::None) {
            lock.unlock();
            OnChannelFinished(sound);
        }
        return true;
    }

    bool SetVolume(int sound, int millibels) override {
        std::lock_guard lock(mutex_);
        if (!Valid(sound)) return false;
        sounds_[sound].Volume = MillibelsToMixerVolume(millibels);
        if (output_ == Output::Open) Mix_Volume(sound, sounds_[sound].Volume);
        return true;
    }

    void SetFinishedHandler(FinishedHandler handler) override { handler_ = std::move(handler); }

    void Close() override {
        if (!open_) return;
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            wake_.notify_all();
        }
        keeper_.join();
        std::lock_guard lock(mutex_);
        if (output_ == Output::Open) {
            Mix_ChannelFinished(nullptr);
            Mix_HaltChannel(-1);
        }
        for (SoundState& s : sounds_)
            if (s.Chunk) Mix_FreeChunk(s.Chunk);
        sounds_.clear();
        if (output_ == Output::Open) Mix_CloseAudio();
        output_ = Output::Closed;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

    void SetIdleClose(std::chrono::milliseconds idle) {
        std::lock_guard lock(mutex_);
        idleClose_ = idle;
        wake_.notify_all();
    }

    bool OutputRunning() {
        std::lock_guard lock(mutex_);
        return output_ == Output::Open;
    }

private:
    enum class Output { Closed, Opening, Open, Closing };
    enum class Waiting { None, Once, Loop };
    struct SoundState {
        Mix_Chunk* Chunk = nullptr;
        int Volume = MIX_MAX_VOLUME;
        Waiting Asked = Waiting::None;  // asked to play while the output was not open
    };

    static bool OpenOutput() { return Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, kChannels, kFrames) == 0; }

    bool Valid(int sound) const {
        return open_ && sound >= 0 && sound < static_cast<int>(sounds_.size()) && sounds_[sound].Chunk;
    }

    bool AnyWaiting() const {
        return std::any_of(sounds_.begin(), sounds_.end(),
                           [](const SoundState& s) { return s.Asked != Waiting::None; });
    }

    // Under the lock, the output just opened: its channels, their volumes and the waiting plays.
    void ApplyToOpenOutput() {
        Mix_AllocateChannels(static_cast<int>(sounds_.size()));
        Mix_ChannelFinished(&SdlSoundPlayer::OnChannelFinished);
        for (int i = 0; i < static_cast<int>(sounds_.size()); ++i) {
            SoundState& s = sounds_[i];
            Mix_Volume(i, s.Volume);
            const Waiting waiting = std::exchange(s.Asked, Waiting::None);
            if (s.Chunk && waiting != Waiting::None) Mix_PlayChannel(i, s.Chunk, waiting == Waiting::Loop ? -1 : 0);
        }
    }

    void WaitForOpenOutput(std::unique_lock<std::mutex>& lock) {
        if (output_ == Output::Open) return;
        wantOpen_ = true;
        wake_.notify_all();
        wake_.wait(lock, [this] { return output_ == Output::Open || (output_ == Output::Closed && !wantOpen_); });
    }

    // The keeper's thread: closes the idle output and opens it again when asked.
    void KeepOutput() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (output_ == Output::Open) {
                if (Mix_Playing(-1) > 0) lastSoundAt_ = SteadyClock::now();
                const auto closeAt = lastSoundAt_ + idleClose_;
                if (SteadyClock::now() < closeAt) {
                    wake_.wait_until(lock, closeAt);
                    continue;
                }
                output_ = Output::Closing;
                lock.unlock();
                Mix_CloseAudio();
                lock.lock();
                output_ = Output::Closed;
                wake_.notify_all();
            } else if (AnyWaiting() || wantOpen_) {
                output_ = Output::Opening;
                lock.unlock();
                const bool opened = OpenOutput();
                lock.lock();
                wantOpen_ = false;
                if (opened) {
                    output_ = Output::Open;
                    lastSoundAt_ = SteadyClock::now();
                    ApplyToOpenOutput();
                } else {
                    // No device now: the plays asked for are dropped, and the next one tries again.
                    output_ = Output::Closed;
                    for (SoundState& s : sounds_) s.Asked = Waiting::None;
                }
                wake_.notify_all();
            } else {
                wake_.wait(lock);
            }
        }
    }

    void Supersede(int sound) {
        std::lock_guard lock(genMutex_);
        ++generations_[sound];
    }

    // Runs on the audio thread (or inside a halt): only note the generation and post.
    static void OnChannelFinished(int channel) {
        SdlSoundPlayer& self = Instance();
        unsigned generation = 0;
        {
            std::lock_guard lock(self.genMutex_);
            if (channel < 0 || channel >= static_cast<int>(self.generations_.size())) return;
            generation = self.generations_[channel];
        }
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(
            app, [channel, generation] { Instance().Deliver(channel, generation); }, Qt::QueuedConnection);
    }

    void Deliver(int channel, unsigned generation) {
        {
            std::lock_guard lock(genMutex_);
            if (channel >= static_cast<int>(generations_.size()) || generations_[channel] != generation) return;
        }
        if (handler_) handler_(channel);
    }

public:
    static SdlSoundPlayer& Instance() {
        static SdlSoundPlayer player;
        return player;
    }

private:
    bool open_ = false;  // the loop's own
    std::mutex mutex_;   // everything below, and every mixer call
    std::condition_variable wake_;
    Output output_ = Output::Closed;
    std::vector<SoundState> sounds_;
    SteadyClock::time_point lastSoundAt_;
    std::chrono::milliseconds idleClose_{kSoundIdleCloseMs};
    bool wantOpen_ = false;
    bool quit_ = false;
    std::thread keeper_;
    std::mutex genMutex_;
    std::vector<unsigned> generations_;
    FinishedHandler handler_;
};

}  // namespace

SoundPlayer& SystemSoundPlayer() {
    return SdlSoundPlayer::Instance();
}

void SetSoundIdleClose(std::chrono::milliseconds idle) {
    SdlSoundPlayer::Instance().SetIdleClose(idle);
}

bool SoundOutputRunning() {
    return SdlSoundPlayer::Instance().OutputRunning();
}

}  // namespace kaq::platform
