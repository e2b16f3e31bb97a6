/*
 * Keeps a table of loaded sounds and plays them through a platform player. InitSound comes first,
 * since it picks the player and resets the table; LoadSound then hands out the entry numbers that
 * the play, stop, volume and free calls take. Sound slots are a second layer, with SoundBuffers
 * turning a slot into an entry number. All of this shares gSound, and while no device is open,
 * loading from a file or resource fails and the other calls make no sound. The default wave files
 * are computed here too, without need of table or device.
 */
#include "engine/sounds.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/os_services.h"
#include "core/tournament_link.h"
#include "engine/bout_change_table.h"
#include "engine/scoreboard_view.h"
#include "platform/sound_player.h"

namespace kaq::engine {
namespace {

SoundModuleState gSound;

bool InTable(int buffer) {
    return buffer >= 0 && buffer < static_cast<int>(gSound.Sounds.size());
}

bool Taken(int buffer) {
    return InTable(buffer) && !gSound.Sounds[buffer].Free;
}

// Null while the device is not open, even though gSound.Player is set by then. Callers test this
// result, so bookkeeping goes on without a device.
platform::SoundPlayer* Player() {
    return gSound.DeviceReady ? gSound.Player : nullptr;
}

// The argument is the player's own sound number, not a table index, so the table is searched for a
// taken entry whose Buffer matches and that asked for notice. The first match alone is told.
void OnPlayerFinished(int sound) {
    // The sink may free entries: find the entry first, then call it with a copy.
    for (const auto& entry : gSound.Sounds) {
        if (!entry.Free && entry.Buffer == sound && entry.NotifyStop && entry.EventId != 0 && entry.Sink) {
            const SoundEventSink sink = entry.Sink;
            const int id = entry.EventId;
            sink(id);
            return;
        }
    }
}

}  // namespace

SoundModuleState& SoundModule() {
    return gSound;
}

bool InitSound(platform::SoundPlayer* player) {
    // Must come before Player is replaced: the loaded sounds belong to the old player and can be
    // unloaded only through it.
    if (gSound.Player && gSound.DeviceReady) FreeAllSounds();
    gSound.Player = player ? player : &platform::SystemSoundPlayer();
    gSound.DeviceReady = gSound.Player->Open();
    if (gSound.DeviceReady) gSound.Player->SetFinishedHandler(&OnPlayerFinished);
    gSound.Sounds.assign(1, SoundSlotRecord{});
    // The entries the slots named are gone with the old table.
    gSound.SoundBuffers.fill(kNoSoundBuffer);
    if (!gSound.DeviceReady && !gSound.NoDeviceNoticeGiven) {
        // A scoring machine without speakers still scores: say it once and carry on silent.
        gSound.NoDeviceNoticeGiven = true;
        const QString text = QStringLiteral("No sound device found: the program runs without sound.");
        if (gSound.Notice)
            gSound.Notice(text);
        else
            std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    return gSound.DeviceReady;
}

// Takes the entry first and fills it in, then reads the file. Without an open device a file or
// resource load also ends in -1, because there is no player to decode it.
int LoadSound(const QString& fileName, bool fromFile, bool fromResource, bool notifyStop, bool ctrlFrequency,
              bool ctrlPan, bool ctrlVolume, bool looping, SoundEventSink eventSink) {
    int index = 0;
    while (index < static_cast<int>(gSound.Sounds.size()) && !gSound.Sounds[index].Free) ++index;
    if (index == static_cast<int>(gSound.Sounds.size())) gSound.Sounds.emplace_back();

    // Taken only after the table may have grown, since emplace_back can move the entries and leave
    // an earlier reference dangling.
    SoundSlotRecord& entry = gSound.Sounds[index];
    entry = SoundSlotRecord{};
    entry.Free = false;
    entry.FromFile = fromFile;
    entry.FromResource = fromResource;
    entry.FileName = fileName;
    entry.State = "Stopped";
    entry.NotifyStop = notifyStop;
    entry.CtrlFrequency = ctrlFrequency;
    entry.Looping = looping;
    entry.CtrlPan = ctrlPan;
    entry.CtrlVolume = ctrlVolume;

    if (fromFile || fromResource) {
        // A resource is one of the program's own (":/" paths); QFile reads both kinds.
        const QString path = fromFile || fileName.startsWith(":/") ? fileName : ":/" + fileName;
        QFile file(path);
        platform::SoundPlayer* player = Player();
        const int sound = player && file.open(QIODevice::ReadOnly) ? player->Load(file.readAll()) : -1;
        if (sound < 0) {
            // Nothing to play: give the entry back rather than keep a dead one taken.
            entry = SoundSlotRecord{};
            return -1;
        }
        entry.Buffer = sound;
    }
    if (notifyStop) {
        // Ids start at 1 and are not reset by InitSound or reused when an entry is freed, so a
        // late event cannot be mistaken for a newer sound's.
        entry.EventId = gSound.NextEventId++;
        entry.Sink = std::move(eventSink);
    }
    return index;
}

int LoadSlotSound(int slot, const QString& fileName) {
    if (slot < 0 || slot >= kSoundSlotCount) return kNoSoundBuffer;
    const int previous = gSound.SoundBuffers[slot];
    // Loaded while the old entry is still taken, so the new sound gets another number: with
    // entries 0 to 3 taken and the slot on 3, it lands in 4, and 3 is freed afterwards. A failed
    // load still gives up the old sound.
    const int buffer = LoadSound(fileName, true, false, false, false, false, true, false);
    gSound.SoundBuffers[slot] = buffer;
    // Choosing files again and again must not pile up decoded sounds; an entry another slot
    // still plays is kept.
    const bool shared =
        std::find(gSound.SoundBuffers.begin(), gSound.SoundBuffers.end(), previous) != gSound.SoundBuffers.end();
    if (previous != kNoSoundBuffer && !shared) FreeSound(previous);
    // Has no effect after a failed load: the slot then holds -1, which SetSoundVolume turns away.
    SetVolume(slot, gSound.DefaultVolumeLevel);
    return buffer;
}

int SlotBuffer(int slot) {
    if (slot < 0 || slot >= kSoundSlotCount) return kNoSoundBuffer;
    return gSound.SoundBuffers[slot];
}

void PlaySound(int buffer) {
    if (!Taken(buffer)) return;
    SoundSlotRecord& entry = gSound.Sounds[buffer];
    if (auto* player = Player(); player && entry.Buffer >= 0) player->Play(entry.Buffer, entry.Looping);
    // Set even when no device or sound is there, so State tells what was last asked for, not what
    // is heard.
    entry.State = "playing";
}

void StopSound(int buffer) {
    if (!Taken(buffer)) return;
    SoundSlotRecord& entry = gSound.Sounds[buffer];
    if (auto* player = Player(); player && entry.Buffer >= 0) player->Stop(entry.Buffer);
    entry.State = "stopped";
}

void PlaySlotSound(int slot) {
    PlaySound(SlotBuffer(slot));
}

void StopSlotSound(int slot) {
    StopSound(SlotBuffer(slot));
}

bool SetSoundVolume(int buffer, int volume) {
    if (!InTable(buffer)) return false;
    SoundSlotRecord& entry = gSound.Sounds[buffer];
    // A free entry or one without volume control counts as handled: true here does not mean that a
    // volume was changed.
    if (entry.Free || !entry.CtrlVolume) return true;
    if (volume > 0) volume = 0;
    if (volume < -10000) volume = -10000;
    auto* player = Player();
    if (!player || entry.Buffer < 0) return true;
    return player->SetVolume(entry.Buffer, volume);
}

// Freeing an entry that is already free only resets it again, as its Buffer is -1. SoundBuffers is
// not touched, so a caller that frees a slot's entry must also repoint the slot, as LoadSlotSound
// and InitSound do.
bool FreeSound(int buffer) {
    if (!InTable(buffer)) return false;
    SoundSlotRecord& entry = gSound.Sounds[buffer];
    if (entry.Buffer >= 0) {
        if (auto* player = Player()) player->Unload(entry.Buffer);
    }
    entry = SoundSlotRecord{};
    return true;
}

void FreeAllSounds() {
    for (int i = 0; i < static_cast<int>(gSound.Sounds.size()); ++i) FreeSound(i);
}

int FindSoundByEvent(int eventId) {
    const int length = static_cast<int>(gSound.Sounds.size());
    // Entries without an end-of-play event all hold 0: an event 0 is nobody's.
    if (eventId == 0) return length;
    for (int i = 0; i < length; ++i)
        if (gSound.Sounds[i].EventId == eventId) return i;
    return length;
}

// The order is the slot numbering, and WriteDefaultSounds pairs its tones by the same index, so a
// name moved here takes another pitch and another event.
const std::array<QString, 12>& DefaultSoundFiles() {
    static const std::array<QString, 12> names = {"on_saber.wav", "buzz1.wav", "fence.wav",     "halt.wav",
                                                  "cash1.wav",    "cash2.wav", "pop.wav",       "voltage.wav",
                                                  "bell1.wav",    "Blip.wav",  "off_saber.wav", "ir_begin.wav"};
    return names;
}

QByteArray ToneWave(double frequencyHz, int durationMs, int sampleRate) {
    // For 400 ms at 22050 Hz this gives 8820 frames, with ramps of min(2205, 110) = 110 frames. At
    // least one frame is kept, and below four frames the ramp is 0, which the tests on fade guard
    // against dividing by.
    const int frames = std::max(1, sampleRate * std::max(durationMs, 1) / 1000);
    const int fade = std::min(frames / 4, sampleRate / 200);  // 5 ms ramps: no clicks
    QByteArray data(frames * 2, '\0');
    for (int i = 0; i < frames; ++i) {
        // Half of full scale: the peak is about 16384, well inside a signed 16-bit sample.
        double gain = 0.5;
        if (fade > 0 && i < fade) gain *= double(i) / fade;
        if (fade > 0 && frames - 1 - i < fade) gain *= double(frames - 1 - i) / fade;
        const double v = gain * std::sin(2.0 * M_PI * frequencyHz * i / sampleRate);
        qToLittleEndian<qint16>(static_cast<qint16>(std::lround(v * 32767)), data.data() + 2 * i);
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. With 8820 frames the data is 17640 bytes and the field
    // 17676.
    u32(36 + data.size());
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(sampleRate);
    // Bytes per second, then bytes per frame and bits per sample; all three follow from mono
    // 16-bit and must change together with the sample format.
    u32(sampleRate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(data.size());
    wav.append(data);
    return wav;
}

int WriteDefaultSounds(const QString& folder) {
    // Pitch and length per slot, so each event is told apart by ear.
    struct Tone {
        double hz;
        int ms;
    };
    static const Tone tones[12] = {{523, 400}, {880, 1500}, {660, 150},  {440, 250}, {784, 120}, {988, 120},
                                   {330, 100}, {1175, 80},  {1047, 900}, {1568, 60}, {392, 400}, {1319, 200}};
    QDir().mkpath(folder);
    int written = 0;
    for (int i = 0; i < 12; ++i) {
        const QString path = QDir(folder).filePath(DefaultSoundFiles()[i]);
        if (QFile::exists(path)) continue;
        // The file appears under its name only on commit, so a write that fails leaves no partial
        // file for the exists test above to keep on the next run.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) continue;
        file.write(ToneWave(tones[i].hz, tones[i].ms));
        if (file.commit()) ++written;
    }
    return written;
}

int VolumeLevelToMillibels(int level) {
    // Level 10 gives 0, level 7 gives 0.3 x -5000 = -1500 and level 0 gives -5000. The clamps
    // matter only outside 0..10: level 12 would give +1000 and becomes 0.
    const double attenuation = (10 - level) / 10.0 * -5000.0;
    long value = std::lround(attenuation);
    if (value > 0) value = 0;
    if (value < -10000) value = -10000;
    return static_cast<int>(value);
}

void SetVolume(int sound, int level) {
    if (sound < 0 || sound >= kSoundSlotCount) return;
    SetSoundVolume(gSound.SoundBuffers[sound], VolumeLevelToMillibels(level));
}

// PlaySound does not look at SoundOn, so the flag alone would not silence what is already playing;
// that is why muting stops two sounds itself. The flag is changed before the change is raised, so
// listeners read the new value.
void ToggleMute() {
    if (Link().KeyPadVisible()) return;
    if (gSound.SoundOn) {
        gSound.SoundOn = false;
        View().ShowSpeaker(true);
        StopSound(gSound.SoundBuffers[kHitSound]);
        StopSound(gSound.SoundBuffers[kClockOnSound]);
        RaiseBoutChange({{BoutPart::Flags}, net_event::SoundMuted});
    } else {
        gSound.SoundOn = true;
        SetSpeakerMute(false);
        View().ShowSpeaker(false);
        RaiseBoutChange({BoutPart::Flags});
    }
}

}  // namespace kaq::engine
