#pragma once
#include <QString>

namespace kaq::platform {
class Mixer;
}

namespace kaq {

// The system's name and major version. The input code switches to serial-port devices only
// for the name "Win98", which this system never reports.
QString GetWindowsVersionName(int& major);

// The mixer's master mute, switched together with the program's own sounds.
// OpenMixer is false when there is no mixer; later calls then fail quietly.
bool OpenMixer(int device);
bool SetSpeakerMute(bool muted);
void CloseMixer();
// The mixer the three calls above use (the machine's by default; tests give a fake).
void UseMixer(platform::Mixer* mixer);

}  // namespace kaq
