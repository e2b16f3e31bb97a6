#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kaq::platform {

// One FTDI device opened through the driver: a remote receiver or a lamp repeater board. The
// setters say whether the device took the setting.
class FtdiDevice {
public:
    virtual ~FtdiDevice() = default;
    virtual bool SetBaudRate(int baud) = 0;
    // The FT245R drives its eight data lines directly in bit mode.
    virtual bool SetBitMode(std::uint8_t mask, std::uint8_t mode) = 0;
    // 8 data bits, 1 stop bit, no parity.
    virtual bool SetLine8N1() = 0;
    virtual bool SetNoFlowControl() = 0;
    // The event character flushes what came so far at once; the error character stays off.
    virtual bool SetEventCharacter(std::uint8_t character, bool enabled) = 0;
    virtual bool SetErrorCharacter(std::uint8_t character, bool enabled) = 0;
    // Bytes received and not read yet; -1 once the device has gone (unplugged, failed).
    // Never waits.
    virtual int QueuedBytes() = 0;
    // Takes up to `size` received bytes; the count taken, -1 once the device has gone. Never
    // waits.
    virtual int Read(std::uint8_t* buffer, std::size_t size) = 0;
    // Sends the bytes; false when the device refused them. Blocks for the transfer (about a
    // millisecond), so the program writes from its device thread only.
    virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
};

// The FTDI USB devices attached: the hand-held remotes' receivers and the lamp repeater boards.
// Without the USB layer (no permission, no USB at all) there are simply none.
class FtdiDevices {
public:
    virtual ~FtdiDevices() = default;
    // How many are attached (any of the driver's usual product IDs); nullopt when the USB layer
    // cannot be asked (no permission, no USB at all).
    virtual std::optional<int> Count() = 0;
    // The attached devices in bus order, by their product description (the text the board
    // reports, e.g. "FT232R USB UART"); an entry is nullopt when its description cannot be
    // read. nullopt when the USB layer cannot be asked. Open takes positions in this list.
    virtual std::optional<std::vector<std::optional<std::string>>> List() = 0;
    // Opens the device at `position` of the last List, so two boards with the same
    // description are two devices; nullptr when it cannot be opened (gone, in use, no
    // permission).
    virtual std::unique_ptr<FtdiDevice> Open(int position) = 0;
};

// The machine's FTDI devices through libftdi.
FtdiDevices& SystemFtdiDevices();

}  // namespace kaq::platform
