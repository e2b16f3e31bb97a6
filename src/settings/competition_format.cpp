/*
 * Keeps the selected mode, DE format and team format, and turns each new selection into the
 * matching enabled options and scoreboard settings. Select is the way in: it stores the option,
 * emits changed, runs the option's handler and then emits focusBack. Handlers of DE and team
 * formats call Select again for their mode, and the recursion ends because an option already
 * selected returns at once. Apply and StepEventType are sequences of such selections, so their
 * order matters. While the program is starting up, the format handlers leave the mode and the
 * periods alone.
 */
#include "settings/competition_format.h"

#include "core/kaq_state.h"
#include "core/operator_input.h"
#include "engine/bout_actions.h"
#include "engine/bout_data.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/scoreboard_view.h"
#include "platform/untraced.h"

namespace kaq::settings {
namespace {

constexpr int kTabKey = 9;

bool StartingUp() {
    return MainModule().StartingUp;
}

void SelectBoardPeriod(int option) {
    engine::SelectPeriodOption(option);
}

void EnableBoardPeriods(bool one, bool two, bool three) {
    engine::EnablePeriodOptions(one, two, three);
}

// The scoreboard's period option of a DE format.
int BoardPeriodFor(DeFormat de) {
    // Must agree with the numbers Run passes to DeFormatClicked and with the 1 in BestOf3Clicked,
    // since DEClicked uses this mapping when the mode is selected without a new format.
    switch (de) {
    case DeFormat::ThreePeriods: return 3;
    case DeFormat::TwoPeriods:
    case DeFormat::Youth10: return 2;
    case DeFormat::BestOf3: return 1;
    }
    return 1;
}

FormatOption OptionOf(FormatKind kind) {
    switch (kind) {
    case FormatKind::Pool: return FormatOption::Pool;
    case FormatKind::DirectElimination: return FormatOption::DE;
    case FormatKind::Team: return FormatOption::Team;
    }
    return FormatOption::Pool;
}

FormatOption OptionOf(DeFormat de) {
    switch (de) {
    case DeFormat::ThreePeriods: return FormatOption::ThreePeriods;
    case DeFormat::TwoPeriods: return FormatOption::TwoPeriods;
    case DeFormat::Youth10: return FormatOption::Youth10;
    case DeFormat::BestOf3: return FormatOption::BestOf3;
    }
    return FormatOption::ThreePeriods;
}

FormatOption OptionOf(TeamFormat team) {
    return team == TeamFormat::Relay ? FormatOption::Relay : FormatOption::NineBouts;
}

}  // namespace

const char* FormatOptionName(FormatOption option) {
    // Indexed by the enum's value, so the order must follow FormatOption: BestOf3 is 6 and gives
    // "optBest2of3".
    static const char* const kNames[kFormatOptionCount] = {"optPool",     "optDE",        "optTeam",
                                                           "opt3Periods", "opt2Periods",  "optY10",
                                                           "optBest2of3", "optTeamRelay", "optTeam5of9"};
    return kNames[static_cast<int>(option)];
}

// Works on a copy and runs no handler, so neither the scoreboard nor TheFormat() changes. Later
// options win: starting from Pool, TwoPeriods then Pool ends in Pool with two periods kept, while
// Pool then TwoPeriods ends in DE.
FormatOptions WithSelected(FormatOptions from, const std::vector<FormatOption>& options) {
    for (FormatOption option : options) {
        switch (option) {
        case FormatOption::Pool: from.Kind = FormatKind::Pool; break;
        case FormatOption::DE: from.Kind = FormatKind::DirectElimination; break;
        case FormatOption::Team: from.Kind = FormatKind::Team; break;
        case FormatOption::ThreePeriods:
        case FormatOption::TwoPeriods:
        case FormatOption::Youth10:
        case FormatOption::BestOf3:
            from.Kind = FormatKind::DirectElimination;
            from.De = option == FormatOption::ThreePeriods ? DeFormat::ThreePeriods
                      : option == FormatOption::TwoPeriods ? DeFormat::TwoPeriods
                      : option == FormatOption::Youth10    ? DeFormat::Youth10
                                                           : DeFormat::BestOf3;
            break;
        case FormatOption::Relay:
        case FormatOption::NineBouts:
            from.Kind = FormatKind::Team;
            from.Team = option == FormatOption::Relay ? TeamFormat::Relay : TeamFormat::NineBouts;
            break;
        }
    }
    return from;
}

CompetitionFormat::CompetitionFormat() {
    Reset();
}

// Writes the fields directly instead of going through Select, so no handler runs and the
// scoreboard is not touched. A Select(Pool) right afterwards does nothing either, because Pool is
// already selected.
KAQ_UNTRACED void CompetitionFormat::Reset() {
    kind_ = FormatKind::Pool;
    de_ = DeFormat::ThreePeriods;
    team_ = TeamFormat::Relay;
    all9_ = false;
    enabled_.fill(false);
    for (FormatOption mode : {FormatOption::Pool, FormatOption::DE, FormatOption::Team}) enabled_[Index(mode)] = true;
    all9Enabled_ = true;
    emit changed();
}

// Each group answers for itself, whatever the mode: after Reset, Pool, ThreePeriods and Relay are
// all selected. A caller that wants to know whether a DE format is in force must check the mode as
// well.
bool CompetitionFormat::Selected(FormatOption option) const {
    switch (option) {
    case FormatOption::Pool: return kind_ == FormatKind::Pool;
    case FormatOption::DE: return kind_ == FormatKind::DirectElimination;
    case FormatOption::Team: return kind_ == FormatKind::Team;
    case FormatOption::ThreePeriods: return de_ == DeFormat::ThreePeriods;
    case FormatOption::TwoPeriods: return de_ == DeFormat::TwoPeriods;
    case FormatOption::Youth10: return de_ == DeFormat::Youth10;
    case FormatOption::BestOf3: return de_ == DeFormat::BestOf3;
    case FormatOption::Relay: return team_ == TeamFormat::Relay;
    case FormatOption::NineBouts: return team_ == TeamFormat::NineBouts;
    }
    return false;
}

void CompetitionFormat::SetEnabled(FormatOption option, bool enabled) {
    // Signals real changes only, but one selection can still emit several. Select(DE) straight
    // after Reset emits changed six times here: for the mode, for the four DE formats and for
    // "Fence All 9" being disabled.
    if (enabled_[Index(option)] == enabled) return;
    enabled_[Index(option)] = enabled;
    emit changed();
}

void CompetitionFormat::SetFenceAll9(bool ticked) {
    if (all9_ == ticked) return;
    all9_ = ticked;
    emit changed();
}

void CompetitionFormat::SetAll9Enabled(bool enabled) {
    if (all9Enabled_ == enabled) return;
    all9Enabled_ = enabled;
    emit changed();
}

void CompetitionFormat::Select(FormatOption option) {
    // This check ends the chain of handlers. It relies on the field being stored below before Run
    // is called, and DEClicked and TeamClicked also read the new de_ or team_.
    if (Selected(option)) return;
    switch (option) {
    case FormatOption::Pool: kind_ = FormatKind::Pool; break;
    case FormatOption::DE: kind_ = FormatKind::DirectElimination; break;
    case FormatOption::Team: kind_ = FormatKind::Team; break;
    case FormatOption::ThreePeriods: de_ = DeFormat::ThreePeriods; break;
    case FormatOption::TwoPeriods: de_ = DeFormat::TwoPeriods; break;
    case FormatOption::Youth10: de_ = DeFormat::Youth10; break;
    case FormatOption::BestOf3: de_ = DeFormat::BestOf3; break;
    case FormatOption::Relay: team_ = TeamFormat::Relay; break;
    case FormatOption::NineBouts: team_ = TeamFormat::NineBouts; break;
    }
    emit changed();
    // May select the mode in turn, so focusBack can fire twice: TwoPeriods chosen in pool mode
    // emits it once for DE, while its own handler is still under way, and once at the end.
    Run(option);
    emit focusBack();
}

void CompetitionFormat::FocusArrived(FormatOption option) {
    if (option == FormatOption::Youth10) return;
    Select(option);
    // Sent even when the option was already selected and Select did nothing, so the focus moves on
    // in either case.
    Input().SendKey(kTabKey);
}

FormatOptions CompetitionFormat::Options() const {
    FormatOptions options;
    options.Kind = kind_;
    options.De = de_;
    options.Team = team_;
    options.FenceAll9 = all9_;
    return options;
}

void CompetitionFormat::Apply(const FormatOptions& wanted) {
    // Taken before anything is selected, because the handlers below can change the mode on the
    // way.
    const FormatOptions before = Options();
    if (wanted.De != before.De) Select(OptionOf(wanted.De));
    if (wanted.Team != before.Team) Select(OptionOf(wanted.Team));
    if (wanted.FenceAll9 != before.FenceAll9) SetFenceAll9(wanted.FenceAll9);
    // Comes last because a DE or team format pulls its own mode along. Going from DE in three
    // periods to Pool with two, TwoPeriods keeps DE selected and this line then moves to Pool.
    if (wanted.Kind != before.Kind) Select(OptionOf(wanted.Kind));
}

void CompetitionFormat::Run(FormatOption option) {
    switch (option) {
    case FormatOption::Pool: PoolClicked(); break;
    case FormatOption::DE: DEClicked(); break;
    case FormatOption::Team: TeamClicked(); break;
    case FormatOption::ThreePeriods: DeFormatClicked(3); break;
    case FormatOption::TwoPeriods:
    case FormatOption::Youth10: DeFormatClicked(2); break;
    case FormatOption::BestOf3: BestOf3Clicked(); break;
    case FormatOption::Relay: RelayClicked(); break;
    case FormatOption::NineBouts: NineBoutsClicked(); break;
    }
}

void CompetitionFormat::PoolClicked() {
    // Period 1 is selected before the others are disabled; DEClicked enables all three before it
    // selects one.
    SelectBoardPeriod(1);
    EnableBoardPeriods(true, false, false);
    // Only the enabled flags change. de_ and team_ keep their values, so going back to DE or Team
    // restores the format chosen before.
    for (FormatOption o : {FormatOption::ThreePeriods, FormatOption::TwoPeriods, FormatOption::Youth10,
                           FormatOption::BestOf3, FormatOption::Relay, FormatOption::NineBouts})
        SetEnabled(o, false);
    SetAll9Enabled(false);
    engine::View().ShowMatchCounters(false);
    engine::SetPeriods();
}

void CompetitionFormat::DEClicked() {
    for (FormatOption o :
         {FormatOption::ThreePeriods, FormatOption::TwoPeriods, FormatOption::Youth10, FormatOption::BestOf3})
        SetEnabled(o, true);
    EnableBoardPeriods(true, true, true);
    // When a DE format's handler brought us here, de_ already holds the new format: Youth10 chosen
    // in pool mode gives period 2 at this point.
    SelectBoardPeriod(BoardPeriodFor(de_));
    SetEnabled(FormatOption::Relay, false);
    SetEnabled(FormatOption::NineBouts, false);
    SetAll9Enabled(false);
    engine::View().ShowMatchCounters(de_ == DeFormat::BestOf3);
    engine::SetPeriods();
}

void CompetitionFormat::TeamClicked() {
    SelectBoardPeriod(1);
    engine::SetPeriods();
    EnableBoardPeriods(false, false, false);
    SetEnabled(FormatOption::Relay, true);
    SetEnabled(FormatOption::NineBouts, true);
    for (FormatOption o :
         {FormatOption::ThreePeriods, FormatOption::TwoPeriods, FormatOption::Youth10, FormatOption::BestOf3})
        SetEnabled(o, false);
    // The box can be used only with nine bouts, and the P labels below are shown only for a relay;
    // RelayClicked and NineBoutsClicked set the same pairs when the team format changes.
    SetAll9Enabled(team_ == TeamFormat::NineBouts);
    engine::View().ShowPLabels(team_ == TeamFormat::Relay);
}

void CompetitionFormat::DeFormatClicked(int periodOption) {
    if (!StartingUp()) {
        Select(FormatOption::DE);
        // Needed although DEClicked does the same: when DE is already the mode, Select returns at
        // once and the new format's period would not reach the scoreboard.
        SelectBoardPeriod(periodOption);
        engine::SetPeriods();
    }
    engine::View().ShowMatchCounters(false);
}

void CompetitionFormat::BestOf3Clicked() {
    if (StartingUp()) return;
    Select(FormatOption::DE);
    SelectBoardPeriod(1);
    engine::SetPeriods();
}

void CompetitionFormat::RelayClicked() {
    if (!StartingUp()) {
        Select(FormatOption::Team);
        engine::SetPeriods();
    }
    // Outside the startup check, so the labels and the box follow the format even then. It also
    // covers a change of format within team mode, where Select(Team) runs nothing.
    engine::View().ShowPLabels(true);
    SetAll9Enabled(false);
    engine::View().ShowMatchCounters(false);
}

void CompetitionFormat::NineBoutsClicked() {
    if (!StartingUp()) {
        Select(FormatOption::Team);
        engine::SetPeriods();
    }
    engine::View().ShowPLabels(false);
    // Changes only whether the box can be used; the tick in all9_ stays as it was.
    SetAll9Enabled(true);
}

CompetitionFormat& TheFormat() {
    // Built on the first call, in the state Reset gives.
    static CompetitionFormat format;
    return format;
}

CompetitionMode StepEventType(CompetitionMode mode) {
    CompetitionFormat& f = TheFormat();
    // The caller's mode picks the branch, not the mode stored in the format; only the format
    // within DE or Team is read from there.
    switch (mode) {
    case CompetitionMode::SingleBout: f.Select(FormatOption::Pool); return CompetitionMode::Pool;
    case CompetitionMode::Pool:
        // Both selections are needed. If ThreePeriods is still selected from before, selecting it
        // again does nothing and the mode would stay at Pool; if another format was left, the
        // second call replaces it.
        f.Select(FormatOption::DE);
        f.Select(FormatOption::ThreePeriods);
        return CompetitionMode::DirectElimination;
    case CompetitionMode::DirectElimination:
        if (f.Selected(FormatOption::ThreePeriods)) {
            f.Select(FormatOption::TwoPeriods);
        } else if (f.Selected(FormatOption::TwoPeriods)) {
            f.Select(FormatOption::BestOf3);
        } else if (f.Selected(FormatOption::BestOf3)) {
            f.Select(FormatOption::Youth10);
        } else {
            // Reached from Youth10, the last DE format. Team is selected explicitly because Relay
            // may already be the team format, and selecting it alone would then run nothing.
            f.Select(FormatOption::Team);
            f.Select(FormatOption::Relay);
            return CompetitionMode::Team;
        }
        return CompetitionMode::DirectElimination;
    case CompetitionMode::Team:
        if (f.Selected(FormatOption::Relay)) {
            // Needs no Select(Team): Relay was selected, so this is a real change and its handler
            // brings the mode along once startup is over.
            f.Select(FormatOption::NineBouts);
            return CompetitionMode::Team;
        }
        f.Select(FormatOption::Pool);
        return CompetitionMode::Pool;
    }
    // A mode not handled above comes back unchanged, with nothing selected.
    return mode;
}

}  // namespace kaq::settings
