#include "doublestrip/partner_serving.h"

#include <algorithm>

#include "core/protocol_time.h"

namespace kaq::doublestrip {

PartnerServing::PartnerServing(LinkCore& core) : core_(core) {
    connect(&disconnect_, &SoftTimer::timeout, this, &PartnerServing::DisconnectTimeout);
    connect(&listenRetry_, &SoftTimer::timeout, this, &PartnerServing::Offer);
    connect(&answerDue_, &SoftTimer::timeout, this, &PartnerServing::AnswerOverdue);
    connect(&showItself_, &SoftTimer::timeout, this, &PartnerServing::ShowItselfOverdue);
    connect(&delivery_, &SoftTimer::timeout, this, &PartnerServing::CheckDelivery);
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
    if (ShowsItReadsMore(message)) masterReadsMore_ = true;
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
    if (const auto* stop = std::get_if<StopMessage>(&message)) HandleStop(*stop);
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
    if (AwaitsAnswer() && master == s.KeptResult->Master && !OnKeptResultsLink() &&
        (keptReadsMore_ || masterReadsMore_)) {
        s.MasterElsewhere = core_.Wire().PeerAddress();
        core_.Emit();
    }
    OfferKeptResult();
}

void PartnerServing::OfferKeptResult() {
    // Anyone may connect to this strip: its kept result goes to its own master only, on a link from
    // the host that handed the bout out (or one the organiser confirmed), before anything it hands
    // out is taken. A master that reads only the four kinds would take it for the bout it has out
    // (or cut it from what follows): it is never sent one unasked.
    if (!keptReadsMore_ && !masterReadsMore_) return;
    if (OnKeptResultsLink() && !keptSentOnLink_ && !keptOfferedOnLink_ && SendResult(*core_.State().KeptResult)) {
        keptOfferedOnLink_ = true;
        // The link is its master's: no other takes its place while the answer comes, nor does the
        // listener its taking asked for come up.
        linkOverdue_ = false;
        listenRetry_.stop();
        if (core_.Wire().Listening()) core_.Wire().StopListening();
    }
}

bool PartnerServing::OnKeptResultsLink() const {
    if (!AwaitsAnswer() || core_.Wire().CurrentState() != Connection::State::Connected) return false;
    const QString& master = core_.State().KeptResult->Master;
    // The host that handed the bout out is the proof; a name only says which master a link is not.
    // A status of an earlier version kept no host: there the master's name is all there is.
    if (keptFrom_.isEmpty()) return linkMaster_ == master;
    if (!linkMaster_.isEmpty() && linkMaster_ != master) return false;
    return confirmedLink_ || keptFrom_ == core_.Wire().PeerAddress();
}

bool PartnerServing::SendResult(const DoneMessage& done) {
    return core_.Send(BuildDSDoneMessage(done) + BuildDSPartnerMessage({core_.Side().StripName(), done.Token}));
}

void PartnerServing::TakeMasterElsewhere() {
    LinkState& s = core_.State();
    // Only while the link that named itself from there lasts.
    if (!AwaitsAnswer() || s.MasterElsewhere.isEmpty() || s.MasterElsewhere != core_.Wire().PeerAddress() ||
        linkMaster_ != s.KeptResult->Master)
        return;
    s.MasterElsewhere.clear();
    confirmedLink_ = true;
    OfferKeptResult();
    // A master that reads only the four kinds has its hand-out of the result's bout answered.
    if (deferredToDo_ && !masterReadsMore_) HandleToDo(*std::exchange(deferredToDo_, std::nullopt));
    core_.Emit();
}

void PartnerServing::LinkEnding() {
    const LinkState& s = core_.State();
    if (keptSentOnLink_ && !masterReadsMore_ && s.KeptResult && !s.KeptRefused && core_.Wire().WrittenAcknowledged())
        KeptResultAnswered(KeptAnswer::Taken);
}

void PartnerServing::LeaveLink() {
    answerDue_.stop();
    showItself_.stop();
    delivery_.stop();
    core_.State().KeptUnconfirmed = false;
    // The organiser's question was about that link.
    core_.State().MasterElsewhere.clear();
    masterReadsMore_ = false;
    confirmedLink_ = false;
    linkMaster_.clear();
    announced_.reset();
    keptSentOnLink_ = false;
    keptOfferedOnLink_ = false;
    linkOverdue_ = false;
    deferredToDo_.reset();
}

// --- the bout ---

void PartnerServing::TakeBout(const QString& master, const QString& token, const std::optional<ToDoMessage>& handOut,
                              const std::optional<MasterMessage>& place) {
    LinkState& s = core_.State();
    s.Serving = true;
    s.BoutOpen = true;
    s.LinkActive = false;
    s.Available = false;
    s.MasterStrip = master;
    s.Token = token;
    served_ = handOut;
    servedPlace_ = place;
    s.MasterTableau = place ? place->Tableau : QString();
    s.MasterBout = place ? place->Bout : 0;
    // Every master of this version says where its bout lies; one that reads only the four kinds
    // cannot.
    servedReadsMore_ = place.has_value() || masterReadsMore_;
    linkOverdue_ = false;
}

void PartnerServing::HandleToDo(const ToDoMessage& todo) {
    LinkState& s = core_.State();
    // A bout being fenced here is never replaced: the master gets its result first.
    if (s.Serving && s.BoutOpen) return;
    if (AwaitsAnswer()) {
        // Nor is one taken from the master of a kept result before it answers for that result. A
        // master that reads only the four kinds never does: it takes a result only as the one of
        // the bout it has out, so its hand-out of a kept result's bout is answered with that
        // result, and any other bout of it is fenced, the results kept waiting for their own bouts
        // or for the organiser.
        if (todo.Master == s.KeptResult->Master) {
            if (masterReadsMore_) {
                deferredToDo_ = todo;
                return;
            }
            if (AnswerWithKept(todo)) return;
        } else {
            // Another master's bout would shut that master out: its link is dropped, and it fences
            // its bout itself.
            core_.DSMessageBox(QStringLiteral("Double Strip: the bout from Strip ") + todo.Master +
                               QStringLiteral(" was refused: this strip keeps a result for Strip ") +
                               s.KeptResult->Master + QStringLiteral("."));
            LeaveLink();
            core_.Close();
            s.Serving = false;
            Offer();
            return;
        }
    }
    // Where the bout lies on the master, when the master said so just before handing it out.
    std::optional<MasterMessage> place;
    if (announced_ && announced_->Token == todo.Token && announced_->Master == todo.Master) place = announced_;
    TakeBout(todo.Master, todo.Token, todo, place);
    servedFrom_ = core_.Wire().PeerAddress();
    // A master that answered late over a link treated as lost is served again: no other is taken.
    listenRetry_.stop();
    if (core_.Wire().Listening()) core_.Wire().StopListening();
    s.TargetStrip = todo.Target;
    core_.Side().SetUpPartnerBout(PlanPartnerBout(todo, core_.Side().CurrentWeapon()));
    core_.Side().PlaySound(kMessageSound);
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
    const ResultKept made{done, false, served_, servedFrom_, servedReadsMore_};
    // It goes on the served master's own link only.
    const bool sent = linkMaster_ == s.MasterStrip && SendResult(done);
    // Written to the link is not delivered: a master that hangs, or a link dead half-open, never
    // reads it. The result is kept until its master answers for it, or (a master that never
    // answers) its host acknowledges it; one that cannot go is kept beside any other.
    if (sent) {
        // The one sent is the one answered for: any kept before waits behind it.
        if (s.KeptResult) {
            const ResultKept before = Front();
            s.KeptResult.reset();
            SetFront(made);
            Keep(before);
        } else {
            SetFront(made);
        }
        s.KeptUnconfirmed = keptSentOnLink_ = true;
        // A master that reads only the four kinds answers with its next hand-out or its stop,
        // whenever they come, and its host says when it has the result.
        if (masterReadsMore_)
            answerDue_.start(ProtocolMs(kAnswerMs));
        else
            WatchDelivery();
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

bool PartnerServing::AnswerWithKept(const ToDoMessage& todo) {
    LinkState& s = core_.State();
    if (s.KeptRefused || !HandsOutTheBoutOf(todo, Front())) {
        const auto it = std::find_if(s.KeptBehind.begin(), s.KeptBehind.end(),
                                     [&](const ResultKept& k) { return !k.Refused && HandsOutTheBoutOf(todo, k); });
        if (it == s.KeptBehind.end()) return false;
        const ResultKept found = *it;
        s.KeptBehind.erase(it);
        const ResultKept before = Front();
        s.KeptResult.reset();
        SetFront(found);
        Keep(before);
    }
    // The result goes to its own master only: a link from another host waits for the organiser.
    if (!OnKeptResultsLink()) {
        deferredToDo_ = todo;
        s.MasterElsewhere = core_.Wire().PeerAddress();
        core_.Emit();
        return true;
    }
    // The result of that very bout, under the token of the hand-out it answers: the master takes it
    // for the bout it has out, and the bout is fenced once.
    s.KeptResult->Token = todo.Token;
    keptHandOut_ = todo;
    keptFrom_ = core_.Wire().PeerAddress();
    // The strip serves that master again, as after any result it sent: its next hand-out or its
    // stop follows.
    s.Serving = true;
    s.BoutOpen = false;
    s.LinkActive = false;
    s.Available = false;
    s.MasterStrip = todo.Master;
    s.Token = todo.Token;
    s.TargetStrip = todo.Target;
    served_ = todo;
    servedPlace_.reset();
    servedFrom_ = keptFrom_;
    servedReadsMore_ = false;
    // The link proved to be that master's: no other takes its place.
    linkOverdue_ = false;
    listenRetry_.stop();
    if (core_.Wire().Listening()) core_.Wire().StopListening();
    if (SendResult(*s.KeptResult)) {
        keptSentOnLink_ = true;
        WatchDelivery();
    }
    core_.Side().KeepStatus();
    core_.Emit();
    return true;
}

void PartnerServing::WatchDelivery() {
    if (masterReadsMore_) return;
    deliveryCheckMs_ = kDeliveryCheckMs;
    delivery_.start(deliveryCheckMs_);
}

void PartnerServing::CheckDelivery() {
    const LinkState& s = core_.State();
    if (!keptSentOnLink_ || masterReadsMore_ || !s.KeptResult || s.KeptRefused) return;
    if (core_.Wire().WrittenAcknowledged()) {
        KeptResultAnswered(KeptAnswer::Taken);
        return;
    }
    // A host that has not acknowledged at once is asked less and less often.
    deliveryCheckMs_ = std::min(2 * deliveryCheckMs_, kDeliveryCheckMaxMs);
    delivery_.start(deliveryCheckMs_);
}

bool PartnerServing::AwaitsAnswer() const {
    return core_.State().KeptResult && !core_.State().KeptRefused;
}

bool PartnerServing::TakeAnswer(const Message& message) {
    // Only the kept result's master answers for it, on a link where it named itself.
    if (!OnKeptResultsLink()) return true;
    const KeptAnswer answer = AnswerToKept(*core_.State().KeptResult, keptSentOnLink_, keptOfferedOnLink_, message);
    if (answer != KeptAnswer::None) KeptResultAnswered(answer);
    return answer != KeptAnswer::Refused;
}

void PartnerServing::KeptResultAnswered(KeptAnswer answer) {
    LinkState& s = core_.State();
    // A result the organiser never saw kept was delivered as any other: nothing to say.
    const bool shown = !s.KeptUnconfirmed;
    answerDue_.stop();
    delivery_.stop();
    s.KeptUnconfirmed = false;
    if (answer == KeptAnswer::Refused) {
        s.KeptRefused = true;
        Reorder();
    } else {
        const DoneMessage& r = *s.KeptResult;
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
        NextToFront();
        // A fresh hand-out follows the acknowledgement.
        deferredToDo_.reset();
    }
    s.MasterElsewhere.clear();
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
    core_.Side().Notice(QStringLiteral("Double Strip: Strip ") + s.KeptResult->Master +
                        QStringLiteral(" has not answered for ") + ResultLine(*s.KeptResult) +
                        QStringLiteral(": the link to it is treated as lost."));
    Offer();
    core_.Emit();
}

// --- the results kept ---

ResultKept PartnerServing::Front() const {
    const LinkState& s = core_.State();
    return {*s.KeptResult, s.KeptRefused, keptHandOut_, keptFrom_, keptReadsMore_};
}

void PartnerServing::SetFront(const ResultKept& kept) {
    LinkState& s = core_.State();
    s.KeptResult = kept.Result;
    s.KeptRefused = kept.Refused;
    keptHandOut_ = kept.HandOut;
    keptFrom_ = kept.MasterAddress;
    keptReadsMore_ = kept.MasterReadsMore;
    // Nothing of it went on the link now open; the question of another host was about the one
    // before.
    keptSentOnLink_ = false;
    s.KeptUnconfirmed = false;
    s.MasterElsewhere.clear();
    answerDue_.stop();
    delivery_.stop();
}

void PartnerServing::NextToFront() {
    LinkState& s = core_.State();
    s.KeptResult.reset();
    if (s.KeptBehind.empty()) {
        s.KeptRefused = false;
        keptHandOut_.reset();
        keptFrom_.clear();
        keptReadsMore_ = false;
        keptSentOnLink_ = false;
        return;
    }
    SetFront(s.KeptBehind.front());
    s.KeptBehind.erase(s.KeptBehind.begin());
}

void PartnerServing::Keep(const ResultKept& kept) {
    LinkState& s = core_.State();
    if (!s.KeptResult) {
        SetFront(kept);
        return;
    }
    const auto refusedFrom =
        std::find_if(s.KeptBehind.begin(), s.KeptBehind.end(), [](const ResultKept& k) { return k.Refused; });
    s.KeptBehind.insert(kept.Refused ? s.KeptBehind.end() : refusedFrom, kept);
    Reorder();
}

void PartnerServing::Reorder() {
    LinkState& s = core_.State();
    if (!s.KeptResult || !s.KeptRefused || s.KeptBehind.empty() || s.KeptBehind.front().Refused) return;
    const ResultKept refused = Front();
    s.KeptResult.reset();
    SetFront(s.KeptBehind.front());
    s.KeptBehind.erase(s.KeptBehind.begin());
    s.KeptBehind.push_back(refused);
}

// --- what a restart keeps ---

KeptForMaster PartnerServing::Kept() const {
    const LinkState& s = core_.State();
    KeptForMaster kept;
    const bool boutOpen = s.Serving && s.BoutOpen;
    if (boutOpen) {
        kept.ServedMaster = s.MasterStrip;
        kept.ServedToken = s.Token;
    }
    kept.Result = s.KeptResult;
    kept.Refused = s.KeptRefused;
    kept.HandOut = s.KeptResult ? keptHandOut_ : (boutOpen ? served_ : std::nullopt);
    kept.MasterAddress = s.KeptResult ? keptFrom_ : (boutOpen ? servedFrom_ : QString());
    kept.ResultMasterReadsMore = s.KeptResult && keptReadsMore_;
    kept.MoreResults = s.KeptBehind;
    if (boutOpen) kept.Place = servedPlace_;
    return kept;
}

void PartnerServing::Restore(const KeptForMaster& kept) {
    LinkState& s = core_.State();
    const std::vector<ResultKept> results = kept.Results();
    if (!results.empty()) {
        s.KeptResult.reset();
        s.KeptBehind.clear();
        for (const ResultKept& r : results) Keep(r);
    }
    const CompetitionMode mode = core_.Side().Mode();
    if (kept.ServedMaster.isEmpty() || s.Serving ||
        (mode != CompetitionMode::Pool && mode != CompetitionMode::DirectElimination))
        return;
    // With a result kept, the hand-out kept is that result's.
    TakeBout(kept.ServedMaster, kept.ServedToken, kept.Result ? std::nullopt : kept.HandOut, kept.Place);
    servedFrom_ = kept.MasterAddress;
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
    if (!s.KeptResult) return;
    NextToFront();
    s.MasterElsewhere.clear();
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
    servedPlace_.reset();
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
