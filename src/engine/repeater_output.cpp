/*
 * Turns the lamp state into one output byte and a text derived from it, then hands both to the
 * repeaters. An update first takes the touch and SBC lamps alone, to decide whether a bout report
 * is due, and only then adds blocking and horn. The previous lamp bits and text stay in one shared
 * state object between calls, so each output has its own test for change.
 */
#include "engine/repeater_output.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"

#include "core/operator_input.h"
#include "engine/parallel_port.h"
#include "engine/sounds.h"
#include "engine/touch_decision.h"

namespace kaq::engine {
namespace {
RepeaterState gRepeaters;
RepeaterPortSettings gPorts;

constexpr std::uint8_t kRightValid = 128;
constexpr std::uint8_t kRightOff = 64;
constexpr std::uint8_t kLeftOff = 32;
constexpr std::uint8_t kLeftValid = 16;
constexpr std::uint8_t kRightBlocking = 8;
constexpr std::uint8_t kLeftBlocking = 4;
constexpr std::uint8_t kHorn = 2;

// Off-target and SBC share a bit on each side, so a swap from one to the other leaves this byte,
// and the change test built on it, as they were.
std::uint8_t LightsPart(const LampState& l) {
    std::uint8_t b = 0;
    if (l.LampRightValid) b |= kRightValid;
    if (l.LampRightOffTarget || l.LampRightSBC) b |= kRightOff;
    if (l.LampLeftOffTarget || l.LampLeftSBC) b |= kLeftOff;
    if (l.LampLeftValid) b |= kLeftValid;
    return b;
}

// SBC and blocking lamps alone do not sound the horn. With only the left valid lamp lit, sound on
// and no auto-mute, 16 becomes 16 | 2 = 18.
std::uint8_t AddBlockingAndHorn(std::uint8_t lights, const LampState& l, bool soundOn) {
    std::uint8_t b = lights;
    if (l.LampRightBlocking) b |= kRightBlocking;
    if (l.LampLeftBlocking) b |= kLeftBlocking;
    const bool touchLit = l.LampLeftValid || l.LampRightValid || l.LampLeftOffTarget || l.LampRightOffTarget;
    if (touchLit && soundOn && !l.AutoMuted) b |= kHorn;
    return b;
}
}  // namespace

RepeaterState& Repeaters() {
    return gRepeaters;
}
RepeaterPortSettings& RepeaterPorts() {
    return gPorts;
}

std::uint8_t BuildLptLightByte(const LampState& lamps, bool soundOn) {
    return AddBlockingAndHorn(LightsPart(lamps), lamps, soundOn);
}

std::string BuildRepeaterLightString(std::uint8_t b) {
    struct Output {
        std::uint8_t bit;
        char on;
        char off;
    };
    // The row order is the character order, and the touch bits appear once for each board. Byte 18
    // gives "432QIUY5RE2".
    static constexpr Output kOutputs[11] = {// 4-relay board
                                            {kLeftOff, 'R', '4'},
                                            {kRightOff, 'E', '3'},
                                            {kRightValid, 'W', '2'},
                                            {kLeftValid, 'Q', '1'},
                                            // 8-channel board
                                            {kRightValid, '8', 'I'},
                                            {kRightOff, '7', 'U'},
                                            {kLeftOff, '6', 'Y'},
                                            {kLeftValid, '5', 'T'},
                                            {kRightBlocking, '4', 'R'},
                                            {kLeftBlocking, '3', 'E'},
                                            {kHorn, '2', 'W'}};
    std::string text;
    text.reserve(11);
    for (const Output& o : kOutputs) text += (b & o.bit) ? o.on : o.off;
    return text;
}

void UpdateRepeaterLights() {
    UpdateRepeaterLights([] {});
}

void UpdateRepeaterLights(const std::function<void()>& afterLampByte) {
    const LampState& lamps = Lamps();

    const std::uint8_t lights = LightsPart(lamps);
    // Must be compared before the next line overwrites the previous value.
    const bool lightsChanged = lights != gRepeaters.LastLightsByte;
    gRepeaters.LastLightsByte = lights;

    gRepeaters.LptLightByte = AddBlockingAndHorn(lights, lamps, SoundModule().SoundOn);
    gRepeaters.RepeaterLightString = BuildRepeaterLightString(gRepeaters.LptLightByte);

    // The parallel port cannot be read back, so it is written on every call, four times over.
    if (gPorts.UseLptRepeater)
        for (int i = 0; i < 4; ++i) Out32(gPorts.LptPort, gRepeaters.LptLightByte);
    // Runs even when the port is disabled. It must hold a callable, since calling an empty
    // std::function throws.
    afterLampByte();

    if (lightsChanged) RaiseBoutChange({BoutPart::Report});
    // The stored text starts empty and a built one has 11 characters, so the first call sends even
    // with no lamp lit.
    if (gRepeaters.RepeaterLightString != gRepeaters.LastRepeaterString)
        Input().WriteRelayRepeaters(gRepeaters.RepeaterLightString);
    gRepeaters.LastRepeaterString = gRepeaters.RepeaterLightString;
}

}  // namespace kaq::engine
