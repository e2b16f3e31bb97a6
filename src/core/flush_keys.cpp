/*
 * Empties the key table by querying each code once, ignoring the answers.
 */
#include "core/flush_keys.h"

#include "platform/key_state.h"

namespace kaq {

void FlushKeys() {
    auto& keys = platform::Keys();
    for (int vk = 0; vk < platform::KeyState::kCodes; ++vk) keys.Query(vk);
}

}  // namespace kaq
