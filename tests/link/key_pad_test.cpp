/*
 * Checks the pad's entry with no window involved: virtual-key codes go in through Key and pad
 * button numbers through Press, and the tests compare the text and the action that come back.
 */
#include <gtest/gtest.h>

#include "link/key_pad.h"

namespace kaq::link {
namespace {

TEST(KeyPadEntry, TakesSixDigitsAtMostAndOnlyItsKeys) {
    const struct {
        const char* name;
        std::vector<int> keys;  // virtual-key codes
        const char* entry;
    } cases[] = {
        {"seven digits", {49, 50, 51, 52, 53, 54, 55}, "123456"},
        {"leading zeros", {48, 48, 55}, "007"},
        {"backspace", {49, 50, 8}, "1"},
        {"backspace on empty", {8, 8}, ""},
        {"numeric keypad and letters ignored", {96, 105, 65, 75, 50}, "2"},
    };
    for (const auto& c : cases) {
        KeyPadEntry pad;
        for (int key : c.keys) pad.Key(key);
        EXPECT_EQ(pad.Text(), c.entry) << c.name;
    }
}

TEST(KeyPadEntry, PadKeysClrAndOk) {
    KeyPadEntry pad;
    // Ok comes back even with nothing typed; Cancels, true while the entry is empty, tells the two
    // cases apart.
    EXPECT_EQ(pad.Press(11), KeyPadAction::Ok);
    EXPECT_TRUE(pad.Cancels());
    EXPECT_EQ(pad.Press(10), KeyPadAction::Changed);  // Clr on empty changes nothing
    EXPECT_EQ(pad.Text(), "");
    pad.Press(1);
    pad.Press(2);
    // Clr takes off one digit, so "12" becomes "1"; Clear further down empties the entry.
    pad.Press(10);
    EXPECT_EQ(pad.Text(), "1");
    EXPECT_EQ(pad.Key(13), KeyPadAction::Ok);
    EXPECT_FALSE(pad.Cancels());
    EXPECT_EQ(pad.Key(97), KeyPadAction::None);
    pad.Clear();
    EXPECT_TRUE(pad.Cancels());
}

}  // namespace
}  // namespace kaq::link
