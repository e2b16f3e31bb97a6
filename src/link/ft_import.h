#pragma once
#include <vector>

#include "competition/competition_state.h"
#include "core/status_record.h"
#include "link/ft_reply.h"
#include "link/new_competition.h"

// A FencingTime reply's blocks as new competitions: a pool with its fenced and open bouts, one DE
// bout in the table of 8, or a switch to team mode.
namespace kaq::link {

struct FtImportContext {
    FencerTable Current{};  // the slots as they are: what the software sent earlier stays with them
    competition::NameOptions Names;
    CyranoRecord LastReceived;  // a pool bout's match keeps this message's other fields
    CyranoRecord LastDisp;      // the DE match starts from the last DISP
    QString PoolNumber;         // the pool the request asked for
};

// The competitor record's names: capitalised, a second given name (or a second family name, when
// there is still no middle name) split off as the middle name.
void SplitNames(const FtCompetitor& in, FencerRecord& out);

NewCompetition FromPoolBlock(const FtPoolBlock& block, const FtImportContext& context);
NewCompetition FromDEBlock(const FtDEBlock& block, const FtImportContext& context);
// One new competition per block, in reply order; the reply's notices go with the first.
std::vector<NewCompetition> ImportReply(const FtReply& reply, const FtImportContext& context);

}  // namespace kaq::link
