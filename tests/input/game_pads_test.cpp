/*
 * Tests how the state of a game pad becomes keyboard commands, layer by layer. The rules that turn
 * one joystick state into numbered on/off elements come first, then the controller list that
 * reports differences between states, then the handler that turns an element change into sent
 * keys. Most tests edit fake pads, and an edit counts only once the pads are updated and the
 * controllers checked. The last ones drive the whole path with SDL virtual joysticks.
 */
#include <SDL.h>

#include <QWidget>

#include "input/devices_fixture.h"
#include "input/game_controllers.h"
#include "input/game_pads.h"
#include "platform/game_controllers.h"

namespace kaq::input::test {
namespace {

using kaq::test::CallLog;
using kaq::test::FakePadState;

// The cases fit value / 32768 rounded with halves going to the even number: 0 is low, 2 is high,
// the rest neither. 16384 gives 0.5 and becomes 0, so low; 49152 gives 1.5 and becomes 2, so high;
// 81920 gives 2.5 and is still 2, while 81921 becomes 3.
TEST(AxisRule, HalvesGoToTheEvenNeighbour) {
    struct Case {
        std::int32_t value;
        bool low, high;
    } cases[] = {
        {-16385, false, false}, {-16384, true, false}, {-1, true, false},     {0, true, false},
        {16384, true, false},   {16385, false, false}, {32768, false, false}, {49151, false, false},
        {49152, false, true},   {65535, false, true},  {81920, false, true},  {81921, false, false},
        {35999, false, false},  // a hat pointing north-west: never high
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AxisLow(c.value), c.low) << c.value;
        EXPECT_EQ(AxisHigh(c.value), c.high) << c.value;
    }
}

// Buttons are elements 1 to 32, then come low/high pairs: axes from 33, hats from 45, sliders from
// 53. Axes[1] at 65535 is therefore 33 + 2 + 1 = 36. Hats follow the axis rule, so -1 and 9000
// read low, while 18000 rounds to 1 and leaves 49 and 50 off.
TEST(AxisRule, TheElementsOfOneState) {
    platform::JoystickState s;
    s.Axes = {0, 65535, 32768, 32768, 32768, 32768};
    s.Sliders = {32768, 65535};
    s.Povs = {-1, 9000, 18000, 0};
    s.Buttons[0] = 128;
    s.Buttons[31] = 0x80 | 1;
    s.Buttons[5] = 1;  // the top bit only counts
    const ControllerElements e = ElementsOf(s);
    std::vector<int> on;
    for (int i = 1; i <= kControllerElements; ++i)
        if (e[static_cast<std::size_t>(i)]) on.push_back(i);
    // Buttons 1 and 32; X low, Y high; hats 1 (centred) and 2 (east) and 4 (north) low; slider 2 high.
    EXPECT_EQ(on, std::vector<int>({1, 32, 33, 36, 45, 47, 51, 56}));
}

// The controller list over fake pads, with its reports recorded as "begin 1", "1: 5 on",
// "end 1".
class ControllerListTest : public DevicesTest {
protected:
    QWidget form;
    cControllerList list;
    CallLog reports;

