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
// reads only the four kinds never answers: its next hand-out or stop on the link, or its end of the
// link in order with everything read, shows that it read the result; a result it may have read
// without showing it is kept unseen, and answers its hand-out of that very bout.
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
    // The link to the master ends (raised with its end, before anything else of it is let go). A
    // result that went over it to a master that never answers was read when the master ended the
    // link in order with everything read; it did not reach the master that reset the link, and is
    // shown; else it is kept unseen.
    void LinkEnding();

    // --- the bout and its result ---
    // "Make Final" on the partner: the result goes back to the master.
    void ReportResult();
    // What the strip keeps for its master through a restart (the master's hand-outs aside).
    KeptForMaster Kept() const;
    // What was kept came back with the saved status (see LinkController::KeepRestored).
    void Restore(const KeptForMaster& kept);
    // The organiser answered for the result kept here that the window asks about (AskedAbout): it
    // is sent no more, and a hand-out its master made meanwhile is taken up.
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
    // The bout served: the hand-out it came with and where it lies on its master, as far as they
    // are known, the host it came from, and whether its master showed that it reads more.
    struct Served {
        std::optional<ToDoMessage> HandOut;
        std::optional<MasterMessage> Place;
        QString From;
        bool MasterReadsMore = false;
    };

    // The strip serves `master`'s bout of hand-out `token` (`served` as far as it is known) and no
    // other master, until the bout is final or stopped.
    void TakeBout(const QString& master, const QString& token, const Served& served);
    void HandleStop(const StopMessage& stop);
    void HandleToDo(const ToDoMessage& todo);
    // The master at the other end of the link names itself (its "DSMaster" or its hand-out): the
    // link is that master's, and a result kept for it goes first. A link names one master.
    void Named(const QString& master);
    // The link now open is that of the master of `kept`: named on it, from the host that handed the
    // bout out (or one the organiser confirmed).
    bool IsMastersLink(const ResultKept& kept) const;
    // The same for the first result kept, while it waits for its master's answer.
    bool OnKeptResultsLink() const;
    // Sends the first result kept on the link now open when that is its master's and it answers for
    // a result sent unasked.
    void OfferKeptResult();
    // The first result kept waits for its master's answer: sent on the link now open, or not
    // delivered yet. One kept unseen or refused holds nothing back.
    bool AwaitsAnswer() const;
    // Reads `message` as its master's answer for the first result kept; false when it refused it,
    // and nothing more of the message is to be done.
    bool TakeAnswer(const Message& message);
    // Its master's answer for the first result kept.
    void KeptResultAnswered(KeptAnswer answer);
    // The result kept of the very bout `todo` hands out (not one refused), if any.
    std::optional<std::size_t> KeptOfTheBout(const ToDoMessage& todo) const;
    // A master that reads only the four kinds hands out again the bout of result `at`: the result
    // answers the hand-out, under its token.
    void AnswerWithKept(std::size_t at, const ToDoMessage& todo);
    // A master on its own link hands out `todo` (or, with none, stops): the results kept unseen that
    // it was sent on an earlier link were read, but the one whose very bout it hands out.
    void DeliverUnseen(const std::optional<ToDoMessage>& todo);

    // --- the results kept ---
    // Keeps `kept` too, in its place among the others.
    void Keep(const ResultKept& kept);
    // Result `at` goes first: it is the one sent or answered for on the link now open.
    void ToFront(std::size_t at);
    // The results kept in their order: the one awaiting its master's answer first, then those not
    // yet delivered, those kept unseen, and those refused last.
    void Order();
    // The link that served the bout brought no answer in time.
    void AnswerOverdue();
    // The link taken has not shown itself a master's in time.
    void ShowItselfOverdue();
    // The result and the partner's naming of itself after it, as one write.
    bool SendResult(const DoneMessage& done);
    // Result `at` went on the link now open as its bout's result: its master's answer is due.
    void SentOnLink(std::size_t at);
    void DisconnectTimeout();

    LinkCore& core_;
    // a hand-out its master made while a kept result waited for the master's answer
    std::optional<ToDoMessage> deferredToDo_;
    // the master that named itself on the link now open; empty while none has
    QString linkMaster_;
    // what it said last there: the hand-out that follows, and where its bout lies
    std::optional<MasterMessage> announced_;
    // the organiser confirmed that the link now open is the master's it names
    bool confirmedLink_ = false;
    // the first result kept went over the link now open as its bout's result
    bool keptSentOnLink_ = false;
    // it went over the link now open once its master named itself there
    bool keptOfferedOnLink_ = false;
    // the link now open gives way to another and stays open beside the listener: it brought no
    // answer in time, or it was taken while a result waited for its master and has not proved to
    // be that master's
    bool linkOverdue_ = false;
    Served served_;
    SoftTimer disconnect_;
    SoftTimer listenRetry_;
    SoftTimer answerDue_;
    SoftTimer showItself_;
};

}  // namespace kaq::doublestrip
