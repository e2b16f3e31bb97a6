// The machine's sound output on SDL's dummy driver: it closes once nothing has played for the
// idle time, and a sound asked for while it is closed opens it again and plays to its end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>

#include "platform/sound_player.h"
#include "support/wait_for.h"

namespace kaq::platform {
namespace {

// A wave file of `ms` of a quiet square tone, 16-bit stereo at 44.1 kHz.
QByteArray Tone(int ms) {
    const int frames = 44100 * ms / 1000;
    const int dataBytes = frames * 4;
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](quint16 v) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>(v >> 8));
    };
    out.append("RIFF");
    u32(36 + dataBytes);
    out.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    out.append("data");
    u32(dataBytes);
    for (int f = 0; f < frames; ++f) {
        const quint16 v = (f / 50) % 2 ? 2000 : static_cast<quint16>(-2000);
        u16(v);
        u16(v);
    }
    return out;
}

bool WaitFor(const std::function<bool()>& done) {
    return kaq::test::WaitFor(done, kaq::test::kPatienceMs, 1);
}

class SoundOutputTest : public ::testing::Test {
protected:
    SoundPlayer& player = SystemSoundPlayer();
    int ended = 0;

    void SetUp() override {
        qputenv("SDL_AUDIODRIVER", "dummy");
        SetSoundIdleClose(std::chrono::milliseconds(100));
        ASSERT_TRUE(player.Open()) << "no dummy audio device";
        player.SetFinishedHandler([this](int) { ++ended; });
    }
    void TearDown() override {
        player.Close();
        player.SetFinishedHandler({});
        SetSoundIdleClose(std::chrono::milliseconds(kSoundIdleCloseMs));
    }
};

TEST_F(SoundOutputTest, AnIdleOutputClosesAndTheNextSoundOpensItAndPlaysToItsEnd) {
    const int sound = player.Load(Tone(30));
    ASSERT_GE(sound, 0);
    ASSERT_TRUE(WaitFor([] { return !SoundOutputRunning(); })) << "the idle output stayed open";
    EXPECT_TRUE(player.SetVolume(sound, -600));
    EXPECT_TRUE(player.Play(sound, false));
    ASSERT_TRUE(WaitFor([this] { return ended == 1; })) << "the sound asked for while closed never ended";
    EXPECT_TRUE(WaitFor([] { return !SoundOutputRunning(); })) << "the output stayed open after the sound";
    EXPECT_EQ(ended, 1);
}

TEST_F(SoundOutputTest, ALoopingSoundKeepsTheOutputOpenUntilItIsStopped) {
    const int sound = player.Load(Tone(30));
    ASSERT_GE(sound, 0);
    ASSERT_TRUE(WaitFor([] { return !SoundOutputRunning(); }));
    ASSERT_TRUE(player.Play(sound, true));
    ASSERT_TRUE(WaitFor([] { return SoundOutputRunning(); }));
    // Many idle times pass while it loops.
    QElapsedTimer looped;
    looped.start();
    while (looped.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(SoundOutputRunning()) << "the output closed under a looping sound";
    EXPECT_EQ(ended, 0);
    player.Stop(sound);
    EXPECT_TRUE(WaitFor([this] { return ended == 1; }));
    EXPECT_TRUE(WaitFor([] { return !SoundOutputRunning(); }));
}

// A sound asked for and stopped before the output is back ends once, and plays nothing later.
TEST_F(SoundOutputTest, ASoundStoppedBeforeTheOutputOpensEndsOnce) {
    const int sound = player.Load(Tone(30));
    ASSERT_GE(sound, 0);
    ASSERT_TRUE(WaitFor([] { return !SoundOutputRunning(); }));
    player.Play(sound, true);
    player.Stop(sound);
    ASSERT_TRUE(WaitFor([this] { return ended >= 1; }));
    ASSERT_TRUE(WaitFor([] { return !SoundOutputRunning(); }));
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace kaq::platform
