#include "platform/ftdi_devices.h"

#include <ftdi.h>

namespace kaq::platform {
namespace {

class LibFtdiDevices final : public FtdiDevices {
public:
    std::optional<int> Count() override {
        ftdi_context* ctx = ftdi_new();
        if (!ctx) return std::nullopt;
        ftdi_device_list* list = nullptr;
        // Vendor and product 0 ask for every FTDI device with one of the standard product IDs.
        const int found = ftdi_usb_find_all(ctx, &list, 0, 0);
        if (list) ftdi_list_free(&list);
        ftdi_free(ctx);
        if (found < 0) return std::nullopt;
        return found;
    }
};

}  // namespace

FtdiDevices& SystemFtdiDevices() {
    static LibFtdiDevices devices;
    return devices;
}

}  // namespace kaq::platform
