#pragma once
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace kaq::platform {
class SoundPlayer;
}

// The sound table: every sound the program plays is one entry, named elsewhere only by its
// number (the "buffer number"). Sound slots 0..13 map to entries through SoundBuffers.
namespace kaq::engine {

inline constexpr int kSoundSlotCount = 14;
inline constexpr int kNoSoundBuffer = -1;

// Sound slots captioned on the sound settings screen.
enum SoundSlot : int {
    kIntroSound = 0,
    kHitSound = 1,
    kClockOnSound = 2,
    kClockOffSound = 3,
    kScoreLeftSound = 4,
    kScoreRightSound = 5,
    kScoreDecrementSound = 6,
    kWeaponSelectSound = 7,
    kTimeExpiredSound = 8,
    kSaberBCSound = 9,
    kExitSound = 10,
    kMessageAlertSound = 11,
};

// Receives the event id of an entry loaded with notifyStop when its play ends.
using SoundEventSink = std::function<void(int eventId)>;
// Receives a one-line notice for the operator (the missing sound device).
using SoundNoticeSink = std::function<void(const QString& text)>;

struct SoundSlotRecord {
    int Buffer = -1;          // the player's sound, -1 none
    QString State = "empty";  // "empty", "Stopped", "playing", "stopped"
    int EventId = 0;          // 0 none
    bool CtrlVolume = false;
    bool CtrlFrequency = false;
    bool CtrlPan = false;
    bool Looping = false;
    bool NotifyStop = false;
    QString FileName;
    bool FromFile = false;
    bool FromResource = false;
    bool Free = true;
    SoundEventSink Sink;
};

struct SoundModuleState {
    std::vector<SoundSlotRecord> Sounds;
    // Entry of each sound slot; kNoSoundBuffer while the slot has no sound.
    std::array<int, kSoundSlotCount> SoundBuffers;
    // The program's sounds (and the repeater horn) are on.
    bool SoundOn = true;
    // "Auto Mute" of the sound settings: a touch or circuit break right after the last one is
    // the same action held on, and stays silent.
    bool AutoMuteTicked = false;
    // The output device opened; without it every sound is silent.
    bool DeviceReady = false;
    int NextEventId = 1;
    platform::SoundPlayer* Player = nullptr;
    // The default volume step 0..10 a slot gets when its sound is loaded.
    int DefaultVolumeLevel = 10;
    // Where the missing-device notice goes; standard error when empty. Given once only.
    SoundNoticeSink Notice;
    bool NoDeviceNoticeGiven = false;

    SoundModuleState() { SoundBuffers.fill(kNoSoundBuffer); }
};

SoundModuleState& SoundModule();

// Opens the output device through `player` (the machine's own when null) and resets the table
// to one free entry and every slot to no sound. A missing device leaves the program running
// with silent sounds and is reported once through Notice; the result says whether it opened.
bool InitSound(platform::SoundPlayer* player = nullptr);

// Loads a sound into the lowest free entry (the table grows by one when none is free) and
// returns its number. -1, with the entry left free, when the sound cannot be read or decoded.
// fromResource names a resource of the program (":/..."); with neither source the entry is
// taken without a sound and plays nothing.
int LoadSound(const QString& fileName, bool fromFile, bool fromResource, bool notifyStop, bool ctrlFrequency,
              bool ctrlPan, bool ctrlVolume, bool looping, SoundEventSink eventSink = {});

// Loads a sound file for slot 0..13 as the sound settings do (from a file, volume control, one
// shot), frees the entry the slot held before, points the slot at the new entry and sets the
// slot's volume to DefaultVolumeLevel. The new entry, or -1 (the slot then has no sound) when
// the file cannot be loaded or the slot is out of range (nothing changed then).
int LoadSlotSound(int slot, const QString& fileName);

// The entry a sound slot names; kNoSoundBuffer for a slot outside 0..13, which plays nothing.
int SlotBuffer(int slot);

// Rewinds and plays the entry once or looping. A number outside the table or a free entry
// does nothing.
void PlaySound(int buffer);
// Stops the entry and rewinds it.
void StopSound(int buffer);
// The same for the entry of sound slot 0..13; a slot outside that range or without a sound
// does nothing.
void PlaySlotSound(int slot);
void StopSlotSound(int slot);
// Attenuation in hundredths of a dB (clamped to -10000..0), only for an entry loaded with
// volume control. False for a number outside the table.
bool SetSoundVolume(int buffer, int volume);
// Releases the entry's sound and marks it free. False for a number outside the table.
bool FreeSound(int buffer);
void FreeAllSounds();
// The lowest entry holding the event id; the table's length when none does (id 0 never matches).
int FindSoundByEvent(int eventId);

// The default file names of sound slots 0..11.
const std::array<QString, 12>& DefaultSoundFiles();
// Writes short generated tones under the default names into `folder`; existing files are kept.
// The number of files written.
int WriteDefaultSounds(const QString& folder);
// A mono 16-bit PCM wave file of a sine tone (tests and the default sounds).
QByteArray ToneWave(double frequencyHz, int durationMs, int sampleRate = 22050);

// Sound volume and mute.
// Flips SoundOn (not while the key pad is up): off stops the hit and clock-on sounds; on also
// clears the sound card's speaker mute. Shows the speaker and tells the network remotes.
void ToggleMute();
// Volume step 0..10 of a sound slot: (10 - level) / 10 x -5000 hundredths of a dB, clamped.
void SetVolume(int sound, int level);
// The attenuation SetVolume uses for a level.
int VolumeLevelToMillibels(int level);

}  // namespace kaq::engine
