#include "doublestrip/link_controller.h"

#include "core/ms_timer.h"
#include "core/protocol_time.h"

namespace kaq::doublestrip {

LinkController::LinkController(StripSide& side, Connection& connection, PresenceSockets& presence,
                               const QStringList& namedStrips, QObject* parent)
    : QObject(parent), presence_(presence), strips_(namedStrips), core_(side, connection) {
    core_.Wire().SetEvents(this);
    presence_.SetEvents(this);
    connect(&core_, &LinkCore::Changed, this, &LinkController::Changed);
    connect(&serving_, &PartnerServing::StopCompleted, this, &LinkController::ClearAll);
    connect(&beacon_, &SoftTimer::timeout, this, [this] {
        beacon_.start(ProtocolMs(kBeaconMs));
        Beacon();
    });
    connect(&answersWait_, &SoftTimer::timeout, this, [this] {
        if (core_.Chosen().MasterOnly && core_.Wire().CurrentState() == Connection::State::Connected &&
            hand_.NothingCameYet())
            hand_.NothingKeptCame();
    });
}

LinkController::~LinkController() {
    core_.Wire().SetEvents(nullptr);
    presence_.SetEvents(nullptr);
}

// --- set-up ---

void LinkController::Load(const DSDefaultsRead& d) {
    Choices& choices = core_.Chosen();
    if (const auto port = core_.Port()) presence_.Bind(*port);
    beacon_.start(ProtocolMs(kBeaconMs));
    if (d.MasterOnly) {
        choices.MasterOnly = *d.MasterOnly;
        if (d.Port) {
            SetPort(*d.Port);
            if (d.UseDoubleStrip) {
                choices.UseDoubleStrip = *d.UseDoubleStrip;
                if (d.AutoChoice) choices.AutoChoice = *d.AutoChoice;
            }
        }
    }
    StartListener();
    core_.Emit();
}

DSDefaults LinkController::Defaults() const {
    const Choices& c = core_.Chosen();
    return {c.MasterOnly, c.Port, c.UseDoubleStrip, c.AutoChoice};
}

void LinkController::SetMasterOnly(bool master) {
    if (master == core_.Chosen().MasterOnly) return;
    core_.Chosen().MasterOnly = master;
    if (master) {
        // A strip that was listening stops offering itself.
        core_.Wire().Close();
        core_.State().Available = false;
    } else {
        hand_.AskPartnerToStop();
        serving_.OfferSoon();
    }
    ShowConxState();
    core_.Emit();
}

void LinkController::SetUseDoubleStrip(bool use) {
    core_.Chosen().UseDoubleStrip = use;
    if (!use) hand_.AskPartnerToStop();
    core_.Emit();
}

void LinkController::SetAutoChoice(bool automatic) {
    core_.Chosen().AutoChoice = automatic;
    if (automatic && !core_.State().LinkActive) NearestStrip();
    core_.Emit();
}

void LinkController::SetPort(const QString& text) {
    const std::optional<int> port = ChooseDSPort(text);
    if (!port) return;
    core_.Chosen().Port = QString::number(*port);
    presence_.Bind(static_cast<quint16>(*port));
    core_.Emit();
}

void LinkController::SelectPartner(const QString& name) {
    core_.Chosen().Partner = strips_.Listed().contains(name) ? name : kNoPartner;
    core_.Emit();
}

bool LinkController::SlaveAllowed() const {
    return !core_.Side().TournamentLinkOn() && core_.Side().Mode() == CompetitionMode::SingleBout;
}

bool LinkController::DoItAllowed() const {
    const CompetitionMode mode = core_.Side().Mode();
    const Choices& c = core_.Chosen();
    return c.UseDoubleStrip && !core_.State().LinkActive && c.Partner != kNoPartner &&
           (mode == CompetitionMode::Pool || mode == CompetitionMode::DirectElimination);
}

void LinkController::DoIt() {
    const Choices& c = core_.Chosen();
    if (!c.MasterOnly) return;
    Connect(strips_.AddressOf(c.Partner));
    if (core_.Wire().CurrentState() == Connection::State::Connecting) asked_ = c.Partner;
}

void LinkController::Connect(const QString& address) {
    const Choices& c = core_.Chosen();
    asked_.clear();
    core_.Close();
    const std::optional<quint16> port = core_.Port();
    if (c.UseDoubleStrip && !address.isEmpty() && port) core_.Wire().ConnectTo(address, *port);
    ShowConxState();
    core_.Emit();
}

bool LinkController::RelinkAllowed() const {
    const Choices& c = core_.Chosen();
    const LinkState& s = core_.State();
    const CompetitionMode mode = core_.Side().Mode();
    if (!c.MasterOnly || !c.UseDoubleStrip || s.LinkActive) return false;
    const bool competition = mode == CompetitionMode::Pool || mode == CompetitionMode::DirectElimination;
    // Answers owed of a competition that is over take a link of their own only while no other
    // competition is on.
    return s.RelinkForAnswers ? !competition && hand_.OwesAnswers(s.RelinkTo) : competition;
}

void LinkController::RelinkIfDue(const QString& name, const QString& fromAddress) {
    const LinkState& s = core_.State();
    if (name != s.RelinkTo || !RelinkAllowed() || !strips_.Listed().contains(name)) return;
    // The partner is the strip on the host it was linked on: another host giving its name is the
    // operator's to link to ("Do it!"). A status of an earlier version kept no host.
    if (!s.RelinkHost.isEmpty() && fromAddress != s.RelinkHost) return;
    // An attempt still under way, or a link up, is not replaced.
    if (core_.Wire().CurrentState() != Connection::State::Closed) return;
    core_.Chosen().Partner = name;
    Connect(fromAddress);
}

void LinkController::NearestStrip() {
    Choices& c = core_.Chosen();
    if (c.PartnerListFocused) return;
    c.Partner = strips_.Listed().at(strips_.Nearest(core_.Side().StripName()));
    core_.Emit();
}

// --- lifecycle ---

void LinkController::ClearAll() {
    // A result a partner keeps for its master stays: only that master or the organiser ends it.
    hand_.Clear();
    serving_.Clear();
    // A strip on a tournament link does not listen, so it is not offered either.
    core_.State().Available = !core_.Chosen().MasterOnly && !core_.Side().TournamentLinkOn();
    core_.Close();
    StartListener();
    ShowConxState();
    core_.Emit();
}

void LinkController::Shutdown() {
    beacon_.stop();
    answersWait_.stop();
    serving_.Shutdown();
    presence_.Close();
    core_.Wire().Close();
}

KeptForMaster LinkController::Kept() const {
    KeptForMaster kept = serving_.Kept();
    kept.HandOuts = hand_.ToKeep();
    kept.Aside = aside_;
    return kept;
}

void LinkController::KeepRestored(const KeptForMaster& kept) {
    // A master's hand-outs out when it stopped were lost with its links.
    hand_.Restore(kept.HandOuts);
    // The partner that holds them, or may keep a result of a bout recorded here, is linked again as
    // soon as it offers itself.
    LinkState& s = core_.State();
    if (!kept.HandOuts.Open.empty()) {
        s.RelinkTo = kept.HandOuts.Open.front().Partner;
        s.RelinkHost = kept.HandOuts.Open.front().Host;
        s.RelinkForAnswers = false;
    } else if (!kept.HandOuts.Owed.empty()) {
        s.RelinkTo = kept.HandOuts.Owed.begin()->second.Name;
        s.RelinkHost = kept.HandOuts.Owed.begin()->second.Host;
        s.RelinkForAnswers = true;
    }
    serving_.Restore(kept);
    // A later version's lines go back into the status as they came, for that version to find.
    aside_ = kept.Aside;
    if (!aside_.isEmpty())
        core_.Side().Notice(QStringLiteral("Double Strip: the saved status holds %1 line(s) of a later version of "
                                           "this program that this one does not read; they are kept as they are.")
                                .arg(aside_.size()));
    core_.Emit();
}

// --- connection events ---

bool LinkController::ConnectionRequested() {
    return serving_.ConnectionRequested();
}

void LinkController::LinkTaken() {
    serving_.LinkTaken();
    ShowConxState();
    core_.Emit();
}

void LinkController::Connected() {
    asked_.clear();
    if (core_.Chosen().MasterOnly) {
        hand_.Linked();
        // With nothing to hand out, the link waits for a result the partner kept, which it sends
        // first thing; a partner that keeps none says nothing.
        const CompetitionMode mode = core_.Side().Mode();
        if (mode != CompetitionMode::Pool && mode != CompetitionMode::DirectElimination)
            answersWait_.start(ProtocolMs(PartnerServing::kShowItselfMs));
    } else {
        serving_.Connected();
    }
    core_.SetLamp(Lamp::Green);
    core_.Emit();
}

void LinkController::Received(const QByteArray& bytes) {
    core_.SetLamp(Lamp::Green);
    core_.Feed(bytes);
    const int link = core_.LinkNumber();
    for (const Message& message : core_.TakeMessages()) {
        // What came after a message closed the link went with it.
        if (core_.LinkNumber() != link) break;
        Dispatch(message);
    }
    ShowConxState();
    core_.Emit();
}

void LinkController::Dispatch(const Message& message) {
    const bool showsMore = ShowsItReadsMore(message) && !core_.State().PeerReadsMore;
    if (showsMore) core_.State().PeerReadsMore = true;
    if (!core_.Chosen().MasterOnly) {
        serving_.Handle(message);
        return;
    }
    if (showsMore) hand_.PeerReadsMore();
    hand_.Handle(message);
}

void LinkController::Dropped() {
    LinkState& s = core_.State();
    const bool master = core_.Chosen().MasterOnly;
    answersWait_.stop();
    if (!master) serving_.LinkEnding();
    // Read before the link's flags go down.
    const QString other = master ? s.PartnerStrip : s.MasterStrip;
    const QString otherHost = master ? s.PartnerHost : QString();
    const bool wasLinked = master ? hand_.WasLinked() : serving_.WasLinked();
    s.LinkActive = false;
    s.PartnerStrip.clear();
    s.PartnerHost.clear();
    // The operator asked for this link and it was not taken.
    if (master && !asked_.isEmpty())
        core_.Side().Notice(QStringLiteral("Double Strip: Strip ") + std::exchange(asked_, QString()) +
                            QStringLiteral(" did not take the link."));
    // A listener beside the link stays: a master may have connected to it meanwhile.
    core_.CloseLink();
    serving_.LeaveLink();
    core_.SetLamp(Lamp::Black);
    const QString ofTheBout = master ? hand_.LinkLost() : serving_.LinkLost();
    // A partner lost may still hold a bout or a result of this master: it is linked again once it
    // offers itself.
    if (master && !other.isEmpty() && (wasLinked || hand_.OwesAnswers(other))) {
        s.RelinkTo = other;
        s.RelinkHost = otherHost;
        s.RelinkForAnswers = !wasLinked;
    }
    if (wasLinked)
        core_.Side().Notice(QStringLiteral("Double Strip: the link to Strip ") + other + QStringLiteral(" was lost") +
                            ofTheBout + QStringLiteral("."));
    StartListener();
    core_.Emit();
}

// --- presence ---

void LinkController::Beacon() {
    const LinkState& s = core_.State();
    // A competition begun here since the strip offered itself is its own: no master may take
    // it over.
    if (s.Available && serving_.HasCompetitionOfItsOwn()) Withdraw();
    // A strip whose master is gone serves nobody, though it keeps the bout.
    const bool serving = s.Serving && core_.Wire().CurrentState() == Connection::State::Connected;
    presence_.Broadcast(
        PresenceDatagram(PresenceFormFor(s.Available, serving), core_.Side().StripName(), s.MasterStrip));
    const QStringList gone = strips_.Expire(GetMsTimer());
    if (!gone.isEmpty()) {
        if (gone.contains(core_.Chosen().Partner)) core_.Chosen().Partner = kNoPartner;
        core_.Emit();
    }
}

void LinkController::DatagramArrived(const QByteArray& datagram, const QString& fromAddress) {
    const std::optional<PresenceNotice> notice = ParsePresence(datagram);
    if (!notice) return;
    const bool changed = strips_.Hear(*notice, fromAddress, GetMsTimer(), core_.Side().StripName());
    Choices& c = core_.Chosen();
    if (!strips_.Listed().contains(c.Partner)) c.Partner = kNoPartner;
    if (notice->Available && c.AutoChoice && !core_.State().LinkActive) NearestStrip();
    if (notice->Available) RelinkIfDue(notice->Name, fromAddress);
    if (changed) core_.Emit();
}

}  // namespace kaq::doublestrip
