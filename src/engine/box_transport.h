#pragma once
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scoreboard_view.h"

namespace kaq::platform {
class HidBus;
class HidDevice;
}  // namespace kaq::platform

// The scoring box: a USB HID device that streams the weapon lines as reports of
// (id, sequence, status, then port A / port B sample pairs, 0.5 ms apart).
namespace kaq::engine {

inline constexpr std::uint16_t kBoxVendorId = 0x04BC;
inline constexpr std::uint16_t kBoxProductId = 0xC001;
inline constexpr std::uint16_t kRelayVendorId = 0x16C0;
inline constexpr std::uint16_t kRelayProductId = 0x05DF;
// No report for this long, or two polls this far apart, and the link is not trusted.
inline constexpr int kLinkTimeoutMs = 1280;
// While no box is open the HID devices are scanned at most this often.
inline constexpr int kScanIntervalMs = 250;
// Reports taken in one poll; more waiting make BoxDataPending true.
inline constexpr int kMaxReportsPerPoll = 128;
// PrevReportSeq before the first report of an opening.
inline constexpr int kNoReportYet = 256;

struct BoxLinkState {
    bool ScoringBoxOpen = false;
    std::unique_ptr<platform::HidDevice> BoxDevice;
    int InputReportLength = 0;         // length of the last report
    int ReportSeq = 0;                 // sequence byte of the report last read
    int PrevReportSeq = kNoReportYet;  // -1 stands for 255
    int SampleCount = 0;
    std::vector<std::uint8_t> PortASamples;
    std::vector<std::uint8_t> PortBSamples;
    long LostFrameCount = -1;  // gaps since the last opening; the first is tolerated
    long NakCount = 0;         // polls made while the box was not open
    std::optional<std::int64_t> LastPollMs;
    std::int64_t LastReportMs = 0;  // last report (or the opening)
    std::optional<std::int64_t> LastScanMs;
    long AvgPollTime = 0;       // mean poll interval over 600 polls, 10 µs units
    long MalformedReports = 0;  // reports too short to hold a sequence and status
    bool MoreReportsWaiting = false;
    int ReadWaitMs = 0;  // how long the first read of a poll may wait
    // Shared with the repeater writes still queued when a scan closes the boards.
    std::vector<std::shared_ptr<platform::HidDevice>> RelayBoardHandles;
    LinkColour ConfigColour = LinkColour::Red;  // cmdConfig
    LinkColour AboutColour = LinkColour::Red;   // frmConfig.cmdAbout

    platform::HidBus* Bus = nullptr;  // the machine's when null

    // Poll-rate statistics.
    int PollRateCount = 0;
    std::int64_t PollRateStart = 0;
    // The next report is the first of this opening: no gap to test.
    bool SequenceKnown = false;

    int RelayBoardCount() const { return static_cast<int>(RelayBoardHandles.size()); }
};

BoxLinkState& BoxLink();

// The HID devices scanned; the machine's when null (tests put a fake here).
void SetHidBus(platform::HidBus* bus);

// One scoring cycle: read the box (each report's samples go to ProcessSamples as it is read,
// unless the box is switched off), then the bout clock's tick (UpdateClock). Never waits longer
// than ReadWaitMs.
void PollBoxAndClock();
// One poll of the box with the link watchdog, the lost-report accounting and the no-box clock.
void ReadScoringBox();
// While the box is switched off the sample clock runs on the millisecond clock, two samples a
// millisecond: brings it up to now. An idle loop may sleep long between polls, so the clock's
// start catches it up before reading it. With the box in use it counts the box's samples and
// nothing is done here.
void CatchUpSampleClock();
// Scans the HID devices: opens the first scoring box (others are left alone) and every relay
// board. True when a box was opened.
bool OpenScoringDevice();
void CloseScoringDevice();
// Splits one report into ReportSeq, PrevReportSeq and the sample arrays. False (nothing
// changed) for a report shorter than three bytes.
bool ParseReport(const std::uint8_t* report, int length);
void TrackPollRate(std::int64_t now);
// The About window with the link counters, while the clock is halted.
void ShowLinkStats();
// The operator ticks or unticks "Interface Disabled".
void SetNoBox(bool ticked);
// Reports were left for the next poll: the main loop should not idle.
bool BoxDataPending();
// The open box wakes the loop when a report comes (its device has a descriptor to watch), so
// the loop need not poll it every millisecond.
bool BoxWakesLoop();
// Closes the box and relay boards and forgets the link (shutdown, tests).
void ResetBoxLink();

// The program was started with the box switched off ("--no-box").
bool NoBoxRequested(const QStringList& args);

}  // namespace kaq::engine
