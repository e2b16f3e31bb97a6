/*
 * A scope swaps the main module's ChangesBy and its end puts the old sender back, so scopes must
 * end innermost first.
 */
#include "core/bout_change.h"

#include "core/kaq_state.h"

namespace kaq {

ChangesMadeBy::ChangesMadeBy(ChangeSender sender) : outer_(MainModule().ChangesBy) {
    MainModule().ChangesBy = sender;
}

ChangesMadeBy::~ChangesMadeBy() {
    MainModule().ChangesBy = outer_;
}

ChangeSender ChangeSenderInUse() {
    return MainModule().ChangesBy;
}

}  // namespace kaq
