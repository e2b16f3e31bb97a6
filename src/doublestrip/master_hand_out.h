#pragma once
#include <QString>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "doublestrip/bout_pick.h"
#include "doublestrip/hand_outs_kept.h"
#include "doublestrip/link_core.h"

// The master's role in the double-strip link ("master only"): it hands its partner one bout at a
// time under a fresh token, takes each result back (acknowledging it to a partner that reads
// answers), then hands out the next; the hand-outs a lost link left out are kept, so that a partner
// linking anew may still bring their results, and a partner that may still keep the result of a
// bout recorded here is linked to again, the competition over or not, and told so.
namespace kaq::doublestrip {

// What a master's completed bout means for its sheet.
struct BoutCompletedAnswer {
    bool Wait = false;          // no bout here until the partner's result comes back
    bool HandOutEnded = false;  // no bout is left for the partner beside this strip's
};

class MasterHandOut {
public:
    explicit MasterHandOut(LinkCore& core) : core_(core) {}

    // The link to the chosen partner is up: its first bout goes out, when there is a competition to
    // hand out from.
    void Linked();
    // A message from the partner: a result, or the acknowledgement of a stop.
    void Handle(const Message& message);
    // The partner has shown on this link that it reads more than the four kinds: it is answered
    // for its results.
    void PeerReadsMore();
    // Read before the link's end takes its flags down: whether a partner was linked or had a bout.
    bool WasLinked() const;
    // The link to the partner ended (its flags already down): a bout out comes back to this strip,
    // its hand-out kept as lost. Returns what the operator is told of the bout, if anything.
    QString LinkLost();

    // The master's sheet recorded a bout and chose its next one (`masterHasBout`); `boutLeftBeside`:
    // an open bout shares no fencer with it. A partner waiting for a bout gets one; a master with
    // nothing to fence waits; with nothing left for the partner the hand-out ends.
    BoutCompletedAnswer BoutCompleted(bool masterHasBout, bool boutLeftBeside);
    // The master's tableau recorded a bout and put its next one up: a partner left without a bout
    // is handed one if one is free now.
    void TableauBoutCompleted();
    // The master's competition is over, and its hand-outs with it: the partner is told to stop,
    // unless a tableau follows, whose first bout it is handed.
    void CompetitionFinished(bool tableauFollows);
    // A competition was put on this strip: the hand-outs of the one before are over, and a bout of
    // it still out is stopped on the partner.
    void CompetitionBegins();
    // The master ends the hand-out; the link is closed after the partner's last result.
    void EndHandOut();
    // A partner linked is told to stop; it answers with "DSAck", on which the connection closes.
    void AskPartnerToStop();

    // The hand-outs whose result may still come, and those whose result was taken.
    HandOutsKept ToKeep() const;
    // The bouts of hand-outs a link lost, whose result a partner may still bring (pool rows, or
    // bouts of the tableau in use).
    std::vector<int> BoutsAway() const { return LostBouts(std::nullopt); }
    // The hand-outs kept through a restart: those out then were lost with their links.
    void Restore(const HandOutsKept& kept);
    // Whether `partner` may still keep the result of a bout recorded here (HandOutsKept::Owed).
    bool OwesAnswers(const QString& partner) const;
    // Nothing has come on this link yet.
    bool NothingCameYet() const { return firstOnLink_; }
    // A link made with no competition to hand out from, for the answers owed alone, brought
    // nothing: its partner keeps no result of this strip's, and the link ends.
    void NothingKeptCame();
    // Clear All's part: the partner told to stop, no bout out, and the hand-outs go with the
    // competition.
    void Clear();

private:
    void HandleDone(const DoneMessage& done);
    // A result that is not for the bout out, sent first on a link by a partner that reads more (its
    // kept result): taken for a hand-out the link lost while its bout is still open and fenced
    // nowhere else, and answered either way.
    void HandleLateDone(const DoneMessage& done);
    // Why the bout of a lost hand-out can no longer take a partner's result; empty when it can.
    QString LateFault(const DoneMessage& done) const;
    void HandleAck(const AckMessage& ack);
    // The partner linked said something other than a result it kept: it keeps none of this strip's.
    void KeepsNothing();
    // A pool or a tableau is on this strip.
    bool HasCompetition() const;
    // The bout of a lost hand-out was recorded on this strip.
    bool DecidedHere(const HandOut& lost) const;
    // The partner is told that the result of hand-out `token` was taken: at once when it reads
    // such an answer, else once it shows it does (a partner that never does takes the next
    // hand-out as the answer).
    void Acknowledge(const QString& token);
    // The bouts a partner linked anew may hold a result for, passed over by the first hand-out on
    // the link (pool rows or tableau bouts).
    std::vector<int> BoutsHeldBack() const;
    // The bouts of the hand-outs lost to `partner`, or to any partner.
    std::vector<int> LostBouts(const std::optional<QString>& partner) const;
    // A master's hand-outs belong to its competition: none outlives it.
    void EndHandOuts();
    // The partner linked again is one owed answers alone, if any is.
    void RelinkForAnswers();
    // The hand-outs a link lost whose bout is no longer open here (recorded on this strip, or of
    // a table or pool no longer in use) are over: no result of them is taken any more.
    void ForgetDecided();
    bool StillOpen(const HandOut& lost) const;
    std::optional<Pick> ChooseBout();
    // The next bout goes out, if one is free.
    void SendBout();
    // The same, and the routine notice says which bout went where (" on Strip ", " to Strip ").
    void SendBoutAndSay(const QString& where);
    // After a result taken: the next bout goes out, or the link ends when the hand-out has.
    void HandOutNext();
    // Tells the partner to stop and ends the link.
    void StopPartner();
    void SendStop();

    LinkCore& core_;
    std::set<QString> usedTokens_;  // hand-outs whose result was taken
    // the bouts a link lost while they were out (or a restart), by their hand-outs' tokens
    std::map<QString, HandOut> lost_;
    // nothing has come yet on this link, where a partner sends the result it kept
    bool firstOnLink_ = false;
    // the results taken that the partner linked has not been told of until it shows it reads answers
    std::vector<QString> unanswered_;
    // the last result acknowledged on this link: its token and the partner linked
    std::optional<std::pair<QString, PartnerAt>> acknowledgedOnLink_;
    // hand-outs whose bout is recorded here while their partner may keep a result of them, by token
    std::map<QString, PartnerAt> owed_;
    // the bout out, its fencers as the partner read them
    HandOut out_;
};

}  // namespace kaq::doublestrip
