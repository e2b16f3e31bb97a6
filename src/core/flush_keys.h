#pragma once

namespace kaq {

// Reads and discards the pending press of every key code the key table knows (the card,
// volume and punctuation keys above 128 included), so keys pressed while a dialog was up do
// not act afterwards.
void FlushKeys();

}  // namespace kaq
