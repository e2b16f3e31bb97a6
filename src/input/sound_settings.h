#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/settings_files.h"

// What the sound, repeater and replay settings screen sets, as plain operations over the live
// settings (the sound slots, the parallel-port repeater, Auto Mute and the replay output) and
// sounds.kaq, which holds them between runs. The screen is a view over these.
namespace kaq::input {

inline const QString kSoundSettingsFileName = QStringLiteral("sounds.kaq");
inline constexpr int kReplayComPorts = 64;
inline constexpr int kFirstReplayUdpPort = 50101;
inline constexpr int kReplayUdpChoices = 128;
inline constexpr int kMaxVolumeLevel = 10;

// The UDP-port check: a whole number 49152..65023 other than 50100 (the tournament link's).
std::optional<int> AcceptedReplayUdpPort(const QString& text);
// An LPT address written in hexadecimal that is one of `machinePorts`.
std::optional<std::uint16_t> AcceptedLptPort(const QString& text, const std::vector<std::uint16_t>& machinePorts);
// The COM port of the box's text ("3", or "3  ttyUSB2" as the list shows it): 1..64.
std::optional<int> ComPortOf(const QString& text);
// A volume level 0..10.
std::optional<int> VolumeLevelOf(const QString& text);

// The serial port that stands for COM n (the n-th of the machine's sorted list); empty when the
// machine has no such port.
QString ReplayPortLocation(int comPort);
// The replay feed sends on this port: the remote and repeater probe leaves it alone.
bool SerialPortInUse(const QString& location);

// The sound of `slot` becomes the file `fileName` of the sounds folder; the slot's old sound is
// freed.
void ChooseSlotSound(int slot, const QString& fileName);
// A parallel-port address for the repeater; false, and nothing changed, for anything but a
// port of the machine. With the repeater on, the new port's lamps go dark.
bool SetLptPort(const QString& text);
// The repeater's lamps switched on or off as a whole (the port's own lamps stay as they are).
void SetLptRepeaterOn(bool on);

// What start-up read of sounds.kaq that the screen holds: Auto Mute and the replay output
// (the UDP port through its check). Without the file the settings stay as they are.
void ApplySoundScreenSettings();

// The settings as they stand, as sounds.kaq holds them.
SoundSettingsFile CurrentSoundSettings();
// Writes sounds.kaq in the sounds folder, replacing it whole; a failure is told by a toast.
bool SaveSoundSettings();

}  // namespace kaq::input
