/*
 * Checks how polled keys turn into commands: codes are sorted, joined into a key string, looked up
 * in a remote-code table and carried out once the combination closes. The first tests call the
 * sort, lookup and table reader directly. The KeyPollTest cases put keys into the shared key
 * state, move the fixture's clock, poll, and then look at score, sound, clock, slider or sheet
 * state. Tables, key state and bout data are reached through global accessors, so a test sets up
 * or resets what it relies on before it polls.
 */
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "board/window_focus.h"
#include "core/flush_keys.h"
#include "engine/bout_data.h"
#include "input/board_controls.h"
#include "input/input_fixture.h"
#include "support/loop_passes.h"

namespace kaq::input::test {
namespace {

using platform::KeyState;

// A table of the given rows (key string, command).
void UseTable(std::initializer_list<std::pair<const char*, const char*>> rows) {
    QByteArray text;
    // A row {"37", "37"} becomes the quoted line "37","37" with a CR LF end.
    for (const auto& [key, code] : rows) text += QByteArray("\"") + key + "\",\"" + code + "\"\r\n";
    // Start from fresh tables, so that no row of an earlier test can match.
    RemoteCodes() = RemoteCodeTables{};
    // The flag is set by hand because the text does not come from a file. It matters even for an
    // empty table: without it a lookup falls back to the lowest code, with it an unlisted key
    // gives 0.
    RemoteCodes().ScoringRemoteCodesLoaded = true;
    ReadRemoteCodes(text);
}

TEST(SortKeyBuffer, SortsOnlyTheCountedEntriesAscending) {
    struct Case {
        std::vector<std::int16_t> in;
        int count;
        std::vector<std::int16_t> out;
    } cases[] = {
        {{65, 17}, 2, {17, 65}},
        {{90, 80, 70, 60, 50, 1}, 5, {50, 60, 70, 80, 90, 1}},  // the sixth entry is not part of it
        {{39, 37, 39}, 3, {37, 39, 39}},
        {{65, 17}, 1, {65, 17}},
        {{65, 17}, 0, {65, 17}},
    };
    for (auto& c : cases) {
        // Sorts in place, which is why the loop takes each case by non-const reference. With count
        // 5 the trailing 1 stays last although it is the smallest; counts 1 and 0 leave the buffer
        // alone.
        SortKeyBuffer(c.in, c.count);
        EXPECT_EQ(c.in, c.out) << "count " << c.count;
    }
}

TEST(LookUpKeyCode, WithoutATableTheLowestCodeActs) {
    RemoteCodes() = RemoteCodeTables{};
    const std::vector<std::int16_t> keys{37, 39};
    // No table is loaded here, so 37 acts and 39 is dropped. Contrast the loaded but empty table
    // further down, where the same key gives 0.
    EXPECT_EQ(LookUpKeyCode(keys, 2), 37);
}

TEST(LookUpKeyCode, WithATableOnlyListedKeyStringsAct) {
    // The string 1765 is listed twice with different commands, so the result shows which row was
    // taken.
    UseTable({{"1765", "81"}, {"37", "37"}, {"1765", "70"}});
    EXPECT_EQ(KeyString(std::vector<std::int16_t>{17, 65}, 2), "1765");
    EXPECT_EQ(KeyString(std::vector<std::int16_t>{17, 65}, 5), "1765");  // no further than the buffer
    // Codes are joined in decimal with their signs but without separators or padding. Different
    // buffers can therefore share a string: 17, 65 and 1, 765 both give 1765.
    EXPECT_EQ(KeyString(std::vector<std::int16_t>{-32768, 32767, 0, 255, -1, 9}, 6), "-32768327670255-19");
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{17, 65}, 2), 81);  // the first equal row wins
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{37}, 1), 37);
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{39}, 1), 0);
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{17}, 1), 0);  // a prefix is no match
    UseTable({{"-32768327670255-19", "66"}});
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{-32768, 32767, 0, 255, -1, 9}, 6), 66);
}

