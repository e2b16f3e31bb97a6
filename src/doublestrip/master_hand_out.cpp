#include "doublestrip/master_hand_out.h"

#include <algorithm>

#include "doublestrip/kept_for_master.h"
#include "doublestrip/result_check.h"
#include "platform/cp1252.h"

namespace kaq::doublestrip {

// --- the link ---

void MasterHandOut::Linked() {
    LinkState& s = core_.State();
    // A link made with no competition on the strip only gives the answers owed: no hand-out is
    // active on it, and its end is nothing for the operator to hear of.
    s.LinkActive = HasCompetition();
    s.Serving = false;
    s.PartnerStrip = core_.Chosen().Partner;
    s.PartnerHost = core_.Wire().PeerAddress();
    s.RelinkTo.clear();
    s.RelinkHost.clear();
    s.RelinkForAnswers = false;
    firstOnLink_ = true;
    unanswered_.clear();
    acknowledgedOnLink_.reset();
    ForgetDecided();
    SendBoutAndSay(QStringLiteral(" on Strip "));
}

void MasterHandOut::Handle(const Message& message) {
    if (const auto* done = std::get_if<DoneMessage>(&message)) HandleDone(*done);
    if (const auto* ack = std::get_if<AckMessage>(&message)) HandleAck(*ack);
}

void MasterHandOut::PeerReadsMore() {
    for (const QString& token : std::exchange(unanswered_, {})) {
        core_.Send(BuildDSAckMessage(kDone, token));
        acknowledgedOnLink_ = {token, {core_.State().PartnerStrip, core_.State().PartnerHost}};
    }
}

void MasterHandOut::Acknowledge(const QString& token) {
    if (!core_.State().PeerReadsMore) {
        unanswered_.push_back(token);
        return;
    }
    core_.Send(BuildDSAckMessage(kDone, token));
    acknowledgedOnLink_ = {token, {core_.State().PartnerStrip, core_.State().PartnerHost}};
}

bool MasterHandOut::WasLinked() const {
    const LinkState& s = core_.State();
    return s.LinkActive || s.Serving || s.RightPosition > 0;
}

QString MasterHandOut::LinkLost() {
    LinkState& s = core_.State();
    StripSide& side = core_.Side();
    const bool boutOut = s.RightPosition > 0;
    // The partner keeps a result until it hears it was taken: an acknowledgement its program may not
    // have read is owed to it again.
    if (acknowledgedOnLink_ && core_.Wire().HowItEnded() != Connection::End::ReadThrough)
        owed_[acknowledgedOnLink_->first] = acknowledgedOnLink_->second;
    acknowledgedOnLink_.reset();
    unanswered_.clear();
    // The master stays as it was, its sheet up and answering or its board taking keys: a sheet
    // taken down under the operator would leave nothing to take the keys.
    if (boutOut) {
        // Its result may still come, from the partner linked again: it is taken while the bout is
        // open and fenced nowhere else.
        lost_[out_.Token] = out_;
        s.RightPosition = s.LeftPosition = 0;
        s.BoutNumber = 0;
        s.WaitsForMaster = false;
        side.BoutReturned(s.MasterWaits);
        s.MasterWaits = false;
        side.KeepStatus();
    }
    return boutOut ? QStringLiteral("; its bout is back on this strip") : QString();
}

// --- the hand-out ---

std::optional<Pick> MasterHandOut::ChooseBout() {
    // A link made for answers owed alone has no competition to hand out from.
    if (!HasCompetition()) return std::nullopt;
    LinkState& s = core_.State();
    StripSide& side = core_.Side();
    const BoutType type = side.CurrentBoutType();
    if (type == BoutType::Pool) {
        PoolFacts pool = side.Pool();
        for (int row : BoutsHeldBack())
            if (row >= 1 && row <= static_cast<int>(pool.Order.size()))
                pool.Order[row - 1][0] = pool.Order[row - 1][1] = 0;
        const std::optional<Pick> pick = PickPoolBout(pool.Order, pool.BoutTotal, pool.CurrentBout);
        s.WaitsForMaster = !pick && !s.Serving && s.LinkActive && pool.BoutsToGo > 0;
        if (pick) s.BoutNumber = pick->Bout;
        return pick;
    }
    if (type == BoutType::DeThreePeriods || type == BoutType::DeTwoPeriods || type == BoutType::DeBestOf3 ||
        type == BoutType::DeYouth10) {
        TableauFacts facts = side.Tableau();
        for (int bout : BoutsHeldBack())
            if (bout >= 1 && bout < static_cast<int>(facts.HeldBack.size())) facts.HeldBack[bout] = true;
        const TableauPick pick = PickTableauBout(facts);
        s.DEBoutNumber = pick.SkipNumber;
        return pick.Bout;
    }
    return std::nullopt;
}

void MasterHandOut::SendBout() {
    LinkState& s = core_.State();
    StripSide& side = core_.Side();
    const std::optional<Pick> pick = ChooseBout();
    if (!pick) {
        s.RightPosition = s.LeftPosition = 0;
        s.NoMoreBouts = true;
        s.BoutText = kNoBout;
        core_.Emit();
        return;
    }
    s.RightPosition = pick->Right;
    s.LeftPosition = pick->Left;
    s.NoMoreBouts = false;
    s.TargetStrip = s.PartnerStrip;
    s.Token = DSToken();
    const FencerRecord right = side.Fencer(pick->Right);
    const FencerRecord left = side.Fencer(pick->Left);
    s.BoutText = right.DisplayName + QStringLiteral(" VS ") + left.DisplayName;
    const QByteArray todo = platform::ToCp1252(BuildDSToDoMessage(
        {side.StripName(), s.TargetStrip, WeaponWord(side.CurrentWeapon()), static_cast<int>(side.CurrentBoutType()),
         FencerBlock::Of(right), FencerBlock::Of(left), s.Token}));
    const bool pool = side.Mode() == CompetitionMode::Pool;
    out_ = {s.Token,
            s.TargetStrip,
            pool ? s.BoutNumber : s.DEBoutNumber,
            pool ? 0 : side.Tableau().TableSize,
            pick->Right,
            pick->Left,
            {},
            {},
            s.PartnerHost};
    // A bout handed out anew is this hand-out's alone: the result of one a link lost before is
    // no longer taken for it.
    std::erase_if(lost_, [this](const auto& entry) {
        return entry.second.TableSize == out_.TableSize && entry.second.Bout == out_.Bout;
    });
    // The names come back in the result as the partner read them from these bytes.
    if (const auto sent = ParseMessage(platform::FromCp1252(todo));
        sent && std::holds_alternative<ToDoMessage>(*sent)) {
        out_.RightFencer = std::get<ToDoMessage>(*sent).Right;
        out_.LeftFencer = std::get<ToDoMessage>(*sent).Left;
    }
    // In the same write, after the hand-out, where a partner that reads only the four kinds
    // discards it: the master names itself and says where the bout lies on its strip.
    core_.Wire().Send(
        todo + platform::ToCp1252(BuildDSMasterMessage(
                   {side.StripName(), s.TargetStrip,
                    out_.TableSize == 0 ? QString() : QStringLiteral("T%1").arg(out_.TableSize), out_.Bout, s.Token})));
    side.BoutHandedOut();
    // A master started anew knows the bout out and takes its result from the partner.
    side.KeepStatus();
    core_.Emit();
}

void MasterHandOut::SendBoutAndSay(const QString& where) {
    SendBout();
    const LinkState& s = core_.State();
    if (s.BoutText != kNoBout)
        core_.DSMessageBox(QStringLiteral("Double Strip: ") + s.BoutText + where + s.TargetStrip);
}

BoutCompletedAnswer MasterHandOut::BoutCompleted(bool masterHasBout, bool boutLeftBeside) {
    BoutCompletedAnswer answer;
    LinkState& s = core_.State();
    ForgetDecided();
    if (s.WaitsForMaster) {
        s.WaitsForMaster = false;
        SendBoutAndSay(QStringLiteral(" on Strip "));
    }
    s.MasterWaits = false;
    if (s.LinkActive && !s.Serving && !masterHasBout) {
        s.MasterWaits = answer.Wait = true;
        if (s.RightPosition > 0 && s.LeftPosition > 0)
            core_.DSMessageBox(QStringLiteral("Double Strip: Must Wait for Bout on Strip ") + s.TargetStrip);
        core_.Emit();
        return answer;
    }
    if (masterHasBout && s.LinkActive) s.NoMoreBouts = !boutLeftBeside;
    if (s.NoMoreBouts && !s.Serving && s.LinkActive) {
        EndHandOut();
        core_.DSMessageBox(QStringLiteral("Double Strip: ") + s.BoutText + QStringLiteral(" to Strip ") +
                           s.TargetStrip);
        answer.HandOutEnded = true;
    }
    if (s.BoutText == kNoMoreBouts && s.LinkActive) SendBoutAndSay(QStringLiteral(" to Strip "));
    core_.Emit();
    return answer;
}

void MasterHandOut::TableauBoutCompleted() {
    ForgetDecided();
    const LinkState& s = core_.State();
    if (!s.LinkActive || s.Serving || !s.NoMoreBouts) return;
    SendBoutAndSay(QStringLiteral(" to Strip "));
}

void MasterHandOut::CompetitionFinished(bool tableauFollows) {
    LinkState& s = core_.State();
    EndHandOuts();
    if (!s.LinkActive || s.Serving) return;
    if (!tableauFollows) {
        StopPartner();
        return;
    }
    s.PartnerStrip = core_.Chosen().Partner;
    SendBoutAndSay(QStringLiteral(" on Strip "));
}

void MasterHandOut::EndHandOut() {
    LinkState& s = core_.State();
    s.BoutText = kNoMoreBouts;
    s.LinkActive = false;
    // With no bout out, nothing is left to wait for: the link ends now.
    if (s.RightPosition == 0) StopPartner();
    core_.Emit();
}

void MasterHandOut::AskPartnerToStop() {
    LinkState& s = core_.State();
    if (!s.LinkActive) return;
    SendStop();
    s.LinkActive = false;
}

void MasterHandOut::Clear() {
    LinkState& s = core_.State();
    AskPartnerToStop();
    s.RightPosition = s.LeftPosition = 0;
    s.PartnerStrip.clear();
    EndHandOuts();
}

void MasterHandOut::CompetitionBegins() {
    // Its result would go into the new competition's table.
    if (core_.State().RightPosition > 0) StopPartner();
    EndHandOuts();
}

void MasterHandOut::EndHandOuts() {
    lost_.clear();
    usedTokens_.clear();
    // Nothing of the competition is left with a partner to link again for, but the answers owed.
    RelinkForAnswers();
}

void MasterHandOut::RelinkForAnswers() {
    LinkState& s = core_.State();
    s.RelinkTo = owed_.empty() ? QString() : owed_.begin()->second.Name;
    s.RelinkHost = owed_.empty() ? QString() : owed_.begin()->second.Host;
    s.RelinkForAnswers = !owed_.empty();
}

void MasterHandOut::ForgetDecided() {
    std::erase_if(lost_, [this](const auto& entry) {
        if (StillOpen(entry.second)) return false;
        // Its partner may bring its result yet: it is told this strip has the bout.
        if (DecidedHere(entry.second)) owed_[entry.first] = {entry.second.Partner, entry.second.Host};
        return true;
    });
}

bool MasterHandOut::DecidedHere(const HandOut& lost) const {
    const StripSide& side = core_.Side();
    if (lost.TableSize == 0) {
        if (side.Mode() != CompetitionMode::Pool) return false;
        const PoolFacts pool = side.Pool();
        return lost.Bout >= 1 && lost.Bout <= pool.BoutTotal &&
               pool.Order[static_cast<std::size_t>(lost.Bout - 1)][0] < 0;
    }
    if (side.Mode() != CompetitionMode::DirectElimination || side.Tableau().TableSize != lost.TableSize) return false;
    const TableauFacts t = side.Tableau();
    const auto decided = [&](const auto& bouts) {
        return lost.Bout >= 1 && lost.Bout < static_cast<int>(bouts.size()) &&
               bouts[static_cast<std::size_t>(lost.Bout)].Decided();
    };
    return lost.TableSize == 16 ? decided(t.Sixteen) : decided(t.Eight);
}

bool MasterHandOut::HasCompetition() const {
    const CompetitionMode mode = core_.Side().Mode();
    return mode == CompetitionMode::Pool || mode == CompetitionMode::DirectElimination;
}

bool MasterHandOut::OwesAnswers(const QString& partner) const {
    return std::any_of(owed_.begin(), owed_.end(), [&](const auto& entry) { return entry.second.Name == partner; });
}

void MasterHandOut::KeepsNothing() {
    // A partner with a result of this strip's sends it first thing on a link; one on another host
    // that gives the same name says nothing of it.
    const LinkState& s = core_.State();
    std::erase_if(owed_, [&](const auto& entry) {
        return entry.second.Name == s.PartnerStrip &&
               (entry.second.Host.isEmpty() || entry.second.Host == s.PartnerHost);
    });
}

void MasterHandOut::NothingKeptCame() {
    KeepsNothing();
    StopPartner();
    RelinkForAnswers();
    core_.Emit();
}

bool MasterHandOut::StillOpen(const HandOut& lost) const {
    const StripSide& side = core_.Side();
    if (lost.TableSize == 0) {
        if (side.Mode() != CompetitionMode::Pool) return false;
        const PoolFacts pool = side.Pool();
        if (lost.Bout < 1 || lost.Bout > pool.BoutTotal) return false;
        const auto& row = pool.Order[static_cast<std::size_t>(lost.Bout - 1)];
        return row[0] == lost.Right && row[1] == lost.Left;
    }
    if (side.Mode() != CompetitionMode::DirectElimination) return false;
    const TableauFacts t = side.Tableau();
    if (lost.TableSize == 16)
        return lost.Bout >= 1 && lost.Bout < static_cast<int>(t.Sixteen.size()) &&
               !t.Sixteen[static_cast<std::size_t>(lost.Bout)].Decided();
    return lost.Bout >= 1 && lost.Bout < static_cast<int>(t.Eight.size()) &&
           !t.Eight[static_cast<std::size_t>(lost.Bout)].Decided();
}

void MasterHandOut::StopPartner() {
    LinkState& s = core_.State();
    SendStop();
    s.LinkActive = false;
    s.Serving = false;
    s.Available = !core_.Chosen().MasterOnly;
    s.RightPosition = s.LeftPosition = 0;
    core_.Close();
    core_.ShowConxState();
    core_.Emit();
}

void MasterHandOut::SendStop() {
    LinkState& s = core_.State();
    // Every field filled, as a stop is built: the partner linked, and a token of its own for a
    // strip started anew that has handed out nothing since.
    if (s.TargetStrip.isEmpty()) s.TargetStrip = s.PartnerStrip;
    if (s.Token.isEmpty()) s.Token = DSToken();
    core_.Send(BuildDSStopMessage(s.TargetStrip, s.Token));
}

// --- results ---

void MasterHandOut::HandleDone(const DoneMessage& done) {
    LinkState& s = core_.State();
    StripSide& side = core_.Side();
    const bool firstOnLink = std::exchange(firstOnLink_, false);
    // One result per hand-out, for the bout that is out, addressed to this strip.
    if (done.Master != side.StripName()) return;
    const bool current = done.Token == s.Token && !usedTokens_.contains(done.Token) && s.RightPosition > 0 &&
                         s.LeftPosition > 0 && !lost_.contains(done.Token);
    if (!current) {
        // A partner of this version sends a result it kept first thing on a link, naming itself after
        // it; a partner that reads only the four kinds never keeps one through a lost link, and is
        // sent none of the answers such a result gets. Any other stray result is ignored.
        if (firstOnLink && s.PeerReadsMore) HandleLateDone(done);
        return;
    }
    if (firstOnLink) KeepsNothing();
    // A result no bout of this format could end with, or for other fencers, is not written into
    // the competition: the bout stays out.
    if (const QString fault = ResultFault(done, out_.RightFencer, out_.LeftFencer, side.TouchLimit());
        !fault.isEmpty()) {
        side.Notice(QStringLiteral("Double Strip: the result from Strip ") + done.Partner +
                    QStringLiteral(" was refused: ") + fault + QStringLiteral(". ") + s.BoutText +
                    QStringLiteral(" is still out."));
        return;
    }
    usedTokens_.insert(done.Token);
    const bool pool = side.Mode() == CompetitionMode::Pool;
    const int tableSize = pool ? 0 : side.Tableau().TableSize;
    if (side.RecordResult(
                {pool ? s.BoutNumber : s.DEBoutNumber, tableSize, s.RightPosition, s.LeftPosition, done, s.MasterWaits})
            .MasterResumed)
        s.MasterWaits = false;
    s.RightPosition = s.LeftPosition = 0;
    // The partner keeps the result until it hears that it was taken.
    Acknowledge(done.Token);
    HandOutNext();
}

QString MasterHandOut::LateFault(const DoneMessage& done) const {
    const StripSide& side = core_.Side();
    if (!lost_.contains(done.Token)) return QStringLiteral("no bout of it is out from here");
    const HandOut& lost = lost_.at(done.Token);
    if (const QString fault = ResultFault(done, lost.RightFencer, lost.LeftFencer, side.TouchLimit()); !fault.isEmpty())
        return fault;
    const bool pool = lost.TableSize == 0;
    if (side.Mode() != (pool ? CompetitionMode::Pool : CompetitionMode::DirectElimination) ||
        (!pool && side.Tableau().TableSize != lost.TableSize))
        return QStringLiteral("its competition is over");
    // The bout came back to this strip: begun on its board, it is being fenced here; not begun
    // there, the result takes its place.
    if ((pool ? side.Pool().CurrentBout : side.Tableau().MasterBout) == lost.Bout && side.BoardBoutBegun())
        return QStringLiteral("the bout is being fenced on this strip's board");
    return {};
}

void MasterHandOut::HandleLateDone(const DoneMessage& done) {
    StripSide& side = core_.Side();
    const QString what =
        QStringLiteral("Double Strip: ") + ResultLine(done) + QStringLiteral(", fenced on Strip ") + done.Partner;
    // Taken before (its acknowledgement went with a lost link or a restart): said again.
    bool taken = usedTokens_.contains(done.Token);
    // Its bout recorded here: the partner is told this strip has it.
    bool hasBout = !taken && owed_.contains(done.Token);
    if (const auto lost = lost_.find(done.Token);
        !taken && !hasBout && lost != lost_.end() && !StillOpen(lost->second) && DecidedHere(lost->second)) {
        lost_.erase(lost);
        hasBout = true;
    }
    if (!taken && !hasBout) {
        QString fault = LateFault(done);
        // Whatever the answer, the lost hand-out is over: it goes before the record saves the
        // status, which holds the result taken and no longer the hand-out.
        const auto lost = lost_.extract(done.Token);
        if (fault.isEmpty()) {
            const HandOut& h = lost.mapped();
            usedTokens_.insert(done.Token);
            taken = side.RecordResult({h.Bout, h.TableSize, h.Right, h.Left, done, false}).Recorded;
            if (!taken) {
                usedTokens_.erase(done.Token);
                hasBout = true;
            }
        }
        if (!lost.empty() && !taken && !hasBout)
            side.Notice(what + QStringLiteral(", was not taken: ") + fault + QStringLiteral("."));
    }
    // Only a partner of this kind keeps a result through a lost link, and it reads the answer: the
    // answer goes at once, before any hand-out that follows it.
    if (!taken && !hasBout) {
        side.KeepStatus();
        // The partner keeps it in sight until its organiser answers, and takes up the bout handed
        // out meanwhile.
        core_.Send(BuildDSStopMessage(done.Partner, done.Token));
        return;
    }
    owed_.erase(done.Token);
    if (taken) {
        usedTokens_.insert(done.Token);
        core_.Send(BuildDSAckMessage(kDone, done.Token));
        // The sheet shows it: routine.
        core_.DSMessageBox(what + QStringLiteral(", is recorded."));
    } else {
        core_.Send(BuildDSAckMessage(kHasBout, done.Token));
        core_.DSMessageBox(what + QStringLiteral(", is of a bout recorded here before."));
    }
    // The answer owed is given: a restart does not owe it again.
    side.KeepStatus();
    // The partner took no bout while it waited for this answer, and the one out may be the bout
    // just decided: a fresh hand-out follows the acknowledgement, when there is a competition to
    // hand out from; a link made for the answer alone ends.
    core_.State().RightPosition = core_.State().LeftPosition = 0;
    if (!HasCompetition()) {
        StopPartner();
        return;
    }
    HandOutNext();
}

void MasterHandOut::HandOutNext() {
    if (!core_.State().LinkActive) {
        // The hand-out ended while this bout was out: now the link ends too.
        StopPartner();
        return;
    }
    SendBoutAndSay(QStringLiteral(" on Strip "));
    if (core_.State().BoutText == kNoBout) core_.State().BoutText = kNoMoreBouts;
}

void MasterHandOut::HandleAck(const AckMessage& ack) {
    LinkState& s = core_.State();
    if (std::exchange(firstOnLink_, false)) KeepsNothing();
    if (ack.Kind != kStop || ack.Token != s.Token) return;
    core_.Close();
    s.Serving = false;
    s.LinkActive = false;
    s.PartnerStrip.clear();
}

// --- what a restart keeps ---

HandOutsKept MasterHandOut::ToKeep() const {
    HandOutsKept kept;
    // The bout out until its result is taken; after a restart its hand-out is one the link lost.
    if (core_.State().RightPosition > 0 && !usedTokens_.contains(out_.Token)) kept.Open.push_back(out_);
    for (const auto& [token, lost] : lost_) kept.Open.push_back(lost);
    for (const QString& token : usedTokens_) kept.Taken << token;
    kept.Owed = owed_;
    return kept;
}

void MasterHandOut::Restore(const HandOutsKept& kept) {
    for (const HandOut& h : kept.Open) lost_[h.Token] = h;
    for (const QString& token : kept.Taken) usedTokens_.insert(token);
    for (const auto& [token, partner] : kept.Owed) owed_[token] = partner;
    // The hand-out out when the strip stopped is the last it made: a stop names it.
    if (!kept.Open.empty()) {
        core_.State().Token = kept.Open.front().Token;
        core_.State().TargetStrip = kept.Open.front().Partner;
    }
}

std::vector<int> MasterHandOut::BoutsHeldBack() const {
    // Nothing has come on this link yet: a partner sends first the result it kept.
    if (!firstOnLink_) return {};
    return LostBouts(core_.State().PartnerStrip);
}

std::vector<int> MasterHandOut::LostBouts(const std::optional<QString>& partner) const {
    std::vector<int> bouts;
    if (lost_.empty()) return bouts;
    const StripSide& side = core_.Side();
    const CompetitionMode mode = side.Mode();
    if (mode != CompetitionMode::Pool && mode != CompetitionMode::DirectElimination) return bouts;
    const int tableSize = mode == CompetitionMode::Pool ? 0 : side.Tableau().TableSize;
    for (const auto& [token, lost] : lost_)
        if ((!partner || lost.Partner == *partner) && lost.TableSize == tableSize) bouts.push_back(lost.Bout);
    return bouts;
}

}  // namespace kaq::doublestrip
