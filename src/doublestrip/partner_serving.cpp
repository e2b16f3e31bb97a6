#include "doublestrip/partner_serving.h"

#include <algorithm>

#include "core/protocol_time.h"

namespace kaq::doublestrip {

PartnerServing::PartnerServing(LinkCore& core) : core_(core) {
    connect(&disconnect_, &SoftTimer::timeout, this, &PartnerServing::DisconnectTimeout);
    connect(&listenRetry_, &SoftTimer::timeout, this, &PartnerServing::Offer);
    connect(&answerDue_, &SoftTimer::timeout, this, &PartnerServing::AnswerOverdue);
    connect(&showItself_, &SoftTimer::timeout, this, &PartnerServing::ShowItselfOverdue);
}

// --- offering the strip ---

void PartnerServing::Offer() {
    LinkState& s = core_.State();
    StripSide& side = core_.Side();
    listenRetry_.stop();
    if (s.Serving || side.Mode() != CompetitionMode::SingleBout || core_.Chosen().MasterOnly || side.TournamentLinkOn())
        return;
    if (core_.Wire().Listening()) return;
    // A link that left its result unanswered stays open beside the listener for a late answer, and
    // so does one that gives way or that the kept result's master answers on.
    if (!linkOverdue_ && !OnKeptResultsLink()) core_.Close();
    const std::optional<quint16> port = core_.Port();
    if (!port) return;
    if (core_.Wire().Listen(*port))
        s.Available = true;
    else
        listenRetry_.start(kListenRetryMs);
    core_.ShowConxState();
    core_.Emit();
}

void PartnerServing::Withdraw() {
    listenRetry_.stop();
    core_.State().Available = false;
    if (core_.Wire().CurrentState() == Connection::State::Listening)
        core_.Close();
    else if (core_.Wire().Listening())
        core_.Wire().StopListening();
    core_.ShowConxState();
    core_.Emit();
}

bool PartnerServing::HasCompetitionOfItsOwn() const {
    return !core_.State().Serving && core_.Side().Mode() != CompetitionMode::SingleBout;
}

// --- the link ---

bool PartnerServing::ConnectionRequested() {
    if (core_.Chosen().MasterOnly || core_.State().Serving) return false;
    if (HasCompetitionOfItsOwn()) {
        Withdraw();
        return false;
    }
    const Connection::State now = core_.Wire().CurrentState();
    if (now == Connection::State::Connecting) return false;
    // One master at a time: only a link that gives way (see linkOverdue_) makes room for another.
    if (now == Connection::State::Connected && !linkOverdue_) return false;
    LeaveLink();
    core_.ForgetStream();
    if (AwaitsAnswer()) {
        // Anyone may link while a result waits for its master: the strip listens on beside this
        // link until it proves to be that master's, so that a stranger never keeps the master out.
        linkOverdue_ = true;
        OfferSoon();
    }
    return true;
}

void PartnerServing::LinkTaken() {
    showItself_.start(ProtocolMs(kShowItselfMs));
    OfferKeptResult();
}

void PartnerServing::ShowItselfOverdue() {
    showItself_.stop();
    if (core_.Wire().CurrentState() != Connection::State::Connected || OnKeptResultsLink()) return;
    // Whoever it is, it holds nothing: a master linking next takes its place.
    linkOverdue_ = true;
    Offer();
}

void PartnerServing::Connected() {
    core_.State().Serving = true;
    core_.State().LinkActive = false;
}

void PartnerServing::Handle(const Message& message) {
    if (const auto* named = std::get_if<MasterMessage>(&message)) {
        Named(named->Master);
        if (named->Master == linkMaster_) announced_ = *named;
        return;
    }
    if (ShowsItReadsMore(message)) return;
    if (const auto* todo = std::get_if<ToDoMessage>(&message)) {
        Named(todo->Master);
        showItself_.stop();
    }
    if (!TakeAnswer(message)) return;
    if (const auto* stop = std::get_if<StopMessage>(&message)) {
        DeliverUnseen(std::nullopt);
        HandleStop(*stop);
    }
    if (const auto* todo = std::get_if<ToDoMessage>(&message)) HandleToDo(*todo);
}

bool PartnerServing::WasLinked() const {
    // A partner that acknowledged its master's stop expects the link to end: nothing was lost.
    const LinkState& s = core_.State();
    return !disconnect_.isActive() && (s.LinkActive || s.Serving);
}

QString PartnerServing::LinkLost() {
    LinkState& s = core_.State();
    // The partner keeps its bout in sight; one whose bout is final has nothing left to keep.
    if (!s.BoutOpen) s.Serving = false;
    return s.BoutOpen ? QStringLiteral("; the bout stays on this strip") : QString();
}

void PartnerServing::Named(const QString& master) {
    if (!linkMaster_.isEmpty()) return;
    linkMaster_ = master;
    LinkState& s = core_.State();
    // A name is no proof: the master named from another host is the organiser's to confirm. A
    // master that reads only the four kinds is asked about once it hands out the bout of a result.
    if (AwaitsAnswer() && master == s.Kept.front().Result.Master && !IsMastersLink(s.Kept.front()) &&
        (s.Kept.front().MasterReadsMore || s.PeerReadsMore)) {
        s.MasterElsewhere = core_.Wire().PeerAddress();
        s.ElsewhereToken = s.Kept.front().Result.Token;
        core_.Emit();
    }
    OfferKeptResult();
}

void PartnerServing::OfferKeptResult() {
    // Anyone may connect to this strip: a kept result goes to its own master only, on a link from
    // the host that handed the bout out (or one the organiser confirmed), before anything it hands
    // out is taken. A master that reads only the four kinds would take it for the bout it has out
    // (or cut it from what follows): it is never sent one unasked.
    if (!OnKeptResultsLink() || keptSentOnLink_ || keptOfferedOnLink_) return;
    const ResultKept& first = core_.State().Kept.front();
    if (!first.MasterReadsMore && !core_.State().PeerReadsMore) return;
    if (!SendResult(first.Result)) return;
    keptOfferedOnLink_ = true;
    // The link is its master's: no other takes its place while the answer comes, nor does the
    // listener its taking asked for come up.
    linkOverdue_ = false;
    listenRetry_.stop();
    if (core_.Wire().Listening()) core_.Wire().StopListening();
}

bool PartnerServing::IsMastersLink(const ResultKept& kept) const {
    if (core_.Wire().CurrentState() != Connection::State::Connected) return false;
    const QString& master = kept.Result.Master;
    // The host that handed the bout out is the proof; a name only says which master a link is not.
    // A status of an earlier version kept no host: there the master's name is all there is.
    if (kept.MasterAddress.isEmpty()) return linkMaster_ == master;
    if (!linkMaster_.isEmpty() && linkMaster_ != master) return false;
    return (confirmedLink_ && linkMaster_ == master) || kept.MasterAddress == core_.Wire().PeerAddress();
}

bool PartnerServing::OnKeptResultsLink() const {
    return AwaitsAnswer() && IsMastersLink(core_.State().Kept.front());
}

bool PartnerServing::SendResult(const DoneMessage& done) {
    return core_.Send(BuildDSDoneMessage(done) + BuildDSPartnerMessage({core_.Side().StripName(), done.Token}));
}

void PartnerServing::TakeMasterElsewhere() {
    LinkState& s = core_.State();
    // Only while the link that named itself from there lasts, and names the master of that result.
    const ResultKept* asked = AskedAbout(s);
    if (s.MasterElsewhere.isEmpty() || s.MasterElsewhere != core_.Wire().PeerAddress() || !asked ||
        asked->Result.Token != s.ElsewhereToken || linkMaster_ != asked->Result.Master)
        return;
    s.MasterElsewhere.clear();
    s.ElsewhereToken.clear();
    confirmedLink_ = true;
    OfferKeptResult();
    // A master that reads only the four kinds has its hand-out of the result's bout answered.
    if (deferredToDo_ && !s.PeerReadsMore) HandleToDo(*std::exchange(deferredToDo_, std::nullopt));
    core_.Emit();
}

void PartnerServing::LinkEnding() {
    LinkState& s = core_.State();
    // A master that reads more answers for itself: unanswered, its result is in sight (LeaveLink).
    if (!s.KeptUnconfirmed || !keptSentOnLink_ || s.PeerReadsMore) return;
    switch (core_.Wire().HowItEnded()) {
    case Connection::End::ReadThrough: KeptResultAnswered(KeptAnswer::Taken); return;
    case Connection::End::Reset:
        // Its program ended with the result unread.
        s.Kept.front().Standing = KeptStanding::Unreached;
        break;
    case Connection::End::Other: s.Kept.front().Standing = KeptStanding::Quiet; break;
    }
    s.KeptUnconfirmed = false;
    Order();
    core_.Side().KeepStatus();
    core_.Emit();
}

void PartnerServing::LeaveLink() {
    LinkState& s = core_.State();
    answerDue_.stop();
    showItself_.stop();
    s.KeptUnconfirmed = false;
    // The organiser's question was about that link.
    s.MasterElsewhere.clear();
    s.ElsewhereToken.clear();
    confirmedLink_ = false;
    linkMaster_.clear();
    announced_.reset();
    keptSentOnLink_ = false;
    keptOfferedOnLink_ = false;
    linkOverdue_ = false;
    deferredToDo_.reset();
    Order();
}

// --- the bout ---

void PartnerServing::TakeBout(const QString& master, const QString& token, const Served& served) {
    LinkState& s = core_.State();
    s.Serving = true;
    s.BoutOpen = true;
    s.LinkActive = false;
    s.Available = false;
    s.MasterStrip = master;
    s.Token = token;
    served_ = served;
    s.MasterTableau = served.Place ? served.Place->Tableau : QString();
    s.MasterBout = served.Place ? served.Place->Bout : 0;
    linkOverdue_ = false;
}

std::optional<std::size_t> PartnerServing::KeptOfTheBout(const ToDoMessage& todo) const {
    const std::vector<ResultKept>& kept = core_.State().Kept;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].Standing != KeptStanding::Refused && HandsOutTheBoutOf(todo, kept[i])) return i;
    return std::nullopt;
}

