/*
 * Checks small services the program shares: text from bytes, the work area in twips, the taskbar
 * choice, the system's name and the mixer. Each test stands alone, with a fake where a window or a
 * sound card would be needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/common_services.h"
#include "core/kaq_state.h"
#include "core/os_services.h"
#include "core/reset_all.h"
#include "platform/mixer.h"
#include "platform/window_place.h"
#include "support/fake_board_window.h"

namespace kaq {
namespace {

TEST(BytesToString, OneCharacterPerByteOfTheWindowsCodePage) {
    EXPECT_EQ(BytesToString(QByteArray("\x48\x69")), QStringLiteral("Hi"));
    EXPECT_EQ(BytesToString(QByteArray()), QString());
    // 0x80 tells the code page apart from Latin-1: it must become the euro sign, not a control
    // character.
    EXPECT_EQ(BytesToString(QByteArray("\x80\xE9", 2)), QString::fromUtf8("\u20AC\u00E9"));
}

TEST(WorkArea, TwipsAreFifteenToThePixelOfThePrimaryScreen) {
    const QRect pixels = platform::WorkArea();
    ASSERT_TRUE(pixels.isValid());
    const WorkAreaTwips twips = GetWorkAreaTwips();
    // For example, a width of 1920 pixels gives 1920 * 15 = 28800 twips.
    EXPECT_EQ(twips.Left, pixels.left() * 15);
    EXPECT_EQ(twips.Top, pixels.top() * 15);
    EXPECT_EQ(twips.Width, pixels.width() * 15);
    EXPECT_EQ(twips.Height, pixels.height() * 15);
}

TEST(ShowTaskbar, RemembersTheLastChoiceAndTellsTheScoreboard) {
    ResetAll();
    test::CallLog told;
    test::FakeBoardWindow board{told};
    ScopedProvider<BoardWindow> installed{&board};
    EXPECT_FALSE(ShowTaskbar(false));
    EXPECT_FALSE(MainModule().TaskbarShown);
    EXPECT_TRUE(ShowTaskbar(true));
    EXPECT_TRUE(MainModule().TaskbarShown);
    EXPECT_EQ(told, (test::CallLog{"Board.ShowTaskbar off", "Board.ShowTaskbar on"}));
}

TEST(OsVersion, NamesTheSystemAndNeverSwitchesToTheSerialDevices) {
    int major = -1;
    const QString name = GetWindowsVersionName(major);
    EXPECT_FALSE(name.isEmpty());
    // Only "Win98" changes the program's behaviour (serial-port remotes and repeaters).
    EXPECT_NE(name, QStringLiteral("Win98"));
    // `major` started at -1, so this also shows that the call wrote to it.
    EXPECT_GE(major, 0);
}

// A machine without a sound card: every mixer call fails quietly.
class NoMixer final : public platform::Mixer {
public:
    bool Open(int) override {
        ++opens;
        return false;
    }
    bool SetMute(bool) override { return false; }
    void Close() override { ++closes; }
    int opens = 0;
    int closes = 0;
};

TEST(Mixer, WithoutACardOpeningAndMutingFailQuietly) {
    NoMixer none;
    UseMixer(&none);
    EXPECT_FALSE(OpenMixer(0));
    EXPECT_FALSE(SetSpeakerMute(true));
    EXPECT_FALSE(SetSpeakerMute(false));
    // Closing is passed on to the mixer even though opening it failed.
    CloseMixer();
    EXPECT_EQ(none.opens, 1);
    EXPECT_EQ(none.closes, 1);
    // Takes the pointer back before `none` goes out of scope.
    UseMixer(nullptr);
}

}  // namespace
}  // namespace kaq
