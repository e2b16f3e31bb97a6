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

// Where a result kept stands with its master.
enum class KeptStanding {
    // It has not reached its master: the organiser sees it and may enter it there by hand.
    Unreached,
    // Its master answered that it will not take it.
    Refused,
    // It went to a master that reads only the four kinds, which may have read it and never says so:
    // kept unseen, never sent unasked, it answers that master's hand-out of its very bout, and that
    // master's word of anything else on a later link shows it was read.
    Quiet,
};

// A result fenced here that its master has not taken yet, and what the partner knows of the bout.
struct ResultKept {
    DoneMessage Result;
    KeptStanding Standing = KeptStanding::Unreached;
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
    // The hand-out the bout served came with, as it came: its result names the two fencers.
    std::optional<ToDoMessage> HandOut;
    // Where the bout served lies on its master, as the master said before handing it out.
    std::optional<MasterMessage> Place;
    // The host the bout served was handed out from; empty when not known.
    QString MasterAddress;
    // Every result kept, in the order they are asked about.
    std::vector<ResultKept> Results;
    HandOutsKept HandOuts;  // this strip's own hand-outs as a master
    // Lines a later version kept that this one does not read: kept aside as they came, so that the
    // later version finds them again.
    QStringList Aside;
    bool operator==(const KeptForMaster&) const = default;
};

// One line each: the served master, its token, the first result kept as the message that carries
// it, its standing ("Refused", "Quiet" or nothing), the hand-out as the message that brought it (the
// first result's, or the served bout's when none is kept); then the place of the bout served as the
// master's message that said it, the host of that hand-out ("|From|<address>|"), a word that the
// first result's master reads more than the four kinds ("|ReadsMore|"), each when known or so, a
// line for each further result kept; then lines of a kind each with a check of their fields: the
// hand-out and host of the bout served when results are kept beside it, the hand-outs' lines, and
// the lines kept aside. Nothing at all when nothing is kept. An earlier version reads the first
// lines as it wrote them.
QString EncodeKept(const KeptForMaster& kept);
// Nothing when a line does not read as what stands there (a damaged text); *why then says which,
// and names the result as far as it reads. A text of one line names the served master alone, one
// of four lines has neither hand-out nor hand-outs, and one without the place, the host or the
// further results has none, as the status of earlier versions saved them. A line of a kind this
// version does not know, its check whole, is a later version's: it goes to `Aside`.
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