    void SetUp() override {
        // Only the listening is set up here; each test plugs its pads first and then calls
        // Initialize with the window and focus setting it needs.
        DevicesTest::SetUp();
        QObject::connect(&list, &cControllerList::ChangeBegin, [this](int i) { Report("begin", i); });
        QObject::connect(&list, &cControllerList::ChangeEnd, [this](int i) { Report("end", i); });
        QObject::connect(&list, &cControllerList::ElementChange, [this](int i, int element, bool pressed) {
            reports.push_back(std::to_string(i) + ": " + std::to_string(element) + (pressed ? " on" : " off"));
        });
    }
    void Report(const char* what, int index) { reports.push_back(std::string(what) + " " + std::to_string(index)); }
    // The pads' new states are read and each controller checks its own.
    void Tick() {
        pads.Update();
        for (int i = 1; i <= list.count(); ++i) list.CheckForEvents(list.item(i)->EventID());
    }
    std::vector<QString> Names() const {
        std::vector<QString> names;
        for (int i = 1; i <= list.count(); ++i) names.push_back(list.item(i)->Name());
        return names;
    }
};

// The name must match in full and in case, so KAQ2 and kaq are listed. Locked is missing for
// another reason: it cannot be opened, and such a pad is passed over.
TEST_F(ControllerListTest, OnlyADeviceNamedExactlyKaqIsLeftOut) {
    pads.Plug("Pad");
    pads.Plug("KAQ");
    pads.Plug("KAQ2");
    pads.Plug("kaq");
    auto refused = pads.Plug("Locked");
    refused->openable = false;
    list.Initialize(&form, false);
    EXPECT_EQ(Names(), std::vector<QString>({"Pad", "KAQ2", "kaq"}));
    EXPECT_EQ(pads.pads[1]->liveHandles, 0) << "the one left out is released";
}

TEST_F(ControllerListTest, WithoutAWindowTheListStaysEmpty) {
    pads.Plug("Pad");
    list.Initialize(nullptr, false);
    EXPECT_EQ(list.count(), 0);
    cController alone;
    EXPECT_FALSE(alone.Initialize("{pad-1}", nullptr, false, nullptr));
    EXPECT_FALSE(alone.IsInit());
}

// Positions start at 1, which leaves 0 free as Find's answer for no match. Event numbers must
// differ, because CheckForEvents is told by that number alone which controller to check.
TEST_F(ControllerListTest, FindTakesTheGuidExactlyAndItemOnlyListedPositions) {
    pads.Plug("A", "{Ab-1}");
    pads.Plug("B", "{Cd-2}");
    list.Initialize(&form, false);
    EXPECT_EQ(list.Find("{Cd-2}"), 2);
    EXPECT_EQ(list.Find("{cd-2}"), 0);
    EXPECT_EQ(list.item(0), nullptr);
    EXPECT_EQ(list.item(3), nullptr);
    EXPECT_NE(list.item(1)->EventID(), 0);
    EXPECT_NE(list.item(1)->EventID(), list.item(2)->EventID());
}

TEST_F(ControllerListTest, ChangesComeBetweenOneBeginAndOneEndInElementOrder) {
    auto a = pads.Plug("A");
    auto b = pads.Plug("B");
    list.Initialize(&form, false);
    // Button 7 is pressed before 2 but reported after it, since the elements are gone through by
    // number. Pad A has not changed and gets no begin or end either.
    b->Button(7, true);
    b->now.Axes[0] = 65535;  // X from the middle to high
    b->Button(2, true);
    Tick();
    EXPECT_EQ(reports, CallLog({"begin 2", "2: 2 on", "2: 7 on", "2: 34 on", "end 2"}));
    reports.clear();
    Tick();
    EXPECT_TRUE(reports.empty()) << "no change, no report";
    // 27000 lies between the two ranges, above 16384 and below 49152, so the hat leaves low
    // without reaching high.
    a->now.Povs[0] = 27000;  // west: the centred hat's low element goes off
    Tick();
    EXPECT_EQ(reports, CallLog({"begin 1", "1: 45 off", "end 1"}));
}

TEST_F(ControllerListTest, WhatIsHeldAtTheStartReportsOnlyItsRelease) {
    auto a = pads.Plug("A");
    a->Button(3, true);
    // The press is already in the pad's state when Initialize takes it up, so it becomes the
    // starting point for later comparisons and not a change.
    pads.Update();
    list.Initialize(&form, false);
    Tick();
    EXPECT_TRUE(reports.empty());
    a->Button(3, false);
    Tick();
    EXPECT_EQ(reports, CallLog({"begin 1", "1: 3 off", "end 1"}));
}

TEST_F(ControllerListTest, AnUnpluggedPadReadsAllOffOnceAndARescanRenumbers) {
    auto a = pads.Plug("A");
    auto b = pads.Plug("B");
    list.Initialize(&form, false);
    a->Button(1, true);
    Tick();
    reports.clear();
    // The pad keeps its position until a rescan, so its releases still arrive under number 1. The
    // axes and sliders rest in the middle, where neither half is on, and have nothing to switch
    // off.
    pads.Unplug(a);
    Tick();
    // The centred hats' low elements go off with the buttons.
    EXPECT_EQ(reports, CallLog({"begin 1", "1: 1 off", "1: 45 off", "1: 47 off", "1: 49 off", "1: 51 off", "end 1"}));
    list.RescanForDevices();
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(1)->Name(), "B");
}

