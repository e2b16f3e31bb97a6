// The reports of the bout on the strip: INFO with its state or its result, NEXT and PREV to step
// the server, the sync of the server to the bout on the strip, and a partner strip's result.
#include <QtGlobal>
#include <algorithm>
#include <utility>

#include "board/board_procedures.h"
#include "competition/competition_state.h"
#include "competition/link_matches.h"
#include "competition/mode_sheet.h"
#include "competition/name_format.h"
#include "competition/strip_competition.h"
#include "core/competition_sheets.h"
#include "core/data_folder.h"
#include "core/kaq_state.h"
#include "core/status_store.h"
#include "engine/bout_data.h"
#include "engine/bout_view.h"
#include "engine/status_files.h"
#include "link/cyrano_link.h"
#include "link/cyrano_message.h"
#include "link/match_numbers.h"
#include "link/recorded_end.h"
#include "platform/cp1252.h"
#include "settings/config_screen.h"

namespace kaq::link {
namespace {

using Part = CyranoPart;

const QString kU = QStringLiteral("U");
const QString kV = QStringLiteral("V");
const QString kD = QStringLiteral("D");

settings::ConfigScreen& Screen() {
    return settings::TheConfigScreen();
}

int ScoreOf(const QString& caption) {
    bool ok = false;
    const int n = caption.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Scores from the board, both statuses open.
void BoardScores(CyranoRecord& r) {
    const engine::BoutState& b = engine::Bout();
    Field(r.LeftFencer, F::Score) = QString::number(b.ScoreLeft);
    Field(r.RightFencer, F::Score) = QString::number(b.ScoreRight);
    Field(r.LeftFencer, F::Status) = kU;
    Field(r.RightFencer, F::Status) = kU;
}

// The result by the board's scores, then by priority.
void Decide(CyranoRecord& r) {
    const int left = ScoreOf(Field(r.LeftFencer, F::Score));
    const int right = ScoreOf(Field(r.RightFencer, F::Score));
    QString& ls = Field(r.LeftFencer, F::Status);
    QString& rs = Field(r.RightFencer, F::Status);
    const std::optional<Side> priority = engine::Bout().Priority;
    if (left < right || (left == right && priority == Side::Right)) {
        rs = kV;
        ls = kD;
    } else if (left > right || (left == right && priority == Side::Left)) {
        ls = kV;
        rs = kD;
    }
}

void CardFields(Part& p, int card) {
    Field(p, F::YellowCard) = card == 0 ? QStringLiteral("0") : QStringLiteral("1");
    Field(p, F::RedCard) = card == 0 || card == 1 ? QStringLiteral("0") : QStringLiteral("1");
}

QString Bit(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The stopwatch as the board shows it: minutes, separator and seconds, or under 10 s (where the
// separator is "." and the minutes' place holds the seconds) "0:0" and the seconds.
QString BoardStopwatch() {
    const engine::BoutViewState& view = engine::BoutView();
    return view.ColonText == QLatin1String(":") ? view.MinsText + view.ColonText + view.SecsText
                                                : QStringLiteral("0:0") + view.MinsText;
}

QString HaltState() {
    if (BoardFocus().Flags.TimeDialogOpen) return QStringLiteral("P");
    return engine::Clock().ClockHalted ? QStringLiteral("H") : QStringLiteral("F");
}

// The part that shows the fencer of this record side on the board: the other one while the
// sides are flipped.
Part& Shown(CyranoRecord& r, Side recordSide) {
    const bool flipped = engine::Bout().SidesFlipped;
    const bool right = (recordSide == Side::Right) != flipped;
    return right ? r.RightFencer : r.LeftFencer;
}

// The mark of a withdrawn or black-carded fencer; empty while he fences.
QString WithdrawalMark(int fencerNumber) {
    if (fencerNumber < 1 || fencerNumber > 16) return {};
    const FencerRecord& f = Competition().Fencers[fencerNumber - 1];
    if (f.Withdrawn == 0) return {};
    return f.BlackCard != 0 ? QStringLiteral("E") : QStringLiteral("A");
}

// A mark on the fencer shown in `shown`; an open opponent then wins.
void Mark(Part& shown, Part& other, const QString& mark) {
    if (mark.isEmpty()) return;
    Field(shown, F::Status) = mark;
    if (Field(other, F::Status) == kU) Field(other, F::Status) = kV;
}

// "R" on the part of each team the sheet in use has its reserve in for, whatever the sides shown:
// team A fences on the right unless the team sides are swapped.
void MarkReserves(CyranoRecord& r) {
    const competition::ModeSheet* sheet = competition::SheetInUse();
    if (!sheet) return;
    const competition::TeamSubstitutions in = sheet->Substitutions();
    const bool swapped = SavedStatus().TeamSidesSwapped;
    if (in.TeamA) Field(Shown(r, swapped ? Side::Left : Side::Right), F::Reserve) = QStringLiteral("R");
    if (in.TeamB) Field(Shown(r, swapped ? Side::Right : Side::Left), F::Reserve) = QStringLiteral("R");
}

// The fencer numbers of the bout on the strip, right first: a pool's from its order, otherwise
// records 1 and 2.
std::pair<int, int> BoutFencers() {
    if (Competition().CompetitionMode == CompetitionMode::Pool) {
        const int row = competition::Counts().CurrentPoolBout - 1;
        if (row >= 0 && row < 121) {
            const auto& order = CompetitionData().Pool.PoolBoutOrder[row];
            if (order[0] >= 1 && order[1] >= 1) return {order[0], order[1]};
        }
    }
    return {1, 2};
}

// The one match the server assigned, once recorded on its sheet: its result stands in the reports
// after the board has moved on (a restart replays a DE bout into the tableau and clears the board).
std::optional<competition::RecordedResult> RecordedAssignment() {
    return competition::ResultRecorded(Competition().CompetitionMode, competition::TablesOnStrip(), 0);
}
void TellRecorded(CyranoRecord& r, const competition::RecordedResult& bout) {
    Field(r.RightFencer, F::Score) = QString::number(bout.RightScore);
    Field(r.LeftFencer, F::Score) = QString::number(bout.LeftScore);
    Field(r.RightFencer, F::Status) = bout.RightWon ? kV : kD;
    Field(r.LeftFencer, F::Status) = bout.LeftWon ? kV : kD;
}

}  // namespace

FilledRecord CyranoLink::FillCyranoRecord() const {
    const std::vector<CyranoRecord>& matches = CompetitionData().CyranoMatches;
    // Where the assignment names no bout on the strip (between bouts, a single bout), the report
    // names the match the server showed last, never a HELLO or an ACK that came in since.
    FilledRecord filled{LastNamedMatch(d_)};
    CyranoRecord& r = filled.Record;
    const engine::BoutState& b = engine::Bout();
    switch (Competition().CompetitionMode) {
    case CompetitionMode::Team: {
        // While the walk steps through the relays the board holds none of them: the INFO before
        // each step tells the relay the server showed as the server has it.
        if (Walking(d_.CyranoCollectState)) {
            r = d_.CyranoMatch;
            Field(r, H::State) = HaltState();
            Field(r, H::Stopwatch) = BoardStopwatch();
            return filled;
        }
        // Once the match is over (and at its Make Final) the reports name its last relay.
        const bool over = Competition().TeamBout > 9 || LastRelayDecided();
        const int bout = std::min(Competition().TeamBout, 9);
        if (d_.CyranoCollectState == CollectStep::Active && bout >= 1 && bout <= static_cast<int>(matches.size()))
            r = matches[bout - 1];
        BoardScores(r);
        filled.NamesBoardPair = true;
        Field(r, H::Round) = QString::number(bout);
        if (bout == 9 && (b.NextFlasherOn || over)) Decide(r);
        // Under the protocol the server hears a substitution as it comes, in the relay's reports.
        if (d_.CyranoProtocolOn) MarkReserves(r);
        if (!d_.CyranoProtocolOn) {
            // By the id each part carries as shown, so the mark stays with its fencer.
            for (const Side side : {Side::Left, Side::Right}) {
                Part& shown = Shown(r, side);
                const QString id = Field(side == Side::Left ? r.LeftFencer : r.RightFencer, F::Id);
                for (int n = 1; n <= 8; ++n)
                    if (!id.isEmpty() && Competition().Fencers[n - 1].FTFencerID == id) {
                        const QString mark = WithdrawalMark(n);
                        if (!mark.isEmpty()) Field(shown, F::Status) = mark;
                    }
            }
        }
        break;
    }
    case CompetitionMode::DirectElimination:
        // A DE bout is one match: the first of the list.
        r = matches.empty() ? CyranoRecord{} : matches.front();
        BoardScores(r);
        filled.NamesBoardPair = true;
        if (b.NextFlasherOn)
            Decide(r);
        else if (const auto recorded = RecordedAssignment())
            TellRecorded(r, *recorded);
        Field(r, H::Round) = QString::number(engine::Clock().CurrentPeriod);
        break;
    case CompetitionMode::Pool: {
        const int bout = competition::Counts().CurrentPoolBout;
        if (bout >= 1 && bout <= static_cast<int>(matches.size())) {
            r = matches[bout - 1];
            if (Sheets().BoutsToGo() <= 0) {
                Field(r, H::Stopwatch) = BoardStopwatch();
                return filled;
            }
            BoardScores(r);
            filled.NamesBoardPair = true;
            if (b.NextFlasherOn) Decide(r);
            break;
        }
        // Under the protocol the pool is the one bout the server showed: once recorded, its result
        // stands in the reports after the board has moved on (a restart, too).
        const std::optional<competition::RecordedResult> recorded =
            d_.CyranoProtocolOn && matches.size() == 1 ? RecordedAssignment() : std::nullopt;
        if (!recorded) {
            Field(r, H::Stopwatch) = BoardStopwatch();
            return filled;
        }
        r = matches[0];
        TellRecorded(r, *recorded);
        break;
    }
    case CompetitionMode::SingleBout: break;
    }

    CardFields(r.LeftFencer, b.CardLeft);
    CardFields(r.RightFencer, b.CardRight);
    const engine::LampState& lamps = engine::Lamps();
    Field(r.LeftFencer, F::Light) = Bit(lamps.LampLeftValid);
    Field(r.RightFencer, F::Light) = Bit(lamps.LampRightValid);
    Field(r.LeftFencer, F::WhiteLight) = Bit(lamps.LampLeftOffTarget);
    Field(r.RightFencer, F::WhiteLight) = Bit(lamps.LampRightOffTarget);
    Field(r, H::Stopwatch) = BoardStopwatch();
    static const QString kWeapons[] = {QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("S")};
    Field(r, H::Weapon) = kWeapons[static_cast<int>(b.Weapon)];
    Field(r, H::Priority) = !b.Priority                 ? QStringLiteral("N")
                            : *b.Priority == Side::Left ? QStringLiteral("L")
                                                        : QStringLiteral("R");
    // While the server is stepped to it, the bout is on the board all the same: its own state,
    // not what the server last said of that match (a "W" would tell it the strip is idle).
    if (d_.CyranoState == LinkState::Active || d_.CyranoState == LinkState::Sync)
        Field(r, H::State) = HaltState();
    else if (d_.CyranoState == LinkState::Waiting)
        Field(r, H::State) = LinkStateText(LinkState::Waiting);
    return filled;
}

// The marks of an end message, on the fencer they belong to whatever the sides shown.
void CyranoLink::EndMarks(CyranoRecord& r) {
    Field(r, H::State) = QStringLiteral("E");
    const CompetitionMode mode = Competition().CompetitionMode;
    if (mode == CompetitionMode::Pool || mode == CompetitionMode::DirectElimination) {
        const auto [right, left] = BoutFencers();
        Part& shownRight = Shown(r, Side::Right);
        Part& shownLeft = Shown(r, Side::Left);
        Mark(shownRight, shownLeft, WithdrawalMark(right));
        Mark(shownLeft, shownRight, WithdrawalMark(left));
    } else if (mode == CompetitionMode::Team) {
        // The last relay's end is the match's: it names the winner, as a DE bout's end does. The
        // board has moved on to the next relay by then, its flasher off.
        if (Field(r, H::Round) == QLatin1String("9")) Decide(r);
        Field(r.RightFencer, F::Reserve) = Field(r.LeftFencer, F::Reserve) = QStringLiteral("N");
        MarkReserves(r);
    }
}

void CyranoLink::SendCyranoInfo(char kind) {
    if (d_.CyranoState == LinkState::Waiting) return;
    if (kind == 'F' && infoHolds_ > 0) {
        infoWanted_ = true;
        return;
    }
    SendInfoNow(kind);
}

void CyranoLink::BoutChanged(ChangeSender by, LinkReport report) {
    if (d_.CyranoState == LinkState::Waiting) return;
    // The clock set to the time the server was told last has nothing new to say.
    if (report == LinkReport::NewStopwatch && BoardStopwatch() == stopwatchTold_) return;
    if (by == ChangeSender::Link && infoHolds_ > 0) {
        infoWanted_ = true;
        return;
    }
    SendInfoNow('F');
}

void CyranoLink::AnswerWithInfo() {
    if (d_.CyranoState == LinkState::Waiting) return;
    answerWanted_ = true;
    SendCyranoInfo('F');
}

CyranoLink::OwnChanges::OwnChanges(CyranoLink& link) : link_(link) {
    ++link_.infoHolds_;
}

CyranoLink::OwnChanges::~OwnChanges() {
    if (--link_.infoHolds_ == 0) link_.ReleaseInfo();
}

void CyranoLink::ReleaseInfo() {
    const bool wanted = infoWanted_;
    const QString sentWhileHeld = infoSentHeld_;
    infoWanted_ = false;
    infoSentHeld_.clear();
    if (!wanted || d_.CyranoState == LinkState::Waiting) {
        answerWanted_ = false;
        return;
    }
    const Report report = InfoText('F');
    if (report.Text != sentWhileHeld) SendReport('F', report);
}

void CyranoLink::SendHeldInfo() {
    if (infoHolds_ > 0 && infoWanted_ && d_.CyranoState != LinkState::Waiting) SendInfoNow('F');
}

void CyranoLink::SendInfoNow(char kind) {
    const Report report = InfoText(kind);
    SendReport(kind, report);
    if (kind == 'F' && infoHolds_ > 0) {
        infoSentHeld_ = report.Text;
        infoWanted_ = false;
    }
}

// The finished bout is told again only when the server asks: the board's own reports after its
// end (the clock set back, the board cleared) have nothing new to say of it.
void CyranoLink::SendReport(char kind, const Report& report) {
    const bool answer = std::exchange(answerWanted_, false);
    if (report.OfFinishedBout && !answer) return;
    d_.LastReport = report.Named;
    stopwatchTold_ = report.Stopwatch;
    if (kind == 'E')
        SendEnd(report.Message);
    else
        SendInfoText(report.Text);
}

namespace {

// Both fencer parts exchanged whole.
void SwapParts(CyranoRecord& r) {
    std::swap(r.RightFencer, r.LeftFencer);
}

}  // namespace

CyranoLink::Report CyranoLink::InfoText(char kind) {
    Report report;
    const FilledRecord filled = FillCyranoRecord();
    CyranoRecord r = filled.Record;
    // The pair the report names is the last reported: the server naming it again names no new bout.
    if (filled.NamesBoardPair) d_.CyranoFencerIds = {Field(r.LeftFencer, F::Id), Field(r.RightFencer, F::Id)};
    Field(r, H::Command) = QStringLiteral("INFO");
    if (d_.CyranoState == LinkState::Active) Field(r, H::State) = HaltState();
    // A link gone off has nothing new to say of the bout's state, and the match record's state is
    // the server's, not the bout's: the last one told stands, else the bout's own.
    if (d_.CyranoState == LinkState::Off) Field(r, H::State) = infoState_.isEmpty() ? HaltState() : infoState_;
    infoState_ = Field(r, H::State);
    report.Named = r;
    const bool flipped = engine::Bout().SidesFlipped;
    // The bout whose end went is told as its end told it, whatever the board has shown since
    // (cleared for the next bout, moved on to the next relay): never undecided again.
    if (kind == 'F' && ended_ && SameBout(r, *ended_)) {
        const QString state = Field(r, H::State);
        r = AsRecordedOnStrip(*ended_, false);
        Field(r, H::Command) = QStringLiteral("INFO");
        Field(r, H::State) = state;
        if (flipped) SwapParts(r);
        report.OfFinishedBout = true;
        report.Stopwatch = Field(r, H::Stopwatch);
        report.Text = SerializeCyranoMessage(r, kind);
        report.Message = r;
        return report;
    }
    if (kind == 'E') EndMarks(r);
    if (flipped)
        for (const F f : {F::Id, F::Name, F::Nation, F::Medical})
            std::swap(Field(r.RightFencer, f), Field(r.LeftFencer, f));
    if (kind == 'E' && Competition().CompetitionMode == CompetitionMode::Team) {
        // A black card found by the id the part now carries.
        for (Part* p : {&r.LeftFencer, &r.RightFencer})
            for (int n = 1; n <= 8; ++n) {
                const FencerRecord& f = Competition().Fencers[n - 1];
                if (!Field(*p, F::Id).isEmpty() && f.FTFencerID == Field(*p, F::Id) && f.BlackCard != 0)
                    Field(*p, F::Status) = QStringLiteral("E");
            }
    }
    report.Stopwatch = Field(r, H::Stopwatch);
    report.Text = SerializeCyranoMessage(r, kind);
    report.Message = r;
    if (kind == 'E') {
        // Kept with each part's fencer on its own side, as the server names them.
        CyranoRecord told = r;
        if (flipped) SwapParts(told);
        EndWent(told);
    }
    return report;
}

void CyranoLink::TellEndedBout(const CyranoRecord& disp) {
    const std::optional<CyranoRecord> told = EndTold(disp);
    if (!told) return;
    CyranoRecord r = *told;
    Field(r, H::Command) = QStringLiteral("INFO");
    Field(r, H::State) = QStringLiteral("H");
    SendInfoText(SerializeCyranoMessage(r, 'F'));
}

void CyranoLink::OweEnd(const CyranoRecord& end) {
    owedEnd_.Sent(end);
    endGone_ = false;
    endHost_ = d_.SendTo;
    // Owed to that server alone: a stranger heard meanwhile is not the server.
    if (d_.ServerHost.isEmpty()) d_.ServerHost = d_.SendTo;
    // The start-up saves the status it restores once it is whole.
    if (!MainModule().StartingUp) engine::SaveStatus(QStringLiteral("status"));
}

void CyranoLink::SendInfoText(const QString& text) {
    ShowToFT(text);
    // The board put back at start-up passes through states it never showed (a tableau's bouts
    // replayed, 0-0 with a winner, a priority drawn): the server hears of the bout once the strip
    // is up. Only an end goes, as a strip owing one speaks to its server from the start.
    if (!MainModule().StartingUp) SendText(text);
    if (Screen().CyranoLog) AppendInfoLog(Paths().DataPath, wallClock_(), text);
}

void CyranoLink::SendEnd(const CyranoRecord& end) {
    OweEnd(end);
    const QString text = EndText(end);
    ShowToFT(text);
    AppendEnded(text, QStringLiteral(": on master strip"));
    endGone_ = SendText(text);
    if (Screen().CyranoLog) AppendInfoLog(Paths().DataPath, wallClock_(), text);
}

namespace {

void Step(LinkData& d, CyranoRecord& rec, const QString& command) {
    Field(rec, H::Command) = command;
    if (d.CyranoProtocolOn) {
        Field(rec, H::State) = LinkStateText(LinkState::Waiting);
        d.CyranoState = LinkState::Waiting;
    }
}

}  // namespace

void CyranoLink::SendCyranoNext(CyranoRecord& rec) {
    if (d_.CyranoProtocolOn) SendHeldInfo();
    Step(d_, rec, QStringLiteral("NEXT"));
    const QString text = SerializeCyranoMessage(rec, 'I');
    step_.Sent(platform::ToCp1252(text));
    SendText(text);
}

void CyranoLink::SendCyranoPrev(CyranoRecord& rec) {
    if (d_.CyranoProtocolOn) SendHeldInfo();
    Step(d_, rec, QStringLiteral("PREV"));
    const QString text = SerializeCyranoMessage(rec, 'F');
    // The server reads the PREV after the bout's state: its INFO goes now, also while held.
    if (d_.CyranoState != LinkState::Waiting) SendInfoNow('F');
    step_.Sent(platform::ToCp1252(text));
    SendText(text);
}

void CyranoLink::StepBack(CyranoRecord from) {
    SendCyranoPrev(from);
    backSent_ = d_.CyranoProtocolOn;
}

void CyranoLink::SyncCyranoMatch(const CyranoRecord& rec, const QString& matchNo) {
    d_.CyranoState = LinkState::Sync;
    // A match the server never showed has no header to step from: a step would leave without
    // the protocol, and the server would take it for any strip's. Its next DISP says where it is.
    if (Field(rec, H::Protocol).isEmpty()) return;
    CyranoRecord step = rec;
    const CompetitionMode mode = Competition().CompetitionMode;
    if (mode == CompetitionMode::Pool) {
        QString m = Field(rec, H::Match);
        if (m.isEmpty()) m = QStringLiteral("0");
        const std::optional<int> order = CompareMatchNumbers(matchNo, m);
        if (!order) return;
        if (*order > 0) {
            SendCyranoNext(step);
        } else if (*order < 0) {
            SendCyranoPrev(step);
        } else if (d_.DSCyranoEnd && d_.DSCyranoPending) {
            const CyranoRecord end = *d_.DSCyranoEnd;
            const QString text = EndText(end);
            ShowToFT(text);
            const std::optional<CyranoRecord>& owed = owedEnd_.Waits();
            if (SendText(text) && owed && SameMatchEitherWay(*owed, end)) endGone_ = true;
            AppendEnded(text, QStringLiteral(": on double strip"));
            d_.DSCyranoPending = false;
            d_.DSCyranoEnd.reset();
            const int bout = competition::Counts().CurrentPoolBout;
            const auto& matches = CompetitionData().CyranoMatches;
            if (bout >= 1 && bout <= static_cast<int>(matches.size()))
                SyncCyranoMatch(d_.CyranoDisp, Field(matches[bout - 1], H::Match));
        } else {
            d_.CyranoState = LinkState::Active;
        }
        return;
    }
    if (mode != CompetitionMode::Team) return;
    const std::optional<int> order = CompareMatchNumbers(matchNo, Field(rec, H::Round));
    if (!order) return;
    if (*order > 0) {
        SendCyranoNext(step);
        return;
    }
    if (*order < 0) {
        SendCyranoPrev(step);
        return;
    }
    d_.CyranoState = LinkState::Active;
    const int bout = Competition().TeamBout;
    if (bout < 1 || bout > 9) return;
    competition::StoreLinkMatch(bout - 1, rec);
    TakeUpRelayFencers(rec);
}

namespace {

// The fencers of each relay bout 1..9 (team A is 1..3, team B 4..6), right then left, while team
// A fences on the right.
constexpr int kRelayRight[9] = {3, 1, 2, 1, 3, 2, 1, 2, 3};
constexpr int kRelayLeft[9] = {6, 5, 4, 6, 4, 5, 4, 6, 5};

// Another fencer than the one on the team sheet in this place: he takes the place.
bool TakeUp(int fencer, const Part& part) {
    FencerRecord f = Competition().Fencers[fencer - 1];
    if (f.FTFencerID == Field(part, F::Id)) return false;
    f.FTFencerID = Field(part, F::Id);
    f.CountryCode = Field(part, F::Nation);
    QString name = Field(part, F::Name);
    f.DisplayName = competition::FormatFencerName(name, fencer - 1);
    competition::SetFencer(fencer, f);
    Sheets().ShowCorrectedName(fencer);
    return true;
}

}  // namespace

void CyranoLink::TakeUpRelayFencers(const CyranoRecord& rec) {
    const int bout = Competition().TeamBout;
    const bool swapped = SavedStatus().TeamSidesSwapped;
    const int teamA = kRelayRight[bout - 1];
    const int teamB = kRelayLeft[bout - 1];
    const int right = swapped ? teamB : teamA;
    const int left = swapped ? teamA : teamB;
    const bool leftNew = TakeUp(left, rec.LeftFencer);
    const bool rightNew = TakeUp(right, rec.RightFencer);
    if (leftNew || rightNew) board::ShowFencers(right, left);
}

void CyranoLink::SendDSResultToCyrano(int bout, const PartnerResultMarks& marks) {
    const auto& matches = CompetitionData().CyranoMatches;
    if (Competition().CompetitionMode != CompetitionMode::Pool || bout < 1 || bout > static_cast<int>(matches.size()))
        return;
    const std::optional<competition::RecordedResult> result =
        competition::ResultRecorded(CompetitionMode::Pool, competition::TablesOnStrip(), bout - 1);
    if (!result) return;
    d_.DSCyranoBout = bout;
    CyranoRecord r = matches[bout - 1];
    Field(r, H::Command) = QStringLiteral("INFO");
    // Its scores and decision as recorded; a tie's priority names its winner as the end goes.
    TellRecorded(r, *result);
    if (marks.RightWithdrawn) Field(r.RightFencer, F::Status) = QStringLiteral("A");
    if (marks.RightBlackCard) Field(r.RightFencer, F::Status) = QStringLiteral("E");
    if (marks.LeftWithdrawn) Field(r.LeftFencer, F::Status) = QStringLiteral("A");
    if (marks.LeftBlackCard) Field(r.LeftFencer, F::Status) = QStringLiteral("E");
    Field(r, H::State) = QStringLiteral("E");
    // The last end to go, each fencer on his own side: the bout it tells is the bout told.
    EndWent(r);
    OweEnd(r);
    d_.DSCyranoEnd = r;
    d_.DSCyranoPending = true;
    SyncCyranoMatch(d_.CyranoDisp, Field(matches[bout - 1], H::Match));
}

}  // namespace kaq::link