void PartnerServing::HandleToDo(const ToDoMessage& todo) {
    LinkState& s = core_.State();
    // A bout being fenced here is never replaced: the master gets its result first.
    if (s.Serving && s.BoutOpen) return;
    const bool awaited = AwaitsAnswer() && todo.Master == s.Kept.front().Result.Master;
    // A master that reads more answers for the result it is sent unasked before its bout is taken.
    if (awaited && s.PeerReadsMore) {
        deferredToDo_ = todo;
        return;
    }
    // A master that reads only the four kinds never answers for a result: its hand-out of a kept
    // result's very bout is answered with that result, on its own link; another host naming it is
    // the organiser's to confirm first, and changes nothing meanwhile.
    if (const std::optional<std::size_t> at = KeptOfTheBout(todo)) {
        if (IsMastersLink(s.Kept[*at])) {
            AnswerWithKept(*at, todo);
        } else {
            deferredToDo_ = todo;
            s.MasterElsewhere = core_.Wire().PeerAddress();
            s.ElsewhereToken = s.Kept[*at].Result.Token;
            core_.Emit();
        }
        return;
    }
    if (AwaitsAnswer() && !awaited) {
        // While a result waits for its master, another master's bout would shut that master out:
        // its link is dropped, and it fences its bout itself.
        core_.DSMessageBox(QStringLiteral("Double Strip: the bout from Strip ") + todo.Master +
                           QStringLiteral(" was refused: this strip keeps a result for Strip ") +
                           s.Kept.front().Result.Master + QStringLiteral("."));
        LeaveLink();
        core_.Close();
        s.Serving = false;
        Offer();
        return;
    }
    // Any other bout of a master that reads only the four kinds is fenced, the results kept waiting
    // for their own bouts or for the organiser; one kept unseen was read.
    DeliverUnseen(todo);
    // Where the bout lies on the master, when the master said so just before handing it out.
    Served served{todo, std::nullopt, core_.Wire().PeerAddress(), s.PeerReadsMore};
    if (announced_ && announced_->Token == todo.Token && announced_->Master == todo.Master) served.Place = announced_;
    // Every master of this version says where its bout lies; one that reads only the four kinds
    // cannot.
    served.MasterReadsMore = served.MasterReadsMore || served.Place.has_value();
    TakeBout(todo.Master, todo.Token, served);
    // A master that answered late over a link treated as lost is served again: no other is taken.
    listenRetry_.stop();
    if (core_.Wire().Listening()) core_.Wire().StopListening();
    s.TargetStrip = todo.Target;
    core_.Side().SetUpPartnerBout(PlanPartnerBout(todo, core_.Side().CurrentWeapon()));
    core_.Side().PlaySound(kMessageSound);
}