// The form is never shown, so it cannot be the active window. The check still stores the new state
// and leaves out just the report, which is why lifting the restriction does not deliver the press
// late.
TEST_F(ControllerListTest, WithFocusEventsOnlyAChangeBehindAnotherWindowIsNeverReported) {
    auto a = pads.Plug("A");
    list.Initialize(&form, true);
    ASSERT_TRUE(list.item(1)->FocusEventsOnly());
    a->Button(4, true);
    Tick();
    EXPECT_TRUE(reports.empty());
    list.item(1)->SetFocusEventsOnly(false);
    Tick();
    EXPECT_TRUE(reports.empty()) << "the press was taken in when it happened";
    a->Button(4, false);
    Tick();
    EXPECT_EQ(reports, CallLog({"begin 1", "1: 4 off", "end 1"}));
}

// The game-pad commands, from element changes to keys.
class GamePadCommandTest : public DevicesTest {
protected:
    // Element `element` changes on pad `pad`; the keys it sent.
    CallLog Change(int element, bool pressed, int pad = 1) {
        // The handler is called directly, without the controller list. KeysSent has to return only
        // what was sent since its last call, or the checks on releases would still see the keys of
        // the press.
        GamePadElementChange(pad, element, pressed);
        return KeysSent();
    }
    static CallLog Keys(std::initializer_list<int> codes) {
        CallLog out;
        for (int c : codes) out.push_back("SendKey " + std::to_string(c));
        return out;
    }
};

TEST_F(GamePadCommandTest, BothMaps) {
    struct Row {
        int element;
        CallLog plain, shifted;
    } rows[] = {
        {1, Keys({69}), Keys({188})},
        {2, Keys({13}), Keys({84})},
        {3, Keys({81}), Keys({190})},
        {4, Keys({67}), Keys({70})},
        {5, Keys({37}), {"ToggleScoreSheet"}},
        {6, Keys({39}), {"ToggleScoreSheet"}},
        {7, Keys({8, 37}), {"ToggleScoreSheet"}},
        {8, Keys({8, 39}), {"ToggleScoreSheet"}},
        {10, Keys({82}), Keys({71})},
        {11, {}, {}},
        {32, {}, {}},
        {33, {}, Keys({87})},
        {34, {}, Keys({87})},
        {35, {}, Keys({38})},
        {36, {}, Keys({40})},
        {37, {}, {}},
        {45, {}, {}},
        {56, {}, {}},
    };
    for (const bool shift : {false, true}) {
        // The shift is set once and stays held for the whole pass, so the map is chosen by
        // remembered state. In the plain map 7 and 8 send two keys: 8 arms the minus prefix, and
        // the arrow after it then takes a point away.
        Change(kShiftButton, shift);
        for (const Row& row : rows) {
            EXPECT_EQ(Change(row.element, true), shift ? row.shifted : row.plain) << row.element << " shift " << shift;
            EXPECT_EQ(Change(row.element, false), CallLog()) << "a release sends nothing";
        }
    }
    EXPECT_EQ(Change(kShiftButton, true), CallLog()) << "the shift itself sends nothing";
}

// The pads share one shift state, so the release on pad 1 also ends it for pad 2, whose element 1
// then sends its plain key 69.
TEST_F(GamePadCommandTest, TheShiftOfOnePadShiftsTheOther) {
    Change(kShiftButton, true, 1);
    EXPECT_EQ(Change(3, true, 2), Keys({190}));
    Change(kShiftButton, false, 1);
    EXPECT_EQ(Change(1, true, 2), Keys({69}));
}

