/*
 * Copies the "Fence All 9" choice into the status record as 1 or 0 and back; on restore, a value
 * other than 1 means off.
 */
#include "core/settings_windows.h"

#include "core/status_record.h"

namespace kaq {

void SettingsWindows::CaptureStatus(StatusRecord& status) {
    status.FenceAll9 = format_.FenceAll9 ? 1 : 0;
}

void SettingsWindows::RestoreStatus(const StatusRecord& status) {
    format_.FenceAll9 = status.FenceAll9 == 1;
}

}  // namespace kaq