void PartnerServing::DeliverUnseen(const std::optional<ToDoMessage>& todo) {
    LinkState& s = core_.State();
    const auto read = [&](const ResultKept& k) {
        return k.Standing == KeptStanding::Quiet && IsMastersLink(k) &&
               !(todo && (k.Result.Master != todo->Master || HandsOutTheBoutOf(*todo, k)));
    };
    // The first result kept, awaiting its master's answer on this very link, is answered there.
    const auto from = s.Kept.begin() + (s.KeptUnconfirmed && !s.Kept.empty() ? 1 : 0);
    const auto gone = std::stable_partition(from, s.Kept.end(), [&](const ResultKept& k) { return !read(k); });
    if (gone == s.Kept.end()) return;
    for (auto k = gone; k != s.Kept.end(); ++k)
        core_.DSMessageBox(QStringLiteral("Double Strip: Strip ") + k->Result.Master + QStringLiteral(" read ") +
                           ResultLine(k->Result) + QStringLiteral("."));
    s.Kept.erase(gone, s.Kept.end());
    core_.Side().KeepStatus();
    core_.Emit();
}

void PartnerServing::HandleStop(const StopMessage& stop) {
    LinkState& s = core_.State();
    // Only the master served stops its bout, on its own link.
    if (stop.Token != s.Token || s.Token.isEmpty() || linkMaster_ != s.MasterStrip) return;
    s.LinkActive = false;
    s.BoutOpen = false;
    core_.Send(BuildDSAckMessage(kStop, s.Token));
    disconnect_.start(ProtocolMs(kDisconnectMs));
    core_.Side().PlaySound(kMessageSound);
}

