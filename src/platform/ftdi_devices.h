#pragma once
#include <optional>

namespace kaq::platform {

// The FTDI USB devices attached: the hand-held remotes' receivers and the lamp repeater boards.
class FtdiDevices {
public:
    virtual ~FtdiDevices() = default;
    // How many are attached (any of the driver's usual product IDs); nullopt when the USB layer
    // cannot be asked (no permission, no USB at all).
    virtual std::optional<int> Count() = 0;
};

// The machine's FTDI devices through libftdi.
FtdiDevices& SystemFtdiDevices();

}  // namespace kaq::platform
