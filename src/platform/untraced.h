#pragma once

// Marks a function whose loop branches on nothing the data holds (a copy, a table look-up):
// the fuzzer learns nothing from tracing its compares, which would cost it more than the work.
// KAQ_UNTRACED_FLAT also inlines every call it makes, so that the checks of a container's
// inline code (its room, its sharing) are untraced too rather than traced where not inlined.
#if defined(__clang__)
#define KAQ_UNTRACED __attribute__((no_sanitize("coverage")))
#define KAQ_UNTRACED_FLAT __attribute__((no_sanitize("coverage"), flatten))
#else
#define KAQ_UNTRACED
#define KAQ_UNTRACED_FLAT
#endif
