/*
 * Carries out the referee's actions on the shared bout and clock state. An action first checks who
 * has the input, then changes the state, redraws the board, takes a snapshot of the status and
 * raises the changed parts for the listeners. The choices of periods set the option, the format or
 * the count and then go through SetPeriods, which settles the count and derives the bout type.
 * TouchLimit reads that type, so a change of format also moves the limit that the next touch is
 * held to.
 */
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/weapon_timings.h"

#include <cstdint>
#include <utility>

#include "core/board_window.h"
#include "core/competition_sheets.h"
#include "core/double_strip.h"
#include "core/kaq_state.h"
#include "core/settings_windows.h"
#include "core/tournament_link.h"
#include "engine/bout_clock.h"
#include "engine/bout_end.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/clock_rules.h"
#include "engine/lamp_timers.h"
#include "engine/p_clock.h"
#include "engine/scoreboard_view.h"
#include "engine/sounds.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/touch_decision.h"

namespace kaq::engine {
namespace {

// Cards and weapon may be set from an open sheet too; ordinary touches need the board itself.
bool BoardOrSheet() {
    return BoardFocus().BoardActive || BoardFocus().Flags.SheetOpen;
}

void OpenUpNextAfterTouch(int score, int limit) {
    const auto& comp = Competition();
    bool due = false;
    if (comp.CompetitionMode == CompetitionMode::Pool || comp.BoutType == BoutType::TeamNineBouts) {
        // More than half the limit: with a limit of 5 a score of 3 is due (6 > 5) and 2 is not.
        due = 2 * score > limit;
    } else if (comp.BoutType == BoutType::TeamRelay) {
        // In a relay the mark rises by 5 with each bout: for TeamBout 4 it is 17, so a score of 18
        // is the first that is due.
        due = score > 5 * comp.TeamBout - 3;
    }
    // Does not open a second time over a crawl that is running or opening, nor while the double
    // strip link is in use in either direction.
    if (due && !View().CrawlRunning() && !View().UpNextOpening() && !DoubleStripLink().LinkActive() &&
        !DoubleStripLink().Serving()) {
        View().OpenUpNextFrame();
    }
}

void HideUpNextAfterRemoval() {
    if (UpNextApplies() && UpNextShouldClose() && View().CrawlRunning()) View().HideUpNextFrame();
}

// An épée double is judged once, on the scores before its first award: at 13-14 to 15 both
// touches count (14-15), though after the first award both scores stand one below the limit.

bool DoubleAwardCounts() {
    const auto& bout = Bout();
    DoubleVerdict& verdict = TheBout().Double;
    const std::int64_t action = Lamps().FirstTouchSample;
    // The verdict holds only for the same first touch and the scores its last award left behind. A
    // correction in between changes the scores, and the double is then judged afresh.
    if (verdict.Valid && verdict.Action == action && verdict.Left == bout.ScoreLeft && verdict.Right == bout.ScoreRight)
        return verdict.Counts;
    verdict = {true, DoubleTouchCounts(), action, bout.ScoreLeft, bout.ScoreRight};
    return verdict.Counts;
}

// Adds one touch to the displayed side and carries out everything that follows from it. Both sides
// of a double come through here as separate calls, so the second must find the verdict of the
// first. A penalty skips only the check that the board has the input.
void AddTouch(Side side, bool penalty = false) {
    if (!BoardFocus().BoardActive && !penalty) return;
    auto& bout = Bout();
    const int limit = TouchLimit();
    const LampState& lamps = Lamps();
    const bool isDouble = bout.Weapon == Weapon::Epee && lamps.LampLeftValid && lamps.LampRightValid;
    // A touch that is not a double ends any earlier verdict, so it cannot be applied to a later
    // double.
    if (!isDouble) TheBout().Double.Valid = false;
    if (isDouble && !DoubleAwardCounts()) return;

    int& score = side == Side::Left ? bout.ScoreLeft : bout.ScoreRight;
    // At the limit nothing at all happens: no sound, no check for the end and no report.
    if (score >= limit) return;
    // A score at kMostTouches stays put, but the check for the end and the report below still run.
    if (score < kMostTouches) {
        ++score;
        // Moves the remembered scores along with the award. From 13-14 the left touch gives 14-14,
        // which is stored here, so the right touch finds a matching verdict and makes it 14-15.
        if (isDouble) {
            TheBout().Double.Left = bout.ScoreLeft;
            TheBout().Double.Right = bout.ScoreRight;
        }
        View().ShowScores();
        // It is the card of the fencer who was hit that matters: only a touch against a card of 2
        // restarts the P-clock here.
        const int opponentCard = side == Side::Left ? bout.CardRight : bout.CardLeft;
        if (opponentCard == 2) RestartPClock();
        PlaySlotSound(side == Side::Left ? kScoreLeftSound : kScoreRightSound);
        SnapshotBoutStatus();
        RaiseBoutChange({{BoutPart::BoutRecord, BoutPart::Flags},
                         side == Side::Left ? net_event::TouchLeft : net_event::TouchRight});
    }
    CheckBoutComplete();
    OpenUpNextAfterTouch(side == Side::Left ? bout.ScoreLeft : bout.ScoreRight, limit);
    // The link hears the bout as its end stands once the touch is counted.
    RaiseBoutChange({BoutPart::Report});
    bout.UnresetAvailable = false;
}

// At a score of 0 nothing is subtracted, redrawn or sounded, but the check for the end, the crawl
// and the P-clock are still brought up to date.
void RemoveTouch(Side side) {
    if (!BoardFocus().BoardActive) return;
    auto& bout = Bout();
    int& score = side == Side::Left ? bout.ScoreLeft : bout.ScoreRight;
    if (score > 0) {
        --score;
        View().ShowScores();
        PlaySlotSound(kScoreDecrementSound);
        SnapshotBoutStatus();
        RaiseBoutChange({{BoutPart::BoutRecord, BoutPart::Flags}, net_event::TouchTakenBack});
    }
    CheckBoutComplete();
    HideUpNextAfterRemoval();
    // A touch taken off after scoring by hand leaves the P-clock alone, as does a bout of one
    // period.
    if (Lamps().AutoScoredTouch && Clock().PeriodCount > 1 && bout.Weapon == Weapon::Epee) RevertPClockToPreviousMark();
    // The link hears the bout as its end stands once the P-clock is put back too.
    RaiseBoutChange({BoutPart::Report});
}

void CardOutputs() {
    View().ShowCards();
    SnapshotBoutStatus();
    RaiseBoutChange({BoutPart::Scores});
}

// Keeps the card and its colour in step but draws nothing. Callers do the output, which lets
// SetCards change both sides with a single redraw.
void StoreCard(Side side, int card) {
    auto& bout = Bout();
    auto& view = BoutView();
    if (side == Side::Left) {
        bout.CardLeft = card;
        view.CardLeftColour = CardColour(card);
    } else {
        bout.CardRight = card;
        view.CardRightColour = CardColour(card);
    }
}

void NextCard(Side side) {
    if (!BoardOrSheet()) return;
    const int current = side == Side::Left ? Bout().CardLeft : Bout().CardRight;
    const int next = current + 1 > 2 ? 0 : current + 1;
    StoreCard(side, next);
    CardOutputs();
    Bout().UnresetAvailable = false;
}

void WeaponOutputs() {
    PlaySlotSound(kWeaponSelectSound);
    View().ShowWeapon(Bout().Weapon);
    SnapshotBoutStatus();
    RaiseBoutChange({BoutPart::Weapon});
}

void HideContactIndicators() {
    for (ContactIndicator c :
         {ContactIndicator::RtBell, ContactIndicator::LtBell, ContactIndicator::RtStrip, ContactIndicator::LtStrip}) {
        View().ShowContactIndicator(c, false);
    }
}

}  // namespace

int TouchLimit() {
    const CompetitionState& c = Competition();
    return TouchLimitOf(c.BoutType, Parameters().PoolMaxScore, c.TeamBout);
}

void ForgetDoubleVerdict() {
    TheBout().Double = {};
}

void AddTouchLeft() {
    AddTouch(Side::Left);
}
void AddTouchRight() {
    AddTouch(Side::Right);
}
void AddPenaltyTouchLeft() {
    AddTouch(Side::Left, true);
}
void AddPenaltyTouchRight() {
    AddTouch(Side::Right, true);
}
void RemoveTouchLeft() {
    RemoveTouch(Side::Left);
}
void RemoveTouchRight() {
    RemoveTouch(Side::Right);
}
void NextCardLeft() {
    NextCard(Side::Left);
}
void NextCardRight() {
    NextCard(Side::Right);
}

Weapon WeaponAfter(Weapon weapon) {
    switch (weapon) {
    case Weapon::Foil: return Weapon::Epee;
    case Weapon::Epee: return Weapon::Sabre;
    case Weapon::Sabre: return Weapon::Foil;
    }
    // Reached only by a value outside the three enumerators.
    return Weapon::Foil;
}

void NextWeapon() {
    SetWeapon(WeaponAfter(Bout().Weapon), WeaponChange::Asked);
}

// Every choice of periods ends here. An option outside 1 to 3 leaves the count as it was, and the
// steps after the switch still run.
void SetPeriods() {
    auto& clock = Clock();
    switch (BoutView().PeriodOption) {
    case 1: clock.PeriodCount = 1; break;
    case 2:
        clock.PeriodCount = 2;
        // Youth 10 also has two periods, so it is kept. Without this test the switch made by
        // ChooseTwoPeriods and CyclePeriods would be undone at once.
        if (Settings().Format().De != DeFormat::Youth10) SelectDeFormat(DeFormat::TwoPeriods);
        break;
    case 3:
        SelectDeFormat(DeFormat::ThreePeriods);
        clock.PeriodCount = 3;
        break;
    default: break;
    }
    // The format is read again because the switch above may have just changed it.
    if (Settings().Format().De == DeFormat::BestOf3) clock.PeriodCount = 1;
    // Comes after the count is settled, since the bout type depends on the number of periods.
    SetBoutFormat();
    // A restored bout keeps the flags it was saved with; otherwise a new number of periods reopens
    // the bout before CheckBoutComplete judges it again.
    if (!MainModule().RestoringStatus) {
        clock.BoutOver = false;
        clock.PriorityMinute = false;
        clock.TimeUpDecided = false;
    }
    Board().UpdatePeriodDisplay();
    RaiseBoutChange({BoutPart::Flags});
    CheckBoutComplete();
    Board().FocusCommandSlider();
}

void NextCurrentPeriod() {
    auto& clock = Clock();
    clock.CurrentPeriod += 1;
    // In a bout of three periods the step from 3 gives 4, which wraps to 1.
    if (clock.CurrentPeriod > clock.PeriodCount) clock.CurrentPeriod = 1;
    SetPeriods();
}

void SetBoutFormat() {
    const BoutFormat format = BoutFormatInUse();
    Competition().BoutType = format.Type;
    BoutView().NonCombatEnabled = format.PCards;
    View().ShowBoutFormat();
    RaiseBoutChange({BoutPart::Names, BoutPart::Flags, BoutPart::Progress});
}

void SelectDeFormat(DeFormat de) {
    FormatOptions format = Settings().Format();
    format.De = de;
    Settings().SetFormat(format);
}

// Changes only the option and its drawing; PeriodCount follows when SetPeriods is called.
void SelectPeriodOption(int number) {
    BoutView().PeriodOption = number;
    View().ShowPeriodOptions();
}

void ChooseOnePeriod() {
    const OnePeriodChoice choice = ClockRulesInUse().ChoosingOnePeriod;
    // Returns before the option is touched, so the board goes on showing the number of periods in
    // use.
    if (choice == OnePeriodChoice::Nothing) return;
    SelectPeriodOption(1);
    if (choice == OnePeriodChoice::BestOf3) SelectDeFormat(DeFormat::BestOf3);
    SetPeriods();
}

void ChooseTwoPeriods() {
    auto& clock = Clock();
    // The old count tells a repeated choice from a first one, so it is tested before being set to
    // 2. Repeated with plain two periods this selects youth 10, and the next time plain two
    // periods again.
    if (clock.PeriodCount == 2)
        SelectDeFormat(Settings().Format().De == DeFormat::Youth10 ? DeFormat::TwoPeriods : DeFormat::Youth10);
    clock.PeriodCount = 2;
    SelectPeriodOption(2);
    SetPeriods();
}

void ChooseThreePeriods() {
    SelectPeriodOption(3);
    SetPeriods();
}

void CyclePeriods() {
    auto& clock = Clock();
    // A copy from before any change, so the step is decided by the format the cycle started from.
    const FormatOptions format = Settings().Format();
    const bool deTwoPeriods = format.De == DeFormat::TwoPeriods && format.Kind == FormatKind::DirectElimination;
    // Holding the count is what gives youth 10 its own step: 2 stays 2 and only the format turns.
    // With youth 10 selected the count moves on to 3.
    if (!deTwoPeriods) clock.PeriodCount += 1;
    if (clock.PeriodCount > 3) clock.PeriodCount = 1;
    switch (clock.PeriodCount) {
    case 1:
        SelectPeriodOption(1);
        if (ClockRulesInUse().ChoosingOnePeriod == OnePeriodChoice::BestOf3) SelectDeFormat(DeFormat::BestOf3);
        break;
    case 2:
        SelectDeFormat(format.De == DeFormat::TwoPeriods ? DeFormat::Youth10 : DeFormat::TwoPeriods);
        SelectPeriodOption(2);
        break;
    case 3: SelectPeriodOption(3); break;
    default: break;
    }
    SetPeriods();
}

// Exchanges what is kept by displayed side. The best-of-3 scores and wins are not swapped: they
// stay un-flipped and their readers translate them through SidesFlipped, so swapping them here
// would exchange them twice.
void FlipSides(bool restoring) {
    auto& bout = Bout();
    const auto& focus = BoardFocus();
    if (!restoring) {
        if (!Clock().ClockHalted) return;
        if (!focus.BoardActive && !focus.Flags.SheetOpen && !focus.Flags.TimeDialogOpen) return;
    }
    bout.SidesFlipped = !bout.SidesFlipped;
    std::swap(bout.ScoreLeft, bout.ScoreRight);
    std::swap(bout.MatchLeft, bout.MatchRight);
    std::swap(bout.CardLeft, bout.CardRight);
    std::swap(bout.PCardLeft, bout.PCardRight);
    // Priority names a side rather than a fencer, so it has to turn over; without priority there
    // is nothing to turn.
    if (bout.Priority) bout.Priority = Opposite(*bout.Priority);
    auto& view = BoutView();
    // The colours are stored apart from the values and must move with them before the redraws
    // below.
    std::swap(view.CardLeftColour, view.CardRightColour);
    std::swap(view.PriorityLeftColour, view.PriorityRightColour);

    View().ShowScores();
    View().ShowPCardIndicators();
    View().ShowPriorityMarks();
    View().ShowCards();
    View().ShowSidesExchanged();
    RaiseBoutChange({BoutPart::Sides});
    SnapshotBoutStatus();
    bout.UnresetAvailable = false;
}

void SetCardLeft(int card) {
    // A value outside 0 to 2 is stored as no card.
    StoreCard(Side::Left, card >= 0 && card <= 2 ? card : 0);
    CardOutputs();
}

void SetCardRight(int card) {
    StoreCard(Side::Right, card >= 0 && card <= 2 ? card : 0);
    CardOutputs();
}

// Only a change asked for by the operator needs the board or a sheet; other callers always get
// through. Returns false when the request was refused, with nothing changed.
bool SetWeapon(Weapon weapon, WeaponChange how) {
    if (how == WeaponChange::Asked && !BoardOrSheet()) return false;
    // The contact indicators are hidden first, so none lit under the old weapon stays on the
    // board.
    HideContactIndicators();
    Bout().Weapon = weapon;
    Lamps().AutoMuted = false;
    WeaponOutputs();
    Board().FocusCommandSlider();
    return true;
}

// A side without a value keeps its card. Unlike SetCardLeft and SetCardRight, this raises no bout
// change, so a caller that wants the listeners told must do so itself.
void SetCards(std::optional<int> left, std::optional<int> right) {
    const auto card = [](int c) { return c >= 0 && c <= 2 ? c : 0; };
    if (left) StoreCard(Side::Left, card(*left));
    if (right) StoreCard(Side::Right, card(*right));
    View().ShowCards();
    SnapshotBoutStatus();
}

}  // namespace kaq::engine
