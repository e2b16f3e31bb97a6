/*
 * Mutes and unmutes the sound card through the playback switch of ALSA's "Master" element. Open
 * must succeed before SetMute can work; it leaves the mixer handle and the element found in it for
 * SetMute to use, and Close drops both. The library's error printing is silenced when the mixer
 * object is made, ahead of its first Open.
 */
#include <alsa/asoundlib.h>

#include <string>

#include "platform/mixer.h"

namespace kaq::platform {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

class AlsaMixer final : public Mixer {
public:
    AlsaMixer() { QuietSoundLibraryErrors(); }
    ~AlsaMixer() override { Close(); }

    bool Open(int device) override {
        // Closing first means a failed or refused Open leaves no earlier card in use.
        Close();
        if (device < 0) return false;
        // Device 1 becomes "hw:1", while 0 follows the system's default setting.
        const std::string card = device == 0 ? "default" : "hw:" + std::to_string(device);
        if (snd_mixer_open(&handle_, 0) < 0) {
            handle_ = nullptr;
            return false;
        }
        if (snd_mixer_attach(handle_, card.c_str()) < 0 || snd_mixer_selem_register(handle_, nullptr, nullptr) < 0 ||
            snd_mixer_load(handle_) < 0) {
            Close();
            return false;
        }
        snd_mixer_selem_id_t* id = nullptr;
        // Allocated on the stack, so it is gone when Open returns and must not be freed.
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, "Master");
        master_ = snd_mixer_find_selem(handle_, id);
        // Opened even without a master switch: later mute calls then fail quietly.
        return true;
    }

    bool SetMute(bool muted) override {
        if (!handle_ || !master_ || !snd_mixer_selem_has_playback_switch(master_)) return false;
        // ALSA's switch is "on = sound plays".
        return snd_mixer_selem_set_playback_switch_all(master_, muted ? 0 : 1) >= 0;
    }

    void Close() override {
        if (handle_) snd_mixer_close(handle_);
        handle_ = nullptr;
        // The element belongs to the handle, so its pointer must not outlive the close.
        master_ = nullptr;
    }

private:
    snd_mixer_t* handle_ = nullptr;
    snd_mixer_elem_t* master_ = nullptr;
};

}  // namespace

void QuietSoundLibraryErrors() {
    snd_lib_error_set_handler(&IgnoreAlsaError);
}

Mixer& SystemMixer() {
    static AlsaMixer mixer;
    return mixer;
}

}  // namespace kaq::platform
