#include "link/cyrano_link.h"

#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/double_strip.h"
#include "core/kaq_state.h"
#include "core/protocol_time.h"
#include "core/status_store.h"
#include "engine/status_files.h"
#include "link/cyrano_message.h"
#include "link/interrupted_walk.h"
#include "link/recorded_end.h"
#include "platform/cp1252.h"
#include "platform/settings_store.h"
#include "platform/untraced.h"
#include "settings/config_screen.h"

namespace kaq::link {
namespace {

// A start-up still under way when the link would speak first: it looks again this much later.
constexpr std::int64_t kStartedUpRetryMs = 100;

settings::ConfigScreen& Screen() {
    return settings::TheConfigScreen();
}

// The link's state as a fresh link has it, made once.
const LinkData& FreshData() {
    static const LinkData fresh = [] {
        LinkData d;
        Field(d.CyranoMatch, H::Protocol) = QStringLiteral("EFP1");
        return d;
    }();
    return fresh;
}

}  // namespace

[[gnu::flatten]] KAQ_UNTRACED LinkData& LinkData::operator=(const LinkData&) = default;

QString FromFTText(const LinkData& d) {
    if (d.Traffic.Taken == 0) return QString();
    return QString::number(d.Traffic.Taken) + QLatin1String(": ") + platform::FromCp1252(d.FromFT);
}

const CyranoRecord& LastNamedMatch(const LinkData& d) {
    return Field(d.CyranoDisp, H::Protocol).isEmpty() ? d.CyranoMatch : d.CyranoDisp;
}

const CyranoRecord& ReportedMatch(const LinkData& d) {
    return Field(d.LastReport, H::Protocol).isEmpty() ? LastNamedMatch(d) : d.LastReport;
}

CyranoLink::CyranoLink(CyranoSocket& socket, FencingTimeSocket& fencingTime)
    : socket_(socket),
      fencingTime_(fencingTime),
      d_(FreshData()),
      wallClock_([] { return QDateTime::currentDateTime(); }),
      owedEnd_(
          ProtocolMs(kResendMs), [this](const CyranoRecord& end) { ResendEnd(end); },
          [this] { socket_.ReadWaiting(); }),
      step_(
          ProtocolMs(kResendMs), [this](const QByteArray& bytes) { Resend(bytes); },
          [this] { socket_.ReadWaiting(); }) {
    connect(&timer1_, &SoftTimer::timeout, this, [this] { SilentTooLong(); });
    connect(&lostComm_, &SoftTimer::timeout, this, [this] { LostComm(); });
    connect(&ftConnect_, &SoftTimer::timeout, this, [this] { FencingTimeSettled(); });
    connect(&afterStart_, &SoftTimer::timeout, this, [this] { StartedUp(); });
    timer1_.start(ProtocolMs(kSilentOffMs));
    lostComm_.start(ProtocolMs(kLostCommFirstMs));
}

void CyranoLink::Reset() {
    d_ = FreshData();
    ftWaiting_ = false;
    walkResumed_ = beginSent_ = walkAnswersBegin_ = backSent_ = false;
    ForgetWalkAssignment();
    infoState_.clear();
    stopwatchTold_.clear();
    answerWanted_ = false;
    ended_.reset();
    endedBefore_.clear();
    endGone_ = false;
    endHost_.clear();
    afterStart_.stop();
    quietServer_.clear();
    keptSaved_ = {};
    beforeOff_ = LinkState::Waiting;
    queued_.clear();
    lastRead_.reset();
    ftConnect_.stop();
    timer1_.start(ProtocolMs(kSilentOffMs));
    lostComm_.start(ProtocolMs(kLostCommFirstMs));
    step_.Forget();
    owedEnd_.Forget();
}

quint16 CyranoLink::ServerPort() {
    bool ok = false;
    const int port = platform::AppSettings()
                         .Get(QStringLiteral("Settings"), QStringLiteral("CyranoServerPort"))
                         .trimmed()
                         .toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? static_cast<quint16>(port) : kCyranoPort;
}

quint16 CyranoLink::SendPort() {
    if (!serverPort_) serverPort_ = ServerPort();
    return *serverPort_;
}

void CyranoLink::SetLamp(unsigned colour) {
    Screen().LinkLamp = colour;
    emit Screen().changed();
}

// The three boxes act as one choice; the screen has settled which is ticked, and the link takes
// that mode. With none ticked (Local unticked by hand) nothing changes.
void CyranoLink::ApplyModeBoxes() {
    settings::ConfigScreen& s = Screen();
    LinkMode mode;
    if (s.EnCyrano)
        mode = LinkMode::Cyrano;
    else if (s.UseCyrano)
        mode = LinkMode::FencingTime;
    else if (s.LocalControl)
        mode = LinkMode::Local;
    else
        return;
    // Another mode hears its server afresh; the same one taken again (an undo's status) keeps it.
    if (mode != d_.Mode) {
        d_.ServerHost.clear();
        d_.FormerServer.clear();
        quietServer_.clear();
    }
    d_.Mode = mode;
    if (mode == LinkMode::Local) {
        serverPort_.reset();
        d_.CyranoState = LinkState::Off;
        d_.CyranoOn = d_.CyranoProtocolOn = false;
        s.LinkLamp = kBlack;
        s.AssignedVisible = false;
        s.CyranoFrameEnabled = false;
        s.SetupFencersEnabled = s.SettingFrameEnabled = s.QuickSetupEnabled = s.ClearAllEnabled = true;
        s.CyranoBeginEnabled = false;
        s.CyranoActiveCaption.clear();
        d_.CyranoFencerIds = {};
        if (Competition().CompetitionMode == CompetitionMode::SingleBout) DoubleStripLink().Offer();
        s.StopAutoEndTimer();
        fencingTime_.Close();
        s.OfferUndo(false);
    } else {
        d_.CyranoOn = true;
        d_.CyranoProtocolOn = mode == LinkMode::Cyrano;
        d_.CyranoState = LinkState::Waiting;
        s.LinkLamp = kYellow;
        s.CyranoFrameEnabled = s.CyranoBeginEnabled = true;
        s.SetupFencersEnabled = s.SettingFrameEnabled = s.QuickSetupEnabled = s.ClearAllEnabled = false;
        // A competition now comes from the tournament software: no master may hand bouts here.
        DoubleStripLink().Withdraw();
    }
    s.ShowKeyPadButton(fencingTime_.Connected());
    emit s.changed();
}

void CyranoLink::Begin() {
    if (!socket_.IsOpen() || !d_.AssignmentReady || d_.AssignedBoutComplete) return;
    Screen().CyranoBeginEnabled = false;
    d_.Lists.Clear();
    CyranoRecord next = d_.CyranoMatch;
    Field(next, H::Command) = QStringLiteral("NEXT");
    SendText(SerializeCyranoMessage(next, 'F'));
    beginSent_ = true;
    emit Screen().changed();
}

// Timer1: 41 s without a datagram puts the link "Off"; it keeps firing while nothing comes.
void CyranoLink::SilentTooLong() {
    timer1_.start(ProtocolMs(kSilentOffMs));
    SetLamp(kBlack);
    if (d_.CyranoState != LinkState::Off) beforeOff_ = d_.CyranoState;
    d_.CyranoState = LinkState::Off;
    // The server fell quiet: the next host heard is the server, an end owed included.
    if (!d_.ServerHost.isEmpty()) quietServer_ = d_.ServerHost;
    d_.ServerHost.clear();
    if (Screen().UseCyrano) Screen().CyranoBeginEnabled = true;
    emit Screen().changed();
    emit trafficChanged();
}

void CyranoLink::TakeServer(const QString& host) {
    d_.ServerHost = host;
    if (!quietServer_.isEmpty() && quietServer_ != host) d_.FormerServer = quietServer_;
    quietServer_.clear();
    if (!owedEnd_.Waiting() || endHost_ == host) return;
    // The end owed is this server's now: kept so before it goes, then sent at once.
    endHost_ = host;
    SaveIfKeptChanged();
    owedEnd_.SendNow();
}

bool CyranoLink::ReportsABout() const {
    const LinkState state = d_.CyranoState == LinkState::Off ? beforeOff_ : d_.CyranoState;
    return d_.CyranoOn && state != LinkState::Waiting && state != LinkState::Off && !Walking(d_.CyranoCollectState);
}

KeptLink CyranoLink::Kept() const {
    KeptLink kept;
    if (const std::optional<CyranoRecord>& owed = owedEnd_.Waits()) kept.EndOwed = AsRecordedOnStrip(*owed, true);
    // The server the link has, or the one that fell quiet while none has spoken since.
    kept.Host = kept.EndOwed ? endHost_ : !d_.ServerHost.isEmpty() ? d_.ServerHost : quietServer_;
    if (ended_) kept.BoutEnded = AsRecordedOnStrip(*ended_, false);
    for (const CyranoRecord& end : endedBefore_) kept.EndedBefore.push_back(AsRecordedOnStrip(end, false));
    // A Back's PREV leaves the strip waiting for its answer with the bout still on it.
    if ((ReportsABout() || backSent_) && !Field(d_.CyranoDisp, H::Protocol).isEmpty()) kept.MatchTold = d_.CyranoDisp;
    return kept;
}

void CyranoLink::TakeUpKept(const KeptLink& kept, bool startingUp, CompetitionMode mode) {
    if (startingUp) {
        ended_ = kept.BoutEnded;
        endedBefore_ = kept.EndedBefore;
        endHost_ = kept.Host;
        endGone_ = false;
        if (kept.EndOwed)
            owedEnd_.Sent(*kept.EndOwed);
        else
            owedEnd_.Forget();
        // The link keeps its server: the end owed and the reports go to it from the start, and until
        // it has been quiet another host is a stranger.
        if (!kept.Host.isEmpty()) d_.ServerHost = d_.SendTo = kept.Host;
        afterStart_.start(0);
    }
    const auto& matches = CompetitionData().CyranoMatches;
    if (!d_.CyranoOn || !kept.MatchTold || mode == CompetitionMode::SingleBout) return;
    // The bout reported is taken up again where it stood: its reports go on, and the server's next
    // DISP of it is the bout on the strip, not a new assignment.
    d_.CyranoState = LinkState::Active;
    d_.CyranoCollectState = CollectStep::Active;
    const int count = static_cast<int>(matches.size());
    d_.CyranoMatchCount = d_.CyranoProtocolOn ? std::min(count, 1) : std::max(count - 1, 0);
    // The sheet coming up names the assignment before the first report fills the match in.
    if (!matches.empty()) d_.CyranoMatch = matches.front();
    d_.CyranoDisp = *kept.MatchTold;
    // The walk a file may still keep ended before this record was saved.
    ForgetWalkAssignment();
}

void CyranoLink::PutOnStrip(const CyranoRecord& match) {
    if (ended_ && SameMatchEitherWay(match, *ended_)) ForgetEndedBout();
    // The match is fenced again, or by other fencers: no end of it went.
    std::erase_if(endedBefore_, [&](const CyranoRecord& end) { return SameMatch(end, match); });
}

void CyranoLink::EndWent(const CyranoRecord& end) {
    if (ended_ && !SameMatch(*ended_, end)) {
        std::erase_if(endedBefore_, [&](const CyranoRecord& e) { return SameMatch(e, *ended_); });
        endedBefore_.push_back(*ended_);
        if (endedBefore_.size() > static_cast<std::size_t>(kMaxLinkEndsBefore))
            endedBefore_.erase(endedBefore_.begin());
    }
    std::erase_if(endedBefore_, [&](const CyranoRecord& e) { return SameMatch(e, end); });
    ended_ = end;
}

std::optional<CyranoRecord> CyranoLink::EndTold(const CyranoRecord& disp) const {
    if (ended_ && SameBout(disp, *ended_)) return AsRecordedOnStrip(*ended_, false);
    for (const CyranoRecord& end : endedBefore_)
        if (SameBout(disp, end)) return AsRecordedOnStrip(end, false);
    return std::nullopt;
}

void CyranoLink::WithdrawTakenBack() {
    if (const std::optional<CyranoRecord>& owed = owedEnd_.Waits(); owed && TakenBackOnStrip(*owed, true)) {
        owedEnd_.Forget();
        endGone_ = false;
    }
    if (ended_ && TakenBackOnStrip(*ended_, false)) ended_.reset();
    std::erase_if(endedBefore_, [](const CyranoRecord& end) { return TakenBackOnStrip(end, false); });
}

QString CyranoLink::EndText(const CyranoRecord& end) const {
    CyranoRecord recorded = AsRecordedOnStrip(end, true);
    return SerializeCyranoMessage(recorded, 'E');
}

void CyranoLink::ResendEnd(const CyranoRecord& end) {
    // Kept as it goes now: once the list holds another competition, it stands as it last went, and
    // so does the bout it tells.
    CyranoRecord going = AsRecordedOnStrip(end, true);
    if (ended_ && SameMatch(*ended_, going)) ended_ = AsRecordedOnStrip(*ended_, false);
    const QString text = SerializeCyranoMessage(going, 'E');
    owedEnd_.Replace(std::move(going));
    if (Resend(platform::ToCp1252(text))) endGone_ = true;
}

void CyranoLink::StartedUp() {
    if (MainModule().StartingUp) {
        afterStart_.start(kStartedUpRetryMs);
        return;
    }
    if (ReportsABout()) SendCyranoInfo('F');
    // An end that went while the strip started (a tableau's bout over on the board, recorded as its
    // sheet came up) waits its interval like any other.
    if (!endGone_) owedEnd_.SendNow();
}

void CyranoLink::SaveIfKeptChanged() {
    if (Walking(d_.CyranoCollectState) || MainModule().StartingUp || Kept() == keptSaved_) return;
    engine::SaveStatus(QStringLiteral("status"));
}

void CyranoLink::LostComm() {
    lostComm_.start(ProtocolMs(kLostCommMs));
    // A port another socket of the machine held when the link bound it (or after an error) is
    // tried again while the server stays silent.
    if (!socket_.IsOpen()) socket_.Open();
    Screen().CyranoActiveColour = kRed;
    emit Screen().changed();
}

bool CyranoLink::SendText(const QString& text) {
    if (d_.SendTo.isEmpty()) return false;
    socket_.Send(platform::ToCp1252(text), d_.SendTo, SendPort());
    return true;
}

bool CyranoLink::Resend(const QByteArray& bytes) {
    if (!d_.CyranoOn || d_.SendTo.isEmpty()) return false;
    socket_.Send(bytes, d_.SendTo, SendPort());
    return true;
}

void CyranoLink::ShowToFT(const QString& text) {
    d_.ToFT = text;
    emit trafficChanged();
}

void CyranoLink::OnSocketError() {
    ++d_.Traffic.SocketErrors;
    socket_.Close();
    const bool bound = socket_.Open();
    SetLamp(bound ? kOrange : kBlack);
    emit trafficChanged();
}

void CyranoLink::WriteCyranoEndLog() {
    if (!Screen().CyranoLog) return;
    WriteEndLogFile(Paths().DataPath, wallClock_(), d_.Lists);
}

void CyranoLink::AppendEnded(const QString& text, const QString& where) {
    d_.Lists.Ended.append(text + where);
}

}  // namespace kaq::link
