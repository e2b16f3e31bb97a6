/*
 * Loads the undo copy, then records again the results it reopened that are not this strip's own,
 * found by comparing the fenced bouts before and after.
 */
#include "sheets/back_keeps_partner_results.h"

#include <algorithm>

#include "engine/status_files.h"

namespace kaq::sheets {

void LoadUndoKeepingPartnerResults(const FencedBouts& fenced, const OwnBout& own, const RecordResult& record) {
    // Taken before the load, which replaces the state these results come from.
    const std::vector<PartnerBoutResult> before = fenced();
    engine::LoadStatus(QStringLiteral("undo"));
    const std::vector<PartnerBoutResult> after = fenced();
    for (const PartnerBoutResult& result : before) {
        const bool stillFenced = std::any_of(after.begin(), after.end(), [&](const PartnerBoutResult& kept) {
            return kept.TableSize == result.TableSize && kept.Bout == result.Bout;
        });
        if (!stillFenced && !own(result)) record(result);
    }
}

}  // namespace kaq::sheets
