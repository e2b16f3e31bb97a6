/*
 * Defines the single bout object that the header's accessors reach.
 */
#include "engine/bout_data.h"

namespace kaq::engine::detail {

KAQ_BOUT_CONSTINIT BoutData gBout;

}  // namespace kaq::engine::detail
