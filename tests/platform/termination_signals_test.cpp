#include <gtest/gtest.h>

#include <signal.h>

#include "platform/sound_player.h"

namespace kaq::platform {
namespace {

bool HandledByDefault(int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_DFL;
}

// The sound library must not take Ctrl+C and `kill` for itself: the program has to end on them
// (and on the system's shutdown) as any other program does.
TEST(TerminationSignals, OpeningTheSoundOutputLeavesThemToTheirDefault) {
    ASSERT_TRUE(HandledByDefault(SIGTERM));
    ASSERT_TRUE(HandledByDefault(SIGINT));
    SoundPlayer& player = SystemSoundPlayer();
    const bool opened = player.Open();
    EXPECT_TRUE(HandledByDefault(SIGTERM)) << "opened: " << opened;
    EXPECT_TRUE(HandledByDefault(SIGINT)) << "opened: " << opened;
    player.Close();
}

}  // namespace
}  // namespace kaq::platform
