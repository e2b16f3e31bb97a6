#pragma once
#include <QString>
#include <optional>

#include "doublestrip/ds_messages.h"

// What a partner strip keeps for its master through a restart, as one text of the saved status:
// the bout it serves (the master and the hand-out's token, so that its result is still known as
// that hand-out's), and a result fenced here that has not reached the master yet.
namespace kaq::doublestrip {

struct KeptForMaster {
    QString ServedMaster;  // the bout served is still open; empty when none
    QString ServedToken;
    std::optional<DoneMessage> Result;  // a final result its master has not taken yet
    bool Refused = false;               // its master answered that it will not take it
    bool operator==(const KeptForMaster&) const = default;
};

// One line each: the served master, its token, the result as the message that carries it, and
// "Refused"; nothing at all when nothing is kept.
QString EncodeKept(const KeptForMaster& kept);
// Anything the lines do not hold is not kept. A text of one line names the served master alone,
// as the status of an earlier version saved it.
KeptForMaster DecodeKept(const QString& text);

// The result as the organiser reads it: "ANN A. 5 - BEA B. 1".
QString ResultLine(const DoneMessage& result);

}  // namespace kaq::doublestrip