TEST(LookUpKeyCode, CodeEightInjectsABackspace) {
    // Cleared first, so the press found at the end can only come from the lookup.
    platform::Keys().Clear();
    UseTable({{"17189", "8"}});
    // The lookup has a side effect for this one command: it returns 8 and also puts key 8 into the
    // key state, where a later poll finds it.
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{17, 189}, 2), 8);
    EXPECT_TRUE(platform::Keys().Query(8) & KeyState::kPressedSinceQuery);
}

TEST(ReadRemoteCodes, BadRowsStayEmptyAndTheRestIsRead) {
    RemoteCodes() = RemoteCodeTables{};
    RemoteCodes().ScoringRemoteCodesLoaded = true;
    // Items need no line structure; quoted and bare items mix; bad commands are dropped.
    ReadRemoteCodes("\"37\",\"37\",\"39\",39\r\n1765,abc\n\"81\",\"300\"\n\n\"70\" , \"70\"\r\n\"71\"");
    // The items are taken two at a time: 37/37, 39/39, 1765/abc, 81/300, 70/70, then 71 alone. A
    // rejected pair still uses up its row, so 70 stands in row 4 and not in row 2.
    const auto& rows = RemoteCodes().ScoringRemoteCodes;
    EXPECT_EQ(rows[0][0], "37");
    EXPECT_EQ(rows[1][1], "39");
    EXPECT_TRUE(rows[2][0].isEmpty()) << "command not a number";
    EXPECT_TRUE(rows[3][0].isEmpty()) << "command above 255";
    EXPECT_EQ(rows[4][0], "70");
    EXPECT_EQ(rows[4][1], "70");
    EXPECT_TRUE(rows[5][0].isEmpty()) << "a key string without its command";
    // Row 4 is found although rows 2 and 3 are empty: an empty row does not end the search.
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{70}, 1), 70);
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{81}, 1), 0);
}

TEST(ReadRemoteCodes, AnEmptyOrMissingFileLeavesNoUsableRow) {
    ResetKeyPoll();
    LoadRemoteCodes("/nonexistent/");
    EXPECT_FALSE(RemoteCodes().ScoringRemoteCodesLoaded);
    EXPECT_FALSE(RemoteCodes().ReplayRemoteCodesLoaded);
    // Marks the table as loaded with no rows in it, so the lookup must give 0 instead of falling
    // back to 37.
    RemoteCodes().ScoringRemoteCodesLoaded = true;
    ReadRemoteCodes("");
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{37}, 1), 0);
}

// Every code the dispatcher acts on, and the three that act while a dialog has the input.
const int kDispatcherCodes[] = {81, 13,  85,  37,  39,  36,  35,  87,  188, 190, 175, 174, 219, 221, 69, 49,
                                50, 51,  53,  71,  78,  70,  67,  80,  74,  65,  66,  77,  83,  68,  76, 84,
                                88, 113, 114, 116, 117, 118, 189, 187, 121, 122, 123, 86,  73,  79,  75, 191};

TEST(InstalledCodeTables, EveryCommandIsReachableByItsOwnKey) {
    ResetKeyPoll();
    LoadRemoteCodes();
    ASSERT_TRUE(RemoteCodes().ScoringRemoteCodesLoaded);
    EXPECT_TRUE(RemoteCodes().ReplayRemoteCodesLoaded);
    // Each code is looked up as a one-key combination and must map to itself, for example the
    // string 81 to command 81.
    for (int code : kDispatcherCodes)
        EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{static_cast<std::int16_t>(code)}, 1), code) << code;
    // The combinations: Ctrl with an arrow takes a touch away, Ctrl with minus arms the prefix.
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{17, 37}, 2), 122);
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{17, 39}, 2), 123);
    // The next lookup may inject a Backspace, so the key state is emptied before it.
    platform::Keys().Clear();
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{17, 189}, 2), 8);
    // Ctrl with A is not in the installed table, unlike in the small tables that other tests
    // build.
    EXPECT_EQ(LookUpKeyCode(std::vector<std::int16_t>{17, 65}, 2), 0);
}

// ---- the key poll ----

class KeyPollTest : public InputTest {};

