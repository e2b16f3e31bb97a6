#include "core/reset_all.h"

#include <cstdint>

#include "core/kaq_state.h"
#include "core/layout_choice.h"
#include "core/main_loop.h"
#include "core/shutdown.h"
#include "core/status_store.h"
#include "core/stored_clock.h"
#include "platform/untraced.h"

namespace kaq {

// Untraced: the bytes of a state against its fresh copy teach the fuzzer nothing. Unchecked
// by the sanitizers too: both are whole objects of the size given, and the states are
// large (tens of kilobytes a reset): a check per word would cost more than the copy it saves.
// The words of a block are compared together, with no branch inside, so the compiler can do
// them many at a time.
KAQ_UNTRACED __attribute__((no_sanitize("address", "undefined"))) bool SameBytes(const void* a, const void* b,
                                                                                 std::size_t size) {
    using Word = std::uint64_t;
    constexpr std::size_t kBlock = 16;  // words compared before a branch
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    std::size_t at = 0;
    for (; at + kBlock * sizeof(Word) <= size; at += kBlock * sizeof(Word)) {
        Word differ = 0;
        for (std::size_t i = 0; i < kBlock; ++i) {
            Word u;
            Word v;
            __builtin_memcpy(&u, x + at + i * sizeof(Word), sizeof u);
            __builtin_memcpy(&v, y + at + i * sizeof(Word), sizeof v);
            differ |= u ^ v;
        }
        if (differ != 0) return false;
    }
    for (; at < size; ++at)
        if (x[at] != y[at]) return false;
    return true;
}

namespace {

// The match list is a vector: apart from the fresh one's, so its records are compared and not
// where it keeps them.
KAQ_UNTRACED void MakeCompetitionDataFresh() {
    static const CompetitionFiles fresh;
    CompetitionFiles& data = CompetitionData();
    struct Parts {
        std::vector<CyranoRecord> CyranoMatches;
        PoolData Pool;
        DEData DE;
        TeamData Team;
    };
    static_assert(sizeof(Parts) == sizeof(CompetitionFiles),
                  "a part added to the competition data is compared here too");
    const std::size_t matches = data.CyranoMatches.size();
    const bool asFresh =
        matches == fresh.CyranoMatches.size() &&
        SameBytes(data.CyranoMatches.data(), fresh.CyranoMatches.data(), matches * sizeof(CyranoRecord)) &&
        SameBytes(&data.Pool, &fresh.Pool, sizeof data.Pool) && SameBytes(&data.DE, &fresh.DE, sizeof data.DE) &&
        SameBytes(&data.Team, &fresh.Team, sizeof data.Team);
    if (!asFresh) data = fresh;
}

}  // namespace

KAQ_UNTRACED void ResetAll() {
    MakeFresh<Competition>();
    MakeFresh<MainModule>();
    MakeFresh<BoardFocus>();
    MakeFresh<SavedStatus>();
    MakeFresh<BoutStatusSnapshot>();
    LongestClockMs() = kLongestEditedClockMs;
    MakeCompetitionDataFresh();
    ResetLayoutChoice();
    MakeFresh<Confirm>();
    ClearLoopStop();
}

}  // namespace kaq
