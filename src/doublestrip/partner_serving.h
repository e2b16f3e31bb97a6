#pragma once
#include <QObject>
#include <QString>
#include <optional>

#include "core/soft_timer.h"
#include "doublestrip/kept_answer.h"
#include "doublestrip/kept_for_master.h"
#include "doublestrip/link_core.h"

// The partner's role in the double-strip link ("available"): the strip offers itself by listening,
// takes one master's bout at a time and fences it on its board, and keeps the bout's result from
// Make Final until its master answers for it, through a lost link and a restart. A master that
// reads only the four kinds never answers: a result has reached it once its host acknowledged the
// result's bytes on a link that is up or that it ended in order, and a result kept from a lost
// link reaches it only as the answer to its hand-out of that very bout.
namespace kaq::doublestrip {

class PartnerServing final : public QObject {
    Q_OBJECT
public:
    // A master that reads answers and has not answered a result this long after it was sent is
    // treated as lost. This, the stop's wait and the time a link has to show itself a master's run
    // as ProtocolMs gives them (core/protocol_time.h).
    static constexpr std::int64_t kAnswerMs = 5000;
    // A link that has not shown itself a master's (a hand-out, or the answer of the master a
    // result is kept for) this long after it was taken gives way: the strip listens again beside
    // it, and the next master to link takes its place.
    static constexpr std::int64_t kShowItselfMs = 5000;
    static constexpr std::int64_t kDisconnectMs = 3000;
    // A port held by another socket of the machine (any outgoing connection may borrow it for a
    // while) is tried again this often until the strip listens.
    static constexpr std::int64_t kListenRetryMs = 1000;
    // How soon, and then how often at most, the system is asked whether a master that never
    // answers has been delivered the result sent it.
    static constexpr std::int64_t kDeliveryCheckMs = 100;
    static constexpr std::int64_t kDeliveryCheckMaxMs = 2000;
    static constexpr int kMessageSound = 11;

    explicit PartnerServing(LinkCore& core);

    // --- offering the strip ---
    // Offers the strip as a double strip when it may: available, no competition, no tournament
    // link, not serving. A port that cannot be listened on is tried again every second.
    void Offer();
    // The same, once what runs now is through.
    void OfferSoon() { listenRetry_.start(0); }
    // The strip stops offering itself: a listening socket is closed, so no master connects
    // meanwhile; a bout being served stays.
    void Withdraw();
    // A pool, DE or team match of this strip's own, not a bout served for a master.
    bool HasCompetitionOfItsOwn() const;

    // --- the link ---
    // A master asks to connect: true takes it.
    bool ConnectionRequested();
    // The link taken carries messages now: a result kept for the master on the host it comes from
    // goes first.
    void LinkTaken();
    // This strip's own attempt to connect succeeded (it chose to serve meanwhile).
    void Connected();
    // A message from the master: a bout to fence, a stop, an answer for the result kept, or what
    // only a master reading more than the four kinds says.
    void Handle(const Message& message);
    // Read before the link's end takes its flags down: whether a master was linked, not one whose
    // stop this strip acknowledged.
    bool WasLinked() const;
    // The link to the master ended (its flags already down): a bout open stays on this strip.
    // Returns what the operator is told of the bout, if anything.
    QString LinkLost();
    // The link is gone or replaced; a result sent over it is kept for the next.
    void LeaveLink();
    // The link to the master ends (raised with its end, before anything else of it is let go): a
    // result that went over it to a master that never answers, and that its host acknowledged
    // before the master ended the link in order, was read.
    void LinkEnding();

    // --- the bout and its result ---
    // "Make Final" on the partner: the result goes back to the master.
    void ReportResult();
    // What the strip keeps for its master through a restart (the master's hand-outs aside).
    KeptForMaster Kept() const;
    // What was kept came back with the saved status (see LinkController::KeepRestored).
    void Restore(const KeptForMaster& kept);
    // The organiser answered for the result kept here that the window asks about: it is sent no
    // more, and a hand-out its master made meanwhile is taken up.
    void ForgetKeptResult();
    // The organiser says the master that named itself on the link now open, from another host than
    // the one that handed the bout out (LinkState::MasterElsewhere), is the kept result's: the
    // result goes over that link. The question ends with the link.
    void TakeMasterElsewhere();