TEST_F(KeyPollTest, KeysPressedTogetherAreReadLowestFirstAndFormOneCombination) {
    UseTable({{"1765", "81"}});
    platform::Keys().Press(65);
    platform::Keys().Press(17);
    // One poll takes one key, the lowest code first: 17 is read here although 65 was pressed
    // before it.
    PollAfter(10);
    EXPECT_EQ(KeyPoll().KeyCount, 1);
    EXPECT_EQ(KeyPoll().KeyBuffer[0], 17);
    // The second key is read at 20 ms, so the combination stays open up to 120 ms and is
    // dispatched by the poll at 121 ms.
    PollAfter(10);
    EXPECT_EQ(KeyPoll().KeyCount, 2);
    PollAfter(100);  // exactly 100 ms after the last key: still open
    EXPECT_TRUE(engine::SoundModule().SoundOn);
    PollAfter(1);
    EXPECT_FALSE(engine::SoundModule().SoundOn);
    EXPECT_EQ(KeyPoll().KeyCount, 0);
}

TEST_F(KeyPollTest, TheGapIsMeasuredFromKeyToKey) {
    // Keys 90 ms apart keep one combination open well past 100 ms from the first key.
    UseTable({{"373939", "81"}, {"37", "37"}, {"39", "39"}});
    // The keys are read at 1, 91 and 181 ms. A gap counted from the first key would have closed
    // the combination before the third, and the arrows would have scored instead of the joined
    // string 373939 muting.
    Tap(37);
    PollAfter(1);
    Tap(39);
    PollAfter(90);
    Tap(39);
    PollAfter(90);
    Settle();
    EXPECT_FALSE(engine::SoundModule().SoundOn);
    EXPECT_EQ(engine::Bout().ScoreLeft, 0);
    EXPECT_EQ(engine::Bout().ScoreRight, 0);
    ASSERT_EQ(KeyPoll().KeyCount, 0);
    // Same keys 150 ms apart: three commands.
    for (int vk : {37, 39, 39}) {
        // With 150 ms steps each poll dispatches the key read before it and reads the new one; the
        // last key is left for Settle.
        Tap(vk);
        PollAfter(150);
    }
    Settle();
    EXPECT_EQ(engine::Bout().ScoreLeft, 1);
    EXPECT_EQ(engine::Bout().ScoreRight, 2);
}

TEST_F(KeyPollTest, TheSixthKeyOfACombinationIsIgnored) {
    // Both strings are listed, so the outcome tells how many keys were joined: five mute the
    // sound, six would flip the sides.
    UseTable({{"6566676869", "81"}, {"656667686970", "70"}});
    for (int vk : {65, 66, 67, 68, 69, 70}) {
        Tap(vk);
        PollAfter(20);
    }
    Settle();
    EXPECT_FALSE(engine::SoundModule().SoundOn);
    EXPECT_FALSE(engine::Bout().SidesFlipped) << "the combination with a sixth key would flip";
}

TEST_F(KeyPollTest, BackspaceThenAnArrowTakesATouchAwayWithinTwoSeconds) {
    struct Case {
        std::int64_t arrowAfterMs;  // from the Backspace to the arrow
        int scoreLeft;              // from 1
    } cases[] = {{100, 0}, {1850, 0}, {2100, 2}};
    // The arrow is dispatched 101 ms after it is read, so the three cases act about 201, 1951 and
    // 2201 ms after the Backspace. The last is past 2000 ms, so the arrow adds a touch and 1
    // becomes 2.
    for (const auto& c : cases) {
        engine::Bout().ScoreLeft = 1;
        ResetKeyPoll();
        Tap(8);
        PollAfter(1);
        // The prefix is armed in the poll that reads the Backspace, without waiting for a
        // combination to close.
        EXPECT_TRUE(KeyPoll().MinusPrefix);
        ms.Advance(c.arrowAfterMs - 1);
        Tap(37);
        PollInput();
        PollAfter(101);  // dispatched here, at most 2000 ms after the Backspace in the first two
        EXPECT_EQ(engine::Bout().ScoreLeft, c.scoreLeft) << c.arrowAfterMs;
        // The prefix is gone after the arrow, whether it was used or had run out.
        EXPECT_FALSE(KeyPoll().MinusPrefix);
    }
}

