#include "elimination/team_mode_sheet.h"

#include <QCoreApplication>

#include "core/flush_keys.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/bout_reset.h"
#include "engine/scoreboard_view.h"

namespace kaq::elimination {

TeamModeSheet::TeamModeSheet() : match_(prompter_) {}

TeamModeSheet::~TeamModeSheet() {
    // A window still up once the application has gone is left to the system.
    if (QCoreApplication::instance()) delete window_.data();
}

void TeamModeSheet::Preload() {
    if (!window_) window_ = new TeamSheetWindow(match_);
}

void TeamModeSheet::Unload() {
    delete window_.data();
}

void TeamModeSheet::SetUpNew() {
    Preload();
    match_.NewMatch();
}

std::optional<competition::RecordedResult> TeamModeSheet::ResultOf(const competition::RecordedTables& tables,
                                                                   int match) const {
    if (match < 0 || match >= kRelayBouts) return std::nullopt;
    const TeamBoutRecord& r = tables.Team.TeamBouts[static_cast<std::size_t>(match)];
    if (r.BoutNumber != match + 1 && r.WonA == 0 && r.WonB == 0) return std::nullopt;
    const competition::RecordedResult a{
        tables.IdOf(r.FencerA + 1), tables.IdOf(r.FencerB + 1), r.ScoreA, r.ScoreB, r.WonA != 0, r.WonB != 0};
    if (!tables.TeamSidesSwapped) return a;
    return competition::RecordedResult{a.LeftId, a.RightId, a.LeftScore, a.RightScore, a.LeftWon, a.RightWon};
}

void TeamModeSheet::TakeRestoredTables(const StatusFileContent& content) {
    const StatusRecord& s = SavedStatus();
    TeamData& team = CompetitionData().Team;
    team.TeamBouts = content.Team.TeamBouts;
    // Reserved1 holds whether the team numbers were switched.
    team.RelayOrder =
        RebuildRelayOrder(content.Team.RelayOrder, s.TeamSidesSwapped != (s.Reserved1 != 0), s.CyranoProtocolOn);
}

bool TeamModeSheet::Begun() {
    return Competition().TeamBout > 1;
}

BoutFormat TeamModeSheet::BoutFormatUnder(const FormatOptions& format) {
    return TeamBoutFormat(format);
}

BoutFormat TeamBoutFormat(const FormatOptions& format) {
    // Each bout of a team match is one round, with no break, no rest and no period to choose; the
    // match goes on from its sheet, not by the automatic end. Only a relay's referee gives P-cards.
    const ClockRules clock{.BoutIsOneRound = true};
    if (format.Team == TeamFormat::Relay) return {BoutType::TeamRelay, true, clock};
    return {BoutType::TeamNineBouts, false, clock};
}

void TeamModeSheet::SetUpRestored() {
    Preload();
    match_.SetUpRestored();
}

void TeamModeSheet::Show() {
    Preload();
    match_.ShowSheetForRelay();
}

// Showing the sheet never touches the link (a relay's end alone makes it wait), so the relay the
// link has just put on the strip is shown as any other.
void TeamModeSheet::ShowSheetForLinkBout() {
    Show();
}

void TeamModeSheet::AnswerEndAcknowledged() {
    if (Competition().TeamBout < 10) Show();
}

void TeamModeSheet::ShowAssignment(const QString& referee, const QString& startTime, const QString&) {
    match_.ShowAssignment(referee, startTime);
}

void TeamModeSheet::Hide() {
    match_.Hide();
}

bool TeamModeSheet::Visible() {
    return match_.Visible();
}

SheetWindows TeamModeSheet::WindowsToRaise() {
    return {{window_}};
}

// A team bout is recorded by the sheet's activation: completing one brings the sheet up.
void TeamModeSheet::CompleteBout() {
    Show();
}

// The next relay bout: the scores run on, the rest starts afresh.
void TeamModeSheet::MoveBoardOn() {
    engine::StartRelayBout();
}

// The board is already on the next relay bout.
void TeamModeSheet::AnswerBoutReset(competition::LinkAtReset link) {
    using competition::LinkAtReset;
    if (link == LinkAtReset::Told) {
        if (Link().ProtocolOn()) engine::View().ShowFencers(0, 0);
        if (Competition().TeamBout < 10) Show();
        match_.WaitForNextRelay();
    } else if (link == LinkAtReset::Off && Competition().FencerCount > 0) {
        Show();
    }
    // The tournament software's protocol keeps its own substitutions.
    if (Link().ProtocolOn()) return;
    const competition::TeamSubstitutions in = Substitutions();
    if (in.TeamA) match_.ReverseSubstitution(Team::A);
    if (in.TeamB) match_.ReverseSubstitution(Team::B);
}

void TeamModeSheet::SkipBout() {
    if (match_.Visible())
        match_.SkipBout();
    else
        FlushKeys();
}

UpNextLines TeamModeSheet::UpNext() {
    return match_.UpNext();
}

int TeamModeSheet::BoutsToGo() {
    return 10 - Competition().TeamBout;
}

void TeamModeSheet::ShowCorrectedName(int fencer) {
    match_.ShowCorrectedName(fencer);
}

void TeamModeSheet::CaptureStatus(StatusRecord& status) {
    match_.CaptureStatus(status);
}

void TeamModeSheet::RestoreStatus(const StatusRecord& status) {
    match_.RestoreStatus(status);
}

void TeamModeSheet::Clear() {
    match_.Clear();
}

void TeamModeSheet::LoadTeamOrder() {
    match_.LoadTeamOrder();
}

void TeamModeSheet::TakeImportedTeamScores(std::optional<int> teamA, std::optional<int> teamB) {
    if (teamA) match_.ScoreTextChanged(Team::A, QString::number(*teamA));
    if (teamB) match_.ScoreTextChanged(Team::B, QString::number(*teamB));
}

competition::RelaySides TeamModeSheet::TeamRelaySides() {
    const TeamState& state = match_.State();
    return {.TeamSidesSwapped = state.TeamSidesSwapped,
            .TeamNumbersSwitched = state.TeamNumbersSwitched,
            .WrittenRelayOrder = match_.WrittenRelayOrder()};
}

competition::TeamSubstitutions TeamModeSheet::Substitutions() const {
    return {.TeamA = match_.State().TeamASubstituted, .TeamB = match_.State().TeamBSubstituted};
}

void RegisterTeamModeSheet() {
    static TeamModeSheet sheet;
    competition::RegisterTeamSheet(&sheet);
}

}  // namespace kaq::elimination
