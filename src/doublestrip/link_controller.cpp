#include "doublestrip/link_controller.h"

#include "core/ms_timer.h"
#include "doublestrip/kept_answer.h"
#include "doublestrip/result_check.h"
#include "platform/cp1252.h"

namespace kaq::doublestrip {

unsigned LampColour(Lamp lamp) {
    switch (lamp) {
    case Lamp::Black: return 0;
    case Lamp::Yellow: return 65535;
    case Lamp::Green: return 65280;
    case Lamp::Red: return 255;
    }
    return 0;
}

LinkController::LinkController(StripSide& side, Connection& connection, PresenceSockets& presence,
                               const QStringList& namedStrips, QObject* parent)
    : QObject(parent), side_(side), connection_(connection), presence_(presence), strips_(namedStrips) {
    connection_.SetEvents(this);
    presence_.SetEvents(this);
    connect(&beacon_, &SoftTimer::timeout, this, [this] {
        beacon_.start(kBeaconMs);
        Beacon();
    });
    connect(&disconnect_, &SoftTimer::timeout, this, &LinkController::DisconnectTimeout);
    connect(&listenRetry_, &SoftTimer::timeout, this, &LinkController::StartListener);
    connect(&answerDue_, &SoftTimer::timeout, this, &LinkController::AnswerOverdue);
}

LinkController::~LinkController() {
    connection_.SetEvents(nullptr);
    presence_.SetEvents(nullptr);
}

// --- set-up ---

void LinkController::Load(const DSDefaultsRead& d) {
    if (const auto port = ChooseDSPort(choices_.Port)) presence_.Bind(static_cast<quint16>(*port));
    beacon_.start(kBeaconMs);
    if (d.MasterOnly) {
        choices_.MasterOnly = *d.MasterOnly;
        if (d.Port) {
            SetPort(*d.Port);
            if (d.UseDoubleStrip) {
                choices_.UseDoubleStrip = *d.UseDoubleStrip;
                if (d.AutoChoice) choices_.AutoChoice = *d.AutoChoice;
            }
        }
    }
    StartListener();
    Emit();
}

DSDefaults LinkController::Defaults() const {
    return {choices_.MasterOnly, choices_.Port, choices_.UseDoubleStrip, choices_.AutoChoice};
}

void LinkController::SetMasterOnly(bool master) {
    if (master == choices_.MasterOnly) return;
    choices_.MasterOnly = master;
    if (master) {
        // A strip that was listening stops offering itself.
        connection_.Close();
        state_.Available = false;
    } else {
        if (state_.LinkActive) {
            SendStop();
            state_.LinkActive = false;
        }
        listenRetry_.start(0);
    }
    ShowConxState();
    Emit();
}

void LinkController::SetUseDoubleStrip(bool use) {
    choices_.UseDoubleStrip = use;
    if (!use && state_.LinkActive) {
        // The partner answers with "DSAck", on which the connection closes.
        SendStop();
        state_.LinkActive = false;
    }
    Emit();
}

void LinkController::SetAutoChoice(bool automatic) {
    choices_.AutoChoice = automatic;
    if (automatic && !state_.LinkActive) NearestStrip();
    Emit();
}

void LinkController::SetPort(const QString& text) {
    const std::optional<int> port = ChooseDSPort(text);
    if (!port) return;
    choices_.Port = QString::number(*port);
    presence_.Bind(static_cast<quint16>(*port));
    Emit();
}

void LinkController::SelectPartner(const QString& name) {
    choices_.Partner = strips_.Listed().contains(name) ? name : kNoPartner;
    Emit();
}

bool LinkController::SlaveAllowed() const {
    return !side_.TournamentLinkOn() && side_.Mode() == CompetitionMode::SingleBout;
}

bool LinkController::DoItAllowed() const {
    const CompetitionMode mode = side_.Mode();
    return choices_.UseDoubleStrip && !state_.LinkActive && choices_.Partner != kNoPartner &&
           (mode == CompetitionMode::Pool || mode == CompetitionMode::DirectElimination);
}

void LinkController::DoIt() {
    if (!choices_.MasterOnly) return;
    const QString address = strips_.AddressOf(choices_.Partner);
    connection_.Close();
    reader_.Clear();
    const std::optional<quint16> port = Port();
    if (choices_.UseDoubleStrip && !address.isEmpty() && port) connection_.ConnectTo(address, *port);
    ShowConxState();
    Emit();
}

void LinkController::NearestStrip() {
    if (choices_.PartnerListFocused) return;
    choices_.Partner = strips_.Listed().at(strips_.Nearest(side_.StripName()));
    Emit();
}

Lamp LinkController::ShowConxState() {
    switch (connection_.CurrentState()) {
    case Connection::State::Closed: lamp_ = Lamp::Black; break;
    case Connection::State::Listening: lamp_ = Lamp::Yellow; break;
    case Connection::State::Connected: lamp_ = Lamp::Green; break;
    // Still connecting is a state of its own, not a failure.
    case Connection::State::Connecting: lamp_ = Lamp::Red; break;
    case Connection::State::Other:
        lamp_ = Lamp::Red;
        connection_.Close();
        break;
    }
    return lamp_;
}

std::optional<quint16> LinkController::Port() const {
    const std::optional<int> port = ChooseDSPort(choices_.Port);
    if (!port) return std::nullopt;
    return static_cast<quint16>(*port);
}

// --- lifecycle ---

void LinkController::StartListener() {
    listenRetry_.stop();
    if (state_.Serving || side_.Mode() != CompetitionMode::SingleBout || choices_.MasterOnly ||
        side_.TournamentLinkOn())
        return;
    if (connection_.Listening()) return;
    // A link that left its result unanswered stays open beside the listener for a late answer.
    if (!linkOverdue_) {
        connection_.Close();
        reader_.Clear();
    }
    const std::optional<quint16> port = Port();
    if (!port) return;
    if (connection_.Listen(*port))
        state_.Available = true;
    else
        listenRetry_.start(kListenRetryMs);
    ShowConxState();
    Emit();
}

void LinkController::Withdraw() {
    listenRetry_.stop();
    state_.Available = false;
    if (connection_.CurrentState() == Connection::State::Listening) {
        connection_.Close();
        reader_.Clear();
    } else if (connection_.Listening()) {
        connection_.StopListening();
    }
    ShowConxState();
    Emit();
}

void LinkController::ClearAll() {
    if (state_.LinkActive) SendStop();
    state_.LinkActive = false;
    state_.Serving = false;
    state_.BoutOpen = false;
    // A strip on a tournament link does not listen, so it is not offered either.
    state_.Available = !choices_.MasterOnly && !side_.TournamentLinkOn();
    state_.RightPosition = state_.LeftPosition = 0;
    state_.PartnerStrip.clear();
    // The hand-outs a master lost go with its competition. A result a partner keeps for its master
    // stays: only that master or the organiser ends it.
    lost_.clear();
    LeaveLink();
    disconnect_.stop();
    connection_.Close();
    reader_.Clear();
    StartListener();
    ShowConxState();
    Emit();
}

void LinkController::Shutdown() {
    beacon_.stop();
    disconnect_.stop();
    listenRetry_.stop();
    answerDue_.stop();
    presence_.Close();
    connection_.Close();
}

KeptForMaster LinkController::Kept() const {
    KeptForMaster kept;
    const bool boutOpen = state_.Serving && state_.BoutOpen;
    if (boutOpen) {
        kept.ServedMaster = state_.MasterStrip;
        kept.ServedToken = state_.Token;
    }
    kept.Result = state_.KeptResult;
    kept.Refused = state_.KeptRefused;
    kept.HandOut = state_.KeptResult ? keptHandOut_ : (boutOpen ? served_ : std::nullopt);
    kept.HandOuts = HandOutsToKeep();
    return kept;
}

HandOutsKept LinkController::HandOutsToKeep() const {
    HandOutsKept kept;
    // The bout out until its result is taken; after a restart its hand-out is one the link lost.
    if (state_.RightPosition > 0 && !usedTokens_.contains(out_.Token)) kept.Open.push_back(out_);
    for (const auto& [token, lost] : lost_) kept.Open.push_back(lost);
    for (const QString& token : usedTokens_) kept.Taken << token;
    return kept;
}

std::vector<int> LinkController::BoutsHeldBack() const {
    // Nothing has come on this link yet: a partner sends first the result it kept.
    if (!firstOnLink_) return {};
    return LostBouts(state_.PartnerStrip);
}

std::vector<int> LinkController::BoutsAway() const {
    return LostBouts(std::nullopt);
}

std::vector<int> LinkController::LostBouts(const std::optional<QString>& partner) const {
    std::vector<int> bouts;
    if (lost_.empty()) return bouts;
    const CompetitionMode mode = side_.Mode();
    if (mode != CompetitionMode::Pool && mode != CompetitionMode::DirectElimination) return bouts;
    const int tableSize = mode == CompetitionMode::Pool ? 0 : side_.Tableau().TableSize;
    for (const auto& [token, lost] : lost_)
        if ((!partner || lost.Partner == *partner) && lost.TableSize == tableSize) bouts.push_back(lost.Bout);
    return bouts;
}

void LinkController::KeepRestored(const KeptForMaster& kept) {
    if (kept.Result) {
        state_.KeptResult = kept.Result;
        state_.KeptRefused = kept.Refused;
        keptHandOut_ = kept.HandOut;
    } else if (!kept.ServedMaster.isEmpty()) {
        served_ = kept.HandOut;
    }
    // A master's hand-outs out when it stopped were lost with its links.
    for (const HandOut& h : kept.HandOuts.Open) lost_[h.Token] = h;
    for (const QString& token : kept.HandOuts.Taken) usedTokens_.insert(token);
    const CompetitionMode mode = side_.Mode();
    if (kept.ServedMaster.isEmpty() || state_.Serving ||
        (mode != CompetitionMode::Pool && mode != CompetitionMode::DirectElimination)) {
        Emit();
        return;
    }
    state_.Serving = true;
    state_.BoutOpen = true;
    state_.LinkActive = false;
    state_.Available = false;
    state_.MasterStrip = kept.ServedMaster;
    state_.Token = kept.ServedToken;
    listenRetry_.stop();
    connection_.Close();
    reader_.Clear();
    ShowConxState();
    side_.Notice(QStringLiteral("Double Strip: the link to Strip ") + kept.ServedMaster +
                 QStringLiteral(" was lost and its bout went back to it. Fence the bout to its end here: its result "
                                "goes to ") +
                 kept.ServedMaster + QStringLiteral(" when it links to this strip again."));
    Emit();
}

void LinkController::ForgetKeptResult() {
    if (!state_.KeptResult) return;
    state_.KeptResult.reset();
    state_.KeptRefused = false;
    keptHandOut_.reset();
    side_.KeepStatus();
    // A master that never answered for the result (one that does not know late results) still
    // waits for the bout it handed out meanwhile.
    if (deferredToDo_ && connection_.CurrentState() == Connection::State::Connected)
        HandleToDo(*std::exchange(deferredToDo_, std::nullopt));
    deferredToDo_.reset();
    Emit();
}

// --- master ---

std::optional<doublestrip::Pick> LinkController::ChooseBout() {
    const BoutType type = side_.CurrentBoutType();
    if (type == BoutType::Pool) {
        PoolFacts pool = side_.Pool();
        for (int row : BoutsHeldBack())
            if (row >= 1 && row <= static_cast<int>(pool.Order.size()))
                pool.Order[row - 1][0] = pool.Order[row - 1][1] = 0;
        const std::optional<doublestrip::Pick> pick = PickPoolBout(pool.Order, pool.BoutTotal, pool.CurrentBout);
        state_.WaitsForMaster = !pick && !state_.Serving && state_.LinkActive && pool.BoutsToGo > 0;
        if (pick) state_.BoutNumber = pick->Bout;
        return pick;
    }
    if (type == BoutType::DeThreePeriods || type == BoutType::DeTwoPeriods || type == BoutType::DeBestOf3 ||
        type == BoutType::DeYouth10) {
        TableauFacts facts = side_.Tableau();
        for (int bout : BoutsHeldBack())
            if (bout >= 1 && bout < static_cast<int>(facts.HeldBack.size())) facts.HeldBack[bout] = true;
        const TableauPick pick = PickTableauBout(facts);
        state_.DEBoutNumber = pick.SkipNumber;
        return pick.Bout;
    }
    return std::nullopt;
}

void LinkController::SendDoubleStripBout() {
    const std::optional<doublestrip::Pick> pick = ChooseBout();
    if (!pick) {
        state_.RightPosition = state_.LeftPosition = 0;
        state_.NoMoreBouts = true;
        state_.BoutText = kNoBout;
        Emit();
        return;
    }
    state_.RightPosition = pick->Right;
    state_.LeftPosition = pick->Left;
    state_.NoMoreBouts = false;
    state_.TargetStrip = state_.PartnerStrip;
    state_.Token = DSToken();
    const FencerRecord right = side_.Fencer(pick->Right);
    const FencerRecord left = side_.Fencer(pick->Left);
    state_.BoutText = right.DisplayName + QStringLiteral(" VS ") + left.DisplayName;
    const QByteArray todo = platform::ToCp1252(BuildDSToDoMessage(
        {side_.StripName(), state_.TargetStrip, WeaponWord(side_.CurrentWeapon()),
         static_cast<int>(side_.CurrentBoutType()), FencerBlock::Of(right), FencerBlock::Of(left), state_.Token}));
    const bool pool = side_.Mode() == CompetitionMode::Pool;
    out_ = {state_.Token,
            state_.TargetStrip,
            pool ? state_.BoutNumber : state_.DEBoutNumber,
            pool ? 0 : side_.Tableau().TableSize,
            pick->Right,
            pick->Left,
            {},
            {}};
    // The names come back in the result as the partner read them from these bytes.
    if (const auto sent = ParseMessage(platform::FromCp1252(todo));
        sent && std::holds_alternative<ToDoMessage>(*sent)) {
        out_.RightFencer = std::get<ToDoMessage>(*sent).Right;
        out_.LeftFencer = std::get<ToDoMessage>(*sent).Left;
    }
    connection_.Send(todo);
    side_.BoutHandedOut();
    // A master started anew knows the bout out and takes its result from the partner.
    side_.KeepStatus();
    Emit();
}

BoutCompletedAnswer LinkController::MasterBoutCompleted(bool masterHasBout, bool boutLeftBeside) {
    BoutCompletedAnswer answer;
    LinkState& s = state_;
    if (s.WaitsForMaster) {
        s.WaitsForMaster = false;
        SendDoubleStripBout();
        if (s.BoutText != kNoBout)
            DSMessageBox(QStringLiteral("Double Strip: ") + s.BoutText + QStringLiteral(" on Strip ") + s.PartnerStrip);
    }
    s.MasterWaits = false;
    if (s.LinkActive && !s.Serving && !masterHasBout) {
        s.MasterWaits = answer.Wait = true;
        if (s.RightPosition > 0 && s.LeftPosition > 0)
            DSMessageBox(QStringLiteral("Double Strip: Must Wait for Bout on Strip ") + s.TargetStrip);
        Emit();
        return answer;
    }
    if (masterHasBout && s.LinkActive) s.NoMoreBouts = !boutLeftBeside;
    if (s.NoMoreBouts && !s.Serving && s.LinkActive) {
        EndHandOut();
        DSMessageBox(QStringLiteral("Double Strip: ") + s.BoutText + QStringLiteral(" to Strip ") + s.TargetStrip);
        answer.HandOutEnded = true;
    }
    if (s.BoutText == kNoMoreBouts && s.LinkActive) {
        SendDoubleStripBout();
        if (s.BoutText != kNoBout)
            DSMessageBox(QStringLiteral("Double Strip: ") + s.BoutText + QStringLiteral(" to Strip ") + s.TargetStrip);
    }
    Emit();
    return answer;
}

void LinkController::MasterTableauBoutCompleted() {
    if (!state_.LinkActive || state_.Serving || !state_.NoMoreBouts) return;
    SendDoubleStripBout();
    if (state_.BoutText != kNoBout)
        DSMessageBox(QStringLiteral("Double Strip: ") + state_.BoutText + QStringLiteral(" to Strip ") +
                     state_.TargetStrip);
}

void LinkController::MasterCompetitionFinished(bool tableauFollows) {
    if (!state_.LinkActive || state_.Serving) return;
    if (!tableauFollows) {
        StopPartner();
        return;
    }
    state_.PartnerStrip = choices_.Partner;
    SendDoubleStripBout();
    if (state_.BoutText != kNoBout)
        DSMessageBox(QStringLiteral("Double Strip: ") + state_.BoutText + QStringLiteral(" on Strip ") +
                     state_.PartnerStrip);
}

void LinkController::EndHandOut() {
    state_.BoutText = kNoMoreBouts;
    state_.LinkActive = false;
    // With no bout out, nothing is left to wait for: the link ends now.
    if (state_.RightPosition == 0) StopPartner();
    Emit();
}

void LinkController::StopPartner() {
    SendStop();
    state_.LinkActive = false;
    state_.Serving = false;
    state_.Available = !choices_.MasterOnly;
    state_.RightPosition = state_.LeftPosition = 0;
    connection_.Close();
    reader_.Clear();
    ShowConxState();
    Emit();
}

void LinkController::SendStop() {
    SendText(BuildDSStopMessage(state_.TargetStrip, state_.Token));
}

void LinkController::SendText(const QString& text) {
    connection_.Send(platform::ToCp1252(text));
}

// --- partner ---

void LinkController::ReportResult() {
    if (!state_.Serving) return;
    const auto result = side_.ServedResult();
    if (!result) return;
    state_.BoutOpen = false;
    const DoneMessage done{side_.StripName(), state_.MasterStrip, static_cast<int>(side_.CurrentBoutType()),
                           result->first,     result->second,     state_.Token};
    const bool sent = connection_.Send(platform::ToCp1252(BuildDSDoneMessage(done)));
    if (state_.KeptResult) {
        // One result is kept at a time: beside one kept for another master, this one counts as
        // delivered once written, and one that cannot go is named for the organiser.
        if (!sent)
            side_.Notice(QStringLiteral("Double Strip: ") + ResultLine(done) +
                         QStringLiteral(" could not reach Strip ") + done.Master +
                         QStringLiteral(": enter it there by hand."));
    } else {
        // Written to the link is not delivered: a master that hangs, or a link dead half-open,
        // never reads it. The result is kept until its master answers for it.
        state_.KeptResult = done;
        state_.KeptRefused = false;
        keptHandOut_ = served_;
        if (sent) {
            state_.KeptUnconfirmed = keptSentOnLink_ = true;
            answerDue_.start(kAnswerMs);
        }
    }
    if (!sent) {
        // Nothing more comes from that master over this link: the strip is free again. Its sheet
        // ends the held competition once the result is out, and the strip offers itself when it
        // has, so that the master can link to it again and take the result.
        state_.Serving = false;
        listenRetry_.start(0);
    }
    // The bout is no longer held for the master but its result is, whatever the rest of Make Final
    // reaches before an answer: a restart finds the result still to deliver.
    side_.KeepStatus();
    Emit();
}

bool LinkController::TakeAnswer(const Message& message) {
    if (!AwaitsAnswer()) return true;
    switch (AnswerToKept(*state_.KeptResult, keptSentOnLink_, message)) {
    case KeptAnswer::None: return true;
    case KeptAnswer::Taken: KeptResultAnswered(true); return true;
    case KeptAnswer::Refused: KeptResultAnswered(false); return false;
    }
    return true;
}

void LinkController::KeptResultAnswered(bool taken) {
    // A result the organiser never saw kept was delivered as any other: nothing to say.
    const bool shown = !state_.KeptUnconfirmed;
    answerDue_.stop();
    state_.KeptUnconfirmed = false;
    if (taken) {
        const QString text = QStringLiteral("Double Strip: Strip ") + state_.KeptResult->Master +
                             QStringLiteral(" took ") + ResultLine(*state_.KeptResult) + QStringLiteral(".");
        if (shown)
            side_.Notice(text);
        else
            DSMessageBox(text);
        state_.KeptResult.reset();
        keptHandOut_.reset();
        // A fresh hand-out follows the acknowledgement.
        deferredToDo_.reset();
    }
    state_.KeptRefused = !taken;
    // In the status at once: a restart right after the answer must not send the result again.
    side_.KeepStatus();
    // A master that will not take it still counts on the bout it handed out meanwhile.
    if (deferredToDo_) HandleToDo(*std::exchange(deferredToDo_, std::nullopt));
    Emit();
}

void LinkController::AnswerOverdue() {
    answerDue_.stop();
    if (!state_.KeptUnconfirmed) return;
    state_.KeptUnconfirmed = false;
    // Its master is treated as lost: the result stays in sight, and the strip offers itself again
    // beside the link, so that the master, started anew, links to it and takes the result; an
    // answer that comes late over the link is still taken.
    state_.Serving = false;
    linkOverdue_ = true;
    side_.Notice(QStringLiteral("Double Strip: Strip ") + state_.KeptResult->Master +
                 QStringLiteral(" has not answered for ") + ResultLine(*state_.KeptResult) +
                 QStringLiteral(": the link to it is treated as lost."));
    StartListener();
    Emit();
}

void LinkController::LeaveLink() {
    answerDue_.stop();
    state_.KeptUnconfirmed = false;
    keptSentOnLink_ = false;
    linkOverdue_ = false;
    deferredToDo_.reset();
}

// --- connection events ---

bool LinkController::ConnectionRequested() {
    if (choices_.MasterOnly || state_.Serving) return false;
    if (HasCompetitionOfItsOwn()) {
        Withdraw();
        return false;
    }
    const Connection::State now = connection_.CurrentState();
    if (now == Connection::State::Connecting) return false;
    // One master at a time: only a link treated as lost gives way to another.
    if (now == Connection::State::Connected && !linkOverdue_) return false;
    LeaveLink();
    reader_.Clear();
    return true;
}

void LinkController::Accepted() {
    // A master links again: the result it did not get goes first. Another master ignores it, as it
    // is addressed to its own master.
    if (AwaitsAnswer()) SendText(BuildDSDoneMessage(*state_.KeptResult));
}

void LinkController::Connected() {
    if (!choices_.MasterOnly) {
        state_.Serving = true;
        state_.LinkActive = false;
    } else {
        state_.LinkActive = true;
        state_.Serving = false;
        state_.PartnerStrip = choices_.Partner;
        firstOnLink_ = true;
        SendDoubleStripBout();
        if (state_.BoutText != kNoBout)
            DSMessageBox(QStringLiteral("Double Strip: ") + state_.BoutText + QStringLiteral(" on Strip ") +
                         state_.PartnerStrip);
    }
    lamp_ = Lamp::Green;
    Emit();
}

void LinkController::Received(const QByteArray& bytes) {
    lamp_ = Lamp::Green;
    reader_.Feed(bytes);
    while (reader_.HasMessage()) {
        if (const std::optional<Message> message = ParseMessage(reader_.TakeMessage())) Handle(*message);
    }
    ShowConxState();
    Emit();
}

void LinkController::Dropped() {
    const bool master = choices_.MasterOnly;
    const bool boutOut = master && state_.RightPosition > 0;
    const QString other = master ? state_.PartnerStrip : state_.MasterStrip;
    // A partner that acknowledged its master's stop expects the link to end: nothing was lost.
    const bool stopped = !master && disconnect_.isActive();
    const bool wasLinked = !stopped && (state_.LinkActive || state_.Serving || boutOut);
    state_.LinkActive = false;
    state_.PartnerStrip.clear();
    connection_.Close();
    reader_.Clear();
    LeaveLink();
    lamp_ = Lamp::Black;
    // The partner keeps its bout in sight; the master's sheets go away as the link does.
    if (master) side_.HideSheets();
    // A partner whose bout is final has nothing left to keep.
    if (!master && !state_.BoutOpen) state_.Serving = false;
    if (boutOut) {
        // Its result may still come, from the partner linked again: it is taken while the bout is
        // open and fenced nowhere else.
        lost_[out_.Token] = out_;
        state_.RightPosition = state_.LeftPosition = 0;
        state_.BoutNumber = 0;
        state_.WaitsForMaster = false;
        side_.BoutReturned(state_.MasterWaits);
        state_.MasterWaits = false;
        side_.KeepStatus();
    }
    if (wasLinked) {
        if (master)
            side_.Notice(QStringLiteral("Double Strip: the link to Strip ") + other +
                         (boutOut ? QStringLiteral(" was lost; its bout is back on this strip.")
                                  : QStringLiteral(" was lost.")));
        else
            side_.Notice(QStringLiteral("Double Strip: the link to Strip ") + other +
                         (state_.BoutOpen ? QStringLiteral(" was lost; the bout stays on this strip.")
                                          : QStringLiteral(" was lost.")));
    }
    StartListener();
    Emit();
}

// --- messages ---

void LinkController::Handle(const Message& message) {
    if (choices_.MasterOnly) {
        if (const auto* done = std::get_if<DoneMessage>(&message)) HandleDone(*done);
        if (const auto* ack = std::get_if<AckMessage>(&message)) HandleAck(*ack);
    } else {
        if (!TakeAnswer(message)) return;
        if (const auto* stop = std::get_if<StopMessage>(&message)) HandleStop(*stop);
        if (const auto* todo = std::get_if<ToDoMessage>(&message)) HandleToDo(*todo);
    }
}

void LinkController::HandleDone(const DoneMessage& done) {
    const bool firstOnLink = std::exchange(firstOnLink_, false);
    // One result per hand-out, for the bout that is out, addressed to this strip.
    if (done.Master != side_.StripName()) return;
    const bool current = done.Token == state_.Token && !usedTokens_.contains(done.Token) && state_.RightPosition > 0 &&
                         state_.LeftPosition > 0 && !lost_.contains(done.Token);
    if (!current) {
        // A partner sends a result it kept first thing on a link; any other stray result is ignored.
        if (firstOnLink) HandleLateDone(done);
        return;
    }
    // A result no bout of this format could end with, or for other fencers, is not written into
    // the competition: the bout stays out.
    if (const QString fault = ResultFault(done, out_.RightFencer, out_.LeftFencer, side_.TouchLimit());
        !fault.isEmpty()) {
        side_.Notice(QStringLiteral("Double Strip: the result from Strip ") + done.Partner +
                     QStringLiteral(" was refused: ") + fault + QStringLiteral(". ") + state_.BoutText +
                     QStringLiteral(" is still out."));
        return;
    }
    usedTokens_.insert(done.Token);
    const bool pool = side_.Mode() == CompetitionMode::Pool;
    const int tableSize = pool ? 0 : side_.Tableau().TableSize;
    if (side_
            .RecordResult({pool ? state_.BoutNumber : state_.DEBoutNumber, tableSize, state_.RightPosition,
                           state_.LeftPosition, done, state_.MasterWaits})
            .MasterResumed)
        state_.MasterWaits = false;
    state_.RightPosition = state_.LeftPosition = 0;
    // The partner keeps the result until it hears that it was taken.
    SendText(BuildDSAckMessage(kDone, done.Token));
    HandOutNext();
}

QString LinkController::LateFault(const DoneMessage& done) const {
    if (!lost_.contains(done.Token)) return QStringLiteral("no bout of it is out from here");
    const HandOut& lost = lost_.at(done.Token);
    if (const QString fault = ResultFault(done, lost.RightFencer, lost.LeftFencer, side_.TouchLimit());
        !fault.isEmpty())
        return fault;
    const bool pool = lost.TableSize == 0;
    if (side_.Mode() != (pool ? CompetitionMode::Pool : CompetitionMode::DirectElimination) ||
        (!pool && side_.Tableau().TableSize != lost.TableSize))
        return QStringLiteral("its competition is over");
    // The bout came back to this strip: on its board, it is being fenced here.
    if ((pool ? side_.Pool().CurrentBout : side_.Tableau().MasterBout) == lost.Bout)
        return QStringLiteral("the bout is on this strip's board");
    return {};
}

void LinkController::HandleLateDone(const DoneMessage& done) {
    const QString what =
        QStringLiteral("Double Strip: ") + ResultLine(done) + QStringLiteral(", fenced on Strip ") + done.Partner;
    // Taken before (its acknowledgement went with a lost link or a restart): said again.
    bool taken = usedTokens_.contains(done.Token);
    if (!taken) {
        QString fault = LateFault(done);
        // Whatever the answer, the lost hand-out is over: it goes before the record saves the
        // status, which holds the result taken and no longer the hand-out.
        const auto lost = lost_.extract(done.Token);
        if (fault.isEmpty()) {
            const HandOut& h = lost.mapped();
            usedTokens_.insert(done.Token);
            taken = side_.RecordResult({h.Bout, h.TableSize, h.Right, h.Left, done, false}).Recorded;
            if (!taken) {
                usedTokens_.erase(done.Token);
                fault = QStringLiteral("the bout was decided here");
            }
        }
        if (!lost.empty() && !taken)
            side_.Notice(what + QStringLiteral(", was not taken: ") + fault + QStringLiteral("."));
    }
    if (!taken) {
        side_.KeepStatus();
        // The partner keeps it in sight until its organiser answers, and takes up the bout handed
        // out meanwhile.
        SendText(BuildDSStopMessage(done.Partner, done.Token));
        return;
    }
    usedTokens_.insert(done.Token);
    SendText(BuildDSAckMessage(kDone, done.Token));
    // The sheet shows it: routine.
    DSMessageBox(what + QStringLiteral(", is recorded."));
    // The partner took no bout while it waited for this answer, and the one out may be the bout
    // just decided: a fresh hand-out follows the acknowledgement.
    state_.RightPosition = state_.LeftPosition = 0;
    HandOutNext();
}

void LinkController::HandOutNext() {
    if (!state_.LinkActive) {
        // The hand-out ended while this bout was out: now the link ends too.
        StopPartner();
        return;
    }
    SendDoubleStripBout();
    if (state_.BoutText == kNoBout)
        state_.BoutText = kNoMoreBouts;
    else
        DSMessageBox(QStringLiteral("Double Strip: ") + state_.BoutText + QStringLiteral(" on Strip ") +
                     state_.PartnerStrip);
}

void LinkController::HandleAck(const AckMessage& ack) {
    firstOnLink_ = false;
    if (ack.Kind != kStop || ack.Token != state_.Token) return;
    connection_.Close();
    reader_.Clear();
    state_.Serving = false;
    state_.LinkActive = false;
    state_.PartnerStrip.clear();
}

void LinkController::HandleStop(const StopMessage& stop) {
    if (stop.Token != state_.Token || state_.Token.isEmpty()) return;
    state_.LinkActive = false;
    state_.BoutOpen = false;
    SendText(BuildDSAckMessage(kStop, state_.Token));
    disconnect_.start(kDisconnectMs);
    side_.PlaySound(kMessageSound);
}

void LinkController::HandleToDo(const ToDoMessage& todo) {
    // A bout being fenced here is never replaced: the master gets its result first.
    if (state_.Serving && state_.BoutOpen) return;
    // Nor is one taken from the master of a kept result before it answers for that result.
    if (AwaitsAnswer() && todo.Master == state_.KeptResult->Master) {
        deferredToDo_ = todo;
        return;
    }
    state_.Serving = true;
    state_.LinkActive = false;
    state_.Available = false;
    state_.BoutOpen = true;
    // A master that answered late over a link treated as lost is served again: no other is taken.
    if (connection_.Listening()) connection_.StopListening();
    linkOverdue_ = false;
    served_ = todo;
    state_.MasterStrip = todo.Master;
    state_.TargetStrip = todo.Target;
    state_.Token = todo.Token;
    side_.SetUpPartnerBout(PlanPartnerBout(todo, side_.CurrentWeapon()));
    side_.PlaySound(kMessageSound);
}

void LinkController::DisconnectTimeout() {
    disconnect_.stop();
    side_.ClearCompetition();
    ClearAll();
}

// --- presence ---

bool LinkController::HasCompetitionOfItsOwn() const {
    return !state_.Serving && side_.Mode() != CompetitionMode::SingleBout;
}

void LinkController::Beacon() {
    // A competition begun here since the strip offered itself is its own: no master may take
    // it over.
    if (state_.Available && HasCompetitionOfItsOwn()) Withdraw();
    // A strip whose master is gone serves nobody, though it keeps the bout.
    const bool serving = state_.Serving && connection_.CurrentState() == Connection::State::Connected;
    presence_.Broadcast(
        PresenceDatagram(PresenceFormFor(state_.Available, serving), side_.StripName(), state_.MasterStrip));
    const QStringList gone = strips_.Expire(GetMsTimer());
    if (!gone.isEmpty()) {
        if (gone.contains(choices_.Partner)) choices_.Partner = kNoPartner;
        Emit();
    }
}

void LinkController::DatagramArrived(const QByteArray& datagram, const QString& fromAddress) {
    const std::optional<PresenceNotice> notice = ParsePresence(datagram);
    if (!notice) return;
    const bool changed = strips_.Hear(*notice, fromAddress, GetMsTimer(), side_.StripName());
    if (!strips_.Listed().contains(choices_.Partner)) choices_.Partner = kNoPartner;
    if (notice->Available && choices_.AutoChoice && !state_.LinkActive) NearestStrip();
    if (changed) Emit();
}

}  // namespace kaq::doublestrip