TEST_F(KeyPollTest, BackspaceBeforeAnyOtherKeyDoesNothingAndIsUsedUp) {
    Tap(8);
    PollAfter(1);
    Tap(81);
    Settle();
    EXPECT_TRUE(engine::SoundModule().SoundOn) << "the prefix with Q does nothing at all";
    // This arrow adds a touch, which shows that Q used up the prefix although it did nothing
    // itself.
    Tap(37);
    Settle();
    EXPECT_EQ(engine::Bout().ScoreLeft, 1);
}

TEST_F(KeyPollTest, ATableCodeEightArmsThePrefixForTheNextArrow) {
    UseTable({{"17189", "8"}, {"37", "37"}});
    engine::Bout().ScoreLeft = 1;
    for (int vk : {17, 189}) {
        Tap(vk);
        PollAfter(10);
    }
    // Code 8 takes two steps: the dispatch injects a Backspace, and a later poll reads it and arms
    // the prefix. Settle has to cover both.
    Settle();
    EXPECT_EQ(engine::Bout().ScoreLeft, 1);
    EXPECT_TRUE(KeyPoll().MinusPrefix);
    Tap(37);
    Settle();
    EXPECT_EQ(engine::Bout().ScoreLeft, 0);
}

TEST_F(KeyPollTest, AKeyReadInTheDispatchPollStartsTheNextCombination) {
    Tap(37);
    PollAfter(1);
    Tap(39);
    // 37 was read at 1 ms and this poll comes 150 ms later, so the old combination closes before
    // 39 is stored. Otherwise the two would join as 3739 and neither arrow would score.
    PollAfter(150);  // dispatches 37 and reads 39 in the same poll
    EXPECT_EQ(engine::Bout().ScoreLeft, 1);
    EXPECT_EQ(engine::Bout().ScoreRight, 0);
    EXPECT_EQ(KeyPoll().KeyCount, 1);
    Settle();
    EXPECT_EQ(engine::Bout().ScoreRight, 1);
}

TEST_F(KeyPollTest, KeysActWithNoEventAfterThemAndThenTheLoopSleeps) {
    struct Case {
        const char* name;
        std::vector<int> keys;  // typed together, in the events of one moment
        std::vector<std::string> acted;
        bool minusPrefix;
    };
    const Case cases[] = {
        {"one key", {37}, {"score 1-0"}, false},
        {"two keys: one read a poll", {17, 65}, {"sound off"}, false},
        {"code 8: the Backspace it sends is read in a later poll", {17, 189}, {}, true},
    };
    // Each pass of the loop moves program time on by 30 ms.
    kaq::test::PassingEngine engine([this] { ms.Advance(30); });
    ScopedProvider<BoutEngine> installed(&engine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetKeyPoll();
        UseTable({{"1765", "81"}, {"17189", "8"}, {"37", "37"}});
        const BoutLook before = BoutLook::Now();
        // Context object of the timer below. It is destroyed with each round, so a shot that has
        // not fired by then is dropped and cannot touch a case that is gone.
        QObject context;
        QTimer::singleShot(0, &context, [&c] {
            for (int vk : c.keys) Tap(vk);
        });
        std::vector<std::string> acted;
        bool minusPrefix = false;
        const int passes = kaq::test::PassesWithoutEvents(
            400,
            [&] {
                acted = BoutLook::Now().ChangesSince(before);
                minusPrefix = KeyPoll().MinusPrefix;
            },
            [&](int) {
                return BoutLook::Now().ChangesSince(before) == c.acted && KeyPoll().MinusPrefix == c.minusPrefix;
            });
        EXPECT_EQ(acted, c.acted);
        EXPECT_EQ(minusPrefix, c.minusPrefix);
        // At 30 ms a pass, a combination closes on the fourth pass after its last key (120 ms).
        // Fifteen passes leave room for a second key or the injected Backspace, but not for a loop
        // that sleeps until some event comes.
        EXPECT_LE(passes, 15);
    }
}

