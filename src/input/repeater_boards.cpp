/*
 * Turns one lamp string into the bytes each kind of repeater board takes and sends them out.
 * WriteRelayRepeaters cuts the string into its two parts, prepares the USB writes on the calling
 * thread and hands them to the device thread as a single job that owns copies of what it needs.
 * Wherever the relay part is decoded here, a character that is not a digit counts as lit.
 */
#include "input/repeater_boards.h"

#include <memory>
#include <utility>

#include "engine/box_transport.h"
#include "input/device_thread.h"
#include "input/ftdi_remotes.h"
#include "input/serial_remotes.h"
#include "platform/ftdi_devices.h"
#include "platform/hid.h"

namespace kaq::input {
namespace {

constexpr int kRelays = 4;
constexpr std::size_t kIoFrom = 4;
constexpr std::size_t kIoLength = 8;  // up to character 12: the 7 there are

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string RelayPart(const std::string& lights) {
    return lights.substr(0, kRelays);
}

// The size check is needed because substr throws when its start lies past the end. Four characters
// or fewer give an empty part, and the eight-channel boards are then skipped.
std::string IoPart(const std::string& lights) {
    return lights.size() > kIoFrom ? lights.substr(kIoFrom, kIoLength) : std::string();
}

bool RelayLit(const std::string& relayPart, int relay) {
    // Relays 4..1 are characters 1..4; a character that is missing leaves the relay dark.
    const std::size_t at = static_cast<std::size_t>(kRelays - relay);
    // Relay 1 reads index 3 and relay 4 index 0. For a relay above 4 the unsigned index wraps to a
    // huge value, but the range test has already answered false.
    return relay >= 1 && relay <= kRelays && at < relayPart.size() && !IsDigit(relayPart[at]);
}

// Character j sets bit j, so "A00B" sets bits 0 and 3 and gives 0xFF, 0x00, 0x09.
std::vector<std::uint8_t> Ft245rBytes(const std::string& relayPart) {
    std::uint8_t mask = 0;
    for (std::size_t j = 0; j < kRelays && j < relayPart.size(); ++j)
        if (!IsDigit(relayPart[j])) mask |= static_cast<std::uint8_t>(1u << j);
    return {0xFF, 0x00, mask};
}

std::array<std::uint8_t, kRelayReportSize> RelayFeatureReport(int relay, bool on) {
    return {0, static_cast<std::uint8_t>(on ? 0xFF : 0xFD), static_cast<std::uint8_t>(relay), 0, 0, 0, 0, 0, 0};
}

void WriteRelayRepeaters(const std::string& lights) {
    const std::string relayPart = RelayPart(lights);
    const std::string ioPart = IoPart(lights);

    struct FtdiWrite {
        std::shared_ptr<platform::FtdiDevice> Board;
        std::vector<std::uint8_t> Bytes;
    };
    std::vector<FtdiWrite> ftdi;
    const FtdiState& usb = Ftdi();
    for (std::size_t i = 0; i < usb.UsbRepeaterHandles.size(); ++i) {
        // The kinds run parallel to the handles, so both lists must keep the same length and
        // order. A kind that matches no branch leaves the bytes empty and its board is skipped.
        const std::string& kind = usb.UsbRepeaterKinds[i];
        std::vector<std::uint8_t> bytes;
        if (kind == kIor4Description)
            bytes.assign(relayPart.begin(), relayPart.end());
        else if (kind == kFt245rDescription)
            bytes = Ft245rBytes(relayPart);
        else if (kind == kIo8Description)
            bytes.assign(ioPart.begin(), ioPart.end());
        if (!bytes.empty()) ftdi.push_back({usb.UsbRepeaterHandles[i], std::move(bytes)});
    }
    // The relay boards are the scoring box's: opened by its scan, written here.
    std::vector<std::shared_ptr<platform::HidDevice>> relayBoards = engine::BoxLink().RelayBoardHandles;
    std::array<bool, kRelays> lit{};
    for (int relay = 1; relay <= kRelays; ++relay)
        lit[static_cast<std::size_t>(relay - 1)] = RelayLit(relayPart, relay);

    // The job shares ownership of the boards and holds its own bytes, so a device dropped from the
    // shared lists in the meantime stays alive until the job is done.
    if (!ftdi.empty() || !relayBoards.empty()) {
        // Nothing a board answers is looked at: one that has gone just stops following.
        RunOnDeviceThread([ftdi = std::move(ftdi), relayBoards = std::move(relayBoards), lit] {
            for (const FtdiWrite& w : ftdi) w.Board->Write(w.Bytes.data(), w.Bytes.size());
            for (const auto& board : relayBoards)
                for (int relay = 1; relay <= kRelays; ++relay) {
                    const auto report = RelayFeatureReport(relay, lit[static_cast<std::size_t>(relay - 1)]);
                    board->SetFeature(report.data(), report.size());
                }
        });
    }
    // Takes the whole string, and runs even when there is no USB board.
    WriteSerialRepeater(lights);
}

}  // namespace kaq::input
