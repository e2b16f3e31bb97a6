#include "link/link_provider.h"

#include <algorithm>

#include "core/kaq_state.h"
#include "core/status_record.h"
#include "core/status_store.h"
#include "link/cyrano_message.h"
#include "link/cyrano_window.h"
#include "link/interrupted_walk.h"
#include "link/kept_link.h"
#include "link/key_pad.h"
#include "link/match_numbers.h"
#include "settings/config_screen.h"

namespace kaq::link {
namespace {

const std::vector<CyranoRecord>& Matches() {
    return CompetitionData().CyranoMatches;
}

bool InList(int index) {
    return index >= 0 && index < static_cast<int>(Matches().size());
}

CyranoLink* gInstalled = nullptr;

}  // namespace

LinkProvider::LinkProvider(CyranoSocket& socket, FencingTimeSocket& fencingTime)
    : socket_(socket),
      fencingTime_(fencingTime),
      ftClient_(fencingTime),
      requesting_(fencingTime, ftClient_),
      link_(socket, requesting_) {
    ftClient_.SetReplyHandler([this](const QByteArray& reply) { TakeFencingTimeReply(reply); });
}

bool LinkProvider::On() {
    return link_.Data().CyranoOn;
}

bool LinkProvider::ProtocolOn() {
    return link_.Data().CyranoProtocolOn;
}

LinkState LinkProvider::State() {
    return link_.Data().CyranoState;
}

void LinkProvider::ApplyMode() {
    link_.ApplyModeBoxes();
}

void LinkProvider::Begin() {
    link_.Begin();
}

void LinkProvider::SendInfo(char kind) {
    link_.SendCyranoInfo(kind);
}

void LinkProvider::BoutChanged(ChangeSender by, LinkReport report) {
    link_.BoutChanged(by, report);
}

AssignedMatch LinkProvider::Match() {
    const CyranoRecord& m = ReportedMatch(link_.Data());
    return {Field(m, H::Competition), Field(m, H::Phase), Field(m, H::PoolTableau), Field(m, H::Match)};
}

// A match the server already shows won by one of its fencers was fenced elsewhere.
bool LinkProvider::TakeUpMatch(int index) {
    if (!InList(index)) return true;
    const CyranoRecord& m = Matches()[index];
    return Field(m.RightFencer, F::Status) != QLatin1String("V") &&
           Field(m.LeftFencer, F::Status) != QLatin1String("V");
}

QString LinkProvider::PutMatchOnStrip(int index) {
    if (!InList(index)) return {};
    CyranoRecord& m = link_.Data().CyranoMatch;
    m = Matches()[index];
    // A bout put on the strip anew is reported from the board again; one the start brings back as
    // the status kept it is the bout whose end went, if it went.
    if (!MainModule().StartingUp) link_.PutOnStrip(m);
    return RefereeText(m);
}

// A team match's relays share one match number: a relay is named by its round.
void LinkProvider::SyncToMatch(int index) {
    if (!InList(index)) return;
    // A step already on its way (a bout's end asks for the next match) moves the server: its
    // answer, taken while syncing, is compared with the bout on the strip. Another step now would
    // move the server twice.
    if (link_.StepUnanswered()) {
        link_.Data().CyranoState = LinkState::Sync;
        return;
    }
    const bool team = Competition().CompetitionMode == CompetitionMode::Team;
    const QString& match = Field(Matches()[index], team ? H::Round : H::Match);
    const CyranoRecord& shown = link_.Data().CyranoDisp;
    // Under the protocol the server names each bout itself: the strip never steps it, not even back
    // to a bout whose end it took (a sheet set up again after a restart). Its next DISP is the bout.
    if (ProtocolOn() && CompareMatchNumbers(match, Field(shown, team ? H::Round : H::Match)) != 0) return;
    link_.SyncCyranoMatch(shown, match);
}

// With the link off the server is no one's to step: a bout fenced in Local after a link session
// must not move the match pointer of the server last heard.
void LinkProvider::SendNext() {
    if (!On()) return;
    CyranoRecord from = ReportedMatch(link_.Data());
    link_.SendCyranoNext(from);
}

// The bout the sheet took back is on the strip again: its reports come from the board.
void LinkProvider::StepBack() {
    if (!On()) return;
    link_.StepBack(ReportedMatch(link_.Data()));
}

void LinkProvider::AwaitAssignment(bool forgetPair) {
    link_.SendHeldInfo();
    LinkData& d = link_.Data();
    d.CyranoState = LinkState::Waiting;
    Field(d.CyranoMatch, H::State) = LinkStateText(LinkState::Waiting);
    if (forgetPair) d.CyranoFencerIds = {};
    settings::TheConfigScreen().LinkLamp = kYellow;
    emit settings::TheConfigScreen().changed();
}

void LinkProvider::EndAssignment() {
    link_.SendCyranoInfo('F');
    link_.WriteCyranoEndLog();
    AwaitAssignment(false);
}

QString LinkProvider::AssignmentText() {
    return Field(link_.Data().CyranoMatch, H::PoolTableau);
}

QString LinkProvider::TournamentId() {
    return link_.Data().Assignment.TournamentID;
}

QString LinkProvider::EventId() {
    return link_.Data().Assignment.EventID;
}

QString LinkProvider::MatchId() {
    return link_.Data().Assignment.PoolID;
}

bool LinkProvider::FencingTimeConnected() {
    return fencingTime_.Connected();
}

void LinkProvider::ForgetCompletedAssignment() {
    link_.Data().CyranoCompletedAssignment = {};
    link_.Data().FTLinkEnabled = true;
    KeyPad().Cancelled = false;
}

void LinkProvider::CaptureStatus(StatusRecord& s) {
    const LinkData& d = link_.Data();
    s.CyranoOn = d.CyranoOn;
    s.CyranoProtocolOn = d.CyranoProtocolOn;
    s.CyranoStateText = LinkStateText(d.CyranoState);
    s.TournamentID = d.Assignment.TournamentID;
    s.AssignmentEventIDText = d.Assignment.EventID;
    s.PoolID = d.Assignment.PoolID;
    s.FTDEBout = d.Assignment.FTDEBout;
    s.AssignmentLoaded = d.AssignmentLoaded;
    const KeptLink kept = link_.Kept();
    StoreKept(kept, s);
    link_.KeptSaved(kept);
}

void LinkProvider::RestoreStatus(const StatusRecord& s) {
    LinkData& d = link_.Data();
    d.Assignment.TournamentID = s.TournamentID;
    d.Assignment.EventID = s.AssignmentEventIDText;
    d.Assignment.PoolID = s.PoolID;
    d.Assignment.FTDEBout = s.FTDEBout;
    d.AssignmentLoaded = s.AssignmentLoaded;
    const LinkBoxes boxes = LinkBoxesFor(s.CyranoOn, s.CyranoProtocolOn);
    settings::ConfigScreen& screen = settings::TheConfigScreen();
    if (!s.FTDEBout.isEmpty()) screen.AssignedText = s.FTDEBout;
    screen.LocalControl = boxes.chkLocalControl != 0;
    screen.UseCyrano = boxes.chkUseCyrano != 0;
    screen.EnCyrano = boxes.chkEnCyrano != 0;
    link_.ApplyModeBoxes();
    // A status whose record does not read was refused as it was read; a copy kept by another way
    // takes nothing up. Only the start takes the end up: an undo brings back an earlier status,
    // and with it an end the server may have answered since.
    link_.TakeUpKept(ReadKept(s).value_or(KeptLink{}), MainModule().StartingUp, s.CompetitionMode);
}

// The start takes the record up whole (an end goes before its sheet records the bout); an undo
// withdraws what it took back.
void LinkProvider::TablesRestored() {
    if (!MainModule().StartingUp) link_.WithdrawTakenBack();
}

QString LinkProvider::StatusFault(const StatusFileContent& status) {
    return KeptFault(status);
}

void LinkProvider::ShowTrafficMonitor() {
    ShowTrafficWindow(link_);
}

void LinkProvider::WriteEndLog() {
    link_.WriteCyranoEndLog();
}

void LinkProvider::Close() {
    fencingTime_.Close();
    socket_.Close();
}

CyranoLink* InstalledLink() {
    return gInstalled;
}

void InstallLinkProvider() {
    static UdpCyranoSocket socket(kCyranoPort);
    static TcpFencingTimeSocket fencingTime;
    static LinkProvider provider(socket, fencingTime);
    socket.Deliver(&provider.Controller());
    fencingTime.Deliver(&provider.Controller());
    fencingTime.DeliverReplies(&provider.FencingTime());
    socket.Open();
    FollowTraffic(provider.Controller());
    gInstalled = &provider.Controller();
    Provider<TournamentLink>::Install(&provider);
}

}  // namespace kaq::link