TEST_F(KeyPollTest, WhileTheBoardIsInactiveOnlyMuteSkipAndTheSheetToggleAct) {
    BoardFocus().BoardActive = false;
    // A score other than zero gives the reset key (71) something to change if it wrongly acted.
    engine::Bout().ScoreLeft = 3;
    const BoutLook before = BoutLook::Now();
    // 37, 188 and 71 must be ignored; 81 mutes, 76 skips the bout and 191 toggles the score sheet.
    for (int vk : {37, 188, 71, 81, 76, 191}) {
        Tap(vk);
        Settle();
    }
    EXPECT_EQ(BoutLook::Now().ChangesSince(before), kaq::test::CallLog({"sound off"}));
    EXPECT_EQ(calls, kaq::test::CallLog({"Sheets.SkipBout"}));
    EXPECT_TRUE(BoardFocus().Flags.ScoreSheetMode);
}

TEST_F(KeyPollTest, TheInactiveBoardDisarmsThePrefixToo) {
    BoardFocus().BoardActive = false;
    Tap(8);
    PollAfter(1);
    // The inactive board ignores this arrow, yet it uses up the prefix. If the prefix stayed
    // armed, the next arrow on the active board would not add its touch.
    Tap(37);
    Settle();
    EXPECT_FALSE(KeyPoll().MinusPrefix);
    EXPECT_EQ(engine::Bout().ScoreLeft, 0);
    BoardFocus().BoardActive = true;
    Tap(37);
    Settle();
    EXPECT_EQ(engine::Bout().ScoreLeft, 1);
}

TEST_F(KeyPollTest, MouseButtons) {
    // Right: start or stop at once, the Start button selected; the key itself commands nothing.
    platform::Keys().Press(2);
    PollAfter(1);
    EXPECT_FALSE(engine::Clock().ClockHalted);
    EXPECT_EQ(board->Selector()->value(), 4);
    // Settle lets the combination holding code 2 close. The clock must still be running, since a
    // second toggle at dispatch would halt it again.
    Settle();
    EXPECT_FALSE(engine::Clock().ClockHalted);
    // Middle: the U key, the pointer jumps to an outer "+" button.
    board->Selector()->setValue(5);
    // The move to 5 is handled in a poll of its own, so that the jump checked below comes from the
    // middle button alone.
    PollAfter(1);
    platform::Keys().Press(4);
    Settle();
    const int v = board->Selector()->value();
    EXPECT_TRUE(v == 1 || v == 9) << v;
}

TEST_F(KeyPollTest, TheCommandSliderWrapsAndShowsItsSelection) {
    auto* slider = board->Selector();
    // Values 1 to 9 are selections, while 0 and 10 are steps past the ends that wrap to the other
    // side. Marked() counts from 0, so value 1 marks 0 and value 9 marks 8.
    slider->setValue(10);
    PollAfter(1);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(board->Marked(), 0);
    EXPECT_EQ(QCursor::pos(), board->CommandCentre(0));
    slider->setValue(0);
    PollAfter(1);
    EXPECT_EQ(slider->value(), 9);
    EXPECT_EQ(board->Marked(), 8);
    // With the board inactive the selection is not shown, nor later for that move.
    BoardFocus().BoardActive = false;
    slider->setValue(3);
    PollAfter(1);
    EXPECT_EQ(board->Marked(), 8);
    BoardFocus().BoardActive = true;
    // The move to 3 was used up by the poll on the inactive board, so activating the board does
    // not show it late.
    PollAfter(1);
    EXPECT_EQ(board->Marked(), 8);
}

