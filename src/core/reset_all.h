#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/untraced.h"

// Back to the state of a fresh start, for tests and for tools that run many bouts in one
// process. Each library has one ResetAll(); it resets its own state and that of the libraries
// it builds on, so one call gives a known start.
namespace kaq {

// The main module's state: the shared flags and competition, the status records, the layout
// choice, the shutdown's confirmation and the loop's stop request.
void ResetAll();

// Whether the `size` bytes at `a` and at `b` are the same.
bool SameBytes(const void* a, const void* b, std::size_t size);

// Puts `state` back as a fresh one is made, copied from one made once: a reset does not build
// and drop a whole new state (its default texts and tables) every time. A state already as
// fresh, byte for byte, is left as it is: its texts and lists share the fresh one's data and
// every other value is the same, so the copy would change nothing (a state that only reads the
// same, say a text made again, is copied as before).
// A state that cannot be copied (it owns a device) is made anew instead. Untraced, as are the
// ResetAll functions: a reset runs the same for every input, and the fuzzer would count each of
// its steps after every case.
template <typename T>
KAQ_UNTRACED void MakeFresh(T& state) {
    static const T fresh{};
    if (SameBytes(&state, &fresh, sizeof(T))) return;
    if constexpr (std::is_copy_assignable_v<T>)
        state = fresh;
    else
        state = T{};
}

// The same for the state the function `Get` gives (one that returns the same object every time).
// The state is looked up once, not at every reset: a reset runs after every fuzz case, and the
// look-up, untraced only here, would count as coverage each time.
template <auto& Get>
KAQ_UNTRACED void MakeFresh() {
    static auto& state = Get();
    MakeFresh(state);
}

}  // namespace kaq
