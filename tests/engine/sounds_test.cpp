/*
 * Exercises the sound table from loading to freeing, then the volume scale, the default files and
 * one real playback. LoadSound returns an entry index, or -1 on failure, and the other calls take
 * that index and pass the entry's Buffer on to the player. Most cases use a fake player that
 * records its calls, so they show exactly what reaches the device. The last one runs SDL with its
 * dummy driver and depends on the event loop to deliver the end of play.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/os_services.h"
#include "engine/sounds.h"
#include "platform/mixer.h"
#include "platform/sound_player.h"
#include "support/call_log.h"
#include "support/fake_operator_input.h"
#include "support/fake_sound_player.h"
#include "support/fake_tournament_link.h"
#include "support/fake_view.h"
#include "support/wait_for.h"

namespace kaq::engine {
namespace {

class SoundTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundModule() = SoundModuleState{};
        ASSERT_TRUE(dir.isValid());
        wav = dir.filePath("tone.wav");
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToneWave(440, 20));
        f.close();
        ASSERT_TRUE(InitSound(&player));
        // Clears what InitSound recorded, so a case sees just its own calls.
        player.calls.clear();
    }
    void TearDown() override { SoundModule() = SoundModuleState{}; }

    // The second argument of LoadSound says that the name is a file, and the fourth, off here,
    // asks for a notice at the end of play. The cases vary just volume control and looping.
    int Load(bool looping = false, bool ctrlVolume = true) {
        return LoadSound(wav, true, false, false, false, false, ctrlVolume, looping);
    }

    QTemporaryDir dir;
    QString wav;
    test::FakeSoundPlayer player;
};

// Load number i returns i and leaves i + 1 entries, so the table holds no spare ones. After entry
// 3 is freed, the next load fills that hole and the length stays 12; the one after it appends
// entry 12.
TEST_F(SoundTableTest, LoadsTakeTheLowestFreeEntryAndGrowByOne) {
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Load(), i);
        EXPECT_EQ(SoundModule().Sounds.size(), std::size_t(std::max(1, i + 1)));
    }
    ASSERT_TRUE(FreeSound(3));
    EXPECT_EQ(SoundModule().Sounds[3].State, "empty");
    EXPECT_EQ(Load(), 3);
    EXPECT_EQ(SoundModule().Sounds.size(), 12u);
    EXPECT_EQ(Load(), 12);
}

TEST_F(SoundTableTest, PlayOnFreeOrUnknownEntryDoesNothing) {
    const int b = Load();
    FreeSound(b);
    player.calls.clear();
    // Covers a freed entry, a negative index, an index past the one-entry table and the constant
    // for no sound.
    for (int buffer : {b, -1, 7, kNoSoundBuffer}) {
        PlaySound(buffer);
        StopSound(buffer);
    }
    EXPECT_TRUE(player.calls.empty());
    EXPECT_EQ(SoundModule().Sounds[b].State, "empty");
}

TEST_F(SoundTableTest, PlayRestartsAndStopRewinds) {
    const int once = Load(false);
    const int loop = Load(true);
    const int sOnce = SoundModule().Sounds[once].Buffer;
    const int sLoop = SoundModule().Sounds[loop].Buffer;
    player.calls.clear();
    PlaySound(once);
    // A second play of the same sound goes to the player again instead of being dropped while the
    // first is running.
    PlaySound(once);
    PlaySound(loop);
    EXPECT_EQ(SoundModule().Sounds[loop].State, "playing");
    StopSound(loop);
    const std::vector<std::string> expected = {
        "play " + std::to_string(sOnce) + " once", "play " + std::to_string(sOnce) + " once",
        "play " + std::to_string(sLoop) + " loop", "stop " + std::to_string(sLoop)};
    EXPECT_EQ(player.calls, expected);
    EXPECT_EQ(SoundModule().Sounds[loop].State, "stopped");
}

TEST_F(SoundTableTest, VolumeNeedsVolumeControlAndIsClamped) {
    const int without = Load(false, false);
    const int with = Load(false, true);
    EXPECT_TRUE(SetSoundVolume(without, -3000));
    // An entry without volume control accepts the call and returns true, but nothing reaches the
    // player. An unknown index, tested at the end, returns false instead.
    EXPECT_TRUE(player.volume.empty());
    struct Case {
        int asked, applied;
    } cases[] = {{-3000, -3000}, {0, 0}, {500, 0}, {-20000, -10000}};
    // Values are limited to the range -10000 to 0: asking for 500 applies 0, and -20000 applies
    // -10000.
    for (const auto& c : cases) {
        SetSoundVolume(with, c.asked);
        EXPECT_EQ(player.volume[SoundModule().Sounds[with].Buffer], c.applied) << c.asked;
    }
    EXPECT_FALSE(SetSoundVolume(99, -100));
    EXPECT_FALSE(SetSoundVolume(-1, -100));
}

TEST_F(SoundTableTest, FreeAllKeepsTheLengthAndSilencesEveryNumber) {
    for (int i = 0; i < 4; ++i) Load();
    FreeAllSounds();
    EXPECT_EQ(std::count_if(player.calls.begin(), player.calls.end(),
                            [](const std::string& c) { return c.rfind("unload", 0) == 0; }),
              4);
    // The entries stay in place as free ones, so numbers handed out earlier still lie inside the
    // table and simply play nothing.
    ASSERT_EQ(SoundModule().Sounds.size(), 4u);
    player.calls.clear();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(SoundModule().Sounds[i].Free);
        EXPECT_EQ(SoundModule().Sounds[i].State, "empty");
        PlaySound(i);
    }
    EXPECT_TRUE(player.calls.empty());
}

TEST_F(SoundTableTest, UnreadableSoundGivesNoNumberAndKeepsTheEntryFree) {
    EXPECT_EQ(LoadSound(dir.filePath("missing.wav"), true, false, false, false, false, true, false), -1);
    QFile bad(dir.filePath("bad.wav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a wave");
    bad.close();
    EXPECT_EQ(LoadSound(bad.fileName(), true, false, false, false, false, true, false), -1);
    EXPECT_TRUE(SoundModule().Sounds[0].Free);
    // Getting number 0 shows that neither failed load used up an entry.
    EXPECT_EQ(Load(), 0);
    // Neither a file nor a resource: an entry without a sound, which plays nothing.
    const int silent = LoadSound("x", false, false, false, false, false, true, false);
    EXPECT_EQ(silent, 1);
    player.calls.clear();
    PlaySound(silent);
    EXPECT_TRUE(player.calls.empty());
}

TEST_F(SoundTableTest, MissingDeviceLeavesSoundsSilentButTheTableWorking) {
    test::FakeSoundPlayer none;
    none.openResult = false;
    EXPECT_FALSE(InitSound(&none));
    // A file cannot be loaded without a device and gives -1, while an entry that needs no sound
    // data is still created, here as number 0.
    EXPECT_EQ(Load(), -1);
    EXPECT_EQ(LoadSound("x", false, false, false, false, false, true, false), 0);
    PlaySound(0);
    EXPECT_TRUE(none.calls.empty());
}

TEST_F(SoundTableTest, EndOfPlayReachesTheSinkByEventId) {
    std::vector<int> events;
    // Loaded first so that the notified sound gets index 1 and the table has two entries.
    // FindSoundByEvent answers with the table length, 2, when it finds nothing, which must differ
    // from a real index.
    const int plain = Load();
    const int notified =
        LoadSound(wav, true, false, true, false, false, true, false, [&](int id) { events.push_back(id); });
    const int id = SoundModule().Sounds[notified].EventId;
    ASSERT_NE(id, 0);
    EXPECT_EQ(FindSoundByEvent(id), notified);
    // Finish plays the part of the device reporting the end of a sound. The plain entry has no
    // sink, so no event may arrive.
    player.Finish(SoundModule().Sounds[plain].Buffer);
    EXPECT_TRUE(events.empty());
    player.Finish(SoundModule().Sounds[notified].Buffer);
    EXPECT_EQ(events, std::vector<int>{id});
    // No entry for an unknown id, nor for 0 which every plain entry holds.
    EXPECT_EQ(FindSoundByEvent(id + 50), 2);
    EXPECT_EQ(FindSoundByEvent(0), 2);
    FreeSound(notified);
    EXPECT_EQ(FindSoundByEvent(id), 2);
}

TEST_F(SoundTableTest, SetVolumeTurnsLevelsIntoAttenuation) {
    SoundModule().SoundBuffers[1] = Load();
    const int sound = SoundModule().Sounds[SoundModule().SoundBuffers[1]].Buffer;
    struct Case {
        int level, millibels;
    } cases[] = {{10, 0}, {7, -1500}, {5, -2500}, {0, -5000}, {12, 0}, {-12, -10000}};
    for (const auto& c : cases) {
        SetVolume(1, c.level);
        EXPECT_EQ(player.volume[sound], c.millibels) << c.level;
    }
    SetVolume(14, 3);  // no such slot: ignored
    SetVolume(2, 3);   // slot without a sound: ignored
    // The fake keeps one volume per sound, so a size of 1 shows that the two ignored calls set
    // none.
    EXPECT_EQ(player.volume.size(), 1u);
}

// The sound card's master mute, recorded.
class RecordingMixer final : public platform::Mixer {
public:
    bool Open(int) override { return true; }
    bool SetMute(bool muted) override {
        // Records each request, so an empty list proves the card was not touched.
        mutes.push_back(muted);
        return true;
    }
    void Close() override {}
    std::vector<bool> mutes;
};

TEST_F(SoundTableTest, ToggleMuteStopsTheHitSoundAndUnmuteClearsTheCardMute) {
    SoundModule().SoundBuffers[kHitSound] = Load();
    SoundModule().SoundBuffers[kClockOnSound] = Load();
    test::CallLog net;
    test::FakeOperatorInput input(net);
    ScopedProvider<OperatorInput> inputInstalled(&input);
    std::vector<std::string> shown;
    test::FakeView view(shown);
    ScopedProvider<ScoreboardView> viewInstalled(&view);
    test::FakeTournamentLink link(shown);
    ScopedProvider<TournamentLink> linkInstalled(&link);
    RecordingMixer mixer;
    UseMixer(&mixer);
    // While the key pad is visible ToggleMute does nothing: the sound stays on and no remote
    // message goes out.
    link.keyPadVisible = true;
    PlaySound(SoundModule().SoundBuffers[kHitSound]);

    ToggleMute();
    EXPECT_TRUE(SoundModule().SoundOn);
    EXPECT_TRUE(net.empty());

    link.keyPadVisible = false;
    ToggleMute();
    EXPECT_FALSE(SoundModule().SoundOn);
    EXPECT_EQ(SoundModule().Sounds[SoundModule().SoundBuffers[kHitSound]].State, "stopped");
    EXPECT_EQ(SoundModule().Sounds[SoundModule().SoundBuffers[kClockOnSound]].State, "stopped");
    // Muting stops the sounds but leaves the card alone. The card's own mute is cleared on
    // unmuting, which is the single false expected further down.
    EXPECT_TRUE(mixer.mutes.empty());

    ToggleMute();
    EXPECT_TRUE(SoundModule().SoundOn);
    EXPECT_EQ(mixer.mutes, std::vector<bool>{false});
    // The view and the tournament link record into the same list, so this also shows that the link
    // was sent nothing.
    EXPECT_EQ(shown, (std::vector<std::string>{"ShowSpeaker muted", "ShowSpeaker on"}));
    EXPECT_EQ(net, (test::CallLog{"NetRemote 2 254", "NetRemote 2 255"}));
    // The mixer is a local variable and must be detached before it goes out of scope.
    UseMixer(nullptr);
}

TEST(MixerVolume, MillibelsFollowTheDecibelGain) {
    struct Case {
        int millibels, volume;
    } cases[] = {{0, 128}, {-600, 64}, {-2000, 13}, {-10000, 0}, {300, 128}, {-20000, 0}};
    for (const auto& c : cases) EXPECT_EQ(platform::MillibelsToMixerVolume(c.millibels), c.volume) << c.millibels;
}

TEST(DefaultSounds, WritesTwelveWavesOnceAndKeepsExistingFiles) {
    QTemporaryDir dir;
    QFile own(dir.filePath("pop.wav"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();
    // Eleven of the twelve files are written, because pop.wav is already there; the second call
    // finds all of them and writes none.
    EXPECT_EQ(WriteDefaultSounds(dir.path()), 11);
    EXPECT_EQ(WriteDefaultSounds(dir.path()), 0);
    for (const QString& name : DefaultSoundFiles()) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        // The file that was there first must keep its content. The others need the RIFF mark at
        // the start and WAVE at byte 8, as a wave file's header has them.
        if (name == "pop.wav")
            EXPECT_EQ(bytes, "mine");
        else
            EXPECT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE") << name.toStdString();
    }
}

// The real mixer on SDL's dummy driver: a short tone plays to its end and the notice comes
// back through the event loop.
TEST(SdlSoundPlayer, PlaysAGeneratedWaveAndReportsItsEnd) {
    // Has to be set before InitSound opens the audio device, because SDL reads the variable when
    // it picks its driver.
    qputenv("SDL_AUDIODRIVER", "dummy");
    SoundModule() = SoundModuleState{};
    QTemporaryDir dir;
    ASSERT_EQ(WriteDefaultSounds(dir.path()), 12);
    ASSERT_TRUE(InitSound(nullptr)) << "no dummy audio device";
    int ended = 0;
    // Asks for the end notice and counts it in ended, which must outlive the playback.
    const int buffer =
        LoadSound(dir.filePath("Blip.wav"), true, false, true, false, false, true, false, [&](int) { ++ended; });
    ASSERT_GE(buffer, 0);
    SetSoundVolume(buffer, -600);
    PlaySound(buffer);
    EXPECT_TRUE(kaq::test::WaitFor([&] { return ended > 0; }, kaq::test::kPatienceMs, 10));
    EXPECT_EQ(ended, 1);
    // A restart cuts the first play short without an end notice of its own: one notice comes,
    // and no second within the play's length again.
    PlaySound(buffer);
    PlaySound(buffer);
    EXPECT_TRUE(kaq::test::WaitFor([&] { return ended > 1; }, kaq::test::kPatienceMs, 10));
    EXPECT_FALSE(kaq::test::HappensWithin([&] { return ended > 2; }, 500));
    EXPECT_EQ(ended, 2);
    // Unloads the sounds while the device is still open, then closes it and resets the module
    // state for the tests that follow.
    FreeAllSounds();
    platform::SystemSoundPlayer().Close();
    SoundModule() = SoundModuleState{};
}

}  // namespace
}  // namespace kaq::engine