TEST_F(KeyPollTest, FlushKeysForgetsEveryPendingKeyAboveAndBelow128) {
    // 37 lies below 128 and the other codes above it, so both halves of the key state are covered.
    for (int vk : {37, 188, 190, 191, 219, 187}) platform::Keys().Inject(vk);
    const BoutLook before = BoutLook::Now();
    FlushKeys();
    // Gives a key that survived the flush time to be read and dispatched, so that it would show up
    // in the checks below.
    Settle();
    EXPECT_TRUE(BoutLook::Now().ChangesSince(before).empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(BoardFocus().Flags.ScoreSheetMode);
}

TEST_F(KeyPollTest, ToggleScoreSheetOnlyWhileHalted) {
    // While the clock runs, the toggle must leave both the sheet mode and the board's input as
    // they are.
    engine::Clock().ClockHalted = false;
    ToggleScoreSheet();
    EXPECT_FALSE(BoardFocus().Flags.ScoreSheetMode);
    EXPECT_TRUE(BoardFocus().BoardActive);

    engine::Clock().ClockHalted = true;
    // Stands for a key still pending when the sheet opens; it must not act later.
    platform::Keys().Inject(188);
    ToggleScoreSheet();
    EXPECT_TRUE(BoardFocus().Flags.ScoreSheetMode);
    EXPECT_FALSE(BoardFocus().BoardActive);
    EXPECT_FALSE(platform::Keys().Query(188) & KeyState::kPressedSinceQuery) << "keys flushed";
    EXPECT_FALSE(MainAppTimerActive());
    // The second call closes the sheet. The mode ends at once, but the board's input comes back
    // through the timer.
    ToggleScoreSheet();
    EXPECT_FALSE(BoardFocus().Flags.ScoreSheetMode);
    EXPECT_TRUE(MainAppTimerActive()) << "the board gets the input back 500 ms later";
    EXPECT_TRUE(calls.empty());
}

TEST_F(KeyPollTest, SendKeyReachesTheNextScanAndTheFocusedDialog) {
    QWidget dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    layout->addWidget(edit);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    edit->setFocus();
    // Showing and focusing take effect through events, which must run before any key is sent.
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), edit);

    // SendKey works on two paths: it records a press for the next scan and delivers a key event to
    // the focused widget, where code 65 arrives as a lower-case a.
    SendKey(65, true);
    SendKey(49, true);
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), "a1");
    EXPECT_TRUE(platform::Keys().Query(49) & KeyState::kPressedSinceQuery);
    EXPECT_TRUE(platform::Keys().Query(65) & KeyState::kPressedSinceQuery);
    EXPECT_FALSE(platform::Keys().IsDown(65)) << "an injected key is not held";
}

TEST_F(KeyPollTest, SendKeyReachesADialogJustGivenTheFocusBeforeItIsActive) {
    board->show();
    QApplication::setActiveWindow(board.get());
    board->Selector()->setFocus();
    QApplication::processEvents();
    QWidget dialog;
    auto* edit = new QLineEdit(&dialog);
    edit->setFocus();
    dialog.show();
    // The window system has not moved the activation yet: the board still has the focus.
    QApplication::setActiveWindow(board.get());
    board->Selector()->setFocus();
    // The board is made active again right after this call, so focusWidget() does not lead to the
    // edit. The key must still arrive there.
    kaq::board::GiveFocus(edit);
    QApplication::setActiveWindow(board.get());
    ASSERT_NE(QApplication::focusWidget(), edit);

    SendKey(65, true);
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), "a");
}

// A sheet put up over the board while the window system gave it no activation (the program was
// starting): a remote's Enter reaches it as the keyboard's does, the sheet brought to the front
// first, and does not start the bout on the board.
TEST_F(KeyPollTest, SendKeyReachesASheetOverTheBoardThatWasNeverActivated) {
    board->show();
    QApplication::setActiveWindow(board.get());
    board->Selector()->setFocus();
    QDialog sheet;
    auto* done = new QPushButton(QStringLiteral("Done"), &sheet);
    int pressed = 0;
    QObject::connect(done, &QPushButton::clicked, [&] { ++pressed; });
    // In a QDialog, Enter clicks the default button, so the counter shows whether the key reached
    // the sheet.
    done->setDefault(true);
    sheet.show();
    QApplication::setActiveWindow(board.get());
    board->Selector()->setFocus();
    sheets.windowsToRaise = {{&sheet}, true};
    BoardFocus().BoardActive = false;
    // There is no dialog key target here, unlike in the test before, so Done being pressed shows
    // that Enter found the sheet by another way, through the windows to raise.
    ASSERT_EQ(kaq::board::DialogKeyTarget(), nullptr);

    SendKey(13, true);
    QApplication::processEvents();
    EXPECT_EQ(pressed, 1);
}

}  // namespace
}  // namespace kaq::input::test
