/*
 * Passes system queries and the master mute on to the platform layer; a mixer given to UseMixer
 * must outlive its use here.
 */
#include "core/os_services.h"

#include "platform/mixer.h"
#include "platform/system_info.h"

namespace kaq {

QString GetWindowsVersionName(int& major) {
    major = platform::OsMajorVersion();
    const QString name = platform::OsName();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

namespace {
platform::Mixer* gMixer = nullptr;
// Chosen anew on each call, so a mixer swapped after OpenMixer receives the CloseMixer.
platform::Mixer& CurrentMixer() {
    return gMixer ? *gMixer : platform::SystemMixer();
}
}  // namespace

void UseMixer(platform::Mixer* mixer) {
    gMixer = mixer;
}

bool OpenMixer(int device) {
    return CurrentMixer().Open(device);
}

bool SetSpeakerMute(bool muted) {
    return CurrentMixer().SetMute(muted);
}

void CloseMixer() {
    CurrentMixer().Close();
}

}  // namespace kaq
