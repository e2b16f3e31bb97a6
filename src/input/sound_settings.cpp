/*
 * Turns the text of the settings screen into checked values, applies them to the live sound,
 * repeater and replay state, and carries that state to and from sounds.kaq. The parsers return an
 * empty optional for text they refuse, so a caller can keep its old value. The setters write
 * straight into the state of the engine, and saving gathers a fresh snapshot from there and from
 * the replay feed. The serial probe also asks here which port it has to leave alone.
 */
#include "input/sound_settings.h"

#include "core/data_folder.h"
#include "core/message_box.h"
#include "core/state_file.h"
#include "engine/parallel_port.h"
#include "engine/repeater_output.h"
#include "engine/sounds.h"
#include "engine/start_up.h"
#include "input/remote_devices.h"
#include "input/replay_feed.h"
#include "platform/lamp_port.h"
#include "platform/serial_ports.h"

namespace kaq::input {
namespace {

// Callers append the file name directly, so a path set in SoundsPath has to end with its
// separator.
QString SoundsFolder() {
    return Paths().SoundsPath.isEmpty() ? SoundsFolderPath() : Paths().SoundsPath;
}

// Spaces at either end are dropped; empty text, stray letters or a number too big for an int give
// nullopt, not 0.
std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::optional<int> AcceptedReplayUdpPort(const QString& text) {
    const auto n = WholeNumber(text);
    if (!n || !ReplayUdpPortAccepted(*n)) return std::nullopt;
    return n;
}

std::optional<std::uint16_t> AcceptedLptPort(const QString& text, const std::vector<std::uint16_t>& machinePorts) {
    const auto port = ParseHexPort(text);
    if (!port || std::find(machinePorts.begin(), machinePorts.end(), *port) == machinePorts.end()) return std::nullopt;
    return port;
}

std::optional<int> ComPortOf(const QString& text) {
    // Only the first word counts: "3  ttyUSB2" gives "3", and leading spaces are skipped as empty
    // sections.
    const auto n = WholeNumber(text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
    if (!n || *n < 1 || *n > kReplayComPorts) return std::nullopt;
    return n;
}

std::optional<int> VolumeLevelOf(const QString& text) {
    const auto n = WholeNumber(text);
    if (!n || *n < 0 || *n > kMaxVolumeLevel) return std::nullopt;
    return n;
}

QString ReplayPortLocation(int comPort) {
    // Listed anew at each call, so COM n can mean another device once a port is plugged in or
    // pulled.
    const auto ports = SerialPortsInUse().List();
    if (comPort < 1 || comPort > static_cast<int>(ports.size())) return {};
    return ports[static_cast<std::size_t>(comPort - 1)].Location;
}

bool SerialPortInUse(const QString& location) {
    const ReplaySettings& replay = Replay();
    // A COM number without a port gives an empty location; the isEmpty test keeps a port with no
    // location from matching it.
    return replay.On && replay.UseSerial && !location.isEmpty() && location == ReplayPortLocation(replay.ComPort);
}

void ChooseSlotSound(int slot, const QString& fileName) {
    if (slot < 0 || slot >= kSoundSlots) return;
    engine::StartUpFiles().SoundFiles[static_cast<std::size_t>(slot)] = fileName;
    // Loading frees what the slot held and gives the new sound the default volume.
    engine::LoadSlotSound(slot, SoundsFolder() + fileName);
}

bool SetLptPort(const QString& text) {
    const auto port = AcceptedLptPort(text, engine::LampPortInUse().Addresses());
    if (!port) return false;
    engine::RepeaterPortSettings& ports = engine::RepeaterPorts();
    ports.LptPort = *port;
    if (ports.UseLptRepeater) engine::Out32(ports.LptPort, 0);
    return true;
}

void SetLptRepeaterOn(bool on) {
    engine::RepeaterPorts().UseLptRepeater = on;
}

void ApplySoundScreenSettings() {
    const engine::StartUpFileState& st = engine::StartUpFiles();
    if (!st.SoundFileLoaded) return;
    const SoundSettingsFile& file = st.SoundSettings;
    // A file without this entry leaves the tick alone; a value other than 1 clears it.
    if (file.AutoMute) engine::SoundModule().AutoMuteTicked = *file.AutoMute == 1;
    ApplyReplaySettings(file);
}

SoundSettingsFile CurrentSoundSettings() {
    const engine::StartUpFileState& st = engine::StartUpFiles();
    const ReplaySettings& replay = Replay();
    SoundSettingsFile file;
    file.SoundCount = kSoundSlots;
    file.SoundFiles = st.SoundFiles;
    file.VolumeLevel = engine::SoundModule().DefaultVolumeLevel;
    file.AutoMute = engine::SoundModule().AutoMuteTicked ? 1 : 0;
    file.LptPort = engine::RepeaterPorts().LptPort;
    file.ReplayComPort = replay.ComPort;
    file.ReplayOn = replay.On ? 1 : 0;
    // Both flags come from the one UseSerial, so exactly one of them is true.
    file.ReplayUseCommPort = replay.UseSerial;
    file.ReplayUseUdp = !replay.UseSerial;
    file.ReplayUdpPort = replay.UdpPort;
    return file;
}

bool SaveSoundSettings() {
    QString error;
    if (ReplaceFile(SoundsFolder() + kSoundSettingsFileName, WriteSoundSettings(CurrentSoundSettings()), &error))
        return true;
    ShowToast(QStringLiteral("The sound settings could not be saved (") + error + QStringLiteral(")."), true, 0,
              QStringLiteral("Sound Configuration"));
    return false;
}

}  // namespace kaq::input