void PartnerServing::DisconnectTimeout() {
    disconnect_.stop();
    core_.Side().ClearCompetition();
    emit StopCompleted();
}

// --- the result ---

void PartnerServing::ReportResult() {
    LinkState& s = core_.State();
    StripSide& side = core_.Side();
    if (!s.Serving) return;
    const auto result = side.ServedResult();
    if (!result) return;
    s.BoutOpen = false;
    const DoneMessage done{side.StripName(), s.MasterStrip,  static_cast<int>(side.CurrentBoutType()),
                           result->first,    result->second, s.Token};
    ResultKept made{done, KeptStanding::Unreached, served_.HandOut, served_.From, served_.MasterReadsMore};
    // It goes on the served master's own link only. Written to the link is not delivered: a master
    // that hangs, or a link dead half-open, never reads it. The result is kept until its master
    // answers for it; one that cannot go is kept in sight beside any other.
    if (linkMaster_ == s.MasterStrip && SendResult(done)) {
        // A master that reads only the four kinds may read it and never say so: a restart, or the
        // link lost, finds it kept unseen.
        if (!s.PeerReadsMore) made.Standing = KeptStanding::Quiet;
        s.Kept.push_back(made);
        SentOnLink(s.Kept.size() - 1);
    } else {
        Keep(made);
        // Nothing more comes from that master over this link: the strip is free again. Its sheet
        // ends the held competition once the result is out, and the strip offers itself when it
        // has, so that the master can link to it again and take the result.
        s.Serving = false;
        OfferSoon();
    }
    // The bout is no longer held for the master but its result is, whatever the rest of Make Final
    // reaches before an answer: a restart finds the result still to deliver.
    side.KeepStatus();
    core_.Emit();
}

void PartnerServing::SentOnLink(std::size_t at) {
    LinkState& s = core_.State();
    ToFront(at);
    s.KeptUnconfirmed = keptSentOnLink_ = true;
    keptOfferedOnLink_ = false;
    // A master that reads only the four kinds answers with its next hand-out or its stop, whenever
    // they come, or by ending the link with the result read.
    if (s.PeerReadsMore) answerDue_.start(ProtocolMs(kAnswerMs));
}

