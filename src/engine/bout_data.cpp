#include "engine/bout_data.h"

namespace kaq::engine::detail {

constinit BoutData gBout;

}  // namespace kaq::engine::detail