TEST_F(GamePadCommandTest, ButtonTenResetsOnlyWhileTheClockIsHalted) {
    engine::Clock().ClockHalted = false;
    EXPECT_EQ(Change(10, true), CallLog());
    // The halted check belongs to the plain key 82. With the shift, 71 is sent even though the
    // clock runs, and it is the dispatcher that ignores 71 then.
    Change(kShiftButton, true);
    EXPECT_EQ(Change(10, true), Keys({71}));
}

TEST_F(GamePadCommandTest, PadsAreReadOnlyWhileThereAreAnyAndLoadingClearsTheTable) {
    QWidget form;
    GamePadState()[3] = GamePadState()[50] = true;
    LoadGamePads(&form);
    EXPECT_FALSE(GamePadState()[3]);
    EXPECT_TRUE(GamePadState()[50]) << "only elements 0..48 are cleared";
    PollGamePads();
    EXPECT_EQ(pads.updates, 0) << "no pad: nothing to read";

    auto pad = pads.Plug("Pad");
    // A pad plugged after loading is unknown until this rescan. The press follows it, because a
    // button already read as held when the pad is taken up would not be reported.
    RescanGamePads();
    pad->Button(2, true);
    PollGamePads();
    EXPECT_EQ(KeysSent(), Keys({13}));
    ReleaseGamePads();
    EXPECT_EQ(Controllers(), nullptr);
    EXPECT_EQ(pad->liveHandles, 0);
}

// Sounds and controllers share one callback and are told apart by event number. padEvent + 1000
// belongs to no listed controller, so the waiting press stays unread until padEvent itself
// arrives.
TEST_F(GamePadCommandTest, AControllersEventStopsNoSoundAndASoundsEventReadsNoController) {
    QWidget form;
    auto pad = pads.Plug("Pad");
    LoadGamePads(&form);
    const int padEvent = Controllers()->item(1)->EventID();
    const int hits = engine::SlotBuffer(engine::kHitSound);
    pad->Button(1, true);
    pads.Update();
    DirectXEvent8_DXCallback(padEvent + 1000);
    EXPECT_EQ(KeysSent(), CallLog());
    DirectXEvent8_DXCallback(padEvent);
    EXPECT_EQ(KeysSent(), Keys({69}));
    EXPECT_FALSE(engine::SoundModule().Sounds[static_cast<std::size_t>(hits)].Free);
}

// Pads as SDL2 virtual joysticks, read through the machine's own controller layer.
class VirtualPad {
public:
    explicit VirtualPad(const char* name) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 6;
        desc.nbuttons = 12;
        desc.nhats = 1;
        desc.name = name;
        // The device index can shift when other devices come or go, while the instance ID stays
        // with the device; the destructor uses the ID to find the current index.
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) joystick_ = SDL_JoystickOpen(index);
        if (joystick_) instance_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() {
        if (!joystick_) return;
        SDL_JoystickClose(joystick_);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }
    bool Attached() const { return joystick_ != nullptr; }
    // Numbers count from 1 as in the element table, so 12 sets SDL's button 11. Values set here
    // become readable at SDL's next joystick update, which is why a poll or update follows them.
    void Button(int number, bool held) { SDL_JoystickSetVirtualButton(joystick_, number - 1, held ? 1 : 0); }
    void Axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
    void Hat(Uint8 value) { SDL_JoystickSetVirtualHat(joystick_, 0, value); }

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID instance_ = -1;
};

class SdlPadTest : public GamePadCommandTest {
protected:
    void SetUp() override {
        GamePadCommandTest::SetUp();
        // Set before SDL starts, so that it does not install its own handlers for interrupt and
        // terminate signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        UseGameControllers(nullptr);
    }
    void TearDown() override {
        // The pads are released while their layer and SDL's joystick subsystem still run; the fake
        // layer returns and the subsystem closes after that.
        ReleaseGamePads();
        UseGameControllers(&pads);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        GamePadCommandTest::TearDown();
    }
    // The listed pads with this name.
    static int Listed(const char* name) {
        int n = 0;
        // Counting by name keeps the tests independent of real pads on the machine, which may take
        // up positions in the list.
        for (int i = 1; i <= Controllers()->count(); ++i) n += Controllers()->item(i)->Name() == name;
        return n;
    }
};

