/*
 * Turns a master's hand-out into what this strip needs to fence it: the two fencers, the weapon
 * and the competition format. The functions work only from their arguments and change no state, so
 * the caller has to apply the plan.
 */
#include "doublestrip/partner_setup.h"

#include "engine/bout_actions.h"

namespace kaq::doublestrip {

using settings::FormatOption;

// Types 2, 6 and 7 share one pool format; a type not listed yields a value-initialised
// PartnerFormat, not an error.
PartnerFormat FormatForBoutType(int type) {
    switch (type) {
        case 1: return {CompetitionMode::SingleBout, std::nullopt, {}};
        case 2:
        case 6:
        case 7: return {CompetitionMode::Pool, 1, {FormatOption::Pool}};
        case 3: return {CompetitionMode::DirectElimination, 3, {FormatOption::DE, FormatOption::ThreePeriods}};
        case 4: return {CompetitionMode::DirectElimination, 2, {FormatOption::DE, FormatOption::TwoPeriods}};
        case 5: return {CompetitionMode::DirectElimination, 1, {FormatOption::DE, FormatOption::BestOf3}};
        case 8:
            return {CompetitionMode::DirectElimination, 2,
                    {FormatOption::DE, FormatOption::TwoPeriods, FormatOption::Youth10}};
        default: return {};
    }
}

// Types 1, 6 and 7 have a format above but get no limit here; the check also keeps unlisted
// numbers from reaching the cast.
std::optional<int> ServedTouchLimit(int type, int poolMaxScore) {
    if (type != 2 && type != 3 && type != 4 && type != 5 && type != 8) return std::nullopt;
    return engine::TouchLimitOf(static_cast<BoutType>(type), poolMaxScore, 0);
}

namespace {

FencerRecord Present(const FencerBlock& b) {
    FencerRecord f;
    f.DisplayName = b.DisplayName;
    f.LastName = b.LastName;
    f.FirstName = b.FirstName;
    f.MiddleName = b.MiddleName;
    f.ClubName = b.ClubName;
    f.ClubAbbrev = b.ClubAbbrev;
    f.CountryCode = b.CountryCode;
    f.FlagName = b.FlagName;
    f.Withdrawn = 0;
    f.BlackCard = 0;
    return f;
}

}  // namespace

// Right comes before left in the result. A weapon word that gives no weapon leaves `current` in
// place.
PartnerBout PlanPartnerBout(const ToDoMessage& todo, Weapon current) {
    return {Present(todo.Right), Present(todo.Left), WeaponFromWord(todo.WeaponWord).value_or(current),
            FormatForBoutType(todo.BoutType)};
}

}  // namespace kaq::doublestrip
