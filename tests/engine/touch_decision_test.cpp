/*
 * Feeds made-up line samples through the touch pipeline and checks the lamps, timers, sounds and
 * messages that result. A Trace holds one byte per fencer's side for each sample, and Feed runs it
 * through the engine; the sample clock and the contact runs carry on from one trace to the next.
 * Samples are half a millisecond apart, so limits counted in samples are twice those in
 * milliseconds. Lamp resets and sound limits go by the millisecond clock instead and act only when
 * CheckAutoReset is called.
 */
#include "engine/bout_data.h"
#include "engine/repeater_output.h"
#include "touch_test_support.h"

namespace kaq::engine::test {
namespace {

// Adds nothing to the fixture. The loops below call SetUp() again for each case, so it must be
// able to run repeatedly within one test.
class TouchDecisionTest : public TouchPipelineTest {};

// The two sample bytes of a weapon at rest and with a hit. A left hit replaces the first byte and
// a right hit the second, while the other keeps its idle value.
struct WeaponLines {
    Weapon weapon;
    std::uint8_t idleA, idleB, leftHit, rightHit;
};
constexpr WeaponLines kFoil{Weapon::Foil, kFoilIdleA, kFoilIdleB, kFoilLeftValid, kFoilRightValid};
constexpr WeaponLines kEpee{Weapon::Epee, 0, 0, kEpeeLeftHit, kEpeeRightHit};
constexpr WeaponLines kSabre{Weapon::Sabre, kSabreIdleA, kSabreIdleB, kSabreLeftHit, kSabreRightHit};

TEST_F(TouchDecisionTest, MinimumContactTimePerWeapon) {
    struct Case {
        WeaponLines w;
        int samples;
        bool lit;
    };
    // The pairs sit on either side of each threshold: 28 samples (14 ms) for foil, 10 (5 ms) for
    // épée and 2 (1 ms) for sabre.
    const Case cases[] = {{kFoil, 27, false}, {kFoil, 28, true},  {kEpee, 9, false},
                          {kEpee, 10, true},  {kSabre, 1, false}, {kSabre, 2, true}};
    for (const Case& c : cases) {
        for (bool left : {true, false}) {
            SetUp();
            SetWeapon(c.w.weapon);
            Trace t;
            // The idle samples end the contact, so a run one sample short cannot grow to the
            // threshold.
            t.Add(left ? c.w.leftHit : c.w.idleA, left ? c.w.idleB : c.w.rightHit, c.samples)
                .Add(c.w.idleA, c.w.idleB, 5);
            t.Feed();
            EXPECT_EQ(left ? Lamps().LampLeftValid : Lamps().LampRightValid, c.lit)
                << "weapon " << static_cast<int>(c.w.weapon) << " samples " << c.samples << " left " << left;
            EXPECT_FALSE(left ? Lamps().LampRightValid : Lamps().LampLeftValid);
            if (c.lit) {
                EXPECT_EQ(Count("PlaySound 1"), 1);
                EXPECT_EQ(Count(left ? "NetRemote 3 1" : "NetRemote 3 2"), 1);
                EXPECT_TRUE(LampTimers().LampReset.On);
                // The touch is dated at the sample that reaches the threshold, not at the first
                // contact. The sample clock starts at 0 here, so that is the run's length.
                EXPECT_EQ(Lamps().FirstTouchSample, c.samples);
            }
        }
    }
}

TEST_F(TouchDecisionTest, FoilNetAtTheThresholdDecidesValidOrOffTarget) {
    struct Case {
        int offSamples, validSamples;
        bool valid, offTarget;
    };
    // The contact must last 28 samples in all, and then valid samples less off-target ones decide:
    // 8 - 20 = -12 is off target, 18 - 10 = 8 is valid.
    const Case cases[] = {
        {0, 28, true, false},  {28, 0, false, true},
        {20, 8, false, true},  {14, 14, true, false},  // Net 0 counts as valid
        {10, 18, true, false},
    };
    for (const Case& c : cases) {
        SetUp();
        SetWeapon(Weapon::Foil);
        Trace t;
        t.Add(kFoilLeftOff, kFoilIdleB, c.offSamples).Add(kFoilLeftValid, kFoilIdleB, c.validSamples);
        t.Feed();
        EXPECT_EQ(Lamps().LampLeftValid, c.valid) << c.offSamples << "/" << c.validSamples;
        EXPECT_EQ(Lamps().LampLeftOffTarget, c.offTarget) << c.offSamples << "/" << c.validSamples;
        // The point kept on the lamé afterwards never changes the fencer's lamp in this action.
        Trace more;
        // 200 more valid samples would turn the net of every case positive, so an off-target lamp
        // that stays shows that the decision is made once.
        more.Add(kFoilLeftValid, kFoilIdleB, 200);
        more.Feed();
        EXPECT_EQ(Lamps().LampLeftValid, c.valid);
        EXPECT_EQ(Lamps().LampLeftOffTarget, c.offTarget);
    }
}

TEST_F(TouchDecisionTest, SecondTouchOnlyWithinTheLockout) {
    struct Case {
        WeaponLines w;
        int threshold;
        int gap;  // samples between the first lamp and the second fencer's threshold
        bool lit;
    };
    // The gap runs from threshold to threshold and the limit itself still counts: 602 samples (301
    // ms) for foil, 90 (45 ms) for épée, 342 (171 ms) for sabre.
    const Case cases[] = {{kFoil, 28, 602, true}, {kFoil, 28, 603, false}, {kEpee, 10, 90, true},
                          {kEpee, 10, 91, false}, {kSabre, 2, 342, true},  {kSabre, 2, 343, false}};
    // Also with the sample clock passing two billion in the middle of the action: the
    // timing must not wrap there.
    for (const std::int64_t start : {std::int64_t{0}, std::int64_t{1'999'999'950}}) {
        for (const Case& c : cases) {
            SetUp();
            Clock().SampleClock = start;
            SetWeapon(c.w.weapon);
            // Ten samples follow the second threshold, so a touch that came too late has further
            // chances to light its lamp wrongly.
            const int length = c.gap + c.threshold + 10;
            Trace t;
            t.Add(c.w.leftHit, c.w.idleB, length);
            // The right contact starts gap samples after the left one. Both need the same number
            // of samples, so their lamps are also gap samples apart: for épée, 10 and 100.
            t.SetB(c.gap, length - c.gap, c.w.rightHit, c.w.leftHit, c.w.idleB);
            t.Feed();
            EXPECT_TRUE(Lamps().LampLeftValid);
            EXPECT_EQ(Lamps().LampRightValid, c.lit)
                << "weapon " << static_cast<int>(c.w.weapon) << " gap " << c.gap << " from " << start;
            // Épée and sabre keep the gap of the first check; foil measures it again while the
            // locked-out point stays pressed.
            if (c.lit || c.w.weapon != Weapon::Foil)
                EXPECT_EQ(Lamps().TouchGapSamples, c.gap);
            else
                EXPECT_GT(Lamps().TouchGapSamples, c.gap);
            EXPECT_EQ(Count("PlaySound 1"), 1);  // no sound for a second touch
        }
    }
}

TEST_F(TouchDecisionTest, SecondEpeeTouchMovesTheLampResetByTheGap) {
    SetWeapon(Weapon::Epee);
    Trace first;
    first.Add(kEpeeLeftHit, 0, 10);
    first.Feed();
    // The deadline is set by this call and not by the touch, so it must come before DueMs is read
    // and before the second touch moves it.
    CheckAutoReset();  // arms the lamp reset now
    const std::int64_t due = LampTimers().LampReset.DueMs;
    EXPECT_EQ(due, clock.nowMs() + 3000);

    Trace second;  // the right run reaches 10 samples 80 samples (40 ms) after the left one
    second.Add(kEpeeLeftHit, 0, 70).Add(kEpeeLeftHit, kEpeeRightHit, 10);
    second.Feed();
    EXPECT_TRUE(Lamps().LampRightValid);
    // The whole gap is added to the deadline: 80 samples at half a millisecond are 40 ms.
    EXPECT_EQ(LampTimers().LampReset.DueMs, due + 40);
}

TEST_F(TouchDecisionTest, SimultaneousEpeeTouchesAreBothFirstTouches) {
    for (bool running : {false, true}) {
        SetUp();
        SetWeapon(Weapon::Epee);
        Clock().ClockHalted = !running;
        // The touch itself halts a running clock, so TouchWhileRunning has to keep the state from
        // before the touch.
        Trace t;
        t.Add(kEpeeLeftHit, kEpeeRightHit, 10);
        t.Feed();
        EXPECT_TRUE(Lamps().LampLeftValid);
        EXPECT_TRUE(Lamps().LampRightValid);
        // Both fencers reach the threshold in the same sample, and neither counts as second: each
        // gets a sound and a message of its own, and the gap is 0.
        EXPECT_EQ(Count("PlaySound 1"), 2);
        EXPECT_EQ(Count("NetRemote 3 1"), 1);
        EXPECT_EQ(Count("NetRemote 3 2"), 1);
        EXPECT_EQ(Lamps().TouchGapSamples, 0);
        EXPECT_EQ(Lamps().TouchWhileRunning, running);
    }
}

TEST_F(TouchDecisionTest, HitSoundFollowsSoundOnAndTheTwoSecondLimit) {
    struct Case {
        bool soundOn, limit;
        int plays, stops;
        const char* net;
    };
    // With the sound off the remotes get 255 in place of the fencer's number, and the limit has
    // nothing to stop.
    const Case cases[] = {{true, false, 1, 0, "NetRemote 3 1"},
                          {true, true, 1, 1, "NetRemote 3 1"},
                          {false, true, 0, 0, "NetRemote 3 255"}};
    for (const Case& c : cases) {
        SetUp();
        SetWeapon(Weapon::Epee);
        soundOn = c.soundOn;
        TimeDefaults().LimitHitSounds = c.limit;
        Trace t;
        t.Add(kEpeeLeftHit, 0, 10);
        t.Feed();
        EXPECT_EQ(Count("PlaySound 1"), c.plays);
        EXPECT_EQ(Count(c.net), 1);
        // The limit stops the hit sound 2 s on, before the lamps go out.
        const std::int64_t T = clock.nowMs();
        // The check at T starts the two seconds. At T + 2000 the sound still plays; it is stopped
        // once the time is past, at T + 2001. The lamps stay on because their own time is longer.
        for (std::int64_t at : {T, T + 2000, T + 2001}) {
            clock.Set(at);
            CheckAutoReset();
            if (at < T + 2001) {
                EXPECT_EQ(Count("StopSound 1"), 0);
            }
        }
        EXPECT_EQ(Count("StopSound 1"), c.stops);
        EXPECT_TRUE(Lamps().LampLeftValid);
    }
}

// The remotes' input as the program has it: the messages of a report wait between the hold and
// its end, both written into the log.
class HoldingInput final : public kaq::test::FakeOperatorInput {
public:
    explicit HoldingInput(kaq::test::CallLog& log) : FakeOperatorInput(log), log_(log) {}
    // Only marks the place in the log. The messages are still logged when they are issued, so the
    // test can tell from their position whether they fell between the hold and its end.
    void HoldNetRemote() override { log_.push_back("HoldNetRemote"); }
    void SendHeldNetRemote() override { log_.push_back("SendHeldNetRemote"); }

private:
    kaq::test::CallLog& log_;
};

// What must leave first leaves first: the lamp byte, then the replay record, then the remotes'
// messages of the report (the clock's halt among them) as one held batch; only then the sound
// and the lamps' redraw.
TEST_F(TouchDecisionTest, LampByteAndReplayRecordGoBeforeTheRemotesTheSoundAndTheRedraw) {
    struct Case {
        const char* name;
        Weapon weapon;
        std::uint8_t a, b;
        int samples;
        const char* sound;
    };
    const Case cases[] = {{"épée touch", Weapon::Epee, kEpeeLeftHit, 0, 10, "PlaySound 1"},
                          {"sabre circuit break", Weapon::Sabre, 0, kSabreIdleB, 4, "PlaySound 9"}};
    for (const Case& c : cases) {
        SetUp();
        HoldingInput holding(calls);
        ScopedProvider<OperatorInput> installed(&holding);
        SetWeapon(c.weapon);
        // The lamp byte goes out only with the port on; without it the first assertion would fail.
        lptOn = true;
        // The clock must be running for the touch to halt it and so add the halt's messages to the
        // report.
        Clock().ClockHalted = false;
        Trace t;
        t.Add(c.a, c.b, c.samples);
        t.Feed();
        // A call that is absent gets the position past the end. Since each position must be below
        // the next and the last one below the end, the chain also proves that all the calls were
        // made.
        const auto at = [&](const std::string& call) {
            return std::find(calls.begin(), calls.end(), call) - calls.begin();
        };
        const auto lampByte = std::find_if(calls.begin(), calls.end(),
                                           [](const std::string& call) { return call.rfind("Lpt ", 0) == 0; }) -
                              calls.begin();
        const auto end = static_cast<std::ptrdiff_t>(calls.size());
        ASSERT_LT(lampByte, end) << c.name;
        EXPECT_LT(lampByte, at("Replay 1")) << c.name;
        EXPECT_LT(at("Replay 1"), at("SendHeldNetRemote")) << c.name;
        EXPECT_LT(at("SendHeldNetRemote"), at(c.sound)) << c.name;
        EXPECT_LT(at(c.sound), at("ShowLamps")) << c.name;
        EXPECT_LT(at("ShowLamps"), end) << c.name;
        EXPECT_EQ(Count("ShowLamps"), 1) << c.name;
        EXPECT_TRUE(Clock().ClockHalted) << c.name;
        // Every message of the report, lamps and the halt's scores alike, is held.
        for (std::ptrdiff_t i = 0; i < end; ++i)
            if (calls[i].rfind("NetRemote ", 0) == 0) {
                // A missing hold would stand at the end of the log, so this fails for every
                // message if the hold was never made.
                EXPECT_GT(i, at("HoldNetRemote")) << c.name << ": " << calls[i];
                EXPECT_LT(i, at("SendHeldNetRemote")) << c.name << ": " << calls[i];
            }
        EXPECT_EQ(Count("NetRemote 2 " + std::to_string(net_event::ClockHalted)), 1) << c.name;
    }
}

TEST_F(TouchDecisionTest, DisarmedScoringLightsNothingUntilRearmed) {
    SetWeapon(Weapon::Epee);
    Lamps().ScoringDisarmed = true;
    Trace t;
    t.Add(kEpeeLeftHit, 0, 30);
    t.Feed();
    EXPECT_FALSE(Lamps().LampLeftValid);
    // Disarming holds back the lamp and not the count. The run is already above the 10 samples
    // needed, so a single sample after arming lights the lamp.
    EXPECT_EQ(Samples().EpeeLeftRun, 30);  // the run keeps counting

    Lamps().ScoringDisarmed = false;
    Trace next;
    next.Add(kEpeeLeftHit, 0, 1);
    next.Feed();
    EXPECT_TRUE(Lamps().LampLeftValid);
}

TEST_F(TouchDecisionTest, SabreCircuitBreakLightsTheSBCLamp) {
    struct Case {
        int broken;
        bool soundOn;
        bool lit;
        int plays;
    };
    // Four broken samples (2 ms) are needed and three are ignored. Sound off silences the break,
    // but the lamp still lights.
    const Case cases[] = {{3, true, false, 0}, {4, true, true, 1}, {4, false, true, 0}};
    for (const Case& c : cases) {
        SetUp();
        SetWeapon(Weapon::Sabre);
        soundOn = c.soundOn;
        Trace t;
        t.Add(0, kSabreIdleB, c.broken).Add(kSabreIdleA, kSabreIdleB, 2);
        t.Feed();
        EXPECT_EQ(Lamps().LampLeftSBC, c.lit) << c.broken;
        EXPECT_EQ(Count("PlaySound 9"), c.plays);
        // The message goes by the lamp alone: it is 10 with the sound off too, unlike a hit, which
        // then sends 255.
        EXPECT_EQ(Count("NetRemote 3 10"), c.lit ? 1 : 0);
        EXPECT_EQ(LampTimers().SBCLeftHold.On, c.lit);
        EXPECT_FALSE(Lamps().LampLeftValid);
    }
}

TEST_F(TouchDecisionTest, AutoMuteSilencesASBCBreakRightAfterThePreviousHold) {
    for (std::int64_t sinceHoldEnd : {99, 100}) {
        SetUp();
        SetWeapon(Weapon::Sabre);
        autoMute = true;
        // Stands for an earlier break whose hold ended that long ago. Below 100 ms the new break
        // is muted; at exactly 100 it sounds.
        LampTimers().SBCLeftHold.DueMs = clock.nowMs() - sinceHoldEnd;
        Trace t;
        t.Add(0, kSabreIdleB, 4);
        t.Feed();
        const bool muted = sinceHoldEnd < 100;
        // Muting takes away only the sound. The lamp lights in both cases, and the remotes are
        // told 255 when muted.
        EXPECT_TRUE(Lamps().LampLeftSBC);
        EXPECT_EQ(Lamps().AutoMuted, muted);
        EXPECT_EQ(Count("PlaySound 9"), muted ? 0 : 1);
        EXPECT_EQ(Count("NetRemote 3 255"), muted ? 1 : 0);
    }
}

TEST_F(TouchDecisionTest, FoilAutoMuteAfterALampResetAndItsEnd) {
    SetWeapon(Weapon::Foil);
    autoMute = true;
    // Puts the touch shortly after a lamp reset, the time in which a point still pressed would
    // sound the horn again.
    LampTimers().Rearm.DueMs = clock.nowMs() - 150;  // the re-arm deadline was 150 ms ago
    Trace t;
    t.Add(kFoilLeftValid, kFoilIdleB, 28);
    t.Feed();
    EXPECT_TRUE(Lamps().LampLeftValid);
    EXPECT_TRUE(Lamps().AutoMuted);
    EXPECT_EQ(Count("PlaySound 1"), 0);
    EXPECT_EQ(Count("NetRemote 3 255"), 1);
    // The byte is built with the sound allowed, so it is the mute flag that leaves out the horn.
    EXPECT_EQ(BuildLptLightByte(Lamps(), true), 16);  // no horn

    Trace released;  // neither point pressed: Auto Mute ends
    released.Add(kFoilIdleA, kFoilIdleB, 1);
    released.Feed();
    EXPECT_FALSE(Lamps().AutoMuted);
}

TEST_F(TouchDecisionTest, BlockingLampAfterMoreThan50ms) {
    struct Case {
        Weapon weapon;
        std::uint8_t a;
        int samples;
        bool lit;
    };
    // 100 samples are exactly 50 ms and not enough; the 101st lights the lamp. Épée stays dark
    // even after 250 ms.
    const Case cases[] = {
        {Weapon::Foil, kFoilIdleA | line::LA, 100, false},
        {Weapon::Foil, kFoilIdleA | line::LA, 101, true},
        {Weapon::Sabre, kSabreIdleA | line::LA, 101, true},
        {Weapon::Epee, line::LA | line::S, 500, false},      // never in épée
        {Weapon::Foil, kFoilIdleA | line::Bit5, 101, true},  // bit 5 with own circuit
    };
    for (const Case& c : cases) {
        SetUp();
        SetWeapon(c.weapon);
        // Épée has no idle bits, so its second byte must be 0; the foil value serves the other
        // weapons.
        const std::uint8_t idleB = c.weapon == Weapon::Epee ? 0 : kFoilIdleB;
        Trace t;
        t.Add(c.a, idleB, c.samples);
        t.Feed();
        EXPECT_EQ(Lamps().LampLeftBlocking, c.lit) << static_cast<int>(c.weapon) << " " << c.samples;
        EXPECT_EQ(LampTimers().BlockingLeftHold.On, c.lit);
        EXPECT_FALSE(Lamps().LampRightBlocking);
    }
}

TEST_F(TouchDecisionTest, BlockingLightsEvenWhileScoringIsDisarmed) {
    SetWeapon(Weapon::Foil);
    // Disarming stops touches only. Blocking is watched all the time, shown here on the right side
    // through the second byte.
    Lamps().ScoringDisarmed = true;
    Trace t;
    t.Add(kFoilIdleA, kFoilIdleB | line::RA, 101);
    t.Feed();
    EXPECT_TRUE(Lamps().LampRightBlocking);
}

TEST_F(TouchDecisionTest, LampViewFollowsTheFlags) {
    // Three different kinds of lamp are lit, so that each must show in its own place and in no
    // other.
    LampState l;
    l.LampLeftOffTarget = true;
    l.LampRightSBC = true;
    l.LampLeftBlocking = true;
    const LampView v = ViewOfLamps(l);
    EXPECT_EQ(v.Left, LampPicture::OffTarget);
    // A lit SBC lamp is no touch: the right picture and name stay unlit and only the SBC fill
    // changes.
    EXPECT_EQ(v.Right, LampPicture::NoTouch);
    EXPECT_EQ(v.LeftNameColour, kNameLitColour);
    EXPECT_EQ(v.RightNameColour, kNameUnlitColour);
    EXPECT_EQ(v.RightSBCFill, kSBCLitFill);
    EXPECT_EQ(v.LeftSBCFill, kSBCUnlitFill);
    EXPECT_EQ(v.LeftBlockingFill, kBlockingLitFill);
    // The same three lamps have different bits in the two encodings, so a value made for the
    // remotes cannot be used as a lamp mask, nor the other way round.
    EXPECT_EQ(NetRemoteLampBits(l), 2 | 16 | 128);
    EXPECT_EQ(LampMaskOf(l), 2 | 4 | 16);
}

}  // namespace
}  // namespace kaq::engine::test
