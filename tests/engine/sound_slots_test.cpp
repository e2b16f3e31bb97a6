/*
 * Loads sound files into the numbered slots and checks how slots, table entries and player sounds
 * stay in step. A slot in SoundBuffers holds an index into Sounds, and that entry's Buffer holds
 * the number the player knows the sound by. InitSound has to come first, as it connects the player
 * and starts the table; PlaySound then takes the entry index, not the slot.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "engine/sounds.h"
#include "support/fake_sound_player.h"

namespace kaq::engine {
namespace {

class SoundSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The module state is shared by all tests, so it is replaced before and after each one.
        SoundModule() = SoundModuleState{};
        SoundModule().Notice = [this](const QString& text) { notices << text; };
        ASSERT_TRUE(dir.isValid());
        low = Write("low.wav", 330);
        high = Write("high.wav", 880);
    }
    // Drops the Notice function, which captures this fixture, and the state that refers to its
    // player before both are destroyed.
    void TearDown() override { SoundModule() = SoundModuleState{}; }

    QString Write(const QString& name, double hz) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ToneWave(hz, 20));
        return path;
    }
    int Count(const std::string& call) const { return int(std::count(player.calls.begin(), player.calls.end(), call)); }

    QTemporaryDir dir;
    QString low, high;
    QStringList notices;
    test::FakeSoundPlayer player;
};

TEST_F(SoundSlotTest, ReplacingASlotsFileFreesTheOldEntry) {
    ASSERT_TRUE(InitSound(&player));
    SoundModule().DefaultVolumeLevel = 5;
    const int first = LoadSlotSound(kHitSound, low);
    ASSERT_GE(first, 0);
    const int firstSound = SoundModule().Sounds[first].Buffer;
    EXPECT_EQ(SoundModule().SoundBuffers[kHitSound], first);
    EXPECT_EQ(player.volume[firstSound], VolumeLevelToMillibels(5));

    // Choosing files over and over keeps one entry per slot.
    for (int i = 0; i < 5; ++i) LoadSlotSound(kHitSound, i % 2 ? low : high);
    // The loop ends with i = 4, an even number, so the last file chosen is high.
    const int last = SoundModule().SoundBuffers[kHitSound];
    const int taken = int(std::count_if(SoundModule().Sounds.begin(), SoundModule().Sounds.end(),
                                        [](const SoundSlotRecord& e) { return !e.Free; }));
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(Count("unload " + std::to_string(firstSound)), 1);
    EXPECT_EQ(SoundModule().Sounds[last].FileName, high);
    EXPECT_TRUE(SoundModule().Sounds[last].CtrlVolume);

    player.calls.clear();
    PlaySound(SoundModule().SoundBuffers[kHitSound]);
    EXPECT_EQ(player.calls,
              std::vector<std::string>{"play " + std::to_string(SoundModule().Sounds[last].Buffer) + " once"});
}

TEST_F(SoundSlotTest, AnEntryAnotherSlotPlaysIsKept) {
    ASSERT_TRUE(InitSound(&player));
    const int shared = LoadSlotSound(kClockOnSound, low);
    // Points a second slot at the same entry by hand. Replacing the first slot's file must then
    // leave that entry taken, or the second slot would lose its sound.
    SoundModule().SoundBuffers[kClockOffSound] = shared;
    LoadSlotSound(kClockOnSound, high);
    EXPECT_FALSE(SoundModule().Sounds[shared].Free);
    EXPECT_EQ(SoundModule().SoundBuffers[kClockOffSound], shared);
}

TEST_F(SoundSlotTest, AnUnreadableFileLeavesTheSlotSilentAndOutOfRangeSlotsChangeNothing) {
    ASSERT_TRUE(InitSound(&player));
    const int old = LoadSlotSound(kHitSound, low);
    EXPECT_EQ(LoadSlotSound(kHitSound, dir.filePath("missing.wav")), kNoSoundBuffer);
    EXPECT_EQ(SoundModule().SoundBuffers[kHitSound], kNoSoundBuffer);
    // The old entry is freed even though the new file failed to load, so the slot does not go on
    // playing its former sound.
    EXPECT_TRUE(SoundModule().Sounds[old].Free);
    // The two values lie just outside the valid range at either end.
    for (int slot : {-1, kSoundSlotCount}) EXPECT_EQ(LoadSlotSound(slot, low), kNoSoundBuffer);
    EXPECT_EQ(std::count(SoundModule().SoundBuffers.begin(), SoundModule().SoundBuffers.end(), kNoSoundBuffer),
              kSoundSlotCount);
}

TEST_F(SoundSlotTest, WithoutADeviceTheProgramRunsSilentAndSaysSoOnce) {
    player.openResult = false;
    EXPECT_FALSE(InitSound(&player));
    // The second attempt fails as well but adds no notice.
    EXPECT_FALSE(InitSound(&player));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("sound device"));

    // Without a device the slot gets kNoSoundBuffer, and playing, volume and mute must all cope
    // with that number without calling the player.
    EXPECT_EQ(LoadSlotSound(kHitSound, low), kNoSoundBuffer);
    PlaySound(SoundModule().SoundBuffers[kHitSound]);
    SetVolume(kHitSound, 3);
    ToggleMute();
    EXPECT_TRUE(player.calls.empty());
}

TEST_F(SoundSlotTest, ReopeningTheDeviceForgetsTheSlotsOfTheOldTable) {
    ASSERT_TRUE(InitSound(&player));
    LoadSlotSound(kIntroSound, low);
    LoadSlotSound(kHitSound, high);
    ASSERT_TRUE(InitSound(&player));
    // Old numbers would point into the fresh table, at other slots' future sounds.
    EXPECT_EQ(SoundModule().SoundBuffers[kIntroSound], kNoSoundBuffer);
    EXPECT_EQ(SoundModule().SoundBuffers[kHitSound], kNoSoundBuffer);
    // Loads in the opposite order on purpose. The intro's old number would now name the entry the
    // hit sound takes, and loading the intro would free it.
    const int hit = LoadSlotSound(kHitSound, low);
    const int intro = LoadSlotSound(kIntroSound, high);
    EXPECT_NE(hit, intro);
    EXPECT_FALSE(SoundModule().Sounds[hit].Free);
}

}  // namespace
}  // namespace kaq::engine
