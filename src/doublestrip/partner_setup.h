#pragma once
#include <optional>
#include <vector>

#include "core/kaq_state.h"
#include "core/vocabulary.h"
#include "doublestrip/ds_messages.h"
#include "settings/competition_format.h"

// How the partner strip sets up the bout it was handed: a one-bout pool (fencer 1 on the right
// against fencer 2) or the final of a tableau of 8 for the two, in the master's bout format.
namespace kaq::doublestrip {

struct PartnerFormat {
    std::optional<CompetitionMode> Mode;  // nothing: the mode stays as it was
    std::optional<int> Periods;
    std::vector<settings::FormatOption> Options;  // the format options to select, in order
    bool operator==(const PartnerFormat&) const = default;
};

// The format of bout type `type` (1 single bout, 2 pool, 3/4/5/8 tableau formats; the team types
// 6 and 7 fence as a pool); any other number changes nothing.
PartnerFormat FormatForBoutType(int type);

// The touch limit of the bout a partner fenced as bout type `type` (a pool's, 2, ending at
// `poolMaxScore`; a tableau's, 3, 4, 5 or 8); nothing for a type no partner fences.
std::optional<int> ServedTouchLimit(int type, int poolMaxScore);

// The partner's competition for one handed-out bout: fencer 1 the master's right fencer, fencer 2
// its left, both fencing; the weapon by its word (another word keeps `current`); the format.
struct PartnerBout {
    FencerRecord Right;
    FencerRecord Left;
    Weapon BoutWeapon = Weapon::Foil;
    PartnerFormat Format;
};
PartnerBout PlanPartnerBout(const ToDoMessage& todo, Weapon current);

}  // namespace kaq::doublestrip
