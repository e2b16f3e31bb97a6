/*
 * Takes one complete reply through in order: the scratch copy, the parse from memory, the import
 * into competitions, then the check and the applying of each in turn.
 */
#include "link/ft_take_reply.h"

#include "core/data_folder.h"
#include "core/message_box.h"
#include "core/state_file.h"
#include "link/apply_competition.h"
#include "link/ft_client.h"
#include "link/import_tables_check.h"

namespace kaq::link {

std::vector<NewCompetition> TakeReply(const QByteArray& reply, const FtImportContext& context,
                                      const std::function<void(const NewCompetition&)>& beforeEach) {
    QString error;
    // A failed write is only reported: the parse below reads `reply` itself, so the import goes on
    // without the copy.
    if (!ReplaceFile(DataFolderPath() + kScratchFileName, ScratchFileBytes(reply), &error))
        ShowToast(QStringLiteral("%1 could not be written: %2").arg(kScratchFileName, error), true, 0, kLinkCaption);
    QString why;
    const std::optional<FtReply> parsed = ParseReply(reply, &why);
    if (!parsed) {
        ShowToast(QStringLiteral("The FencingTime reply could not be read (%1). Nothing was changed.").arg(why), true,
                  0, kLinkCaption);
        return {};
    }
    std::vector<NewCompetition> all = ImportReply(*parsed, context);
    for (NewCompetition& n : all) {
        // The check comes first, so `beforeEach` and ApplyCompetition already get a refused import
        // with its effect set to Nothing.
        RefuseTablesNoSaveWrites(n);
        if (beforeEach) beforeEach(n);
        ApplyCompetition(n);
    }
    return all;
}

}  // namespace kaq::link
