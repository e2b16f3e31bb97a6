#include "core/competition_sheets.h"

#include "core/kaq_state.h"

namespace kaq {

void CompetitionSheets::SetUpSheet(CompetitionMode) {
    MainModule().RestoringStatus = false;
}

}  // namespace kaq
