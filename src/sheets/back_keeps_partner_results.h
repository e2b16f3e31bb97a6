#pragma once
#include <functional>
#include <vector>

#include "sheets/partner_bout_result.h"

// Back on a sheet whose bouts a partner strip fences too. The undo copy was kept as this strip's
// last bout ended, so it holds open every bout decided since: this strip's own, which Back takes
// back, and those the partner strip fenced meanwhile, which must stay decided (or the master would
// fence them again).
namespace kaq::sheets {

// The sheet's fenced bouts (no bye), in the order they can be recorded, each as a partner strip's
// result.
using FencedBouts = std::function<std::vector<PartnerBoutResult>()>;
// Whether a bout is the one this strip fenced last (asked once the undo copy is back).
using OwnBout = std::function<bool(const PartnerBoutResult&)>;
// The sheet's partner-result operation.
using RecordResult = std::function<void(const PartnerBoutResult&)>;

// Loads the undo copy in place of the competition, then records through `record` each bout that
// `fenced` gave before the load and no longer gives, unless it is this strip's own.
void LoadUndoKeepingPartnerResults(const FencedBouts& fenced, const OwnBout& own, const RecordResult& record);

}  // namespace kaq::sheets
