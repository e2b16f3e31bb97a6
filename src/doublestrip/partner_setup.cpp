#include "doublestrip/partner_setup.h"

namespace kaq::doublestrip {

using settings::FormatOption;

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

}  // namespace kaq::doublestrip
