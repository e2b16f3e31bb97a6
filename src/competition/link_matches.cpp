/*
 * Replaces the competition status's match list whole, or overwrites one entry in place.
 */
#include "competition/link_matches.h"

#include "core/status_store.h"

namespace kaq::competition {

void SetLinkMatches(std::vector<CyranoRecord> matches) {
    CompetitionData().CyranoMatches = std::move(matches);
}

void StoreLinkMatch(int index, const CyranoRecord& match) {
    if (index < 0) return;
    auto& list = CompetitionData().CyranoMatches;
    // Index 4 on a list of two makes five; entries 2 and 3 are value-initialised.
    if (static_cast<int>(list.size()) <= index) list.resize(static_cast<std::size_t>(index) + 1);
    list[static_cast<std::size_t>(index)] = match;
}

}  // namespace kaq::competition
