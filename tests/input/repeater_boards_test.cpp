/*
 * Drives the code for the USB lamp repeaters against fake FTDI and HID devices that record how
 * they are opened, set up, written to and closed. A lamp string is cut in two: the first four
 * characters go to the relay boards, the rest to the IO8. The first test checks the cut and the
 * bytes made from it without a device; the others plug fakes, run a scan and compare the
 * recordings. Writes are carried out by a device thread, so a test waits for it, or closes the
 * devices, before reading what was written.
 */
#include <QLabel>

#include "engine/bout_data.h"
#include "engine/repeater_output.h"
#include "engine/touch_decision.h"
#include "input/devices_fixture.h"
#include "input/input_provider.h"
#include "input/repeater_boards.h"
#include "input/serial_remotes.h"
#include "platform/ftdi_devices.h"

namespace kaq::input::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using kaq::test::FakeFtdiDeviceState;

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Keeps the order of the list, so a comparison with a board's recording checks order and number as
// well as content.
std::vector<Bytes> Reports(std::initializer_list<std::pair<int, bool>> relays) {
    std::vector<Bytes> out;
    for (const auto& [relay, on] : relays) {
        const auto r = RelayFeatureReport(relay, on);
        out.emplace_back(r.begin(), r.end());
    }
    return out;
}

