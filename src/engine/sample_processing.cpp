/*
 * Turns the port bytes of a report into contact counters for each side and gives them to the touch
 * decision after every sample. A sample is decoded, may change the weapon, updates that weapon's
 * counters and the blocking ones, and only then is judged as a touch. Counters live in the bout's
 * sample state, so a contact can span reports. Touch outputs are held while the samples run and
 * released at the end, after the lamp outputs and the clock halt.
 */
#include "engine/sample_processing.h"

#include <optional>

#include "core/about.h"
#include "core/diagnostics.h"
#include "core/kaq_state.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_setters.h"
#include "engine/box_transport.h"
#include "engine/lamp_timers.h"
#include "engine/line_state.h"
#include "engine/repeater_output.h"
#include "engine/scoreboard_view.h"
#include "engine/touch_decision.h"
#include "engine/weapon_timings.h"

namespace kaq::engine {
namespace {

// The lines of one sample.
struct Lines {
    bool LtoS, LtoLA, LtoLC, LtoRA, LtoRC, A5;
    bool RtoS, RtoLA, RtoLC, RtoRA, RtoRC, B5;
};

// The braces fill Lines in declaration order, so its fields must stay in bit order. For example, a
// = 0x0A has bits 1 and 3 set and gives LtoLA and LtoRA.
Lines Decode(std::uint8_t a, std::uint8_t b) {
    auto bit = [](std::uint8_t v, int k) { return ((v >> k) & 1) != 0; };
    return {bit(a, 0), bit(a, 1), bit(a, 2), bit(a, 3), bit(a, 4), bit(a, 5),
            bit(b, 0), bit(b, 1), bit(b, 2), bit(b, 3), bit(b, 4), bit(b, 5)};
}

std::optional<Weapon> WeaponOfCode(std::int32_t code) {
    for (std::int32_t c : kFoilCodes)
        if (code == c) return Weapon::Foil;
    for (std::int32_t c : kEpeeCodes)
        if (code == c) return Weapon::Epee;
    for (std::int32_t c : kSabreCodes)
        if (code == c) return Weapon::Sabre;
    return std::nullopt;
}

// The box's weapon is asked for as the operator's key asks, so the scoreboard redraws as for
// the key. When the change is refused (a dialog holds the board) the box's weapon still rules
// the touches: it is taken without a redraw.
void SelectWeapon(Weapon wanted) {
    if (!SetWeapon(wanted, WeaponChange::Asked)) Bout().Weapon = wanted;
}

// The whole 32-bit register must match, so a code counts only with its last bit in. From
// 0x44441101 a 0 bit gives 0x88882202, which is foil; the next shift breaks the match, so one
// passing code selects once.
void ShiftWeaponCode(std::int32_t& reg, bool bit) {
    reg = ShiftLeft(reg, 1) | (bit ? 1 : 0);
    if (const std::optional<Weapon> weapon = WeaponOfCode(reg)) SelectWeapon(*weapon);
}

void DrawDiagnostics(std::uint8_t a, std::uint8_t b, const Lines& l) {
    if (!DiagnosticsVisible()) return;
    // The stored bytes move on only when something is drawn, so they keep their values while the
    // view is hidden.
    if (a == Samples().DiagLastPortA && b == Samples().DiagLastPortB) return;
    const std::pair<QString, bool> lines[] = {{QStringLiteral("LtoS"), l.LtoS},   {QStringLiteral("RtoS"), l.RtoS},
                                              {QStringLiteral("LtoLA"), l.LtoLA}, {QStringLiteral("RtoLA"), l.RtoLA},
                                              {QStringLiteral("LtoLC"), l.LtoLC}, {QStringLiteral("RtoLC"), l.RtoLC},
                                              {QStringLiteral("LtoRA"), l.LtoRA}, {QStringLiteral("RtoRA"), l.RtoRA},
                                              {QStringLiteral("LtoRC"), l.LtoRC}, {QStringLiteral("RtoRC"), l.RtoRC}};
    for (const auto& [line, closed] : lines) {
        DrawDiagnosticLine(line, closed);
        if (!closed) ResetDiagnosticLights();
    }
    Samples().DiagLastPortA = a;
    Samples().DiagLastPortB = b;
}

// The index is cast to ContactIndicator, so the order of wanted must follow that enum.
void ShowIndicators(bool ltStrip, bool ltBell, bool rtStrip, bool rtBell) {
    const bool wanted[4] = {ltStrip, ltBell, rtStrip, rtBell};
    for (int i = 0; i < 4; ++i) {
        if (Samples().Indicators[i] == wanted[i]) continue;
        Samples().Indicators[i] = wanted[i];
        View().ShowContactIndicator(static_cast<ContactIndicator>(i), wanted[i]);
    }
}

// Runs are in samples of 0.5 ms: a run of 6 is 3 ms of unbroken contact, and one failing sample
// puts it back to 0.
void Count(std::int64_t& run, bool holds) {
    run = holds ? run + 1 : 0;
}

// Three valid samples and one off-target in the same press leave net at 2. A release keeps net; it
// is cleared only when the next press begins.
void FoilPress(bool valid, bool offTarget, bool& pressedFlag, std::int64_t& net) {
    const bool pressed = valid || offTarget;
    if (pressed && !pressedFlag) net = 0;  // a new press
    pressedFlag = pressed;
    if (pressed) net += valid ? 1 : -1;
}

void FoilConditions(const Lines& l) {
    SampleState& s = Samples();
    ShowIndicators(l.LtoS && !l.LtoLC, l.LtoRC && !l.LtoLC, l.RtoS && !l.RtoRC, l.RtoLC && !l.RtoRC);
    const bool leftValid = !l.LtoLC && l.LtoRA;
    const bool leftOff = !l.LtoS && !l.LtoLC && !l.LtoRA && !l.LtoRC;
    const bool rightValid = !l.RtoRC && l.RtoLA;
    const bool rightOff = !l.RtoS && !l.RtoRC && !l.RtoLA && !l.RtoLC;
    FoilPress(leftValid, leftOff, s.FoilLeftPressed, s.FoilLeftNet);
    FoilPress(rightValid, rightOff, s.FoilRightPressed, s.FoilRightNet);
    // Clearing the other weapons' runs makes them start from 0 after a weapon change.
    s.EpeeLeftRun = s.EpeeRightRun = 0;
    s.SabreLeftRun = s.SabreRightRun = 0;
}

void EpeeConditions(const Lines& l) {
    SampleState& s = Samples();
    ShowIndicators(l.LtoS && l.LtoLA, l.LtoRC && l.LtoLA, l.RtoS && l.RtoRA, l.RtoLC && l.RtoRA);
    s.FoilLeftRun = s.FoilRightRun = 0;
    s.SabreLeftRun = s.SabreRightRun = 0;
}

void SabreConditions(const Lines& l, std::int64_t sampleClock) {
    SampleState& s = Samples();
    const WeaponTimings& t = Timings();
    s.PrevBladeContact = s.BladeContact;
    s.BladeContact = l.LtoRC && l.RtoLC;
    // Contact during a running episode does not restart it. Contact still held after the episode
    // has ended opens a new one at the next sample.
    if (s.BladeContact && !s.BladeContactOn) {
        s.BladeContactStart = sampleClock;
        s.BladeContactOn = true;
        s.BladeContactBreaks = 0;
    }
    if (s.BladeContactOn) {
        if (!s.BladeContact && s.PrevBladeContact) ++s.BladeContactBreaks;
        // Doubling turns milliseconds into samples. With limits of 4 and 15 ms and a start at
        // 1000, the flag can be set from 1009 to 1029, as both ends are excluded; the tenth break
        // of contact clears it early.
        const std::int64_t from = s.BladeContactStart + 2 * static_cast<std::int64_t>(t.WhipOverFromMs);
        const std::int64_t till = s.BladeContactStart + 2 * static_cast<std::int64_t>(t.WhipOverTillMs);
        s.WhipOverActive = from < sampleClock && sampleClock < till && s.BladeContactBreaks < 10;
        if (sampleClock > till) s.BladeContactOn = false;
    } else if (!s.BladeContact) {
        s.WhipOverActive = false;
    }
    Count(s.SBCLeftRun, !l.LtoLC);
    Count(s.SBCRightRun, !l.RtoRC);
    s.FoilLeftRun = s.FoilRightRun = 0;
    s.EpeeLeftRun = s.EpeeRightRun = 0;
}

void ProcessOneSample(std::uint8_t a, std::uint8_t b) {
    SampleState& s = Samples();
    const std::int64_t now = ++Clock().SampleClock;
    const Lines l = Decode(a, b);
    const bool leftBlocking = l.LtoLA || (l.A5 && l.LtoLC && !l.LtoRA);
    const bool rightBlocking = l.RtoRA || (l.B5 && l.RtoRC && !l.RtoLA);

    // Done before the weapon switch, so a completed code already rules this sample. If both
    // registers complete a code together, A is applied last and wins.
    ShiftWeaponCode(s.WeaponCodeB, l.B5);
    ShiftWeaponCode(s.WeaponCodeA, l.A5);
    DrawDiagnostics(a, b, l);

    switch (Bout().Weapon) {
    case Weapon::Foil: FoilConditions(l); break;
    case Weapon::Epee: EpeeConditions(l); break;
    case Weapon::Sabre: SabreConditions(l, now); break;
    }

    Count(s.BlockingLeftRun, leftBlocking);
    Count(s.BlockingRightRun, rightBlocking);
    ShowBlocking(s.BlockingLeftRun, s.BlockingRightRun);

    const Weapon weapon = Bout().Weapon;
    switch (weapon) {
    case Weapon::Sabre: {
        // LtoRA does not count when LtoLA is closed while RtoRC is open; with RtoRC closed it
        // does.
        const bool leftHit = l.LtoRA && !(l.LtoLA && !l.RtoRC);
        const bool rightHit = l.RtoLA && !(l.RtoRA && !l.LtoLC);
        Count(s.SabreLeftRun, leftHit);
        Count(s.SabreRightRun, rightHit);
        RegisterTouch(weapon, s.SabreLeftRun, s.SabreRightRun, s.SBCLeftRun, s.SBCRightRun);
        break;
    }
    case Weapon::Epee: {
        const bool leftHit = l.LtoLA && !l.LtoS && !l.LtoRA && !l.LtoRC;
        const bool rightHit = l.RtoRA && !l.RtoS && !l.RtoLA && !l.RtoLC;
        Count(s.EpeeLeftRun, leftHit);
        Count(s.EpeeRightRun, rightHit);
        // The last two arguments depend on the weapon: SBC runs for sabre, net counts for foil,
        // nothing for epee.
        RegisterTouch(weapon, s.EpeeLeftRun, s.EpeeRightRun, 0, 0);
        break;
    }
    case Weapon::Foil: {
        // Relies on FoilConditions having set the pressed flags for this same sample.
        Count(s.FoilLeftRun, s.FoilLeftPressed);
        Count(s.FoilRightRun, s.FoilRightPressed);
        RegisterTouch(weapon, s.FoilLeftRun, s.FoilRightRun, s.FoilLeftNet, s.FoilRightNet);
        // While a side's lamp is lit every pressed sample starts a new press.
        const LampState& lamps = Lamps();
        // Read after RegisterTouch, so a lamp lit by this sample counts at once. The run keeps
        // growing, because FoilPress sets the flag again before the next Count.
        if (lamps.LampLeftValid || lamps.LampLeftOffTarget) {
            s.FoilLeftNet = 0;
            s.FoilLeftPressed = false;
        }
        if (lamps.LampRightValid || lamps.LampRightOffTarget) {
            s.FoilRightNet = 0;
            s.FoilRightPressed = false;
        }
        break;
    }
    }
}

void FinishReport() {
    LampState& lamps = Lamps();
    const int mask = LampMaskOf(lamps);
    // Only the low four bits halt the clock or raise the replay record. A mask going from 1 to 17
    // updates the repeaters, but lights stays 1.
    const int lights = mask & 15;
    const bool lightsChanged = lights != Samples().LastLightsMask;
    // The replay record leaves right after the lamp byte, before the other outputs of the pass.
    const auto replay = [lightsChanged] {
        if (lightsChanged) RaiseBoutChange({BoutPart::LampsLit});
    };
    // Both branches run replay exactly once.
    if (mask != lamps.LampMask)
        UpdateRepeaterLights(replay);
    else
        replay();
    lamps.LampMask = mask;
    // A lamp going out is a change too.
    if (lightsChanged && !Clock().ClockHalted) HaltClockForTouch();
    Samples().LastLightsMask = lights;
    SendHeldTouchOutputs();
}
}  // namespace

bool ProcessSamples(const std::uint8_t* portA, const std::uint8_t* portB, int sampleCount) {
    if (sampleCount < 0 || (sampleCount > 0 && (portA == nullptr || portB == nullptr))) return false;
    // Tested before the outputs are held, so this return leaves no hold open. The samples are
    // dropped and SampleClock stands still.
    if (!BoxLink().ScoringBoxOpen) return true;
    HoldTouchOutputs();
    for (int i = 0; i < sampleCount; ++i) ProcessOneSample(portA[i], portB[i]);
    FinishReport();
    return true;
}

}  // namespace kaq::engine
