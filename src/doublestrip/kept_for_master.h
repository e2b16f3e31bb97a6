#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "doublestrip/ds_messages.h"
#include "doublestrip/hand_outs_kept.h"

// What the double strip keeps through a restart, as one text of the saved status. A partner keeps
// for its master the bout it serves (the master and the hand-out's token, so that its result is
// still known as that hand-out's), the hand-out it came with and where its bout lies on the master,
// and every result fenced here that has not reached its master yet; a master keeps its hand-outs
// (hand_outs_kept.h).
namespace kaq::doublestrip {

// A result fenced here that its master has not taken yet, and what the partner knows of the bout.
struct ResultKept {
    DoneMessage Result;
    bool Refused = false;  // its master answered that it will not take it
    // The hand-out the bout came with, as it came: the result names its two fencers.
    std::optional<ToDoMessage> HandOut;
    // The host the bout was handed out from; empty when not known.
    QString MasterAddress;
    // Its master showed, on the link that handed the bout out, that it reads more than the four
    // kinds: it answers for a result sent it unasked. An earlier version kept no word of it: until
    // its master shows it on a link, it is not sent one unasked.
    bool MasterReadsMore = false;
    bool operator==(const ResultKept&) const = default;
};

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
    // The master of the result kept showed that it reads more than the four kinds.
    bool ResultMasterReadsMore = false;
    // The results kept beside that one, in the order they are shown.
    std::vector<ResultKept> MoreResults;
    bool operator==(const KeptForMaster&) const = default;

    // Every result kept, the first one with its hand-out and host.
    std::vector<ResultKept> Results() const;
};

// One line each: the served master, its token, the result as the message that carries it,
// "Refused", the hand-out as the message that brought it; then the place of the bout served as the
// master's message that said it, the master's host ("|From|<address>|"), a word that the result's
// master reads more than the four kinds ("|ReadsMore|"), each when known or so, a line for each
// further result kept (each with a check of its fields), and the hand-outs' lines. Nothing at all
// when nothing is kept.
QString EncodeKept(const KeptForMaster& kept);
// Nothing when a line does not read as what stands there (a damaged text); *why then says which,
// and names the result as far as it reads. A text of one line names the served master alone, one
// of four lines has neither hand-out nor hand-outs, and one without the place, the host or the
// further results has none, as the status of earlier versions saved them.
std::optional<KeptForMaster> DecodeKept(const QString& text, QString* why = nullptr);

// The result as the organiser reads it: "ANN A. 5 - BEA B. 1".
QString ResultLine(const DoneMessage& result);

// Why a result kept for its master cannot be the result fenced here: a bout type no partner
// fences (`limitOf` gives the touch limit of each type a partner fences, nothing for any other), a
// score its bout cannot end with, no single winner, or other fencers or another hand-out than the
// bout came with. Empty when every result kept can be, or when none is kept.
QString KeptResultFault(const KeptForMaster& kept, const std::function<std::optional<int>(int)>& limitOf);

// Whether `handOut` hands out again the very bout whose result `kept` is: from the same master,
// of the same type, the same fencers (their four names) on the same sides. Two fencers meet once in
// a pool or a tableau.
bool HandsOutTheBoutOf(const ToDoMessage& handOut, const ResultKept& kept);

}  // namespace kaq::doublestrip
