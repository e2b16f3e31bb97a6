/*
 * Runs the team sheet while it is up: its activation, the two team score boxes, skipping or
 * choosing a bout, Done, Back and Make Final, and the match's part of the saved status. Activation
 * shows the scores, decides whether the bout on the strip is finished, lets ShowTeamRelayBout move
 * the match on, and then sets what the sheet offers for the bout that results. The methods change
 * model_, state_ and the engine's bout, and Mirror passes the model to the attached view.
 * TeamMaxScore ties them together: the activation works it out, and the score boxes and Done check
 * against it.
 */
#include <QFile>

#include "board/board_procedures.h"
#include "core/board_window.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/flush_keys.h"
#include "core/hand_back.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "core/tournament_link.h"
#include "elimination/team_match.h"
#include "elimination/team_results.h"
#include "engine/bout_actions.h"
#include "engine/bout_change_table.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/scoreboard_view.h"
#include "engine/status_files.h"
#include "engine/time_defaults.h"
#include "engine/undo_scoresheet.h"
#include "settings/competition_format.h"
#include "settings/config_screen.h"
#include "sheets/results_file.h"
#include "sheets/scoreboard_calls.h"

// The team sheet's activation, its score boxes and commands, and what the match saves.
namespace kaq::elimination {
namespace {

// A score box's text as a score: nothing for a text that is not a whole number 0..32767.
std::optional<int> BoxNumber(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    // CaptureStatus stores the team scores in 16 bits, so a larger number could not be saved
    // whole.
    if (!ok || n < 0 || n > 32767) return std::nullopt;
    return n;
}

// The leading digits of a text as a number (0 when it begins with none).
long long LeadingNumber(const QString& text) {
    long long n = 0;
    for (QChar c : text) {
        // Stopping above 1,000,000,000 keeps a long run of digits from overflowing, and such a
        // value is far above a score limit anyway.
        if (!c.isDigit() || n > 1'000'000'000) break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// A touch on either side or a clock moved from its reset time counts as started. The reset time is
// in seconds and the clock in milliseconds: a reset of 180 s compares as 180000 ms.
bool BoutStarted() {
    const auto& bout = engine::Bout();
    const auto& clock = engine::Clock();
    return bout.ScoreLeft != 0 || bout.ScoreRight != 0 || clock.TimeLeftMs != clock.ClockResetSecs * 1000LL;
}

bool UndoFileExists() {
    return QFile::exists(StateFilePath(QStringLiteral("undo")));
}

}  // namespace

// The order matters. ShowMatchScores recounts the decided bouts that DecideBoutFinished needs for
// its limit, and TakeUpRelayBout may change TeamBout, which EnableCommands and FocusScoreOverLimit
// then read. FocusScoreOverLimit follows EnableCommands because the later focus request wins: a
// score to correct goes before Done or Make Final. EndActivation comes late because it clears
// RestoringStatus, which TakeUpRelayBout still reads.
void TeamMatch::Activate() {
    auto& focus = BoardFocus();
    focus.Flags.SheetOpen = true;
    focus.BoardActive = false;
    const bool nine = NineBouts();
    ShowLinkOptions();
    ShowMatchScores(nine);
    model_.ListIndex = -1;
    DecideBoutFinished(nine);
    TakeUpRelayBout();
    EnableCommands(nine);
    FocusScoreOverLimit(nine);
    EndActivation();
    CheckSubEnabled();
    engine::RaiseBoutChange({BoutPart::Progress});
    Mirror();
}

// Under the tournament software's protocol the sides stay and substitutions keep their limit.
void TeamMatch::ShowLinkOptions() {
    model_.SwitchSidesVisible = !Link().ProtocolOn();
    if (Link().ProtocolOn()) {
        model_.NoLimitSubs = false;
        model_.NoLimitEnabled = false;
    } else {
        model_.NoLimitEnabled = true;
    }
}

// The teams' scores: bouts won in best 5 of 9, the running touches of the relay.
void TeamMatch::ShowMatchScores(bool nine) {
    if (nine) {
        Recount();
        ScoreTextChanged(Team::B, QString::number(state_.TeamBScore));
        ScoreTextChanged(Team::A, QString::number(state_.TeamAScore));
        return;
    }
    // In a relay the board carries the running touches of the match, so its sides are the teams'
    // scores: team B's is the left one unless the sides are swapped.
    const auto& b = engine::Bout();
    ScoreTextChanged(Team::B, QString::number(state_.TeamSidesSwapped ? b.ScoreRight : b.ScoreLeft));
    ScoreTextChanged(Team::A, QString::number(state_.TeamSidesSwapped ? b.ScoreLeft : b.ScoreRight));
}

void TeamMatch::DecideBoutFinished(bool nine) {
    const int bout = Competition().TeamBout;
    const auto& b = engine::Bout();
    const auto& clock = engine::Clock();
    const bool scoresDiffer = b.ScoreLeft != b.ScoreRight;
    if (nine) {
        // In best 5 of 9 a bout ends at 5 touches, with a lead while priority is assigned, or by a
        // decision at time up. A level score with priority alone does not finish it here.
        state_.TeamBoutFinished =
            b.ScoreLeft == 5 || b.ScoreRight == 5 || (scoresDiffer && b.Priority) || clock.TimeUpDecided;
        // The limit for a team's score is the number of bouts decided, but at least 1 so that it
        // is not zero before the first.
        state_.TeamMaxScore = state_.TeamBoutsDecided == 0 ? 1 : state_.TeamBoutsDecided;
    } else {
        // Each relay raises the target by 5 touches: relay 4 runs to 20, relay 9 to 45. A relay
        // before the ninth also ends when the clock reports the bout over, even with level scores.
        // From the ninth on, the clock ends it by a lead in the priority minute or by a decision
        // at time up.
        state_.TeamMaxScore = bout == 0 ? 5 : 5 * bout;
        state_.TeamBoutFinished = b.ScoreLeft == state_.TeamMaxScore || b.ScoreRight == state_.TeamMaxScore ||
                                  (bout < 9 && clock.BoutOver) || (scoresDiffer && bout > 8 && clock.PriorityMinute) ||
                                  clock.TimeUpDecided;
    }
}

// A finished bout, a match not begun, a restore or a relay the link named moves the match on.
void TeamMatch::TakeUpRelayBout() {
    // Nothing moves on while FencerCount is 0, the value MakeFinal leaves behind. An unfinished
    // bout on an ordinary activation also returns here, so reopening the sheet does not skip a
    // relay.
    int& bout = Competition().TeamBout;
    const bool restoring = MainModule().RestoringStatus;
    if (!(state_.TeamBoutFinished || bout == 0 || restoring || state_.AssignedTeamBout > 0) ||
        Competition().FencerCount <= 0)
        return;
    // A relay the board still shows over (a restart brought it back before its Reset) is the
    // board's to end: its Reset tells the tournament software, and the sheet records it then.
    if (Link().On() && state_.TeamBoutFinished && engine::Bout().NextFlasherOn && !restoring) return;
    // A restore comes back on the relay it saved, with the link on as without.
    if (!Link().On() && state_.AssignedTeamBout > 0) --bout;
    ShowTeamRelayBout();
    // An assignment is used once; left set, it would bring later activations past the check above
    // although no bout had finished.
    state_.AssignedTeamBout = 0;
}

// What the sheet offers on the relay bout it now shows.
void TeamMatch::EnableCommands(bool nine) {
    const int bout = Competition().TeamBout;
    const auto& clock = engine::Clock();
    // The format can be changed until the first bout is recorded.
    const bool formatFree = bout <= 1;
    settings::TheFormat().SetEnabled(settings::FormatOption::Relay, formatFree);
    settings::TheFormat().SetEnabled(settings::FormatOption::NineBouts, formatFree);

    if (nine) {
        model_.FormatText = QStringLiteral("Best 5 of 9");
        // The order can be changed between bouts but not during one, and in a relay the list and
        // Skip stay off altogether.
        model_.ListEnabled = model_.SkipEnabled = !BoutStarted();
        model_.All9Visible = FenceAll9();
        model_.UndoEnabled = !BoutStarted();
    } else {
        model_.ListEnabled = model_.SkipEnabled = false;
        model_.FormatText = QStringLiteral("Relay");
        model_.All9Visible = false;
        model_.UndoEnabled = clock.TimeLeftMs == clock.ClockResetSecs * 1000LL;
    }
    // Without the undo copy on disk Back would have nothing to load, whatever the clock and the
    // scores allowed above.
    if (!UndoFileExists()) model_.UndoEnabled = false;

    if (bout > 9 && !Link().On()) model_.SubAEnabled = model_.SubBEnabled = false;
    if (bout > 9) {
        model_.FinalizeEnabled = true;
        model_.UndoEnabled = true;
        Focus(TeamControl::Finalize);
    } else {
        model_.FinalizeEnabled = false;
        Focus(TeamControl::Done);
    }
}

// A team score above what the match allows so far takes the focus, to be corrected.
void TeamMatch::FocusScoreOverLimit(bool nine) {
    const int bout = Competition().TeamBout;
    // Worked out again because the match may just have moved on: from relay 3 to relay 4 the limit
    // rises from 15 to 20.
    if (nine)
        state_.TeamMaxScore = bout;
    else
        state_.TeamMaxScore = bout == 0 ? 5 : 5 * bout;
    if (BoxNumber(model_.TeamAScore).value_or(0) > state_.TeamMaxScore) Focus(TeamControl::ScoreA, true);
    if (BoxNumber(model_.TeamBScore).value_or(0) > state_.TeamMaxScore) Focus(TeamControl::ScoreB, true);
}

// A restore ends on the sides it was saved on; any other activation saves the status. A Back's
// undo copy has served.
void TeamMatch::EndActivation() {
    if (MainModule().RestoringStatus) {
        if (SavedStatus().SidesFlipped && !engine::Bout().SidesFlipped) engine::FlipSides(true);
        // ShowTeamRelayBout reads this flag so as not to record the restored bout or step past it,
        // so it is cleared after that call. A restore also skips the save in the other branch.
        MainModule().RestoringStatus = false;
    } else {
        engine::SaveStatus(QStringLiteral("status"));
    }
    auto& undo = engine::UndoScoresheet();
    if (undo.UndoPending) {
        DeleteFileAnyCase(DataFolderPath(), kUndoFile);
        undo.UndoPending = false;
    }
}

// Takes a score for one team, from the sheet or from ShowMatchScores, and brings the box, the
// state and the engine into line. An empty text counts as 0. In best 5 of 9 the scores are bouts
// won and go to the engine as match scores; in a relay they are touches and go to the side on
// which the team fences.
void TeamMatch::ScoreTextChanged(Team team, const QString& typed) {
    const QString text = typed.isEmpty() ? QStringLiteral("0") : typed;
    QString& box = team == Team::A ? model_.TeamAScore : model_.TeamBScore;
    QString& other = team == Team::A ? model_.TeamBScore : model_.TeamAScore;
    int& score = team == Team::A ? state_.TeamAScore : state_.TeamBScore;
    int& otherScore = team == Team::A ? state_.TeamBScore : state_.TeamAScore;
    const bool nine = NineBouts();
    const auto number = BoxNumber(text);
    // The two scores of best 5 of 9 share out the decided bouts, so neither can exceed them: with
    // 4 decided, a typed 5 is refused and the box returns to its last score.
    if (nine && number && *number > state_.TeamBoutsDecided) {
        box = QString::number(score);
        Mirror();
        return;
    }
    if (!number) {
        // Not a score (too long, say): the box keeps what was typed and may not be left.
        box = text;
        Focus(team == Team::A ? TeamControl::ScoreA : TeamControl::ScoreB, true);
        Mirror();
        return;
    }
    // Writing the number back normalises the text, so "07" becomes "7".
    box = QString::number(*number);
    score = *number;
    if (nine) {
        // The other team gets the rest of the decided bouts: with 5 decided, a typed 3 leaves it
        // 2.
        otherScore = state_.TeamBoutsDecided - *number;
        other = QString::number(otherScore);
        // The engine takes the left score first, and that is team B's unless the sides are
        // swapped.
        engine::SetMatchScores((state_.TeamSidesSwapped ? model_.TeamAScore : model_.TeamBScore).toInt(),
                               (state_.TeamSidesSwapped ? model_.TeamBScore : model_.TeamAScore).toInt());
    } else if (*number <= state_.TeamMaxScore) {
        // Team B fences on the left while the sides are not swapped.
        const bool left = (team == Team::B) != state_.TeamSidesSwapped;
        // One side is given and the other left empty, since the edit concerns a single team.
        if (left)
            engine::SetScores(*number, std::nullopt);
        else
            engine::SetScores(std::nullopt, *number);
    }
    // A number above the limit stays in its box and in state_, but a relay has not passed it to
    // the engine; the focus returns for the correction.
    if (*number > state_.TeamMaxScore) Focus(team == Team::A ? TeamControl::ScoreA : TeamControl::ScoreB, true);
    Mirror();
}

bool TeamMatch::LeaveScore(Team team) {
    const QString& text = team == Team::A ? model_.TeamAScore : model_.TeamBScore;
    // Both tests are needed: the text must be a whole number in range, and that number must lie
    // within the limit. In relay 3 a 15 may be left, while a 16 brings the message and the focus
    // back.
    if (BoxNumber(text) && LeadingNumber(text) <= state_.TeamMaxScore) return true;
    prompter_.Ask(QStringLiteral("Please insert a number less than or equal to ") +
                      QString::number(state_.TeamMaxScore) + QStringLiteral("."),
                  QString(), QStringLiteral(" "), QStringLiteral("Team Score"));
    Focus(team == Team::A ? TeamControl::ScoreA : TeamControl::ScoreB, true);
    Mirror();
    return false;
}

bool TeamMatch::Done() {
    // Both boxes are checked before anything is closed, so a refusal leaves the sheet open with
    // the focus on the wrong box. Team A's is checked first, and no message is shown here.
    for (Team team : {Team::A, Team::B}) {
        const QString& text = team == Team::A ? model_.TeamAScore : model_.TeamBScore;
        if (!BoxNumber(text) || *BoxNumber(text) > state_.TeamMaxScore) {
            Focus(team == Team::A ? TeamControl::ScoreA : TeamControl::ScoreB, true);
            Mirror();
            return false;
        }
    }
    FlushKeys();
    // The sheet is marked closed and hidden before the status is saved and the board takes over
    // again.
    BoardFocus().Flags.SheetOpen = false;
    Hide();
    engine::SaveStatus(QStringLiteral("Status"));
    engine::RaiseBoutChange({BoutPart::Progress});
    engine::View().PointAtStartButton();
    engine::CheckTimeUp(engine::Clock().TimeLeftMs);
    Board().SetCommandSlider(4);
    StartMainAppTimer();
    return true;
}

QByteArray TeamMatch::ResultsText() const {
    TeamResults match;
    // TeamResults gets pointers to the shared tables, not copies, so the text has to be made
    // before MakeFinal clears them.
    match.TeamBouts = &CompetitionData().Team.TeamBouts;
    match.Fencers = &Competition().Fencers;
    match.BestOf9 = NineBouts();
    match.TeamAForfeited = state_.TeamAForfeited;
    match.TeamBForfeited = state_.TeamBForfeited;
    return TeamResultsCsv(match);
}

bool TeamMatch::WriteResults(const QDateTime& now, QString* file, QString* error) const {
    return sheets::WriteResultsFile(TeamResultsFileName(engine::Defaults().StripName, now), ResultsText(), file, error);
}

// Ends the match: the results file, the archive, then the clearing of sheet, board and options for
// a single bout. Returns false, with the match still open, when the file cannot be written.
bool TeamMatch::MakeFinal(const QDateTime& now) {
    QString file;
    QString error;
    // Writing comes first because the steps below clear the records and the forfeits that the
    // results are made from.
    if (!WriteResults(now, &file, &error)) {
        FlushKeys();
        prompter_.Ask(
            QStringLiteral("The team results could not be written to %1 (%2). The match stays open.").arg(file, error),
            QString(), QStringLiteral(" "), QStringLiteral("Make Final"));
        return false;
    }
    sheets::ArchiveStatus(QStringLiteral("TeamData"), now);
    settings::TheFormat().SetEnabled(settings::FormatOption::Relay, true);
    settings::TheFormat().SetEnabled(settings::FormatOption::NineBouts, true);

    model_.TeamBScore = model_.TeamAScore = QStringLiteral("0");
    model_.TeamAUp.clear();
    model_.TeamBUp.clear();
    engine::SetScores(0, 0);
    model_.FinalizeEnabled = false;
    state_.TeamAForfeited = state_.TeamBForfeited = false;
    engine::RaiseBoutChange({BoutPart::Flags});

    // LoadTeamOrder resets the bout number only with the link off, so it is set here for both
    // cases.
    Competition().TeamBout = 0;
    LoadTeamOrder();
    Competition().CompetitionMode = CompetitionMode::SingleBout;
    Competition().FencerCount = 0;
    state_.TeamBoutFinished = false;
    BoardFocus().Flags.SheetOpen = false;
    StartMainAppTimer();
    // Gives back the period options that SetUpTeamMatch disabled; the caption "Reset" further down
    // likewise replaces its "Next".
    sheets::FreePeriodOptions();
    engine::SetPeriods();
    board::UpdatePeriodDisplay();
    // With the undo copy gone, a later activation finds no file and does not offer Back into the
    // finished match.
    DeleteFileAnyCase(DataFolderPath(), kUndoFile);
    DeleteFileAnyCase(DataFolderPath(), kBoutStatusFile);
    Hide();
    Board().SetCommandSlider(4);
    sheets::ShowResetCaption(QStringLiteral("Reset"));
    settings::TheConfigScreen().FreeModeBoxes();
    // The last full report goes out before the link waits for its next assignment.
    engine::RaiseBoutChange({BoutPart::Progress, BoutPart::Report});
    if (Link().On()) {
        Link().AwaitAssignment(false);
        Link().WriteEndLog();
    }
    Sheets().ClearAll();
    // The archived status leaves none behind: a restart now must find this board, its strip and
    // its link.
    engine::SaveStatus(QStringLiteral("status"));
    return true;
}

// Moves to the next unfenced bout of the list, going round to the start when the end is reached.
// RecordFinishedBout marks a fenced entry with kFencedPair, unless the protocol is on, and the
// search passes over it.
void TeamMatch::SkipBout() {
    if (!model_.SkipEnabled) return;
    const QStringList& list = CompetitionData().Team.RelayOrder;
    if (list.isEmpty()) {
        model_.ListIndex = -1;
        Mirror();
        return;
    }
    const int bout = Competition().TeamBout;
    if (bout >= 10) return;
    int chosen = -1;
    // TeamBout counts from 1 and the list from 0, so index `bout` is already the bout after the
    // current one: on bout 3 the search begins at index 3, bout 4.
    for (int k = std::max(bout, 0); k < list.size() && chosen < 0; ++k)
        if (list[k] != kFencedPair) chosen = k;
    // The second pass ends with the current bout itself, which is therefore chosen again when no
    // other is left.
    for (int k = 0; k < std::min<int>(bout, list.size()) && chosen < 0; ++k)
        if (list[k] != kFencedPair) chosen = k;
    if (chosen >= 0) ChooseBout(chosen);
    FlushKeys();
    Focus(TeamControl::Done);
    Mirror();
}

// Takes a list index from 0 and stores ChosenBout from 1, with 0 for no choice; ShowTeamRelayBout
// then makes it the current bout. A relay is fenced in its fixed order, so the call does nothing
// there, nor during a restore.
void TeamMatch::ChooseBout(int index) {
    if (index < 0 || index >= kRelayBouts || MainModule().RestoringStatus || !NineBouts()) return;
    model_.ListIndex = index;
    const auto& records = CompetitionData().Team.TeamBouts;
    // A decided bout gives way to the next undecided one: index 4 with bout 5 decided gives bout
    // 6. The search does not go round, so past the last bout the choice becomes 0 and the first
    // undecided bout is taken.
    int bout = index;
    while (bout < kRelayBouts && (records[bout].WonA != 0 || records[bout].WonB != 0)) ++bout;
    state_.ChosenBout = bout < kRelayBouts ? bout + 1 : 0;
    ShowTeamRelayBout();
}

void TeamMatch::Back() {
    // Set before the load so that ShowTeamRelayBout does not record a bout again from the state
    // brought back. The next activation clears it and deletes the undo file.
    engine::UndoScoresheet().UndoPending = true;
    engine::LoadStatus(QStringLiteral("undo"));
    engine::SaveStatus(QStringLiteral("Status"));
    if (Link().On()) {
        // Read after the load. Relay n has match index n - 1, so bout - 2 names the match before:
        // for relay 4 it is index 2, relay 3. The test for 2 keeps the index from going below 0.
        const int bout = Competition().TeamBout;
        if (Link().ProtocolOn())
            Link().StepBack();
        else if (bout >= 2 && bout - 2 < static_cast<int>(CompetitionData().CyranoMatches.size()))
            Link().SyncToMatch(bout - 2);
    }
    engine::RaiseBoutChange({BoutPart::Progress});
    BoardFocus().Flags.SheetOpen = false;
    StartMainAppTimer();
    engine::CheckBoutComplete();
    engine::StartUndoScoresheetTimer();
}

void TeamMatch::Escape() {
    if (model_.UndoEnabled) Back();
}

void TeamMatch::CaptureStatus(StatusRecord& s) const {
    s.ShownTeamBout = static_cast<std::int16_t>(state_.ShownTeamBout);
    s.TeamAScore = static_cast<std::int16_t>(state_.TeamAScore);
    s.TeamBScore = static_cast<std::int16_t>(state_.TeamBScore);
    s.TeamASubstituted = state_.TeamASubstituted;
    s.TeamBSubstituted = state_.TeamBSubstituted;
    s.TeamSidesSwapped = state_.TeamSidesSwapped;
    // Reserved1 carries the switched numbering as 1 or 0, and RestoreStatus reads it back the same
    // way.
    s.Reserved1 = state_.TeamNumbersSwitched ? 1 : 0;
    // BoutListIndex is written in team mode alone, and RestoreStatus takes it only from a record
    // of that mode.
    if (Competition().CompetitionMode == CompetitionMode::Team)
        s.BoutListIndex = static_cast<std::int16_t>(state_.ChosenBout);
}

void TeamMatch::RestoreStatus(const StatusRecord& s) {
    state_.ShownTeamBout = s.ShownTeamBout;
    state_.TeamAScore = s.TeamAScore;
    state_.TeamBScore = s.TeamBScore;
    state_.TeamASubstituted = s.TeamASubstituted;
    state_.TeamBSubstituted = s.TeamBSubstituted;
    state_.TeamSidesSwapped = s.TeamSidesSwapped;
    state_.TeamNumbersSwitched = s.Reserved1 != 0;
    // A saved number outside the relay bouts becomes 0, no choice, because ChosenBout is later
    // used to index the records.
    if (s.CompetitionMode == CompetitionMode::Team)
        state_.ChosenBout = s.BoutListIndex >= 1 && s.BoutListIndex <= kRelayBouts ? s.BoutListIndex : 0;
}

}  // namespace kaq::elimination
