/*
 * Keeps a borrowed, replaceable pointer to the FTDI device source, never deleted here; while it is
 * null, the system's own devices answer.
 */
#include "input/remote_devices.h"

#include "platform/ftdi_devices.h"

namespace kaq::input {
namespace {

platform::FtdiDevices* gDevices = nullptr;

}  // namespace

void UseFtdiDevices(platform::FtdiDevices* devices) {
    gDevices = devices;
}

platform::FtdiDevices& FtdiDevicesInUse() {
    return gDevices ? *gDevices : platform::SystemFtdiDevices();
}

void ScanDevices() {}

}  // namespace kaq::input
