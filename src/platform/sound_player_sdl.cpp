#include <SDL.h>
#include <SDL_mixer.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <cmath>
#include <mutex>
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

// Each sound number is also its mixer channel, so a sound only ever cuts itself off.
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
        // A small buffer keeps the hit sound close to the touch.
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(0);
        Mix_ChannelFinished(&SdlSoundPlayer::OnChannelFinished);
        open_ = true;
        return true;
    }

    bool IsOpen() const override { return open_; }

    int Load(const QByteArray& waveFile) override {
        if (!open_ || waveFile.isEmpty()) return -1;
        SDL_RWops* rw = SDL_RWFromConstMem(waveFile.constData(), static_cast<int>(waveFile.size()));
        if (!rw) return -1;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
        if (!chunk) return -1;
        int sound = 0;
        while (sound < static_cast<int>(chunks_.size()) && chunks_[sound]) ++sound;
        if (sound == static_cast<int>(chunks_.size())) {
            chunks_.push_back(nullptr);
            {
                std::lock_guard lock(genMutex_);
                generations_.resize(chunks_.size(), 0);
            }
            Mix_AllocateChannels(static_cast<int>(chunks_.size()));
        }
        chunks_[sound] = chunk;
        Mix_Volume(sound, MIX_MAX_VOLUME);
        return sound;
    }

    void Unload(int sound) override {
        if (!Valid(sound)) return;
        Mix_HaltChannel(sound);
        Supersede(sound);  // the halt above is no end of play for anyone
        Mix_FreeChunk(chunks_[sound]);
        chunks_[sound] = nullptr;
    }

    bool Play(int sound, bool looping) override {
        if (!Valid(sound)) return false;
        const bool ok = Mix_PlayChannel(sound, chunks_[sound], looping ? -1 : 0) == sound;
        // A play cut short by this restart reported its end under the old generation.
        Supersede(sound);
        return ok;
    }

    bool Stop(int sound) override {
        if (!Valid(sound)) return false;
        Mix_HaltChannel(sound);
        return true;
    }

    bool SetVolume(int sound, int millibels) override {
        if (!Valid(sound)) return false;
        Mix_Volume(sound, MillibelsToMixerVolume(millibels));
        return true;
    }

    void SetFinishedHandler(FinishedHandler handler) override { handler_ = std::move(handler); }

    void Close() override {
        if (!open_) return;
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        for (auto*& chunk : chunks_) {
            if (chunk) Mix_FreeChunk(chunk);
            chunk = nullptr;
        }
        chunks_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

private:
    bool Valid(int sound) const {
        return open_ && sound >= 0 && sound < static_cast<int>(chunks_.size()) && chunks_[sound];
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
    bool open_ = false;
    std::vector<Mix_Chunk*> chunks_;
    std::mutex genMutex_;
    std::vector<unsigned> generations_;
    FinishedHandler handler_;
};

}  // namespace

SoundPlayer& SystemSoundPlayer() {
    return SdlSoundPlayer::Instance();
}

}  // namespace kaq::platform
