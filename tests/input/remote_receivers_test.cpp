/*
 * Drives fake USB receivers through the polling code and checks which key presses come out. A test
 * advances the fake clock, queues bytes in a device's state and polls; the seven-byte message
 * found there passes the transmitter filter, then the debounce, and becomes a key code that
 * depends on what holds the input at that moment. Results are read from the log of sent keys, from
 * `calls` and from shared state such as BoardFocus() and engine::Clock(), which the tests set
 * before they poll. Because the debounce measures time between messages, the clock has to move
 * before bytes arrive, and by enough for the key in question.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/shutdown.h"
#include "engine/time_defaults.h"
#include "input/devices_fixture.h"

namespace kaq::input::test {
namespace {

using kaq::test::CallLog;

// One USB receiver plugged in and opened.
class ReceiverTest : public DevicesTest {
protected:
    // State shared with the fake driver: the test queues bytes here and reads back what is still
    // queued, how often the device was read and how many handles are open on it.
    std::shared_ptr<kaq::test::FakeFtdiDeviceState> rx;

    // The receiver is plugged in before the scan because the scan is what opens it. A failed
    // ASSERT in SetUp keeps the test body from running, so tests can rely on exactly one open
    // receiver.
    void SetUp() override {
        DevicesTest::SetUp();
        rx = ftdi.Plug(kReceiverDescription);
        Scan();
        ASSERT_EQ(RemoteReceiverCount(), 1);
    }
    // `bytes` arrive `msOn` after the last ones.
    CallLog After(std::int64_t msOn, const std::string& bytes) {
        // The clock moves first, so that the bytes carry the later time when the debounce compares
        // them with the previous message.
        ms.Advance(msOn);
        Receive(rx, bytes);
        // Holds only the keys sent since the last look, which lets consecutive calls be compared
        // one poll at a time.
        return KeysSent();
    }
};

// A poll leaves the queue alone until seven bytes are there, then empties it, so whatever follows
// the first message is lost. Leading control characters are skipped (codes 13, 10 and 1 in the
// second case), but code 31 and a space are not, and then the message no longer starts where it is
// looked for. The key is compared as text, so "0a" is not "0A".
TEST_F(ReceiverTest, OneMessageAPollFramedByItsN) {
    struct Case {
        const char* what;
        std::string bytes;
        CallLog keys;
        std::size_t leftQueued;
    } cases[] = {
        {"a message", Message("06"), {"SendKey 37"}, 0},
        {"control characters in front are dropped", "\r\n\x01" + Message("08"), {"SendKey 39"}, 0},
        {"character 31 is no control character", "\x1f" + Message("08"), {}, 0},
        {"a space in front cuts the window short", " " + Message("08"), {}, 0},
        {"an N that is not first holds no whole key", "x" + Message("08"), {}, 0},
        {"no N at all", "ABCDEFGH", {}, 0},
        {"only control characters", "\r\n\r\n\r\n\r", {}, 0},
        {"the rest after the first message is dropped", Message("06") + Message("08"), {"SendKey 37"}, 0},
        {"a lower-case key matches nothing", Message("0a"), {}, 0},
        {"a key beyond the table matches nothing", Message("21"), {}, 0},
        {"six bytes wait for the seventh", Message("06").substr(0, 6), {}, 6},
    };
    // The six-byte case has to stay last: its bytes are left in the queue for the check after the
    // loop.
    for (const Case& c : cases) {
        // Bytes left over from an earlier case would otherwise be put in front of this one's.
        rx->received.clear();
        // Two seconds is beyond the longest debounce, so a key that fails to appear was lost in
        // the framing and not dropped as a repeat.
        EXPECT_EQ(After(2000, c.bytes), c.keys) << c.what;
        EXPECT_EQ(rx->received.size(), c.leftQueued) << c.what;
    }
    // The seventh byte brings the whole message in the next poll.
    EXPECT_EQ(After(10, "6"), CallLog({"SendKey 37"}));
}

// The number of queued bytes is asked for before any read. An empty queue, or three bytes out of
// seven, must not cost a read on the device.
TEST_F(ReceiverTest, AnIdlePollReadsNothing) {
    for (int i = 0; i < 5; ++i) PollRemoteReceivers();
    EXPECT_EQ(rx->reads, 0);
    rx->Receive("N6E");  // too little for a message: still not read
    PollRemoteReceivers();
    EXPECT_EQ(rx->reads, 0);
}

TEST_F(ReceiverTest, TwoReceiversWithAMessageEachGiveOnlyTheFirstOnesAndLoseTheRest) {
    auto second = ftdi.Plug(kReceiverDescription);
    Scan();
    ASSERT_EQ(RemoteReceiverCount(), 2);
    // Both messages are queued before a single poll. The bytes of both receivers are taken in that
    // poll, but one poll acts on one message, so the second receiver's key 08 never becomes a
    // command.
    ms.Advance(1000);
    rx->Receive(Message("06"));
    second->Receive(Message("08"));
    PollRemoteReceivers();
    EXPECT_EQ(KeysSent(), CallLog({"SendKey 37"}));
    EXPECT_TRUE(second->received.empty()) << "read into the same poll and dropped";
}

// The needed gap depends on the key: another key acts after 120 ms but not after 90, the same key
// after 400 but not after 300, and the reset key 02 after 1600 but not after 1000. In the held-key
// case the third message comes 400 ms after the one that acted, yet only 200 ms after its
// predecessor, so it is dropped.
TEST_F(ReceiverTest, DebounceKeepsAHeldKeyToOneCommand) {
    struct Step {
        std::int64_t afterMs;
        const char* key;
        bool acts;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"same key 300 ms apart", {{1000, "06", true}, {300, "06", false}}},
        {"same key 400 ms apart", {{1000, "06", true}, {400, "06", true}}},
        {"reset key 1000 ms apart", {{2000, "02", true}, {1000, "02", false}}},
        {"reset key 1600 ms apart", {{2000, "02", true}, {1600, "02", true}}},
        {"other keys 120 ms apart", {{1000, "06", true}, {120, "08", true}}},
        {"other keys 90 ms apart", {{1000, "06", true}, {90, "08", false}}},
        // The gap runs from the last message, dropped or not: a key repeating every 200 ms
        // acts once however long it is held.
        {"held key",
         {{1000, "06", true}, {200, "06", false}, {200, "06", false}, {200, "06", false}, {200, "06", false}}},
        {"held reset key", {{2000, "02", true}, {200, "02", false}, {200, "02", false}, {200, "02", false}}},
        // A dropped key does not take the place of the last one.
        {"a dropped key leaves the last key", {{1000, "06", true}, {50, "08", false}, {360, "06", true}}},
    };
    for (const Case& c : cases) {
        std::vector<bool> acted;
        std::vector<bool> expected;
        for (const Step& step : c.steps) {
            // A step acted if its poll sent at least one key. Collecting the whole sequence first
            // makes a failure show the full pattern of a case instead of one step.
            acted.push_back(!After(step.afterMs, Message(step.key)).empty());
            expected.push_back(step.acts);
        }
        EXPECT_EQ(acted, expected) << c.what;
        ms.Advance(5000);
        // This key becomes the last one seen, so the first step of the next case is judged as a
        // change of key and not as a repeat from the case before.
        After(0, Message("1B"));  // a neutral key between the cases
    }
}

// The filter comes before the debounce, so a message from another transmitter leaves no trace in
// the timing. That differs from a message dropped by the debounce itself, which does restart the
// gap.
TEST_F(ReceiverTest, OnlyThisRemoteDropsOtherTransmittersWithoutTouchingTheDebounce) {
    RemoteSettingsWindow()->SetRemoteFilter(true, "6E");
    EXPECT_EQ(After(1000, Message("06")), CallLog({"SendKey 37"}));
    EXPECT_EQ(After(400, Message("06", "7F")), CallLog());
    // 50 ms after the dropped message but 450 ms after the last one that passed: it acts.
    EXPECT_EQ(After(50, Message("06")), CallLog({"SendKey 37"}));
    RemoteSettingsWindow()->SetRemoteFilter(false, "6E");
    // With the filter off, transmitter 7F is accepted, and its 06 counts as the same key as
    // before; the 400 ms gap is what lets it act.
    EXPECT_EQ(After(400, Message("06", "7F")), CallLog({"SendKey 37"}));
}

// Learning does not use up the message: the one that teaches code 7F also sends its key. It also
// ends the learning by stopping the timer and enabling the button, and from then on the filter
// uses the new code.
TEST_F(ReceiverTest, GetCodeLearnsTheNextTransmitterAndActsOnItsKey) {
    RemoteWindow* w = RemoteSettingsWindow();
    w->findChild<QCheckBox*>("chkOnlyThisRemote")->setChecked(true);
    w->findChild<QPushButton*>("cmdGetCode")->click();
    ASSERT_TRUE(w->LearningCode());
    EXPECT_EQ(After(1000, Message("06", "7F")), CallLog({"SendKey 37"}));
    EXPECT_EQ(w->RemoteCode(), "7F");
    EXPECT_TRUE(w->findChild<QPushButton*>("cmdGetCode")->isEnabled());
    EXPECT_FALSE(w->learningTimer()->isActive());
    EXPECT_EQ(After(1000, Message("06", "6E")), CallLog()) << "the old transmitter is filtered now";
}

// The same key gives different codes by target: 06 sends 37 on the board, 38 in a file list and
// nothing elsewhere. Keys 0F to 17 are absent because their action is chosen by the operator and
// tested further down.
TEST_F(ReceiverTest, EveryKeyOnTheBoardInAFileListAndElsewhere) {
    struct Row {
        const char* key;
        int board, list, other;  // 0: nothing sent
    } rows[] = {
        {"00", 81, 81, 81},    {"01", 0, 0, 0},    {"02", 71, 71, 71},    {"03", 0, 0, 0},    {"04", 0, 0, 0},
        {"05", 0, 0, 0},       {"06", 37, 38, 0},  {"07", 0, 0, 0},       {"08", 39, 38, 0},  {"09", 188, 37, 0},
        {"0A", 13, 13, 13},    {"0B", 190, 39, 0}, {"0C", 122, 40, 0},    {"0D", 0, 0, 0},    {"0E", 123, 40, 0},
        {"18", 113, 113, 113}, {"19", 70, 9, 9},   {"1A", 121, 121, 121}, {"1B", 87, 87, 87}, {"1C", 69, 69, 69},
        {"1D", 66, 66, 66},    {"1E", 77, 77, 77}, {"1F", 68, 68, 68},    {"20", 83, 83, 83}, {"21", 0, 0, 0},
        {"FF", 0, 0, 0},
    };
    for (const Row& row : rows) {
        for (const RemoteTarget target : {RemoteTarget::Board, RemoteTarget::List, RemoteTarget::Other}) {
            const int expected = target == RemoteTarget::Board  ? row.board
                                 : target == RemoteTarget::List ? row.list
                                                                : row.other;
            BoardFocus().BoardActive = target == RemoteTarget::Board;
            // The list stays focused for the board target too, so the first column also proves
            // that an active board wins over a focused file list.
            sheets.fileListFocused = target != RemoteTarget::Other;
            // Key 02 follows itself when the target changes, so the gap has to exceed the reset
            // key's longer debounce.
            const CallLog keys = After(2000, Message(row.key));
            EXPECT_EQ(keys, expected ? CallLog{"SendKey " + std::to_string(expected)} : CallLog())
                << row.key << " target " << static_cast<int>(target);
        }
    }
}

// Keys 0F to 17 give 49 to 57 in order, so 12, three after 0F, gives 52. Both flags are needed:
// once the button is disabled, 06 goes back to 37 although the pad is still visible.
TEST_F(ReceiverTest, TheKeyPadTakesDigitsWhileItAndItsButtonAreUp) {
    link.keyPadVisible = true;
    link.keyPadButtonEnabled = true;
    const std::pair<const char*, int> rows[] = {{"0A", 13}, {"1A", 13}, {"02", 13}, {"0F", 49}, {"12", 52},
                                                {"17", 57}, {"19", 48}, {"18", 8},  {"06", 8},  {"20", 8}};
    for (const auto& [key, code] : rows)
        EXPECT_EQ(After(2000, Message(key)), CallLog({"SendKey " + std::to_string(code)})) << key;
    // With the button disabled the board's table applies.
    link.keyPadButtonEnabled = false;
    EXPECT_EQ(After(2000, Message("06")), CallLog({"SendKey 37"}));
}

// Runs each listed item on each assignable key, so an action cannot depend on the key it sits on.
// Items 1, 2, 11, 12 and 16 are missing because they depend on the clock or the bout format and
// have tests of their own. Item -1 stands for a box with no selection.
TEST_F(ReceiverTest, EveryAssignableItem) {
    struct Row {
        int item;
        int code;          // 0: no key
        const char* call;  // what else happens, "" for nothing
    } rows[] = {
        {0, 0, ""},    {3, 114, ""},  {4, 67, ""},   {5, 66, ""},   {6, 191, ""},
        {7, 84, ""},   {8, 175, ""},  {9, 174, ""},  {10, 88, ""},  {13, 0, "Sheets.StepFileTypes"},
        {14, 76, ""},  {15, 80, ""},  {17, 74, ""},  {18, 65, ""},  {19, 86, ""},
        {20, 118, ""}, {21, 219, ""}, {22, 221, ""}, {23, 187, ""}, {24, 189, ""},
        {25, 65, ""},  {26, 75, ""},  {-1, 0, ""},
    };
    for (int key = 0; key < kAssignableKeys; ++key) {
        for (const Row& row : rows) {
            Assign(key, row.item);
            // Assigning or an earlier row may have logged calls, and the comparison below expects
            // only what this key press causes.
            calls.clear();
            // Assignable keys are numbered from 0F in two upper-case hex digits: key 0 is "0F",
            // key 1 is "10" and key 8 is "17".
            const std::string remoteKey = QString("%1").arg(0x0F + key, 2, 16, QChar('0')).toUpper().toStdString();
            const CallLog keys = After(2000, Message(remoteKey));
            EXPECT_EQ(keys, row.code ? CallLog{"SendKey " + std::to_string(row.code)} : CallLog())
                << "key " << remoteKey << " item " << row.item;
            EXPECT_EQ(std::string(row.call).empty() ? CallLog() : CallLog{row.call}, calls) << "item " << row.item;
        }
    }
}

TEST_F(ReceiverTest, AssignableActionsThatActOnlyWhileTheClockIsHalted) {
    Assign(0, 1);   // Auto Score Epee
    Assign(1, 2);   // Auto Mute
    Assign(2, 11);  // Exit and Shut-down
    Assign(3, 12);  // Switch edition
    engine::TimeDefaults().AutoEpeeDefault = false;
    engine::SoundModule().AutoMuteTicked = false;

    engine::Clock().ClockHalted = false;
    // The four keys carry the four actions assigned above, in the same order. With the clock
    // running, none may send a key or change any state.
    for (const char* key : {"0F", "10", "11", "12"}) EXPECT_EQ(After(2000, Message(key)), CallLog()) << key;
    EXPECT_FALSE(engine::TimeDefaults().AutoEpeeDefault);
    EXPECT_FALSE(engine::SoundModule().AutoMuteTicked);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(ConfirmWindow()->isVisible());

    engine::Clock().ClockHalted = true;
    After(2000, Message("0F"));
    EXPECT_TRUE(engine::TimeDefaults().AutoEpeeDefault);
    EXPECT_EQ(calls, CallLog({"ShowConfig"}));
    After(2000, Message("10"));
    EXPECT_TRUE(engine::SoundModule().AutoMuteTicked);
    After(2000, Message("11"));
    EXPECT_TRUE(ConfirmWindow()->isVisible());
    EXPECT_EQ(Confirm().ConfirmMode, 1);
    EXPECT_FALSE(Confirm().EditionSwitchRequested);
}

// The action runs, but a key code it would send is replaced: item 3 normally sends 114 and here
// only 27 is logged. Item 2 still toggles its setting, and item 0, which does nothing itself,
// sends 27 as well.
TEST_F(ReceiverTest, WhileTheConfirmationIsUpEveryAssignableKeyIsEscapeAfterItsAction) {
    Assign(0, 3);
    Assign(1, 2);
    Assign(2, 0);
    BoardFocus().Flags.ConfirmOpen = true;
    engine::SoundModule().AutoMuteTicked = false;
    for (const char* key : {"0F", "10", "11"}) EXPECT_EQ(After(2000, Message(key)), CallLog({"SendKey 27"})) << key;
    EXPECT_TRUE(engine::SoundModule().AutoMuteTicked) << "Auto Mute toggled as well";
}

// The format decides for most types: TeamRelay sends the key even with one period. For SingleBout
// the number of periods decides, so it sends nothing with one and the key with two or three.
TEST_F(ReceiverTest, NonCombativityOnlyInTheFormatsThatHavePCards) {
    Assign(1, 16);
    struct Case {
        BoutType type;
        int periods;
        bool sends;
    } cases[] = {
        {BoutType::DeThreePeriods, 3, true}, {BoutType::DeTwoPeriods, 2, true}, {BoutType::TeamRelay, 1, true},
        {BoutType::DeYouth10, 3, true},      {BoutType::Pool, 1, false},        {BoutType::DeBestOf3, 1, false},
        {BoutType::TeamNineBouts, 1, false}, {BoutType::SingleBout, 1, false},  {BoutType::SingleBout, 2, true},
        {BoutType::SingleBout, 3, true},
    };
    for (const Case& c : cases) {
        Competition().BoutType = c.type;
        engine::Clock().PeriodCount = c.periods;
        EXPECT_EQ(After(2000, Message("10")), c.sends ? CallLog({"SendKey 35"}) : CallLog())
            << static_cast<int>(c.type) << " with " << c.periods;
    }
}

TEST_F(ReceiverTest, AReceiverThatVanishesMidPollIsDroppedAndTheCheckBringsItBack) {
    auto second = ftdi.Plug(kReceiverDescription);
    Scan();
    ASSERT_EQ(RemoteReceiverCount(), 2);
    // The receiver goes away after the scan but before the poll, so the poll itself is the first
    // to meet the failure and must carry on to the next receiver.
    ftdi.Unplug(rx);
    second->Receive(Message("06"));
    ms.Advance(1000);
    PollRemoteReceivers();
    EXPECT_EQ(KeysSent(), CallLog({"SendKey 37"})) << "the receiver after it is still read";
    EXPECT_EQ(RemoteReceiverCount(), 1);
    EXPECT_EQ(RemoteSettingsWindow()->findChild<QLabel*>("lblNumRemotes")->text(), "1");
    // The handle is closed away from the test's thread, so the count is meaningful only after
    // waiting.
    WaitForDeviceThread();
    EXPECT_EQ(rx->liveHandles, 0) << "closed";

    // Plugged in again: the 10 s check counts it back and scans.
    rx = ftdi.Plug(kReceiverDescription);
    RemoteWindow* w = RemoteSettingsWindow();
    // Sets the counts as the check would have left them after the loss: one device seen last, two
    // at most. Finding two again differs from the last count, so the check asks for a scan.
    w->LastDeviceCount = 1;
    w->HighestDeviceCount = 2;
    EXPECT_TRUE(w->RescanIfDeviceCountChanged());
    FinishDeviceScan();
    EXPECT_EQ(RemoteReceiverCount(), 2);
}

}  // namespace
}  // namespace kaq::input::test