    // Clear All's part: no bout served, nothing waited for.
    void Clear();
    // The end of the program: nothing more is waited for.
    void Shutdown();

signals:
    // The master's stop was acknowledged and its link had its time to end: the strip's
    // competition is cleared, and the link's part is to follow.
    void StopCompleted();

private:
    // The strip serves `master`'s bout of hand-out `token` (`handOut`, as far as it is known, and
    // where it lies on the master, `place`), and no other master, until the bout is final or
    // stopped.
    void TakeBout(const QString& master, const QString& token, const std::optional<ToDoMessage>& handOut,
                  const std::optional<MasterMessage>& place);
    void HandleStop(const StopMessage& stop);
    void HandleToDo(const ToDoMessage& todo);
    // The master at the other end of the link names itself (its "DSMaster" or its hand-out): the
    // link is that master's, and a result kept for it goes first. A link names one master.
    void Named(const QString& master);
    // The link now open is that of the master of the kept result, named on it, from the host that
    // handed the bout out.
    bool OnKeptResultsLink() const;
    // Sends the kept result on the link now open when that is its master's and it answers for a
    // result sent unasked.
    void OfferKeptResult();
    // A result kept waits for its master's answer (the one at the front does when any does).
    bool AwaitsAnswer() const;
    // Reads `message` as its master's answer for the kept result; false when it refused it, and
    // nothing more of the message is to be done.
    bool TakeAnswer(const Message& message);
    // Its master's answer for the kept result at the front.
    void KeptResultAnswered(KeptAnswer answer);
    // A master that reads only the four kinds hands out again the bout of a result kept for it:
    // the result answers the hand-out, under its token. False when no result kept is of that bout.
    bool AnswerWithKept(const ToDoMessage& todo);
    // A result sent to a master that never answers is watched until the system says its host has
    // it.
    void WatchDelivery();
    void CheckDelivery();

    // --- the results kept ---
    // The result at the front, whole.
    ResultKept Front() const;
    // `kept` comes to the front, nothing sent of it on the link now open.
    void SetFront(const ResultKept& kept);
    // The result at the front is done with: the next kept comes to the front.
    void NextToFront();
    // Keeps `kept` too: at the front when none is kept, else behind it, those whose master may
    // still take them before those it refused.
    void Keep(const ResultKept& kept);
    // A result its master refused gives the front to one it may still take.
    void Reorder();
    // The link that served the bout brought no answer for its result in time.
    void AnswerOverdue();
    // The link taken has not shown itself a master's in time.
    void ShowItselfOverdue();
    // The result and the partner's naming of itself after it, as one write.
    bool SendResult(const DoneMessage& done);
    void DisconnectTimeout();

    LinkCore& core_;
    // a hand-out its master made while the kept result waited for the master's answer
    std::optional<ToDoMessage> deferredToDo_;
    // the master that named itself on the link now open; empty while none has
    QString linkMaster_;
    // what it said last there: the hand-out that follows, and where its bout lies
    std::optional<MasterMessage> announced_;
    // the master on the link now open reads more than the four kinds (it answers for a result)
    bool masterReadsMore_ = false;
    // the organiser confirmed that the link now open is the kept result's master's
    bool confirmedLink_ = false;
    // the kept result went over the link now open as its bout's result
    bool keptSentOnLink_ = false;
    // it went over the link now open once its master named itself there
    bool keptOfferedOnLink_ = false;
    // the link now open gives way to another and stays open beside the listener: it brought no
    // answer in time, or it was taken while a result waited for its master and has not proved to
    // be that master's
    bool linkOverdue_ = false;
    // the hand-out of the bout served, and where it lies on its master; the hand-out of the result
    // kept at the front
    std::optional<ToDoMessage> served_;
    std::optional<MasterMessage> servedPlace_;
    std::optional<ToDoMessage> keptHandOut_;
    // the hosts the bout served, and the result kept, were handed out from (empty: not known, as
    // a status of an earlier version kept them)
    QString servedFrom_;
    QString keptFrom_;
    // the masters of the bout served, and of the result kept, showed that they read more than the
    // four kinds
    bool servedReadsMore_ = false;
    bool keptReadsMore_ = false;
    SoftTimer disconnect_;
    SoftTimer listenRetry_;
    SoftTimer answerDue_;
    SoftTimer showItself_;
    SoftTimer delivery_;
    std::int64_t deliveryCheckMs_ = kDeliveryCheckMs;
};

}  // namespace kaq::doublestrip
