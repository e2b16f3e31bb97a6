/*
 * Takes a pool file in, in a fixed order: decode, show the window, tell the notices, then clear
 * the fencer list, fill the slots from 1 and hand over the bout order; a failed decode returns
 * before any of this.
 */
#include "link/pool_file_load.h"

#include "competition/competition_state.h"
#include "competition/lookup_lists.h"
#include "competition/strip_competition.h"
#include "core/competition_sheets.h"
#include "core/message_box.h"
#include "link/pool_file_window.h"
#include "pool/imported_pool.h"

namespace kaq::link {

std::optional<PoolFile> LoadPoolFile(const QString& path, QString* why) {
    std::optional<PoolFile> file = ReadPoolFile(path, why);
    if (!file) return std::nullopt;
    ThePoolFileWindow()->ShowFile(*file);
    QStringList notices = file->Notices;
    // Removed from the copy so that it gets a box with its own title and the next box lists just
    // the other notices.
    if (notices.removeAll(kTooManyFencersText) > 0)
        ShowMessage(kTooManyFencersText, QString(), QStringLiteral(" "), kTooManyFencersTitle);
    if (!notices.isEmpty())
        ShowMessage(notices.join(QLatin1Char('\n')), QString(), QStringLiteral(" "), QStringLiteral("Pool File"));

    Sheets().ClearFencerList();
    const std::vector<FencerRecord> competitors =
        PoolFileCompetitors(*file, Competition().Fencers, competition::Counts().Names, competition::Lookups());
    for (std::size_t i = 0; i < competitors.size(); ++i)
        competition::SetFencer(static_cast<int>(i) + 1, competitors[i]);
    pool::TakeImportedOrder(PoolFileOrderLines(*file));
    return file;
}

}  // namespace kaq::link
