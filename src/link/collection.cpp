// Taking an assignment from the server: the walk that collects a whole pool or team match with
// PREV and NEXT, and the single-bout mode that takes each DISP as the bout to show.
#include "board/board_procedures.h"
#include "competition/link_matches.h"
#include "competition/mode_sheet.h"
#include "competition/name_format.h"
#include "competition/strip_competition.h"
#include "core/competition_sheets.h"
#include "core/kaq_state.h"
#include "core/message_box.h"
#include "core/status_store.h"
#include "elimination/imported_tables.h"
#include "engine/bout_actions.h"
#include "engine/bout_clock.h"
#include "engine/bout_data.h"
#include "engine/bout_end.h"
#include "engine/bout_reset.h"
#include "engine/bout_setters.h"
#include "engine/bout_view.h"
#include "engine/scoreboard_view.h"
#include "engine/status_files.h"
#include "link/assignment_import.h"
#include "link/competition_kind.h"
#include "link/cyrano_link.h"
#include "link/cyrano_message.h"
#include "link/interrupted_walk.h"
#include "link/match_numbers.h"
#include "link/new_competition.h"
#include "settings/competition_format.h"
#include "settings/config_screen.h"

namespace kaq::link {
namespace {

using settings::FormatOption;

settings::ConfigScreen& Screen() {
    return settings::TheConfigScreen();
}

const std::vector<CyranoRecord>& Matches() {
    return CompetitionData().CyranoMatches;
}

// A relay number 1..9, else nothing.
std::optional<int> Relay(const QString& round) {
    const std::optional<long long> n = WholeNumber(round);
    if (!n || *n < 1 || *n > 9) return std::nullopt;
    return static_cast<int>(*n);
}

// The relay an assignment of `kind` names: none but for a team match. A team match that names no
// relay that can be fenced is refused, and the operator told.
struct NamedRelay {
    bool Refused = false;
    std::optional<int> Number;
};
NamedRelay RelayOf(CompetitionMode kind, const CyranoRecord& m) {
    if (kind != CompetitionMode::Team) return {};
    const std::optional<int> relay = Relay(Field(m, H::Round));
    if (!relay)
        ShowToast(QStringLiteral("The team match names relay \"%1\"; only relays 1 to 9 can be fenced.")
                      .arg(Field(m, H::Round)),
                  true, 0, QStringLiteral("Assignment Refused"));
    return {!relay, relay};
}

bool BothOpen(const CyranoRecord& r) {
    return Field(r.RightFencer, F::Status) == QLatin1String("U") &&
           Field(r.LeftFencer, F::Status) == QLatin1String("U");
}

// An empty card field from the server counts as no card.
void CardMark(QString& field) {
    if (field.isEmpty()) field = QStringLiteral("0");
}

// A fencer's score as the server gives it; an empty or unreadable one is none.
std::optional<int> ServerScore(const CyranoPart& part) {
    const std::optional<long long> n = WholeNumber(Field(part, F::Score));
    if (!n || *n < 0 || *n > 99) return std::nullopt;
    return static_cast<int>(*n);
}

void SetAssigned(const QString& text) {
    Screen().AssignedText = text;
    emit Screen().changed();
}

}  // namespace

// The header's competition, phase and pool name one already found complete.
static bool AlreadyComplete(const CyranoRecord& m, const CyranoRecord& done) {
    const QString pt = Field(m, H::PoolTableau);
    return Field(m, H::Competition) == Field(done, H::Competition) && Field(m, H::Phase) == Field(done, H::Phase) &&
           (pt == Field(done, H::PoolTableau) || pt == QLatin1String("X"));
}

void CyranoLink::AssignmentComplete(const CyranoRecord& header) {
    d_.CyranoCompletedAssignment = header;
    Screen().AssignedText = QStringLiteral("Assignment is complete.");
    Screen().AssignedVisible = true;
    WaitAgain();
}

// A list too long for any pool is refused whole: the competition is cleared and the strip waits.
bool CyranoLink::TooManyMatches() {
    if (d_.CyranoMatchCount <= kMaxMatchIndex) return false;
    ShowMessage(QStringLiteral("Too many fencers! 16 is the maximum."), QString(), QStringLiteral(" "),
                QStringLiteral("Too Many Fencers!"), true);
    if (!Screen().UndoOffered()) Screen().ClearAllOrUndo();
    d_.CyranoMatchCount = 0;
    competition::SetLinkMatches({CyranoRecord{}});
    WaitAgain();
    return true;
}

// The server's clock on the board: its stopwatch "m:ss" as the time left, halted there.
void CyranoLink::ApplyServerClock(const CyranoRecord& match) {
    engine::SetClockFromText(Field(match, H::Stopwatch));
}

void CyranoLink::ApplyWeapon(const QString& letter) {
    Weapon target;
    QString caption;
    if (letter == QLatin1String("F")) {
        target = Weapon::Foil;
        caption = QStringLiteral("Foil, ");
    } else if (letter == QLatin1String("E")) {
        target = Weapon::Epee;
        caption = QStringLiteral("Epee, ");
    } else if (letter == QLatin1String("S")) {
        target = Weapon::Sabre;
        caption = QStringLiteral("Saber, ");
    } else {
        return;
    }
    weaponCaption_ = caption;
    engine::SetWeapon(target, engine::WeaponChange::LoadingBout);
}

// The assignment on the configuration screen's caption and in the assignment values.
QString RefereeText(const CyranoRecord& match) {
    QString name = Field(match, H::RefereeName);
    return RefereeText(competition::FormatFencerName(name, -1), Field(match, H::RefereeNation));
}

void CyranoLink::ShowAssignmentOnSheets(bool single) {
    const CyranoRecord& m = d_.CyranoMatch;
    const QString pt = Field(m, H::PoolTableau);
    settings::ConfigScreen& s = Screen();
    const CompetitionMode mode = Competition().CompetitionMode;
    Sheets().ShowAssignment(mode, RefereeText(m), Field(m, H::Time), pt);
    switch (mode) {
    case CompetitionMode::Pool: {
        AssignmentValues& a = d_.Assignment;
        a.RefereeName = Field(m, H::RefereeName);
        a.EventID = Field(m, H::Competition);
        a.Round = Field(m, H::Round);
        a.RefereeID = Field(m, H::RefereeId);
        a.RefereeNation = Field(m, H::RefereeNation);
        s.AssignedText = weaponCaption_ + QStringLiteral(" Pool ") + (single ? pt : pt.mid(1));
        break;
    }
    case CompetitionMode::DirectElimination:
        s.AssignedText = weaponCaption_ + pt + QStringLiteral(", Bout ") + Field(m, H::Match);
        break;
    case CompetitionMode::Team: s.AssignedText = weaponCaption_ + QStringLiteral(" Team ") + pt; break;
    case CompetitionMode::SingleBout: break;
    }
    emit s.changed();
}

bool CyranoLink::StartCollection() {
    competition::SetCompetitionMode(CompetitionMode::SingleBout, 0);
    d_.DSCyranoEnd.reset();
    competition::SetLinkMatches({d_.CyranoMatch});
    const QString competitionId = Field(d_.CyranoMatch, H::Competition);
    if (competitionId.isEmpty()) {
        SetAssigned(QStringLiteral("Not Assigned"));
        WaitAgain();
        return false;
    }
    if (AlreadyComplete(d_.CyranoMatch, d_.CyranoCompletedAssignment)) {
        SetAssigned(QStringLiteral("assignment is complete"));
        WaitAgain();
        competition::SetCompetitionMode(CompetitionMode::SingleBout);
        return false;
    }
    return true;
}

void CyranoLink::TakeUpKind(CompetitionMode kind, const QString& round, const KindTakeUp& how) {
    competition::StripCompetition c{.Mode = kind, .Board = competition::BoardStep::BoutFormat};
    std::vector<FormatOption> options;
    if (kind == CompetitionMode::Team) {
        c.Type = how.RelayBoutType;
        c.Board = competition::BoardStep::None;
        SetAssigned(QStringLiteral("Getting Team Match"));
        d_.AssignedTeamBout = how.AssignedRelay;
        options = {FormatOption::Team, FormatOption::Relay};
    } else if (kind == CompetitionMode::Pool) {
        options = {FormatOption::Pool};
        SetAssigned(QStringLiteral("Getting Pool Data"));
    } else {
        options = {FormatOption::DE};
        SetAssigned(QStringLiteral("Getting DE data"));
        if (how.DEPeriodsFromRound && round == QLatin1String("2")) options.push_back(FormatOption::TwoPeriods);
        if (how.DEPeriodsFromRound && round == QLatin1String("3")) options.push_back(FormatOption::ThreePeriods);
    }
    c.Format = settings::WithSelected(Settings().Format(), options);
    competition::PutCompetitionOnStrip(c);
}

// Each step of the walk either waits for the server's next answer (false) or hands on at once to
// the step it moved to, with the same answer (true).
void CyranoLink::GetAllCyranoData() {
    const CyranoRecord answer = d_.CyranoReceived;
    for (bool goOn = true; goOn;) {
        switch (d_.CyranoCollectState) {
        case CollectStep::Init: goOn = CollectInit(); break;
        case CollectStep::Rewind: goOn = CollectRewind(answer); break;
        case CollectStep::FastForward: goOn = CollectFastForward(answer); break;
        case CollectStep::Start: goOn = CollectStart(answer); break;
        case CollectStep::Sync: goOn = CollectSync(answer); break;
        case CollectStep::Done:
            CollectDone();
            goOn = false;
            break;
        case CollectStep::None:
        case CollectStep::Single:
        case CollectStep::Active: goOn = false; break;
        }
    }
}

// The DISP that names the assignment: its kind, the board reset for it, and the first PREV of a
// pool or team match; a DE bout is the whole assignment.
bool CyranoLink::CollectInit() {
    // What the walk replaces, put back if the server's relays do not come in order.
    beforeWalk_ = engine::KeepStatus();
    d_.CyranoState = BoardFocus().Flags.TimeDialogOpen ? LinkState::Paused
                     : engine::Clock().ClockHalted     ? LinkState::Halted
                                                       : LinkState::Fencing;
    Field(d_.CyranoMatch, H::State) = LinkStateText(d_.CyranoState);
    if (!StartCollection()) return false;
    const CyranoRecord& m = d_.CyranoMatch;
    const CompetitionMode kind = CompetitionKindOf(m, TakeUp::Walk);
    const NamedRelay named = RelayOf(kind, m);
    if (named.Refused) {
        WaitAgain();
        return false;
    }
    const std::optional<int> relay = named.Number;
    engine::SetBoutFormat();
    engine::LoadArrivingBout();
    // No one is on the board until the assignment's fencers come with its data.
    board::ShowFencers(0, 0);
    // The relay the server shows is the one to fence; the answer to Begin's NEXT shows the one after
    // it, as the NEXT moved the server on (relay 1 for relay 1).
    const bool afterBegin = std::exchange(walkAnswersBegin_, false);
    const int assigned = !relay ? 0 : afterBegin && *relay > 1 ? *relay - 1 : *relay;
    TakeUpKind(kind, Field(m, H::Round), {.DEPeriodsFromRound = true, .AssignedRelay = assigned});
    d_.CyranoStepMatch = d_.CyranoMatch;
    if (Competition().CompetitionMode == CompetitionMode::DirectElimination) {
        d_.CyranoCollectState = CollectStep::Done;
        d_.CyranoMatchCount = 1;
        competition::SetLinkMatches({d_.CyranoReceived, CyranoRecord{}});
        return true;
    }
    d_.CyranoCollectState = CollectStep::Rewind;
    // Kept naming the relay assigned: a walk taken up again from it answers no Begin.
    CyranoRecord assignment = d_.CyranoStepMatch;
    if (relay) Field(assignment, H::Round) = QString::number(assigned);
    KeepWalkAssignment(assignment);
    SendCyranoPrev(d_.CyranoStepMatch);
    return false;
}

// PREV until the server stays on the first match (a team match: relay 1); then the list starts
// there and the walk goes forward.
bool CyranoLink::CollectRewind(const CyranoRecord& answer) {
    const bool team = Competition().CompetitionMode == CompetitionMode::Team;
    const bool pool = Competition().CompetitionMode == CompetitionMode::Pool;
    if (!pool && !team) return false;
    const bool moved = pool ? Field(answer, H::Match) != Field(d_.CyranoStepMatch, H::Match)
                            : Field(answer, H::Round) != QLatin1String("1");
    // A rewind that does not bring an earlier relay has a relay twice or one missing behind it.
    const std::optional<int> answered = Relay(Field(answer, H::Round));
    const std::optional<int> stepped = Relay(Field(d_.CyranoStepMatch, H::Round));
    const bool fromWhereTheServerStood = std::exchange(walkResumed_, false);
    if (team && moved && answered && stepped && *answered >= *stepped && !fromWhereTheServerStood) {
        TeamWalkFailed(answer);
        return false;
    }
    if (moved && !(team && !answered)) {
        d_.CyranoStepMatch = answer;
        SendCyranoPrev(d_.CyranoStepMatch);
        return false;
    }
    if (team && !answered) {
        ShowToast(
            QStringLiteral("The server named relay \"%1\"; the team match is not taken.").arg(Field(answer, H::Round)),
            true, 0, QStringLiteral("Assignment Refused"));
        WaitAgain();
        return false;
    }
    d_.CyranoMatchCount = 0;
    competition::SetLinkMatches({answer});
    d_.CyranoCollectState = CollectStep::FastForward;
    SendCyranoNext(d_.CyranoStepMatch);
    return false;
}

// A team match whose relays did not come once each, in order, cannot be taken: the operator is
// told, the strip goes back to what it held before the walk, and it waits again.
void CyranoLink::TeamWalkFailed(const CyranoRecord& answer) {
    const QString relay = Field(answer, H::Round);
    const int expected = d_.CyranoCollectState == CollectStep::Rewind ? 1 : d_.CyranoMatchCount + 2;
    d_.CyranoCollectState = CollectStep::None;
    engine::PutStatusBack(beforeWalk_);
    WaitAgain();
    ShowToast(QStringLiteral("The server sent relay \"%1\" where relay %2 was due: the team match %3 is not "
                             "taken. The strip waits for the server to assign it again.")
                  .arg(relay)
                  .arg(expected)
                  .arg(Field(answer, H::PoolTableau)),
              false, 0, QStringLiteral("Assignment Refused"));
}

// NEXT while the server moves one match on (a team match: to relay 9), each match kept.
bool CyranoLink::CollectFastForward(const CyranoRecord& answer) {
    const auto& competition = Competition();
    CollectStep& step = d_.CyranoCollectState;
    if (competition.CompetitionMode == CompetitionMode::Pool) {
        const std::optional<long long> now = WholeNumber(Field(answer, H::Match));
        const std::optional<long long> before = WholeNumber(Field(d_.CyranoStepMatch, H::Match));
        if (!now || !before || *now != *before + 1) {
            step = CollectStep::Start;
            SendCyranoPrev(d_.CyranoStepMatch);
            return false;
        }
        ++d_.CyranoMatchCount;
        competition::StoreLinkMatch(d_.CyranoMatchCount, answer);
        d_.CyranoStepMatch = answer;
        if (d_.CyranoMatchCount > kMaxMatchIndex) {
            step = CollectStep::Done;
            return true;
        }
        SendCyranoNext(d_.CyranoStepMatch);
        return false;
    }
    if (competition.CompetitionMode != CompetitionMode::Team) return false;
    const bool last = Field(answer, H::Round) == QLatin1String("9");
    if (!last && Field(answer, H::Round) == QLatin1String("1")) {
        d_.CyranoMatchCount = 0;
        step = CollectStep::Done;
        d_.CyranoCompletedAssignment = answer;
        competition::SetFencerCount(0);
    } else if (Relay(Field(answer, H::Round)) != d_.CyranoMatchCount + 2) {
        // Each NEXT brings the relay after the one stored last; anything else leaves a relay
        // missing or twice in the match.
        TeamWalkFailed(answer);
        return false;
    }
    ++d_.CyranoMatchCount;
    competition::StoreLinkMatch(d_.CyranoMatchCount, answer);
    d_.CyranoStepMatch = answer;
    if (d_.CyranoMatchCount > kMaxMatchIndex) {
        step = CollectStep::Done;
        return true;
    }
    if (last) {
        step = CollectStep::Start;
        return true;
    }
    SendCyranoNext(d_.CyranoStepMatch);
    return false;
}

// PREV back to the first match of the list.
bool CyranoLink::CollectStart(const CyranoRecord& answer) {
    if (Field(answer, H::Round) != Field(d_.CyranoStepMatch, H::Round) ||
        Field(answer, H::Match) != Field(d_.CyranoStepMatch, H::Match)) {
        d_.CyranoStepMatch = answer;
        SendCyranoPrev(d_.CyranoStepMatch);
        return false;
    }
    const CompetitionMode mode = Competition().CompetitionMode;
    const bool poolOrTeam = mode == CompetitionMode::Pool || mode == CompetitionMode::Team;
    d_.CyranoCollectState = poolOrTeam ? CollectStep::Sync : CollectStep::Done;
    return true;
}

// A pool: NEXT to the first match not fenced (none: the assignment is complete). A team match:
// PREV to the relay to fence, whose scores the board takes.
bool CyranoLink::CollectSync(const CyranoRecord& answer) {
    const auto& competition = Competition();
    const auto& list = Matches();
    if (competition.CompetitionMode == CompetitionMode::Pool) {
        if (Field(answer.RightFencer, F::Status) != QLatin1String("U") &&
            Field(answer.LeftFencer, F::Status) != QLatin1String("U")) {
            if (std::any_of(list.begin(), list.end(), BothOpen)) {
                d_.CyranoStepMatch = answer;
                CyranoRecord next = answer;
                SendCyranoNext(next);
                return false;
            }
            d_.CyranoMatchCount = 0;
            AssignmentComplete(answer);
            competition::SetCompetitionMode(CompetitionMode::SingleBout);
            return false;
        }
    } else if (competition.CompetitionMode == CompetitionMode::Team) {
        for (int i = 0; i + 1 < static_cast<int>(list.size()) && i <= 7; ++i) {
            if (Field(list[i].RightFencer, F::Score) == Field(list[i + 1].RightFencer, F::Score) &&
                Field(list[i].LeftFencer, F::Score) == Field(list[i + 1].LeftFencer, F::Score)) {
                elimination::SetTeamBout(i + 1);
                break;
            }
        }
        if (CompareMatchNumbers(QString::number(d_.AssignedTeamBout), Field(answer, H::Round)) != 0) {
            CyranoRecord back = answer;
            SendCyranoPrev(back);
            return false;
        }
        SetBoardScores(answer);
    }
    d_.CyranoCollectState = CollectStep::Done;
    return true;
}

// The collected assignment imported and put on the strip.
void CyranoLink::CollectDone() {
    const auto& competition = Competition();
    const bool team = competition.CompetitionMode == CompetitionMode::Team;
    if (TooManyMatches()) return;
    // The reports sent on the way filled the match from the board; the assignment's clock and
    // weapon are the server's, in the DISP that ended the walk.
    const CyranoRecord answer = d_.CyranoReceived;
    d_.CyranoMatch = answer;
    d_.CyranoState = LinkState::Active;
    Importer().CyranoToKAQ({d_.CyranoMatchCount, false});
    ApplyServerClock(answer);
    engine::CheckBoutComplete();
    if (competition.FencerCount < 2 || d_.CyranoMatchCount == 0) {
        AssignmentComplete(d_.CyranoMatch);
        return;
    }
    d_.CyranoCollectState = CollectStep::Active;
    BoardFocus().Flags.SheetOpen = true;
    ApplyWeapon(Field(answer, H::Weapon));
    if (team && !Matches().empty()) d_.CyranoMatch = Matches()[0];
    ShowAssignmentOnSheets(false);
    d_.AssignmentLoaded = true;
    // The import saved the competition before the assignment was whole on the strip (its weapon,
    // the link's state): a restart must come back to the assignment as it now stands.
    engine::SaveStatus(QStringLiteral("status"));
    ForgetWalkAssignment();
}

// The server's scores on the board; an empty or unreadable one, or one past `limit`, leaves the
// board's.
void CyranoLink::SetBoardScores(const CyranoRecord& r, int limit) {
    const auto within = [limit](std::optional<int> score) { return score && *score <= limit ? score : std::nullopt; };
    engine::SetScores(within(ServerScore(r.LeftFencer)), within(ServerScore(r.RightFencer)));
}

CyranoLink::ShownBout CyranoLink::Classify(const CyranoRecord& disp, const std::optional<CyranoRecord>& onStrip) const {
    const CompetitionMode mode = Competition().CompetitionMode;
    const bool aBoutOnStrip =
        onStrip && d_.CyranoCollectState == CollectStep::Active && mode != CompetitionMode::SingleBout;
    if (const std::optional<CyranoRecord> told = EndTold(disp); told && aBoutOnStrip && !SameBout(*onStrip, *told))
        return ShownBout::Finished;
    if (ended_ && SameBout(disp, *ended_)) return ShownBout::Ended;
    if (!aBoutOnStrip) return ShownBout::NewAssignment;
    if (SameBout(disp, *onStrip)) return ShownBout::OnStrip;
    const bool sameTeamMatch = mode == CompetitionMode::Team && Field(disp, H::Type) == QLatin1String("T") &&
                               SamePoolOrTableau(disp, *onStrip) && Field(disp, H::Match) == Field(*onStrip, H::Match);
    return sameTeamMatch ? ShownBout::MovedTo : ShownBout::NewAssignment;
}

void CyranoLink::GetSingleCyrano(const std::optional<CyranoRecord>& onStrip) {
    // The DISP as it came: a notice of an import waits for the operator, and a message the server
    // sends meanwhile is taken in and replaces the one received last. An empty card field counts
    // as no card.
    CyranoRecord disp = d_.CyranoReceived;
    for (CyranoPart* part : {&disp.LeftFencer, &disp.RightFencer})
        for (const F f : {F::YellowCard, F::RedCard}) CardMark(Field(*part, f));
    switch (Classify(d_.CyranoReceived, onStrip)) {
    case ShownBout::Ended:
        // The server's view from before the end reached it: the server hears the end as it went,
        // and the bout is not fenced twice.
        AnswerWithInfo();
        return;
    case ShownBout::Finished:
        // The server looks back at a bout this strip finished: the bout on the strip stays, and
        // stays the match the server named for it.
        d_.CyranoDisp = *onStrip;
        TellEndedBout(disp);
        return;
    case ShownBout::OnStrip: TakeBoutAgain(disp); return;
    case ShownBout::MovedTo: TakeUpBout(disp, false); return;
    case ShownBout::NewAssignment: TakeUpBout(disp, true); return;
    }
}

// The pool, DE bout or relay on the strip, shown again (a repeat, the server's live score, after a
// restart): nothing is set up anew, which would bring a sheet up over the board and take its keys.
// The server's message of it is kept, its values go on the board, its right fencer on the right
// (the referee may have turned the board), a relay's team scores into the sheet's boxes, each
// team's from its member's side.
void CyranoLink::TakeBoutAgain(const CyranoRecord& disp) {
    d_.CyranoMatch = disp;
    const bool team = Competition().CompetitionMode == CompetitionMode::Team;
    if (team)
        competition::StoreLinkMatch(Competition().TeamBout - 1, disp);
    else
        competition::SetLinkMatches({disp});
    if (engine::Bout().SidesFlipped) engine::FlipSides();
    d_.CyranoState = LinkState::Active;
    SetLamp(kRed);
    if (!engine::Clock().ClockHalted) engine::StartStopClock();
    if (competition::ModeSheet* sheet = competition::SheetInUse(); team && sheet) {
        const std::optional<int> right = ServerScore(disp.RightFencer);
        const std::optional<int> left = ServerScore(disp.LeftFencer);
        const bool swapped = SavedStatus().TeamSidesSwapped;
        sheet->TakeImportedTeamScores(swapped ? left : right, swapped ? right : left);
    }
    ShowServerValues(disp);
    BoutTakenUp(disp, false);
}

// A bout the server names that is not on the strip: a new assignment puts the kind it names on the
// strip first; another relay of the team match on the strip is added to it. Its bout is imported.
void CyranoLink::TakeUpBout(const CyranoRecord& disp, bool newAssignment) {
    CollectStep& step = d_.CyranoCollectState;
    CyranoRecord& m = d_.CyranoMatch;
    if (newAssignment) {
        d_.CyranoMatchCount = 1;
        if (BoardFocus().Flags.TimeDialogOpen) d_.CyranoState = LinkState::Paused;
        Field(m, H::State) = LinkStateText(d_.CyranoState);
        if (!StartCollection()) return;
        const CompetitionMode kind = CompetitionKindOf(m, TakeUp::SingleBout);
        const NamedRelay named = RelayOf(kind, m);
        if (named.Refused) {
            WaitAgain();
            return;
        }
        const std::optional<int> relay = named.Number;
        if (relay) {
            std::vector<CyranoRecord> relays = Matches();
            relays.resize(10);
            relays[*relay] = relays[0];
            competition::SetLinkMatches(std::move(relays));
        }
        // A single bout fences the relay named alone, a relay bout from the start.
        TakeUpKind(kind, Field(m, H::Round),
                   {.RelayBoutType = BoutType::TeamRelay, .AssignedRelay = relay.value_or(0)});
        engine::LoadArrivingBout();
        SetLamp(kRed);
    }
    if (TooManyMatches()) return;
    m = disp;
    // A pool or DE bout is the one match the server shows now: the import takes its fencers from
    // the list.
    if (Competition().CompetitionMode != CompetitionMode::Team) competition::SetLinkMatches({disp});
    d_.CyranoState = LinkState::Active;
    SetLamp(kRed);
    if (!engine::Clock().ClockHalted) engine::StartStopClock();
    Importer().CyranoToKAQ({d_.CyranoMatchCount, true});
    ShowServerValues(disp);
    if (Competition().FencerCount < 2 || d_.CyranoMatchCount == 0) {
        AssignmentComplete(disp);
        return;
    }
    step = CollectStep::Active;
    BoutTakenUp(disp, true);
}

// The values of the server's DISP on the board: its clock, scores, priority and cards. A score past
// the touches the bout is fenced to is none the board can show: the board keeps its own, and the
// answer tells the server so.
void CyranoLink::ShowServerValues(const CyranoRecord& disp) {
    ApplyServerClock(disp);
    SetBoardScores(disp, engine::TouchLimit());
    const QString priority = Field(disp, H::Priority);
    if (priority == QLatin1String("R"))
        engine::SetPriority(Side::Right);
    else if (priority == QLatin1String("L"))
        engine::SetPriority(Side::Left);
    else if (priority == QLatin1String("N"))
        engine::SetPriority(std::nullopt);
    else if (!priority.isEmpty())
        engine::ShowPriorityMarksFor(engine::Bout().Priority);

    auto card = [](const CyranoPart& part) {
        if (Field(part, F::RedCard) != QLatin1String("0")) return 2;
        return Field(part, F::YellowCard) != QLatin1String("0") ? 1 : 0;
    };
    engine::SetCards(card(disp.LeftFencer), card(disp.RightFencer));
}

// The bout the server showed is the strip's: its weapon and the sheets' captions, the sheet of a
// bout just named (it comes up without the wait between relays), and the server's answer: the
// bout as the strip now has it, also when nothing on the board changed. A restart goes on from
// this bout.
void CyranoLink::BoutTakenUp(const CyranoRecord& disp, bool showSheet) {
    const auto& competition = Competition();
    BoardFocus().Flags.SheetOpen = true;
    const QString weapon = Field(disp, H::Weapon);
    if (weapon != d_.LastCyranoWeapon) {
        ApplyWeapon(weapon);
        d_.LastCyranoWeapon = weapon;
    }
    if (competition.CompetitionMode == CompetitionMode::Team) {
        const int bout = competition.TeamBout;
        if (bout >= 1 && bout <= static_cast<int>(Matches().size())) d_.CyranoMatch = Matches()[bout - 1];
    }
    ShowAssignmentOnSheets(true);
    if (showSheet) Sheets().ShowSheetForLinkBout();
    engine::CheckBoutComplete();
    SendCyranoInfo('F');
    engine::SaveStatus(QStringLiteral("status"));
    Screen().CloseSheetsSoon();
}

}  // namespace kaq::link
