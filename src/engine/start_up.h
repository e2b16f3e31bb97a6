#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <array>

#include "core/settings_files.h"

// The start-up sequence and the settings files it reads from the data folder.
namespace kaq::engine {

// What start-up read, for the windows that show it and the Parts that use it later.
struct StartUpFileState {
    bool SoundFileLoaded = false;   // sounds.kaq was found and read
    bool ConfigFileLoaded = false;  // defaults.kaq was read
    int SoundCount = kSoundSlots;
    std::array<QString, kSoundSlots> SoundFiles;  // the chosen file of each slot
    int WavFileCount = 0;                         // sound files found in the sounds folder (at most 100)
    QStringList WavFiles;                         // their names, as the slot lists offer them
    int StartVolumeLevel = 7;                     // 0..10
    SoundSettingsFile SoundSettings;              // the rest of sounds.kaq (auto mute, replay ...)
    QStringList StripNames;                       // the named strips of StripNames.kaq
    QStringList StripChoices;                     // 1..127, A1..Z4, then the named strips
    FtpDefaultsFile PictureSource;                // FtpDefaults.kaq
    // The choice lists of the weapon-parameter window, by control name; filled afresh on every
    // run of the start-up, so a second run does not list every entry twice.
    QMap<QString, QStringList> ChoiceLists;
    QStringList DoubleStripPorts;  // "50110" .. "50140"
};

StartUpFileState& StartUpFiles();

// Turns a freshly started program into a working scoreboard: start values, data folder,
// settings files, hidden windows of later subsystems, weapon timings and the clock, then the
// saved status of the last run (with its crash-recovery snapshot). Runs again on a factory reset.
void StartUp();

// The start-up's reading steps, in the order StartUp calls them.
void LoadAccessPasswordDigest();
void LoadSoundSettings();
void LoadStripNames();
void LoadPictureSourceSettings();
void FillStripLists();
void LoadStartUpDefaults();

}  // namespace kaq::engine
