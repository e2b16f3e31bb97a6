#include "engine/box_transport.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <memory>

#include "core/about.h"
#include "core/kaq_state.h"
#include "core/main_loop.h"
#include "core/ms_timer.h"
#include "core/operator_input.h"
#include "core/reset_all.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/sample_processing.h"
#include "engine/time_defaults.h"
#include "platform/hid.h"
#include "platform/process_priority.h"

namespace kaq::engine {
namespace {

BoxLinkState gLink;
// Wakes the loop as soon as the open box has a report waiting. It disarms itself when it fires,
// so an event loop other than the main loop's cannot spin on it, and each read arms it again.
std::unique_ptr<QSocketNotifier> gReportWake;

// Room for any full-speed HID report.
constexpr std::size_t kReportBufferSize = 1024;
// Sample pairs handed on while the box is closed (all lines quiet).
constexpr int kIdleSampleCount = 20;

platform::HidBus& Bus() {
    return gLink.Bus ? *gLink.Bus : platform::SystemHidBus();
}

bool BoxSwitchedOff() {
    return TimeDefaults().NoBox;
}

void ShowColour(LinkColour colour, bool alsoAbout) {
    gLink.ConfigColour = colour;
    if (alsoAbout) gLink.AboutColour = colour;
    View().ShowLinkColour(colour, alsoAbout);
}

void LoseLink(LinkColour colour) {
    CloseScoringDevice();
    gLink.ScoringBoxOpen = false;
    ShowColour(colour, true);
}

void WatchBox() {
    gReportWake.reset();
    const int fd = gLink.BoxDevice ? gLink.BoxDevice->ReadyFd() : -1;
    if (fd < 0 || !QCoreApplication::instance()) return;
    gReportWake = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(gReportWake.get(), &QSocketNotifier::activated, [] { gReportWake->setEnabled(false); });
}

void CloseRelayBoards() {
    gLink.RelayBoardHandles.clear();
}

// One report: sequence accounting first, so the time of lost reports counts before the
// samples of this one are timed.
void HandleReport(const std::uint8_t* report, int length) {
    if (!ParseReport(report, length)) {
        ++gLink.MalformedReports;
        return;
    }
    const int seq = gLink.ReportSeq;
    const int prev = gLink.PrevReportSeq;
    if (prev != kNoReportYet && seq != prev + 1) {
        if (View().ScoreboardFocused()) ++gLink.LostFrameCount;
        int gap = seq - (prev + 1);
        if (gap < 0) gap += 256;
        if (gLink.ScoringBoxOpen) Clock().SampleClock += std::int64_t(gLink.SampleCount) * gap;
    }
    if (gLink.LostFrameCount > 0) {
        // Reports keep going missing: start again with a fresh opening.
        LoseLink(LinkColour::Blue);
        return;
    }
    if (gLink.SampleCount > 0) ProcessSamples(gLink.PortASamples.data(), gLink.PortBSamples.data(), gLink.SampleCount);
}

void ReadDeviceReports(std::int64_t now) {
    std::array<std::uint8_t, kReportBufferSize> buffer{};
    bool gotReport = false;
    int taken = 0;
    gLink.MoreReportsWaiting = false;
    while (gLink.ScoringBoxOpen && gLink.BoxDevice) {
        if (taken == kMaxReportsPerPoll) {
            gLink.MoreReportsWaiting = true;
            break;
        }
        const int n = gLink.BoxDevice->ReadReport(buffer.data(), buffer.size(), taken == 0 ? gLink.ReadWaitMs : 0);
        if (n < 0) {  // unplugged or failed
            LoseLink(LinkColour::Red);
            return;
        }
        if (n == 0) break;
        ++taken;
        gotReport = true;
        gLink.LastReportMs = now;
        HandleReport(buffer.data(), n);
    }
    if (gLink.ScoringBoxOpen && !gotReport && now - gLink.LastReportMs > kLinkTimeoutMs)
        LoseLink(LinkColour::Red);  // the box has gone quiet
    if (gReportWake) gReportWake->setEnabled(true);
}

void PollScoringDevice(std::int64_t now) {
    if (!gLink.ScoringBoxOpen) {
        // A scan walks every HID device: not on every pass of a 1 ms loop.
        if (gLink.LastScanMs && now - *gLink.LastScanMs < kScanIntervalMs) return;
        gLink.LastScanMs = now;
        gLink.ScoringBoxOpen = OpenScoringDevice();
        if (gLink.ScoringBoxOpen) gLink.LastReportMs = now;
        // Closed for lost reports and not back yet: the scan's red must not hide why.
        if (!gLink.ScoringBoxOpen && gLink.LostFrameCount > 0) ShowColour(LinkColour::Blue, true);
    }
    if (gLink.ScoringBoxOpen) ReadDeviceReports(now);
}

}  // namespace

BoxLinkState& BoxLink() {
    return gLink;
}

void SetHidBus(platform::HidBus* bus) {
    gLink.Bus = bus;
}

void PollBoxAndClock() {
    ReadScoringBox();
    UpdateClock();
}

void ReadScoringBox() {
    const std::int64_t now = GetMsTimer();
    gLink.MoreReportsWaiting = false;
    if (BoxSwitchedOff()) {
        CatchUpSampleClock();
        return;
    }

    const bool late = gLink.LastPollMs && now - *gLink.LastPollMs > kLinkTimeoutMs;
    gLink.LastPollMs = now;
    TrackPollRate(now);
    if (late) {
        // Too long since the last poll for the queued reports to be trusted: reopen next time.
        LoseLink(LinkColour::Red);
    } else {
        PollScoringDevice(now);
    }

    if (!gLink.ScoringBoxOpen) {
        // Only the polls scan for the box: one must come by the next scan while none is open.
        PollWithin(gLink.LastScanMs ? static_cast<int>(*gLink.LastScanMs + kScanIntervalMs - now) : 1);
        ++gLink.NakCount;
        if (gLink.NakCount > 999999) gLink.NakCount = 0;
        gLink.SampleCount = kIdleSampleCount;
        gLink.PortASamples.assign(kIdleSampleCount, 0);
        gLink.PortBSamples.assign(kIdleSampleCount, 0);
        if (gLink.NakCount == 1) platform::SetProcessPriority(platform::kPriorityNormal);
    } else {
        gLink.NakCount = 0;
    }
}

void CatchUpSampleClock() {
    if (!BoxSwitchedOff()) return;
    const std::int64_t now = GetMsTimer();
    if (gLink.LastPollMs && now > *gLink.LastPollMs) Clock().SampleClock += 2 * (now - *gLink.LastPollMs);
    gLink.LastPollMs = now;
}

bool OpenScoringDevice() {
    bool result = false;
    CloseScoringDevice();
    gLink.ScoringBoxOpen = false;
    ShowColour(LinkColour::Red, false);
    CloseRelayBoards();

    for (const auto& info : Bus().Enumerate(0, 0)) {
        if (info.VendorId == kBoxVendorId && info.ProductId == kBoxProductId) {
            if (gLink.BoxDevice) continue;  // one box is used; another is never opened
            auto device = Bus().Open(info.Path);
            if (!device) continue;
            gLink.BoxDevice = std::move(device);
            gLink.ScoringBoxOpen = true;
            result = true;
            // A fresh opening starts a fresh sequence: no gap against the last opening.
            gLink.LostFrameCount = -1;
            gLink.PrevReportSeq = kNoReportYet;
            gLink.SequenceKnown = false;
            ShowColour(LinkColour::Green, false);
            gLink.BoxDevice->Flush();
            WatchBox();
            platform::SetProcessPriority(platform::kPriorityHigh);
        } else if (info.VendorId == kRelayVendorId && info.ProductId == kRelayProductId) {
            if (auto board = Bus().Open(info.Path)) {
                gLink.RelayBoardHandles.push_back(std::move(board));
                Input().ShowRelayBoardCount(gLink.RelayBoardCount());
            }
        }
    }
    return result;
}

void CloseScoringDevice() {
    gReportWake.reset();  // before the descriptor it watches goes
    gLink.BoxDevice.reset();
}

bool ParseReport(const std::uint8_t* report, int length) {
    if (!report || length < 3) return false;
    int& seq = gLink.ReportSeq;
    gLink.PrevReportSeq = !gLink.SequenceKnown ? kNoReportYet : (seq == 255 ? -1 : seq);
    gLink.SequenceKnown = true;
    seq = report[1];
    gLink.InputReportLength = length;
    gLink.SampleCount = (length - 3) / 2;
    gLink.PortASamples.resize(gLink.SampleCount);
    gLink.PortBSamples.resize(gLink.SampleCount);
    for (int i = 0; i < gLink.SampleCount; ++i) {
        gLink.PortASamples[i] = report[3 + 2 * i];
        gLink.PortBSamples[i] = report[4 + 2 * i];
    }
    return true;
}

void TrackPollRate(std::int64_t now) {
    if (gLink.PollRateCount == 0) gLink.PollRateStart = now;
    if (++gLink.PollRateCount < 600) return;
    gLink.AvgPollTime = static_cast<long>((now - gLink.PollRateStart) / 6);
    gLink.PollRateCount = 0;
    ShowPollRate(QString::number(gLink.AvgPollTime));
}

void ShowLinkStats() {
    if (!Clock().ClockHalted) return;
    BoardFocus().BoardActive = false;
    std::optional<long> lost, naks;
    if (gLink.LostFrameCount >= 1) lost = gLink.LostFrameCount;
    if (gLink.NakCount >= 1) naks = gLink.NakCount;
    ShowAbout();
    kaq::ShowLinkStats(lost, naks);
}

void SetNoBox(bool ticked) {
    TimeDefaults().NoBox = ticked;
    // Switched off, the box is not read: close it rather than let its queue go stale.
    CloseScoringDevice();
    gLink.ScoringBoxOpen = false;
    ShowColour(ticked ? LinkColour::Black : LinkColour::Red, true);
    gLink.NakCount = -1;
}

bool BoxDataPending() {
    return gLink.MoreReportsWaiting;
}

bool BoxWakesLoop() {
    return gLink.ScoringBoxOpen && gReportWake != nullptr;
}

// Untraced: a reset (see core/reset_all.h).
KAQ_UNTRACED void ResetBoxLink() {
    CloseScoringDevice();
    MakeFresh(gLink);
}

bool NoBoxRequested(const QStringList& args) {
    return args.contains("--no-box");
}

}  // namespace kaq::engine
