#include "competition/name_format.h"
#include "core/tournament_link.h"

// Kept apart from the pure formatting: the readers that only make display names need none of
// the competition state this reaches.
namespace kaq::competition {

QString FormatFencerName(QString& name, int fencer) {
    auto& fencers = Competition().Fencers;
    FencerRecord* record = fencer >= 0 && fencer < static_cast<int>(fencers.size()) ? &fencers[fencer] : nullptr;
    return FormatFencerName(name, record, Counts().Names, Link().ProtocolOn());
}

}  // namespace kaq::competition