void PartnerServing::AnswerWithKept(std::size_t at, const ToDoMessage& todo) {
    LinkState& s = core_.State();
    ResultKept& kept = s.Kept[at];
    const bool wasInSight = kept.Standing == KeptStanding::Unreached;
    // The result of that very bout, under the token of the hand-out it answers: the master takes it
    // for the bout it has out, and the bout is fenced once.
    kept.Result.Token = todo.Token;
    kept.HandOut = todo;
    kept.MasterAddress = core_.Wire().PeerAddress();
    kept.MasterReadsMore = s.PeerReadsMore;
    kept.Standing = s.PeerReadsMore ? KeptStanding::Unreached : KeptStanding::Quiet;
    const DoneMessage result = kept.Result;
    // The strip serves that master again, as after any result it sent: its next hand-out or its
    // stop follows.
    s.Serving = true;
    s.BoutOpen = false;
    s.LinkActive = false;
    s.Available = false;
    s.MasterStrip = todo.Master;
    s.Token = todo.Token;
    s.TargetStrip = todo.Target;
    served_ = {todo, std::nullopt, kept.MasterAddress, s.PeerReadsMore};
    s.MasterElsewhere.clear();
    s.ElsewhereToken.clear();
    // The link proved to be that master's: no other takes its place.
    linkOverdue_ = false;
    listenRetry_.stop();
    if (core_.Wire().Listening()) core_.Wire().StopListening();
    if (SendResult(result)) {
        SentOnLink(at);
        // The organiser saw it kept: the window goes, and says where it went.
        if (wasInSight)
            core_.Side().Notice(QStringLiteral("Double Strip: Strip ") + todo.Master +
                                QStringLiteral(" handed out its bout again: ") + ResultLine(result) +
                                QStringLiteral(", fenced here, went to it."));
    }
    core_.Side().KeepStatus();
    core_.Emit();
}

bool PartnerServing::AwaitsAnswer() const {
    const LinkState& s = core_.State();
    return !s.Kept.empty() && (s.KeptUnconfirmed || s.Kept.front().Standing == KeptStanding::Unreached);
}

bool PartnerServing::TakeAnswer(const Message& message) {
    // Only the kept result's master answers for it, on a link where it named itself.
    if (!OnKeptResultsLink()) return true;
    const ResultKept& first = core_.State().Kept.front();
    // Its very bout handed out again shows that its master did not take it: it answers that.
    if (const auto* todo = std::get_if<ToDoMessage>(&message); todo && HandsOutTheBoutOf(*todo, first)) return true;
    const KeptAnswer answer = AnswerToKept(first.Result, keptSentOnLink_, keptOfferedOnLink_, message);
    if (answer != KeptAnswer::None) KeptResultAnswered(answer);
    return answer != KeptAnswer::Refused;
}

void PartnerServing::KeptResultAnswered(KeptAnswer answer) {
    LinkState& s = core_.State();
    ResultKept& first = s.Kept.front();
    // A result the organiser never saw kept was delivered as any other: nothing to say.
    const bool shown = !s.KeptUnconfirmed && first.Standing != KeptStanding::Quiet;
    answerDue_.stop();
    s.KeptUnconfirmed = false;
    keptSentOnLink_ = keptOfferedOnLink_ = false;
    if (answer == KeptAnswer::Refused) {
        first.Standing = KeptStanding::Refused;
    } else {
        const DoneMessage r = first.Result;
        const QString text = answer == KeptAnswer::Taken
                                 ? QStringLiteral("Double Strip: Strip ") + r.Master + QStringLiteral(" took ") +
                                       ResultLine(r) + QStringLiteral(".")
                                 : QStringLiteral("Double Strip: Strip ") + r.Master +
                                       QStringLiteral(" already has the bout ") + r.Right.DisplayName +
                                       QStringLiteral(" - ") + r.Left.DisplayName + QStringLiteral(": ") +
                                       ResultLine(r) + QStringLiteral(", fenced here, is sent no more.");
        if (shown)
            core_.Side().Notice(text);
        else
            core_.DSMessageBox(text);
        s.Kept.erase(s.Kept.begin());
        // A fresh hand-out follows the acknowledgement.
        deferredToDo_.reset();
    }
    s.MasterElsewhere.clear();
    s.ElsewhereToken.clear();
    Order();
    // In the status at once: a restart right after the answer must not send the result again.
    core_.Side().KeepStatus();
    // A master that will not take it still counts on the bout it handed out meanwhile.
    if (deferredToDo_) HandleToDo(*std::exchange(deferredToDo_, std::nullopt));
    core_.Emit();
}

