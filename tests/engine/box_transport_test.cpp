/*
 * Checks how the polling transport turns reports from a scoring box on a fake HID bus into samples
 * and clock ticks, and how the link opens, closes and recovers. A test queues numbered reports on
 * a fake device, moves the fake millisecond clock on and makes a pass of the loop through Poll.
 * The outcome is read from shared state: the épée left run counts the samples really processed,
 * while the sample clock also takes in those of lost reports. A box must be opened by a poll
 * before its reports are queued, because opening flushes the queue.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>

#include "core/about.h"
#include "core/diagnostics.h"
#include "core/kaq_state.h"
#include "engine/bout_data.h"
#include "engine/box_transport.h"
#include "engine/reset_all.h"
#include "engine/sample_processing.h"
#include "engine/time_defaults.h"
#include "support/fake_hid.h"
#include "support/fake_ms_clock.h"
#include "support/fake_operator_input.h"
#include "support/fake_view.h"
#include "support/loop_passes.h"

namespace kaq::engine {
namespace {

// An épée point held down: every sample the touch pipeline takes lengthens the left run.
constexpr std::uint8_t kPointDown = 0x02;

// The default of 31 pairs is what a 65-byte report holds, so the expected sample counts below are
// multiples of 31.
std::vector<std::uint8_t> Report(int seq, int pairs = 31) {
    return test::BoxReport(seq, pairs, kPointDown, 0);
}

// The box transport feeding the real touch pipeline and clock tick.
class BoxTransportTest : public ::testing::Test {
protected:
    // Table loops call this again to start a case afresh. It leaves the bus's devices and the fake
    // clock alone, so a box plugged in by an earlier case is still there unless the loop clears
    // it.
    void SetUp() override {
        engine::ResetAll();
        TimeDefaults() = TimeDefaultsSettings{};
        // ProcessedSamples reads the épée left run, so the count depends on this weapon being set.
        Bout().Weapon = Weapon::Epee;
        SetHidBus(&bus);
        clockTicks = 0;
    }
    void TearDown() override {
        engine::ResetAll();
        DestroyAboutWindows();
        DestroyDiagnosticsWindow();
    }

    // One pass of the main loop, `ms` after the previous one. The clock tick works the P-clock
    // out afresh, which is how a tick is seen.
    void Poll(int ms = 1) {
        // Time moves before the pass, so timeouts and scans are judged at the new time.
        clock.Advance(ms);
        Clock().PClockElapsedMs = -1;
        PollBoxAndClock();
        if (Clock().PClockElapsedMs != -1) ++clockTicks;
    }
    // The samples the touch pipeline was handed since the start.
    static std::int64_t ProcessedSamples() { return Samples().EpeeLeftRun; }
    // Plugs a box in and lets the next poll open it.
    std::shared_ptr<test::FakeHidDeviceState> OpenBox() {
        auto box = bus.Plug(kBoxVendorId, kBoxProductId);
        Poll();
        EXPECT_TRUE(BoxLink().ScoringBoxOpen);
        return box;
    }
    void Feed(const std::shared_ptr<test::FakeHidDeviceState>& box, std::initializer_list<int> seqs, int pairs = 31) {
        for (int s : seqs) box->reports.push_back(Report(s, pairs));
    }

    test::FakeMsClock clock{10000};
    test::FakeHidBus bus;
    int clockTicks = 0;
    // Members are destroyed in reverse order: the list outlives the fakes built on it, and each
    // provider goes before the fake it points to.
    std::vector<std::string> shown;
    test::FakeView view{shown};
    ScopedProvider<ScoreboardView> viewInstalled{&view};
    test::FakeOperatorInput input{shown};
    ScopedProvider<OperatorInput> inputInstalled{&input};
};

// The pairs are the length less three, halved and rounded down: 65 gives 62 / 2 = 31, and 66 still
// gives 31 with its last byte left over. Lengths 3 and 4 are accepted as reports with no samples.
TEST_F(BoxTransportTest, ReportFramingGivesPairsOfTheLengthLessThree) {
    struct Case {
        int length, pairs;
    } cases[] = {{65, 31}, {66, 31}, {3, 0}, {4, 0}, {5, 1}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> report(c.length, 0);
        report[1] = 7;
        // Each byte holds its own index, so a pair read from the wrong offset shows up: pair 30
        // must be bytes 63 and 64.
        for (int i = 3; i < c.length; ++i) report[i] = static_cast<std::uint8_t>(i);
        ASSERT_TRUE(ParseReport(report.data(), c.length));
        EXPECT_EQ(BoxLink().SampleCount, c.pairs) << c.length;
        EXPECT_EQ(BoxLink().ReportSeq, 7);
        for (int i = 0; i < c.pairs; ++i) {
            EXPECT_EQ(BoxLink().PortASamples[i], 3 + 2 * i);
            EXPECT_EQ(BoxLink().PortBSamples[i], 4 + 2 * i);
        }
    }
}

TEST_F(BoxTransportTest, ShortReportIsCountedAndSkipped) {
    auto box = OpenBox();
    Feed(box, {40});
    // Two bytes are too short for a report. It carries 41, as the full report after it does, so
    // the totals also show that its number does not advance the sequence.
    box->reports.push_back({0, 41});
    Feed(box, {41});
    Poll();
    EXPECT_EQ(BoxLink().MalformedReports, 1);
    EXPECT_EQ(ProcessedSamples(), 2 * 31);
    EXPECT_EQ(Clock().SampleClock, 2 * 31);  // the short report neither counts as a gap nor as samples
    EXPECT_TRUE(BoxLink().ScoringBoxOpen);
}

// LostFrameCount starts at -1 and goes up by one for each gap, however many reports are missing.
// From 254 to 1, reports 255 and 0 are lost: 62 samples are added and the count becomes 0. In the
// last case 11 is lost, then 13 to 19; the second gap brings the count to 1 and closes the box.
// Reports 20 and 21 are not processed, yet the gap before 20 is still added: 62 + 31 + 217 = 310.
TEST_F(BoxTransportTest, SequenceGapsAddTheMissingSamples) {
    struct Case {
        const char* name;
        std::vector<int> seqs;
        std::int64_t addedSamples;
        long lostFrames;
        bool stillOpen;
        std::size_t reportsProcessed;
    } cases[] = {
        {"wrap", {254, 255, 0, 1}, 0, -1, true, 4},
        {"gap over the wrap", {254, 1}, 2 * 31, 0, true, 2},
        {"first report", {200}, 0, -1, true, 1},
        {"second gap closes", {10, 12, 20, 21}, 31 + 7 * 31, 1, false, 2},
    };
    for (const auto& c : cases) {
        SetUp();
        auto box = OpenBox();
        for (int s : c.seqs) box->reports.push_back(Report(s));
        Poll();
        const std::int64_t processed = 31 * static_cast<std::int64_t>(c.reportsProcessed);
        EXPECT_EQ(ProcessedSamples(), processed) << c.name;
        // The sample clock counts the samples taken and those of the reports lost.
        EXPECT_EQ(Clock().SampleClock, processed + c.addedSamples) << c.name;
        EXPECT_EQ(BoxLink().LostFrameCount, c.lostFrames) << c.name;
        EXPECT_EQ(BoxLink().ScoringBoxOpen, c.stillOpen) << c.name;
        if (!c.stillOpen) {
            EXPECT_EQ(BoxLink().ConfigColour, LinkColour::Blue);
            EXPECT_EQ(BoxLink().AboutColour, LinkColour::Blue);
            EXPECT_EQ(box->liveHandles, 0);
        }
        // The bus outlives SetUp, so the old box is taken off here; otherwise the next case could
        // open it instead of its own.
        bus.devices.clear();
        ResetBoxLink();
    }
}

TEST_F(BoxTransportTest, LinkStaysBlueWhileABoxClosedForLostReportsCannotBeReopened) {
    auto box = OpenBox();
    // Reports 11 and 13 to 19 are missing, and the second gap closes the link.
    Feed(box, {10, 12, 20});
    Poll();
    ASSERT_FALSE(BoxLink().ScoringBoxOpen);
    bus.Unplug(box);
    Poll(kScanIntervalMs);
    EXPECT_EQ(BoxLink().ConfigColour, LinkColour::Blue);
    EXPECT_EQ(BoxLink().AboutColour, LinkColour::Blue);
    box = bus.Plug(kBoxVendorId, kBoxProductId);
    Poll(kScanIntervalMs);
    EXPECT_TRUE(BoxLink().ScoringBoxOpen);
    EXPECT_EQ(BoxLink().ConfigColour, LinkColour::Green);
    EXPECT_EQ(BoxLink().AboutColour, LinkColour::Blue);  // only the operator resets it
}

// The gaps here are 3, 3 and 10 reports, enough to close the box if they counted. Without the
// focus it stays open, but the lost samples still go to the sample clock: 4 + 16 reports make 620.
TEST_F(BoxTransportTest, GapsOnlyCountWhileTheScoreboardHasTheFocus) {
    view.focused = false;
    auto box = OpenBox();
    Feed(box, {1, 5, 9, 20});
    Poll();
    EXPECT_TRUE(BoxLink().ScoringBoxOpen);
    EXPECT_EQ(ProcessedSamples(), 4 * 31);
    EXPECT_EQ(Clock().SampleClock, (4 + 3 + 3 + 10) * 31);
}

TEST_F(BoxTransportTest, ReopeningStartsAFreshSequence) {
    auto box = OpenBox();
    Feed(box, {100, 101});
    Poll();
    box->failed = true;  // a glitch: the read fails once
    Poll();
    ASSERT_FALSE(BoxLink().ScoringBoxOpen);
    box->failed = false;
    Poll(kScanIntervalMs);
    ASSERT_TRUE(BoxLink().ScoringBoxOpen);
    EXPECT_EQ(box->opens, 2);
    EXPECT_EQ(box->flushes, 2);
    // Measured against 101 from before the glitch, 50 would look like 204 lost reports; the new
    // opening must forget the old number.
    Feed(box, {50, 51});
    Poll();
    EXPECT_EQ(ProcessedSamples(), 4 * 31);
    EXPECT_EQ(Clock().SampleClock, 4 * 31);  // no gap between the openings
    EXPECT_EQ(BoxLink().LostFrameCount, -1);
}

// The box is still open after 1200 ms of silence and closed at 1300. The 15 ticks are the opening,
// the report, the twelve quiet polls and the closing one, so the clock ticks even in the pass that
// drops the link.
TEST_F(BoxTransportTest, QuietBoxClosesAfterTheLinkTimeout) {
    auto box = OpenBox();
    Feed(box, {1});
    Poll();
    for (int t = 0; t < 12; ++t) Poll(100);  // 1200 ms without a report
    EXPECT_TRUE(BoxLink().ScoringBoxOpen);
    Poll(100);
    EXPECT_FALSE(BoxLink().ScoringBoxOpen);
    EXPECT_EQ(BoxLink().ConfigColour, LinkColour::Red);
    EXPECT_EQ(BoxLink().AboutColour, LinkColour::Red);
    EXPECT_EQ(clockTicks, 15);
}

TEST_F(BoxTransportTest, LatePollDropsTheQueuedReportsAndReopens) {
    auto box = OpenBox();
    Feed(box, {1});
    Poll();
    Feed(box, {2, 3});
    // The timeout is judged before the queue is read: reports 2 and 3 are waiting, yet the count
    // stays at 31.
    Poll(kLinkTimeoutMs + 1);
    EXPECT_FALSE(BoxLink().ScoringBoxOpen);
    EXPECT_EQ(ProcessedSamples(), 31);
    EXPECT_EQ(BoxLink().AboutColour, LinkColour::Red);
    Poll();
    EXPECT_TRUE(BoxLink().ScoringBoxOpen);
    EXPECT_TRUE(box->reports.empty());  // flushed at the opening
    EXPECT_EQ(BoxLink().ConfigColour, LinkColour::Green);
    EXPECT_EQ(BoxLink().AboutColour, LinkColour::Red);  // only the operator resets it
}

TEST_F(BoxTransportTest, UnpluggedBoxClosesAndPollsCountAsNaks) {
    auto box = OpenBox();
    Feed(box, {1});
    Poll();
    bus.Unplug(box);
    Poll();
    EXPECT_FALSE(BoxLink().ScoringBoxOpen);
    EXPECT_EQ(box->liveHandles, 0);
    EXPECT_EQ(BoxLink().NakCount, 1);
    const std::int64_t sampleClock = Clock().SampleClock;
    for (int i = 0; i < 500; ++i) Poll();
    EXPECT_EQ(BoxLink().NakCount, 501);
    EXPECT_EQ(Clock().SampleClock, sampleClock);  // the clock stands still without a box
    // Polls are 1 ms apart, so scans are held to the scan interval: with 250 ms this allows 1 + 2
    // + 1 = 4 enumerations, the first being the one that opened the box.
    EXPECT_LE(bus.enumerations, 1 + 500 / kScanIntervalMs + 1);
}

TEST_F(BoxTransportTest, OneBoxIsUsedAndRelayBoardsAreCollected) {
    auto first = bus.Plug(kBoxVendorId, kBoxProductId);
    auto second = bus.Plug(kBoxVendorId, kBoxProductId);
    auto relay = bus.Plug(kRelayVendorId, kRelayProductId);
    // This device and the next each match the relay board in only one of vendor and product, so
    // both must be compared.
    auto otherProduct = bus.Plug(kRelayVendorId, 0x05DE);
    auto otherVendor = bus.Plug(0x16C1, kRelayProductId);
    Poll();
    EXPECT_TRUE(BoxLink().ScoringBoxOpen);
    EXPECT_EQ(first->liveHandles, 1);
    EXPECT_EQ(second->opens, 0);
    EXPECT_EQ(BoxLink().RelayBoardCount(), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "RelayBoards 1"), 1);
    EXPECT_EQ(otherProduct->opens + otherVendor->opens, 0);
    // A rescan closes the boards of the last scan before opening them again.
    bus.Unplug(first);
    Poll();
    Poll(kScanIntervalMs);
    EXPECT_EQ(relay->opens, 2);
    // Two openings with one live handle show that the first handle was released before the rescan
    // opened the board again.
    EXPECT_EQ(relay->liveHandles, 1);
    EXPECT_EQ(second->liveHandles, 1);  // the box still there now takes over
}

TEST_F(BoxTransportTest, SwitchedOffBoxRunsTheSampleClockOnTheMillisecondClock) {
    auto box = OpenBox();
    SetNoBox(true);
    EXPECT_EQ(box->liveHandles, 0);
    EXPECT_EQ(BoxLink().ConfigColour, LinkColour::Black);
    EXPECT_EQ(BoxLink().AboutColour, LinkColour::Black);
    const int enumerations = bus.enumerations;
    const int ticks = clockTicks;
    Feed(box, {1, 2});
    // Steps of 7 ms do not divide 10000, so the last is cut to 4: 1428 × 7 + 4, which makes 1429
    // polls. The sample clock runs at two samples a millisecond, hence 20000.
    for (int elapsed = 0; elapsed < 10000; elapsed += 7) Poll(elapsed + 7 > 10000 ? 10000 - elapsed : 7);
    EXPECT_EQ(Clock().SampleClock, 20000);
    EXPECT_EQ(ProcessedSamples(), 0);
    EXPECT_EQ(bus.enumerations, enumerations);
    EXPECT_EQ(clockTicks - ticks, 1429);  // one tick a poll

    SetNoBox(false);
    EXPECT_EQ(BoxLink().NakCount, -1);
    EXPECT_EQ(BoxLink().AboutColour, LinkColour::Red);
    // One more millisecond is enough to open the box, as the scan is already due after the long
    // time switched off.
    Poll();
    EXPECT_TRUE(BoxLink().ScoringBoxOpen);
}

TEST_F(BoxTransportTest, WithoutAnOpenBoxTheLoopKeepsPollingOnlyToScanForOne) {
    // Program time moves on with the real time between passes: the loop's waits are real.
    QElapsedTimer real;
    real.start();
    qint64 polledAt = 0;
    kaq::test::PassingEngine engine([&] {
        const qint64 now = real.elapsed();
        Poll(static_cast<int>(now - polledAt));
        polledAt = now;
    });
    ScopedProvider<BoutEngine> installed(&engine);
    struct Case {
        const char* name;
        bool switchedOff;
        bool opened;
        int most;  // passes in 300 ms
    };
    // The scanning case has to come first: the box each case plugs in stays on the bus, and the
    // poll before the loop would find one left by an earlier case.
    for (const Case c : {Case{"scanning: the box plugged in is found", false, true, 60},
                         Case{"switched off: the loop sleeps", true, false, 3}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetNoBox(c.switchedOff);
        Poll();  // a scan finds nothing: the next is due 250 ms on
        auto box = bus.Plug(kBoxVendorId, kBoxProductId);
        bool opened = false;
        // The 300 ms leave room for the scan due after 250. The limits tell a loop that wakes
        // often enough to scan, up to 60 passes, from one that sleeps, up to 3.
        const int passes = kaq::test::PassesWithoutEvents(
            300, [&opened] { opened = BoxLink().ScoringBoxOpen; },
            [&c](int) { return !c.opened || BoxLink().ScoringBoxOpen; });
        EXPECT_EQ(opened, c.opened);
        EXPECT_LE(passes, c.most);
    }
}

TEST_F(BoxTransportTest, LinkStatsShowOnlyCountersAboveZeroWhileHalted) {
    auto counter = [](const char* name) { return AboutWindow()->findChild<QLabel*>(name)->text(); };
    BoxLink().LostFrameCount = 0;
    BoxLink().NakCount = 3;
    Clock().ClockHalted = false;
    ShowLinkStats();
    EXPECT_FALSE(AboutWindow()->isVisible());
    Clock().ClockHalted = true;
    ShowLinkStats();
    EXPECT_TRUE(AboutWindow()->isVisible());
    // A counter at zero leaves its label empty instead of showing 0.
    EXPECT_EQ(counter("lblNumLostFrames"), "");
    EXPECT_EQ(counter("lblNAKs"), "3");
    // Showing the window takes the input away from the board.
    EXPECT_FALSE(BoardFocus().BoardActive);
}

// From the first to the last of 600 polls 1198 ms pass; shared over 600 that is 1.996 ms, which
// matches 199 in hundredths of a millisecond, rounded down.
TEST_F(BoxTransportTest, PollRateGoesToTheAboutWindowEvery600Polls) {
    for (int i = 0; i < 600; ++i) Poll(2);
    EXPECT_EQ(BoxLink().AvgPollTime, 199);
    EXPECT_EQ(AboutWindow()->findChild<QLabel*>("lblAve600")->text(), "199");
}

TEST(NoBoxSwitch, OnlyTheExactSwitchCounts) {
    EXPECT_TRUE(NoBoxRequested({"kaq", "--no-box"}));
    EXPECT_FALSE(NoBoxRequested({"kaq"}));
    // This argument begins with the switch, so a match on the prefix alone would wrongly accept
    // it.
    EXPECT_FALSE(NoBoxRequested({"kaq", "--no-boxes"}));
}

}  // namespace
}  // namespace kaq::engine
