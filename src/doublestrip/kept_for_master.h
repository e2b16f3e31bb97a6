#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "doublestrip/ds_messages.h"
#include "doublestrip/hand_outs_kept.h"

// What the double strip keeps through a restart, as one text of the saved status. A partner keeps
// for its master the bout it serves (the master and the hand-out's token, so that its result is
// still known as that hand-out's), the hand-out it came with and where its bout lies on the master,
// and a result fenced here that has not reached the master yet; a master keeps its hand-outs
// (hand_outs_kept.h).
namespace kaq::doublestrip {

struct KeptForMaster {
    QString ServedMaster;  // the bout served is still open; empty when none
    QString ServedToken;
    std::optional<DoneMessage> Result;  // a final result its master has not taken yet
    bool Refused = false;               // its master answered that it will not take it
    // The hand-out the bout served came with, as it came: the result kept names its two fencers.
    std::optional<ToDoMessage> HandOut;
    HandOutsKept HandOuts;  // this strip's own hand-outs as a master
    // Where the bout served lies on its master, as the master said before handing it out.
    std::optional<MasterMessage> Place;
    // The host the bout served, or the result kept, was handed out from; empty when not known.
    QString MasterAddress;
    bool operator==(const KeptForMaster&) const = default;
};

// One line each: the served master, its token, the result as the message that carries it,
// "Refused", the hand-out as the message that brought it; then the place of the bout served as the
// master's message that said it, and the master's host ("|From|<address>|"), each when known, and
// the hand-outs' lines. Nothing at all when nothing is kept.
QString EncodeKept(const KeptForMaster& kept);
// Nothing when a line does not read as what stands there (a damaged text); *why then says which,
// and names the result as far as it reads. A text of one line names the served master alone, one
// of four lines has neither hand-out nor hand-outs, and one without the place or the host has
// none, as the status of earlier versions saved them.
std::optional<KeptForMaster> DecodeKept(const QString& text, QString* why = nullptr);

// The result as the organiser reads it: "ANN A. 5 - BEA B. 1".
QString ResultLine(const DoneMessage& result);

// Why the result kept for its master cannot be the result fenced here: a bout type no partner
// fences (`limitOf` gives the touch limit of each type a partner fences, nothing for any other), a
// score its bout cannot end with, no single winner, or other fencers or another hand-out than the
// bout came with. Empty when it can, or when no result is kept.
QString KeptResultFault(const KeptForMaster& kept, const std::function<std::optional<int>(int)>& limitOf);

}  // namespace kaq::doublestrip