TEST(RepeaterBytes, EachBoardKindGetsItsPartOfTheLampString) {
    // The mask counts from the left of the relay part, while relays are numbered from its right.
    // In "4E2Q" the E is character 1 and the Q character 3, counted from 0, which sets bits 1 and
    // 3, 0x0A, yet they are relays 3 and 1.
    struct Case {
        std::string lights;
        std::string relay, io;
        std::uint8_t ft245rMask;
        std::array<bool, 4> relays;  // 1..4
    } cases[] = {
        {"4321IUYTREW", "4321", "IUYTREW", 0x00, {false, false, false, false}},
        // Left valid and right off-target lit, horn on.
        {"4E2QI7Y5RE2", "4E2Q", "I7Y5RE2", 0x0A, {true, false, true, false}},
        {"REWQ8765432", "REWQ", "8765432", 0x0F, {true, true, true, true}},
        {"R321IUYTREW", "R321", "IUYTREW", 0x01, {false, false, false, true}},
        // A short string leaves what it lacks dark.
        {"4E", "4E", "", 0x02, {false, false, true, false}},
        {"", "", "", 0x00, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RelayPart(c.lights), c.relay) << c.lights;
        EXPECT_EQ(IoPart(c.lights), c.io) << c.lights;
        EXPECT_EQ(Ft245rBytes(c.relay), Bytes({0xFF, 0x00, c.ft245rMask})) << c.lights;
        for (int relay = 1; relay <= 4; ++relay)
            EXPECT_EQ(RelayLit(c.relay, relay), c.relays[static_cast<std::size_t>(relay - 1)]) << c.lights << relay;
    }
    // Nine bytes whatever the relay; the second tells on from off, the third is the relay's number
    // counted from 1.
    EXPECT_EQ(RelayFeatureReport(3, true), (std::array<std::uint8_t, 9>{0, 0xFF, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RelayFeatureReport(1, false), (std::array<std::uint8_t, 9>{0, 0xFD, 1, 0, 0, 0, 0, 0, 0}));
}

class RepeaterScanTest : public DevicesTest {};

TEST_F(RepeaterScanTest, TheScanOpensOurDevicesInBusOrderWithTheirSettings) {
    auto ior4 = ftdi.Plug(kIor4Description);
    auto other = ftdi.Plug("Some Other Board");
    auto receiver = ftdi.Plug(kReceiverDescription);
    auto unreadable = ftdi.Plug(std::nullopt);
    auto io8 = ftdi.Plug(kIo8Description);
    auto ft245r = ftdi.Plug(kFt245rDescription);
    auto refused = ftdi.Plug(kIo8Description, false);
    Scan();

    // The recordings are compared whole, so the order is part of the check: the speed first, for
    // the FT245R then the bit mode, and these four last.
    const std::vector<std::string> common = {"8N1", "no flow", "event 7E on", "error 00 off"};
    auto with = [&](std::vector<std::string> first) {
        first.insert(first.end(), common.begin(), common.end());
        return first;
    };
    EXPECT_EQ(ior4->settings, with({"baud 9600"}));
    EXPECT_EQ(receiver->settings, with({"baud 9600"}));
    EXPECT_EQ(io8->settings, with({"baud 115200"}));
    EXPECT_EQ(ft245r->settings, with({"baud 9600", "bitmode FF FF"}));
    EXPECT_EQ(other->opens, 0) << "someone else's device is left alone";
    EXPECT_EQ(unreadable->opens, 0);
    EXPECT_EQ(refused->liveHandles, 0);

    EXPECT_EQ(RemoteReceiverCount(), 1);
    // The receiver is counted apart and the refused second IO8 is left out, hence three.
    EXPECT_EQ(Ftdi().UsbRepeaterKinds,
              std::vector<std::string>({kIor4Description, kIo8Description, kFt245rDescription}));
    EXPECT_EQ(RemoteSettingsWindow()->findChild<QLabel*>("lblNumRemotes")->text(), "1");
    EXPECT_EQ(Captions().RepeaterFound, "3");
}

TEST_F(RepeaterScanTest, ADeviceThatRefusesItsSpeedOrBitModeIsNotKept) {
    auto slow = ftdi.Plug(kIor4Description);
    slow->baudTaken = false;
    auto noBitMode = ftdi.Plug(kFt245rDescription);
    noBitMode->bitModeTaken = false;
    // A refused bit mode drops an FT245R, a refused speed does not, so of the three boards just
    // this one is kept.
    auto bitModeDecides = ftdi.Plug(kFt245rDescription);
    bitModeDecides->baudTaken = false;
    Scan();
    WaitForDeviceThread();
    EXPECT_EQ(slow->liveHandles, 0);
    EXPECT_EQ(noBitMode->liveHandles, 0);
    EXPECT_EQ(bitModeDecides->liveHandles, 1);
    EXPECT_EQ(UsbRepeaterCount(), 1);
}

TEST_F(RepeaterScanTest, TwoBoardsWithOneDescriptionAreTwoDevicesOpenedOnceEach) {
    auto first = ftdi.Plug(kIo8Description);
    auto second = ftdi.Plug(kIo8Description);
    Scan();
    // The shared description cannot tell the two apart: opening by it could reach the first board
    // twice and the second not at all.
    EXPECT_EQ(first->opens, 1);
    EXPECT_EQ(second->opens, 1);
    WriteRelayRepeaters("4E2QI7Y5RE2");
    WaitForDeviceThread();
    EXPECT_EQ(first->writes, std::vector<Bytes>({Text("I7Y5RE2")}));
    EXPECT_EQ(second->writes, std::vector<Bytes>({Text("I7Y5RE2")}));
}

TEST_F(RepeaterScanTest, WithoutAUsbLayerThereAreNoDevicesAndNothingFails) {
    ftdi.Plug(kReceiverDescription);
    ftdi.usable = false;
    Scan();
    EXPECT_EQ(RemoteReceiverCount(), 0);
    EXPECT_EQ(UsbRepeaterCount(), 0);
    PollInput();
    WriteRelayRepeaters("4E2QI7Y5RE2");
    EXPECT_FALSE(RemoteSettingsWindow()->RescanIfDeviceCountChanged()) << "the count cannot be asked";
}

TEST_F(RepeaterScanTest, EveryRescanClosesTheBoardsAndOpensThemAnew) {
    auto ior4 = ftdi.Plug(kIor4Description);
    Scan();
    Scan();
    WaitForDeviceThread();
    EXPECT_EQ(ior4->opens, 2);
    EXPECT_EQ(ior4->liveHandles, 1);
    // A scan asked for while one runs runs once more afterwards.
    ScanDevices();
    // This request and the next fold into one rerun: 2 opens so far, 1 by the scan under way and 1
    // by the rerun make the 4 below.
    ScanDevices();
    ScanDevices();
    FinishDeviceScan();
    EXPECT_EQ(ior4->opens, 4);
    EXPECT_EQ(ior4->liveHandles, 1);
}

TEST_F(RepeaterScanTest, ALampChangeReachesEveryBoardInOrderAndOnlyWhenItChanged) {
    auto ior4 = ftdi.Plug(kIor4Description);
    auto ft245r = ftdi.Plug(kFt245rDescription);
    auto io8 = ftdi.Plug(kIo8Description);
    auto board1 = hid.Plug(engine::kRelayVendorId, engine::kRelayProductId);
    auto board2 = hid.Plug(engine::kRelayVendorId, engine::kRelayProductId);
    OpenRelayBoards();
    Scan();
    EXPECT_EQ(Captions().RepeaterFound, "5") << "USB repeaters and relay boards together";
    // The scan's own lamp write must have landed before the recordings are emptied, or it could
    // turn up among the writes checked below.
    WaitForDeviceThread();
    for (auto* d : {ior4.get(), ft245r.get(), io8.get()}) d->writes.clear();
    board1->features.clear();
    board2->features.clear();

    // The engine writes only when the string changes: the lamps as they stand went out at
    // the scan's end, so this lamp change is the first write.
    auto& lamps = engine::Lamps();
    lamps.LampLeftValid = true;
    lamps.LampRightOffTarget = true;
    engine::SoundModule().SoundOn = true;
    // The engine reaches the boards through the installed OperatorInput, so the real one takes the
    // fixture's place for these two calls.
    InstallInputProvider();
    engine::UpdateRepeaterLights();
    // The lamps are as before, so this call must add no write; each recording below holds one
    // change.
    engine::UpdateRepeaterLights();
    Provider<OperatorInput>::Install(&input);
    WaitForDeviceThread();

    EXPECT_EQ(ior4->writes, std::vector<Bytes>({Text("4E2Q")}));
    EXPECT_EQ(ft245r->writes, std::vector<Bytes>({{0xFF, 0x00, 0x0A}}));
    EXPECT_EQ(io8->writes, std::vector<Bytes>({Text("I7Y5RE2")}));
    // From "4E2Q": relays 1 and 3 on, 2 and 4 off, one report each in rising order, the dark ones
    // included.
    const auto reports = Reports({{1, true}, {2, false}, {3, true}, {4, false}});
    EXPECT_EQ(board1->features, reports);
    EXPECT_EQ(board2->features, reports);
}

TEST_F(RepeaterScanTest, TheShutdownClosesTheBoardsAfterTheirLastWrite) {
    auto ior4 = ftdi.Plug(kIor4Description);
    auto rx = ftdi.Plug(kReceiverDescription);
    Scan();
    WaitForDeviceThread();
    ior4->writes.clear();
    InstallInputProvider();
    Input().WriteRelayRepeaters("4321IUYTREW");
    // No wait for the device thread here: closing must itself let the write asked for before it go
    // out, and only then give up the handles.
    Input().CloseFTDIDevices();
    Provider<OperatorInput>::Install(&input);
    EXPECT_EQ(ior4->writes, std::vector<Bytes>({Text("4321")}));
    EXPECT_EQ(ior4->liveHandles, 0);
    EXPECT_EQ(rx->liveHandles, 0);
}

}  // namespace
}  // namespace kaq::input::test
