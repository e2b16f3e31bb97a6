#pragma once

namespace kaq::platform {

// The sound card's master mute (ALSA simple mixer, element "Master"). Only the mute switch is
// ever set; the program's own volume is set on its sounds.
class Mixer {
public:
    virtual ~Mixer() = default;
    // Opens mixer device `device` (0 the default card). False when there is none.
    virtual bool Open(int device) = 0;
    // True when the card took the value.
    virtual bool SetMute(bool muted) = 0;
    virtual void Close() = 0;
};

Mixer& SystemMixer();

// Keeps the sound library from printing its own lines about a missing card: a machine without
// one is a normal state that the program reports once in its own words.
void QuietSoundLibraryErrors();

}  // namespace kaq::platform
