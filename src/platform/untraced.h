#pragma once

// Marks a function whose loop branches on nothing the data holds (a copy, a table look-up):
// the fuzzer learns nothing from tracing its compares, which would cost it more than the work.
#if defined(__clang__)
#define KAQ_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define KAQ_UNTRACED
#endif
