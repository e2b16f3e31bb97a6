// Every datagram of the tournament software: the watchdogs, the FencingTime connection, the
// acceptance, and the dispatch by link state and command.
#include <QStringBuilder>

#include "competition/competition_state.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/protocol_time.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/bout_data.h"
#include "engine/start_up.h"
#include "engine/status_files.h"
#include "link/cyrano_link.h"
#include "link/cyrano_message.h"
#include "link/interrupted_walk.h"
#include "link/key_pad.h"
#include "link/recorded_end.h"
#include "settings/config_screen.h"
#include "settings/strip_numbering.h"

namespace kaq::link {
namespace {

settings::ConfigScreen& Screen() {
    return settings::TheConfigScreen();
}

bool Is(const QString& command, const char* name) {
    return command == QLatin1String(name);
}

// A team match on the strip with relays still to fence: between relays the strip waits for the
// server to name the next one, also after a restart, and never steps the server on itself.
bool RelaysToFence() {
    const auto& c = Competition();
    if (c.CompetitionMode != CompetitionMode::Team || c.FencerCount <= 0 || c.TeamBout < 1 || c.TeamBout > 9)
        return false;
    return c.TeamBout < 9 || !LastRelayDecided();
}

}  // namespace

void CyranoLink::OnDatagram(const QByteArray& datagram, const QString& sender) {
    const OwnChanges own(*this);
    if (!d_.CyranoOn) {
        ++d_.Traffic.LinkOff;
        return;
    }
    if (!d_.ServerHost.isEmpty() && sender != d_.ServerHost) {
        ++d_.Traffic.Foreign;
        emit trafficChanged();
        return;
    }
    if (ftWaiting_) {
        queued_.emplace_back(datagram, sender);
        return;
    }
    // The FencingTime host is the sender; the datagram waits (with any that follow) until the
    // connection is up or has failed, without holding up the loop.
    if (d_.FTLinkEnabled && !sender.isEmpty() && !fencingTime_.Connected()) {
        d_.FTHost = sender;
        ftWaiting_ = true;
        queued_.emplace_back(datagram, sender);
        ftConnect_.start(kFencingTimeConnectMs);
        fencingTime_.Close();
        fencingTime_.Connect(sender, kFencingTimePort);
        return;
    }
    Process(datagram, sender);
}

void CyranoLink::OnOwnEcho() {
    ++d_.Traffic.Foreign;
    emit trafficChanged();
}

void CyranoLink::FencingTimeConnectionChanged() {
    settings::ConfigScreen& s = Screen();
    const bool was = s.KeyPadEnabled;
    s.ShowKeyPadButton(fencingTime_.Connected());
    if (s.KeyPadEnabled != was) emit s.changed();
}

void CyranoLink::FencingTimeSettled() {
    FencingTimeConnectionChanged();
    if (!ftWaiting_) return;
    ftWaiting_ = false;
    ftConnect_.stop();
    if (!fencingTime_.Connected()) {
        fencingTime_.Close();
        d_.FTLinkEnabled = false;
    }
    const OwnChanges own(*this);
    while (!queued_.empty() && !ftWaiting_) {
        const auto [datagram, sender] = queued_.front();
        queued_.pop_front();
        if (!d_.CyranoOn) continue;
        if (!d_.ServerHost.isEmpty() && sender != d_.ServerHost) {
            ++d_.Traffic.Foreign;
            continue;
        }
        Process(datagram, sender);
    }
    emit trafficChanged();
}

void CyranoLink::Process(const QByteArray& datagram, const QString& sender) {
    settings::ConfigScreen& s = Screen();
    s.CyranoActiveCaption = s.CyranoActiveCaption == QLatin1String("x") ? QStringLiteral("+") : QStringLiteral("x");
    d_.FTHost = sender;
    if (!fencingTime_.Connected()) d_.FTLinkEnabled = false;
    lostComm_.start(ProtocolMs(kLostCommMs));
    s.CyranoActiveColour = kGreen;
    timer1_.start(ProtocolMs(kSilentOffMs));
    if (d_.CyranoState == LinkState::Off) {
        // A silence in the middle of a bout does not end it: the bout on the strip is reported
        // again, its end included, as before the server fell silent.
        d_.CyranoState = beforeOff_;
        s.LinkLamp = d_.CyranoState == LinkState::Waiting ? kYellow : kRed;
    }
    emit s.changed();

    if (!lastRead_ || lastRead_->Datagram != datagram)
        lastRead_ = Reading{QByteArray(datagram.constData(), datagram.size()), AcceptDatagram(datagram)};
    const Accepted& a = lastRead_->Read;
    switch (a.Why) {
    case Refusal::None: break;
    case Refusal::NotEfp1: ++d_.Traffic.NotEfp1; break;
    case Refusal::NoSections: ++d_.Traffic.NoSections; break;
    case Refusal::TooLong: ++d_.Traffic.TooLong; break;
    }
    if (!a.Record) {
        emit trafficChanged();
        return;
    }
    d_.SendTo = sender;
    // An answer to the end owed comes after it went (taking the server sends it only now), and
    // names that bout's match if it names one: a late ACK of an earlier end answers no later one.
    const std::optional<CyranoRecord>& owed = owedEnd_.Waits();
    const bool endWent = owed && endGone_ && AnswersEndOf(*a.Record, *owed);
    if (d_.ServerHost.isEmpty()) TakeServer(sender);
    ++d_.Traffic.Taken;
    // Shared with the reading, not copied: the datagram may run to many kilobytes, and the
    // monitor decodes it only when it shows it.
    d_.FromFT = lastRead_->Datagram;
    emit trafficChanged();
    d_.CyranoReceived = *a.Record;
    d_.CyranoMatch = d_.CyranoReceived;

    const QString command = Field(d_.CyranoReceived, H::Command);
    // A waiting message is released by its own answer, whatever the link state.
    if ((Is(command, "ACK") || Is(command, "NAK")) && endWent) owedEnd_.Forget();
    if (Is(command, "DISP")) step_.Forget();
    Dispatch(command);
    if (Is(command, "DISP")) beginSent_ = false;
    // What a restart takes up changed (an end answered, the strip gone back to waiting): the status
    // keeps it now. A walk under way saves the strip once it has the assignment whole.
    SaveIfKeptChanged();
}

void CyranoLink::Dispatch(const QString& command) {
    const LinkState state = d_.CyranoState;
    const bool backAnswered = Is(command, "DISP") && std::exchange(backSent_, false);
    if (state == LinkState::Off) return;
    if (state == LinkState::Waiting) {
        if (Is(command, "HELLO")) WaitingHello();
        // The bout a Back took back, shown again: still the bout on the strip.
        const bool takenBack =
            backAnswered && d_.CyranoCollectState == CollectStep::Active && SameBout(d_.CyranoMatch, d_.CyranoDisp);
        if (Is(command, "DISP")) takenBack ? ActiveAnswer(command) : AssignmentCheck();
        return;
    }
    if (state == LinkState::Sync) {
        SyncAnswer(command);
        return;
    }
    ActiveAnswer(command);
}

void CyranoLink::WaitingHello() {
    settings::ConfigScreen& s = Screen();
    s.LinkLamp = kYellow;
    // The server's piste names the strip; an empty one, or a number below 1, never does.
    const QString piste = Field(d_.CyranoMatch, H::Piste).toUpper();
    const std::optional<int> asNumber = StripNameAsNumber(piste);
    if (!piste.trimmed().isEmpty() && !(asNumber && *asNumber < 1) && s.StripText() != piste) {
        QString name = piste;
        const int number = settings::StripNameToNumber(name, engine::StartUpFiles().StripNames);
        s.CommitStrip(number > 1023 ? QString::number(number) : piste);
    }
    const QString competition = Field(d_.CyranoMatch, H::Competition);
    s.AssignedVisible = true;
    if (!competition.isEmpty()) {
        s.AssignedText = QStringLiteral("Competition ") + competition;
        const bool deSheetUp =
            Competition().CompetitionMode == CompetitionMode::DirectElimination && Sheets().AnySheetVisible();
        if (fencingTime_.Connected() && !deSheetUp && !d_.AssignmentLoaded) PopUpKeyPad();
    } else {
        s.AssignedText = QStringLiteral("Not Assigned");
        s.CyranoBeginEnabled = true;
        d_.AssignmentLoaded = false;
    }
    AnswerWithInfo();
    d_.AssignmentReady = !competition.isEmpty();
    emit s.changed();
    if (!d_.AssignmentReady) return;
    // A walk of this competition stopped halfway is taken up again from its assignment: the
    // Begin's NEXT would move the server on from where the walk left it.
    const std::optional<CyranoRecord> walk = d_.CyranoProtocolOn ? std::nullopt : InterruptedWalkAssignment();
    if (walk && Field(*walk, H::Competition) == competition) {
        d_.CyranoMatch = *walk;
        AssignmentCheck();
    } else if (s.AutoBegin && !RelaysToFence()) {
        Begin();
    }
}

// The DE bout key pad comes up by itself while the clock is halted, unless the operator closed it
// without a number.
void CyranoLink::PopUpKeyPad() {
    if (KeyPad().Cancelled || !engine::Clock().ClockHalted || Link().KeyPadVisible()) return;
    Link().ShowKeyPad();
}

void CyranoLink::AssignmentCheck() {
    settings::ConfigScreen& s = Screen();
    // A DISP of the match of a walk stopped halfway: the walk's assignment is taken up, not the
    // match where the walk left the server.
    const std::optional<CyranoRecord> walk = d_.CyranoProtocolOn ? std::nullopt : InterruptedWalkAssignment();
    walkResumed_ = walk && SamePoolOrTableau(*walk, d_.CyranoMatch);
    if (walkResumed_) d_.CyranoMatch = *walk;
    walkAnswersBegin_ = beginSent_ && !walkResumed_;
    const CyranoRecord& m = d_.CyranoMatch;
    d_.CyranoDisp = m;
    const QString competition = Field(m, H::Competition);
    const QString phase = Field(m, H::Phase);
    const QString poolTableau = Field(m, H::PoolTableau);
    AssignmentValues& a = d_.Assignment;
    a.EventID = competition;
    a.Phase = phase;
    a.PoolTableau = poolTableau.left(1);
    a.PoolNumber = poolTableau.mid(1);
    a.Type = Field(m, H::Type);

    const bool connected = fencingTime_.Connected();
    bool ready =
        !competition.isEmpty() && !poolTableau.isEmpty() && poolTableau != QLatin1String("X") && !a.Type.isEmpty();
    if (poolTableau == QLatin1String("X")) s.ShowKeyPadButton(connected);
    const QString key = competition % phase % poolTableau;
    if (key != d_.LastAssignmentKey) d_.AssignedBoutComplete = false;
    if (poolTableau.isEmpty() && Field(m, H::Match).isEmpty() && !phase.isEmpty() && d_.CyranoProtocolOn)
        d_.AssignedBoutComplete = true;
    if (d_.AssignedBoutComplete) ready = false;
    if (d_.CyranoFencerIds[0] == Field(m.LeftFencer, F::Id) && d_.CyranoFencerIds[1] == Field(m.RightFencer, F::Id))
        ready = false;
    if (a.PoolTableau == QLatin1String("T") && !d_.AssignmentLoaded && d_.FTLinkEnabled) PopUpKeyPad();
    d_.AssignmentReady = ready;

    if (!ready) {
        if (d_.AssignedBoutComplete) s.AssignedText = QStringLiteral("All Bouts Complete");
        WaitAgain();
        d_.AssignmentLoaded = false;
        if (poolTableau == QLatin1String("X") && connected) PopUpKeyPad();
        d_.LastAssignmentKey = key;
        emit s.changed();
        return;
    }
    if (d_.AssignmentLoaded) {
        if (a.Type != QLatin1String("I")) return;
        if (a.PoolTableau == QLatin1String("P")) {
            const int bout = competition::Counts().CurrentPoolBout;
            const auto& matches = CompetitionData().CyranoMatches;
            if (bout > 0 && bout - 1 < static_cast<int>(matches.size()) - 1)
                SyncCyranoMatch(d_.CyranoMatch, Field(matches[bout - 1], H::Match));
            return;
        }
        if (a.PoolTableau == QLatin1String("T")) {
            s.ShowKeyPadButton(connected);
            emit s.changed();
            return;
        }
    }
    if (a.PoolTableau == QLatin1String("T")) {
        d_.CyranoState = LinkState::Active;
        Field(d_.CyranoMatch, H::State) = engine::Clock().ClockHalted ? QStringLiteral("H") : QStringLiteral("F");
        s.ShowKeyPadButton(connected);
        if (s.KeyPadEnabled) {
            emit s.changed();
            return;
        }
    }
    ftConnect_.stop();
    d_.LastAssignmentKey = key;
    if (connected) {
        const QString request = QStringLiteral("GET /kaq/event/") + a.EventID + QStringLiteral("/round/") + a.Phase +
                                QStringLiteral("/pool/") + a.PoolNumber + QStringLiteral("/ HTTP/1.0\r\nHost: ") +
                                d_.FTHost + QStringLiteral(":50712\r\n\r\n");
        fencingTime_.Send(request.toLatin1());
        return;
    }
    // Under the Cyrano protocol each bout the server shows is the strip's next one, also after a
    // pool or DE bout the strip fenced before: the server keeps the competition, not the strip.
    if (d_.CyranoProtocolOn) {
        d_.CyranoCollectState = CollectStep::Single;
        GetSingleCyrano(std::nullopt);
        return;
    }
    const CompetitionMode mode = Competition().CompetitionMode;
    if (mode != CompetitionMode::SingleBout && mode != CompetitionMode::Team) return;
    d_.CyranoCollectState = CollectStep::Init;
    GetAllCyranoData();
}

// Back to waiting for an assignment, the lamp yellow; no walk is under way.
void CyranoLink::WaitAgain() {
    ForgetWalkAssignment();
    SendHeldInfo();
    d_.CyranoState = LinkState::Waiting;
    Field(d_.CyranoMatch, H::State) = LinkStateText(LinkState::Waiting);
    SetLamp(kYellow);
}

void CyranoLink::SyncAnswer(const QString& command) {
    settings::ConfigScreen& s = Screen();
    SetLamp(kRed);
    // The match the server shows now: the next step goes from there, not from an earlier DISP.
    if (Is(command, "DISP")) d_.CyranoDisp = d_.CyranoReceived;
    const auto& matches = CompetitionData().CyranoMatches;
    const int size = static_cast<int>(matches.size());
    const CompetitionMode mode = Competition().CompetitionMode;
    if (mode == CompetitionMode::Pool) {
        if (Is(command, "DISP")) {
            const int bout = d_.DSCyranoPending ? d_.DSCyranoBout : competition::Counts().CurrentPoolBout;
            if (bout > 0 && bout <= size) SyncCyranoMatch(d_.CyranoReceived, Field(matches[bout - 1], H::Match));
        } else if (Is(command, "ACK")) {
            d_.Lists.Acked.append(d_.Lists.LastEnded() + QStringLiteral("  Ack'd"));
            s.StopAutoEndTimer();
        } else if (Is(command, "NAK")) {
            d_.Lists.Naked.append(d_.Lists.LastEnded() + QStringLiteral(" NAK'd!"));
            s.StopAutoEndTimer();
            WriteCyranoEndLog();
        }
    } else if (mode == CompetitionMode::Team && Is(command, "DISP")) {
        const int bout = Competition().TeamBout;
        if (bout > 0 && bout <= size) SyncCyranoMatch(d_.CyranoReceived, Field(matches[bout - 1], H::Round));
    }
    // The server stands at the bout on the strip: a restart takes the link up from there, and
    // does not step the server again from a match it has left.
    if (d_.CyranoState == LinkState::Active) engine::SaveStatus(QStringLiteral("status"));
}

void CyranoLink::ActiveAnswer(const QString& command) {
    settings::ConfigScreen& s = Screen();
    SetLamp(kRed);
    if (Is(command, "HELLO")) {
        AnswerWithInfo();
        d_.AssignmentReady = !Field(d_.CyranoMatch, H::Competition).isEmpty();
        if (!d_.AssignmentReady) WaitAgain();
    } else if (Is(command, "DISP")) {
        const CyranoRecord onStrip = d_.CyranoDisp;
        d_.CyranoDisp = d_.CyranoMatch;
        if (d_.CyranoProtocolOn)
            GetSingleCyrano(onStrip);
        else
            GetAllCyranoData();
    } else if (Is(command, "ACK")) {
        d_.Lists.Acked.append(d_.Lists.LastEnded() + QStringLiteral(" Ack'd"));
        s.StopAutoEndTimer();
        // An ACK that comes once the server has shown another bout is late: that bout is on the
        // board, and the sheet stays down over it.
        if (ended_ && AnswersEndOf(d_.CyranoReceived, *ended_) &&
            (!d_.CyranoProtocolOn || SameBout(d_.CyranoDisp, *ended_)))
            Sheets().AnswerEndAcknowledged();
    } else if (Is(command, "NAK")) {
        d_.Lists.Naked.append(d_.Lists.LastEnded() + QStringLiteral(" NAK'd!!!"));
        WriteCyranoEndLog();
    }
}

}  // namespace kaq::link
