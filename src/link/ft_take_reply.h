#pragma once
#include <QByteArray>
#include <functional>
#include <vector>

#include "link/ft_import.h"

// A complete FencingTime reply taken in: its copy FTKAQData.kaq written whole, then the reply
// read from memory and checked; only a reply read whole changes the competition, one block after
// the other. A reply that cannot be read is reported and changes nothing.
namespace kaq::link {

// The new competitions of the reply, already put in place; empty when it could not be read.
// `beforeEach` takes each block's link state in before the block is put in place, so the status
// the block saves holds it.
std::vector<NewCompetition> TakeReply(const QByteArray& reply, const FtImportContext& context,
                                      const std::function<void(const NewCompetition&)>& beforeEach = {});

}  // namespace kaq::link