TEST_F(SdlPadTest, VirtualPadsDriveTheCommandsAndThePadNamedKaqIsLeftOut) {
    VirtualPad left("Test Pad Left");
    VirtualPad right("Test Pad Right");
    VirtualPad own("KAQ");
    ASSERT_TRUE(left.Attached() && right.Attached() && own.Attached()) << SDL_GetError();
    QWidget form;
    LoadGamePads(&form);
    EXPECT_EQ(Listed("Test Pad Left"), 1);
    EXPECT_EQ(Listed("Test Pad Right"), 1);
    EXPECT_EQ(Listed("KAQ"), 0);

    right.Button(2, true);
    PollGamePads();
    EXPECT_EQ(KeysSent(), Keys({13}));
    right.Button(2, false);
    PollGamePads();
    EXPECT_EQ(KeysSent(), CallLog());

    // The shift on the left pad, a button and the X axis on the right one.
    left.Button(kShiftButton, true);
    // A poll of its own makes the shift count before button 3, whichever of the two pads is listed
    // first.
    PollGamePads();
    right.Button(3, true);
    PollGamePads();
    EXPECT_EQ(KeysSent(), Keys({190}));
    // X is read as 65535, then 32768, then 0: element 34 on, 34 off, 33 on. Under the shift both
    // halves send 87 and the return to the middle sends nothing, hence two keys.
    right.Axis(0, 32767);
    PollGamePads();
    right.Axis(0, 0);
    PollGamePads();
    right.Axis(0, -32768);
    PollGamePads();
    EXPECT_EQ(KeysSent(), Keys({87, 87}));
    right.Axis(1, 32767);
    PollGamePads();
    EXPECT_EQ(KeysSent(), Keys({40}));
}

TEST_F(SdlPadTest, TheMachinesLayerGivesAxesHatsAndButtonsInTheStatesScale) {
    VirtualPad pad("Test Pad Scale");
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    platform::GameControllers& system = platform::SystemGameControllers();
    std::string guid;
    for (const auto& info : system.Attached())
        if (info.Name == "Test Pad Scale") guid = info.Guid;
    ASSERT_FALSE(guid.empty());
    auto handle = system.Open(guid);
    ASSERT_TRUE(handle);
    EXPECT_EQ(system.Open(guid + "x"), nullptr);

    // SDL's range is moved up by 32768, so -32768 becomes 0 and 32767 becomes 65535. A hat is
    // given in hundredths of a degree clockwise from up, so right-down is 13500; a hat the pad
    // lacks reads -1 and a missing button 0.
    pad.Axis(0, -32768);
    pad.Axis(3, 32767);
    pad.Hat(SDL_HAT_RIGHTDOWN);
    pad.Button(12, true);
    system.Update();
    platform::JoystickState s;
    ASSERT_TRUE(handle->Read(s));
    EXPECT_EQ(s.Axes[0], 0);
    EXPECT_EQ(s.Axes[1], 32768);
    EXPECT_EQ(s.Axes[3], 65535);
    EXPECT_EQ(s.Sliders[0], 32768) << "an axis the pad lacks stands in the middle";
    EXPECT_EQ(s.Povs[0], 13500);
    EXPECT_EQ(s.Povs[1], -1);
    EXPECT_EQ(s.Buttons[11], 128);
    EXPECT_EQ(s.Buttons[12], 0);
    pad.Hat(SDL_HAT_CENTERED);
    system.Update();
    ASSERT_TRUE(handle->Read(s));
    EXPECT_EQ(s.Povs[0], -1);
}

}  // namespace
}  // namespace kaq::input::test