void PartnerServing::AnswerOverdue() {
    LinkState& s = core_.State();
    answerDue_.stop();
    if (!s.KeptUnconfirmed) return;
    s.KeptUnconfirmed = false;
    // Its master is treated as lost: the result stays in sight, and the strip offers itself again
    // beside the link, so that the master, started anew, links to it and takes the result; an
    // answer that comes late over the link is still taken.
    s.Serving = false;
    linkOverdue_ = true;
    core_.Side().Notice(QStringLiteral("Double Strip: Strip ") + s.Kept.front().Result.Master +
                        QStringLiteral(" has not answered for ") + ResultLine(s.Kept.front().Result) +
                        QStringLiteral(": the link to it is treated as lost."));
    Offer();
    core_.Emit();
}

// --- the results kept ---

void PartnerServing::Keep(const ResultKept& kept) {
    core_.State().Kept.push_back(kept);
    Order();
}

void PartnerServing::ToFront(std::size_t at) {
    std::vector<ResultKept>& kept = core_.State().Kept;
    std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(at),
                kept.begin() + static_cast<std::ptrdiff_t>(at) + 1);
}

void PartnerServing::Order() {
    LinkState& s = core_.State();
    const auto rank = [](const ResultKept& k) {
        switch (k.Standing) {
        case KeptStanding::Unreached: return 0;
        case KeptStanding::Quiet: return 1;
        case KeptStanding::Refused: return 2;
        }
        return 2;
    };
    // The one on its way to its master stays first.
    const auto from = s.Kept.begin() + (s.KeptUnconfirmed && !s.Kept.empty() ? 1 : 0);
    std::stable_sort(from, s.Kept.end(), [&](const ResultKept& a, const ResultKept& b) { return rank(a) < rank(b); });
}

// --- what a restart keeps ---

KeptForMaster PartnerServing::Kept() const {
    const LinkState& s = core_.State();
    KeptForMaster kept;
    if (s.Serving && s.BoutOpen) {
        kept.ServedMaster = s.MasterStrip;
        kept.ServedToken = s.Token;
        kept.HandOut = served_.HandOut;
        kept.Place = served_.Place;
        kept.MasterAddress = served_.From;
    }
    kept.Results = s.Kept;
    return kept;
}

void PartnerServing::Restore(const KeptForMaster& kept) {
    LinkState& s = core_.State();
    if (!kept.Results.empty()) {
        s.Kept = kept.Results;
        s.KeptUnconfirmed = false;
        Order();
    }
    const CompetitionMode mode = core_.Side().Mode();
    if (kept.ServedMaster.isEmpty() || s.Serving ||
        (mode != CompetitionMode::Pool && mode != CompetitionMode::DirectElimination))
        return;
    // Every master of this version says where its bout lies.
    TakeBout(kept.ServedMaster, kept.ServedToken,
             {kept.HandOut, kept.Place, kept.MasterAddress, kept.Place.has_value()});
    listenRetry_.stop();
    core_.Close();
    core_.ShowConxState();
    core_.Side().Notice(QStringLiteral("Double Strip: the link to Strip ") + kept.ServedMaster +
                        QStringLiteral(" was lost and its bout went back to it. Fence the bout to its end here: its "
                                       "result goes to ") +
                        kept.ServedMaster + QStringLiteral(" when it links to this strip again."));
}

void PartnerServing::ForgetKeptResult() {
    LinkState& s = core_.State();
    const ResultKept* asked = AskedAbout(s);
    if (!asked) return;
    s.Kept.erase(s.Kept.begin() + (asked - s.Kept.data()));
    s.MasterElsewhere.clear();
    s.ElsewhereToken.clear();
    Order();
    core_.Side().KeepStatus();
    // A master that never answered for the result (one that does not know late results) still
    // waits for the bout it handed out meanwhile.
    if (deferredToDo_ && core_.Wire().CurrentState() == Connection::State::Connected)
        HandleToDo(*std::exchange(deferredToDo_, std::nullopt));
    deferredToDo_.reset();
    core_.Emit();
}

// --- Clear All and the end ---

void PartnerServing::Clear() {
    core_.State().Serving = false;
    core_.State().BoutOpen = false;
    core_.State().MasterTableau.clear();
    core_.State().MasterBout = 0;
    served_ = {};
    LeaveLink();
    disconnect_.stop();
}

void PartnerServing::Shutdown() {
    disconnect_.stop();
    listenRetry_.stop();
    answerDue_.stop();
    showItself_.stop();
}

}  // namespace kaq::doublestrip
