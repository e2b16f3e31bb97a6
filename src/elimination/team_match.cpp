/*
 * Sets up a team match, holds its relay order and moves it from one bout to the next.
 * ShowTeamRelayBout is the centre: it records a finished bout, carries out waiting substitution
 * reversals, chooses the current bout and fills the sheet and the board for it, or shows the end
 * of the match. A pair text names two members by number; a member's number leads to his box, and
 * the box to his fencer record. Switching the sides or the numbers reverses the pair texts, so the
 * list, TeamSidesSwapped and TeamNumbersSwitched must change together. TeamBout counts from 1,
 * while the list and the records count from 0.
 */
#include "elimination/team_match.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include "board/board_procedures.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/scoreboard_view.h"
#include "engine/status_files.h"
#include "engine/undo_scoresheet.h"
#include "settings/competition_format.h"
#include "sheets/scoreboard_calls.h"
#include "sheets/up_next_lines.h"

// Set-up, the relay order, the two switches and the progression of a team match.
namespace kaq::elimination {
namespace {

const QString kCustomOrderFile = QStringLiteral("CustomTeamOrder.kaq");
const QString kWinners = QStringLiteral("Winners");

QStringList& RelayList() {
    return CompetitionData().Team.RelayOrder;
}

// An index outside the list gives an empty text, so callers may pass bout - 1 for bout 0 or for a
// finished match.
QString ListItem(int index) {
    const QStringList& list = RelayList();
    return index >= 0 && index < list.size() ? list[index] : QString();
}

// A bout recorded level and without priority has neither flag set, so it does not count as
// decided.
bool Decided(const TeamBoutRecord& r) {
    return r.WonA != 0 || r.WonB != 0;
}

void ClearPriority() {
    engine::SetPriority(std::nullopt);
}

// The custom order file of the data folder, whatever the letter case of its name.
QString CustomOrderPath() {
    const QString folder = DataFolderPath();
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (name.compare(kCustomOrderFile, Qt::CaseInsensitive) == 0) return folder + name;
    // Folder and name are joined as they are, so DataFolderPath has to end with a separator. An
    // empty result means there is no custom file.
    return {};
}

}  // namespace

TeamMatch::TeamMatch(Prompter& prompter) : prompter_(prompter) {}

void TeamMatch::AttachView(TeamSheetView* view) {
    view_ = view;
    Mirror();
}

void TeamMatch::ShowAssignment(const QString& referee, const QString& startTime) {
    model_.RefName = referee;
    model_.StartTime = startTime;
    Mirror();
}

void TeamMatch::Mirror() {
    // Without a view the model is still kept up to date, and AttachView mirrors it at once when
    // one arrives.
    if (view_) view_->Mirror();
}

void TeamMatch::Focus(TeamControl control, bool selectText) {
    model_.Focus = control;
    model_.SelectFocusText = selectText;
    // The count makes a repeated request for the same control differ from the last one, so a view
    // can tell that it must set the focus again.
    ++model_.FocusRequest;
}

bool TeamMatch::NineBouts() const {
    return settings::TheFormat().Selected(settings::FormatOption::NineBouts);
}

bool TeamMatch::FenceAll9() const {
    return settings::TheFormat().FenceAll9();
}

// The name in `team`'s box of member `member`; empty for a number that is not the team's.
QString TeamMatch::BoxName(Team team, int member) const {
    const auto box = BoxOfMember(team, member, state_.TeamNumbersSwitched);
    if (!box) return {};
    return team == Team::A ? model_.NameA[*box] : model_.NameB[*box];
}

// The fencers of the current pair on the board, team A's on the right while the sides are not
// swapped. The fencer behind a member's box is shown, so switched numbers show the right people.
void TeamMatch::ShowPairOnBoard() {
    const auto boxA = BoxOfMember(Team::A, state_.TeamAUp, state_.TeamNumbersSwitched);
    const auto boxB = BoxOfMember(Team::B, state_.TeamBUp, state_.TeamNumbersSwitched);
    // 0 stands for no fencer, for a member number that has no box.
    const int a = boxA ? FencerOfBox(Team::A, *boxA) : 0;
    const int b = boxB ? FencerOfBox(Team::B, *boxB) : 0;
    if (state_.TeamSidesSwapped)
        board::ShowFencers(b, a);
    else
        board::ShowFencers(a, b);
}

QStringList TeamMatch::WrittenRelayOrder() {
    // The built-in order is the fallback. A missing custom file is passed over silently, while one
    // that cannot be opened or parsed is reported to the operator.
    QStringList order = BuiltInRelayOrder(false);
    const QString path = CustomOrderPath();
    if (!path.isEmpty()) {
        QFile file(path);
        const auto custom = file.open(QIODevice::ReadOnly) ? ParseCustomTeamOrder(file.readAll()) : std::nullopt;
        if (custom)
            order = *custom;
        else
            prompter_.Tell(QStringLiteral("CustomTeamOrder.kaq does not hold nine pairs of a member of team B (4 to "
                                          "6) and a member of team A (1 to 3); the usual relay order is used."),
                           QStringLiteral("Team Order"));
    }
    return order;
}

QStringList TeamMatch::FreshRelayOrder() {
    QStringList order = WrittenRelayOrder();
    // Either turn reverses the pair texts; both together leave them as written.
    if (state_.TeamSidesSwapped != state_.TeamNumbersSwitched)
        for (QString& pair : order) pair = ReversedPair(pair);
    return order;
}

// Starts the order afresh and wipes the records, the scores and the substitution marks. With the
// link on, the bout number is left alone, because the link assigns it.
void TeamMatch::LoadTeamOrder() {
    RelayList() = FreshRelayOrder();
    CompetitionData().Team.TeamBouts = {};
    state_.TeamAScore = state_.TeamBScore = 0;
    state_.TeamASubstituted = state_.TeamBSubstituted = false;
    if (!Link().On()) Competition().TeamBout = 0;
    Mirror();
}

void TeamMatch::NewMatch() {
    state_.ShownTeamBout = state_.ChosenBout = 0;
    state_.TeamAForfeited = state_.TeamBForfeited = state_.TeamBoutFinished = false;
    reversalPending_ = {};
    // With the link on, the order and the records are kept: TakeImportedTeamMatch puts them into
    // the tables before the sheet is set up.
    if (!Link().On()) LoadTeamOrder();
    SetUpTeamMatch();
}

// Fills the sheet for the match and ends in Activate. The names must be in the model before that,
// because ShowTeamRelayBout takes the current and the next pair from these boxes.
void TeamMatch::SetUpTeamMatch() {
    sheets::ShowResetCaption(QStringLiteral("Next"));
    engine::EnablePeriodOptions(false, false, false);
    const auto& fencers = Competition().Fencers;
    for (int k = 0; k < 4; ++k) {
        // FencerOfBox counts fencers from 1 and the table from 0.
        model_.NameA[k] = fencers[FencerOfBox(Team::A, k) - 1].DisplayName;
        model_.NameB[k] = fencers[FencerOfBox(Team::B, k) - 1].DisplayName;
    }
    settings::CompetitionFormat& format = settings::TheFormat();
    format.SetEnabled(settings::FormatOption::Pool, false);
    format.SetEnabled(settings::FormatOption::DE, false);
    format.SetEnabled(settings::FormatOption::Team, true);
    // A list that does not hold nine bouts cannot be fenced; the records stay as they are.
    if (RelayList().size() != kRelayBouts) RelayList() = FreshRelayOrder();
    model_.Visible = true;
    if (view_) view_->ShowSheet();
    Activate();
}

void TeamMatch::SetUpRestored() {
    // The restored state knows the sides but the sheet's frame does not yet. Switching brings the
    // frame over, and while RestoringStatus is set it leaves the pair texts, the scores and the
    // saved file untouched.
    if (model_.FrameALeft != state_.TeamSidesSwapped) SwitchTeamSides();
    SetUpTeamMatch();
    // The board of a restarted program shows no one yet: the pair that is up goes back on it.
    if (!model_.RoundPair.isEmpty() && Competition().FencerCount > 0) ShowPairOnBoard();
}

// Turns the frame and, outside a restore, everything tied to a side. The frame and the pair texts
// change before ShowTeamRelayBout, which copies the frame into TeamSidesSwapped and reads the
// members from the text: with both turned, the same two members stay up.
void TeamMatch::SwitchTeamSides() {
    const bool restoring = MainModule().RestoringStatus;
    model_.FrameALeft = !model_.FrameALeft;
    if (!restoring)
        for (QString& pair : RelayList()) pair = ReversedPair(pair);
    std::swap(model_.ScoreColourA, model_.ScoreColourB);
    ShowTeamRelayBout(true);
    // The refresh above does not put the pair on the board, so it is shown here on its new sides.
    // RoundPair is empty once the match has ended, and then there is no pair to show.
    if (!model_.RoundPair.isEmpty() && Competition().FencerCount > 0) ShowPairOnBoard();
    if (!restoring) engine::ExchangeSideValues();
    state_.TeamSidesSwapped = model_.FrameALeft;
    if (!restoring) {
        engine::SaveStatus(QStringLiteral("status"));
        engine::RaiseBoutChange({BoutPart::Flags, BoutPart::Lamps, BoutPart::Clock, BoutPart::Progress});
    }
    Mirror();
}

// Names and fencer records are exchanged together, so that a box and the record behind it still
// mean the same person.
void TeamMatch::SwapBoxes(Team team, int a, int b) {
    auto& names = team == Team::A ? model_.NameA : model_.NameB;
    std::swap(names[a], names[b]);
    auto& fencers = Competition().Fencers;
    std::swap(fencers[FencerOfBox(team, a) - 1], fencers[FencerOfBox(team, b) - 1]);
}

// A box still showing its placeholder "Fencer n" shows the number it now carries.
void TeamMatch::RenumberPlaceholders() {
    for (Team team : {Team::A, Team::B}) {
        auto& names = team == Team::A ? model_.NameA : model_.NameB;
        for (int k = 0; k < 3; ++k) {
            QString& text = names[k];
            // Exactly eight characters ending in a digit, as in "Fencer 5": just the digit is
            // replaced, and an entered name keeps its text.
            if (text.size() == 8 && text.startsWith(QStringLiteral("Fencer ")) && text[7].isDigit())
                text[7] = QChar('0' + MemberOfBox(team, k, state_.TeamNumbersSwitched));
        }
    }
}

// Changes which numbers the teams' members carry without changing who is on the strip. The pair
// texts are reversed, and the two current fencers move to the boxes that the reversed text now
// names.
void TeamMatch::SwitchTeamNumbers() {
    const int bout = Competition().TeamBout;
    const bool swapped = state_.TeamSidesSwapped;
    // Read before the list is reversed, since the old numbers are needed to find the boxes where
    // the two fencers stand now.
    const auto before = MembersOfPair(ListItem(bout - 1), swapped);
    const bool wasSwitched = state_.TeamNumbersSwitched;
    for (QString& pair : RelayList()) pair = ReversedPair(pair);
    state_.TeamNumbersSwitched = !wasSwitched;
    model_.RoundPair = ListItem(bout - 1);
    // The current fencers stay the current pair: each moves to the box that carries his number
    // in the new numbering, exchanging places with the member who stood there.
    const auto after = MembersOfPair(model_.RoundPair, swapped);
    if (before && after) {
        for (Team team : {Team::A, Team::B}) {
            const int oldMember = team == Team::A ? before->MemberA : before->MemberB;
            const int newMember = team == Team::A ? after->MemberA : after->MemberB;
            const auto from = BoxOfMember(team, oldMember, wasSwitched);
            const auto to = BoxOfMember(team, newMember, state_.TeamNumbersSwitched);
            // The old box is looked up in the old numbering and the new one in the new numbering;
            // if they are the same, nobody has to move.
            if (from && to && *from != *to) SwapBoxes(team, *from, *to);
        }
        // The member numbers change here, but the names shown as up stay, because they belong to
        // the same two fencers.
        state_.TeamAUp = after->MemberA;
        state_.TeamBUp = after->MemberB;
        RefreshEntryRows();
        // The records behind the boxes moved with them: the board names the same two fencers.
        if (Competition().FencerCount > 0) ShowPairOnBoard();
    }
    RenumberPlaceholders();
    // Index `bout` is the bout after the current one. Its names are looked up again because the
    // boxes may have changed places, and after the last bout there is none.
    if (bout >= 1 && bout < kRelayBouts) {
        if (const auto next = MembersOfPair(ListItem(bout), swapped)) {
            model_.TeamANext = BoxName(Team::A, next->MemberA);
            model_.TeamBNext = BoxName(Team::B, next->MemberB);
        }
    }
    Mirror();
}

// Builds the three counts from the records alone, so it can be repeated at will. In a relay this
// replaces the touches in TeamAScore and TeamBScore with the number of records won.
void TeamMatch::Recount() {
    state_.TeamAScore = state_.TeamBScore = state_.TeamBoutsDecided = 0;
    for (int k = 0; k < kRelayBouts; ++k) {
        const TeamBoutRecord& r = CompetitionData().Team.TeamBouts[k];
        if (r.WonA != 0) ++state_.TeamAScore;
        if (r.WonB != 0) ++state_.TeamBScore;
        if (Decided(r)) ++state_.TeamBoutsDecided;
    }
}

// Writes the bout on the strip into its record. TeamBout must be from 1 to kRelayBouts, which
// ShowTeamRelayBout checks before the call.
void TeamMatch::RecordFinishedBout() {
    const int bout = Competition().TeamBout;
    const auto& b = engine::Bout();
    // Flipped sides are turned back first, because the lines below match left and right to the
    // teams by TeamSidesSwapped alone.
    if (b.SidesFlipped) engine::FlipSides(true);
    const bool swapped = state_.TeamSidesSwapped;
    const int scoreB = swapped ? b.ScoreRight : b.ScoreLeft;
    const int scoreA = swapped ? b.ScoreLeft : b.ScoreRight;
    TeamBoutRecord& r = CompetitionData().Team.TeamBouts[bout - 1];
    r.BoutNumber = static_cast<std::int16_t>(bout);
    // Member numbers are stored from 0: member 4 is kept as 3.
    r.FencerB = static_cast<std::int16_t>(state_.TeamBUp - 1);
    r.FencerA = static_cast<std::int16_t>(state_.TeamAUp - 1);
    r.FencerNameB = model_.TeamBUp;
    r.FencerNameA = model_.TeamAUp;
    r.ScoreB = static_cast<std::int16_t>(scoreB);
    r.ScoreA = static_cast<std::int16_t>(scoreA);
    // In a relay these are the running totals, so the flag marks the team that leads after this
    // relay, not the one that scored more in it.
    if (scoreB > scoreA) r.WonB = -1;
    if (scoreA > scoreB) r.WonA = -1;
    // A level bout goes to the holder of priority. Left with the sides not swapped is team B; left
    // with the sides swapped is team A.
    if (scoreA == scoreB && b.Priority) {
        // The holder's side: team B fences on the left while the sides are not swapped.
        const bool teamBHolds = (*b.Priority == Side::Left) != swapped;
        (teamBHolds ? r.WonB : r.WonA) = -1;
    }
    // Marks the entry as fenced so that SkipBout passes over it. Under the protocol the list keeps
    // its pairs.
    if (!Link().ProtocolOn()) RelayList()[bout - 1] = kFencedPair;
    Recount();
    state_.ChosenBout = 0;
    // With this and the decision at time up forgotten, the next pass through ShowTeamRelayBout
    // does not record the same bout again.
    state_.TeamBoutFinished = false;
    engine::ForgetTimeUp();
    if (NineBouts()) ClearPriority();
}

void TeamMatch::ChooseCurrentBout(bool restoring) {
    int& bout = Competition().TeamBout;
    const auto& records = CompetitionData().Team.TeamBouts;
    if (NineBouts()) {
        // The first undecided bout comes next: with bouts 1 to 3 decided it is bout 4, and with
        // all nine decided it is 10, the end of the match.
        int first = 0;
        while (first < kRelayBouts && Decided(records[first])) ++first;
        if (!restoring) {
            bout = first + 1;
            engine::StopNextFlasher();
        }
        const int chosen = state_.ChosenBout;
        // The operator's choice goes before that order, but not for a bout already decided.
        if (chosen >= 1 && chosen <= kRelayBouts && !Decided(records[chosen - 1])) bout = chosen;
        return;
    }
    if (!restoring) {
        // From relay 3 the match goes to relay 4. An assigned number equal to TeamBout holds the
        // step back, so a relay just assigned is not passed over. At the start 0 < 0 fails as
        // well, and ShowTeamRelayBout turns the 0 into 1. Under the protocol only the step from 9
        // to 10 is made here, since the other relays are assigned.
        if ((!Link().ProtocolOn() || bout == 9) && state_.AssignedTeamBout < bout && bout < kMostTeamBout) ++bout;
        engine::StopNextFlasher();
    }
    // Also on a restore: the server is brought back to the relay the strip took up again.
    if (Link().On() && !Link().ProtocolOn() && !Link().SteppingTheServer() && bout < 10 && bout >= 1 &&
        bout <= static_cast<int>(CompetitionData().CyranoMatches.size()))
        Link().SyncToMatch(bout - 1);
}

void TeamMatch::ShowNextBoxes() {
    const int bout = Competition().TeamBout;
    // "Winners" in a box means the match is over and no pair follows.
    if (model_.TeamAUp != kWinners && model_.TeamBUp != kWinners && bout < kRelayBouts) {
        if (const auto next = MembersOfPair(ListItem(bout), state_.TeamSidesSwapped)) {
            model_.TeamANext = BoxName(Team::A, next->MemberA);
            model_.TeamBNext = BoxName(Team::B, next->MemberB);
        }
    }
    if (bout == kRelayBouts) model_.TeamANext.clear(), model_.TeamBNext.clear();
}

// Empties the pair, names the winning team in its box and offers Make Final. A forfeit goes before
// the score: if team B alone forfeits at 45 to 40 in its favour, "Winners" stands with team A. A
// level score goes to the holder of priority.
void TeamMatch::ShowEndOfMatch() {
    model_.FinalizeEnabled = true;
    model_.RoundPair.clear();
    model_.Round.clear();
    board::ShowTeamRound(QString());
    model_.TeamAUp.clear();
    model_.TeamBUp.clear();
    state_.TeamAUp = state_.TeamBUp = 0;
    state_.TeamBoutsDecided = 0;
    board::ShowFencers(0, 0);
    // Read from the boxes and not from state_: in a relay, recording the last bout has replaced
    // the state's touches with a count of records won.
    const int a = model_.TeamAScore.toInt();
    const int b = model_.TeamBScore.toInt();
    const auto& priority = engine::Bout().Priority;
    if ((b > a && !state_.TeamBForfeited) || state_.TeamAForfeited) {
        model_.TeamBUp = kWinners;
    } else if ((a > b && !state_.TeamAForfeited) || state_.TeamBForfeited) {
        model_.TeamAUp = kWinners;
    } else if (priority) {
        const bool teamBHolds = (*priority == Side::Left) != state_.TeamSidesSwapped;
        (teamBHolds ? model_.TeamBUp : model_.TeamAUp) = kWinners;
    }
    engine::StopNextFlasher();
    Focus(TeamControl::Finalize);
    // Cleared after the winner is named, because a level match is decided by it.
    ClearPriority();
    engine::RaiseBoutChange({BoutPart::Progress});
}

// Moves the match on and shows the result. With refreshOnly, or during a restore, it neither
// records a bout nor steps to the next. A full call steps a relay on, so use the refresh where the
// sheet just has to be drawn again.
void TeamMatch::ShowTeamRelayBout(bool refreshOnly) {
    int& bout = Competition().TeamBout;
    const bool restoring = refreshOnly || MainModule().RestoringStatus;
    if (bout < 0) bout = 0;
    if (state_.TeamBoutFinished && bout >= 1 && bout <= kRelayBouts && !restoring &&
        !engine::UndoScoresheet().UndoPending)
        RecordFinishedBout();
    // After the recording, so that the record still names the substitute who fenced, and before
    // the next pair is looked up, so that it shows the member who returns.
    for (Team team : {Team::A, Team::B}) {
        bool& pending = reversalPending_[team == Team::A ? 0 : 1];
        if (!pending) continue;
        pending = false;
        Substitute(team);
    }
    ChooseCurrentBout(restoring);

    model_.ListIndex = -1;
    state_.TeamSidesSwapped = model_.FrameALeft;
    if (bout == 0) bout = 1;
    model_.RoundPair = ListItem(bout - 1);
    model_.Round = QString::number(bout);
    ShowNextBoxes();

    if (NineBouts()) {
        // Five bouts won end the match early, say at 5 to 2, unless all nine are to be fenced.
        // Bout 10 leads to the end of the match below.
        if ((state_.TeamAScore >= 5 || state_.TeamBScore >= 5) && !FenceAll9()) {
            bout = 10;
            model_.FinalizeEnabled = true;
        }
        model_.TeamBScore = QString::number(state_.TeamBScore);
        model_.TeamAScore = QString::number(state_.TeamAScore);
        engine::SetMatchScores(state_.TeamSidesSwapped ? state_.TeamAScore : state_.TeamBScore,
                               state_.TeamSidesSwapped ? state_.TeamBScore : state_.TeamAScore);
    }

    if (state_.TeamBoutsDecided < kRelayBouts && bout < 10) {
        // Scores go to zero only on a change of bout, so drawing the current bout again does not
        // wipe its touches. A relay keeps them, because its score runs on through the match.
        if (NineBouts() && bout != state_.ShownTeamBout) {
            engine::SetScores(0, 0);
            engine::RaiseBoutChange({BoutPart::Flags});
        }
        model_.Round = QString::number(bout);
        board::ShowTeamRound(model_.Round);
        const auto members = MembersOfPair(model_.RoundPair, state_.TeamSidesSwapped);
        state_.TeamBUp = members ? members->MemberB : 0;
        state_.TeamAUp = members ? members->MemberA : 0;
        model_.TeamBUp = BoxName(Team::B, state_.TeamBUp);
        model_.TeamAUp = BoxName(Team::A, state_.TeamAUp);
        if (Competition().FencerCount > 0 && bout != state_.ShownTeamBout && !refreshOnly) ShowPairOnBoard();
        Focus(TeamControl::Done);
    } else {
        ShowEndOfMatch();
    }
    engine::RaiseBoutChange({BoutPart::Flags});
    // Set after the comparisons above, which need the bout shown before.
    state_.ShownTeamBout = bout;
    if (!refreshOnly) engine::SaveStatus(QStringLiteral("status"));
    Mirror();
}

void TeamMatch::WaitForNextRelay() {
    // The protocol assigns the relays up to the ninth, so there is nothing to wait for after that
    // one.
    if (Link().ProtocolOn() && Competition().TeamBout < 9) Link().AwaitAssignment(false);
}

void TeamMatch::ShowSheetForRelay() {
    if (Competition().TeamBout > 10) {
        model_.FinalizeEnabled = true;
        Mirror();
    } else {
        model_.Visible = true;
        if (view_) view_->ShowSheet();
        Focus(TeamControl::Done);
        // The reset that asked for the sheet still has to reverse a one-bout substitution on the
        // pairing just fenced: the activation moves the match on once it has returned.
        if (!activationQueued_) {
            activationQueued_ = true;
            // The sheet may be hidden before the timer fires, hence the test for Visible. With
            // context_ as receiver, Qt drops the call if that object has been destroyed.
            QTimer::singleShot(0, &context_, [this] {
                activationQueued_ = false;
                if (model_.Visible) Activate();
            });
        }
        Mirror();
    }
    engine::RaiseBoutChange({BoutPart::Names, BoutPart::Flags, BoutPart::Lamps, BoutPart::Clock});
}

void TeamMatch::ReverseSubstitution(Team team) {
    // While an activation is queued, the bout just fenced is not recorded yet. The reversal waits,
    // and ShowTeamRelayBout carries it out after the recording; otherwise it is done at once.
    if (activationQueued_)
        reversalPending_[team == Team::A ? 0 : 1] = true;
    else
        Substitute(team);
}

void TeamMatch::Hide() {
    // A queued activation finds this false and does nothing.
    model_.Visible = false;
    if (view_) view_->HideSheet();
    Mirror();
}

UpNextLines TeamMatch::UpNext() const {
    // Team A is on the left while the sides are swapped, else team B.
    QString next = state_.TeamSidesSwapped ? sheets::UpNextPair(model_.TeamANext, model_.TeamBNext)
                                           : sheets::UpNextPair(model_.TeamBNext, model_.TeamANext);
    // Both names are empty once the ninth bout is up, as ShowNextBoxes clears them, and the notice
    // takes their place.
    if (next == sheets::EmptyUpNextPair()) next = sheets::NoMoreBoutsNotice();
    return {next, std::nullopt};
}

void TeamMatch::ShowCorrectedName(int fencer) {
    if (fencer < 1 || fencer > 8) return;
    const QString name = Competition().Fencers[fencer - 1].DisplayName;
    for (Team team : {Team::A, Team::B}) {
        auto& names = team == Team::A ? model_.NameA : model_.NameB;
        for (int box = 0; box < 4; ++box) {
            if (FencerOfBox(team, box) != fencer) continue;
            // The shown boxes hold names and no numbers, so they are found by the old name. That
            // works only before names[box] is overwritten below.
            for (QString* shown : {&model_.TeamAUp, &model_.TeamBUp, &model_.TeamANext, &model_.TeamBNext})
                if (*shown == names[box] && !shown->isEmpty()) *shown = name;
            names[box] = name;
        }
    }
    Mirror();
}

void TeamMatch::Clear() {
    Hide();
    // State and model go back to their defaults before LoadTeamOrder, which turns the written
    // order by the two switch flags in state_. Old flags could leave the new list reversed.
    state_ = TeamState{};
    reversalPending_ = {};
    model_ = TeamSheetModel{};
    LoadTeamOrder();
}

}  // namespace kaq::elimination
