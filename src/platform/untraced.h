#pragma once

// Marks a function whose loop branches on nothing the data holds (a copy, a table look-up):
// the fuzzer learns nothing from tracing its compares, which would cost it more than the work.
// Under the fuzzer's coverage the function is kept out of line too: inlined into a traced
// caller its compares would be traced again. Other builds inline it as they see fit.
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(coverage_sanitizer)
#define KAQ_UNTRACED __attribute__((no_sanitize("coverage"), noinline))
#endif
#endif
#if !defined(KAQ_UNTRACED) && defined(__clang__)
#define KAQ_UNTRACED __attribute__((no_sanitize("coverage")))
#endif
#ifndef KAQ_UNTRACED
#define KAQ_UNTRACED
#endif
