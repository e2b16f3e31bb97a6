#include "engine/time_defaults.h"

namespace kaq::engine {
TimeDefaultsSettings& TimeDefaults() {
    static TimeDefaultsSettings s;
    return s;
}
}  // namespace kaq::engine
